#include "TProcessStart.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

bool TProcessStart::Prepare() {
  // In increasing order: open() answers the lowest free number, which is then the stream's own.
  for (int stream = STDIN_FILENO; stream <= STDERR_FILENO; ++stream) {
    if (::fcntl(stream, F_GETFD) != -1 || errno != EBADF)
      continue;
    // Without O_CLOEXEC: a stream is inherited by child processes like any standard stream.
    const int opened = ::open("/dev/null", stream == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (opened == stream)
      continue;
    if (opened >= 0)
      ::close(opened);
    return false;
  }
  std::signal(SIGXFSZ, SIG_IGN);
  return true;
}
