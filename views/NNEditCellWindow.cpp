/*
 * Shows and edits model vectors as a grid. A commit goes from SetCellText through the document's
 * EditCells to WriteCell, which reads the text, has the variable's range accept the number and
 * only then stores it. For display, GetCellText formats a value and FitToColumn shortens it to the
 * column's width. Both directions find their vector through RowAt, so a derived grid can put other
 * rows behind the same code.
 */
#include "NNEditCellWindow.h"

#include <QFontMetrics>
#include <algorithm>

#include "ORVNEditView.h"
#include "ParDlg.h"
#include "ReadCellValue.h"
#include "TCNumber.h"
#include "document/FormatValue.h"
#include "document/ORVNDoc.h"
#include "engine/MissingValue.h"

NNEditCellWindow::NNEditCellWindow(ORVNEditView* view)
    : TCellWindow(view, view->GetGridState()), EditView(view) {}

ORVNDoc& NNEditCellWindow::Doc() const { return EditView->GetDoc(); }

ModelVector* NNEditCellWindow::RowAt(int row) const {
  EcaModel& model = Doc().GetModel();
  return row >= 0 && row < model.vectorCount() ? &model.vector(row) : nullptr;
}

void NNEditCellWindow::SetCellText(const QString& text) {
  // The column equal to variableCount() is the comment, hence > and not >=.
  if (!RowAt(CurRow) || CurCol < 0 || CurCol > Doc().GetModel().variableCount())
    return;
  // The editor shows every value in a form that reads back exactly: an edit left as it was is no
  // change at all.
  if (text == GetCellText(CurRow, CurCol, true))
    return;
  Doc().EditCells(EditedRows(), CurRow, CurCol, 1, 1, [&] { WriteCell(text); });
}

std::optional<float> NNEditCellWindow::ReadTypedValue(const QString& text, TMsgIcon icon) const {
  const std::optional<float> value = ReadCellValue(text.toStdString());
  if (!value)
    Doc().Services().MessageBox({.Text = "Entered string '" + text.toStdString() + "' is not a number!",
                                 .Caption = "ERROR",
                                 .Icon = icon,
                                 .Owner = EditView});
  return value;
}

void NNEditCellWindow::WriteCell(const QString& text) {
  EcaModel& model = Doc().GetModel();
  // Stands before the comment branch, so a normalized model refuses new comments as well as new
  // values.
  if (model.isNormalized())
    return;
  ModelVector& vector = model.vector(CurRow);
  if (CurCol == model.variableCount()) {
    vector.setComment(text.toStdString());
    UpdateCell(CurRow, CurCol);
    return;
  }
  // An emptied cell becomes a missing value, not zero, and is not reported as a bad number.
  if (text.isEmpty()) {
    vector[CurCol] = MISSING_VALUE;
    UpdateCell(CurRow, CurCol);
    return;
  }
  const std::optional<float> value = ReadTypedValue(text, TMsgIcon::None);
  if (!value)
    return;
  Parameter& variable = model.variable(CurCol);
  // Has to precede the store: when the range does not take the value, the vector keeps its old
  // one.
  if (!ParDlg::AcceptIntoRange(EditView, Doc().Services(), variable, *value, *value))
    return;
  vector[CurCol] = *value;
  UpdateCell(CurRow, CurCol);
}

bool NNEditCellWindow::CanEditCell(int, int) { return !Doc().IsLocked(); }

bool NNEditCellWindow::ClearCell(int row, int col) {
  // False means that editing is not allowed. A cell outside the grid gives true although nothing
  // is cleared.
  if (!CanEditCell(row, col))
    return false;
  const int variables = Doc().GetModel().variableCount();
  ModelVector* vector = RowAt(row);
  if (!vector || col < 0 || col > variables)
    return true;
  Doc().EditCells(EditedRows(), row, col, 1, 1, [&] {
    if (col == variables)
      vector->setComment({});
    else if (col < vector->length())
      (*vector)[col] = MISSING_VALUE;
  });
  return true;
}

void NNEditCellWindow::ClearSelectedCells() {
  // One undo step for the whole block: a block cleared by mistake comes back at once.
  const QRect cells = SelectionRect();
  Doc().EditCells(EditedRows(), cells.top(), cells.left(), cells.height(), cells.width(),
                  [this] { TCellWindow::ClearSelectedCells(); });
}

QString NNEditCellWindow::GetCellText(int row, int col, bool forEditing) const {
  const EcaModel& model = Doc().GetModel();
  const ModelVector* vector = RowAt(row);
  if (!vector || col < 0 || col > model.variableCount())
    return {};
  if (col == model.variableCount())
    return QString::fromStdString(vector->comment());
  // A vector can be shorter than the list of variables; the cells beyond its end show empty.
  if (col >= vector->length())
    return {};
  const Parameter& variable = model.variable(col);
  const float value = (*vector)[col];
  const QString text = QString::fromStdString(FormatValue(variable, value, forEditing));
  // Text for editing is never shortened, since SetCellText compares a commit with it to recognize
  // an unchanged cell.
  return forEditing ? text : FitToColumn(text, value, variable.decimals, col);
}

QString NNEditCellWindow::FitToColumn(const QString& text, float value, int decimals, int col,
                                      const QString& label) const {
  // A value cut at the cell's edge would show digits of another number ("1e30" as "855040.0").
  // What does not fit goes to the exponent form, with fewer decimals as needed, or to "###".
  const QFontMetrics metrics = fontMetrics();
  // The column's width less 4 pixels and the label. With edges at 80 and 160 and no label, 76
  // pixels remain.
  const int room = ColumnRight(col) - ColumnRight(col - 1) - 4 - metrics.horizontalAdvance(label);
  if (metrics.horizontalAdvance(text) <= room)
    return label + text;
  if (!label.isEmpty() && metrics.horizontalAdvance(text.trimmed()) <= room)
    return label + text.trimmed();
  // Drops one decimal per round: 1234567 with two decimals is tried as 1.23e+06, 1.2e+06 and
  // 1e+06. The clamp keeps the starting precision within 0 to MaxDecimals.
  for (int digits = std::clamp(decimals, 0, Parameter::MaxDecimals); digits >= 0; --digits) {
    const QString exponent = QString::fromStdString(TCNumber::Format("%.*e", digits, static_cast<double>(value)));
    if (metrics.horizontalAdvance(exponent) <= room)
      return label + exponent;
  }
  return label + QStringLiteral("###");
}

int NNEditCellWindow::ColumnRight(int col) const {
  // Column -1 yields 0, which FitToColumn relies on as the left edge of column 0.
  return col >= 0 && col <= LastCol ? EditView->ColumnEdge(col) : 0;
}

int NNEditCellWindow::GetCellAlign(int, int col) const {
  const EcaModel& model = Doc().GetModel();
  // The comment column has no variable to ask for an alignment, so it is caught here and set left.
  if (col < 0 || col >= model.variableCount())
    return AlignLeft | AlignBaseline;
  return model.variable(col).alignment | AlignBaseline;
}
