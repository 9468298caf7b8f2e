#include "KernelWeights.h"

#include "EcaModel.h"
#include "EngineResult.h"
#include "KernelExp.h"

#include <cmath>

KernelWeights::KernelWeights(const KernelPlan& plan)
    : plan_(plan),
      distances_(static_cast<std::size_t>(plan.usableCount())),
      weights_(static_cast<std::size_t>(plan.usableCount()))
{
}

int KernelWeights::compute(const float* x)
{
    // The constants are taken in double from the float coefficient, as the orvex32 library does, so that
    // both give the same numbers.
    const double p = plan_.penalty;
    const double discreteDistance = 100.0 * p;
    double nearest = 1000.0 * p;
    double distanceSum = 0;
    const std::size_t inputs = plan_.inputs.size();
    const std::size_t rows = plan_.rows.size();

    for (std::size_t i = 0; i < rows; ++i) {
        const float* m = plan_.rows[i];
        double distance = 0;
        for (std::size_t j = 0; j < inputs; ++j) {
            const int position = plan_.inputs[j];
            const float d = m[position] - x[position];
            double term = d;
            if (plan_.discrete[j])
                term = d != 0 ? discreteDistance : 0.0;
            distance += term * term;
        }
        distances_[i] = distance;
        if (distance > 0 && distance < nearest)
            nearest = distance;
        distanceSum += distance;
    }

    width_ = kernelWidth(distanceSum, nearest);
    total_ = 0;
    // A width that is not a finite number above 0 (a negative or undefined penalty coefficient, an
    // overflowing sum) gives no weights to trust: refused as a width of 0 is.
    if (!(width_ > 0 && std::isfinite(width_)))
        return EngineResult::KernelWidthZero;
    for (std::size_t i = 0; i < rows; ++i) {
        weights_[i] = KernelExp::exp(-distances_[i] / width_);
        total_ += weights_[i];
    }
    return total_ == 0 ? EngineResult::NotAvailable : EngineResult::Success;
}

double KernelWeights::kernelWidth(double distanceSum, double nearest) const
{
    const double p = plan_.penalty;
    switch (plan_.penaltyMethod) {
    case EcaModel::Dynamic: {
        // With fewer than two usable model vectors there is no spread to scale by (n - 1 would be 0):
        // no kernel width rather than a division by zero.
        const int n = plan_.usableCount();
        return n < 2 ? 0.0 : distanceSum * (2.0 * p * p / (n - 1));
    }
    case EcaModel::NearestNeighbour:
        return p * std::sqrt(nearest);
    default:
        return p;
    }
}
