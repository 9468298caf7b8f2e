#pragma once

#include <string>
#include <vector>

// How a plain table (a CSV file from a spreadsheet, an instrument or a script) is to be read: what is
// detected unless given, and which columns play which part in the model. Column names are those of
// the header line, or V1, V2, ... when the table has none.
struct PlainTableOptions {
    // 0: detected from the first lines (tab, then semicolon, then comma, whichever splits every line
    // alike); otherwise ',', ';' or '\t'.
    char Delimiter = 0;

    enum class Choice { Detect, Yes, No };
    // Whether line 1 holds names. Detected: a line 1 that is not all numbers, and that either holds only
    // text or holds text where the lines below hold numbers.
    Choice Header = Choice::Detect;
    // Whether numbers are written with a decimal comma (1,5). Never with a comma delimiter. Detected:
    // numbers with a comma in the first lines, and none with a point.
    Choice DecimalComma = Choice::Detect;

    // The output columns; empty: the last column of numbers.
    std::vector<std::string> Outputs = {};
    // The input columns; empty: every other column of numbers and every text column (unless
    // ExcludeText).
    std::vector<std::string> Inputs = {};
    // Columns whose values are categories rather than amounts (any difference is as large as any other).
    std::vector<std::string> Discrete = {};
    // Columns kept in the model but used neither as input nor as output.
    std::vector<std::string> Excluded = {};
    // Text columns become excluded variables instead of discrete inputs (their values are still kept,
    // as category numbers).
    bool ExcludeText = false;

    // Values only, for rows that go to the variables of a model that exists (the cases to predict):
    // the columns get no part (the four lists above are not used, every column stays excluded), a
    // field that is neither a number nor a missing value is a failure rather than a category (the
    // model's categories are numbers, which text numbered here would not match), an empty header
    // name stays empty, and a table of one column, of names without rows or with lines that hold no
    // value (each such line a row of missing values) is read as it is.
    bool ValuesOnly = false;
};
