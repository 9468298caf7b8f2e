// The fast engine against the sequential reference, in one run on the same data: prediction of 4000
// cases over 8000 model vectors, the error distribution of 8000 and 32000 model vectors, and the time
// of a penalty search over 16000 model vectors. Prints a Markdown table.
//
//   build/bench/engine_speedup [--threads N] [--kernels x86-64|AVX2|AVX-512|AVX-512-gather]
//                              [--repeat R] [--quick] [--penalties P1,P2,...]
//
// --threads and --kernels default to every core and the kernels the engine prefers. --quick
// leaves out the error distribution of 32000 vectors, whose reference takes minutes. --penalties
// runs instead the prediction and the error distribution of 8000 vectors at each of those penalty
// coefficients: small ones make most kernel weights tiny, down to subnormal numbers, which some
// processors handle far more slowly than others.
#include "engine/EcaModel.h"
#include "engine/EngineResult.h"
#include "engine/NNPredictBase.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>
#include <time.h>

namespace {

constexpr int Inputs = 5;

// A normalized model of `vectors` random cases: five inputs in [-1, 1] and one output that depends
// smoothly on them, with some noise; static method, penalty coefficient 0.15.
void makeModel(EcaModel& model, int vectors)
{
    std::mt19937 generator(7);
    std::uniform_real_distribution<float> uniform(-1, 1);
    for (int j = 0; j <= Inputs; ++j)
        model.appendVariable(new Parameter("V", j < Inputs ? Parameter::Input : Parameter::Output, 0, 0));
    for (int r = 0; r < vectors; ++r) {
        auto row = std::make_unique<ModelVector>();
        float output = 0;
        for (int j = 0; j < Inputs; ++j) {
            const float value = uniform(generator);
            output += value * value * static_cast<float>(j + 1);
            row->append(value);
        }
        row->append(output + 0.1f * uniform(generator));
        model.appendRow(std::move(row));
    }
    model.setNormalizationMethod(Model::Statistical);
    if (model.normalizeAndLock() != 0)
        std::abort();
    model.setPenaltyMethod(EcaModel::Static);
    model.setPenaltyCoefficient(0.15);
}

// The coefficients of a comma-separated list, all above 0; empty if the list is not one.
std::vector<double> penaltyList(const char* text)
{
    std::vector<double> penalties;
    for (const char* at = text;;) {
        char* end = nullptr;
        const double p = std::strtod(at, &end);
        if (end == at || !(p > 0))
            return {};
        penalties.push_back(p);
        if (*end == 0)
            return penalties;
        if (*end != ',')
            return {};
        at = end + 1;
    }
}

void fillSet(NNPredictBase& set, int rows)
{
    std::mt19937 generator(11);
    std::uniform_real_distribution<float> uniform(-1.5f, 1.5f);
    for (int r = 0; r < rows; ++r) {
        auto row = std::make_unique<PredictVector>(Inputs + 1);
        for (int j = 0; j < Inputs; ++j)
            (*row)[j] = uniform(generator);
        set.appendRow(std::move(row));
    }
}

struct Time {
    double wall = 1e300;
    double cpu = 1e300;  // of all threads of the process
};

double cpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// The shortest of `repeat` runs.
Time seconds(int repeat, const std::function<void()>& run)
{
    Time best;
    for (int i = 0; i < repeat; ++i) {
        const double cpuStart = cpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        run();
        best.wall = std::min(best.wall, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        best.cpu = std::min(best.cpu, cpuSeconds() - cpuStart);
    }
    return best;
}

// The CPU time shows what the vector lanes gain on one core whatever else the machine runs; the wall
// time ratio adds what the threads gain.
void row(const char* what, Time reference, Time fast)
{
    std::printf("| %s | %.3f s | %.3f s | %.1f | %.3f s | %.1f |\n", what, reference.wall, fast.wall,
                reference.wall / fast.wall, fast.cpu, reference.cpu / fast.cpu);
    std::fflush(stdout);
}

// The prediction and the error distribution of 8000 vectors at each penalty coefficient, and how the
// fast engine's time at the smallest compares with its time at the one nearest 0.5.
void penaltySweep(const std::vector<double>& penalties, int repeat, ParallelOptions fast)
{
    EcaModel model;
    makeModel(model, 8000);
    NNPredictBase set(&model);
    fillSet(set, 4000);
    std::printf("| Penalty | Prediction: reference | Fast | Ratio | Ratio of CPU times | Error distribution: reference | "
                "Fast | Ratio | Ratio of CPU times |\n"
                "|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
    std::vector<std::pair<double, double>> fastTimes;  // penalty, prediction + error distribution
    for (double p : penalties) {
        model.setPenaltyCoefficient(p);
        const Time predictReference = seconds(repeat, [&] { set.runPredictionReference(0); });
        const Time predictFast = seconds(repeat, [&] { set.runPrediction(0, fast); });
        const Time errorsReference = seconds(repeat, [&] { model.computeErrorDistributionReference(0, {}, true); });
        const Time errorsFast = seconds(repeat, [&] { model.computeErrorDistribution(0, {}, true, fast); });
        std::printf("| %g | %.3f s | %.4f s | %.1f | %.1f | %.3f s | %.4f s | %.1f | %.1f |\n", p, predictReference.wall,
                    predictFast.wall, predictReference.wall / predictFast.wall, predictReference.cpu / predictFast.cpu,
                    errorsReference.wall, errorsFast.wall, errorsReference.wall / errorsFast.wall,
                    errorsReference.cpu / errorsFast.cpu);
        std::fflush(stdout);
        fastTimes.emplace_back(p, predictFast.wall + errorsFast.wall);
    }
    const auto smallest = std::min_element(fastTimes.begin(), fastTimes.end());
    const auto nearHalf = std::min_element(fastTimes.begin(), fastTimes.end(), [](const auto& a, const auto& b) {
        return std::abs(std::log(a.first / 0.5)) < std::abs(std::log(b.first / 0.5));
    });
    if (fastTimes.size() > 1 && smallest != nearHalf)
        std::printf("\nFast engine, prediction and error distribution together: %.2f times as long at penalty %g "
                    "as at %g\n",
                    smallest->second / nearHalf->second, smallest->first, nearHalf->first);
}

}  // namespace

int main(int argc, char** argv)
{
    int threads = 0;
    const LaneKernels* kernels = &LaneKernels::preferred();
    int repeat = 3;
    bool quick = false;
    std::vector<double> penalties;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--threads") && i + 1 < argc) {
            threads = std::atoi(argv[++i]);
        } else if (!std::strcmp(argv[i], "--kernels") && i + 1 < argc) {
            const char* name = argv[++i];
            kernels = LaneKernels::named(name);
            if (!kernels) {
                std::fprintf(stderr, "engine_speedup: this processor has no %s kernels\n", name);
                return 1;
            }
        }
        else if (!std::strcmp(argv[i], "--repeat") && i + 1 < argc)
            repeat = std::max(std::atoi(argv[++i]), 1);
        else if (!std::strcmp(argv[i], "--quick"))
            quick = true;
        else if (!std::strcmp(argv[i], "--penalties") && i + 1 < argc && !(penalties = penaltyList(argv[++i])).empty())
            continue;
        else {
            std::fprintf(stderr, "usage: engine_speedup [--threads N] [--kernels x86-64|AVX2|AVX-512|AVX-512-gather] "
                                 "[--repeat R] [--quick] [--penalties P1,P2,...]\n");
            return 1;
        }
    }
    const ParallelOptions fast{threads, kernels};
    std::printf("Fast engine: %d threads, %s kernels (%d lanes); 5 inputs, 1 output, static method; "
                "shortest of %d runs\n\n",
                threads > 0 ? threads : ParallelKernel::defaultThreads(), kernels->name, kernels->lanes, repeat);
    if (!penalties.empty()) {
        penaltySweep(penalties, repeat, fast);
        return 0;
    }
    std::printf("| Computation | Reference | Fast | Ratio | Fast, CPU time | Ratio of CPU times |\n"
                "|---|---:|---:|---:|---:|---:|\n");

    {
        EcaModel model;
        makeModel(model, 8000);
        NNPredictBase set(&model);
        fillSet(set, 4000);
        row("Prediction, 4000 cases over 8000 vectors", seconds(repeat, [&] { set.runPredictionReference(0); }),
            seconds(repeat, [&] { set.runPrediction(0, fast); }));
    }
    for (int vectors : {8000, 32000}) {
        if (quick && vectors > 8000)
            continue;
        EcaModel model;
        makeModel(model, vectors);
        const int repeatReference = vectors > 8000 ? 1 : repeat;
        const std::string what = "Error distribution, " + std::to_string(vectors) + " vectors";
        row(what.c_str(), seconds(repeatReference, [&] { model.computeErrorDistributionReference(0, {}, true); }),
            seconds(repeat, [&] { model.computeErrorDistribution(0, {}, true, fast); }));
    }
    {
        EcaModel model;
        makeModel(model, 16000);
        PenaltySearchReport report;
        double penalty = 0;
        const Time time = seconds(1, [&] {
            std::mt19937 generator(3);
            model.OptimizePenalty(0.01, 5, 0.01, 100, penalty, generator, &report, fast);
        });
        std::printf("\nPenalty search over 16000 vectors (0.01 to 5, precision 0.01): %zu evaluations in %.2f s "
                    "(CPU time %.2f s), optimum %.4f\n",
                    report.evaluations.size(), time.wall, time.cpu, penalty);
    }
    return 0;
}
