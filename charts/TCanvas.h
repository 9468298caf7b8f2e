#pragma once
// Where the charts draw: the few drawing calls of the old device context, in logical units that
// are pixels. The program draws on a QPainter (TPainterCanvas); tests draw on a recorder that keeps
// every call, so that chart geometry is checked by its numbers.
//
// The old edges hold: a line leaves out its end point, a rectangle or an ellipse its right and
// bottom edges (left 10, right 20 covers the 10 pixels 10 to 19). Corners given the wrong way
// round are swapped first. Nothing is selected into the canvas: every call names its pen, brush
// or font, so a chart never has to restore anything.

#include <QPoint>
#include <QSize>
#include <QString>
#include <vector>

#include "ChartBrush.h"
#include "ChartFont.h"
#include "ChartPen.h"

class TCanvas {
public:
  // Text alignment flags of the old platform; one horizontal and one vertical flag combine:
  // Bottom | Center (14) puts the middle of the text's bottom edge on the anchor.
  enum : int { Left = 0, Right = 2, Center = 6, Top = 0, Bottom = 8, Baseline = 24 };

  virtual ~TCanvas() = default;

  virtual void Line(QPoint from, QPoint to, const ChartPen& pen) = 0;
  // Connected lines through the points; only the last point is left out.
  virtual void Polyline(const std::vector<QPoint>& points, const ChartPen& pen) = 0;
  virtual void Rectangle(int left, int top, int right, int bottom, const ChartPen& pen, const ChartBrush& brush) = 0;
  // The ellipse that fits the rectangle.
  virtual void Ellipse(int left, int top, int right, int bottom, const ChartPen& pen, const ChartBrush& brush) = 0;
  // The text anchored at (x, y) by the alignment flags and turned about the anchor by the font's
  // escapement.
  virtual void Text(int x, int y, const QString& text, const ChartFont& font, int align) = 0;
  // Width and height of the text's box, before any turning.
  virtual QSize TextExtent(const QString& text, const ChartFont& font) = 0;

  // Dots per inch of the device, vertically: what a point is in logical units.
  virtual int LogicalDpiY() const = 0;
  // Height over width of one pixel; the devices the program draws on have square pixels.
  virtual double Aspect() const { return 1.0; }
};
