#pragma once
// A font as the charts describe it, with the meanings of the old drawing platform:
// - Height in logical units: negative, the height of the characters (the pixel size); positive,
//   the height of the character cell (ascent plus descent); 0, a default of 10 points.
// - Escapement: the angle of the text's base line in tenths of a degree, counterclockwise.
// - Weight: 100 to 900, 400 normal, 700 bold.
// - PitchAndFamily: its family bits pick the kind of typeface when FaceName is empty or not installed
//   (0x10 serif, 0x20 sans serif, 0x30 fixed pitch).
// Text colour and background mode travel with the font.

#include "TNamedColor.h"
#include <QString>

struct ChartFont {
  enum : int { Transparent = 1, Opaque = 2 };
  enum : int { Roman = 0x10, Swiss = 0x20, Modern = 0x30, VariablePitch = 0x02 };

  int Height = 20;
  int Escapement = 0;
  int Weight = 400;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  int PitchAndFamily = Swiss | VariablePitch;
  QString FaceName{};
  QColor Color = TNamedColor::Black();
  int BackgroundMode = Transparent;  // Opaque fills the text's box with white first
};
