#pragma once
// "Iteration report ...": the modeless window that follows a penalty coefficient search. It shows
// the current iteration, the interval and the coefficient being evaluated, a gauge with the
// progress of the error computation under way, and the curve of the RMS verification error
// against the penalty coefficient of every evaluation so far, the best one marked. The curve's
// context menu saves it as PNG or SVG like other charts. Cancel (or Escape) asks the search to
// stop: the dialog emits Cancelled.
//
// The search runs on a thread of its own; the searching dialog hands the report a copy of the
// search's record now and then on the user-interface thread:
//
//   OptPenCoefReportDlg report(this, services);
//   report.ShowNow();
//   ... report.ShowProgress(recordCopy, percent); ...

#include <cstddef>
#include <memory>

#include "THelpDialog.h"

class PenaltyCurveChart2D;
class QLineEdit;
class QPushButton;
class TChartWindow;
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
    IdCurve = 112,
    IdCancel = 2,
  };

  OptPenCoefReportDlg(QWidget* parent, TUserServices& services);
  ~OptPenCoefReportDlg() override;

  // A new iteration of the record fills the four fields, new evaluations redraw the curve; the
  // percentage moves the gauge.
  void ShowProgress(const PenaltySearchReport& record, int percent);

  // Shows the dialog, lets it appear on the screen (without taking user input) and paints it.
  void ShowNow();

  // The iteration the fields show; 0 before the first.
  int ShownIteration() const { return Iteration; }
  TGauge* Gauge() const { return GaugeControl; }
  PenaltyCurveChart2D& Curve() const { return *CurveChart; }
  TChartWindow* CurveWindow() const { return CurveView; }
  QPushButton* CancelButton() const { return Cancel; }

signals:
  void Cancelled();

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void reject() override;

private:
  void RequestCancel();

  QLineEdit* IterationEdit;
  QLineEdit* LowerEdit;
  QLineEdit* UpperEdit;
  QLineEdit* ResultEdit;
  TGauge* GaugeControl;
  std::unique_ptr<PenaltyCurveChart2D> CurveChart;
  TChartWindow* CurveView;
  QPushButton* Cancel;
  int Iteration = 0;
  std::size_t Evaluations = 0;
};
