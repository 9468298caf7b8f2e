#pragma once
// The normalization settings dialog: regular (mid-range and half-range) or statistical (mean and
// standard deviation). The caller fills the record from the model and, on OK, hands the choice
// to the document.
//
// Any view with a document opens it through EditNormalizationSettings.

#include "THelpDialog.h"

class ORVNDoc;
class QRadioButton;
class TWindowView;

struct NormParamRecord {
  bool Regular = false;
  bool Statistical = true;
};

class NormParamDlg : public THelpDialog {
  Q_OBJECT
public:
  enum : int { IdRegular = 104, IdStatistical = 105, IdAdvanced = 200 };
  enum : quint32 { HelpTopic = 5020 };

  NormParamDlg(QWidget* parent, TUserServices& services, NormParamRecord& record);

protected:
  void TransferFromControls() override;

private:
  NormParamRecord& Record;
  QRadioButton* RegularButton;
  QRadioButton* StatisticalButton;
};

// The normalization method of `document`'s model in the dialog, owned by `view`; on OK the document
// takes it (SetNormalizationMethod, which renormalizes a locked model after a question). True when
// the document took the method.
bool EditNormalizationSettings(TWindowView& view, ORVNDoc& document);
