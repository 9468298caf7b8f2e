#pragma once
// "Global RMS error...": the root-mean-square filtration and verification errors of the model's
// error estimation, over all outputs together and for the output chosen in the list. It only
// reads the two error models; the values are in normalized units, as the errors are stored.
//
//   RMSErrorDlg report(this, services, model.filtrationErrorModel(), model.verificationErrorModel());
//   report.exec();

#include <string>

#include "THelpDialog.h"

class LocalErrorModel;
class QLineEdit;
class QListWidget;

class RMSErrorDlg : public THelpDialog {
  Q_OBJECT
public:
  enum : int {
    IdTotalFiltration = 101,
    IdOutputs = 102,
    IdOutputFiltration = 103,
    IdTotalVerification = 104,
    IdOutputVerification = 105,
  };
  enum : quint32 { HelpTopic = 5035 };

  // Both error models must outlive the dialog.
  RMSErrorDlg(QWidget* parent, TUserServices& services, const LocalErrorModel& filtration,
              const LocalErrorModel& verification);

  // An RMS value as the fields show it: five significant digits, fixed or exponent notation,
  // whichever is shorter ("0.35355", "-1", "1.2346e-07").
  static std::string Format(double rms);

private:
  // The chosen output's values into 103 and 105; nothing when no output is chosen.
  void ShowChosenOutput();

  const LocalErrorModel& Filtration;
  const LocalErrorModel& Verification;
  QLineEdit* TotalFiltrationEdit;
  QLineEdit* TotalVerificationEdit;
  QListWidget* OutputList;
  QLineEdit* OutputFiltrationEdit;
  QLineEdit* OutputVerificationEdit;
};
