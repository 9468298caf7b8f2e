#pragma once
// The named colours of the old drawing platform that the grids and headers paint with.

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
};
