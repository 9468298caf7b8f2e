#include "TMDIChild.h"

#include <QApplication>
#include <QCloseEvent>
#include <QTimer>

#include "TDocManager.h"
#include "TFileDocument.h"

TMDIChild::TMDIChild(TWindowView* view, QWidget* parent) : QMdiSubWindow(parent), HeldView(view) {
  setWidget(view);
  setWindowTitle(view->windowTitle());
  setWindowIcon(view->SmallIcon());
}

void TMDIChild::closeEvent(QCloseEvent* event) {
  if (Closing || !HeldView || !HeldView->GetDocument().GetDocManager().CanCloseView(*HeldView)) {
    event->ignore();
    return;
  }
  QMdiSubWindow::closeEvent(event);
  if (!event->isAccepted())
    return;
  // The close event may come from inside the view's own handler: the manager destroys this
  // window (and the view) once control is back in the event loop, from a call that does not
  // run inside this window's own event handling.
  Closing = true;
  HeldView->SetClosing();
  QPointer<TMDIChild> self(this);
  QTimer::singleShot(0, qApp, [self] {
    if (self && self->HeldView)
      self->HeldView->GetDocument().GetDocManager().CloseView(*self->HeldView);
  });
}
