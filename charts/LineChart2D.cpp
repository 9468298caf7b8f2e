/*
 * Maps each series to points and joins them; the shared buffer is emptied first so that series
 * stay unconnected.
 */
#include "LineChart2D.h"

#include "TCanvas.h"

void LineChart2D::DrawData(TCanvas& canvas) {
  std::vector<QPoint> points;
  for (const auto& series : Series()) {
    points.clear();
    for (int j = 0; j < series->Count(); ++j)
      points.emplace_back(XAxis.MapValue(j + 1).x(), YAxis.MapValue(series->Value(j)).y());
    canvas.Polyline(points, series->Pen);
  }
}
