/*
 * Draws the mark as an ellipse centred on its position, the vertical radius alone being divided by
 * the aspect.
 */
#include "CircleMark.h"

#include "ChartMath.h"
#include "TCanvas.h"

void CircleMark::Draw(TCanvas& canvas, bool aspect) const {
  const double a = aspect ? DeviceAspect(canvas) : 1.0;
  const double r = Diameter * 0.5;
  canvas.Ellipse(ToCoordinate(X - r), ToCoordinate(Y - r / a), ToCoordinate(X + r), ToCoordinate(Y + r / a),
                 ChartPen{.Color = Outline}, ChartBrush{.Color = Fill});
}
