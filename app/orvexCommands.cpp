/*
 * Builds the command set that the main window's menus, accelerators and tool bar draw on. Define
 * gives each command id its text and keys in the registry, then gives the tool bar commands their
 * pictures. MainMenu and ToolBar refer to commands by id alone, so what a command is called and
 * which keys it has is written in one place. ToolBar also serves Define as the list of ids that
 * need an icon.
 */
#include "orvexCommands.h"

#include "TCommandRegistry.h"
#include "orvexIcons.h"

void orvexCommands::Define(TCommandRegistry& registry) {
  using Keys = QList<QKeySequence>;
  // Menu texts show their keys after a tab; the keys themselves are the accelerators below.
  registry.Define(CmFileNew, QStringLiteral("&New"), Keys{QKeySequence(Qt::CTRL | Qt::Key_N)});
  // New, Open and Save have keys although their texts show none, so a changed key and a changed
  // text are two separate edits.
  registry.Define(CmFileOpen, QStringLiteral("&Open..."), Keys{QKeySequence(Qt::CTRL | Qt::Key_O)});
  registry.Define(CmFileClose, QStringLiteral("Close &view\tCtrl+F4"), Keys{QKeySequence(Qt::CTRL | Qt::Key_F4)});
  registry.Define(CmFileSave, QStringLiteral("&Save"), Keys{QKeySequence(Qt::CTRL | Qt::Key_S)});
  registry.Define(CmFileSaveAs, QStringLiteral("Save &As..."));
  registry.Define(CmSavePrediction, QStringLiteral("Save prediction ..."));
  registry.Define(CmOpenPrediction, QStringLiteral("Open prediction ..."));
  registry.Define(CmExportTable, QStringLiteral("Export &table..."));
  // The Alt+F4 in this text is display only: no key is registered for Exit here.
  registry.Define(CmExit, QStringLiteral("E&xit\tAlt+F4"));
  registry.Define(CmModelVectors, QStringLiteral("&Model vectors"));
  registry.Define(CmPrediction, QStringLiteral("&Prediction"));
  registry.Define(CmErrorDistribution, QStringLiteral("&Error distribution"));
  registry.Define(CmCharts, QStringLiteral("&Charts"));
  registry.Define(CmCommentWidth, QStringLiteral("&Comment width..."));
  registry.Define(CmFonts, QStringLiteral("&Fonts..."));
  registry.Define(CmCascade, QStringLiteral("&Cascade"));
  registry.Define(CmTile, QStringLiteral("&Tile"));
  registry.Define(CmArrangeIcons, QStringLiteral("Arrange &Icons"));
  registry.Define(CmCloseAll, QStringLiteral("C&lose All"));
  registry.Define(CmHelpContents, QStringLiteral("&Contents\tF1"), Keys{QKeySequence(Qt::Key_F1)});
  registry.Define(CmAbout, QStringLiteral("&About..."));

  // Commands of the views that the frame's accelerators and tool bar reach.
  registry.Define(CmCalculate, QStringLiteral("&Calculate\tF5"), Keys{QKeySequence(Qt::Key_F5)});
  // The text shows only the first key. Ctrl+Insert is a second accelerator for the same command,
  // and the commands below follow the same pattern with their older or alternative keys.
  registry.Define(CmCopy, QStringLiteral("&Copy\tCtrl+C"),
                  Keys{QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Insert)});
  registry.Define(CmPaste, QStringLiteral("&Paste\tCtrl+V"),
                  Keys{QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::SHIFT | Qt::Key_Insert)});
  registry.Define(CmUndo, QStringLiteral("&Undo\tCtrl+Z"),
                  Keys{QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::ALT | Qt::Key_Backspace)});
  registry.Define(CmRedo, QStringLiteral("&Redo\tCtrl+Y"),
                  Keys{QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
  // No operation is bound to these: their keys stay dead.
  registry.Define(CmCut, QStringLiteral("Cu&t\tCtrl+X"),
                  Keys{QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::SHIFT | Qt::Key_Delete)});
  registry.Define(CmClear, QStringLiteral("C&lear\tCtrl+Del"), Keys{QKeySequence(Qt::CTRL | Qt::Key_Delete)});
  registry.Define(CmPrint, QStringLiteral("&Print\tCtrl+P"), Keys{QKeySequence(Qt::CTRL | Qt::Key_P)});

  // Taking the ids from ToolBar keeps the pictures in step with the buttons: a button added there
  // gets its icon here, provided orvexIcons maps its id. Zeros are separators, not commands, and
  // are skipped.
  for (int id : ToolBar())
    if (id != 0)
      registry.SetIcon(id, orvexIcons::Bitmap(id));
}

TMenuDescr orvexCommands::MainMenu() {
  TMenuDescr menu;
  menu.Add(TMenuDescr::FileGroup, {QStringLiteral("&File"),
                                   {{CmFileNew},
                                    {CmFileOpen},
                                    {CmFileClose},
                                    {0},
                                    {CmFileSave},
                                    {CmFileSaveAs},
                                    {0},
                                    {CmSavePrediction},
                                    {CmOpenPrediction},
                                    {0},
                                    {CmExportTable},
                                    {0},
                                    {CmExit}}});
  menu.Add(TMenuDescr::ContainerGroup,
           {QStringLiteral("&View"), {{CmModelVectors}, {CmPrediction}, {CmErrorDistribution}, {CmCharts}}});
  // Options and Window are two popups added to the same group, so the order of these two calls
  // matters for their order in the bar.
  menu.Add(TMenuDescr::WindowGroup, {QStringLiteral("&Options"), {{CmCommentWidth}, {CmFonts}}});
  menu.Add(TMenuDescr::WindowGroup,
           {QStringLiteral("&Window"), {{CmCascade}, {CmTile}, {CmArrangeIcons}, {CmCloseAll}}});
  menu.Add(TMenuDescr::HelpGroup, {QStringLiteral("&Help"), {{CmHelpContents}, {0}, {CmAbout}}});
  return menu;
}

QList<int> orvexCommands::ToolBar() {
  // The last 0 sets the cell editor, which follows the buttons, apart from the Help button.
  return {CmFileNew, CmFileOpen, CmFileSave, 0,   CmCopy,   CmPaste,       0, CmUndo, 0,
          CmModelVectors, CmPrediction, CmErrorDistribution, CmCharts, 0, CmCalculate, 0, CmHelpContents, 0};
}
