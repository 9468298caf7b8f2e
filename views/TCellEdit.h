#pragma once
// The program's one cell editor, on the main window's tool bar. It always shows the text of the
// current cell of the view that has the focus, and it is where a cell is edited: F2 or a click
// into it edits with the cursor keys moving inside the text; typing over a cell (any printable
// character) starts an edit in which the cursor keys and the page keys commit the text and go on
// moving in the grid. In either edit Enter, Tab and their Shift forms commit, return to the grid
// and step its cursor (down, right, left, up); Escape returns without committing, the typed text
// staying until the next cursor move or view activation shows the cell again. A cell that cannot
// be edited refuses the editor with a beep.
//
// An edit stays open from its first character (or F2, or a click into the editor) until it is
// committed or abandoned. Keys that reach the grid meanwhile (the window had not yet handed the
// focus over) belong to it, and a click into a grid commits it first, so no typed value is lost.

#include <QLineEdit>
#include <QPointer>

class TFilterValidator;
class TGridState;

class TCellEdit : public QLineEdit {
  Q_OBJECT
public:
  enum : int { ControlId = 199 };
  // Longest text the user can type into the editor.
  static constexpr int TextLimit = 99;

  // Named by its control id, 20 characters wide and one text line high. It answers the grids of
  // its own window (TGridState::Hub).
  explicit TCellEdit(QWidget* parent = nullptr);

  // The grid state the editor works for; nullptr when none.
  TGridState* AttachedState() const;
  bool IsCursorKeysEdit() const;

  // Works for the state from now on and shows its current cell; kept as it is when the focus
  // only comes back from the editor to the same grid, so an abandoned edit stays visible.
  void Attach(TGridState* state);
  // Shows a cell's text; an open edit is abandoned.
  void ShowText(const QString& text);
  // Begins an edit of the state's current cell with a typed character.
  void StartTyping(TGridState* state, QChar character);
  // A key that reached the grid while a typed edit is open: it goes into the edit.
  void TakeKey(QKeyEvent* event);
  // Commits an open edit, as Enter would, without moving the focus.
  void CommitOpenEdit();

protected:
  bool event(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  // Forgets the state if it is the one attached (its grid is going away), and its text with it.
  void Forget(TGridState* state);
  // Whether a request of the hub is for this editor: a state of its own window.
  bool Serves(const TGridState* state) const;
  void Commit();
  void ReturnFocus();

  TFilterValidator* Limit;
  QPointer<TGridState> State;
  bool ReturningFocus = false;
};
