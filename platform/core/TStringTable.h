#pragma once
// The program's string table: number -> text. The status bar hint of a command is the string
// with the command's number; messages are looked up by their numbers; the platform's own texts
// start at 32500.

#include <string>

class TStringTable {
public:
  // The failure texts of normalize and lock are NormalizationFailed + the model's result code.
  enum : int { NormalizationFailed = 10063 };

  // Texts of the platform itself.
  enum : int {
    DocumentChanged = 32500,  // the closing question of a changed document
    CannotOpenFile = 32501,   // printf format with the path (%s)
  };

  // The text with that number; empty when there is none.
  static std::string Get(int id);
  static bool Has(int id);
};
