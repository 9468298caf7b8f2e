#pragma once
// The prediction view: the spreadsheet of a document's prediction set, one row per prediction
// vector and one column per variable. The user types or pastes the inputs, presses F5 and reads
// the predicted outputs; with the local errors shown, every output cell also holds the two local
// error estimates of its prediction. Prediction sets are saved to and opened from prediction files.
//
// The view is meant for a normalized model: otherwise its title ends with " is DISABLED" and most
// commands are off, though inputs can still be typed and pasted. Everything not replaced here is
// the model vectors view's.

#include "ORVNEditView.h"

class ORVNPredictionView : public ORVNEditView {
  Q_OBJECT
public:
  enum : int {
    CmShowLocalError = 9,
    CmLocalErrorSettings = 10,
    CmHideLocalError = 12,
    CmSavePrediction = 14,
    CmOpenPrediction = 15,
    CmPenaltySettings = 72,
    CmTwoParametricAnalysis = 111,
    CmCalculate = 139,
  };

  // An empty prediction set first gets App().NewPredictionRows prediction vectors without values.
  explicit ORVNPredictionView(ORVNDoc& document, QWidget* parent = nullptr);

  int GetViewKind() const override { return 1; }

  // "Prediction View [title]", with " is DISABLED" while the model is not normalized.
  void SetDocTitle(const std::string& title) override;
  void OnNotify(int number, const TNotifyArg& arg) override;

  void DeleteSelection() override;
  void InsertAtSelection() override;
  // The structure changes only while the model is normalized.
  bool CanEditStructure() const override;
  // Writes a block into the prediction vectors at the current cell, whatever the variables'
  // status; columns beyond the last variable are dropped after a warning.
  void PasteText(const std::string& text) override;

  bool HandlesCommand(int id) const override;
  void UpdateCommand(int id, TCommandState& state) override;
  void ExecuteCommand(int id) override;

  bool IsLocalErrorShown() const { return LocalErrorShown; }
  // Shows or hides the local errors: rows three times or once the base height.
  void ToggleLocalError();
  // F5: a value still being typed is entered first, then the document predicts its prediction set.
  void Calculate();
  void AddPredictionRows();
  void ShowLocalErrorSettings();
  void ShowTwoParametricAnalysis();
  void OpenPrediction();

  static TMenuDescr Menu();

private:
  void AppendEmptyRows();

  bool LocalErrorShown = false;
  int BaseRowHeight;
};
