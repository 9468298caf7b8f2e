/*
 * Turns keys, mouse events and scroll requests into changes of the current cell, the selection and
 * the first visible row and column, and paints the result. VisibleRange maps pixels to cells,
 * while CellRect and UpdateCells map cells to pixels; they all measure through ColumnRight and
 * RowBottom, so overriding those two reshapes the grid. A cursor key sets the fields, scrolls or
 * repaints, and ends with LoadEditor. After a change of LastRow or LastCol, UpdateScrollRanges has
 * to run, because scrolling is held to the limits it computes.
 */
#include "TCellWindow.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "AppValues.h"
#include "TGridState.h"
#include "TNamedColor.h"

// Cells has to be initialized before the references that bind to its fields; the declaration order
// in the class sees to that. Colors follows the order of Slot.
TCellWindow::TCellWindow(QWidget* view, TGridState* viewState, bool headerStrip)
    : QWidget(view), Shared(viewState),
      Cells(viewState && !headerStrip ? viewState : new TGridState(this)),
      Colors{TNamedColor::Black(), TNamedColor::Black(),  TNamedColor::White(), TNamedColor::LtGray(),
             TNamedColor::LtRed(), TNamedColor::White(), TNamedColor::Gray()},
      CurRow(Cells->CurRow), CurCol(Cells->CurCol), FirstRow(Cells->FirstRow), FirstCol(Cells->FirstCol),
      MaxFirstRow(Cells->MaxFirstRow), MaxFirstCol(Cells->MaxFirstCol), AnchorCol(Cells->AnchorCol),
      AnchorRow(Cells->AnchorRow), ExtentCol(Cells->ExtentCol), ExtentRow(Cells->ExtentRow),
      RowHeight(static_cast<int>(App().CharHeight * 0.8888888888888888)), ColWidth(12 * App().CharWidth),
      HeaderStrip(headerStrip) {
  // Every pixel is painted here, which lets a scroll move the pixels and repaint only the strip
  // it uncovers.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::NoFocus);
  if (IsMainGrid()) {
    // What the editor reads and commits: the current cell, through the cell operations.
    Shared->CurrentText = [this] { return GetCellText(CurRow, CurCol, true); };
    // The callbacks read the cursor and dispatch virtually when called, so they reach a view's
    // overrides although the base constructor installs them. They capture this and must not
    // outlive the grid.
    Shared->CanEditCurrent = [this] { return CanEditCell(CurRow, CurCol); };
    Shared->CommitText = [this](const QString& text) { SetCellText(text); };
  }
}

TCellWindow::~TCellWindow() {
  // A header strip holds Shared too but installed no callbacks, so it leaves the main grid's state
  // alone.
  if (IsMainGrid())
    Shared->Release();
}

void TCellWindow::SetCellText(const QString&) {}

bool TCellWindow::CanEditCell(int, int) { return true; }

bool TCellWindow::ClearCell(int, int) { return false; }

void TCellWindow::SetCurrentCell(int row, int col) {
  // Counts change behind the cursor (rows deleted elsewhere); a current cell past them would
  // ask the data for cells that do not exist.
  row = std::clamp(row, 0, std::max(LastRow, 0));
  // std::clamp needs its upper bound no lower than 0, hence std::max: with LastCol at -1 the
  // column becomes 0.
  col = std::clamp(col, 0, std::max(LastCol, 0));
  const int oldRow = CurRow, oldCol = CurCol;
  CurRow = row;
  CurCol = col;
  // Both calls only queue a repaint; when it runs, the cursor has moved and the old cell gets its
  // ordinary colours.
  UpdateCell(oldRow, oldCol);
  UpdateCell(CurRow, CurCol);
  LoadEditor();
}

QColor TCellWindow::GetCellColor(int row, int col, Slot slot) const {
  if (SelectionRect().contains(col, row)) {
    if (slot == TextColor)
      return Colors[SelectedTextColor];
    if (slot == BackColor)
      return Colors[SelectedBackColor];
  }
  return Colors[slot];
}

void TCellWindow::ClearSelectedCells() {
  const QRect cells = SelectionRect();
  for (int col = cells.left(); col <= cells.right(); ++col)
    for (int row = cells.top(); row <= cells.bottom(); ++row)
      ClearCell(row, col);
  // Comes last because its repaint of the old selection also shows the cleared cells.
  Deselect();
}

// The cursor is compared before LastRow shrinks: with both at 9, both become 8. When only row 0 is
// left, it stays and the result is still true.
bool TCellWindow::RemoveRow() {
  if (CurRow == LastRow && CurRow > 0)
    --CurRow;
  if (LastRow > 0)
    --LastRow;
  return true;
}

bool TCellWindow::RemoveColumn() {
  if (CurCol == LastCol && CurCol > 0)
    --CurCol;
  if (LastCol > 0)
    --LastCol;
  return true;
}

bool TCellWindow::AddRow() {
  ++LastRow;
  return true;
}

bool TCellWindow::AddColumn() {
  ++LastCol;
  return true;
}

QString TCellWindow::GetCellText(int row, int col, bool) const { return QStringLiteral("%1,%2").arg(row).arg(col); }

void TCellWindow::SetRowHeight(int pixels) { RowHeight = pixels; }

// With ColWidth 80, column 2 ends at 240 and begins at ColumnRight(1), 160. Column -1 yields 0, so
// ColumnRight(col - 1) also works as the left edge of column 0.
int TCellWindow::ColumnRight(int col) const { return col >= 0 && col <= LastCol ? (col + 1) * ColWidth : 0; }

int TCellWindow::RowBottom(int row) const { return row >= 0 && row <= LastRow ? (row + 1) * RowHeight : 0; }

int TCellWindow::GetCellAlign(int, int) const { return AlignBaseline | AlignRight; }

// With ColWidth 80 and no scrolling, column 0 lies between grid lines at 0 and 80 and its
// rectangle covers 1 to 79, so filling it spares the lines.
QRect TCellWindow::CellRect(int row, int col) const {
  const int left = ColumnRight(col - 1) - ScrollX(), right = ColumnRight(col) - ScrollX();
  const int top = RowBottom(row - 1) - ScrollY(), bottom = RowBottom(row) - ScrollY();
  return QRect(left + 1, top + 1, right - left - 1, bottom - top - 1);
}

QRect TCellWindow::VisibleRange(const QRect& pixels) const {
  // Window rectangles in the old sense: right and bottom lie just outside.
  const int left = pixels.left() + ScrollX(), right = pixels.left() + pixels.width() + ScrollX();
  const int top = pixels.top() + ScrollY(), bottom = pixels.top() + pixels.height() + ScrollY();
  int firstCol = FirstCol;
  while (firstCol < LastCol && ColumnRight(firstCol) <= left)
    ++firstCol;
  // A column ending exactly at the right edge does not stop the search: with ColWidth 80 and a
  // width of 160, columns 0 and 1 fill the unscrolled window, yet lastCol becomes 2.
  int lastCol = firstCol;
  while (lastCol < LastCol && ColumnRight(lastCol) <= right)
    ++lastCol;
  int firstRow = FirstRow;
  while (firstRow < LastRow && RowBottom(firstRow) <= top)
    ++firstRow;
  int lastRow = firstRow;
  while (lastRow < LastRow && RowBottom(lastRow) <= bottom)
    ++lastRow;
  return QRect(QPoint(firstCol, firstRow), QPoint(lastCol, lastRow));
}

// A point on a grid line belongs to the cell after it: with ColWidth 80 and no scrolling, x 80
// gives column 1. A point left of or above the window gives the first visible column or row, where
// the search starts.
QPoint TCellWindow::HitTest(QPoint point) const {
  const QRect visible = VisibleRange(rect());
  int col = visible.left();
  while (col <= visible.right() && ColumnRight(col) <= point.x() + ScrollX())
    ++col;
  int row = visible.top();
  while (row <= visible.bottom() && RowBottom(row) <= point.y() + ScrollY())
    ++row;
  return QPoint(col > visible.right() ? -1 : col, row > visible.bottom() ? -1 : row);
}

QRect TCellWindow::SelectionRect() const {
  if (!HasSelection())
    return {};
  return QRect(QPoint(std::min(AnchorCol, ExtentCol), std::min(AnchorRow, ExtentRow)),
               QPoint(std::max(AnchorCol, ExtentCol), std::max(AnchorRow, ExtentRow)));
}

void TCellWindow::SetSelection(int anchorCol, int anchorRow, int extentCol, int extentRow) {
  const QRect old = SelectionRect();
  AnchorCol = anchorCol;
  AnchorRow = anchorRow;
  ExtentCol = extentCol;
  ExtentRow = extentRow;
  const QRect now = SelectionRect();
  // The union includes cells a shrinking selection has just left, which must lose their colours.
  // An unchanged rectangle queues nothing.
  if (now != old)
    UpdateCells(old.isNull() ? now : now.isNull() ? old : old.united(now));
}

void TCellWindow::Deselect() {
  if (!HasSelection())
    return;
  // Taken before the reset, after which the rectangle is null and UpdateCells would return without
  // repainting anything.
  const QRect old = SelectionRect();
  AnchorCol = AnchorRow = ExtentCol = ExtentRow = -1;
  UpdateCells(old);
  ShowCursor();
}

void TCellWindow::ShowCursor() {
  CursorHidden = false;
  UpdateCell(CurRow, CurCol);
}

void TCellWindow::HideCursor() {
  CursorHidden = true;
  UpdateCell(CurRow, CurCol);
}

void TCellWindow::UpdateCells(const QRect& cells) {
  if (cells.isNull())
    return;
  const QRect visible = VisibleRange(rect()).intersected(cells);
  if (visible.isEmpty())
    return;
  const int left = ColumnRight(visible.left() - 1) - ScrollX();
  const int right = ColumnRight(visible.right()) - ScrollX();
  const int top = RowBottom(visible.top() - 1) - ScrollY();
  const int bottom = RowBottom(visible.bottom()) - ScrollY();
  // A QRect built from two corners includes both, so the surrounding grid lines are repainted too:
  // column 0 at width 80 covers x 0 to 80.
  update(QRect(QPoint(left, top), QPoint(right, bottom)));
}

void TCellWindow::UpdateScrollRanges(const QRect& client) {
  const QRect area = client.isEmpty() ? rect() : client;
  // The smallest first row from which the rest fits the height; 1 at least, so that the last
  // row can always be scrolled fully into view. A single row that fits needs no scrolling.
  const auto fitsRows = [&](int first) { return RowBottom(LastRow) - RowBottom(first - 1) <= area.height(); };
  // Searches backwards from past the end. With 100 rows of 16 pixels and a height of 160, rows 90
  // to 99 just fit and row 89 does not, so MaxFirstRow is 90.
  int firstRow = LastRow + 1;
  while (firstRow > 1 && fitsRows(firstRow - 1))
    --firstRow;
  MaxFirstRow = LastRow == 0 && fitsRows(0) ? 0 : firstRow;
  const auto fitsCols = [&](int first) { return ColumnRight(LastCol) - ColumnRight(first - 1) <= area.width(); };
  int firstCol = LastCol + 1;
  while (firstCol > 1 && fitsCols(firstCol - 1))
    --firstCol;
  MaxFirstCol = firstCol;
  // Fewer rows or columns than before (empty rows deleted far down): a first visible row beyond
  // the range would show no rows at all.
  FirstRow = std::min(FirstRow, MaxFirstRow);
  FirstCol = std::min(FirstCol, MaxFirstCol);
  if (IsMainGrid()) {
    // The range goes out before the position, because a scroll bar clamps a position to the range
    // it currently has.
    emit Shared->ScrollRangeChanged(Qt::Vertical, MaxFirstRow);
    emit Shared->ScrollRangeChanged(Qt::Horizontal, MaxFirstCol);
  }
  SetScrollPosition(Qt::Vertical, FirstRow);
  SetScrollPosition(Qt::Horizontal, FirstCol);
}

void TCellWindow::ScrollTo(int row, int col) {
  // Only the upper limit is applied, so row and col must not be negative. With MaxFirstRow at 90,
  // asking for row 95 makes row 90 current.
  FirstRow = std::min(row, MaxFirstRow);
  FirstCol = std::min(col, MaxFirstCol);
  HideCursor();
  SetCurrentCell(FirstRow, FirstCol);
  ShowCursor();
  SetScrollPosition(Qt::Vertical, FirstRow);
  SetScrollPosition(Qt::Horizontal, FirstCol);
}

void TCellWindow::ScrollIntoView(int row, int col) {
  // Works on copies, so the scroll methods run only for a direction that changes. With rows of 16
  // pixels, a height of 160 and FirstRow 0, row 12 ends at 208, so firstRow becomes 3.
  int firstRow = FirstRow, firstCol = FirstCol;
  if (row < firstRow)
    firstRow = row;
  else
    while (firstRow < MaxFirstRow && RowBottom(row) - RowBottom(firstRow - 1) > height())
      ++firstRow;
  if (col < firstCol)
    firstCol = col;
  else
    while (firstCol < MaxFirstCol && ColumnRight(col) - ColumnRight(firstCol - 1) > width())
      ++firstCol;
  if (firstRow != FirstRow)
    VerticalScroll(ThumbPosition, firstRow);
  if (firstCol != FirstCol)
    HorizontalScroll(ThumbPosition, firstCol);
}

// The argument is the highest index, not a count: 99 makes 100 rows. The view returns to the top
// left corner.
void TCellWindow::SetRowCount(int lastRow) {
  LastRow = lastRow;
  FirstRow = FirstCol = 0;
  CurRow = std::clamp(CurRow, 0, std::max(LastRow, 0));
  UpdateScrollRanges();
}

void TCellWindow::SetColumnCount(int lastCol) {
  LastCol = lastCol;
  FirstRow = FirstCol = 0;
  CurCol = std::clamp(CurCol, 0, std::max(LastCol, 0));
  UpdateScrollRanges();
}

void TCellWindow::AttachEditor() {
  if (IsMainGrid())
    Shared->WantEditor();
}

// Asks for the text with forEditing set, while PaintCell asks without it, so a view can edit and
// paint different texts.
void TCellWindow::LoadEditor() {
  // The editor takes the text only when it works for this grid's view.
  if (IsMainGrid())
    Shared->ShowCurrentText(GetCellText(CurRow, CurCol, true));
}

void TCellWindow::KeyDown(int key, Qt::KeyboardModifiers modifiers) {
  // A key with Shift, Ctrl, Alt or Meta is not the plain key: Shift+Delete must not clear a cell.
  modifiers &= ~Qt::KeypadModifier;
  // Tested before the general modifier check, which would end the call. Only Ctrl by itself
  // matches, so Ctrl+Shift+Home does nothing.
  if (modifiers == Qt::ControlModifier && (key == Qt::Key_Home || key == Qt::Key_End)) {
    MoveToCorner(key == Qt::Key_End);
    DeselectView();
    return;
  }
  if (modifiers != Qt::NoModifier)
    return;
  if (IsMainGrid()) {
    // On a cell that cannot be edited, F2 and Delete reach the switch, whose default keeps the
    // selection.
    if (key == Qt::Key_F2 && CanEditCell(CurRow, CurCol)) {
      DeselectView();
      Shared->StartEdit();
      return;
    }
    if (key == Qt::Key_Delete && CanEditCell(CurRow, CurCol)) {
      ClearCell(CurRow, CurCol);
      UpdateCell(CurRow, CurCol);
      LoadEditor();
      return;
    }
  }
  switch (key) {
  case Qt::Key_PageUp: PageUpKey(); break;
  case Qt::Key_PageDown: PageDownKey(); break;
  case Qt::Key_Left: MoveLeft(); break;
  case Qt::Key_Up: MoveUp(); break;
  case Qt::Key_Right: MoveRight(); break;
  case Qt::Key_Down: MoveDown(); break;
  default: return;
  }
  // Reached even when the cursor could not move, so an arrow key at the edge still deselects.
  DeselectView();
}

void TCellWindow::CharTyped(QChar character) {
  // Every printable character starts the edit: a comment typed in lower case must not lose its
  // first word to the blank that came after it.
  if (!IsMainGrid() || !character.isPrint() || !CanEditCell(CurRow, CurCol))
    return;
  DeselectView();
  Shared->StartTyping(character);
}

void TCellWindow::MoveToCorner(bool last) {
  const int oldRow = CurRow, oldCol = CurCol;
  CurRow = last ? LastRow : 0;
  CurCol = last ? LastCol : 0;
  const int firstRow = last ? MaxFirstRow : 0, firstCol = last ? MaxFirstCol : 0;
  if (firstRow != FirstRow || firstCol != FirstCol) {
    FirstRow = firstRow;
    FirstCol = firstCol;
    SetScrollPosition(Qt::Vertical, FirstRow);
    SetScrollPosition(Qt::Horizontal, FirstCol);
    update();
  }
  MovedFrom(oldRow, oldCol);
}

// Takes the position the cursor has left. Callers scroll first, because UpdateCell converts cells
// to pixels with the current scroll position.
void TCellWindow::MovedFrom(int row, int col) {
  UpdateCell(row, col);
  UpdateCell(CurRow, CurCol);
  LoadEditor();
}

void TCellWindow::MoveRight() {
  if (CurCol == LastCol)
    return;
  const int old = CurCol++;
  const int lastVisible = VisibleRange(rect()).right();
  // The last visible column may be cut off, so arriving on it scrolls, unless it is LastCol and
  // wholly in view. With ColWidth 80 and a width of 200, moving from column 1 to 2 scrolls.
  if (CurCol >= lastVisible) {
    if (lastVisible != LastCol || ColumnRight(LastCol) > ScrollX() + width())
      ScrollRightTo(CurCol);
  }
  MovedFrom(CurRow, old);
}

void TCellWindow::MoveLeft() {
  if (CurCol == 0)
    return;
  const int old = CurCol--;
  if (CurCol < VisibleRange(rect()).left())
    ScrollLeftTo(CurCol);
  MovedFrom(CurRow, old);
}

void TCellWindow::MoveDown() {
  if (CurRow == LastRow)
    return;
  const int old = CurRow++;
  const int lastVisible = VisibleRange(rect()).bottom();
  if (CurRow >= lastVisible) {
    if (lastVisible != LastRow || RowBottom(LastRow) > ScrollY() + height())
      ScrollDownTo(CurRow);
  }
  MovedFrom(old, CurCol);
}

void TCellWindow::MoveUp() {
  if (CurRow == 0)
    return;
  const int old = CurRow--;
  if (CurRow < VisibleRange(rect()).top())
    ScrollUpTo(CurRow);
  MovedFrom(old, CurCol);
}

void TCellWindow::PageUpKey() {
  const QRect visible = VisibleRange(rect());
  const int v = visible.bottom() - visible.top();
  // Three quarters of a page keeps some rows in view: with rows 20 to 30 visible, v is 10 and the
  // step 7. At v 1 the quotient is 0, so the minimum of 1 keeps the grid moving.
  int step = std::max(3 * v / 4, 1);
  if (FirstRow - step < 0)
    step = FirstRow;
  if (step != 0) {
    FirstRow -= step;
    CurRow = std::max(CurRow - step, 0);
    update();
  }
  SetScrollPosition(Qt::Vertical, FirstRow);
  LoadEditor();
}

void TCellWindow::PageDownKey() {
  const QRect visible = VisibleRange(rect());
  const int v = visible.bottom() - visible.top();
  // The bound is the step of 3 * v / 4 plus a page of v. With v 10 and LastRow 99, FirstRow 80
  // gives 97 and moves on to 87, while FirstRow 82 gives 99 and jumps to MaxFirstRow.
  if (FirstRow + 7 * v / 4 < LastRow) {
    FirstRow += 3 * v / 4;
    CurRow = std::min(CurRow + 3 * v / 4, LastRow);
  } else {
    // Near the end the cursor lands on the first row of the last page.
    FirstRow = MaxFirstRow;
    CurRow = std::min(MaxFirstRow, LastRow);
  }
  update();
  SetScrollPosition(Qt::Vertical, FirstRow);
  LoadEditor();
}

void TCellWindow::ScrollRightTo(int col) {
  if (MaxFirstCol < FirstCol + 1)
    return;
  const int before = ScrollX();
  const int width = ColumnRight(col) - ColumnRight(col - 1);
  // Whole columns leave on the left until the target's width is uncovered, never beyond the
  // range, where every column up to the last is in view anyway.
  do
    ++FirstCol;
  while (ScrollX() - before < width && FirstCol < MaxFirstCol);
  // ScrollX has grown, so the pixels move left by the difference; QWidget::scroll itself queues
  // the uncovered strip for painting.
  scroll(before - ScrollX(), 0);
  SetScrollPosition(Qt::Horizontal, FirstCol);
}

void TCellWindow::ScrollLeftTo(int) {
  if (FirstCol == 0)
    return;
  --FirstCol;
  const int width = ColumnRight(FirstCol) - ColumnRight(FirstCol - 1);
  scroll(width, 0);
  update(0, 0, width + 1, height());  // the strip and the grid line at its edge
  SetScrollPosition(Qt::Horizontal, FirstCol);
}

void TCellWindow::ScrollDownTo(int row) {
  if (MaxFirstRow < FirstRow + 1)
    return;
  const int before = ScrollY();
  const int height = RowBottom(row) - RowBottom(row - 1);
  do
    ++FirstRow;
  while (ScrollY() - before < height && FirstRow < MaxFirstRow);
  scroll(0, before - ScrollY());
  SetScrollPosition(Qt::Vertical, FirstRow);
}

void TCellWindow::ScrollUpTo(int) {
  if (FirstRow == 0)
    return;
  --FirstRow;
  // Hides QWidget::height here: the pixels move by the incoming row's height, not the window's.
  const int height = RowBottom(FirstRow) - RowBottom(FirstRow - 1);
  scroll(0, height);
  update(0, 0, width(), height + 1);
  SetScrollPosition(Qt::Vertical, FirstRow);
}

void TCellWindow::VerticalScroll(ScrollRequest request, int position) {
  switch (request) {
  case LineUp: ScrollUpTo(FirstRow - 1); break;
  // The target can be LastRow + 1, where RowBottom gives 0 and the height turns negative.
  // ScrollDownTo still moves one row, because its loop tests after the first step.
  case LineDown: ScrollDownTo(VisibleRange(rect()).bottom() + 1); break;
  case PageUp: PageUpKey(); break;
  case PageDown: PageDownKey(); break;
  case ThumbPosition:
    FirstRow = std::clamp(position, 0, MaxFirstRow);
    SetScrollPosition(Qt::Vertical, FirstRow);
    update();
    break;
  case OtherRequest: break;
  }
}

void TCellWindow::HorizontalScroll(ScrollRequest request, int position) {
  switch (request) {
  // Sideways, a page request moves no further than a line request.
  case LineUp:
  case PageUp: ScrollLeftTo(FirstCol - 1); break;
  case LineDown:
  case PageDown: ScrollRightTo(VisibleRange(rect()).right() + 1); break;
  case ThumbPosition:
    FirstCol = std::clamp(position, 0, MaxFirstCol);
    SetScrollPosition(Qt::Horizontal, FirstCol);
    update();
    break;
  case OtherRequest: break;
  }
}

void TCellWindow::SetScrollPosition(Qt::Orientation orientation, int position) {
  if (IsMainGrid())
    emit Shared->ScrollPositionChanged(orientation, position);
}

void TCellWindow::TakeFocus() {
  if (Shared)
    emit Shared->FocusWanted();
  else
    setFocus(Qt::OtherFocusReason);
}

void TCellWindow::ForwardKey(int key, Qt::KeyboardModifiers modifiers) {
  if (Shared)
    emit Shared->KeyForwarded(key, modifiers);
  else
    KeyDown(key, modifiers);
}

void TCellWindow::DeselectView() {
  if (Shared)
    emit Shared->DeselectAllWanted();
  else
    Deselect();
}

void TCellWindow::DrawAlignedText(QPainter& painter, int x, int y, const QString& text, int align) {
  const QFontMetrics metrics(painter.font());
  const int width = metrics.horizontalAdvance(text);
  // AlignCenter (6) contains the bit of AlignRight (2), and AlignBaseline (24) that of AlignBottom
  // (8), so each group is masked and compared whole. The default 26 masks to 2 and 24.
  if ((align & AlignCenter) == AlignCenter)
    x -= width / 2;
  else if ((align & AlignCenter) == AlignRight)
    x -= width;
  // A baseline reference is where the text stands already.
  if ((align & AlignBaseline) != AlignBaseline) {
    // drawText puts the baseline at y, so a bottom reference moves up by the descent, a top one
    // down by the ascent.
    if ((align & AlignBottom) == AlignBottom)
      y -= metrics.descent();
    else
      y += metrics.ascent();
  }
  painter.drawText(x, y, text);
}

void TCellWindow::PaintCell(QPainter& painter, int row, int col, const QColor& textColor, const QColor& backColor) {
  PaintTextLines(painter, row, col, textColor, backColor, {GetCellText(row, col, false)});
}

void TCellWindow::PaintTextLines(QPainter& painter, int row, int col, const QColor& textColor,
                                 const QColor& backColor, const QStringList& lines) {
  if (row < 0 || col < 0 || lines.isEmpty())
    return;
  const int align = GetCellAlign(row, col);
  const int left = ColumnRight(col - 1) - ScrollX();
  const int width = ColumnRight(col) - ColumnRight(col - 1);
  int x = left + 2;
  if ((align & AlignCenter) == AlignCenter)
    x = left + width / 2;
  else if ((align & AlignCenter) == AlignRight)
    x = left + width - 2;
  const int top = RowBottom(row - 1) - ScrollY();
  // The early return on no lines also protects this division. A remainder stays blank at the
  // bottom: 50 pixels for three lines give 16 each and leave 2.
  const int lineHeight = (RowBottom(row) - RowBottom(row - 1)) / static_cast<int>(lines.size());

  const QRect cell = CellRect(row, col);
  painter.save();
  painter.fillRect(cell, backColor);
  painter.setClipRect(cell);
  for (int i = 0; i < lines.size(); ++i) {
    const int lineTop = top + i * lineHeight;
    if (i > 0) {
      painter.setPen(QPen(Colors[GridLineColor], 0));
      painter.drawLine(cell.left(), lineTop, cell.right(), lineTop);
    }
    painter.setPen(textColor);
    DrawAlignedText(painter, x, lineTop + lineHeight - 2, lines[i], align);
  }
  painter.restore();
}

bool TCellWindow::OfferPress(QPoint) { return false; }

void TCellWindow::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QRect area = event->rect();
  // Qt does not erase an opaque widget, so the area beyond the last cell is filled here too.
  painter.fillRect(area, Colors[BackColor]);
  const QRect visible = VisibleRange(area);

  painter.setPen(QPen(Colors[GridLineColor], 0));
  const int sx = ScrollX(), sy = ScrollY();
  // Starts one row early for the line above the first visible row; for row 0, RowBottom(-1) gives
  // 0.
  for (int row = visible.top() - 1; row <= visible.bottom(); ++row) {
    const int y = RowBottom(row) - sy;
    painter.drawLine(area.left(), y, area.right(), y);
  }
  for (int col = visible.left() - 1; col <= visible.right(); ++col) {
    const int x = ColumnRight(col) - sx;
    painter.drawLine(x, area.top(), x, area.bottom());
  }

  for (int row = visible.top(); row <= visible.bottom(); ++row)
    for (int col = visible.left(); col <= visible.right(); ++col) {
      // Tested before the selection colours, so a visible cursor stands out inside a selection.
      if (row == CurRow && col == CurCol && !CursorHidden)
        PaintCell(painter, row, col, Colors[CurrentTextColor], Colors[CurrentBackColor]);
      else
        PaintCell(painter, row, col, GetCellColor(row, col, TextColor), GetCellColor(row, col, BackColor));
    }
}

void TCellWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  UpdateScrollRanges(rect());
}

void TCellWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(event);
    return;
  }
  // A value typed and left for another cell is meant to stay, as in every spreadsheet, whichever
  // grid it was typed into.
  if (Shared)
    Shared->CommitOpenEdit(true);
  // The commit has to precede any cursor move, because SetCellText receives the text but no cell.
  DeselectView();
  const QPoint point = event->position().toPoint();
  if (OfferPress(point))
    return;
  TakeFocus();
  const QPoint cell = HitTest(point);
  if (cell.x() >= 0 && cell.y() >= 0) {
    SetSelection(cell.x(), cell.y(), cell.x(), cell.y());
    if (IsMainGrid())
      emit Shared->CursorMoveWanted(cell.y(), cell.x());
    else
      SetCurrentCellAt(cell);
  }
  Captured = true;
  if (HeaderStrip && Shared)
    emit Shared->HeaderSelectionExtended(SelectionRect());
}

void TCellWindow::mouseMoveEvent(QMouseEvent* event) {
  // A drag extends a selection that a press began; after a press outside every cell there is
  // no anchor and nothing to extend.
  if (!Captured || !(event->buttons() & Qt::LeftButton) || !HasSelection())
    return;
  const QPoint cell = HitTest(event->position().toPoint());
  if (cell.x() < 0 || cell.y() < 0)
    return;
  const QRect old = SelectionRect();
  SetSelection(AnchorCol, AnchorRow, cell.x(), cell.y());
  // The union also reports cells the drag has just left: shrinking from columns 1 to 5 to columns
  // 1 to 3 reports 1 to 5.
  const QRect now = SelectionRect();
  if (HeaderStrip && Shared && now != old)
    emit Shared->HeaderSelectionExtended(old.united(now));
}

void TCellWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton)
    Captured = false;
  QWidget::mouseReleaseEvent(event);
}
