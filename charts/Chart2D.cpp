#include "Chart2D.h"

#include <QRect>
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
      MeasureLabels(canvas);
      Layout();
      XAxis.Bounds = YAxis.Bounds = QRect(QPoint(Left, Top), QPoint(Right - 1, Bottom - 1)).normalized();
      // A rectangle smaller than its margins, labels and titles leaves no plot to draw in.
      LaidOut = XAxis.X2 > XAxis.X1 && YAxis.Y1 > YAxis.Y2;
      if (LaidOut) {
        DrawGrid(canvas);
        DrawOverGrid(canvas);
        DrawData(canvas);
        XAxis.Draw(canvas);
        YAxis.Draw(canvas);
        DrawLabels(canvas);
      }
    }
  }
  DrawAxisTitles(canvas);
}

void Chart2D::MeasureLabels(TCanvas& canvas) {
  const auto measure = [&canvas](const DAxis& axis) {
    LabelSizes sizes;
    const auto [first, last] = axis.OutermostTicks();
    if (last < first)
      return sizes;
    sizes.First = axis.LabelExtent(canvas, first);
    sizes.Last = axis.LabelExtent(canvas, last);
    return sizes;
  };
  XLabels = measure(XAxis);
  YLabels = measure(YAxis);
}

void Chart2D::Layout() {
  const AxisScale& xs = XAxis.Scale;
  const AxisScale& ys = YAxis.Scale;
  // The band of the labels beside an axis: as high as the font says or the text measures, whichever
  // is more; labels beside the y axis that are not turned need their width.
  const int xLabelHeight = std::max({std::abs(XAxis.LabelFont.Height), XLabels.First.height(), XLabels.Last.height()});
  const int yLabelHeight =
      YAxis.LabelMode == DAxis::HorizontalLabels
          ? std::max(YLabels.First.width(), YLabels.Last.width())
          : std::max({std::abs(YAxis.LabelFont.Height), YLabels.First.height(), YLabels.Last.height()});
  const int xLabels = xLabelHeight + XAxis.TickLength / 2;
  const int yLabels = yLabelHeight + YAxis.TickLength / 2;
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
  // The outermost labels are centred on the ends of their axes: half of each must fit beside it.
  if (XAxis.LabelSide != DAxis::NoLabels) {
    left = std::max(left, XLabels.First.width() / 2 + 2);
    right = std::max(right, XLabels.Last.width() / 2 + 2);
  }
  if (YAxis.LabelSide != DAxis::NoLabels) {
    const int half = YAxis.LabelMode == DAxis::HorizontalLabels ? 0 : 1;
    const int topExtent = half ? YLabels.Last.width() / 2 : YLabels.Last.height() / 2;
    const int bottomExtent = half ? YLabels.First.width() / 2 : YLabels.First.height() / 2;
    top = std::max(top, topExtent + 2);
    bottom = std::max(bottom, bottomExtent + 2);
  }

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

void Chart2D::DrawLabels(TCanvas& canvas) {
  const std::vector<DAxis::Label> xLabels = XAxis.ThinnedLabels(canvas, true);
  std::vector<DAxis::Label> yLabels = YAxis.ThinnedLabels(canvas, true);
  // Where the axes meet in a corner, the lowest y label and the first x label may reach into each
  // other: the x label stays.
  std::erase_if(yLabels, [&](const DAxis::Label& y) {
    return std::any_of(xLabels.begin(), xLabels.end(), [&](const DAxis::Label& x) { return x.Box.intersects(y.Box); });
  });
  for (const DAxis::Label& label : xLabels)
    label.Draw(canvas);
  for (const DAxis::Label& label : yLabels)
    label.Draw(canvas);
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
  // A title that does not fit the rectangle, or would run into the other one, is left out rather
  // than cut off; the x title goes first.
  const QRect inside = QRect(QPoint(Left, Top), QPoint(Right - 1, Bottom - 1)).normalized();
  QRect drawn;
  if (!XTitle.isEmpty()) {
    const Text title((Left + Right) / 2, Bottom - std::abs(XTitleFont.Height) / 5 - Margin / 2, XTitle,
                     TCanvas::Bottom | TCanvas::Center, XTitleFont.Color);
    const QRect box = Text::Box(title.X, title.Y, title.Extent(canvas, XTitleFont), title.Align, XTitleFont.Escapement);
    if (inside.contains(box)) {
      title.Draw(canvas, XTitleFont);
      drawn = box;
    }
  }
  if (!YTitle.isEmpty()) {
    // Reads from bottom to top along the left edge.
    YTitleFont.Escapement = 900;
    const Text title(std::abs(YTitleFont.Height) / 5 + Left + Margin / 2, (Top + Bottom) / 2, YTitle,
                     TCanvas::Top | TCanvas::Center, YTitleFont.Color);
    const QRect box = Text::Box(title.X, title.Y, title.Extent(canvas, YTitleFont), title.Align, 900);
    if (inside.contains(box) && !box.intersects(drawn))
      title.Draw(canvas, YTitleFont);
  }
}
