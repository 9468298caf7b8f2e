#pragma once
// The progress window shown while a document loads, saves, normalizes, predicts or estimates
// errors: a caption, one line of text (static control 210) and a percentage gauge (208), on a
// button-face background with a raised edge. It has no buttons: nothing can be cancelled.
//
// The computation runs on the user-interface thread, so the window paints synchronously: the
// progress callback calls SetValue and then RepaintNow, and no events are processed in between.
//
//   TGaugeWindow window(nullptr, "Wait, please!", "Loading in progress...", true);
//   window.ShowNow();
//   ... window.SetValue(percent); window.RepaintNow(); ...

#include <QPoint>
#include <QSize>
#include <QWidget>

class QLabel;
class TGauge;

class TGaugeWindow : public QWidget {
  Q_OBJECT
public:
  static constexpr int Width = 280;
  static constexpr int Height = 120;
  static constexpr int TextId = 210;
  static constexpr int GaugeId = 208;

  TGaugeWindow(QWidget* parent, const QString& caption, const QString& text, bool segmented);

  // Top-left corner that centres the window on a screen of that size, halved toward zero:
  // 640 x 480 gives 180, 180.
  static QPoint CentredPosition(const QSize& screen);

  // Stores the value and moves the gauge.
  void SetValue(int percent);
  int Value() const { return CurrentValue; }
  void SetText(const QString& text);
  QString Text() const;

  TGauge* Gauge() const { return GaugeControl; }
  QLabel* TextControl() const { return Label; }

  // Shows the window, lets it appear on the screen (without taking user input) and paints it.
  void ShowNow();
  // Paints the window at once.
  void RepaintNow();

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QLabel* Label;
  TGauge* GaugeControl;
  int CurrentValue = 0;
};
