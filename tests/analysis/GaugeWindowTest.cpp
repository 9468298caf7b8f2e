/*
 * Checks the small progress window without a model or services: where it is placed on a screen,
 * how its label and gauge are laid out and updated, and which palette colours it paints. The
 * expected numbers rest on a window of 280 x 120 pixels.
 */
#include <QLabel>
#include <QtTest>

#include "TGauge.h"
#include "TGaugeWindow.h"

class GaugeWindowTest : public QObject {
  Q_OBJECT

private slots:
  void isCentredWithTruncatingHalves() {
    // Half of what the window leaves free: (640 - 280) / 2 = 180. Odd remainders are cut, 745 / 2
    // giving 372, and a screen smaller than the window gives negative positions, (200 - 280) / 2 =
    // -40.
    QCOMPARE(TGaugeWindow::CentredPosition(QSize(640, 480)), QPoint(180, 180));
    QCOMPARE(TGaugeWindow::CentredPosition(QSize(1025, 769)), QPoint(372, 324));
    QCOMPARE(TGaugeWindow::CentredPosition(QSize(200, 100)), QPoint(-40, -10));
  }

  void showsCaptionTextAndGauge() {
    TGaugeWindow window(nullptr, QStringLiteral("Wait, please!"), QStringLiteral("Loading in progress..."), true);
    QCOMPARE(window.windowTitle(), QStringLiteral("Wait, please!"));
    QCOMPARE(window.size(), QSize(280, 120));
    auto* text = window.findChild<QLabel*>(QStringLiteral("210"));
    auto* gauge = window.findChild<TGauge*>(QStringLiteral("208"));
    QVERIFY(text && gauge);
    QCOMPARE(text->geometry(), QRect(20, 20, 240, 34));
    QCOMPARE(gauge->geometry(), QRect(20, 60, 240, 34));
    QCOMPARE(text->text(), QStringLiteral("Loading in progress..."));
    QVERIFY(gauge->IsSegmented());
    QCOMPARE(gauge->LedSpacing(), 4);
    QCOMPARE(gauge->LedThickness(), 80);
    QCOMPARE(gauge->Text(), QStringLiteral("0%"));

    window.ShowNow();
    window.SetValue(37);
    window.RepaintNow();
    QCOMPARE(window.Value(), 37);
    QCOMPARE(gauge->Text(), QStringLiteral("37%"));
    window.SetText(QStringLiteral("Saving in progress..."));
    QCOMPARE(window.Text(), QStringLiteral("Saving in progress..."));

    TGaugeWindow solid(nullptr, QStringLiteral("Wait, please!"), QStringLiteral("Prediction in progress..."), false);
    QVERIFY(!solid.Gauge()->IsSegmented());
  }

  void paintsButtonFaceWithARaisedEdge() {
    TGaugeWindow window(nullptr, QStringLiteral("Wait, please!"), QString(), false);
    QImage image(window.size(), QImage::Format_RGB32);
    window.render(&image);
    const QPalette& colors = window.palette();
    // The two edge samples lie one pixel inside opposite corners of the 280 x 120 window. The
    // point (10, 100) is left of and below both label and gauge, so it shows the bare face.
    QCOMPARE(image.pixel(1, 1), colors.color(QPalette::Light).rgb());
    QCOMPARE(image.pixel(278, 118), colors.color(QPalette::Dark).rgb());
    QCOMPARE(image.pixel(10, 100), colors.color(QPalette::Button).rgb());
  }
};

QTEST_MAIN(GaugeWindowTest)
#include "GaugeWindowTest.moc"
