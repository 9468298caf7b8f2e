#pragma once
// The named colours of the old drawing platform that the grids, headers and charts paint with.
// Qt Gui is all it needs, so the charts, which are built without widgets, use it as well.

#include <QColor>

struct TNamedColor {
  static QColor Black() { return {0, 0, 0}; }
  static QColor White() { return {255, 255, 255}; }
  static QColor LtGray() { return {192, 192, 192}; }
  static QColor Gray() { return {128, 128, 128}; }
  static QColor LtRed() { return {255, 0, 0}; }
  static QColor LtYellow() { return {255, 255, 0}; }
  static QColor LtGreen() { return {0, 255, 0}; }
  static QColor LtCyan() { return {0, 255, 255}; }
  static QColor LtMagenta() { return {255, 0, 255}; }
};
