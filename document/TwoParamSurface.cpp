/*
 * Turns the result of an analysis into text. Lines() builds the fields of every line, and
 * ClipboardText() and WriteCsv() only join them, so both show the same tables and differ in
 * separator and quoting alone. Missing values become empty strings before the joining.
 */
#include "TwoParamSurface.h"

#include "document/CsvWriter.h"
#include "engine/MissingValue.h"

namespace {

std::string Number(double value) { return CsvWriter::formatReal(value); }

std::string Value(float value) { return isMissing(value) ? std::string() : Number(value); }

std::string RangeLine(const TwoParamSurface::Axis& axis, const char* direction) {
  return "Input variable " + axis.Name + " (" + direction + ") in range from " + Number(axis.From) + " to " +
         Number(axis.To) + " in " + std::to_string(axis.Intervals) + " intervals";
}

// A field as CSV needs it: in double quotes, with its quotes doubled, when it holds a separator,
// a quote or a line break.
std::string CsvField(const std::string& field) {
  if (field.find_first_of(",\"\r\n") == std::string::npos)
    return field;
  std::string quoted = "\"";
  for (char c : field) {
    if (c == '"')
      quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

}  // namespace

std::vector<std::vector<std::string>> TwoParamSurface::Lines() const {
  // The fixed inputs are the same for every output, so their text is built once. Each setting adds
  // a comma and a blank, the last one too: a=1 and b=2 end the line as "a=1, b=2, ".
  std::string others = "Other input valiables were set to: ";
  for (const Setting& other : Others)
    others += other.Name + "=" + Value(other.Value) + ", ";

  std::vector<std::vector<std::string>> lines;
  for (const Table& table : Tables) {
    // A line without fields comes out as a bare line end; it is added only between blocks, not
    // before the first.
    if (!lines.empty())
      lines.emplace_back();
    lines.push_back({"Results for output variable " + table.Output});
    lines.push_back({RangeLine(Columns, "columns")});
    lines.push_back({RangeLine(Rows, "rows")});
    lines.push_back({others});
    // The empty first field stands above the input 2 values that begin the lines below, so each
    // input 1 value heads its own column.
    std::vector<std::string> heading{std::string()};
    for (float x : Columns.Values)
      heading.push_back(Value(x));
    lines.push_back(std::move(heading));
    for (std::size_t row = 0; row < Rows.Values.size(); ++row) {
      std::vector<std::string> line{Value(Rows.Values[row])};
      // With 11 columns, row 2 and column 3 read table value 2 * 11 + 3 = 25.
      for (std::size_t column = 0; column < Columns.Values.size(); ++column)
        line.push_back(Value(At(table, static_cast<int>(row), static_cast<int>(column))));
      lines.push_back(std::move(line));
    }
  }
  return lines;
}

std::string TwoParamSurface::ClipboardText() const {
  std::string text;
  for (const std::vector<std::string>& line : Lines()) {
    for (std::size_t i = 0; i < line.size(); ++i)
      text += (i > 0 ? "\t" : "") + line[i];
    text += "\r\n";
  }
  return text;
}

void TwoParamSurface::WriteCsv(std::ostream& out) const {
  for (const std::vector<std::string>& line : Lines()) {
    // The line of fixed inputs holds commas as soon as one is listed; quoting keeps it a single
    // field.
    for (std::size_t i = 0; i < line.size(); ++i)
      out << (i > 0 ? "," : "") << CsvField(line[i]);
    out << "\r\n";
  }
}
