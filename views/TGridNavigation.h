#pragma once
// Where the keys that finish an entry take the cursor of a grid, in one place for the grid, the
// view and the cell editor: Enter goes down, Shift+Enter up, Tab right and Shift+Tab left, as in
// every spreadsheet. Tab past the last column goes on at the first column of the next row and
// Shift+Tab before the first column at the last column of the row above; at the edges of the
// table (the last row for Enter, the last cell for Tab) the cursor stays.

#include <QPoint>
#include <Qt>

class TGridNavigation {
public:
  enum Step { None, Down, Up, Next, Previous };

  // The step of a key with its modifiers; None for every other key, and for these keys with
  // Ctrl, Alt or Meta.
  static Step StepOfKey(int key, Qt::KeyboardModifiers modifiers);
  // The cell (column, row) a step leads to from (row, col) in a table whose highest indices are
  // lastRow and lastCol.
  static QPoint Target(Step step, int row, int col, int lastRow, int lastCol);
};
