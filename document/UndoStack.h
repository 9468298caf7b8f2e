#pragma once

#include "DocumentEdit.h"

#include <cstddef>
#include <deque>
#include <optional>
#include <vector>

// The undo and redo history of one document. A step is the list of edits that take one user action
// back, in the order they were recorded; applying them from the last to the first undoes the action,
// and the edits that gives, in the order they were applied, form the step that redoes it.
//
// Edits recorded between beginGroup() and the matching endGroup() form one step (a paste that adds
// columns and rows before it writes its cells). Recording a new step forgets the steps that could be
// redone. The history keeps the last MaxSteps steps.
class UndoStack {
public:
    using Step = std::vector<DocumentEdit>;
    static constexpr std::size_t MaxSteps = 100;

    // Records the edit that takes back a change just made: a step of its own, or part of the open
    // group's step.
    void record(DocumentEdit edit);
    void beginGroup();
    void endGroup();

    // Forgets every step. Inside a group, the rest of the group is not recorded either: what came
    // before can no longer be restored.
    void clear();

    bool canUndo() const { return !undoSteps_.empty(); }
    bool canRedo() const { return !redoSteps_.empty(); }
    std::optional<Step> takeUndo();
    std::optional<Step> takeRedo();
    // The step that redoes what was just undone, and the other way round.
    void pushRedo(Step step);
    void pushUndo(Step step);

private:
    static void push(std::deque<Step>& steps, Step step);

    std::deque<Step> undoSteps_;
    std::deque<Step> redoSteps_;
    Step group_;
    int groupDepth_ = 0;
    bool groupCleared_ = false;
};
