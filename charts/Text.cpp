/*
 * Draws and measures a label through a TCanvas, and works out the upright rectangle that a turned
 * text covers from its extent alone.
 */
#include "Text.h"

#include <algorithm>
#include <cmath>
#include <numbers>

void Text::Draw(TCanvas& canvas, const ChartFont& font) const {
  ChartFont coloured = font;
  coloured.Color = Color;
  canvas.Text(X, Y, String, coloured, Align);
}

QSize Text::Extent(TCanvas& canvas, const ChartFont& font) const { return canvas.TextExtent(String, font); }

QRect Text::Box(int x, int y, QSize extent, int align, int escapement) {
  const double w = extent.width();
  const double h = extent.height();
  double left = 0;
  switch (align & 6) {
  case TCanvas::Right: left = -w; break;
  case TCanvas::Center: left = -w / 2; break;
  default: break;
  }
  double top = 0;
  switch (align & 24) {
  case TCanvas::Bottom: top = -h; break;
  // The baseline lies about four fifths down a line of text.
  case TCanvas::Baseline: top = -h * 0.8; break;
  default: break;
  }
  const double angle = escapement / 10.0 * std::numbers::pi / 180;
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  for (const double cx : {left, left + w})
    for (const double cy : {top, top + h}) {
      // Counter-clockwise on a canvas whose y runs downwards.
      const double rx = cx * c + cy * s;
      const double ry = -cx * s + cy * c;
      minX = std::min(minX, rx);
      maxX = std::max(maxX, rx);
      minY = std::min(minY, ry);
      maxY = std::max(maxY, ry);
    }
  // The 1e-9 absorbs rounding in sine and cosine, which could otherwise add a pixel. QRect's
  // corners are inclusive, hence the -1. A 40 by 10 text, bottom left, covers x to x + 39 and y -
  // 10 to y - 1; at 900 it covers x - 10 to x - 1 and y - 40 to y - 1.
  return QRect(QPoint(x + static_cast<int>(std::floor(minX + 1e-9)), y + static_cast<int>(std::floor(minY + 1e-9))),
               QPoint(x + static_cast<int>(std::ceil(maxX - 1e-9)) - 1, y + static_cast<int>(std::ceil(maxY - 1e-9)) - 1));
}
