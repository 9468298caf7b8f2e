/*
 * Joins a program message with the system's text for an errno value.
 */
#include "TSystemReason.h"

#include <system_error>

std::string TSystemReason::Append(const std::string& text, int error) {
  if (error == 0)
    return text;
  return text + "\n" + std::generic_category().message(error);
}
