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
    redoSteps_.clear();
    push(undoSteps_, std::move(step));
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
    if (groupDepth_ == 0 || --groupDepth_ > 0)
        return;
    if (!groupCleared_ && !group_.empty()) {
        redoSteps_.clear();
        push(undoSteps_, std::move(group_));
    }
    group_.clear();
}

void UndoStack::clear()
{
    undoSteps_.clear();
    redoSteps_.clear();
    group_.clear();
    groupCleared_ = groupDepth_ > 0;
}

std::optional<UndoStack::Step> UndoStack::takeUndo()
{
    if (undoSteps_.empty())
        return std::nullopt;
    Step step = std::move(undoSteps_.back());
    undoSteps_.pop_back();
    return step;
}

std::optional<UndoStack::Step> UndoStack::takeRedo()
{
    if (redoSteps_.empty())
        return std::nullopt;
    Step step = std::move(redoSteps_.back());
    redoSteps_.pop_back();
    return step;
}

void UndoStack::pushRedo(Step step)
{
    push(redoSteps_, std::move(step));
}

void UndoStack::pushUndo(Step step)
{
    push(undoSteps_, std::move(step));
}

void UndoStack::push(std::deque<Step>& steps, Step step)
{
    if (step.empty())
        return;
    steps.push_back(std::move(step));
    while (steps.size() > MaxSteps)
        steps.pop_front();
}
