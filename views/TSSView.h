#pragma once
// The spreadsheet view: a main grid, a column-header strip above it and a row-header strip left
// of it, and the view's two scroll bars. The view lays the grids out, routes keys, characters,
// focus and scroll bar requests to them and keeps their current cells, selections, counts and
// scroll positions in step; the grids share the row heights and column edges, so they stay
// aligned. It copies the main grid's selection to the clipboard as tab-separated text and hands
// pasted text to the derived view, which knows where the values go.
//
// A derived view creates its three grids (InstallGrids) with the cell operations that read and
// write its document, each made with the view's grid state, and supplies the column edges.

#include <QRect>
#include <optional>
#include <string>
#include <vector>

#include "TGridNavigation.h"
#include "TLayoutView.h"

class QScrollBar;
class TCellWindow;
class TGridState;
class TLeftColCellWindow;
class TTopRowCellWindow;

class TSSView : public TLayoutView {
  Q_OBJECT
public:
  enum : int { CmEditCopy = 24323, CmEditPaste = 24324 };

  explicit TSSView(TFileDocument& document, QWidget* parent = nullptr);
  ~TSSView() override;

  TCellWindow* GetMainGrid() const { return MainGrid; }
  // The cursor, selection, scroll position and open edit the view shares with its main grid and
  // the cell editor; the grids are made with it.
  TGridState* GetGridState() const { return GridState; }
  TTopRowCellWindow* GetColumnStrip() const { return ColumnStrip; }
  TLeftColCellWindow* GetRowStrip() const { return RowStrip; }
  QScrollBar* ScrollBar(Qt::Orientation orientation) const;

  // One row or column fewer (the index is not used).
  virtual void RemoveViewRow(int at);
  virtual void RemoveViewColumn(int at);
  // Delete key and the delete row or column command; Insert key and the insert command.
  virtual void DeleteSelection() = 0;
  virtual void InsertAtSelection() = 0;
  // Whether the Insert and Delete keys change the structure.
  virtual bool CanEditStructure() const = 0;
  // Size of the header strips in layout units.
  virtual int RowHeaderWidth() const { return 25; }
  virtual int ColumnHeaderHeight() const { return 20; }
  // Recomputes ColumnEdges from the data.
  virtual void RebuildColumnEdges() = 0;
  // Right edge of a column in unscrolled pixels; 0 outside the edges.
  int ColumnEdge(int col) const;
  // The text Copy puts on the clipboard; nothing when there is nothing to copy. By default the
  // main grid's selection: its cells row by row, a tab between two cells, CR LF after every row.
  virtual std::optional<std::string> WriteSelection();
  // Pastes a block of clipboard text at the main grid's current cell.
  virtual void PasteText(const std::string& text) = 0;

  // RebuildColumnEdges, then repaint the view and its grids.
  void Refresh();
  void DeselectAll();
  void UpdateAllScrollRanges();
  // The current cell of all three grids (the strips follow in their own row or column).
  void MoveCursorTo(int row, int col);
  // Moves the cursor as Enter, Tab and their Shift forms do, scrolling the new cell into view.
  void StepCursor(TGridNavigation::Step step);
  void AddViewRow(int at);
  void AddViewColumn(int at);
  void ScrollAllTo(int row, int col);
  bool HasSelection() const;
  void SelectAll();
  // Turns a row or column selection in a header strip into whole rows or columns of the main
  // grid; cells is what the strip's selection covered before and after the mouse event.
  void ExtendHeaderSelection(const QRect& cells);

  // A key pressed in the view or passed on by the editor: Enter, Tab and their Shift forms step
  // the cursor; Insert and Delete (without Shift or Ctrl) edit the structure where the view allows
  // it; everything else goes to the three grids.
  // True when the key changed the structure.
  bool KeyDown(int key, Qt::KeyboardModifiers modifiers = {});

  // The main grid keeps the scroll bars in step with its scroll ranges and position.
  void SetScrollRange(Qt::Orientation orientation, int maximum);
  void SetScrollPosition(Qt::Orientation orientation, int position);

  void Copy();
  void Paste();

  // Room for the columns and up to twenty rows, within a size that suits a window on the screen.
  QSize sizeHint() const override;

  bool HandlesCommand(int id) const override;
  void UpdateCommand(int id, TCommandState& state) override;
  void ExecuteCommand(int id) override;

protected:
  // Takes the grids the derived view made, in the order main grid, column strip, row strip.
  void InstallGrids(TCellWindow* mainGrid, TTopRowCellWindow* columnStrip, TLeftColCellWindow* rowStrip);

  bool event(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

  TCellWindow* MainGrid = nullptr;
  TTopRowCellWindow* ColumnStrip = nullptr;
  TLeftColCellWindow* RowStrip = nullptr;
  std::vector<int> ColumnEdges;

private:
  void LayoutChildren();
  // Answers the requests of the grids that go beyond one grid.
  void FollowGridState();
  void ScrollBarAction(Qt::Orientation orientation, int action);
  void ScrollBarReleased(Qt::Orientation orientation);
  void Scroll(Qt::Orientation orientation, int request, int position);

  TGridState* GridState;
  QScrollBar* VerticalBar;
  QScrollBar* HorizontalBar;
};
