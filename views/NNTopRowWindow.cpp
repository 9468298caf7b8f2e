/*
 * Draws the column header and turns mouse positions on it into changes of a variable. HeaderClick
 * and HeaderDoubleClick find the column with VariableAt and then split the header by height: the
 * lower half holds the status boxes, the upper half the name. Changes go to the document rather
 * than into the model directly. PaintCell and HeaderClick each work out the quarters of a column
 * for themselves, so a change to the layout of the boxes must be made in both.
 */
#include "NNTopRowWindow.h"

#include <QPainter>

#include "AppValues.h"
#include "ORVNEditView.h"
#include "ParEditDlg.h"
#include "TNamedColor.h"
#include "document/ORVNDoc.h"

NNTopRowWindow::NNTopRowWindow(ORVNEditView* view) : TTopRowCellWindow(view, view->GetGridState()), EditView(view) {}

ORVNDoc& NNTopRowWindow::Doc() const { return EditView->GetDoc(); }

// With 3 variables, columns 0 to 2 give their names, column 3 gives the comment caption and any
// other column an empty text.
QString NNTopRowWindow::GetCellText(int, int col, bool) const {
  const EcaModel& model = Doc().GetModel();
  if (col == model.variableCount())
    return QStringLiteral("Comment");
  if (col < 0 || col > model.variableCount())
    return {};
  return QString::fromStdString(model.variable(col).name);
}

// Column -1 yields 0, so ColumnRight(col - 1) serves as the left edge of the first column too.
int NNTopRowWindow::ColumnRight(int col) const { return col >= 0 && col <= LastCol ? EditView->ColumnEdge(col) : 0; }

int NNTopRowWindow::VariableAt(int x) const {
  const int col = HitTest(QPoint(x, 0)).x();
  return col >= 0 && col < Doc().GetModel().variableCount() ? col : -1;
}

bool NNTopRowWindow::HeaderClick(int x, int y) {
  const int col = VariableAt(x);
  if (col < 0 || y <= (RowBottom(0) - 1) / 2)
    return false;  // the name half selects the column
  const Parameter& variable = Doc().GetModel().variable(col);
  // Column edges are measured in the unscrolled grid, so the scroll position is added to x before
  // the left edge is taken off.
  const int offset = x + ScrollX() - ColumnRight(col - 1);
  const int width = variable.cellWidth * App().CharWidth;
  int status = variable.status;
  bool toggleDiscrete = false;
  // With a width of 80 pixels, offsets below 20 choose input, 20 to 39 output, 40 to 59 excluded,
  // and from 60 on the discrete flag is toggled while the status keeps its present value.
  if (offset < width / 4)
    status = Parameter::Input;
  else if (offset < width / 2)
    status = Parameter::Output;
  else if (offset < 3 * width / 4)
    status = Parameter::Excluded;
  else
    toggleDiscrete = true;
  Doc().ChangeVariableStatus(EditView, col + 1, status, toggleDiscrete);
  return true;
}

void NNTopRowWindow::HeaderDoubleClick(int x, int y) {
  const int col = VariableAt(x);
  if (col < 0 || y >= RowBottom(0) / 2)
    return;  // only the name half opens the description
  // The dialog works on a copy, so cancelling it leaves the model's variable as it was.
  Parameter description = Doc().GetModel().variable(col);
  ParEditDlg dialog(EditView, Doc().Services(), description);
  if (dialog.exec() != QDialog::Accepted)
    return;
  // The widths are compared before the document takes the description, while the model still holds
  // the old one. Only a new width moves the column edges and with them the scroll ranges.
  const bool widthChanged = description.cellWidth != Doc().GetModel().variable(col).cellWidth;
  Doc().SetVariableDescription(EditView, col + 1, description);
  if (widthChanged) {
    EditView->RebuildColumnEdges();
    EditView->UpdateAllScrollRanges();
  }
}

void NNTopRowWindow::PaintCell(QPainter& painter, int row, int col, const QColor& textColor,
                               const QColor& backColor) {
  if (row < 0 || col < 0)
    return;
  const int h = height() - 1;
  const int mid = (h - 1) / 2;
  const int left = ColumnRight(col - 1) - ScrollX();
  const int right = ColumnRight(col) - ScrollX();

  painter.save();
  // A QRect made of two points includes both, so the name covers rows 0 to mid - 1 and the boxes
  // start at mid. The clip keeps a long name out of the neighbouring columns and is undone by
  // restore before the boxes are drawn.
  const QRect nameHalf(QPoint(left + 1, 0), QPoint(right - 1, mid - 1));
  painter.fillRect(nameHalf, backColor);
  painter.setClipRect(nameHalf);
  painter.setPen(textColor);
  DrawAlignedText(painter, (left + right) / 2, mid - 4, GetCellText(row, col, false), AlignCenter | AlignBaseline);
  painter.restore();

  const EcaModel& model = Doc().GetModel();
  if (col >= model.variableCount()) {
    PaintBox(painter, left, mid, right, h - 1, {}, TNamedColor::Gray(), false);
    return;
  }
  const Parameter& variable = model.variable(col);
  // The last box runs to the right edge instead of four quarters, which takes up the remainder: 82
  // pixels give q = 20 and a last box from 60 to 82.
  const int q = (right - left) / 4;
  PaintBox(painter, left, mid, left + q, h - 1, QStringLiteral("I"), TNamedColor::LtYellow(),
           variable.status == Parameter::Input);
  PaintBox(painter, left + q, mid, left + 2 * q, h - 1, QStringLiteral("O"), TNamedColor::LtRed(),
           variable.status == Parameter::Output);
  PaintBox(painter, left + 2 * q, mid, left + 3 * q, h - 1, QStringLiteral("E"), TNamedColor::LtGreen(),
           variable.status == Parameter::Excluded);
  PaintBox(painter, left + 3 * q, mid, right, h - 1, QStringLiteral("D"), TNamedColor::LtCyan(),
           variable.isDiscrete());
}

void NNTopRowWindow::PaintBox(QPainter& painter, int x1, int y1, int x2, int y2, const QString& label,
                              const QColor& labelColor, bool pressed) {
  painter.save();
  painter.setPen(QPen(TNamedColor::Black(), 0));
  // The pressed box must tell itself from its neighbours at a glance: it is filled with its own
  // colour and sunk (a dark rim at the top and left, the label one pixel down and right, in bold
  // black); a raised box is grey with a white rim at the top and left, a grey one below and right,
  // and its label in grey.
  painter.setBrush(pressed ? labelColor : TNamedColor::LtGray());
  // With a one-pixel pen, drawRect reaches x2 and y2 themselves, so adjoining boxes share their
  // border line.
  painter.drawRect(x1, y1, x2 - x1, y2 - y1);
  if (pressed) {
    painter.setPen(QPen(TNamedColor::Gray(), 0));
    for (int i = 1; i <= 2; ++i) {
      painter.drawLine(x1 + i, y2 - 1, x1 + i, y1 + i);
      painter.drawLine(x1 + i, y1 + i, x2 - 1, y1 + i);
    }
  } else {
    painter.setPen(QPen(TNamedColor::White(), 0));
    painter.drawLine(x1 + 1, y2 - 1, x1 + 1, y1 + 1);
    painter.drawLine(x1 + 1, y1 + 1, x2 - 1, y1 + 1);
    painter.setPen(QPen(TNamedColor::Gray(), 0));
    painter.drawLine(x1 + 1, y2 - 1, x2 - 1, y2 - 1);
    painter.drawLine(x2 - 1, y2 - 1, x2 - 1, y1 + 1);
  }
  const int shift = pressed ? 1 : 0;
  if (pressed) {
    QFont bold = painter.font();
    bold.setBold(true);
    painter.setFont(bold);
  }
  painter.setPen(pressed ? TNamedColor::Black() : TNamedColor::Gray());
  DrawAlignedText(painter, (x1 + x2) / 2 + shift, y2 - 3 + shift, label, AlignCenter | AlignBottom);
  painter.restore();
}
