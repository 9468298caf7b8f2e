/*
 * Stacks the optional heading, notes and legend from the top and draws the inner chart in what
 * remains. HeaderHeight and Draw must count the same lines with the same LineHeight, or the text
 * and the chart would overlap or drift apart. The inner chart is held by reference and must
 * outlive this one.
 */
#include "LabelledChart.h"

#include <algorithm>
#include <cstdlib>

#include "Chart2D.h"
#include "TCanvas.h"
#include "Text.h"

LabelledChart::LabelledChart(Chart2D& inner) : Inner(inner) {
  Font.Height = 14;
  Pen = ChartPen{.Style = ChartPen::Null};
}

// One and a half font heights, whatever the sign of the height: 14 gives 21, and 0 counts as 10
// and gives 15.
int LabelledChart::LineHeight() const { return (std::abs(Font.Height) ? std::abs(Font.Height) : 10) * 3 / 2; }

int LabelledChart::HeaderHeight() const {
  const int lines = (Heading.isEmpty() ? 0 : 1) + (Notes.empty() ? 0 : 1) + (Legend.empty() ? 0 : 1);
  // The extra third of a line is the padding Draw puts at the top: three lines of 21 take 63 + 7 =
  // 70.
  return lines == 0 ? 0 : lines * LineHeight() + LineHeight() / 3;
}

void LabelledChart::Draw(TCanvas& canvas) {
  DRect::Draw(canvas);
  const int line = LineHeight();
  const int pad = line / 3;
  int y = Top + pad;
  const int x = Left + pad;
  if (!Heading.isEmpty()) {
    ChartFont bold = Font;
    bold.Weight = 700;
    Text(x, y, Heading, TCanvas::Top | TCanvas::Left).Draw(canvas, bold);
    y += line;
  }
  if (!Notes.empty()) {
    int at = x;
    for (const QString& note : Notes) {
      const Text text(at, y, note, TCanvas::Top | TCanvas::Left);
      text.Draw(canvas, Font);
      at += text.Extent(canvas, Font).width() + 2 * line;
    }
    y += line;
  }
  if (!Legend.empty()) {
    int at = x;
    const int box = std::max(4, line / 2);
    for (const Entry& entry : Legend) {
      canvas.Rectangle(at, y + (line - box) / 2 - pad / 2, at + box, y + (line + box) / 2 - pad / 2, ChartPen{},
                       ChartBrush{.Style = ChartBrush::Solid, .Color = entry.Color});
      at += box + box / 2;
      const Text text(at, y, entry.Name, TCanvas::Top | TCanvas::Left);
      text.Draw(canvas, Font);
      at += text.Extent(canvas, Font).width() + line;
    }
    y += line;
  }
  // The inner rectangle is lent only for this drawing, so its own edges are kept to be put back.
  const int left = Inner.Left, top = Inner.Top, right = Inner.Right, bottom = Inner.Bottom;
  Inner.Left = Left;
  Inner.Top = Top + HeaderHeight();
  Inner.Right = Right;
  Inner.Bottom = Bottom;
  Inner.Draw(canvas);
  Inner.Left = left;
  Inner.Top = top;
  Inner.Right = right;
  Inner.Bottom = bottom;
}
