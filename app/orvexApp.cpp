#include "orvexApp.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <algorithm>

#include "AddRowColDlg.h"
#include "NewNNDlg.h"
#include "TCellEdit.h"
#include "TFileDocument.h"
#include "THelpWindow.h"
#include "TableImportDlg.h"
#include "TableExportChoice.h"
#include "TMDIFrame.h"
#include "TProfile.h"
#include "TWindowView.h"
#include "document/ORVNDoc.h"
#include "orvexAboutDlg.h"
#include "orvexCommands.h"
#include "orvexDocManager.h"
#include "orvexIcons.h"
#include "orvexStatusBar.h"
#include "orvexUserServices.h"
#include "orvexViewClasses.h"

orvexApp::orvexApp(QString commandLine, TUserServices* services, orvexViewClasses viewClasses)
    : ViewClasses(std::move(viewClasses)), CommandLineText(std::move(commandLine)),
      OwnServices(services ? nullptr : std::make_unique<orvexUserServices>()),
      UserServices(services ? services : OwnServices.get()), Recent(TProfile(SettingsFile), RecentFileCount) {
  ComputeCharMetrics();
  App().PenaltyDefaults = ReadPenaltyDefaults(TProfile(SettingsFile));
  CreateMainWindow();
  // A plain table opens through the import dialog. Tests that bring their own services open tables
  // with the default choices, without a modal dialog in the way.
  if (OwnServices)
    ORVNDoc::SetTableChooser([this](const std::string& path) -> std::optional<PlainTableOptions> {
      TableImportDlg dialog(Frame.get(), *UserServices, path);
      if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
      return dialog.Options();
    });
}

orvexApp::~orvexApp() {
  if (OwnServices)
    ORVNDoc::SetTableChooser(nullptr);
  // The progress window and the dialogs hang on the frame; the documents go while the frame still
  // holds their views.
  if (OwnServices)
    OwnServices->HideProgress();
  Manager.reset();
  App().CellEdit = nullptr;
  if (auto* services = dynamic_cast<TQtUserServices*>(UserServices))
    services->SetDialogParent(nullptr);
  TProfile settings(SettingsFile);
  WriteWindowPlacement(settings, *Frame);
  Frame.reset();
  WritePenaltyDefaults(settings, App().PenaltyDefaults);
}

void orvexApp::WriteWindowPlacement(TProfile& profile, const QWidget& window) {
  // The size it has when not maximized: a maximized window restored at screen size could not be
  // made smaller by un-maximizing it.
  const QRect normal = window.isMaximized() ? window.normalGeometry() : window.geometry();
  if (!normal.isValid())
    return;
  profile.WriteInt(WindowSection, "Left", normal.left());
  profile.WriteInt(WindowSection, "Top", normal.top());
  profile.WriteInt(WindowSection, "Width", normal.width());
  profile.WriteInt(WindowSection, "Height", normal.height());
  profile.WriteInt(WindowSection, "Maximized", window.isMaximized() ? 1 : 0);
}

bool orvexApp::ReadWindowPlacement(const TProfile& profile, QWidget& window) {
  const int width = profile.GetInt(WindowSection, "Width", 0);
  const int height = profile.GetInt(WindowSection, "Height", 0);
  if (width <= 0 || height <= 0)
    return false;
  QRect placed(profile.GetInt(WindowSection, "Left", 0), profile.GetInt(WindowSection, "Top", 0), width, height);
  // A screen unplugged or made smaller since: the window comes back wholly on one that is there.
  QScreen* screen = QGuiApplication::screenAt(placed.center());
  if (!screen)
    screen = QGuiApplication::primaryScreen();
  if (screen) {
    const QRect available = screen->availableGeometry();
    placed.setSize(placed.size().boundedTo(available.size()).expandedTo(window.minimumSize()));
    placed.moveLeft(std::clamp(placed.left(), available.left(), std::max(available.left(), available.right() + 1 - placed.width())));
    placed.moveTop(std::clamp(placed.top(), available.top(), std::max(available.top(), available.bottom() + 1 - placed.height())));
  }
  window.setGeometry(placed);
  return profile.GetInt(WindowSection, "Maximized", 0) != 0;
}

QString orvexApp::CommandLine(const QStringList& arguments) { return arguments.mid(1).join(QLatin1Char(' ')); }

QString orvexApp::CommandLinePath(const QString& commandLine) {
  QString path = commandLine;
  if (path.startsWith(QLatin1Char('"')))
    path.remove(0, 1);
  if (path.endsWith(QLatin1Char('"')))
    path.chop(1);
  return path;
}

PenaltyDefaultsRecord orvexApp::ReadPenaltyDefaults(const TProfile& profile) {
  PenaltyDefaultsRecord defaults;
  defaults.Coefficient = profile.GetDouble(SettingsSection, "Penalty coefficient", 0.15);
  defaults.DynamicFlag = profile.GetInt(SettingsSection, "Dynamic", 1);
  defaults.StaticFlag = profile.GetInt(SettingsSection, "Static", 0);
  defaults.NearestNeighbourFlag = profile.GetInt(SettingsSection, "Nearest neigbor", 0);
  return defaults;
}

void orvexApp::WritePenaltyDefaults(TProfile& profile, const PenaltyDefaultsRecord& defaults) {
  // A failed write keeps the old file; there is nobody left to tell at the end of the program.
  profile.WriteDouble(SettingsSection, "Penalty coefficient", defaults.Coefficient);
  profile.WriteInt(SettingsSection, "Dynamic", defaults.DynamicFlag);
  profile.WriteInt(SettingsSection, "Static", defaults.StaticFlag);
  profile.WriteInt(SettingsSection, "Nearest neigbor", defaults.NearestNeighbourFlag);
}

void orvexApp::ComputeCharMetrics() {
  // The grids and dialogs size themselves in characters of the screen font.
  const QFontMetrics metrics(QApplication::font());
  App().CharWidth = metrics.averageCharWidth();
  App().CharHeight = static_cast<int>((metrics.height() + std::max(0, metrics.leading())) * 1.35);
}

void orvexApp::AddTemplates() {
  using Kind = orvexViewClasses::Kind;
  const unsigned fileFlags =
      TDocTemplate::AutoDelete | TDocTemplate::AutoOpen | TDocTemplate::UpdateDir | TDocTemplate::OverwritePrompt;
  const unsigned viewFlags = TDocTemplate::AutoDelete | TDocTemplate::Hidden;
  // Every new document starts with the penalty settings confirmed last.
  const TDocTemplate::DocumentFactory document = [](TDocManager& manager) {
    const PenaltyDefaultsRecord& defaults = App().PenaltyDefaults;
    return std::make_unique<ORVNDoc>(manager, defaults.Method(), defaults.Coefficient);
  };
  // The two file kinds, then one hidden template per view class, in this order: the show-view
  // operations find the template of a view kind at its place.
  Manager->AddTemplate({"ORVEX files", "*.orv", "orv", fileFlags, document, ViewClasses.Factory(Kind::ModelVectors)});
  Manager->AddTemplate(
      {"Comma delimited", "*.CSV", "CSV", fileFlags, document, ViewClasses.Factory(Kind::ModelVectors)});
  for (int kind = 0; kind < orvexViewClasses::KindCount; ++kind)
    Manager->AddTemplate({"", "", "", viewFlags, document, ViewClasses.Factory(static_cast<Kind>(kind))});
}

void orvexApp::CreateMainWindow() {
  Frame = std::make_unique<TMDIFrame>(QString::fromLatin1(Title));
  Frame->setObjectName(QStringLiteral("MainWindow"));
  Frame->setWindowIcon(orvexIcons::Icon(2));
  if (auto* services = dynamic_cast<TQtUserServices*>(UserServices))
    services->SetDialogParent(Frame.get());

  Manager = std::make_unique<orvexDocManager>(*UserServices, *Frame, ViewClasses);
  Manager->SetRecentFiles(&Recent);
  AddTemplates();
  Frame->SetRecentFiles(&Recent);
  Frame->SetCommandTargets({Manager.get(), this});
  Frame->SetCanClose([this] { return CanCloseApplication(); });
  connect(Frame.get(), &TMDIFrame::filesDropped, this, &orvexApp::OpenDroppedFiles);
  connect(Frame.get(), &TMDIFrame::recentFileChosen, this, &orvexApp::OpenRecentFile);

  orvexCommands::Define(Frame->Commands());
  Frame->ApplyCommands();
  Frame->SetMenuDescr(orvexCommands::MainMenu());

  Tools = Frame->AddCommandBar(QStringLiteral("Tool bar"), orvexCommands::ToolBar());
  Tools->setMovable(false);
  QFont gadgetFont = Tools->font();
  gadgetFont.setPointSize(10);
  gadgetFont.setBold(false);
  gadgetFont.setItalic(false);
  Tools->setFont(gadgetFont);
  Tools->setStyleSheet(QStringLiteral("QToolBar::separator { width: %1px; }").arg(orvexCommands::SeparatorSize));
  // The one cell editor of all grids sits at the end of the tool bar.
  CellEdit = new TCellEdit(Tools);
  Tools->addWidget(CellEdit);
  App().CellEdit = CellEdit;
  // A narrower window would move the editor into the tool bar's overflow menu, where it cannot take
  // the focus and typing over a cell would do nothing.
  Frame->setMinimumWidth(Tools->sizeHint().width());

  Status = new orvexStatusBar(Frame.get());
  Frame->setStatusBar(Status);
}

void orvexApp::Start() {
  if (ReadWindowPlacement(TProfile(SettingsFile), *Frame))
    Frame->showMaximized();
  else
    Frame->showNormal();
  QTimer::singleShot(0, this, &orvexApp::OpenCommandLineFile);
}

void orvexApp::NewModel() {
  // The model vectors view sizes the new model from the dialog's record.
  NewNNDlg size(Frame.get(), *UserServices);
  if (size.exec() == QDialog::Accepted)
    Manager->FileNew();
}

void orvexApp::OpenFile(const QString& path) {
  if (ViewClasses.Exists(orvexViewClasses::ModelVectors))
    Manager->OpenPath(path.toStdString());
}

void orvexApp::OpenCommandLineFile() {
  if (CommandLineDone)
    return;
  CommandLineDone = true;
  const QString path = CommandLinePath(CommandLineText);
  if (!path.isEmpty())
    OpenFile(path);
}

void orvexApp::OpenDroppedFiles(const QStringList& paths) {
  for (const QString& path : paths)
    OpenFile(path);
}

void orvexApp::OpenRecentFile(const QString& path) { OpenFile(path); }

bool orvexApp::CanCloseApplication() {
  // Each document closes as when its last view is closed, asked about only when it has changed; a
  // user who cancels there keeps the program open.
  if (!Manager->CloseAll())
    return false;
  THelpWindow::Quit();
  return true;
}

void orvexApp::ShowHelpContents() { THelpWindow::ShowContents(); }

void orvexApp::ShowAbout() {
  orvexAboutDlg about(Frame.get());
  about.exec();
}

bool orvexApp::HandlesCommand(int id) const {
  switch (id) {
  case orvexCommands::CmFileNew:
  case orvexCommands::CmHelpContents:
  case orvexCommands::CmAbout:
  case orvexCommands::CmModelVectors:
  case orvexCommands::CmPrediction:
  case orvexCommands::CmErrorDistribution:
  case orvexCommands::CmCharts:
  case orvexCommands::CmExportTable: return true;
  default: return false;
  }
}

void orvexApp::UpdateCommand(int id, TCommandState& state) {
  switch (id) {
  case orvexCommands::CmFileNew:
    // A new document needs its model vectors view to be seen at all.
    state.Enabled = ViewClasses.Exists(orvexViewClasses::ModelVectors);
    break;
  case orvexCommands::CmModelVectors:
  case orvexCommands::CmPrediction:
  case orvexCommands::CmErrorDistribution:
  case orvexCommands::CmCharts: state.Enabled = CanShowView(id); break;
  case orvexCommands::CmExportTable: {
    TWindowView* window = Frame->ActiveView();
    state.Enabled = window && !ViewClasses.IsKind(*window, orvexViewClasses::Chart) &&
                    dynamic_cast<ORVNDoc*>(&window->GetDocument()) != nullptr;
    break;
  }
  default: break;
  }
}

void orvexApp::ExecuteCommand(int id) {
  switch (id) {
  case orvexCommands::CmFileNew: NewModel(); break;
  case orvexCommands::CmHelpContents: ShowHelpContents(); break;
  case orvexCommands::CmAbout: ShowAbout(); break;
  case orvexCommands::CmExportTable: ExportTable(); break;
  case orvexCommands::CmModelVectors:
  case orvexCommands::CmPrediction:
  case orvexCommands::CmErrorDistribution:
  case orvexCommands::CmCharts: {
    TWindowView* window = Frame->ActiveView();
    auto* document = window ? dynamic_cast<ORVNDoc*>(&window->GetDocument()) : nullptr;
    if (!document)
      break;
    switch (KindOfCommand(id)) {
    case orvexViewClasses::ModelVectors: ShowModelVectorsView(window, *document); break;
    case orvexViewClasses::Prediction: ShowPredictionView(window, *document); break;
    case orvexViewClasses::ErrorDistribution: ShowErrorView(window, *document); break;
    default: ShowChartView(window, *document); break;
    }
    break;
  }
  default: break;
  }
}

orvexViewClasses::Kind orvexApp::KindOfCommand(int id) {
  switch (id) {
  case orvexCommands::CmModelVectors: return orvexViewClasses::ModelVectors;
  case orvexCommands::CmPrediction: return orvexViewClasses::Prediction;
  case orvexCommands::CmErrorDistribution: return orvexViewClasses::ErrorDistribution;
  default: return orvexViewClasses::Chart;
  }
}

bool orvexApp::CanShowView(int id) const {
  // The commands come from a view and act on its document.
  TWindowView* window = Frame->ActiveView();
  const auto* document = window ? dynamic_cast<const ORVNDoc*>(&window->GetDocument()) : nullptr;
  const orvexViewClasses::Kind kind = KindOfCommand(id);
  if (!document || !ViewClasses.Exists(kind) || document->IsBusy())
    return false;
  if (kind == orvexViewClasses::ModelVectors)
    return true;
  // The chart view offers no Charts command of its own; the others need a normalized model.
  if (kind == orvexViewClasses::Chart && ViewClasses.IsKind(*window, orvexViewClasses::Chart))
    return false;
  return document->IsLocked();
}

TWindowView* orvexApp::FindView(const ORVNDoc& document, orvexViewClasses::Kind kind) const {
  for (TView* view : document.GetViews())
    if (ViewClasses.IsKind(*view, kind))
      return dynamic_cast<TWindowView*>(view);
  return nullptr;
}

bool orvexApp::ActivateView(const ORVNDoc& document, orvexViewClasses::Kind kind) {
  TWindowView* view = FindView(document, kind);
  if (!view)
    return false;
  Frame->ActivateView(view);
  return true;
}

void orvexApp::CreateView(ORVNDoc& document, orvexViewClasses::Kind kind) {
  // The hidden templates follow the two file kinds, one per view kind in kind order.
  Manager->CreateView(document, *Manager->GetTemplates()[2 + kind]);
}

bool orvexApp::RefuseAlmostEmptyModel(TWindowView* window, const ORVNDoc& document, const char* text) {
  if (!document.GetModel().hasFewerThanThreeUsableRows())
    return false;
  UserServices->ErrorBeep();
  UserServices->MessageBox({.Text = text, .Caption = "ERROR", .Icon = TMsgIcon::Stop, .Owner = window});
  return true;
}

void orvexApp::ShowModelVectorsView(TWindowView*, ORVNDoc& document) {
  if (!ActivateView(document, orvexViewClasses::ModelVectors))
    CreateView(document, orvexViewClasses::ModelVectors);
}

void orvexApp::ShowPredictionView(TWindowView* window, ORVNDoc& document) {
  if (RefuseAlmostEmptyModel(window, document,
                             "One can not create a prediction view on an empty or on an almost empty model."))
    return;
  if (ActivateView(document, orvexViewClasses::Prediction))
    return;
  if (!document.HasPredictions()) {
    // The new view makes this many empty prediction vectors.
    AddRowColDlg rows(window ? window->window() : Frame.get(), *UserServices, App().NewPredictionRows,
                      QStringLiteral("How many rows do you want to have?"));
    if (rows.exec() != QDialog::Accepted)
      return;
  }
  CreateView(document, orvexViewClasses::Prediction);
}

void orvexApp::ShowErrorView(TWindowView* window, ORVNDoc& document) {
  if (RefuseAlmostEmptyModel(window, document,
                             "One can not create an error distribution view on an empty or on an almost empty model."))
    return;
  if (!ActivateView(document, orvexViewClasses::ErrorDistribution))
    CreateView(document, orvexViewClasses::ErrorDistribution);
}

void orvexApp::ShowChartView(TWindowView*, ORVNDoc& document) {
  if (!ActivateView(document, orvexViewClasses::Chart))
    CreateView(document, orvexViewClasses::Chart);
}

void orvexApp::ExportTable() {
  TWindowView* window = Frame->ActiveView();
  auto* document = window ? dynamic_cast<ORVNDoc*>(&window->GetDocument()) : nullptr;
  if (!document)
    return;
  TableExportChoice::Table table = TableExportChoice::ModelVectors;
  if (ViewClasses.IsKind(*window, orvexViewClasses::Prediction))
    table = TableExportChoice::Predictions;
  else if (ViewClasses.IsKind(*window, orvexViewClasses::ErrorDistribution))
    table = TableExportChoice::ErrorDistribution;
  TableExportChoice::Run(Frame.get(), *UserServices, *document, table);
}
