#include "DAxis.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ChartMath.h"
#include "DashMark.h"
#include "TCNumber.h"
#include "TCanvas.h"
#include "Text.h"

namespace {

// The digits after the point that tell two ticks a step apart: 1 for 0.5, 4 for 0.0005.
int StepDecimals(double step) {
  if (!(step > 0) || !std::isfinite(step))
    return 0;
  return static_cast<int>(std::clamp(std::ceil(-std::log10(step) - 1e-9), 0.0, 340.0));
}

// A quotient by the step that lies within rounding error of a whole number is that number: 1.045
// / 0.005 comes out as 208.99999999999997, and the tick at the end of the axis must not be lost.
double TickIndex(double quotient) {
  const double whole = std::round(quotient);
  return std::fabs(quotient - whole) <= 1e-9 * std::max(1.0, std::fabs(quotient)) ? whole : quotient;
}

}  // namespace

void DAxis::ComputeScale(int intervals) {
  AxisScale& s = Scale;
  s.Step = NiceStep(s, intervals);
  // The quotients stay doubles: as ints they would overflow with data far from 0 (1e10 in steps
  // of 0.1).
  if (s.Step != 0) {
    s.AxisMin = s.Step * (std::trunc(s.DataMin / s.Step) - (s.DataMin < 0 ? 1 : 0));
    s.AxisMax = s.Step * (std::trunc(s.DataMax / s.Step) + (s.DataMax > 0 ? 1 : 0));
  } else {
    s.AxisMin = s.DataMin;
    s.AxisMax = s.DataMax;
  }
  s.Origin = s.AxisMin >= 0 || s.AxisMax <= 0 ? s.AxisMin : 0;
}

bool DAxis::HasSpan() const {
  return std::isfinite(Scale.AxisMin) && std::isfinite(Scale.AxisMax) && Scale.AxisMin != Scale.AxisMax;
}

QPoint DAxis::MapValue(double value) const {
  double t = HasSpan() ? (value - Scale.AxisMin) / (Scale.AxisMax - Scale.AxisMin) : 0;
  // Values far off the axis still map to points far off it, but never to infinity or NaN, which
  // would turn an axis of no width (a vertical one has X1 = X2) into NaN.
  t = std::isnan(t) ? 0 : std::clamp(t, -1e6, 1e6);
  return {ToCoordinate(t * (X2 - X1) + X1), ToCoordinate(t * (Y2 - Y1) + Y1)};
}

DAxis::TickRange DAxis::Ticked() const {
  const AxisScale& s = Scale;
  if (s.Step == 0 || !std::isfinite(s.Step) || !HasSpan())
    return {};
  double whole = 0;
  double whole2 = 0;
  const double frac = std::modf(TickIndex(s.AxisMin / s.Step), &whole);
  const double frac2 = std::modf(TickIndex(s.AxisMax / s.Step), &whole2);
  const double first = whole + (s.AxisMin >= 0 && !AlmostEqual(frac, 0) ? 1 : 0);
  const double last = whole2 - (s.AxisMax <= 0 && !AlmostEqual(frac2, 0) ? 1 : 0);
  if (!(last - first < MaxTicks))
    return {};
  return {first, last};
}

std::vector<QPoint> DAxis::TickPoints() const {
  std::vector<QPoint> points;
  const TickRange ticks = Ticked();
  // Counted in an int: far from 0 adding 1 to the tick index may not change the double.
  for (int k = 0; k <= ticks.Last - ticks.First; ++k)
    points.push_back(MapValue((ticks.First + k) * Scale.Step));
  return points;
}

void DAxis::Draw(TCanvas& canvas) const {
  DLine::Draw(canvas);
  if (Ticks == 0)
    return;
  DashMark tick(TickLength);
  tick.Direction = Direction(canvas, true);
  tick.Outline = Pen.Color;
  for (const QPoint& point : TickPoints()) {
    tick.X = point.x();
    tick.Y = point.y();
    tick.Draw(canvas, true);
  }
}

QString DAxis::LabelText(double value) const {
  if (!LabelFormat.isEmpty())
    return QString::fromStdString(TCNumber::Format(LabelFormat.toLatin1().constData(), value));
  // Two decimals, three below 1; more only where the step needs them, else every tick of a fine
  // axis would read the same.
  const int decimals = std::max(std::trunc(value) != 0 ? 2 : 3, StepDecimals(Scale.Step));
  return QString::fromStdString(TCNumber::Format("%*.*lf", 1, decimals, value));
}

void DAxis::DrawLabels(TCanvas& canvas, bool aspect) const {
  if (LabelSide == NoLabels)
    return;
  const TickRange ticks = Ticked();
  const double theta = Direction(canvas, aspect);
  constexpr double pi = std::numbers::pi;

  ChartFont font = LabelFont;
  // Parallel labels turn with the axis: 0 for an axis drawn left to right, 900 (tenths of a
  // degree) for one drawn upwards. Rounded, not truncated, so that those come out exact.
  font.Escapement =
      LabelMode == HorizontalLabels ? 0 : static_cast<int>(std::lround((2 * pi - theta) * 1800 / pi) % 3600);

  const int length = ToCoordinate(std::sqrt(std::pow(X2 - X1, 2.0) + std::pow(Y2 - Y1, 2.0)));

  double ox = -std::sin(theta) * TickLength * 0.5;
  double oy = std::cos(theta) * TickLength * 0.5;
  if (LabelSide == LabelSide1) {
    ox = -ox;
    oy = -oy;
  }
  const bool horizontal = LabelMode == HorizontalLabels && std::fabs(theta) >= pi / 20;
  int align = LabelSide == LabelSide1 ? TCanvas::Bottom | TCanvas::Center : TCanvas::Top | TCanvas::Center;
  if (horizontal) {
    align = (ox < 0 ? TCanvas::Right : TCanvas::Left) | (oy < 0 ? TCanvas::Bottom : TCanvas::Top);
    const double angle = std::fabs(theta);
    // Beside a vertical axis the label is centred on its tick.
    if (AlmostEqual(angle, pi / 2, 0.05) || AlmostEqual(angle, 3 * pi / 2, 0.05)) {
      const int half = font.Height / 2;
      oy = oy >= 0 ? -half : half;
    }
  }

  struct Box {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
  };
  Box previous;
  for (int k = 0; k <= ticks.Last - ticks.First; ++k) {
    const double value = (ticks.First + k) * Scale.Step;
    const QPoint p = MapValue(value);
    const Text label(ToCoordinate(p.x() + ox), ToCoordinate(p.y() + oy), LabelText(value), align);
    const QSize extent = label.Extent(canvas, font);
    const int w = extent.width();
    const int h = extent.height();
    Box box{label.X, label.Y, label.X + w, label.Y + h};
    if (!horizontal) {
      // Parallel labels are compared along the axis, on a line as long as the axis.
      const double along = (value - Scale.AxisMin) / (Scale.AxisMax - Scale.AxisMin) * length;
      box = {ToCoordinate(along - w / 2), 0, ToCoordinate(along + w / 2), h};
    }
    if (box.Right > previous.Left && box.Left < previous.Right && box.Bottom > previous.Top && box.Top < previous.Bottom)
      continue;
    label.Draw(canvas, font);
    previous = box;
  }
}

void DAxis::SetLabelSize(const TCanvas& canvas, int tenthPoints) {
  LabelFont.Height = -TenthPointsToLogical(LogicalPerPoint(canvas), tenthPoints);
}
