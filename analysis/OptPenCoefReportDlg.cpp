/*
 * Shows a running penalty search in a small window with four read-only fields, a gauge and a curve
 * of the errors measured so far. The caller opens it with ShowNow and then passes snapshots of the
 * search to ShowProgress, which rewrites the fields and the curve only when the iteration or the
 * number of evaluations has changed. The Cancel button, Escape and reject all lead to
 * RequestCancel, which emits Cancelled and leaves the window open, since its owner decides when it
 * goes.
 */
#include "OptPenCoefReportDlg.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <cstdlib>
#include <utility>
#include <vector>

#include "OptPenCoeffDlg.h"
#include "PenaltyCurveChart2D.h"
#include "TChartWindow.h"
#include "TCNumber.h"
#include "TGauge.h"
#include "engine/PenaltySearchReport.h"

namespace {

QString Real(double value) { return QString::fromStdString(TCNumber::Format("%lf", value)); }

}  // namespace

OptPenCoefReportDlg::OptPenCoefReportDlg(QWidget* parent, TUserServices& services)
    : THelpDialog(parent, services, OptPenCoeffDlg::HelpTopic) {
  // Cancel stops the search; the window has no close button of its own.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setWindowTitle(QStringLiteral("Iteration report ..."));

  auto* fields = new QGridLayout;
  const auto addField = [&](int row, int id, const QString& label) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::number(id));
    edit->setReadOnly(true);
    // A read-only edit can still take the focus; this keeps Tab and mouse clicks from landing in a
    // field that only displays.
    edit->setFocusPolicy(Qt::NoFocus);
    fields->addWidget(new QLabel(label, this), row, 0);
    fields->addWidget(edit, row, 1);
    return edit;
  };
  IterationEdit = addField(0, IdIteration, QStringLiteral("Current Iteration:"));
  LowerEdit = addField(1, IdLower, QStringLiteral("Current Lower bound :"));
  UpperEdit = addField(2, IdUpper, QStringLiteral("Current upper bound :"));
  ResultEdit = addField(3, IdResult, QStringLiteral("Current result :"));

  // The gauge sits inside a sunken frame with a margin of two pixels on each side.
  auto* frame = new QFrame(this);
  frame->setObjectName(QString::number(IdGaugeFrame));
  frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
  frame->setMinimumHeight(30);
  GaugeControl = new TGauge(frame);
  GaugeControl->setObjectName(QString::number(IdGauge));
  GaugeControl->SetTitleFormat(QString());
  GaugeControl->SetRange(0, 100);
  GaugeControl->SetLed(4, 80);
  GaugeControl->SetValue(0);
  auto* inside = new QVBoxLayout(frame);
  inside->setContentsMargins(2, 2, 2, 2);
  inside->addWidget(GaugeControl);

  // The chart must exist before the window, which is given a reference to it. The dialog keeps the
  // ownership.
  CurveChart = std::make_unique<PenaltyCurveChart2D>();
  CurveView = new TChartWindow(*CurveChart, services, this);
  CurveView->setObjectName(QString::number(IdCurve));
  CurveView->setMinimumSize(300, 200);
  CurveView->Prepare = [](Chart& chart, const TCanvas& canvas) {
    auto& curve = static_cast<PenaltyCurveChart2D&>(chart);
    // The label sizes come first because the title fonts and the margin are derived from the label
    // heights. Either sign of the height works for the margin: -12 and 12 both give 6.
    curve.SetLabelSizes(canvas, 80);
    curve.XTitleFont.Height = curve.XAxis.LabelFont.Height;
    curve.YTitleFont.Height = curve.YAxis.LabelFont.Height;
    curve.Margin = std::abs(curve.XAxis.LabelFont.Height) / 2;
  };

  Cancel = new QPushButton(QStringLiteral("Cancel"), this);
  Cancel->setObjectName(QString::number(IdCancel));
  // Without this, Enter could press the button and stop the search.
  Cancel->setAutoDefault(false);
  connect(Cancel, &QPushButton::clicked, this, &OptPenCoefReportDlg::RequestCancel);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addWidget(frame);
  layout->addWidget(CurveView, 1);
  layout->addWidget(Cancel, 0, Qt::AlignHCenter);
  setMinimumWidth(320);
}

// Defined here because deleting the chart through its unique_ptr needs the complete type, which
// the header only declares.
OptPenCoefReportDlg::~OptPenCoefReportDlg() = default;

void OptPenCoefReportDlg::RequestCancel() {
  // The disabled button doubles as the mark that a stop was already requested, so further requests
  // emit nothing. Nothing in this class enables it again.
  if (!Cancel->isEnabled())
    return;
  Cancel->setEnabled(false);
  emit Cancelled();
}

void OptPenCoefReportDlg::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    RequestCancel();
    return;
  }
  THelpDialog::keyPressEvent(event);
}

void OptPenCoefReportDlg::reject() {
  // Escape and the window system's close ask the search to stop; the dialog goes when it has.
  RequestCancel();
}

void OptPenCoefReportDlg::ShowProgress(const PenaltySearchReport& record, int percent) {
  // Iteration starts at 0, so a record still at iteration 0 leaves the fields blank.
  if (record.iteration != Iteration) {
    Iteration = record.iteration;
    UpperEdit->setText(Real(record.upper));
    LowerEdit->setText(Real(record.lower));
    ResultEdit->setText(Real(record.result));
    IterationEdit->setText(QString::number(record.iteration));
  }
  // The count alone decides whether the curve is rebuilt: going from 3 evaluations to 4 hands all
  // four points over again, while an equal count leaves the curve untouched.
  if (record.evaluations.size() != Evaluations) {
    Evaluations = record.evaluations.size();
    std::vector<std::pair<double, double>> points;
    for (const PenaltySearchReport::Evaluation& evaluation : record.evaluations)
      points.emplace_back(evaluation.coefficient, evaluation.rms);
    CurveChart->SetEvaluations(points);
    CurveView->update();
  }
  GaugeControl->SetValue(percent);
}

void OptPenCoefReportDlg::ShowNow() {
  show();
  raise();
  // Let the window system map the window; user input stays queued for after the search.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  // Paints at once instead of queuing a paint event, so the contents are drawn before the caller
  // goes on.
  repaint();
}
