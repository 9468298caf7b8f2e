/*
 * Checks the painter canvas by the pixels it leaves, and the saving of charts as PNG and SVG. The
 * canvas tests draw on a white image and read it back once the painter is gone. The file tests
 * build a small bar chart, then compare its rendered picture or search the saved text. Fonts
 * depend on a Qt application, so each test calls NeedGui before it draws or measures anything.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "BarChart2D.h"
#include "CorrelationChart2D.h"
#include "DPairSeries.h"
#include "TChartFile.h"
#include "TNamedColor.h"
#include "TPainterCanvas.h"

namespace {

// Fonts need an application; these tests need no display.
void NeedGui() {
  // QGuiApplication keeps referring to argc and argv for as long as it lives, so they are static
  // like the application itself.
  static int argc = 1;
  static char name[] = "charts_tests";
  static char* argv[] = {name, nullptr};
  if (!QGuiApplication::instance()) {
    // The platform is chosen when the application is constructed, so the variable has to be set
    // before that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(argc, argv);
  }
}

QImage Blank(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  // A new QImage has undefined pixels; without the fill the comparisons with white would mean
  // nothing.
  image.fill(Qt::white);
  return image;
}

bool IsBlack(const QImage& image, int x, int y) { return image.pixelColor(x, y) == QColor(Qt::black); }

// The 320 x 200 size returns below as the size of the PNG, the viewBox of the SVG and the last
// pixel of the frame.
std::unique_ptr<BarChart2D> SampleBars() {
  auto chart = std::make_unique<BarChart2D>();
  chart->Left = 0;
  chart->Top = 0;
  chart->Right = 320;
  chart->Bottom = 200;
  chart->XTitle = QStringLiteral("Interval");
  auto series = std::make_unique<DSeries>();
  for (float value : {3.0f, 5.0f, 2.0f})
    series->Add(value);
  series->Brush.Color = TNamedColor::LtGreen();
  chart->AddSeries(std::move(series));
  return chart;
}

}  // namespace

TEST(TPainterCanvas, KeepsTheOldEdges) {
  NeedGui();
  QImage image = Blank(40, 40);
  {
    // The inner scope ends the painter, and with it all painting, before the pixels are read.
    QPainter painter(&image);
    TPainterCanvas canvas(painter);
    canvas.Rectangle(20, 20, 10, 10, ChartPen{}, ChartBrush{.Color = TNamedColor::LtRed()});  // corners swapped
    canvas.Line({2, 30}, {8, 30}, ChartPen{});
    canvas.Line({30, 2}, {30, 8}, ChartPen{});
  }
  // The rectangle covers 10 to 19: border black, inside filled, 20 untouched.
  EXPECT_TRUE(IsBlack(image, 10, 10));
  EXPECT_TRUE(IsBlack(image, 19, 19));
  EXPECT_EQ(image.pixelColor(15, 15), TNamedColor::LtRed());
  EXPECT_EQ(image.pixelColor(20, 15), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(15, 20), QColor(Qt::white));
  // Lines leave out their end point.
  EXPECT_TRUE(IsBlack(image, 2, 30));
  EXPECT_TRUE(IsBlack(image, 7, 30));
  EXPECT_FALSE(IsBlack(image, 8, 30));
  EXPECT_TRUE(IsBlack(image, 30, 7));
  EXPECT_FALSE(IsBlack(image, 30, 8));
}

TEST(TPainterCanvas, FontsFollowTheOldHeightsAndTurn) {
  NeedGui();
  QImage image = Blank(200, 200);
  QSize extent;
  {
    QPainter painter(&image);
    TPainterCanvas canvas(painter);
    EXPECT_EQ(canvas.LogicalDpiY(), 96);
    EXPECT_EQ(canvas.FontOf(ChartFont{.Height = -13}).pixelSize(), 13);
    EXPECT_NEAR(canvas.TextExtent(QStringLiteral("Xg"), ChartFont{.Height = 20}).height(), 20, 1);
    // 10 * 96 / 72 is 13.33, which gives 13 pixels.
    EXPECT_EQ(canvas.FontOf(ChartFont{.Height = 0}).pixelSize(), 13);  // 10 points at 96 dpi

    // A text turned by 900 tenths of a degree runs upwards from its anchor.
    extent = canvas.TextExtent(QStringLiteral("MMMM"), ChartFont{.Height = -16});
    canvas.Text(100, 150, QStringLiteral("MMMM"), ChartFont{.Height = -16, .Escapement = 900},
                TCanvas::Bottom | TCanvas::Left);
  }
  // Grows from an empty rectangle to the bounds of all pixels that are not white, faint edges of
  // the letters included.
  QRect inked;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y) != QColor(Qt::white))
        inked |= QRect(x, y, 1, 1);
  ASSERT_FALSE(inked.isEmpty());
  EXPECT_GT(inked.height(), inked.width());
  EXPECT_LE(inked.bottom(), 150);
  // After the quarter turn the width of the text runs upwards from y 150, with one pixel allowed
  // for rounding. Its height extends to the left of x 100, as the anchor is at the bottom of the
  // text.
  EXPECT_GE(inked.top(), 150 - extent.width() - 1);
  EXPECT_LE(inked.right(), 100);
}

TEST(TChartFile, SavesPngAndSvg) {
  NeedGui();
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  auto chart = SampleBars();

  const QString png = folder.filePath(QStringLiteral("chart.png"));
  // The extension decides and the second argument is only the fallback: "chart.png" gives PNG
  // despite Svg here, while "chart" below has no extension and becomes SVG.
  ASSERT_TRUE(TChartFile::Save(*chart, png, TChartFile::FormatOf(png, TChartFile::Format::Svg)));
  const QImage saved(png);
  EXPECT_EQ(saved.size(), QSize(320, 200));
  // The file may load in another pixel format than the rendered image has, so that one is
  // converted before comparing.
  EXPECT_EQ(saved, TChartFile::Render(*chart).convertToFormat(saved.format()));

  const QString svg = folder.filePath(QStringLiteral("chart"));
  ASSERT_TRUE(TChartFile::Save(*chart, svg, TChartFile::FormatOf(svg, TChartFile::Format::Svg)));
  QFile file(svg);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray text = file.readAll();
  EXPECT_TRUE(text.contains("<svg"));
  EXPECT_TRUE(text.contains("Interval"));
  EXPECT_TRUE(text.contains("viewBox=\"0 0 320 200\""));

  // A folder that does not exist: nothing is written, and the caller learns it.
  EXPECT_FALSE(TChartFile::Save(*chart, folder.filePath(QStringLiteral("no/such/chart.png")), TChartFile::Format::Png));
  // In both lines the fallback is the other format, so only a match of the extension regardless of
  // case can pass.
  EXPECT_EQ(TChartFile::FormatOf(QStringLiteral("a.SVG"), TChartFile::Format::Png), TChartFile::Format::Svg);
  EXPECT_EQ(TChartFile::FormatOf(QStringLiteral("a.Png"), TChartFile::Format::Svg), TChartFile::Format::Png);
}

TEST(TChartFile, RendersTheChartAtItsOwnOrigin) {
  // A chart placed anywhere in its window renders the same picture.
  NeedGui();
  auto chart = SampleBars();
  const QImage atOrigin = TChartFile::Render(*chart);
  // Opposite edges move by the same amount, which keeps the size at 320 x 200.
  chart->Left += 37;
  chart->Right += 37;
  chart->Top += 11;
  chart->Bottom += 11;
  EXPECT_EQ(TChartFile::Render(*chart), atOrigin);
  EXPECT_EQ(atOrigin.pixelColor(0, 0), QColor(Qt::black));
  // The right and bottom edges of a rectangle are left out, so the frame ends at 319, 199.
  EXPECT_EQ(atOrigin.pixelColor(319, 199), QColor(Qt::black));
}
