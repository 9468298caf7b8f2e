#include "orvexUserServices.h"

#include "TGaugeWindow.h"

orvexUserServices::orvexUserServices(QWidget* dialogParent) : TQtUserServices(dialogParent) {}

orvexUserServices::~orvexUserServices() { HideProgress(); }

void orvexUserServices::ShowProgress(const std::string& caption, const std::string& text, bool segmented) {
  if (Gauge) {
    Gauge->SetValue(0);
    Gauge->SetText(QString::fromStdString(text));
    Gauge->RepaintNow();
    return;
  }
  BeginWaitCursor();
  // Owned by the main window so that it stays above it; it still centres itself on the screen.
  Gauge = std::make_unique<TGaugeWindow>(OwnerWindow(nullptr), QString::fromStdString(caption),
                                         QString::fromStdString(text), segmented);
  Gauge->ShowNow();
}

void orvexUserServices::SetProgress(int percent) {
  if (!Gauge)
    return;
  Gauge->SetValue(percent);
  Gauge->RepaintNow();
}

void orvexUserServices::HideProgress() {
  if (!Gauge)
    return;
  Gauge.reset();
  EndWaitCursor();
}
