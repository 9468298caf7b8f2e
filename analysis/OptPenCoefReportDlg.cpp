#include "OptPenCoefReportDlg.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "OptPenCoeffDlg.h"
#include "TCNumber.h"
#include "TGauge.h"
#include "engine/PenaltySearchReport.h"

namespace {

QString Real(double value) { return QString::fromStdString(TCNumber::Format("%lf", value)); }

}  // namespace

OptPenCoefReportDlg::OptPenCoefReportDlg(QWidget* parent, TUserServices& services)
    : THelpDialog(parent, services, OptPenCoeffDlg::HelpTopic) {
  // Nothing can stop a search: the window has no close button.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setWindowTitle(QStringLiteral("Iteration report ..."));

  auto* fields = new QGridLayout;
  const auto addField = [&](int row, int id, const QString& label) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::number(id));
    edit->setReadOnly(true);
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

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addWidget(frame);
  setMinimumWidth(320);
}

void OptPenCoefReportDlg::ShowProgress(const PenaltySearchReport& record, int percent) {
  if (record.iteration != Iteration) {
    Iteration = record.iteration;
    UpperEdit->setText(Real(record.upper));
    LowerEdit->setText(Real(record.lower));
    ResultEdit->setText(Real(record.result));
    IterationEdit->setText(QString::number(record.iteration));
    repaint();
  }
  GaugeControl->SetValue(percent);
  GaugeControl->repaint();
}

void OptPenCoefReportDlg::Progress(int percent, void* record) {
  const auto& report = *static_cast<const PenaltySearchReport*>(record);
  static_cast<OptPenCoefReportDlg*>(report.owner)->ShowProgress(report, percent);
}

void OptPenCoefReportDlg::ShowNow() {
  show();
  raise();
  // Let the window system map the window; user input stays queued for after the search.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  repaint();
}
