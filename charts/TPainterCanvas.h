#pragma once
// The canvas over a QPainter: a widget, an image or an SVG file. Logical units are the painter's
// pixels and antialiasing is off, so lines fall on the pixels the old platform drew. Fonts are
// sized from the device's vertical dots per inch; a negative height is the pixel size, a positive
// one the height of the character cell.

#include <QFont>

#include "TCanvas.h"

class QPainter;

class TPainterCanvas : public TCanvas {
public:
  // The painter must be active on its device.
  explicit TPainterCanvas(QPainter& painter);
  ~TPainterCanvas() override;

  void Line(QPoint from, QPoint to, const ChartPen& pen) override;
  void Polyline(const std::vector<QPoint>& points, const ChartPen& pen) override;
  void Rectangle(int left, int top, int right, int bottom, const ChartPen& pen, const ChartBrush& brush) override;
  void Ellipse(int left, int top, int right, int bottom, const ChartPen& pen, const ChartBrush& brush) override;
  void Text(int x, int y, const QString& text, const ChartFont& font, int align) override;
  QSize TextExtent(const QString& text, const ChartFont& font) override;
  int LogicalDpiY() const override;

  // The Qt font that a ChartFont describes, sized for this canvas.
  QFont FontOf(const ChartFont& spec) const;

private:
  void SetPen(const ChartPen& pen, bool line);
  void SetBrush(const ChartBrush& brush);

  QPainter& Painter;
};
