/*
 * Turns one cell value into text, testing for a missing value before either number form is chosen.
 */
#include "FormatValue.h"

#include "engine/MissingValue.h"
#include "engine/Parameter.h"

#include "TCNumber.h"

#include <algorithm>

std::string FormatValue(const Parameter& variable, float value, bool raw)
{
    if (isMissing(value))
        return {};
    if (raw)
        return TCNumber::Shortest(value);
    // The width 6 is a minimum: 1.5 with one decimal gets three leading blanks, while longer
    // numbers are not cut.
    return TCNumber::Format("%6.*lf", std::min(variable.decimals, Parameter::MaxDecimals), static_cast<double>(value));
}
