#include "Text.h"

void Text::Draw(TCanvas& canvas, const FontSpec& font) const {
  FontSpec coloured = font;
  coloured.Color = Color;
  canvas.Text(X, Y, String, coloured, Align);
}

QSize Text::Extent(TCanvas& canvas, const FontSpec& font) const { return canvas.TextExtent(String, font); }
