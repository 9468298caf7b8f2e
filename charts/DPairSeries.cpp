/*
 * Range passes one optional through Widen twice, so the y values extend the bounds the x values
 * set.
 */
#include "DPairSeries.h"

#include <algorithm>

DPairSeries::DPairSeries(int capacity) : DSeries(capacity) {
  YValues.reserve(static_cast<std::size_t>(std::max(capacity, 0)));
}

std::optional<std::pair<float, float>> DPairSeries::Range() const {
  std::optional<std::pair<float, float>> range;
  Widen(range, Values);
  Widen(range, YValues);
  return range;
}
