#pragma once

#include "DocumentEdit.h"
#include "PlainTableOptions.h"
#include "PlainTableReport.h"
#include "UndoStack.h"

#include "engine/EcaModel.h"
#include "engine/NNPredictBase.h"

#include "TFileDocument.h"
#include "TUserServices.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <memory>
#include <span>
#include <string>
#include <vector>

class Parameter;
class SavedValues;
class TDocTemplate;
class TView;

// The document: one prediction model (model vectors, variables, settings, error estimation) and one
// prediction set, loaded from and saved to a model file (*.orv) or comma-delimited text (*.CSV).
//
// Views and the command-line tool change the model's structure and settings only through the
// commands below, which keep model, error estimation and prediction set consistent, ask through the
// user services before results are thrown away, show progress during long computations and tell
// the views what changed (the notifications vnModelChanged to vnPredictRowsDeleted). Cell edits go
// straight into the model's and the prediction set's rows, inside EditCells, which keeps what they
// changed for undo and drops the results that new model values make stale.
//
// Undo: every edit of the model vectors and prediction vectors (cells, rows, variables, a variable's
// status and description) can be taken back and done again. Loading, normalizing and the commands
// that compute results start a new history.
//
// Changed or not (IsDirty): the document keeps the state of the undo history and its settings (lock,
// normalization and penalty methods, penalty coefficient, local error switch and sign mode) as they
// were when it was opened or last saved. Any edit, command or computed result moves the history to
// another state or changes a setting; undoing back to the saved state with the saved settings leaves
// nothing to save. The commands need do nothing for it.
//
// Positions: commands take 1-based variable, model vector and prediction vector positions;
// notification arguments are 0-based (First = position - 1, negative for an append requested with a
// negative position; Count = the number of items actually inserted or deleted).
//
// Every command takes the view that asked for it (nullptr: none), which owns its message boxes.
class ORVNDoc : public TFileDocument {
public:
    // View notifications (TView::OnNotify numbers).
    enum Notification : int {
        vnModelChanged = 102,         // anything in the model, its settings or results; no argument
        vnTitleChanged = 103,         // normalized or denormalized; Text = GetTitle()
        vnColumnsInserted = 104,      // First, Count
        vnColumnsDeleted = 105,
        vnModelRowsInserted = 106,
        vnPredictRowsInserted = 107,
        vnModelRowsDeleted = 108,
        vnPredictRowsDeleted = 109,
    };

    // File kinds, by the template's default extension.
    enum FileKind : int { NoKind = 0, ModelFileKind = 1, CsvKind = 2 };

    // Answer of Normalize, Predict and EstimateErrors when the document refused before computing
    // (after telling the user why); otherwise they answer the engine's result code.
    static constexpr int Refused = -1;
    // Answer of Predict and EstimateErrors when the user stopped the computation: the document is
    // exactly as it was before the command (values, results, settings, undo history).
    static constexpr int Stopped = -2;

    // A new, empty document with the application's penalty defaults: the penalty method (EcaModel::
    // Static, Dynamic, NearestNeighbour) and coefficient that new documents start with.
    ORVNDoc(TDocManager& manager, int penaltyMethod, double penaltyCoefficient);
    ~ORVNDoc() override;

    // The model and the prediction set. OpenPrediction replaces the prediction set as a whole, so
    // callers ask for it each time instead of keeping the reference.
    EcaModel& GetModel() { return *TheModel; }
    const EcaModel& GetModel() const { return *TheModel; }
    NNPredictBase& GetPredictBase() { return *PredictionSet; }
    const NNPredictBase& GetPredictBase() const { return *PredictionSet; }

    // The model vectors are normalized (and so locked against editing).
    bool IsLocked() const { return TheModel->isNormalized(); }
    // The local error switch: an error estimation is wanted and held.
    bool IsErrorEstimationOn() const { return TheModel->localErrorSwitch() != 0; }
    // The model has a variable and the prediction set a prediction vector.
    bool HasPredictions() const { return TheModel->variableCount() > 0 && PredictionSet->rowCount() > 0; }

    // --- Files ---

    // Loads the file at `path` (the document path when empty; nothing at all when there is none).
    // Its first byte decides the kind: 254 a model file, anything else CSV text; CSV text whose first
    // line is not the program's settings line is a plain table, imported with the default choices
    // (ImportTable), and its failure told in a message. False when the file
    // cannot be opened, and when it is damaged or empty: those get the load error message (and
    // FailureReported), and the model keeps what could be read. A damaged prediction part is told
    // with a warning naming the place; the prediction vectors read whole before it are kept, and the
    // document becomes an untitled copy, "NAME (recovered)", with changes to save: Save then asks
    // for a name instead of writing over the file unasked.
    bool Open(const std::string& path) override;
    // Saves to the document path in the kind of the template when dirty or `force`. A failed write
    // is reported ("ERROR"), leaves any previous file and the document's changed state as they were,
    // and answers false; so does a document without a template.
    bool Commit(bool force) override;
    // Writes the document to `path` in `kind` (ModelFileKind or CsvKind) without touching path,
    // template or dirty flag; a CSV save of a locked model denormalizes it first. A failed write is
    // reported as by Commit; an empty path or an unknown kind answers false without a word. For
    // callers that save without templates (the command-line tool).
    bool WriteFile(const std::string& path, int kind);
    // The closing question, asked when the last view is about to close, and by Close All and Exit:
    // only when the document has changed, "The last view was closed!..." with Yes, No and Cancel
    // (Enter: Yes). Yes saves (choosing a file and kind first when the document has none, and again
    // after a save that failed). False when the user cancels, here or in the choice of a file:
    // nothing is saved, and document and view stay.
    bool BeforeClose() override;
    // The one question about saving is BeforeClose's.
    bool CanClose() override { return true; }
    // Changed since it was opened or saved; see the class comment.
    bool IsDirty() const override;
    // The file name; "NONAME" for a new document, "NAME (recovered)" for the copy of a file whose
    // prediction part was damaged.
    std::string GetTitle() const override;

    // Reads the plain table at `path` (a CSV file from elsewhere: PlainTableReader) into the document,
    // which becomes an untitled one with changes to save: Save asks for a name, so the table itself is
    // never written over. No message: on failure (report.Failure) the model is left empty and the
    // caller tells the user.
    bool ImportTable(const std::string& path, const PlainTableOptions& options, PlainTableReport& report);
    // Whether the file at `path` holds a plain table rather than a model file or the program's own
    // CSV form (told by its first line); false when it cannot be read.
    static bool HoldsPlainTable(const std::string& path);
    // How Open reads a plain table: the program asks the user (its import dialog); nullopt cancels the
    // open, with no message. Without a chooser (orvex-cli, tests) the default choices hold.
    using TableChooser = std::function<std::optional<PlainTableOptions>(const std::string& path)>;
    static void SetTableChooser(TableChooser chooser);

    // The kind the document saves as: that of its template.
    int GetFileKind() const { return KindOfTemplate(GetTemplate()); }
    // NoKind without a template, CsvKind when its default extension is exactly "CSV", else
    // ModelFileKind.
    static int KindOfTemplate(const TDocTemplate* docTemplate);
    // The kind of the file at `path` by its first byte, as Open reads it: ModelFileKind or CsvKind;
    // NoKind when it cannot be read.
    static int KindOfContents(const std::string& path);
    // The part of `path` after its last slash; "NONAME" for no path.
    static std::string GetFileTitle(const std::string& path);

    // Prediction files (*.PRD). Save writes the prediction set (an empty one too) and reports a
    // failed write; Open replaces the prediction set by the file's, or keeps it and says "The
    // specified file is not compatible..." Both answer whether they succeeded. The overloads
    // without a path let the user choose the file first (false when cancelled).
    bool SavePrediction(const TView* view, const std::string& path);
    bool SavePrediction(const TView* view);
    bool OpenPrediction(const TView* view, const std::string& path);
    bool OpenPrediction(const TView* view);

    // --- Progress ---

    // Shows `text` in the progress window ("Wait, please!"), or replaces the text of the one shown
    // and sets it back to 0; while shown, the model's progress callback moves it. Segmented (LED)
    // for loading, saving and (de/re)normalization, solid for prediction and error estimation.
    void ShowProgress(const std::string& text, bool segmented);
    void HideProgress();

    // --- Commands ---

    // Normalizes and locks the model vectors, dropping the error estimation. Answers 0, Refused (an
    // empty or almost empty model), Stopped (the user stopped it: nothing changed), or
    // Model::NoModelVector, TooFewValues, ZeroScale, NotFinite, each after its message and with
    // nothing changed. A locked model is left as it is (answers 0).
    int Normalize(const TView* view);
    // Denormalizes and unlocks; false when the user keeps the results instead, or nothing is locked.
    // The model vectors get back exactly the values they had before they were normalized in this
    // session (a model read normalized from a file is brought back by the formula).
    bool Denormalize(const TView* view);
    // Model::Statistical or Model::Regular; a locked model is renormalized after a question. False
    // when the user said no.
    bool SetNormalizationMethod(const TView* view, int method);
    // Predicts `set` (nullptr: the document's own prediction set; otherwise a set of this model whose
    // rows hold one value per variable) with the model's settings; every value the run does not
    // compute comes back bit for bit. Answers the engine's result or Refused. Sends no notification.
    // Prediction and error estimation exist only for a locked model: on an unlocked one both answer
    // Refused without a word, as there is nothing to compute. Both compute through the user
    // services' RunComputation, into copies that replace the results only when the computation
    // ends; a stopped one answers Stopped without a word.
    int Predict(const TView* view, NNPredictBase* set = nullptr);
    // Computes the error distribution and local error model. Answers the engine's result or Refused.
    // Sends no notification. A nonzero entry of `excluded` (one per model vector) leaves that vector's
    // errors missing: the command-line tool computes a share of the model vectors in each process.
    int EstimateErrors(const TView* view, std::span<const int> excluded = {});
    // Stores penalty method and coefficient, after a question when results would be lost; false
    // when the user said no. Results of other settings are dropped, and computed again only where
    // the user wants it.
    bool SetPenaltySettings(const TView* view, int method, double coefficient);
    // Turns the error estimation on or off and sets the sign mode (EcaModel::Signed, Unsigned).
    void SetLocalErrorSettings(const TView* view, bool enabled, int mode);
    // Takes name, decimals, alignment, cell width and range from `descriptor` into the variable at
    // `index` (1-based), and its status and discrete flag through ChangeVariableStatus.
    void SetVariableDescription(const TView* view, int index, const Parameter& descriptor);
    // Sets the status of the variable at `index` (1-based), or toggles its discrete flag; with
    // `both`, sets the status and toggles the flag when asked. On a locked model the predicted
    // outputs and the error estimation go, after a question when there are any. False when the user
    // kept the results instead, or nothing was to change.
    bool ChangeVariableStatus(const TView* view, int index, int status, bool toggleDiscrete, bool both = false);

    // Structural commands; each answers the number of items inserted or deleted. Inserting at a
    // negative position or above the count appends, at 0 in front; deleting at a negative position
    // takes the last `count` items. The model keeps two variables and two model vectors, the
    // prediction set one prediction vector (a warning says so). Variable and model vector changes
    // discard the error estimation.
    int InsertVariables(const TView* view, int count, int position);
    int DeleteVariables(const TView* view, int count, int position);
    int InsertModelVectors(const TView* view, int count, int position);
    int InsertPredictVectors(const TView* view, int count, int position);
    int DeleteModelVectors(const TView* view, int count, int position);
    int DeletePredictVectors(const TView* view, int count, int position);
    // Delete every model vector without a value / every prediction vector without an input value.
    int DeleteEmptyModelVectors(const TView* view);
    int DeleteEmptyPredictVectors(const TView* view);

    // --- Undo ---

    // Runs `write`, which changes the cells of one block straight in the rows of `table`: `rows`
    // rows from `row` and `columns` columns from `column` (0-based; the column after the last
    // variable holds the comments); it may widen the ranges of the block's variables too. What
    // changed becomes one undo step; a write that changes nothing leaves none. An edit made inside
    // another one belongs to the outer block, which must hold every cell it writes.
    void EditCells(DocumentEdit::Table table, int row, int column, int rows, int columns,
                   const std::function<void()>& write);
    // Runs `edit` (commands and cell edits) as one undo step.
    void EditAsOneStep(const std::function<void()>& edit);
    bool CanUndo() const { return Undos.canUndo(); }
    bool CanRedo() const { return Undos.canRedo(); }
    // Takes the last step back, or does the last step taken back again, telling the views as the
    // commands do; false when there is none.
    bool Undo();
    bool Redo();

private:
    // The kinds of change of the document's data, each with the results it makes stale: what is
    // computed from the model vectors and settings (the error distribution, the local errors of the
    // prediction vectors, the predicted outputs) and the exact values kept for unlocking.
    enum class Change {
        ModelValues,        // values of the model vectors: the error estimation, the kept values
        ModelStructure,     // model vectors or variables inserted or deleted: the same
        EmptyModelVectors,  // model vectors without values deleted, their error rows with them: the kept values
        Descriptions,       // names, ranges, display settings, comments, an unlocked model's method: nothing
        VariableStatus,     // a status or discrete flag: on a locked model the predicted outputs and the estimation
        PredictionVectors,  // values or rows of the prediction set, or another set: nothing
        Locked,             // normalized anew, with either method: the error estimation
        Unlocked,           // nothing: the results stay until the values change or the model is normalized again
        PenaltySettings,    // the penalty method or coefficient: the error estimation
        EstimationOff,      // the error estimation
        SignMode,           // the local error sign mode: the local errors of the prediction vectors
        Results,            // a prediction or an error estimation computed: nothing
    };
    // Every change of the document's data passes here, once it is made: drops what it makes stale,
    // and nothing else does. True when results were dropped.
    bool Changed(Change what);
    // Turns the estimation off and forgets the local errors of the prediction vectors; true when
    // there were any.
    bool DiscardErrorEstimation();
    // Forgets the local errors of the prediction vectors; true when there were any.
    bool DiscardLocalErrors();

    // What the document holds beside the undo history's state, compared to tell whether it changed.
    struct SettingsState {
        bool Locked;
        int NormalizationMethod;
        int PenaltyMethod;
        std::uint64_t PenaltyCoefficient; // its bits: a coefficient that is not a number is still itself
        int LocalErrorSwitch;
        int LocalErrorSignMode;
        bool operator==(const SettingsState&) const = default;
    };
    SettingsState CurrentSettings() const;
    static TableChooser& ChooseTableOptions();
    // The document now equals its file: nothing to save.
    void MarkSaved();
    // After a file opened whose prediction part is damaged at `place` ("line 7", "prediction vector
    // 3"): tells the user, and leaves the file's name for the title only, with changes to save.
    void BecomeRecoveredCopy(const std::string& place);

    // "The file could not be written..." with the system's reason `error` (errno; 0: none).
    void ReportWriteFailure(const TView* view, const std::string& path, int error);

    // Normalizes and locks the model, keeping what the round trip through the normalized form would
    // not give back exactly; UnlockModel denormalizes and puts those values back.
    // `stoppable`: in a copy through Compute, answering Stopped when the user stopped it.
    int LockModel(bool stoppable);
    void UnlockModel();
    // The normalization result for the user: an empty column and a column of one value are told
    // apart.
    std::string NormalizationFailure(int result) const;

    // Undo: applies an edit to the model or the prediction set and answers the edit that takes it
    // back; ApplyStep does that for a whole step, from its last edit to its first.
    DocumentEdit ApplyEdit(DocumentEdit edit);
    UndoStack::Step ApplyStep(UndoStack::Step step);
    // The cells of a block, with the descriptors of its variables when `withVariables`.
    DocumentEdit::Cells CaptureCells(DocumentEdit::Table table, int row, int column, int rows, int columns,
                                     bool withVariables) const;
    void WriteCells(const DocumentEdit::Cells& cells);
    // Everything of a descriptor but its offset and scale, which belong to the normalization.
    static bool SameDescription(const Parameter& a, const Parameter& b);
    static void CopyDescription(const Parameter& from, Parameter& to);
    DocumentEdit::Column CaptureColumn(int index) const;
    void InsertColumn(int index, const DocumentEdit::Column& column);
    // Records the edit that takes a change just made back; the edits that take several back, in the
    // order they were made, as one step.
    void Record(DocumentEdit edit) { Undos.record(std::move(edit)); }
    void RecordAsOneStep(std::vector<DocumentEdit> edits);

    // "ERROR" with the stop icon; "WARNING" with OK only.
    void Error(const TView* view, const std::string& text) const;
    void Warning(const TView* view, const std::string& text, TMsgIcon icon) const;
    // A Yes/No question with the question icon; true for Yes.
    bool Ask(const TView* view, const char* text, const char* caption) const;
    void Notify(int number, int first, int count) const;
    void NotifyModelChanged() const;
    // vnTitleChanged, then vnModelChanged: the lock state shows in the views' titles.
    void NotifyLockChanged() const;

    static void MoveProgress(int percent, void* document);

    // Runs `work` through the user services' RunComputation with the document busy meanwhile;
    // false when the user stopped it.
    bool Compute(const std::function<void()>& work);
    // The prediction run on a set of this model, in the user's units before and after; every value
    // the run does not compute comes back bit for bit. Touches nothing but `target`.
    int PredictRows(NNPredictBase& target);
    // Puts the values and error rows of a predicted copy into the rows it was copied from.
    static void TakeRows(const NNPredictBase& from, NNPredictBase& to);
    // Takes the error estimation computed in a copy of the model: the switch and both error models.
    void TakeErrorModels(EcaModel& from);

    // A value whose trip through the normalized form and back would come out different.
    struct KeptValue {
        int Row;
        int Column;
        float Value;
    };

    std::unique_ptr<EcaModel> TheModel;
    std::unique_ptr<NNPredictBase> PredictionSet;
    bool ProgressShown = false;
    UndoStack Undos;
    UndoStack::State SavedState = 0;
    SettingsState SavedSettings{};
    // The file name of a damaged file opened as an untitled copy; empty otherwise.
    std::string RecoveredName;
    int CellEditDepth = 0;
    // While the model is locked: the values that UnlockModel puts back.
    std::vector<KeptValue> KeptValues;
    // The values of `before` (the rows of `normalized` before it was normalized) that its
    // denormalization would not give back bit for bit.
    static std::vector<KeptValue> ValuesToKeep(const EcaModel& normalized, const SavedValues& before);
};
