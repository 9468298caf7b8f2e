#include "AxisScale.h"

#include <cmath>
#include <initializer_list>

#include "ChartMath.h"

double NiceStep(const AxisScale& scale, int intervals) {
  const double raw = std::fabs(scale.DataMax - scale.DataMin) / intervals;
  const int exponent = DecimalExponent(raw);
  const double power = std::pow(10.0, exponent);
  const double mantissa = raw / power;
  // Of the candidates the first closest wins; a later one must be strictly closer.
  double best = 0.1;
  for (double candidate : {0.5, 1.0})
    if (std::fabs(candidate - mantissa) < std::fabs(best - mantissa))
      best = candidate;
  return power * best;
}
