/*
 * Draws a single column of row numbers as wide as the widget, on top of the row geometry and
 * scrolling of TCellWindow. Column arguments are ignored or pinned to 0, and column changes are
 * refused, so the strip keeps exactly one column.
 */
#include "TLeftColCellWindow.h"

#include <QPainter>

#include "AppValues.h"
#include "TNamedColor.h"

TLeftColCellWindow::TLeftColCellWindow(QWidget* view, TGridState* viewState)
    : TCellWindow(view, viewState, true) {
  LastCol = 0;
  Colors[CurrentBackColor] = TNamedColor::Gray();
}

void TLeftColCellWindow::SetCurrentCell(int row, int) { TCellWindow::SetCurrentCell(row, 0); }

bool TLeftColCellWindow::RemoveColumn() { return false; }

bool TLeftColCellWindow::AddColumn() { return false; }

QString TLeftColCellWindow::GetCellText(int row, int, bool) const { return QString::number(row + 1); }

int TLeftColCellWindow::ColumnRight(int col) const { return col >= 0 ? width() - 1 : 0; }

void TLeftColCellWindow::PaintCell(QPainter& painter, int row, int col, const QColor& textColor,
                                   const QColor& backColor) {
  if (row < 0 || col < 0)
    return;
  // A row starts where the one above ends. With edges 20 and 50 the fill covers y 21 to 49 and
  // leaves both edge lines alone.
  const int top = RowBottom(row - 1) - ScrollY();
  const int bottom = RowBottom(row) - ScrollY();
  const int right = ColumnRight(col);
  painter.fillRect(QRect(0, top + 1, right, bottom - top - 1), backColor);
  // Numbers stand centred in rows tall enough for them, on a baseline near the bottom in low ones.
  const int k = static_cast<int>(App().CharHeight * 0.7407407407407407);
  // With k = 20, edges 20 and 50 give baseline 45; edges 20 and 34 are too close and give 30.
  const int baseline = bottom - top < k ? bottom - 4 : (top + bottom + k) / 2;
  painter.save();
  painter.setPen(textColor);
  DrawAlignedText(painter, right / 2, baseline, GetCellText(row, col, false), AlignBaseline | AlignCenter);
  painter.restore();
}
