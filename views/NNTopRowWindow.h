#pragma once
// The column header of the model vectors view. Each variable's header shows its name in the upper
// half and four status boxes in the lower half: I (input), O (output), E (excluded) and D
// (discrete), the ones that apply drawn pressed. A click on a box changes the variable through the
// document; a double click on the name opens the variable description dialog. The comment
// column's header has one empty box that does nothing.

#include "TTopRowCellWindow.h"

class ORVNDoc;
class ORVNEditView;

class NNTopRowWindow : public TTopRowCellWindow {
  Q_OBJECT
public:
  explicit NNTopRowWindow(ORVNEditView* view);

  QString GetCellText(int row, int col, bool forEditing) const override;
  int ColumnRight(int col) const override;
  bool HeaderClick(int x, int y) override;
  void HeaderDoubleClick(int x, int y) override;

protected:
  void PaintCell(QPainter& painter, int row, int col, const QColor& textColor, const QColor& backColor) override;

  ORVNDoc& Doc() const;
  // The variable column under a point; -1 for the comment column and outside every column.
  int VariableAt(int x) const;
  // A status box from (x1, y1) to (x2, y2), both corners inclusive.
  static void PaintBox(QPainter& painter, int x1, int y1, int x2, int y2, const QString& label,
                       const QColor& labelColor, bool pressed);

  ORVNEditView* EditView;
};
