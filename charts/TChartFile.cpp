#include "TChartFile.h"

#include <QPainter>
#include <QBuffer>
#include <QFile>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>

#include "Chart.h"
#include "TAtomicFile.h"
#include "TPainterCanvas.h"

namespace {

QSize SizeOf(const Chart& chart) { return {std::max(chart.Width(), 1), std::max(chart.Height(), 1)}; }

// Draws the chart with its rectangle's top-left corner at the device's origin.
void DrawAtOrigin(Chart& chart, QPainter& painter) {
  painter.translate(-chart.Left, -chart.Top);
  TPainterCanvas canvas(painter);
  chart.Draw(canvas);
}

}  // namespace

TChartFile::Format TChartFile::FormatOf(const QString& path, Format fallback) {
  if (path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive))
    return Format::Svg;
  if (path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive))
    return Format::Png;
  return fallback;
}

QImage TChartFile::Render(Chart& chart, int dpi) {
  QImage image(SizeOf(chart), QImage::Format_RGB32);
  const int dotsPerMeter = static_cast<int>(std::lround(dpi / 0.0254));
  image.setDotsPerMeterX(dotsPerMeter);
  image.setDotsPerMeterY(dotsPerMeter);
  image.fill(Qt::white);
  QPainter painter(&image);
  DrawAtOrigin(chart, painter);
  return image;
}

bool TChartFile::Save(Chart& chart, const QString& path, Format format, int dpi, int* error) {
  if (error)
    *error = 0;
  // Drawn in memory, then saved as every file of the program is, so that a chart saved over a
  // symbolic link, another user's file or /dev/stdout is treated alike.
  QByteArray bytes;
  QBuffer file(&bytes);
  file.open(QIODevice::WriteOnly);
  if (format == Format::Png) {
    if (!Render(chart, dpi).save(&file, "PNG"))
      return false;
  } else {
    QSvgGenerator svg;
    svg.setOutputDevice(&file);
    svg.setSize(SizeOf(chart));
    svg.setViewBox(QRect(QPoint(0, 0), SizeOf(chart)));
    svg.setResolution(dpi);
    svg.setTitle(QStringLiteral("Orvex chart"));
    QPainter painter;
    if (!painter.begin(&svg))
      return false;
    DrawAtOrigin(chart, painter);
    if (!painter.end())
      return false;
  }
  TAtomicFile saved(QFile::encodeName(path).toStdString(), true);
  saved.Stream().write(bytes.constData(), bytes.size());
  const bool written = saved.Commit();
  if (error)
    *error = saved.SystemError();
  return written;
}
