/*
 * Converts a text to a float by way of a double, so that the range is checked before narrowing.
 */
#include "ReadCellValue.h"

#include <cfloat>
#include <cmath>
#include <string>

#include "TCNumber.h"

std::optional<float> ReadCellValue(std::string_view text) {
  // StrToD needs a terminating null, which a string_view may lack.
  const std::string terminated(text);
  char* end = nullptr;
  const double number = TCNumber::StrToD(terminated.c_str(), &end);
  if (end == terminated.c_str() || *end != '\0' || !std::isfinite(number) || std::fabs(number) > FLT_MAX)
    return std::nullopt;
  return static_cast<float>(number);
}
