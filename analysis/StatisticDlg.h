#pragma once
// The statistics of one variable of a model: minimum, maximum, mean, standard deviation, the
// number of missing values and a frequency chart of the values over a number of intervals. The
// user picks the variable in a list and may change the number of intervals (3 to 50); every
// change recomputes at once. The dialog changes nothing in the model.
//
// Statistics are computed in double over the values that are not missing. A value falls into
// interval trunc((x - min) / (max - min) * k), the maximum into the last one; when all values are
// equal they all fall into the first. With fewer than two values the dialog says so and shows
// -999.99 in the four figures.

#include <vector>

#include "BarChart2D.h"
#include "THelpDialog.h"

class Model;
class QLineEdit;
class QListWidget;
class TChartWindow;
class TIntValidator;

class StatisticDlg : public THelpDialog {
  Q_OBJECT
public:
  enum : int {
    IdVariables = 101,
    IdMinimum = 102,
    IdMaximum = 103,
    IdMean = 104,
    IdDeviation = 105,
    IdMissing = 107,
    IdIntervals = 108,
    IdChart = 120,
  };
  enum : quint32 { HelpTopic = 5045 };

  // Opens on the first variable.
  StatisticDlg(QWidget* parent, TUserServices& services, const Model& model);

  // The number of intervals a model of that many model vectors opens with: a fifth of them, 3 to 50.
  static int InitialIntervals(int vectorCount);

  int Intervals() const { return NumberOfIntervals; }
  // The count of values in each interval of the selected variable; empty with fewer than two values.
  const std::vector<int>& Counts() const { return IntervalCounts; }
  BarChart2D& FrequencyChart() { return Bars; }
  TChartWindow* ChartWindow() const { return ChartView; }

  // Statistics and chart of the variable selected in the list.
  void Compute();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // Takes a valid entry of the interval edit and recomputes; an invalid one is refused with the
  // validator's message and the edit shows the number in use again.
  void ApplyIntervals();
  void ShowFigures(double minimum, double maximum, double mean, double deviation, int missing);

  const Model& TheModel;
  int NumberOfIntervals;
  std::vector<int> IntervalCounts;
  BarChart2D Bars;
  QListWidget* Variables;
  QLineEdit* Minimum;
  QLineEdit* Maximum;
  QLineEdit* Mean;
  QLineEdit* Deviation;
  QLineEdit* Missing;
  QLineEdit* IntervalsEdit;
  TIntValidator* IntervalsValidator;
  TChartWindow* ChartView;
};
