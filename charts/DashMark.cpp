#include "DashMark.h"

#include <cmath>

#include "ChartMath.h"
#include "TCanvas.h"

void DashMark::Draw(TCanvas& canvas, bool aspect) const {
  const double a = aspect ? DeviceAspect(canvas) : 1.0;
  double sx = std::sin(Direction) * Length * 0.5;
  double sy = std::cos(Direction) * Length * 0.5 / a;
  // sin(pi) and cos(pi / 2) are not quite 0; the tick must still be exactly straight.
  if (AlmostEqual(sx, 0))
    sx = 0;
  if (AlmostEqual(sy, 0))
    sy = 0;
  canvas.Line({ToCoordinate(X + sx), ToCoordinate(Y - sy)}, {ToCoordinate(X - sx), ToCoordinate(Y + sy)},
              ChartPen{.Color = Outline});
}
