#pragma once
// The system calls through which TAtomicFile replaces a file. Tests install other functions in
// their place to make any one step fail, as a full disk, a read-only folder or a failing device
// would; everything else runs on the real calls.

#include <sys/types.h>

struct TFileOps {
  int (*Open)(const char* path, int flags, mode_t mode);
  ssize_t (*Write)(int fd, const void* data, size_t size);
  int (*Fsync)(int fd);
  int (*Close)(int fd);
  int (*Rename)(const char* from, const char* to);

  // The calls in use: the real ones unless a test installed others.
  static const TFileOps& Current();
  // Installs `ops` (nullptr: the real calls again). For tests, on one thread.
  static void Install(const TFileOps* ops);
  static const TFileOps& Real();
};
