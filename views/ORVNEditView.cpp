/*
 * Shows a model as an editable grid with one row per model vector, one column per variable and a
 * comment column after the last variable. The user's changes to rows and columns go to the
 * ORVNDoc, and OnNotify then brings the grids, the column edges and the cursor into line with the
 * model. View indexes are 0-based while insert and delete positions given to the document are
 * 1-based, with -1 for appending. While the document is locked (normalized), the commands that
 * change rows and columns are disabled. A paste asks and checks everything first and then writes
 * as a single undo step.
 */
#include "ORVNEditView.h"

#include <QMetaObject>
#include <algorithm>
#include <cfloat>
#include <optional>
#include <memory>

#include "AddRowColDlg.h"
#include "AppValues.h"
#include "NNEditCellWindow.h"
#include "NNLeftColWindow.h"
#include "NNTopRowWindow.h"
#include "NewNNDlg.h"
#include "NormParamDlg.h"
#include "ParDlg.h"
#include "StatisticDlg.h"
#include "TClipboard.h"
#include "TClipboardBlock.h"
#include "TDocManager.h"
#include "TDocTemplate.h"
#include "TGridState.h"
#include "TMDIChild.h"
#include "TWaitCursor.h"
#include "document/ORVNDoc.h"
#include "engine/MissingValue.h"

namespace {

// The counts of the add rows and add columns dialogs, kept from one use to the next.
int RowsToAdd = 3;
int ColumnsToAdd = 3;

// Replaces the first "%i" only: "%i row(s)" with 4 gives "4 row(s)". The text must contain "%i",
// since replace throws std::out_of_range for the position find returns when there is none.
std::string Format(const char* format, int count) {
  std::string text(format);
  const std::size_t at = text.find("%i");
  return text.replace(at, 2, std::to_string(count));
}

}  // namespace

// Passes the document to the base and stops there: no grids, no menu and no filling of an empty
// model. The other constructor delegates to this one and then does those steps itself.
ORVNEditView::ORVNEditView(ORVNDoc& document, WithoutGrids, QWidget* parent) : TSSView(document, parent) {}

// The order matters: the model is filled first, so that the edges and counts are taken from its
// final size, and the grids are installed before the counts are set on them.
ORVNEditView::ORVNEditView(ORVNDoc& document, QWidget* parent) : ORVNEditView(document, WithoutGrids{}, parent) {
  FillEmptyModel();
  InstallGrids(new NNEditCellWindow(this), new NNTopRowWindow(this), new NNLeftColWindow(this));
  RebuildColumnEdges();
  const EcaModel& model = document.GetModel();
  // Rows are passed as the index of the last one, 19 for 20 vectors. Columns get variableCount(),
  // which is the index of the comment column: with 5 variables, 0 to 4 are variables and 5 is the
  // comment.
  SetRowCounts(model.vectorCount() - 1);
  MainGrid->SetColumnCount(model.variableCount());
  ColumnStrip->SetColumnCount(model.variableCount());
  SetViewMenu(Menu());
}

// The cast holds because both constructors accept nothing but an ORVNDoc.
ORVNDoc& ORVNEditView::GetDoc() const { return static_cast<ORVNDoc&>(GetDocument()); }

// Gives an empty model the size held in the shared record of the new model dialog. Variables and
// rows are tested separately, so either can be filled without the other.
void ORVNEditView::FillEmptyModel() {
  EcaModel& model = GetDoc().GetModel();
  const NewNNRecord& size = NewNNDlg::SharedRecord();
  // A model read with variables but no rows (or rows but no variables) keeps what it has.
  if (model.variableCount() == 0)
    for (int i = 1; i <= size.Variables; ++i)
    {
      auto* variable = new Parameter("P:" + std::to_string(i), Parameter::Excluded, 0, 0);
      variable->rangeSet = false;  // the values typed in will say what the range is
      model.appendVariable(variable);
    }
  // Rows come after the variables because each ModelVector is created with the current
  // variableCount().
  if (model.vectorCount() == 0) {
    // The growth step is a tenth of the starting rows but at least 20: 1000 rows give 100, 50 rows
    // give 20.
    model.vectors().setGrowthStep(std::max(20, size.ModelVectors / 10));
    model.vectors().reserve(size.ModelVectors);
    for (int i = 0; i < size.ModelVectors; ++i)
      model.appendRow(std::make_unique<ModelVector>(model.variableCount()));
  }
}

// The suffix reflects the lock at the moment of the call, so a later change of the lock shows only
// when the title is set again.
void ORVNEditView::SetDocTitle(const std::string& title) {
  const QString normalized = GetDoc().IsLocked() ? QStringLiteral(" (Normalized)") : QString();
  setWindowTitle(QStringLiteral("Model Vectors View [%1]%2").arg(QString::fromStdString(title), normalized));
}

// Each case that changes what is shown leaves the switch with break and reaches the common
// Refresh; an unknown number returns without a repaint.
void ORVNEditView::OnNotify(int number, const TNotifyArg& arg) {
  switch (number) {
  case ORVNDoc::vnModelChanged:
    // Undo may give a column back its former width.
    RebuildColumnEdges();
    // Follows the rebuilding of the edges, because changed widths change how far the view can
    // scroll.
    UpdateAllScrollRanges();
    break;
  case ORVNDoc::vnTitleChanged: SetDocTitle(arg.Text); break;
  case ORVNDoc::vnColumnsInserted:
  case ORVNDoc::vnColumnsDeleted:
    // The selection is dropped after the columns have moved, since its indexes belong to the old
    // layout, and the cursor goes to the first column affected.
    FollowColumns(number == ORVNDoc::vnColumnsInserted, arg);
    DeselectAll();
    MoveCursorTo(0, arg.First);
    break;
  case ORVNDoc::vnModelRowsInserted:
  case ORVNDoc::vnModelRowsDeleted:
    FollowRows(number == ORVNDoc::vnModelRowsInserted, arg);
    DeselectAll();
    MoveCursorTo(arg.First, 0);
    break;
  default: return;  // the prediction rows are not shown here
  }
  Refresh();
}

// Insertion walks forward while deletion stays in place, because the rows behind a removed one
// move up. Three rows at 5 are inserted at 5, 6 and 7, but removed by taking out row 5 three
// times.
void ORVNEditView::FollowRows(bool inserted, const TNotifyArg& arg) {
  RebuildColumnEdges();
  for (int i = 0; i < arg.Count; ++i) {
    if (inserted)
      AddViewRow(arg.First + i);
    else
      RemoveViewRow(arg.First);
  }
}

// Works like FollowRows. The edges are computed from the model in one go, so only the grid columns
// are added or removed one by one.
void ORVNEditView::FollowColumns(bool inserted, const TNotifyArg& arg) {
  RebuildColumnEdges();
  for (int i = 0; i < arg.Count; ++i) {
    if (inserted)
      AddViewColumn(arg.First + i);
    else
      RemoveViewColumn(arg.First);
  }
}

// The main grid and the row strip show the same rows and must have the same count. The argument is
// the last index, so a model without rows gives -1.
void ORVNEditView::SetRowCounts(int lastRow) {
  MainGrid->SetRowCount(lastRow);
  RowStrip->SetRowCount(lastRow);
}

// Only Yes counts as consent; any other answer is a refusal.
bool ORVNEditView::Ask(const std::string& question) {
  return GetDoc().Services().MessageBox({.Text = question,
                                         .Caption = "QUESTION",
                                         .Buttons = TMsgButtons::YesNo,
                                         .Icon = TMsgIcon::Question,
                                         .Owner = this}) == TMsgAnswer::Yes;
}

bool ORVNEditView::ConfirmRowsRemoval() {
  return GetDoc().Services().MessageBox({.Text = "Do you really want to remove selected rows?",
                                         .Caption = "WARNING",
                                         .Buttons = TMsgButtons::YesNo,
                                         .Icon = TMsgIcon::Question,
                                         .Owner = this}) == TMsgAnswer::Yes;
}

bool ORVNEditView::ConfirmRowsForPaste(int missing) {
  return Ask(Format("%i row(s) must be added to fit the clipboard data into the model!\n"
                    "Do you want to add required row(s)?",
                    missing));
}

bool ORVNEditView::CanEditStructure() const { return !GetDoc().IsLocked(); }

// Selected rows take precedence over selected columns. One row or column is inserted however many
// are selected, and the 0-based selection becomes a 1-based position: selected row 4 gives
// position 5.
void ORVNEditView::InsertAtSelection() {
  if (GetDoc().IsLocked())
    return;
  if (const QRect rows = RowStrip->SelectionRect(); !rows.isNull())
    GetDoc().InsertModelVectors(this, 1, rows.top() + 1);
  else if (const QRect cols = ColumnStrip->SelectionRect(); !cols.isNull())
    GetDoc().InsertVariables(this, 1, cols.left() + 1);
}

// Tries rows, then columns, then plain cells. Rows and columns are removed from the model after a
// question, while selected cells are only cleared, without one.
void ORVNEditView::DeleteSelection() {
  if (!HasSelection())
    return;
  TUserServices& services = GetDoc().Services();
  if (const QRect rows = RowStrip->SelectionRect(); !rows.isNull()) {
    if (ConfirmRowsRemoval()) {
      // The height is the number of rows selected: rows 4 to 6 give a count of 3 at position 5.
      GetDoc().DeleteModelVectors(this, rows.height(), rows.top() + 1);
      DeselectAll();
    }
    return;
  }
  const QRect cols = ColumnStrip->SelectionRect();
  if (cols.isNull()) {
    if (MainGrid->HasSelection())
      MainGrid->ClearSelectedCells();
    return;
  }
  // The comment column is no variable: a selection that reaches it removes the variables in it.
  const int last = std::min(cols.right(), GetDoc().GetModel().variableCount() - 1);
  // True when only the comment column is selected. With 5 variables, a selection of columns 3 to 5
  // is cut to last = 4 and removes 2 variables from position 4, while column 5 alone leaves
  // nothing to remove.
  if (last < cols.left())
    return;
  if (services.MessageBox({.Text = "Do you really want to remove selected columns?",
                           .Caption = "WARNING",
                           .Buttons = TMsgButtons::YesNo,
                           .Icon = TMsgIcon::Question,
                           .Owner = this}) == TMsgAnswer::Yes)
    GetDoc().DeleteVariables(this, last - cols.left() + 1, cols.left() + 1);
}

// Entry i is the right edge of column i in pixels, a running sum of the widths, and the extra last
// entry ends the comment column. Widths of 10 and 8 characters, a comment of 30 and a CharWidth of
// 7 give 70, 126 and 336. It has to run again whenever the variables, their widths or the comment
// width change.
void ORVNEditView::RebuildColumnEdges() {
  const EcaModel& model = GetDoc().GetModel();
  const int n = model.variableCount();
  ColumnEdges.assign(static_cast<std::size_t>(n) + 1, 0);
  int sum = 0;
  for (int i = 0; i < n; ++i) {
    sum += model.variable(i).cellWidth * App().CharWidth;
    ColumnEdges[static_cast<std::size_t>(i)] = sum;
  }
  ColumnEdges[static_cast<std::size_t>(n)] = sum + App().CommentWidth * App().CharWidth;
}

// Writes the block with its top left field at the cursor. The questions settle how many columns
// and rows are added or cut off, then the numbers and ranges are checked, and only then is the
// model changed. A locked document ignores the paste.
void ORVNEditView::PasteText(const std::string& text) {
  ORVNDoc& doc = GetDoc();
  if (doc.IsLocked())
    return;
  TUserServices& services = doc.Services();
  const TClipboardBlock block(text);
  if (block.IsEmpty()) {
    services.MessageBox({.Text = "The clipboard is empty!", .Caption = "WARNING", .Owner = this});
    return;
  }
  // Read once, before anything is inserted: the notification of an insertion makes OnNotify move
  // the cursor, and the block must still land where the user put it.
  const int row0 = MainGrid->GetCurRow(), col0 = MainGrid->GetCurCol();
  int width = block.Columns(), rows = block.Rows();
  const int vectors = doc.GetModel().vectorCount();
  const int variables = doc.GetModel().variableCount();
  // Counts the variables from the cursor to the right, plus the comment column if it may be
  // overwritten. With 5 variables and the cursor in column 3 this is 2, so a block 3 wide asks:
  // Yes makes it 3 and nothing need be added, No leaves one column short.
  int available = variables - col0;
  if (width >= available + 1 &&
      Ask("A column in the clipboard will overwrite the 'comment' column.\nDo you want to overwrite it?"))
    ++available;
  // Every question comes before the first change: a paste refused for a text that is no number
  // must leave the model as it was.
  int addColumns = 0, addRows = 0;
  if (available < width) {
    if (Ask(Format("%i column(s) must be added to fit the clipboard data into the model!\n"
                   "Do you want to add necessary column(s)?",
                   width - available)))
      addColumns = width - available;
    else
      width = available;
  }
  // With 20 vectors and the cursor in row 15, a block of 10 rows has room for 5. The question is
  // about the missing 5, and a refusal cuts the block to the 5 that fit.
  if (vectors - row0 < rows) {
    if (ConfirmRowsForPaste(rows - (vectors - row0)))
      addRows = rows - (vectors - row0);
    else
      rows = vectors - row0;
  }
  // Where the fields land once the columns are added: appended variables move the comment column.
  const int commentColumn = variables + addColumns;
  // The block may reach the comment column but not pass it, hence the + 1. Variables are appended
  // in front of the comment: 5 variables and 1 added put it at index 6, so from column 3 at most 4
  // columns are written.
  const int columns = std::max(0, std::min(width, commentColumn + 1 - col0));
  rows = std::max(0, std::min(rows, vectors + addRows - row0));
  // Lines of the block may differ in length. A null result means the line has no such field, and
  // the cell is left untouched.
  const auto field = [&](int i, int j) -> const std::string* {
    const std::vector<std::string>& fields = block.Fields(i);
    return j < static_cast<int>(fields.size()) ? &fields[static_cast<std::size_t>(j)] : nullptr;
  };

  // A block that is partly numbers is refused whole, with the message typing gives, for the first
  // field that is no number; then the range of every variable must take the values pasted into it,
  // as when they are typed.
  if (const std::optional<std::string> refused = block.FirstNonNumber(rows, std::min(columns, commentColumn - col0))) {
    // The columns checked stop short of the comment column, where any text may be pasted.
    services.MessageBox({.Text = "Entered string '" + *refused + "' is not a number!", .Caption = "ERROR", .Owner = this});
    return;
  }
  // Both limits start inverted, so a column in which no number is found keeps lowest > highest.
  // The range steps below use that to recognise columns with nothing to check.
  std::vector<float> lowest(static_cast<std::size_t>(columns), FLT_MAX);
  std::vector<float> highest(static_cast<std::size_t>(columns), -FLT_MAX);
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < columns && col0 + j < commentColumn; ++j)
      if (const std::string* text = field(i, j)) {
        const float value = TClipboardBlock::Value(*text);
        // A missing value has no place in a range and must not widen it.
        if (isMissing(value))
          continue;
        lowest[static_cast<std::size_t>(j)] = std::min(lowest[static_cast<std::size_t>(j)], value);
        highest[static_cast<std::size_t>(j)] = std::max(highest[static_cast<std::size_t>(j)], value);
      }
  // Asked on a copy: the ranges change with the cells, in one step to undo. A range the user would
  // not widen keeps the cells whose values lie outside it.
  std::vector<std::optional<Parameter>> ranges(static_cast<std::size_t>(columns));
  // Covers the variables the model already has. Those to be added do not exist yet and get their
  // range inside the edit.
  for (int j = 0; j < columns && col0 + j < variables; ++j) {
    const std::size_t at = static_cast<std::size_t>(j);
    if (lowest[at] > highest[at])
      continue;
    Parameter widened = doc.GetModel().variable(col0 + j);
    // The entry stays empty when the user declines. With a range of 0 to 10 and a pasted 12,
    // accepting stores the widened copy, while declining leaves 0 to 10 and the 12 is skipped when
    // the cells are written.
    if (ParDlg::AcceptIntoRange(this, services, widened, lowest[at], highest[at]))
      ranges[at] = widened;
  }

  // The columns and rows added and the cells written are one step to undo.
  doc.EditAsOneStep([&] {
    if (addColumns > 0)
      doc.InsertVariables(this, addColumns, -1);
    if (addRows > 0)
      doc.InsertModelVectors(this, addRows, -1);

    TWaitCursor wait;
    EcaModel& model = doc.GetModel();
    // Measured again on the model as it is after the insertions, so that the loops cannot run past
    // the last vector.
    rows = std::min(rows, model.vectorCount() - row0);
    doc.EditCells(DocumentEdit::ModelVectors, row0, col0, rows, columns, [&] {
      // The ranges are set before any cell is written, because the loop below tests each value
      // against them.
      for (int j = 0; j < columns && col0 + j < model.variableCount(); ++j) {
        const std::size_t at = static_cast<std::size_t>(j);
        Parameter& variable = model.variable(col0 + j);
        if (ranges[at]) {
          variable.rangeMinimum = ranges[at]->rangeMinimum;
          variable.rangeMaximum = ranges[at]->rangeMaximum;
        } else if (col0 + j >= variables && lowest[at] <= highest[at]) {
          ParDlg::AcceptIntoRange(this, services, variable, lowest[at], highest[at]);  // new: never asks
        }
      }
      for (int i = 0; i < rows; ++i) {
        ModelVector& vector = model.vector(row0 + i);
        for (int j = 0; j < columns; ++j) {
          const std::string* text = field(i, j);
          if (!text)
            continue;
          // Same index as computed before the insertions, which already counted the added columns.
          // This field is stored as text and skips the number handling below.
          if (col0 + j == commentColumn) {
            vector.setComment(TClipboardBlock::Comment(*text));
            continue;
          }
          const float value = TClipboardBlock::Value(*text);
          const Parameter& variable = model.variable(col0 + j);
          // A missing value is exempt from the range test and is stored as such, replacing the
          // number that was in the cell.
          if (!isMissing(value) && (value < variable.rangeMinimum || value > variable.rangeMaximum))
            continue;  // the user kept the range
          vector[col0 + j] = value;
        }
      }
    });
  });
  Refresh();
}

// Lists the ids that ExecuteCommand carries out itself, so the two must be changed together.
// CmEditPaste is left to the base, although UpdateCommand sets its state here.
bool ORVNEditView::HandlesCommand(int id) const {
  switch (id) {
  case CmNormalizationSettings:
  case CmViewStatistic:
  case CmAddRows:
  case CmAddColumns:
  case CmInsertRowColumn:
  case CmDeleteRowColumn:
  case CmDeleteEmptyRows:
  case CmCommentWidth:
  case CmNormalize:
  case CmDenormalize:
  case CmSelectAll:
  case CmFileSave:
  case CmFileSaveAs:
  case CmCloseView:
  case CmEditUndo:
  case CmEditRedo: return true;
  default: return TSSView::HandlesCommand(id);
  }
}

// The lock divides the commands: Normalize and the structural changes need an unlocked document,
// Denormalize a locked one.
void ORVNEditView::UpdateCommand(int id, TCommandState& state) {
  const bool locked = GetDoc().IsLocked();
  switch (id) {
  case CmAddRows:
  case CmAddColumns:
  case CmDeleteEmptyRows:
  case CmViewStatistic:
  case CmNormalize: state.Enabled = !locked; break;
  case CmDenormalize: state.Enabled = locked; break;
  case CmInsertRowColumn:
  // A whole row or column must be selected in one of the strips; a selection of cells in the main
  // grid does not enable these commands.
  case CmDeleteRowColumn: state.Enabled = !locked && (RowStrip->HasSelection() || ColumnStrip->HasSelection()); break;
  case CmEditPaste: state.Enabled = !locked && TClipboard::HasText(); break;
  // While a cell is being edited, Ctrl+Z and Ctrl+Y stay the edit's own.
  case CmEditUndo: state.Enabled = GetDoc().CanUndo() && !IsEditingCell(); break;
  case CmEditRedo: state.Enabled = GetDoc().CanRedo() && !IsEditingCell(); break;
  default: TSSView::UpdateCommand(id, state); break;
  }
}

void ORVNEditView::ExecuteCommand(int id) {
  ORVNDoc& doc = GetDoc();
  switch (id) {
  case CmNormalizationSettings: EditNormalizationSettings(*this, doc); break;
  case CmViewStatistic: StatisticDlg(this, doc.Services(), doc.GetModel()).exec(); break;
  case CmAddRows: AddRows(); break;
  case CmAddColumns: AddColumns(); break;
  case CmInsertRowColumn: InsertAtSelection(); break;
  case CmDeleteRowColumn: DeleteSelection(); break;
  case CmDeleteEmptyRows: doc.DeleteEmptyModelVectors(this); break;
  case CmCommentWidth: ChangeCommentWidth(); break;
  case CmNormalize: doc.Normalize(this); break;
  case CmDenormalize: doc.Denormalize(this); break;
  case CmSelectAll: SelectAll(); break;
  case CmEditUndo: doc.Undo(); break;
  case CmEditRedo: doc.Redo(); break;
  case CmFileSave: Save(); break;
  case CmFileSaveAs: SaveAs(); break;
  case CmCloseView:
    // The child closes once this command has finished, as if asked from outside.
    if (TMDIChild* child = Child())
      QMetaObject::invokeMethod(child, &QWidget::close, Qt::QueuedConnection);
    break;
  default: TSSView::ExecuteCommand(id); break;
  }
}

bool ORVNEditView::IsEditingCell() const {
  return GetGridState()->EditOpen;
}

// RowsToAdd is handed to the dialog and read again after it is accepted, so it must not be copied
// beforehand.
void ORVNEditView::AddRows() {
  AddRowColDlg dialog(this, GetDoc().Services(), RowsToAdd);
  if (dialog.exec() != QDialog::Accepted)
    return;
  // Taken before the insertion, so it is the last of the old rows: with 20 vectors the view
  // scrolls to row 19, and the appended ones follow directly below it.
  const int lastRow = GetDoc().GetModel().vectorCount() - 1;
  GetDoc().InsertModelVectors(this, RowsToAdd, -1);
  ScrollAllTo(lastRow, 0);
}

void ORVNEditView::AddColumns() {
  AddRowColDlg dialog(this, GetDoc().Services(), ColumnsToAdd);
  if (dialog.exec() == QDialog::Accepted)
    GetDoc().InsertVariables(this, ColumnsToAdd, -1);
}

// The width is held by App() and not by the document, so the edges and scroll ranges are renewed
// directly here instead of through OnNotify.
void ORVNEditView::ChangeCommentWidth() {
  AddRowColDlg dialog(this, GetDoc().Services(), App().CommentWidth, QStringLiteral("How wide shall comment row be?"),
                      QStringLiteral("The comment row width"));
  if (dialog.exec() != QDialog::Accepted)
    return;
  RebuildColumnEdges();
  UpdateAllScrollRanges();
  Refresh();
}

// Returns true when the save must not go on, after telling the user why. The caller says whether
// the target is CSV, because Save asks about the document's present kind and SaveAs about the one
// just chosen.
bool ORVNEditView::RefuseNormalizedCsv(bool csv) {
  if (!csv || !GetDoc().IsLocked())
    return false;
  GetDoc().Services().MessageBox({.Text = "Data can be saved in CSV format only when model vectors are not "
                                          "normalized!\nDenormalize model vectors first!",
                                  .Caption = "WARNING",
                                  .Icon = TMsgIcon::Warning,
                                  .Owner = this});
  return true;
}

// A document without a path has nowhere to be written yet and goes through SaveAs, which repeats
// the CSV check for the kind chosen there.
void ORVNEditView::Save() {
  ORVNDoc& doc = GetDoc();
  if (RefuseNormalizedCsv(doc.GetFileKind() == ORVNDoc::CsvKind))
    return;
  if (doc.GetDocPath().empty())
    SaveAs();
  else
    doc.Commit(true);
}

void ORVNEditView::SaveAs() {
  ORVNDoc& doc = GetDoc();
  TDocManager& manager = doc.GetDocManager();
  // No choice means the selection was not completed, and the document stays as it was.
  const std::optional<TSaveChoice> choice = manager.SelectSave(doc);
  if (!choice)
    return;
  // Checked before the choice is taken over, so a refused save leaves path and kind as they were.
  if (RefuseNormalizedCsv(ORVNDoc::KindOfTemplate(choice->Template) == ORVNDoc::CsvKind))
    return;
  manager.SaveAs(doc, *choice);
}

// The ids must match those handled by UpdateCommand and ExecuteCommand here or in TSSView, which
// carries out Copy and Paste. Entries of {0} have no command and divide the groups.
TMenuDescr ORVNEditView::Menu() {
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
                                    {CmAddRows, QStringLiteral("Add &rows (model vectors)...")},
                                    {CmAddColumns, QStringLiteral("Add &columns (variables)...")},
                                    {CmInsertRowColumn, QStringLiteral("&Insert row/column\tIns")},
                                    {CmDeleteRowColumn, QStringLiteral("&Delete row/column\tDel")},
                                    {CmDeleteEmptyRows, QStringLiteral("Delete &empty rows (model vectors)")}}});
  menu.Add(TMenuDescr::ObjectGroup, {QStringLiteral("&Model"),
                                     {{CmNormalize, QStringLiteral("&Normalize+Lock")},
                                      {CmDenormalize, QStringLiteral("&Denormalize+Unlock")},
                                      {0},
                                      {CmNormalizationSettings, QStringLiteral("Normalization settings...")},
                                      {CmViewStatistic, QStringLiteral("View statistic...")}}});
  return menu;
}
