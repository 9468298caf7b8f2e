#pragma once
// The import dialog of a plain table (a CSV file from a spreadsheet, an instrument or a script): a
// preview of the first rows as they will be read, the delimiter, decimal mark and header choices,
// and each column's part in the model (input, output, excluded; discrete). The reader detects the
// form and the defaults: the last column of numbers is the output, the other columns inputs, text
// columns discrete inputs whose categories the dialog lists. OK hands the choices to the document,
// which reads the whole table into a new untitled document; Cancel opens nothing; Help shows the
// import's help page.

#include <string>

#include "THelpDialog.h"
#include "document/PlainTableOptions.h"
#include "document/PlainTableReport.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

class TableImportDlg : public THelpDialog {
  Q_OBJECT
public:
  // The rows the preview shows.
  static constexpr int PreviewRows = 20;
  // Column statuses in the order of the status boxes.
  enum StatusChoice : int { ChooseInput = 0, ChooseOutput = 1, ChooseExcluded = 2 };

  enum : quint32 { HelpTopic = 5085 };

  TableImportDlg(QWidget* parent, TUserServices& services, const std::string& path);

  // The choices as the reader takes them: the form, and every column named with its part.
  PlainTableOptions Options() const;

  QTableWidget* Preview() const { return PreviewTable; }
  QTableWidget* Columns() const { return ColumnTable; }
  QComboBox* DelimiterBox() const { return Delimiter; }
  QComboBox* DecimalBox() const { return Decimal; }
  QComboBox* HeaderBox() const { return Header; }
  QLabel* Message() const { return MessageLabel; }
  QPushButton* OkButton() const { return Ok; }

private:
  // Reads the preview again with the form chosen; the columns' parts go back to the defaults.
  void Refresh();
  // OK needs a preview that reads and an output column.
  void UpdateOk();
  PlainTableOptions FormChoices() const;

  std::string Head;
  PlainTableReport Report;
  bool PreviewRead = false;
  QComboBox* Delimiter;
  QComboBox* Decimal;
  QComboBox* Header;
  QTableWidget* PreviewTable;
  QTableWidget* ColumnTable;
  QLabel* MessageLabel;
  QPushButton* Ok;
};
