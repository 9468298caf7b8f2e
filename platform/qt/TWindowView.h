#pragma once
// Base of every view that is a window: a QWidget that is a TView of its document and a
// command target. The application puts it into an MDI child (TMDIChild); the child shows the
// view's window title and small icon, and while the child is active the frame merges the
// view's menu into the menu bar and routes commands to the view first.
//
// A view sets its menu, icon and title in its constructor; the title follows every
// setWindowTitle. The default SetDocTitle shows the document title itself.

#include <QIcon>
#include <QWidget>
#include <optional>

#include "TCommandTarget.h"
#include "TMenuDescr.h"
#include "TView.h"

class TMDIChild;

class TWindowView : public QWidget, public TView, public TCommandTarget {
  Q_OBJECT
public:
  explicit TWindowView(TFileDocument& document, QWidget* parent = nullptr);

  void SetViewMenu(TMenuDescr menu);
  // The view's menu; nullptr when it has none.
  const TMenuDescr* GetViewMenu() const { return ViewMenu ? &*ViewMenu : nullptr; }

  void SetSmallIcon(const QIcon& icon);
  QIcon SmallIcon() const { return Icon; }

  // The MDI child that holds the view; nullptr before it is put into one.
  TMDIChild* Child() const;

  void SetDocTitle(const std::string& title) override;

protected:
  void changeEvent(QEvent* event) override;

private:
  std::optional<TMenuDescr> ViewMenu;
  QIcon Icon;
};
