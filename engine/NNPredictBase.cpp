/*
 * Holds the rows to be predicted and fills their output columns from the model, either row by row
 * or in lane groups on several threads. Both runs take a plan from the model, skip rows without an
 * input value and reset the error rows when the plan has local errors. The sequential run writes
 * straight into each row, while the parallel one buffers its results and copies them back in row
 * order on the calling thread.
 */
#include "NNPredictBase.h"

#include "EcaModel.h"
#include "EngineResult.h"
#include "KernelWeights.h"
#include "MissingValue.h"

#include <algorithm>
#include <new>
#include <optional>

NNPredictBase::NNPredictBase(EcaModel* model) : model_(model) {}

void NNPredictBase::clearAll()
{
    vectors_.flush();
    normalized_ = 0;
    loadError_ = 0;
}

void NNPredictBase::insertRow(int position, std::unique_ptr<PredictVector> row)
{
    // The table may throw while it grows, so `row` keeps ownership until the pointer is stored;
    // releasing it first would leak the row.
    vectors_.insert(position - 1, row.get());
    row.release();
}

void NNPredictBase::appendRow(std::unique_ptr<PredictVector> row)
{
    vectors_.append(row.get());
    row.release();
}

std::unique_ptr<PredictVector> NNPredictBase::detachRow(int position)
{
    // Table::remove counts from 1 too, so nothing is subtracted; a position outside the table
    // gives an empty pointer.
    return std::unique_ptr<PredictVector>(vectors_.remove(position));
}

void NNPredictBase::deleteRow(int position)
{
    detachRow(position);
}

void NNPredictBase::insertColumn(int position)
{
    clearErrorRows();
    for (PredictVector* row : vectors_)
        row->insert(position - 1, MISSING_VALUE);
}

void NNPredictBase::appendColumn()
{
    clearErrorRows();
    for (PredictVector* row : vectors_)
        row->append(MISSING_VALUE);
}

void NNPredictBase::deleteColumn(int position)
{
    clearErrorRows();
    for (PredictVector* row : vectors_)
        row->remove(position - 1);
}

void NNPredictBase::normalizeVector(PredictVector& vector) const
{
    model_->normalizePredictVector(vector);
}

void NNPredictBase::denormalizeVector(PredictVector& vector) const
{
    model_->denormalizePredictVector(vector);
}

void NNPredictBase::normalizeAll()
{
    normalized_ = 1;
    for (PredictVector* row : vectors_)
        normalizeVector(*row);
}

void NNPredictBase::denormalizeAll()
{
    for (PredictVector* row : vectors_)
        denormalizeVector(*row);
    normalized_ = 0;
}

void NNPredictBase::prepareErrorRows(int outputs)
{
    for (PredictVector* row : vectors_)
        row->prepareErrorRows(outputs);
}

void NNPredictBase::clearErrorRows()
{
    for (PredictVector* row : vectors_)
        row->clearErrorRows();
}

void NNPredictBase::setColumnToMissing(int position)
{
    for (PredictVector* row : vectors_)
        (*row)[position - 1] = MISSING_VALUE;
}

void NNPredictBase::clearOutputs()
{
    // The listed positions are 0-based but setColumnToMissing counts from 1: position 4 is passed
    // as 5 and reaches slot 4.
    for (int position : model_->indexList(Parameter::Output))
        setColumnToMissing(position + 1);
}

bool NNPredictBase::withoutInputValues(std::span<const int> inputPositions) const
{
    for (const PredictVector* row : vectors_)
        if (!row->hasNoInputValue(inputPositions))
            return false;
    return true;
}

int NNPredictBase::runPredictionReference(float p)
{
    const KernelPlan plan = model_->makePlan(p, model_->localErrorsAvailable());
    if (!plan.hasInputsAndOutputs())
        return EngineResult::NoInputOrOutput;
    KernelWeights work(plan);
    if (plan.localErrors)
        prepareErrorRows(static_cast<int>(plan.outputs.size()));

    // Rows do not depend on each other: only the order of the progress reports and the stop at a zero
    // kernel width tie them to this sequence.
    int result = EngineResult::Success;
    int counter = 0;
    const int rows = rowCount();
    for (int r = 0; r < rows; ++r) {
        // Reported before the input test, so skipped rows count towards the progress too.
        model_->reportProgress(r, rows, 100.0, counter);
        PredictVector& row = vectors_[r];
        if (row.hasNoInputValue(plan.inputs))
            continue;
        const int code = model_->predictVector(plan, work, row.data(), row.filtrationErrors().data(),
                                               row.verificationErrors().data());
        if (code == EngineResult::KernelWidthZero)
            return code;
        // Remembered while the run goes on; a later row that succeeds does not reset it.
        if (code == EngineResult::NotAvailable)
            result = code;
    }
    return result;
}

int NNPredictBase::runPrediction(float p, ParallelOptions options)
{
    const KernelPlan plan = model_->makePlan(p, model_->localErrorsAvailable());
    if (!plan.hasInputsAndOutputs())
        return EngineResult::NoInputOrOutput;
    const auto outputs = plan.outputs.size();
    // Per case its outputs and, with local errors, its two estimates, until the run is over: a run that
    // stops at a kernel width of 0 must leave that row and those after it as they were.
    const std::size_t stride = plan.localErrors ? 3 * outputs : outputs;
    std::optional<ParallelKernel> kernel;
    std::vector<int> cases;
    std::vector<int> codes;
    std::vector<float> results;
    // prepareErrorRows comes last because it is the only step here that changes rows: a failed
    // allocation before it leaves them untouched.
    try {
        for (int r = 0; r < rowCount(); ++r)
            if (!vectors_[r].hasNoInputValue(plan.inputs))
                cases.push_back(r);
        kernel.emplace(plan, static_cast<int>(cases.size()), options);
        // Tasks that never start after a stop keep this code. Groups start in increasing order and
        // started ones finish, so the first LaneWidthZero in task order is a computed one, not a
        // leftover.
        codes.assign(cases.size(), LaneWidthZero);
        results.resize(cases.size() * stride);
        if (plan.localErrors)
            prepareErrorRows(static_cast<int>(outputs));
    } catch (const std::bad_alloc&) {
        return EngineResult::OutOfMemory;
    }

    const int rows = rowCount();
    // Skipped rows count as done from the start: with 100 rows, 20 of them skipped, 32 finished
    // tasks report row 51.
    const int skipped = rows - static_cast<int>(cases.size());
    int counter = 0;
    kernel->run(
        static_cast<int>(cases.size()), false, false,
        [&](int task, int&) -> const float* { return vectors_[cases[static_cast<std::size_t>(task)]].data(); },
        [&](int task, const LaneGroup& group, int lane) {
            // Runs on any thread without a lock, since each task writes only its own code and its
            // own stretch of `results`.
            const int code = group.codes[lane];
            codes[static_cast<std::size_t>(task)] = code;
            // With two outputs and local errors the stride is 6: task 1 keeps its outputs at 6 and
            // 7, the filtration estimates at 8 and 9, the verification estimates at 10 and 11.
            float* result = results.data() + static_cast<std::size_t>(task) * stride;
            for (std::size_t l = 0; l < outputs; ++l) {
                const int at = kernel->at(static_cast<int>(l), lane);
                result[l] = group.first[at];
                if (plan.localErrors) {
                    result[outputs + l] = group.second[at];
                    result[2 * outputs + l] = group.third[at];
                }
            }
            return code != LaneWidthZero;
        },
        [&](int done) {
            if (skipped + done > 0)
                model_->reportProgress(skipped + done - 1, rows, 100.0, counter);
        });

    int outcome = EngineResult::Success;
    for (std::size_t task = 0; task < cases.size(); ++task) {
        const int code = codes[task];
        // Results of later tasks may already be buffered; returning here drops them.
        if (code == LaneWidthZero)
            return EngineResult::KernelWidthZero;
        PredictVector& row = vectors_[cases[task]];
        const bool available = code == LaneDone;
        if (!available)
            outcome = EngineResult::NotAvailable;
        const float* result = results.data() + task * stride;
        for (std::size_t l = 0; l < outputs; ++l) {
            // Outputs go to their variable's position, errors to their place in output order: with
            // outputs at positions 4 and 6, `l` = 1 means slot 6 here and slot 1 in the error
            // rows.
            row[plan.outputs[l]] = available ? result[l] : MISSING_VALUE;
            if (plan.localErrors) {
                row.filtrationErrors()[static_cast<int>(l)] = available ? result[outputs + l] : MISSING_VALUE;
                row.verificationErrors()[static_cast<int>(l)] = available ? result[2 * outputs + l] : MISSING_VALUE;
            }
        }
    }
    return outcome;
}
