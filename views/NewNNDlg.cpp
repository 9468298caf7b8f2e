/*
 * Asks for the size of a new network and keeps the answer in a record the caller supplies or, by
 * default, in the shared one. The constructor fills the fields from that record, and
 * TransferFromControls writes them back through the same validators. The dialog holds only a
 * reference, so the record must outlive it.
 */
#include "NewNNDlg.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "TIntValidator.h"

NewNNDlg::NewNNDlg(QWidget* parent, TUserServices& services, NewNNRecord& record)
    : THelpDialog(parent, services, HelpTopic), Record(record), ModelVectorsEdit(new QLineEdit(this)),
      VariablesEdit(new QLineEdit(this)), ModelVectorsValidator(new TIntValidator(2, 20000, this)),
      VariablesValidator(new TIntValidator(2, 500, this)) {
  setWindowTitle(QStringLiteral("New Neural Network ..."));

  ModelVectorsEdit->setObjectName(QString::number(IdModelVectors));
  ModelVectorsEdit->setMaxLength(15);
  ModelVectorsEdit->setValidator(ModelVectorsValidator);
  ModelVectorsEdit->setText(ModelVectorsValidator->Text(Record.ModelVectors));
  VariablesEdit->setObjectName(QString::number(IdVariables));
  VariablesEdit->setMaxLength(15);
  VariablesEdit->setValidator(VariablesValidator);
  VariablesEdit->setText(VariablesValidator->Text(Record.Variables));

  auto* fields = new QFormLayout;
  // The form layout makes each field its label's buddy, so the marked letter moves the focus to
  // the field.
  fields->addRow(QStringLiteral("Number of model vectors (samples, &rows) :"), ModelVectorsEdit);
  fields->addRow(QStringLiteral("Number of variables (&columns) :"), VariablesEdit);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Specify approximate size of the data in the new neural network."), this));
  layout->addLayout(fields);
  layout->addLayout(CreateStandardButtons());
}

NewNNRecord& NewNNDlg::SharedRecord() {
  static NewNNRecord record;
  return record;
}

// The record keeps its old numbers until this runs.
void NewNNDlg::TransferFromControls() {
  Record.ModelVectors = ModelVectorsValidator->Value(ModelVectorsEdit->text());
  Record.Variables = VariablesValidator->Value(VariablesEdit->text());
}
