/*
 * Runs the application object in-process under Qt Test and checks settings, window placement,
 * menus, closing, dialogs, help pages, the progress window and the lock key indicators. The
 * settings folder lives in a temporary directory that an environment variable points to, and it is
 * emptied before each test. Start() builds an application on scripted user services; destroying
 * that application writes the settings, so a restart within a test shows what persists. Dialogs
 * block their caller, so their answer is queued with AnswerModal before the command that opens
 * them. A few tests call static functions or a services object directly and start no application.
 */
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QScreen>
#include <QtTest>
#include <memory>

#include "AddRowColDlg.h"
#include "AppTestSupport.h"
#include "AppValues.h"
#include "CopyErrorToClipboardDlg.h"
#include "ErrorParamDlg.h"
#include "NewNNDlg.h"
#include "NormParamDlg.h"
#include "OptPenCoeffDlg.h"
#include "ParDlg.h"
#include "ParEditDlg.h"
#include "PredParamDlg.h"
#include "RMSErrorDlg.h"
#include "StatisticDlg.h"
#include "ScriptedUserServices.h"
#include "TFileDocument.h"
#include "TCellEdit.h"
#include "TGauge.h"
#include "TGaugeWindow.h"
#include "THelpWindow.h"
#include "TMDIFrame.h"
#include "TProfile.h"
#include "TStringTable.h"
#include "TableImportDlg.h"
#include "TwoParamAnalysisDlg.h"
#include "orvexAboutDlg.h"
#include "orvexApp.h"
#include "orvexCommands.h"
#include "orvexDocManager.h"
#include "orvexStatusBar.h"
#include "orvexUserServices.h"

using namespace apptest;

namespace {

// The help context of every dialog that has one.
const quint32 DialogHelpTopics[] = {
    AddRowColDlg::HelpTopic, PredParamDlg::HelpTopic,   OptPenCoeffDlg::HelpTopic, NewNNDlg::HelpTopic,
    NormParamDlg::HelpTopic, ParDlg::HelpTopic,         ParEditDlg::HelpTopic,     RMSErrorDlg::HelpTopic,
    ErrorParamDlg::HelpTopic, StatisticDlg::HelpTopic,  CopyErrorToClipboardDlg::HelpTopic,
    TwoParamAnalysisDlg::HelpTopic, TableImportDlg::HelpTopic};

}  // namespace

class AppTest : public QObject {
  Q_OBJECT

  QTemporaryDir Config;
  // Declared before Application because members are destroyed in reverse order and the application
  // is given only a raw pointer to this object.
  std::unique_ptr<ScriptedUserServices> Services;
  // Null until Start() and again after reset(). Resetting it is also how a test makes the program
  // end and write its settings file.
  std::unique_ptr<orvexApp> Application;

  // Matches what the program opens only while XDG_CONFIG_HOME points at Config, which initTestCase
  // arranges.
  QString SettingsPath() const { return Config.filePath(QStringLiteral("orvex/ORVEX.INI")); }

  // A missing file and an empty one both give an empty string, so callers that need to tell them
  // apart check QFile::exists themselves.
  QString Settings() const {
    QFile file(SettingsPath());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }

  // make_unique builds the new application before the assignment destroys an old one. Tests that
  // restart therefore call Application.reset() first, so that the old settings are written before
  // the new run reads them.
  orvexApp& Start(const QString& commandLine = {}) {
    Application = std::make_unique<orvexApp>(commandLine, Services.get());
    Application->Start();
    return *Application;
  }

  // Dereferences Application, so it is usable only between Start() and the next reset().
  TMDIFrame& Frame() { return Application->MainWindow(); }

private slots:
  // Runs once, ahead of init(). The variable has to be set before anything looks up the settings
  // folder, or the tests would read and write the user's own configuration.
  void initTestCase() {
    QVERIFY(Config.isValid());
    qputenv("XDG_CONFIG_HOME", Config.path().toLocal8Bit());
  }

  // Qt Test calls this before each test and each data row, so no row sees the settings file
  // another one left behind.
  void init() {
    QDir(Config.filePath(QStringLiteral("orvex"))).removeRecursively();
    Services = std::make_unique<ScriptedUserServices>(QtFailure());
  }

  // The application goes first because it works with the services by raw pointer. The help window
  // is reached through static functions instead of the application object, so it is ended
  // separately and does not carry over into the next test.
  void cleanup() {
    Application.reset();
    Services.reset();
    THelpWindow::Quit();
  }

  void firstRunUsesTheDefaultsAndWritesThemAtExit() {
    // Method 0 differs from the default 1, so finding 1 after Start() proves that the value was
    // loaded and not merely left alone.
    App().PenaltyDefaults.SetMethod(0);  // left over from elsewhere: the settings file decides
    Start();
    // Starting alone must not create the file; it appears when the application is destroyed below.
    QVERIFY(!QFile::exists(SettingsPath()));
    QCOMPARE(App().PenaltyDefaults.Method(), 1);
    QCOMPARE(App().PenaltyDefaults.Coefficient, 0.15);
    QVERIFY(App().CharWidth > 0);
    QVERIFY(App().CharHeight > App().CharWidth);

    Application.reset();
    const QString written = Settings();
    QVERIFY2(written.contains(QStringLiteral("[Miscellaneous]")), qPrintable(written));
    // Method 1 is stored as three flags, of which only Dynamic is 1. The key names must match the
    // file letter for letter, and the data rows of readsThePenaltyDefaults use the same spelling.
    for (const char* line : {"Penalty coefficient=0.15", "Dynamic=1", "Static=0", "Nearest neigbor=0"})
      QVERIFY2(written.contains(QLatin1String(line)), line);

    // What the program ends with is what the next run starts with.
    Start();
    App().PenaltyDefaults.SetMethod(2);
    App().PenaltyDefaults.Coefficient = 0.35;
    Application.reset();
    Start();
    QCOMPARE(App().PenaltyDefaults.Method(), 2);
    // Method 2 is the nearest neighbour choice, so its flag must come back as 1 together with the
    // method number.
    QCOMPARE(App().PenaltyDefaults.NearestNeighbourFlag, 1);
    QCOMPARE(App().PenaltyDefaults.Coefficient, 0.35);
  }

  // The main window comes back where and as large as it was; a place no screen shows any more
  // (a screen unplugged) brings it back onto the screen, and a first run keeps Qt's own size.
  void mainWindowKeepsItsPlaceAndSize() {
    Start();
    const QRect screen = Frame().screen()->availableGeometry();
    // The width stays 20 above the minimum so that the frame's own limit does not alter the
    // requested size, and boundedTo keeps it within a small screen.
    const QSize size = QSize(Frame().minimumWidth() + 20, 300).boundedTo(screen.size());
    Frame().setGeometry(QRect(screen.topLeft() + QPoint(10, 20), size));
    // Read back instead of reusing the requested rectangle, since the window may adjust what it is
    // given.
    const QRect placed = Frame().geometry();
    Application.reset();
    QVERIFY2(Settings().contains(QStringLiteral("[Main Window]")), qPrintable(Settings()));
    Start();
    QCOMPARE(Frame().geometry(), placed);
    QVERIFY(!Frame().isMaximized());

    Application.reset();
    // Edited only after the application is gone, because its exit would write the real position
    // over these values.
    TProfile settings(orvexApp::SettingsFile);
    // On a screen 1920 wide starting at 0, right() is 1919 and the stored left edge becomes 6919,
    // which is off that screen.
    settings.WriteInt(orvexApp::WindowSection, "Left", screen.right() + 5000);
    settings.WriteInt(orvexApp::WindowSection, "Top", -4000);
    Start();
    QVERIFY(screen.contains(Frame().geometry().topLeft()));
    // Only the position is corrected; the stored size still applies.
    QCOMPARE(Frame().geometry().size(), placed.size());
  }

  // Each row gives just some of the keys, and absent ones take their defaults: the coefficient row
  // names no flag and still expects method 1. With Dynamic and Static both 0 the result is 2 even
  // though the third flag is 0 as well. A leading at sign gives the default 0.15, while other text
  // that is no number gives 0.
  void readsThePenaltyDefaults_data() {
    QTest::addColumn<QString>("section");
    QTest::addColumn<int>("method");
    QTest::addColumn<double>("coefficient");
    QTest::newRow("dynamic wins over static") << "Dynamic=1\nStatic=1\n" << 1 << 0.15;
    QTest::newRow("static") << "Dynamic=0\nStatic=1\n" << 0 << 0.15;
    QTest::newRow("no flag: nearest neighbour") << "Dynamic=0\nStatic=0\nNearest neigbor=0\n" << 2 << 0.15;
    QTest::newRow("coefficient") << "Penalty coefficient=0.25\n" << 1 << 0.25;
    QTest::newRow("at sign: default") << "Penalty coefficient=@0.25\n" << 1 << 0.15;
    QTest::newRow("not a number: 0") << "Penalty coefficient=abc\n" << 1 << 0.0;
  }

  // Needs no running application, since the reader is static and takes the profile as an argument.
  // The folder must be made first because init() removed it.
  void readsThePenaltyDefaults() {
    QFETCH(QString, section);
    QFETCH(int, method);
    QFETCH(double, coefficient);
    QVERIFY(QDir().mkpath(Config.filePath(QStringLiteral("orvex"))));
    QFile file(SettingsPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(("[Miscellaneous]\n" + section).toUtf8());
    // Closing flushes the buffered text to disk before TProfile reads the file.
    file.close();
    const PenaltyDefaultsRecord defaults = orvexApp::ReadPenaltyDefaults(TProfile(orvexApp::SettingsFile));
    QCOMPARE(defaults.Method(), method);
    QCOMPARE(defaults.Coefficient, coefficient);
  }

  void buildsTheMainMenuAndTheToolBar() {
    Start();
    QStringList titles;
    for (QAction* action : Frame().menuBar()->actions())
      titles.append(action->text());
    QCOMPARE(titles, (QStringList{"&File", "&View", "&Options", "&Window", "&Help"}));
    QCOMPARE(MenuItems(TopMenu(Frame(), "&File")),
             (QStringList{"&New", "&Open...", "Close &view\tCtrl+F4", "-", "&Save", "Save &As...", "-",
                          "Save prediction ...", "Open prediction ...", "-", "Export &table...", "-",
                          "E&xit\tAlt+F4"}));
    QCOMPARE(MenuItems(TopMenu(Frame(), "&View")),
             (QStringList{"&Model vectors", "&Prediction", "&Error distribution", "&Charts"}));
    QCOMPARE(MenuItems(TopMenu(Frame(), "&Options")), (QStringList{"&Comment width...", "&Fonts..."}));
    QCOMPARE(MenuItems(TopMenu(Frame(), "&Window")),
             (QStringList{"&Cascade", "&Tile", "Arrange &Icons", "C&lose All"}));
    QCOMPARE(MenuItems(TopMenu(Frame(), "&Help")), (QStringList{"&Contents\tF1", "-", "&About..."}));

    // Every item shows its hint in the status bar.
    for (int id : {24331, 24332, 24340, 24333, 24334, 14, 15, 24310, 101, 102, 103, 11, 104, 106, 24361, 24362, 24364,
                   24365, 8, 24389})
      QCOMPARE(Frame().CommandAction(id)->statusTip(), QString::fromStdString(TStringTable::Get(id)));

    // The tool bar: buttons by command id, separators between the groups, each with a picture.
    QList<QAction*> expected;
    QList<QAction*> actions = Application->ToolBar()->actions();
    // A 0 stands for a separator and any other number for a command id.
    const QList<int> ids = {24331, 24332, 24333, 0, 24323, 24324, 0, 24321, 0, 101, 102, 103, 11, 0, 139, 0, 8, 0};
    // Only the leading entries are compared, so the tool bar may hold further ones behind them.
    QVERIFY(actions.size() >= ids.size());
    for (int i = 0; i < ids.size(); ++i) {
      if (ids[i] == 0) {
        QVERIFY2(actions[i]->isSeparator(), qPrintable(QString::number(i)));
      } else {
        // Compares pointers: the button must be the very action the frame keeps for the command,
        // so that its enabled state and hint are shared.
        QCOMPARE(actions[i], Frame().CommandAction(ids[i]));
        QVERIFY(!actions[i]->icon().isNull());
      }
    }
    QCOMPARE(Frame().CommandAction(24323)->statusTip(), QStringLiteral("Copies the selection and puts it on the Clipboard"));
    QCOMPARE(Frame().CommandAction(139)->statusTip(),
             QStringLiteral("Calculates prediction / error distribution. Depends on the current view."));
    QCOMPARE(Application->ToolBar()->font().pointSize(), 10);

    // Regression: in a narrow window the cell editor went into the tool bar's overflow menu.
    Frame().resize(200, 400);
    // The frame was asked for a width of 200 but must stay at least as wide as the tool bar wants,
    // which leaves room for the cell editor.
    QVERIFY(Frame().width() >= Application->ToolBar()->sizeHint().width());
    // Retries while events are processed, because a resize may lay out the tool bar only later.
    QTRY_VERIFY(App().CellEdit->isVisible());
  }

  void enablesOnlyWhatCanRunWithoutADocument() {
    Start();
    // Brings the enabled flags up to date, so the checks below do not depend on when the program
    // last refreshed them.
    Frame().UpdateCommandStates();
    // Help, about and Exit are always there; everything else needs a document and its views, and
    // the accelerators without an operation stay dead.
    for (int id : {24310, 8, 24389})
      QVERIFY2(Frame().CommandAction(id)->isEnabled(), qPrintable(QString::number(id)));
    for (int id : {24340, 24333, 24334, 14, 15, 101, 102, 103, 11, 104, 106, 24361, 24362, 24364, 24365, 139, 24323,
                   24324, 24321, 24322, 24326, 24337})
      QVERIFY2(!Frame().CommandAction(id)->isEnabled(), qPrintable(QString::number(id)));

    // The frame's accelerator table.
    const auto keys = [this](int id) { return Frame().CommandAction(id)->shortcuts(); };
    QCOMPARE(keys(8), QList<QKeySequence>{QKeySequence(Qt::Key_F1)});
    QCOMPARE(keys(139), QList<QKeySequence>{QKeySequence(Qt::Key_F5)});
    // The list comparison includes the order, and Qt treats the first shortcut as the primary one.
    QCOMPARE(keys(24323), (QList<QKeySequence>{QKeySequence("Ctrl+C"), QKeySequence("Ctrl+Ins")}));
    QCOMPARE(keys(24324), (QList<QKeySequence>{QKeySequence("Ctrl+V"), QKeySequence("Shift+Ins")}));
    QCOMPARE(keys(24322), (QList<QKeySequence>{QKeySequence("Ctrl+X"), QKeySequence("Shift+Del")}));
    QCOMPARE(keys(24326), QList<QKeySequence>{QKeySequence("Ctrl+Del")});
    QCOMPARE(keys(24321), (QList<QKeySequence>{QKeySequence("Ctrl+Z"), QKeySequence("Alt+Backspace")}));
    QCOMPARE(keys(24327), (QList<QKeySequence>{QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")}));
    // The keys desktop programs have for the File menu, where they mean nothing else here.
    QCOMPARE(keys(24331), QList<QKeySequence>{QKeySequence("Ctrl+N")});
    QCOMPARE(keys(24332), QList<QKeySequence>{QKeySequence("Ctrl+O")});
    QCOMPARE(keys(24333), QList<QKeySequence>{QKeySequence("Ctrl+S")});
    QCOMPARE(keys(24340), QList<QKeySequence>{QKeySequence("Ctrl+F4")});
    QCOMPARE(keys(24337), QList<QKeySequence>{QKeySequence("Ctrl+P")});
  }

  void asksBeforeClosingOnlyAboutChangedDocuments() {
    Start();
    THelpWindow::ShowContents();
    QVERIFY(THelpWindow::Current());
    QVERIFY(Application->CanCloseApplication());  // nothing open: no question
    QVERIFY(Services->Messages().empty());
    // Retried because the window may need some turns of the event loop to go away.
    QTRY_VERIFY(!THelpWindow::Current());  // and the help window goes with the program

    // A document of any kind that has not changed closes without a question; a changed one asks
    // once, and Cancel there keeps the program open.
    TDocTemplate& plain = Application->DocManager().AddTemplate(
        {"Plain", "*.plain", "plain", TDocTemplate::NoAutoView | TDocTemplate::Hidden,
         [](TDocManager& manager) { return std::make_unique<TFileDocument>(manager); }, {}});
    QVERIFY(Application->DocManager().CreateDoc(plain, {}));
    QVERIFY(Application->CanCloseApplication());
    QVERIFY(Services->Messages().empty());
    // A successful CanCloseApplication() has really closed the documents, so the next part has to
    // create its own.
    QVERIFY(Application->DocManager().GetDocuments().empty());

    TFileDocument* changed = Application->DocManager().CreateDoc(plain, {});
    changed->SetDirty(true);
    const std::string question = TStringTable::Get(TStringTable::DocumentChanged);
    // Expectations are queued before the call that shows the message. After Cancel the document is
    // still open and changed, so the second attempt must ask the same question again; No then lets
    // the program close.
    Services->ExpectMessage({.Text = question, .Caption = "NONAME", .Answer = TMsgAnswer::Cancel});
    QVERIFY(!Application->CanCloseApplication());
    Services->ExpectMessage({.Text = question, .Caption = "NONAME", .Answer = TMsgAnswer::No});
    QVERIFY(Application->CanCloseApplication());
    Services->VerifyDone();
  }

  void newAsksForTheModelSizeFirst() {
    Start();
    QString caption;
    // Queued first because NewModel() returns only after its dialog has closed; the zero timer
    // fires inside the dialog's event loop. For the same reason the lambda can write to the local
    // caption by reference.
    AnswerModal([&](QWidget* modal) {
      caption = modal->windowTitle();
      QVERIFY(modal->parentWidget() == &Frame());
      Press(*modal, 2);
    });
    Application->NewModel();
    QCOMPARE(caption, QStringLiteral("New Neural Network ..."));
    QVERIFY(Application->DocManager().GetDocuments().empty());  // Cancel: nothing made
  }

  // The program name is dropped, the remaining arguments are joined with blanks and quotes are
  // removed: /data/my and model.orv become "/data/my model.orv". A lone pair of quotes gives an
  // empty path, the same as no argument.
  void takesTheWholeCommandLineAsOnePath_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("path");
    QTest::newRow("none") << QStringList{"orvex"} << "";
    QTest::newRow("plain") << QStringList{"orvex", "/data/model.orv"} << "/data/model.orv";
    QTest::newRow("quoted") << QStringList{"orvex", "\"/data/my model.orv\""} << "/data/my model.orv";
    QTest::newRow("blanks without quotes") << QStringList{"orvex", "/data/my", "model.orv"} << "/data/my model.orv";
    QTest::newRow("only quotes") << QStringList{"orvex", "\"\""} << "";
  }

  void takesTheWholeCommandLineAsOnePath() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, path);
    QCOMPARE(orvexApp::CommandLinePath(orvexApp::CommandLine(arguments)), path);
  }

  void aboutBoxShowsTheVersion() {
    Start();
    QString line, title, copyright;
    // The texts are copied while the dialog is up, since its labels may no longer exist once
    // RouteCommand returns.
    AnswerModal([&](QWidget* modal) {
      title = modal->windowTitle();
      line = Child<QLabel>(*modal, 22001)->text();
      copyright = Child<QLabel>(*modal, 22002)->text();
      QVERIFY(Child<QLabel>(*modal, 22003)->text().isEmpty());
      QVERIFY(modal->parentWidget() == &Frame());
      Press(*modal, 809);
    });
    QVERIFY(Frame().RouteCommand(orvexCommands::CmAbout));
    QCOMPARE(title, QStringLiteral("About the Orvex ..."));
    QCOMPARE(line, QStringLiteral("Orvex Version 1.23"));
    QVERIFY(copyright.contains(QStringLiteral("Orvex")));
  }

  void opensTheHelpTopicOfEveryDialog() {
    Start();
    // Every help context of the dialogs has its own topic, not the contents page.
    for (quint32 context : DialogHelpTopics)
      QVERIFY2(THelpWindow::TopicFile(context).endsWith(QStringLiteral("/%1.html").arg(context)),
               qPrintable(THelpWindow::TopicFile(context)));
    // ShowTopic returns the help window itself, which the placement check further down hides and
    // shows again.
    THelpWindow* help = THelpWindow::ShowTopic(5030);
    QCOMPARE(help->Source().fileName(), QStringLiteral("5030.html"));
    QVERIFY(help->Browser()->toPlainText().contains(QStringLiteral("Variable description")));

    // F1 of the main window: the contents.
    QVERIFY(Frame().RouteCommand(orvexCommands::CmHelpContents));
    QCOMPARE(THelpWindow::Current()->Source().fileName(), QStringLiteral("contents.html"));

    // Shown again after it was hidden far off and larger than the screen, it comes back whole.
    const QRect screen = help->screen()->availableGeometry();
    QVERIFY(screen.contains(help->frameGeometry()));
    help->hide();
    // On a screen 1920 wide from 0 the left edge lands at 1869 and the width is 3840, so both
    // position and size have to be corrected.
    help->setGeometry(screen.right() - 50, screen.top() - 200, screen.width() * 2, screen.height() * 2);
    // The same window object must be reused, not a second one opened.
    QCOMPARE(THelpWindow::ShowTopic(5030), help);
    QVERIFY2(screen.contains(help->frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(help->x()).arg(help->y()).arg(help->width()).arg(help->height())));
  }

  // The contents lead to every topic, so a topic is found without its dialog; and no link of any
  // page leads nowhere (a missing page, or a section of the contents that is not there).
  void helpContentsLinkEveryTopicAndNoLinkIsBroken() {
    const QDir folder(THelpWindow::HelpFolder());
    QVERIFY2(folder.exists(QString::fromLatin1(THelpWindow::ContentsFile)), qPrintable(folder.path()));
    // A page that cannot be read counts as empty text, so a section looked up in it is reported as
    // not found.
    const auto read = [&](const QString& page) {
      QFile file(folder.filePath(page));
      return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    // Group 1 is the file and group 2 the section after the hash: "5030.html#a" gives 5030.html
    // and a, while "#a" leaves group 1 empty.
    const QRegularExpression link(QStringLiteral("href=\"([^\"#]*)(?:#([^\"]*))?\""));
    QStringList linkedFromContents;
    for (const QString& page : folder.entryList({QStringLiteral("*.html")}, QDir::Files)) {
      const QString text = read(page);
      for (const QRegularExpressionMatch& match : link.globalMatch(text)) {
        // A link with only a section points into the page that holds it. Targets are looked up as
        // files relative to the help folder, so a web address would fail here.
        const QString target = match.captured(1).isEmpty() ? page : match.captured(1);
        const QString where = page + QStringLiteral(" -> ") + match.captured(0);
        QVERIFY2(folder.exists(target), qPrintable(where));
        // The section is searched as plain text, so an id must be written in double quotes to be
        // found.
        if (!match.captured(2).isEmpty())
          QVERIFY2(read(target).contains(QStringLiteral("id=\"%1\"").arg(match.captured(2))), qPrintable(where));
        if (page == QLatin1String(THelpWindow::ContentsFile))
          linkedFromContents << target;
      }
    }
    // A second pass is needed because the list of linked pages is complete only after
    // contents.html has been read, and other pages can come before it in the listing.
    for (const QString& page : folder.entryList({QStringLiteral("*.html")}, QDir::Files))
      QVERIFY2(page == QLatin1String(THelpWindow::ContentsFile) || linkedFromContents.contains(page), qPrintable(page));
  }

  // Uses a services object of its own, without an application, because the scripted services would
  // not put up the real window.
  void progressGoesThroughTheGaugeWindow() {
    orvexUserServices services;
    services.ShowProgress("Wait, please!", "Loading in progress...", true);
    TGaugeWindow* window = services.ProgressWindow();
    QVERIFY(window && window->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("Wait, please!"));
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    services.SetProgress(37);
    QCOMPARE(window->Gauge()->Text(), QStringLiteral("37%"));

    // A second show on the open window starts again at 0 with the new text and the old style.
    services.ShowProgress("Other caption", "Saving in progress...", false);
    QCOMPARE(services.ProgressWindow(), window);
    QCOMPARE(window->Gauge()->Text(), QStringLiteral("0%"));
    QCOMPARE(window->Text(), QStringLiteral("Saving in progress..."));
    QCOMPARE(window->windowTitle(), QStringLiteral("Wait, please!"));
    // The first call asked for segments and the second did not, so a style that is still segmented
    // shows the later flag was ignored while the window was open.
    QVERIFY(window->Gauge()->IsSegmented());

    services.HideProgress();
    QVERIFY(!services.ProgressWindow());
    // Qt keeps override cursors on a stack. Two shows and one hide must leave it empty, so the
    // second show may not push another cursor.
    QVERIFY(!QApplication::overrideCursor());
    services.SetProgress(50);  // nothing shown: nothing happens
  }

  void statusBarShowsTheLockKeys() {
    Start();
    orvexStatusBar* status = Application->StatusBar();
    QCOMPARE(Frame().statusBar(), status);
    // The frame is the parent and deletes the editor.
    auto* editor = new QLineEdit(&Frame());
    editor->show();
    Frame().activateWindow();
    // The editor can take the keyboard focus only once its window is active.
    QVERIFY(QTest::qWaitForWindowActive(&Frame()));
    editor->setFocus();
    // A known start with both locks off, so that each change below comes from the keys sent.
    status->SetLockStates(false, false);

    // Without the window system's word the program learns the states from the keys it sees.
    QTest::keyClick(editor, Qt::Key_A, Qt::NoModifier);  // "a"
    QCOMPARE(status->CapsIndicator()->text(), QString());
    QTest::keyClick(editor, Qt::Key_CapsLock);
    QCOMPARE(status->CapsIndicator()->text(), QStringLiteral("CAPS"));
    // sendKeyEvent sets the text apart from the modifiers, so the letter's case can disagree with
    // Shift. A lower case letter typed with Shift means Caps Lock is on.
    QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_A, QStringLiteral("a"), Qt::ShiftModifier);  // Caps Lock + Shift
    QCOMPARE(status->CapsIndicator()->text(), QStringLiteral("CAPS"));
    // Switched off again so that the next key has to turn the indicator on by itself.
    status->SetLockStates(false, false);
    QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_B, QStringLiteral("B"), Qt::NoModifier);  // upper case, no Shift
    QCOMPARE(status->CapsIndicator()->text(), QStringLiteral("CAPS"));

    QCOMPARE(status->NumIndicator()->text(), QString());
    // A digit from the keypad means Num Lock is on; Home from the keypad, sent next, means it is
    // off.
    QTest::keyClick(editor, Qt::Key_5, Qt::KeypadModifier);
    QCOMPARE(status->NumIndicator()->text(), QStringLiteral("NUM"));
    QTest::keyClick(editor, Qt::Key_Home, Qt::KeypadModifier);
    QCOMPARE(status->NumIndicator()->text(), QString());
  }
};

// Supplies main() with the application object the widgets need. The moc include has to follow
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(AppTest)
#include "AppTest.moc"
