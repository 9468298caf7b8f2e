/*
 * Runs the main window with real documents, views and menus and checks what a user would notice:
 * which commands are live, which menus show, what the titles say and what is asked on closing. A
 * command is offered to the active view first, and the frame and the document manager get it when
 * the view does not claim it. The views here only record the commands they receive, and the
 * documents count the closing questions, so the tests can compare both with what they expect.
 * Every test starts with a new frame and no documents. Checks that depend on deferred work in the
 * event loop use the QTRY macros.
 */
#include <QAction>
#include <QClipboard>
#include <QLineEdit>
#include <QToolBar>
#include <QMdiArea>
#include <QMenuBar>
#include <QMimeData>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>
#include <set>

#include "QtTestSupport.h"
#include "TFileDocument.h"
#include "TMDIChild.h"
#include "TMDIFrame.h"
#include "TQtDocManager.h"
#include "TRecentFiles.h"
#include "TWindowView.h"

namespace {

constexpr int CmCalculate = 139;
constexpr int CmToggle = 9;
// Neither the view, the frame nor the manager handles this one, so it has to stay disabled
// throughout.
constexpr int CmNoHandler = 24322;

// A view that handles 139 (enabled while Ready) and 9 (checked while Shown), and also the
// frame's Close All to show that the view is asked first.
class TestView : public TWindowView {
public:
  explicit TestView(TFileDocument& document) : TWindowView(document) {
    // The groups decide where these menus land among the frame's own: Edit goes between File and
    // View, Model between View and Options.
    SetViewMenu(TMenuDescr()
                    .Add(TMenuDescr::EditGroup, {"&Edit", {{24323, "C&opy\tCtrl+C"}}})
                    .Add(TMenuDescr::ObjectGroup, {"&Model", {{CmCalculate, "&Calculate\tF5"}, {0, {}}, {CmToggle, {}}}}));
  }
  const char* GetViewName() const override { return "Layout View"; }
  // Claiming Close All takes it away from the frame as long as this view is active. Copy is
  // claimed only while Copies is set, although the menu lists it in any case.
  bool HandlesCommand(int id) const override {
    return id == CmCalculate || id == CmToggle || id == TMDIFrame::CmCloseAll || (Copies && id == 24323);
  }
  // State is changed only for the two commands with a switch of their own; for the others it stays
  // as the caller passed it.
  void UpdateCommand(int id, TCommandState& state) override {
    if (id == CmCalculate)
      state.Enabled = Ready;
    if (id == CmToggle)
      state.Checked = Shown;
  }
  // Nothing is carried out, so a Close All routed here leaves the windows open.
  void ExecuteCommand(int id) override { Executed.push_back(id); }

  bool Ready = true;
  bool Shown = false;
  bool Copies = false;
  std::vector<int> Executed;
};

struct ClosingDocument : TFileDocument {
  using TFileDocument::TFileDocument;
  // The count goes up before the answer is known, so a refused question counts too. Closed must
  // point to a counter by then, which the factory in init sees to. Without an Asked function the
  // document agrees to close.
  bool BeforeClose() override {
    ++*Closed;
    return !Asked || Asked(*this);
  }
  int* Closed = nullptr;
  // The closing question, when the test answers it.
  std::function<bool(ClosingDocument&)> Asked;
};

// Returns the titles in menu bar order with their ampersands, so the tests compare order and text
// at once.
QStringList MenuTitles(QMainWindow& frame) {
  QStringList titles;
  for (QAction* action : frame.menuBar()->actions())
    titles.append(action->text());
  return titles;
}

}  // namespace

// Qt Test calls init before and cleanup after each of the other private slots, so no window,
// document or count carries over from one test to the next.
class FrameTest : public QObject {
  Q_OBJECT

  std::unique_ptr<ScriptedUserServices> Services;
  std::unique_ptr<TMDIFrame> Frame;
  std::unique_ptr<TQtDocManager> Manager;
  TDocTemplate* Model = nullptr;
  // Shared by all documents of a test, each of which gets a pointer to it from the factory.
  int Closed = 0;

private slots:
  void init() {
    Services = std::make_unique<ScriptedUserServices>(qttest::QtFailure());
    Frame = std::make_unique<TMDIFrame>(QStringLiteral("Orvex"));
    // The manager is built on the services and the frame, so both have to exist first.
    Manager = std::make_unique<TQtDocManager>(*Services, *Frame);
    Closed = 0;
    Model = &Manager->AddTemplate(
        {"ORVEX files", "*.orv", "orv", TDocTemplate::AutoDelete, [this](TDocManager& manager) {
           // The counter is attached before the manager receives the document, so there is no
           // moment at which a closing question could find it null.
           auto document = std::make_unique<ClosingDocument>(manager);
           document->Closed = &Closed;
           return document;
         },
         [](TFileDocument& document) { return new TestView(document); }});
    // Menu entries further down that have an empty text take the one defined here: entry 24331
    // shows as "&New".
    Frame->Commands().Define(24331, QStringLiteral("&New"));
    Frame->Commands().Define(24332, QStringLiteral("&Open..."));
    Frame->Commands().Define(TMDIFrame::CmExit, QStringLiteral("E&xit\tAlt+F4"));
    Frame->Commands().Define(CmCalculate, QStringLiteral("&Calculate"), {QKeySequence(Qt::Key_F5)});
    // Has an accelerator but no text, to show that a key without a handler does nothing.
    Frame->Commands().Define(CmNoHandler, QString(), {QKeySequence(QStringLiteral("Ctrl+X"))});
    Frame->Commands().Define(TMDIFrame::CmCloseAll, QStringLiteral("C&lose All"));
    // Turns the definitions into actions; a test that defines another command has to call it
    // again.
    Frame->ApplyCommands();
    Frame->SetMenuDescr(TMenuDescr()
                            .Add(TMenuDescr::FileGroup, {"&File", {{24331, {}}, {24332, {}}, {0, {}}, {TMDIFrame::CmExit, {}}}})
                            .Add(TMenuDescr::ContainerGroup, {"&View", {}})
                            .Add(TMenuDescr::WindowGroup, {"&Options", {}})
                            .Add(TMenuDescr::WindowGroup, {"&Window", {{TMDIFrame::CmCloseAll, {}}}})
                            .Add(TMenuDescr::HelpGroup, {"&Help", {}}));
    // With the manager as a target, its commands such as 24332 work even when there is no view.
    Frame->SetCommandTargets({Manager.get()});
    Frame->resize(800, 600);
    Frame->show();
  }

  void cleanup() {
    // Released in the reverse order of creation, since the manager was given references to the
    // other two.
    Manager.reset();
    Frame.reset();
    Services.reset();
  }

  void routesToTheActiveViewFirstAndDisablesWhatNobodyHandles() {
    // Without a view: the view's commands are disabled, the manager's Open is not.
    QVERIFY(!Frame->CommandStatus(CmCalculate).Enabled);
    QVERIFY(!Frame->CommandStatus(CmNoHandler).Enabled);
    QVERIFY(Frame->CommandStatus(24332).Enabled);
    QVERIFY(!Frame->CommandStatus(TMDIFrame::CmCloseAll).Enabled);  // frame: no child yet
    QVERIFY(!Frame->RouteCommand(CmCalculate));

    TFileDocument* document = Manager->FileNew();
    QVERIFY(document);
    auto* view = dynamic_cast<TestView*>(Frame->ActiveView());
    QVERIFY(view);
    // Refreshes the actions now, so the checks below do not depend on when the frame would do it
    // by itself.
    Frame->UpdateCommandStates();
    QVERIFY(Frame->CommandAction(CmCalculate)->isEnabled());
    QVERIFY(!Frame->CommandAction(CmNoHandler)->isEnabled());  // its accelerator is dead too

    // The view's handler wins over the frame's.
    QCOMPARE(Frame->CommandHandler(TMDIFrame::CmCloseAll), static_cast<TCommandTarget*>(view));
    QVERIFY(Frame->RouteCommand(TMDIFrame::CmCloseAll));
    // The view recorded the command and the frame did not act on it as well, which is why the
    // window is still there.
    QCOMPARE(view->Executed, std::vector<int>{TMDIFrame::CmCloseAll});
    QCOMPARE(Frame->ClientArea()->subWindowList().size(), 1);

    // Enabling and checking follow the view; a disabled command does not run.
    view->Ready = false;
    view->Shown = true;
    Frame->UpdateCommandStates();
    QVERIFY(!Frame->CommandAction(CmCalculate)->isEnabled());
    QVERIFY(Frame->CommandAction(CmToggle)->isChecked());
    // The view does handle this command, but routing asks for its state first and reports false.
    // The refused call leaves no trace in Executed, as the comparison at the end shows.
    QVERIFY(!Frame->RouteCommand(CmCalculate));
    view->Ready = true;
    Frame->UpdateCommandStates();
    // Goes through the action as a menu click or key would, not straight to the router.
    Frame->CommandAction(CmCalculate)->trigger();
    QCOMPARE(view->Executed, (std::vector<int>{TMDIFrame::CmCloseAll, CmCalculate}));
  }

  void acceleratorsWinOverTheFocusedEditor() {
    Frame->Commands().Define(24323, QStringLiteral("&Copy"), {QKeySequence(QStringLiteral("Ctrl+C"))});
    Frame->ApplyCommands();
    auto* editor = new QLineEdit(QStringLiteral("cell text"));
    // The toolbar takes ownership of the editor, so it goes away together with the frame.
    Frame->AddCommandBar(QStringLiteral("Commands"), {24331})->addWidget(editor);
    Frame->activateWindow();
    // Focus and shortcuts work only in an active window, and activation may arrive later than the
    // call that requests it.
    QVERIFY(QTest::qWaitForWindowActive(Frame.get()));
    editor->setFocus();
    // A line edit copies only its selection; without one the clipboard would stay empty.
    editor->selectAll();

    // Nobody handles Copy: the editor keeps its key (and copies its own text).
    QApplication::clipboard()->clear();
    QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("cell text"));

    // A view that copies takes Ctrl+C even from the editor.
    Manager->FileNew();
    auto* view = dynamic_cast<TestView*>(Frame->ActiveView());
    view->Copies = true;
    // The new child window can take the focus, and the point is that the key is pressed in the
    // editor.
    editor->setFocus();
    // The view started to claim Copy only after it was created, so the action has to be enabled
    // before the key can reach it.
    Frame->UpdateCommandStates();
    QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(view->Executed, std::vector<int>{24323});
  }

  void mergesTheViewMenuByGroups() {
    const QStringList frameOnly = {"&File", "&View", "&Options", "&Window", "&Help"};
    QCOMPARE(MenuTitles(*Frame), frameOnly);
    TFileDocument* document = Manager->FileNew();
    // Both view menus are sorted in by group rather than appended, and the two menus of the window
    // group keep their order.
    QCOMPARE(MenuTitles(*Frame), (QStringList{"&File", "&Edit", "&View", "&Model", "&Options", "&Window", "&Help"}));
    QCOMPARE(Frame->CommandAction(CmCalculate)->text(), QStringLiteral("&Calculate\tF5"));  // the view's text
    Manager->CloseView(*document->GetViews().front());
    QCOMPARE(MenuTitles(*Frame), frameOnly);
  }

  void statusBarShowsTheHintOfTheCommand() {
    QAction* open = Frame->CommandAction(24332);
    QCOMPARE(open->statusTip(), QStringLiteral("Opens an existing document"));
    // Sends the frame the same status tip event that hovering over the menu entry would.
    open->showStatusText(Frame.get());
    QCOMPARE(Frame->statusBar()->currentMessage(), QStringLiteral("Opens an existing document"));
  }

  void closingTheLastChildClosesTheDocument() {
    TFileDocument* document = Manager->FileNew();
    auto* view = dynamic_cast<TWindowView*>(document->GetViews().front());
    QVERIFY(view && view->Child());
    QCOMPARE(view->Child()->windowTitle(), QStringLiteral("NONAME"));
    QCOMPARE(Frame->windowTitle(), QStringLiteral("Orvex - [NONAME]"));
    // A title set on the view itself has to reach the child window around it, since that is the
    // caption the user sees.
    view->setWindowTitle(QStringLiteral("Model Vectors View [NONAME]"));
    QCOMPARE(view->Child()->windowTitle(), QStringLiteral("Model Vectors View [NONAME]"));

    QVERIFY(view->Child()->close());
    // The document may go only once the event loop runs again, so the check is repeated for a
    // while instead of being made once.
    QTRY_VERIFY(Manager->GetDocuments().empty());
    // One question for the whole closing: asking the child window and then removing the document
    // must not ask twice.
    QCOMPARE(Closed, 1);
    QVERIFY(Frame->ClientArea()->subWindowList().isEmpty());
    QCOMPARE(Frame->windowTitle(), QStringLiteral("Orvex"));
    // Regression: the Edit and Model menus of the last view stayed when it closed.
    QTRY_COMPARE(MenuTitles(*Frame), (QStringList{"&File", "&View", "&Options", "&Window", "&Help"}));
  }

  // Regression: Close All closed every window first and then asked about each document, the
  // questions stacked and none saying which document it was about.
  void closeAllAsksOneDocumentAtATimeWithItsWindowInFront() {
    auto* first = static_cast<ClosingDocument*>(Manager->FileNew());
    auto* second = static_cast<ClosingDocument*>(Manager->FileNew());
    Manager->CreateView(*first, *Model);  // two views of the first document
    QStringList asked;
    bool keepSecond = true;
    // Captures by reference, so changing keepSecond later changes the answer without setting the
    // function again. Each call notes whether the document's own window was active and visible
    // when the question came.
    const auto ask = [&](ClosingDocument& document) {
      TWindowView* active = Frame->ActiveView();
      asked.append(QString::fromLatin1(&document == first ? "first" : &document == second ? "second" : "third") +
                   (active && &active->GetDocument() == &document && active->isVisible() ? " in front" : " hidden"));
      // Refuses only for the second document, and only while keepSecond is true.
      return &document != second || !keepSecond;
    };
    first->Asked = ask;
    second->Asked = ask;
    // The windows close in order: the first document's first view without a question (another
    // view shows it), then the second document, which the user keeps: that stops the rest.
    Frame->ExecuteCommand(TMDIFrame::CmCloseAll);
    QCOMPARE(asked, QStringList{"second in front"});
    // The first document has lost one of its two views; the other was created after the second
    // document's window and so came after the refusal.
    QTRY_COMPARE(first->GetViews().size(), size_t(1));
    QCOMPARE(Manager->GetDocuments().size(), size_t(2));

    // A document of two views asks once, with its last view, though the other one is not gone yet.
    auto* third = static_cast<ClosingDocument*>(Manager->FileNew());
    Manager->CreateView(*third, *Model);
    third->Asked = ask;
    keepSecond = false;
    // Called on the frame directly, because a routed Close All would end in the active test view,
    // which merely records it.
    Frame->ExecuteCommand(TMDIFrame::CmCloseAll);
    // The list still holds the entry of the first round. Now the second document agrees, the first
    // is asked because its remaining view is its last, and the third is asked once for its two
    // views.
    QCOMPARE(asked, (QStringList{"second in front", "second in front", "first in front", "third in front"}));
    QTRY_VERIFY(Manager->GetDocuments().empty());
  }

  // Regression: with a maximized child the title kept " (Normalized)" after the child's caption
  // had lost it: the child wrote the main window's title from an old copy.
  void titleFollowsAMaximizedChild() {
    TFileDocument* document = Manager->FileNew();
    auto* view = dynamic_cast<TWindowView*>(document->GetViews().front());
    // Qt puts the title of a maximized child into the title of the main window itself, so the
    // frame's own title has to hold up against that.
    view->Child()->showMaximized();
    for (const QString& caption : {QStringLiteral("Model [a] (Normalized)"), QStringLiteral("Model [a]"),
                                   QStringLiteral("Model [b.orv]")}) {
      view->setWindowTitle(caption);
      // For the caption "Model [a]" this expects "Orvex - [Model [a]]", with nothing left of the
      // longer caption before it.
      QTRY_COMPARE(Frame->windowTitle(), QStringLiteral("Orvex - [%1]").arg(caption));
    }
    view->Child()->showNormal();
    QTRY_COMPARE(Frame->windowTitle(), QStringLiteral("Orvex - [Model [b.orv]]"));
  }

  void windowMenuListsTheChildren() {
    TFileDocument* first = Manager->FileNew();
    Manager->FileNew();
    dynamic_cast<TWindowView*>(first->GetViews().front())->setWindowTitle(QStringLiteral("A & B"));
    // Help is the last menu, so the window menu is the one before it, also when the view has added
    // menus of its own.
    QMenu* window = Frame->menuBar()->actions().at(Frame->menuBar()->actions().size() - 2)->menu();
    // The list of children is expected once this signal is sent, so the menu need not be opened on
    // the screen.
    emit window->aboutToShow();
    QStringList items;
    for (QAction* action : window->actions())
      items.append(action->isSeparator() ? QStringLiteral("-") : action->text() + (action->isChecked() ? "*" : ""));
    // The ampersand of the caption is doubled because a single one would mark a shortcut letter.
    // The star marks the active child, here the one created last.
    QCOMPARE(items, (QStringList{"C&lose All", "-", "&1 A && B", "&2 NONAME*"}));
    // Entries 0 and 1 are Close All and the separator, so this picks the first child.
    window->actions().at(2)->trigger();
    QCOMPARE(&Frame->ActiveView()->GetDocument(), first);
  }

  void dropsAndRecentFilesReachTheApplication() {
    QSignalSpy dropped(Frame.get(), &TMDIFrame::filesDropped);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile("/data/a.orv"), QUrl::fromLocalFile("/data/b.CSV")});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // A drop follows an accepted enter event in real use, so both are sent, in that order.
    QCoreApplication::sendEvent(Frame.get(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Frame.get(), &drop);
    QCOMPARE(dropped.size(), 1);
    // Both files arrive in one signal, in the order of the URLs and as local paths.
    QCOMPARE(dropped.front().front().toStringList(), (QStringList{"/data/a.orv", "/data/b.CSV"}));

    QTemporaryDir folder;
    TRecentFiles recent(TProfile("ORVEX.INI", folder.path().toStdString()));
    recent.SaveMenuChoice("/data/old.orv");
    recent.SaveMenuChoice("/data/new.orv");
    Frame->SetRecentFiles(&recent);
    QMenu* file = Frame->menuBar()->actions().front()->menu();
    emit file->aboutToShow();
    QStringList texts;
    for (QAction* action : file->actions())
      texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    // The recent files stand newest first between separators, above Exit; the numbers are part of
    // the menu text only.
    QCOMPARE(texts, (QStringList{"&New", "&Open...", "-", "&1 /data/new.orv", "&2 /data/old.orv", "-", "E&xit\tAlt+F4"}));
    QSignalSpy chosen(Frame.get(), &TMDIFrame::recentFileChosen);
    // Entry 3 follows New, Open and the first separator. The signal carries the bare path without
    // the number in front.
    file->actions()[3]->trigger();
    QCOMPARE(chosen.front().front().toString(), QStringLiteral("/data/new.orv"));
  }
};

// Supplies a main function that creates the QApplication and runs the slots. The class is declared
// in a source file, so its moc output has to be included below.
QTEST_MAIN(FrameTest)
#include "FrameTest.moc"
