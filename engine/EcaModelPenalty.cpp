// The search of the penalty coefficient that minimizes the verification error of the model.
#include "EcaModel.h"

#include "EngineResult.h"

#include <limits>

namespace {

// 2 minus the golden ratio: each iteration keeps 0.618 of the interval.
constexpr double GoldenSection = 0.381966011;

// An evaluation that computed no verification error at all (RMS -1) must lose against any that did;
// taken at face value it would win and drive the search towards coefficients that predict nothing.
double comparable(double rms)
{
    return rms < 0 ? std::numeric_limits<double>::infinity() : rms;
}

}  // namespace

std::vector<int> EcaModel::drawSubset(int percent, std::mt19937& generator) const
{
    if (percent <= 0 || percent >= 100)
        return {};
    const int vectors = vectorCount();
    const double share = vectors * 0.01;
    const int leftOut = static_cast<int>((100 - percent) * share);
    if (leftOut <= 0)
        return {};
    // Draw whichever side is smaller: the vectors left out of a large model, the vectors kept of a small one.
    const bool drawLeftOut = share > 0.5;
    const int start = drawLeftOut ? 0 : 1;
    std::vector<int> mask(static_cast<std::size_t>(vectors), start);
    for (int draws = drawLeftOut ? leftOut : vectors - leftOut; draws > 0;) {
        int& entry = mask[generator() % static_cast<unsigned>(vectors)];
        if (entry == start) {
            entry = 1 - start;
            --draws;
        }
    }
    return mask;
}

int EcaModel::OptimizePenalty(double lower, double upper, double precision, int percent, double& result,
                              std::mt19937& generator, PenaltySearchReport* report, ParallelOptions options)
{
    localErrorSwitch_ = 1;
    double a = lower;
    double b = upper;
    const std::vector<int> mask = drawSubset(percent, generator);

    // The total RMS verification error at `coefficient` into `rms`; false when the computation failed.
    const auto evaluate = [&](double coefficient, double& rms) {
        int unavailableRows = 0;
        const int code = errorDistribution(static_cast<float>(coefficient), mask, false, unavailableRows, &options);
        if (code != EngineResult::Success && code != EngineResult::NotAvailable)
            return false;
        rms = verificationErrors_.totalRms();
        if (report)
            report->evaluations.push_back({coefficient, rms, unavailableRows});
        return true;
    };
    const auto publishBounds = [&]() {
        if (report) {
            report->lower = a;
            report->upper = b;
        }
    };

    if (report) {
        report->iteration = 1;
        report->result = 0;
    }
    publishBounds();

    double x1 = a + (b - a) * GoldenSection;
    double x2 = a + b - x1;
    double f1 = 0;
    double f2 = 0;
    if (!evaluate(x1, f1) || !evaluate(x2, f2))
        return EvaluationFailed;
    double last = x2;
    if (comparable(f1) > comparable(f2))
        a = x1;
    else
        b = x2;

    do {
        if (report)
            ++report->iteration;
        if (comparable(f1) > comparable(f2)) {
            x1 = x2;
            f1 = f2;
            x2 = b - (b - a) * GoldenSection;
            last = x2;
            if (report)
                report->result = last;
            if (!evaluate(x2, f2))
                return EvaluationFailed;
        } else {
            x2 = x1;
            f2 = f1;
            x1 = a + (b - a) * GoldenSection;
            last = x1;
            if (report)
                report->result = last;
            if (!evaluate(x1, f1))
                return EvaluationFailed;
        }
        if (comparable(f1) > comparable(f2))
            a = x1;
        else
            b = x2;
        publishBounds();
    } while (b - a > precision);

    result = last;
    if (a == lower)
        return OptimumBelowLowerBound;
    if (b == upper)
        return OptimumAboveUpperBound;
    return OptimumFound;
}
