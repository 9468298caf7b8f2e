#pragma once

#include <cstddef>
#include <string>
#include <vector>

// What reading a plain table found: the form detected, each column's part, the category numbers given
// to text, and why the read failed.
struct PlainTableReport {
    // One column of the table, which is one variable of the model, in the same order.
    struct Column {
        std::string Name;
        bool Text = false;       // some value is not a number: the values are category numbers
        bool NoValue = false;    // every field is empty or a missing-value spelling
        int Status = 2;          // Parameter::Input, Output or Excluded (2)
        bool Discrete = false;
        // Text columns: the text of category 1, 2, 3 ..., in order of first appearance. A number in a
        // text column is a category too, keyed by its value and shown as the shortest text of it.
        std::vector<std::string> Categories;
    };

    char Delimiter = ',';
    bool Header = false;
    bool DecimalComma = false;
    std::vector<Column> Columns;
    std::size_t Rows = 0;
    // Lines whose every field is empty or missing: they give no model vector.
    std::size_t SkippedRows = 0;

    // Why the read failed ("Line 5, column 2: ..."); empty after a success.
    std::string Failure;
    // The failure is a column name in the options that the table does not have: a mistake in the
    // request rather than in the file.
    bool UnknownName = false;

    // One line per text column: "Column "species" holds text, read as categories: 1 = setosa, 2 = ..."
    // (the first `most` categories, then how many more). Empty when no column holds text.
    std::string CategorySummary(std::size_t most = 20) const;
};
