#pragma once
// Replaces a file all at once: everything is written to a temporary file in the same folder,
// which is flushed to the disk and then renamed over the target. Until Commit succeeds the old
// file stays exactly as it was; a failed or abandoned write leaves no temporary file behind, and
// neither does the end of the program by SIGINT, SIGTERM or SIGHUP (TTemporaryFiles).
//
//   TAtomicFile file(path, true);
//   file.Stream() << ...;
//   if (!file.Commit()) report the failure, with SystemError();
//
// A save harms nothing else that is there:
// - A symbolic link stays a link: the file it points to is replaced, from a temporary file in
//   that file's folder, or created when the link dangles.
// - The new file keeps the owner and group of the old one where the system permits it (root
//   saving another user's file) and its permission bits, but never setuid, setgid or sticky,
//   which the old contents had and the new may not deserve.
// - A file the user may not write is refused with EACCES, as an editor refuses it, even where the
//   folder would let a rename replace it.
// - A target that exists and is not a regular file (/dev/null, a FIFO, /dev/stdout on a pipe or a
//   terminal, a device) is written into directly: replacing it would destroy it, and its reader
//   would never get the data. There is no old contents to keep there.
// Other hard links to the file keep the old contents: they name the old file, not the new one.
//
// Every step that can fail goes through TFileOps, so that tests can make each step fail in turn.

#include <filesystem>
#include <ostream>
#include <streambuf>
#include <vector>

class TAtomicFile {
public:
  // `binary` is kept for callers that say which they write; on this system text and binary files
  // are written alike.
  explicit TAtomicFile(std::filesystem::path target, bool binary = true);
  // Removes the temporary file unless Commit succeeded.
  ~TAtomicFile();
  TAtomicFile(const TAtomicFile&) = delete;
  TAtomicFile& operator=(const TAtomicFile&) = delete;

  // False when the file could not be created or opened (SystemError says why); writes then go
  // nowhere.
  bool IsOpen() const { return Fd >= 0; }
  std::ostream& Stream() { return Out; }

  // Writes what is left, flushes to disk, closes and renames over the target. False (and the
  // target untouched) when anything failed along the way, a stream error included.
  bool Commit();

  // The system's error number (errno) of the step that failed; 0 while nothing failed.
  int SystemError() const { return Error; }

  const std::filesystem::path& Target() const { return TargetPath; }

private:
  // The stream's buffer: writes whole blocks to the temporary file, a short write continued
  // until everything is written or the system reports an error, which sets the stream's badbit.
  class FileBuffer : public std::streambuf {
  public:
    FileBuffer();
    void SetFile(int fd) { Fd = fd; }
    // The error number of the write that failed; 0 while none did.
    int Error() const { return WriteError; }

  protected:
    int_type overflow(int_type c) override;
    int sync() override;

  private:
    bool WriteOut();
    std::vector<char> Block;
    int Fd = -1;
    int WriteError = 0;
  };

  void OpenDirectly();
  void CreateTemporary();
  void Discard();

  std::filesystem::path TargetPath;
  // The file that is replaced: the target, or the file its symbolic links lead to.
  std::filesystem::path FinalPath;
  std::filesystem::path TempPath;
  int TempSlot = -1;
  // Writing into the target itself, which is no regular file.
  bool Direct = false;
  int Fd = -1;
  int Error = 0;
  FileBuffer Buffer;
  std::ostream Out{&Buffer};
  bool Done = false;
};
