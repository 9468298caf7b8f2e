#include "NNPredictBase.h"

#include "EcaModel.h"
#include "EngineResult.h"
#include "KernelWeights.h"
#include "MissingValue.h"

NNPredictBase::NNPredictBase(EcaModel* model) : model_(model) {}

void NNPredictBase::clearAll()
{
    vectors_.flush();
    normalized_ = 0;
    loadError_ = 0;
}

void NNPredictBase::insertRow(int position, std::unique_ptr<PredictVector> row)
{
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

int NNPredictBase::runPrediction(float p)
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
        model_->reportProgress(r, rows, 100.0, counter);
        PredictVector& row = vectors_[r];
        if (row.hasNoInputValue(plan.inputs))
            continue;
        const int code = model_->predictVector(plan, work, row.data(), row.filtrationErrors().data(),
                                               row.verificationErrors().data());
        if (code == EngineResult::KernelWidthZero)
            return code;
        if (code == EngineResult::NotAvailable)
            result = code;
    }
    return result;
}
