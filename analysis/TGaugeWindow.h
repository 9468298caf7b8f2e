#pragma once
// The progress window shown while a document loads, saves, normalizes, predicts or estimates
// errors: a caption, one line of text (static control 210) and a percentage gauge (208), on a
// button-face background with a raised edge. Loading and saving cannot be stopped: the window has
// no buttons then. A computation that can be stopped (SetCancellable) gets a Cancel button below
// the gauge, which Escape presses too; both emit Cancelled once.
//
// Loading and saving run on the user-interface thread, so the window paints synchronously: the
// progress callback calls SetValue and then RepaintNow, and no events are processed in between.
// A computation on a thread of its own leaves the event loop running and the window paints itself.
//
//   TGaugeWindow window(nullptr, "Wait, please!", "Loading in progress...", true);
//   window.ShowNow();
//   ... window.SetValue(percent); window.RepaintNow(); ...

#include <QPoint>
#include <QSize>
#include <QWidget>

class QLabel;
class QPushButton;
class TGauge;

class TGaugeWindow : public QWidget {
  Q_OBJECT
public:
  static constexpr int Width = 280;
  static constexpr int Height = 120;
  static constexpr int TextId = 210;
  static constexpr int GaugeId = 208;
  static constexpr int CancelId = 2;
  // The height with the Cancel button.
  static constexpr int CancellableHeight = 160;

  TGaugeWindow(QWidget* parent, const QString& caption, const QString& text, bool segmented);

  // Top-left corner that centres the window on a screen of that size, halved toward zero:
  // 640 x 480 gives 180, 180.
  static QPoint CentredPosition(const QSize& screen);

  // Stores the value and moves the gauge.
  void SetValue(int percent);
  int Value() const { return CurrentValue; }
  void SetText(const QString& text);
  QString Text() const;

  // Shows or hides the Cancel button (and grows or shrinks the window for it). Showing it again
  // arms it afresh.
  void SetCancellable(bool cancellable);
  bool IsCancellable() const { return Cancellable; }
  // The user asked to stop: Cancelled was emitted, the button is disabled.
  bool CancelRequested() const { return Requested; }

  TGauge* Gauge() const { return GaugeControl; }
  QPushButton* CancelButton() const { return Cancel; }
  QLabel* TextControl() const { return Label; }

  // Shows the window, lets it appear on the screen (without taking user input) and paints it.
  void ShowNow();
  // Paints the window at once.
  void RepaintNow();

signals:
  void Cancelled();

protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // The window's close button cancels too, while cancelling is possible; otherwise it is ignored.
  void closeEvent(QCloseEvent* event) override;

private:
  void RequestCancel();

  QLabel* Label;
  TGauge* GaugeControl;
  QPushButton* Cancel;
  int CurrentValue = 0;
  bool Cancellable = false;
  bool Requested = false;
};
