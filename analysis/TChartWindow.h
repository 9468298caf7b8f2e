#pragma once
// A child window that shows a chart: the chart fills the window and is drawn at every paint. Its
// context menu "Save chart as..." writes the chart as a PNG or SVG picture for reports, in the
// size and with the fonts the screen shows.
//
// The window does not own the chart. Before each drawing it calls Prepare, where the owner can
// size fonts to the window.

#include <QWidget>
#include <functional>

class Chart;
class QContextMenuEvent;
class TCanvas;
class TUserServices;
class TView;

class TChartWindow : public QWidget {
  Q_OBJECT
public:
  TChartWindow(Chart& chart, TUserServices& services, QWidget* parent = nullptr);

  std::function<void(Chart& chart, const TCanvas& canvas)> Prepare;

  // Asks for a file and saves the chart there; a failed write is reported.
  void SaveChartAs();
  // The same for any chart drawn at `dpi` dots per inch, for windows that draw a chart themselves;
  // `owner` owns the questions.
  static void SaveChartAs(Chart& chart, TUserServices& services, int dpi, const TView* owner = nullptr);

protected:
  void paintEvent(QPaintEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

private:
  Chart& TheChart;
  TUserServices& Services;
};
