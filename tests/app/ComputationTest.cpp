// Long computations of the interactive program: they run on a thread of their own behind the
// progress window, and Cancel (or Escape) stops them with the document exactly as it was before
// the command: values, results, settings and undo history. Meanwhile the document's commands are
// disabled and its views take no input, while other documents stay usable.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "ORVNErrorView.h"
#include "ORVNPredictionView.h"
#include "QtTestSupport.h"
#include "ScriptedUserServices.h"
#include "TDocManager.h"
#include "TGauge.h"
#include "TGaugeWindow.h"
#include "TMDIFrame.h"
#include "document/ChartSeries.h"
#include "document/ORVNDoc.h"
#include "document/TwoParamAnalysis.h"
#include "engine/EngineResult.h"
#include "orvexApp.h"
#include "orvexCommands.h"
#include "orvexDocManager.h"
#include "orvexUserServices.h"
#include "orvexViewClasses.h"

namespace {

// The program's own services, with every message box a failure: nothing here asks anything.
class QuietServices : public orvexUserServices {
public:
  TMsgAnswer MessageBox(const TMessageRequest& request) override {
    Messages.push_back(request.Text);
    return TMsgAnswer::Ok;
  }
  std::vector<std::string> Messages;
};

// A normalized model of `rows` model vectors (three inputs, one output) with a few prediction
// vectors, written to `path`; with `errors` also its error distribution.
void WriteModel(const QString& path, int rows, bool errors) {
  ScriptedUserServices services([](const std::string& failure) { QFAIL(failure.c_str()); });
  TDocManager manager(services);
  ORVNDoc document(manager, EcaModel::Static, 0.15);
  document.InsertVariables(nullptr, 4, -1);
  EcaModel& model = document.GetModel();
  for (int v = 0; v < 3; ++v)
    model.variable(v).status = Parameter::Input;
  model.variable(3).status = Parameter::Output;
  document.InsertModelVectors(nullptr, rows - document.GetModel().vectorCount(), -1);
  for (int r = 0; r < rows; ++r) {
    ModelVector& row = model.vector(r);
    const double x = r * 0.001;
    row[0] = float(std::sin(x));
    row[1] = float(std::cos(3 * x));
    row[2] = float(r % 17);
    row[3] = float(std::sin(x) + std::cos(3 * x) * 0.5 + (r % 17) * 0.01);
  }
  document.InsertPredictVectors(nullptr, 5 - document.GetPredictBase().rowCount(), -1);
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 3; ++c)
      document.GetPredictBase().row(r)[c] = float(0.1 * (r + c));
  QCOMPARE(document.Normalize(nullptr), 0);
  if (errors) {
    // Errors of the first model vectors only: enough to see that a stop keeps them, and quick also
    // under the sanitizers.
    std::vector<int> excluded(std::size_t(rows), 1);
    std::fill(excluded.begin(), excluded.begin() + std::min(rows, 200), 0);
    QCOMPARE(document.EstimateErrors(nullptr, excluded), 0);
  }
  QVERIFY(document.WriteFile(path.toStdString(), ORVNDoc::ModelFileKind));
}

QByteArray Saved(ORVNDoc& document, const QString& path) {
  if (!document.WriteFile(path.toStdString(), ORVNDoc::ModelFileKind))
    return {};
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TGaugeWindow* ShownGauge() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* gauge = qobject_cast<TGaugeWindow*>(widget); gauge && gauge->isVisible())
      return gauge;
  return nullptr;
}

}  // namespace

class ComputationTest : public QObject {
  Q_OBJECT

  QTemporaryDir Config;
  QTemporaryDir Data;
  std::unique_ptr<QuietServices> Services;
  std::unique_ptr<orvexApp> Application;

  TMDIFrame& Frame() { return Application->MainWindow(); }
  ORVNDoc& Document(std::size_t i = 0) {
    return *dynamic_cast<ORVNDoc*>(Application->DocManager().GetDocuments().at(i));
  }
  void Command(int id) {
    QVERIFY2(Frame().CommandStatus(id).Enabled, qPrintable(QString::number(id)));
    QVERIFY(Frame().RouteCommand(id));
  }

  // While the next computation runs: `during` once the progress window offers Cancel.
  void WhileRunning(std::function<void(TGaugeWindow&)> during) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, during] {
      TGaugeWindow* gauge = ShownGauge();
      if (!gauge || !gauge->IsCancellable())
        return;
      poll->stop();
      poll->deleteLater();
      during(*gauge);
    });
    poll->start(1);
  }

  // F5 in the active view, stopped from the progress window by `stop`: the document and its file
  // form are as before, the undo history too, and the views take input again.
  void StopAndCompare(const std::function<void(TGaugeWindow&)>& stop) {
    ORVNDoc& document = Document();
    const QByteArray before = Saved(document, Data.filePath(QStringLiteral("before.orv")));
    QVERIFY(!before.isEmpty());
    const bool dirty = document.IsDirty();
    const bool undo = document.CanUndo();
    QWidget* view = Frame().ActiveView();
    bool checked = false;
    QElapsedTimer sinceStop;
    WhileRunning([&](TGaugeWindow& gauge) {
      // Meanwhile the document is busy: its commands wait, its views take no input, it stays open.
      QVERIFY(document.IsBusy());
      QVERIFY(!Frame().CommandStatus(ORVNErrorView::CmCalculate).Enabled);
      QVERIFY(!Frame().CommandStatus(orvexCommands::CmModelVectors).Enabled);
      QVERIFY(Frame().CommandStatus(orvexCommands::CmFileNew).Enabled);
      QVERIFY(!view->isEnabled());
      QVERIFY(!Application->DocManager().CanCloseAll());
      QVERIFY(gauge.Gauge()->Text().endsWith('%'));
      checked = true;
      sinceStop.start();
      stop(gauge);
    });
    QVERIFY(Frame().RouteCommand(ORVNErrorView::CmCalculate));
    QVERIFY(checked);
    // For the record, not as a check: how long the command took to return after the stop.
    qInfo("stopped after %lld ms", static_cast<long long>(sinceStop.elapsed()));
    QVERIFY(!document.IsBusy());
    QVERIFY(view->isEnabled());
    const QByteArray after = Saved(document, Data.filePath(QStringLiteral("after.orv")));
    qsizetype differ = 0;
    while (differ < std::min(after.size(), before.size()) && after[differ] == before[differ])
      ++differ;
    QCOMPARE(after.size(), before.size());
    QCOMPARE(differ, before.size());
    QCOMPARE(document.IsDirty(), dirty);
    QCOMPARE(document.CanUndo(), undo);
    QVERIFY(Services->Messages.empty());
    QVERIFY(!Services->ProgressWindow());
    QVERIFY(!QApplication::overrideCursor());
  }

private slots:
  void initTestCase() {
    QVERIFY(Config.isValid() && Data.isValid());
    qputenv("XDG_CONFIG_HOME", Config.path().toLocal8Bit());
    // Large enough that no error distribution ends before the first look at the progress window.
    WriteModel(Data.filePath(QStringLiteral("large.orv")), 20000, false);
    WriteModel(Data.filePath(QStringLiteral("large-errors.orv")), 20000, true);
    WriteModel(Data.filePath(QStringLiteral("small.orv")), 300, false);
  }

  void init() {
    Services = std::make_unique<QuietServices>();
    Application = std::make_unique<orvexApp>(QString(), Services.get(), orvexViewClasses::Program());
    Application->MainWindow().resize(900, 600);
    Application->Start();
  }

  void cleanup() {
    Application.reset();
    Services.reset();
  }

  void errorDistributionCancelledLeavesTheDocumentAsItWas() {
    Application->OpenFile(Data.filePath(QStringLiteral("large-errors.orv")));
    // An edit to take back, which the stopped command must not take away.
    Document().EditCells(DocumentEdit::PredictVectors, 0, 0, 1, 1,
                         [&] { Document().GetPredictBase().row(0)[0] = 0.75f; });
    QVERIFY(Document().CanUndo());
    Command(orvexCommands::CmErrorDistribution);
    QVERIFY(dynamic_cast<ORVNErrorView*>(Frame().ActiveView()));
    StopAndCompare([](TGaugeWindow& gauge) { QTest::mouseClick(gauge.CancelButton(), Qt::LeftButton); });
  }

  void predictionCancelledByEscapeLeavesTheDocumentAsItWas() {
    Application->OpenFile(Data.filePath(QStringLiteral("large.orv")));
    // Twenty thousand model vectors and as many prediction vectors.
    Document().InsertPredictVectors(nullptr, 20000, -1);
    NNPredictBase& cases = Document().GetPredictBase();
    for (int r = 0; r < cases.rowCount(); ++r)
      for (int c = 0; c < 3; ++c)
        cases.row(r)[c] = float(std::sin(0.01 * r + c));
    Command(orvexCommands::CmPrediction);
    QVERIFY(dynamic_cast<ORVNPredictionView*>(Frame().ActiveView()));
    StopAndCompare([](TGaugeWindow& gauge) {
      gauge.activateWindow();
      QTest::keyClick(&gauge, Qt::Key_Escape);
    });
  }

  void chartSeriesAndTwoParametricGridAreOneComputation() {
    // The plain functions the chart view and the analysis dialog draw from, called as a test or
    // the command-line tool calls them.
    Application->OpenFile(Data.filePath(QStringLiteral("small.orv")));
    ORVNDoc& document = Document();
    QCOMPARE(document.EstimateErrors(nullptr), 0);
    const EcaModel& model = document.GetModel();
    const ChartSeries series = BuildChartSeries(model, 0, true, true);
    QVERIFY(series.Filtration && series.Verification && !series.VerificationUnavailable);
    QCOMPARE(int(series.Plotted.size()), model.vectorCount());
    for (std::size_t i = 0; i < series.Plotted.size(); ++i) {
      QCOMPARE(series.Stored[i], model.getValue(series.Plotted[i], 4));
      QCOMPARE(series.VerificationErrors[i], model.verificationErrorModel().getValue(series.Plotted[i], 1));
    }
    QVERIFY(BuildChartSeries(model, 1, true, true).Plotted.empty());  // no second output

    TwoParamAnalysisRecord record;
    // Within the model's inputs: sin x from 0 to 0.3, cos 3x from 0.62 to 1.
    record.From1 = 0;
    record.To1 = 0.3;
    record.Intervals1 = 4;
    record.From2 = 0.7;
    record.To2 = 1;
    record.Intervals2 = 2;
    record.Outputs = {0};
    TwoParamSurface surface;
    QCOMPARE(TwoParamAnalysis::Compute(document, nullptr, record, surface), 0);
    QCOMPARE(surface.Columns.Values.size(), std::size_t(5));
    QCOMPARE(surface.Columns.Values.back(), 0.3f);
    QCOMPARE(surface.Rows.Values, (std::vector<float>{0.7f, 0.85f, 1}));
    QCOMPARE(surface.Tables.size(), std::size_t(1));
    QCOMPARE(surface.Tables[0].Values.size(), std::size_t(15));
    // Each value is the prediction of its grid point, as the document predicts any case.
    NNPredictBase one(&document.GetModel());
    auto point = std::make_unique<PredictVector>(document.GetPredictBase().row(0));
    (*point)[0] = surface.Columns.Values[3];
    (*point)[1] = surface.Rows.Values[1];
    one.appendRow(std::move(point));
    QCOMPARE(document.Predict(nullptr, &one), 0);
    QCOMPARE(surface.At(surface.Tables[0], 1, 3), one.row(0)[3]);
  }

  void anotherDocumentStaysUsableAndRunsToTheSameResults() {
    // The same computation through the program's services and through plain ones: the same bits.
    Application->OpenFile(Data.filePath(QStringLiteral("small.orv")));
    ORVNDoc& document = Document();
    QCOMPARE(document.EstimateErrors(nullptr), 0);
    QCOMPARE(document.Predict(nullptr), 0);
    const QByteArray threaded = Saved(document, Data.filePath(QStringLiteral("threaded.orv")));

    ScriptedUserServices plain([](const std::string& failure) { QFAIL(failure.c_str()); });
    TDocManager manager(plain);
    ORVNDoc same(manager, EcaModel::Static, 0.15);
    QVERIFY(same.Open(Data.filePath(QStringLiteral("small.orv")).toStdString()));
    QCOMPARE(same.EstimateErrors(nullptr), 0);
    QCOMPARE(same.Predict(nullptr), 0);
    QCOMPARE(Saved(same, Data.filePath(QStringLiteral("plain.orv"))), threaded);

    // While a large model computes, the small one computes too and is not disabled.
    Application->OpenFile(Data.filePath(QStringLiteral("large.orv")));
    ORVNDoc& large = Document(1);
    int inner = -1;
    bool otherEnabled = false;
    WhileRunning([&](TGaugeWindow& gauge) {
      otherEnabled = !document.IsBusy() && document.GetViews().size() == 1 &&
                     dynamic_cast<QWidget*>(document.GetViews().front())->isEnabled();
      inner = document.EstimateErrors(nullptr);
      QTest::mouseClick(gauge.CancelButton(), Qt::LeftButton);
    });
    QCOMPARE(large.EstimateErrors(nullptr), ORVNDoc::Stopped);
    QVERIFY(otherEnabled);
    QCOMPARE(inner, 0);
    QCOMPARE(large.GetModel().localErrorSwitch(), 0);
  }
};

QTEST_MAIN(ComputationTest)
#include "ComputationTest.moc"
