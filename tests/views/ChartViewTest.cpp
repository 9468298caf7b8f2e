#include <QComboBox>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>
#include <sstream>

#include "AnalysisTexts.h"
#include "ORVCorrGraphView.h"
#include "RMSErrorDlg.h"
#include "TClipboard.h"
#include "ViewTestSupport.h"
#include "document/WriteErrorReport.h"

using namespace viewtest;

namespace {

const ScriptedUserServices::ExpectedMessage NoVerification{
    .Text = "Penalty coefficient is too small!\nVerification gave no results!",
    .Caption = "WARNING",
    .Icon = TMsgIcon::Stop};
const ScriptedUserServices::ExpectedMessage NotEstimated{
    .Text = "Some error estimations were not computed (N/A cells)!\nSpecified penalty coefficient is too small.",
    .Caption = "WARNING",
    .Icon = TMsgIcon::Stop};
const ScriptedUserServices::ExpectedMessage LostResults{
    .Text = "The results of prediction and error estimation will be lost!\nDo you want to continue?",
    .Caption = "WARNING",
    .Answer = TMsgAnswer::Yes};

// A chart view on the small model whose last model vector has no output, with an empty model vector
// inserted as the third: eight model vectors, six of which can be drawn.
struct Fixture : DocumentWindow {
  Fixture() {
    FillSmallModel(Document, true);
    QCOMPARE(Document.InsertModelVectors(nullptr, 1, 3), 1);
    QCOMPARE(Model().vectorCount(), 8);
    QVERIFY(Model().vector(2).isEmpty());
    View = &Show<ORVCorrGraphView>();
  }

  TCommandState State(int id) {
    TCommandState state;
    View->UpdateCommand(id, state);
    return state;
  }
  bool CopyEnabled() { return State(ORVCorrGraphView::CmEditCopy).Enabled; }
  QString Text(int id) { return View->findChild<QLabel*>(QString::number(id))->text(); }
  // Drags the rubber band from `from` to `to` over the view.
  void Drag(QPoint from, QPoint to) {
    QTest::mousePress(View, Qt::LeftButton, {}, from);
    QTest::mouseMove(View, (from + to) / 2);
    QTest::mouseMove(View, to);
    QTest::mouseRelease(View, Qt::LeftButton, {}, to);
  }

  ORVCorrGraphView* View;
};

std::string Report(const EcaModel& model, bool verification, bool filtration, int kind) {
  std::ostringstream out;
  WriteErrorReport(model, out, 0, verification, filtration, kind);
  const std::string text = out.str();
  return text.substr(0, text.find('\0'));
}

}  // namespace

class ChartViewTest : public QObject {
  Q_OBJECT

private slots:
  // Empty vectors get no point, and neither does one without its own output (its "error" would be
  // its whole prediction); the selection names the model vectors as the spreadsheet numbers them.
  void pointsAreModelVectorsAndTheSelectionNamesThem() {
    Fixture f;
    QCOMPARE(f.View->windowTitle(), QStringLiteral("Chart View [NONAME]"));
    QCOMPARE(f.View->GetCorrelationChart().Series().size(), 0u);
    QVERIFY(!f.CopyEnabled());
    QVERIFY(f.Text(ORVCorrGraphView::IdFiltrationRms).isEmpty());

    f.View->ExecuteCommand(ORVCorrGraphView::CmCalculate);
    QCOMPARE(f.View->PlottedVectors(), (std::vector<int>{1, 2, 4, 5, 6, 7}));
    QCOMPARE(f.View->GetCorrelationChart().Series().size(), 2u);
    for (int mode : {ORVCorrGraphView::BarMode, ORVCorrGraphView::LineMode}) {
      f.View->SetMode(mode);
      const Chart2D& chart = f.View->CurrentChart();
      QCOMPARE(chart.Series().size(), mode == ORVCorrGraphView::BarMode ? 2u : 3u);
      for (const auto& series : chart.Series())
        QCOMPARE(series->Count(), 6);
    }
    const EcaModel& model = f.Model();
    QCOMPARE(f.Text(ORVCorrGraphView::IdVerificationRms),
             QStringLiteral("Verif. RMS: ") +
                 QString::fromStdString(RMSErrorDlg::Format(model.verificationErrorModel().outputRms(1))));
    QVERIFY(f.Text(ORVCorrGraphView::IdFiltrationRms).startsWith(QStringLiteral("Filt. RMS: 0.")));

    f.View->SetMode(ORVCorrGraphView::CorrelationMode);
    f.View->repaint();  // the chart lays its points out as it draws
    const Chart2D& chart = f.View->CurrentChart();
    const QPoint topLeft(chart.Left, chart.Top), bottomRight(chart.Right, chart.Bottom);
    // Both series hold every vector: each is named once.
    f.Services.ExpectMessage({.Text = "Indexes: 1, 2, 4, 5, 6, 7.", .Caption = "Selected model vectors:"});
    f.Drag(bottomRight, topLeft);
    f.Services.VerifyDone();
    f.Services.ExpectMessage({.Text = "No model vectors were selected!", .Caption = ""});
    f.Drag(topLeft, topLeft + QPoint(3, 3));
    // A click is no selection; nor is a drag over another chart.
    QTest::mouseClick(f.View, Qt::LeftButton, {}, (topLeft + bottomRight) / 2);
    f.View->SetMode(ORVCorrGraphView::BarMode);
    f.Drag(bottomRight, topLeft);
    f.Services.VerifyDone();
  }

  // Copy writes the report of the chart shown and the contents drawn; Save the chart itself.
  void copyAndSaveTheChartShown() {
    Fixture f;
    f.View->ExecuteCommand(ORVCorrGraphView::CmCalculate);
    const std::tuple<int, bool, bool> cases[] = {{ORVCorrGraphView::CorrelationMode, true, false},
                                                 {ORVCorrGraphView::BarMode, false, true},
                                                 {ORVCorrGraphView::LineMode, true, true}};
    for (const auto& [mode, filtration, verification] : cases) {
      f.View->SetMode(mode);
      f.View->ChooseContents(filtration, verification);
      TClipboard::SetText("before");
      f.Services.ExpectMessage({.Text = AnalysisTexts::CopiedToClipboard, .Caption = "Information"});
      f.View->ExecuteCommand(ORVCorrGraphView::CmEditCopy);
      f.Services.VerifyDone();
      QCOMPARE(TClipboard::Text(), Report(f.Model(), verification, filtration, mode));
    }

    // "Save chart as..." writes the chart shown.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("lines.svg"));
    f.Services.ExpectFile(TFileChoice{path.toStdString(), 1}, TFileDialogMode::Save);
    f.View->SaveChartAs();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("Model vector index"));
  }

  // A penalty too small for any verification result leaves verification out of the drawings made
  // with it, not out of the user's choice.
  void verificationLeftOutOfOneDrawingOnly() {
    Fixture f;
    f.View->ChooseContents(false, true);
    f.Model().setPenaltyCoefficient(0.00001);
    f.Services.ExpectMessage(NotEstimated).ExpectMessage(NoVerification);
    f.View->ExecuteCommand(ORVCorrGraphView::CmCalculate);
    f.Services.VerifyDone();
    QVERIFY(f.View->VerificationChosen());
    QVERIFY(!f.View->VerificationDrawn() && !f.View->FiltrationDrawn());
    QCOMPARE(f.View->GetCorrelationChart().Series().size(), 0u);
    QVERIFY(!f.CopyEnabled());  // nothing drawn, nothing to copy
    QVERIFY(f.Text(ORVCorrGraphView::IdVerificationRms).startsWith(QStringLiteral("Verif. RMS: -1")));

    f.Services.ExpectMessage(NoVerification);
    f.View->ChooseContents(true, true);
    QVERIFY(f.View->FiltrationDrawn() && !f.View->VerificationDrawn());
    QCOMPARE(f.View->GetCorrelationChart().Series().size(), 1u);
    QVERIFY(f.CopyEnabled());

    f.Services.ExpectMessage(LostResults).ExpectMessage(
        {.Text = "Do you want to calculate a new prediction and a new error estimation?",
         .Caption = "QUESTION",
         .Answer = TMsgAnswer::Yes});
    QVERIFY(f.Document.SetPenaltySettings(f.View, EcaModel::Static, 0.15));
    f.Services.VerifyDone();
    QVERIFY(f.View->FiltrationDrawn() && f.View->VerificationDrawn());
    QCOMPARE(f.View->GetCorrelationChart().Series().size(), 2u);
  }

  // Outputs keep their selection by name when variables come and go; an unlocked model shows nothing.
  void outputListFollowsTheModel() {
    Fixture f;
    auto* outputs = f.View->findChild<QComboBox*>(QString::number(ORVCorrGraphView::IdOutputs));
    QCOMPARE(outputs->count(), 1);
    QVERIFY(f.Document.ChangeVariableStatus(f.View, 4, Parameter::Output, false));
    QCOMPARE(outputs->count(), 2);
    QCOMPARE(outputs->currentText(), QStringLiteral("C"));
    outputs->setCurrentIndex(1);
    QCOMPARE(f.View->SelectedOutput(), 1);
    f.Document.InsertVariables(f.View, 1, 1);
    QCOMPARE(outputs->currentText(), QStringLiteral("D"));

    f.View->ExecuteCommand(ORVCorrGraphView::CmCalculate);
    QVERIFY(!f.View->PlottedVectors().empty());
    f.Services.ExpectMessage(LostResults);
    QVERIFY(f.Document.Denormalize(f.View));
    for (int id : {int(ORVCorrGraphView::CmCalculate), int(ORVCorrGraphView::CmGlobalErrorReport),
                   int(ORVCorrGraphView::CmPenaltySettings), int(ORVCorrGraphView::CmEditCopy)})
      QVERIFY2(!f.State(id).Enabled, qPrintable(QString::number(id)));
    QVERIFY(!f.View->grab().isNull());
  }
};

QTEST_MAIN(ChartViewTest)
#include "ChartViewTest.moc"
