#include "TTopRowCellWindow.h"

#include <QMouseEvent>

#include "TNamedColor.h"

TTopRowCellWindow::TTopRowCellWindow(QWidget* view, TGridState* viewState)
    : TCellWindow(view, viewState, true) {
  LastRow = 0;
  Colors[CurrentBackColor] = TNamedColor::Gray();
}

void TTopRowCellWindow::SetCurrentCell(int, int col) { TCellWindow::SetCurrentCell(0, col); }

bool TTopRowCellWindow::RemoveRow() { return false; }

bool TTopRowCellWindow::AddRow() { return false; }

QString TTopRowCellWindow::GetCellText(int, int col, bool) const { return QStringLiteral("[%1]").arg(col + 1); }

int TTopRowCellWindow::RowBottom(int row) const { return row >= 0 ? height() - 1 : 0; }

bool TTopRowCellWindow::OfferPress(QPoint point) { return HeaderClick(point.x(), point.y()); }

void TTopRowCellWindow::mouseDoubleClickEvent(QMouseEvent* event) {
  // The second press of a double click is not a press here: a status box clicked twice in
  // quick succession changes once.
  if (event->button() == Qt::LeftButton) {
    const QPoint point = event->position().toPoint();
    HeaderDoubleClick(point.x(), point.y());
  }
}
