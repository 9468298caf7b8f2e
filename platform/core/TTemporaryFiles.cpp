#include "TTemporaryFiles.h"

#include <atomic>
#include <climits>
#include <csignal>
#include <cstring>
#include <mutex>
#include <unistd.h>

namespace {

// A handler may only call functions that are safe in a signal handler: the paths sit in fixed
// buffers, and their slots are claimed and published with lock-free flags instead of a lock.
constexpr int SlotCount = 16;
char Paths[SlotCount][PATH_MAX];
std::atomic<bool> Claimed[SlotCount];
std::atomic<bool> Published[SlotCount];

constexpr int Signals[] = {SIGHUP, SIGINT, SIGTERM};
constexpr int SignalCount = sizeof Signals / sizeof Signals[0];

// Installing and restoring the handlers, on whichever thread saves.
std::mutex InstallLock;
int Remembered = 0;
bool Installed[SignalCount];

void RemoveAndEnd(int signal) {
  for (int slot = 0; slot < SlotCount; ++slot)
    if (Published[slot].load())
      ::unlink(Paths[slot]);
  // The default action, which is to end the process, follows once this handler returns and the
  // signal is no longer blocked.
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  ::sigaction(signal, &standard, nullptr);
  ::raise(signal);
}

void InstallHandlers() {
  for (int i = 0; i < SignalCount; ++i) {
    struct sigaction current {};
    Installed[i] = false;
    if (::sigaction(Signals[i], nullptr, &current) != 0 || (current.sa_flags & SA_SIGINFO) ||
        current.sa_handler != SIG_DFL)
      continue;
    struct sigaction handler {};
    handler.sa_handler = RemoveAndEnd;
    sigemptyset(&handler.sa_mask);
    // The other two wait while one removes the files.
    for (int other : Signals)
      sigaddset(&handler.sa_mask, other);
    Installed[i] = ::sigaction(Signals[i], &handler, nullptr) == 0;
  }
}

void RestoreHandlers() {
  for (int i = 0; i < SignalCount; ++i) {
    if (!Installed[i])
      continue;
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    ::sigaction(Signals[i], &standard, nullptr);
    Installed[i] = false;
  }
}

}  // namespace

int TTemporaryFiles::Remember(const char* path) {
  if (std::strlen(path) >= PATH_MAX)
    return -1;
  for (int slot = 0; slot < SlotCount; ++slot) {
    if (Claimed[slot].exchange(true))
      continue;
    std::strcpy(Paths[slot], path);
    {
      const std::lock_guard<std::mutex> lock(InstallLock);
      if (Remembered++ == 0)
        InstallHandlers();
    }
    Published[slot].store(true);
    return slot;
  }
  return -1;
}

void TTemporaryFiles::Forget(int slot) {
  if (slot < 0 || slot >= SlotCount)
    return;
  Published[slot].store(false);
  {
    const std::lock_guard<std::mutex> lock(InstallLock);
    if (--Remembered == 0)
      RestoreHandlers();
  }
  Claimed[slot].store(false);
}
