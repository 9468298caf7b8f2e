/*
 * Splits clipboard text into lines at line feeds and into fields at tabs, keeping the largest
 * field count in Width. Fields stay raw; Value and FirstNonNumber pass them through Comment before
 * reading a number.
 */
#include "TClipboardBlock.h"

#include <algorithm>
#include <string_view>

#include "ReadCellValue.h"
#include "engine/MissingValue.h"

TClipboardBlock::TClipboardBlock(const std::string& text) {
  std::string_view rest(text.c_str());  // up to a zero byte
  for (std::size_t end = rest.find('\n'); end != std::string_view::npos; end = rest.find('\n')) {
    const std::string_view line = rest.substr(0, end);
    std::vector<std::string>& fields = Lines.emplace_back();
    std::size_t start = 0;
    // Adjacent tabs produce empty fields, so columns keep their places. From "1\t2\r\n" come "1"
    // and "2\r"; Comment removes the carriage return later.
    for (std::size_t tab = line.find('\t'); tab != std::string_view::npos; tab = line.find('\t', start)) {
      fields.emplace_back(line.substr(start, tab - start));
      start = tab + 1;
    }
    fields.emplace_back(line.substr(start));
    Width = std::max(Width, static_cast<int>(fields.size()));
    rest.remove_prefix(end + 1);
  }
}

float TClipboardBlock::Value(const std::string& field) {
  return ReadCellValue(Comment(field)).value_or(MISSING_VALUE);
}

std::string TClipboardBlock::Comment(const std::string& field) {
  if (!field.empty() && field.back() == '\r')
    return field.substr(0, field.size() - 1);
  return field;
}

std::optional<std::string> TClipboardBlock::FirstNonNumber(int rows, int columns) const {
  for (int i = 0; i < std::min(rows, Rows()); ++i) {
    const std::vector<std::string>& fields = Fields(i);
    for (int j = 0; j < std::min(columns, static_cast<int>(fields.size())); ++j) {
      std::string cell = Comment(fields[static_cast<std::size_t>(j)]);
      // An empty cell passes as no error, although Value may turn it into MISSING_VALUE.
      if (!cell.empty() && !ReadCellValue(cell))
        return cell;
    }
  }
  return std::nullopt;
}
