#pragma once
// The user services of the interactive program: the message boxes, file dialogs, beep and wait
// cursor of the Qt platform layer, plus progress through the progress window.
//
// Loading and saving run on the user-interface thread: every progress call paints the window at
// once. A computation started through RunComputation runs on a thread of its own while the event
// loop goes on: the window paints itself, its Cancel button (or Escape) stops the computation at
// its next progress report, the document's views take no input meanwhile and the other documents
// stay usable.

#include <memory>

#include "TQtUserServices.h"

class TGaugeWindow;

class orvexUserServices : public TQtUserServices {
public:
  explicit orvexUserServices(QWidget* dialogParent = nullptr);
  ~orvexUserServices() override;

  // Opens the progress window (with the wait cursor) or, while one is open, sets it back to 0 %
  // with the new text; caption and gauge style stay as the window was made.
  void ShowProgress(const std::string& caption, const std::string& text, bool segmented) override;
  // From the thread of a RunComputation: keeps the percentage for the window and throws
  // TComputationStopped once the user cancelled. From this thread: moves the gauge and paints it.
  void SetProgress(int percent) override;
  // Closes the progress window and restores the cursor.
  void HideProgress() override;

  bool RunComputation(TFileDocument* document, const std::function<void()>& work) override;

  // The open progress window; nullptr when none is shown.
  TGaugeWindow* ProgressWindow() const { return Gauge.get(); }

private:
  std::unique_ptr<TGaugeWindow> Gauge;
};
