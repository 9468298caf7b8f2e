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
        total_ = addWeight(total_, weights_[i]);
    }
    return total_ == 0 ? EngineResult::NotAvailable : EngineResult::Success;
}

namespace {

// Below 2^-126 the floats are the multiples of 2^-149, the ulp of the doubles from 2^-97 to 2^-96:
// adding 1.5 * 2^-97 rounds a double there (to even, as a conversion to float does), and taking it
// away again is exact.
double roundToFloat(double v)
{
    return std::fabs(v) < 0x1p-126 ? (v + 0x1.8p-97) - 0x1.8p-97 : static_cast<double>(static_cast<float>(v));
}

}  // namespace

double KernelWeights::smallFactor(double q)
{
    return roundToFloat(q);
}

// Where the factor or the product may be subnormal: a term below a quarter of the sum's ulp (2^-26
// |sum| at most) does not change the sum; otherwise the sum of the two floats is rounded to a double
// and then to a float, which rounds as the float addition does (a double has more than twice the bits
// of a float plus two), and where it is subnormal it is exact and goes to a float by its bits.
float KernelWeights::addSmallProduct(float sum, double product)
{
    const double term = roundToFloat(product);
    const std::uint32_t sumBits = std::bit_cast<std::uint32_t>(sum) & 0x7fffffffu;
    const bool smallSum = sumBits < 0x00800000u;
    if (!smallSum && std::fabs(term) * 0x1p26 < std::fabs(static_cast<double>(sum)))
        return sum;
    const double tinySum = static_cast<double>(sumBits) * 0x1p-149;
    const double exactSum = !smallSum ? static_cast<double>(sum) : std::signbit(sum) ? -tinySum : tinySum;
    const double result = exactSum + term;
    if (std::fabs(result) >= 0x1p-126 || std::isnan(result))
        return static_cast<float>(result);
    const auto magnitude = static_cast<std::uint32_t>(std::fabs(result) * 0x1p149);
    return std::bit_cast<float>(magnitude | (std::signbit(result) ? 0x80000000u : 0u));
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
