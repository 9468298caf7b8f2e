#pragma once
// The column-header strip above a view's main grid: one row that fills the strip, with the
// main grid's columns. A press first goes to HeaderClick (the views' status boxes); when that
// does not take it, it selects columns, which the view turns into whole columns of the main
// grid. A double click goes to HeaderDoubleClick.

#include "TCellWindow.h"

class TTopRowCellWindow : public TCellWindow {
  Q_OBJECT
public:
  TTopRowCellWindow(QWidget* view, TGridState* viewState);

  void SetCurrentCell(int row, int col) override;
  bool RemoveRow() override;
  bool AddRow() override;
  QString GetCellText(int row, int col, bool forEditing) const override;
  int RowBottom(int row) const override;

  // A press at a window point; true when it was consumed and must not select.
  virtual bool HeaderClick(int x, int y) = 0;
  virtual void HeaderDoubleClick(int x, int y) = 0;

protected:
  bool OfferPress(QPoint point) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
};
