#include <QApplication>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest>
#include <map>
#include <utility>

#include "AppValues.h"
#include "ScriptedUserServices.h"
#include "TCellEdit.h"
#include "TCellWindow.h"
#include "TClipboard.h"
#include "TClipboardBlock.h"
#include "TDocManager.h"
#include "TFileDocument.h"
#include "TLeftColCellWindow.h"
#include "TSSView.h"
#include "TTopRowCellWindow.h"
#include "engine/MissingValue.h"

namespace {

// A main grid that keeps its texts in a map; cells without one show "row,col".
class MapGrid : public TCellWindow {
public:
  using TCellWindow::TCellWindow;

  QString GetCellText(int row, int col, bool forEditing) const override {
    const auto found = Texts.find({row, col});
    return found != Texts.end() ? found->second : TCellWindow::GetCellText(row, col, forEditing);
  }
  void SetCellText(const QString& text) override {
    Texts[{CurRow, CurCol}] = text;
    Commits.append(text);
  }
  bool CanEditCell(int, int) override { return Editable; }
  bool ClearCell(int row, int col) override {
    Texts[{row, col}] = QString();
    return true;
  }

  std::map<std::pair<int, int>, QString> Texts;
  QStringList Commits;
  bool Editable = true;
};

class TestColumnStrip : public TTopRowCellWindow {
public:
  using TTopRowCellWindow::TTopRowCellWindow;
  bool HeaderClick(int, int) override {
    ++Clicks;
    return ConsumeClicks;
  }
  void HeaderDoubleClick(int, int) override { ++DoubleClicks; }

  bool ConsumeClicks = false;
  int Clicks = 0;
  int DoubleClicks = 0;
};

class GridView : public TSSView {
public:
  GridView(TFileDocument& document, int lastRow, int lastCol) : TSSView(document) {
    InstallGrids(new MapGrid(this, GetGridState()), new TestColumnStrip(this, GetGridState()),
                 new TLeftColCellWindow(this, GetGridState()));
    MainGrid->SetRowCount(lastRow);
    MainGrid->SetColumnCount(lastCol);
    ColumnStrip->SetColumnCount(lastCol);
    RowStrip->SetRowCount(lastRow);
  }
  MapGrid& Grid() const { return *static_cast<MapGrid*>(MainGrid); }
  TestColumnStrip& Columns() const { return *static_cast<TestColumnStrip*>(ColumnStrip); }

  void DeleteSelection() override { ++Deletes; }
  void InsertAtSelection() override { ++Inserts; }
  bool CanEditStructure() const override { return true; }
  void RebuildColumnEdges() override {}
  void PasteText(const std::string&) override {}

  int Deletes = 0;
  int Inserts = 0;
};

// A window with the shared editor on top and one view below, as the program has them.
struct Fixture {
  explicit Fixture(int lastRow = 99, int lastCol = 9) {
    auto* layout = new QVBoxLayout(&Window);
    Editor = new TCellEdit(&Window);
    View = new GridView(Document, lastRow, lastCol);
    layout->addWidget(Editor);
    layout->addWidget(View, 1);
    Window.resize(600, 400);
    Window.show();
    Window.activateWindow();
    if (!QTest::qWaitForWindowActive(&Window))
      qWarning("window not active");
    View->setFocus();
  }
  ~Fixture() {
    delete View;  // before its document
  }
  MapGrid& Grid() const { return View->Grid(); }
  QPoint Cell() const { return {Grid().GetCurCol(), Grid().GetCurRow()}; }
  // The centre of a visible cell in a grid's own pixels.
  static QPoint Centre(const TCellWindow& grid, int row, int col) { return grid.CellRect(row, col).center(); }

  ScriptedUserServices Services;
  TDocManager Manager{Services};
  TFileDocument Document{Manager};
  QWidget Window;
  TCellEdit* Editor;
  GridView* View;
};

// Types as a user does: each key goes to whatever has the focus.
void Type(const QString& text) {
  for (QChar character : text)
    QTest::keyClick(QApplication::focusWidget(), character.toLatin1());
}

// Paint events of a widget, as the regions they repaint.
class PaintLog : public QObject {
public:
  explicit PaintLog(QWidget* widget) { widget->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint)
      Painted += static_cast<QPaintEvent*>(event)->region();
    return false;
  }
  QRegion Painted;
};

}  // namespace

class GridTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() {
    App().CharWidth = 8;
    App().CharHeight = 16;  // rows of 14 pixels, columns of 96
  }

  void newGridHasTheFirstCellSelectedAndArrowsStopAtTheEdges() {
    Fixture f(4, 3);
    QCOMPARE(f.Cell(), QPoint(0, 0));
    QCOMPARE(f.Grid().SelectionRect(), QRect(0, 0, 1, 1));
    QCOMPARE(f.Editor->text(), QStringLiteral("0,0"));

    const struct {
      Qt::Key Key;
      int Times;
      QPoint Expected;  // (column, row)
    } moves[] = {
        {Qt::Key_Left, 1, {0, 0}}, {Qt::Key_Up, 1, {0, 0}},   {Qt::Key_Right, 5, {3, 0}},
        {Qt::Key_Down, 7, {3, 4}}, {Qt::Key_Left, 1, {2, 4}}, {Qt::Key_Up, 2, {2, 2}},
    };
    for (const auto& move : moves) {
      for (int i = 0; i < move.Times; ++i)
        QTest::keyClick(f.View, move.Key);
      QCOMPARE(f.Cell(), move.Expected);
      QCOMPARE(f.View->GetColumnStrip()->GetCurCol(), move.Expected.x());
      QCOMPARE(f.View->GetRowStrip()->GetCurRow(), move.Expected.y());
    }
    QVERIFY(!f.View->HasSelection());  // the first key press emptied it
    QCOMPARE(f.Editor->text(), QStringLiteral("2,2"));
    TCommandState copy;
    f.View->UpdateCommand(TSSView::CmEditCopy, copy);
    QVERIFY(!copy.Enabled);
  }

  void pageKeysAndScrolling() {
    Fixture f(99, 9);
    TCellWindow& grid = f.Grid();
    QScrollBar* bar = f.View->ScrollBar(Qt::Vertical);
    QTest::keyClick(f.View, Qt::Key_PageUp);  // at the top nothing moves
    QCOMPARE(grid.GetFirstRow(), 0);
    QCOMPARE(grid.GetCurRow(), 0);

    int presses = 0;
    while (grid.GetFirstRow() != grid.GetMaxFirstRow() && presses++ < 50)
      QTest::keyClick(f.View, Qt::Key_PageDown);
    QCOMPARE(grid.GetCurRow(), grid.GetMaxFirstRow());  // the first row of the last page
    QCOMPARE(f.View->GetRowStrip()->GetFirstRow(), grid.GetFirstRow());
    QCOMPARE(bar->value(), grid.GetFirstRow());
    QCOMPARE(grid.GetMaxFirstRow(), bar->maximum());
    QVERIFY(grid.RowBottom(99) - grid.ScrollY() <= grid.height());  // the last row is in view

    // The scroll bar's arrows and thumb move the grid and its row strip.
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    QCOMPARE(grid.GetFirstRow(), grid.GetMaxFirstRow() - 1);
    QCOMPARE(bar->value(), grid.GetFirstRow());
    bar->setSliderDown(true);
    bar->setSliderPosition(5);
    bar->setSliderDown(false);
    QCOMPARE(grid.GetFirstRow(), 5);
    QCOMPARE(f.View->GetRowStrip()->GetFirstRow(), 5);
  }

  void stepScrollRepaintsOnlyTheUncoveredStrip() {
    Fixture f(99, 9);
    TCellWindow& grid = f.Grid();
    const int lastVisible = grid.VisibleRange(grid.rect()).bottom();
    for (int i = 0; i < lastVisible - 1; ++i)
      QTest::keyClick(f.View, Qt::Key_Down);
    QApplication::processEvents();
    QCOMPARE(grid.GetFirstRow(), 0);

    PaintLog log(&grid);
    QTest::keyClick(f.View, Qt::Key_Down);  // onto the partly visible last row: one row up
    QApplication::processEvents();
    QCOMPARE(grid.GetFirstRow(), 1);
    const QRect painted = log.Painted.boundingRect();
    QVERIFY2(painted.height() <= 3 * grid.GetRowHeight(),
             qPrintable(QStringLiteral("repainted %1 of %2 pixels").arg(painted.height()).arg(grid.height())));
  }

  void scrollRanges_data() {
    QTest::addColumn<int>("lastRow");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("maxFirstRow");
    QTest::newRow("all rows visible") << 9 << 400 << 1;
    QTest::newRow("a single row that fits") << 0 << 400 << 0;
    QTest::newRow("rows from the third fit") << 9 << 120 << 2;  // 10 rows of 14 pixels
    QTest::newRow("exactly all rows") << 9 << 140 << 1;
  }
  void scrollRanges() {
    QFETCH(int, lastRow);
    QFETCH(int, height);
    QFETCH(int, maxFirstRow);
    TCellWindow grid(nullptr, nullptr);
    grid.SetRowCount(lastRow);
    grid.SetColumnCount(0);
    grid.UpdateScrollRanges(QRect(0, 0, 1000, height));
    QCOMPARE(grid.GetMaxFirstRow(), maxFirstRow);
    QCOMPARE(grid.GetMaxFirstCol(), 1);  // never below 1
  }

  void removingTheOnlyRowKeepsRowZero() {
    TCellWindow grid(nullptr, nullptr);
    grid.SetRowCount(0);
    QVERIFY(grid.RemoveRow());
    QCOMPARE(grid.GetLastRow(), 0);
    QCOMPARE(grid.GetCurRow(), 0);
  }

  void typedCharactersStartAnEdit_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("upper-case letter") << "A";
    QTest::newRow("digit") << "5";
    QTest::newRow("point") << ".";
    QTest::newRow("minus") << "-";
    QTest::newRow("space") << " ";
    QTest::newRow("lower-case letter") << "a";
    QTest::newRow("plus") << "+";
  }
  void typedCharactersStartAnEdit() {
    QFETCH(QString, typed);
    Fixture f(9, 3);
    Type(typed);
    QVERIFY(f.Editor->hasFocus());
    QCOMPARE(f.Editor->text(), typed);
    QVERIFY(!f.Editor->IsCursorKeysEdit());
    QVERIFY(!f.View->HasSelection());
  }

  // Regression: lower-case letters started no edit, so "first comment" lost its first word to the
  // blank that started the edit after it.
  void typedTextGoesWholeIntoOneEdit() {
    Fixture f(9, 3);
    Type("first comment");
    QTest::keyClick(f.Editor, Qt::Key_Return);
    QCOMPARE(f.Grid().Commits, QStringList{"first comment"});
  }

  // Regression: keys that reached the grid before the window handed the focus to the edit (a
  // window not yet active) each began the edit again, and an arrow key moved without committing.
  void keysReachingTheGridGoIntoTheOpenEdit() {
    Fixture f(9, 3);
    Type("1");
    for (QChar character : QStringLiteral("25"))
      QTest::keyClick(f.View, character.toLatin1());
    QCOMPARE(f.Editor->text(), QStringLiteral("125"));
    QTest::keyClick(f.View, Qt::Key_Down);
    QCOMPARE(f.Grid().Commits, QStringList{"125"});
    QCOMPARE(f.Cell(), QPoint(0, 1));
  }

  void editorKeysCommitOrKeep() {
    Fixture f(9, 3);
    MapGrid& grid = f.Grid();
    QTest::keyClick(f.View, Qt::Key_Right);  // (0, 1)

    // Escape leaves the cell as it was; F2 then shows the abandoned text.
    Type("12");
    QTest::keyClick(f.Editor, Qt::Key_Escape);
    QVERIFY(f.View->hasFocus());
    QVERIFY(grid.Commits.isEmpty());
    QTest::keyClick(f.View, Qt::Key_F2);
    QVERIFY(f.Editor->hasFocus());
    QVERIFY(f.Editor->IsCursorKeysEdit());
    QCOMPARE(f.Editor->text(), QStringLiteral("12"));
    // After F2 the cursor keys stay inside the text; Enter commits and goes down.
    QTest::keyClick(f.Editor, Qt::Key_Left);
    QVERIFY(f.Editor->hasFocus());
    QVERIFY(grid.Commits.isEmpty());
    QTest::keyClick(f.Editor, Qt::Key_Return);
    QCOMPARE(grid.Commits, QStringList{"12"});
    QCOMPARE(f.Cell(), QPoint(1, 1));
    QVERIFY(f.View->hasFocus());

    // Shift+Tab after typing commits and goes left; an arrow key commits and moves.
    Type("7");
    QTest::keyClick(f.Editor, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(grid.Commits.last(), QStringLiteral("7"));
    QCOMPARE(grid.GetCellText(1, 1, true), QStringLiteral("7"));
    QCOMPARE(f.Cell(), QPoint(0, 1));
    QVERIFY(f.View->hasFocus());
    Type("8");
    QTest::keyClick(f.Editor, Qt::Key_Up);
    QCOMPARE(grid.Commits.last(), QStringLiteral("8"));
    QCOMPARE(f.Cell(), QPoint(0, 0));
    QCOMPARE(f.Editor->text(), QStringLiteral("0,0"));
    QTest::keyClick(f.View, Qt::Key_Right);
    QTest::keyClick(f.View, Qt::Key_Down);

    // Delete clears the current cell.
    QTest::keyClick(f.View, Qt::Key_Up);
    QTest::keyClick(f.View, Qt::Key_Delete);
    QCOMPARE(grid.GetCellText(0, 1, true), QString());
  }

  // Enter, Tab and their Shift forms, with or without a typed value, in a grid of 3 rows and 4
  // columns: Tab wraps to the next row, Shift+Tab back to the row above, the table's ends hold.
  void finishingKeysStepTheCursor_data() {
    QTest::addColumn<QPoint>("from");  // (column, row)
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QPoint>("to");
    const int shift = int(Qt::ShiftModifier);
    QTest::newRow("Enter goes down") << QPoint(1, 0) << int(Qt::Key_Return) << 0 << QPoint(1, 1);
    QTest::newRow("keypad Enter goes down") << QPoint(1, 0) << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << QPoint(1, 1);
    QTest::newRow("Enter stays at the last row") << QPoint(2, 2) << int(Qt::Key_Return) << 0 << QPoint(2, 2);
    QTest::newRow("Shift+Enter goes up") << QPoint(1, 2) << int(Qt::Key_Return) << shift << QPoint(1, 1);
    QTest::newRow("Shift+Enter stays at the first row") << QPoint(1, 0) << int(Qt::Key_Return) << shift << QPoint(1, 0);
    QTest::newRow("Tab goes right") << QPoint(0, 1) << int(Qt::Key_Tab) << 0 << QPoint(1, 1);
    QTest::newRow("Tab wraps to the next row") << QPoint(3, 0) << int(Qt::Key_Tab) << 0 << QPoint(0, 1);
    QTest::newRow("Tab stays in the last cell") << QPoint(3, 2) << int(Qt::Key_Tab) << 0 << QPoint(3, 2);
    QTest::newRow("Shift+Tab goes left") << QPoint(2, 1) << int(Qt::Key_Backtab) << shift << QPoint(1, 1);
    QTest::newRow("Shift+Tab wraps to the row above") << QPoint(0, 1) << int(Qt::Key_Backtab) << shift << QPoint(3, 0);
    QTest::newRow("Shift+Tab stays in the first cell") << QPoint(0, 0) << int(Qt::Key_Backtab) << shift << QPoint(0, 0);
  }
  void finishingKeysStepTheCursor() {
    QFETCH(QPoint, from);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QPoint, to);
    for (const bool typed : {false, true}) {
      Fixture f(2, 3);
      f.View->MoveCursorTo(from.y(), from.x());
      if (typed)
        Type("5");
      QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
      QCOMPARE(f.Cell(), to);
      QVERIFY(f.View->hasFocus());
      QCOMPARE(f.Grid().Commits, typed ? QStringList{"5"} : QStringList{});
      if (typed)
        QCOMPARE(f.Grid().GetCellText(from.y(), from.x(), true), QStringLiteral("5"));
      // The strips follow the cursor, and the editor shows the new cell.
      QCOMPARE(f.View->GetRowStrip()->GetCurRow(), to.y());
      QCOMPARE(f.View->GetColumnStrip()->GetCurCol(), to.x());
      QCOMPARE(f.Editor->text(), f.Grid().GetCellText(to.y(), to.x(), true));
    }
  }

  // Enter down a long table scrolls the cursor into view, the row strip in step.
  void enterScrollsTheCursorIntoView() {
    Fixture f(99, 3);
    for (int i = 0; i < 60; ++i)
      QTest::keyClick(f.View, Qt::Key_Return);
    QCOMPARE(f.Cell(), QPoint(0, 60));
    const TCellWindow& grid = f.Grid();
    QVERIFY(grid.GetFirstRow() > 0);
    QVERIFY(grid.CellRect(60, 0).bottom() < grid.height());
    QCOMPARE(f.View->GetRowStrip()->GetFirstRow(), grid.GetFirstRow());
    QCOMPARE(f.View->ScrollBar(Qt::Vertical)->value(), grid.GetFirstRow());
  }

  void cellsThatCannotBeEditedRefuseTheEditor() {
    Fixture f(9, 3);
    f.Grid().Editable = false;
    QTest::keyClick(f.View, Qt::Key_Right);
    QTest::keyClick(f.View, Qt::Key_F2);
    Type("A");
    QVERIFY(f.View->hasFocus());
    f.Editor->setFocus();  // a click into the editor
    QVERIFY(f.View->hasFocus());
    QCOMPARE(f.Editor->text(), QStringLiteral("0,1"));
  }

  void mouseSelectsAndDrags() {
    Fixture f(20, 5);
    MapGrid& grid = f.Grid();
    QTest::mousePress(&grid, Qt::LeftButton, {}, Fixture::Centre(grid, 2, 1));
    QCOMPARE(f.Cell(), QPoint(1, 2));
    QCOMPARE(f.View->GetRowStrip()->GetCurRow(), 2);
    QCOMPARE(grid.SelectionRect(), QRect(1, 2, 1, 1));
    QTest::mouseMove(&grid, Fixture::Centre(grid, 4, 3));
    QTest::mouseRelease(&grid, Qt::LeftButton, {}, Fixture::Centre(grid, 4, 3));
    QCOMPARE(grid.SelectionRect(), QRect(QPoint(1, 2), QPoint(3, 4)));
    QCOMPARE(f.Cell(), QPoint(1, 2));

    // A press below the last row captures without selecting; dragging from there selects nothing.
    grid.SetRowCount(2);
    const QPoint below(Fixture::Centre(grid, 0, 1).x(), grid.RowBottom(2) + 5);
    QTest::mousePress(&grid, Qt::LeftButton, {}, below);
    QVERIFY(!f.View->HasSelection());
    QTest::mouseMove(&grid, Fixture::Centre(grid, 1, 1));
    QTest::mouseRelease(&grid, Qt::LeftButton, {}, Fixture::Centre(grid, 1, 1));
    QVERIFY(!f.View->HasSelection());
  }

  void headerStripsSelectWholeRowsAndColumns() {
    Fixture f(20, 5);
    MapGrid& grid = f.Grid();
    TLeftColCellWindow* rows = f.View->GetRowStrip();
    QTest::mousePress(rows, Qt::LeftButton, {}, Fixture::Centre(*rows, 2, 0));
    QTest::mouseMove(rows, Fixture::Centre(*rows, 4, 0));
    QTest::mouseRelease(rows, Qt::LeftButton, {}, Fixture::Centre(*rows, 4, 0));
    QCOMPARE(grid.SelectionRect(), QRect(QPoint(0, 2), QPoint(5, 4)));
    QCOMPARE(f.Cell(), QPoint(0, 2));

    TestColumnStrip& columns = f.View->Columns();
    QTest::mousePress(&columns, Qt::LeftButton, {}, Fixture::Centre(columns, 0, 3));
    QTest::mouseRelease(&columns, Qt::LeftButton, {}, Fixture::Centre(columns, 0, 3));
    QCOMPARE(grid.SelectionRect(), QRect(QPoint(3, 0), QPoint(3, 20)));
    QVERIFY(!rows->HasSelection());
    QCOMPARE(f.Cell(), QPoint(3, 0));

    // A press the header takes for itself selects nothing; a double click asks the header once.
    columns.ConsumeClicks = true;
    columns.Clicks = 0;
    QTest::mouseClick(&columns, Qt::LeftButton, {}, Fixture::Centre(columns, 0, 1));
    QTest::mouseDClick(&columns, Qt::LeftButton, {}, Fixture::Centre(columns, 0, 1));
    QVERIFY(!f.View->HasSelection());
    QCOMPARE(columns.Clicks, 1);
    QCOMPARE(columns.DoubleClicks, 1);
  }

  void copyGivesTabsAndLineEnds() {
    Fixture f(9, 5);
    MapGrid& grid = f.Grid();
    grid.Texts[{1, 2}] = QString();  // a missing value copies as an empty field
    grid.SetSelection(3, 2, 1, 1);   // extent left of and above the anchor
    f.View->ExecuteCommand(TSSView::CmEditCopy);
    QCOMPARE(TClipboard::Text(), std::string("1,1\t\t1,3\r\n2,1\t2,2\t2,3\r\n"));
  }

  void structureKeysGoToTheView() {
    Fixture f(9, 5);
    QTest::keyClick(f.View, Qt::Key_Insert);
    QTest::keyClick(f.View, Qt::Key_Delete);  // the first cell is still selected
    QCOMPARE(f.View->Inserts, 1);
    QCOMPARE(f.View->Deletes, 1);
    QTest::keyClick(f.View, Qt::Key_Down);
    QTest::keyClick(f.View, Qt::Key_Delete);  // no selection: the cell is cleared
    QCOMPARE(f.View->Deletes, 1);
    QCOMPARE(f.Grid().GetCellText(1, 0, true), QString());

    // Regression: with the cut, clear and paste commands off, Qt passed their keys on and they
    // acted as plain Delete and Insert.
    f.Grid().SetSelection(0, 2, 0, 2);
    QTest::keyClick(f.View, Qt::Key_Down);
    for (const QKeyCombination key : {Qt::SHIFT | Qt::Key_Delete, Qt::CTRL | Qt::Key_Delete, Qt::SHIFT | Qt::Key_Insert,
                                      Qt::CTRL | Qt::Key_Down}) {
      QTest::keyClick(f.View, key.key(), key.keyboardModifiers());
      QCOMPARE(f.View->Inserts, 1);
      QCOMPARE(f.View->Deletes, 1);
      QCOMPARE(f.Cell(), QPoint(0, 2));
      QCOMPARE(f.Grid().GetCellText(2, 0, true), QStringLiteral("2,0"));
    }
  }

  void controlHomeAndEndGoToTheFirstAndLastCell() {
    Fixture f(99, 9);
    QTest::keyClick(f.View, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(f.Cell(), QPoint(9, 99));
    QCOMPARE(f.View->GetRowStrip()->GetCurRow(), 99);
    QCOMPARE(f.View->GetColumnStrip()->GetCurCol(), 9);
    const TCellWindow& grid = f.Grid();
    QVERIFY(grid.VisibleRange(grid.rect()).contains(9, 99));
    QCOMPARE(f.Editor->text(), QStringLiteral("99,9"));
    QTest::keyClick(f.View, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(f.Cell(), QPoint(0, 0));
    QCOMPARE(grid.GetFirstRow(), 0);
    QCOMPARE(f.View->ScrollBar(Qt::Vertical)->value(), 0);
  }

  // Regression: deleting many rows of a grid scrolled down left its first visible row beyond the
  // last one, and the grid showed no rows at all.
  void fewerRowsBringTheFirstVisibleRowBack() {
    Fixture f(99, 9);
    TCellWindow& grid = f.Grid();
    QTest::keyClick(f.View, Qt::Key_End, Qt::ControlModifier);
    QVERIFY(grid.GetFirstRow() > 50);
    for (int i = 0; i < 90; ++i)
      f.View->RemoveViewRow(0);
    QCOMPARE(grid.GetLastRow(), 9);
    QVERIFY(grid.GetFirstRow() <= grid.GetMaxFirstRow());
    QCOMPARE(f.View->GetRowStrip()->GetFirstRow(), grid.GetFirstRow());
    QCOMPARE(f.View->ScrollBar(Qt::Vertical)->value(), grid.GetFirstRow());
    QVERIFY(grid.RowBottom(grid.GetLastRow()) - grid.ScrollY() > 0);  // the last row is on the screen
  }

  // Regression: a value typed over a cell was dropped when the user went on by clicking another cell.
  void clickingAnotherCellCommitsTheTypedValue() {
    Fixture f(9, 5);
    Type("12");
    QTest::mouseClick(&f.Grid(), Qt::LeftButton, {}, Fixture::Centre(f.Grid(), 3, 2));
    QCOMPARE(f.Grid().Commits, QStringList{"12"});
    QCOMPARE(f.Cell(), QPoint(2, 3));
    QCOMPARE(f.Editor->text(), QStringLiteral("3,2"));
  }

  // Regression: with no view left, the tool bar editor still showed the last cell.
  void editorForgetsTheCellOfAGridThatGoes() {
    Fixture f(9, 5);
    QCOMPARE(f.Editor->text(), QStringLiteral("0,0"));
    delete std::exchange(f.View, nullptr);
    QVERIFY(f.Editor->text().isEmpty());
    QVERIFY(!f.Editor->AttachedState());
  }

  void clipboardBlocksAreMeasuredByCompleteLines_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::newRow("no line end") << QByteArray("1\t2") << 0 << 0;
    QTest::newRow("one line") << QByteArray("1\t2\r\n") << 2 << 1;
    QTest::newRow("ragged lines") << QByteArray("a\tb\tc\r\nd\r\n") << 3 << 2;
    QTest::newRow("last line incomplete") << QByteArray("1\r\n2\t3") << 1 << 1;
    QTest::newRow("zero byte first") << QByteArray("\0" "1\r\n", 4) << 0 << 0;
  }
  void clipboardBlocksAreMeasuredByCompleteLines() {
    QFETCH(QByteArray, text);
    QFETCH(int, columns);
    QFETCH(int, rows);
    const TClipboardBlock block(text.toStdString());
    QCOMPARE(block.Columns(), columns);
    QCOMPARE(block.Rows(), rows);
  }

  void clipboardFieldsAsValues_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<float>("value");
    QTest::newRow("number before CR") << "3.5\r" << 3.5f;
    QTest::newRow("negative") << "-2" << -2.0f;
    QTest::newRow("empty") << "" << MISSING_VALUE;
    QTest::newRow("CR only") << "\r" << MISSING_VALUE;
    QTest::newRow("letters") << "abc" << MISSING_VALUE;
    QTest::newRow("trailing blank") << "3.5 " << MISSING_VALUE;
    QTest::newRow("not a number") << "nan" << MISSING_VALUE;
    QTest::newRow("beyond float") << "1e39" << MISSING_VALUE;
  }
  void clipboardFieldsAsValues() {
    QFETCH(QString, field);
    QFETCH(float, value);
    QCOMPARE(TClipboardBlock::Value(field.toStdString()), value);
    QCOMPARE(TClipboardBlock::Comment("note\r"), std::string("note"));
  }
};

QTEST_MAIN(GridTest)
#include "GridTest.moc"
