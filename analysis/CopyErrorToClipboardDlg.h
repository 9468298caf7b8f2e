#pragma once
// "Copy calculated results to the Clipboard ...": the error distribution view's Copy. The user
// chooses the output variable, the contents (filtration, verification or both) and presses one of
// the three copy-mode buttons, one per kind of error report; the dialog then puts that report on
// the clipboard, confirms it and closes. Cancel copies nothing.
//
//   CopyErrorToClipboardDlg copy(this, services, document.GetModel());
//   copy.exec();
//
// The choices live in one record for the whole program run: the check boxes keep their last
// state from one use to the next (both are checked at the first use); the list is filled anew
// from the model each time, with the first output selected.

#include <string>
#include <vector>

#include "THelpDialog.h"

class EcaModel;
class QCheckBox;
class QListWidget;
class TView;

struct CopyErrorToClipboardRecord {
  std::vector<std::string> Outputs{};  // the names in the list
  bool Verification = false;
  bool Filtration = false;
  int Kind = 0;         // of the last copy: 1 model against predicted values, 2 errors, 3 index, model and predicted
  int OutputIndex = 0;  // of the last copy, 0-based among the outputs
};

class CopyErrorToClipboardDlg : public THelpDialog {
  Q_OBJECT
public:
  enum : int {
    IdOutputs = 101,
    IdFiltration = 102,
    IdVerification = 103,
    IdModelAgainstPredicted = 1118,
    IdErrors = 1119,
    IdIndexModelPredicted = 2120,
  };
  enum : quint32 { HelpTopic = 5075 };

  // `model` must outlive the dialog.
  CopyErrorToClipboardDlg(QWidget* parent, TUserServices& services, const EcaModel& model);

  // What a copy-mode button does with `kind` (1 to 3): the checks (each failure has its message and
  // keeps the dialog open), then the copy, and the dialog closes with OK. Answers whether it copied.
  bool CopyAs(int kind);

  // The error report of the model for that output, contents and kind on the clipboard, confirmed
  // with the usual message, which `owner` owns. Copies nothing (and answers false) when the model
  // has no error estimation or no such output.
  static bool CopyReport(TUserServices& services, const EcaModel& model, int outputIndex, bool verification,
                         bool filtration, int kind, const TView* owner = nullptr);

  static CopyErrorToClipboardRecord& SharedRecord();

private:
  const EcaModel& Model;
  CopyErrorToClipboardRecord& Record;
  QListWidget* OutputList;
  QCheckBox* FiltrationBox;
  QCheckBox* VerificationBox;
};
