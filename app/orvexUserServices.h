#pragma once
// The user services of the interactive program: the message boxes, file dialogs, beep and wait
// cursor of the Qt platform layer, plus progress through the progress window. The computation
// runs on the user-interface thread, so every progress call paints the window at once.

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
  void SetProgress(int percent) override;
  // Closes the progress window and restores the cursor.
  void HideProgress() override;

  // The open progress window; nullptr when none is shown.
  TGaugeWindow* ProgressWindow() const { return Gauge.get(); }

private:
  std::unique_ptr<TGaugeWindow> Gauge;
};
