#pragma once
// The command set of the main window: every command id with its menu text, accelerators and tool
// bar picture, the main menu "COMMANDS" and the tool bar. The status bar hints are the string
// table's texts of the same numbers.
//
// The main menu has the groups File 1, Container 1 ("&View"), Window 2 ("&Options", "&Window")
// and Help 1; a view brings an Edit and an Object popup, so that while it is active the menu bar
// reads File, <view edit>, View, <view object>, Options, Window, Help.

#include <QList>

#include "TMenuDescr.h"

class TCommandRegistry;

class orvexCommands {
public:
  enum : int {
    // File
    CmFileNew = 24331,
    CmFileOpen = 24332,
    CmFileClose = 24340,
    CmFileSave = 24333,
    CmFileSaveAs = 24334,
    CmSavePrediction = 14,
    CmOpenPrediction = 15,
    CmExportTable = 16,
    CmExit = 24310,
    // View: the show-view operations of the application
    CmModelVectors = 101,
    CmPrediction = 102,
    CmErrorDistribution = 103,
    CmCharts = 11,
    // Options
    CmCommentWidth = 104,
    CmFonts = 106,
    // Window
    CmCascade = 24361,
    CmTile = 24362,
    CmArrangeIcons = 24364,
    CmCloseAll = 24365,
    // Help
    CmHelpContents = 8,
    CmAbout = 24389,
    // Edit commands the views take, and those nothing takes (always disabled)
    CmUndo = 24321,
    CmRedo = 24327,
    CmCut = 24322,
    CmCopy = 24323,
    CmPaste = 24324,
    CmClear = 24326,
    CmPrint = 24337,
    // F5 in every view: calculate prediction or error distribution
    CmCalculate = 139,
  };

  // The control id of the shared cell editor on the tool bar.
  static constexpr int CellEditId = 199;
  // Size of a tool bar separator, pixels.
  static constexpr int SeparatorSize = 6;

  // Defines the menu texts, accelerators (the frame's table 100) and tool bar pictures.
  static void Define(TCommandRegistry& registry);
  // The main menu "COMMANDS".
  static TMenuDescr MainMenu();
  // The tool bar buttons from left to right; 0 is a separator. The cell editor follows them.
  static QList<int> ToolBar();
};
