#include "FormatValue.h"

#include "engine/MissingValue.h"
#include "engine/Parameter.h"

#include "TCNumber.h"

#include <algorithm>
#include <charconv>

std::string FormatValue(const Parameter& variable, float value, bool raw)
{
    if (isMissing(value))
        return {};
    if (raw) {
        char text[32];
        const std::to_chars_result written = std::to_chars(text, text + sizeof text, value);
        return std::string(text, written.ptr);
    }
    return TCNumber::Format("%6.*lf", std::min(variable.decimals, Parameter::MaxDecimals), static_cast<double>(value));
}
