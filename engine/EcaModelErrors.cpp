// The error distribution: filtration and verification errors of every model vector.
#include "EcaModel.h"

#include "EngineResult.h"
#include "KernelWeights.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <new>
#include <optional>

int EcaModel::computeErrorDistribution(float p, std::span<const int> excluded, bool withFiltration,
                                       ParallelOptions options)
{
    int unavailableRows = 0;
    return errorDistribution(p, excluded, withFiltration, unavailableRows, &options);
}

int EcaModel::computeErrorDistributionReference(float p, std::span<const int> excluded, bool withFiltration)
{
    int unavailableRows = 0;
    return errorDistribution(p, excluded, withFiltration, unavailableRows, nullptr);
}

int EcaModel::errorDistribution(float p, std::span<const int> excluded, bool withFiltration, int& unavailableRows,
                                const ParallelOptions* fast)
{
    unavailableRows = 0;
    const KernelPlan plan = makePlan(p, false);
    if (!plan.hasInputsAndOutputs())
        return EngineResult::NoInputOrOutput;

    std::optional<ParallelKernel> kernel;
    std::vector<int> evaluated;
    try {
        if (fast) {
            // The usable model vectors whose errors are wanted; excluded ones still act as neighbours.
            for (int i = 0; i < plan.usableCount(); ++i) {
                const auto k = static_cast<std::size_t>(plan.rowPositions[static_cast<std::size_t>(i)]);
                if (k >= excluded.size() || excluded[k] == 0)
                    evaluated.push_back(i);
            }
            kernel.emplace(plan, static_cast<int>(evaluated.size()), *fast);
        }

        // Rows of missing errors to start with: empty and excluded model vectors keep them.
        resetErrorModels();
    } catch (const std::bad_alloc&) {
        clearLocalErrors();
        return EngineResult::OutOfMemory;
    }

    const int result = kernel ? fastErrorRows(plan, *kernel, evaluated, withFiltration, unavailableRows)
                              : referenceErrorRows(plan, excluded, withFiltration, unavailableRows);
    if (result == EngineResult::KernelWidthZero)
        clearLocalErrors();
    return result;
}

void EcaModel::attachErrorModels()
{
    const std::vector<int> outputPositions = indexList(Parameter::Output);
    const std::vector<Parameter*> outputVariables = outputDescriptors();
    std::vector<int> positionMap(static_cast<std::size_t>(variableCount()), 0);
    for (std::size_t l = 0; l < outputPositions.size(); ++l)
        positionMap[static_cast<std::size_t>(outputPositions[l])] = static_cast<int>(l) + 1;
    for (LocalErrorModel* errors : {&verificationErrors_, &filtrationErrors_}) {
        errors->clear();
        errors->attachVariables(outputVariables);
        errors->setPositionMap(positionMap);
    }
}

void EcaModel::resetErrorModels()
{
    attachErrorModels();
    const int outputs = static_cast<int>(indexList(Parameter::Output).size());
    for (LocalErrorModel* errors : {&verificationErrors_, &filtrationErrors_}) {
        errors->vectors().reserve(vectorCount());
        for (int k = 0; k < vectorCount(); ++k)
            errors->appendRow(std::make_unique<ModelVector>(outputs, outputs));
    }
}

void EcaModel::takeErrorRows(EcaModel& from)
{
    // The variables and the map point into this model; the rows are plain values and may move.
    attachErrorModels();
    verificationErrors_.vectors().swap(from.verificationErrors_.vectors());
    filtrationErrors_.vectors().swap(from.filtrationErrors_.vectors());
}

int EcaModel::referenceErrorRows(const KernelPlan& plan, std::span<const int> excluded, bool withFiltration,
                                 int& unavailableRows)
{
    KernelWeights work(plan);
    int result = EngineResult::Success;
    int counter = 0;
    int self = 0;  // position of model vector k among the usable ones
    const int vectors = vectorCount();
    for (int k = 0; k < vectors; ++k) {
        reportProgress(k, vectors, 100.0, counter);
        if (vector(k).isEmpty())
            continue;
        const int current = self++;
        if (static_cast<std::size_t>(k) < excluded.size() && excluded[static_cast<std::size_t>(k)] != 0)
            continue;
        const int code = computeErrorRows(plan, work, current, withFiltration, filtrationErrors_.vector(k),
                                          verificationErrors_.vector(k));
        if (code == EngineResult::KernelWidthZero)
            return code;
        if (code == EngineResult::NotAvailable) {
            result = code;
            ++unavailableRows;
        }
    }
    return result;
}

int EcaModel::fastErrorRows(const KernelPlan& plan, ParallelKernel& kernel, std::span<const int> evaluated,
                            bool withFiltration, int& unavailableRows)
{
    const std::size_t outputs = plan.outputs.size();
    const auto count = static_cast<int>(evaluated.size());
    std::atomic<int> unavailable{0};
    std::atomic<bool> widthZero{false};
    int counter = 0;
    kernel.run(
        count, true, withFiltration,
        [&](int task, int& self) {
            self = evaluated[static_cast<std::size_t>(task)];
            return plan.rows[static_cast<std::size_t>(self)];
        },
        [&](int task, const LaneGroup& group, int lane) {
            const int code = group.codes[lane];
            if (code == LaneWidthZero) {
                widthZero.store(true);
                return false;
            }
            if (code == LaneNoWeight) {
                unavailable.fetch_add(1);
                return true;
            }
            const int self = evaluated[static_cast<std::size_t>(task)];
            const int k = plan.rowPositions[static_cast<std::size_t>(self)];
            float* filtration = filtrationErrors_.vector(k).data();
            float* verification = verificationErrors_.vector(k).data();
            for (std::size_t l = 0; l < outputs; ++l) {
                const int at = kernel.at(static_cast<int>(l), lane);
                if (withFiltration)
                    filtration[l] = group.first[at];
                if (code == LaneDone)
                    verification[l] = group.second[at];
            }
            if (code == LaneNoNeighbour)
                unavailable.fetch_add(1);
            return true;
        },
        [&](int done) {
            if (done > 0)
                reportProgress(done - 1, count, 100.0, counter);
        });
    if (widthZero.load())
        return EngineResult::KernelWidthZero;
    unavailableRows = unavailable.load();
    return unavailableRows > 0 ? EngineResult::NotAvailable : EngineResult::Success;
}

namespace {

// Writes into `row` (one value per output) the kernel average of the outputs of the usable model vectors
// other than `skip` (-1: none), each weighted by float(weight / total), minus the vector's own outputs.
void averageMinusOwn(const KernelPlan& plan, const KernelWeights& work, double total, int skip, const float* own,
                     float* row)
{
    const std::size_t outputs = plan.outputs.size();
    std::fill(row, row + outputs, 0.0f);
    for (int i = 0; i < plan.usableCount(); ++i) {
        if (i == skip)
            continue;
        const double f = KernelWeights::factor(work.weight(i), total);  // float(weight / total)
        const float* m = plan.rows[static_cast<std::size_t>(i)];
        for (std::size_t l = 0; l < outputs; ++l)
            row[l] = KernelWeights::addProduct(row[l], f, m[plan.outputs[l]]);
    }
    for (std::size_t l = 0; l < outputs; ++l)
        row[l] = row[l] - own[plan.outputs[l]];
}

}  // namespace

int EcaModel::computeErrorRows(const KernelPlan& plan, KernelWeights& work, int self, bool withFiltration,
                               ModelVector& filtrationRow, ModelVector& verificationRow) const
{
    const float* own = plan.rows[static_cast<std::size_t>(self)];
    // The vector's own distance 0 takes part, so its weight is exp(0) = 1 and the total is never 0.
    const int code = work.compute(own);
    if (code != EngineResult::Success)
        return code;

    // Filtration: the prediction of the vector with itself among the neighbours.
    if (withFiltration)
        averageMinusOwn(plan, work, work.total(), -1, own, filtrationRow.data());

    // Verification: the prediction without the vector, with the same kernel width. The weights of the
    // others are summed on their own rather than taken as total - 1, which cancels to nothing or to
    // rounding noise when they are tiny beside the vector's own weight of 1.
    double others = 0;
    for (int i = 0; i < plan.usableCount(); ++i)
        if (i != self)
            others = KernelWeights::addWeight(others, work.weight(i));
    if (others == 0)
        return EngineResult::NotAvailable;
    averageMinusOwn(plan, work, others, self, own, verificationRow.data());
    return EngineResult::Success;
}
