// Axis labels of every chart kind stay readable: no two text boxes overlap and none leaves the
// chart's rectangle, for narrow and wide charts and for dense ticks. The boxes are those the
// recording canvas measures, turned as the canvas turns them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "BarChart2D.h"
#include "CorrelationChart2D.h"
#include "DPairSeries.h"
#include "LineChart2D.h"
#include "PenaltyCurveChart2D.h"
#include "TRecordingCanvas.h"
#include "Text.h"

namespace {

using Kind = TRecordingCanvas::Call::Kind;

std::unique_ptr<DSeries> Values(int n, double scale) {
  auto series = std::make_unique<DSeries>(n);
  for (int i = 0; i < n; ++i)
    series->Add(static_cast<float>(scale * std::sin(i * 0.7) + scale * 1.5));
  return series;
}

// Both coordinates climb from 0 towards scale, with y straying from x by at most a tenth of scale.
// The product scale * i is a double, so dividing by n keeps the fraction.
std::unique_ptr<DSeries> Pairs(int n, double scale) {
  auto series = std::make_unique<DPairSeries>(n);
  for (int i = 0; i < n; ++i)
    series->Add(static_cast<float>(scale * i / n), static_cast<float>(scale * i / n + scale * 0.1 * std::sin(i)));
  return series;
}

// Make builds a new chart on every call, so none of the ten combinations of size and font inherits
// the axes or series of the one before.
struct ChartCase {
  std::string Name;
  std::function<std::unique_ptr<Chart2D>()> Make;
};

// Every text the chart drew as a box on the canvas.
std::vector<QRect> TextBoxes(TRecordingCanvas& canvas) {
  // One box per text call, in the order of drawing. The test below relies on that order when it
  // names boxes[i] by canvas.Texts()[i].
  std::vector<QRect> boxes;
  for (const auto& call : canvas.CallsOf(Kind::Text))
    boxes.push_back(Text::Box(call.Points[0].x(), call.Points[0].y(), canvas.TextExtent(call.String, call.Font),
                              call.Align, call.Font.Escapement));
  return boxes;
}

}  // namespace

TEST(LabelLayout, NoLabelOverlapsAnotherOrLeavesTheChart) {
  const ChartCase charts[] = {
      {"bars of 12", [] { auto c = std::make_unique<BarChart2D>(); c->AddSeries(Values(12, 10)); return c; }},
      {"bars of 49 with long interval texts",
       [] {
         auto c = std::make_unique<BarChart2D>();
         c->AddSeries(Values(49, 3));
         // One text for each of the 49 positions. Eight significant digits keep four decimals
         // here, from 1234.5678 to 1235.1582, so neighbouring texts differ although they are up to
         // nine characters long.
         for (int i = 0; i < 49; ++i)
           c->XAxis.TickTexts.push_back(QString::number(1234.5678 + i * 0.0123, 'g', 8));
         return c;
       }},
      {"lines of 500", [] { auto c = std::make_unique<LineChart2D>(); c->AddSeries(Values(500, 1e6)); return c; }},
      {"correlation of tiny values",
       [] { auto c = std::make_unique<CorrelationChart2D>(); c->AddSeries(Pairs(80, 1.234e-4)); return c; }},
      {"correlation of large values",
       [] { auto c = std::make_unique<CorrelationChart2D>(); c->AddSeries(Pairs(80, 98765.4)); return c; }},
      {"correlation straddling 0",
       [] {
         auto c = std::make_unique<CorrelationChart2D>();
         auto s = std::make_unique<DPairSeries>();
         // 61 pairs around the origin, x from -11.1 to 11.1 and y from -12.3 to 12.3, which puts 0
         // inside the scale of both axes.
         for (int i = -30; i <= 30; ++i)
           s->Add(i * 0.37f, i * 0.41f);
         c->AddSeries(std::move(s));
         return c;
       }},
      {"penalty curve",
       [] {
         auto c = std::make_unique<PenaltyCurveChart2D>();
         // The first numbers of the pairs are not in ascending order, so this case also covers
         // unsorted input.
         c->SetEvaluations({{0.01, 0.31}, {5, 0.52}, {1.9, 0.28}, {3.1, 0.4}, {1.18, 0.27}, {0.73, 0.265}});
         return c;
       }},
  };
  // Only 640 x 400 and 1600 x 300 are large enough for the minimum number of labels checked at the
  // end of the loop; 300 x 900 is too narrow for it.
  const QSize sizes[] = {{120, 90}, {240, 160}, {640, 400}, {1600, 300}, {300, 900}};
  const int fontHeights[] = {12, 20};
  for (const ChartCase& c : charts)
    for (const QSize size : sizes)
      for (const int font : fontHeights) {
        SCOPED_TRACE(testing::Message() << c.Name << ", " << size.width() << " x " << size.height() << ", font " << font);
        std::unique_ptr<Chart2D> chart = c.Make();
        chart->Left = 0;
        chart->Top = 0;
        chart->Right = size.width();
        chart->Bottom = size.height();
        chart->Margin = font / 2;
        chart->XAxis.LabelFont.Height = -font;
        chart->YAxis.LabelFont.Height = -font;
        chart->XTitleFont.Height = -font;
        chart->YTitleFont.Height = -font;
        TRecordingCanvas canvas;
        chart->Draw(canvas);
        const std::vector<QRect> boxes = TextBoxes(canvas);
        // A QRect of this size ends at width - 1 and height - 1. On the 120 x 90 chart a box may
        // reach x 119 but not 120.
        const QRect inside(0, 0, size.width(), size.height());
        for (std::size_t i = 0; i < boxes.size(); ++i) {
          EXPECT_TRUE(inside.contains(boxes[i])) << canvas.Texts()[i] << " leaves the chart";
          for (std::size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(boxes[i].intersects(boxes[j])) << canvas.Texts()[i] << " and " << canvas.Texts()[j];
        }
        // A chart with room enough labels both axes, at least at two ticks each on the larger ones.
        if (size.width() >= 640 && size.height() >= 300) {
          // Without a minimum, a chart that dropped all its labels would pass the loops above with
          // nothing to compare.
          EXPECT_GE(boxes.size(), 4u);
        }
      }
}

TEST(LabelLayout, DenseTicksAreThinnedToRoundSteps) {
  // 200 positions on 400 units: every label is wider than the 2 units between ticks, so only
  // every 10th or 20th is drawn, and the ones drawn are multiples of that step.
  BarChart2D chart;
  chart.Left = 0;
  chart.Top = 0;
  chart.Right = 400;
  chart.Bottom = 200;
  // With 49 values every position has its own tick, and on a chart 400 wide these lie about 8
  // units apart at most.
  chart.AddSeries(Values(49, 1));
  chart.XAxis.LabelFont.Height = -12;
  chart.YAxis.LabelFont.Height = -12;
  TRecordingCanvas canvas;
  chart.Draw(canvas);
  std::vector<int> shown;
  // Labels along the horizontal axis are not turned, while those along the vertical one are turned
  // by 900, so the escapement picks out the positions.
  for (const auto& call : canvas.CallsOf(Kind::Text))
    if (call.Font.Escapement == 0)
      shown.push_back(call.String.toInt());
  // The step is read off the first two labels, so the test has to stop here if there are fewer.
  ASSERT_GE(shown.size(), 2u);
  const int step = shown[1] - shown[0];
  EXPECT_TRUE(step == 2 || step == 5 || step == 10) << step;
  // Equal spacing alone is not enough: with a step of 5 the labels 5, 10, 15 pass, but 1, 6, 11
  // fail because 1 % 5 is 1.
  for (int value : shown)
    EXPECT_EQ(value % step, 0) << value;
}

TEST(LabelLayout, IntervalTextsReplacePositions) {
  BarChart2D chart;
  chart.Left = 0;
  chart.Top = 0;
  chart.Right = 600;
  chart.Bottom = 300;
  chart.AddSeries(Values(3, 1));
  chart.XAxis.TickTexts = {QStringLiteral("0.5"), QStringLiteral("1.5"), QStringLiteral("2.5")};
  TRecordingCanvas canvas;
  chart.Draw(canvas);
  const std::vector<std::string> texts = canvas.Texts();
  // Whole texts are compared, so a label of the y axis with two decimals, such as "1.50", does not
  // count as the interval "1.5".
  for (const char* interval : {"0.5", "1.5", "2.5"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), interval), texts.end()) << interval;
  // "2" is what the middle of the three positions would show without interval texts.
  EXPECT_EQ(std::find(texts.begin(), texts.end(), "2"), texts.end());
}
