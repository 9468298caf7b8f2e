/*
 * Fills a read-only grid whose cells can carry three lines: the model value, a verification error
 * and a filtration error. PaintCell gathers them from GetCellText, VerificationText and
 * FiltrationText, the last two being ErrorText run on different error tables. ErrorText turns a
 * grid column into an error column through the model's list of outputs, so a variable that is not
 * an output gets empty error lines.
 */
#include "NNErrorCellWindow.h"

#include <algorithm>
#include <cmath>

#include "ORVNErrorView.h"
#include "document/FormatValue.h"
#include "document/ORVNDoc.h"
#include "engine/MissingValue.h"

NNErrorCellWindow::NNErrorCellWindow(ORVNErrorView* view) : NNEditCellWindow(view), ErrorView(view) {}

void NNErrorCellWindow::SetCellText(const QString&) {
  Doc().Services().MessageBox({.Text = "Can not input data in Error Distribution View!",
                               .Caption = "ERROR",
                               .Icon = TMsgIcon::Stop,
                               .Owner = EditView});
}

bool NNErrorCellWindow::CanEditCell(int, int) { return false; }

// Rows and columns count from 0 here and from 1 in getValue, so cell (0, 0) reads getValue(1, 1).
// Text for editing is returned as formatted; other text goes through FitToColumn.
QString NNErrorCellWindow::GetCellText(int row, int col, bool forEditing) const {
  const EcaModel& model = Doc().GetModel();
  if (!RowAt(row) || col < 0 || col >= model.variableCount())
    return {};
  // In the user's units also while the model is normalized.
  const float value = model.getValue(row + 1, col + 1);
  const Parameter& variable = model.variable(col);
  const QString text = QString::fromStdString(FormatValue(variable, value, forEditing));
  return forEditing ? text : FitToColumn(text, value, variable.decimals, col);
}

QString NNErrorCellWindow::VerificationText(int row, int col) const {
  return ErrorText(Doc().GetModel().verificationErrorModel(), row, col, "V:");
}

QString NNErrorCellWindow::FiltrationText(int row, int col) const {
  return ErrorText(Doc().GetModel().filtrationErrorModel(), row, col, "F:");
}

QString NNErrorCellWindow::ErrorText(const LocalErrorModel& errors, int row, int col, const char* label) const {
  const EcaModel& model = Doc().GetModel();
  if (!ErrorsShownWhilePainting.value_or(ErrorView->ErrorsShown()) || !RowAt(row) || col < 0 ||
      col >= model.variableCount())
    return {};
  const std::vector<int> outputs = model.indexList(Parameter::Output);
  const auto found = std::find(outputs.begin(), outputs.end(), col);
  if (found == outputs.end())
    return {};
  // The error tables have one column per output, not per variable: with outputs at variables 2 and
  // 4, column 4 is found at position 1 and reads error column 2.
  const float error = errors.getValue(row + 1, static_cast<int>(found - outputs.begin()) + 1);
  const float value = model.getValue(row + 1, col + 1);
  if (isMissing(error) || isMissing(value))
    return QString::fromLatin1(label) + QStringLiteral("N/A");
  // The stored errors are signed: a predicted value is value + error in every sign mode.
  const bool absolute = model.localErrorSignMode() == EcaModel::Unsigned;
  // With value 5 and error -0.5 the view of predicted values shows 4.5; the difference view shows
  // -0.5, or 0.5 in the unsigned mode.
  const float shown = !ErrorView->IsDifferenceShown() ? value + error : absolute ? std::fabs(error) : error;
  const Parameter& variable = model.variable(col);
  return FitToColumn(QString::fromStdString(FormatValue(variable, shown, false)), shown, variable.decimals, col,
                     QString::fromLatin1(label));
}

void NNErrorCellWindow::paintEvent(QPaintEvent* event) {
  ErrorsShownWhilePainting = ErrorView->ErrorsShown();
  NNEditCellWindow::paintEvent(event);
  ErrorsShownWhilePainting.reset();
}

void NNErrorCellWindow::PaintCell(QPainter& painter, int row, int col, const QColor& textColor,
                                  const QColor& backColor) {
  PaintTextLines(painter, row, col, textColor, backColor,
                 {GetCellText(row, col, false), VerificationText(row, col), FiltrationText(row, col)});
}
