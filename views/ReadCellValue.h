#pragma once
// The value a text stands for when it is typed into a cell or pasted into one: one real number in
// the C locale with nothing after it. Every view and the paste of clipboard blocks read values
// here, so that all of them refuse the same texts: anything that is not a number, and NaN,
// infinity and numbers beyond the float range ("1e39", "1e999"), which no cell can hold and which
// would poison every computation that used them. An empty text is no value either; the callers
// decide what it means (a missing value).

#include <optional>
#include <string_view>

std::optional<float> ReadCellValue(std::string_view text);
