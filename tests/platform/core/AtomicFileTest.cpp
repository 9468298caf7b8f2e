// A save harms nothing that is there, whatever the target is and however the save ends. Every case
// runs in a child process, as a program saving would: it may drop root's powers, be killed, run
// under a file-size limit or start with a closed standard stream, none of which the test process
// itself may suffer. Cases that need root's powers (files of another user) are skipped otherwise;
// the rest mean the same for any user.
#include "TAtomicFile.h"
#include "TProcessStart.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <iterator>
#include <memory>
#include <pwd.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TempDir.h"

namespace {

namespace fs = std::filesystem;

const std::string OldText = "the old contents\n";
const std::string NewText = "the new contents\n";
// Large enough that a save writes several blocks before it is cut off.
const std::string LargeText(100000, 'x');

bool IsRoot() { return ::geteuid() == 0; }

// The ordinary user a case runs as: nobody when the test runs as root, else the test's own user.
struct User {
  uid_t Uid;
  gid_t Gid;
};
User OrdinaryUser() {
  if (!IsRoot())
    return {::getuid(), ::getgid()};
  const passwd* nobody = ::getpwnam("nobody");
  return nobody ? User{nobody->pw_uid, nobody->pw_gid} : User{65534, 65534};
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fs::path MakeFile(const fs::path& path, const std::string& text = OldText, mode_t mode = 0644) {
  std::ofstream(path, std::ios::binary) << text;
  ::chmod(path.c_str(), mode);
  return path;
}

struct stat StatusOf(const fs::path& path) {
  struct stat status {};
  EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
  return status;
}

void ExpectNoTemporaryFile(const fs::path& folder) {
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
    EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos)
        << "a temporary file was left behind: " << entry.path();
}

// How the save ends.
enum class Event {
  Commit,          // it runs to its end
  Killed,          // the signal of the case arrives while the temporary file is half written
  FileSizeLimit,   // ulimit -f is far below what it writes
  StderrClosed,    // the program started with 2>&- and warns on standard error while saving
};

struct Case {
  const char* Name;
  // Makes what the save meets in `folder` and answers the path to save to.
  std::function<fs::path(const fs::path& folder)> Make;
  // Answers whether what the save left in `folder` is right (EXPECTs inside).
  std::function<void(const fs::path& folder)> Check;
  // 0: the save succeeds; else the system's error number it fails with (TAtomicFile::SystemError).
  int Error = 0;
  Event How = Event::Commit;
  int Signal = 0;
  bool AsOrdinaryUser = false;
  bool NeedsRoot = false;
};

// What the child process reports in its exit code besides an error number.
constexpr int ChildTrouble = 200;

// The child's save of `text` to `target`: 0, or the error number of the failure.
int Save(const fs::path& target, const std::string& text) {
  TAtomicFile file(target);
  file.Stream() << text;
  if (file.Commit())
    return 0;
  return file.SystemError() != 0 ? file.SystemError() : ChildTrouble + 1;
}

bool IsNullDevice(int fd) {
  struct stat status {};
  return ::fstat(fd, &status) == 0 && S_ISCHR(status.st_mode) && status.st_rdev == makedev(1, 3);
}

int ChildBody(const Case& c, const fs::path& target, int ready) {
  if (c.AsOrdinaryUser && IsRoot()) {
    const User user = OrdinaryUser();
    if (::setgroups(0, nullptr) != 0 || ::setgid(user.Gid) != 0 || ::setuid(user.Uid) != 0)
      return ChildTrouble;
  }
  switch (c.How) {
  case Event::Commit:
    return Save(target, NewText);
  case Event::Killed: {
    TAtomicFile file(target);
    file.Stream() << LargeText;
    file.Stream().flush();
    const char byte = 1;
    if (!file.IsOpen() || ::write(ready, &byte, 1) != 1)
      return ChildTrouble;
    for (;;)
      ::pause();
  }
  case Event::FileSizeLimit: {
    if (!TProcessStart::Prepare())
      return ChildTrouble;
    const rlimit limit{4096, 4096};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
      return ChildTrouble;
    return Save(target, LargeText);
  }
  case Event::StderrClosed: {
    ::close(STDERR_FILENO);
    if (!TProcessStart::Prepare() || !IsNullDevice(STDERR_FILENO))
      return ChildTrouble;
    TAtomicFile file(target);
    file.Stream() << NewText;
    const char warning[] = "WARNING: a warning meant for the terminal\n";
    if (::write(STDERR_FILENO, warning, sizeof warning - 1) != sizeof warning - 1)
      return ChildTrouble;
    return file.Commit() ? 0 : ChildTrouble + 1;
  }
  }
  return ChildTrouble;
}

// Runs the case's save in a child process and checks how it ended.
void RunCase(const Case& c, const fs::path& target) {
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(ready[0]);
    ::_exit(ChildBody(c, target, ready[1]));
  }
  ::close(ready[1]);
  if (c.How == Event::Killed) {
    char byte = 0;
    EXPECT_EQ(::read(ready[0], &byte, 1), 1) << "the save did not start";
    ::kill(child, c.Signal);
  }
  ::close(ready[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  if (c.How == Event::Killed) {
    ASSERT_TRUE(WIFSIGNALED(status)) << "the program must end as the signal ends it";
    EXPECT_EQ(WTERMSIG(status), c.Signal);
    return;
  }
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  const int code = WEXITSTATUS(status);
  ASSERT_LT(code, ChildTrouble) << "the child could not set up its case";
  EXPECT_EQ(code, c.Error) << "expected \"" << std::strerror(c.Error) << "\", got \"" << std::strerror(code) << '"';
}

void ExpectFile(const fs::path& path, const std::string& text, mode_t mode, uid_t uid, gid_t gid) {
  const struct stat status = StatusOf(path);
  EXPECT_TRUE(S_ISREG(status.st_mode)) << path;
  EXPECT_EQ(ReadFile(path), text) << path;
  EXPECT_EQ(status.st_mode & 07777, mode) << path;
  EXPECT_EQ(status.st_uid, uid) << path;
  EXPECT_EQ(status.st_gid, gid) << path;
}

void ExpectLink(const fs::path& link, const fs::path& text) {
  std::error_code error;
  EXPECT_EQ(fs::read_symlink(link, error), text) << link << " is no longer that link";
}

TEST(AtomicFile, SavesHarmNothingThatIsThere) {
  const User self{::geteuid(), ::getegid()};
  const User ordinary = OrdinaryUser();
  // Kept open across the save, as the reader of a FIFO would be.
  auto fifoReader = std::make_shared<int>(-1);
  // A file of the ordinary user's: the mode is set after the owner, whose change clears setuid.
  const auto ordinaryFile = [&](const fs::path& path, mode_t mode) {
    MakeFile(path);
    EXPECT_EQ(::chown(path.c_str(), ordinary.Uid, ordinary.Gid), 0);
    ::chmod(path.c_str(), mode);
    return path;
  };
  const auto oldFile = [](const fs::path& folder) { return MakeFile(folder / "model.orv"); };
  const auto oldFileKept = [](const fs::path& folder) { EXPECT_EQ(ReadFile(folder / "model.orv"), OldText); };

  const Case cases[] = {
      {"regular file, its permissions kept",
       [](const fs::path& folder) { return MakeFile(folder / "model.orv", OldText, 0640); },
       [&](const fs::path& folder) { ExpectFile(folder / "model.orv", NewText, 0640, self.Uid, self.Gid); }},
      {"new file",
       [](const fs::path& folder) { return folder / "model.orv"; },
       [&](const fs::path& folder) { EXPECT_EQ(ReadFile(folder / "model.orv"), NewText); }},
      // The link leads through a second link to a file in another folder, where the temporary
      // file must be made for the rename to work.
      {"symbolic link",
       [](const fs::path& folder) {
         fs::create_directory(folder / "data");
         MakeFile(folder / "data" / "model.orv");
         fs::create_symlink("data/model.orv", folder / "inner.orv");
         fs::create_symlink(folder / "inner.orv", folder / "link.orv");
         return folder / "link.orv";
       },
       [&](const fs::path& folder) {
         ExpectLink(folder / "link.orv", folder / "inner.orv");
         ExpectLink(folder / "inner.orv", "data/model.orv");
         ExpectFile(folder / "data" / "model.orv", NewText, 0644, self.Uid, self.Gid);
       }},
      {"dangling symbolic link",
       [](const fs::path& folder) {
         fs::create_symlink("model.orv", folder / "link.orv");
         return folder / "link.orv";
       },
       [&](const fs::path& folder) {
         ExpectLink(folder / "link.orv", "model.orv");
         EXPECT_EQ(ReadFile(folder / "model.orv"), NewText);
       }},
      {"FIFO",
       [fifoReader](const fs::path& folder) {
         const fs::path fifo = folder / "results";
         EXPECT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
         *fifoReader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
         return fifo;
       },
       [fifoReader](const fs::path& folder) {
         EXPECT_TRUE(fs::is_fifo(folder / "results"));
         char buffer[256];
         const ssize_t count = ::read(*fifoReader, buffer, sizeof buffer);
         EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(std::max<ssize_t>(count, 0))), NewText);
         ::close(*fifoReader);
       }},
      // A device node of its own, so that a fault replaces no device of the system. Only root
      // makes one; anyone else cannot replace /dev/null, and writes into it.
      {"character device",
       [](const fs::path& folder) {
         const fs::path device = folder / "null";
         if (::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0)
           return device;
         return IsRoot() ? fs::path() : fs::path("/dev/null");
       },
       [](const fs::path& folder) {
         const fs::path device = fs::exists(folder / "null") ? folder / "null" : fs::path("/dev/null");
         EXPECT_TRUE(fs::is_character_file(device));
       }},
      {"folder",
       [](const fs::path& folder) {
         fs::create_directory(folder / "model.orv");
         return folder / "model.orv";
       },
       [](const fs::path& folder) { EXPECT_TRUE(fs::is_directory(folder / "model.orv")); },
       EISDIR},
      {"another user's private file, saved by root",
       [&](const fs::path& folder) { return ordinaryFile(folder / "model.orv", 0600); },
       [&](const fs::path& folder) { ExpectFile(folder / "model.orv", NewText, 0600, ordinary.Uid, ordinary.Gid); },
       0, Event::Commit, 0, false, true},
      // The new contents must not run with the old program's rights; root gives the file back.
      {"setuid file (4755) of the ordinary user",
       [&](const fs::path& folder) { return ordinaryFile(folder / "tool", 04755); },
       [&](const fs::path& folder) { ExpectFile(folder / "tool", NewText, 0755, ordinary.Uid, ordinary.Gid); }},
      {"read-only file (444)",
       [&](const fs::path& folder) { return ordinaryFile(folder / "model.orv", 0444); },
       [&](const fs::path& folder) { ExpectFile(folder / "model.orv", OldText, 0444, ordinary.Uid, ordinary.Gid); },
       EACCES, Event::Commit, 0, true},
      // Root may write it; it stays read-only.
      {"read-only file (444), saved by root",
       [](const fs::path& folder) { return MakeFile(folder / "model.orv", OldText, 0444); },
       [](const fs::path& folder) { ExpectFile(folder / "model.orv", NewText, 0444, 0, 0); },
       0, Event::Commit, 0, false, true},
      // The folder would let a rename replace it; the file itself says no.
      {"another user's file in the user's folder",
       oldFile,
       [](const fs::path& folder) { ExpectFile(folder / "model.orv", OldText, 0644, 0, 0); },
       EACCES, Event::Commit, 0, true, true},
      {"SIGINT during the save", oldFile, oldFileKept, 0, Event::Killed, SIGINT},
      {"SIGTERM during the save", oldFile, oldFileKept, 0, Event::Killed, SIGTERM},
      {"SIGHUP during the save", oldFile, oldFileKept, 0, Event::Killed, SIGHUP},
      // SIGXFSZ would end the program with a core dump; the write fails instead.
      {"file-size limit", oldFile, oldFileKept, EFBIG, Event::FileSizeLimit},
      // Without the stream opened on /dev/null the temporary file gets its number and the warning.
      {"standard error closed at start", oldFile,
       [](const fs::path& folder) { EXPECT_EQ(ReadFile(folder / "model.orv"), NewText); }, 0, Event::StderrClosed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    if (c.NeedsRoot && !IsRoot())
      continue;
    TempDir dir;
    // The folder is the ordinary user's own.
    ASSERT_EQ(::chown(dir.path().c_str(), ordinary.Uid, ordinary.Gid), 0);
    const fs::path target = c.Make(dir.path());
    if (target.empty())
      continue;  // root in a container that may not make device nodes
    RunCase(c, target);
    c.Check(dir.path());
    ExpectNoTemporaryFile(dir.path());
  }
}

}  // namespace
