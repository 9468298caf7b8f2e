#pragma once
// "Penalty settings ...": the penalty method (static, dynamic, nearest neighbour) and the penalty
// coefficient (0.00001 to 10000) of a document's model. "&Optimize..." searches the coefficient
// with the smallest verification error for the method chosen in the dialog (OptPenCoeffDlg) and
// puts the optimum into the coefficient field; it is offered only while the model is normalized,
// which the search needs.
//
// The record is the application's penalty defaults: the settings shown last become those of the
// next new document. The coefficient shows with two decimals when they hold it exactly, otherwise
// with up to six significant digits (0.125, 0.004), so that OK never changes a value nobody
// touched.
//
// Any view with a document opens it through EditPenaltySettings.

#include "AppValues.h"
#include "THelpDialog.h"

class EcaModel;
class ORVNDoc;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TDoubleValidator;
class TWindowView;

class PredParamDlg : public THelpDialog {
  Q_OBJECT
public:
  enum : int { IdCoefficient = 101, IdStatic = 102, IdDynamic = 103, IdNearest = 104, IdOptimize = 167 };
  enum : quint32 { HelpTopic = 5010 };

  // `model` is what Optimize searches; both must outlive the dialog.
  PredParamDlg(QWidget* parent, TUserServices& services, PenaltyDefaultsRecord& record, EcaModel& model);

  // The search, as the Optimize button runs it: the model takes the method chosen in the dialog
  // for its duration and gets its own back afterwards; the coefficient field changes only when
  // the search dialog ends with OK after finding an optimum.
  void Optimize();

  // The coefficient as the field shows it.
  QString CoefficientText(double coefficient) const;

protected:
  void TransferFromControls() override;

private:
  // The method the radio buttons choose, numbered as the engine numbers them.
  int ChosenMethod() const;

  PenaltyDefaultsRecord& Record;
  EcaModel& Model;
  QRadioButton* StaticButton;
  QRadioButton* DynamicButton;
  QRadioButton* NearestButton;
  QLineEdit* CoefficientEdit;
  TDoubleValidator* CoefficientValidator;
  QPushButton* OptimizeButton;
};

// The penalty settings of `document`'s model in the dialog, owned by `view`; on OK the document
// takes them (SetPenaltySettings, which may ask before results are lost and recomputes them).
// True when the document took new settings.
bool EditPenaltySettings(TWindowView& view, ORVNDoc& document);
