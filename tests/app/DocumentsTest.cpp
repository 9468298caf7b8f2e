// The application with documents: New, Open, the command line, dropped files, recent files and the
// show-view operations, on real documents with stand-ins for the four view classes.
#include <QDropEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>
#include <memory>

#include "AppTestSupport.h"
#include "AppValues.h"
#include "ORVNEditView.h"
#include "ORVNErrorView.h"
#include "ORVNPredictionView.h"
#include "ScriptedUserServices.h"
#include "TMDIChild.h"
#include "TMDIFrame.h"
#include "TStringTable.h"
#include "TWindowView.h"
#include "document/ORVNDoc.h"
#include "engine/MissingValue.h"
#include "orvexApp.h"
#include "orvexCommands.h"
#include "orvexDocManager.h"
#include "orvexViewClasses.h"

using namespace apptest;
using Kind = orvexViewClasses::Kind;

namespace {

// A stand-in for the view class of one kind: a window on the document and nothing more.
template <Kind K>
class StandInView : public TWindowView {
public:
  // The kind is a template argument, so each kind gets a class of its own. The name alone could
  // not tell them apart, as the three kinds other than the chart share "Layout View".
  explicit StandInView(ORVNDoc& document) : TWindowView(document) {}
  const char* GetViewName() const override { return K == Kind::Chart ? "Window View" : "Layout View"; }
};

// Builds a new table on every call. IsActive and ViewsOf ask such a fresh table and not the one
// the application holds, which works because both are bound to the same StandInView types.
orvexViewClasses StandInClasses() {
  orvexViewClasses classes;
  classes.Bind(Kind::ModelVectors, orvexViewClasses::Of<StandInView<Kind::ModelVectors>, ORVNDoc>())
      .Bind(Kind::Prediction, orvexViewClasses::Of<StandInView<Kind::Prediction>, ORVNDoc>())
      .Bind(Kind::ErrorDistribution, orvexViewClasses::Of<StandInView<Kind::ErrorDistribution>, ORVNDoc>())
      .Bind(Kind::Chart, orvexViewClasses::Of<StandInView<Kind::Chart>, ORVNDoc>());
  return classes;
}

// Inputs A and B, output C (exclusive or), one line per model vector; `rows` of them.
QByteArray XorCsv(int rows = 4) {
  // The fourth field must equal the number of data lines and the fifth is the number of variables,
  // so the default call starts with "0.3,0,0,4,3,1". The next two lines give the variables' names
  // and their roles.
  QByteArray text = "0.3,0,0," + QByteArray::number(rows) + ",3,1\r\nA,B,C\r\nI ,I ,O \r\n";
  const char* cases[] = {"0,0,0", "0,1,1", "1,0,1", "1,1,0"};
  // Beyond four rows the cases repeat: with rows = 5 the last line is case 4 % 4 = 0, "0,0,0"
  // again.
  for (int i = 0; i < rows; ++i)
    text += QByteArray(cases[i % 4]) + "\r\n";
  return text;
}

}  // namespace

// Qt Test calls the private slots: initTestCase once, then init and cleanup around each test and
// around each data row of a test. A test therefore begins without an application and calls Start
// itself, which lets it choose the command line and the view classes.
class DocumentsTest : public QObject {
  Q_OBJECT

  QTemporaryDir Config;
  // Lives as long as the test object, so files written by one test are still there in the next.
  // Write truncates a file of the same name, so reusing names such as xor.csv does no harm.
  QTemporaryDir Data;
  // The application is given a raw pointer to this object, so it has to outlive Application.
  // Declaring it first also gives that order on destruction, since members are destroyed in
  // reverse.
  std::unique_ptr<ScriptedUserServices> Services;
  std::unique_ptr<orvexApp> Application;

  // A file in a folder whose name holds a blank.
  QString Write(const QString& name, const QByteArray& contents) {
    QDir().mkpath(Data.filePath(QStringLiteral("my models")));
    const QString path = Data.filePath(QStringLiteral("my models/") + name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
      file.write(contents);
    return path;
  }

  // The exclusive-or model as a model file.
  QString WriteModelFile(const QString& name) {
    // Converts by way of the running application: the CSV text is opened as a document and written
    // out as a model file. Start must have been called before. An empty result means that opening
    // or writing failed.
    const QString csv = Write(QStringLiteral("source.csv"), XorCsv());
    orvexApp& app = *Application;
    auto* document = dynamic_cast<ORVNDoc*>(app.DocManager().OpenPath(csv.toStdString()));
    const QString path = Data.filePath(QStringLiteral("my models/") + name);
    if (!document || !document->WriteFile(path.toStdString(), ORVNDoc::ModelFileKind))
      return {};
    // Closes every open document, not just the one made here, so a test calls this helper before
    // it opens documents of its own.
    app.DocManager().CloseAll();  // unchanged: asks nothing
    return path;
  }

  // The new application is constructed before the assignment destroys an old one. A test that
  // starts a second time resets Application first, so that two never exist together.
  orvexApp& Start(const QString& commandLine = {}, orvexViewClasses classes = StandInClasses()) {
    Application = std::make_unique<orvexApp>(commandLine, Services.get(), std::move(classes));
    Application->MainWindow().resize(800, 600);
    Application->Start();
    return *Application;
  }

  // Latin-1 maps each byte to one character, so binary model files can be examined and texts
  // compared byte for byte, line ends included. A file that does not open gives a null string.
  static QString ReadText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
  }

  TMDIFrame& Frame() { return Application->MainWindow(); }
  // Returns a list by value: it shows the open documents at the moment of the call and does not
  // follow later opening or closing. The tests rely on its order being the order of opening.
  std::vector<TFileDocument*> Documents() { return Application->DocManager().GetDocuments(); }
  // An index past the end throws from at(); a document of another class gives null.
  ORVNDoc* Document(size_t index) { return dynamic_cast<ORVNDoc*>(Documents().at(index)); }

  bool IsActive(Kind kind) {
    TWindowView* view = Frame().ActiveView();
    return view && StandInClasses().IsKind(*view, kind);
  }

  int ViewsOf(const ORVNDoc& document, Kind kind) {
    int count = 0;
    for (TView* view : document.GetViews())
      count += StandInClasses().IsKind(*view, kind);
    return count;
  }

private slots:
  void initTestCase() {
    QVERIFY(Config.isValid() && Data.isValid());
    // Has to happen before the first application is made, so that its settings go to the temporary
    // folder and not to those of the user running the tests.
    qputenv("XDG_CONFIG_HOME", Config.path().toLocal8Bit());
  }

  void init() {
    // Removes what an earlier test's application stored, such as recent files, so that the tests
    // do not depend on their order.
    QDir(Config.filePath(QStringLiteral("orvex"))).removeRecursively();
    Services = std::make_unique<ScriptedUserServices>(QtFailure());
  }

  void cleanup() {
    // The application goes first because it still holds the pointer to the services while it shuts
    // down.
    Application.reset();
    Services.reset();
  }

  void opensModelFilesAndCsvThroughOpen() {
    Start();
    const QString model = WriteModelFile(QStringLiteral("xor.orv"));
    QVERIFY(!model.isEmpty());
    const QString csv = Write(QStringLiteral("xor.CSV"), XorCsv());

    // The file dialog offers the two file kinds and all files; the kind chosen opens the file.
    Services->ExpectFile(TFileChoice{csv.toStdString(), 1}, TFileDialogMode::Open);
    QVERIFY(Frame().RouteCommand(orvexCommands::CmFileOpen));
    // Looked at before the next Open command, which adds another request to the same list.
    const TFileRequest& request = Services->FileRequests().back();
    QCOMPARE(request.Kinds.size(), size_t(3));
    // Description, filter and extension are compared as one string: "ORVEX files" + "*.orv" +
    // "orv". The comma delimited kind below is checked the same way.
    QCOMPARE(request.Kinds[0].Description + request.Kinds[0].Filter + request.Kinds[0].DefaultExt, "ORVEX files*.orvorv");
    QCOMPARE(request.Kinds[1].Description + request.Kinds[1].Filter + request.Kinds[1].DefaultExt,
             "Comma delimited*.CSVCSV");
    Services->ExpectFile(TFileChoice{model.toStdString(), 0}, TFileDialogMode::Open);
    QVERIFY(Frame().RouteCommand(orvexCommands::CmFileOpen));

    QCOMPARE(Documents().size(), size_t(2));
    for (size_t i = 0; i < 2; ++i) {
      QCOMPARE(Document(i)->GetModel().variableCount(), 3);
      QCOMPARE(Document(i)->GetModel().vectorCount(), 4);
      QCOMPARE(ViewsOf(*Document(i), Kind::ModelVectors), 1);
    }
    // The CSV file was opened first and the model file second, so they are documents 0 and 1, and
    // the window title names the model file.
    QCOMPARE(Document(0)->GetFileKind(), int(ORVNDoc::CsvKind));
    QCOMPARE(Document(1)->GetFileKind(), int(ORVNDoc::ModelFileKind));
    QCOMPARE(Frame().windowTitle(), QStringLiteral("Orvex - [xor.orv]"));
    QVERIFY(!Frame().ActiveChild()->windowIcon().isNull());

    // What the file holds decides its kind, never the filter it was opened through: "All files" with
    // a name of no kind, and a filter of the other kind (regression: a text file opened while the
    // dialog showed model files was saved over as a model file). Save keeps that kind.
    struct Case {
      const char* name;
      bool text;
      // Counts from zero in the list the dialog offers: 0 is model files, 1 is comma delimited and
      // 2 is all files.
      int filter;
      int kind;
    };
    const Case cases[] = {{"export.txt", true, 2, ORVNDoc::CsvKind},
                          {"xor.dat", false, 2, ORVNDoc::ModelFileKind},
                          {"filtered.csv", true, 0, ORVNDoc::CsvKind},
                          {"binary.csv", false, 1, ORVNDoc::ModelFileKind}};
    for (size_t i = 0; i < std::size(cases); ++i) {
      const QString name = QString::fromLatin1(cases[i].name);
      // Text cases are written afresh; the others only get a path here and are copied from the
      // model file on the next line. QFile::copy does not overwrite, so the names of those cases
      // must not exist yet.
      const QString path = cases[i].text ? Write(name, XorCsv()) : Data.filePath(QStringLiteral("my models/") + name);
      QVERIFY(cases[i].text || QFile::copy(model, path));
      Services->ExpectFile(TFileChoice{path.toStdString(), cases[i].filter});
      QVERIFY(Frame().RouteCommand(orvexCommands::CmFileOpen));
      // Two documents are already open, so case i becomes document 2 + i: "export.txt" is document
      // 2 and "binary.csv" is document 5.
      QCOMPARE(Document(2 + i)->GetFileKind(), cases[i].kind);
      QVERIFY(Document(2 + i)->Commit(true));
      // Reads the saved file back. A model file starts with byte 0xFE, while the text starts with
      // the character "0", so the first byte shows in which format Commit wrote it.
      QCOMPARE(ReadText(path).at(0) == QChar(0xFE), !cases[i].text);
    }
  }

  void opensTheCommandLineFileOnceWhenIdle_data() {
    QTest::addColumn<bool>("quoted");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("documents");
    QTest::newRow("quoted") << true << "xor.csv" << 1;
    QTest::newRow("blanks without quotes") << false << "xor.csv" << 1;
    // The contents are the same valid CSV text as in the other rows. Here the extension alone
    // keeps the file from being opened, unlike in the Open dialog, where the contents decide.
    QTest::newRow("no document kind") << false << "xor.txt" << 0;
  }

  void opensTheCommandLineFileOnceWhenIdle() {
    QFETCH(bool, quoted);
    QFETCH(QString, name);
    QFETCH(int, documents);
    const QString path = Write(name, XorCsv());
    // Guards the premise of the unquoted rows: without a blank in the path they would not show
    // that an unquoted path is taken as a whole.
    QVERIFY(path.contains(QLatin1Char(' ')));
    Start(quoted ? QLatin1Char('"') + path + QLatin1Char('"') : path);
    QVERIFY(Documents().empty());  // not before the program runs idle
    // Runs the event loop until the count matches or the time is up, which gives the application
    // its idle time. An expected count of 0 matches at once.
    QTRY_COMPARE(Documents().size(), size_t(documents));
    if (documents)
      QCOMPARE(QString::fromStdString(Documents().front()->GetDocPath()), path);
    // A further call must not open the file a second time, so the count stays at 1, or at 0 for
    // the name of no document kind.
    Application->OpenCommandLineFile();
    QCOMPARE(Documents().size(), size_t(documents));
    QVERIFY(Services->Messages().empty());
  }

  void opensDroppedFilesByTheirKind() {
    Start();
    const QString model = WriteModelFile(QStringLiteral("dropped.orv"));
    const QString csv = Write(QStringLiteral("dropped.csv"), XorCsv());
    // The contents begin like a CSV file, so only the name can be the reason for ignoring it.
    const QString notes = Write(QStringLiteral("notes.txt"), "0.3,0,0,4,3,1\r\n");
    QMimeData files;
    // The ignored file stands between the two others, which shows that it does not end the
    // handling of the files after it.
    files.setUrls({QUrl::fromLocalFile(model), QUrl::fromLocalFile(notes), QUrl::fromLocalFile(csv)});
    // A drop reaches the window only after it accepted the drag.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&Frame(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&Frame(), &drop);

    QCOMPARE(Documents().size(), size_t(2));  // the text file is ignored without a word
    QCOMPARE(QString::fromStdString(Documents()[0]->GetDocPath()), model);
    QCOMPARE(QString::fromStdString(Documents()[1]->GetDocPath()), csv);
  }

  void keepsTheLastFiveFilesInTheFileMenu() {
    Start();
    QStringList paths;
    for (int i = 1; i <= 6; ++i) {
      paths.append(Write(QStringLiteral("model%1.csv").arg(i), XorCsv()));
      QVERIFY(Application->DocManager().OpenPath(paths.back().toStdString()));
    }
    std::vector<std::string> expected;
    // The newest comes first. paths counts from zero, so the list runs from paths[5], model6.csv,
    // down to paths[1], model2.csv; paths[0], model1.csv, has been pushed out by the sixth file.
    for (int i = 5; i >= 1; --i)
      expected.push_back(paths[i].toStdString());
    QCOMPARE(Application->RecentFiles().GetEntries(), expected);

    QMenu* file = TopMenu(Frame(), QStringLiteral("&File"));
    // The menu is never opened on screen, so the signal is sent by hand. The entries are brought
    // up to date when it arrives, which is why it is sent again after the document is closed
    // below.
    emit file->aboutToShow();
    const QStringList items = MenuItems(file);
    const qsizetype first = items.indexOf(QStringLiteral("&1 ") + paths[5]);
    // Rules out both -1, the entry not being found, and 0, the entry standing at the top of the
    // menu.
    QVERIFY2(first > 0, qPrintable(items.join(QLatin1Char('|'))));
    QCOMPARE(items.mid(first, 6), (QStringList{"&1 " + paths[5], "&2 " + paths[4], "&3 " + paths[3],
                                               "&4 " + paths[2], "&5 " + paths[1], "-"}));
    QCOMPARE(items.last(), QStringLiteral("E&xit\tAlt+F4"));

    // Choosing an entry of a file that is open brings its window forward; another entry opens its
    // file.
    file->actions()[first + 4]->trigger();
    QCOMPARE(Documents().size(), size_t(6));
    QCOMPARE(QString::fromStdString(Frame().ActiveView()->GetDocument().GetDocPath()), paths[1]);
    // Documents are in the order of opening, so index 1 is paths[1], the file just brought
    // forward. Five remain open; the entry then opens it again as the sixth and last. It is still
    // found at first + 4, so bringing a file forward did not reorder the list.
    Application->DocManager().CloseDoc(*Documents().at(1));
    emit file->aboutToShow();
    file->actions()[first + 4]->trigger();
    QCOMPARE(Documents().size(), size_t(6));
    QCOMPARE(QString::fromStdString(Documents().back()->GetDocPath()), paths[1]);
  }

  void newMakesADocumentWithThePenaltyDefaults() {
    Start();
    App().PenaltyDefaults.SetMethod(2);
    App().PenaltyDefaults.Coefficient = 0.5;
    // Arranged before the command, because the dialog runs inside RouteCommand and the call does
    // not return until it has been answered. Button 1 accepts, button 2 cancels.
    AnswerModal([](QWidget* modal) { Press(*modal, 1); });
    QVERIFY(Frame().RouteCommand(orvexCommands::CmFileNew));
    QCOMPARE(Documents().size(), size_t(1));
    QCOMPARE(Document(0)->GetModel().penaltyMethod(), 2);
    QCOMPARE(Document(0)->GetModel().penaltyCoefficient(), 0.5);
    QVERIFY(IsActive(Kind::ModelVectors));
    QCOMPARE(Frame().windowTitle(), QStringLiteral("Orvex - [NONAME]"));
  }

  void showsModelsInTheProgramsOwnModelVectorsView() {
    // New: the model vectors view makes a model of the size asked for.
    Start({}, orvexViewClasses::Program());
    AnswerModal([](QWidget* modal) {
      // Field 101 holds the number of model vectors and field 102 the number of variables, as the
      // checks below show: 5 vectors of 4 variables.
      SetText(*modal, 101, QStringLiteral("5"));
      SetText(*modal, 102, QStringLiteral("4"));
      Press(*modal, 1);
    });
    QVERIFY(Frame().RouteCommand(orvexCommands::CmFileNew));
    QCOMPARE(Document(0)->GetModel().variableCount(), 4);
    QCOMPARE(Document(0)->GetModel().vectorCount(), 5);
    QVERIFY(dynamic_cast<ORVNEditView*>(Frame().ActiveView()));

    // A file from the command line.
    Application.reset();
    const QString path = Write(QStringLiteral("xor.csv"), XorCsv());
    Start(path, orvexViewClasses::Program());
    QTRY_COMPARE(Documents().size(), size_t(1));
    QVERIFY(dynamic_cast<ORVNEditView*>(Frame().ActiveView()));
    QCOMPARE(Frame().ActiveChild()->windowTitle(), QStringLiteral("Model Vectors View [xor.csv]"));
  }

  // Regression: Exit asked whether to close at all and then twice about every document, changed or
  // not (seven documents: fifteen questions).
  void closingTheProgramAsksOnlyAboutChangedDocumentsOnce() {
    Start();
    QStringList paths;
    for (int i = 1; i <= 7; ++i) {
      paths.append(Write(QStringLiteral("m%1.csv").arg(i), XorCsv()));
      QVERIFY(Application->DocManager().OpenPath(paths.back().toStdString()));
    }
    // These are m2.csv and m5.csv. The pointers hold only while the documents are open, so after
    // the successful close the checks go through paths[1] and paths[4].
    ORVNDoc* saved = Document(1);
    ORVNDoc* dropped = Document(4);
    // Adds one model vector, which marks the document as changed. The count of 4 becomes 5, and
    // that is the number looked for in the saved header further down.
    saved->InsertModelVectors(nullptr, 1, -1);
    dropped->InsertModelVectors(nullptr, 1, -1);
    const ScriptedUserServices::ExpectedMessage question{.Text = "The last view was closed!\nDo you want to save the document?",
                                                         .Caption = "WARNING",
                                                         .Answer = TMsgAnswer::Cancel,
                                                         .Buttons = TMsgButtons::YesNoCancel,
                                                         .Default = TMsgAnswer::Yes};
    // Cancel keeps the program, and that document and those after it, open.
    Services->ExpectMessage(question);
    QVERIFY(!Application->CanCloseApplication());
    // Only m1.csv, unchanged and in front of the first changed document, has been closed without a
    // question: 7 - 1 = 6.
    QCOMPARE(Documents().size(), size_t(6));
    QCOMPARE(Documents().front(), static_cast<TFileDocument*>(saved));
    QCOMPARE(Frame().ActiveView()->GetDocument().GetDocPath(), saved->GetDocPath());  // in front when asked
    Services->VerifyDone();

    auto yes = question;
    yes.Answer = TMsgAnswer::Yes;
    auto no = question;
    no.Answer = TMsgAnswer::No;
    // The order matters: m2.csv is asked about first and saved, m5.csv second and discarded. The
    // unchanged documents between and after them ask nothing.
    Services->ExpectMessage(yes).ExpectMessage(no);
    QVERIFY(Application->CanCloseApplication());
    QVERIFY(Documents().empty());
    Services->VerifyDone();
    QVERIFY(ReadText(paths[1]).startsWith("0.3,0,0,5,3,"));
    QCOMPARE(ReadText(paths[4]), QString::fromLatin1(XorCsv()));

    // Cancelling the choice of a file for a save on the way out keeps the program and the data.
    AnswerModal([](QWidget* modal) { Press(*modal, 1); });
    QVERIFY(Frame().RouteCommand(orvexCommands::CmFileNew));
    // Changes the new document so that closing asks. It has no file yet, so the answer Yes leads
    // on to the choice of a file, which the script cancels with nullopt.
    Document(0)->InsertVariables(nullptr, 3, -1);
    Services->ExpectMessage(yes).ExpectFile(std::nullopt, TFileDialogMode::Save);
    QVERIFY(!Application->CanCloseApplication());
    QCOMPARE(Documents().size(), size_t(1));
    QCOMPARE(Documents().front()->GetViews().size(), size_t(1));
    Services->VerifyDone();
  }

  // Close All closes every window; each changed document asks once, when its last window goes.
  void closeAllAsksOnceAboutEachChangedDocument() {
    Start();
    for (const char* name : {"a.csv", "b.csv", "c.csv"})
      QVERIFY(Application->DocManager().OpenPath(Write(QString::fromLatin1(name), XorCsv()).toStdString()));
    ORVNDoc& changed = *Document(1);
    // Normalizing returns 0 on success and leaves the document changed; this is the only change
    // made in the test, so exactly one question is expected.
    QCOMPARE(changed.Normalize(nullptr), 0);
    Application->ShowChartView(Frame().ActiveView(), changed);  // a second window on it
    // Three model vectors windows and the chart window on b.csv. That document has two windows, so
    // a question for each window would show up as one too many.
    QCOMPARE(Frame().ClientArea()->subWindowList().size(), 4);
    Services->ExpectMessage({.Text = "The last view was closed!\nDo you want to save the document?",
                             .Caption = "WARNING",
                             .Answer = TMsgAnswer::No,
                             .Buttons = TMsgButtons::YesNoCancel});
    QVERIFY(Frame().RouteCommand(TMDIFrame::CmCloseAll));
    QTRY_VERIFY(Documents().empty());
    Services->VerifyDone();
  }

  // Regression: a file whose predictions did not read opened without a word, and Save wrote it again
  // without them. Now it opens as an untitled copy, and Save asks for a name.
  void damagedPredictionsOpenAsAnUntitledCopy() {
    Start({}, orvexViewClasses::Program());
    const QByteArray damaged = XorCsv() + "2,3\r\n1,1,\r\n1,x,\r\n";
    const QString path = Write(QStringLiteral("damaged.csv"), damaged);
    Services->ExpectMessage({.Text = "The predictions in damaged.csv are damaged at line 10.\n"
                                     "The prediction vectors read whole before that place are kept (1).\n"
                                     "The document opens as the untitled copy \"damaged.csv (recovered)\": Save asks "
                                     "for a name, and the file stays as it is.",
                             .Caption = "WARNING",
                             .Icon = TMsgIcon::Warning});
    Application->OpenFile(path);
    QCOMPARE(Documents().size(), size_t(1));
    QCOMPARE(Document(0)->GetPredictBase().rowCount(), 1);
    QCOMPARE(Frame().ActiveChild()->windowTitle(), QStringLiteral("Model Vectors View [damaged.csv (recovered)]"));
    // Cancelling the choice is enough: the request itself shows that Save asks for a name, and the
    // comparison at the end shows that the damaged file was not touched.
    Services->ExpectFile(std::nullopt, TFileDialogMode::Save);
    QVERIFY(Frame().RouteCommand(orvexCommands::CmFileSave));
    Services->VerifyDone();
    QCOMPARE(ReadText(path), QString::fromLatin1(damaged));
  }

  void enablesTheViewCommandsByTheModelState() {
    Start();
    QVERIFY(Application->DocManager().OpenPath(Write(QStringLiteral("xor.csv"), XorCsv()).toStdString()));
    const auto enabled = [this](int id) { return Frame().CommandStatus(id).Enabled; };
    for (int id : {24331, 24332, 24310, 101, 24361, 24362, 24364, 24365, 8, 24389})
      QVERIFY2(enabled(id), qPrintable(QString::number(id)));
    // Not normalized: no prediction, error distribution or chart. Nothing is bound to these ever.
    for (int id : {102, 103, 11, 106, 24321, 24322, 24326, 24337})
      QVERIFY2(!enabled(id), qPrintable(QString::number(id)));

    // Normalizing is what turns on 102, 103 and 11, which were disabled just above; 101 was
    // enabled before and has to stay so.
    QCOMPARE(Document(0)->Normalize(nullptr), 0);
    for (int id : {101, 102, 103, 11})
      QVERIFY2(enabled(id), qPrintable(QString::number(id)));
    QVERIFY(Frame().RouteCommand(orvexCommands::CmCharts));
    QVERIFY(IsActive(Kind::Chart));
    QVERIFY(!enabled(11));  // the chart view has no Charts command
    for (int id : {101, 102, 103})
      QVERIFY2(enabled(id), qPrintable(QString::number(id)));
  }

  void showsEachViewOnceAndActivatesIt() {
    Start();
    QVERIFY(Application->DocManager().OpenPath(Write(QStringLiteral("xor.csv"), XorCsv()).toStdString()));
    ORVNDoc& document = *Document(0);
    QCOMPARE(document.Normalize(nullptr), 0);

    // An empty prediction set: the number of rows first; Cancel makes no view.
    AnswerModal([](QWidget* modal) { Press(*modal, 2); });
    QVERIFY(Frame().RouteCommand(orvexCommands::CmPrediction));
    QCOMPARE(ViewsOf(document, Kind::Prediction), 0);

    QString caption, prompt;
    AnswerModal([&](QWidget* modal) {
      caption = modal->windowTitle();
      prompt = Child<QLabel>(*modal, 103)->text();
      // The number offered before any choice has been made. The 7 entered instead is kept in
      // NewPredictionRows, as checked after the command.
      QCOMPARE(Text(*modal, 101), QStringLiteral("10"));
      SetText(*modal, 101, QStringLiteral("7"));
      Press(*modal, 1);
    });
    QVERIFY(Frame().RouteCommand(orvexCommands::CmPrediction));
    QCOMPARE(caption, QStringLiteral("Enter a value ..."));
    QCOMPARE(prompt, QStringLiteral("How many rows do you want to have?"));
    QCOMPARE(App().NewPredictionRows, 7);
    QCOMPARE(ViewsOf(document, Kind::Prediction), 1);
    QVERIFY(IsActive(Kind::Prediction));

    // Existing views are activated, not made again: model vectors from the prediction view, then
    // the prediction view again (no question this time), the chart view twice.
    QVERIFY(Frame().RouteCommand(orvexCommands::CmModelVectors));
    QVERIFY(IsActive(Kind::ModelVectors));
    QVERIFY(Frame().RouteCommand(orvexCommands::CmPrediction));
    QVERIFY(IsActive(Kind::Prediction));
    QVERIFY(Frame().RouteCommand(orvexCommands::CmCharts));
    QVERIFY(Frame().RouteCommand(orvexCommands::CmModelVectors));
    QVERIFY(Frame().RouteCommand(orvexCommands::CmCharts));
    QVERIFY(IsActive(Kind::Chart));
    QVERIFY(Frame().RouteCommand(orvexCommands::CmErrorDistribution));
    QVERIFY(IsActive(Kind::ErrorDistribution));
    for (Kind kind : {Kind::ModelVectors, Kind::Prediction, Kind::ErrorDistribution, Kind::Chart})
      QCOMPARE(ViewsOf(document, kind), 1);
    // One window for each of the four kinds, although two of them were asked for more than once.
    QCOMPARE(Frame().ClientArea()->subWindowList().size(), 4);
    QVERIFY(Services->Messages().empty());
  }

  void showsTheProgramsPredictionAndErrorViews() {
    Start({}, orvexViewClasses::Program());
    QVERIFY(Application->DocManager().OpenPath(Write(QStringLiteral("xor.csv"), XorCsv()).toStdString()));
    ORVNDoc& document = *Document(0);
    QCOMPARE(document.Normalize(nullptr), 0);
    // Becomes the number the dialog offers, so accepting it without typing gives the five rows
    // checked below.
    App().NewPredictionRows = 5;
    AnswerModal([](QWidget* modal) { Press(*modal, 1); });
    QVERIFY(Frame().RouteCommand(orvexCommands::CmPrediction));
    QVERIFY(dynamic_cast<ORVNPredictionView*>(Frame().ActiveView()));
    QCOMPARE(document.GetPredictBase().rowCount(), 5);
    QCOMPARE(Frame().ActiveChild()->windowTitle(), QStringLiteral("Prediction View [xor.csv]"));
    QCOMPARE(MenuItems(TopMenu(Frame(), QStringLiteral("&Prediction"))).first(), QStringLiteral("&Calculate prediction\tF5"));
    // The prediction files of the File menu and F5 reach the view.
    for (int id : {orvexCommands::CmSavePrediction, orvexCommands::CmOpenPrediction, orvexCommands::CmCalculate})
      QVERIFY2(Frame().CommandStatus(id).Enabled, qPrintable(QString::number(id)));
    // Columns follow the variables of the file: 0 and 1 are the inputs A and B, 2 is the output C.
    // Only the inputs are filled in, so a value in column 2 must come from the calculation.
    PredictVector& row = document.GetPredictBase().row(0);
    row[0] = 1;
    row[1] = 0;
    QVERIFY(Frame().RouteCommand(orvexCommands::CmCalculate));
    QVERIFY(!isMissing(row[2]));

    QVERIFY(Frame().RouteCommand(orvexCommands::CmErrorDistribution));
    QVERIFY(dynamic_cast<ORVNErrorView*>(Frame().ActiveView()));
    QCOMPARE(Frame().ActiveChild()->windowTitle(), QStringLiteral("Error Distribution View [xor.csv]"));
    QVERIFY(!Frame().CommandStatus(orvexCommands::CmSavePrediction).Enabled);
    // The same command has another effect here: with the error distribution view active it turns
    // on the error estimation of the document instead of calculating predictions.
    QVERIFY(Frame().RouteCommand(orvexCommands::CmCalculate));
    QVERIFY(document.IsErrorEstimationOn());
    QVERIFY(Services->Messages().empty());
  }

  void refusesPredictionAndErrorViewsOnAlmostEmptyModels() {
    Start();
    // Two model vectors with values and one without any.
    QByteArray text = XorCsv(2);
    // XorCsv(2) announces two vectors. The header is raised to 3 to match the line of empty fields
    // added next, which counts as a model vector although it holds no value.
    text.replace("0.3,0,0,2,", "0.3,0,0,3,");
    text += ",,\r\n";
    QVERIFY(Application->DocManager().OpenPath(Write(QStringLiteral("small.csv"), text).toStdString()));
    ORVNDoc& document = *Document(0);
    QCOMPARE(document.GetModel().vectorCount(), 3);
    auto* window = Frame().ActiveView();
    Services->ExpectMessage({.Text = "One can not create a prediction view on an empty or on an almost empty model.",
                             .Caption = "ERROR",
                             .Icon = TMsgIcon::Stop});
    // Called directly and not through the command, because the model is not normalized and the
    // command would be disabled before the refusal could be reached.
    Application->ShowPredictionView(window, document);
    Services->ExpectMessage({.Text = "One can not create an error distribution view on an empty or on an almost empty model.",
                             .Caption = "ERROR",
                             .Icon = TMsgIcon::Stop});
    Application->ShowErrorView(window, document);
    // One beep for each refusal. The document still has just its first view, and the message
    // belongs to the window passed in.
    QCOMPARE(Services->Beeps(), 2);
    QCOMPARE(document.GetViews().size(), size_t(1));
    QVERIFY(Services->Messages().back().Owner == window);
  }
};

// Supplies main with the application object that widgets need. The moc include after it is
// required because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(DocumentsTest)
#include "DocumentsTest.moc"
