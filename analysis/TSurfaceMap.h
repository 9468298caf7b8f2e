#pragma once
// A colour map of one table of a two-parametric analysis: one cell per grid point, input 1 along
// the horizontal axis (From at the left), input 2 along the vertical axis (From at the bottom),
// the value as a colour from dark blue (lowest) over green to yellow (highest) with the colour
// scale on the right, and the model vectors that fall inside the grid marked as small circles.
// A point whose prediction was not computed is hatched grey.

#include <QColor>
#include <QRectF>
#include <QWidget>

#include "document/TwoParamSurface.h"

class TSurfaceMap : public QWidget {
  Q_OBJECT
public:
  explicit TSurfaceMap(QWidget* parent = nullptr);

  // Shows table `table` of `surface` (a copy is kept).
  void Show(const TwoParamSurface& surface, int table);
  // Shows the hint to press Preview instead.
  void Clear();
  bool IsEmpty() const { return Table < 0; }

  // The lowest and the highest value shown; equal when every value is the same.
  double Lowest() const { return Low; }
  double Highest() const { return High; }
  // The colour of a value `fraction` of the way from the lowest to the highest (clamped to 0..1).
  static QColor ColorAt(double fraction);
  static QColor ColorOf(double value, double lowest, double highest);
  static QColor MarkerColor() { return Qt::white; }

  // Geometry in widget coordinates for the current size: the area of the cells, the cell of a grid
  // point, the place of a point given in the inputs' units, and the colour scale.
  QRectF PlotRect() const;
  QRectF CellRect(int row, int column) const;
  QPointF Place(float x, float y) const;
  QRectF ScaleRect() const;

  QSize sizeHint() const override { return {360, 300}; }
  QSize minimumSizeHint() const override { return {240, 200}; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  // The fraction of an axis at which `value` lies, 0 at From, 1 at To.
  static double Fraction(const TwoParamSurface::Axis& axis, double value);

  TwoParamSurface Surface;
  int Table = -1;
  double Low = 0;
  double High = 0;
};
