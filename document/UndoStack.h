#pragma once

#include "DocumentEdit.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

// The undo and redo history of one document. A step is the list of edits that take one user action
// back, in the order they were recorded; applying them from the last to the first undoes the action,
// and the edits that gives, in the order they were applied, form the step that redoes it.
//
// Edits recorded between beginGroup() and the matching endGroup() form one step (a paste that adds
// columns and rows before it writes its cells). Recording a new step forgets the steps that could be
// redone. The history keeps the last MaxSteps steps.
//
// The history also names the state it stands at (state()): undo and redo come back to the number a
// state had, and every state not reached that way gets a number never given before. So a document
// that keeps the number of the state it was saved in knows whether it has changed since, and that
// undoing back to the saved state leaves nothing to save.
class UndoStack {
public:
    using Step = std::vector<DocumentEdit>;
    using State = std::uint64_t;
    static constexpr std::size_t MaxSteps = 100;

    // Records the edit that takes back a change just made: a step of its own, or part of the open
    // group's step.
    void record(DocumentEdit edit);
    void beginGroup();
    void endGroup();

    // Forgets every step: the document has changed in a way the history cannot take back, and
    // stands at a new state. Inside a group, the rest of the group is not recorded either: what came
    // before can no longer be restored.
    void clear();

    bool canUndo() const { return !undoSteps_.empty(); }
    bool canRedo() const { return !redoSteps_.empty(); }
    // Takes the last step back: `apply` makes its edits and answers the step that does them again.
    // False when there is nothing to undo.
    bool undo(const std::function<Step(Step)>& apply);
    // Does the last step taken back again, the same way.
    bool redo(const std::function<Step(Step)>& apply);

    State state() const { return undoSteps_.empty() ? base_ : undoSteps_.back().after; }

private:
    struct Entry {
        Step edits;
        State after; // the state once this step is done
    };

    void pushNew(Step step);
    // Moves the last entry of `from` onto `to`, its edits replaced by what `apply` answers.
    bool move(std::deque<Entry>& from, std::deque<Entry>& to, const std::function<Step(Step)>& apply);
    // Appends and drops the oldest entries beyond MaxSteps; for the undo steps, base_ becomes the
    // state before the oldest one left.
    void push(std::deque<Entry>& entries, Entry entry);

    std::deque<Entry> undoSteps_;
    std::deque<Entry> redoSteps_;
    Step group_;
    int groupDepth_ = 0;
    bool groupCleared_ = false;
    State base_ = 0;      // the state before the oldest undo step kept
    State lastState_ = 0; // the last number given
};
