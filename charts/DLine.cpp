/*
 * Draws the line and derives its angle; with an aspect of 2, a y difference of 3 counts as 1.
 */
#include "DLine.h"

#include <cmath>

#include "ChartMath.h"
#include "TCanvas.h"

void DLine::Draw(TCanvas& canvas) const { canvas.Line({X1, Y1}, {X2, Y2}, Pen); }

double DLine::Direction(const TCanvas& canvas, bool aspect) const {
  const double a = aspect ? DeviceAspect(canvas) : 1.0;
  return std::atan2(std::trunc((static_cast<double>(Y2) - Y1) / a), static_cast<double>(X2) - X1);
}
