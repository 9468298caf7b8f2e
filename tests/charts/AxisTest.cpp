#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "AxisScale.h"
#include "ChartMath.h"
#include "DAxis.h"
#include "TRecordingCanvas.h"

namespace {

using Kind = TRecordingCanvas::Call::Kind;

// A horizontal axis from (x1, y) to (x2, y) scaled to the data over 10 intervals.
DAxis HorizontalAxis(double dataMin, double dataMax, int x1 = 0, int x2 = 1000, int y = 100) {
  DAxis axis;
  axis.X1 = x1;
  axis.Y1 = y;
  axis.X2 = x2;
  axis.Y2 = y;
  axis.Scale.DataMin = dataMin;
  axis.Scale.DataMax = dataMax;
  axis.ComputeScale(10);
  return axis;
}

// An axis with a scale set by hand, for exact coordinates.
DAxis Fixed(int x1, int y1, int x2, int y2, double axisMin, double axisMax, double step) {
  DAxis axis;
  axis.X1 = x1;
  axis.Y1 = y1;
  axis.X2 = x2;
  axis.Y2 = y2;
  axis.Scale = {.DataMin = axisMin, .DataMax = axisMax, .AxisMin = axisMin, .AxisMax = axisMax, .Step = step,
                .Origin = axisMin};
  return axis;
}

}  // namespace

TEST(ChartMath, ExponentsPointSizesAndCoordinates) {
  const std::pair<double, int> exponents[] = {{250, 3}, {1, 1}, {0.5, 0}, {0.05, -1}, {0.001, -3}, {-0.05, -1}, {0, 1}};
  for (const auto& [x, exponent] : exponents)
    EXPECT_EQ(DecimalExponent(x), exponent) << x;
  EXPECT_EQ(DecimalExponent(std::numeric_limits<double>::infinity()), 1);

  TRecordingCanvas screen(96);
  EXPECT_DOUBLE_EQ(LogicalPerPoint(screen), 96.0 / 72);
  EXPECT_EQ(TenthPointsToLogical(LogicalPerPoint(screen), 90), 12);
  EXPECT_EQ(TenthPointsToLogical(LogicalPerPoint(screen), 30), 4);
  EXPECT_EQ(TenthPointsToLogical(LogicalPerPoint(screen), -100), -13);
  EXPECT_EQ(TenthPointsToLogical(LogicalPerPoint(screen), 0), 0);

  EXPECT_TRUE(AlmostEqual(0, 1e-13));
  EXPECT_TRUE(AlmostEqual(1e-13, 0));
  EXPECT_TRUE(AlmostEqual(1e20, 1e20 + 1e6));
  EXPECT_FALSE(AlmostEqual(1, 1.001));

  // Converting a huge or NaN double to int is undefined; coordinates are held far outside any
  // window instead, with their side kept.
  EXPECT_EQ(ToCoordinate(-12.9), -12);
  EXPECT_EQ(ToCoordinate(std::nan("")), 0);
  EXPECT_GT(ToCoordinate(1e300), 1000000);
  EXPECT_LT(ToCoordinate(-std::numeric_limits<double>::infinity()), -1000000);
}

TEST(DAxis, ScalesItselfToTheData) {
  struct Case {
    double DataMin, DataMax, Step, AxisMin, AxisMax, Origin;
  };
  const Case cases[] = {
      {0, 10, 1, 0, 11, 0},
      {2, 7.3, 0.5, 2, 7.5, 2},
      {-0.95, 0.95, 0.1, -1, 1, 0},
      {-0.037, 0.052, 0.01, -0.04, 0.06, 0},
      {1, 100, 10, 0, 110, 0},
      {0.5, 0.5, 1, 0, 1, 0},
      {-20, -3, 1, -21, -3, -21},
      // Far from 0 the quotients by the step would overflow an int.
      {1e10 - 1, 1e10 + 1, 0.1, 1e10 - 1, 1e10 + 1.1, 1e10 - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.DataMin << " to " << c.DataMax);
    const DAxis axis = HorizontalAxis(c.DataMin, c.DataMax);
    const double tolerance = 1e-9 * std::max(1.0, std::fabs(c.AxisMax));
    EXPECT_NEAR(axis.Scale.Step, c.Step, 1e-12);
    EXPECT_NEAR(axis.Scale.AxisMin, c.AxisMin, tolerance);
    EXPECT_NEAR(axis.Scale.AxisMax, c.AxisMax, tolerance);
    EXPECT_NEAR(axis.Scale.Origin, c.Origin, tolerance);
    EXPECT_LE(axis.TickPoints().size(), 25u);
  }
}

TEST(DAxis, MapsValuesAndTicks) {
  const DAxis axis = HorizontalAxis(0, 10, 100, 650, 40);  // 0 to 11 over 550 units
  EXPECT_EQ(axis.MapValue(0), QPoint(100, 40));
  EXPECT_EQ(axis.MapValue(5.5), QPoint(375, 40));
  EXPECT_EQ(axis.MapValue(-5.5), QPoint(-175, 40));
  const std::vector<QPoint> ticks = axis.TickPoints();
  ASSERT_EQ(ticks.size(), 12u);
  EXPECT_EQ(ticks.front(), QPoint(100, 40));
  EXPECT_EQ(ticks.back(), QPoint(650, 40));
  const DAxis upwards = Fixed(10, 300, 10, 100, -1, 1, 0.5);
  EXPECT_EQ(upwards.MapValue(0.5), QPoint(10, 150));

  // Values far off the axis land far off it, on their own side, and never on an undefined point;
  // an axis without a span maps everything to its minimum end.
  EXPECT_GT(axis.MapValue(3.4e38).x(), 650);
  EXPECT_LT(axis.MapValue(-std::numeric_limits<double>::infinity()).x(), 100);
  EXPECT_EQ(axis.MapValue(std::nan("")), QPoint(100, 40));
  DAxis flat = axis;
  flat.Scale.AxisMax = flat.Scale.AxisMin;
  EXPECT_EQ(flat.MapValue(7), QPoint(100, 40));
  EXPECT_TRUE(flat.TickPoints().empty());

  // A step lost in the precision of the range gives no ticks rather than millions of them.
  DAxis fine = axis;
  fine.Scale = {.AxisMin = 0, .AxisMax = 1, .Step = 1e-9};
  EXPECT_TRUE(fine.TickPoints().empty());
}

TEST(DAxis, DrawsTicksAcrossTheAxis) {
  TRecordingCanvas canvas;
  DAxis axis = Fixed(0, 50, 200, 50, 0, 4, 1);
  axis.Draw(canvas);
  EXPECT_EQ(canvas.Described(Kind::Line),
            (std::vector<std::string>{"line 0,50 200,50", "line 0,45 0,55", "line 50,45 50,55", "line 100,45 100,55",
                                      "line 150,45 150,55", "line 200,45 200,55"}));

  // Upwards, the ticks run across from left to right.
  DAxis vertical = Fixed(30, 200, 30, 0, 0, 1, 0.5);
  vertical.TickLength = 8;
  canvas.Clear();
  vertical.Draw(canvas);
  EXPECT_EQ(canvas.Described(Kind::Line),
            (std::vector<std::string>{"line 30,200 30,0", "line 26,200 34,200", "line 26,100 34,100", "line 26,0 34,0"}));

  vertical.Ticks = 0;
  canvas.Clear();
  vertical.Draw(canvas);
  EXPECT_EQ(canvas.Calls().size(), 1u);
}

TEST(DAxis, LabelTexts) {
  struct Case {
    double DataMin, DataMax;
    std::vector<std::string> Labels;
  };
  const Case cases[] = {
      {-0.037, 0.052,
       {"-0.040", "-0.030", "-0.020", "-0.010", "0.000", "0.010", "0.020", "0.030", "0.040", "0.050", "0.060"}},
      {2, 7.3, {"2.00", "2.50", "3.00", "3.50", "4.00", "4.50", "5.00", "5.50", "6.00", "6.50", "7.00", "7.50"}},
      // Steps finer than the usual decimals get as many as they need.
      {0, 0.004, {"0.0000", "0.0005", "0.0010", "0.0015", "0.0020", "0.0025", "0.0030", "0.0035", "0.0040", "0.0045"}},
      {1, 1.04, {"1.000", "1.005", "1.010", "1.015", "1.020", "1.025", "1.030", "1.035", "1.040", "1.045"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.DataMin << " to " << c.DataMax);
    TRecordingCanvas canvas;
    DAxis axis = HorizontalAxis(c.DataMin, c.DataMax, 0, 2000);
    axis.DrawLabels(canvas, true);
    EXPECT_EQ(canvas.Texts(), c.Labels);
  }

  DAxis counts = HorizontalAxis(0, 10);
  counts.LabelFormat = QStringLiteral("%1.0lf");
  EXPECT_EQ(counts.LabelText(7), QStringLiteral("7"));
  EXPECT_EQ(counts.LabelText(12.5), QStringLiteral("12"));
}

TEST(DAxis, LabelsBesideTheAxisAreThinnedToRoundSteps) {
  // Ticks 10 units apart, labels of 4 or 5 characters 40 or 50 units wide: every 2nd and every
  // 5th label would still collide, every 10th clears the others.
  TRecordingCanvas canvas;
  DAxis axis = Fixed(20, 60, 140, 60, 0, 12, 1);
  axis.LabelFont.Height = 20;
  axis.DrawLabels(canvas, true);
  EXPECT_EQ(canvas.Described(Kind::Text),
            (std::vector<std::string>{"text 20,65 '0.000'", "text 120,65 '10.00'"}));
  for (const auto& call : canvas.Calls()) {
    EXPECT_EQ(call.Align, TCanvas::Top | TCanvas::Center);
    EXPECT_EQ(call.Font.Escapement, 0);
    EXPECT_EQ(call.Font.Color, QColor(Qt::black));
  }

  // Side 1 puts them above; side 0 draws none.
  canvas.Clear();
  axis.LabelSide = DAxis::LabelSide1;
  axis.DrawLabels(canvas, true);
  EXPECT_EQ(canvas.Calls().front().Describe(), "text 20,55 '0.000'");
  EXPECT_EQ(canvas.Calls().front().Align, TCanvas::Bottom | TCanvas::Center);
  canvas.Clear();
  axis.LabelSide = DAxis::NoLabels;
  axis.DrawLabels(canvas, true);
  EXPECT_TRUE(canvas.Calls().empty());
}

TEST(DAxis, LabelsOfAVerticalAxis) {
  DAxis axis = Fixed(50, 200, 50, 0, 0, 2, 1);
  axis.LabelSide = DAxis::LabelSide1;
  axis.LabelFont.Height = -12;

  // Parallel: turned a quarter, exactly, reading upwards on the left of the axis.
  TRecordingCanvas canvas;
  axis.DrawLabels(canvas, true);
  EXPECT_EQ(canvas.Described(), (std::vector<std::string>{"text 45,200 '0.000'", "text 45,100 '1.00'", "text 45,0 '2.00'"}));
  for (const auto& call : canvas.Calls()) {
    EXPECT_EQ(call.Font.Escapement, 900);
    EXPECT_EQ(call.Align, TCanvas::Bottom | TCanvas::Center);
  }

  // Horizontal: right-aligned on the left, centred on the tick by half the font height.
  canvas.Clear();
  axis.LabelMode = DAxis::HorizontalLabels;
  axis.DrawLabels(canvas, true);
  EXPECT_EQ(canvas.Described(), (std::vector<std::string>{"text 45,194 '0.000'", "text 45,94 '1.00'", "text 45,-6 '2.00'"}));
  for (const auto& call : canvas.Calls()) {
    EXPECT_EQ(call.Font.Escapement, 0);
    EXPECT_EQ(call.Align, TCanvas::Right | TCanvas::Bottom);
  }
}
