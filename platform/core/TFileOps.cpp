/*
 * Keeps one process-wide pointer to the table of file calls in use; while it is null, Current
 * falls back to the real calls.
 */
#include "TFileOps.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The system's open is variadic, so it needs this wrapper to fit the three-argument pointer.
int RealOpen(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }

// The table is not copied, so it must outlive its installation.
const TFileOps* Installed = nullptr;

}  // namespace

const TFileOps& TFileOps::Real() {
  static const TFileOps real{RealOpen, ::write, ::fsync, ::close, std::rename};
  return real;
}

const TFileOps& TFileOps::Current() { return Installed ? *Installed : Real(); }

void TFileOps::Install(const TFileOps* ops) { Installed = ops; }
