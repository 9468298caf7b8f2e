#pragma once
// Replaces a file all at once: everything is written to a temporary file in the same folder,
// which is flushed to the disk and then renamed over the target. Until Commit succeeds the old
// file stays exactly as it was; a failed or abandoned write leaves no temporary file behind.
//
//   TAtomicFile file(path, true);
//   file.Stream() << ...;
//   if (!file.Commit()) report the failure;
//
// Every system call goes through TFileOps, so that tests can make each step fail in turn.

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

  // False when the temporary file could not be created; writes then go nowhere.
  bool IsOpen() const { return Fd >= 0; }
  std::ostream& Stream() { return Out; }

  // Writes what is left, flushes to disk, closes and renames over the target. False (and the
  // target untouched) when anything failed along the way, a stream error included.
  bool Commit();

  const std::filesystem::path& Target() const { return TargetPath; }

private:
  // The stream's buffer: writes whole blocks to the temporary file, a short write continued
  // until everything is written or the system reports an error, which sets the stream's badbit.
  class FileBuffer : public std::streambuf {
  public:
    FileBuffer();
    void SetFile(int fd) { Fd = fd; }

  protected:
    int_type overflow(int_type c) override;
    int sync() override;

  private:
    bool WriteOut();
    std::vector<char> Block;
    int Fd = -1;
  };

  void Discard();

  std::filesystem::path TargetPath;
  std::filesystem::path TempPath;
  int Fd = -1;
  FileBuffer Buffer;
  std::ostream Out{&Buffer};
  bool Done = false;
};
