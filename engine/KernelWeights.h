#pragma once

#include "KernelPlan.h"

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
    static double addWeight(double total, double weight);
    // The float factor as a double.
    static double factor(double weight, double total);
    static float addProduct(float sum, double factor, float value);

private:
    double kernelWidth(double distanceSum, double nearest) const;

    const KernelPlan& plan_;
    std::vector<double> distances_;
    std::vector<double> weights_;
    double width_ = 0;
    double total_ = 0;
};
