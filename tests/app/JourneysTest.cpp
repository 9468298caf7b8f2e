// Whole-program journeys: the program as a user drives it, through its menus, keys, mouse and
// dialogs, from a new or opened model to predictions, errors, charts, files and the clipboard.
// Message boxes and file choices are scripted; every other dialog is answered on the screen.
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>
#include <span>
#include <sstream>

#include "AnalysisTexts.h"
#include "CopyErrorToClipboardDlg.h"
#include "NNTopRowWindow.h"
#include "ORVCorrGraphView.h"
#include "ORVNEditView.h"
#include "ORVNErrorView.h"
#include "ORVNPredictionView.h"
#include "OptPenCoeffDlg.h"
#include "PredParamDlg.h"
#include "RMSErrorDlg.h"
#include "QtTestSupport.h"
#include "ScriptedUserServices.h"
#include "StatisticDlg.h"
#include "TCNumber.h"
#include "TClipboard.h"
#include "TDocManager.h"
#include "TMDIFrame.h"
#include "THelpDialog.h"
#include "TwoParamAnalysisDlg.h"
#include "document/CsvWriter.h"
#include "document/ORVNDoc.h"
#include "document/WriteErrorReport.h"
#include "engine/MissingValue.h"
#include "engine/PenaltySearchReport.h"
#include "orvexApp.h"
#include "orvexCommands.h"
#include "orvexDocManager.h"
#include "orvexViewClasses.h"

namespace {

using namespace qttest;

// Runs `answer` on the next modal dialog as soon as it is up. A dialog that is still open ten
// seconds after it showed is closed, and one that never shows is given up after ten seconds, so
// that a broken journey fails instead of hanging.
void Answer(std::function<void(QWidget*)> answer) {
  auto* poll = new QTimer;
  auto* clock = new QElapsedTimer;
  clock->start();
  QObject::connect(poll, &QTimer::timeout, [poll, clock, answer] {
    QPointer<QWidget> modal = QApplication::activeModalWidget();
    if (!modal && clock->elapsed() < 10000)
      return;
    poll->stop();
    poll->deleteLater();
    delete clock;
    QVERIFY2(modal, "no dialog showed");
    QTimer::singleShot(10000, [modal] {
      if (modal && modal->isVisible())
        modal->close();
    });
    answer(modal);
  });
  poll->start(10);
}

// Everything a model file keeps of a document, one line per item, every number exact.
QStringList Contents(const ORVNDoc& document) {
  const auto numbers = [](std::span<const float> values) {
    QStringList texts;
    for (float value : values)
      texts << QString::number(value, 'g', 9);
    return texts.join(' ');
  };
  const EcaModel& model = document.GetModel();
  QStringList lines;
  lines << QStringLiteral("penalty %1 %2, errors %3 %4, normalized %5 by %6")
               .arg(model.penaltyMethod())
               .arg(model.penaltyCoefficient(), 0, 'g', 17)
               .arg(model.localErrorSwitch())
               .arg(model.localErrorSignMode())
               .arg(model.isNormalized())
               .arg(model.normalizationMethod());
  for (int v = 0; v < model.variableCount(); ++v) {
    const Parameter& p = model.variable(v);
    lines << QStringLiteral("%1 %2 %3 [%4 %5] %6 %7")
                 .arg(QString::fromStdString(p.name))
                 .arg(p.status)
                 .arg(p.discrete)
                 .arg(p.rangeMinimum)
                 .arg(p.rangeMaximum)
                 .arg(p.offset, 0, 'g', 9)
                 .arg(p.scale, 0, 'g', 9);
  }
  for (const ModelVector* row : model.vectors())
    lines << numbers(row->values()) + " | " + QString::fromStdString(row->comment());
  const int outputs = int(model.indexList(Parameter::Output).size());
  if (model.localErrorSwitch() != 0)
    for (int row = 1; row <= model.vectorCount(); ++row)
      for (int k = 1; k <= outputs; ++k)
        lines << QStringLiteral("errors %1 %2: %3 %4")
                     .arg(row)
                     .arg(k)
                     .arg(model.filtrationErrorModel().getValue(row, k), 0, 'g', 9)
                     .arg(model.verificationErrorModel().getValue(row, k), 0, 'g', 9);
  for (const PredictVector* row : document.GetPredictBase().vectors())
    lines << "prediction " + numbers(row->values()) + " | " + numbers(row->filtrationErrors().values()) + " | " +
                 numbers(row->verificationErrors().values());
  return lines;
}

// The prediction set's values and error rows.
std::vector<std::vector<float>> Predictions(const NNPredictBase& set) {
  std::vector<std::vector<float>> rows;
  for (const PredictVector* row : set.vectors()) {
    for (std::span<const float> values :
         {row->values(), row->filtrationErrors().values(), row->verificationErrors().values()})
      rows.emplace_back(values.begin(), values.end());
  }
  return rows;
}

std::string ErrorReport(const EcaModel& model, bool verification, bool filtration, int kind) {
  std::ostringstream out;
  WriteErrorReport(model, out, 0, verification, filtration, kind);
  const std::string text = out.str();
  return text.substr(0, text.find('\0'));
}

const ScriptedUserServices::ExpectedMessage Copied{.Text = AnalysisTexts::CopiedToClipboard,
                                                   .Caption = "Information"};
const ScriptedUserServices::ExpectedMessage ResultsLost{
    .Text = "The results of prediction and error estimation will be lost!\nDo you want to continue?",
    .Caption = "WARNING",
    .Answer = TMsgAnswer::Yes};
const ScriptedUserServices::ExpectedMessage Recalculate{
    .Text = "Do you want to calculate a new prediction and a new error estimation?",
    .Caption = "QUESTION",
    .Answer = TMsgAnswer::Yes};

}  // namespace

class JourneysTest : public QObject {
  Q_OBJECT

  QTemporaryDir Config;
  QTemporaryDir Data;
  std::unique_ptr<ScriptedUserServices> Services;
  std::unique_ptr<orvexApp> Application;
  bool Quiet = false;

  void Start() {
    Application = std::make_unique<orvexApp>(QString(), Services.get(), orvexViewClasses::Program());
    Application->MainWindow().resize(1000, 700);
    Application->Start();
    Frame().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&Frame()));
  }

  TMDIFrame& Frame() { return Application->MainWindow(); }
  std::vector<TFileDocument*> Documents() { return Application->DocManager().GetDocuments(); }
  ORVNDoc& Document() { return *dynamic_cast<ORVNDoc*>(Documents().at(0)); }
  template <class View>
  View* Active() {
    return dynamic_cast<View*>(Frame().ActiveView());
  }

  // A command of the menus or the tool bar, as a click on it sends it.
  void Command(int id) {
    QVERIFY2(Frame().CommandStatus(id).Enabled, qPrintable(QString::number(id)));
    QVERIFY(Frame().RouteCommand(id));
  }

  // Keys as a user types them: each to whatever has the focus, with the main window active again
  // after a dialog closed.
  void Type(const QString& text) {
    for (QChar character : text) {
      Activate();
      QTest::keyClick(QApplication::focusWidget(), character.toLatin1());
    }
  }
  void Key(Qt::Key key) {
    Activate();
    QTest::keyClick(QApplication::focusWidget(), key);
  }
  void Activate() {
    if (QApplication::activeWindow() == &Frame())
      return;
    Frame().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&Frame()));
  }

  // Opens a file through File | Open.
  void Open(const QString& path, int kind) {
    Services->ExpectFile(TFileChoice{path.toStdString(), kind}, TFileDialogMode::Open);
    Command(orvexCommands::CmFileOpen);
    Services->VerifyDone();
    QCOMPARE(Documents().size(), std::size_t(1));
  }

  // View | Prediction for a document without prediction vectors: the number of rows first.
  void ShowNewPredictionView() {
    Answer([](QWidget* modal) { Press(*modal, THelpDialog::IdOk); });
    Command(orvexCommands::CmPrediction);
    QVERIFY(Active<ORVNPredictionView>());
  }

private slots:
  void initTestCase() {
    QVERIFY(Config.isValid() && Data.isValid());
    qputenv("XDG_CONFIG_HOME", Config.path().toLocal8Bit());
  }

  void init() {
    Quiet = false;
    Services = std::make_unique<ScriptedUserServices>([this](const std::string& failure) {
      if (!Quiet)
        QTest::qFail(failure.c_str(), __FILE__, __LINE__);
    });
    Start();
  }

  void cleanup() {
    // Whatever a journey left open goes, whatever it asks.
    Quiet = true;
    Application.reset();
    Services.reset();
  }

  // A model made from nothing: typed and pasted, marked, normalized, predicted, its errors computed
  // and charted, saved and opened again with everything it had.
  void newModelToPredictionsAndBack() {
    Answer([](QWidget* modal) {
      SetText(*modal, 101, QStringLiteral("20"));
      SetText(*modal, 102, QStringLiteral("3"));
      Press(*modal, THelpDialog::IdOk);
    });
    Command(orvexCommands::CmFileNew);
    auto* sheet = Active<ORVNEditView>();
    QVERIFY(sheet);
    ORVNDoc& document = Document();
    EcaModel& model = document.GetModel();
    QCOMPARE(model.variableCount(), 3);
    QCOMPARE(model.vectorCount(), 20);

    // The first model vector typed with Tab alone: the ranges of a new model take every value
    // without a question, and Tab past the comment goes on to the next row.
    sheet->MoveCursorTo(0, 0);
    Type(QStringLiteral("2\t3\t8\t\t"));
    QCOMPARE(sheet->GetMainGrid()->GetCurRow(), 1);
    QCOMPARE(sheet->GetMainGrid()->GetCurCol(), 0);
    QCOMPARE(model.variable(2).rangeMaximum, 8.0f);
    // The other nineteen pasted: y = x1 + 2 x2 with a small wobble.
    std::string block;
    for (int i = 1; i < 20; ++i) {
      const double x1 = i % 5 + 1, x2 = i / 4 + 1;
      block += TCNumber::Format("%g\t%g\t%g\r\n", x1, x2, x1 + 2 * x2 + (i % 3) * 0.1);
    }
    TClipboard::SetText(block);
    sheet->MoveCursorTo(1, 0);
    Command(orvexCommands::CmPaste);
    QCOMPARE(model.vector(0)[2], 8.0f);
    QCOMPARE(model.vector(19)[1], 5.0f);
    QCOMPARE(model.vector(19)[2], 15.1f);

    // Inputs and output marked in the status half of the column headers.
    auto& header = *static_cast<NNTopRowWindow*>(sheet->GetColumnStrip());
    const double quarters[] = {0.1, 0.1, 0.3};  // I, I, O
    for (int col = 0; col < 3; ++col) {
      const int left = header.ColumnRight(col - 1) - header.ScrollX();
      const int width = header.ColumnRight(col) - header.ColumnRight(col - 1);
      QTest::mouseClick(&header, Qt::LeftButton, {}, {left + int(width * quarters[col]), header.height() * 3 / 4});
    }
    QCOMPARE(model.indexList(Parameter::Input), (std::vector<int>{0, 1}));
    QCOMPARE(model.indexList(Parameter::Output), (std::vector<int>{2}));

    Command(ORVNEditView::CmNormalize);
    QVERIFY(document.IsLocked());

    // Two new cases typed into the prediction view, then F5.
    ShowNewPredictionView();
    auto* prediction = Active<ORVNPredictionView>();
    const char* cases[][2] = {{"1", "1.5"}, {"2", "3"}};
    for (int row = 0; row < 2; ++row)
      for (int col = 0; col < 2; ++col) {
        prediction->MoveCursorTo(row, col);
        Type(QString::fromLatin1(cases[row][col]) + "\r");
      }
    Key(Qt::Key_F5);
    NNPredictBase& set = document.GetPredictBase();
    QCOMPARE(set.row(1)[1], 3.0f);
    for (int row = 0; row < 2; ++row)
      QVERIFY2(!isMissing(set.row(row)[2]), qPrintable(QString::number(row)));
    QVERIFY(isMissing(set.row(2)[2]));
    QVERIFY(set.row(0)[2] < set.row(1)[2]);  // 4 against 8 by the rule of the data

    Command(orvexCommands::CmErrorDistribution);
    QVERIFY(Active<ORVNErrorView>());
    Key(Qt::Key_F5);
    QVERIFY(document.IsErrorEstimationOn());
    QVERIFY(model.errorModelsMatch());

    Command(orvexCommands::CmCharts);
    auto* chart = Active<ORVCorrGraphView>();
    QVERIFY(chart);
    QCOMPARE(chart->PlottedVectors().size(), std::size_t(20));
    QCOMPARE(chart->GetCorrelationChart().Series().size(), std::size_t(2));
    QCOMPARE(Child<QLabel>(*chart, ORVCorrGraphView::IdVerificationRms)->text(),
             "Verif. RMS: " + QString::fromStdString(RMSErrorDlg::Format(model.verificationErrorModel().outputRms(1))));
    QCOMPARE(Child<QLabel>(*chart, ORVCorrGraphView::IdFiltrationRms)->text(),
             "Filt. RMS: " + QString::fromStdString(RMSErrorDlg::Format(model.filtrationErrorModel().outputRms(1))));
    QVERIFY(!chart->grab().isNull());

    // Saved from the model vectors view, closed, opened again.
    const QString path = Data.filePath(QStringLiteral("journey.orv"));
    Command(orvexCommands::CmModelVectors);
    Services->ExpectFile(TFileChoice{path.toStdString(), 0}, TFileDialogMode::Save);
    Command(orvexCommands::CmFileSaveAs);
    Services->VerifyDone();
    const QStringList saved = Contents(document);
    QVERIFY(!document.IsDirty());
    Command(orvexCommands::CmCloseAll);  // just saved: nothing to ask
    QTRY_VERIFY(Documents().empty());
    Services->VerifyDone();

    Open(path, 0);
    QCOMPARE(Contents(Document()), saved);
    QCOMPARE(Frame().ActiveView()->windowTitle(), QStringLiteral("Model Vectors View [journey.orv] (Normalized)"));
    Services->VerifyDone();
  }

  // The penalty search from the chart view: the optimum taken, predictions and errors computed
  // again, and the chart then shows the error the search found best.
  void penaltySearchToTheChart() {
    Open(QStringLiteral(ORVEX_EXAMPLES_DIR "/friedman.orv"), 0);
    ORVNDoc& document = Document();
    EcaModel& model = document.GetModel();
    if (!document.IsLocked())
      Command(ORVNEditView::CmNormalize);
    ShowNewPredictionView();
    const std::string cases = ORVEX_EXAMPLES_DIR "/friedman-new.PRD";
    Services->ExpectFile(TFileChoice{cases, 0}, TFileDialogMode::Open);
    Command(orvexCommands::CmOpenPrediction);
    Command(orvexCommands::CmCalculate);
    Command(orvexCommands::CmErrorDistribution);
    Command(orvexCommands::CmCalculate);
    Command(orvexCommands::CmCharts);
    auto* chart = Active<ORVCorrGraphView>();
    QVERIFY(chart);
    Services->VerifyDone();
    const auto before = Predictions(document.GetPredictBase());

    // Penalty settings, Optimize, a search over the full model, OK, OK.
    double lower = 0, upper = 0, precision = 0;
    std::optional<double> optimum;
    QString shown;
    Answer([&](QWidget* settings) {
      Answer([&](QWidget* search) {
        Child<QRadioButton>(*search, OptPenCoeffDlg::IdFullModel)->setChecked(true);
        lower = Text(*search, OptPenCoeffDlg::IdLower).toDouble();
        upper = Text(*search, OptPenCoeffDlg::IdUpper).toDouble();
        precision = Text(*search, OptPenCoeffDlg::IdPrecision).toDouble();
        Press(*search, OptPenCoeffDlg::IdSearch);
        optimum = static_cast<OptPenCoeffDlg*>(search)->Result();
        Press(*search, THelpDialog::IdOk);
      });
      Press(*settings, PredParamDlg::IdOptimize);
      shown = Text(*settings, PredParamDlg::IdCoefficient);
      Press(*settings, THelpDialog::IdOk);
    });
    Services->ExpectMessage(ResultsLost).ExpectMessage(Recalculate);
    Command(ORVCorrGraphView::CmPenaltySettings);
    Services->VerifyDone();
    QVERIFY(optimum);
    QCOMPARE(shown, QString::fromStdString(TCNumber::Format("%.6g", *optimum)));
    QCOMPARE(model.penaltyCoefficient(), shown.toDouble());

    // The same search straight on the model file's model.
    TDocManager manager(*Services);
    ORVNDoc reference(manager, EcaModel::Static, 0.15);
    QVERIFY(reference.Open(ORVEX_EXAMPLES_DIR "/friedman.orv"));
    if (!reference.IsLocked())
      QCOMPARE(reference.Normalize(nullptr), 0);
    std::mt19937 generator(1);
    PenaltySearchReport report;
    double found = 0;
    reference.GetModel().OptimizePenalty(lower, upper, precision, 100, found, generator, &report);
    QCOMPARE(found, *optimum);
    // The optimum the search hands back is the coefficient it evaluated last.
    QCOMPARE(report.evaluations.back().coefficient, found);
    const double best = report.evaluations.back().rms;

    // Predictions and errors again at the coefficient taken, as a fresh computation gives them.
    QVERIFY(Predictions(document.GetPredictBase()) != before);
    reference.GetModel().setPenaltyMethod(model.penaltyMethod());
    reference.GetModel().setPenaltyCoefficient(model.penaltyCoefficient());
    QVERIFY(reference.OpenPrediction(nullptr, cases));
    QCOMPARE(reference.EstimateErrors(nullptr), 0);
    QCOMPARE(reference.Predict(nullptr), 0);
    const auto after = Predictions(document.GetPredictBase()), fresh = Predictions(reference.GetPredictBase());
    QCOMPARE(after.size(), fresh.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
      QCOMPARE(after[i].size(), fresh[i].size());
      for (std::size_t j = 0; j < after[i].size(); ++j)
        QVERIFY2(after[i][j] == fresh[i][j],
                 qPrintable(QStringLiteral("%1 %2: %3 %4").arg(i).arg(j).arg(after[i][j]).arg(fresh[i][j])));
    }

    QCOMPARE(Child<QLabel>(*chart, ORVCorrGraphView::IdVerificationRms)->text(),
             "Verif. RMS: " + QString::fromStdString(RMSErrorDlg::Format(best)));
    Services->VerifyDone();
  }

  // A CSV model's statistics, a two-parametric analysis and the three error reports, each text
  // as the document's own computations give it.
  void analysesToTheClipboard() {
    Open(QStringLiteral(ORVEX_EXAMPLES_DIR "/friedman.csv"), 1);
    ORVNDoc& document = Document();
    EcaModel& model = document.GetModel();
    QVERIFY(!document.IsLocked());

    // Statistics of every variable: minimum, maximum and missing counted here; mean and standard
    // deviation are what the statistical normalization takes as offset and scale.
    QStringList figures;
    Answer([&figures](QWidget* dialog) {
      auto* variables = Child<QListWidget>(*dialog, StatisticDlg::IdVariables);
      for (int row = 0; row < variables->count(); ++row) {
        variables->setCurrentRow(row);
        QStringList line;
        for (int id : {StatisticDlg::IdMinimum, StatisticDlg::IdMaximum, StatisticDlg::IdMean, StatisticDlg::IdDeviation,
                       StatisticDlg::IdMissing})
          // Four digits: the dialog reads the values before the normalization below, the figures
          // here after it has moved them in their last float digits.
          line << QString::fromStdString(TCNumber::Format("%.4g", Text(*dialog, id).toDouble()));
        figures << line.join(' ');
      }
      Press(*dialog, THelpDialog::IdOk);
    });
    Command(ORVNEditView::CmViewStatistic);
    model.setNormalizationMethod(Model::Statistical);
    Command(ORVNEditView::CmNormalize);
    QStringList expected;
    const auto figure = [](double value) { return QString::fromStdString(TCNumber::Format("%.4g", value)); };
    for (int v = 0; v < model.variableCount(); ++v) {
      float minimum = 0, maximum = 0;
      int missing = 0, count = 0;
      for (int row = 1; row <= model.vectorCount(); ++row) {
        const float value = model.getValue(row, v + 1);
        if (isMissing(value)) {
          ++missing;
          continue;
        }
        minimum = count ? std::min(minimum, value) : value;
        maximum = count ? std::max(maximum, value) : value;
        ++count;
      }
      const Parameter& variable = model.variable(v);
      expected << QStringList{figure(minimum), figure(maximum), figure(variable.offset), figure(variable.scale),
                              QString::number(missing)}
                      .join(' ');
    }
    QCOMPARE(figures, expected);

    // The two-parametric analysis over x1 and x2, the other inputs from the first new case.
    ShowNewPredictionView();
    const std::string cases = ORVEX_EXAMPLES_DIR "/friedman-new.PRD";
    Services->ExpectFile(TFileChoice{cases, 0}, TFileDialogMode::Open);
    Command(orvexCommands::CmOpenPrediction);
    Answer([](QWidget* dialog) {
      SetText(*dialog, TwoParamAnalysisDlg::IdFrom1, QStringLiteral("0"));
      SetText(*dialog, TwoParamAnalysisDlg::IdTo1, QStringLiteral("1"));
      SetText(*dialog, TwoParamAnalysisDlg::IdIntervals1, QStringLiteral("4"));
      SetText(*dialog, TwoParamAnalysisDlg::IdFrom2, QStringLiteral("0.2"));
      SetText(*dialog, TwoParamAnalysisDlg::IdTo2, QStringLiteral("0.8"));
      SetText(*dialog, TwoParamAnalysisDlg::IdIntervals2, QStringLiteral("3"));
      Press(*dialog, TwoParamAnalysisDlg::IdGenerate);
    });
    Services->ExpectMessage(Copied);
    Command(ORVNPredictionView::CmTwoParametricAnalysis);
    Services->VerifyDone();
    QStringList lines = QString::fromStdString(TClipboard::Text()).split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 4 + 1 + 4 + 1);  // the last line ends too
    QCOMPARE(lines[0], QStringLiteral("Results for output variable y"));
    const PredictVector& first = document.GetPredictBase().row(0);
    for (int i = 0; i <= 3; ++i) {
      const float x2 = float(0.2 + i * (0.8 - 0.2) / 3);
      QStringList cells{QString::fromStdString(CsvWriter::formatReal(x2))};
      for (int j = 0; j <= 4; ++j) {
        NNPredictBase one(&model);
        auto point = std::make_unique<PredictVector>(first);
        point->clearErrorRows();
        (*point)[0] = float(j * 1.0 / 4);
        (*point)[1] = x2;
        (*point)[10] = MISSING_VALUE;
        one.appendRow(std::move(point));
        QCOMPARE(document.Predict(nullptr, &one), 0);
        cells << QString::fromStdString(CsvWriter::formatReal(one.row(0)[10]));
      }
      QCOMPARE(lines[5 + i], cells.join('\t'));
    }

    // The error distribution copied in the three layouts of the copy dialog.
    Command(orvexCommands::CmErrorDistribution);
    Command(orvexCommands::CmCalculate);
    const int layouts[] = {CopyErrorToClipboardDlg::IdModelAgainstPredicted, CopyErrorToClipboardDlg::IdErrors,
                           CopyErrorToClipboardDlg::IdIndexModelPredicted};
    for (int kind = 1; kind <= 3; ++kind) {
      bool filtration = false, verification = false;
      Answer([&, kind](QWidget* dialog) {
        Child<QListWidget>(*dialog, CopyErrorToClipboardDlg::IdOutputs)->setCurrentRow(0);
        filtration = Child<QAbstractButton>(*dialog, CopyErrorToClipboardDlg::IdFiltration)->isChecked();
        verification = Child<QAbstractButton>(*dialog, CopyErrorToClipboardDlg::IdVerification)->isChecked();
        Press(*dialog, layouts[kind - 1]);
      });
      TClipboard::SetText("before");
      Services->ExpectMessage(Copied);
      Command(orvexCommands::CmCopy);
      Services->VerifyDone();
      QVERIFY(filtration || verification);
      QCOMPARE(TClipboard::Text(), ErrorReport(model, verification, filtration, kind));
    }
  }
};

QTEST_MAIN(JourneysTest)
#include "JourneysTest.moc"
