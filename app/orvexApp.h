#pragma once
// The application object of the interactive program. It owns the main window (an MDI frame with
// menu, tool bar and status bar), the document manager with the six document templates, the
// recent-files list and the user services; it fills the application-wide values (App()) at start
// and writes the penalty defaults back to the settings file at the end.
//
// It is also the last command target of the main window: New (24331), help contents (8), about
// (24389) and the show-view commands 101, 102, 103 and 11, which act on the active view's document.
//
//   QApplication qt(argc, argv);
//   orvexApp app(orvexApp::CommandLine(qt.arguments()));
//   app.Start();                  // shows the window; the command-line file opens when idle
//   return qt.exec();             // ~orvexApp writes the settings

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <string>

#include "AppValues.h"
#include "TCommandTarget.h"
#include "TRecentFiles.h"
#include "orvexViewClasses.h"

class ORVNDoc;
class QToolBar;
class TCellEdit;
class TDocTemplate;
class TFileDocument;
class TMDIFrame;
class QWidget;
class TProfile;
class TUserServices;
class TWindowView;
class orvexDocManager;
class orvexStatusBar;

class orvexApp : public QObject, public TCommandTarget {
  Q_OBJECT
public:
  // The settings file, in the user's configuration folder.
  static constexpr const char* SettingsFile = "ORVEX.INI";
  static constexpr const char* SettingsSection = "Miscellaneous";
  // Where the main window stood when the program last ended: keys Left, Top, Width, Height (its
  // size when not maximized) and Maximized (1 or 0).
  static constexpr const char* WindowSection = "Main Window";
  static constexpr int RecentFileCount = 5;
  // The main window's caption; the frame adds the active child's caption.
  static constexpr const char* Title = "Orvex";

  // commandLine: everything after the program name, taken whole as one path. services: the user
  // services to use (tests pass their own); nullptr makes the program's own, with real dialogs
  // and the progress window. viewClasses: the classes of the four views (tests bind their own).
  explicit orvexApp(QString commandLine = {}, TUserServices* services = nullptr,
                    orvexViewClasses viewClasses = orvexViewClasses::Program());
  // Closes the remaining documents without questions and writes the penalty defaults.
  ~orvexApp() override;
  orvexApp(const orvexApp&) = delete;
  orvexApp& operator=(const orvexApp&) = delete;

  // The command line of a program started with these arguments (the program name first): the
  // arguments after it joined by blanks, since the whole line names one file.
  static QString CommandLine(const QStringList& arguments);
  // The path a command line names: one pair of enclosing double quotes removed.
  static QString CommandLinePath(const QString& commandLine);

  // Shows the main window; the command-line file is opened once the event loop first runs idle.
  void Start();

  TMDIFrame& MainWindow() const { return *Frame; }
  orvexDocManager& DocManager() const { return *Manager; }
  TRecentFiles& RecentFiles() { return Recent; }
  TUserServices& Services() const { return *UserServices; }
  QToolBar* ToolBar() const { return Tools; }
  TCellEdit* CellEditor() const { return CellEdit; }
  orvexStatusBar* StatusBar() const { return Status; }

  // New (24331): asks for the size of the new model, then makes the document; Cancel makes none.
  void NewModel();
  // Opens a file by the document kind its name matches; a name that matches none is ignored.
  // Nothing opens while there is no model vectors view to show the document in.
  void OpenFile(const QString& path);
  // Opens the file named on the command line, once.
  void OpenCommandLineFile();
  // Opens each dropped file, in drop order.
  void OpenDroppedFiles(const QStringList& paths);
  void OpenRecentFile(const QString& path);
  // Closing the program: every changed document asks about saving itself, once, one at a time
  // with its window in front. False (Cancel) keeps the program open.
  bool CanCloseApplication();
  void ShowHelpContents();
  // File, Export table...: the active view's table (model vectors, predictions or error
  // distribution) as a plain table, with the delimiter the user picks in the save dialog.
  void ExportTable();
  void ShowAbout();

  // The show-view operations (commands 101, 102, 103 and 11) of the view `window` and its document:
  // the document's view of that kind is activated, or one is made. Prediction and error
  // distribution views are refused on a model with fewer than three model vectors holding a value;
  // a prediction view on an empty prediction set first asks how many rows to make.
  void ShowModelVectorsView(TWindowView* window, ORVNDoc& document);
  void ShowPredictionView(TWindowView* window, ORVNDoc& document);
  void ShowErrorView(TWindowView* window, ORVNDoc& document);
  void ShowChartView(TWindowView* window, ORVNDoc& document);

  // The penalty defaults as the settings file keeps them, and back.
  static PenaltyDefaultsRecord ReadPenaltyDefaults(const TProfile& profile);
  static void WritePenaltyDefaults(TProfile& profile, const PenaltyDefaultsRecord& defaults);
  // The main window's place and size in the settings (WindowSection); reading sets the window's
  // geometry, kept on a screen that is there, and answers whether it was maximized. Nothing stored
  // leaves the window as it is and answers false.
  static void WriteWindowPlacement(TProfile& profile, const QWidget& window);
  static bool ReadWindowPlacement(const TProfile& profile, QWidget& window);

  bool HandlesCommand(int id) const override;
  void UpdateCommand(int id, TCommandState& state) override;
  void ExecuteCommand(int id) override;

private:
  // The first view of the document of exactly that kind; nullptr if none.
  TWindowView* FindView(const ORVNDoc& document, orvexViewClasses::Kind kind) const;
  // Activates the document's view of the kind and answers true, or answers false when it has none.
  bool ActivateView(const ORVNDoc& document, orvexViewClasses::Kind kind);
  void CreateView(ORVNDoc& document, orvexViewClasses::Kind kind);
  // Refuses (beep and message) a model with fewer than three usable model vectors.
  bool RefuseAlmostEmptyModel(TWindowView* window, const ORVNDoc& document, const char* text);
  // The kind a show-view command shows.
  static orvexViewClasses::Kind KindOfCommand(int id);
  // May the command show that kind for the active view?
  bool CanShowView(int id) const;

  void ComputeCharMetrics();
  void AddTemplates();
  void CreateMainWindow();

  orvexViewClasses ViewClasses;
  QString CommandLineText;
  bool CommandLineDone = false;
  std::unique_ptr<TUserServices> OwnServices;
  TUserServices* UserServices;
  TRecentFiles Recent;
  std::unique_ptr<TMDIFrame> Frame;
  std::unique_ptr<orvexDocManager> Manager;
  QToolBar* Tools = nullptr;
  TCellEdit* CellEdit = nullptr;
  orvexStatusBar* Status = nullptr;
};
