/*
 * Draws a chart's lines, shapes and texts with a QPainter that the caller owns. Shape calls set
 * their Qt pen, and brush where they fill, anew before drawing, so none relies on what an earlier
 * one left behind. Text and TextExtent share FontOf and the device's metrics, so a text is drawn
 * at the size measured. The constructor saves the painter's state and the destructor restores it,
 * so the canvas must end before its painter does.
 */
#include "TPainterCanvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPaintDevice>
#include <QPen>
#include <algorithm>
#include <optional>

namespace {

Qt::PenStyle PenStyleOf(int style) {
  switch (style) {
  case ChartPen::Dash: return Qt::DashLine;
  case ChartPen::Dot: return Qt::DotLine;
  case ChartPen::DashDot: return Qt::DashDotLine;
  case ChartPen::DashDotDot: return Qt::DashDotDotLine;
  case ChartPen::Null: return Qt::NoPen;
  default: return Qt::SolidLine;
  }
}

Qt::BrushStyle HatchOf(int hatch) {
  switch (hatch) {
  case ChartBrush::Horizontal: return Qt::HorPattern;
  case ChartBrush::Vertical: return Qt::VerPattern;
  case ChartBrush::ForwardDiagonal: return Qt::FDiagPattern;
  case ChartBrush::BackwardDiagonal: return Qt::BDiagPattern;
  case ChartBrush::DiagonalCross: return Qt::DiagCrossPattern;
  default: return Qt::CrossPattern;
  }
}

// The rectangle from its corners, either way round, less its right and bottom edges, as a QRect,
// whose outline Qt draws up to and including x + width; nullopt when nothing remains.
std::optional<QRect> InnerRect(int left, int top, int right, int bottom) {
  if (left > right)
    std::swap(left, right);
  if (top > bottom)
    std::swap(top, bottom);
  if (right - left < 1 || bottom - top < 1)
    return std::nullopt;
  // From 10 to 20 the width is 9, and Qt's outline then runs from 10 to 19, leaving 20 out. A side
  // of 1 still passes the test above and gives a width of 0.
  return QRect(left, top, right - left - 1, bottom - top - 1);
}

}  // namespace

TPainterCanvas::TPainterCanvas(QPainter& painter) : Painter(painter) {
  Painter.save();
  Painter.setRenderHint(QPainter::Antialiasing, false);
  Painter.setRenderHint(QPainter::TextAntialiasing, true);
}

TPainterCanvas::~TPainterCanvas() { Painter.restore(); }

void TPainterCanvas::SetPen(const ChartPen& pen, bool line) {
  QPen qpen(pen.Color, std::max(pen.Width, 1), PenStyleOf(pen.Style));
  // A cosmetic pen keeps its width under any scaling of the painter, so a thin line, even one
  // given a width of 0, stays one pixel wide.
  qpen.setCosmetic(pen.Width <= 1);
  if (pen.Width <= 1) {
    // A thin line leaves out its last pixel, as the old platform's lines did.
    qpen.setCapStyle(line ? Qt::FlatCap : Qt::SquareCap);
    qpen.setJoinStyle(Qt::MiterJoin);
  } else {
    qpen.setCapStyle(Qt::RoundCap);
    qpen.setJoinStyle(Qt::RoundJoin);
  }
  Painter.setPen(qpen);
}

void TPainterCanvas::SetBrush(const ChartBrush& brush) {
  switch (brush.Style) {
  case ChartBrush::Hollow: Painter.setBrush(Qt::NoBrush); break;
  case ChartBrush::Hatched: Painter.setBrush(QBrush(brush.Color, HatchOf(brush.Hatch))); break;
  default: Painter.setBrush(QBrush(brush.Color)); break;
  }
}

void TPainterCanvas::Line(QPoint from, QPoint to, const ChartPen& pen) {
  // Without this test the round caps of a wide pen would leave a dot.
  if (from == to)
    return;
  SetPen(pen, true);
  Painter.drawLine(from, to);
}

void TPainterCanvas::Polyline(const std::vector<QPoint>& points, const ChartPen& pen) {
  if (points.size() < 2)
    return;
  SetPen(pen, true);
  Painter.drawPolyline(points.data(), static_cast<int>(points.size()));
}

void TPainterCanvas::Rectangle(int left, int top, int right, int bottom, const ChartPen& pen, const ChartBrush& brush) {
  const auto rect = InnerRect(left, top, right, bottom);
  if (!rect)
    return;
  SetPen(pen, false);
  SetBrush(brush);
  Painter.drawRect(*rect);
}

void TPainterCanvas::Ellipse(int left, int top, int right, int bottom, const ChartPen& pen, const ChartBrush& brush) {
  const auto rect = InnerRect(left, top, right, bottom);
  if (!rect)
    return;
  SetPen(pen, false);
  SetBrush(brush);
  Painter.drawEllipse(*rect);
}

QFont TPainterCanvas::FontOf(const ChartFont& spec) const {
  // Without a face name, the generic family: the font system resolves it here, and an SVG file
  // keeps a name that every web browser knows.
  QFont font;
  switch (spec.PitchAndFamily & 0xF0) {
  case ChartFont::Roman:
    font.setFamily(QStringLiteral("serif"));
    font.setStyleHint(QFont::Serif);
    break;
  case ChartFont::Modern:
    font.setFamily(QStringLiteral("monospace"));
    font.setStyleHint(QFont::Monospace);
    break;
  default:
    font.setFamily(QStringLiteral("sans-serif"));
    font.setStyleHint(QFont::SansSerif);
    break;
  }
  // A face name replaces only the family; the style hint set above stays and guides Qt's choice of
  // a substitute when that face is not installed.
  if (!spec.FaceName.isEmpty())
    font.setFamily(spec.FaceName);
  font.setWeight(static_cast<QFont::Weight>(std::clamp(spec.Weight == 0 ? 400 : spec.Weight, 1, 1000)));
  font.setItalic(spec.Italic);
  font.setUnderline(spec.Underline);
  font.setStrikeOut(spec.StrikeOut);

  int height = spec.Height;
  // Height 0 asks for 10 points, rounded to whole pixels: at 96 dots per inch (960 + 36) / 72
  // gives 13, negated so that the next branch takes it as a pixel size.
  if (height == 0)
    height = -std::max(1, (LogicalDpiY() * 10 + 36) / 72);
  if (height < 0) {
    font.setPixelSize(-height);
  } else {
    // A cell height: ascent plus descent. Measure the face once at that pixel size and scale.
    font.setPixelSize(height);
    // For a height of 20 and a measured cell of 27, (400 + 13) / 27 gives a pixel size of 15;
    // adding half the cell rounds to the nearest. The bound of 1 is needed because Qt refuses a
    // pixel size of 0.
    const int cell = QFontMetrics(font, Painter.device()).height();
    if (cell > 0)
      font.setPixelSize(std::max(1, (height * height + cell / 2) / cell));
  }
  return font;
}

void TPainterCanvas::Text(int x, int y, const QString& text, const ChartFont& spec, int align) {
  const QFont font = FontOf(spec);
  const QFontMetrics metrics(font, Painter.device());
  const int width = metrics.horizontalAdvance(text);

  // The text's box relative to the anchor, before turning.
  int left = 0;
  switch (align & 6) {
  case Right: left = -width; break;
  case Center: left = -width / 2; break;
  default: break;
  }
  // With ascent 12 and descent 3, the baseline lies 12 below the anchor by default and 3 above it
  // for Bottom.
  int baseline = metrics.ascent();
  switch (align & 24) {
  case Bottom: baseline = -metrics.descent(); break;
  case Baseline: baseline = 0; break;
  default: break;
  }

  Painter.save();
  Painter.translate(x, y);
  // The origin is already at the anchor, so the text turns about it. Qt turns clockwise for
  // positive angles, hence the sign: 900 becomes -90 degrees and the text reads upwards.
  if (spec.Escapement != 0)
    Painter.rotate(-spec.Escapement / 10.0);
  if (spec.BackgroundMode == ChartFont::Opaque)
    Painter.fillRect(QRect(left, baseline - metrics.ascent(), width, metrics.height()), Qt::white);
  Painter.setFont(font);
  Painter.setPen(spec.Color);
  Painter.drawText(QPoint(left, baseline), text);
  Painter.restore();
}

QSize TPainterCanvas::TextExtent(const QString& text, const ChartFont& spec) {
  const QFontMetrics metrics(FontOf(spec), Painter.device());
  return {metrics.horizontalAdvance(text), metrics.height()};
}

int TPainterCanvas::LogicalDpiY() const { return Painter.device() ? Painter.device()->logicalDpiY() : 96; }
