#include "orvexUserServices.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <atomic>
#include <exception>
#include <vector>

#include "AppValues.h"
#include "TBackgroundWork.h"
#include "TCellEdit.h"
#include "TFileDocument.h"
#include "TGaugeWindow.h"
#include "TView.h"

namespace {

// What the thread of one computation and the user-interface thread share.
struct ComputationRun {
  std::atomic<int> Percent{0};
  std::atomic<bool> Stop{false};
};

// The run whose work this thread does; nullptr on every other thread.
thread_local ComputationRun* CurrentRun = nullptr;

}  // namespace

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
  if (ComputationRun* run = CurrentRun) {
    run->Percent.store(percent, std::memory_order_relaxed);
    if (run->Stop.load())
      throw TComputationStopped{};
    return;
  }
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

bool orvexUserServices::RunComputation(TFileDocument* document, const std::function<void()>& work) {
  // The window belongs to this run until it ends: another document may show progress of its own
  // meanwhile (loading a file), in a window of its own.
  std::unique_ptr<TGaugeWindow> window = std::move(Gauge);
  if (!window) {
    window = std::make_unique<TGaugeWindow>(OwnerWindow(nullptr), QStringLiteral("Wait, please!"), QString(), false);
    window->ShowNow();
  }
  // Under a modal dialog (the two-parametric analysis) the window must be modal itself, or its
  // Cancel button could not be pressed.
  if (QApplication::activeModalWidget() && !window->isModal()) {
    window->hide();
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
  }
  ComputationRun run;
  run.Percent = window->Value();
  window->SetCancellable(true);
  QObject::connect(window.get(), &TGaugeWindow::Cancelled, window.get(), [&run] { run.Stop = true; });

  // The document's views take no input; the rest of the program stays as usable as ever, so the
  // busy cursor replaces the wait cursor of ShowProgress.
  std::vector<QPointer<QWidget>> disabled;
  if (document)
    for (TView* view : document->GetViews())
      if (auto* widget = dynamic_cast<QWidget*>(view); widget && widget->isEnabled()) {
        widget->setEnabled(false);
        disabled.emplace_back(widget);
      }
  // The cell editor on the tool bar writes into the grid it is attached to, which may be one of
  // those views.
  if (QWidget* editor = App().CellEdit; editor && editor->isEnabled()) {
    editor->setEnabled(false);
    disabled.emplace_back(editor);
  }
  QApplication::setOverrideCursor(Qt::BusyCursor);

  bool stopped = false;
  std::exception_ptr failure;
  try {
    TBackgroundWork::Run(
        [&] {
          struct Bound {
            explicit Bound(ComputationRun* run) { CurrentRun = run; }
            ~Bound() { CurrentRun = nullptr; }
          } bound(&run);
          try {
            work();
          } catch (const TComputationStopped&) {
            stopped = true;
          }
        },
        [&] {
          if (const int percent = run.Percent.load(std::memory_order_relaxed); percent != window->Value())
            window->SetValue(percent);
        });
  } catch (...) {
    failure = std::current_exception();
  }

  QApplication::restoreOverrideCursor();
  for (const QPointer<QWidget>& widget : disabled)
    if (widget)
      widget->setEnabled(true);
  window->disconnect();
  window->SetCancellable(false);
  if (!Gauge)
    Gauge = std::move(window);
  if (failure)
    std::rethrow_exception(failure);
  return !stopped;
}
