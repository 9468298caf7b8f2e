#pragma once
// "Variable description ....": name, status, discrete flag, range, decimals, alignment and cell
// width of one variable. The caller hands a copy of the descriptor; on OK the dialog writes its
// record into that copy, which the caller then gives to the document. Cancel leaves the copy as
// it was. OK refuses a name with a control character (a line break, a tab) and a minimum above
// the maximum, once the user has changed either bound (a variable without values carries the
// empty range from the largest float down to its negative, which a mere rename must not trap).

#include <QString>
#include <string>

#include "THelpDialog.h"
#include "TUserServices.h"

class Parameter;
class QCheckBox;
class QLineEdit;
class QRadioButton;
class TDoubleValidator;
class TIntValidator;
class TNameValidator;

struct ParEditRecord {
  std::string Name{};
  bool Input = false;
  bool Output = false;
  bool Exclude = true;
  bool Discrete = false;
  double Minimum = 0;
  double Maximum = 0;
  int Decimals = 1;
  bool AlignLeft = false;
  bool AlignCenter = false;
  bool AlignRight = true;
  int CellWidth = 10;
};

class ParEditDlg : public THelpDialog {
  Q_OBJECT
public:
  enum : int {
    IdName = 101,
    IdInput = 102,
    IdOutput = 103,
    IdExclude = 104,
    IdDiscrete = 105,
    IdMinimum = 106,
    IdMaximum = 107,
    IdDecimals = 108,
    IdAlignLeft = 109,
    IdAlignCenter = 110,
    IdAlignRight = 111,
    IdCellWidth = 112,
  };
  enum : quint32 { HelpTopic = 5030 };
  // The most characters the user can type into the name and into the number fields.
  static constexpr int NameLength = 39;
  static constexpr int NumberLength = 15;

  ParEditDlg(QWidget* parent, TUserServices& services, Parameter& descriptor);

  // The record as the descriptor fills it, and the descriptor as the record sets it; fields the
  // dialog does not show (offset, scale) stay as they are.
  static ParEditRecord LoadRecord(const Parameter& descriptor);
  static void ApplyRecord(const ParEditRecord& record, Parameter& descriptor);

  // The record of the last opening; one dialog is open at a time.
  static ParEditRecord& SharedRecord();

  // The box OK shows for a minimum above the maximum.
  static TMessageRequest MinimumAboveMaximum();

protected:
  // Enter in a field goes on to the next control as Tab does, Shift+Enter back; Enter in the last
  // field (cell width) is the dialog's OK.
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool ValidateTogether() override;
  void TransferFromControls() override;

private:
  // The range bounds as OK takes them into the record.
  double Minimum() const;
  double Maximum() const;

  Parameter& Descriptor;
  QLineEdit* NameEdit;
  QRadioButton* InputButton;
  QRadioButton* OutputButton;
  QRadioButton* ExcludeButton;
  QCheckBox* DiscreteBox;
  QLineEdit* MinimumEdit;
  QLineEdit* MaximumEdit;
  QLineEdit* DecimalsEdit;
  QRadioButton* LeftButton;
  QRadioButton* CenterButton;
  QRadioButton* RightButton;
  QLineEdit* CellWidthEdit;
  TNameValidator* NameValidator;
  TDoubleValidator* MinimumValidator;
  TDoubleValidator* MaximumValidator;
  TIntValidator* DecimalsValidator;
  TIntValidator* CellWidthValidator;
  QString LoadedMinimum;
  QString LoadedMaximum;
};
