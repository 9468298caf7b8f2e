#pragma once
// A polyline per series through its values at x = 1, 2, 3, ..., in the series pen.

#include "BarChart2D.h"

class LineChart2D : public BarChart2D {
protected:
  void DrawData(TCanvas& canvas) override;
};
