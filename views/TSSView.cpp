/*
 * Joins a main grid, two header strips and two scroll bars into one view. Keys, wheel turns and
 * scroll bar actions enter here and are passed to the main grid first, then to the strips that
 * share the affected axis; requests from the grids come back as signals of the shared grid state.
 * The main grid's cursor and scroll position are the reference the strips and bars are set from. A
 * derived view must call InstallGrids before the view is used, since most methods use the grids
 * without testing for null.
 */
#include "TSSView.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <utility>

#include "AppValues.h"
#include "TCellWindow.h"
#include "TClipboard.h"
#include "TGridState.h"
#include "TLeftColCellWindow.h"
#include "TNamedColor.h"
#include "TTopRowCellWindow.h"
#include "TWaitCursor.h"

TSSView::TSSView(TFileDocument& document, QWidget* parent)
    : TLayoutView(document, parent), GridState(new TGridState(this)),
      VerticalBar(new QScrollBar(Qt::Vertical, this)), HorizontalBar(new QScrollBar(Qt::Horizontal, this)) {
  setFocusPolicy(Qt::StrongFocus);
  FollowGridState();
  for (QScrollBar* bar : {VerticalBar, HorizontalBar}) {
    // Dragging the thumb moves the grid when the thumb is let go.
    bar->setTracking(false);
    // Nothing can be scrolled until a grid reports its range through ScrollRangeChanged.
    bar->setRange(0, 0);
    const Qt::Orientation orientation = bar->orientation();
    connect(bar, &QScrollBar::actionTriggered, this,
            [this, orientation](int action) { ScrollBarAction(orientation, action); });
    connect(bar, &QScrollBar::sliderReleased, this, [this, orientation] { ScrollBarReleased(orientation); });
  }
}

// Each pointer is cleared before its grid is destroyed, so a handler that tests MainGrid meanwhile
// sees null and not a half-destroyed grid.
TSSView::~TSSView() {
  // The grids go before the state they keep their cursor in, which would otherwise go first, as
  // the first child made.
  delete std::exchange(MainGrid, nullptr);
  delete std::exchange(ColumnStrip, nullptr);
  delete std::exchange(RowStrip, nullptr);
}

// These connections are made in the constructor, before any grid exists, so signals sent while the
// derived view is still creating its grids already arrive here. Slots reachable that early have to
// cope with a null MainGrid, as SetScrollRange does.
void TSSView::FollowGridState() {
  connect(GridState, &TGridState::FocusWanted, this, [this] { setFocus(Qt::OtherFocusReason); });
  connect(GridState, &TGridState::KeyForwarded, this,
          [this](int key, Qt::KeyboardModifiers modifiers) { KeyDown(key, modifiers); });
  connect(GridState, &TGridState::DeselectAllWanted, this, &TSSView::DeselectAll);
  connect(GridState, &TGridState::CursorMoveWanted, this, &TSSView::MoveCursorTo);
  connect(GridState, &TGridState::HeaderSelectionExtended, this, &TSSView::ExtendHeaderSelection);
  connect(GridState, &TGridState::ScrollRangeChanged, this, &TSSView::SetScrollRange);
  connect(GridState, &TGridState::ScrollPositionChanged, this, &TSSView::SetScrollPosition);
}

// The layout has to be repeated here: any earlier LayoutChildren call placed only the scroll bars,
// because MainGrid was still null.
void TSSView::InstallGrids(TCellWindow* mainGrid, TTopRowCellWindow* columnStrip, TLeftColCellWindow* rowStrip) {
  MainGrid = mainGrid;
  ColumnStrip = columnStrip;
  RowStrip = rowStrip;
  LayoutChildren();
}

QScrollBar* TSSView::ScrollBar(Qt::Orientation orientation) const {
  return orientation == Qt::Vertical ? VerticalBar : HorizontalBar;
}

// The main grid decides: the strip loses a row only when the main grid did, so their row counts
// stay equal. The column strip is not asked, as it has a single row.
void TSSView::RemoveViewRow(int) {
  if (MainGrid->RemoveRow())
    RowStrip->RemoveRow();
  UpdateAllScrollRanges();
}

void TSSView::RemoveViewColumn(int) {
  if (MainGrid->RemoveColumn())
    ColumnStrip->RemoveColumn();
  UpdateAllScrollRanges();
}

// With edges {60, 130}, column 1 gives 130, while columns -1 and 2 both give 0. The 0 for column
// -1 serves as the left edge of column 0.
int TSSView::ColumnEdge(int col) const {
  return col >= 0 && col < static_cast<int>(ColumnEdges.size()) ? ColumnEdges[static_cast<std::size_t>(col)] : 0;
}

// Two rows of two cells become "1\t2\r\n3\t4\r\n". The last row gets its line end too, without
// which TClipboardBlock would leave it out when the text is read back.
std::optional<std::string> TSSView::WriteSelection() {
  if (!MainGrid->HasSelection())
    return std::nullopt;
  const QRect cells = MainGrid->SelectionRect();
  std::string text;
  for (int row = cells.top(); row <= cells.bottom(); ++row) {
    for (int col = cells.left(); col <= cells.right(); ++col) {
      if (col > cells.left())
        text += '\t';
      text += MainGrid->GetCellText(row, col, true).toStdString();
    }
    text += "\r\n";
  }
  return text;
}

// The edges are rebuilt before any repaint is requested, so that the grids paint with the new
// column positions.
void TSSView::Refresh() {
  RebuildColumnEdges();
  // The data changed under the cursor; an edit in progress keeps its text.
  if (!GridState->EditOpen)
    MainGrid->LoadEditor();
  update();
  for (QWidget* grid : {static_cast<QWidget*>(MainGrid), static_cast<QWidget*>(ColumnStrip),
                        static_cast<QWidget*>(RowStrip)})
    grid->update();
}

void TSSView::DeselectAll() {
  MainGrid->Deselect();
  ColumnStrip->Deselect();
  RowStrip->Deselect();
}

void TSSView::UpdateAllScrollRanges() {
  MainGrid->UpdateScrollRanges(MainGrid->rect());
  ColumnStrip->UpdateScrollRanges(ColumnStrip->rect());
  RowStrip->UpdateScrollRanges(RowStrip->rect());
}

// Negative indices become 0, but there is no upper limit here. Each strip drops the coordinate it
// has no use for, so the same pair can go to all three grids.
void TSSView::MoveCursorTo(int row, int col) {
  row = std::max(row, 0);
  col = std::max(col, 0);
  MainGrid->SetCurrentCell(row, col);
  ColumnStrip->SetCurrentCell(row, col);
  RowStrip->SetCurrentCell(row, col);
}

void TSSView::StepCursor(TGridNavigation::Step step) {
  // Target returns (column, row), hence y() for the row and x() for the column below.
  const QPoint target = TGridNavigation::Target(step, MainGrid->GetCurRow(), MainGrid->GetCurCol(),
                                                MainGrid->GetLastRow(), MainGrid->GetLastCol());
  DeselectAll();
  MainGrid->ScrollIntoView(target.y(), target.x());
  // The main grid may have scrolled to show the target; the strips are then sent to the first row
  // and column it ended up with, before the cursor moves.
  RowStrip->VerticalScroll(TCellWindow::ThumbPosition, MainGrid->GetFirstRow());
  ColumnStrip->HorizontalScroll(TCellWindow::ThumbPosition, MainGrid->GetFirstCol());
  MoveCursorTo(target.y(), target.x());
}

void TSSView::AddViewRow(int) {
  if (MainGrid->AddRow())
    RowStrip->AddRow();
  UpdateAllScrollRanges();
}

void TSSView::AddViewColumn(int) {
  if (MainGrid->AddColumn())
    ColumnStrip->AddColumn();
  UpdateAllScrollRanges();
}

void TSSView::ScrollAllTo(int row, int col) {
  MainGrid->ScrollTo(row, col);
  ColumnStrip->ScrollTo(row, col);
  RowStrip->ScrollTo(row, col);
  Refresh();
}

// A selection in a header strip counts as well, so Delete in KeyDown also works when only a strip
// has one.
bool TSSView::HasSelection() const {
  return MainGrid->HasSelection() || ColumnStrip->HasSelection() || RowStrip->HasSelection();
}

void TSSView::SelectAll() {
  // SetSelection takes column before row, for the anchor and then for the extent; both corners are
  // inside the selection.
  MainGrid->SetSelection(0, 0, MainGrid->GetLastCol(), MainGrid->GetLastRow());
  Refresh();
}

// Selecting rows 2 to 4 in the row strip, with last column 5, selects columns 0 to 5 of those rows
// and puts the cursor at row 2, column 0. The row strip is asked first and wins if both strips
// have a selection; with none, nothing changes.
void TSSView::ExtendHeaderSelection(const QRect& cells) {
  QRect whole;
  QPoint cursor;  // (column, row)
  if (const QRect rows = RowStrip->SelectionRect(); !rows.isNull()) {
    whole = QRect(QPoint(0, rows.top()), QPoint(MainGrid->GetLastCol(), rows.bottom()));
    cursor = QPoint(0, rows.top());
  } else if (const QRect cols = ColumnStrip->SelectionRect(); !cols.isNull()) {
    whole = QRect(QPoint(cols.left(), 0), QPoint(cols.right(), MainGrid->GetLastRow()));
    cursor = QPoint(cols.left(), 0);
  } else {
    return;
  }
  MainGrid->SetSelection(whole.left(), whole.top(), whole.right(), whole.bottom());
  // The repaint covers the new selection together with the cells passed in, so cells that have
  // just dropped out of the selection lose their highlight.
  MainGrid->UpdateCells(cells.isNull() ? whole : whole.united(cells));
  MoveCursorTo(cursor.y(), cursor.x());
}

bool TSSView::KeyDown(int key, Qt::KeyboardModifiers modifiers) {
  if (const TGridNavigation::Step step = TGridNavigation::StepOfKey(key, modifiers); step != TGridNavigation::None) {
    StepCursor(step);
    return false;
  }
  // Shift+Insert, Shift+Delete and Ctrl+Delete belong to commands; when those are off the keys
  // reach the view, and must not act as Insert or Delete.
  if (CanEditStructure() && (modifiers & ~Qt::KeypadModifier) == Qt::NoModifier) {
    if (key == Qt::Key_Insert) {
      InsertAtSelection();
      return true;
    }
    // Without a selection Delete is not consumed here and goes on to the grids like other keys.
    if (key == Qt::Key_Delete && HasSelection()) {
      DeleteSelection();
      return true;
    }
  }
  MainGrid->KeyDown(key, modifiers);
  ColumnStrip->KeyDown(key, modifiers);
  RowStrip->KeyDown(key, modifiers);
  return false;
}

// The page step is one less than the visible count, so 20 visible rows give 19, and never below 1.
// The range is set even before the grids are installed; the page step needs the main grid.
void TSSView::SetScrollRange(Qt::Orientation orientation, int maximum) {
  QScrollBar* bar = ScrollBar(orientation);
  bar->setRange(0, maximum);
  if (MainGrid) {
    const QRect visible = MainGrid->VisibleRange(MainGrid->rect());
    bar->setPageStep(std::max(1, orientation == Qt::Vertical ? visible.height() - 1 : visible.width() - 1));
  }
}

// setValue does not emit actionTriggered, so a position reported by the grid does not come back as
// another scroll request.
void TSSView::SetScrollPosition(Qt::Orientation orientation, int position) {
  ScrollBar(orientation)->setValue(position);
}

void TSSView::Copy() {
  TWaitCursor wait;
  // With no selection or an empty text the clipboard keeps what it had.
  if (const std::optional<std::string> text = WriteSelection(); text && !text->empty())
    TClipboard::SetText(*text);
}

void TSSView::Paste() {
  if (TClipboard::HasText())
    PasteText(TClipboard::Text());
}

bool TSSView::HandlesCommand(int id) const { return id == CmEditCopy || id == CmEditPaste; }

void TSSView::UpdateCommand(int id, TCommandState& state) {
  if (id == CmEditCopy)
    state.Enabled = MainGrid->HasSelection();
  else if (id == CmEditPaste)
    state.Enabled = TClipboard::HasText();
}

void TSSView::ExecuteCommand(int id) {
  if (id == CmEditCopy)
    Copy();
  else if (id == CmEditPaste)
    Paste();
}

QSize TSSView::sizeHint() const {
  if (!MainGrid)
    return TLayoutView::sizeHint();
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  // The width adds the header strip, the right edge of the last column, the scroll bar and 2 spare
  // pixels, and is capped at 100 average characters. For the height, a last row of 49 means 50
  // rows, of which 20 count.
  const int width = LayoutX(RowHeaderWidth()) + MainGrid->ColumnRight(MainGrid->GetLastCol()) + bar + 2;
  const int rows = std::min(MainGrid->GetLastRow() + 1, 20);
  const int height = LayoutY(ColumnHeaderHeight()) + rows * MainGrid->GetRowHeight() + bar + 2;
  return {std::min(width, 100 * App().CharWidth), height};
}

// QWidget::event would use Tab to change the focus before keyPressEvent saw it, so the key is
// handed over here and reported as handled. With Ctrl or Alt it takes the normal path.
bool TSSView::event(QEvent* event) {
  // Tab and Shift+Tab move in the grid, not along the window's focus chain.
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
        !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      keyPressEvent(key);
      return true;
    }
  }
  return TLayoutView::event(event);
}

void TSSView::focusInEvent(QFocusEvent* event) {
  TLayoutView::focusInEvent(event);
  // A click into the view takes the focus from an edit typed over a cell before the grid sees the
  // press: the value typed is kept, as in every spreadsheet, before the editor shows the cell again.
  if (event->reason() == Qt::MouseFocusReason)
    GridState->CommitOpenEdit(true);
  // This must follow the commit above, since attaching the editor makes it show the current cell
  // in place of the typed text.
  MainGrid->AttachEditor();
  ColumnStrip->SetCurrentCell(0, MainGrid->GetCurCol());
  RowStrip->SetCurrentCell(MainGrid->GetCurRow(), 0);
}

void TSSView::keyPressEvent(QKeyEvent* event) {
  // Until the window has handed the focus to an edit typed over a cell, its keys still come here.
  if (GridState->IsTyping()) {
    GridState->PassKeyToEdit(event);
    return;
  }
  // A key that changed the structure ends here and must not also count as typed text.
  if (KeyDown(event->key(), event->modifiers()))
    return;
  // Keys such as the arrows have no text, and a character outside the 16-bit range has two units;
  // neither starts typing.
  if (const QString text = event->text(); text.size() == 1)
    MainGrid->CharTyped(text[0]);
}

void TSSView::paintEvent(QPaintEvent* event) {
  // Only the corner above the row strip and the one between the scroll bars show.
  QPainter painter(this);
  painter.fillRect(event->rect(), MainGrid ? MainGrid->GetColor(TCellWindow::BackColor) : TNamedColor::LtGray());
}

void TSSView::resizeEvent(QResizeEvent* event) {
  TLayoutView::resizeEvent(event);
  LayoutChildren();
}

void TSSView::wheelEvent(QWheelEvent* event) {
  // Three lines a notch, as desktop programs scroll.
  const QPoint notches = event->angleDelta() / 40;
  // A usual notch is 120 units, so 120 / 40 gives three line steps; a positive y means the wheel
  // was turned away from the user and scrolls up.
  for (int i = 0; i < std::abs(notches.y()); ++i)
    Scroll(Qt::Vertical, notches.y() > 0 ? TCellWindow::LineUp : TCellWindow::LineDown, 0);
  for (int i = 0; i < std::abs(notches.x()); ++i)
    Scroll(Qt::Horizontal, notches.x() > 0 ? TCellWindow::LineUp : TCellWindow::LineDown, 0);
  event->accept();
}

// With a 400 by 300 view, 16-pixel bars and headers of 50 and 20, the client area is 384 by 284
// and the main grid gets 334 by 264 at (50, 20). Sizes are held at 0 or more for a view smaller
// than its bars and headers.
void TSSView::LayoutChildren() {
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const int clientWidth = std::max(width() - bar, 0), clientHeight = std::max(height() - bar, 0);
  VerticalBar->setGeometry(clientWidth, 0, bar, clientHeight);
  HorizontalBar->setGeometry(0, clientHeight, clientWidth, bar);
  if (!MainGrid)
    return;
  const int left = LayoutX(RowHeaderWidth()), top = LayoutY(ColumnHeaderHeight());
  MainGrid->setGeometry(left, top, std::max(clientWidth - left, 0), std::max(clientHeight - top, 0));
  ColumnStrip->setGeometry(left, 0, std::max(clientWidth - left, 0), top);
  RowStrip->setGeometry(0, top, left, std::max(clientHeight - top, 0));
}

// The request is a plain int because the header only forward-declares TCellWindow and cannot name
// its nested enum. The strip across the scrolled axis is left alone: the column strip does not
// move vertically, nor the row strip horizontally.
void TSSView::Scroll(Qt::Orientation orientation, int request, int position) {
  const auto scrollRequest = static_cast<TCellWindow::ScrollRequest>(request);
  if (orientation == Qt::Vertical) {
    MainGrid->VerticalScroll(scrollRequest, position);
    RowStrip->VerticalScroll(scrollRequest, position);
  } else {
    MainGrid->HorizontalScroll(scrollRequest, position);
    ColumnStrip->HorizontalScroll(scrollRequest, position);
  }
}

// Qt emits actionTriggered after moving the slider position but before adopting it as the value,
// so the position set at the end of this method is the one the bar takes over.
void TSSView::ScrollBarAction(Qt::Orientation orientation, int action) {
  QScrollBar* bar = ScrollBar(orientation);
  switch (action) {
  case QAbstractSlider::SliderSingleStepSub: Scroll(orientation, TCellWindow::LineUp, 0); break;
  case QAbstractSlider::SliderSingleStepAdd: Scroll(orientation, TCellWindow::LineDown, 0); break;
  case QAbstractSlider::SliderPageStepSub: Scroll(orientation, TCellWindow::PageUp, 0); break;
  case QAbstractSlider::SliderPageStepAdd: Scroll(orientation, TCellWindow::PageDown, 0); break;
  case QAbstractSlider::SliderToMinimum:
  case QAbstractSlider::SliderToMaximum:
    Scroll(orientation, TCellWindow::ThumbPosition, bar->sliderPosition());
    break;
  default: return;  // the thumb is being dragged: the grid follows when it is let go
  }
  // The grid decided where it went; the thumb shows that, not the bar's own step.
  bar->setSliderPosition(orientation == Qt::Vertical ? MainGrid->GetFirstRow() : MainGrid->GetFirstCol());
}

void TSSView::ScrollBarReleased(Qt::Orientation orientation) {
  // With tracking off, value() still holds the old position while the thumb is dragged;
  // sliderPosition() is where it was let go.
  Scroll(orientation, TCellWindow::ThumbPosition, ScrollBar(orientation)->sliderPosition());
}
