#include "TCellEdit.h"

#include <QApplication>
#include <QKeyEvent>

#include "AppValues.h"
#include "TCellWindow.h"

TCellEdit::TCellEdit(QWidget* parent) : QLineEdit(parent) {
  setObjectName(QString::number(ControlId));
  setMaxLength(TextLimit);
  setFixedWidth(20 * App().CharWidth);
  setMinimumHeight(App().CharHeight);
}

TCellWindow* TCellEdit::AttachedGrid() const { return Grid; }

void TCellEdit::Attach(TCellWindow* grid) {
  if (ReturningFocus && Grid == grid)
    return;
  Grid = grid;
  setText(grid->GetCellText(grid->GetCurRow(), grid->GetCurCol(), true));
}

void TCellEdit::Detach(TCellWindow* grid) {
  if (Grid == grid)
    Grid = nullptr;
}

void TCellEdit::StartTyping(TCellWindow* grid, QChar character) {
  if (Grid != grid)
    Attach(grid);
  clear();
  setFocus(Qt::OtherFocusReason);
  insert(QString(character));
  CursorKeysEdit = false;
}

bool TCellEdit::event(QEvent* event) {
  // Tab belongs to the edit, not to the focus chain of the tool bar.
  if (event->type() == QEvent::KeyPress && Grid) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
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
  CursorKeysEdit = true;
}

void TCellEdit::keyPressEvent(QKeyEvent* event) {
  if (!Grid) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  const int key = event->key();
  switch (key) {
  case Qt::Key_Return:
  case Qt::Key_Enter:
    Commit();
    ReturnFocus();
    return;
  case Qt::Key_Escape: ReturnFocus(); return;
  case Qt::Key_Tab:
  case Qt::Key_PageUp:
  case Qt::Key_PageDown:
  case Qt::Key_Left:
  case Qt::Key_Right:
  case Qt::Key_Up:
  case Qt::Key_Down:
    if (!CursorKeysEdit) {
      const QPointer<TCellWindow> grid = Grid;
      Commit();
      ReturnFocus();
      if (grid)
        grid->ForwardKey(key);
      return;
    }
    if (key == Qt::Key_Tab)
      return;  // nothing to move inside the text
    break;
  default: break;
  }
  QLineEdit::keyPressEvent(event);
}

void TCellEdit::Commit() {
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
