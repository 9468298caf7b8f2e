#pragma once
// A circle of the given diameter around the mark's position, filled and outlined.

#include "Mark.h"

class CircleMark : public Mark {
public:
  explicit CircleMark(double diameter = 0) : Diameter(diameter) {}

  void Draw(TCanvas& canvas, bool aspect) const override;

  double Diameter;
};
