/*
 * Keeps a view's menu, icon and title, and passes changes of icon and title on to the MDI child
 * that holds it.
 */
#include "TWindowView.h"

#include <QEvent>

#include "TMDIChild.h"

TWindowView::TWindowView(TFileDocument& document, QWidget* parent) : QWidget(parent), TView(document) {}

void TWindowView::SetViewMenu(TMenuDescr menu) { ViewMenu = std::move(menu); }

void TWindowView::SetSmallIcon(const QIcon& icon) {
  Icon = icon;
  if (TMDIChild* child = Child())
    child->setWindowIcon(icon);
}

// Found through the widget parent each time, so no pointer can go stale when the view is moved.
TMDIChild* TWindowView::Child() const { return qobject_cast<TMDIChild*>(parentWidget()); }

void TWindowView::SetDocTitle(const std::string& title) { setWindowTitle(QString::fromStdString(title)); }

void TWindowView::changeEvent(QEvent* event) {
  if (event->type() == QEvent::WindowTitleChange)
    if (TMDIChild* child = Child())
      child->setWindowTitle(windowTitle());
  QWidget::changeEvent(event);
}
