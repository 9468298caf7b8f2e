#pragma once
// The error distribution view: every model vector with, under each output's value, its
// verification error ("V:", the vector left out of its own prediction) and its filtration error
// ("F:", the vector taking part), or on request the predicted values these errors stand for. It is
// read-only; F5 computes the error distribution through the document. Copy puts an error report
// on the clipboard through the copy-results dialog, and the global error report shows the RMS
// errors.
//
// The view is meant for a normalized model: otherwise its title ends with " is DISABLED" and its
// commands are off. Everything not replaced here is the model vectors view's; while the model is
// not normalized, Insert, Delete and Paste act on the model vectors as there.

#include "ORVNEditView.h"

class ORVNErrorView : public ORVNEditView {
  Q_OBJECT
public:
  enum : int {
    CmLocalErrorSettings = 10,
    CmPenaltySettings = 72,
    CmGlobalErrorReport = 112,
    CmShowDifference = 137,
    CmShowPredictedValue = 138,
    CmCalculate = 139,
  };

  explicit ORVNErrorView(ORVNDoc& document, QWidget* parent = nullptr);

  int GetViewKind() const override { return 2; }

  // "Error Distribution View [title]", with " is DISABLED" while the model is not normalized.
  void SetDocTitle(const std::string& title) override;
  void OnNotify(int number, const TNotifyArg& arg) override;

  bool HandlesCommand(int id) const override;
  void UpdateCommand(int id, TCommandState& state) override;
  void ExecuteCommand(int id) override;

  // The cells show the errors (true) or the predicted values (false).
  bool IsDifferenceShown() const { return ShowDifference; }
  void ToggleDifference();
  // The model holds an error estimation that lines up with its model vectors: the errors show, and
  // Copy and the global error report are on.
  bool ErrorsShown() const;

  // F5: the document computes the error distribution.
  void Calculate();
  // Copy: the copy-results dialog, which puts the chosen error report on the clipboard itself.
  void CopyResults();
  void ShowGlobalErrorReport();

  static TMenuDescr Menu();

private:
  bool ShowDifference = true;
};
