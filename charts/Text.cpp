#include "Text.h"

void Text::Draw(TCanvas& canvas, const ChartFont& font) const {
  ChartFont coloured = font;
  coloured.Color = Color;
  canvas.Text(X, Y, String, coloured, Align);
}

QSize Text::Extent(TCanvas& canvas, const ChartFont& font) const { return canvas.TextExtent(String, font); }
