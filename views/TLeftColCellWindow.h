#pragma once
// The row-header strip left of a view's main grid: one column that fills the strip, with the
// main grid's rows, showing the row numbers from 1. Selecting rows here selects whole rows of
// the main grid.

#include "TCellWindow.h"

class TLeftColCellWindow : public TCellWindow {
  Q_OBJECT
public:
  TLeftColCellWindow(QWidget* view, TGridState* viewState);

  void SetCurrentCell(int row, int col) override;
  bool RemoveColumn() override;
  bool AddColumn() override;
  QString GetCellText(int row, int col, bool forEditing) const override;
  int ColumnRight(int col) const override;

protected:
  void PaintCell(QPainter& painter, int row, int col, const QColor& textColor, const QColor& backColor) override;
};
