/*
 * Draws one table of a two-parameter surface as a grid of coloured cells, with the model points on
 * top, the axes around it and a colour scale at the right. Show selects the table and finds its
 * value range, Low to High, which both the cell colours and the scale use. PlotRect derives the
 * plot area from the font and window size; CellRect, Place and ScaleRect all build on it, so
 * cells, markers, labels and scale stay aligned when the window is resized.
 */
#include "TSurfaceMap.h"

#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>

#include "engine/MissingValue.h"

namespace {

constexpr int ScaleWidth = 14;
constexpr int Gap = 6;
constexpr double MarkerRadius = 3;

// Stops of a colour ramp that stays readable in grey and for colour-blind eyes.
constexpr std::array<std::array<int, 3>, 5> Ramp{{
    {68, 1, 84},
    {59, 82, 139},
    {33, 145, 140},
    {94, 201, 98},
    {253, 231, 37},
}};

// Four significant digits: 0.123456 becomes "0.1235".
QString Label(double value) { return QString::number(value, 'g', 4); }

}  // namespace

TSurfaceMap::TSurfaceMap(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void TSurfaceMap::Show(const TwoParamSurface& surface, int table) {
  Surface = surface;
  // An index outside the tables becomes -1, meaning no table, and the range scan below is skipped.
  Table = table >= 0 && table < static_cast<int>(Surface.Tables.size()) ? table : -1;
  Low = High = 0;
  bool any = false;
  if (Table >= 0)
    for (float value : Surface.Tables[static_cast<std::size_t>(Table)].Values) {
      if (isMissing(value))
        continue;
      // The first value present sets both ends, so the initial 0 does not enter the range: 3 and 5
      // give 3 to 5, not 0 to 5. If all values are missing, both ends stay 0.
      Low = any ? std::min(Low, double(value)) : value;
      High = any ? std::max(High, double(value)) : value;
      any = true;
    }
  update();
}

void TSurfaceMap::Clear() {
  Surface = {};
  Table = -1;
  Low = High = 0;
  update();
}

QColor TSurfaceMap::ColorAt(double fraction) {
  // Scales the fraction to the five stops, 0 to 4. For 0.6 the position is 2.4: lower is 2, t is
  // 0.4, and red becomes 33 + 0.4 * (94 - 33) = 57.4, rounded to 57.
  const double position = std::clamp(fraction, 0.0, 1.0) * double(Ramp.size() - 1);
  // Capped at the last stop but one, because lower + 1 is read too: fraction 1 gives lower 3 and t
  // 1, which is exactly the last stop.
  const std::size_t lower = std::min(static_cast<std::size_t>(position), Ramp.size() - 2);
  const double t = position - double(lower);
  const auto channel = [&](int c) {
    return static_cast<int>(std::lround(Ramp[lower][c] + t * (Ramp[lower + 1][c] - Ramp[lower][c])));
  };
  return {channel(0), channel(1), channel(2)};
}

QColor TSurfaceMap::ColorOf(double value, double lowest, double highest) {
  // With no spread there is nothing to divide by, and the middle of the ramp is used.
  return ColorAt(highest > lowest ? (value - lowest) / (highest - lowest) : 0.5);
}

double TSurfaceMap::Fraction(const TwoParamSurface::Axis& axis, double value) {
  // Also works for an axis that runs downward: 15 on an axis from 20 to 10 is -5 / -10 = 0.5.
  // Values beyond the ends give results below 0 or above 1.
  return axis.To != axis.From ? (value - axis.From) / (axis.To - axis.From) : 0;
}

QRectF TSurfaceMap::PlotRect() const {
  const QFontMetrics metrics = fontMetrics();
  // The sample text sets a minimum width, so the plot does not shift sideways whenever the numbers
  // get shorter or longer within it.
  const int numbers = std::max({metrics.horizontalAdvance(Label(Surface.Rows.From)),
                                metrics.horizontalAdvance(Label(Surface.Rows.To)), metrics.horizontalAdvance("-0.0000")});
  const int scaleLabels = std::max({metrics.horizontalAdvance(Label(Low)), metrics.horizontalAdvance(Label(High)),
                                    metrics.horizontalAdvance("-0.0000")});
  // From the window edge inward: one text line for the rotated row name, then the row numbers.
  const double left = metrics.height() + Gap + numbers + Gap;
  const double top = metrics.height() + Gap;
  const double right = Gap + ScaleWidth + Gap + scaleLabels + Gap;
  // Two text lines: the end values of the column axis, and its name below them.
  const double bottom = 2 * metrics.height() + 2 * Gap;
  // At least one pixel each way, so that a tiny window does not give a negative plot size.
  return {left, top, std::max(1.0, width() - left - right), std::max(1.0, height() - top - bottom)};
}

QRectF TSurfaceMap::CellRect(int row, int column) const {
  const QRectF plot = PlotRect();
  // An empty axis counts as one cell, which avoids a division by zero.
  const double columns = std::max<std::size_t>(Surface.Columns.Values.size(), 1);
  const double rows = std::max<std::size_t>(Surface.Rows.Values.size(), 1);
  const double w = plot.width() / columns;
  const double h = plot.height() / rows;
  // Row 0 (From of input 2) at the bottom, as on a chart.
  return {plot.left() + column * w, plot.bottom() - (row + 1) * h, w, h};
}

QPointF TSurfaceMap::Place(float x, float y) const {
  const QRectF plot = PlotRect();
  const double w = plot.width() / std::max<std::size_t>(Surface.Columns.Values.size(), 1);
  const double h = plot.height() / std::max<std::size_t>(Surface.Rows.Values.size(), 1);
  // The half puts grid values at cell centres. With 5 columns and 4 intervals, From lies at 0.5
  // cells and To at 0.5 + 4 = 4.5 cells, the centre of the last one. This holds only while an axis
  // has one more value than intervals.
  return {plot.left() + (0.5 + Fraction(Surface.Columns, x) * Surface.Columns.Intervals) * w,
          plot.bottom() - (0.5 + Fraction(Surface.Rows, y) * Surface.Rows.Intervals) * h};
}

QRectF TSurfaceMap::ScaleRect() const {
  const QRectF plot = PlotRect();
  return {plot.right() + Gap, plot.top(), double(ScaleWidth), plot.height()};
}

void TSurfaceMap::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Base));
  const QColor text = palette().color(QPalette::Text);
  painter.setPen(text);
  // Must come before the table lookup below, which uses Table as an index.
  if (IsEmpty()) {
    painter.drawText(rect().adjusted(Gap, Gap, -Gap, -Gap), Qt::AlignCenter | Qt::TextWordWrap,
                     QStringLiteral("Preview draws the surface of the first chosen output here."));
    return;
  }

  const TwoParamSurface::Table& table = Surface.Tables[static_cast<std::size_t>(Table)];
  const QFontMetrics metrics = fontMetrics();
  const QRectF plot = PlotRect();
  painter.drawText(QRectF(plot.left(), 0, plot.width(), plot.top() - 2), Qt::AlignHCenter | Qt::AlignBottom,
                   QString::fromStdString(table.Output));

  // Cells, a hairline wider so that no background shows between them.
  const QBrush missing(QColor(200, 200, 200), Qt::BDiagPattern);
  for (int row = 0; row < static_cast<int>(Surface.Rows.Values.size()); ++row)
    for (int column = 0; column < static_cast<int>(Surface.Columns.Values.size()); ++column) {
      const float value = Surface.At(table, row, column);
      const QRectF cell = CellRect(row, column).adjusted(0, 0, 0.5, 0.5);
      if (isMissing(value))
        painter.fillRect(cell, missing);
      else
        painter.fillRect(cell, ColorOf(value, Low, High));
    }
  painter.setPen(text);
  // Drawn after the cells, whose extra half pixel would otherwise cover the right and bottom edges
  // of the frame.
  painter.drawRect(plot);

  // The model vectors inside the grid.
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(MarkerColor());
  for (const TwoParamSurface::Point& point : Surface.ModelPoints) {
    const QPointF place = Place(point.X, point.Y);
    // The plot reaches half a cell beyond From and To, so points slightly outside the axis range
    // are still shown; those farther out are skipped.
    if (plot.contains(place))
      painter.drawEllipse(place, MarkerRadius, MarkerRadius);
  }
  painter.setRenderHint(QPainter::Antialiasing, false);
  // Without this the marker brush would fill the frame drawn around the colour scale and hide the
  // gradient.
  painter.setBrush(Qt::NoBrush);

  // Axes: From and To at the first and last grid points, the names beside.
  painter.setPen(text);
  const double lineHeight = metrics.height();
  // Place returns cell centres, so the end values stand at the middle of the first and last cells,
  // not at the plot's corners.
  const QPointF first = Place(static_cast<float>(Surface.Columns.From), static_cast<float>(Surface.Rows.From));
  const QPointF last = Place(static_cast<float>(Surface.Columns.To), static_cast<float>(Surface.Rows.To));
  const double below = plot.bottom() + Gap / 2.0;
  painter.drawText(QRectF(first.x() - 60, below, 120, lineHeight), Qt::AlignHCenter | Qt::AlignTop,
                   Label(Surface.Columns.From));
  painter.drawText(QRectF(last.x() - 60, below, 120, lineHeight), Qt::AlignHCenter | Qt::AlignTop,
                   Label(Surface.Columns.To));
  painter.drawText(QRectF(plot.left(), below + lineHeight, plot.width(), lineHeight + Gap),
                   Qt::AlignHCenter | Qt::AlignVCenter, QString::fromStdString(Surface.Columns.Name));
  const double numbersRight = plot.left() - Gap / 2.0;
  painter.drawText(QRectF(0, first.y() - lineHeight / 2, numbersRight, lineHeight), Qt::AlignRight | Qt::AlignVCenter,
                   Label(Surface.Rows.From));
  painter.drawText(QRectF(0, last.y() - lineHeight / 2, numbersRight, lineHeight), Qt::AlignRight | Qt::AlignVCenter,
                   Label(Surface.Rows.To));
  painter.save();
  // Moves the origin to the middle of the left margin, so that after the turn the name reads
  // upward. The text box is centred on that origin and is as long as the plot is high; restore()
  // then lets the scale be drawn upright.
  painter.translate(lineHeight / 2 + 2, plot.center().y());
  painter.rotate(-90);
  painter.drawText(QRectF(-plot.height() / 2, -lineHeight / 2, plot.height(), lineHeight), Qt::AlignCenter,
                   QString::fromStdString(Surface.Rows.Name));
  painter.restore();

  // Colour scale, the highest value on top.
  const QRectF scale = ScaleRect();
  QLinearGradient ramp(scale.bottomLeft(), scale.topLeft());
  // Stops at 0, 0.25, 0.5, 0.75 and 1 are the ramp's own, and the gradient is linear between them
  // as ColorAt is, so the scale matches the cells.
  for (std::size_t stop = 0; stop < Ramp.size(); ++stop) {
    const double at = double(stop) / double(Ramp.size() - 1);
    ramp.setColorAt(at, ColorAt(at));
  }
  // A surface without spread gets the same single colour as its cells have from ColorOf.
  painter.fillRect(scale, High > Low ? QBrush(ramp) : QBrush(ColorAt(0.5)));
  painter.drawRect(scale);
  const double labelsLeft = scale.right() + Gap;
  painter.drawText(QRectF(labelsLeft, scale.top() - lineHeight / 2, width() - labelsLeft, lineHeight),
                   Qt::AlignLeft | Qt::AlignVCenter, Label(High));
  painter.drawText(QRectF(labelsLeft, scale.bottom() - lineHeight / 2, width() - labelsLeft, lineHeight),
                   Qt::AlignLeft | Qt::AlignVCenter, Label(Low));
}
