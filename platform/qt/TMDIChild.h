#pragma once
// The MDI child window that holds one view. Closing it asks the view (TView::CanClose, which
// asks the document for its last view); when the view agrees, the document manager closes the
// view right after the close event, and with the last view the document.

#include <QMdiSubWindow>
#include <QPointer>

#include "TCommandTarget.h"
#include "TWindowView.h"

class TMDIChild : public QMdiSubWindow, public TCommandTarget {
  Q_OBJECT
public:
  explicit TMDIChild(TWindowView* view, QWidget* parent = nullptr);

  TWindowView* View() const { return HeldView; }

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  QPointer<TWindowView> HeldView;
  bool Closing = false;
};
