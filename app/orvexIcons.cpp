/*
 * Draws the tool bar pictures and window icons in code, from lines, polygons and curves. An id is
 * first turned into a Picture, through one mapping for command ids and another for icon ids.
 * DrawPicture then draws that picture on a grid of 16 units, which Paint scales to the size
 * wanted. Bitmap and Icon collect such drawings in a QIcon at several sizes, while PaintIcon draws
 * straight onto the caller's painter.
 */
#include "orvexIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>

namespace {

// Naming the pictures apart from the ids lets several ids share one drawing: Chart serves command
// 11 as well as icons 6 and 10.
enum class Picture {
  None,
  New,
  Open,
  Save,
  Copy,
  Paste,
  Undo,
  ModelVectors,
  Prediction,
  ErrorDistribution,
  Chart,
  Calculate,
  Help,
  Program,
  DocumentWindow,
};

const QColor Ink(60, 60, 60);
const QColor Paper(255, 255, 255);
const QColor Header(200, 200, 200);
const QColor InputColor(255, 255, 160);   // light yellow, as inputs are marked in the headers
const QColor OutputColor(255, 176, 176);  // light red, as outputs are marked
const QColor Blue(40, 90, 170);

// Command ids and icon ids are separate number ranges that overlap, so the two mappings must not
// be merged: 8 is Help as a command but ModelVectors as an icon.
Picture BitmapPicture(int commandId) {
  switch (commandId) {
  case 24331: return Picture::New;
  case 24332: return Picture::Open;
  case 24333: return Picture::Save;
  case 24323: return Picture::Copy;
  case 24324: return Picture::Paste;
  case 24321: return Picture::Undo;
  case 101: return Picture::ModelVectors;
  case 102: return Picture::Prediction;
  case 103: return Picture::ErrorDistribution;
  case 11: return Picture::Chart;
  case 139: return Picture::Calculate;
  case 8: return Picture::Help;
  default: return Picture::None;
  }
}

Picture IconPicture(int resourceId) {
  switch (resourceId) {
  case 2:
  case 5: return Picture::Program;
  case 6: return Picture::Chart;
  case 1002: return Picture::DocumentWindow;
  case 8: return Picture::ModelVectors;
  case 7: return Picture::Prediction;
  case 9: return Picture::ErrorDistribution;
  case 10: return Picture::Chart;
  default: return Picture::None;
  }
}

// A sheet of paper with a folded upper right corner.
void Page(QPainter& p, const QRectF& r) {
  // For the page of New, 10 units wide with its right edge at 13, the fold is 3.5, so the cut
  // corner runs from x 9.5 to 13 and from y 1.5 to 5.
  const qreal fold = r.width() * 0.35;
  QPolygonF sheet;
  sheet << r.topLeft() << QPointF(r.right() - fold, r.top()) << QPointF(r.right(), r.top() + fold) << r.bottomRight()
        << r.bottomLeft();
  p.setBrush(Paper);
  p.drawPolygon(sheet);
  QPolygonF corner;
  corner << QPointF(r.right() - fold, r.top()) << QPointF(r.right() - fold, r.top() + fold)
         << QPointF(r.right(), r.top() + fold);
  p.setBrush(Header);
  p.drawPolygon(corner);
}

// A small table: a grey header row and grey row numbers around white cells; the columns listed in
// `colours` are filled (input and output columns).
void Table(QPainter& p, const QRectF& r, const QList<QColor>& colours) {
  const int columns = 3;
  const int rows = 4;
  // The extra column and row hold the grey row numbers and header. A table 13 units square gets
  // cells of 3.25 by 2.6.
  const qreal w = r.width() / (columns + 1);
  const qreal h = r.height() / (rows + 1);
  p.setBrush(Paper);
  p.drawRect(r);
  p.fillRect(QRectF(r.left(), r.top(), r.width(), h), Header);
  p.fillRect(QRectF(r.left(), r.top(), w, r.height()), Header);
  // The list may be shorter than the three columns, or empty; columns without a valid colour stay
  // white.
  for (int c = 0; c < columns && c < colours.size(); ++c)
    if (colours[c].isValid())
      p.fillRect(QRectF(r.left() + (c + 1) * w, r.top() + h, w, r.height() - h), colours[c]);
  // The grid comes after the fills, which would otherwise cover its lines. Without a brush the
  // closing drawRect draws the frame only and leaves the cells as they are.
  p.setBrush(Qt::NoBrush);
  for (int c = 1; c <= columns; ++c)
    p.drawLine(QPointF(r.left() + c * w, r.top()), QPointF(r.left() + c * w, r.bottom()));
  for (int row = 1; row <= rows; ++row)
    p.drawLine(QPointF(r.left(), r.top() + row * h), QPointF(r.right(), r.top() + row * h));
  p.drawRect(r);
}

void DrawPicture(QPainter& p, Picture picture) {
  // The default outline for every picture. Cases that need another pen or brush simply set it,
  // since Paint restores the painter's state afterwards.
  QPen pen(Ink, 0.8);
  pen.setJoinStyle(Qt::RoundJoin);
  pen.setCapStyle(Qt::RoundCap);
  p.setPen(pen);
  switch (picture) {
  case Picture::None: break;
  case Picture::New: {
    Page(p, QRectF(3, 1.5, 10, 13));
    p.setPen(QPen(QColor(230, 170, 0), 1.2));
    p.drawLine(QPointF(11.5, 10), QPointF(15, 10));
    p.drawLine(QPointF(13.25, 8.25), QPointF(13.25, 11.75));
    break;
  }
  case Picture::Open: {
    p.setBrush(QColor(230, 190, 80));
    QPolygonF back;
    back << QPointF(1, 3.5) << QPointF(5.5, 3.5) << QPointF(7, 5) << QPointF(13, 5) << QPointF(13, 13.5)
         << QPointF(1, 13.5);
    p.drawPolygon(back);
    p.setBrush(QColor(250, 215, 110));
    QPolygonF front;
    front << QPointF(3.5, 7.5) << QPointF(15.5, 7.5) << QPointF(13, 13.5) << QPointF(1, 13.5);
    p.drawPolygon(front);
    break;
  }
  case Picture::Save: {
    p.setBrush(Blue);
    p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 1, 1);
    p.setBrush(Paper);
    p.drawRect(QRectF(4, 1.5, 8, 5));
    p.setBrush(QColor(210, 210, 210));
    p.drawRect(QRectF(4, 9, 8, 5.5));
    // fillRect uses neither pen nor brush, so this patch gets no outline, unlike the rectangles
    // before it.
    p.fillRect(QRectF(9.5, 2.3, 1.5, 3.4), Blue);
    break;
  }
  case Picture::Copy:
    Page(p, QRectF(1.5, 1, 8, 10));
    Page(p, QRectF(6.5, 5, 8, 10));
    break;
  case Picture::Paste: {
    p.setBrush(QColor(180, 130, 70));
    p.drawRoundedRect(QRectF(2, 2.5, 10, 12.5), 1, 1);
    p.setBrush(QColor(200, 200, 200));
    p.drawRoundedRect(QRectF(4.5, 1, 5, 3), 0.8, 0.8);
    Page(p, QRectF(7, 6, 7.5, 9.5));
    break;
  }
  case Picture::Undo: {
    QPainterPath arc;
    arc.moveTo(4, 6);
    arc.cubicTo(8, 3, 14, 4, 13.5, 9);
    arc.cubicTo(13, 12.5, 9, 13.5, 6.5, 12.5);
    p.setPen(QPen(Blue, 1.8, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(arc);
    // The arrow head is filled without an outline, because the wide pen of the arc would blur its
    // points.
    p.setPen(Qt::NoPen);
    p.setBrush(Blue);
    p.drawPolygon(QPolygonF() << QPointF(1.5, 8) << QPointF(3, 2.5) << QPointF(7, 6.5));
    break;
  }
  case Picture::ModelVectors: Table(p, QRectF(1.5, 1.5, 13, 13), {}); break;
  case Picture::Prediction: {
    Table(p, QRectF(1.5, 1.5, 13, 13), {InputColor, InputColor, OutputColor});
    break;
  }
  case Picture::ErrorDistribution: {
    p.setBrush(Paper);
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
    p.drawLine(QPointF(2.5, 8), QPointF(13.5, 8));
    const qreal bars[] = {-3, 2, -1.5, 4, -2.5};
    p.setBrush(OutputColor);
    for (int i = 0; i < 5; ++i) {
      const qreal x = 3 + i * 2.2;
      // The zero line is at y 8 and y grows downwards. A bar of 2 starts at 6 and ends on the
      // line; a bar of -3 starts at 8 and reaches down to 11.
      const qreal top = bars[i] > 0 ? 8 - bars[i] : 8;
      p.drawRect(QRectF(x, top, 1.6, std::abs(bars[i])));
    }
    break;
  }
  case Picture::Chart: {
    p.setBrush(Paper);
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
    p.drawLine(QPointF(3.5, 3), QPointF(3.5, 12.5));
    p.drawLine(QPointF(3.5, 12.5), QPointF(13, 12.5));
    p.setPen(QPen(QColor(120, 120, 120), 0.6, Qt::DashLine));
    p.drawLine(QPointF(4, 12), QPointF(13, 3));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 40, 40));
    const QPointF points[] = {{5.5, 9.5}, {7, 9.5}, {8, 7}, {9.5, 7.5}, {10.5, 4.5}, {12, 5}};
    for (const QPointF& point : points)
      p.drawEllipse(point, 0.9, 0.9);
    break;
  }
  case Picture::Calculate: {
    p.setBrush(QColor(255, 210, 40));
    QPolygonF bolt;
    bolt << QPointF(9.5, 0.5) << QPointF(3, 9) << QPointF(7.5, 9) << QPointF(5.5, 15.5) << QPointF(13, 6.5)
         << QPointF(8.5, 6.5) << QPointF(11, 0.5);
    p.drawPolygon(bolt);
    break;
  }
  case Picture::Help: {
    p.setBrush(Blue);
    p.drawEllipse(QRectF(1, 1, 14, 14));
    QFont font(QStringLiteral("DejaVu Sans"));
    // Pixels here are grid units, as the painter is already scaled: 11 becomes 33 device pixels in
    // a 48 pixel icon.
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Paper);
    p.drawText(QRectF(1, 1.5, 14, 14), Qt::AlignCenter, QStringLiteral("?"));
    break;
  }
  case Picture::Program: {
    // The method in one picture: a kernel over a few measured cases.
    p.setBrush(Blue);
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    QPainterPath bell;
    // Draws the bell curve as 24 short segments, x running from 1.5 to 14.5. It peaks in the
    // middle, where x is 8, u is 0 and y is 13 - 9 = 4; at both ends u is 2.5 in size and y about
    // 12.6.
    for (int i = 0; i <= 24; ++i) {
      const qreal x = 1.5 + i * 13.0 / 24;
      const qreal u = (x - 8) / 2.6;
      const qreal y = 13 - 9 * std::exp(-u * u / 2);
      // The first point must be a moveTo, or the path would begin with a line from the origin.
      i == 0 ? bell.moveTo(x, y) : bell.lineTo(x, y);
    }
    p.setPen(QPen(Paper, 1.3));
    p.setBrush(Qt::NoBrush);
    p.drawPath(bell);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 210, 40));
    for (const qreal x : {3.5, 6.5, 9.0, 12.5})
      p.drawEllipse(QPointF(x, 13.6), 0.9, 0.9);
    break;
  }
  case Picture::DocumentWindow: {
    p.setBrush(Paper);
    p.drawRect(QRectF(1.5, 2, 13, 12));
    p.fillRect(QRectF(2, 2.5, 12, 2.5), Blue);
    Table(p, QRectF(3, 6.5, 10, 6), {});
    break;
  }
  }
}

// The pictures are drawn on a grid of 16 units, scaled to the size asked for.
void Paint(QPainter& painter, Picture picture, qreal size) {
  // PaintIcon passes in the caller's painter, so the scale, hints, pens and font set here must not
  // outlast the call.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  // Scaling works from the painter's current origin, so a caller places the picture by translating
  // first. Size 48 gives a factor of 3.
  painter.scale(size / 16.0, size / 16.0);
  DrawPicture(painter, picture);
  painter.restore();
}

QPixmap Draw(Picture picture, int size) {
  QPixmap pixmap(size, size);
  // A new pixmap has undefined contents; clearing it also keeps the area around the shape
  // see-through.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  Paint(painter, picture, size);
  return pixmap;
}

QIcon Make(Picture picture) {
  // An id without a picture yields a null icon instead of one holding four blank pixmaps.
  if (picture == Picture::None)
    return {};
  QIcon icon;
  // Each size is drawn afresh from the shapes, which stays sharper than scaling one pixmap.
  for (int size : {16, 24, 32, 48})
    icon.addPixmap(Draw(picture, size));
  return icon;
}

}  // namespace

QIcon orvexIcons::Bitmap(int commandId) { return Make(BitmapPicture(commandId)); }

QIcon orvexIcons::Icon(int resourceId) { return Make(IconPicture(resourceId)); }

// An id without a picture paints nothing.
void orvexIcons::PaintIcon(QPainter& painter, int resourceId, qreal size) {
  Paint(painter, IconPicture(resourceId), size);
}

bool orvexIcons::HasBitmap(int commandId) { return BitmapPicture(commandId) != Picture::None; }

// Lets a caller find out whether an id has a picture without drawing it, as orvexDocManager does
// before it sets a window's icon.
bool orvexIcons::HasIcon(int resourceId) { return IconPicture(resourceId) != Picture::None; }
