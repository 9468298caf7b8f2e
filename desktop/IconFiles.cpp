// orvex_icons: writes the program's icon as the files desktops look for, drawn by the same code as
// the window icon: "orvex.svg" and "orvex-<size>.png" for every size given.
//
//   orvex_icons <output folder> <size>...
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <QTextStream>

#include "orvexIcons.h"

namespace {

constexpr int ProgramIcon = 2;

bool WriteSvg(const QString& file) {
  // The drawing's own grid of 16 units, so that the file holds the picture's plain coordinates.
  constexpr int Grid = 16;
  QSvgGenerator svg;
  svg.setFileName(file);
  svg.setSize(QSize(Grid, Grid));
  svg.setViewBox(QRect(0, 0, Grid, Grid));
  svg.setTitle(QStringLiteral("Orvex"));
  QPainter painter;
  if (!painter.begin(&svg))
    return false;
  orvexIcons::PaintIcon(painter, ProgramIcon, Grid);
  return painter.end();
}

bool WritePng(const QString& file, int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  orvexIcons::PaintIcon(painter, ProgramIcon, size);
  painter.end();
  return image.save(file, "PNG");
}

}  // namespace

int main(int argc, char* argv[]) {
  QGuiApplication qt(argc, argv);
  const QStringList arguments = QGuiApplication::arguments();
  QTextStream err(stderr);
  if (arguments.size() < 2) {
    err << "usage: orvex_icons <output folder> <size>...\n";
    return 2;
  }
  const QDir folder(arguments[1]);
  const QString svg = folder.filePath(QStringLiteral("orvex.svg"));
  if (!folder.mkpath(QStringLiteral(".")) || !WriteSvg(svg)) {
    err << "cannot write " << svg << '\n';
    return 1;
  }
  for (const QString& argument : arguments.mid(2)) {
    bool number = false;
    const int size = argument.toInt(&number);
    const QString png = folder.filePath(QStringLiteral("orvex-%1.png").arg(argument));
    if (!number || size <= 0 || !WritePng(png, size)) {
      err << "cannot write " << png << '\n';
      return 1;
    }
  }
  return 0;
}
