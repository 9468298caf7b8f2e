// Normalization of the model and kernel prediction, by the program's engine over the caller's
// record: the same statistics, transforms, distances, kernel widths, weights and sums, so the same
// numbers to the last bit.
#include "orvexdll.h"

#include "LibraryCall.h"
#include "RecordView.h"

#include "engine/EcaModel.h"
#include "engine/EngineResult.h"
#include "engine/KernelWeights.h"
#include "engine/ParallelKernel.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace {

// A case can be predicted only from inputs that are numbers: one that is not gives distances that
// are none, and the engine would answer such outputs as a prediction.
bool hasFiniteInputs(const float* values, int inputs)
{
    for (int j = 0; j < inputs; ++j)
        if (!std::isfinite(values[j]))
            return false;
    return true;
}

// Outputs that are no finite numbers come from values of the model that are none (the engine answers
// them all the same): no prediction, as the library always answered a weight total that was no number.
bool isPrediction(float output)
{
    return std::isfinite(output);
}

// The checks that ovPrediction has always made, in the order it made them.
int checkPrediction(const ovModel* model, float p)
{
    if (!model)
        return OV_E_NULL_MODEL;
    if (!RecordView(*model).hasInputAndOutput())
        return OV_E_NO_INPUT_OR_OUTPUT;
    if (!isPenalty(p))
        return OV_E_PENALTY;
    return OV_OK;
}

// Runs `body(record, plan)` with the plan of a prediction over the record, once the record passed
// the checks of makePlan(), and answers its code.
template <class Body>
int withPlan(const ovModel& model, float p, int method, Body&& body)
{
    const RecordView record(model);
    return guarded([&] {
        KernelPlan plan;
        if (const int code = record.makePlan(p, method, plan); code != OV_OK)
            return code;
        return body(record, plan);
    });
}

}  // namespace

int ovNormalize(ovModel* model, int mode)
{
    if (!model)
        return OV_E_NULL_MODEL;
    const RecordView record(*model);
    if (!record.hasInputAndOutput())
        return OV_E_NO_INPUT_OR_OUTPUT;
    return guarded([&] {
        if (const int code = record.checkArrays(); code != OV_OK)
            return code;
        // The program leaves such a model vector out; the library has always refused it.
        if (record.hasEmptyModelVector())
            return OV_E_EMPTY_MODEL_VECTOR;
        // A value that is no number does not spoil the statistics (it is not the maximum, and never
        // the minimum for long), but it stays one after the normalization, and so would every
        // prediction.
        if (!record.hasFiniteValues())
            return OV_E_NOT_FINITE;
        // The engine normalizes a copy: the record changes only once everything succeeded.
        const std::unique_ptr<EcaModel> engine = record.engineModel(0);
        engine->setNormalizationMethod(mode == 1 ? Model::Statistical : Model::Regular);
        switch (engine->normalizeAndLock()) {
        case 0:
            break;
        case Model::NoModelVector:  // no model vector: no variable has two values
        case Model::TooFewValues:
            return OV_E_TOO_FEW_VALUES;
        case Model::ZeroScale:
            return OV_E_ZERO_SCALE;
        default:  // Model::NotFinite
            return OV_E_NOT_FINITE;
        }
        const std::size_t width = record.variables();
        for (std::size_t j = 0; j < width; ++j) {
            const Parameter& variable = engine->variable(static_cast<int>(j));
            if (!std::isfinite(variable.offset) || !std::isfinite(variable.scale))
                return OV_E_NOT_FINITE;
        }
        for (std::size_t j = 0; j < width; ++j) {
            model->n1[j] = engine->variable(static_cast<int>(j)).offset;
            model->n2[j] = engine->variable(static_cast<int>(j)).scale;
        }
        for (int i = 0; i < model->nMV; ++i) {
            const float* normalized = engine->vector(i).data();
            std::copy(normalized, normalized + width, model->data[i]);
        }
        return OV_OK;
    });
}

int ovDenormalize(ovModel* model)
{
    if (!model)
        return OV_E_NULL_MODEL;
    const RecordView record(*model);
    if (const int code = record.checkArrays(); code != OV_OK)
        return code;
    const std::size_t width = record.variables();
    for (std::size_t j = 0; j < width; ++j)
        if (!std::isfinite(model->n1[j]) || !std::isfinite(model->n2[j]))
            return OV_E_NOT_FINITE;
    for (int i = 0; i < model->nMV; ++i)
        for (std::size_t j = 0; j < width; ++j)
            model->data[i][j] = record.denormalized(j, model->data[i][j]);
    return OV_OK;
}

int ovPrediction(const ovModel* model, ovVector vector, float p, int method)
{
    if (const int code = checkPrediction(model, p); code != OV_OK)
        return code;
    if (!vector)
        return OV_E_NULL_ARGUMENT;
    return withPlan(*model, p, method, [&](const RecordView& record, const KernelPlan& plan) {
        KernelWeights work(plan);
        const std::size_t width = record.variables();
        const auto inputs = static_cast<std::size_t>(model->ni);
        std::vector<float> x(width);
        for (std::size_t j = 0; j < width; ++j)
            x[j] = record.normalized(j, vector[j]);
        bool predicted = hasFiniteInputs(vector, model->ni) &&
                         EcaModel::predictVector(plan, work, x.data(), nullptr, nullptr) == EngineResult::Success;
        for (std::size_t j = inputs; predicted && j < width; ++j)
            predicted = isPrediction(x[j] = record.denormalized(j, x[j]));
        std::copy(x.begin() + static_cast<std::ptrdiff_t>(inputs), x.end(), vector + inputs);
        if (!predicted)
            std::fill(vector + inputs, vector + width, MISSING_VALUE);
        return predicted ? OV_OK : OV_E_NOT_PREDICTABLE;
    });
}

int ovPredictMany(const ovModel* model, float* cases, int count, float p, int method, int threads, int* codes)
{
    if (const int code = checkPrediction(model, p); code != OV_OK)
        return code;
    if (count < 0 || !isThreadCount(threads))
        return OV_E_ARGUMENT;
    if (count == 0)
        return OV_OK;
    if (!cases)
        return OV_E_NULL_ARGUMENT;
    return withPlan(*model, p, method, [&](const RecordView& record, const KernelPlan& plan) {
        const std::size_t width = record.variables();
        const auto inputs = static_cast<std::size_t>(model->ni);
        const auto outputs = static_cast<std::size_t>(record.outputCount());
        // The normalized inputs of the cases that can be predicted, one after the other; the engine
        // reads each case's inputs at positions 0 to ni - 1, where the record keeps them.
        std::vector<std::size_t> predictable;
        std::vector<float> normalizedInputs;
        predictable.reserve(static_cast<std::size_t>(count));
        for (std::size_t k = 0; k < static_cast<std::size_t>(count); ++k) {
            const float* values = cases + k * width;
            if (!hasFiniteInputs(values, model->ni))
                continue;
            predictable.push_back(k);
            for (std::size_t j = 0; j < inputs; ++j)
                normalizedInputs.push_back(record.normalized(j, values[j]));
        }
        // Per case: the outputs in the caller's units, and whether they are a prediction. Written to
        // the caller's cases only once the run is over.
        std::vector<float> results(predictable.size() * outputs);
        std::vector<unsigned char> done(static_cast<std::size_t>(count), 0);
        if (!predictable.empty()) {
            ParallelKernel kernel(plan, static_cast<int>(predictable.size()), ParallelOptions{threads, nullptr});
            kernel.run(
                static_cast<int>(predictable.size()), false, false,
                [&](int task, int&) { return normalizedInputs.data() + static_cast<std::size_t>(task) * inputs; },
                [&](int task, const LaneGroup& group, int lane) {
                    if (group.codes[lane] != LaneDone)
                        return true;
                    float* result = results.data() + static_cast<std::size_t>(task) * outputs;
                    bool predicted = true;
                    for (std::size_t l = 0; predicted && l < outputs; ++l)
                        predicted = isPrediction(result[l] = record.denormalized(
                                                     inputs + l, group.first[kernel.at(static_cast<int>(l), lane)]));
                    done[predictable[static_cast<std::size_t>(task)]] = predicted ? 1 : 0;
                    return true;
                },
                [](int) {});
        }
        // Every case gets what ovPrediction gives it.
        int result = OV_OK;
        for (std::size_t task = 0; task < predictable.size(); ++task) {
            const std::size_t k = predictable[task];
            if (done[k])
                std::copy_n(results.data() + task * outputs, outputs, cases + k * width + inputs);
        }
        for (std::size_t k = 0; k < static_cast<std::size_t>(count); ++k) {
            if (!done[k]) {
                result = OV_E_NOT_PREDICTABLE;
                std::fill_n(cases + k * width + inputs, outputs, MISSING_VALUE);
            }
            if (codes)
                codes[k] = done[k] ? OV_OK : OV_E_NOT_PREDICTABLE;
        }
        return result;
    });
}
