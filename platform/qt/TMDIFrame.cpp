/*
 * Runs an MDI main window in which menus, tool bars and keys share one QAction per command id.
 * Triggering an action sends its id down a chain that starts at the active view, and the same
 * chain supplies the enabled and checked states. A change of active child rebuilds the merged
 * menu, then the title, then the states. The map of actions outlives each menu bar, while the
 * recent-file and window-list entries belong to a single menu and are made anew when it opens.
 */
#include "TMDIFrame.h"

#include "TFileDocument.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>

#include "TMDIChild.h"
#include "TRecentFiles.h"
#include "TWindowView.h"

TMDIFrame::TMDIFrame(const QString& title, QWidget* parent)
    : QMainWindow(parent), BaseTitle(title), Client(new QMdiArea(this)) {
  setCentralWidget(Client);
  statusBar();
  setAcceptDrops(true);
  setWindowTitle(title);
  connect(Client, &QMdiArea::subWindowActivated, this, &TMDIFrame::ChildActivated);
  connect(qApp, &QApplication::focusChanged, this, &TMDIFrame::UpdateCommandStates);
  connect(&IdleTimer, &QTimer::timeout, this, &TMDIFrame::UpdateCommandStates);
  IdleTimer.start(IdleInterval);
  // The filter sits on the application because key events go to the focused control, not to the
  // frame.
  qApp->installEventFilter(this);
}

// The base destructor still destroys child widgets after the members are gone. A focus change at
// that point would reach UpdateCommandStates with no action map left, so the application's signals
// and events are cut off first.
TMDIFrame::~TMDIFrame() {
  IdleTimer.stop();
  qApp->removeEventFilter(this);
  disconnect(qApp, nullptr, this, nullptr);
}

// Actions that already exist are refreshed as well, so a later call puts the registry's text over
// any wording a menu item gave them.
void TMDIFrame::ApplyCommands() {
  for (int id : Registry.Ids()) {
    QAction* action = CommandAction(id);
    const TCommandRegistry::Command* command = Registry.Find(id);
    action->setText(command->Text);
    action->setToolTip(TCommandRegistry::PlainText(command->Text));
    action->setShortcuts(command->Shortcuts);
    action->setIcon(command->Icon);
  }
  UpdateCommandStates();
}

QAction* TMDIFrame::CommandAction(int id) {
  if (const auto found = Actions.find(id); found != Actions.end())
    return found->second;
  QAction* action = new QAction(this);
  const QString text = Registry.Text(id);
  action->setText(text);
  action->setToolTip(TCommandRegistry::PlainText(text));
  action->setStatusTip(TCommandRegistry::Hint(id));
  action->setShortcuts(Registry.Shortcuts(id));
  if (const TCommandRegistry::Command* command = Registry.Find(id))
    action->setIcon(command->Icon);
  // Starts disabled until the chain has been asked, so callers that add actions follow up with
  // UpdateCommandStates.
  action->setEnabled(false);
  connect(action, &QAction::triggered, this, [this, id] { RouteCommand(id); });
  // Adding the action to the frame itself lets its shortcut work without a menu item or button.
  addAction(action);
  Actions[id] = action;
  return action;
}

void TMDIFrame::SetMenuDescr(TMenuDescr menu) {
  FrameMenu = std::move(menu);
  // Forces the rebuild, which would otherwise be skipped while the merged view is unchanged.
  MenuBuilt = false;
  RebuildMenuBar();
}

// Does nothing when the same view's menu is already merged. A destroyed view leaves MergedView
// null, which looks like having had none; ViewMenuMerged tells the two apart, so the dead view's
// popups are still removed.
void TMDIFrame::RebuildMenuBar() {
  TWindowView* view = ActiveView();
  const TMenuDescr* viewMenu = view ? view->GetViewMenu() : nullptr;
  // A view without a menu merges like no view at all.
  TWindowView* merged = viewMenu ? view : nullptr;
  // A merged view that has gone reads as null here too: its popups must go with it.
  if (MenuBuilt && MergedView.data() == merged && (merged || !ViewMenuMerged))
    return;
  MenuBuilt = true;
  MergedView = merged;
  ViewMenuMerged = merged != nullptr;

  menuBar()->clear();
  // The old menus live on until control returns to the event loop, since a command chosen from one
  // of them may have led here. The recent-file and window entries go with them, so only the
  // pointers are dropped.
  for (QMenu* menu : Menus)
    menu->deleteLater();
  Menus.clear();
  RecentActions.clear();  // they belonged to the old menus
  WindowActions.clear();
  for (const TMenuDescr::Popup* popup : TMenuDescr::Merge(FrameMenu, viewMenu)) {
    QMenu* menu = menuBar()->addMenu(popup->Title);
    Menus.push_back(menu);
    for (const TMenuDescr::Item& item : popup->Items) {
      if (item.Id == 0) {
        menu->addSeparator();
        continue;
      }
      QAction* action = CommandAction(item.Id);
      // The action is shared, so this wording also reaches its tool bar button; an item without
      // text takes the registry's.
      action->setText(item.Text.isEmpty() ? Registry.Text(item.Id) : item.Text);
      menu->addAction(action);
    }
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { UpdateMenu(menu); });
  }
}

QToolBar* TMDIFrame::AddCommandBar(const QString& title, const QList<int>& ids) {
  QToolBar* bar = addToolBar(title);
  bar->setObjectName(title);
  for (int id : ids) {
    if (id == 0)
      bar->addSeparator();
    else
      bar->addAction(CommandAction(id));
  }
  UpdateCommandStates();
  return bar;
}

// The order decides who wins: a view can take over an id that the frame or a later target also
// handles.
std::vector<TCommandTarget*> TMDIFrame::CommandChain() const {
  std::vector<TCommandTarget*> chain;
  if (TMDIChild* child = ActiveChild()) {
    if (TWindowView* view = child->View())
      chain.push_back(view);
    chain.push_back(child);
  }
  chain.push_back(const_cast<TMDIFrame*>(this));
  chain.insert(chain.end(), Targets.begin(), Targets.end());
  return chain;
}

// The search stops at the first target that handles the id, even if that target then reports it
// disabled; later ones are not asked.
TCommandTarget* TMDIFrame::CommandHandler(int id) const {
  for (TCommandTarget* target : CommandChain())
    if (target->HandlesCommand(id))
      return target;
  return nullptr;
}

TCommandState TMDIFrame::CommandStatus(int id) const {
  TCommandState state;
  if (TCommandTarget* target = CommandHandler(id)) {
    target->UpdateCommand(id, state);
    // Checked after the target has answered, so a running computation overrides an enabled state.
    if (BusyTarget(target))
      state.Enabled = false;
  } else {
    state.Enabled = false;
  }
  return state;
}

bool TMDIFrame::BusyTarget(const TCommandTarget* target) const {
  // The commands of a document whose computation runs wait for it: those of its view and its
  // window. The frame's and the application's (another document, help) stay.
  TMDIChild* child = ActiveChild();
  TWindowView* view = child ? child->View() : nullptr;
  if (!view || !view->GetDocument().IsBusy())
    return false;
  return target == view || target == child;
}

// Asks for the state afresh instead of relying on the action, whose state may date from the last
// refresh.
bool TMDIFrame::RouteCommand(int id) {
  TCommandTarget* target = CommandHandler(id);
  if (!target)
    return false;
  TCommandState state;
  target->UpdateCommand(id, state);
  if (!state.Enabled || BusyTarget(target))
    return false;
  target->ExecuteCommand(id);
  // The command may have changed what is possible; the frame may be gone with Exit.
  QTimer::singleShot(0, this, &TMDIFrame::UpdateCommandStates);
  return true;
}

void TMDIFrame::UpdateCommandStates() {
  for (const auto& [id, action] : Actions)
    UpdateAction(id, action);
}

// An action becomes checkable the first time its state is checked and stays so. From then on each
// refresh also sets the mark back, undoing the toggle Qt makes when a checkable action is
// triggered.
void TMDIFrame::UpdateAction(int id, QAction* action) {
  const TCommandState state = CommandStatus(id);
  action->setEnabled(state.Enabled);
  if (state.Checked)
    action->setCheckable(true);
  if (action->isCheckable())
    action->setChecked(state.Checked);
}

void TMDIFrame::UpdateMenu(QMenu* menu) {
  for (const auto& [id, action] : Actions)
    if (menu->actions().contains(action))
      UpdateAction(id, action);
  FillRecentFiles(menu);
  FillWindowList(menu);
}

void TMDIFrame::FillWindowList(QMenu* menu) {
  const auto closeAll = Actions.find(CmCloseAll);
  if (closeAll == Actions.end() || !menu->actions().contains(closeAll->second))
    return;
  // Deleting an action also takes it out of the menu, so reopening the popup does not pile up
  // entries.
  for (QAction* action : WindowActions)
    delete action;
  WindowActions.clear();
  const QList<QMdiSubWindow*> children = Client->subWindowList();
  int number = 0;
  for (QMdiSubWindow* child : children) {
    if (child->isHidden())
      continue;  // closed, on its way out
    // The separator is added with the first visible child, so an empty list leaves none behind.
    if (WindowActions.empty())
      WindowActions.push_back(menu->addSeparator());
    QString title = child->windowTitle();
    title.replace(QLatin1Char('&'), QLatin1String("&&"));
    ++number;
    // The first nine get a digit as mnemonic: the third child "R&D" becomes "&3 R&&D", shown as "3
    // R&D"; the tenth has its title alone.
    QAction* action = menu->addAction(number < 10 ? QStringLiteral("&%1 %2").arg(number).arg(title) : title);
    action->setCheckable(true);
    action->setChecked(child == Client->currentSubWindow());
    // The child may be destroyed between filling the menu and the choice; the pointer then reads
    // null and nothing happens.
    const QPointer<QMdiSubWindow> target(child);
    connect(action, &QAction::triggered, this, [this, target] {
      if (auto* mdiChild = qobject_cast<TMDIChild*>(target.data()))
        ActivateView(mdiChild->View());
    });
    WindowActions.push_back(action);
  }
}

void TMDIFrame::FillRecentFiles(QMenu* menu) {
  const auto exit = Actions.find(CmExit);
  if (exit == Actions.end() || !menu->actions().contains(exit->second))
    return;
  for (QAction* action : RecentActions)
    delete action;
  // The old entries go before the checks below, so a list that has become empty disappears from
  // the menu.
  RecentActions.clear();
  if (!Recent)
    return;
  const std::vector<std::string> entries = Recent->GetEntries();
  if (entries.empty())
    return;
  int number = 0;
  for (const std::string& entry : entries) {
    const QString path = QString::fromStdString(entry);
    QString label = path;
    label.replace(QLatin1Char('&'), QLatin1String("&&"));
    QAction* action = new QAction(QStringLiteral("&%1 %2").arg(++number).arg(label), menu);
    connect(action, &QAction::triggered, this, [this, path] { emit recentFileChosen(path); });
    // Inserting each entry directly before Exit keeps the list's order; the separator, inserted
    // last, ends up between the entries and Exit.
    menu->insertAction(exit->second, action);
    RecentActions.push_back(action);
  }
  RecentActions.push_back(menu->insertSeparator(exit->second));
}

TMDIChild* TMDIFrame::AddView(TWindowView* view) {
  TMDIChild* child = new TMDIChild(view);
  Client->addSubWindow(child);
  connect(child, &QWidget::windowTitleChanged, this, &TMDIFrame::UpdateTitle);
  // The last child may go without another becoming active: its menus must go too.
  connect(child, &QObject::destroyed, this, &TMDIFrame::ChildActivated, Qt::QueuedConnection);
  child->show();
  Client->setActiveSubWindow(child);
  // Called directly so that menu, title and states are current on return, whether or not the
  // activation sent a signal.
  ChildActivated();
  return child;
}

// A closed child stays in the client area, hidden, until the manager destroys it; it counts as no
// child here, so its commands and menu drop out at once.
TMDIChild* TMDIFrame::ActiveChild() const {
  TMDIChild* child = qobject_cast<TMDIChild*>(Client->currentSubWindow());
  return child && !child->isHidden() ? child : nullptr;
}

TWindowView* TMDIFrame::ActiveView() const {
  TMDIChild* child = ActiveChild();
  return child ? child->View() : nullptr;
}

void TMDIFrame::ActivateView(TWindowView* view) {
  if (TMDIChild* child = view ? view->Child() : nullptr) {
    if (child->isMinimized())
      child->showNormal();
    Client->setActiveSubWindow(child);
    ChildActivated();
  }
}

bool TMDIFrame::HandlesCommand(int id) const {
  return id == CmExit || id == CmCascade || id == CmTile || id == CmArrangeIcons || id == CmCloseAll;
}

void TMDIFrame::UpdateCommand(int id, TCommandState& state) {
  if (id != CmExit)
    state.Enabled = !Client->subWindowList().isEmpty();
}

void TMDIFrame::ExecuteCommand(int id) {
  switch (id) {
  case CmExit: close(); break;
  case CmCascade: Client->cascadeSubWindows(); break;
  case CmTile: Client->tileSubWindows(); break;
  case CmArrangeIcons: ArrangeIcons(); break;
  case CmCloseAll: CloseAllChildren(); break;
  default: break;
  }
}

bool TMDIFrame::CloseAllChildren() {
  // One at a time: each document is asked about with its window in front, and a user who keeps
  // one open stops the rest.
  QList<QPointer<QMdiSubWindow>> children;
  for (QMdiSubWindow* child : Client->subWindowList())
    children.append(child);
  // Hidden children are already closed and waiting for destruction, so they are skipped.
  for (const QPointer<QMdiSubWindow>& child : children)
    if (child && !child->isHidden() && !child->close())
      return false;
  return true;
}

void TMDIFrame::closeEvent(QCloseEvent* event) {
  if (CanCloseCheck && !CanCloseCheck()) {
    event->ignore();
    return;
  }
  QMainWindow::closeEvent(event);
}

void TMDIFrame::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls())
    event->acceptProposedAction();
}

void TMDIFrame::dropEvent(QDropEvent* event) {
  QStringList paths;
  // Other links are dropped from the list; if no local file remains, no signal is sent.
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile())
      paths.append(url.toLocalFile());
  event->acceptProposedAction();
  if (!paths.isEmpty())
    emit filesDropped(paths);
}

bool TMDIFrame::eventFilter(QObject* watched, QEvent* event) {
  // A control asks for a key before shortcuts see it; for our enabled accelerators the answer
  // is left unasked, so the shortcut fires.
  if (event->type() != QEvent::ShortcutOverride || !watched->isWidgetType() ||
      static_cast<QWidget*>(watched)->window() != this)
    return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  // The keypad flag is removed so that Ctrl with the keypad's 5 matches a Ctrl+5 shortcut.
  const QKeySequence pressed(QKeyCombination(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key())));
  for (const auto& [id, action] : Actions)
    if (action->isEnabled() && action->shortcuts().contains(pressed))
      return true;
  return false;
}

// The menu comes first: it may create actions, which start disabled and get their state in the
// last step.
void TMDIFrame::ChildActivated() {
  RebuildMenuBar();
  UpdateTitle();
  UpdateCommandStates();
}

QString TMDIFrame::Title() const {
  TMDIChild* child = ActiveChild();
  // Both parts are filled in by one call, so a "%1" inside a caption stays as it is.
  return child && !child->windowTitle().isEmpty() ? QStringLiteral("%1 - [%2]").arg(BaseTitle, child->windowTitle())
                                                  : BaseTitle;
}

// Setting the title triggers changeEvent again; the comparison there and here ends the cycle once
// the titles agree.
void TMDIFrame::UpdateTitle() {
  if (windowTitle() != Title())
    setWindowTitle(Title());
}

void TMDIFrame::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // A maximized child writes its own caption into the main window's title, from a copy of the
  // title it took when it was maximized; put the title that follows the document back.
  if (event->type() == QEvent::WindowTitleChange && windowTitle() != Title())
    QTimer::singleShot(0, this, &TMDIFrame::UpdateTitle);
}

void TMDIFrame::ArrangeIcons() {
  // Minimized children in a row along the bottom of the client area.
  int x = 0;
  for (QMdiSubWindow* child : Client->subWindowList()) {
    if (!child->isMinimized())
      continue;
    child->move(x, Client->viewport()->height() - child->height());
    // Each child starts where the previous one ended: widths of 160 give 0, 160, 320. The row does
    // not wrap.
    x += child->width();
  }
}
