#pragma once
// A text label: an anchor, the old alignment flags (default bottom left) and a colour.

#include <QColor>
#include <QRect>
#include <QSize>
#include <QString>

#include "TCanvas.h"

class Text {
public:
  Text() = default;
  Text(int x, int y, QString string, int align = TCanvas::Bottom | TCanvas::Left, QColor color = TNamedColor::Black())
      : X(x), Y(y), Align(align), Color(color), String(std::move(string)) {}

  // Draws the text in that font, in the label's own colour.
  void Draw(TCanvas& canvas, const ChartFont& font) const;
  QSize Extent(TCanvas& canvas, const ChartFont& font) const;
  // The box on the canvas that a text of that extent covers, anchored at (x, y) by the alignment
  // flags and turned about the anchor by `escapement` (tenths of a degree, counter-clockwise).
  static QRect Box(int x, int y, QSize extent, int align, int escapement);

  int X = 0;
  int Y = 0;
  int Align = TCanvas::Bottom | TCanvas::Left;
  QColor Color = TNamedColor::Black();
  QString String{};
};
