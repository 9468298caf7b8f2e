/*
 * Draws the series as bars from the x axis to each mapped value; the series share the same
 * positions, so later ones are drawn over earlier ones.
 */
#include "BarChart2D.h"

#include "TCanvas.h"

BarChart2D::BarChart2D() { XAxis.LabelFormat = QStringLiteral("%1.0lf"); }

void BarChart2D::DrawData(TCanvas& canvas) {
  const int length = XAxis.X2 - XAxis.X1;
  if (length <= 0)
    return;
  for (const auto& series : Series()) {
    const int n = series->Count();
    // Keeps the division by n below defined.
    if (n == 0)
      continue;
    const int slot = length / n;
    ChartPen pen = series->Pen;
    int every = 1;
    if (slot < 6) {
      pen.Color = series->Brush.Color;
      // 1000 values on 400 units give 3, so 334 lines are drawn; fewer than 400 values give 1 and
      // none is skipped.
      every = n / length + 1;
    }
    const int half = slot / 3;
    for (int i = 0; i < n; i += every) {
      const QPoint p = XAxis.MapValue(i + 1);
      const QPoint q = YAxis.MapValue(series->Value(i));
      if (slot >= 6)
        canvas.Rectangle(p.x() - half, p.y() + 1, p.x() + half, q.y(), pen, series->Brush);
      else
        canvas.Line(p, {p.x(), q.y()}, pen);
    }
  }
}
