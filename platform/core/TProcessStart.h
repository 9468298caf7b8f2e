#pragma once
// What both programs do first in main, before they open any file.
//
// - A standard stream that the caller closed (`2>&-`) is opened on /dev/null. Otherwise the next
//   file the program opens gets its number, and a warning meant for standard error lands in the
//   file being saved, or a read of standard input reads that file.
// - SIGXFSZ is ignored, so that a write beyond the file-size limit (ulimit -f) fails with EFBIG and
//   is reported as any failed write, with the old file kept, instead of ending the program with a
//   core dump.

class TProcessStart {
public:
  // False when a closed stream could not be opened on /dev/null; the program should then end at
  // once, before it opens anything.
  static bool Prepare();
};
