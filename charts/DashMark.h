#pragma once
// A short line of the given length across the mark's direction, centred on its position: the
// tick of an axis.

#include "Mark.h"

class DashMark : public Mark {
public:
  explicit DashMark(double length = 0) : Length(length) {}

  void Draw(TCanvas& canvas, bool aspect) const override;

  double Length;
};
