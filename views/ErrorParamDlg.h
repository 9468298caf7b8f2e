#pragma once
// "Local error settings ...": whether predictions carry local error estimates (the error
// distribution of the model computed for them), and whether the estimates average the errors with
// their signs or their absolute values. The caller fills the record from the model at every
// opening.
//
// Any view with a document opens it through EditLocalErrorSettings.

#include "THelpDialog.h"

class ORVNDoc;
class QRadioButton;
class TWindowView;

struct ErrorParamRecord {
  bool Disable = true;
  bool Enable = false;
  bool Signed = true;
  bool Unsigned = false;
};

class ErrorParamDlg : public THelpDialog {
  Q_OBJECT
public:
  enum : int { IdEnable = 101, IdDisable = 102, IdSigned = 103, IdUnsigned = 104 };
  enum : quint32 { HelpTopic = 5040 };

  ErrorParamDlg(QWidget* parent, TUserServices& services, ErrorParamRecord& record);

protected:
  void TransferFromControls() override;

private:
  ErrorParamRecord& Record;
  QRadioButton* EnableButton;
  QRadioButton* DisableButton;
  QRadioButton* SignedButton;
  QRadioButton* UnsignedButton;
};

// The local error settings of `document`'s model in the dialog, owned by `view`; on OK the
// document takes them (SetLocalErrorSettings, which computes or, after a question, discards the
// error distribution and predicts again). True when that switched the local errors on: the
// prediction view then shows them.
bool EditLocalErrorSettings(TWindowView& view, ORVNDoc& document);
