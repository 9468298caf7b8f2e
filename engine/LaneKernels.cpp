#include "LaneKernels.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

// One table for each compilation of LaneKernelsIsa.cpp.
extern const LaneKernels laneKernelsGeneric;
#if ORVEX_WIDE_LANES
extern const LaneKernels laneKernelsAvx2;
extern const LaneKernels laneKernelsAvx512;
extern const LaneKernels laneKernelsAvx512Gather;
#endif

std::vector<const LaneKernels*> LaneKernels::available()
{
    std::vector<const LaneKernels*> kernels;
#if ORVEX_WIDE_LANES
    // The wide kernels divide with fused multiply-adds, which every processor with AVX2 has in practice.
    __builtin_cpu_init();
    const bool fma = __builtin_cpu_supports("fma");
    if (fma && __builtin_cpu_supports("avx512f")) {
        kernels.push_back(&laneKernelsAvx512);
        kernels.push_back(&laneKernelsAvx512Gather);
    }
    if (fma && __builtin_cpu_supports("avx2"))
        kernels.push_back(&laneKernelsAvx2);
#endif
    kernels.push_back(&laneKernelsGeneric);
    return kernels;
}

const LaneKernels* LaneKernels::named(const char* name)
{
    for (const LaneKernels* kernels : available())
        if (!std::strcmp(kernels->name, name))
            return kernels;
    return nullptr;
}

namespace {

// The time of one run of each of `candidates` over a group of cases as the engine weighs them: 512
// model vectors of five inputs and one output, static method, penalty coefficient 0.15. The shortest
// of a few runs, so that the first run's cold caches and the other work on the machine count little.
// Small enough to cost a fraction of a millisecond at start, once per process.
std::vector<double> timesOf(const std::vector<const LaneKernels*>& candidates)
{
    constexpr int Vectors = 512;
    constexpr int Inputs = 5;
    constexpr int Runs = 6;
    int lanes = 0;
    for (const LaneKernels* kernels : candidates)
        lanes = std::max(lanes, kernels->lanes);
    std::uint32_t state = 2026;
    const auto next = [&state] {  // in [-1, 1)
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) * 0x1p-23f - 1.0f;
    };
    std::vector<float> input(Vectors * Inputs);
    std::vector<float> output(Vectors);
    std::vector<float> cases(static_cast<std::size_t>(Inputs * lanes));
    for (std::vector<float>* values : {&input, &output, &cases})
        std::generate(values->begin(), values->end(), next);
    float largest = 0;
    for (float v : output)
        largest = std::max(largest, std::fabs(v));
    const unsigned char discrete[Inputs] = {};
    const LaneModel model{Vectors, Inputs, 1,        input.data(), discrete, output.data(), nullptr,
                          nullptr, &largest, 0.15, LaneModel::Static};
    std::vector<double> work(static_cast<std::size_t>(Vectors * lanes));
    std::vector<int> codes(static_cast<std::size_t>(lanes));
    std::vector<float> results(static_cast<std::size_t>(3 * lanes));
    const LaneGroup group{cases.data(), nullptr, false, work.data(), codes.data(), results.data(),
                          results.data() + lanes, results.data() + 2 * lanes};

    std::vector<double> times(candidates.size(), std::numeric_limits<double>::infinity());
    for (int run = 0; run < Runs; ++run)
        for (std::size_t k = 0; k < candidates.size(); ++k) {
            const auto start = std::chrono::steady_clock::now();
            candidates[k]->predict(model, group);
            const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
            times[k] = std::min(times[k], spent.count());
        }
    return times;
}

}  // namespace

const LaneKernels& LaneKernels::preferred()
{
    static const LaneKernels* const kernels = [] {
        const char* name = std::getenv("ORVEX_KERNELS");
        if (const LaneKernels* chosen = name ? named(name) : nullptr)
            return chosen;
        // The widest kernels; where they come in more than one form, the one that runs fastest here.
        std::vector<const LaneKernels*> widest = available();
        const int lanes = widest.front()->lanes;
        std::erase_if(widest, [lanes](const LaneKernels* kernels) { return kernels->lanes < lanes; });
        if (widest.size() == 1)
            return widest.front();
        const std::vector<double> times = timesOf(widest);
        return widest[static_cast<std::size_t>(std::min_element(times.begin(), times.end()) - times.begin())];
    }();
    return *kernels;
}

std::string LaneKernels::requestWarning()
{
    const char* name = std::getenv("ORVEX_KERNELS");
    if (!name || named(name))
        return {};
    std::string runs;
    for (const LaneKernels* kernels : available())
        runs += (runs.empty() ? "" : ", ") + std::string(kernels->name);
    return "ORVEX_KERNELS names '" + std::string(name) + "', which this processor does not run (it runs " + runs + "); " +
           preferred().name + " is used";
}
