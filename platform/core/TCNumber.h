#pragma once
// Numbers as text in the C locale, whatever locale the process runs in. The interactive
// program's toolkit switches the process to the user's locale at start, where a decimal comma
// would otherwise creep into settings, files and validators ("12,25").

#include <string>

class TCNumber {
public:
  // strtod of the C library, in the C locale.
  static double StrToD(const char* text, char** end = nullptr);
  // snprintf of the C library, in the C locale.
  static std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
  // The general notation with the given number of significant digits ("%.*g").
  static std::string General(double value, int digits);
  // The shortest text that reads back as the very same float or double ("0.15", "123456792",
  // "1e-07"), in fixed or exponent notation, whichever is shorter.
  static std::string Shortest(float value);
  static std::string Shortest(double value);
};
