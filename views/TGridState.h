#pragma once
// What a spreadsheet view's main grid, the view itself and the shared cell editor have in common:
// the cursor (the current cell), the selection, the scroll position and the open edit of the
// current cell. Each of the three depends on this object rather than on the others: the grid keeps
// its cursor, selection and scroll position here and asks the view for what involves the other
// grids (focus, keys, the strips, the scroll bars) through its signals; the view answers them; the
// editor works for a state, reading and committing the current cell through the hooks the main
// grid installs, and keeps the open edit here.
//
// The editor is found through Hub(), one object for the whole program: a grid that wants the
// editor (its view took the focus, a character was typed over a cell, F2) says so there, and the
// editor in the same window answers. Header strips keep a state of their own for their cursor and
// scroll position, which follow the main grid's.

#include <QObject>
#include <QRect>
#include <QString>
#include <functional>

class QKeyEvent;
class QWidget;

class TGridState : public QObject {
  Q_OBJECT
public:
  explicit TGridState(QObject* parent = nullptr);
  ~TGridState() override;

  // The one object through which grids find the cell editor.
  static TGridState& Hub();

  // The cursor.
  int CurRow = 0;
  int CurCol = 0;
  // The scroll position: the first visible row and column, and the largest they may be.
  int FirstRow = 0;
  int FirstCol = 0;
  int MaxFirstRow = 0;
  int MaxFirstCol = 0;
  // The selection: anchor and extent as (column, row); a negative anchor column means none.
  int AnchorCol = 0;
  int AnchorRow = 0;
  int ExtentCol = 0;
  int ExtentRow = 0;
  // The open edit of the current cell: open from the first character typed (or F2, or a click
  // into the editor) until committed or abandoned; typed over the cell (the cursor keys go on
  // moving in the grid) or with the cursor keys inside the text.
  bool EditOpen = false;
  bool CursorKeysEdit = true;

  bool HasSelection() const { return AnchorCol >= 0; }
  bool IsTyping() const { return EditOpen && !CursorKeysEdit; }

  // The current cell as the editor sees it, installed by the main grid; without a main grid no
  // text, nothing editable and nowhere to commit.
  std::function<QString()> CurrentText;
  std::function<bool()> CanEditCurrent;
  std::function<void(const QString&)> CommitText;
  // The widget the state belongs to (the view): the editor serves the states of its own window.
  QWidget* Owner() const;

  // Requests that travel to the cell editor through the hub.
  void WantEditor() { emit Hub().EditorWanted(this); }
  void ShowCurrentText(const QString& text) { emit Hub().CellShown(this, text); }
  void StartTyping(QChar character) { emit Hub().TypingWanted(this, character); }
  void StartEdit() { emit Hub().EditWanted(this); }
  void PassKeyToEdit(QKeyEvent* event) { emit Hub().KeyForEdit(this, event); }
  // Commits an open edit: of this state only, or with `anyGrid` whichever grid it belongs to (a
  // click into any grid keeps a value typed elsewhere).
  void CommitOpenEdit(bool anyGrid) { emit Hub().OpenEditCommitWanted(anyGrid ? nullptr : this); }
  // The main grid goes: the editor forgets the state.
  void Release();

signals:
  // To the view: what involves more than the main grid.
  void FocusWanted();
  void KeyForwarded(int key, Qt::KeyboardModifiers modifiers);
  void DeselectAllWanted();
  void CursorMoveWanted(int row, int col);
  void HeaderSelectionExtended(const QRect& cells);
  void ScrollRangeChanged(Qt::Orientation orientation, int maximum);
  void ScrollPositionChanged(Qt::Orientation orientation, int position);

  // On the hub only, to the cell editor.
  void EditorWanted(TGridState* state);
  void CellShown(TGridState* state, const QString& text);
  void TypingWanted(TGridState* state, QChar character);
  void EditWanted(TGridState* state);
  void KeyForEdit(TGridState* state, QKeyEvent* event);
  void OpenEditCommitWanted(TGridState* onlyFor);
  void Released(TGridState* state);
};
