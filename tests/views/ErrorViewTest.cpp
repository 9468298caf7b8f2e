#include <QtTest>
#include <cmath>

#include "CopyErrorToClipboardDlg.h"
#include "NNErrorCellWindow.h"
#include "ORVNErrorView.h"
#include "TClipboard.h"
#include "TLeftColCellWindow.h"
#include "ViewTestSupport.h"
#include "document/FormatValue.h"

using namespace viewtest;

namespace {

// An error distribution view on the small model; with `missingOutput` its last model vector has no
// output.
struct Fixture : DocumentWindow {
  explicit Fixture(bool missingOutput = false) {
    FillSmallModel(Document, missingOutput);
    View = &Show<ORVNErrorView>();
  }

  NNErrorCellWindow& Grid() const { return *static_cast<NNErrorCellWindow*>(View->GetMainGrid()); }
  TCommandState State(int id) {
    TCommandState state;
    View->UpdateCommand(id, state);
    return state;
  }
  // The text of a value of output C as the cells show it.
  QString Shown(const char* label, float value) {
    return label + QString::fromStdString(FormatValue(Model().variable(2), value, false));
  }
  // The errors of model vector `row` for output C in the user's units.
  float Verification(int row) { return Model().verificationErrorModel().getValue(row + 1, 1); }
  float Filtration(int row) { return Model().filtrationErrorModel().getValue(row + 1, 1); }

  ORVNErrorView* View;
};

const ScriptedUserServices::ExpectedMessage NotEstimated{
    .Text = "Some error estimations were not computed (N/A cells)!\nSpecified penalty coefficient is too small.",
    .Caption = "WARNING",
    .Icon = TMsgIcon::Stop};

}  // namespace

class ErrorViewTest : public QObject {
  Q_OBJECT

private slots:
  void calculateShowsTheErrorsOfOutputs() {
    Fixture f(true);
    QCOMPARE(f.View->GetViewKind(), 2);
    QCOMPARE(f.View->windowTitle(), QStringLiteral("Error Distribution View [NONAME]"));
    QCOMPARE(f.Grid().GetLastRow(), 6);
    QCOMPARE(f.Grid().GetLastCol(), 3);
    QCOMPARE(f.Grid().GetRowHeight(), 3 * int(16 * 0.8888888888888888));
    QCOMPARE(f.View->GetRowStrip()->GetRowHeight(), f.Grid().GetRowHeight());
    // The model values in the user's units, though the model is normalized; no errors yet.
    QCOMPARE(f.Grid().GetCellText(3, 2, false), QStringLiteral("   9.0"));
    QVERIFY(f.Grid().VerificationText(3, 2).isEmpty());
    QVERIFY(!f.State(TSSView::CmEditCopy).Enabled);
    QVERIFY(!f.State(ORVNErrorView::CmGlobalErrorReport).Enabled);

    f.View->ExecuteCommand(ORVNErrorView::CmCalculate);
    QVERIFY(f.Document.IsErrorEstimationOn());
    for (int row = 0; row < 6; ++row) {
      QCOMPARE(f.Grid().VerificationText(row, 2), f.Shown("V:", f.Verification(row)));
      QCOMPARE(f.Grid().FiltrationText(row, 2), f.Shown("F:", f.Filtration(row)));
    }
    for (int col : {0, 1, 3})
      QVERIFY(f.Grid().VerificationText(3, col).isEmpty() && f.Grid().FiltrationText(3, col).isEmpty());
    // A model vector without its own output would show its whole prediction as its error.
    QVERIFY(!isMissing(f.Verification(6)));
    QCOMPARE(f.Grid().VerificationText(6, 2), QStringLiteral("V:N/A"));
    QCOMPARE(f.Grid().FiltrationText(6, 2), QStringLiteral("F:N/A"));
    QVERIFY(f.State(TSSView::CmEditCopy).Enabled);
    QVERIFY(f.State(ORVNErrorView::CmGlobalErrorReport).Enabled);
    QVERIFY(!f.Grid().grab().isNull());

    // Typing is refused, and so is a commit that reaches the grid all the same.
    f.View->MoveCursorTo(0, 2);
    f.Type("5");
    QVERIFY(f.View->hasFocus());
    f.Services.ExpectMessage(
        {.Text = "Can not input data in Error Distribution View!", .Caption = "ERROR", .Icon = TMsgIcon::Stop});
    f.Grid().SetCellText(QStringLiteral("5"));
    QCOMPARE(f.Grid().GetCellText(0, 2, false), QStringLiteral("   1.0"));

    f.Services.ExpectMessage({.Text = "The results of prediction and error estimation will be lost!\nDo you want to "
                                      "continue?",
                              .Caption = "WARNING",
                              .Answer = TMsgAnswer::Yes});
    QVERIFY(f.Document.Denormalize(f.View));
    QCOMPARE(f.View->windowTitle(), QStringLiteral("Error Distribution View [NONAME] is DISABLED"));
    for (int id : {int(ORVNErrorView::CmCalculate), int(ORVNErrorView::CmPenaltySettings),
                   int(ORVNErrorView::CmNormalizationSettings), int(ORVNErrorView::CmLocalErrorSettings)})
      QVERIFY2(!f.State(id).Enabled, qPrintable(QString::number(id)));
  }

  // Narrow columns and many decimals: the error lines keep their label whole and switch to the
  // exponent form (or "###") rather than run past the cell's edge.
  void errorLinesFitTheirColumn() {
    Fixture f;
    f.View->ExecuteCommand(ORVNErrorView::CmCalculate);
    Parameter& output = f.Model().variable(2);
    output.decimals = 8;
    const QFontMetrics metrics = f.Grid().fontMetrics();
    for (int characters : {5, 8, 12, 40}) {
      output.cellWidth = characters;
      f.View->RebuildColumnEdges();
      const int room = f.Grid().ColumnRight(2) - f.Grid().ColumnRight(1) - 4;
      for (int row = 0; row < 6; ++row)
        for (const QString& text : {f.Grid().VerificationText(row, 2), f.Grid().FiltrationText(row, 2)}) {
          QVERIFY2(text.startsWith(QLatin1String("V:")) || text.startsWith(QLatin1String("F:")), qPrintable(text));
          if (!text.endsWith(QLatin1String("###")))
            QVERIFY2(metrics.horizontalAdvance(text) <= room, qPrintable(text));
        }
      // Too narrow for eight decimals: the exponent form or "###", never the fixed form cut.
      const QString fixed = f.Shown("V:", f.Verification(0));
      if (metrics.horizontalAdvance(fixed) > room)
        QVERIFY2(f.Grid().VerificationText(0, 2) != fixed, qPrintable(fixed));
    }
    output.cellWidth = 40;
    f.View->RebuildColumnEdges();
    QCOMPARE(f.Grid().VerificationText(0, 2), f.Shown("V:", f.Verification(0)));
  }

  // The stored errors are signed: the unsigned mode shows their size, and a predicted value is always
  // the model value plus the signed error.
  void differenceAndPredictedValueInBothSignModes() {
    Fixture f;
    f.View->ExecuteCommand(ORVNErrorView::CmCalculate);
    int row = 0;
    while (row < 7 && f.Verification(row) >= 0)
      ++row;
    QVERIFY(row < 7);
    const float value = f.Model().getValue(row + 1, 3);
    const float error = f.Verification(row);
    QVERIFY(f.State(ORVNErrorView::CmShowDifference).Checked);
    QVERIFY(!f.State(ORVNErrorView::CmShowDifference).Enabled);
    QCOMPARE(f.Grid().VerificationText(row, 2), f.Shown("V:", error));

    f.Document.SetLocalErrorSettings(f.View, true, EcaModel::Unsigned);
    QCOMPARE(f.Grid().VerificationText(row, 2), f.Shown("V:", std::fabs(error)));
    f.View->ExecuteCommand(ORVNErrorView::CmShowPredictedValue);
    QVERIFY(!f.View->IsDifferenceShown());
    QVERIFY(f.State(ORVNErrorView::CmShowPredictedValue).Checked);
    QCOMPARE(f.Grid().VerificationText(row, 2), f.Shown("V:", value + error));
    f.Document.SetLocalErrorSettings(f.View, true, EcaModel::Signed);
    QCOMPARE(f.Grid().VerificationText(row, 2), f.Shown("V:", value + error));
    QCOMPARE(f.Grid().FiltrationText(row, 2), f.Shown("F:", value + f.Filtration(row)));

    f.View->ExecuteCommand(ORVNErrorView::CmShowDifference);
    QCOMPARE(f.Grid().VerificationText(row, 2), f.Shown("V:", error));
  }

  void tinyPenaltyLeavesVerificationErrorsOut() {
    Fixture f;
    f.Model().setPenaltyCoefficient(0.00001);
    f.Services.ExpectMessage(NotEstimated);
    f.View->ExecuteCommand(ORVNErrorView::CmCalculate);
    f.Services.VerifyDone();
    // Each model vector alone: no verification, and a filtration that is exactly the stored value.
    QCOMPARE(f.Grid().VerificationText(0, 2), QStringLiteral("V:N/A"));
    QCOMPARE(f.Grid().FiltrationText(0, 2), f.Shown("F:", 0));
  }

  // The document turns the estimation on only when it can compute one, and the view shows errors
  // only while the tables line up with the model vectors.
  void errorsShowOnlyWhenTheyLineUp() {
    Fixture f;
    f.Model().variable(2).status = Parameter::Excluded;
    f.Services.ExpectMessage({.Text = "Can not calculate error estimation!\nThere must be at least one input and one "
                                      "output variable!",
                              .Caption = "ERROR"});
    f.View->ExecuteCommand(ORVNErrorView::CmCalculate);
    QVERIFY(!f.Document.IsErrorEstimationOn());
    QVERIFY(!f.State(TSSView::CmEditCopy).Enabled);
    QVERIFY(!f.State(ORVNErrorView::CmGlobalErrorReport).Enabled);

    f.Model().variable(2).status = Parameter::Output;
    f.View->ExecuteCommand(ORVNErrorView::CmCalculate);
    QVERIFY(!f.Grid().VerificationText(6, 2).isEmpty());
    // A table one row short, as a damaged file or rows deleted behind it leave it.
    f.Model().verificationErrorModel().deleteRow(7);
    QVERIFY(f.Grid().VerificationText(0, 2).isEmpty());
    QVERIFY(f.Grid().FiltrationText(0, 2).isEmpty());
    QVERIFY(!f.State(TSSView::CmEditCopy).Enabled);
    QVERIFY(!f.State(ORVNErrorView::CmGlobalErrorReport).Enabled);
    QVERIFY(!f.Grid().grab().isNull());
  }

  void copyAndTheGlobalReportOpenTheirDialogs() {
    Fixture f;
    f.View->ExecuteCommand(ORVNErrorView::CmCalculate);
    TClipboard::SetText("before");
    {
      DialogAnswer cancel([](QDialog& dialog) { Press(dialog, THelpDialog::IdCancel); });
      f.View->ExecuteCommand(TSSView::CmEditCopy);
      QCOMPARE(cancel.Title, QStringLiteral("Copy calculated results to the Clipboard ..."));
    }
    QCOMPARE(TClipboard::Text(), std::string("before"));
    {
      f.Services.ExpectMessage({.Text = "Data is now copyed to the Clipboard.\nSwitch to your target application and "
                                        "select Paste to view the data!",
                                .Caption = "Information"});
      DialogAnswer errors([](QDialog& dialog) { Press(dialog, CopyErrorToClipboardDlg::IdErrors); });
      f.View->ExecuteCommand(TSSView::CmEditCopy);
      QVERIFY(errors.Shown);
    }
    QVERIFY(TClipboard::Text().starts_with("C\t(Error Data)\r\nMV Index\tFilt. Error\tVer. Error\r\n1\t"));

    DialogAnswer report([](QDialog& dialog) { Press(dialog, THelpDialog::IdOk); });
    f.View->ExecuteCommand(ORVNErrorView::CmGlobalErrorReport);
    QCOMPARE(report.Title, QStringLiteral("Global RMS error..."));
  }
};

QTEST_MAIN(ErrorViewTest)
#include "ErrorViewTest.moc"
