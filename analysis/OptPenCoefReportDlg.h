#pragma once
// "Iteration report ...": the modeless window that follows a penalty coefficient search. It shows
// the current iteration, the interval and the coefficient being evaluated, and a gauge with the
// progress of the error computation under way.
//
// The search runs on the user-interface thread, so the window repaints synchronously from the
// model's progress callback, as the progress window does:
//
//   OptPenCoefReportDlg report(this, services);
//   report.ShowNow();
//   PenaltySearchReport record;
//   record.owner = &report;
//   model.setProgressCallback(OptPenCoefReportDlg::Progress, &record);
//   model.OptimizePenalty(..., &record);
//   model.setProgressCallback(nullptr, nullptr);

#include "THelpDialog.h"

class QLineEdit;
class TGauge;
struct PenaltySearchReport;

class OptPenCoefReportDlg : public THelpDialog {
  Q_OBJECT
public:
  enum : int {
    IdLower = 101,
    IdUpper = 102,
    IdIteration = 104,
    IdResult = 107,
    IdGaugeFrame = 110,
    IdGauge = 111,
  };

  OptPenCoefReportDlg(QWidget* parent, TUserServices& services);

  // A new iteration of the record fills the four fields; the percentage moves the gauge. Both
  // repaint at once.
  void ShowProgress(const PenaltySearchReport& record, int percent);
  // The model's progress callback: `record` is the PenaltySearchReport whose owner is the dialog.
  static void Progress(int percent, void* record);

  // Shows the dialog, lets it appear on the screen (without taking user input) and paints it.
  void ShowNow();

  // The iteration the fields show; 0 before the first.
  int ShownIteration() const { return Iteration; }
  TGauge* Gauge() const { return GaugeControl; }

private:
  QLineEdit* IterationEdit;
  QLineEdit* LowerEdit;
  QLineEdit* UpperEdit;
  QLineEdit* ResultEdit;
  TGauge* GaugeControl;
  int Iteration = 0;
};
