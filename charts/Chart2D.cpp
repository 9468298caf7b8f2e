#include "Chart2D.h"

#include <algorithm>
#include <cstdlib>

#include "TCanvas.h"
#include "Text.h"

Chart2D::Chart2D() {
  GridLine.Pen.Style = ChartPen::Dot;
  XAxis.LabelSide = DAxis::LabelSide2;
  YAxis.LabelSide = DAxis::LabelSide1;
}

void Chart2D::SetLabelSizes(const TCanvas& canvas, int tenthPoints) {
  XAxis.SetLabelSize(canvas, tenthPoints);
  YAxis.SetLabelSize(canvas, tenthPoints);
}

void Chart2D::ClearSeries() {
  SeriesList.clear();
  LaidOut = false;
}

void Chart2D::AddSeries(std::unique_ptr<DSeries> series) {
  SeriesList.push_back(std::move(series));
  LaidOut = false;
}

std::optional<std::pair<double, double>> Chart2D::DataRange() const {
  std::optional<std::pair<double, double>> range;
  for (const auto& series : SeriesList) {
    const auto values = series->Range();
    if (!values)
      continue;
    if (!range)
      range = *values;
    range->first = std::min<double>(range->first, values->first);
    range->second = std::max<double>(range->second, values->second);
  }
  return range;
}

void Chart2D::ComputeScales() {
  const auto range = DataRange();
  if (!range) {
    XAxis.Scale = {};
    YAxis.Scale = {};
    return;
  }
  auto [low, high] = *range;
  // Widened in double: in float, 1e10 - 1 is 1e10 again.
  if (low == high) {
    low -= 1;
    high += 1;
  }
  YAxis.Scale.DataMin = low;
  YAxis.Scale.DataMax = high;
  YAxis.ComputeScale(10);

  int n = 0;
  for (const auto& series : SeriesList)
    if (series->Range()) {
      n = series->Count();
      break;
    }
  AxisScale& x = XAxis.Scale;
  x.DataMin = 1;
  x.DataMax = n;
  if (n >= 50) {
    XAxis.ComputeScale(10);
  } else {
    x.AxisMin = 0.5;
    x.AxisMax = n + 0.5;
    x.Step = 1;
    x.Origin = 0.5;
  }
}

void Chart2D::Draw(TCanvas& canvas) {
  LaidOut = false;
  DrawFrame(canvas);
  if (DataRange()) {
    if (!ScalesFixed())
      ComputeScales();
    if (XAxis.HasSpan() && YAxis.HasSpan()) {
      Layout();
      // A rectangle smaller than its margins, labels and titles leaves no plot to draw in.
      LaidOut = XAxis.X2 > XAxis.X1 && YAxis.Y1 > YAxis.Y2;
      if (LaidOut) {
        DrawGrid(canvas);
        DrawOverGrid(canvas);
        DrawData(canvas);
        XAxis.Draw(canvas);
        XAxis.DrawLabels(canvas, true);
        YAxis.Draw(canvas);
        YAxis.DrawLabels(canvas, true);
      }
    }
  }
  DrawAxisTitles(canvas);
}

void Chart2D::Layout() {
  const AxisScale& xs = XAxis.Scale;
  const AxisScale& ys = YAxis.Scale;
  const int xLabels = std::abs(XAxis.LabelFont.Height) + XAxis.TickLength / 2;
  const int yLabels = std::abs(YAxis.LabelFont.Height) + YAxis.TickLength / 2;
  int bottom = Margin;
  int top = Margin;
  int left = Margin;
  int right = Margin;
  // The origin comparisons are exact: labels need room only where the axis lies on an edge.
  if (ys.Origin == ys.AxisMin && XAxis.LabelSide == DAxis::LabelSide2)
    bottom += xLabels;
  if (!XTitle.isEmpty())
    bottom += std::abs(XTitleFont.Height) * 4 / 3;
  if (ys.Origin == ys.AxisMax && XAxis.LabelSide == DAxis::LabelSide1)
    top += xLabels;
  if (xs.Origin == xs.AxisMin && YAxis.LabelSide == DAxis::LabelSide1)
    left += yLabels;
  if (!YTitle.isEmpty())
    left += std::abs(YTitleFont.Height) * 4 / 3;
  if (xs.Origin == xs.AxisMax && YAxis.LabelSide == DAxis::LabelSide2)
    right += yLabels;

  YAxis.X1 = Left + left;
  YAxis.Y1 = Bottom - bottom;
  YAxis.X2 = Left + left;
  YAxis.Y2 = Top + top;
  const int yo = YAxis.MapValue(ys.Origin).y();
  XAxis.X1 = Left + left;
  XAxis.Y1 = yo;
  XAxis.X2 = Right - right;
  XAxis.Y2 = yo;
  const int xo = XAxis.MapValue(xs.Origin).x();
  YAxis.X1 = xo;
  YAxis.X2 = xo;
}

void Chart2D::DrawOverGrid(TCanvas&) {}

void Chart2D::DrawGrid(TCanvas& canvas) {
  DLine line = GridLine;
  if (XGrid == 1)
    for (const QPoint& point : XAxis.TickPoints()) {
      line.X1 = line.X2 = point.x();
      line.Y1 = YAxis.Y1;
      line.Y2 = YAxis.Y2;
      line.Draw(canvas);
    }
  if (YGrid == 1)
    for (const QPoint& point : YAxis.TickPoints()) {
      line.X1 = XAxis.X1;
      line.X2 = XAxis.X2;
      line.Y1 = line.Y2 = point.y();
      line.Draw(canvas);
    }
}

void Chart2D::DrawFrame(TCanvas& canvas) { DRect::Draw(canvas); }

void Chart2D::DrawAxisTitles(TCanvas& canvas) {
  if (!XTitle.isEmpty()) {
    const Text title((Left + Right) / 2, Bottom - std::abs(XTitleFont.Height) / 5 - Margin / 2, XTitle,
                     TCanvas::Bottom | TCanvas::Center, XTitleFont.Color);
    title.Draw(canvas, XTitleFont);
  }
  if (!YTitle.isEmpty()) {
    // Reads from bottom to top along the left edge.
    YTitleFont.Escapement = 900;
    const Text title(std::abs(YTitleFont.Height) / 5 + Left + Margin / 2, (Top + Bottom) / 2, YTitle,
                     TCanvas::Top | TCanvas::Center, YTitleFont.Color);
    title.Draw(canvas, YTitleFont);
  }
}
