#include "StatisticDlg.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>

#include "TCNumber.h"
#include "TChartWindow.h"
#include "TIntValidator.h"
#include "TNamedColor.h"
#include "engine/MissingValue.h"
#include "engine/Model.h"

namespace {

constexpr double NoFigure = -999.99;

// Six significant digits, in the exponent form where fixed decimals would show 0.00 for 1.23e-05
// or a row of zeros for 1e9.
QString Figure(double value) { return QString::fromStdString(TCNumber::Format("%.6g", value)); }

QLineEdit* ReadOnlyEdit(QWidget* parent, int id) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::number(id));
  edit->setReadOnly(true);
  edit->setFocusPolicy(Qt::ClickFocus);
  return edit;
}

}  // namespace

StatisticDlg::StatisticDlg(QWidget* parent, TUserServices& services, const Model& model)
    : THelpDialog(parent, services, HelpTopic), TheModel(model),
      NumberOfIntervals(InitialIntervals(model.vectorCount())), Variables(new QListWidget(this)),
      Minimum(ReadOnlyEdit(this, IdMinimum)), Maximum(ReadOnlyEdit(this, IdMaximum)), Mean(ReadOnlyEdit(this, IdMean)),
      Deviation(ReadOnlyEdit(this, IdDeviation)), Missing(ReadOnlyEdit(this, IdMissing)),
      IntervalsEdit(new QLineEdit(this)), IntervalsValidator(new TIntValidator(3, 50, this)),
      ChartView(new TChartWindow(Bars, services, this)) {
  setWindowTitle(QStringLiteral("Simple statistical characteristics"));

  Variables->setObjectName(QString::number(IdVariables));
  for (int v = 0; v < model.variableCount(); ++v)
    Variables->addItem(QString::fromStdString(model.variable(v).name));

  IntervalsEdit->setObjectName(QString::number(IdIntervals));
  IntervalsEdit->setMaxLength(2);
  IntervalsEdit->setValidator(IntervalsValidator);
  IntervalsEdit->setText(IntervalsValidator->Text(NumberOfIntervals));
  IntervalsEdit->installEventFilter(this);

  ChartView->setObjectName(QString::number(IdChart));
  ChartView->setMinimumSize(420, 240);
  // The labels grow with the chart: a twelfth of its height. As much is kept free around the plot,
  // so that the labels at the ends of the axes, centred on their ticks, stay inside the chart.
  ChartView->Prepare = [this](Chart&, const TCanvas&) {
    const int height = (Bars.Bottom - Bars.Top) / 12;
    Bars.XAxis.LabelFont.Height = height;
    Bars.YAxis.LabelFont.Height = height;
    Bars.Margin = height;
  };

  auto* figures = new QGridLayout;
  const std::pair<const char*, QLineEdit*> rows[] = {
      {"Min.:", Minimum},
      {"Max.:", Maximum},
      {"Mean.:", Mean},
      {"Std. dev.:", Deviation},
      {"missing\nvalues:", Missing},
      {"Number\nof intervals:", IntervalsEdit},
  };
  int row = 0;
  for (const auto& [caption, edit] : rows) {
    auto* label = new QLabel(QString::fromLatin1(caption), this);
    label->setBuddy(edit);
    figures->addWidget(label, row / 2, (row % 2) * 2);
    figures->addWidget(edit, row / 2, (row % 2) * 2 + 1);
    ++row;
  }
  figures->setColumnStretch(1, 1);
  figures->setColumnStretch(3, 1);

  auto* top = new QHBoxLayout;
  Variables->setMaximumWidth(180);
  Variables->setMinimumHeight(110);
  top->addWidget(Variables);
  top->addLayout(figures, 1);

  auto* chartRow = new QHBoxLayout;
  auto* chartLabel = new QLabel(QStringLiteral("Frequncy\nchart"), this);
  chartLabel->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  chartRow->addWidget(chartLabel);
  chartRow->addWidget(ChartView, 1);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(chartRow, 1);
  layout->addLayout(CreateStandardButtons());

  connect(Variables, &QListWidget::currentRowChanged, this, &StatisticDlg::Compute);
  if (Variables->count() > 0)
    Variables->setCurrentRow(0);  // computes
  else
    Compute();
}

int StatisticDlg::InitialIntervals(int vectorCount) { return std::clamp(vectorCount / 5, 3, 50); }

void StatisticDlg::Compute() {
  const int v = Variables->currentRow() + 1;
  double minimum = std::numeric_limits<float>::max();
  double maximum = -std::numeric_limits<float>::max();
  double sum = 0;
  std::vector<double> values;
  if (v >= 1)
    for (int row = 1; row <= TheModel.vectorCount(); ++row) {
      const float value = TheModel.getValue(row, v);
      if (isMissing(value))
        continue;
      values.push_back(value);
      sum += value;
      minimum = std::min<double>(minimum, value);
      maximum = std::max<double>(maximum, value);
    }
  const int count = static_cast<int>(values.size());

  Bars.ClearSeries();
  Bars.XAxis.TickTexts.clear();
  IntervalCounts.clear();
  const int missing = TheModel.vectorCount() - count;
  if (count < 2) {
    Services().MessageBox(
        {.Text = "There is not enough data to calculate the statistic!", .Caption = "ERROR", .Icon = TMsgIcon::None});
    ShowFigures(NoFigure, NoFigure, NoFigure, NoFigure, missing);
    ChartView->update();
    return;
  }

  const int k = NumberOfIntervals;
  const double mean = sum / count;
  double squares = 0;
  IntervalCounts.assign(static_cast<std::size_t>(k), 0);
  for (double x : values) {
    // All values equal: no width to divide by, and all of them belong to the first interval.
    int interval = 0;
    if (maximum > minimum)
      interval = static_cast<int>(std::min<double>(std::trunc((x - minimum) / (maximum - minimum) * k), k - 1));
    ++IntervalCounts[static_cast<std::size_t>(interval)];
    squares += (x - mean) * (x - mean);
  }
  const double deviation = std::sqrt(squares / (count - 1));

  auto series = std::make_unique<DSeries>(k);
  for (int c : IntervalCounts)
    series->Add(static_cast<float>(c));
  series->Brush.Color = TNamedColor::LtGreen();
  Bars.AddSeries(std::move(series));
  // Each bar stands for an interval of the values: the axis names its middle, not its number.
  for (int i = 0; i < k; ++i)
    Bars.XAxis.TickTexts.push_back(
        QString::fromStdString(TCNumber::Format("%g", minimum + (i + 0.5) * (maximum - minimum) / k)));
  // Counts: the axis runs from 0 to one above the largest count, in whole steps.
  Bars.ComputeScales();
  AxisScale& y = Bars.YAxis.Scale;
  const int largest = *std::max_element(IntervalCounts.begin(), IntervalCounts.end());
  y.DataMin = 0;
  y.DataMax = largest + 1;
  y.Step = std::max(1.0, NiceStep(y, 4));
  y.AxisMin = 0;
  y.AxisMax = largest + 1;
  y.Origin = 0;
  Bars.YAxis.LabelFormat = QStringLiteral("%1.0lf");
  Bars.FixedScales = 1;

  ShowFigures(minimum, maximum, mean, deviation, missing);
  ChartView->update();
}

void StatisticDlg::ShowFigures(double minimum, double maximum, double mean, double deviation, int missing) {
  Minimum->setText(Figure(minimum));
  Maximum->setText(Figure(maximum));
  Mean->setText(Figure(mean));
  Deviation->setText(Figure(deviation));
  Missing->setText(QString::number(missing));
}

void StatisticDlg::ApplyIntervals() {
  const QString text = IntervalsEdit->text();
  if (!IntervalsValidator->IsValid(text)) {
    IntervalsEdit->setText(IntervalsValidator->Text(NumberOfIntervals));
    Services().MessageBox(IntervalsValidator->ErrorMessage());
    return;
  }
  const int intervals = IntervalsValidator->Value(text);
  IntervalsEdit->setText(IntervalsValidator->Text(intervals));
  // The same number again changes nothing (and repeats no message about missing data).
  if (intervals == NumberOfIntervals)
    return;
  NumberOfIntervals = intervals;
  Compute();
}

bool StatisticDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == IntervalsEdit) {
    if (event->type() == QEvent::FocusOut) {
      // Leaving the edit takes its number; another window or a menu coming up does not.
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        ApplyIntervals();
    } else if (event->type() == QEvent::KeyPress) {
      // Enter takes the new number here rather than closing the dialog.
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        ApplyIntervals();
        return true;
      }
    }
  }
  return THelpDialog::eventFilter(watched, event);
}
