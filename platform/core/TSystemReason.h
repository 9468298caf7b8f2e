#pragma once
// The system's reason for a failed open or write ("No space left on device", "Permission denied",
// "Is a directory"), added on a line of its own after a message of the program, whose text stays
// first and unchanged: users and their scripts know it, and the reason tells them what to do.

#include <string>

class TSystemReason {
public:
  // `text`, then a line break and the system's text for the error number `error` (an errno value);
  // `text` alone when `error` is 0, when no system call failed.
  static std::string Append(const std::string& text, int error);
};
