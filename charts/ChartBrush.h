#pragma once
// How an area is filled: style, colour and hatch pattern (used only by the hatched style). A value
// record numbered as the old drawing platform numbered its brushes.

#include "TNamedColor.h"

struct ChartBrush {
  enum : int { Solid = 0, Hollow = 1, Hatched = 2 };
  enum : int { Horizontal = 0, Vertical = 1, ForwardDiagonal = 2, BackwardDiagonal = 3, Cross = 4, DiagonalCross = 5 };

  int Style = Solid;
  QColor Color = TNamedColor::White();
  int Hatch = Cross;
};
