/*
 * Lets the user choose between two normalization methods and passes the choice on to the document.
 * EditNormalizationSettings fills a local record from the model, runs the dialog on it and calls
 * the document only after OK, so a cancelled dialog changes nothing.
 */
#include "NormParamDlg.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "TUserServices.h"
#include "TWindowView.h"
#include "document/ORVNDoc.h"

NormParamDlg::NormParamDlg(QWidget* parent, TUserServices& services, NormParamRecord& record)
    : THelpDialog(parent, services, HelpTopic), Record(record) {
  setWindowTitle(QStringLiteral("Normalization settings..."));

  auto* group = new QGroupBox(QStringLiteral("Normalization method:"), this);
  // Both radio buttons have the group box as parent, which makes them exclude each other.
  RegularButton = new QRadioButton(QStringLiteral("&regular"), group);
  RegularButton->setObjectName(QString::number(IdRegular));
  StatisticalButton = new QRadioButton(QStringLiteral("s&tatistical"), group);
  StatisticalButton->setObjectName(QString::number(IdStatistical));
  auto* choices = new QVBoxLayout(group);
  choices->addWidget(RegularButton);
  choices->addWidget(StatisticalButton);
  RegularButton->setChecked(Record.Regular);
  // Regular wins if a record sets both flags; if it sets neither, no button starts checked.
  StatisticalButton->setChecked(!Record.Regular && Record.Statistical);

  // Nothing stands behind the button yet: it says so where the user looks, instead of a message
  // after the press.
  QPushButton* advanced = CreateButton(IdAdvanced, QStringLiteral("&Advanced..."));
  // Push buttons in a dialog are auto-default unless told otherwise, which would let this one
  // answer the Enter key.
  advanced->setAutoDefault(false);
  advanced->setEnabled(false);
  advanced->setToolTip(QStringLiteral("This option is now in the testing phase!\n"
                                      "It will be fully implemented in the future releases!"));

  auto* middle = new QHBoxLayout;
  middle->addWidget(group);
  middle->addWidget(advanced, 0, Qt::AlignTop);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(middle);
  layout->addLayout(CreateStandardButtons());
}

void NormParamDlg::TransferFromControls() {
  Record.Regular = RegularButton->isChecked();
  Record.Statistical = StatisticalButton->isChecked();
}

bool EditNormalizationSettings(TWindowView& view, ORVNDoc& document) {
  // Every method other than statistical counts as regular, so exactly one flag of the record is
  // set.
  const bool regular = document.GetModel().normalizationMethod() != Model::Statistical;
  NormParamRecord record{.Regular = regular, .Statistical = !regular};
  NormParamDlg dialog(&view, document.Services(), record);
  if (dialog.exec() != QDialog::Accepted)
    return false;
  return document.SetNormalizationMethod(&view, record.Regular ? Model::Regular : Model::Statistical);
}
