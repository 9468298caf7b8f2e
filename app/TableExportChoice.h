#pragma once
// File, Export table...: the table of a spreadsheet view written as a plain CSV file (TableExport),
// the delimiter chosen by the kind of file in the save dialog: comma, semicolon or tab.

#include <string>

class ORVNDoc;
class QWidget;
class TUserServices;

class TableExportChoice {
public:
  enum Table { ModelVectors, Predictions, ErrorDistribution };

  // Asks for the file, then writes it; a failed write is told. False when cancelled or failed, and
  // for an error distribution table while there is no error estimation (told too).
  static bool Run(QWidget* parent, TUserServices& services, const ORVNDoc& document, Table table);
  // Writes `table` of `document` to `path`; false when the file cannot be written or the table is
  // not there.
  static bool Write(const ORVNDoc& document, Table table, const std::string& path, char delimiter);
};
