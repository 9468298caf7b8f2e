#include "TCellEdit.h"

#include <QApplication>
#include <QKeyEvent>

#include "AppValues.h"
#include "TFilterValidator.h"
#include "TGridNavigation.h"
#include "TGridState.h"

TCellEdit::TCellEdit(QWidget* parent) : QLineEdit(parent) {
  setObjectName(QString::number(ControlId));
  // A longer comment read from a file is shown whole, so that leaving it as it is keeps it.
  Limit = new TFilterValidator(QString(), this);
  setValidator(Limit);
  Limit->LimitTyping(this, TextLimit);
  setFixedWidth(20 * App().CharWidth);
  setMinimumHeight(App().CharHeight);

  TGridState& hub = TGridState::Hub();
  connect(&hub, &TGridState::EditorWanted, this, [this](TGridState* state) {
    if (Serves(state))
      Attach(state);
  });
  connect(&hub, &TGridState::CellShown, this, [this](TGridState* state, const QString& text) {
    // Only the grid the editor works for may change its text: a view in the background that moves
    // its cursor must not put its cell into an edit the user then commits elsewhere.
    if (state == State)
      ShowText(text);
  });
  connect(&hub, &TGridState::TypingWanted, this, [this](TGridState* state, QChar character) {
    if (Serves(state))
      StartTyping(state, character);
  });
  connect(&hub, &TGridState::EditWanted, this, [this](TGridState* state) {
    if (Serves(state)) {
      if (State != state)
        Attach(state);
      setFocus(Qt::OtherFocusReason);
    }
  });
  connect(&hub, &TGridState::KeyForEdit, this, [this](TGridState* state, QKeyEvent* event) {
    if (state == State)
      TakeKey(event);
  });
  connect(&hub, &TGridState::OpenEditCommitWanted, this, [this](TGridState* onlyFor) {
    if (!onlyFor || onlyFor == State)
      CommitOpenEdit();
  });
  connect(&hub, &TGridState::Released, this, &TCellEdit::Forget);
}

TGridState* TCellEdit::AttachedState() const { return State; }

bool TCellEdit::IsCursorKeysEdit() const { return !State || State->CursorKeysEdit; }

bool TCellEdit::Serves(const TGridState* state) const {
  const QWidget* owner = state ? state->Owner() : nullptr;
  return owner && owner->window() == window();
}

void TCellEdit::Attach(TGridState* state) {
  if (ReturningFocus && State == state)
    return;
  // An edit belongs to the cell it was opened on: another grid's state has none open.
  if (State && State != state)
    State->EditOpen = false;
  State = state;
  ShowText(state && state->CurrentText ? state->CurrentText() : QString());
}

void TCellEdit::Forget(TGridState* state) {
  if (State != state)
    return;
  // The text belonged to a cell that is gone: with no view left it would stand there stale.
  State = nullptr;
  ShowText({});
}

void TCellEdit::ShowText(const QString& text) {
  if (State)
    State->EditOpen = false;
  Limit->SetText(this, text);
}

void TCellEdit::StartTyping(TGridState* state, QChar character) {
  if (State != state)
    Attach(state);
  clear();
  State->EditOpen = true;
  State->CursorKeysEdit = false;
  setFocus(Qt::OtherFocusReason);
  insert(QString(character));
}

void TCellEdit::TakeKey(QKeyEvent* event) {
  setFocus(Qt::OtherFocusReason);
  QCoreApplication::sendEvent(this, event);
}

void TCellEdit::CommitOpenEdit() {
  if (State && State->EditOpen)
    Commit();
}

bool TCellEdit::event(QEvent* event) {
  // Tab and Shift+Tab belong to the edit, not to the focus chain of the tool bar.
  if (event->type() == QEvent::KeyPress && State) {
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
  if (!State)
    return;
  if (!State->CanEditCurrent || !State->CanEditCurrent()) {
    QApplication::beep();
    ReturnFocus();
    return;
  }
  // The focus that a typed edit asked for may arrive late, with the window; it stays a typed edit.
  if (!State->EditOpen || event->reason() == Qt::MouseFocusReason)
    State->CursorKeysEdit = true;
  State->EditOpen = true;
}

void TCellEdit::keyPressEvent(QKeyEvent* event) {
  if (!State) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  const int key = event->key();
  // Enter, Tab and their Shift forms finish any edit and step the grid's cursor.
  if (TGridNavigation::StepOfKey(key, event->modifiers()) != TGridNavigation::None) {
    const QPointer<TGridState> state = State;
    Commit();
    ReturnFocus();
    if (state)
      emit state->KeyForwarded(key, event->modifiers() & Qt::ShiftModifier);
    return;
  }
  switch (key) {
  case Qt::Key_Escape:
    State->EditOpen = false;
    ReturnFocus();
    return;
  case Qt::Key_PageUp:
  case Qt::Key_PageDown:
  case Qt::Key_Left:
  case Qt::Key_Right:
  case Qt::Key_Up:
  case Qt::Key_Down:
    // Only the plain keys commit and move; with Shift or Ctrl they stay the edit's own.
    if (!State->CursorKeysEdit && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      const QPointer<TGridState> state = State;
      Commit();
      ReturnFocus();
      if (state)
        emit state->KeyForwarded(key, {});
      return;
    }
    break;
  default: break;
  }
  QLineEdit::keyPressEvent(event);
}

void TCellEdit::Commit() {
  if (!State)
    return;
  State->EditOpen = false;
  if (State->CommitText)
    State->CommitText(text());
}

void TCellEdit::ReturnFocus() {
  if (!State)
    return;
  ReturningFocus = true;
  emit State->FocusWanted();
  ReturningFocus = false;
}
