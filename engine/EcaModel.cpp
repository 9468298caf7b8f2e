/*
 * Adds two error models, filtration and verification, to the base model and runs kernel
 * predictions over its rows. makePlan() gathers settings, positions and row pointers once, and
 * predictVector() then uses that plan to form weighted sums of the model's outputs and, if wanted,
 * of their errors. The plan holds raw pointers into the model and error rows, so these must stay
 * unchanged while it is in use. The errors are laid out by output, which is why changes to the
 * variable list discard them first.
 */
#include "EcaModel.h"

#include "EngineResult.h"
#include "KernelWeights.h"
#include "MissingValue.h"

#include <cfloat>
#include <cmath>

EcaModel::EcaModel() = default;

void EcaModel::clear()
{
    verificationErrors_.clear();
    filtrationErrors_.clear();
    Model::clear();
}

void EcaModel::insertVariable(int position, Parameter* descriptor)
{
    clearLocalErrors();
    Model::insertVariable(position, descriptor);
}

void EcaModel::appendVariable(Parameter* descriptor)
{
    clearLocalErrors();
    Model::appendVariable(descriptor);
}

void EcaModel::deleteVariable(int position)
{
    clearLocalErrors();
    Model::deleteVariable(position);
}

void EcaModel::normalizePredictVector(PredictVector& vector) const
{
    normalizeVector(vector);
}

void EcaModel::denormalizePredictVector(PredictVector& vector) const
{
    denormalizeVector(vector);
    // The error estimates are converted by their own error models, and only when the vector
    // carries them.
    if (vector.hasErrorRows()) {
        filtrationErrors_.denormalizeVector(vector.filtrationErrors());
        verificationErrors_.denormalizeVector(vector.verificationErrors());
    }
}

// makePlan() converts the coefficient to float, so it must still be positive there: 1e-60 is above
// 0 as a double but 0 as a float and is refused. A NaN fails the first comparison.
bool EcaModel::isPenaltyCoefficient(double coefficient)
{
    // Tested before the conversion, which is undefined beyond the float range; the float of a tiny
    // double is 0.
    return coefficient > 0 && coefficient <= FLT_MAX && static_cast<float>(coefficient) > 0;
}

void EcaModel::clearLocalErrors()
{
    verificationErrors_.clear();
    filtrationErrors_.clear();
    localErrorSwitch_ = 0;
}

std::vector<Parameter*> EcaModel::outputDescriptors() const
{
    std::vector<Parameter*> outputs;
    for (Parameter* descriptor : variables())
        if (descriptor->status == Parameter::Output)
            outputs.push_back(descriptor);
    return outputs;
}

void EcaModel::attachOutputsToErrorModels()
{
    // Both error models get the same list, so a column number means the same output in either.
    const std::vector<Parameter*> outputs = outputDescriptors();
    verificationErrors_.attachVariables(outputs);
    filtrationErrors_.attachVariables(outputs);
}

bool EcaModel::localErrorsAvailable() const
{
    // Asks only whether both error models have variables and rows; whether these line up with the
    // model is for errorModelsMatch() to tell.
    for (const LocalErrorModel* errors : {&verificationErrors_, &filtrationErrors_})
        if (errors->variableCount() == 0 || errors->vectorCount() == 0)
            return false;
    return true;
}

namespace {

// One row per model vector, each holding at least one error per output.
bool errorsMatch(const LocalErrorModel& errors, int vectors, int outputs)
{
    if (errors.variableCount() != outputs || errors.vectorCount() != vectors)
        return false;
    // The counts say nothing about the length of a single row, and predictVector() reads one error
    // per output through a raw pointer. Longer rows do no harm.
    for (const ModelVector* row : errors.vectors())
        if (row->length() < outputs)
            return false;
    return true;
}

}  // namespace

bool EcaModel::errorModelsMatch() const
{
    const int outputs = static_cast<int>(indexList(Parameter::Output).size());
    return errorsMatch(filtrationErrors_, vectorCount(), outputs) &&
           errorsMatch(verificationErrors_, vectorCount(), outputs);
}

KernelPlan EcaModel::makePlan(float p, bool withLocalErrors) const
{
    KernelPlan plan;
    // A `p` of 0 stands for the model's own penalty coefficient.
    plan.penalty = p != 0 ? p : static_cast<float>(penaltyCoefficient_);
    plan.penaltyMethod = penaltyMethod_;
    plan.inputs = indexList(Parameter::Input);
    plan.outputs = indexList(Parameter::Output);
    // One flag per input, in the order of plan.inputs.
    for (int position : plan.inputs)
        plan.discrete.push_back(variable(position).isDiscrete() ? 1 : 0);

    // The run must not read past an error row.
    plan.localErrors = withLocalErrors && errorModelsMatch();
    plan.unsignedErrors = localErrorSignMode_ == Unsigned;
    // Empty model vectors are left out, so plan indexes differ from model positions: when row 1 of
    // 3 is empty, rowPositions holds 0 and 2. The error pointers are added in the same pass, which
    // keeps entry i of each list on the same model vector.
    for (int r = 0; r < vectorCount(); ++r) {
        const ModelVector& row = vector(r);
        if (row.isEmpty())
            continue;
        plan.rows.push_back(row.data());
        plan.rowPositions.push_back(r);
        if (plan.localErrors) {
            plan.filtrationErrors.push_back(filtrationErrors_.vector(r).data());
            plan.verificationErrors.push_back(verificationErrors_.vector(r).data());
        }
    }
    return plan;
}

int EcaModel::predictVector(const KernelPlan& plan, KernelWeights& work, float* x, float* filtrationEstimate,
                            float* verificationEstimate)
{
    // The weights must be computed first, since the result decides how the outputs are filled.
    // With KernelWidthZero the function returns before it writes an output or an estimate.
    const int result = work.compute(x);
    if (result == EngineResult::KernelWidthZero)
        return result;

    const bool withErrors = plan.localErrors;
    const std::size_t outputs = plan.outputs.size();
    // The outputs are sums built up in place, so whatever x held there must be replaced by 0
    // first. When no prediction is available the same loops mark outputs and estimates as missing
    // instead.
    const float start = result == EngineResult::NotAvailable ? MISSING_VALUE : 0.0f;
    for (int position : plan.outputs)
        x[position] = start;
    if (withErrors)
        for (std::size_t l = 0; l < outputs; ++l)
            filtrationEstimate[l] = verificationEstimate[l] = start;
    if (result == EngineResult::NotAvailable)
        return result;

    const double total = work.total();
    for (int i = 0; i < plan.usableCount(); ++i) {
        // Weights 3 and 1 have the total 4 and give the factors 0.75 and 0.25; model values 10 and
        // 20 then add up to 7.5 + 5 = 12.5.
        const double f = KernelWeights::factor(work.weight(i), total);  // float(weight / total)
        const float* m = plan.rows[static_cast<std::size_t>(i)];
        for (int position : plan.outputs)
            x[position] = KernelWeights::addProduct(x[position], f, m[position]);
        if (!withErrors)
            continue;
        // A missing error of a usable model vector takes part with its numeric value, practically 0.
        const float* filtration = plan.filtrationErrors[static_cast<std::size_t>(i)];
        const float* verification = plan.verificationErrors[static_cast<std::size_t>(i)];
        for (std::size_t l = 0; l < outputs; ++l) {
            // Unsigned errors are averaged by size, so that opposite signs do not cancel: -2 and 2
            // with equal weights give 2, with their signs 0.
            const float fe = plan.unsignedErrors ? std::fabs(filtration[l]) : filtration[l];
            const float ve = plan.unsignedErrors ? std::fabs(verification[l]) : verification[l];
            filtrationEstimate[l] = KernelWeights::addProduct(filtrationEstimate[l], f, fe);
            verificationEstimate[l] = KernelWeights::addProduct(verificationEstimate[l], f, ve);
        }
    }
    return EngineResult::Success;
}
