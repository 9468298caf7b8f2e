#pragma once
// A series of (x, y) pairs: the values of the base are the x values, a second vector holds the y
// values. Its range runs over both, so that one scale fits both axes of a correlation chart.

#include "DSeries.h"

class DPairSeries : public DSeries {
public:
  explicit DPairSeries(int capacity = 0);

  void Add(float x, float y) {
    Values.push_back(x);
    YValues.push_back(y);
  }
  float X(int index) const { return Value(index); }
  float Y(int index) const { return YValues[static_cast<std::size_t>(index)]; }

  std::optional<std::pair<float, float>> Range() const override;

private:
  std::vector<float> YValues;
};
