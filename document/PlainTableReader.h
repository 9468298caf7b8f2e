#pragma once

#include "PlainTableOptions.h"
#include "PlainTableReport.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

class EcaModel;

// Reads a plain table into a model: one variable per column, one model vector per line of values.
//
//   EcaModel model;
//   PlainTableReport report;
//   if (!PlainTableReader::ReadFile("data.csv", {}, model, report))
//       std::cerr << report.Failure << '\n';
//
// The table: fields separated by a comma, a semicolon or a tab (detected unless given); fields may be
// quoted ("a, b", with "" for a quote inside, and line breaks too); an optional header line of names;
// numbers with a decimal point, or a decimal comma where the delimiter is not a comma; UTF-8 with or
// without a byte-order mark; LF or CR LF line ends; an empty field, NA, NaN, N/A, - or ? for a missing
// value. Blank lines, and lines without any value, are skipped. A column that holds text is read as
// category numbers 1, 2, 3 ... in order of first appearance and made a discrete input (or excluded,
// by choice); the report holds the mapping. PlainTableOptions::ValuesOnly reads the rows of values
// alone, for a model that exists: no parts, no categories.
//
// A file is read in blocks, never whole, and no string is made per field: memory beyond the model is
// about one block. A failure leaves the model empty with its load error flag set; the report says
// where and why (a ragged line, an unterminated quote, a zero byte, a number beyond the float range,
// no rows, no column of numbers, fewer than two usable columns).
class PlainTableReader {
public:
    static bool ReadFile(const std::string& path, const PlainTableOptions& options, EcaModel& model,
                         PlainTableReport& report);
    // The same for a table held in memory.
    static bool ReadText(std::string_view text, const PlainTableOptions& options, EcaModel& model,
                         PlainTableReport& report);

    // The first rows of a table as they will be read, for a preview: the detected form in `report`
    // (delimiter, header, decimal mark, each column's name, whether the rows shown hold text, and the
    // statuses the options give), the names, and up to `rows` rows of field texts. False with
    // report.Failure when even these lines do not read.
    static bool Preview(std::string_view head, const PlainTableOptions& options, std::size_t rows,
                        PlainTableReport& report, std::vector<std::vector<std::string>>& cells);

    // False when `head` (the start of a file) begins with the settings line of the program's own CSV
    // form: a penalty coefficient, the sign mode, the local error switch, the numbers of model vectors
    // and of variables and the normalization method. Anything else that is text is a plain table.
    static bool IsPlainTable(std::string_view head);
};
