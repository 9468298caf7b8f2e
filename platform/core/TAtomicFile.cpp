#include "TAtomicFile.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "TFileOps.h"

namespace {

// Writes of this size keep the system calls few and every save path a handful of steps that a
// test can fail one by one.
constexpr size_t BlockSize = 16 * 1024;

std::filesystem::path FolderOf(const std::filesystem::path& path) {
  return path.has_parent_path() ? path.parent_path() : ".";
}

}  // namespace

TAtomicFile::FileBuffer::FileBuffer() : Block(BlockSize) { setp(Block.data(), Block.data() + Block.size()); }

bool TAtomicFile::FileBuffer::WriteOut() {
  const char* data = pbase();
  size_t left = static_cast<size_t>(pptr() - pbase());
  while (left > 0) {
    const ssize_t written = TFileOps::Current().Write(Fd, data, left);
    if (written < 0 && errno == EINTR)
      continue;
    // Nothing written without an error would only repeat forever.
    if (written <= 0)
      return false;
    data += written;
    left -= static_cast<size_t>(written);
  }
  setp(Block.data(), Block.data() + Block.size());
  return true;
}

TAtomicFile::FileBuffer::int_type TAtomicFile::FileBuffer::overflow(int_type c) {
  if (Fd < 0 || !WriteOut())
    return traits_type::eof();
  if (!traits_type::eq_int_type(c, traits_type::eof()))
    sputc(traits_type::to_char_type(c));
  return traits_type::not_eof(c);
}

int TAtomicFile::FileBuffer::sync() { return Fd >= 0 && WriteOut() ? 0 : -1; }

TAtomicFile::TAtomicFile(std::filesystem::path target, bool /*binary*/) : TargetPath(std::move(target)) {
  // Built piece by piece: g++ 12 warns falsely about "literal" + std::string at -O2.
  std::string stem = ".";
  stem += TargetPath.filename().string();
  stem += ".tmp-" + std::to_string(::getpid()) + "-";
  // Create the temporary file exclusively, so that no other file is ever truncated; the
  // permissions follow the umask like any new file, or copy the target's when it exists.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::filesystem::path candidate = FolderOf(TargetPath) / (stem + std::to_string(attempt));
    const int fd = TFileOps::Current().Open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST)
        continue;
      break;
    }
    struct stat existing {};
    if (::stat(TargetPath.c_str(), &existing) == 0)
      ::fchmod(fd, existing.st_mode & 07777);
    Fd = fd;
    TempPath = candidate;
    break;
  }
  Buffer.SetFile(Fd);
  if (Fd < 0)
    Out.setstate(std::ios::badbit);
}

TAtomicFile::~TAtomicFile() {
  if (!Done)
    Discard();
}

bool TAtomicFile::Commit() {
  if (Done || Fd < 0)
    return false;
  Out.flush();
  const TFileOps& ops = TFileOps::Current();
  const bool written = Out.good() && ops.Fsync(Fd) == 0;
  // A close can report a write error of its own (network file systems do).
  const bool closed = ops.Close(Fd) == 0;
  Fd = -1;
  Buffer.SetFile(-1);
  if (!written || !closed || ops.Rename(TempPath.c_str(), TargetPath.c_str()) != 0) {
    Discard();
    return false;
  }
  Done = true;
  // The rename itself reaches the disk with the folder; the new file is in place either way.
  const int folder = ops.Open(FolderOf(TargetPath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (folder >= 0) {
    ops.Fsync(folder);
    ops.Close(folder);
  }
  return true;
}

void TAtomicFile::Discard() {
  if (Fd >= 0)
    TFileOps::Current().Close(Fd);
  Fd = -1;
  Buffer.SetFile(-1);
  Out.setstate(std::ios::badbit);
  if (!TempPath.empty())
    ::unlink(TempPath.c_str());
  TempPath.clear();
}
