/*
 * Shows and edits the prediction vectors of the document. RowAt supplies the rows of the
 * prediction set, CanEditCell limits typing to input variables, and WriteCell parses the typed
 * text and stores it in the current cell. For painting, PaintCell joins the cell's value with the
 * two texts of LocalErrorText, which finds an output's place among the outputs and reads that
 * place in the vector's error row.
 */
#include "NNPredictionCellWindow.h"

#include <algorithm>

#include "ORVNPredictionView.h"
#include "document/FormatValue.h"
#include "document/ORVNDoc.h"
#include "engine/MissingValue.h"

NNPredictionCellWindow::NNPredictionCellWindow(ORVNPredictionView* view)
    : NNEditCellWindow(view), PredictionView(view) {}

ModelVector* NNPredictionCellWindow::RowAt(int row) const {
  NNPredictBase& set = Doc().GetPredictBase();
  return row >= 0 && row < set.rowCount() ? &set.row(row) : nullptr;
}

bool NNPredictionCellWindow::CanEditCell(int row, int col) {
  const EcaModel& model = Doc().GetModel();
  return RowAt(row) && col >= 0 && col < model.variableCount() && model.variable(col).status == Parameter::Input;
}

void NNPredictionCellWindow::WriteCell(const QString& text) {
  if (!CanEditCell(CurRow, CurCol)) {
    Doc().Services().MessageBox({.Text = "Can not input data if variable has\n'exclude' or 'output' flag!",
                                 .Caption = "ERROR",
                                 .Icon = TMsgIcon::Stop,
                                 .Owner = EditView});
    return;
  }
  // RowAt cannot be null here, as CanEditCell has just checked the same row.
  ModelVector& vector = *RowAt(CurRow);
  // Clearing a cell stores the missing value and bypasses both the parser and the range check.
  if (text.isEmpty()) {
    vector[CurCol] = MISSING_VALUE;
    UpdateCell(CurRow, CurCol);
    return;
  }
  const std::optional<float> value = ReadTypedValue(text, TMsgIcon::Stop);
  if (!value)
    return;
  const Parameter& variable = Doc().GetModel().variable(CurCol);
  // Both limits belong to the range: with 0 to 10, a typed 10 passes silently, while 10.5 brings
  // the warning and is still stored below.
  if (*value < variable.rangeMinimum || *value > variable.rangeMaximum)
    Doc().Services().MessageBox({.Text = "Value is out of range!\nExtrapolation will effect results!",
                                 .Caption = "WARNING",
                                 .Icon = TMsgIcon::Stop,
                                 .Owner = EditView});
  vector[CurCol] = *value;
  UpdateCell(CurRow, CurCol);
}

QString NNPredictionCellWindow::VerificationText(int row, int col) const {
  return LocalErrorText(row, col, true, "VE:");
}

QString NNPredictionCellWindow::FiltrationText(int row, int col) const {
  return LocalErrorText(row, col, false, "FE:");
}

QString NNPredictionCellWindow::LocalErrorText(int row, int col, bool verification, const char* label) const {
  const EcaModel& model = Doc().GetModel();
  // The cast is unchecked, so the rows RowAt hands out from the prediction set must be
  // PredictVector objects.
  const auto* vector = static_cast<const PredictVector*>(RowAt(row));
  if (!vector || !vector->hasErrorRows() || col < 0 || col >= model.variableCount())
    return {};
  const std::vector<int> outputs = model.indexList(Parameter::Output);
  const auto found = std::find(outputs.begin(), outputs.end(), col);
  if (found == outputs.end())
    return {};
  const int output = static_cast<int>(found - outputs.begin());
  const ModelVector& errors = verification ? vector->verificationErrors() : vector->filtrationErrors();
  // The output list is the model's present one, and the error row may be shorter: with three
  // outputs and a row of two errors, the third output gets an empty line.
  if (output >= errors.length())
    return {};
  const float error = errors[output];
  if (isMissing(error))
    return QString::fromLatin1(label) + QStringLiteral("N/A");
  const Parameter& variable = model.variable(col);
  return FitToColumn(QString::fromStdString(FormatValue(variable, error, false)), error, variable.decimals, col,
                     QString::fromLatin1(label));
}

void NNPredictionCellWindow::PaintCell(QPainter& painter, int row, int col, const QColor& textColor,
                                       const QColor& backColor) {
  QStringList lines{GetCellText(row, col, false)};
  if (PredictionView->IsLocalErrorShown())
    lines << VerificationText(row, col) << FiltrationText(row, col);
  PaintTextLines(painter, row, col, textColor, backColor, lines);
}
