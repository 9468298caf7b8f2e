/*
 * Maps a finishing key to a step with StepOfKey, then turns that step and a cell into the next
 * cell with Target; neither keeps state.
 */
#include "TGridNavigation.h"

TGridNavigation::Step TGridNavigation::StepOfKey(int key, Qt::KeyboardModifiers modifiers) {
  // Keypad Enter arrives with the keypad flag set, which would otherwise fail the test below.
  modifiers &= ~Qt::KeypadModifier;
  if (modifiers & ~Qt::ShiftModifier)
    return None;
  const bool shift = modifiers == Qt::ShiftModifier;
  switch (key) {
  case Qt::Key_Return:
  case Qt::Key_Enter: return shift ? Up : Down;
  case Qt::Key_Tab: return shift ? Previous : Next;
  case Qt::Key_Backtab: return Previous;  // Shift+Tab as most platforms deliver it
  default: return None;
  }
}

QPoint TGridNavigation::Target(Step step, int row, int col, int lastRow, int lastCol) {
  switch (step) {
  case Down:
    if (row < lastRow)
      ++row;
    break;
  case Up:
    if (row > 0)
      --row;
    break;
  case Next:
    if (col < lastCol)
      ++col;
    else if (row < lastRow) {
      col = 0;
      ++row;
    }
    break;
  case Previous:
    if (col > 0)
      --col;
    else if (row > 0) {
      col = lastCol;
      --row;
    }
    break;
  case None: break;
  }
  // QPoint takes x first, so the column leads: Next from row 2, column 3 with lastCol 3 gives (0,
  // 3), that is row 3, column 0.
  return {col, row};
}
