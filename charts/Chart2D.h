#pragma once
// The common part of the bar, line and correlation charts: two axes with grid lines and titles,
// and the data series, drawn in list order.
//
// Draw: the frame; then, when a series holds a value, the scales (unless the owner fixed them),
// the layout of the axes inside the rectangle, the grid, the data and the two axes with their
// labels; last the axis titles. Without values, with an axis of no span or with a rectangle too
// small for its margins, labels and titles, only the frame and the titles are drawn.
//
// Layout keeps the margin free on every side and makes room for the labels and titles where they
// lie outside the plot, and for half of the outermost labels beyond the ends of the axes, so that
// no label leaves the rectangle. Where the data straddle 0 the axes cross at 0 inside the plot; otherwise
// they lie on its bottom and left edges.

#include <QString>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "Chart.h"
#include "DAxis.h"
#include "DLine.h"
#include "DSeries.h"
#include "ChartFont.h"

class Chart2D : public Chart {
public:
  Chart2D();

  void Draw(TCanvas& canvas) override;

  // Both axes' label font height from a size in tenths of a point.
  void SetLabelSizes(const TCanvas& canvas, int tenthPoints);

  void ClearSeries();
  void AddSeries(std::unique_ptr<DSeries> series);
  const std::vector<std::unique_ptr<DSeries>>& Series() const { return SeriesList; }

  // y: the range of all values over 10 intervals, widened by 1 both ways when it is a single
  // value. x: one tick per position 1 to n (n the count of the first series with values), from 0.5
  // to n + 0.5; from 50 positions on a computed scale over 10 intervals instead. Series without
  // values take no part; with no values at all both scales become 0.
  virtual void ComputeScales();

  int FixedScales = 0;  // non-zero: Draw keeps the scales the owner set
  int Margin = 0;
  DLine GridLine{};
  int XGrid = 1;  // 1: a vertical grid line at every tick of the x axis
  int YGrid = 1;  // 1: a horizontal grid line at every tick of the y axis
  DAxis XAxis{};
  DAxis YAxis{};
  ChartFont XTitleFont{};
  ChartFont YTitleFont{};
  QString XTitle{};  // empty: none
  QString YTitle{};

protected:
  virtual bool ScalesFixed() const { return FixedScales != 0; }
  virtual void Layout();
  // Drawn between the grid and the data.
  virtual void DrawOverGrid(TCanvas& canvas);
  virtual void DrawData(TCanvas& canvas) = 0;
  virtual void DrawGrid(TCanvas& canvas);
  void DrawFrame(TCanvas& canvas);
  // Both axes' labels, thinned; a y label that would touch an x label is left out.
  void DrawLabels(TCanvas& canvas);
  void DrawAxisTitles(TCanvas& canvas);

  // The smallest and largest value of all series; nullopt when none has a value.
  std::optional<std::pair<double, double>> DataRange() const;
  // True when the last Draw laid the axes out with room for a plot and the series have not changed
  // since: only then do the axes map values to the points on the screen.
  bool IsLaidOut() const { return LaidOut; }

  // The sizes of the labels of the first and last tick of each axis, unturned, as the last Draw
  // measured them before its layout.
  struct LabelSizes {
    QSize First{};
    QSize Last{};
  };
  LabelSizes XLabels{};
  LabelSizes YLabels{};
  void MeasureLabels(TCanvas& canvas);

private:
  std::vector<std::unique_ptr<DSeries>> SeriesList;
  bool LaidOut = false;
};
