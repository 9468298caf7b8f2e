#include "NNEditCellWindow.h"

#include <QFontMetrics>
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "ORVNEditView.h"
#include "ParDlg.h"
#include "TCNumber.h"
#include "document/FormatValue.h"
#include "document/ORVNDoc.h"
#include "engine/MissingValue.h"

namespace {

// The text as a cell value; false when it is not one number with nothing after it, or when the
// number does not fit a float.
bool ReadValue(const QString& text, float& value) {
  const QByteArray bytes = text.toUtf8();
  char* end = nullptr;
  const double number = TCNumber::StrToD(bytes.constData(), &end);
  if (end == bytes.constData() || *end != '\0' || !std::isfinite(number) || std::fabs(number) > FLT_MAX)
    return false;
  value = static_cast<float>(number);
  return true;
}

}  // namespace

NNEditCellWindow::NNEditCellWindow(ORVNEditView* view, TCellEdit* editor) : TCellWindow(view, editor), EditView(view) {}

ORVNDoc& NNEditCellWindow::Doc() const { return EditView->GetDoc(); }

void NNEditCellWindow::SetCellText(const QString& text) {
  const EcaModel& model = Doc().GetModel();
  if (model.isNormalized() || CurRow >= model.vectorCount() || CurCol > model.variableCount())
    return;
  // The editor shows every value in a form that reads back exactly: an edit left as it was is no
  // change at all.
  if (text == GetCellText(CurRow, CurCol, true))
    return;
  Doc().EditCells(DocumentEdit::ModelVectors, CurRow, CurCol, 1, 1, [&] { WriteCell(text); });
}

void NNEditCellWindow::WriteCell(const QString& text) {
  EcaModel& model = Doc().GetModel();
  ModelVector& vector = model.vector(CurRow);
  if (CurCol == model.variableCount()) {
    vector.setComment(text.toStdString());
    UpdateCell(CurRow, CurCol);
    return;
  }
  if (text.isEmpty()) {
    vector[CurCol] = MISSING_VALUE;
    UpdateCell(CurRow, CurCol);
    return;
  }
  float value = 0;
  if (!ReadValue(text, value)) {
    Doc().Services().MessageBox({.Text = "Entered string '" + text.toStdString() + "' is not a number!",
                                 .Caption = "ERROR",
                                 .Owner = EditView});
    return;
  }
  Parameter& variable = model.variable(CurCol);
  if (value < variable.rangeMinimum || value > variable.rangeMaximum) {
    ParDlg question(EditView, Doc().Services(), variable, value);
    if (question.exec() != QDialog::Accepted)
      return;
    variable.rangeMaximum = std::max(variable.rangeMaximum, value);
    variable.rangeMinimum = std::min(variable.rangeMinimum, value);
  }
  vector[CurCol] = value;
  UpdateCell(CurRow, CurCol);
}

bool NNEditCellWindow::CanEditCell(int, int) { return !Doc().IsLocked(); }

bool NNEditCellWindow::ClearCell(int row, int col) {
  if (!CanEditCell(row, col))
    return false;
  EcaModel& model = Doc().GetModel();
  if (row < 0 || row >= model.vectorCount() || col < 0 || col > model.variableCount())
    return true;
  Doc().EditCells(DocumentEdit::ModelVectors, row, col, 1, 1, [&] {
    if (col == model.variableCount())
      model.vector(row).setComment({});
    else
      model.vector(row)[col] = MISSING_VALUE;
  });
  return true;
}

void NNEditCellWindow::ClearSelectedCells() {
  // One undo step for the whole block: a block cleared by mistake comes back at once.
  const QRect cells = SelectionRect();
  Doc().EditCells(DocumentEdit::ModelVectors, cells.top(), cells.left(), cells.height(), cells.width(),
                  [this] { TCellWindow::ClearSelectedCells(); });
}

QString NNEditCellWindow::GetCellText(int row, int col, bool forEditing) const {
  const EcaModel& model = Doc().GetModel();
  if (row < 0 || row >= model.vectorCount() || col < 0 || col > model.variableCount())
    return {};
  const ModelVector& vector = model.vector(row);
  if (col == model.variableCount())
    return QString::fromStdString(vector.comment());
  const Parameter& variable = model.variable(col);
  const QString text = QString::fromStdString(FormatValue(variable, vector[col], forEditing));
  return forEditing ? text : FitToColumn(text, vector[col], variable.decimals, col);
}

QString NNEditCellWindow::FitToColumn(const QString& text, float value, int decimals, int col) const {
  // A value cut at the cell's edge would show digits of another number ("1e30" as "855040.0").
  // What does not fit goes to the exponent form, with fewer decimals as needed, or to "###".
  const QFontMetrics metrics = fontMetrics();
  const int room = ColumnRight(col) - ColumnRight(col - 1) - 4;
  if (metrics.horizontalAdvance(text) <= room)
    return text;
  for (int digits = std::clamp(decimals, 0, Parameter::MaxDecimals); digits >= 0; --digits) {
    const QString exponent = QString::fromStdString(TCNumber::Format("%.*e", digits, static_cast<double>(value)));
    if (metrics.horizontalAdvance(exponent) <= room)
      return exponent;
  }
  return QStringLiteral("###");
}

int NNEditCellWindow::ColumnRight(int col) const {
  return col >= 0 && col <= LastCol ? EditView->ColumnEdge(col) : 0;
}

int NNEditCellWindow::GetCellAlign(int, int col) const {
  const EcaModel& model = Doc().GetModel();
  if (col < 0 || col >= model.variableCount())
    return AlignLeft | AlignBaseline;
  return model.variable(col).alignment | AlignBaseline;
}
