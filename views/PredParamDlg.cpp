/*
 * Lets the user pick a penalty method and coefficient, and runs a search for the best coefficient
 * on the document's own model. The values pass from the model to the application's defaults
 * record, from there to the controls, on OK back into the record, and then to the document.
 * Optimize only borrows the model and changes nothing but the text of the coefficient field, so
 * its result counts only once the user presses OK.
 */
#include "PredParamDlg.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "OptPenCoeffDlg.h"
#include "TCNumber.h"
#include "TDoubleValidator.h"
#include "TFilterValidator.h"
#include "TWindowView.h"
#include "document/ORVNDoc.h"

PredParamDlg::PredParamDlg(QWidget* parent, TUserServices& services, PenaltyDefaultsRecord& record, EcaModel& model)
    : THelpDialog(parent, services, HelpTopic), Record(record), Model(model),
      CoefficientValidator(new TDoubleValidator(0.00001, 10000, 2, this)) {
  setWindowTitle(QStringLiteral("Penalty settings ..."));

  auto* group = new QGroupBox(QStringLiteral("Penalty:"), this);
  DynamicButton = new QRadioButton(QStringLiteral("&dynamic"), group);
  DynamicButton->setObjectName(QString::number(IdDynamic));
  StaticButton = new QRadioButton(QStringLiteral("&static"), group);
  StaticButton->setObjectName(QString::number(IdStatic));
  NearestButton = new QRadioButton(QStringLiteral("&nearest neighbor"), group);
  NearestButton->setObjectName(QString::number(IdNearest));
  auto* methods = new QVBoxLayout(group);
  methods->addWidget(DynamicButton);
  methods->addWidget(StaticButton);
  methods->addWidget(NearestButton);
  switch (Record.Method()) {
  case EcaModel::Dynamic: DynamicButton->setChecked(true); break;
  case EcaModel::Static: StaticButton->setChecked(true); break;
  // Any other method number selects nearest neighbor, so one button is always checked;
  // ChosenMethod falls back the same way.
  default: NearestButton->setChecked(true); break;
  }

  CoefficientEdit = new QLineEdit(this);
  CoefficientEdit->setObjectName(QString::number(IdCoefficient));
  CoefficientEdit->setValidator(CoefficientValidator);
  CoefficientValidator->LimitTyping(CoefficientEdit, 20);
  CoefficientValidator->SetText(CoefficientEdit, CoefficientText(Record.Coefficient));
  auto* label = new QLabel(QStringLiteral("Penalty &coefficient:"), this);
  label->setBuddy(CoefficientEdit);

  OptimizeButton = CreateButton(IdOptimize, QStringLiteral("&Optimize..."));
  // Push buttons in a QDialog are auto-default, so Enter could otherwise start a search instead of
  // confirming the dialog.
  OptimizeButton->setAutoDefault(false);
  // Set once, when the dialog is built; Optimize is public and tests the model again for itself.
  OptimizeButton->setEnabled(Model.isNormalized());
  connect(OptimizeButton, &QPushButton::clicked, this, &PredParamDlg::Optimize);

  auto* fields = new QVBoxLayout;
  fields->addWidget(group);
  fields->addWidget(label);
  fields->addWidget(CoefficientEdit);
  auto* middle = new QHBoxLayout;
  middle->addLayout(fields);
  middle->addWidget(OptimizeButton, 0, Qt::AlignTop);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(middle);
  layout->addLayout(CreateStandardButtons());
}

QString PredParamDlg::CoefficientText(double coefficient) const {
  // Two decimals hold 0.15 but not the optimum of a search (0.583592) or 0.004, which would show
  // as 0. and be refused, nor 0.125, which OK would quietly make 0.13.
  const QString twoDecimals = CoefficientValidator->Text(coefficient);
  double shown = 0;
  // Reading the text back shows whether rounding lost anything. 0.15 returns as the same double
  // and keeps its two decimals; 0.125 comes back as 0.13, fails the comparison and is written as
  // 0.125 below.
  if (TFilterValidator::ReadDouble(twoDecimals, shown) && shown == coefficient)
    return twoDecimals;
  return QString::fromStdString(TCNumber::Format("%.6g", coefficient));
}

int PredParamDlg::ChosenMethod() const {
  if (DynamicButton->isChecked())
    return EcaModel::Dynamic;
  if (StaticButton->isChecked())
    return EcaModel::Static;
  return EcaModel::NearestNeighbour;
}

void PredParamDlg::Optimize() {
  if (!Model.isNormalized())
    return;
  const int ownMethod = Model.penaltyMethod();
  // The search works on the live model, so the model has to carry the method chosen in the dialog,
  // which may differ from its own.
  Model.setPenaltyMethod(ChosenMethod());
  OptPenCoeffDlg search(this, Services(), Model);
  const bool accepted = search.exec() == QDialog::Accepted;
  // Restored before the outcome is looked at, so that Cancel and OK both leave the model with its
  // own method.
  Model.setPenaltyMethod(ownMethod);
  // OK alone does not prove that an optimum exists, so the result is tested before it is
  // dereferenced.
  if (accepted && search.Result())
    CoefficientValidator->SetText(CoefficientEdit, CoefficientText(*search.Result()));
}

void PredParamDlg::TransferFromControls() {
  Record.SetMethod(ChosenMethod());
  Record.Coefficient = CoefficientValidator->Value(CoefficientEdit->text());
}

bool EditPenaltySettings(TWindowView& view, ORVNDoc& document) {
  EcaModel& model = document.GetModel();
  PenaltyDefaultsRecord& record = App().PenaltyDefaults;
  // The record is the application's own, not a copy, and is overwritten before the dialog opens.
  // After Cancel it therefore holds this model's settings, while the document stays unchanged.
  record.SetMethod(model.penaltyMethod());
  record.Coefficient = model.penaltyCoefficient();
  PredParamDlg dialog(&view, document.Services(), record, model);
  if (dialog.exec() != QDialog::Accepted)
    return false;
  return document.SetPenaltySettings(&view, record.Method(), record.Coefficient);
}
