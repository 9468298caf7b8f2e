/*
 * Keeps undo and redo steps in two deques and moves one entry between them at a time. An entry
 * carries the number of the state it leads to, so after steps 1, 2 and 3 an undo makes state() 2
 * and a redo makes it 3 again.
 */
#include "UndoStack.h"

#include <utility>

void UndoStack::record(DocumentEdit edit)
{
    if (groupDepth_ > 0) {
        if (!groupCleared_)
            group_.push_back(std::move(edit));
        return;
    }
    Step step;
    step.push_back(std::move(edit));
    pushNew(std::move(step));
}

void UndoStack::beginGroup()
{
    if (groupDepth_++ == 0) {
        group_.clear();
        groupCleared_ = false;
    }
}

void UndoStack::endGroup()
{
    // An end without a begin is ignored, and an inner end only lowers the depth, so nested groups
    // become one step.
    if (groupDepth_ == 0 || --groupDepth_ > 0)
        return;
    if (!groupCleared_ && !group_.empty())
        pushNew(std::move(group_));
    group_.clear();
}

void UndoStack::clear()
{
    undoSteps_.clear();
    redoSteps_.clear();
    group_.clear();
    // Inside a group the flag stays set until the next outermost beginGroup(), and record() drops
    // edits meanwhile.
    groupCleared_ = groupDepth_ > 0;
    base_ = ++lastState_;
}

bool UndoStack::undo(const std::function<Step(Step)>& apply)
{
    return move(undoSteps_, redoSteps_, apply);
}

bool UndoStack::redo(const std::function<Step(Step)>& apply)
{
    return move(redoSteps_, undoSteps_, apply);
}

void UndoStack::pushNew(Step step)
{
    if (step.empty())
        return;
    redoSteps_.clear();
    push(undoSteps_, {std::move(step), ++lastState_});
}

bool UndoStack::move(std::deque<Entry>& from, std::deque<Entry>& to, const std::function<Step(Step)>& apply)
{
    if (from.empty())
        return false;
    Entry entry = std::move(from.back());
    from.pop_back();
    // An undone step is redone into the state it left, and the other way round.
    entry.edits = apply(std::move(entry.edits));
    push(to, std::move(entry));
    return true;
}

void UndoStack::push(std::deque<Entry>& entries, Entry entry)
{
    // A step for which `apply` answers no edits is not kept.
    if (entry.edits.empty())
        return;
    entries.push_back(std::move(entry));
    // With steps 1 to 101, step 1 is dropped and base_ becomes 1, the state before step 2.
    while (entries.size() > MaxSteps) {
        // The oldest undo step goes: the history now starts from the state it led to.
        if (&entries == &undoSteps_)
            base_ = entries.front().after;
        entries.pop_front();
    }
}
