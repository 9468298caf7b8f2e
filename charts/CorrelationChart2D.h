#pragma once
// An x/y scatter of (x, y) pair series with the diagonal y = x, to compare measured with predicted
// values. Both axes always get one scale, computed from all x and y values together, so the
// diagonal runs from the lower-left to the upper-right corner of the plot. Marks shrink from 9
// points for fewer than 15 pairs to 3 points for more than 150.
//
// Series that are not DPairSeries are not drawn.

#include <QRect>
#include <vector>

#include "Chart2D.h"

class DPairSeries;

class CorrelationChart2D : public Chart2D {
public:
  CorrelationChart2D();

  void ComputeScales() override;

  // The 1-based positions, within their series, of the points drawn inside the rectangle (left
  // and top edges in, right and bottom out), series after series. Nothing before the chart was
  // drawn with data (or after its series changed) and nothing while it has no plot to draw in.
  std::vector<int> PointsInRect(int left, int top, int right, int bottom) const;

  // Mark diameter for a series of n pairs.
  static int MarkSize(const TCanvas& canvas, int n);

  DLine Diagonal{};

protected:
  bool ScalesFixed() const override { return false; }
  void Layout() override;
  void DrawOverGrid(TCanvas& canvas) override;
  void DrawData(TCanvas& canvas) override;

private:
  QPoint PointOf(const DPairSeries& series, int index) const;
};
