#pragma once
// The main grid of the model vectors view: row r is model vector r, column c < N variable c and
// column N the vector's comment. Values are shown with their variable's decimals (in the exponent
// form, or as "###", when that does not fit the column) and edited and copied in the shortest form
// that reads back exactly; a commit reads the text as a number, asks before it widens a variable's
// range, and writes straight into the model vector, through the document's cell edit so that it
// can be undone. Nothing can be edited while the model is normalized.

#include "TCellWindow.h"

class ORVNDoc;
class ORVNEditView;

class NNEditCellWindow : public TCellWindow {
  Q_OBJECT
public:
  NNEditCellWindow(ORVNEditView* view, TCellEdit* editor);

  void SetCellText(const QString& text) override;
  bool CanEditCell(int row, int col) override;
  bool ClearCell(int row, int col) override;
  void ClearSelectedCells() override;
  QString GetCellText(int row, int col, bool forEditing) const override;
  int ColumnRight(int col) const override;
  int GetCellAlign(int row, int col) const override;

protected:
  ORVNDoc& Doc() const;
  // Writes the text of a commit into the current cell.
  void WriteCell(const QString& text);
  // The display text of a value, or its exponent form or "###" when it does not fit the column.
  QString FitToColumn(const QString& text, float value, int decimals, int col) const;
  ORVNEditView* EditView;
};
