/*
 * Lets the user fill, extend, paste into and calculate a document's prediction set through a grid.
 * Structural edits go to the document, whose notifications return through OnNotify and bring the
 * row and column counts up to date; opening a prediction file and the two-parameter analysis set
 * the row count directly instead. Positions are zero-based in the grids, but the document's insert
 * and delete calls receive the grid row plus one, or -1 to append. Most commands require the
 * document to be locked, which is how it reports a normalized model. LocalErrorShown and
 * BaseRowHeight together determine how tall the rows are.
 */
#include "ORVNPredictionView.h"

#include <algorithm>
#include <memory>

#include "AddRowColDlg.h"
#include "AppValues.h"
#include "ErrorParamDlg.h"
#include "NNLeftColPredictionWindow.h"
#include "NNPredictionCellWindow.h"
#include "NNTopRowPredictionWindow.h"
#include "PredParamDlg.h"
#include "TGridState.h"
#include "TClipboard.h"
#include "TClipboardBlock.h"
#include "TWaitCursor.h"
#include "TwoParamAnalysisDlg.h"
#include "document/ORVNDoc.h"

namespace {

// The count of the add rows dialog, kept from one use to the next.
int PredictionRowsToAdd = 3;

}  // namespace

ORVNPredictionView::ORVNPredictionView(ORVNDoc& document, QWidget* parent)
    : ORVNEditView(document, WithoutGrids{}, parent) {
  // The starting rows must exist before the row count is read below, otherwise the grid would open
  // without them.
  AppendEmptyRows();
  InstallGrids(new NNPredictionCellWindow(this), new NNTopRowPredictionWindow(this),
               new NNLeftColPredictionWindow(this));
  // Taken while the rows still have their plain height. ToggleLocalError computes both of its
  // heights from this value, so reading it after a toggle would make the tripling accumulate.
  BaseRowHeight = MainGrid->GetRowHeight();
  RebuildColumnEdges();
  SetRowCounts(document.GetPredictBase().rowCount() - 1);
  const int lastCol = document.GetModel().variableCount() - 1;
  MainGrid->SetColumnCount(lastCol);
  ColumnStrip->SetColumnCount(lastCol);
  SetViewMenu(Menu());
}

void ORVNPredictionView::AppendEmptyRows() {
  ORVNDoc& doc = GetDoc();
  if (doc.HasPredictions())
    return;
  // Not an edit of the user's: the rows are where the view starts, not a step to undo.
  NNPredictBase& set = doc.GetPredictBase();
  // Clearing first means the set ends up with exactly NewPredictionRows rows. Each gets one slot
  // per model variable, and the set takes ownership of it.
  set.clearAll();
  for (int i = 0; i < App().NewPredictionRows; ++i)
    set.appendRow(std::make_unique<PredictVector>(doc.GetModel().variableCount()));
}

void ORVNPredictionView::SetDocTitle(const std::string& title) {
  const QString disabled = GetDoc().IsLocked() ? QString() : QStringLiteral(" is DISABLED");
  setWindowTitle(QStringLiteral("Prediction View [%1]%2").arg(QString::fromStdString(title), disabled));
}

// Counterpart of the error view's handler: here prediction rows move the grid and model rows are
// ignored. Cases that break share the final Refresh, and cases that return skip it.
void ORVNPredictionView::OnNotify(int number, const TNotifyArg& arg) {
  switch (number) {
  case ORVNDoc::vnColumnsInserted:
  case ORVNDoc::vnColumnsDeleted: FollowColumns(number == ORVNDoc::vnColumnsInserted, arg); break;
  case ORVNDoc::vnPredictRowsInserted: FollowRows(true, arg); break;
  case ORVNDoc::vnPredictRowsDeleted:
    FollowRows(false, arg);
    // The old selection could name rows that are gone, so it is dropped once the grid has shrunk.
    // The cursor then goes to the first column at the position where the deletion began.
    DeselectAll();
    MoveCursorTo(arg.First, 0);
    break;
  case ORVNDoc::vnModelRowsInserted:
  case ORVNDoc::vnModelRowsDeleted: return;
  default: ORVNEditView::OnNotify(number, arg); return;
  }
  Refresh();
}

bool ORVNPredictionView::CanEditStructure() const { return GetDoc().IsLocked(); }

void ORVNPredictionView::InsertAtSelection() {
  if (!GetDoc().IsLocked())
    return;
  // Only whole rows selected in the row strip count; a null rectangle means there are none. One
  // vector is inserted however many rows are selected, at the top row's position: grid row 4 is
  // passed as 5.
  if (const QRect rows = RowStrip->SelectionRect(); !rows.isNull())
    GetDoc().InsertPredictVectors(this, 1, rows.top() + 1);
}

// Acts in two ways: with whole rows selected it removes vectors after a confirmation, and with
// only cells selected it clears values and keeps the rows.
void ORVNPredictionView::DeleteSelection() {
  if (!HasSelection() || !GetDoc().IsLocked())
    return;
  const QRect rows = RowStrip->SelectionRect();
  if (rows.isNull()) {
    // Only the inputs among the selected cells can be cleared.
    if (MainGrid->HasSelection())
      MainGrid->ClearSelectedCells();
    return;
  }
  if (ConfirmRowsRemoval()) {
    // The height of the rectangle is the number of rows. Selecting grid rows 2 to 4 therefore
    // deletes 3 vectors starting at position 3.
    GetDoc().DeletePredictVectors(this, rows.height(), rows.top() + 1);
    DeselectAll();
  }
}

// Checks the block in stages before touching the document: empty text stops it, surplus columns
// are cut, and a non-numeric field rejects it. Only then are rows added and cells written. The
// lock is not consulted, because inputs may be pasted into a model that is not normalized.
void ORVNPredictionView::PasteText(const std::string& text) {
  ORVNDoc& doc = GetDoc();
  TUserServices& services = doc.Services();
  const TClipboardBlock block(text);
  if (block.IsEmpty()) {
    services.MessageBox({.Text = "The clipboard is empty!", .Caption = "WARNING", .Owner = this});
    return;
  }
  const int row0 = MainGrid->GetCurRow(), col0 = MainGrid->GetCurCol();
  // Only the columns from the cursor to the last variable are available. With 7 variables, the
  // cursor in column 3 and a block 6 wide, 4 columns fit and 2 are cut.
  int width = block.Columns(), rows = block.Rows();
  // There is no comment column and no offer of more variables: what does not fit goes.
  if (const int available = doc.GetModel().variableCount() - col0; width > available) {
    services.MessageBox({.Text = std::to_string(width - available) + " column(s) in the clipboard will be deleted.",
                         .Caption = "WARNING",
                         .Icon = TMsgIcon::Information,
                         .Owner = this});
    width = available;
  }
  // A block that is partly numbers is refused whole, with the message typing gives.
  if (const std::optional<std::string> refused = block.FirstNonNumber(rows, width)) {
    services.MessageBox({.Text = "Entered string '" + *refused + "' is not a number!",
                         .Caption = "ERROR",
                         .Icon = TMsgIcon::Stop,
                         .Owner = this});
    return;
  }
  // The rows added and the cells written are one step to undo.
  doc.EditAsOneStep([&] {
    // Counts the block rows that would fall below the last vector. With 10 vectors, the cursor in
    // row 7 and 5 block rows, 3 fit and 2 are missing: Yes appends 2 vectors, No reduces the paste
    // to 3 rows.
    if (const int missing = rows - (doc.GetPredictBase().rowCount() - row0); missing > 0) {
      if (ConfirmRowsForPaste(missing))
        doc.InsertPredictVectors(this, missing, -1);
      else
        rows -= missing;
    }
    // Created after the question, so the wait cursor does not cover the dialog.
    TWaitCursor wait;
    NNPredictBase& set = doc.GetPredictBase();
    // The row count is read again because the insertion may have changed it, and limiting to what
    // is really there keeps every row index below within the set.
    rows = std::min(rows, set.rowCount() - row0);
    // The document is told the block's extent together with the writing step, so rows and width
    // must be final by now.
    doc.EditCells(DocumentEdit::PredictVectors, row0, col0, rows, width, [&] {
      for (int i = 0; i < rows; ++i) {
        PredictVector& vector = set.row(row0 + i);
        const std::vector<std::string>& fields = block.Fields(i);
        // Clipboard lines can differ in length. A short one writes just the fields it has and
        // leaves the remaining cells of its row unchanged.
        const int count = std::min({width, static_cast<int>(fields.size()), vector.length() - col0});
        for (int j = 0; j < count; ++j)
          vector[col0 + j] = TClipboardBlock::Value(fields[static_cast<std::size_t>(j)]);
      }
    });
  });
  Refresh();
}

bool ORVNPredictionView::HandlesCommand(int id) const {
  switch (id) {
  case CmShowLocalError:
  case CmHideLocalError:
  case CmLocalErrorSettings:
  case CmSavePrediction:
  case CmOpenPrediction:
  case CmPenaltySettings:
  case CmTwoParametricAnalysis:
  case CmCalculate: return true;
  // The model vectors view's own: the model's variables and normalization are changed there.
  case CmAddColumns:
  case CmNormalize:
  case CmDenormalize: return false;
  default: return ORVNEditView::HandlesCommand(id);
  }
}

void ORVNPredictionView::UpdateCommand(int id, TCommandState& state) {
  const ORVNDoc& doc = GetDoc();
  const bool locked = doc.IsLocked();
  switch (id) {
  // Show and Hide exclude each other, with the current state checked and only the opposite command
  // enabled. Both ids run the same toggle, which relies on this.
  case CmShowLocalError:
    state.Enabled = locked && !LocalErrorShown;
    state.Checked = LocalErrorShown;
    break;
  case CmHideLocalError:
    state.Enabled = locked && LocalErrorShown;
    state.Checked = !LocalErrorShown;
    break;
  case CmInsertRowColumn:
  case CmDeleteRowColumn: state.Enabled = locked && MainGrid->HasSelection(); break;
  case CmDeleteEmptyRows: {
    const auto& rows = doc.GetPredictBase().vectors();
    state.Enabled = locked && std::any_of(rows.begin(), rows.end(), [](const PredictVector* row) { return !row->isEmpty(); });
    break;
  }
  // Pasting depends on clipboard text alone and not on the lock, in keeping with PasteText.
  case CmEditPaste: state.Enabled = TClipboard::HasText(); break;
  case CmAddRows:
  case CmCalculate:
  case CmPenaltySettings:
  case CmNormalizationSettings:
  case CmLocalErrorSettings:
  case CmTwoParametricAnalysis: state.Enabled = locked; break;
  case CmSavePrediction: state.Enabled = doc.HasPredictions(); break;
  // The state stays as it was passed in, so opening a file is not tied to the lock.
  case CmOpenPrediction: break;
  default: ORVNEditView::UpdateCommand(id, state); break;
  }
}

void ORVNPredictionView::ExecuteCommand(int id) {
  ORVNDoc& doc = GetDoc();
  switch (id) {
  case CmShowLocalError:
  case CmHideLocalError: ToggleLocalError(); break;
  case CmAddRows: AddPredictionRows(); break;
  case CmCalculate: Calculate(); break;
  case CmPenaltySettings: EditPenaltySettings(*this, doc); break;
  case CmLocalErrorSettings: ShowLocalErrorSettings(); break;
  case CmTwoParametricAnalysis: ShowTwoParametricAnalysis(); break;
  case CmSavePrediction: doc.SavePrediction(this); break;
  case CmOpenPrediction: OpenPrediction(); break;
  case CmDeleteEmptyRows: doc.DeleteEmptyPredictVectors(this); break;
  default: ORVNEditView::ExecuteCommand(id); break;
  }
}

void ORVNPredictionView::ToggleLocalError() {
  LocalErrorShown = !LocalErrorShown;
  const int height = LocalErrorShown ? 3 * BaseRowHeight : BaseRowHeight;
  // Both grids must get the same height, or the row labels would no longer line up with their
  // cells.
  MainGrid->SetRowHeight(height);
  RowStrip->SetRowHeight(height);
  // Taller or shorter rows change the total height, so the scroll ranges have to be worked out
  // again before the redraw.
  UpdateAllScrollRanges();
  Refresh();
}

void ORVNPredictionView::Calculate() {
  // Without this, the prediction would run on the cell's previous value while the new one was
  // still in the editor.
  GetGridState()->CommitOpenEdit(false);
  ORVNDoc& doc = GetDoc();
  doc.Predict(this);
  doc.NotifyViews(ORVNDoc::vnModelChanged);
}

void ORVNPredictionView::AddPredictionRows() {
  AddRowColDlg dialog(this, GetDoc().Services(), PredictionRowsToAdd);
  if (dialog.exec() != QDialog::Accepted)
    return;
  // Taken before the insertion, so it names the old last row. With 20 vectors and 3 added, the
  // view scrolls to row 19 and the new rows 20 to 22 follow it. The grid's count is raised by the
  // insert notification, not here.
  const int lastRow = GetDoc().GetPredictBase().rowCount() - 1;
  GetDoc().InsertPredictVectors(this, PredictionRowsToAdd, -1);
  ScrollAllTo(lastRow, 0);
}

// Once the settings dialog reports success, hidden local errors are switched on so that its effect
// can be seen. Errors already shown stay shown, since another toggle would hide them.
void ORVNPredictionView::ShowLocalErrorSettings() {
  if (EditLocalErrorSettings(*this, GetDoc()) && !LocalErrorShown)
    ToggleLocalError();
}

void ORVNPredictionView::ShowTwoParametricAnalysis() {
  TwoParamAnalysisDlg analysis(this, GetDoc().Services(), GetDoc(), this);
  if (analysis.exec() != QDialog::Accepted)
    return;
  // The analysis works on the document and may leave a different number of prediction vectors, so
  // the count is read afresh after it is accepted.
  SetRowCounts(GetDoc().GetPredictBase().rowCount() - 1);
  Refresh();
}

void ORVNPredictionView::OpenPrediction() {
  if (!GetDoc().OpenPrediction(this))
    return;
  // The selection belongs to the set that was just replaced and could reach past the end of a
  // shorter one, so it goes before the new count is set.
  DeselectAll();
  SetRowCounts(GetDoc().GetPredictBase().rowCount() - 1);
  Refresh();
}

TMenuDescr ORVNPredictionView::Menu() {
  TMenuDescr menu;
  menu.Add(TMenuDescr::EditGroup, {QStringLiteral("&Edit"),
                                   {{CmEditUndo, QStringLiteral("&Undo\tCtrl+Z")},
                                    {CmEditRedo, QStringLiteral("&Redo\tCtrl+Y")},
                                    {0},
                                    {CmEditCopy, QStringLiteral("C&opy\tCtrl+C")},
                                    {CmEditPaste, QStringLiteral("&Paste\tCtrl+V")},
                                    {0},
                                    {CmSelectAll, QStringLiteral("&Select all")},
                                    {0},
                                    {CmAddRows, QStringLiteral("Add &rows (pred. vectors)...")},
                                    {CmInsertRowColumn, QStringLiteral("&Insert row (pred. vector)\tIns")},
                                    {CmDeleteRowColumn, QStringLiteral("&Delete row (pred. vector)\tDel")},
                                    {CmDeleteEmptyRows, QStringLiteral("Delete &empty rows (pred. vectors)")}}});
  menu.Add(TMenuDescr::ObjectGroup, {QStringLiteral("&Prediction"),
                                     {{CmCalculate, QStringLiteral("&Calculate prediction\tF5")},
                                      {0},
                                      {CmShowLocalError, QStringLiteral("Show &local error")},
                                      {CmHideLocalError, QStringLiteral("&Hide local error")},
                                      {0},
                                      {CmPenaltySettings, QStringLiteral("&Penalty settings...")},
                                      {CmNormalizationSettings, QStringLiteral("&Normalization settings...")},
                                      {CmLocalErrorSettings, QStringLiteral("&Local error settings...")},
                                      {0},
                                      {CmTwoParametricAnalysis, QStringLiteral("&Two parametric analysis ...")}}});
  return menu;
}
