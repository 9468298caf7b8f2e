/*
 * Paints a chart it does not own and saves it to a picture file. A paint fits the chart to the
 * window, lets Prepare adjust it and draws it; saving hands the same chart object to TChartFile.
 */
#include "TChartWindow.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>

#include "Chart.h"
#include "TCNumber.h"
#include "TChartFile.h"
#include "TPainterCanvas.h"
#include "TSystemReason.h"
#include "TUserServices.h"

TChartWindow::TChartWindow(Chart& chart, TUserServices& services, QWidget* parent)
    : QWidget(parent), TheChart(chart), Services(services) {
  // Qt no longer clears the background before a paint, so the drawing has to cover the whole
  // window.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TChartWindow::paintEvent(QPaintEvent*) {
  // The rectangle is set before Prepare runs, because Prepare may derive sizes from it, as
  // StatisticDlg does for its label fonts.
  TheChart.Left = 0;
  TheChart.Top = 0;
  TheChart.Right = width();
  TheChart.Bottom = height();
  QPainter painter(this);
  TPainterCanvas canvas(painter);
  if (Prepare)
    Prepare(TheChart, canvas);
  TheChart.Draw(canvas);
}

void TChartWindow::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  menu.addAction(QStringLiteral("Save chart as..."), this, [this] { SaveChartAs(); });
  menu.exec(event->globalPos());
}

// The chart still has the rectangle and fonts of its last paint.
void TChartWindow::SaveChartAs() { SaveChartAs(TheChart, Services, logicalDpiY()); }

void TChartWindow::SaveChartAs(Chart& chart, TUserServices& services, int dpi, const TView* owner) {
  const std::optional<TFileChoice> choice =
      services.ChooseFile({.Mode = TFileDialogMode::Save,
                           .Kinds = {{"PNG image", "*.png", "png"}, {"SVG image", "*.svg", "svg"}},
                           .PromptOverwrite = true,
                           .Owner = owner});
  if (!choice)
    return;
  const QString path = QString::fromStdString(choice->Path);
  // Kind is the position in the Kinds list above: 1 is SVG, and anything else is taken as PNG.
  const auto kind = choice->Kind == 1 ? TChartFile::Format::Svg : TChartFile::Format::Png;
  int error = 0;
  if (TChartFile::Save(chart, path, TChartFile::FormatOf(path, kind), dpi, &error))
    return;
  services.MessageBox({.Text = TSystemReason::Append(
                           TCNumber::Format("The file could not be written:\n%s\n\nThe chart was not saved; a "
                                            "previous version of the file is unchanged.",
                                            choice->Path.c_str()),
                           error),
                       .Caption = "ERROR",
                       .Icon = TMsgIcon::Stop,
                       .Owner = owner});
}
