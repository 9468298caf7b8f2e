/*
 * Feeds small models to the statistics dialog and checks its figures, interval counts, bar chart
 * and messages. Fill makes a model from columns of numbers, Figures reads the five result fields
 * in a fixed order, and EnterIntervals imitates a user who types an interval count and leaves the
 * field. The dialog computes the first variable during construction, so a message expected from
 * that has to be scripted before the dialog is created. Later selections and edits recompute at
 * once, and the tests read the results directly after them.
 */
#include <QFile>
#include <QFocusEvent>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <vector>

#include "DSeries.h"
#include "QtTestSupport.h"
#include "StatisticDlg.h"
#include "TChartWindow.h"
#include "TNamedColor.h"
#include "TRecordingCanvas.h"
#include "engine/MissingValue.h"
#include "engine/Model.h"

using namespace qttest;

namespace {

constexpr float M = MISSING_VALUE;

// A model of the given columns, one variable per column, named after its position.
void Fill(Model& model, const std::vector<std::vector<float>>& columns) {
  // Variables have to be appended before the rows, since each row holds one value per variable in
  // the same order.
  for (std::size_t v = 0; v < columns.size(); ++v) {
    std::string name = "X";
    name += std::to_string(v + 1);
    model.appendVariable(new Parameter(name, Parameter::Input, 0, 0));
  }
  // The first column sets the number of rows. There must be at least one column, and the others
  // must be no shorter than the first, because column[r] is not range-checked.
  for (std::size_t r = 0; r < columns.front().size(); ++r) {
    auto row = std::make_unique<ModelVector>();
    for (const auto& column : columns)
      row->append(column[r]);
    model.appendRow(std::move(row));
  }
}

// The whole numbers 1 to n, evenly spread so that the expected count of each interval is easy to
// work out; n = 0 gives an empty column.
std::vector<float> Counting(int n) {
  std::vector<float> values;
  for (int i = 1; i <= n; ++i)
    values.push_back(static_cast<float>(i));
  return values;
}

// The order is minimum, maximum, mean, deviation, missing count, and the expected lists in the
// tests follow it.
QStringList Figures(QWidget& dialog) {
  QStringList figures;
  for (int id : {StatisticDlg::IdMinimum, StatisticDlg::IdMaximum, StatisticDlg::IdMean, StatisticDlg::IdDeviation,
                 StatisticDlg::IdMissing})
    figures << Text(dialog, id);
  return figures;
}

const ScriptedUserServices::ExpectedMessage NotEnoughData{
    .Text = "There is not enough data to calculate the statistic!", .Caption = "ERROR", .Icon = TMsgIcon::None};

// The intervals edit given a text and left, as the user would by tabbing on.
void EnterIntervals(StatisticDlg& dialog, const QString& text) {
  auto* edit = Edit(dialog, StatisticDlg::IdIntervals);
  edit->setText(text);
  // Setting the text does not end the edit. QLineEdit signals the end of editing when it loses
  // focus by tabbing, so the event is sent by hand, which also works while the dialog is not
  // shown. sendEvent returns after the event is handled, so a local event object is enough.
  QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(edit, &leave);
}

}  // namespace

// Test data columns store their values by meta-type, so both vector types are declared here, at
// global scope and ahead of their use in addColumn and QFETCH.
Q_DECLARE_METATYPE(std::vector<float>)
Q_DECLARE_METATYPE(std::vector<int>)

class StatisticDlgTest : public QObject {
  Q_OBJECT

private slots:
  void opensOnTheFirstVariable() {
    ScriptedUserServices services(QtFailure());
    Model model;
    Fill(model, {{1, 2, 3}, {4, 5, 6}});
    StatisticDlg dialog(nullptr, services, model);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Simple statistical characteristics"));
    QCOMPARE(dialog.HelpContext(), quint32(5045));
    auto* list = Child<QListWidget>(dialog, StatisticDlg::IdVariables);
    QVERIFY(list);
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->item(1)->text(), QStringLiteral("X2"));
    QCOMPARE(list->currentRow(), 0);
    // Deviation divides by n - 1: the squares for 1, 2, 3 add up to 2, and 2 / 2 gives 1.
    QCOMPARE(Figures(dialog), QStringList({"1", "3", "2", "1", "0"}));
    QVERIFY(dialog.findChild<TChartWindow*>(QString::number(StatisticDlg::IdChart)));
    for (int id : {THelpDialog::IdOk, THelpDialog::IdCancel, THelpDialog::IdHelp})
      QVERIFY(dialog.findChild<QPushButton*>(QString::number(id)));
  }

  void intervalsFromTheNumberOfModelVectors() {
    // These values agree with n / 5 in whole numbers held between 3 and 50: 12 / 5 = 2 is raised
    // to 3, 249 / 5 = 49 stays, and 400 / 5 = 80 is lowered to 50.
    QCOMPARE(StatisticDlg::InitialIntervals(0), 3);
    QCOMPARE(StatisticDlg::InitialIntervals(12), 3);
    QCOMPARE(StatisticDlg::InitialIntervals(20), 4);
    QCOMPARE(StatisticDlg::InitialIntervals(249), 49);
    QCOMPARE(StatisticDlg::InitialIntervals(400), 50);
    // One n at the lower limit and one at the upper, to see that the dialog opens with that count
    // both in its field and in its result.
    for (int n : {12, 400}) {
      ScriptedUserServices services(QtFailure());
      Model model;
      Fill(model, {Counting(n)});
      StatisticDlg dialog(nullptr, services, model);
      QCOMPARE(Text(dialog, StatisticDlg::IdIntervals), QString::number(StatisticDlg::InitialIntervals(n)));
      QCOMPARE(int(dialog.Counts().size()), StatisticDlg::InitialIntervals(n));
    }
  }

  void figuresAndCounts_data() {
    QTest::addColumn<std::vector<float>>("values");
    QTest::addColumn<QStringList>("figures");
    QTest::addColumn<std::vector<int>>("counts");
    QTest::addColumn<bool>("notEnough");
    // Three intervals of width (4 - 1) / 3 = 1 start at 1, 2 and 3. The maximum 4 lies on the
    // upper edge and is counted in the last interval, hence 1, 1, 2. The deviation is sqrt(5 / 3)
    // = 1.29099.
    QTest::newRow("one to four") << std::vector<float>{1, 2, 3, 4}
                                 << QStringList{"1", "4", "2.5", "1.29099", "0"} << std::vector<int>{1, 1, 2}
                                 << false;
    QTest::newRow("missing values skipped") << std::vector<float>{4, M, 1, 3, M, 2}
                                            << QStringList{"1", "4", "2.5", "1.29099", "2"}
                                            << std::vector<int>{1, 1, 2} << false;
    // No width to divide by: all values in the first interval.
    QTest::newRow("constant") << std::vector<float>{5, 5, M, 5} << QStringList{"5", "5", "5", "0", "1"}
                              << std::vector<int>{3, 0, 0} << false;
    // One present value is too few for a deviation, so the first four figures read -999.99 and
    // there are no counts; the number of missing values is still reported.
    QTest::newRow("single value") << std::vector<float>{M, 7, M, M}
                                  << QStringList{"-999.99", "-999.99", "-999.99", "-999.99", "3"} << std::vector<int>{}
                                  << true;
    QTest::newRow("all missing") << std::vector<float>{M, M, M}
                                 << QStringList{"-999.99", "-999.99", "-999.99", "-999.99", "3"} << std::vector<int>{}
                                 << true;
    // Large equal values must give a deviation of exactly 0, with no rounding remainder that would
    // spread them over the intervals.
    QTest::newRow("far from zero") << std::vector<float>{1e10f, 1e10f, 1e10f}
                                   << QStringList{"1e+10", "1e+10", "1e+10", "0", "0"}
                                   << std::vector<int>{3, 0, 0} << false;
    // Six significant digits: small values no longer read 0.00.
    QTest::newRow("small") << std::vector<float>{1.23e-5f, 2.5e-5f, 4e-5f}
                           << QStringList{"1.23e-05", "4e-05", "2.57667e-05", "1.38659e-05", "0"}
                           << std::vector<int>{1, 1, 1} << false;
    QTest::newRow("large") << std::vector<float>{1e9f, 2e9f, 1.5e9f}
                           << QStringList{"1e+09", "2e+09", "1.5e+09", "5e+08", "0"} << std::vector<int>{1, 1, 1}
                           << false;
  }

  void figuresAndCounts() {
    QFETCH(std::vector<float>, values);
    QFETCH(QStringList, figures);
    QFETCH(std::vector<int>, counts);
    QFETCH(bool, notEnough);
    ScriptedUserServices services(QtFailure());
    // Scripted ahead of the dialog, whose constructor already computes the statistic and reports
    // too little data.
    if (notEnough)
      services.ExpectMessage(NotEnoughData);
    Model model;
    Fill(model, {values});
    StatisticDlg dialog(nullptr, services, model);
    QCOMPARE(Figures(dialog), figures);
    QCOMPARE(dialog.Counts(), counts);
    // The chart shows the counts, or nothing.
    const auto& series = dialog.FrequencyChart().Series();
    // With too little data the chart has no series at all, rather than one without bars.
    QCOMPARE(int(series.size()), counts.empty() ? 0 : 1);
    for (std::size_t i = 0; i < counts.size(); ++i)
      QCOMPARE(series.front()->Value(int(i)), float(counts[i]));
    services.VerifyDone();
  }

  void countAxisCountsInWholeNumbers() {
    // Counts of 1 and 2: the axis runs from 0 to 3 and labels every whole count once. The bars
    // are named by the middles of their intervals.
    ScriptedUserServices services(QtFailure());
    Model model;
    Fill(model, {{1, 2, 3, 4}});
    StatisticDlg dialog(nullptr, services, model);
    BarChart2D& chart = dialog.FrequencyChart();
    chart.Left = 0;
    chart.Top = 0;
    chart.Right = 400;
    chart.Bottom = 240;
    TRecordingCanvas canvas;
    chart.Draw(canvas);
    QCOMPARE(chart.YAxis.Scale.AxisMin, 0.0);
    QCOMPARE(chart.YAxis.Scale.AxisMax, 3.0);
    QCOMPARE(chart.YAxis.Scale.Step, 1.0);
    // The first three texts are the interval middles, for example 1 + 1 / 2 = 1.5; the other four
    // are the count axis.
    QCOMPARE(canvas.Texts(), (std::vector<std::string>{"1.5", "2.5", "3.5", "0", "1", "2", "3"}));
    QCOMPARE(int(canvas.CallsOf(TRecordingCanvas::Call::Kind::Rectangle).size()), 1 + 3);
  }

  void intervalCountIsRefusedOrTaken() {
    ScriptedUserServices services(QtFailure());
    Model model;
    Fill(model, {Counting(12)});
    StatisticDlg dialog(nullptr, services, model);
    // The width is 11 / 3, about 3.67, so the intervals end near 4.67, 8.33 and 12 and take four
    // numbers each.
    QCOMPARE(dialog.Counts(), (std::vector<int>{4, 4, 4}));

    // One entry above the range, one below and one that is no number. A refused entry puts the old
    // count back in the field and leaves the result as it was.
    for (const char* refused : {"60", "2", ""}) {
      services.ExpectMessage({.Text = "Value is out of range:\n\tMin: 3\n\tMax: 50 !", .Caption = "Error"});
      EnterIntervals(dialog, QString::fromLatin1(refused));
      QCOMPARE(Text(dialog, StatisticDlg::IdIntervals), QStringLiteral("3"));
      QCOMPARE(dialog.Intervals(), 3);
      QCOMPARE(dialog.Counts(), (std::vector<int>{4, 4, 4}));
    }

    EnterIntervals(dialog, QStringLiteral("4"));
    QCOMPARE(dialog.Intervals(), 4);
    QCOMPARE(dialog.Counts(), (std::vector<int>{3, 3, 3, 3}));

    // Enter takes the number too, and keeps the dialog open.
    auto* edit = Edit(dialog, StatisticDlg::IdIntervals);
    edit->setText(QStringLiteral("6"));
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(dialog.Counts(), (std::vector<int>{2, 2, 2, 2, 2, 2}));
    // Return in a line edit could otherwise reach the dialog's default button and accept it, which
    // would make the result 1.
    QCOMPARE(dialog.result(), 0);
    services.VerifyDone();
  }

  void recomputesForTheChosenVariable() {
    ScriptedUserServices services(QtFailure());
    Model model;
    Fill(model, {{1, 2, 3, 4}, {10, M, 30, M}, {M, M, M, 8}});
    StatisticDlg dialog(nullptr, services, model);
    auto* list = Child<QListWidget>(dialog, StatisticDlg::IdVariables);
    list->setCurrentRow(1);
    // Two values remain, 10 and 30: the deviation is sqrt((100 + 100) / 1) = 14.1421, and with a
    // width of 6.67 the middle interval stays empty.
    QCOMPARE(Figures(dialog), QStringList({"10", "30", "20", "14.1421", "2"}));
    QCOMPARE(dialog.Counts(), (std::vector<int>{1, 0, 1}));
    // The third variable has a single present value, so choosing it brings the message; the script
    // must know of it before the row changes.
    services.ExpectMessage(NotEnoughData);
    list->setCurrentRow(2);
    QCOMPARE(Figures(dialog), QStringList({"-999.99", "-999.99", "-999.99", "-999.99", "3"}));
    QVERIFY(dialog.FrequencyChart().Series().empty());
    services.VerifyDone();
  }

  void chartIsDrawnAndSaved() {
    ScriptedUserServices services(QtFailure());
    Model model;
    Fill(model, {{1, 2, 3, 4, 4, 4}});
    StatisticDlg dialog(nullptr, services, model);
    dialog.resize(640, 480);
    const QImage image = dialog.grab().toImage();
    TChartWindow* window = dialog.ChartWindow();
    // The grabbed image covers the whole dialog, so the chart's corner is mapped to dialog
    // coordinates before its pixels are searched.
    const QRect area(window->mapTo(&dialog, QPoint(0, 0)), window->size());
    int green = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x)
        green += image.pixelColor(x, y) == TNamedColor::LtGreen();
    // The bars are recognised by their exact colour; the threshold keeps a few stray pixels from
    // passing as a drawn chart.
    QVERIFY(green > 100);
    QCOMPARE(dialog.FrequencyChart().XAxis.LabelFont.Height, window->height() / 12);

    QTemporaryDir folder;
    const std::string svg = folder.filePath(QStringLiteral("counts.svg")).toStdString();
    services.ExpectFile(TFileChoice{svg, 1}, TFileDialogMode::Save);
    window->SaveChartAs();
    QFile file(QString::fromStdString(svg));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("<svg"));

    // The parent folders do not exist, so writing fails and the message has to give the path and
    // the system's reason.
    const std::string nowhere = folder.filePath(QStringLiteral("no/such/folder/counts.png")).toStdString();
    services.ExpectFile(TFileChoice{nowhere, 0})
        .ExpectMessage({.Text = "The file could not be written:\n" + nowhere +
                                "\n\nThe chart was not saved; a previous version of the file is unchanged.\n"
                                "No such file or directory",
                        .Caption = "ERROR",
                        .Icon = TMsgIcon::Stop});
    window->SaveChartAs();
    // No file is chosen, as when the user cancels: nothing is written and no message is scripted.
    services.ExpectFile(std::nullopt);
    window->SaveChartAs();
    services.VerifyDone();
  }
};

QTEST_MAIN(StatisticDlgTest)
#include "StatisticDlgTest.moc"
