#pragma once
// A painted gauge: a bar that fills from the left as the value moves from the minimum to the
// maximum, drawn solid or as LED segments, with a title such as "37%" in its middle.
//
// LED segments: one segment every `spacing` per cent of the inner length, each lit for
// `thickness` per cent of its step; spacing 0 draws the solid bar.
// The title format knows "%d" (the value in per cent of the range) and "%%".

#include <QString>
#include <QWidget>

class TGauge : public QWidget {
  Q_OBJECT
public:
  explicit TGauge(QWidget* parent = nullptr);

  void SetRange(int minimum, int maximum);
  int Minimum() const { return Min; }
  int Maximum() const { return Max; }

  // Clamped to the range.
  void SetValue(int value);
  int Value() const { return Current; }
  // The value in per cent of the range.
  int Percent() const;

  void SetLed(int spacing, int thicknessPercent);
  bool IsSegmented() const { return Spacing > 0; }
  int LedSpacing() const { return Spacing; }
  int LedThickness() const { return Thickness; }

  void SetMargin(int margin);
  int Margin() const { return Gap; }

  void SetTitleFormat(const QString& format);
  QString Text() const;

  // The lit part of the bar in widget coordinates (for solid and segmented gauges alike).
  QRect BarRect() const;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QRect InnerRect() const;

  int Min = 0;
  int Max = 100;
  int Current = 0;
  int Spacing = 0;
  int Thickness = 100;
  int Gap = 2;
  QString Format = QStringLiteral("%d%%");
};
