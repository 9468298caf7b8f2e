#pragma once
// The temporary files of the saves in progress, which SIGINT, SIGTERM and SIGHUP remove before they
// end the program as they would have. A save interrupted at the terminal, by a shutdown or by a
// closed session then leaves no hidden half-written file of many megabytes behind; SIGKILL and a
// power cut still can, which is why a temporary file carries the process number in its name.
//
// The handlers are installed while at least one file is remembered, and only for signals whose
// disposition is the default: a signal the program ignores (nohup) stays ignored, and one with a
// handler of its own keeps it.

class TTemporaryFiles {
public:
  // Remembers `path` until Forget. Answers the slot to give Forget, or -1 when the path is too long
  // or every slot is taken by other saves at once (that file is then not removed by a signal).
  static int Remember(const char* path);
  // After the file was renamed into place or removed. -1 is accepted and ignored.
  static void Forget(int slot);
};
