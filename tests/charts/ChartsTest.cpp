#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "BarChart2D.h"
#include "CorrelationChart2D.h"
#include "DPairSeries.h"
#include "LineChart2D.h"
#include "TNamedColor.h"
#include "TRecordingCanvas.h"

namespace {

using Call = TRecordingCanvas::Call;
using Kind = Call::Kind;

std::unique_ptr<DSeries> Series(const std::vector<float>& values, QColor brush = TNamedColor::LtGreen()) {
  auto series = std::make_unique<DSeries>(static_cast<int>(values.size()));
  for (float value : values)
    series->Add(value);
  series->Brush.Color = brush;
  return series;
}

std::unique_ptr<DSeries> Pairs(const std::vector<std::pair<float, float>>& pairs) {
  auto series = std::make_unique<DPairSeries>(static_cast<int>(pairs.size()));
  for (const auto& [x, y] : pairs)
    series->Add(x, y);
  return series;
}

std::vector<float> Counting(int n) {
  std::vector<float> values;
  for (int i = 1; i <= n; ++i)
    values.push_back(static_cast<float>(i));
  return values;
}

void SetRect(Chart& chart, int left, int top, int right, int bottom) {
  chart.Left = left;
  chart.Top = top;
  chart.Right = right;
  chart.Bottom = bottom;
}

bool IsTick(const Call& call, int axisY) {
  return call.What == Kind::Line && call.Points[0].x() == call.Points[1].x() && call.Points[0].y() == axisY - 5 &&
         call.Points[1].y() == axisY + 5;
}

}  // namespace

TEST(BarChart2D, TenValuesOnFourHundredUnits) {
  // Label fonts 20 high, ticks 10 long: 25 units for the labels left of and below the plot, so
  // the x axis runs from 25 to 425. Half of the outermost labels must fit beyond the ends of the
  // axes: 12 units right of the x axis for "10" (20 wide), 22 above the y axis for "8.00" (40)
  // and 27 below it for "0.000" (50).
  BarChart2D chart;
  SetRect(chart, 0, -22, 437, 302);
  chart.AddSeries(Series({0, 1, 2, 3, 4, 5, 6, 7, 7.5, 4}));  // y axis 0 to 8
  TRecordingCanvas canvas;
  chart.Draw(canvas);

  EXPECT_EQ(chart.XAxis.Scale.AxisMin, 0.5);
  EXPECT_EQ(chart.XAxis.Scale.AxisMax, 10.5);
  EXPECT_EQ(chart.YAxis.Scale.AxisMax, 8);
  EXPECT_EQ(QPoint(chart.XAxis.X1, chart.XAxis.Y1), QPoint(25, 275));
  EXPECT_EQ(QPoint(chart.XAxis.X2, chart.XAxis.Y2), QPoint(425, 275));
  EXPECT_EQ(QPoint(chart.YAxis.X2, chart.YAxis.Y2), QPoint(25, 0));

  // A tick and a label at every position; each bar a third of its 40-unit slot on either side.
  std::vector<int> ticks;
  for (const Call& call : canvas.Calls())
    if (IsTick(call, 275))
      ticks.push_back(call.Points[0].x());
  ASSERT_EQ(ticks.size(), 10u);
  EXPECT_EQ(ticks.front(), 45);
  EXPECT_EQ(ticks.back(), 405);
  const std::vector<Call> bars = canvas.CallsOf(Kind::Rectangle);
  ASSERT_EQ(bars.size(), 11u);  // the frame, then the bars
  EXPECT_EQ(bars[0].Describe(), "rect 0,-22 437,302");
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    const Call& bar = bars[static_cast<std::size_t>(i) + 1];
    EXPECT_EQ(bar.Points[0], QPoint(ticks[static_cast<std::size_t>(i)] - 13, 276));
    EXPECT_EQ(bar.Points[1].x(), ticks[static_cast<std::size_t>(i)] + 13);
    EXPECT_EQ(bar.Brush.Color, TNamedColor::LtGreen());
  }
  EXPECT_EQ(bars[2].Points[1].y(), 240);   // 1 of 8 over 275 units: 34.375 up
  EXPECT_EQ(bars[10].Points[1].y(), 137);  // 4 of 8

  const std::vector<std::string> texts = canvas.Texts();
  EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 10),
            (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
}

TEST(BarChart2D, ManyValuesBecomeThinLines) {
  // 1000 values on 300 units: single lines in the brush colour at every fourth value.
  BarChart2D chart;
  // Room beyond the x axis for half of its last label, "1000.00".
  SetRect(chart, 0, 0, 347, 200);
  chart.AddSeries(Series(Counting(1000), TNamedColor::LtRed()));
  TRecordingCanvas canvas;
  chart.Draw(canvas);
  ASSERT_EQ(chart.XAxis.X2 - chart.XAxis.X1, 300);
  std::vector<Call> lines;
  for (const Call& call : canvas.CallsOf(Kind::Line))
    if (call.Pen.Color == TNamedColor::LtRed())
      lines.push_back(call);
  ASSERT_EQ(lines.size(), 250u);
  EXPECT_EQ(lines[1].Points[0], chart.XAxis.MapValue(5));
  EXPECT_EQ(lines[249].Points[0], chart.XAxis.MapValue(997));
  EXPECT_EQ(lines[249].Points[1], QPoint(chart.XAxis.MapValue(997).x(), chart.YAxis.MapValue(997).y()));
}

TEST(BarChart2D, PositionsGetTheirOwnTicksBelowFifty) {
  const std::tuple<int, double, double, double, std::size_t> cases[] = {
      {49, 0.5, 49.5, 1, 49},
      {50, 0, 55, 5, 12},
      {60, 0, 65, 5, 14},
  };
  for (const auto& [n, axisMin, axisMax, step, ticks] : cases) {
    SCOPED_TRACE(n);
    BarChart2D chart;
    SetRect(chart, 0, 0, 2000, 300);
    chart.AddSeries(Series(Counting(n)));
    TRecordingCanvas canvas;
    chart.Draw(canvas);
    EXPECT_EQ(chart.XAxis.Scale.AxisMin, axisMin);
    EXPECT_EQ(chart.XAxis.Scale.AxisMax, axisMax);
    EXPECT_EQ(chart.XAxis.Scale.Step, step);
    EXPECT_EQ(chart.XAxis.TickPoints().size(), ticks);
  }
}

TEST(Chart2D, ConstantDataIsWidenedInDouble) {
  const std::pair<float, std::pair<double, double>> cases[] = {
      {5, {4, 6}},
      {0, {-1, 1}},
      {1e10f, {1e10 - 1, 1e10 + 1}},  // in float, 1e10 - 1 is 1e10
  };
  for (const auto& [value, range] : cases) {
    SCOPED_TRACE(value);
    LineChart2D chart;
    SetRect(chart, 0, 0, 400, 300);
    chart.AddSeries(Series({value, value, value}));
    TRecordingCanvas canvas;
    chart.Draw(canvas);
    EXPECT_EQ(chart.YAxis.Scale.DataMin, range.first);
    EXPECT_EQ(chart.YAxis.Scale.DataMax, range.second);
    EXPECT_LT(chart.YAxis.Scale.AxisMin, chart.YAxis.Scale.AxisMax);
    EXPECT_EQ(canvas.CallsOf(Kind::Polyline).size(), 1u);
  }
}

TEST(Chart2D, DrawsInLayers) {
  // Frame, grid, data, x axis with ticks, its labels, y axis with ticks, its labels, titles.
  BarChart2D chart;
  SetRect(chart, 10, 10, 410, 310);
  chart.Margin = 5;
  chart.XTitle = QStringLiteral("Interval");
  chart.YTitle = QStringLiteral("Count");
  chart.AddSeries(Series({3, 1, 2}));
  TRecordingCanvas canvas;
  chart.Draw(canvas);
  std::string layers;
  for (const Call& call : canvas.Calls()) {
    char layer = '?';
    if (call.What == Kind::Rectangle)
      layer = call.Brush.Color == TNamedColor::LtGreen() ? 'D' : 'F';
    else if (call.What == Kind::Line)
      layer = call.Pen.Style == ChartPen::Dot ? 'G' : 'A';
    else if (call.What == Kind::Text)
      layer = call.String == chart.XTitle || call.String == chart.YTitle ? 'T' : 'L';
    if (layers.empty() || layers.back() != layer)
      layers += layer;
  }
  EXPECT_EQ(layers, "FGDALT");  // both axes, then the labels of both

  // Titles: x centred at the bottom, y turned to read upwards along the left edge.
  const std::vector<Call> texts = canvas.CallsOf(Kind::Text);
  const Call& x = texts[texts.size() - 2];
  const Call& y = texts.back();
  EXPECT_EQ(x.Describe(), "text 210,304 'Interval'");  // 310 - 20 / 5 - 5 / 2
  EXPECT_EQ(x.Align, TCanvas::Bottom | TCanvas::Center);
  EXPECT_EQ(y.Describe(), "text 16,160 'Count'");
  EXPECT_EQ(y.Align, TCanvas::Top | TCanvas::Center);
  EXPECT_EQ(y.Font.Escapement, 900);
  // The plot keeps the margin, the labels and the titles (20 * 4 / 3) free.
  EXPECT_EQ(QPoint(chart.YAxis.X1, chart.YAxis.Y1), QPoint(10 + 5 + 25 + 26, 310 - 5 - 25 - 26));
}

TEST(Chart2D, AxesCrossAtZeroInsideThePlot) {
  LineChart2D chart;
  SetRect(chart, 0, 0, 400, 300);
  chart.AddSeries(Series({-4, 4, 2}));  // y axis -5 to 5
  TRecordingCanvas canvas;
  chart.Draw(canvas);
  EXPECT_EQ(chart.YAxis.Scale.Origin, 0);
  EXPECT_EQ(chart.XAxis.Y1, chart.YAxis.MapValue(0).y());
  EXPECT_GT(chart.XAxis.Y1, chart.YAxis.Y2);
  EXPECT_LT(chart.XAxis.Y1, chart.YAxis.Y1);
  // No room for x labels below, as they sit along the crossing; only for the lower half of the
  // lowest y label, "-5.00" (50 wide).
  EXPECT_EQ(chart.YAxis.Y1, 300 - 27);
}

TEST(Chart2D, NothingToPlotDrawsFrameAndTitlesOnly) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* Name;
    QRect Rect;  // left, top, right, bottom as x, y, width, height
    std::vector<std::vector<float>> Series;
    std::vector<std::string> Titles;  // those that fit; a title is left out rather than cut off
  };
  const Case cases[] = {
      {"no series", {0, 0, 400, 300}, {}, {"x", "y"}},
      {"empty series", {0, 0, 400, 300}, {{}, {}}, {"x", "y"}},
      {"no finite value", {0, 0, 400, 300}, {{nan, inf, -inf}}, {"x", "y"}},
      {"smaller than its margins", {0, 0, 30, 20}, {{1, 2, 3}}, {"y"}},
      {"no size", {50, 50, 0, 0}, {{1, 2, 3}}, {}},
      {"corners swapped", {400, 300, -400, -300}, {{1, 2, 3}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    BarChart2D bars;
    LineChart2D lines;
    CorrelationChart2D correlation;
    for (Chart2D* chart : std::initializer_list<Chart2D*>{&bars, &lines, &correlation}) {
      SetRect(*chart, c.Rect.x(), c.Rect.y(), c.Rect.x() + c.Rect.width(), c.Rect.y() + c.Rect.height());
      chart->Margin = 10;
      chart->XTitle = QStringLiteral("x");
      chart->YTitle = QStringLiteral("y");
      for (const auto& values : c.Series) {
        auto series = std::make_unique<DPairSeries>();
        for (float value : values)
          series->Add(value, value);
        if (chart == &correlation)
          chart->AddSeries(std::move(series));
        else
          chart->AddSeries(Series(values));
      }
      TRecordingCanvas canvas;
      chart->Draw(canvas);
      ASSERT_EQ(canvas.Calls().size(), 1 + c.Titles.size());
      EXPECT_EQ(canvas.Calls()[0].What, Kind::Rectangle);
      EXPECT_EQ(canvas.Texts(), c.Titles);
    }
    EXPECT_TRUE(correlation.PointsInRect(-10000, -10000, 10000, 10000).empty());
  }
}

TEST(Chart2D, EmptySeriesTakeNoPartInTheScales) {
  BarChart2D chart;
  SetRect(chart, 0, 0, 400, 300);
  chart.AddSeries(Series({}));
  chart.AddSeries(Series({2, 4, 3}));
  TRecordingCanvas canvas;
  chart.Draw(canvas);
  EXPECT_EQ(chart.YAxis.Scale.DataMin, 2);
  EXPECT_EQ(chart.YAxis.Scale.DataMax, 4);
  EXPECT_EQ(chart.XAxis.Scale.AxisMax, 3.5);
  EXPECT_EQ(canvas.CallsOf(Kind::Rectangle).size(), 4u);
}

TEST(CorrelationChart2D, OneScaleForBothAxesAndTheDiagonal) {
  CorrelationChart2D chart;
  SetRect(chart, 0, 0, 400, 400);
  chart.FixedScales = 1;  // ignored: both axes must share the scale of all values
  chart.AddSeries(Pairs({{1, 2}, {3, 9.5}, {0.5, 4}}));
  TRecordingCanvas canvas;
  chart.Draw(canvas);
  EXPECT_EQ(chart.XAxis.Scale.AxisMin, chart.YAxis.Scale.AxisMin);
  EXPECT_EQ(chart.XAxis.Scale.AxisMax, chart.YAxis.Scale.AxisMax);
  EXPECT_EQ(chart.YAxis.Scale.DataMin, 0.5);
  EXPECT_EQ(chart.YAxis.Scale.DataMax, 9.5);
  const std::vector<Call> lines = canvas.CallsOf(Kind::Line);
  const auto diagonal = std::find_if(lines.begin(), lines.end(), [](const Call& c) { return c.Pen.Width == 2; });
  ASSERT_NE(diagonal, lines.end());
  EXPECT_EQ(diagonal->Points[0], QPoint(chart.XAxis.X1, chart.YAxis.Y1));
  EXPECT_EQ(diagonal->Points[1], QPoint(chart.XAxis.X2, chart.YAxis.Y2));
  EXPECT_EQ(diagonal->Pen.Color, TNamedColor::LtMagenta());
}

TEST(CorrelationChart2D, MarksShrinkWithTheNumberOfPairs) {
  const TRecordingCanvas screen(96);  // 9 points are 12 units, 3 points 4
  const std::pair<int, int> sizes[] = {{1, 12}, {14, 12}, {15, 12}, {100, 6}, {150, 4}, {151, 4}, {5000, 4}};
  for (const auto& [n, size] : sizes)
    EXPECT_EQ(CorrelationChart2D::MarkSize(screen, n), size) << n;
  EXPECT_EQ(CorrelationChart2D::MarkSize(TRecordingCanvas(10), 200), 0);  // a quarter of 1

  CorrelationChart2D chart;
  SetRect(chart, 0, 0, 600, 600);
  std::vector<std::pair<float, float>> pairs;
  for (int i = 0; i < 100; ++i)
    pairs.emplace_back(static_cast<float>(i), static_cast<float>(i));
  chart.AddSeries(Pairs(pairs));
  TRecordingCanvas canvas;
  chart.Draw(canvas);
  const std::vector<Call> marks = canvas.CallsOf(Kind::Ellipse);
  ASSERT_EQ(marks.size(), 100u);
  const QPoint centre(chart.XAxis.MapValue(40).x(), chart.YAxis.MapValue(40).y());
  EXPECT_EQ(marks[40].Points[0], centre - QPoint(3, 3));
  EXPECT_EQ(marks[40].Points[1], centre + QPoint(3, 3));
  EXPECT_EQ(marks[40].Pen.Color, TNamedColor::Black());
}

TEST(CorrelationChart2D, PointsInRect) {
  CorrelationChart2D chart;
  SetRect(chart, 0, 0, 500, 500);
  chart.AddSeries(Pairs({{1, 1}, {2, 3}, {3, 2}, {4, 4}}));
  EXPECT_TRUE(chart.PointsInRect(-10000, -10000, 10000, 10000).empty());  // never drawn

  TRecordingCanvas canvas;
  chart.Draw(canvas);
  std::vector<QPoint> points;
  for (const Call& mark : canvas.CallsOf(Kind::Ellipse))
    points.push_back((mark.Points[0] + mark.Points[1]) / 2);
  ASSERT_EQ(points.size(), 4u);
  EXPECT_EQ(chart.PointsInRect(-10000, -10000, 10000, 10000), (std::vector<int>{1, 2, 3, 4}));
  // Left and top edges are inside, right and bottom edges outside.
  const QPoint a = points[1];  // (2, 3)
  const QPoint b = points[2];  // (3, 2): right of a and below it
  EXPECT_EQ(chart.PointsInRect(a.x(), a.y(), b.x(), b.y() + 1), (std::vector<int>{2}));
  EXPECT_EQ(chart.PointsInRect(a.x(), a.y(), b.x() + 1, b.y() + 1), (std::vector<int>{2, 3}));
  EXPECT_EQ(chart.PointsInRect(a.x() + 1, a.y(), b.x() + 1, b.y()), (std::vector<int>{}));
  EXPECT_TRUE(chart.PointsInRect(a.x(), a.y(), a.x(), a.y()).empty());

  // With a second series a point inside is listed once per series.
  chart.AddSeries(Pairs({{2, 3}}));
  EXPECT_TRUE(chart.PointsInRect(-10000, -10000, 10000, 10000).empty());  // changed, not drawn yet
  chart.Draw(canvas);
  EXPECT_EQ(chart.PointsInRect(a.x(), a.y(), a.x() + 1, a.y() + 1), (std::vector<int>{2, 1}));
}
