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
  // Positions 1, 2, 3, ... with texts of their own (the intervals of a frequency chart).
  if (!TickTexts.empty() && value == std::round(value) && value >= 1 &&
      value <= static_cast<double>(TickTexts.size()))
    return TickTexts[static_cast<std::size_t>(value) - 1];
  if (!LabelFormat.isEmpty())
    return QString::fromStdString(TCNumber::Format(LabelFormat.toLatin1().constData(), value));
  // Two decimals, three below 1; more only where the step needs them, else every tick of a fine
  // axis would read the same.
  const int decimals = std::max(std::trunc(value) != 0 ? 2 : 3, StepDecimals(Scale.Step));
  return QString::fromStdString(TCNumber::Format("%*.*lf", 1, decimals, value));
}

std::vector<DAxis::Label> DAxis::Labels(TCanvas& canvas, bool aspect) const {
  std::vector<Label> labels;
  if (LabelSide == NoLabels)
    return labels;
  const TickRange ticks = Ticked();
  const double theta = Direction(canvas, aspect);
  constexpr double pi = std::numbers::pi;

  ChartFont font = LabelFont;
  font.Color = TNamedColor::Black();
  // Parallel labels turn with the axis: 0 for an axis drawn left to right, 900 (tenths of a
  // degree) for one drawn upwards. Rounded, not truncated, so that those come out exact.
  font.Escapement =
      LabelMode == HorizontalLabels ? 0 : static_cast<int>(std::lround((2 * pi - theta) * 1800 / pi) % 3600);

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

  for (int k = 0; k <= ticks.Last - ticks.First; ++k) {
    const double index = ticks.First + k;
    const double value = index * Scale.Step;
    const QPoint p = MapValue(value);
    Label label{ToCoordinate(p.x() + ox), ToCoordinate(p.y() + oy), LabelText(value), align, font, {}, index};
    label.Box = Text::Box(label.X, label.Y, canvas.TextExtent(label.String, font), align, font.Escapement);
    labels.push_back(std::move(label));
  }
  return labels;
}

std::vector<DAxis::Label> DAxis::ThinnedLabels(TCanvas& canvas, bool aspect) const {
  std::vector<Label> all = Labels(canvas, aspect);
  // A label that would leave the bounds is never drawn; what remains is thinned to every 2nd,
  // 5th, 10th, ... tick (counted from 0, so that the values stay round) until no two overlap.
  if (!Bounds.isNull())
    std::erase_if(all, [&](const Label& label) { return !Bounds.contains(label.Box); });
  // Neighbours keep a gap of a third of the font height between them.
  const int gap = std::max(2, std::abs(LabelFont.Height) / 3);
  const auto apart = [gap](const QRect& a, const QRect& b) {
    return a.adjusted(-gap, -gap, gap, gap).intersected(b).isEmpty();
  };
  static constexpr int Every[] = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000};
  std::vector<Label> kept;
  for (const int every : Every) {
    kept.clear();
    bool overlap = false;
    for (const Label& label : all) {
      if (std::fmod(std::fabs(label.TickIndex), every) != 0)
        continue;
      if (!kept.empty() && !apart(kept.back().Box, label.Box)) {
        overlap = true;
        break;
      }
      kept.push_back(label);
    }
    // Thinned so far that no tick is left: the first label alone says most.
    if (!overlap && kept.empty() && !all.empty())
      kept.push_back(all.front());
    if (!overlap)
      return kept;
  }
  // Even every 1000th label overlaps (a tiny axis): only the first.
  kept.clear();
  if (!all.empty())
    kept.push_back(all.front());
  return kept;
}

void DAxis::DrawLabels(TCanvas& canvas, bool aspect) const {
  for (const Label& label : ThinnedLabels(canvas, aspect))
    label.Draw(canvas);
}

void DAxis::Label::Draw(TCanvas& canvas) const { canvas.Text(X, Y, String, Font, Align); }

QSize DAxis::LabelExtent(TCanvas& canvas, double value) const {
  return canvas.TextExtent(LabelText(value), LabelFont);
}

std::pair<double, double> DAxis::OutermostTicks() const {
  const TickRange ticks = Ticked();
  if (ticks.Last < ticks.First)
    return {0, -1};
  return {ticks.First * Scale.Step, ticks.Last * Scale.Step};
}

void DAxis::SetLabelSize(const TCanvas& canvas, int tenthPoints) {
  LabelFont.Height = -TenthPointsToLogical(LogicalPerPoint(canvas), tenthPoints);
}
