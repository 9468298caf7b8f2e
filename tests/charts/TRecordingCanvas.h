#pragma once
// A canvas that draws nothing and keeps every call, so that tests check chart geometry by its
// numbers: coordinates, texts, alignment and order. Text is measured with a fixed character width
// of half the font height (at least 1) and the font height as text height; a font height of 0
// counts as 10.

#include <QString>
#include <string>
#include <vector>

#include "TCanvas.h"

class TRecordingCanvas : public TCanvas {
public:
  struct Call {
    enum class Kind { Line, Polyline, Rectangle, Ellipse, Text };
    Kind What = Kind::Line;
    // Line: from, to. Polyline: every point. Rectangle, ellipse: (left, top), (right, bottom) as
    // given. Text: the anchor.
    std::vector<QPoint> Points{};
    ChartPen Pen{};
    ChartBrush Brush{};
    ChartFont Font{};
    QString String{};
    int Align = 0;

    // "line 1,2 3,4", "rect 1,2 3,4", "ellipse ...", "polyline 1,2 3,4 5,6", "text 1,2 'label'".
    std::string Describe() const;
  };

  explicit TRecordingCanvas(int dpi = 96) : Dpi(dpi) {}

  void Line(QPoint from, QPoint to, const ChartPen& pen) override;
  void Polyline(const std::vector<QPoint>& points, const ChartPen& pen) override;
  void Rectangle(int left, int top, int right, int bottom, const ChartPen& pen, const ChartBrush& brush) override;
  void Ellipse(int left, int top, int right, int bottom, const ChartPen& pen, const ChartBrush& brush) override;
  void Text(int x, int y, const QString& text, const ChartFont& font, int align) override;
  QSize TextExtent(const QString& text, const ChartFont& font) override;
  int LogicalDpiY() const override { return Dpi; }

  const std::vector<Call>& Calls() const { return Recorded; }
  std::vector<Call> CallsOf(Call::Kind kind) const;
  // Describe() of every call of that kind (of every call without one), in order.
  std::vector<std::string> Described() const;
  std::vector<std::string> Described(Call::Kind kind) const;
  // The texts drawn, in order.
  std::vector<std::string> Texts() const;
  void Clear() { Recorded.clear(); }

private:
  int Dpi;
  std::vector<Call> Recorded;
};
