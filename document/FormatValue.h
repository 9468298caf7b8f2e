#pragma once

#include <string>

class Parameter;

// The text of one value of `variable` in a cell: empty for a missing value; with `raw` (the cell
// editor and copied cells) the shortest text that reads back as the same float ("1.5", "1e-07"),
// so that an edit left as it is or a copy pasted back changes nothing; otherwise at least six
// characters, padded with blanks on the left, with the variable's number of decimals ("%6.*lf").
// Always in the C locale. Decimals beyond Parameter::MaxDecimals are taken as that many.
std::string FormatValue(const Parameter& variable, float value, bool raw);
