#include "NNEditCellWindow.h"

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
  EcaModel& model = Doc().GetModel();
  if (model.isNormalized() || CurRow >= model.vectorCount() || CurCol > model.variableCount())
    return;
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
  if (col == model.variableCount())
    model.vector(row).setComment({});
  else
    model.vector(row)[col] = MISSING_VALUE;
  return true;
}

QString NNEditCellWindow::GetCellText(int row, int col, bool forEditing) const {
  const EcaModel& model = Doc().GetModel();
  if (row < 0 || row >= model.vectorCount() || col < 0 || col > model.variableCount())
    return {};
  const ModelVector& vector = model.vector(row);
  if (col == model.variableCount())
    return QString::fromStdString(vector.comment());
  return QString::fromStdString(FormatValue(model.variable(col), vector[col], forEditing));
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
