#pragma once
// The main window: a QMainWindow around an MDI client area (QMdiArea) with a menu bar built
// from command ids, tool bars of command buttons, a status bar that shows the hint of the
// command under the mouse, and the routing and enabling of commands.
//
// Commands: every command id has one QAction (CommandAction), made from the command registry:
// menu text, icon, accelerators, and the string table's hint as status tip. Triggering it
// (menu, button or key) routes the id along the chain active view -> its MDI child -> frame
// -> SetCommandTargets() (document manager, application); the first target that handles it
// runs it. The enabled and checked states are asked along the same chain when the focus
// changes, before a menu opens, when another child becomes active and on an idle timer (for
// the tool bar); a command nobody handles is disabled, and so are its accelerators.
//
// Menu: SetMenuDescr gives the frame's own menu; while a view is active its menu is merged in
// by groups (TMenuDescr). The popup holding Exit (24310) lists the recent files above it.
//
// Accelerators win over the keys of the focused control, as they always did: while a command
// with that key is enabled, Ctrl+C in the tool bar's cell editor runs the view's Copy, not the
// editor's; a disabled command leaves the key to the control.
//
// The frame handles Exit (24310, closes the window after the SetCanClose check), Cascade
// (24361), Tile (24362), Arrange Icons (24364) and Close All (24365); the last four are
// enabled while there is a child window. The popup holding Close All lists the child windows
// below it; choosing one activates it.

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <map>
#include <vector>

#include "TCommandRegistry.h"
#include "TCommandTarget.h"
#include "TMenuDescr.h"
#include "TWindowView.h"

class QMdiArea;
class QMenu;
class QToolBar;
class TMDIChild;
class TRecentFiles;

class TMDIFrame : public QMainWindow, public TCommandTarget {
  Q_OBJECT
public:
  enum : int { CmExit = 24310, CmCascade = 24361, CmTile = 24362, CmArrangeIcons = 24364, CmCloseAll = 24365 };
  // Interval of the idle refresh of command states, in milliseconds.
  static constexpr int IdleInterval = 250;

  explicit TMDIFrame(const QString& title, QWidget* parent = nullptr);
  ~TMDIFrame() override;

  QMdiArea* ClientArea() const { return Client; }

  TCommandRegistry& Commands() { return Registry; }
  // Makes or refreshes the action of every command in the registry, so that accelerators of
  // commands without a menu item or button work too. Call after filling the registry.
  void ApplyCommands();
  // The one action of the command, made on first use and added to the frame.
  QAction* CommandAction(int id);

  void SetMenuDescr(TMenuDescr menu);
  const TMenuDescr& MenuDescr() const { return FrameMenu; }
  // Rebuilds the menu bar from the frame's menu and the active view's menu.
  void RebuildMenuBar();

  // A tool bar of command buttons at the top; id 0 is a separator.
  QToolBar* AddCommandBar(const QString& title, const QList<int>& ids);

  // The targets after the frame, in order: document manager, application.
  void SetCommandTargets(std::vector<TCommandTarget*> targets) { Targets = std::move(targets); }
  std::vector<TCommandTarget*> CommandChain() const;
  // The first target in the chain that handles the id; nullptr if none.
  TCommandTarget* CommandHandler(int id) const;
  // The routed state; disabled when nobody handles the id.
  TCommandState CommandStatus(int id) const;
  // Runs the command if it is handled and enabled now; answers whether it ran.
  bool RouteCommand(int id);
  // The target is the active view, or its window, of a document whose computation runs.
  bool BusyTarget(const TCommandTarget* target) const;
  // Refreshes the enabled and checked state of every action.
  void UpdateCommandStates();

  // Puts a view into a new MDI child, shows and activates it.
  TMDIChild* AddView(TWindowView* view);
  TMDIChild* ActiveChild() const;
  TWindowView* ActiveView() const;
  void ActivateView(TWindowView* view);
  // Closes the child windows one at a time; false as soon as one stays open.
  bool CloseAllChildren();

  void SetRecentFiles(TRecentFiles* recentFiles) { Recent = recentFiles; }
  // Asked when the window is about to close (Exit, the window's close button); false keeps
  // it open.
  void SetCanClose(std::function<bool()> check) { CanCloseCheck = std::move(check); }

  bool HandlesCommand(int id) const override;
  void UpdateCommand(int id, TCommandState& state) override;
  void ExecuteCommand(int id) override;

signals:
  // Local files dropped on the frame or its client area, in drop order.
  void filesDropped(const QStringList& paths);
  // A recent-files entry chosen from the menu.
  void recentFileChosen(const QString& path);

protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void ChildActivated();
  // The title: the program's, with the active child's caption.
  QString Title() const;
  void UpdateTitle();
  void UpdateAction(int id, QAction* action);
  void UpdateMenu(QMenu* menu);
  void FillRecentFiles(QMenu* menu);
  void FillWindowList(QMenu* menu);
  void ArrangeIcons();

  QString BaseTitle;
  QMdiArea* Client;
  TCommandRegistry Registry;
  std::map<int, QAction*> Actions;
  TMenuDescr FrameMenu;
  QPointer<TWindowView> MergedView;  // the view whose menu is merged; null when none
  bool ViewMenuMerged = false;       // the menu bar holds a view's popups
  bool MenuBuilt = false;
  std::vector<QMenu*> Menus;
  std::vector<QAction*> RecentActions;
  std::vector<QAction*> WindowActions;
  std::vector<TCommandTarget*> Targets;
  TRecentFiles* Recent = nullptr;
  std::function<bool()> CanCloseCheck;
  QTimer IdleTimer;
};
