#pragma once
// The program's one cell editor, on the main window's tool bar. It always shows the text of the
// current cell of the view that has the focus, and it is where a cell is edited: F2 or a click
// into it edits with the cursor keys moving inside the text; typing over a cell (an upper-case
// letter, a digit, a point, a minus or a space) starts an edit in which the cursor keys, Tab and
// the page keys commit the text and go on moving in the grid. Enter commits and returns to the
// grid; Escape returns without committing, the typed text staying until the next cursor move or
// view activation shows the cell again. A cell that cannot be edited refuses the editor with a
// beep.

#include <QLineEdit>
#include <QPointer>

class TCellWindow;

class TCellEdit : public QLineEdit {
  Q_OBJECT
public:
  enum : int { ControlId = 199 };
  // Longest text the editor takes.
  static constexpr int TextLimit = 99;

  // Named by its control id, 20 characters wide and one text line high.
  explicit TCellEdit(QWidget* parent = nullptr);

  // The grid the editor works for; nullptr when none.
  TCellWindow* AttachedGrid() const;
  bool IsCursorKeysEdit() const { return CursorKeysEdit; }

  // Works for the grid from now on and shows its current cell; kept as it is when the focus
  // only comes back from the editor to the same grid, so an abandoned edit stays visible.
  void Attach(TCellWindow* grid);
  // Forgets the grid if it is the one attached (the grid is going away).
  void Detach(TCellWindow* grid);
  // Begins an edit of the grid's current cell with a typed character.
  void StartTyping(TCellWindow* grid, QChar character);

protected:
  bool event(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  void Commit();
  void ReturnFocus();

  QPointer<TCellWindow> Grid;
  bool CursorKeysEdit = true;
  bool ReturningFocus = false;
};
