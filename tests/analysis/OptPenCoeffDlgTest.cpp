/*
 * Drives the dialog that searches for the best penalty coefficient, together with the report it
 * shows while searching. Most tests build a one-input model with Line, set the dialog's fields,
 * run Search and look at Result, the result field and the scripted messages; one compares the
 * outcome with the same search run directly on an equal model. Others cover cancelling, the share
 * of vectors evaluated and that the model's own error estimation stays untouched. The settings
 * file and the dialog's random generator are shared between dialogs, so the file is removed before
 * each test and the generator is seeded where the draw matters.
 */
#include <QApplication>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <filesystem>
#include <functional>
#include <random>

#include "AnalysisTestSupport.h"
#include "OptPenCoefReportDlg.h"
#include "OptPenCoeffDlg.h"
#include "PenaltyCurveChart2D.h"
#include "TDoubleValidator.h"
#include "TGauge.h"
#include "THelpWindow.h"
#include "TProfile.h"
#include "engine/PenaltySearchReport.h"

using namespace analysistest;

namespace {

// `count` model vectors on a line, input i * spacing, output `output(i)`, taken as normalized.
void Line(EcaModel& model, int count, float spacing, const std::function<float(int)>& output,
          int method = EcaModel::Static) {
  // Fill is given no rows here: it only creates the two variables, which must exist before the
  // computed rows are appended.
  Fill(model, {"x", "y"}, {In, Out}, {});
  for (int i = 0; i < count; ++i)
    model.appendRow(Row({float(i) * spacing, output(i)}));
  model.setNormalized(true);
  model.setPenaltyMethod(method);
}

// A sine under noise, on model vectors 0.1 apart: a narrow kernel follows the noise, a wide one
// blurs the sine, and the best coefficient lies between. The noise repeats every 100 vectors.
float Wave(int i) {
  // The noise is made once, at the first call, so two models built from Wave hold the same data.
  // The C++ standard fixes the output of mt19937 for a given seed, and taking it directly avoids
  // the distributions, whose results vary between libraries. A draw ending in 250 gives 0.25 - 0.5
  // = -0.25.
  static const std::vector<float> noise = [] {
    std::mt19937 generator(3);
    std::vector<float> values(100);
    for (float& value : values)
      value = float(generator() % 1000) / 1000 - 0.5f;
    return values;
  }();
  // The index wraps at the size of the table: vector 105 takes noise[5], while the sine goes on
  // with i.
  return std::sin(3 * (float(i) * 0.1f)) + noise[static_cast<std::size_t>(i) % noise.size()];
}

// Services that take whatever message comes, for searches whose outcome does not matter.
ScriptedUserServices::Report Lenient() {
  return [](const std::string&) {};
}

// What the user sees in the report while a search runs, gathered from the report's own paints.
class ReportWatch : public QObject {
public:
  // The filter sits on the application because the report does not exist yet when the watch is set
  // up; Search creates it and removes it again before returning.
  explicit ReportWatch(QWidget& searchDialog) : Dialog(searchDialog) { qApp->installEventFilter(this); }
  ~ReportWatch() override { qApp->removeEventFilter(this); }

  QStringList Lines;          // "iteration lower upper result" at each paint of the fields
  std::vector<int> Gauge;     // the gauge's value at each of its paints
  bool DialogWasEnabled = false;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Each path returns false, so the watch only looks on and the widgets still receive their
    // events.
    if (event->type() != QEvent::Paint)
      return false;
    if (auto* report = qobject_cast<OptPenCoefReportDlg*>(watched)) {
      QStringList fields;
      for (int id : {OptPenCoefReportDlg::IdIteration, OptPenCoefReportDlg::IdLower, OptPenCoefReportDlg::IdUpper,
                     OptPenCoefReportDlg::IdResult})
        fields << Text(*report, id);
      // The iteration field is empty until the first progress arrives, and a repaint without new
      // values repeats the last line; both are left out.
      if (!fields.front().isEmpty() && (Lines.isEmpty() || Lines.back() != fields.join(' ')))
        Lines << fields.join(' ');
      // The flag stays true once one of the three buttons was enabled during any paint of the
      // report, so a single lapse is enough to fail the test.
      for (int id : {int(OptPenCoeffDlg::IdSearch), int(THelpDialog::IdOk), int(THelpDialog::IdCancel)})
        DialogWasEnabled = DialogWasEnabled || Child<QPushButton>(Dialog, id)->isEnabled();
    } else if (auto* gauge = qobject_cast<TGauge*>(watched); gauge && qobject_cast<OptPenCoefReportDlg*>(gauge->window())) {
      Gauge.push_back(gauge->Value());
    }
    return false;
  }

private:
  QWidget& Dialog;
};

// One way for a search to fail: Make fills the model, Lower and Upper are typed into the dialog,
// Text is the message it must show, and Name identifies the case when a check fails.
struct Failure {
  const char* Name;
  std::function<void(EcaModel&)> Make;
  double Lower;
  double Upper;
  const char* Text;
};

}  // namespace

class OptPenCoeffDlgTest : public QObject {
  Q_OBJECT

  QTemporaryDir Settings;

  // The path is worked out anew at each call, so it must not be asked for before initTestCase has
  // set XDG_CONFIG_HOME. That variable keeps the test's settings in the temporary directory and
  // away from the user's own.
  std::filesystem::path SettingsFile() const { return TProfile("orvex.ini").Path(); }

private slots:
  void initTestCase() {
    QVERIFY(Settings.isValid());
    qputenv("XDG_CONFIG_HOME", Settings.path().toLocal8Bit());
  }
  // Removing a file that does not exist is no error, so this also works before the first test.
  void init() { std::filesystem::remove(SettingsFile()); }

  void firstUseShowsTheDefaults() {
    ScriptedUserServices services(QtFailure());
    EcaModel model;
    OptPenCoeffDlg dialog(nullptr, services, model);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Penalty coefficient optimization ..."));
    QCOMPARE(dialog.HelpContext(), quint32(OptPenCoeffDlg::HelpTopic));
    QVERIFY(THelpWindow::TopicFile(OptPenCoeffDlg::HelpTopic).endsWith(QStringLiteral("/5011.html")));
    // The fields are read back as numbers, so these checks do not depend on how many digits the
    // dialog writes.
    const TDoubleValidator reader(0, 0, -1);
    QCOMPARE(reader.Value(Text(dialog, OptPenCoeffDlg::IdLower)), 0.01);
    QCOMPARE(reader.Value(Text(dialog, OptPenCoeffDlg::IdUpper)), 5.0);
    QCOMPARE(reader.Value(Text(dialog, OptPenCoeffDlg::IdPrecision)), 0.01);
    QCOMPARE(Text(dialog, OptPenCoeffDlg::IdPercent), QStringLiteral("50"));
    QVERIFY(Child<QRadioButton>(dialog, OptPenCoeffDlg::IdSubModel)->isChecked());
    QVERIFY(!Child<QRadioButton>(dialog, OptPenCoeffDlg::IdFullModel)->isChecked());
    QVERIFY(Text(dialog, OptPenCoeffDlg::IdResult).isEmpty());
    QVERIFY(Edit(dialog, OptPenCoeffDlg::IdResult)->isReadOnly());
    QVERIFY(!dialog.Result());
  }

  void searchShowsItsIterationsAndTheResult() {
    ScriptedUserServices services(QtFailure());
    EcaModel model;
    Line(model, 20, 0.1f, Wave);
    OptPenCoeffDlg dialog(nullptr, services, model);
    Child<QRadioButton>(dialog, OptPenCoeffDlg::IdFullModel)->setChecked(true);
    ReportWatch watch(dialog);
    Press(dialog, OptPenCoeffDlg::IdSearch);

    // The same search run directly.
    EcaModel same;
    Line(same, 20, 0.1f, Wave);
    std::mt19937 generator(1);
    PenaltySearchReport expected;
    double optimum = 0;
    // The bounds and the precision repeat the dialog's defaults, which apply because init removed
    // the settings file; 100 percent matches the full model chosen above. A change of the defaults
    // has to be made here as well.
    QCOMPARE(same.OptimizePenalty(0.01, 5, 0.01, 100, optimum, generator, &expected), int(EcaModel::OptimumFound));
    QVERIFY(dialog.Result());
    QCOMPARE(*dialog.Result(), optimum);
    QCOMPARE(Text(dialog, OptPenCoeffDlg::IdResult), QString::asprintf("%lf", optimum));

    // The report followed the search, which ran on its own thread; whatever it showed last is the
    // last iteration, and its curve holds every evaluation, the best one marked.
    QCOMPARE(dialog.LastSearch().iteration, expected.iteration);
    // The sizes are compared first: a mismatch leaves the test here, before the loop could read
    // past the shorter list.
    QCOMPARE(dialog.LastSearch().evaluations.size(), expected.evaluations.size());
    for (std::size_t i = 0; i < expected.evaluations.size(); ++i) {
      QCOMPARE(dialog.LastSearch().evaluations[i].coefficient, expected.evaluations[i].coefficient);
      QCOMPARE(dialog.LastSearch().evaluations[i].rms, expected.evaluations[i].rms);
    }
    QVERIFY(!watch.DialogWasEnabled);
    // Afterwards the report is gone and the dialog usable again.
    QVERIFY(dialog.findChildren<OptPenCoefReportDlg*>().isEmpty());
    QVERIFY(Child<QPushButton>(dialog, OptPenCoeffDlg::IdSearch)->isEnabled());
    // Depth 0 shows that the wait cursor was released as often as it was set.
    QCOMPARE(services.WaitCursorDepth(), 0);
  }

  void cancelStopsTheSearchAndKeepsTheResult() {
    ScriptedUserServices services(QtFailure());
    EcaModel model;
    // 6000 vectors and a precision of 0.000001 keep the search busy long enough for the timer
    // below to catch it. With a small model it could finish first, and pressed would stay false.
    Line(model, 6000, 0.1f, Wave);
    OptPenCoeffDlg dialog(nullptr, services, model);
    Child<QRadioButton>(dialog, OptPenCoeffDlg::IdFullModel)->setChecked(true);
    SetText(dialog, OptPenCoeffDlg::IdPrecision, QStringLiteral("0.000001"));
    bool pressed = false;
    auto* poll = new QTimer(&dialog);
    // Search does not return until the search has ended, so the key has to come from a timer that
    // fires meanwhile. It polls because the report first has to be created, become visible and
    // have its Cancel button enabled.
    connect(poll, &QTimer::timeout, [&] {
      for (auto* report : dialog.findChildren<OptPenCoefReportDlg*>())
        if (report->isVisible() && report->CancelButton()->isEnabled()) {
          // Stopping the timer first makes sure that Escape is sent only once.
          poll->stop();
          // Escape asks as the button does.
          QTest::keyClick(report, Qt::Key_Escape);
          // The button turning disabled is the sign that the report took the request.
          pressed = !report->CancelButton()->isEnabled();
        }
    });
    poll->start(1);
    dialog.Search();
    QVERIFY(pressed);
    // Stopped before its end: no result, no message, the field as it was.
    QVERIFY(!dialog.Result());
    QVERIFY(Text(dialog, OptPenCoeffDlg::IdResult).isEmpty());
    QVERIFY(Child<QPushButton>(dialog, OptPenCoeffDlg::IdSearch)->isEnabled());
    QCOMPARE(model.localErrorSwitch(), 0);
  }

  void reportShowsEachNewIterationOnce() {
    ScriptedUserServices services(QtFailure());
    OptPenCoefReportDlg report(nullptr, services);
    QCOMPARE(report.windowTitle(), QStringLiteral("Iteration report ..."));
    QCOMPARE(report.Gauge()->Text(), QString());
    QCOMPARE(report.Gauge()->LedSpacing(), 4);
    PenaltySearchReport record;
    record.iteration = 3;
    record.lower = 0.5;
    record.upper = 1.25;
    record.result = 0.75;
    report.ShowProgress(record, 40);
    QCOMPARE(Text(report, OptPenCoefReportDlg::IdIteration), QStringLiteral("3"));
    QCOMPARE(Text(report, OptPenCoefReportDlg::IdLower), QStringLiteral("0.500000"));
    QCOMPARE(Text(report, OptPenCoefReportDlg::IdUpper), QStringLiteral("1.250000"));
    QCOMPARE(Text(report, OptPenCoefReportDlg::IdResult), QStringLiteral("0.750000"));
    QCOMPARE(report.Gauge()->Value(), 40);
    // Within an iteration only the gauge moves, even where the record changed meanwhile.
    record.lower = 0.6;
    // The iteration is still 3, so the new lower bound 0.6 must not appear yet; it shows once the
    // iteration becomes 4.
    report.ShowProgress(record, 70);
    QCOMPARE(Text(report, OptPenCoefReportDlg::IdLower), QStringLiteral("0.500000"));
    QCOMPARE(report.Gauge()->Value(), 70);
    record.iteration = 4;
    report.ShowProgress(record, 5);
    QCOMPARE(Text(report, OptPenCoefReportDlg::IdLower), QStringLiteral("0.600000"));
    QCOMPARE(report.ShownIteration(), 4);

    // The curve joins the evaluations in the order of the coefficient and marks the best.
    record.evaluations = {{0.5, 0.3, 0}, {1.25, 0.2, 0}, {0.75, -1, 3}, {0.9, 0.25, 0}};
    // The iteration stays at 4, yet the curve must take the new evaluations: unlike the fields, it
    // does not wait for the next iteration.
    report.ShowProgress(record, 10);
    const std::vector<std::pair<double, double>> points{{0.5, 0.3}, {0.9, 0.25}, {1.25, 0.2}};
    // Of the four evaluations the one at 0.75, with rms -1 and a code of 3, is left out. The
    // others are sorted by coefficient, so the lowest rms, 0.2 at 1.25, has index 2, counted in
    // the sorted points and not in the record.
    QCOMPARE(report.Curve().Points(), points);
    QCOMPARE(report.Curve().BestIndex(), 2);
  }

  void failuresShowTheirTexts() {
    const Failure failures[] = {
        // The dynamic method over model vectors that all share their inputs: kernel width 0 everywhere.
        {"evaluation failed",
         [](EcaModel& model) { Line(model, 10, 0, [](int i) { return float(i); }, EcaModel::Dynamic); }, 0.01, 5,
         "The range may be too narrow.\nTry to specify larger upper bound!"},
        // A smooth function: the narrower the kernel the better.
        {"optimum below the lower bound",
         [](EcaModel& model) { Line(model, 30, 0.1f, [](int i) { return std::sin(float(i) * 0.2f); }); }, 0.05, 2,
         "The optimum has not been found!\nSpecify smaller lower bound or increase precision!"},
        // Outputs unrelated to the inputs: the wider the kernel the better.
        {"optimum above the upper bound",
         [](EcaModel& model) { Line(model, 30, 0.1f, [](int i) { return float((i * 7919) % 13) / 13; }); }, 0.05, 2,
         "The optimum has not been found!\nSpecify larger upper bound or increase precision!"},
    };
    // Services, model and dialog are made anew for each case, so no message or result carries over
    // to the next.
    for (const Failure& failure : failures) {
      ScriptedUserServices services(QtFailure());
      EcaModel model;
      failure.Make(model);
      OptPenCoeffDlg dialog(nullptr, services, model);
      // The full model keeps the random choice of vectors out of the outcome, which must be the
      // same failure each time.
      Child<QRadioButton>(dialog, OptPenCoeffDlg::IdFullModel)->setChecked(true);
      SetText(dialog, OptPenCoeffDlg::IdLower, QString::number(failure.Lower));
      SetText(dialog, OptPenCoeffDlg::IdUpper, QString::number(failure.Upper));
      services.ExpectMessage({.Text = failure.Text, .Caption = "ERROR", .Icon = TMsgIcon::Stop});
      dialog.Search();
      // AllUsed proves that the message did appear; without it a search that ended silently would
      // pass this point.
      QVERIFY2(services.AllUsed(), failure.Name);
      QCOMPARE(Text(dialog, OptPenCoeffDlg::IdResult), QStringLiteral("Error"));
      QVERIFY2(!dialog.Result(), failure.Name);
    }
  }

  void aFailureAfterASuccessHandsBackNothing() {
    ScriptedUserServices services(QtFailure());
    EcaModel model;
    Line(model, 20, 0.1f, Wave);
    OptPenCoeffDlg dialog(nullptr, services, model);
    Child<QRadioButton>(dialog, OptPenCoeffDlg::IdFullModel)->setChecked(true);
    dialog.Search();
    QVERIFY(dialog.Result());
    // The lower bound is still 0.01, so the range is now 0.01 to 0.02 and the best coefficient
    // lies above it. The value found before must be dropped, or a caller would take it for the
    // outcome of this search.
    SetText(dialog, OptPenCoeffDlg::IdUpper, QStringLiteral("0.02"));
    services.ExpectMessage({.Text = "The optimum has not been found!\nSpecify larger upper bound or increase precision!",
                            .Caption = "ERROR"});
    dialog.Search();
    QVERIFY(!dialog.Result());
  }

  void refusesWhatCannotBeSearched() {
    ScriptedUserServices services(QtFailure());
    EcaModel model;
    Line(model, 20, 0.1f, Wave);
    OptPenCoeffDlg dialog(nullptr, services, model);
    // Bounds in the wrong order or equal.
    for (const char* upper : {"0.005", "0.01"}) {
      // The lower bound keeps its default 0.01, so 0.005 puts the bounds in the wrong order and
      // 0.01 makes them equal; both must be refused.
      SetText(dialog, OptPenCoeffDlg::IdUpper, QString::fromLatin1(upper));
      services.ExpectMessage(
          {.Text = "The lower search bound must be smaller than the upper search bound!", .Caption = "ERROR"});
      dialog.Search();
    }
    // A field outside its range: the validator says so.
    SetText(dialog, OptPenCoeffDlg::IdUpper, QStringLiteral("5"));
    // The upper bound was put back to 5 so that the precision is the only thing wrong: 2 is above
    // its maximum of 1.
    SetText(dialog, OptPenCoeffDlg::IdPrecision, QStringLiteral("2"));
    services.ExpectMessage({.Text = "Value is out of range:\n\tMin: 0.000001\n\tMax: 1.000000 !", .Caption = "Error"});
    dialog.Search();
    QCOMPARE(model.localErrorSwitch(), 0);  // nothing was evaluated
    QVERIFY(Text(dialog, OptPenCoeffDlg::IdResult).isEmpty());

    // A model without outputs, which the search could only fail on.
    EcaModel inputsOnly;
    // The excluded variable w does not count as an output, so this model has one input and nothing
    // to predict.
    Fill(inputsOnly, {"x", "w"}, {In, Ex}, {{0, 1}, {1, 2}, {2, 3}});
    OptPenCoeffDlg other(nullptr, services, inputsOnly);
    services.ExpectMessage({.Text = "Can not calculate error estimation!\nThere must be at least one input and one "
                                    "output variable!",
                            .Caption = "ERROR",
                            .Icon = TMsgIcon::Stop});
    other.Search();
    QVERIFY(Text(other, OptPenCoeffDlg::IdResult).isEmpty());
  }

  void fullModelEvaluatesEveryModelVector() {
    ScriptedUserServices services(Lenient());
    EcaModel model;
    Line(model, 20, 0.1f, Wave);
    OptPenCoeffDlg dialog(nullptr, services, model);
    // Counts the vectors the last search left out, reading the flags again at each call. With 20
    // vectors, 50 percent leaves 10 out and the full model none.
    const auto missingRows = [&] { return int(std::count(dialog.LastEvaluated().begin(), dialog.LastEvaluated().end(), false)); };
    SetText(dialog, OptPenCoeffDlg::IdPercent, QStringLiteral("50"));
    dialog.Search();
    QCOMPARE(missingRows(), 10);
    Child<QRadioButton>(dialog, OptPenCoeffDlg::IdFullModel)->setChecked(true);
    dialog.Search();
    QCOMPARE(missingRows(), 0);
  }

  void fixedSeedRepeatsASubModelSearch() {
    // The generator belongs to the class and not to a dialog, so it is seeded again before each
    // search; otherwise the second search would go on from where the first one stopped.
    const auto search = [&](std::uint32_t seed) {
      ScriptedUserServices services(Lenient());
      EcaModel model;
      Line(model, 60, 0.1f, Wave);
      OptPenCoeffDlg::SeedRandomGenerator(seed);
      OptPenCoeffDlg dialog(nullptr, services, model);
      SetText(dialog, OptPenCoeffDlg::IdPercent, QStringLiteral("30"));
      dialog.Search();
      return std::pair(dialog.LastEvaluated(), Text(dialog, OptPenCoeffDlg::IdResult));
    };
    const auto first = search(7);
    // 30 percent of 60 vectors is 18.
    QCOMPARE(std::count(first.first.begin(), first.first.end(), true), 18);
    // The pair holds both the chosen vectors and the result text, so the same seed must repeat the
    // whole outcome. For seed 8 only the choice has to differ, as the result could agree by
    // chance.
    QCOMPARE(search(7), first);
    QVERIFY(search(8).first != first.first);
  }

  // The searches compute in a copy of the model: its error estimation is never touched.
  void theErrorEstimationStaysAsItWas() {
    for (const bool accept : {true, false}) {
      for (const bool estimated : {true, false}) {
        ScriptedUserServices services(QtFailure());
        EcaModel model;
        Line(model, 20, 0.1f, Wave);
        if (estimated) {
          model.setLocalErrorSwitch(1);
          QCOMPARE(model.computeErrorDistribution(0, {}, true), 0);
        }
        // The snapshot takes the values and also the addresses of the rows and outputs. An
        // estimation thrown away and computed again with equal numbers would thus be noticed too.
        // The addresses are only compared, never followed.
        const auto snapshot = [&] {
          std::vector<std::vector<float>> rows;
          std::vector<const void*> objects;
          for (const LocalErrorModel* errors : {&model.filtrationErrorModel(), &model.verificationErrorModel()}) {
            for (const ModelVector* row : errors->vectors()) {
              rows.emplace_back(row->values().begin(), row->values().end());
              objects.push_back(row);
            }
            for (const Parameter* output : errors->variables())
              objects.push_back(output);
            rows.emplace_back(errors->positionMap().begin(), errors->positionMap().end());
          }
          return std::tuple(model.localErrorSwitch(), rows, objects);
        };
        const auto before = snapshot();
        {
          OptPenCoeffDlg dialog(nullptr, services, model);
          Child<QRadioButton>(dialog, OptPenCoeffDlg::IdFullModel)->setChecked(true);
          dialog.Search();
          // Searching twice also covers a search that starts while the dialog already holds a
          // result.
          dialog.Search();
          QVERIFY(dialog.Result());
          QVERIFY(snapshot() == before);
          Press(dialog, accept ? THelpDialog::IdOk : THelpDialog::IdCancel);
          QVERIFY(snapshot() == before);
        }
        // Compared once more after the dialog is gone, since its destruction must not touch the
        // model either.
        QVERIFY(snapshot() == before);
      }
    }
  }

  void okWritesTheFiveKeysAndCancelNone() {
    ScriptedUserServices services(QtFailure());
    EcaModel model;
    Line(model, 20, 0.1f, Wave);
    {
      OptPenCoeffDlg dialog(nullptr, services, model);
      // A changed field gives Cancel something it could wrongly save; init removed the file, so
      // its absence afterwards proves that nothing was written.
      SetText(dialog, OptPenCoeffDlg::IdLower, QStringLiteral("0.2"));
      Press(dialog, THelpDialog::IdCancel);
      QVERIFY(!dialog.Result());
    }
    QVERIFY(!std::filesystem::exists(SettingsFile()));

    // Declared outside the block because the dialog that holds the result is destroyed at its end.
    std::optional<double> found;
    {
      OptPenCoeffDlg dialog(nullptr, services, model);
      SetText(dialog, OptPenCoeffDlg::IdLower, QStringLiteral("0.02"));
      SetText(dialog, OptPenCoeffDlg::IdUpper, QStringLiteral("4"));
      SetText(dialog, OptPenCoeffDlg::IdPrecision, QStringLiteral("0.005"));
      SetText(dialog, OptPenCoeffDlg::IdPercent, QStringLiteral("70"));
      Child<QRadioButton>(dialog, OptPenCoeffDlg::IdFullModel)->setChecked(true);
      dialog.Search();
      Press(dialog, THelpDialog::IdOk);
      QCOMPARE(dialog.result(), int(QDialog::Accepted));
      found = dialog.Result();
    }
    QVERIFY(found);
    const TProfile profile("orvex.ini");
    // The section and key names are compared exactly as the dialog writes them, so their spelling
    // can only be changed on both sides at once. The values are the texts as typed: "4", not
    // "4.000000".
    QCOMPARE(profile.GetString("opimization", "low", ""), std::string("0.02"));
    QCOMPARE(profile.GetString("opimization", "hi", ""), std::string("4"));
    QCOMPARE(profile.GetString("opimization", "pecision", ""), std::string("0.005"));
    QCOMPARE(profile.GetString("opimization", "percent", ""), std::string("70"));
    QCOMPARE(profile.GetString("opimization", "full", ""), std::string("1"));

    // The next opening starts from them, with nothing to hand back until it searches itself.
    OptPenCoeffDlg next(nullptr, services, model);
    QVERIFY(Child<QRadioButton>(next, OptPenCoeffDlg::IdFullModel)->isChecked());
    // The full model disables the percent field but keeps its saved 70 for a later return to the
    // sub-model.
    QVERIFY(!Edit(next, OptPenCoeffDlg::IdPercent)->isEnabled());
    QCOMPARE(Text(next, OptPenCoeffDlg::IdPercent), QStringLiteral("70"));
    // OK without a search hands back nothing, although the dialog before it found a coefficient:
    // only the settings are carried over, not the result.
    Press(next, THelpDialog::IdOk);
    QVERIFY(!next.Result());
  }
};

QTEST_MAIN(OptPenCoeffDlgTest)
#include "OptPenCoeffDlgTest.moc"
