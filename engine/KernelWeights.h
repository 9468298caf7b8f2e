#pragma once

#include "KernelPlan.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

// The work arrays of the predictions of one run (the distance and the weight of every usable model
// vector), made once and reused for every vector predicted. Each thread of a run needs its own.
class KernelWeights {
public:
    explicit KernelWeights(const KernelPlan& plan);

    // Distances of every usable model vector from the vector with the normalized values `x` (in variable
    // order), the kernel width, the weights and their total. Answers EngineResult::Success,
    // KernelWidthZero or NotAvailable (all weights 0).
    int compute(const float* x);

    double distance(int i) const { return distances_[static_cast<std::size_t>(i)]; }
    double weight(int i) const { return weights_[static_cast<std::size_t>(i)]; }
    double width() const { return width_; }
    double total() const { return total_; }

    // The steps of the sums over the weights, as `total + weight`, `float(weight / total)` and
    // `sum + factor * value` in floats give them, without computing with a subnormal number where a
    // weight so small does not count (on some processors each such operation takes a hundred times
    // as long). The fast engine's lanes give the same bits.
    // A weight below 2^-1022 (0 or subnormal) does not change a total of at least 2^-969: half an ulp of
    // that total is 2^-1022 or more. Compared by the bits, which order the doubles that are not
    // negative as their values: comparing a subnormal number counts as computing with it.
    static double addWeight(double total, double weight)
    {
        if (std::bit_cast<std::uint64_t>(weight) < std::bit_cast<std::uint64_t>(0x1p-1022) &&
            std::bit_cast<std::uint64_t>(total) >= std::bit_cast<std::uint64_t>(0x1p-969))
            return total;
        return total + weight;
    }
    // The float factor as a double. A weight below 2^-800 over a total of at least 2^-700 is below
    // 2^-100, which is the float 0.
    static double factor(double weight, double total)
    {
        const auto totalBits = std::bit_cast<std::uint64_t>(total);
        if (std::bit_cast<std::uint64_t>(weight) < std::bit_cast<std::uint64_t>(0x1p-800) &&
            totalBits >= std::bit_cast<std::uint64_t>(0x1p-700) &&
            totalBits <= std::bit_cast<std::uint64_t>(std::numeric_limits<double>::infinity()))
            return 0;
        const double q = weight / total;
        return q >= 0x1p-126 || q <= -0x1p-126 ? static_cast<double>(static_cast<float>(q)) : smallFactor(q);
    }
    // The float product of the factor (a float's value) and `value` is their double product rounded to
    // a float, as that product is exact.
    static float addProduct(float sum, double factor, float value)
    {
        const double product = factor * static_cast<double>(value);
        const bool small = (factor != 0 && factor < 0x1p-126) || (product != 0 && std::fabs(product) < 0x1p-126);
        return small ? addSmallProduct(sum, product) : sum + static_cast<float>(product);
    }

private:
    static double smallFactor(double q);
    static float addSmallProduct(float sum, double product);

    double kernelWidth(double distanceSum, double nearest) const;

    const KernelPlan& plan_;
    std::vector<double> distances_;
    std::vector<double> weights_;
    double width_ = 0;
    double total_ = 0;
};
