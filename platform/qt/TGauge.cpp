/*
 * Paints a progress bar, solid or in blocks, with a title over it. The setters store their values
 * and ask for a repaint, SetValue only when the value changes. paintEvent derives the picture from
 * those fields: InnerRect gives the area inside frame and margin, BarRect its filled part and Text
 * the title.
 */
#include "TGauge.h"

#include <QPainter>
#include <algorithm>

TGauge::TGauge(QWidget* parent) : QWidget(parent) {}

void TGauge::SetRange(int minimum, int maximum) {
  Min = minimum;
  Max = std::max(minimum, maximum);
  // Brings the old value into the new range: 80 becomes 50 when the range shrinks to 0 to 50.
  SetValue(Current);
  update();
}

void TGauge::SetValue(int value) {
  value = std::clamp(value, Min, Max);
  if (value == Current)
    return;
  Current = value;
  update();
}

int TGauge::Percent() const {
  // Rounds down, so 2 of 3 gives 66; an empty range answers 0 instead of dividing by zero.
  return Max == Min ? 0 : static_cast<int>(100LL * (Current - Min) / (Max - Min));
}

void TGauge::SetLed(int spacing, int thicknessPercent) {
  Spacing = std::max(0, spacing);
  Thickness = std::clamp(thicknessPercent, 1, 100);
  update();
}

void TGauge::SetMargin(int margin) {
  Gap = std::max(0, margin);
  update();
}

void TGauge::SetTitleFormat(const QString& format) {
  Format = format;
  update();
}

QString TGauge::Text() const {
  QString text;
  // With "%d%%" at 25 percent this gives "25%"; a '%' before any other character is copied as it
  // stands.
  for (qsizetype i = 0; i < Format.size(); ++i) {
    if (Format[i] == QLatin1Char('%') && i + 1 < Format.size()) {
      if (Format[i + 1] == QLatin1Char('d')) {
        text += QString::number(Percent());
        ++i;
        continue;
      }
      if (Format[i + 1] == QLatin1Char('%')) {
        text += QLatin1Char('%');
        ++i;
        continue;
      }
    }
    text += Format[i];
  }
  return text;
}

QRect TGauge::InnerRect() const { return rect().adjusted(1 + Gap, 1 + Gap, -1 - Gap, -1 - Gap); }

QRect TGauge::BarRect() const {
  const QRect inner = InnerRect();
  const int length = Max == Min ? 0 : static_cast<int>(static_cast<long long>(inner.width()) * (Current - Min) / (Max - Min));
  return QRect(inner.left(), inner.top(), length, inner.height());
}

void TGauge::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QPalette& colors = palette();
  // Sunken frame: shadow above and left, highlight below and right.
  const QRect frame = rect().adjusted(0, 0, -1, -1);
  painter.setPen(colors.color(QPalette::Dark));
  painter.drawLine(frame.topLeft(), frame.topRight());
  painter.drawLine(frame.topLeft(), frame.bottomLeft());
  painter.setPen(colors.color(QPalette::Light));
  painter.drawLine(frame.bottomLeft(), frame.bottomRight());
  painter.drawLine(frame.topRight(), frame.bottomRight());
  painter.fillRect(rect().adjusted(1, 1, -1, -1), colors.color(QPalette::Button));

  const QRect inner = InnerRect();
  const QRect bar = BarRect();
  const QColor barColor = colors.color(QPalette::Highlight);
  if (!IsSegmented()) {
    painter.fillRect(bar, barColor);
  } else {
    // An inner width of 200 with Spacing 5 and Thickness 80 gives a step of 10 with 8 lit pixels.
    // The minimum of 2 keeps the loop below advancing.
    const int step = std::max(2, inner.width() * Spacing / 100);
    const int lit = std::max(1, step * Thickness / 100);
    // Only blocks that fit whole are painted: a bar 45 wide gets four of those, as the fifth would
    // end at 48.
    for (int x = inner.left(); x + lit <= bar.right() + 1; x += step)
      painter.fillRect(QRect(x, inner.top(), lit, inner.height()), barColor);
  }

  // The title: light over the bar, dark beside it.
  const QString text = Text();
  // Both passes draw the same text in the same rectangle, so the clipped parts join into one
  // title.
  painter.setClipRect(bar);
  painter.setPen(colors.color(QPalette::HighlightedText));
  painter.drawText(inner, Qt::AlignCenter, text);
  painter.setClipRegion(QRegion(inner).subtracted(QRegion(bar)));
  painter.setPen(colors.color(QPalette::ButtonText));
  painter.drawText(inner, Qt::AlignCenter, text);
}
