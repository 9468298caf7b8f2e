#pragma once
// The main grid of the prediction view: row r is prediction vector r, column c variable c (there
// is no comment column). Only the cells of input variables can be edited, whether the model is
// normalized or not; a value outside the variable's range is kept after a warning, since the
// model only extrapolates there. While the view shows local errors every cell is three lines high:
// the value, then under an output's value its estimates from the verification errors ("VE:") and
// from the filtration errors ("FE:"), "N/A" where the prediction could not give one.

#include "NNEditCellWindow.h"

class ORVNPredictionView;

class NNPredictionCellWindow : public NNEditCellWindow {
  Q_OBJECT
public:
  explicit NNPredictionCellWindow(ORVNPredictionView* view);

  bool CanEditCell(int row, int col) override;

  // The "VE:" and "FE:" lines of a cell: empty unless the cell is an output of a prediction
  // vector that carries both estimates.
  QString VerificationText(int row, int col) const;
  QString FiltrationText(int row, int col) const;

protected:
  DocumentEdit::Table EditedRows() const override { return DocumentEdit::PredictVectors; }
  ModelVector* RowAt(int row) const override;
  void WriteCell(const QString& text) override;
  void PaintCell(QPainter& painter, int row, int col, const QColor& textColor, const QColor& backColor) override;

private:
  // `label` and the estimate of one of the vector's error rows (the filtration-based or the
  // verification-based one), as described above.
  QString LocalErrorText(int row, int col, bool verification, const char* label) const;

  ORVNPredictionView* PredictionView;
};
