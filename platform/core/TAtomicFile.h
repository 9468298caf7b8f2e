#pragma once
// Replaces a file all at once: everything is written to a temporary file in the same folder,
// which is flushed to the disk and then renamed over the target. Until Commit succeeds the old
// file stays exactly as it was; a failed or abandoned write leaves no temporary file behind.
//
//   TAtomicFile file(path, true);
//   file.Stream() << ...;
//   if (!file.Commit()) report the failure;

#include <filesystem>
#include <fstream>

class TAtomicFile {
public:
  explicit TAtomicFile(std::filesystem::path target, bool binary = true);
  // Removes the temporary file unless Commit succeeded.
  ~TAtomicFile();
  TAtomicFile(const TAtomicFile&) = delete;
  TAtomicFile& operator=(const TAtomicFile&) = delete;

  // False when the temporary file could not be created; writes then go nowhere.
  bool IsOpen() const { return Out.is_open(); }
  std::ostream& Stream() { return Out; }

  // Closes, flushes to disk and renames over the target. False (and the target untouched)
  // when anything failed along the way, a stream error included.
  bool Commit();

  const std::filesystem::path& Target() const { return TargetPath; }

private:
  void Discard();

  std::filesystem::path TargetPath;
  std::filesystem::path TempPath;
  std::ofstream Out;
  bool Done = false;
};
