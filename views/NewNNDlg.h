#pragma once
// The size of a new model: how many model vectors and variables File > New creates. The values
// of the last OK are kept for the whole run (SharedRecord) and the model vectors view fills an
// empty model from them.

#include "THelpDialog.h"

class QLineEdit;
class TIntValidator;

struct NewNNRecord {
  int ModelVectors = 20;
  int Variables = 3;
};

class NewNNDlg : public THelpDialog {
  Q_OBJECT
public:
  enum : int { IdModelVectors = 101, IdVariables = 102 };
  enum : quint32 { HelpTopic = 5015 };

  NewNNDlg(QWidget* parent, TUserServices& services, NewNNRecord& record = SharedRecord());

  // The program's one record: initially 20 model vectors of 3 variables.
  static NewNNRecord& SharedRecord();

protected:
  void TransferFromControls() override;

private:
  NewNNRecord& Record;
  QLineEdit* ModelVectorsEdit;
  QLineEdit* VariablesEdit;
  TIntValidator* ModelVectorsValidator;
  TIntValidator* VariablesValidator;
};
