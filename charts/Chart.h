#pragma once
// A chart: a rectangle (by default with a black border and white inside) that draws itself on a
// canvas. It is not a window; its owner sets the rectangle and calls Draw when it paints.

#include "DRect.h"

class TCanvas;

class Chart : public DRect {
public:
  virtual void Draw(TCanvas& canvas) = 0;
};
