#pragma once
// The count dialog: one whole number from 1 to 10000 (rows or columns to add, the comment
// width, the rows of a new prediction set). The caller owns the int; each use keeps its own, so
// the dialog opens with the count last confirmed for that use, and Cancel leaves it alone.

#include <QString>

#include "THelpDialog.h"

class QLabel;
class QLineEdit;
class TIntValidator;

class AddRowColDlg : public THelpDialog {
  Q_OBJECT
public:
  enum : int { IdPrompt = 103, IdCount = 101 };
  enum : quint32 { HelpTopic = 5005 };

  // With a prompt the dialog shows it instead of its own question and is captioned "Enter a
  // value ...", unless a caption is given too.
  AddRowColDlg(QWidget* parent, TUserServices& services, int& count, const QString& prompt = {},
               const QString& caption = {});

protected:
  void TransferFromControls() override;

private:
  int& Count;
  QLineEdit* CountEdit;
  TIntValidator* CountValidator;
};
