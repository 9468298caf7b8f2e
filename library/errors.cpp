// The error distribution of a model and the penalty search, by the program's engine on a copy of the
// caller's record.
#include "orvexdll.h"

#include "LibraryCall.h"
#include "RecordView.h"

#include "engine/EcaModel.h"
#include "engine/EngineResult.h"
#include "engine/PenaltySearchReport.h"

#include <random>
#include <vector>

namespace {

// The ranges of the program's penalty optimization dialog. Beyond them a search could only lose
// itself: with a precision far below the spacing of doubles at the bounds the interval never gets
// that short.
constexpr double LowestBound = 0.00001;
constexpr double HighestBound = 1000;
constexpr double FinestPrecision = 0.000001;
constexpr double CoarsestPrecision = 1;

bool within(double value, double lowest, double highest)
{
    return value >= lowest && value <= highest;
}

// The checks shared by both exports, after their own ones on the arguments.
int checkModel(const ovModel* model)
{
    if (!model)
        return OV_E_NULL_MODEL;
    if (!RecordView(*model).hasInputAndOutput())
        return OV_E_NO_INPUT_OR_OUTPUT;
    return OV_OK;
}

// Writes an error model's rows (one per model vector, one error per output) and its RMS errors (per
// output, then over all); after a failed computation the error model is empty: every error missing,
// every RMS -1.
void writeErrors(const LocalErrorModel& errors, int vectors, int outputs, float* values, double* rms)
{
    const bool computed = errors.vectorCount() == vectors && errors.variableCount() == outputs;
    if (values)
        for (int i = 0; i < vectors; ++i)
            for (int l = 0; l < outputs; ++l)
                values[static_cast<std::size_t>(i) * static_cast<std::size_t>(outputs) + static_cast<std::size_t>(l)] =
                    computed ? errors.vector(i)[l] : MISSING_VALUE;
    if (rms) {
        for (int l = 0; l < outputs; ++l)
            rms[l] = computed ? errors.outputRms(l + 1) : -1.0;
        rms[outputs] = computed ? errors.totalRms() : -1.0;
    }
}

// Runs `body(record, engine)` with a copy of the record as the engine's model, once the record
// passed the checks of a computation, and answers its code.
template <class Body>
int withEngineModel(const ovModel& model, int method, Body&& body)
{
    const RecordView record(model);
    return guarded([&] {
        if (const int code = record.checkForComputation(); code != OV_OK)
            return code;
        return body(record, *record.engineModel(method));
    });
}

}  // namespace

int ovErrorDistribution(const ovModel* model, float p, int method, int threads, float* filtrationErrors,
                        float* verificationErrors, double* filtrationRms, double* verificationRms)
{
    if (const int code = checkModel(model); code != OV_OK)
        return code;
    if (!isPenalty(p))
        return OV_E_PENALTY;
    if (!isThreadCount(threads))
        return OV_E_ARGUMENT;
    return withEngineModel(*model, method, [&](const RecordView& record, EcaModel& engine) {
        const int code = engine.computeErrorDistribution(p, {}, true, ParallelOptions{threads, nullptr});
        if (code == EngineResult::OutOfMemory)
            return OV_E_OUT_OF_MEMORY;
        const int outputs = record.outputCount();
        writeErrors(engine.filtrationErrorModel(), model->nMV, outputs, filtrationErrors, filtrationRms);
        writeErrors(engine.verificationErrorModel(), model->nMV, outputs, verificationErrors, verificationRms);
        switch (code) {
        case EngineResult::Success:
            return OV_OK;
        case EngineResult::NotAvailable:
            return OV_E_SOME_NOT_AVAILABLE;
        default:  // a kernel width of 0
            return OV_E_NOT_PREDICTABLE;
        }
    });
}

int ovOptimizePenalty(const ovModel* model, int method, double lower, double upper, double precision, int percent,
                      std::uint32_t seed, int threads, double* coefficient, double* rms)
{
    if (const int code = checkModel(model); code != OV_OK)
        return code;
    if (!coefficient || !rms)
        return OV_E_NULL_ARGUMENT;
    if (!within(lower, LowestBound, HighestBound) || !within(upper, LowestBound, HighestBound) || !(lower < upper) ||
        !within(precision, FinestPrecision, CoarsestPrecision) || percent < 1 || percent > 100 ||
        !isThreadCount(threads))
        return OV_E_ARGUMENT;
    return withEngineModel(*model, method, [&](const RecordView&, EcaModel& engine) {
        std::mt19937 generator(seed);
        PenaltySearchReport report;
        double found = 0;
        const int code = engine.OptimizePenalty(lower, upper, precision, percent, found, generator, &report,
                                                 ParallelOptions{threads, nullptr});
        if (code == EcaModel::EvaluationFailed || report.evaluations.empty())
            return OV_E_SEARCH_FAILED;
        *coefficient = found;
        *rms = report.evaluations.back().rms;
        switch (code) {
        case EcaModel::OptimumFound:
            return OV_OK;
        case EcaModel::OptimumBelowLowerBound:
            return OV_E_OPTIMUM_AT_LOWER_BOUND;
        default:
            return OV_E_OPTIMUM_AT_UPPER_BOUND;
        }
    });
}
