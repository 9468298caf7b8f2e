// Undo and redo: the edits that take the user's changes back, and how the document applies them.
#include "ORVNDoc.h"

#include "engine/MissingValue.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>

namespace {

// The rows of one table, as the undo edits reach them.
int RowCount(const EcaModel& model, const NNPredictBase& set, DocumentEdit::Table table)
{
    return table == DocumentEdit::ModelVectors ? model.vectorCount() : set.rowCount();
}

// Both tables hand their rows out as ModelVector&, so capturing and writing cells needs one code
// path only. The row is not checked here; callers keep it within RowCount.
ModelVector& RowOf(EcaModel& model, NNPredictBase& set, DocumentEdit::Table table, int row)
{
    return table == DocumentEdit::ModelVectors ? model.vector(row) : set.row(row);
}

} // namespace

// Offset and scale are left out on purpose, matching CopyDescription, which never carries them
// over. A write that alters only those two therefore counts as no change of the description.
bool ORVNDoc::SameDescription(const Parameter& a, const Parameter& b)
{
    return a.name == b.name && a.status == b.status && a.discrete == b.discrete &&
           a.rangeMinimum == b.rangeMinimum && a.rangeMaximum == b.rangeMaximum && a.rangeSet == b.rangeSet &&
           a.decimals == b.decimals &&
           a.cellWidth == b.cellWidth && a.alignment == b.alignment;
}

void ORVNDoc::CopyDescription(const Parameter& from, Parameter& to)
{
    // The whole Parameter is assigned, then the target gets its own offset and scale back, so a
    // restored description leaves them as they are now.
    const float offset = to.offset;
    const float scale = to.scale;
    to = from;
    to.offset = offset;
    to.scale = scale;
}

// Captures the block, runs the write, captures the block again and records the earlier state only
// if something differs. The write must stay inside the given block, since a change outside it is
// neither compared nor recorded. Row and column count from 0, and the column after the last
// variable stands for the row's comment.
void ORVNDoc::EditCells(DocumentEdit::Table table, int row, int column, int rows, int columns,
                        const std::function<void()>& write)
{
    // A write that itself calls EditCells is covered by the outermost capture. Recording it here
    // as well would put the same change on the undo stack twice.
    if (CellEditDepth > 0) {
        write();
        return;
    }
    // The block as far as the table reaches; what lies outside has no cells to change.
    const int lastRow = std::min(row + rows, RowCount(*TheModel, *PredictionSet, table));
    // The extra column is the comment: with 5 variables, columns 0 to 4 hold values and column 5
    // the comment, so the block ends at 6 at most.
    const int lastColumn = std::min(column + columns, TheModel->variableCount() + 1);
    // The ends were worked out from the unclamped start, so a negative start shortens the block
    // instead of shifting it. Row -2 with 5 rows ends at 3 and becomes row 0 with 3 rows.
    row = std::max(row, 0);
    column = std::max(column, 0);
    rows = std::max(lastRow - row, 0);
    columns = std::max(lastColumn - column, 0);
    // Descriptions belong to the model's variables, so an edit of prediction rows neither captures
    // nor compares them.
    const bool withVariables = table == DocumentEdit::ModelVectors;
    DocumentEdit::Cells before = CaptureCells(table, row, column, rows, columns, withVariables);
    ++CellEditDepth;
    try {
        write();
    } catch (...) {
        // Without this the depth would stay above zero after a failed write, and every later edit
        // would pass for a nested one and go unrecorded.
        --CellEditDepth;
        throw;
    }
    --CellEditDepth;
    const DocumentEdit::Cells after = CaptureCells(table, row, column, rows, columns, withVariables);
    // Compared bit for bit: a value written again as it was is no change, but -0 for 0 is.
    const bool valuesChanged =
        !std::equal(before.values.begin(), before.values.end(), after.values.begin(), after.values.end(),
                    [](float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); });
    const bool variablesChanged =
        !std::equal(before.variables.begin(), before.variables.end(), after.variables.begin(), after.variables.end(),
                    SameDescription);
    if (!valuesChanged && !variablesChanged && before.comments == after.comments)
        return;
    // An empty list also tells ApplyEdit not to capture descriptions for the inverse, and
    // WriteCells to leave them alone.
    if (!variablesChanged)
        before.variables.clear();  // nothing to restore there
    Record({std::move(before)});
    // For model rows a change of values outranks one of descriptions. A change of comments alone
    // is reported as Descriptions.
    const Change change = table == DocumentEdit::PredictVectors ? Change::PredictionVectors
                          : valuesChanged                       ? Change::ModelValues
                                                                : Change::Descriptions;
    // The other views still show what was dropped.
    if (Changed(change))
        NotifyModelChanged();
}

void ORVNDoc::EditAsOneStep(const std::function<void()>& edit)
{
    // The group is closed on both ways out, so an edit that throws does not leave it open to
    // swallow later edits.
    Undos.beginGroup();
    try {
        edit();
    } catch (...) {
        Undos.endGroup();
        throw;
    }
    Undos.endGroup();
}

// Only records: the changes themselves are not made here. The edits belong in the order in which
// their changes were made, because ApplyStep works from the last one back.
void ORVNDoc::RecordAsOneStep(std::vector<DocumentEdit> edits)
{
    Undos.beginGroup();
    for (DocumentEdit& edit : edits)
        Record(std::move(edit));
    Undos.endGroup();
}

// Undo and Redo share ApplyStep because applying any edit yields the one that reverses it. The
// stack gets that inverse step back as the result.
bool ORVNDoc::Undo()
{
    return Undos.undo([this](UndoStack::Step step) { return ApplyStep(std::move(step)); });
}

bool ORVNDoc::Redo()
{
    return Undos.redo([this](UndoStack::Step step) { return ApplyStep(std::move(step)); });
}

// Edits are taken back last first, since a later one may rely on positions an earlier one created.
// For a step A, B the inverse is B', A'; run back to front in its turn, it applies A' and then B',
// the original order.
UndoStack::Step ORVNDoc::ApplyStep(UndoStack::Step step)
{
    UndoStack::Step inverse;
    inverse.reserve(step.size());
    for (auto edit = step.rbegin(); edit != step.rend(); ++edit)
        inverse.push_back(ApplyEdit(std::move(*edit)));
    return inverse;
}

DocumentEdit::Cells ORVNDoc::CaptureCells(DocumentEdit::Table table, int row, int column, int rows, int columns,
                                          bool withVariables) const
{
    DocumentEdit::Cells cells{.table = table,
                              .row = row,
                              .column = column,
                              .rows = rows,
                              .columns = columns,
                              .values = {},
                              .comments = {},
                              .variables = {}};
    const int variables = TheModel->variableCount();
    // With 5 variables, a block of 2 columns from column 4 ends at 6, beyond 5, and so takes in
    // the comments.
    const bool withComments = column + columns > variables;
    cells.values.reserve(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns));
    for (int r = row; r < row + rows; ++r) {
        const ModelVector& vector = RowOf(*TheModel, *PredictionSet, table, r);
        // The comment column and columns beyond a short row get a missing value as filler, so that
        // values always holds rows times columns entries, the layout WriteCells indexes.
        for (int c = column; c < column + columns; ++c)
            cells.values.push_back(c < std::min(variables, vector.length()) ? vector[c] : MISSING_VALUE);
        if (withComments)
            cells.comments.push_back(vector.comment());
    }
    if (withVariables)
        for (int c = column; c < std::min(column + columns, variables); ++c)
            cells.variables.push_back(TheModel->variable(c));
    return cells;
}

// The counterpart of CaptureCells. It expects the rows and variables to stand where they stood at
// the capture, which holds when steps are applied in order.
void ORVNDoc::WriteCells(const DocumentEdit::Cells& cells)
{
    const int variables = TheModel->variableCount();
    for (int r = 0; r < cells.rows; ++r) {
        ModelVector& vector = RowOf(*TheModel, *PredictionSet, cells.table, cells.row + r);
        for (int c = 0; c < cells.columns; ++c) {
            const int column = cells.column + c;
            // The same limit as in CaptureCells, so its fillers are never written. Values lie row
            // by row: in a block 3 columns wide, r = 1 and c = 2 read entry 5.
            if (column < std::min(variables, vector.length()))
                vector[column] = cells.values[static_cast<std::size_t>(r * cells.columns + c)];
        }
        // Empty when the block did not reach the comment column; the comments then stay untouched.
        if (!cells.comments.empty())
            vector.setComment(cells.comments[static_cast<std::size_t>(r)]);
    }
    for (std::size_t i = 0; i < cells.variables.size(); ++i)
        CopyDescription(cells.variables[i], TheModel->variable(cells.column + static_cast<int>(i)));
}

// Takes the complete Parameter, offset and scale included, because the variable itself is about to
// go and nothing of it remains to merge with.
DocumentEdit::Column ORVNDoc::CaptureColumn(int index) const
{
    DocumentEdit::Column column{.variable = TheModel->variable(index), .modelValues = {}, .predictValues = {}};
    column.modelValues.reserve(static_cast<std::size_t>(TheModel->vectorCount()));
    for (const ModelVector* row : TheModel->vectors())
        column.modelValues.push_back((*row)[index]);
    column.predictValues.reserve(static_cast<std::size_t>(PredictionSet->rowCount()));
    // A prediction row may be shorter than the model has variables. A missing value keeps one
    // entry per row, so the rest still line up.
    for (const PredictVector* row : PredictionSet->vectors())
        column.predictValues.push_back(index < row->length() ? (*row)[index] : MISSING_VALUE);
    return column;
}

// The index counts from 0, while the insert calls count from 1. The column has to exist in both
// tables before its values can be written at that index.
void ORVNDoc::InsertColumn(int index, const DocumentEdit::Column& column)
{
    TheModel->insertVariable(index + 1, new Parameter(column.variable));
    PredictionSet->insertColumn(index + 1);
    // The rows are those the column was taken from again, one value each.
    const int modelRows = std::min(TheModel->vectorCount(), static_cast<int>(column.modelValues.size()));
    for (int r = 0; r < modelRows; ++r)
        TheModel->vector(r)[index] = column.modelValues[static_cast<std::size_t>(r)];
    const int predictRows = std::min(PredictionSet->rowCount(), static_cast<int>(column.predictValues.size()));
    for (int r = 0; r < predictRows; ++r)
        PredictionSet->row(r)[index] = column.predictValues[static_cast<std::size_t>(r)];
}

DocumentEdit ORVNDoc::ApplyEdit(DocumentEdit edit)
{
    // Each branch makes the change, drops what it makes stale as the command that made it first
    // did, tells the views as that command did, and answers the change that takes it back.
    if (auto* cells = std::get_if<DocumentEdit::Cells>(&edit.change)) {
        // Must come before WriteCells, which overwrites what the inverse edit needs. Descriptions
        // are captured only if this edit carries some, so the inverse covers the same things.
        DocumentEdit::Cells current = CaptureCells(cells->table, cells->row, cells->column, cells->rows, cells->columns,
                                                   !cells->variables.empty());
        const bool valuesChange =
            !std::equal(current.values.begin(), current.values.end(), cells->values.begin(), cells->values.end(),
                        [](float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); });
        WriteCells(*cells);
        Changed(cells->table == DocumentEdit::PredictVectors ? Change::PredictionVectors
                : valuesChange                               ? Change::ModelValues
                                                             : Change::Descriptions);
        NotifyModelChanged();
        return {std::move(current)};
    }
    if (auto* insert = std::get_if<DocumentEdit::InsertRows>(&edit.change)) {
        const int count = static_cast<int>(insert->rows.size());
        // Edits store positions from 0 and the row calls get them plus 1. The increment per row
        // keeps the rows in their stored order.
        int position = insert->position + 1;
        if (insert->table == DocumentEdit::ModelVectors) {
            for (auto& row : insert->rows)
                TheModel->insertRow(position++, std::move(row));
            Changed(Change::ModelStructure);
            Notify(vnModelRowsInserted, insert->position, count);
        } else {
            // The cast is unchecked: rows of an edit on the prediction table must really be
            // PredictVector objects, as those detached in the RemoveRows branch are.
            for (auto& row : insert->rows)
                PredictionSet->insertRow(position++, std::unique_ptr<PredictVector>(static_cast<PredictVector*>(row.release())));
            Changed(Change::PredictionVectors);
            Notify(vnPredictRowsInserted, insert->position, count);
        }
        return {DocumentEdit::RemoveRows{.table = insert->table, .position = insert->position, .count = count}};
    }
    if (auto* remove = std::get_if<DocumentEdit::RemoveRows>(&edit.change)) {
        DocumentEdit::InsertRows restore{.table = remove->table, .position = remove->position, .rows = {}};
        if (remove->table == DocumentEdit::ModelVectors) {
            // The position stays the same because the following rows move up. Position 2 with
            // count 3 detaches what were rows 2, 3 and 4, in that order.
            for (int i = 0; i < remove->count; ++i)
                restore.rows.push_back(TheModel->detachRow(remove->position + 1));
            Changed(Change::ModelStructure);
            Notify(vnModelRowsDeleted, remove->position, remove->count);
        } else {
            for (int i = 0; i < remove->count; ++i)
                restore.rows.push_back(PredictionSet->detachRow(remove->position + 1));
            Changed(Change::PredictionVectors);
            Notify(vnPredictRowsDeleted, remove->position, remove->count);
        }
        return {std::move(restore)};
    }
    if (auto* insert = std::get_if<DocumentEdit::InsertVariables>(&edit.change)) {
        // Ascending order matters: column i goes to position + i, which is right only once the
        // columns before it are in place.
        for (std::size_t i = 0; i < insert->columns.size(); ++i)
            InsertColumn(insert->position + static_cast<int>(i), insert->columns[i]);
        Changed(Change::ModelStructure);
        const int count = static_cast<int>(insert->columns.size());
        Notify(vnColumnsInserted, insert->position, count);
        // A position and a count suffice, as the removal captures the columns itself when it is
        // applied.
        return {DocumentEdit::RemoveVariables{.position = insert->position, .count = count}};
    }
    if (auto* remove = std::get_if<DocumentEdit::RemoveVariables>(&edit.change)) {
        DocumentEdit::InsertVariables restore{.position = remove->position, .columns = {}};
        for (int i = 0; i < remove->count; ++i) {
            // Captured before the deletions, which destroy the values. The next variable then
            // slides into the same position, so the index does not advance.
            restore.columns.push_back(CaptureColumn(remove->position));
            PredictionSet->deleteColumn(remove->position + 1);
            TheModel->deleteVariable(remove->position + 1);
        }
        Changed(Change::ModelStructure);
        Notify(vnColumnsDeleted, remove->position, remove->count);
        return {std::move(restore)};
    }
    // The one alternative left; std::get would throw std::bad_variant_access for any other.
    auto& set = std::get<DocumentEdit::SetVariable>(edit.change);
    Parameter& variable = TheModel->variable(set.index);
    DocumentEdit::SetVariable restore{.index = set.index, .variable = variable};
    // Compared before CopyDescription, after which both sides would be equal. A new name or range
    // alone counts as Descriptions.
    const bool statusChanges = set.variable.status != variable.status || set.variable.discrete != variable.discrete;
    CopyDescription(set.variable, variable);
    Changed(statusChanges ? Change::VariableStatus : Change::Descriptions);
    NotifyModelChanged();
    return {std::move(restore)};
}
