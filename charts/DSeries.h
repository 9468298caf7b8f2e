#pragma once
// One data series of a chart: float values in order, with the pen, brush and kind of mark the
// chart draws them with.

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "ChartBrush.h"
#include "ChartPen.h"

class Mark;

class DSeries {
public:
  enum : int { DashMarkType = 1, CircleMarkType = 2 };

  // Room for that many values; more can be added.
  explicit DSeries(int capacity = 0);
  virtual ~DSeries() = default;

  void Add(float value) { Values.push_back(value); }
  int Count() const { return static_cast<int>(Values.size()); }
  float Value(int index) const { return Values[static_cast<std::size_t>(index)]; }

  // The smallest and largest finite value; nullopt when there is none. Infinities and NaN cannot be
  // placed on an axis, so they take no part in its scale.
  virtual std::optional<std::pair<float, float>> Range() const;
  // The largest and smallest finite value; a series without any gives the float extremes
  // -3.4028235e38 and 3.4028235e38.
  float MaxValue() const;
  float MinValue() const;

  // A mark of the series' type, outlined in the pen colour and filled with the brush colour.
  std::unique_ptr<Mark> CreateMark(double size) const;

  ChartPen Pen{};
  ChartBrush Brush{};
  int MarkType = CircleMarkType;

protected:
  static void Widen(std::optional<std::pair<float, float>>& range, const std::vector<float>& values);

  std::vector<float> Values;
};
