#include "ChartMath.h"

#include <algorithm>
#include <cmath>

#include "TCanvas.h"

namespace {

// Far beyond any window, and small enough that the raster engine's fixed-point arithmetic and
// the sums of the layout stay exact.
constexpr double CoordinateLimit = 1 << 22;

}  // namespace

bool AlmostEqual(double x, double y, double epsilon) {
  if (x == y)
    return true;
  if (x == 0)
    return std::fabs(y) < epsilon;
  if (y != 0)
    return std::fabs((x - y) / x) < epsilon;
  return std::fabs(x) < epsilon;
}

int DecimalExponent(double x) {
  const double a = std::fabs(x);
  if (a == 0 || !std::isfinite(a))
    return 1;
  // Doubles span about 10^-324 to 10^308, so the exponent fits an int comfortably.
  const double exponent = std::trunc(std::log10(a));
  return static_cast<int>(a >= 1 ? exponent + 1 : exponent);
}

double LogicalPerPoint(const TCanvas& canvas) { return std::fabs(canvas.LogicalDpiY() / 72.0); }

int TenthPointsToLogical(double factor, int size) {
  const int sign = (size > 0) - (size < 0);
  return ToCoordinate(std::trunc(std::fabs(static_cast<double>(size)) * factor * 0.1 + 0.5)) * sign;
}

double DeviceAspect(const TCanvas& canvas) { return canvas.Aspect(); }

int ToCoordinate(double value) {
  if (std::isnan(value))
    return 0;
  return static_cast<int>(std::trunc(std::clamp(value, -CoordinateLimit, CoordinateLimit)));
}
