#pragma once
// A block of cells as clipboard text: lines end with a line feed, fields are separated by tabs.
// Only complete lines count: a last line without its line feed is left out, so a text with no
// line feed at all is an empty block. The text ends at its length or at a zero byte. The
// carriage return before a line feed stays with the line's last field; Value and Comment drop it.

#include <optional>
#include <string>
#include <vector>

class TClipboardBlock {
public:
  explicit TClipboardBlock(const std::string& text);

  int Rows() const { return static_cast<int>(Lines.size()); }
  // The largest number of fields of any line.
  int Columns() const { return Width; }
  bool IsEmpty() const { return Lines.empty(); }
  // The fields of a line; a line may have fewer than Columns().
  const std::vector<std::string>& Fields(int row) const { return Lines[static_cast<std::size_t>(row)]; }

  // The first field (row by row, without its carriage return) within the first `rows` lines and
  // `columns` fields of each that holds text but no value a cell can take: a paste is refused
  // whole for it. None when every field there is a number or empty.
  std::optional<std::string> FirstNonNumber(int rows, int columns) const;

  // A field as a cell value: the number it holds (ReadCellValue, after the carriage return is
  // dropped), or MISSING_VALUE when it is empty or holds no value a cell can take.
  static float Value(const std::string& field);
  // A field as a comment: its text without the carriage return.
  static std::string Comment(const std::string& field);

private:
  std::vector<std::vector<std::string>> Lines;
  int Width = 0;
};
