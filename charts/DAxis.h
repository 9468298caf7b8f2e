#pragma once
// An axis: its line runs from the axis minimum (X1, Y1) to the axis maximum (X2, Y2). It scales
// itself to its data, maps values to points and draws its ticks and number labels.
//
// Labels sit half a tick length beside the axis, on side 1 or 2 (for an axis drawn left to right
// side 2 is below it; for one drawn upwards side 1 is on its left), parallel to the axis (mode 0)
// or horizontal (mode 3). Every label is measured with its font; where they would overlap, only
// every 2nd, 5th, 10th, ... tick is labelled, and a label that would leave the bounds (the chart's
// rectangle) is left out.

#include <QPoint>
#include <QRect>
#include <QString>
#include <utility>
#include <vector>

#include "DLine.h"
#include "ChartFont.h"
#include "AxisScale.h"

class DAxis : public DLine {
public:
  enum : int { ParallelLabels = 0, HorizontalLabels = 3 };
  enum : int { NoLabels = 0, LabelSide1 = 1, LabelSide2 = 2 };

  // Fills step, axis range and origin from the data range: the axis covers the data, a data
  // maximum on a tick gets one step more above it (a negative minimum one step below), and the
  // origin is 0 where the axis spans 0, else its end nearer to 0.
  void ComputeScale(int intervals);

  // The point of a value on the axis line. An axis without a span maps everything to its minimum
  // end.
  QPoint MapValue(double value) const;

  // The line, then a tick at every tick value when ticks are on (ticks keep their shape on
  // devices whose pixels are not square).
  void Draw(TCanvas& canvas) const;
  void DrawLabels(TCanvas& canvas, bool aspect) const;

  // One tick's label: where and how it is drawn, the box it covers on the canvas (after turning)
  // and the tick's index (value / step).
  struct Label {
    int X = 0;  // the anchor
    int Y = 0;
    QString String{};
    int Align = 0;
    ChartFont Font{};
    QRect Box{};
    double TickIndex = 0;
    void Draw(TCanvas& canvas) const;
  };
  // The label of every tick, and those DrawLabels draws.
  std::vector<Label> Labels(TCanvas& canvas, bool aspect) const;
  std::vector<Label> ThinnedLabels(TCanvas& canvas, bool aspect) const;
  // The size of the label of a value, unturned.
  QSize LabelExtent(TCanvas& canvas, double value) const;
  // The values of the first and last tick; first above last when there is none.
  std::pair<double, double> OutermostTicks() const;

  // The point of every tick value, from the lowest.
  std::vector<QPoint> TickPoints() const;

  // The label text of a tick value (see LabelFormat).
  QString LabelText(double value) const;

  // Label font height := the size (tenths of a point) as a character height on the canvas.
  void SetLabelSize(const TCanvas& canvas, int tenthPoints);

  // True when the axis spans a finite range of positive length.
  bool HasSpan() const;

  // At most this many ticks: beyond it the step is lost in the precision of the axis range and no
  // tick is drawn.
  static constexpr int MaxTicks = 1000;

  AxisScale Scale{};
  ChartFont LabelFont{};
  int Ticks = 3;  // 0: no ticks
  int LabelMode = ParallelLabels;
  int LabelSide = LabelSide2;
  int TickLength = 10;
  // A printf format for one double ("%1.0lf"), applied in the C locale; empty: two decimals, or
  // three for values between -1 and 1, more where the step needs them.
  QString LabelFormat{};
  // Texts of the positions 1, 2, 3, ... instead of their numbers; empty: none.
  std::vector<QString> TickTexts{};
  // Labels stay inside; a null rectangle: anywhere.
  QRect Bounds{};

private:
  struct TickRange {
    double First = 0;
    double Last = -1;  // below First: no ticks
  };
  TickRange Ticked() const;
};
