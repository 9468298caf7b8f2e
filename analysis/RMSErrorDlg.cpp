/*
 * Reports RMS errors from two error models in read-only fields. The constructor lays out the
 * controls, computes the two totals once and fills the output list; after that, a selection change
 * in the list runs ShowChosenOutput, which asks both models for the errors of that one output.
 * Numbers reach the fields through Format, by way of the local Text helper.
 */
#include "RMSErrorDlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "TCNumber.h"
#include "TServiceWaitCursor.h"
#include "TUserServices.h"
#include "engine/LocalErrorModel.h"

namespace {

QLineEdit* ReadOnlyEdit(QWidget* parent, int id) {
  auto* edit = new QLineEdit(parent);
  // The numeric id doubles as the object name, so the field can be looked up with findChild.
  edit->setObjectName(QString::number(id));
  edit->setReadOnly(true);
  return edit;
}

// A label with the edit it names, as one row of a group.
void AddRow(QGridLayout* grid, int row, const QString& text, QLineEdit* edit) {
  // No parent is needed here: the grid is installed on a group box, and adding the label to it
  // makes the group box its parent.
  auto* label = new QLabel(text);
  label->setBuddy(edit);
  grid->addWidget(label, row, 0);
  grid->addWidget(edit, row, 1);
}

QString Text(double rms) { return QString::fromStdString(RMSErrorDlg::Format(rms)); }

}  // namespace

RMSErrorDlg::RMSErrorDlg(QWidget* parent, TUserServices& services, const LocalErrorModel& filtration,
                         const LocalErrorModel& verification)
    : THelpDialog(parent, services, HelpTopic), Filtration(filtration), Verification(verification) {
  setWindowTitle(QStringLiteral("Global RMS error..."));

  auto* total = new QGroupBox(QStringLiteral("Total RMS error:"), this);
  TotalFiltrationEdit = ReadOnlyEdit(total, IdTotalFiltration);
  TotalVerificationEdit = ReadOnlyEdit(total, IdTotalVerification);
  auto* totalGrid = new QGridLayout(total);
  AddRow(totalGrid, 0, QStringLiteral("Filtration error:"), TotalFiltrationEdit);
  AddRow(totalGrid, 1, QStringLiteral("Verification error:"), TotalVerificationEdit);

  auto* perOutput = new QGroupBox(QStringLiteral("RMS error on parametres:"), this);
  OutputList = new QListWidget(perOutput);
  OutputList->setObjectName(QString::number(IdOutputs));
  OutputList->setSelectionMode(QAbstractItemView::SingleSelection);
  OutputFiltrationEdit = ReadOnlyEdit(perOutput, IdOutputFiltration);
  OutputVerificationEdit = ReadOnlyEdit(perOutput, IdOutputVerification);
  auto* outputLabel = new QLabel(QStringLiteral("Output variable:"), perOutput);
  outputLabel->setBuddy(OutputList);
  auto* outputGrid = new QGridLayout(perOutput);
  outputGrid->addWidget(outputLabel, 0, 0, 1, 2);
  outputGrid->addWidget(OutputList, 1, 0, 1, 2);
  AddRow(outputGrid, 2, QStringLiteral("Fitration error:"), OutputFiltrationEdit);
  AddRow(outputGrid, 3, QStringLiteral("Verification error:"), OutputVerificationEdit);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(CreateButton(IdOk, QStringLiteral("OK")));
  buttons->addWidget(CreateButton(IdHelp, QStringLiteral("&Help")));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(total);
  layout->addWidget(perOutput, 1);
  layout->addLayout(buttons);

  {
    // Quick, but a model of many thousand rows takes a moment.
    TServiceWaitCursor wait(Services());
    TotalFiltrationEdit->setText(Text(Filtration.totalRms()));
    TotalVerificationEdit->setText(Text(Verification.totalRms()));
  }
  // Row order is the link to the models: ShowChosenOutput derives the output number from the row.
  // The names come from the filtration model alone, so the verification model must number its
  // outputs in the same order.
  for (const Parameter* output : Filtration.variables())
    OutputList->addItem(QString::fromStdString(output->name));
  // Connected before the first row is selected, so that this selection already fills the two
  // per-output fields. With no outputs they stay blank.
  connect(OutputList, &QListWidget::itemSelectionChanged, this, &RMSErrorDlg::ShowChosenOutput);
  if (OutputList->count() > 0)
    OutputList->setCurrentRow(0);
}

std::string RMSErrorDlg::Format(double rms) { return TCNumber::General(rms, 5); }

void RMSErrorDlg::ShowChosenOutput() {
  const QList<QListWidgetItem*> chosen = OutputList->selectedItems();
  // Ctrl+click can clear a single selection; the fields then keep the values of the output chosen
  // before.
  if (chosen.isEmpty())
    return;
  // List rows count from 0, outputs from 1: the top row asks for output 1.
  const int output = OutputList->row(chosen.front()) + 1;
  TServiceWaitCursor wait(Services());
  OutputFiltrationEdit->setText(Text(Filtration.outputRms(output)));
  OutputVerificationEdit->setText(Text(Verification.outputRms(output)));
}
