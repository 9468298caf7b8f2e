#pragma once
// The small numeric helpers of the charts.

class TCanvas;

// Tolerant comparison: relative to x, or absolute where one of them is 0.
bool AlmostEqual(double x, double y, double epsilon = 1e-12);

// The decimal exponent e that brings |x| / 10^e into [0.1, 1) for |x| >= 1 and into (0.1, 1]
// below 1: 250 gives 3, 0.5 gives 0, 0.05 gives -1; 0 gives 1. Non-finite values give 1 as well.
int DecimalExponent(double x);

// Logical units per point on the canvas (its vertical dots per inch over 72).
double LogicalPerPoint(const TCanvas& canvas);

// A size in tenths of a point in logical units, rounded half away from zero: 90 at 96 dpi is 12.
int TenthPointsToLogical(double factor, int size);

// Height over width of one pixel of the canvas.
double DeviceAspect(const TCanvas& canvas);

// A computed coordinate as a logical unit, truncated toward zero. A point far outside any window
// (huge data, an axis of no length) is held within a few million units, where converting it is
// defined and drawing it still clips correctly; NaN becomes 0.
int ToCoordinate(double value);
