#pragma once
// How a line is drawn: style, width in logical units and colour. A value record; the styles are
// numbered as the old drawing platform numbered them, so the charts read as they always did.

#include "TNamedColor.h"

struct ChartPen {
  enum : int { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4, Null = 5 };

  int Style = Solid;
  int Width = 1;
  QColor Color = TNamedColor::Black();
};
