/*
 * Each drawing override appends one Call to Recorded, so the list keeps the order of drawing;
 * fields that a shape does not use stay at their defaults. The queries leave that list alone and
 * return copies: CallsOf filters by kind, and the string forms build on it or on the whole list,
 * so a test can compare a picture as one vector of strings. TextExtent is answered from the font
 * and the text length and records nothing.
 */
#include "TRecordingCanvas.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace {

// The sign of Height is dropped, so -12 and 12 both measure 12.
int FontHeight(const ChartFont& font) { return font.Height == 0 ? 10 : std::abs(font.Height); }

}  // namespace

// Pen, brush, font and alignment do not show in the result; a test of those has to read the Call's
// own fields.
std::string TRecordingCanvas::Call::Describe() const {
  std::ostringstream text;
  switch (What) {
  case Kind::Line: text << "line"; break;
  case Kind::Polyline: text << "polyline"; break;
  case Kind::Rectangle: text << "rect"; break;
  case Kind::Ellipse: text << "ellipse"; break;
  case Kind::Text: text << "text"; break;
  }
  for (const QPoint& point : Points)
    text << ' ' << point.x() << ',' << point.y();
  if (What == Kind::Text)
    text << " '" << String.toStdString() << '\'';
  return text.str();
}

void TRecordingCanvas::Line(QPoint from, QPoint to, const ChartPen& pen) {
  Recorded.push_back({.What = Call::Kind::Line, .Points = {from, to}, .Pen = pen});
}

void TRecordingCanvas::Polyline(const std::vector<QPoint>& points, const ChartPen& pen) {
  Recorded.push_back({.What = Call::Kind::Polyline, .Points = points, .Pen = pen});
}

void TRecordingCanvas::Rectangle(int left, int top, int right, int bottom, const ChartPen& pen, const ChartBrush& brush) {
  Recorded.push_back({.What = Call::Kind::Rectangle, .Points = {{left, top}, {right, bottom}}, .Pen = pen, .Brush = brush});
}

void TRecordingCanvas::Ellipse(int left, int top, int right, int bottom, const ChartPen& pen, const ChartBrush& brush) {
  Recorded.push_back({.What = Call::Kind::Ellipse, .Points = {{left, top}, {right, bottom}}, .Pen = pen, .Brush = brush});
}

void TRecordingCanvas::Text(int x, int y, const QString& text, const ChartFont& font, int align) {
  Recorded.push_back({.What = Call::Kind::Text, .Points = {{x, y}}, .Font = font, .String = text, .Align = align});
}

QSize TRecordingCanvas::TextExtent(const QString& text, const ChartFont& font) {
  const int height = FontHeight(font);
  // Integer division rounds down: three characters at height 11 take 3 * 5 = 15, and at height 1
  // the maximum keeps the width at 1 instead of 0.
  return {static_cast<int>(text.size()) * std::max(1, height / 2), height};
}

std::vector<TRecordingCanvas::Call> TRecordingCanvas::CallsOf(Call::Kind kind) const {
  std::vector<Call> calls;
  for (const Call& call : Recorded)
    if (call.What == kind)
      calls.push_back(call);
  return calls;
}

std::vector<std::string> TRecordingCanvas::Described() const {
  std::vector<std::string> described;
  for (const Call& call : Recorded)
    described.push_back(call.Describe());
  return described;
}

std::vector<std::string> TRecordingCanvas::Described(Call::Kind kind) const {
  std::vector<std::string> described;
  for (const Call& call : CallsOf(kind))
    described.push_back(call.Describe());
  return described;
}

std::vector<std::string> TRecordingCanvas::Texts() const {
  std::vector<std::string> texts;
  for (const Call& call : CallsOf(Call::Kind::Text))
    texts.push_back(call.String.toStdString());
  return texts;
}
