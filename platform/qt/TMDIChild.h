#pragma once
// The MDI child window that holds one view. Closing it asks the document manager whether the
// view may go (TDocManager::CanCloseView, which asks the document for its last view while the
// window is still shown); when it may, the manager closes the view right after the close event,
// and with the last view the document.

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
