/*
 * Translates between the two local error settings of a document and two pairs of radio buttons.
 * EditLocalErrorSettings fills a record from the document, the dialog shows it and writes the
 * buttons back into it, and after OK the document receives the result.
 */
#include "ErrorParamDlg.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "TWindowView.h"
#include "document/ORVNDoc.h"

namespace {

// A radio button below the others of its group box; the buttons of one box exclude each other.
QRadioButton* AddChoice(QGroupBox* group, int id, const QString& text) {
  // Qt makes radio buttons with the same parent exclusive, so the group box has to be the parent;
  // otherwise all four buttons would form one choice.
  auto* button = new QRadioButton(text, group);
  button->setObjectName(QString::number(id));
  // The first button of a box creates its layout, and later ones join it.
  if (!group->layout())
    new QVBoxLayout(group);
  group->layout()->addWidget(button);
  return button;
}

}  // namespace

ErrorParamDlg::ErrorParamDlg(QWidget* parent, TUserServices& services, ErrorParamRecord& record)
    : THelpDialog(parent, services, HelpTopic), Record(record) {
  setWindowTitle(QStringLiteral("Local error settings ..."));

  auto* estimation = new QGroupBox(this);
  DisableButton = AddChoice(estimation, IdDisable, QStringLiteral("Disable (Do not calculate local error)"));
  EnableButton = AddChoice(estimation, IdEnable, QStringLiteral("Enable (Yes, calculate local error)"));
  auto* sign = new QGroupBox(this);
  SignedButton = AddChoice(sign, IdSigned, QStringLiteral("Signed local error"));
  UnsignedButton = AddChoice(sign, IdUnsigned, QStringLiteral("Unsigned (absolute) local error."));
  // Only Enable and Signed are read here, with the partner set to the opposite, so each pair
  // starts with exactly one button checked whatever Disable and Unsigned hold.
  EnableButton->setChecked(Record.Enable);
  DisableButton->setChecked(!Record.Enable);
  SignedButton->setChecked(Record.Signed);
  UnsignedButton->setChecked(!Record.Signed);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(estimation);
  layout->addWidget(sign);
  layout->addLayout(CreateStandardButtons());
}

void ErrorParamDlg::TransferFromControls() {
  Record.Enable = EnableButton->isChecked();
  Record.Disable = DisableButton->isChecked();
  Record.Signed = SignedButton->isChecked();
  Record.Unsigned = UnsignedButton->isChecked();
}

bool EditLocalErrorSettings(TWindowView& view, ORVNDoc& document) {
  const EcaModel& model = document.GetModel();
  const bool wasOn = document.IsErrorEstimationOn();
  const bool isSigned = model.localErrorSignMode() == EcaModel::Signed;
  ErrorParamRecord record{.Disable = !wasOn, .Enable = wasOn, .Signed = isSigned, .Unsigned = !isSigned};
  ErrorParamDlg dialog(&view, document.Services(), record);
  if (dialog.exec() != QDialog::Accepted)
    return false;
  document.SetLocalErrorSettings(&view, record.Enable, record.Signed ? EcaModel::Signed : EcaModel::Unsigned);
  // Asks the document again instead of trusting the record, so true means the estimation really is
  // on now. If it was on before, the answer is false.
  return !wasOn && document.IsErrorEstimationOn();
}
