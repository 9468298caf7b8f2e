/*
 * Parsing and printf-style formatting borrow one shared C locale, while the other conversions use
 * std::to_chars, which ignores locales.
 */
#include "TCNumber.h"

#include <charconv>
#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <vector>

namespace {

// Built on first use and kept until the process ends, so callers must not free it.
locale_t CLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
  return locale;
}

}  // namespace

double TCNumber::StrToD(const char* text, char** end) { return strtod_l(text, end, CLocale()); }

std::string TCNumber::Format(const char* format, ...) {
  // Switches the calling thread only; other threads keep their locale.
  const locale_t previous = uselocale(CLocale());
  va_list args;
  va_start(args, format);
  va_list again;
  // The measuring pass uses up args, so the writing pass needs its own copy.
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string text;
  if (length > 0) {
    // "12.25" measures 5 but needs 6 with the terminating null.
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, again);
    text.assign(buffer.data(), static_cast<size_t>(length));
  }
  va_end(again);
  uselocale(previous);
  return text;
}

std::string TCNumber::General(double value, int digits) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
  return std::string(buffer, result.ptr);
}

namespace {

// A template keeps a float from widening: 0.1f gives "0.1", but as a double "0.10000000149011612".
template <class Real>
std::string ShortestText(Real value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace

std::string TCNumber::Shortest(float value) { return ShortestText(value); }

std::string TCNumber::Shortest(double value) { return ShortestText(value); }
