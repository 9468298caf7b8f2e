#pragma once

#include <string>
#include <vector>

// The vector kernels of the fast engine: a group of cases, one per lane, predicted from every usable
// model vector. The kernels exist once for each instruction set (plain x86-64, AVX2, AVX-512, the
// last in two forms that read a table differently); the engine picks the widest the processor runs.
// A lane does exactly what the sequential engine does for one row, in the same order and with the
// same roundings, so the results do not depend on the width.
//
// Plain structs and function pointers only: the kernels are compiled for one instruction set each, and
// nothing inline may be shared between them and the rest of the program.

// The usable model vectors, packed row after row.
struct LaneModel {
    int vectors = 0;
    int inputs = 0;
    int outputs = 0;
    const float* input = nullptr;              // vectors x inputs
    const unsigned char* discrete = nullptr;   // per input: nonzero for a discrete variable
    const float* output = nullptr;             // vectors x outputs
    // With local error estimates: the errors of every model vector (absolute values for the unsigned
    // estimate), vectors x outputs each; null without.
    const float* filtrationErrors = nullptr;
    const float* verificationErrors = nullptr;
    // The largest magnitude in each column of `output`, then (with local errors) of `filtrationErrors`
    // and of `verificationErrors`: at least the smallest normal float, infinite where a column holds a
    // number that is not finite. The kernels bound from it what a small weight can add to a sum.
    const float* largest = nullptr;
    double penalty = 0;
    // How the kernel width follows from the penalty coefficient p: p itself, from the spread of the
    // distances, or from the nearest non-zero distance.
    enum Width : int { Static, Dynamic, NearestNeighbour };
    Width width = Static;
};

// What happened to a lane.
enum LaneCode : int {
    LaneDone,         // all results computed
    LaneWidthZero,    // the kernel width is 0: nothing computed
    LaneNoWeight,     // all weights 0: nothing computed
    LaneNoNeighbour,  // error rows: the verification row could not be computed (the filtration row was)
};

// One group of `lanes` cases. Results are output-major: output o of lane l at [o * lanes + l].
struct LaneGroup {
    const float* caseInputs = nullptr;  // inputs x lanes: input j of lane l at [j * lanes + l]
    const int* self = nullptr;          // error rows: each lane's own model vector (an index into the usable ones)
    bool withFiltration = false;        // error rows: compute the filtration rows too
    double* work = nullptr;             // vectors x lanes
    int* codes = nullptr;               // per lane: a LaneCode
    // Prediction: the outputs, the filtration-based and the verification-based estimates (without
    // local errors only the first). Error rows: the filtration and the verification errors.
    float* first = nullptr;
    float* second = nullptr;
    float* third = nullptr;
};

struct LaneKernels {
    const char* name;
    int lanes;
    void (*predict)(const LaneModel& model, const LaneGroup& group);
    void (*errorRows)(const LaneModel& model, const LaneGroup& group);

    // The kernels this processor runs, the widest first.
    static std::vector<const LaneKernels*> available();
    // The available kernels of that name ("x86-64", "AVX2", "AVX-512", "AVX-512-gather"); null if there
    // are none.
    static const LaneKernels* named(const char* name);
    // The kernels the engine runs: the widest, unless the environment variable ORVEX_KERNELS names
    // others that the processor runs (to compare instruction sets; the results are the same). Of the
    // widest forms, the one that a short trial at the first call finds fastest on this processor.
    static const LaneKernels& preferred();
    // When ORVEX_KERNELS names no kernels this processor runs, a line saying so and which run
    // instead, for the programs to show on standard error at start; empty otherwise.
    static std::string requestWarning();
};
