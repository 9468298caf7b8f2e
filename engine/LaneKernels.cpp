#include "LaneKernels.h"

#include <cstdlib>
#include <cstring>

// One table for each compilation of LaneKernelsIsa.cpp.
extern const LaneKernels laneKernelsGeneric;
#if ORVEX_WIDE_LANES
extern const LaneKernels laneKernelsAvx2;
extern const LaneKernels laneKernelsAvx512;
#endif

std::vector<const LaneKernels*> LaneKernels::available()
{
    std::vector<const LaneKernels*> kernels;
#if ORVEX_WIDE_LANES
    // The wide kernels divide with fused multiply-adds, which every processor with AVX2 has in practice.
    __builtin_cpu_init();
    const bool fma = __builtin_cpu_supports("fma");
    if (fma && __builtin_cpu_supports("avx512f"))
        kernels.push_back(&laneKernelsAvx512);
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

const LaneKernels& LaneKernels::preferred()
{
    static const LaneKernels* const kernels = [] {
        const char* name = std::getenv("ORVEX_KERNELS");
        const LaneKernels* chosen = name ? named(name) : nullptr;
        return chosen ? chosen : available().front();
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
