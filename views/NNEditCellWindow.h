#pragma once
// The main grid of the model vectors view: row r is model vector r, column c < N variable c and
// column N the vector's comment. Values are shown with their variable's decimals (in the exponent
// form, or as "###", when that does not fit the column) and edited and copied in the shortest form
// that reads back exactly; a commit reads the text as a number, widens a variable's range to take
// it (asking first when a file or the user chose the range) and writes straight into the model
// vector, through the document's cell edit so that it can be undone. Nothing can be edited while the model is normalized.
//
// The grids of the prediction and error distribution views derive from it: they name the rows
// they show (RowAt, EditedRows) and replace what a commit does (WriteCell) and what can be edited.

#include <optional>

#include "TCellWindow.h"
#include "TUserServices.h"
#include "document/DocumentEdit.h"

class ModelVector;
class ORVNDoc;
class ORVNEditView;

class NNEditCellWindow : public TCellWindow {
  Q_OBJECT
public:
  explicit NNEditCellWindow(ORVNEditView* view);

  void SetCellText(const QString& text) override;
  bool CanEditCell(int row, int col) override;
  bool ClearCell(int row, int col) override;
  void ClearSelectedCells() override;
  QString GetCellText(int row, int col, bool forEditing) const override;
  int ColumnRight(int col) const override;
  int GetCellAlign(int row, int col) const override;

protected:
  ORVNDoc& Doc() const;
  // The rows of the grid, as the document's cell edits name them, and row `row` of them (nullptr
  // past the last): the model vectors here.
  virtual DocumentEdit::Table EditedRows() const { return DocumentEdit::ModelVectors; }
  virtual ModelVector* RowAt(int row) const;
  // Writes the text of a commit into the current cell; runs inside the document's cell edit.
  virtual void WriteCell(const QString& text);
  // The number a committed text holds (ReadCellValue); none after "Entered string '...' is not a
  // number!" with `icon`.
  std::optional<float> ReadTypedValue(const QString& text, TMsgIcon icon) const;
  // The display text of a value, or its exponent form or "###" when it does not fit the column;
  // after a label ("V:", "FE:"), which always shows whole, and then without the leading blanks
  // of the fixed form first.
  QString FitToColumn(const QString& text, float value, int decimals, int col, const QString& label = {}) const;
  ORVNEditView* EditView;
};
