/*
 * Keeps the usable evaluations sorted by coefficient and draws them as a curve with dots and a
 * ring around the best. SetEvaluations prepares the sorted pairs and the best index, which scaling
 * and drawing then read. The series given to the base class holds only errors, so the x axis is
 * scaled here from the coefficients.
 */
#include "PenaltyCurveChart2D.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "DSeries.h"
#include "TCanvas.h"

PenaltyCurveChart2D::PenaltyCurveChart2D() {
  // The coefficients are small numbers of few digits; the errors get the axis's own decimals.
  XTitle = QStringLiteral("Penalty coefficient");
  YTitle = QStringLiteral("RMS verification error");
}

void PenaltyCurveChart2D::SetEvaluations(const std::vector<std::pair<double, double>>& evaluations) {
  Sorted.clear();
  for (const auto& [coefficient, rms] : evaluations)
    if (std::isfinite(coefficient) && std::isfinite(rms) && rms >= 0)
      Sorted.emplace_back(coefficient, rms);
  // Stable, so evaluations with equal coefficients keep the order they came in.
  std::stable_sort(Sorted.begin(), Sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  Best = -1;
  // The strict comparison keeps the first of equal errors: 0.4, 0.2, 0.2 gives index 1.
  for (std::size_t i = 0; i < Sorted.size(); ++i)
    if (Best < 0 || Sorted[i].second < Sorted[static_cast<std::size_t>(Best)].second)
      Best = static_cast<int>(i);
  // The errors as the one series, for the y scale and for "has data".
  ClearSeries();
  auto errors = std::make_unique<DSeries>(static_cast<int>(Sorted.size()));
  for (const auto& point : Sorted)
    errors->Add(static_cast<float>(point.second));
  AddSeries(std::move(errors));
}

void PenaltyCurveChart2D::ComputeScales() {
  Chart2D::ComputeScales();
  if (Sorted.empty())
    return;
  double low = Sorted.front().first;
  double high = Sorted.back().first;
  // One coefficient alone still needs an axis of some length around it.
  if (low == high) {
    // A lone coefficient of 50 gets the data range 45 to 55, and 0 gets -1 to 1.
    const double room = low != 0 ? std::fabs(low) / 10 : 1;
    low -= room;
    high += room;
  }
  XAxis.Scale.DataMin = low;
  XAxis.Scale.DataMax = high;
  XAxis.ComputeScale(10);
}

void PenaltyCurveChart2D::DrawData(TCanvas& canvas) {
  std::vector<QPoint> points;
  points.reserve(Sorted.size());
  for (const auto& [coefficient, rms] : Sorted)
    points.emplace_back(XAxis.MapValue(coefficient).x(), YAxis.MapValue(rms).y());
  if (points.size() > 1)
    canvas.Polyline(points, CurvePen);
  const int r = std::max(2, std::abs(XAxis.LabelFont.Height) / 4);
  const ChartBrush filled{.Style = ChartBrush::Solid, .Color = CurvePen.Color};
  // The added 1 makes up for the excluded right and bottom edges: with r = 2 the dot covers p - 2
  // to p + 2.
  for (const QPoint& p : points)
    canvas.Ellipse(p.x() - r, p.y() - r, p.x() + r + 1, p.y() + r + 1, CurvePen, filled);
  if (Best >= 0) {
    // The points were built in the order of Sorted, so Best indexes both.
    const QPoint p = points[static_cast<std::size_t>(Best)];
    const int big = 2 * r + 2;
    canvas.Ellipse(p.x() - big, p.y() - big, p.x() + big + 1, p.y() + big + 1, BestPen,
                   ChartBrush{.Style = ChartBrush::Hollow, .Color = BestPen.Color});
  }
}
