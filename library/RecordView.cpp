/*
 * Checks a caller's record and turns it into what the engine computes with: a KernelPlan listing
 * the record's own rows, or an EcaModel filled with copied values. Pointers must be checked before
 * values are read, so the value scans and engineModel count on checkArrays having passed, while
 * makePlan calls it itself.
 */
#include "RecordView.h"

#include "engine/EcaModel.h"
#include "engine/MissingValue.h"

#include <algorithm>
#include <cmath>

namespace {

bool finiteOrMissing(float value)
{
    return std::isfinite(value) || isMissing(value);
}

}  // namespace

int RecordView::checkArrays() const
{
    if (model_.nMV < 0 || model_.nVar < 0)
        return OV_E_BAD_RECORD;
    if (model_.nVar > 0 && (!model_.discrete || !model_.n1 || !model_.n2))
        return OV_E_BAD_RECORD;
    if (model_.nMV > 0 && !model_.data)
        return OV_E_BAD_RECORD;
    // With no variables no row is ever read, so null rows pass.
    if (model_.nVar > 0)
        for (int i = 0; i < model_.nMV; ++i)
            if (!model_.data[i])
                return OV_E_BAD_RECORD;
    return OV_OK;
}

int RecordView::checkOffsetsAndScales() const
{
    for (std::size_t j = 0; j < variables(); ++j)
        if (!std::isfinite(model_.n1[j]) || !std::isfinite(model_.n2[j]))
            return OV_E_NOT_FINITE;
    return OV_OK;
}

int RecordView::checkForComputation() const
{
    if (const int code = checkArrays(); code != OV_OK)
        return code;
    if (const int code = checkOffsetsAndScales(); code != OV_OK)
        return code;
    return hasFiniteValues() ? OV_OK : OV_E_NOT_FINITE;
}

bool RecordView::hasFiniteValues() const
{
    for (int i = 0; i < model_.nMV; ++i)
        if (!std::all_of(model_.data[i], model_.data[i] + variables(), finiteOrMissing))
            return false;
    return true;
}

bool RecordView::isEmpty(const float* row) const
{
    // With no variables this holds for every row, since all_of over nothing is true.
    return std::all_of(row, row + variables(), isMissing);
}

bool RecordView::hasEmptyModelVector() const
{
    for (int i = 0; i < model_.nMV; ++i)
        if (isEmpty(model_.data[i]))
            return true;
    return false;
}

int RecordView::penaltyMethod(int method)
{
    // An unknown number falls back to Static instead of failing.
    return method == EcaModel::Dynamic || method == EcaModel::NearestNeighbour ? method : EcaModel::Static;
}

int RecordView::makePlan(float p, int method, KernelPlan& plan) const
{
    if (const int code = checkArrays(); code != OV_OK)
        return code;
    if (const int code = checkOffsetsAndScales(); code != OV_OK)
        return code;
    // Drops whatever an earlier use left in the plan; when a check above fails, the plan stays
    // untouched. The data values are not scanned here, unlike in checkForComputation.
    plan = KernelPlan();
    plan.penalty = p;
    plan.penaltyMethod = penaltyMethod(method);
    // Inputs come first: with nVar 5 and ni 3, columns 0, 1, 2 are inputs and 3, 4 outputs. The
    // discrete flags run parallel to the inputs only.
    for (int j = 0; j < model_.nVar; ++j) {
        if (j < model_.ni) {
            plan.inputs.push_back(j);
            plan.discrete.push_back(model_.discrete[j] != 0 ? 1 : 0);
        } else {
            plan.outputs.push_back(j);
        }
    }
    plan.rows.reserve(static_cast<std::size_t>(model_.nMV));
    plan.rowPositions.reserve(static_cast<std::size_t>(model_.nMV));
    for (int i = 0; i < model_.nMV; ++i) {
        const float* row = model_.data[i];
        // Skipping empty rows shifts the numbering: if row 1 of four is empty, rowPositions holds
        // 0, 2, 3, which leads from a plan row back to its record row.
        if (!isEmpty(row)) {
            plan.rows.push_back(row);
            plan.rowPositions.push_back(i);
        }
    }
    return OV_OK;
}

std::unique_ptr<EcaModel> RecordView::engineModel(int method) const
{
    auto model = std::make_unique<EcaModel>();
    for (int j = 0; j < model_.nVar; ++j) {
        auto variable = std::make_unique<Parameter>(std::string(), j < model_.ni ? Parameter::Input : Parameter::Output,
                                                    0.0f, 0.0f);
        variable->discrete = model_.discrete[j] != 0 ? 1 : 0;
        model->appendVariable(variable.release());
    }
    model->vectors().reserve(model_.nMV);
    const std::size_t width = variables();
    // Empty rows are appended too, unlike in makePlan, so the order and number of rows match the
    // record.
    for (int i = 0; i < model_.nMV; ++i) {
        auto row = std::make_unique<ModelVector>(model_.nVar);
        std::copy(model_.data[i], model_.data[i] + width, row->data());
        model->appendRow(std::move(row));
    }
    model->setPenaltyMethod(penaltyMethod(method));
    return model;
}
