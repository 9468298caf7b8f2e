#pragma once
// A mark drawn at a point of a chart: a position, a direction (radians) and two colours.

#include "TNamedColor.h"

class TCanvas;

class Mark {
public:
  virtual ~Mark() = default;

  // With aspect correction, vertical extents are divided by the device aspect so that the mark
  // keeps its shape on devices whose pixels are not square.
  virtual void Draw(TCanvas& canvas, bool aspect) const = 0;

  double X = 0;
  double Y = 0;
  double Direction = 0;
  QColor Outline = TNamedColor::Black();
  QColor Fill = TNamedColor::White();
};
