/*
 * Reduces the values to their finite bounds and makes the series' mark. MaxValue and MinValue go
 * through the virtual Range, so an override of it changes their results too.
 */
#include "DSeries.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "CircleMark.h"
#include "DashMark.h"

DSeries::DSeries(int capacity) { Values.reserve(static_cast<std::size_t>(std::max(capacity, 0))); }

void DSeries::Widen(std::optional<std::pair<float, float>>& range, const std::vector<float>& values) {
  for (float value : values) {
    if (!std::isfinite(value))
      continue;
    // The first finite value sets both bounds, so a later one can move only one of them: 5, 3, 8
    // gives (5, 5), (3, 5), (3, 8).
    if (!range)
      range.emplace(value, value);
    else if (value < range->first)
      range->first = value;
    else if (value > range->second)
      range->second = value;
  }
}

std::optional<std::pair<float, float>> DSeries::Range() const {
  std::optional<std::pair<float, float>> range;
  Widen(range, Values);
  return range;
}

float DSeries::MaxValue() const {
  const auto range = Range();
  return range ? range->second : -std::numeric_limits<float>::max();
}

float DSeries::MinValue() const {
  const auto range = Range();
  return range ? range->first : std::numeric_limits<float>::max();
}

std::unique_ptr<Mark> DSeries::CreateMark(double size) const {
  std::unique_ptr<Mark> mark;
  // Every type other than DashMarkType gets a circle.
  if (MarkType == DashMarkType)
    mark = std::make_unique<DashMark>(size);
  else
    mark = std::make_unique<CircleMark>(size);
  mark->Outline = Pen.Color;
  mark->Fill = Brush.Color;
  return mark;
}
