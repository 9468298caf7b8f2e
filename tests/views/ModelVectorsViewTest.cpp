/*
 * Drives the model vectors view through synthetic clicks, keys and commands, then checks the
 * model, grid, header, editor and undo state behind it. Test slots build their own Fixture, so no
 * document state passes from one to the next. Answers have to be prepared before the action that
 * needs them: message boxes and file choices are queued on the fixture's Services, while a
 * DialogAnswer object must already exist when a dialog opens. Values written straight into the
 * model bypass the view and the document; typed text, pastes and commands take the full path with
 * range checks and undo.
 */
#include <QTemporaryDir>
#include <QtTest>

#include "AppValues.h"
#include "NNTopRowWindow.h"
#include "ORVNEditView.h"
#include "ParEditDlg.h"
#include "ScriptedUserServices.h"
#include "TCellEdit.h"
#include "TClipboard.h"
#include "TDocManager.h"
#include "TLeftColCellWindow.h"
#include "ViewTestSupport.h"
#include "document/ORVNDoc.h"
#include "engine/MissingValue.h"

using namespace viewtest;

namespace {

// A model vectors view of a new document in a window with the shared editor, as in the program.
struct Fixture : DocumentWindow {
  // Show returns a reference; only its address is kept here. The DocumentWindow base is complete
  // by then, so its manager, document and editor can serve the new view.
  Fixture() : View(&Show<ORVNEditView>()) {}

  // Gives a reference into the model itself. Assigning through it asks no range question, widens
  // no range and leaves nothing to undo, which tests use to set up a starting state.
  float& Value(int row, int col) { return Model().vector(row)[col]; }
  TCellWindow& Grid() const { return *View->GetMainGrid(); }
  // The cast is unchecked: it holds only while the column strip of this view is an NNTopRowWindow.
  NNTopRowWindow& Header() const { return *static_cast<NNTopRowWindow*>(View->GetColumnStrip()); }
  // Takes row before column. The selection is dropped afterwards so that a block left from an
  // earlier step is not what the next key or paste works on.
  void MoveTo(int row, int col) {
    View->MoveCursorTo(row, col);
    View->DeselectAll();
  }
  // Fills the first rows with distinct values, so that the model can be normalized.
  void FillValues(int rows) {
    // Row 4, column 2 becomes 42. Rows from the given count on keep their missing values, and the
    // values stay distinct while there are at most ten variables.
    for (int row = 0; row < rows; ++row)
      for (int col = 0; col < Model().variableCount(); ++col)
        Value(row, col) = float(row * 10 + col);
  }
  // Asks the view whether a command is available without running it.
  TCommandState State(int id) {
    TCommandState state;
    View->UpdateCommand(id, state);
    return state;
  }
  // A press in the lower (status) or upper (name) half of a header, at a fraction of its width.
  QPoint HeaderPoint(int col, double fraction, bool lower) const {
    // ColumnRight counts from the start of the content, so the scroll offset is taken off to get a
    // widget position. Column 0 relies on ColumnRight(-1) being the left edge. With a column 80
    // pixels wide, a fraction of 0.3 lands 24 pixels in. The heights 1/4 and 3/4 are the middles
    // of the two halves, well away from the border between them.
    const int left = Header().ColumnRight(col - 1) - Header().ScrollX();
    const int width = Header().ColumnRight(col) - Header().ColumnRight(col - 1);
    return {left + int(width * fraction), lower ? Header().height() * 3 / 4 : Header().height() / 4};
  }

  ORVNEditView* View;
};

}  // namespace

// QtTest runs the private slots as tests. A slot whose name ends in _data supplies the rows for
// the slot with the same name, and that test runs once per row.
class ModelVectorsViewTest : public QObject {
  Q_OBJECT

private slots:
  void newViewFillsAnEmptyModel() {
    Fixture f;
    QCOMPARE(f.Model().variableCount(), 3);
    QCOMPARE(f.Model().vectorCount(), 20);
    for (int col = 0; col < 3; ++col) {
      // Default names count from 1 while columns count from 0, so column 0 is P:1.
      QCOMPARE(f.Model().variable(col).name, "P:" + std::to_string(col + 1));
      QCOMPARE(f.Model().variable(col).status, Parameter::Excluded);
    }
    // The last cell of the last variable: the model has 20 empty rows, not just room for them.
    QVERIFY(isMissing(f.Value(19, 2)));
    QCOMPARE(f.Grid().GetLastRow(), 19);
    // The comment column comes right after the variables, so with three variables its index is 3,
    // equal to the variable count.
    QCOMPARE(f.Grid().GetLastCol(), 3);
    QCOMPARE(f.Header().GetCellText(0, 3, false), QStringLiteral("Comment"));
    QCOMPARE(f.Grid().ColumnRight(3) - f.Grid().ColumnRight(2), 20 * 8);  // the comment column
    QCOMPARE(f.View->windowTitle(), QStringLiteral("Model Vectors View [NONAME]"));
    QCOMPARE(f.View->GetViewKind(), 0);
  }

  // The fractions fall inside successive quarters of the box: 0.1 in the first, 0.3 in the second,
  // 0.6 in the third and 0.9 in the last.
  void headerQuartersSetTheStatus_data() {
    QTest::addColumn<double>("fraction");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("discrete");
    QTest::newRow("I") << 0.1 << int(Parameter::Input) << 0;
    QTest::newRow("O") << 0.3 << int(Parameter::Output) << 0;
    QTest::newRow("E") << 0.6 << int(Parameter::Excluded) << 0;
    QTest::newRow("D keeps the status") << 0.9 << int(Parameter::Output) << 1;
  }
  void headerQuartersSetTheStatus() {
    QFETCH(double, fraction);
    QFETCH(int, status);
    QFETCH(int, discrete);
    Fixture f;
    // A new variable is Excluded. Starting from Output gives the D row a status other than the
    // default to preserve.
    f.Model().variable(1).status = Parameter::Output;
    QTest::mouseClick(&f.Header(), Qt::LeftButton, {}, f.HeaderPoint(1, fraction, true));
    QCOMPARE(f.Model().variable(1).status, status);
    QCOMPARE(f.Model().variable(1).discrete, discrete);
    QVERIFY(!f.View->HasSelection());  // a box press selects nothing

    // The comment header's box only selects its column; the name half selects too.
    QTest::mouseClick(&f.Header(), Qt::LeftButton, {}, f.HeaderPoint(3, 0.1, true));
    // SelectionRect holds columns as x and rows as y, both ends included: column 3, rows 0 to 19.
    QCOMPARE(f.Grid().SelectionRect(), QRect(QPoint(3, 0), QPoint(3, 19)));
    QTest::mouseClick(&f.Header(), Qt::LeftButton, {}, f.HeaderPoint(0, 0.1, false));
    // The same fraction in the lower half would have set Input, so an unchanged status shows that
    // the name half only selects.
    QCOMPARE(f.Model().variable(0).status, Parameter::Excluded);
    QCOMPARE(f.Grid().SelectionRect(), QRect(QPoint(0, 0), QPoint(0, 19)));
  }

  void nameHalfDoubleClickOpensTheDescription() {
    Fixture f;
    {
      // Must be in place before the double click, since the dialog is filled in and closed by this
      // callback. The enclosing block ends its life before the second DialogAnswer below is made.
      DialogAnswer answer([](QDialog& dialog) {
        SetText(dialog, ParEditDlg::IdName, QStringLiteral("Speed"));
        SetText(dialog, ParEditDlg::IdCellWidth, QStringLiteral("15"));
        Press(dialog, THelpDialog::IdOk);
      });
      QTest::mouseClick(&f.Header(), Qt::LeftButton, {}, f.HeaderPoint(1, 0.5, false));
      QTest::mouseDClick(&f.Header(), Qt::LeftButton, {}, f.HeaderPoint(1, 0.5, false));
      QVERIFY(answer.Shown);
      QCOMPARE(answer.Title, QStringLiteral("Variable description ...."));
    }
    QCOMPARE(f.Model().variable(1).name, std::string("Speed"));
    // Cell width is given in characters and drawn at 8 pixels each, so 15 becomes 120 pixels.
    QCOMPARE(f.Grid().ColumnRight(1) - f.Grid().ColumnRight(0), 15 * 8);
    QCOMPARE(f.Header().GetCellText(0, 1, false), QStringLiteral("Speed"));

    // Should a dialog appear after all, this closes it, and the check of Shown then reports it.
    DialogAnswer none([](QDialog& dialog) { dialog.reject(); });
    QTest::mouseDClick(&f.Header(), Qt::LeftButton, {}, f.HeaderPoint(1, 0.5, true));
    QVERIFY(!none.Shown);  // the status half does not open it
  }

  void committingOutOfRangeAsksAndWidens() {
    Fixture f;
    Parameter& variable = f.Model().variable(0);
    // The minimum is still 0, so the accepted range is 0 to 1 and the 5 typed below lies above it.
    variable.rangeMaximum = 1;
    variable.rangeSet = true;  // as a file or the description dialog sets it
    f.MoveTo(0, 0);
    {
      DialogAnswer answer([](QDialog& dialog) { Press(dialog, THelpDialog::IdCancel); });
      f.Type("5\r");
      QCOMPARE(answer.Title, QStringLiteral("Value is out of range! How to proceed?"));
    }
    // Cancel drops the typed value as well as the widening: the cell stays missing and the maximum
    // stays 1.
    QVERIFY(isMissing(f.Value(0, 0)));
    QCOMPARE(variable.rangeMaximum, 1.0f);
    // Goes back to the same cell, wherever the Enter of the first attempt left the cursor.
    f.MoveTo(0, 0);
    {
      DialogAnswer answer([](QDialog& dialog) { Press(dialog, THelpDialog::IdOk); });
      f.Type("5\r");
      QVERIFY(answer.Shown);
    }
    QCOMPARE(f.Value(0, 0), 5.0f);
    // Only the side that was exceeded moves: 0 to 1 becomes 0 to 5.
    QCOMPARE(variable.rangeMinimum, 0.0f);
    QCOMPARE(variable.rangeMaximum, 5.0f);
    // With false the text is as drawn, padded on the left; with true, as used further down, it is
    // the text given to the editor.
    QCOMPARE(f.Grid().GetCellText(0, 0, false), QStringLiteral("   5.0"));

    // Within the range no question; text that is not a number is refused; empty text clears.
    f.MoveTo(0, 0);
    f.Type("3\r");
    QCOMPARE(f.Value(0, 0), 3.0f);
    f.MoveTo(0, 0);
    // Queued before typing, because the message is raised while the Enter is being handled. The
    // cell then keeps its 3.
    f.Services.ExpectMessage({.Text = "Entered string '3A' is not a number!", .Caption = "ERROR"});
    f.Type("3A\r");
    QCOMPARE(f.Value(0, 0), 3.0f);
    f.MoveTo(0, 0);
    // F2 opens the editor on the present value. The Return then goes to the editor, not the view,
    // as it is the editor that holds the edit to commit.
    QTest::keyClick(f.View, Qt::Key_F2);
    f.Editor->clear();
    QTest::keyClick(f.Editor, Qt::Key_Return);
    QVERIFY(isMissing(f.Value(0, 0)));

    // The comment column takes any text.
    f.MoveTo(1, 3);
    // Column 3 is past the last variable, so the text goes to the comment of the vector and is not
    // read as a number.
    f.Type("A NOTE\r");
    QCOMPARE(f.Model().vector(1).comment(), std::string("A NOTE"));
  }

  // A new model is typed in with Tab and Enter alone: its ranges were never set, so they follow
  // the values without a question, and the undo of a value takes its widening back.
  void newModelTakesTypedValuesWithoutAQuestion() {
    Fixture f;
    f.MoveTo(0, 0);
    const char* rows[][3] = {{"1", "-20", "3e5"}, {"2.5", "40", "0.001"}};
    for (const auto& row : rows) {
      for (int col = 0; col < 3; ++col) {
        f.Type(QString::fromLatin1(row[col]));
        // Sent to whichever widget has the focus, since typing moves it from the view to the
        // editor. The Tab commits the value and steps one column right; after the third value the
        // cursor is on the comment, and one more Tab wraps to column 0 of the next row.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      }
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);  // past the comment to the next row
    }
    QCOMPARE(f.Grid().GetCurRow(), 2);
    QCOMPARE(f.Grid().GetCurCol(), 0);
    QCOMPARE(f.Value(1, 0), 2.5f);
    QCOMPARE(f.Value(0, 1), -20.0f);
    QCOMPARE(f.Value(1, 2), 0.001f);
    const Parameter& second = f.Model().variable(1);
    // The range of P:2 starts as 0 to 0. Typing -20 lowers the minimum and 40 raises the maximum,
    // giving -20 to 40.
    QCOMPARE(second.rangeMinimum, -20.0f);
    QCOMPARE(second.rangeMaximum, 40.0f);
    QCOMPARE(f.Model().variable(2).rangeMaximum, 3e5f);
    // Widening by typing does not mark the range as set. If it did, the next larger value would
    // raise a question.
    QVERIFY(!second.rangeSet);
    for (int i = 0; i < 2; ++i)  // 0.001, then the 40
      f.View->ExecuteCommand(ORVNEditView::CmEditUndo);
    // The first undo takes back 0.001, which lay inside 0 to 3e5 and had widened nothing. The
    // second takes back the 40 with its maximum; the minimum of -20 belongs to an earlier edit and
    // stays.
    QCOMPARE(second.rangeMaximum, 0.0f);
    QCOMPARE(second.rangeMinimum, -20.0f);

    // A variable added since is as new; one whose range the user set asks again.
    for (int i = 0; i < 2; ++i)
      f.View->ExecuteCommand(ORVNEditView::CmEditRedo);
    QCOMPARE(second.rangeMaximum, 40.0f);
    // With a fourth variable the comment moves to column 4, so column 3 now takes a number.
    f.Document.InsertVariables(nullptr, 1, -1);
    QVERIFY(!f.Model().variable(3).rangeSet);
    f.MoveTo(0, 3);
    f.Type("-7\r");
    QCOMPARE(f.Value(0, 3), -7.0f);
    // A copy is changed and handed to the document, so the model changes through
    // SetVariableDescription, which also marks the range as set.
    Parameter description = f.Model().variable(1);
    description.rangeMaximum = 50;
    // This call numbers variables from 1: the 2 here is variable(1) of the model.
    f.Document.SetVariableDescription(nullptr, 2, description);
    QVERIFY(f.Model().variable(1).rangeSet);
    f.MoveTo(2, 1);
    {
      DialogAnswer answer([](QDialog& dialog) { Press(dialog, THelpDialog::IdCancel); });
      // 60 is above the described maximum of 50, and this range now counts as set, so the question
      // returns.
      f.Type("60\r");
      QVERIFY(answer.Shown);
    }
    QVERIFY(isMissing(f.Value(2, 1)));
  }

  // A paste widens ranges as typing does, and a block that is partly numbers is refused whole
  // with the typing message for its first bad field, the model untouched.
  void pasteWidensRangesAndRefusesTextThatIsNoNumber() {
    Fixture f;
    f.MoveTo(0, 0);
    // Two rows of two fields, starting at the cursor: 1 and 8 widen P:1 to 0 to 8, -4 and 2 widen
    // P:2 to -4 to 2.
    f.View->PasteText("1\t-4\r\n8\t2\r\n");
    QCOMPARE(f.Value(1, 0), 8.0f);
    QCOMPARE(f.Model().variable(0).rangeMaximum, 8.0f);
    QCOMPARE(f.Model().variable(1).rangeMinimum, -4.0f);

    // The comma is neither a decimal point nor a separator, so "1,5" is one bad field. In the
    // second block 3, 4 and 5 are good numbers ahead of the x, yet none of them may be written:
    // cell (0, 0) must still hold 1.
    for (const char* block : {"1,5\r\n", "3\t4\r\n5\tx\r\n"}) {
      const std::string bad = std::string(block).find("1,5") == 0 ? "1,5" : "x";
      f.Services.ExpectMessage({.Text = "Entered string '" + bad + "' is not a number!", .Caption = "ERROR"});
      f.View->PasteText(block);
      QCOMPARE(f.Value(0, 0), 1.0f);
      QCOMPARE(f.Value(0, 1), -4.0f);
      QCOMPARE(f.Value(1, 0), 8.0f);
      QCOMPARE(f.Model().variable(0).rangeMaximum, 8.0f);
    }
    // Both refusals must really have been shown; an expected message left over would mean a block
    // was taken silently.
    QVERIFY(f.Services.AllUsed());

    // A range that was set asks once for the column; Cancel keeps the cells outside it.
    f.Model().variable(0).rangeSet = true;
    {
      DialogAnswer answer([](QDialog& dialog) { Press(dialog, THelpDialog::IdCancel); });
      // Against the range 0 to 8 the 5 is stored and the 20 is not, so the second cell keeps its
      // 8. One DialogAnswer covers the single question for the column.
      f.View->PasteText("5\r\n20\r\n");
      QVERIFY(answer.Shown);
    }
    QCOMPARE(f.Value(0, 0), 5.0f);
    QCOMPARE(f.Value(1, 0), 8.0f);
    QCOMPARE(f.Model().variable(0).rangeMaximum, 8.0f);
  }

  void copyAndPasteBackReproduceTheValues() {
    Fixture f;
    f.Value(1, 0) = 1.5f;
    f.Value(1, 1) = -2.25f;
    f.Value(2, 0) = 3;
    f.Value(2, 2) = 1e-6f;  // (2, 1) stays missing
    // SetSelection takes column before row, unlike MoveTo: columns 0 to 2 of rows 1 to 2.
    f.View->GetMainGrid()->SetSelection(0, 1, 2, 2);
    f.View->ExecuteCommand(TSSView::CmEditCopy);
    // A missing value is copied as an empty field with its tab kept, so later fields stay in their
    // columns. The small number is written in a form that reads back to the same float.
    QCOMPARE(TClipboard::Text(), std::string("1.5\t-2.25\t\r\n3\t\t1e-06\r\n"));

    // Overwrites the block first, so that the paste has to restore each value and an empty field
    // has to turn a 9 back into missing.
    for (int row : {1, 2})
      for (int col : {0, 1, 2})
        f.Value(row, col) = 9;
    f.MoveTo(1, 0);
    f.View->ExecuteCommand(TSSView::CmEditPaste);
    QCOMPARE(f.Value(1, 0), 1.5f);
    QCOMPARE(f.Value(1, 1), -2.25f);
    QVERIFY(isMissing(f.Value(1, 2)));
    QCOMPARE(f.Value(2, 0), 3.0f);
    QVERIFY(isMissing(f.Value(2, 1)));
    QCOMPARE(f.Value(2, 2), 1e-6f);
    QCOMPARE(f.Value(0, 0), MISSING_VALUE);  // nothing outside the block
  }

  // Regression: the editor showed "%lf", so 1.234e-07 read "0.000000" and F2 then Enter made it 0;
  // a value out of its variable's range asked about the range again.
  void editLeftAsItWasChangesNothing() {
    Fixture f;
    f.Value(0, 0) = 1.234e-7f;
    f.Value(0, 1) = 7;  // the range of P:2 is 0 to 0
    for (int col : {0, 1}) {
      f.MoveTo(0, col);
      // Opens the editor and commits at once with nothing typed, which must not be treated as an
      // edit.
      QTest::keyClick(f.View, Qt::Key_F2);
      QTest::keyClick(f.Editor, Qt::Key_Return);
    }
    QCOMPARE(f.Value(0, 0), 1.234e-7f);
    QCOMPARE(f.Value(0, 1), 7.0f);
    // The two starting values were written past the document, so an entry here could only come
    // from the untouched edits.
    QVERIFY(!f.Document.CanUndo());
  }

  // Regression: a value wider than its column was drawn cut at the left ("1e30" as "855040.0").
  void valuesThatDoNotFitShowInTheExponentForm() {
    Fixture f;
    f.Value(0, 0) = 1e30f;
    f.Value(1, 0) = 12.5f;
    // The plain form of 1e30 is far wider than the column, so the drawn text changes to exponent
    // form, while 12.5 fits and keeps its padded form. The editor text, read with true, does not
    // depend on the width.
    QCOMPARE(f.Grid().GetCellText(0, 0, false), QStringLiteral("1.0e+30"));
    QCOMPARE(f.Grid().GetCellText(1, 0, false), QStringLiteral("  12.5"));
    QCOMPARE(f.Grid().GetCellText(0, 0, true), QStringLiteral("1e+30"));
    // Written straight into the model, so the view has to rebuild its column edges before the new
    // width counts. At this width not even the exponent form fits, and marks are drawn in place of
    // a misleading part of the number.
    f.Model().variable(0).cellWidth = 1;
    f.View->RebuildColumnEdges();
    QCOMPARE(f.Grid().GetCellText(0, 0, false), QStringLiteral("###"));
  }

  void editsAreUndoneAndRedoneFromTheView() {
    Fixture f;
    f.FillValues(4);
    Parameter& variable = f.Model().variable(0);
    variable.rangeMaximum = 100;
    const auto undo = [&f] { f.View->ExecuteCommand(ORVNEditView::CmEditUndo); };
    // FillValues wrote past the document, so there is nothing to undo yet.
    QVERIFY(!f.State(ORVNEditView::CmEditUndo).Enabled);

    // A typed value.
    f.MoveTo(1, 0);
    f.Type("55\r");
    QCOMPARE(f.Value(1, 0), 55.0f);
    QVERIFY(f.State(ORVNEditView::CmEditUndo).Enabled);
    // Puts the cursor back on the changed cell, so the editor text checked after the undo is that
    // of this cell. The value returns to 10, from row 1 and column 0.
    f.MoveTo(1, 0);
    undo();
    QCOMPARE(f.Value(1, 0), 10.0f);
    QCOMPARE(f.Editor->text(), QStringLiteral("10"));  // the editor shows the cell again
    f.View->ExecuteCommand(ORVNEditView::CmEditRedo);
    QCOMPARE(f.Value(1, 0), 55.0f);

    // A block cleared by mistake comes back at once.
    f.View->GetMainGrid()->SetSelection(0, 0, 3, 3);
    QTest::keyClick(f.View, Qt::Key_Delete);
    QVERIFY(isMissing(f.Value(2, 2)));
    undo();
    QCOMPARE(f.Value(2, 2), 22.0f);
    // One undo takes back the clearing only; the 55 from the earlier step remains.
    QCOMPARE(f.Value(1, 0), 55.0f);

    // A paste that added a column and rows goes as one step, grids and all.
    TClipboard::SetText("1\t2\r\n3\t4\r\n");
    // The last row and the last variable. A block of two by two from here reaches the comment
    // column and one row past the end, so the questions come in the order comment, columns, rows.
    f.MoveTo(19, 2);
    f.Services.ExpectMessage({.Text = "A column in the clipboard will overwrite the 'comment' column.\nDo you want to "
                                      "overwrite it?",
                              .Caption = "QUESTION",
                              .Answer = TMsgAnswer::No})
        .ExpectMessage({.Text = "1 column(s) must be added to fit the clipboard data into the model!\nDo you want "
                                "to add necessary column(s)?",
                        .Caption = "QUESTION",
                        .Answer = TMsgAnswer::Yes})
        .ExpectMessage({.Text = "1 row(s) must be added to fit the clipboard data into the model!\nDo you want to "
                                "add required row(s)?",
                        .Caption = "QUESTION",
                        .Answer = TMsgAnswer::Yes});
    f.View->ExecuteCommand(TSSView::CmEditPaste);
    QCOMPARE(f.Model().variableCount(), 4);
    // 21 rows, so the last index is 20. The single undo below has to take back the added column,
    // the added row and the values together.
    QCOMPARE(f.Grid().GetLastRow(), 20);
    undo();
    QCOMPARE(f.Model().variableCount(), 3);
    QCOMPARE(f.Model().vectorCount(), 20);
    QCOMPARE(f.Grid().GetLastRow(), 19);
    QCOMPARE(f.Grid().GetLastCol(), 3);
    QVERIFY(isMissing(f.Value(19, 2)));

    // While the editor holds an edit, Ctrl+Z is the edit's own.
    f.MoveTo(0, 0);
    // No Enter follows, so the editor stays open with its edit uncommitted.
    f.Type("9");
    QVERIFY(!f.State(ORVNEditView::CmEditUndo).Enabled);
  }

  void pasteMeasuresAndAsks() {
    Fixture f;
    // The row has no line end after it, and such text is answered as an empty clipboard. The other
    // blocks pasted in these tests end their rows with a line end.
    TClipboard::SetText("1\t2");
    f.Services.ExpectMessage({.Text = "The clipboard is empty!", .Caption = "WARNING"});
    f.View->ExecuteCommand(TSSView::CmEditPaste);
    f.Services.VerifyDone();

    // A block that reaches the comment column: No keeps the comment and adds a variable instead.
    f.Model().vector(19).setComment("keep");
    TClipboard::SetText("1\t2\r\n3\t4\r\n");
    f.MoveTo(19, 2);
    f.Services
        .ExpectMessage({.Text = "A column in the clipboard will overwrite the 'comment' column.\nDo you want to "
                                "overwrite it?",
                        .Caption = "QUESTION",
                        .Answer = TMsgAnswer::No,
                        .Buttons = TMsgButtons::YesNo,
                        .Icon = TMsgIcon::Question})
        .ExpectMessage({.Text = "1 column(s) must be added to fit the clipboard data into the model!\nDo you want "
                                "to add necessary column(s)?",
                        .Caption = "QUESTION",
                        .Answer = TMsgAnswer::Yes})
        .ExpectMessage({.Text = "1 row(s) must be added to fit the clipboard data into the model!\nDo you want to "
                                "add required row(s)?",
                        .Caption = "QUESTION",
                        .Answer = TMsgAnswer::No});
    f.View->ExecuteCommand(TSSView::CmEditPaste);
    f.Services.VerifyDone();
    QCOMPARE(f.Model().variableCount(), 4);
    // No to the rows drops only the second line of the block. The column agreed to before is still
    // added, and the first line lands as 1 and 2 in row 19.
    QCOMPARE(f.Model().vectorCount(), 20);
    QCOMPARE(f.Value(19, 2), 1.0f);
    QCOMPARE(f.Value(19, 3), 2.0f);
    QCOMPARE(f.Model().vector(19).comment(), std::string("keep"));
    QCOMPARE(f.Grid().GetLastCol(), 4);

    // Yes to the comment column writes the comment.
    TClipboard::SetText("7\tnew note\r\n");
    // With four variables, column 3 is the last of them and column 4 the comment, so the second
    // field falls on the comment. Row 0 has room, so this is the only question.
    f.MoveTo(0, 3);
    f.Services.ExpectMessage({.Text = "A column in the clipboard will overwrite the 'comment' column.\nDo you want "
                                      "to overwrite it?",
                              .Caption = "QUESTION",
                              .Answer = TMsgAnswer::Yes});
    f.View->ExecuteCommand(TSSView::CmEditPaste);
    QCOMPARE(f.Value(0, 3), 7.0f);
    QCOMPARE(f.Model().vector(0).comment(), std::string("new note"));
  }

  void deleteAndInsertAtTheSelection() {
    Fixture f;
    f.FillValues(20);
    TLeftColCellWindow& rows = *f.View->GetRowStrip();
    // Dragging along the row strip from row 3 to row 5 selects whole rows, which makes Delete
    // remove them after a question instead of clearing cells.
    QTest::mousePress(&rows, Qt::LeftButton, {}, rows.CellRect(3, 0).center());
    QTest::mouseMove(&rows, rows.CellRect(5, 0).center());
    QTest::mouseRelease(&rows, Qt::LeftButton, {}, rows.CellRect(5, 0).center());
    QVERIFY(f.State(ORVNEditView::CmDeleteRowColumn).Enabled);
    f.Services.ExpectMessage({.Text = "Do you really want to remove selected rows?",
                              .Caption = "WARNING",
                              .Answer = TMsgAnswer::Yes,
                              .Buttons = TMsgButtons::YesNo,
                              .Icon = TMsgIcon::Question});
    QTest::keyClick(f.View, Qt::Key_Delete);
    QCOMPARE(f.Model().vectorCount(), 17);
    QCOMPARE(f.Value(3, 0), 60.0f);  // the fourth row is the former seventh
    QCOMPARE(f.Grid().GetLastRow(), 16);
    QVERIFY(!f.View->HasSelection());

    // The deletion left no selection, so a row is selected again. Insert puts an empty row in its
    // place and pushes the 60 from row 3 to row 4.
    QTest::mouseClick(&rows, Qt::LeftButton, {}, rows.CellRect(3, 0).center());
    QTest::keyClick(f.View, Qt::Key_Insert);
    QCOMPARE(f.Model().vectorCount(), 18);
    QVERIFY(isMissing(f.Value(3, 0)));
    QCOMPARE(f.Value(4, 0), 60.0f);

    // Columns: the document keeps two variables and says so.
    f.Services
        .ExpectMessage({.Text = "Do you really want to remove selected columns?",
                        .Caption = "WARNING",
                        .Answer = TMsgAnswer::Yes})
        .ExpectMessage({.Text = "At least two variables must be present in the model. You can not delete them all.",
                        .Caption = "WARNING"});
    QTest::mousePress(&f.Header(), Qt::LeftButton, {}, f.HeaderPoint(0, 0.5, false));
    QTest::mouseMove(&f.Header(), f.HeaderPoint(1, 0.5, false));
    QTest::mouseRelease(&f.Header(), Qt::LeftButton, {}, f.HeaderPoint(1, 0.5, false));
    // 20 rows less three plus one inserted make 18, so the selection ends at row 17.
    QCOMPARE(f.Grid().SelectionRect(), QRect(QPoint(0, 0), QPoint(1, 17)));
    QTest::keyClick(f.View, Qt::Key_Delete);
    f.Services.VerifyDone();
    QCOMPARE(f.Model().variableCount(), 2);
    QCOMPARE(f.Grid().GetLastCol(), 2);

    // A block of cells is cleared without a question.
    f.View->GetMainGrid()->SetSelection(0, 0, 1, 1);
    QTest::keyClick(f.View, Qt::Key_Delete);
    QVERIFY(isMissing(f.Value(1, 1)));
  }

  void addRowsScrollsToTheFormerLastRow() {
    Fixture f;
    // Accepts the dialog as it opens. Its initial values add three rows, taking 20 to 23.
    DialogAnswer answer([](QDialog& dialog) { Press(dialog, THelpDialog::IdOk); });
    f.View->ExecuteCommand(ORVNEditView::CmAddRows);
    QCOMPARE(answer.Title, QStringLiteral("Add rows or columns ..."));
    QCOMPARE(f.Model().vectorCount(), 23);
    QCOMPARE(f.Grid().GetLastRow(), 22);
    // Row 19 was the last before the addition. It becomes the top row unless the grid cannot
    // scroll that far, in which case the largest possible first row counts.
    QCOMPARE(f.Grid().GetFirstRow(), std::min(19, f.Grid().GetMaxFirstRow()));
    QCOMPARE(f.Grid().GetCurRow(), f.Grid().GetFirstRow());
  }

  void normalizedModelRefusesEdits() {
    Fixture f;
    f.FillValues(5);
    QVERIFY(f.State(ORVNEditView::CmNormalize).Enabled);
    QVERIFY(!f.State(ORVNEditView::CmDenormalize).Enabled);
    f.View->ExecuteCommand(ORVNEditView::CmNormalize);
    QVERIFY(f.Model().isNormalized());
    QCOMPARE(f.View->windowTitle(), QStringLiteral("Model Vectors View [NONAME] (Normalized)"));
    // Taken after normalizing, so the later comparison shows that the refused keys changed
    // nothing.
    const float before = f.Value(0, 0);
    QCOMPARE(f.Editor->text(), f.Grid().GetCellText(0, 0, true));  // the editor follows the new value

    f.MoveTo(0, 0);
    f.Type("5");
    // A refused key must not open the editor, which would take the focus from the view.
    QVERIFY(f.View->hasFocus());
    QTest::keyClick(f.View, Qt::Key_F2);
    QVERIFY(f.View->hasFocus());
    QTest::keyClick(f.View, Qt::Key_Delete);
    QTest::keyClick(f.View, Qt::Key_Insert);
    QCOMPARE(f.Value(0, 0), before);
    QCOMPARE(f.Model().vectorCount(), 20);
    // Gives the clipboard a block that could be pasted, so paste is off because of the normalized
    // model and not for want of data.
    TClipboard::SetText("1\r\n");
    // The ids come from the enums of two classes; the casts give the list one element type.
    for (int id : {int(TSSView::CmEditPaste), int(ORVNEditView::CmAddRows), int(ORVNEditView::CmAddColumns),
                   int(ORVNEditView::CmDeleteEmptyRows), int(ORVNEditView::CmNormalize),
                   int(ORVNEditView::CmViewStatistic)})
      QVERIFY2(!f.State(id).Enabled, qPrintable(QString::number(id)));
    QVERIFY(f.State(ORVNEditView::CmDenormalize).Enabled);

    f.View->ExecuteCommand(ORVNEditView::CmDenormalize);
    QCOMPARE(f.View->windowTitle(), QStringLiteral("Model Vectors View [NONAME]"));
    // Normalizing and back is float arithmetic, so the original 0 is compared within a tolerance.
    QVERIFY(std::fabs(f.Value(0, 0)) < 1e-4f);
  }

  void viewStatisticOpensOnTheModel() {
    Fixture f;
    f.FillValues(5);
    QVERIFY(f.State(ORVNEditView::CmViewStatistic).Enabled);
    QString maximum;
    // The text is copied out inside the callback, before the press, since the dialog is only at
    // hand there.
    DialogAnswer answer([&](QDialog& dialog) {
      maximum = Text(dialog, 103);
      Press(dialog, 1);
    });
    f.View->ExecuteCommand(ORVNEditView::CmViewStatistic);
    QVERIFY(answer.Shown);
    QCOMPARE(answer.Title, QStringLiteral("Simple statistical characteristics"));
    // The largest value of the first variable with five rows filled: row 4, column 0 gives 40.
    QCOMPARE(maximum, QStringLiteral("40"));
  }

  void saveRefusesCommaDelimitedWhileNormalized() {
    Fixture f;
    QTemporaryDir folder;
    // The order matters: this template is number 0 and the next is number 1, the numbers given
    // with the file choices below. The first reference must stay valid after the second is added,
    // as its address is compared at the end.
    TDocTemplate& orv = f.Manager.AddTemplate(TDocTemplate("ORVEX files", "*.orv", "orv", 0, {}, {}));
    TDocTemplate& csv = f.Manager.AddTemplate(TDocTemplate("Comma delimited", "*.CSV", "CSV", 0, {}, {}));
    f.Document.SetTemplate(&csv);
    f.FillValues(5);
    f.View->ExecuteCommand(ORVNEditView::CmNormalize);
    const std::string refusal =
        "Data can be saved in CSV format only when model vectors are not normalized!\nDenormalize model vectors first!";
    // No file choice is queued although the document has no path yet: the refusal has to come
    // before any file is asked for.
    f.Services.ExpectMessage({.Text = refusal, .Caption = "WARNING", .Icon = TMsgIcon::Warning});
    f.View->ExecuteCommand(ORVNEditView::CmFileSave);
    f.Services.VerifyDone();

    // Save As a CSV file is refused too and changes nothing; as a model file it saves.
    const std::string csvPath = folder.filePath("model.CSV").toStdString();
    // Here the format is known only once a file is chosen, so the choice is used first and the
    // refusal follows it.
    f.Services.ExpectFile(TFileChoice{csvPath, 1}).ExpectMessage({.Text = refusal, .Caption = "WARNING"});
    f.View->ExecuteCommand(ORVNEditView::CmFileSaveAs);
    QVERIFY(f.Document.GetDocPath().empty());
    QVERIFY(!QFile::exists(QString::fromStdString(csvPath)));
    const std::string orvPath = folder.filePath("model.orv").toStdString();
    f.Services.ExpectFile(TFileChoice{orvPath, 0});
    f.View->ExecuteCommand(ORVNEditView::CmFileSaveAs);
    // The successful save moves the document from the CSV template to this one.
    QCOMPARE(f.Document.GetTemplate(), &orv);
    QVERIFY(QFile::exists(QString::fromStdString(orvPath)));
    // The title shows the file name without its folder. The suffix remains, as saving leaves the
    // model normalized.
    QCOMPARE(f.View->windowTitle(), QStringLiteral("Model Vectors View [model.orv] (Normalized)"));
  }
};

// Supplies main with the application object that widgets need. The moc file is included after the
// class because Q_OBJECT is used in a source file, not a header.
QTEST_MAIN(ModelVectorsViewTest)
#include "ModelVectorsViewTest.moc"
