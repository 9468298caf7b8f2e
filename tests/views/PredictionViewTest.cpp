/*
 * Drives a prediction view with synthetic keys, mouse events and command ids, then compares the
 * document's prediction set with what the grid, row strip and title show. Each test builds its own
 * window and document, so rows and undo steps do not pass from one test to the next. Message boxes
 * and file choices are queued on the scripted services before the action that raises them, and a
 * DialogAnswer is likewise created before the command that opens its dialog. One test also
 * recomputes a prediction outside the view to compare the two results.
 */
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include "ErrorParamDlg.h"
#include "NNPredictionCellWindow.h"
#include "ORVNPredictionView.h"
#include "TClipboard.h"
#include "TLeftColCellWindow.h"
#include "TTopRowCellWindow.h"
#include "ViewTestSupport.h"
#include "document/FormatValue.h"
#include "engine/NNPredictBase.h"

using namespace viewtest;

namespace {

// A prediction view on the small model, with an empty prediction set when it opens: the view makes
// ten rows.
struct Fixture : DocumentWindow {
  // The row count has to be set before Show, because the view fills the empty prediction set while
  // it opens.
  Fixture() {
    App().NewPredictionRows = 10;
    FillSmallModel(Document);
    View = &Show<ORVNPredictionView>();
  }

  // The cast is unchecked, so it holds only while the view's main grid is an
  // NNPredictionCellWindow.
  NNPredictionCellWindow& Grid() const { return *static_cast<NNPredictionCellWindow*>(View->GetMainGrid()); }
  NNPredictBase& Set() { return Document.GetPredictBase(); }
  // Returns the stored float itself. Assigning through it bypasses the cell editor, so it raises
  // no range warning and leaves no undo step; tests use that to prepare outputs and extreme
  // inputs.
  float& Value(int row, int col) { return Set().row(row)[col]; }
  // Dropping the selection matters after SelectRows: Delete acts on selected rows, and would
  // otherwise ask to remove them instead of working on the cursor cell.
  void MoveTo(int row, int col) {
    View->MoveCursorTo(row, col);
    View->DeselectAll();
  }
  // Types a value into a cell and enters it.
  void Enter(int row, int col, const QString& text) {
    MoveTo(row, col);
    Type(text + "\r");
  }
  // Asks for the state without running the command, and starts from a fresh TCommandState so
  // nothing is left over from an earlier query.
  TCommandState State(int id) {
    TCommandState state;
    View->UpdateCommand(id, state);
    return state;
  }
  // Selects rows first to last in the row strip with the mouse.
  void SelectRows(int first, int last) {
    // A drag from the first row's cell to the last one's. With first equal to last the move stays
    // in one cell and selects that single row.
    TLeftColCellWindow& rows = *View->GetRowStrip();
    QTest::mousePress(&rows, Qt::LeftButton, {}, rows.CellRect(first, 0).center());
    QTest::mouseMove(&rows, rows.CellRect(last, 0).center());
    QTest::mouseRelease(&rows, Qt::LeftButton, {}, rows.CellRect(last, 0).center());
  }

  ORVNPredictionView* View;
};

// The prediction of a row as the engine's plain, one-row-at-a-time form gives it.
PredictVector Reference(EcaModel& model, const PredictVector& row) {
  // Works on a copy of the row in a separate set bound to the same model, so the document's own
  // set is not touched. The row is normalized before the run and denormalized after it, which puts
  // the result in the same units as the row the view shows.
  NNPredictBase reference(&model);
  reference.appendRow(std::make_unique<PredictVector>(row));
  reference.normalizeAll();
  reference.runPredictionReference(0);
  reference.denormalizeAll();
  return reference.row(0);
}

const ScriptedUserServices::ExpectedMessage NotPredicted{
    .Text = "Some predictions were not computed (N/A cells)!\nSpecified penalty coefficient is too small.",
    .Caption = "WARNING"};

}  // namespace

// The App() values, the clipboard and the settings folder are shared by the whole run, so a test
// sets the row count and clipboard text it depends on.
class PredictionViewTest : public QObject {
  Q_OBJECT

private slots:
  // A failure here makes Qt Test skip the test functions, so none runs without a settings folder.
  void initTestCase() { QVERIFY(Settings.isValid()); }
  // Runs before each test function and each of its data rows, and keeps configuration found
  // through the XDG rule out of the user's own folder.
  void init() { qputenv("XDG_CONFIG_HOME", Settings.path().toLocal8Bit()); }

  void opensWithNewRowsAndFollowsTheLockState() {
    Fixture f;
    QCOMPARE(f.Set().rowCount(), 10);
    QCOMPARE(f.Set().row(9).length(), 4);
    QVERIFY(f.Set().row(9).isEmpty());
    QCOMPARE(f.Grid().GetLastRow(), 9);
    // Four variables give columns 0 to 3; a comment column would make the last one 4.
    QCOMPARE(f.Grid().GetLastCol(), 3);  // no comment column
    QCOMPARE(f.View->GetColumnStrip()->GetLastCol(), 3);
    QCOMPARE(f.View->GetViewKind(), 1);
    QCOMPARE(f.View->windowTitle(), QStringLiteral("Prediction View [NONAME]"));
    // These ids are checked twice, enabled here and disabled once the model is denormalized. The
    // id is printed on failure to tell which one broke.
    const int lockedOnly[] = {ORVNPredictionView::CmCalculate,          ORVNPredictionView::CmAddRows,
                              ORVNPredictionView::CmShowLocalError,     ORVNPredictionView::CmPenaltySettings,
                              ORVNPredictionView::CmNormalizationSettings, ORVNPredictionView::CmLocalErrorSettings,
                              ORVNPredictionView::CmTwoParametricAnalysis};
    for (int id : lockedOnly)
      QVERIFY2(f.State(id).Enabled, qPrintable(QString::number(id)));
    QVERIFY(f.State(ORVNPredictionView::CmSavePrediction).Enabled);
    QVERIFY(f.State(ORVNPredictionView::CmOpenPrediction).Enabled);

    // Not normalized: the title says so and the commands are off, but inputs can be typed and pasted.
    f.Services.ExpectMessage({.Text = "The results of prediction and error estimation will be lost!\nDo you want to "
                                      "continue?",
                              .Caption = "WARNING",
                              .Answer = TMsgAnswer::Yes});
    QVERIFY(f.Document.Denormalize(f.View));
    QCOMPARE(f.View->windowTitle(), QStringLiteral("Prediction View [NONAME] is DISABLED"));
    // Filled before the paste command's state is queried, and pasted further down.
    TClipboard::SetText("7\r\n");
    for (int id : lockedOnly)
      QVERIFY2(!f.State(id).Enabled, qPrintable(QString::number(id)));
    QVERIFY(f.State(TSSView::CmEditPaste).Enabled);
    f.Enter(0, 0, "4");
    QCOMPARE(f.Value(0, 0), 4.0f);
    f.SelectRows(1, 1);
    QVERIFY(!f.State(ORVNPredictionView::CmInsertRowColumn).Enabled);
    // The key has to obey the same state as the command: row 1 is selected, yet the count stays at
    // 10.
    QTest::keyClick(f.View, Qt::Key_Insert);
    QCOMPARE(f.Set().rowCount(), 10);
    f.MoveTo(0, 1);
    f.View->ExecuteCommand(TSSView::CmEditPaste);
    QCOMPARE(f.Value(0, 1), 7.0f);
  }

  // What the window shows for a typed case is what the engine computes for it, on the example model.
  void typedCaseIsPredictedAsTheEngineDoes() {
    // Uses a plain DocumentWindow because the model comes from a file. Two rows are enough: one is
    // typed, the other stays blank.
    DocumentWindow f;
    App().NewPredictionRows = 2;
    // The folder macro must expand to a string literal, as it is joined to the file name at
    // compile time.
    QVERIFY(f.Document.Open(ORVEX_EXAMPLES_DIR "/friedman.orv"));
    QVERIFY(f.Document.IsLocked());
    auto& view = f.Show<ORVNPredictionView>();
    // The inputs fill columns 0 to 9; the output compared below is column 10.
    const char* inputs[] = {"0.955427", "0.827804", "0.882815", "0.0789826", "0.339745",
                            "0.430564", "0.0929107", "0.872411", "0.895928", "0.472006"};
    for (int col = 0; col < 10; ++col) {
      view.MoveCursorTo(0, col);
      view.DeselectAll();
      f.Type(QString::fromLatin1(inputs[col]) + "\r");
    }
    view.ExecuteCommand(ORVNPredictionView::CmCalculate);
    const PredictVector& row = f.Document.GetPredictBase().row(0);
    QCOMPARE(row[0], 0.955427f);
    const PredictVector expected = Reference(f.Model(), row);
    // Without this check, two missing values could pass for a matching prediction.
    QVERIFY(!isMissing(expected[10]));
    // QCOMPARE on floats is approximate, allowing a relative difference of about 1 in 100000.
    QCOMPARE(row[10], expected[10]);
    QCOMPARE(view.GetMainGrid()->GetCellText(0, 10, false),
             QString::fromStdString(FormatValue(f.Model().variable(10), expected[10], false)));
    QVERIFY(isMissing(f.Document.GetPredictBase().row(1)[10]));  // a row without inputs is left alone
  }

  void typedValuesGoToInputsOnly_data() {
    // The numeric cases fail at different limits: 1e39 fits a double but exceeds the float maximum
    // of about 3.4e38, while 1e999 exceeds the double as well.
    QTest::addColumn<QString>("text");
    QTest::newRow("letters") << "3A";
    QTest::newRow("beyond float") << "1e39";
    QTest::newRow("overflow") << "1e999";
    QTest::newRow("not a number") << "nan";
  }
  void typedValuesGoToInputsOnly() {
    QFETCH(QString, text);
    Fixture f;
    // Gives the cell a valid value first, so that a refused text can be seen to leave it at 3.
    f.Enter(0, 0, "3");
    QCOMPARE(f.Value(0, 0), 3.0f);
    // No value a cell cannot hold is stored (an infinity would poison the prediction).
    f.Services.ExpectMessage(
        {.Text = "Entered string '" + text.toStdString() + "' is not a number!", .Caption = "ERROR", .Icon = TMsgIcon::Stop});
    f.Enter(0, 0, text);
    QCOMPARE(f.Value(0, 0), 3.0f);

    // Out of the range: a warning, and the value stays; the range does not move.
    const float maximum = f.Model().variable(1).rangeMaximum;
    f.Services.ExpectMessage(
        {.Text = "Value is out of range!\nExtrapolation will effect results!", .Caption = "WARNING", .Icon = TMsgIcon::Stop});
    f.Enter(0, 1, "12");
    QCOMPARE(f.Value(0, 1), 12.0f);
    QCOMPARE(f.Model().variable(1).rangeMaximum, maximum);

    // Outputs and excluded variables: typing, F2 and Delete start nothing.
    for (int col : {2, 3}) {
      // Written directly, since typing cannot reach these columns. The 1 is a marker that Delete
      // would erase if it acted here.
      f.Value(0, col) = 1;
      f.MoveTo(0, col);
      f.Type("5");
      // Focus staying on the view shows that no cell editor was opened.
      QVERIFY(f.View->hasFocus());
      QTest::keyClick(f.View, Qt::Key_F2);
      QVERIFY(f.View->hasFocus());
      QTest::keyClick(f.View, Qt::Key_Delete);
      QCOMPARE(f.Value(0, col), 1.0f);
    }

    // Each entered value is a step to undo; an empty text makes the cell missing.
    f.View->ExecuteCommand(ORVNEditView::CmEditUndo);
    QVERIFY(isMissing(f.Value(0, 1)));
    f.MoveTo(0, 0);
    QTest::keyClick(f.View, Qt::Key_F2);
    f.Editor->clear();
    QTest::keyClick(f.Editor, Qt::Key_Return);
    QVERIFY(isMissing(f.Value(0, 0)));
  }

  void localErrorsShowUnderTheOutputs() {
    Fixture f;
    // Estimation has to be on before Calculate, so that the predicted row also receives its error
    // rows.
    QCOMPARE(f.Document.EstimateErrors(nullptr), 0);
    f.Enter(0, 0, "2");
    f.Enter(0, 1, "3");
    // A case far from every model vector gets no weight at all: no output, no estimates.
    f.Value(1, 0) = 1000;
    f.Services.ExpectMessage(NotPredicted);
    f.View->ExecuteCommand(ORVNPredictionView::CmCalculate);
    f.Services.VerifyDone();
    const PredictVector& row = f.Set().row(0);
    QVERIFY(row.hasErrorRows());
    QVERIFY(!f.Grid().GetCellText(0, 2, false).isEmpty());
    QVERIFY(f.Grid().GetCellText(1, 2, false).isEmpty());

    // Taken while the errors are hidden. Showing them makes a row three lines high, for the value,
    // VE and FE, and the row strip must grow equally to stay aligned with the grid.
    const int base = f.Grid().GetRowHeight();
    QVERIFY(!f.View->IsLocalErrorShown());
    QVERIFY(f.State(ORVNPredictionView::CmHideLocalError).Checked);
    f.View->ExecuteCommand(ORVNPredictionView::CmShowLocalError);
    QVERIFY(f.View->IsLocalErrorShown());
    QCOMPARE(f.Grid().GetRowHeight(), 3 * base);
    QCOMPARE(f.View->GetRowStrip()->GetRowHeight(), 3 * base);
    // The show and hide commands work as a pair: the one in force is checked, and showing again is
    // disabled.
    QVERIFY(!f.State(ORVNPredictionView::CmShowLocalError).Enabled);
    QVERIFY(f.State(ORVNPredictionView::CmShowLocalError).Checked);

    const Parameter& output = f.Model().variable(2);
    // Error vectors are indexed by output, not by column: column 2 is the first output, hence
    // index 0.
    QCOMPARE(f.Grid().VerificationText(0, 2),
             "VE:" + QString::fromStdString(FormatValue(output, row.verificationErrors()[0], false)));
    QCOMPARE(f.Grid().FiltrationText(0, 2),
             "FE:" + QString::fromStdString(FormatValue(output, row.filtrationErrors()[0], false)));
    QCOMPARE(f.Grid().VerificationText(1, 2), QStringLiteral("VE:N/A"));
    QCOMPARE(f.Grid().FiltrationText(1, 2), QStringLiteral("FE:N/A"));
    // Columns that are not outputs give an empty text, whereas an output without a prediction
    // gives N/A.
    for (int col : {0, 1, 3})
      QVERIFY(f.Grid().VerificationText(0, col).isEmpty() && f.Grid().FiltrationText(0, col).isEmpty());
    // Forces the grid to paint its three-line rows; the picture itself is not compared.
    QVERIFY(!f.Grid().grab().isNull());

    f.View->ExecuteCommand(ORVNPredictionView::CmHideLocalError);
    QCOMPARE(f.Grid().GetRowHeight(), base);
    QCOMPARE(f.View->GetRowStrip()->GetRowHeight(), base);
  }

  void enablingLocalErrorsFromTheViewShowsThem() {
    Fixture f;
    f.Enter(0, 0, "2");
    f.Enter(0, 1, "3");
    // The answer must exist before the command runs, since the modal dialog holds up
    // ExecuteCommand until it is closed. A QCOMPARE failing in here leaves only the lambda, not
    // the test.
    const auto choose = [&](int id) {
      DialogAnswer answer([id](QDialog& dialog) {
        Child<QRadioButton>(dialog, id)->setChecked(true);
        Press(dialog, THelpDialog::IdOk);
      });
      f.View->ExecuteCommand(ORVNPredictionView::CmLocalErrorSettings);
      QCOMPARE(answer.Title, QStringLiteral("Local error settings ..."));
    };
    choose(ErrorParamDlg::IdEnable);
    QVERIFY(f.Document.IsErrorEstimationOn());
    QVERIFY(f.View->IsLocalErrorShown());
    // Only the prefix is checked, which fits a number as well as N/A, as no Calculate command was
    // sent.
    QVERIFY(f.Grid().VerificationText(0, 2).startsWith("VE:"));

    // Switching it off asks; No keeps it.
    const ScriptedUserServices::ExpectedMessage question{
        .Text = "Current error estimation will be lost!\nDo you want to continue?", .Caption = "WARNING", .Answer = TMsgAnswer::No};
    f.Services.ExpectMessage(question);
    choose(ErrorParamDlg::IdDisable);
    QVERIFY(f.Document.IsErrorEstimationOn());
    auto yes = question;
    yes.Answer = TMsgAnswer::Yes;
    f.Services.ExpectMessage(yes);
    choose(ErrorParamDlg::IdDisable);
    QVERIFY(!f.Document.IsErrorEstimationOn());
    QVERIFY(f.Grid().VerificationText(0, 2).isEmpty());
  }

  void rowsAreInsertedAndDeletedKeepingOne() {
    Fixture f;
    // Numbers the rows in their first input, so that they can be recognized after others are
    // removed or inserted.
    for (int row = 0; row < 10; ++row)
      f.Value(row, 0) = float(row);
    f.SelectRows(2, 3);
    QVERIFY(f.State(ORVNPredictionView::CmDeleteRowColumn).Enabled);
    const ScriptedUserServices::ExpectedMessage remove{.Text = "Do you really want to remove selected rows?",
                                                       .Caption = "WARNING",
                                                       .Answer = TMsgAnswer::Yes,
                                                       .Buttons = TMsgButtons::YesNo,
                                                       .Icon = TMsgIcon::Question};
    f.Services.ExpectMessage(remove);
    QTest::keyClick(f.View, Qt::Key_Delete);
    QCOMPARE(f.Set().rowCount(), 8);
    // With rows 2 and 3 gone, the former row 4 moves up to index 2.
    QCOMPARE(f.Value(2, 0), 4.0f);
    QCOMPARE(f.Grid().GetLastRow(), 7);
    QVERIFY(!f.View->HasSelection());

    f.SelectRows(1, 1);
    QTest::keyClick(f.View, Qt::Key_Insert);
    QCOMPARE(f.Set().rowCount(), 9);
    QVERIFY(f.Set().row(1).isEmpty());
    // The new row goes in before the selected one, pushing the row that holds 1 from index 1 to 2.
    QCOMPARE(f.Value(2, 0), 1.0f);
    QCOMPARE(f.View->GetRowStrip()->GetLastRow(), 8);

    // A cell selection clears the inputs only.
    f.Value(0, 2) = 5;
    QTest::mousePress(&f.Grid(), Qt::LeftButton, {}, f.Grid().CellRect(0, 0).center());
    QTest::mouseMove(&f.Grid(), f.Grid().CellRect(0, 3).center());
    QTest::mouseRelease(&f.Grid(), Qt::LeftButton, {}, f.Grid().CellRect(0, 3).center());
    QTest::keyClick(f.View, Qt::Key_Delete);
    QVERIFY(isMissing(f.Value(0, 0)));
    QCOMPARE(f.Value(0, 2), 5.0f);

    // All rows: the document keeps one and says so.
    f.SelectRows(0, 8);
    // The order counts: first the question, then the notice that one of the nine rows is kept.
    f.Services.ExpectMessage(remove).ExpectMessage(
        {.Text = "At least one prediction vector must be present in the prediction view. You can not delete them all.",
         .Caption = "WARNING"});
    QTest::keyClick(f.View, Qt::Key_Delete);
    f.Services.VerifyDone();
    QCOMPARE(f.Set().rowCount(), 1);
    QCOMPARE(f.Grid().GetLastRow(), 0);

    DialogAnswer answer([](QDialog& dialog) { Press(dialog, THelpDialog::IdOk); });
    f.View->ExecuteCommand(ORVNPredictionView::CmAddRows);
    QCOMPARE(answer.Title, QStringLiteral("Add rows or columns ..."));
    // Accepting the dialog as it opens adds three rows to the one left.
    QCOMPARE(f.Set().rowCount(), 4);
    QCOMPARE(f.Grid().GetLastRow(), 3);
  }

  void pasteFillsThePredictionVectors() {
    Fixture f;
    // This text has no line end and is reported as empty; the texts that do paste end their rows
    // with a line break.
    TClipboard::SetText("1\t2");
    f.Services.ExpectMessage({.Text = "The clipboard is empty!", .Caption = "WARNING"});
    f.View->ExecuteCommand(TSSView::CmEditPaste);
    f.Services.VerifyDone();

    // Too wide and too long: the surplus columns go after a warning, rows are added on request;
    // the values go into every variable, whatever its status.
    TClipboard::SetText("1\t2\t3\t4\t5\t6\r\n7\t8\r\n");
    // From column 1 only three of the six columns fit, so three are dropped. From row 9 the second
    // line needs a row 10, so one is added.
    f.MoveTo(9, 1);
    f.Services
        .ExpectMessage({.Text = "3 column(s) in the clipboard will be deleted.",
                        .Caption = "WARNING",
                        .Icon = TMsgIcon::Information})
        .ExpectMessage({.Text = "1 row(s) must be added to fit the clipboard data into the model!\nDo you want to "
                                "add required row(s)?",
                        .Caption = "QUESTION",
                        .Answer = TMsgAnswer::Yes});
    f.View->ExecuteCommand(TSSView::CmEditPaste);
    f.Services.VerifyDone();
    QCOMPARE(f.Set().rowCount(), 11);
    QCOMPARE(f.Grid().GetLastRow(), 10);
    QCOMPARE(f.Value(9, 1), 1.0f);
    QCOMPARE(f.Value(9, 2), 2.0f);
    QCOMPARE(f.Value(9, 3), 3.0f);
    QCOMPARE(f.Value(10, 1), 7.0f);
    QCOMPARE(f.Value(10, 2), 8.0f);
    // Column 0 lies left of the paste, and the second line has no third value, so both cells stay
    // missing.
    QVERIFY(isMissing(f.Value(9, 0)) && isMissing(f.Value(10, 3)));

    // The whole paste is one step to undo.
    f.View->ExecuteCommand(ORVNEditView::CmEditUndo);
    QCOMPARE(f.Set().rowCount(), 10);
    QCOMPARE(f.Grid().GetLastRow(), 9);
    QVERIFY(f.Set().row(9).isEmpty());
  }

  void predictionFilesSaveAndOpen() {
    Fixture f;
    QTemporaryDir folder;
    f.Enter(0, 0, "2.5");
    const std::string path = folder.filePath("cases.PRD").toStdString();
    f.Services.ExpectFile(TFileChoice{path, 0}, TFileDialogMode::Save);
    f.View->ExecuteCommand(ORVNPredictionView::CmSavePrediction);
    QFile saved(QString::fromStdString(path));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // The header gives the row count, then the variable count.
    QVERIFY(saved.readLine().startsWith("10,4"));
    const TFileRequest& request = f.Services.FileRequests().back();
    QCOMPARE(request.Kinds.front().Filter, std::string("*.PRD"));

    // Another set in its place, then the file again.
    f.Services.ExpectMessage({.Text = "Do you really want to remove selected rows?", .Caption = "WARNING", .Answer = TMsgAnswer::Yes});
    // Row 0 is among those removed, so the 2.5 found after opening can only come from the file.
    f.SelectRows(0, 4);
    QTest::keyClick(f.View, Qt::Key_Delete);
    QCOMPARE(f.Set().rowCount(), 5);
    f.Services.ExpectFile(TFileChoice{path, 0}, TFileDialogMode::Open);
    f.View->ExecuteCommand(ORVNPredictionView::CmOpenPrediction);
    QCOMPARE(f.Set().rowCount(), 10);
    QCOMPARE(f.Grid().GetLastRow(), 9);
    QCOMPARE(f.View->GetRowStrip()->GetLastRow(), 9);
    QCOMPARE(f.Value(0, 0), 2.5f);

    // A file that is no prediction file of this model changes nothing.
    const std::string other = folder.filePath("other.PRD").toStdString();
    QFile file(QString::fromStdString(other));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("3,2\r\n1,2\r\n");
    // Closing flushes the text to disk before the view reads it.
    file.close();
    f.Services.ExpectFile(TFileChoice{other, 0})
        .ExpectMessage({.Text = "The specified file is not compatible.\nA new prediction will not be opened!\n\n"
                                "Line 1, column 2: the prediction vectors have 2 variables, the model 4.",
                        .Caption = "WARNING",
                        .Icon = TMsgIcon::Stop});
    f.View->ExecuteCommand(ORVNPredictionView::CmOpenPrediction);
    QCOMPARE(f.Set().rowCount(), 10);
    QCOMPARE(f.Value(0, 0), 2.5f);

    // A save that fails is reported.
    const std::string nowhere = folder.filePath("missing/cases.PRD").toStdString();
    f.Services.ExpectFile(TFileChoice{nowhere, 0})
        .ExpectMessage({.Text = "The file could not be written:\n" + nowhere +
                                "\n\nThe data were not saved; a previous version of the file is unchanged.\n"
                                "No such file or directory",
                        .Caption = "ERROR"});
    f.View->ExecuteCommand(ORVNPredictionView::CmSavePrediction);
    f.Services.VerifyDone();
  }

  void twoParametricAnalysisOpensOnTheDocument() {
    Fixture f;
    f.Enter(0, 0, "2");
    // Cancelling must leave the prediction set at its ten rows.
    DialogAnswer answer([](QDialog& dialog) { Press(dialog, THelpDialog::IdCancel); });
    f.View->ExecuteCommand(ORVNPredictionView::CmTwoParametricAnalysis);
    QCOMPARE(answer.Title, QStringLiteral("3D - Surface Chart Generation ..."));
    QCOMPARE(f.Set().rowCount(), 10);
  }

private:
  // Lives as long as the test object; its destructor removes the folder.
  QTemporaryDir Settings;
};

// Supplies main() with the application object. The .moc include after it is needed because the
// Q_OBJECT class is defined in a source file.
QTEST_MAIN(PredictionViewTest)
#include "PredictionViewTest.moc"
