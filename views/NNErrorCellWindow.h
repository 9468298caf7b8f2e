#pragma once
// The main grid of the error distribution view: row r is model vector r, column c variable c (no
// comment column), every cell three lines high. The first line is the model value in the user's
// units; under an output's value follow its verification error ("V:") and its filtration error
// ("F:"), or, when the view shows predicted values, the predictions those errors stand for (value
// + error). "N/A" marks an error the estimation could not compute, and the error of a model vector
// whose own output is missing, which would be the whole prediction rather than an error. Nothing
// can be edited.
//
// The errors show only while the model holds an error estimation that lines up with it: one row
// per model vector and one error per output (EcaModel::errorModelsMatch).

#include <optional>

#include "NNEditCellWindow.h"

class LocalErrorModel;
class ORVNErrorView;

class NNErrorCellWindow : public NNEditCellWindow {
  Q_OBJECT
public:
  explicit NNErrorCellWindow(ORVNErrorView* view);

  // Refuses with "Can not input data in Error Distribution View!".
  void SetCellText(const QString& text) override;
  bool CanEditCell(int row, int col) override;
  QString GetCellText(int row, int col, bool forEditing) const override;

  // The "V:" and "F:" lines of a cell; empty where there is no error to show.
  QString VerificationText(int row, int col) const;
  QString FiltrationText(int row, int col) const;

protected:
  void paintEvent(QPaintEvent* event) override;
  void PaintCell(QPainter& painter, int row, int col, const QColor& textColor, const QColor& backColor) override;

private:
  QString ErrorText(const LocalErrorModel& errors, int row, int col, const char* label) const;

  ORVNErrorView* ErrorView;
  // While a paint runs: whether the errors show, found once for all its cells, since the check
  // reads every row of the error tables.
  std::optional<bool> ErrorsShownWhilePainting;
};
