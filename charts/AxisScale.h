#pragma once
// The numbers of one axis: the range of the data it must show, the range it spans, the distance
// between its ticks and the value at which the other axis crosses it.

struct AxisScale {
  double DataMin = 0;
  double DataMax = 0;
  double AxisMin = 0;
  double AxisMax = 0;
  double Step = 0;
  double Origin = 0;
};

// A step of 1 or 5 times a power of ten close to the data range over that many intervals: data 0
// to 10 over 10 intervals give 1, 2 to 7.3 give 0.5. A range of 0 gives 1.
double NiceStep(const AxisScale& scale, int intervals);
