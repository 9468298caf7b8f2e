#pragma once
// A rectangle with its pen and brush; the right and bottom edges are outside it.

#include "ChartBrush.h"
#include "ChartPen.h"

class TCanvas;

class DRect {
public:
  DRect() = default;
  DRect(int left, int top, int right, int bottom) : Left(left), Top(top), Right(right), Bottom(bottom) {}
  virtual ~DRect() = default;

  void Draw(TCanvas& canvas) const;

  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }

  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  ChartPen Pen{};
  ChartBrush Brush{};
};
