#pragma once

#include <string>

class Parameter;

// The text of one value of `variable` in a cell: empty for a missing value; with `raw` (copying
// cells) the fixed notation with six decimals ("%lf"); otherwise at least six characters, padded
// with blanks on the left, with the variable's number of decimals ("%6.*lf"). Always in the C
// locale. Decimals beyond Parameter::MaxDecimals are taken as that many.
std::string FormatValue(const Parameter& variable, float value, bool raw);
