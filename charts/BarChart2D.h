#pragma once
// One bar per value at x = 1, 2, 3, ..., growing from the x axis (upwards for values above the
// y origin, downwards below it). Each bar takes a third of its slot on either side of its
// position; where a slot is narrower than 6 units the bars become single lines in the brush colour,
// and where there are more values than units only every k-th value is drawn.

#include "Chart2D.h"

class BarChart2D : public Chart2D {
public:
  BarChart2D();

protected:
  void DrawData(TCanvas& canvas) override;
};
