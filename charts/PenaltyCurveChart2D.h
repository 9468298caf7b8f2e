#pragma once
// The penalty coefficient search as a curve: the total RMS verification error against the penalty
// coefficient of every evaluation so far, the points joined in the order of the coefficient (not of
// the evaluations, which jump about the interval) and the smallest error marked. Evaluations
// without an error (-1: no row could be computed) and values that are not finite take no part.
//
// The x axis spans the coefficients, the y axis the errors, each over 10 intervals.

#include <utility>
#include <vector>

#include "Chart2D.h"

class PenaltyCurveChart2D : public Chart2D {
public:
  PenaltyCurveChart2D();

  // (coefficient, RMS verification error) pairs in any order; replaces the previous ones.
  void SetEvaluations(const std::vector<std::pair<double, double>>& evaluations);
  // The pairs drawn, by increasing coefficient.
  const std::vector<std::pair<double, double>>& Points() const { return Sorted; }
  // The index in Points() of the smallest error (the first of equal ones); -1 without points.
  int BestIndex() const { return Best; }

  void ComputeScales() override;

  ChartPen CurvePen{.Style = ChartPen::Solid, .Width = 2, .Color = QColor(0, 0, 255)};
  ChartPen BestPen{.Style = ChartPen::Solid, .Width = 2, .Color = TNamedColor::LtRed()};

protected:
  bool ScalesFixed() const override { return false; }
  void DrawData(TCanvas& canvas) override;

private:
  std::vector<std::pair<double, double>> Sorted;
  int Best = -1;
};
