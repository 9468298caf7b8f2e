// The document's commands: they keep model, error estimation and prediction set consistent, ask
// before results are thrown away and tell the views what changed.
#include "ORVNDoc.h"

#include "DocumentTexts.h"
#include "ModelCopy.h"
#include "SavedValues.h"

#include "engine/EngineResult.h"
#include "engine/MissingValue.h"

#include "TStringTable.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

using namespace DocumentTexts;

namespace {

// Where new rows went, 0-based: the index the views are told of (position - 1 passed on unchanged for
// an append, so it may lie before or past the rows) and the row the first of them really is.
struct RowsInserted {
    int notified = 0;
    int first = 0;
};

// Inserts `count` new rows of `variables` missing values before the 1-based `position`, or appends
// them when the position lies outside the rows present.
template <class Row, class Rows>
RowsInserted InsertRows(Rows& rows, int rowCount, int count, int position, int variables)
{
    const bool append = position < 0 || position > rowCount;
    const int at = std::max(position, 1);
    for (int i = 0; i < count; ++i) {
        auto row = std::make_unique<Row>(variables);
        if (append)
            rows.appendRow(std::move(row));
        else
            rows.insertRow(at, std::move(row));
    }
    if (append)
        return {.notified = position - 1, .first = rowCount};
    return {.notified = at - 1, .first = at - 1};
}

// The 1-based row a delete of `count` rows at `position` starts at: a position below 0 means the
// last `count` rows, and none comes before the first. 0 when no row is there to delete.
int DeleteStart(int count, int position, int rowCount)
{
    if (count < 1)
        return 0;
    if (position < 0)
        position = rowCount - count + 1;
    position = std::max(position, 1);
    return position > rowCount ? 0 : position;
}

struct RowsDeleted {
    int count = 0;
    bool keptTheLast = false; // stopped because only `keep` rows were left
    std::vector<std::unique_ptr<ModelVector>> rows; // what was deleted, in order, for undo
};

// Deletes up to `count` rows at `position`, never fewer than `keep` rows left; stops early, without a
// word, when no row is left at the position.
template <class Rows, class RowCount>
RowsDeleted DeleteRowsKeeping(Rows& rows, RowCount rowCount, int keep, int count, int position)
{
    RowsDeleted result;
    while (result.count < count && position <= rowCount()) {
        if (rowCount() <= keep) {
            result.keptTheLast = true;
            break;
        }
        result.rows.push_back(rows.detachRow(position));
        ++result.count;
    }
    return result;
}

// Deletes every row for which `empty`(1-based position) holds, scanning from the first and looking at
// the same position again after each deletion; `deleted`(position) runs after each. Answers the edits
// that put the rows back: one per run of rows deleted at the same position.
template <class Rows, class RowCount, class IsEmpty, class Deleted>
std::vector<DocumentEdit> DeleteRowsWhere(Rows& rows, RowCount rowCount, DocumentEdit::Table table, IsEmpty empty,
                                          Deleted deleted)
{
    std::vector<DocumentEdit> restore;
    bool inRun = false;
    for (int position = 1; position <= rowCount();) {
        if (!empty(position)) {
            ++position;
            inRun = false;
            continue;
        }
        if (!inRun)
            restore.push_back({DocumentEdit::InsertRows{.table = table, .position = position - 1, .rows = {}}});
        inRun = true;
        std::get<DocumentEdit::InsertRows>(restore.back().change).rows.push_back(rows.detachRow(position));
        deleted(position);
    }
    return restore;
}

} // namespace

void ORVNDoc::Error(const TView* view, const std::string& text) const
{
    Services().MessageBox({.Text = text, .Caption = ErrorCaption, .Icon = TMsgIcon::Stop, .Owner = view});
}

void ORVNDoc::Warning(const TView* view, const std::string& text, TMsgIcon icon) const
{
    Services().MessageBox({.Text = text, .Caption = WarningCaption, .Icon = icon, .Owner = view});
}

bool ORVNDoc::Ask(const TView* view, const char* text, const char* caption) const
{
    return Services().MessageBox({.Text = text,
                                  .Caption = caption,
                                  .Buttons = TMsgButtons::YesNo,
                                  .Icon = TMsgIcon::Question,
                                  .Owner = view}) == TMsgAnswer::Yes;
}

void ORVNDoc::Notify(int number, int first, int count) const
{
    NotifyViews(number, {.First = first, .Count = count});
}

void ORVNDoc::NotifyModelChanged() const
{
    NotifyViews(vnModelChanged);
}

void ORVNDoc::NotifyLockChanged() const
{
    NotifyViews(vnTitleChanged, {.Text = GetTitle()});
    NotifyViews(vnModelChanged);
}

bool ORVNDoc::DiscardLocalErrors()
{
    const bool any = std::any_of(PredictionSet->vectors().begin(), PredictionSet->vectors().end(),
                                 [](const PredictVector* row) { return row->hasErrorRows(); });
    PredictionSet->clearErrorRows();
    return any;
}

bool ORVNDoc::DiscardErrorEstimation()
{
    const bool any = IsErrorEstimationOn() || TheModel->verificationErrorModel().vectorCount() > 0 ||
                     TheModel->filtrationErrorModel().vectorCount() > 0;
    TheModel->clearLocalErrors();
    return DiscardLocalErrors() || any;
}

bool ORVNDoc::Changed(Change what)
{
    switch (what) {
    case Change::ModelValues:
    case Change::ModelStructure:
        // Errors of values that are no longer there, or of rows that no longer line up.
        KeptValues.clear();
        return DiscardErrorEstimation();
    case Change::EmptyModelVectors:
        KeptValues.clear();
        return false;
    case Change::VariableStatus:
        // While unlocked, the next normalization discards the estimation anyway.
        if (!IsLocked())
            return false;
        PredictionSet->clearOutputs();
        DiscardErrorEstimation();
        return true;
    case Change::Locked:
    case Change::PenaltySettings:
    case Change::EstimationOff:
        return DiscardErrorEstimation();
    case Change::SignMode:
        return DiscardLocalErrors();
    case Change::Descriptions:
    case Change::PredictionVectors:
    case Change::Unlocked:
    case Change::Results:
        break;
    }
    return false;
}

int ORVNDoc::Normalize(const TView* view)
{
    // Normalizing normalized values again would lose the user's units for good.
    if (IsLocked())
        return 0;
    if (TheModel->hasFewerThanThreeUsableRows()) {
        Error(view, AlmostEmptyModel);
        return Refused;
    }
    const bool estimationWasOn = IsErrorEstimationOn();
    ShowProgress(Normalization, true);
    const int result = LockModel(true);
    HideProgress();
    if (result == Stopped)
        return Stopped;
    // A refused normalization changes nothing, the estimation included.
    if (result != 0) {
        Error(view, NormalizationFailure(result));
        return result;
    }
    Changed(Change::Locked);
    Undos.clear();
    if (estimationWasOn && Ask(view, Recalculate, QuestionCaption)) {
        EstimateErrors(view);
        if (HasPredictions())
            Predict(view);
    }
    NotifyLockChanged();
    return 0;
}

bool ORVNDoc::Denormalize(const TView* view)
{
    // Denormalizing values in the user's units would scale them a second time.
    if (!IsLocked())
        return false;
    if ((IsErrorEstimationOn() || HasPredictions()) && !Ask(view, ResultsWillBeLost, WarningCaption))
        return false;
    ShowProgress(Denormalization, true);
    UnlockModel();
    HideProgress();
    Changed(Change::Unlocked);
    NotifyLockChanged();
    return true;
}

int ORVNDoc::LockModel(bool stoppable)
{
    // While the model is locked nothing changes its values, so the values it had can come back
    // exactly: kept are only those that the formula would not give back bit for bit.
    if (!stoppable) {
        KeptValues.clear();
        const SavedValues before(TheModel->vectors());
        const int result = TheModel->normalizeAndLock();
        if (result != 0)
            return result;
        KeptValues = ValuesToKeep(*TheModel, before);
        return 0;
    }
    // A large model is normalized in a copy, on the computation's thread: the views show the
    // values as they are meanwhile, and a stop leaves them so.
    const std::unique_ptr<EcaModel> work = CopyModel(*TheModel);
    std::vector<KeptValue> kept;
    int result = 0;
    const bool finished = Compute([&] {
        const SavedValues before(work->vectors());
        result = work->normalizeAndLock();
        if (result == 0)
            kept = ValuesToKeep(*work, before);
    });
    if (!finished)
        return Stopped;
    // Ranges, offsets and scales as the computation reached them, also after a failure.
    for (int v = 0; v < TheModel->variableCount(); ++v) {
        Parameter& into = TheModel->variable(v);
        const Parameter& from = work->variable(v);
        into.rangeMinimum = from.rangeMinimum;
        into.rangeMaximum = from.rangeMaximum;
        into.offset = from.offset;
        into.scale = from.scale;
    }
    if (result != 0)
        return result;
    for (int r = 0; r < TheModel->vectorCount(); ++r) {
        ModelVector& into = TheModel->vector(r);
        const ModelVector& from = work->vector(r);
        for (int c = 0; c < from.length() && c < into.length(); ++c)
            into[c] = from[c];
    }
    TheModel->setNormalized(true);
    KeptValues = std::move(kept);
    return 0;
}

std::vector<ORVNDoc::KeptValue> ORVNDoc::ValuesToKeep(const EcaModel& normalized, const SavedValues& before)
{
    std::vector<KeptValue> kept;
    ModelVector roundTrip;
    for (std::size_t r = 0; r < before.RowCount(); ++r) {
        roundTrip = normalized.vector(static_cast<int>(r));
        normalized.denormalizeVector(roundTrip);
        const std::span<const float> original = before.Row(r);
        for (std::size_t c = 0; c < original.size(); ++c)
            if (std::bit_cast<std::uint32_t>(roundTrip[static_cast<int>(c)]) != std::bit_cast<std::uint32_t>(original[c]))
                kept.push_back({static_cast<int>(r), static_cast<int>(c), original[c]});
    }
    return kept;
}

void ORVNDoc::UnlockModel()
{
    TheModel->denormalizeAndUnlock();
    for (const KeptValue& kept : KeptValues)
        TheModel->vector(kept.Row)[kept.Column] = kept.Value;
    KeptValues.clear();
}

std::string ORVNDoc::NormalizationFailure(int result) const
{
    // The model says "fewer than two values" for both; a column that holds one value is not empty.
    if (result == Model::TooFewValues) {
        bool someColumnEmpty = false;
        for (int c = 0; c < TheModel->variableCount() && !someColumnEmpty; ++c) {
            someColumnEmpty = true;
            for (const ModelVector* row : TheModel->vectors())
                if (!isMissing((*row)[c])) {
                    someColumnEmpty = false;
                    break;
                }
        }
        if (!someColumnEmpty)
            return SingleValueColumn;
    }
    return TStringTable::Get(TStringTable::NormalizationFailed + result);
}

bool ORVNDoc::SetNormalizationMethod(const TView* view, int method)
{
    if (method == TheModel->normalizationMethod())
        return true;
    if (!IsLocked()) {
        TheModel->setNormalizationMethod(method);
        Changed(Change::Descriptions);
        return true;
    }
    if (!Ask(view, ChangeNormalizationMethod, WarningCaption))
        return false;
    const bool estimationWasOn = IsErrorEstimationOn();
    const bool hadPredictions = HasPredictions();
    ShowProgress(Denormalization, true);
    UnlockModel();
    TheModel->setNormalizationMethod(method);
    ShowProgress(Renormalization, true);
    // Not to be stopped: the model is unlocked already, and the document would be neither.
    const int result = LockModel(false);
    HideProgress();
    Undos.clear();
    Changed(Change::Locked);
    if (result != 0) {
        // The data normalized with the other method, so this can hardly happen; the model is then
        // unlocked and there is nothing to recompute.
        Error(view, NormalizationFailure(result));
        NotifyLockChanged();
        return true;
    }
    if ((estimationWasOn || hadPredictions) && Ask(view, RecalculateAfterMethodChange, QuestionCaption)) {
        if (estimationWasOn)
            EstimateErrors(view);
        if (hadPredictions)
            Predict(view);
    }
    NotifyModelChanged();
    return true;
}

int ORVNDoc::Predict(const TView* view, NNPredictBase* set)
{
    NNPredictBase& target = set ? *set : *PredictionSet;
    if (!IsLocked())
        return Refused;
    if (!TheModel->hasInputAndOutput()) {
        Error(view, PredictionWithoutVariables);
        return Refused;
    }
    if (target.withoutInputValues(TheModel->indexList(Parameter::Input))) {
        Error(view, PredictionWithoutInputValues);
        return Refused;
    }
    // The run works on a copy of the rows, so that the views go on showing the rows as they are
    // and a stopped run leaves them untouched; the model is only read meanwhile.
    NNPredictBase work(TheModel.get());
    for (int r = 0; r < target.rowCount(); ++r)
        work.appendRow(std::make_unique<PredictVector>(target.row(r)));
    int result = EngineResult::Success;
    ShowProgress(Prediction, false);
    const bool finished = Compute([&] { result = PredictRows(work); });
    HideProgress();
    if (!finished)
        return Stopped;
    if (!set)
        Undos.clear();  // the outputs of every row change
    TakeRows(work, target);
    if (!set)
        Changed(Change::Results);
    if (result == EngineResult::NotAvailable)
        Warning(view, PredictionNotAvailable, TMsgIcon::Stop);
    else if (result == EngineResult::OutOfMemory)
        Error(view, NotEnoughMemory);
    else if (result != EngineResult::Success)
        Error(view, PredictionFailed);
    return result;
}

int ORVNDoc::PredictRows(NNPredictBase& target)
{
    // The engine works in normalized units, and the formula there and back can move a typed value
    // by a rounding at every prediction: every value the run did not write comes back as it was,
    // the inputs and the outputs of rows without input values or after a stop alike.
    const SavedValues typed(target.vectors());
    target.normalizeAll();
    const SavedValues normalized(target.vectors());
    const int result = target.runPrediction(0);
    std::vector<bool> written;
    for (std::size_t r = 0; r < normalized.RowCount(); ++r) {
        const PredictVector& row = target.row(static_cast<int>(r));
        const std::span<const float> before = normalized.Row(r);
        for (std::size_t c = 0; c < before.size(); ++c) {
            const int column = static_cast<int>(c);
            written.push_back(column < row.length() &&
                              std::bit_cast<std::uint32_t>(row[column]) != std::bit_cast<std::uint32_t>(before[c]));
        }
    }
    target.denormalizeAll();
    std::size_t cell = 0;
    for (std::size_t r = 0; r < typed.RowCount(); ++r) {
        PredictVector& row = target.row(static_cast<int>(r));
        const std::span<const float> values = typed.Row(r);
        for (std::size_t c = 0; c < values.size(); ++c, ++cell)
            if (!written[cell] && c < static_cast<std::size_t>(row.length()))
                row[static_cast<int>(c)] = values[c];
    }
    return result;
}

void ORVNDoc::TakeRows(const NNPredictBase& from, NNPredictBase& to)
{
    // Value by value, and error rows resized only where the run resized them: the rows keep the
    // room they had, which the model file records.
    const auto take = [](const ModelVector& source, ModelVector& destination) {
        if (destination.length() != source.length())
            destination.resize(source.length());
        for (int c = 0; c < source.length(); ++c)
            destination[c] = source[c];
    };
    for (int r = 0; r < from.rowCount() && r < to.rowCount(); ++r) {
        const PredictVector& source = from.row(r);
        PredictVector& destination = to.row(r);
        take(source, destination);
        if (source.hasErrorRows() && !(destination.hasErrorRows() &&
                                       destination.filtrationErrors().length() == source.filtrationErrors().length() &&
                                       destination.verificationErrors().length() == source.verificationErrors().length()))
            destination.prepareErrorRows(source.filtrationErrors().length());
        if (source.hasErrorRows()) {
            take(source.filtrationErrors(), destination.filtrationErrors());
            take(source.verificationErrors(), destination.verificationErrors());
        }
    }
}

bool ORVNDoc::Compute(const std::function<void()>& work)
{
    SetBusy(true);
    struct Idle {
        ORVNDoc& Document;
        ~Idle() { Document.SetBusy(false); }
    } idle{*this};
    return Services().RunComputation(this, work);
}

int ORVNDoc::EstimateErrors(const TView* view, std::span<const int> excluded)
{
    if (!IsLocked())
        return Refused;
    if (!TheModel->hasInputAndOutput()) {
        Error(view, EstimationWithoutVariables);
        return Refused;
    }
    // The errors are computed in a copy of the model and taken over only when the computation
    // ends: the views show the old errors meanwhile, and a stop leaves them as they were.
    ShowProgress(ErrorEstimation, false);
    const std::unique_ptr<EcaModel> work = CopyModel(*TheModel);
    const std::vector<int> excludedRows(excluded.begin(), excluded.end());
    int result = EngineResult::Success;
    const bool finished = Compute([&] {
        work->setLocalErrorSwitch(1);
        result = work->computeErrorDistribution(0, excludedRows, true);
    });
    HideProgress();
    if (!finished)
        return Stopped;
    Undos.clear();
    TakeErrorModels(*work);
    Changed(Change::Results);
    switch (result) {
    case EngineResult::Success:
        break;
    case EngineResult::NotAvailable:
        Warning(view, EstimationNotAvailable, TMsgIcon::Stop);
        break;
    case EngineResult::NoInputOrOutput:
        Error(view, EstimationWithoutOutputs);
        break;
    case EngineResult::OutOfMemory:
        Error(view, NotEnoughMemory);
        break;
    default:
        Error(view, EstimationFailed);
        break;
    }
    return result;
}

void ORVNDoc::TakeErrorModels(EcaModel& from)
{
    // An estimation that ended without errors leaves none (the kernel width came out 0).
    if (from.filtrationErrorModel().vectorCount() == 0 && from.verificationErrorModel().vectorCount() == 0)
        TheModel->clearLocalErrors();
    else
        TheModel->takeErrorRows(from);
    TheModel->setLocalErrorSwitch(from.localErrorSwitch());
}

bool ORVNDoc::SetPenaltySettings(const TView* view, int method, double coefficient)
{
    const bool estimationWasOn = IsErrorEstimationOn();
    if ((estimationWasOn || HasPredictions()) && !Ask(view, ResultsWillBeLost, WarningCaption))
        return false;
    Undos.clear();
    const bool settingsChange = method != TheModel->penaltyMethod() || coefficient != TheModel->penaltyCoefficient();
    TheModel->setPenaltyMethod(method);
    TheModel->setPenaltyCoefficient(coefficient);
    // Gone whatever the answer below: errors of another penalty are no estimate of this one.
    if (settingsChange)
        Changed(Change::PenaltySettings);
    if (estimationWasOn && Ask(view, Recalculate, QuestionCaption))
        EstimateErrors(view);
    if (HasPredictions())
        Predict(view);
    NotifyModelChanged();
    return true;
}

void ORVNDoc::SetLocalErrorSettings(const TView* view, bool enabled, int mode)
{
    const bool enabledChanged = enabled != IsErrorEstimationOn();
    const bool modeChanged = mode != TheModel->localErrorSignMode();
    if (enabledChanged || modeChanged)
        Undos.clear();
    bool predict = false;
    if (enabledChanged) {
        if (enabled) {
            EstimateErrors(view);
            predict = HasPredictions();
        } else if (Ask(view, EstimationWillBeLost, WarningCaption)) {
            Changed(Change::EstimationOff);
        }
    }
    if (modeChanged) {
        TheModel->setLocalErrorSignMode(mode);
        Changed(Change::SignMode);
        predict = predict || HasPredictions();
    }
    if (predict)
        Predict(view);
    NotifyModelChanged();
}

void ORVNDoc::SetVariableDescription(const TView* view, int index, const Parameter& descriptor)
{
    if (index < 1 || index > TheModel->variableCount())
        return;
    Parameter& variable = TheModel->variable(index - 1);
    const Parameter before = variable;
    variable.name = descriptor.name;
    variable.decimals = descriptor.decimals;
    variable.alignment = descriptor.alignment;
    variable.cellWidth = descriptor.cellWidth;
    // A range changed in the description is the user's choice from now on.
    variable.rangeSet = descriptor.rangeSet || before.rangeMinimum != descriptor.rangeMinimum ||
                        before.rangeMaximum != descriptor.rangeMaximum;
    variable.rangeMinimum = descriptor.rangeMinimum;
    variable.rangeMaximum = descriptor.rangeMaximum;
    Undos.beginGroup();
    if (!SameDescription(before, variable)) {
        Record({DocumentEdit::SetVariable{.index = index - 1, .variable = before}});
        Changed(Change::Descriptions);
    }
    const bool discreteChanged = descriptor.isDiscrete() != variable.isDiscrete();
    if (descriptor.status != variable.status || discreteChanged)
        ChangeVariableStatus(view, index, descriptor.status, discreteChanged, true);
    Undos.endGroup();
    NotifyModelChanged();
}

bool ORVNDoc::ChangeVariableStatus(const TView* view, int index, int status, bool toggleDiscrete, bool both)
{
    if (index < 1 || index > TheModel->variableCount() || status < Parameter::Output || status > Parameter::Excluded)
        return false;
    Parameter& variable = TheModel->variable(index - 1);
    if (status == variable.status && !toggleDiscrete)
        return false;
    const auto apply = [&] {
        if (toggleDiscrete)
            variable.discrete = variable.isDiscrete() ? 0 : 1;
        if (both || !toggleDiscrete)
            variable.setStatus(status);
    };
    if (!IsLocked()) {
        Record({DocumentEdit::SetVariable{.index = index - 1, .variable = variable}});
        apply();
        Changed(Change::VariableStatus);
        NotifyModelChanged();
        return true;
    }
    const bool estimationWasOn = IsErrorEstimationOn();
    if ((estimationWasOn || HasPredictions()) && !Ask(view, ResultsWillBeLost, WarningCaption))
        return false;
    Undos.clear();  // the predicted outputs go
    apply();
    Changed(Change::VariableStatus);
    if (estimationWasOn && Ask(view, Recalculate, QuestionCaption))
        EstimateErrors(view);
    NotifyModelChanged();
    return true;
}

int ORVNDoc::InsertVariables(const TView*, int count, int position)
{
    if (count < 1)
        return 0;
    const bool append = position < 0 || position > TheModel->variableCount();
    const int at = std::max(position, 1);
    Record({DocumentEdit::RemoveVariables{.position = append ? TheModel->variableCount() : at - 1, .count = count}});
    for (int i = 0; i < count; ++i) {
        auto variable = std::make_unique<Parameter>("P:" + std::to_string(TheModel->variableCount() + 1),
                                                    Parameter::Excluded, 0.0f, 0.0f);
        variable->rangeSet = false;
        if (append) {
            TheModel->appendVariable(variable.release());
            PredictionSet->appendColumn();
        } else {
            TheModel->insertVariable(at, variable.release());
            PredictionSet->insertColumn(at);
        }
    }
    Changed(Change::ModelStructure);
    Notify(vnColumnsInserted, append ? position - 1 : at - 1, count);
    return count;
}

int ORVNDoc::DeleteVariables(const TView* view, int count, int position)
{
    const int variables = TheModel->variableCount();
    if (count < 1 || position > variables)
        return 0;
    if (position < 0)
        position = variables - count + 1;
    if (position < 1)
        return 0;
    DocumentEdit::InsertVariables restore{.position = position - 1, .columns = {}};
    int deleted = 0;
    // Stops early, without a word, when no variable is left at the position.
    while (deleted < count && position <= TheModel->variableCount()) {
        if (TheModel->variableCount() <= 2) {
            Warning(view, KeepTwoVariables, TMsgIcon::Warning);
            break;
        }
        restore.columns.push_back(CaptureColumn(position - 1));
        PredictionSet->deleteColumn(position);
        TheModel->deleteVariable(position);
        ++deleted;
    }
    if (deleted > 0) {
        Record({std::move(restore)});
        Changed(Change::ModelStructure);
    }
    Notify(vnColumnsDeleted, position - 1, deleted);
    return deleted;
}

int ORVNDoc::InsertModelVectors(const TView*, int count, int position)
{
    if (count < 1)
        return 0;
    const RowsInserted inserted =
        InsertRows<ModelVector>(*TheModel, TheModel->vectorCount(), count, position, TheModel->variableCount());
    Record({DocumentEdit::RemoveRows{.table = DocumentEdit::ModelVectors, .position = inserted.first, .count = count}});
    Changed(Change::ModelStructure);
    Notify(vnModelRowsInserted, inserted.notified, count);
    return count;
}

int ORVNDoc::InsertPredictVectors(const TView*, int count, int position)
{
    if (count < 1)
        return 0;
    const RowsInserted inserted =
        InsertRows<PredictVector>(*PredictionSet, PredictionSet->rowCount(), count, position, TheModel->variableCount());
    Record(
        {DocumentEdit::RemoveRows{.table = DocumentEdit::PredictVectors, .position = inserted.first, .count = count}});
    Changed(Change::PredictionVectors);
    Notify(vnPredictRowsInserted, inserted.notified, count);
    return count;
}

int ORVNDoc::DeleteModelVectors(const TView* view, int count, int position)
{
    const int start = DeleteStart(count, position, TheModel->vectorCount());
    if (start == 0)
        return 0;
    RowsDeleted deleted = DeleteRowsKeeping(*TheModel, [this] { return TheModel->vectorCount(); }, 2, count, start);
    if (deleted.count > 0) {
        Record({DocumentEdit::InsertRows{
            .table = DocumentEdit::ModelVectors, .position = start - 1, .rows = std::move(deleted.rows)}});
        Changed(Change::ModelStructure);
    }
    if (deleted.keptTheLast)
        Warning(view, KeepTwoModelVectors, TMsgIcon::Warning);
    Notify(vnModelRowsDeleted, start - 1, deleted.count);
    return deleted.count;
}

int ORVNDoc::DeletePredictVectors(const TView* view, int count, int position)
{
    const int start = DeleteStart(count, position, PredictionSet->rowCount());
    if (start == 0)
        return 0;
    RowsDeleted deleted =
        DeleteRowsKeeping(*PredictionSet, [this] { return PredictionSet->rowCount(); }, 1, count, start);
    if (deleted.count > 0) {
        Record({DocumentEdit::InsertRows{
            .table = DocumentEdit::PredictVectors, .position = start - 1, .rows = std::move(deleted.rows)}});
        Changed(Change::PredictionVectors);
    }
    if (deleted.keptTheLast)
        Warning(view, KeepOnePredictVector, TMsgIcon::Warning);
    Notify(vnPredictRowsDeleted, start - 1, deleted.count);
    return deleted.count;
}

int ORVNDoc::DeleteEmptyModelVectors(const TView* view)
{
    if (TheModel->hasFewerThanThreeUsableRows()) {
        Error(view, EmptyBase);
        return 0;
    }
    // An error estimation stays usable only while its rows line up with the model vectors: the
    // rows of an empty model vector (all missing) go with it.
    LocalErrorModel& verification = TheModel->verificationErrorModel();
    LocalErrorModel& filtration = TheModel->filtrationErrorModel();
    const bool errorRowsAlongside =
        verification.vectorCount() == TheModel->vectorCount() && filtration.vectorCount() == TheModel->vectorCount();
    int deleted = 0;
    std::vector<DocumentEdit> restore = DeleteRowsWhere(
        *TheModel, [this] { return TheModel->vectorCount(); }, DocumentEdit::ModelVectors,
        [this](int position) { return TheModel->vector(position - 1).isEmpty(); },
        [&](int position) {
            if (errorRowsAlongside) {
                verification.deleteRow(position);
                filtration.deleteRow(position);
            }
            ++deleted;
        });
    if (deleted > 0)
        Changed(Change::EmptyModelVectors);
    RecordAsOneStep(std::move(restore));
    Notify(vnModelRowsDeleted, 0, deleted);
    return deleted;
}

int ORVNDoc::DeleteEmptyPredictVectors(const TView* view)
{
    const std::vector<int> inputs = TheModel->indexList(Parameter::Input);
    if (PredictionSet->withoutInputValues(inputs)) {
        Error(view, EmptyBase);
        return 0;
    }
    int deleted = 0;
    std::vector<DocumentEdit> restore = DeleteRowsWhere(
        *PredictionSet, [this] { return PredictionSet->rowCount(); }, DocumentEdit::PredictVectors,
        [&](int position) { return PredictionSet->row(position - 1).hasNoInputValue(inputs); },
        [&](int) { ++deleted; });
    if (deleted > 0)
        Changed(Change::PredictionVectors);
    RecordAsOneStep(std::move(restore));
    Notify(vnPredictRowsDeleted, 0, deleted);
    return deleted;
}
