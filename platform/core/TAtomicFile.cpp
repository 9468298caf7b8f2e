#include "TAtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool SyncFile(const std::filesystem::path& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0)
    return false;
  const bool synced = ::fsync(fd) == 0;
  return ::close(fd) == 0 && synced;
}

}  // namespace

TAtomicFile::TAtomicFile(std::filesystem::path target, bool binary) : TargetPath(std::move(target)) {
  const std::filesystem::path folder = TargetPath.has_parent_path() ? TargetPath.parent_path() : ".";
  // Built piece by piece: g++ 12 warns falsely about "literal" + std::string at -O2.
  std::string stem = ".";
  stem += TargetPath.filename().string();
  stem += ".tmp-" + std::to_string(::getpid()) + "-";
  // Create the temporary file exclusively, so that no other file is ever truncated; the
  // permissions follow the umask like any new file, or copy the target's when it exists.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::filesystem::path candidate = folder / (stem + std::to_string(attempt));
    const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST)
        continue;
      return;
    }
    struct stat existing {};
    if (::stat(TargetPath.c_str(), &existing) == 0)
      ::fchmod(fd, existing.st_mode & 07777);
    ::close(fd);
    TempPath = candidate;
    break;
  }
  if (TempPath.empty())
    return;
  Out.open(TempPath, binary ? std::ios::out | std::ios::binary | std::ios::trunc : std::ios::out | std::ios::trunc);
  if (!Out.is_open())
    Discard();
}

TAtomicFile::~TAtomicFile() {
  if (!Done)
    Discard();
}

bool TAtomicFile::Commit() {
  if (Done || TempPath.empty() || !Out.is_open())
    return false;
  Out.flush();
  const bool written = !Out.fail();
  Out.close();
  if (!written || Out.fail() || !SyncFile(TempPath, O_RDONLY) ||
      std::rename(TempPath.c_str(), TargetPath.c_str()) != 0) {
    Discard();
    return false;
  }
  Done = true;
  // The rename itself reaches the disk with the folder.
  const std::filesystem::path folder = TargetPath.has_parent_path() ? TargetPath.parent_path() : ".";
  SyncFile(folder, O_RDONLY | O_DIRECTORY);
  return true;
}

void TAtomicFile::Discard() {
  if (Out.is_open())
    Out.close();
  if (!TempPath.empty())
    ::unlink(TempPath.c_str());
  TempPath.clear();
}
