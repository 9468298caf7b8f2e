#include "TAtomicFile.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "TFileOps.h"
#include "TTemporaryFiles.h"

namespace {

// Writes of this size keep the system calls few and every save path a handful of steps that a
// test can fail one by one.
constexpr size_t BlockSize = 16 * 1024;
// Symbolic links followed one after the other before the save gives up, as the system does.
constexpr int MaxLinks = 40;

std::filesystem::path FolderOf(const std::filesystem::path& path) {
  return path.has_parent_path() ? path.parent_path() : ".";
}

// The file a save to `target` replaces: `target` itself, or the end of its chain of symbolic
// links, which need not exist (a dangling link: the save creates the file it names). Answers 0 or
// the error number that ends the search.
int FollowLinks(const std::filesystem::path& target, std::filesystem::path& final) {
  std::filesystem::path current = target;
  for (int links = 0; links <= MaxLinks; ++links) {
    struct stat status {};
    // A path that cannot be looked at is taken as it is: creating the temporary file beside it
    // then fails with the system's reason.
    if (::lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
      final = current;
      return 0;
    }
    std::error_code error;
    const std::filesystem::path next = std::filesystem::read_symlink(current, error);
    if (error)
      return error.value();
    current = next.is_absolute() ? next : FolderOf(current) / next;
  }
  return ELOOP;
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
    if (written <= 0) {
      WriteError = written < 0 ? errno : 0;
      return false;
    }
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
  struct stat status {};
  if (::stat(TargetPath.c_str(), &status) == 0 && !S_ISREG(status.st_mode))
    OpenDirectly();
  else
    CreateTemporary();
  Buffer.SetFile(Fd);
  if (Fd < 0)
    Out.setstate(std::ios::badbit);
}

void TAtomicFile::OpenDirectly() {
  Direct = true;
  // Without O_CREAT: a target that vanished meanwhile is not made a regular file. A folder fails
  // here with EISDIR; a FIFO waits for its reader, as any program writing into it does.
  Fd = TFileOps::Current().Open(TargetPath.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC, 0);
  if (Fd < 0)
    Error = errno;
}

void TAtomicFile::CreateTemporary() {
  Error = FollowLinks(TargetPath, FinalPath);
  if (Error != 0)
    return;
  struct stat existing {};
  const bool exists = ::stat(FinalPath.c_str(), &existing) == 0;
  // The system's own answer for this user, root's powers included: a read-only file (444) or
  // another user's file is refused although the folder would let a rename replace it.
  if (exists && ::faccessat(AT_FDCWD, FinalPath.c_str(), W_OK, AT_EACCESS) != 0) {
    Error = errno;
    return;
  }
  const mode_t permissions = exists ? existing.st_mode & 0777 : 0666;

  // Built piece by piece: g++ 12 warns falsely about "literal" + std::string at -O2.
  std::string stem = ".";
  stem += FinalPath.filename().string();
  stem += ".tmp-" + std::to_string(::getpid()) + "-";
  // Create the temporary file exclusively, so that no other file is ever truncated. A new file's
  // permissions follow the umask like those of any new file; a replaced file's are its own from
  // the start, so that a private file's contents are never readable by others meanwhile.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::filesystem::path candidate = FolderOf(FinalPath) / (stem + std::to_string(attempt));
    const int fd = TFileOps::Current().Open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, permissions);
    if (fd < 0) {
      if (errno == EEXIST)
        continue;
      Error = errno;
      return;
    }
    TempSlot = TTemporaryFiles::Remember(candidate.c_str());
    Fd = fd;
    TempPath = candidate;
    break;
  }
  if (Fd < 0) {
    Error = EEXIST;
    return;
  }
  if (exists) {
    // The owner first: a change of owner clears setuid and setgid, and fchmod then sets the bits
    // exactly. Only root may give a file away, and only a member may give it a group; anyone else
    // saves a file of their own, as any editor does.
    [[maybe_unused]] const bool kept = ::fchown(Fd, existing.st_uid, existing.st_gid) == 0 ||
                                       ::fchown(Fd, static_cast<uid_t>(-1), existing.st_gid) == 0;
    ::fchmod(Fd, permissions);
  }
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
  bool written = Out.good();
  if (!written)
    Error = Buffer.Error();
  // A device or a pipe has no disk to flush to.
  else if (!Direct && ops.Fsync(Fd) != 0) {
    written = false;
    Error = errno;
  }
  // A close can report a write error of its own (network file systems do).
  const bool closed = ops.Close(Fd) == 0;
  if (!closed && written)
    Error = errno;
  Fd = -1;
  Buffer.SetFile(-1);
  if (!written || !closed) {
    Discard();
    return false;
  }
  if (Direct) {
    Done = true;
    return true;
  }
  if (ops.Rename(TempPath.c_str(), FinalPath.c_str()) != 0) {
    Error = errno;
    Discard();
    return false;
  }
  Done = true;
  TTemporaryFiles::Forget(TempSlot);
  TempSlot = -1;
  // The rename itself reaches the disk with the folder; the new file is in place either way.
  const int folder = ops.Open(FolderOf(FinalPath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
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
  TTemporaryFiles::Forget(TempSlot);
  TempSlot = -1;
}
