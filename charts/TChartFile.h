#pragma once
// A chart saved as a picture for a report: PNG, the pixels the screen shows, or SVG, lines and
// text that stay sharp at any size and open in any web browser. The picture has the size of the
// chart's rectangle and is drawn at the given dots per inch, the screen's, so that its text is
// as large as on the screen.
//
// Writing goes through TAtomicFile, a temporary file that replaces the target only when complete: a
// failed save leaves a previous file of that name as it was.

#include <QImage>
#include <QString>

class Chart;

class TChartFile {
public:
  enum class Format { Png, Svg };

  // SVG for a name ending in ".svg", PNG for one ending in ".png" (in any case), else the fallback.
  static Format FormatOf(const QString& path, Format fallback);

  // False when the file could not be written; `error`, when given, is then the system's error number
  // (0 when the system reported none).
  static bool Save(Chart& chart, const QString& path, Format format, int dpi = 96, int* error = nullptr);

  // The chart drawn into an image of its rectangle's size.
  static QImage Render(Chart& chart, int dpi = 96);
};
