#include "TCellEdit.h"

#include <QApplication>
#include <QKeyEvent>

#include "AppValues.h"
#include "TCellWindow.h"
#include "TFilterValidator.h"
#include "TGridNavigation.h"

TCellEdit::TCellEdit(QWidget* parent) : QLineEdit(parent) {
  setObjectName(QString::number(ControlId));
  // A longer comment read from a file is shown whole, so that leaving it as it is keeps it.
  Limit = new TFilterValidator(QString(), this);
  setValidator(Limit);
  Limit->LimitTyping(this, TextLimit);
  setFixedWidth(20 * App().CharWidth);
  setMinimumHeight(App().CharHeight);
}

TCellWindow* TCellEdit::AttachedGrid() const { return Grid; }

void TCellEdit::Attach(TCellWindow* grid) {
  if (ReturningFocus && Grid == grid)
    return;
  Grid = grid;
  ShowText(grid->GetCellText(grid->GetCurRow(), grid->GetCurCol(), true));
}

void TCellEdit::Detach(TCellWindow* grid) {
  if (Grid != grid)
    return;
  // The text belonged to a cell that is gone: with no view left it would stand there stale.
  Grid = nullptr;
  ShowText({});
}

void TCellEdit::ShowText(const QString& text) {
  EditOpen = false;
  Limit->SetText(this, text);
}

void TCellEdit::StartTyping(TCellWindow* grid, QChar character) {
  if (Grid != grid)
    Attach(grid);
  clear();
  EditOpen = true;
  CursorKeysEdit = false;
  setFocus(Qt::OtherFocusReason);
  insert(QString(character));
}

bool TCellEdit::IsTypingInto(const TCellWindow* grid) const {
  return EditOpen && !CursorKeysEdit && Grid == grid;
}

void TCellEdit::TakeKey(QKeyEvent* event) {
  setFocus(Qt::OtherFocusReason);
  QCoreApplication::sendEvent(this, event);
}

void TCellEdit::CommitOpenEdit() {
  if (EditOpen && Grid)
    Commit();
}

bool TCellEdit::event(QEvent* event) {
  // Tab and Shift+Tab belong to the edit, not to the focus chain of the tool bar.
  if (event->type() == QEvent::KeyPress && Grid) {
    auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
        !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      keyPressEvent(key);
      return true;
    }
  }
  return QLineEdit::event(event);
}

void TCellEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  if (Grid && !Grid->CanEditCell(Grid->GetCurRow(), Grid->GetCurCol())) {
    QApplication::beep();
    ReturnFocus();
    return;
  }
  // The focus that a typed edit asked for may arrive late, with the window; it stays a typed edit.
  if (!EditOpen || event->reason() == Qt::MouseFocusReason)
    CursorKeysEdit = true;
  EditOpen = true;
}

void TCellEdit::keyPressEvent(QKeyEvent* event) {
  if (!Grid) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  const int key = event->key();
  // Enter, Tab and their Shift forms finish any edit and step the grid's cursor.
  if (TGridNavigation::StepOfKey(key, event->modifiers()) != TGridNavigation::None) {
    const QPointer<TCellWindow> grid = Grid;
    Commit();
    ReturnFocus();
    if (grid)
      grid->ForwardKey(key, event->modifiers() & Qt::ShiftModifier);
    return;
  }
  switch (key) {
  case Qt::Key_Escape:
    EditOpen = false;
    ReturnFocus();
    return;
  case Qt::Key_PageUp:
  case Qt::Key_PageDown:
  case Qt::Key_Left:
  case Qt::Key_Right:
  case Qt::Key_Up:
  case Qt::Key_Down:
    // Only the plain keys commit and move; with Shift or Ctrl they stay the edit's own.
    if (!CursorKeysEdit && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      const QPointer<TCellWindow> grid = Grid;
      Commit();
      ReturnFocus();
      if (grid)
        grid->ForwardKey(key);
      return;
    }
    break;
  default: break;
  }
  QLineEdit::keyPressEvent(event);
}

void TCellEdit::Commit() {
  EditOpen = false;
  if (Grid)
    Grid->SetCellText(text());
}

void TCellEdit::ReturnFocus() {
  if (!Grid)
    return;
  ReturningFocus = true;
  Grid->TakeFocus();
  ReturningFocus = false;
}
