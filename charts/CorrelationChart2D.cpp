/*
 * Scales both axes alike, lays the diagonal between their ends and draws a mark for each pair.
 * PointOf takes x from one axis and y from the other, and both the drawing and the rectangle
 * search use it, so a search finds points where they were drawn.
 */
#include "CorrelationChart2D.h"

#include <cmath>

#include "ChartMath.h"
#include "DPairSeries.h"
#include "Mark.h"
#include "TCanvas.h"
#include "TNamedColor.h"

CorrelationChart2D::CorrelationChart2D() {
  Diagonal.Pen = ChartPen{.Style = ChartPen::Solid, .Width = 2, .Color = TNamedColor::LtMagenta()};
}

void CorrelationChart2D::ComputeScales() {
  // The base class must run first: the y data range copied below is read from its result.
  Chart2D::ComputeScales();
  XAxis.Scale.DataMin = YAxis.Scale.DataMin;
  XAxis.Scale.DataMax = YAxis.Scale.DataMax;
  if (DataRange())
    XAxis.ComputeScale(10);
}

void CorrelationChart2D::Layout() {
  Chart2D::Layout();
  Diagonal.X1 = XAxis.X1;
  Diagonal.Y1 = YAxis.Y1;
  Diagonal.X2 = XAxis.X2;
  Diagonal.Y2 = YAxis.Y2;
}

void CorrelationChart2D::DrawOverGrid(TCanvas& canvas) { Diagonal.Draw(canvas); }

int CorrelationChart2D::MarkSize(const TCanvas& canvas, int n) {
  const double perPoint = LogicalPerPoint(canvas);
  const int large = TenthPointsToLogical(perPoint, 90);
  const int small = TenthPointsToLogical(perPoint, 30);
  if (n < 15)
    return large;
  if (n > 150)
    return small != 0 ? small : ToCoordinate(large * 0.25);
  // Linear from large at 15 pairs to small at 150: with sizes 12 and 4, 60 pairs give 12 - 8 / 135
  // * 45, about 9.3.
  return ToCoordinate(large + (small - large) / 135.0 * (n - 15));
}

QPoint CorrelationChart2D::PointOf(const DPairSeries& series, int index) const {
  return {XAxis.MapValue(series.X(index)).x(), YAxis.MapValue(series.Y(index)).y()};
}

void CorrelationChart2D::DrawData(TCanvas& canvas) {
  for (const auto& entry : Series()) {
    const auto* series = dynamic_cast<const DPairSeries*>(entry.get());
    if (!series)
      continue;
    // One mark serves the whole series; only its position changes from pair to pair.
    const std::unique_ptr<Mark> mark = series->CreateMark(MarkSize(canvas, series->Count()));
    for (int j = 0; j < series->Count(); ++j) {
      const QPoint point = PointOf(*series, j);
      mark->X = point.x();
      mark->Y = point.y();
      mark->Draw(canvas, true);
    }
  }
}

std::vector<int> CorrelationChart2D::PointsInRect(int left, int top, int right, int bottom) const {
  std::vector<int> inside;
  if (!IsLaidOut())
    return inside;
  for (const auto& entry : Series()) {
    const auto* series = dynamic_cast<const DPairSeries*>(entry.get());
    if (!series)
      continue;
    // Positions restart at 1 for each series, so a number can occur twice when there are several.
    for (int j = 0; j < series->Count(); ++j) {
      const QPoint point = PointOf(*series, j);
      if (left <= point.x() && point.x() < right && top <= point.y() && point.y() < bottom)
        inside.push_back(j + 1);
    }
  }
  return inside;
}
