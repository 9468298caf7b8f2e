#pragma once
// A line from (X1, Y1) to (X2, Y2) with its pen.

#include "ChartPen.h"

class TCanvas;

class DLine {
public:
  DLine() = default;
  DLine(int x1, int y1, int x2, int y2) : X1(x1), Y1(y1), X2(x2), Y2(y2) {}

  void Draw(TCanvas& canvas) const;

  // The angle of the line in radians, in device coordinates where y grows downwards: a line drawn
  // left to right has direction 0, one drawn upwards -pi/2. With aspect correction the y difference
  // is divided by the device aspect (and truncated) first.
  double Direction(const TCanvas& canvas, bool aspect) const;

  int X1 = 0;
  int Y1 = 0;
  int X2 = 0;
  int Y2 = 0;
  ChartPen Pen{};
};
