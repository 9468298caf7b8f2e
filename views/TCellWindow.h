#pragma once
// A scrollable rectangle of cells with a current cell and a rectangular selection. The grid
// holds no data: it asks its virtual operations for each cell's text, colour, alignment and
// editability, and the views override them to read and write their document. It knows only the
// counts (LastRow, LastCol are the highest valid indices), the geometry, the current cell, the
// selection and the scroll position (FirstRow, FirstCol: the first visible row and column).
//
// Geometry: columns and rows are measured by their right and bottom edges in unscrolled pixels
// (ColumnRight, RowBottom; 0 for an index outside the grid). Cell (r, c) covers the pixels
// between the grid lines at ColumnRight(c - 1) and ColumnRight(c), RowBottom(r - 1) and
// RowBottom(r), shifted left and up by the edges of the columns and rows scrolled out of view.
//
// A spreadsheet view (TSSView) owns one main grid, which works with the shared cell editor and
// the view's scroll bars, and two header strips. The view routes keys, characters and scroll
// bar requests to its grids. The main grid keeps its cursor, selection and scroll position in the
// view's TGridState, which it shares with the view and the editor; what involves the other grids
// (focus, keys passed on, the strips, the scroll bars) it asks for through that state's signals,
// and reaches the editor only through it. The strips keep a state of their own.
// Painting touches only what changed: a cursor move repaints its two cells, a one-step scroll
// moves the pixels and repaints the uncovered strip, so long tables scroll as smoothly as short.

#include <QColor>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>

class QPainter;
class TGridState;

class TCellWindow : public QWidget {
  Q_OBJECT
public:
  // Colour slots.
  enum Slot : int {
    GridLineColor,
    TextColor,
    CurrentTextColor,
    BackColor,
    CurrentBackColor,
    SelectedTextColor,
    SelectedBackColor,
    SlotCount
  };
  // Text alignment codes: horizontal left, right or centre, combined with a vertical reference
  // (top, bottom or baseline); the old numbers, which the model file keeps for every variable.
  enum Align : int { AlignLeft = 0, AlignRight = 2, AlignCenter = 6, AlignTop = 0, AlignBottom = 8, AlignBaseline = 24 };
  // Requests of a scroll bar.
  enum ScrollRequest { LineUp, LineDown, PageUp, PageDown, ThumbPosition, OtherRequest };

  // view: the owning view and its grid state (TSSView::GetGridState), or nullptr for a grid on its
  // own; headerStrip: one of the view's header strips rather than its main grid.
  TCellWindow(QWidget* view, TGridState* viewState, bool headerStrip = false);
  ~TCellWindow() override;

  // The cell operations the views override.
  virtual void SetCellText(const QString& text);
  virtual bool CanEditCell(int row, int col);
  virtual bool ClearCell(int row, int col);
  virtual void SetCurrentCell(int row, int col);
  void SetCurrentCellAt(QPoint cell) { SetCurrentCell(cell.y(), cell.x()); }
  virtual QColor GetCellColor(int row, int col, Slot slot) const;
  virtual void ClearSelectedCells();
  virtual bool RemoveRow();
  virtual bool RemoveColumn();
  virtual bool AddRow();
  virtual bool AddColumn();
  virtual QString GetCellText(int row, int col, bool forEditing) const;
  virtual void SetRowHeight(int pixels);
  virtual int ColumnRight(int col) const;
  virtual int RowBottom(int row) const;
  virtual int GetCellAlign(int row, int col) const;

  int GetCurRow() const { return CurRow; }
  int GetCurCol() const { return CurCol; }
  int GetLastRow() const { return LastRow; }
  int GetLastCol() const { return LastCol; }
  int GetFirstRow() const { return FirstRow; }
  int GetFirstCol() const { return FirstCol; }
  int GetMaxFirstRow() const { return MaxFirstRow; }
  int GetMaxFirstCol() const { return MaxFirstCol; }
  int GetRowHeight() const { return RowHeight; }
  // The state of the view this grid belongs to; nullptr for a grid on its own.
  TGridState* GetViewState() const { return Shared; }
  bool IsHeaderStrip() const { return HeaderStrip; }
  QColor GetColor(Slot slot) const { return Colors[slot]; }

  // Scroll offsets: the unscrolled pixels left of the first visible column and above the first
  // visible row.
  int ScrollX() const { return ColumnRight(FirstCol - 1); }
  int ScrollY() const { return RowBottom(FirstRow - 1); }
  // The cell rectangle in window pixels, without its grid lines.
  QRect CellRect(int row, int col) const;
  // First and last visible column (x) and row (y) whose extent meets the pixel rectangle.
  QRect VisibleRange(const QRect& pixels) const;
  // The cell under a window point as (column, row); -1 in a component past the last visible
  // column or row.
  QPoint HitTest(QPoint point) const;

  // The selection: anchor and extent, cells as (column, row). Normalized it is a rectangle of
  // cells (left and top the smaller indices, edges inclusive); a null rectangle means none.
  bool HasSelection() const { return AnchorCol >= 0; }
  QRect SelectionRect() const;
  // Sets the selection and repaints the cells whose state may have changed.
  void SetSelection(int anchorCol, int anchorRow, int extentCol, int extentRow);
  void Deselect();
  void ShowCursor();
  void HideCursor();
  bool IsCursorHidden() const { return CursorHidden; }

  // Repaints the visible cells of a rectangle of cells.
  void UpdateCells(const QRect& cells);
  void UpdateCell(int row, int col) { UpdateCells(QRect(col, row, 1, 1)); }

  // Scroll ranges from the window's size (an empty rectangle: the window's own); the main grid
  // passes them on to the view's scroll bars.
  void UpdateScrollRanges(const QRect& client = {});
  // Scrolls as near to (row, col) as the ranges allow and makes the first visible cell current.
  void ScrollTo(int row, int col);
  // Scrolls as little as brings the cell (row, col) fully into view; the cursor stays.
  void ScrollIntoView(int row, int col);
  void SetRowCount(int lastRow);
  void SetColumnCount(int lastCol);
  // Makes this grid the editor's and shows the current cell in it (a view's main grid).
  void AttachEditor();

  // The keys the view passes on: cursor and page keys, Ctrl+Home and Ctrl+End (first and last
  // cell), and for the main grid F2 and Delete. Other keys with Shift, Ctrl, Alt or Meta do nothing.
  void KeyDown(int key, Qt::KeyboardModifiers modifiers = {});
  // A typed character: on the main grid every printable character starts an edit of the current
  // cell with that character.
  void CharTyped(QChar character);
  // Scroll bar requests passed on by the view.
  void VerticalScroll(ScrollRequest request, int position = 0);
  void HorizontalScroll(ScrollRequest request, int position = 0);

  // Shows the current cell's text in the editor, when the editor is attached to this grid.
  void LoadEditor();

  // Gives the focus to the owning view (which attaches the editor), or takes it itself.
  void TakeFocus();
  // Passes a key on to the owning view, as if pressed there.
  void ForwardKey(int key, Qt::KeyboardModifiers modifiers = {});

  // Draws text at a reference point the way the alignment code says.
  static void DrawAlignedText(QPainter& painter, int x, int y, const QString& text, int align);

protected:
  // Paints one cell in the given colours; a negative row or column paints nothing.
  virtual void PaintCell(QPainter& painter, int row, int col, const QColor& textColor, const QColor& backColor);
  // Paints a cell as lines of equal height, one text each (an empty text draws nothing), with a
  // line across the cell between two of them: one line is the plain cell, with the text's
  // baseline two pixels above the cell's bottom edge; the views that show errors under a value
  // use three.
  void PaintTextLines(QPainter& painter, int row, int col, const QColor& textColor, const QColor& backColor,
                      const QStringList& lines);
  // A left press before it selects: true when the grid consumed it (the column-header strip
  // offers it to its status boxes).
  virtual bool OfferPress(QPoint point);

  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

  // The view's DeselectAll, or this grid's Deselect when it stands alone.
  void DeselectView();

  // Whether this is a view's main grid, the one that works with the editor.
  bool IsMainGrid() const { return Shared && !HeaderStrip; }

  TGridState* Shared;  // the view's state, nullptr for a grid on its own
  TGridState* Cells;   // where this grid's cursor, selection and scroll position live
  std::array<QColor, SlotCount> Colors;
  // The fields of Cells under the names the grids have always used.
  int& CurRow;
  int& CurCol;
  int& FirstRow;
  int& FirstCol;
  int& MaxFirstRow;
  int& MaxFirstCol;
  int& AnchorCol;
  int& AnchorRow;
  int& ExtentCol;
  int& ExtentRow;
  int LastRow = 99;
  int LastCol = 99;
  int RowHeight;
  int ColWidth;
  bool CursorHidden = false;
  const bool HeaderStrip;
  bool Captured = false;     // a left press began in this window and the button is down

private:
  void MoveLeft();
  void MoveRight();
  void MoveUp();
  void MoveDown();
  void PageUpKey();
  void PageDownKey();
  // The first or the last cell, scrolled into view.
  void MoveToCorner(bool last);
  void ScrollLeftTo(int col);
  void ScrollRightTo(int col);
  void ScrollUpTo(int row);
  void ScrollDownTo(int row);
  // The main grid keeps the view's scroll bar on the first visible row or column.
  void SetScrollPosition(Qt::Orientation orientation, int position);
  void MovedFrom(int row, int col);
};
