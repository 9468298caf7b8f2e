// The prediction library against itself and against the program's engine: 4000 cases over 8000
// model vectors (five inputs, one output, static method, penalty 0.15), predicted by ovPrediction one
// case after the other, by ovPredictMany at once, and by the engine as the program's Calculate
// prediction runs it (normalize the cases, predict, denormalize). All three give the same numbers.
//
//   build/bench/library_bench [--benchmark_repetitions=5]
//
// The argument of the many-case runs is the number of threads (0: every core).
// The engine's MISSING_VALUE is the library's, under its own name.
#define OV_NO_LEGACY_NAMES
#include "orvexdll.h"

#include "engine/EcaModel.h"
#include "engine/NNPredictBase.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int Inputs = 5;
constexpr int Vectors = 8000;
constexpr int Cases = 4000;
constexpr float Penalty = 0.15f;

// The same random model in the library's record and in the engine, both normalized by their own
// statistical normalization, and the cases in the user's units.
struct Data {
    Data() : library(ovCreateModel(Vectors, Inputs + 1, Inputs))
    {
        std::mt19937 generator(7);
        std::uniform_real_distribution<float> uniform(-1, 1);
        for (int j = 0; j <= Inputs; ++j)
            engine.appendVariable(new Parameter("V", j < Inputs ? Parameter::Input : Parameter::Output, 0, 0));
        for (int r = 0; r < Vectors; ++r) {
            auto row = std::make_unique<ModelVector>(Inputs + 1);
            float output = 0;
            for (int j = 0; j < Inputs; ++j) {
                const float value = uniform(generator);
                output += value * value * static_cast<float>(j + 1);
                (*row)[j] = value;
            }
            (*row)[Inputs] = output + 0.1f * uniform(generator);
            for (int j = 0; j <= Inputs; ++j)
                library->data[r][j] = (*row)[j];
            engine.appendRow(std::move(row));
        }
        engine.setNormalizationMethod(Model::Statistical);
        engine.setPenaltyMethod(EcaModel::Static);
        if (engine.normalizeAndLock() != 0 || ovNormalize(library, 1) != OV_OK)
            std::abort();

        std::uniform_real_distribution<float> spread(-1.5f, 1.5f);
        for (int k = 0; k < Cases; ++k) {
            for (int j = 0; j < Inputs; ++j)
                cases.push_back(spread(generator));
            cases.push_back(0);
        }
    }
    ~Data() { ovDeleteModel(library); }
    Data(const Data&) = delete;
    Data& operator=(const Data&) = delete;

    ovModel* library;
    EcaModel engine;
    std::vector<float> cases;  // Cases rows of Inputs + 1 values
};

Data& data()
{
    static Data shared;
    return shared;
}

void PredictionOneByOne(benchmark::State& state)
{
    const Data& d = data();
    std::vector<float> cases = d.cases;
    for (auto _ : state)
        for (int k = 0; k < Cases; ++k)
            benchmark::DoNotOptimize(ovPrediction(d.library, cases.data() + k * (Inputs + 1), Penalty, 0));
    state.SetItemsProcessed(state.iterations() * Cases);
}
BENCHMARK(PredictionOneByOne)->Unit(benchmark::kMillisecond)->UseRealTime();

void PredictMany(benchmark::State& state)
{
    const Data& d = data();
    std::vector<float> cases = d.cases;
    const int threads = static_cast<int>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(ovPredictMany(d.library, cases.data(), Cases, Penalty, 0, threads, nullptr));
    state.SetItemsProcessed(state.iterations() * Cases);
}
BENCHMARK(PredictMany)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The cases as the program's prediction set.
void fillSet(NNPredictBase& set, const std::vector<float>& cases)
{
    for (int k = 0; k < Cases; ++k) {
        auto row = std::make_unique<PredictVector>(Inputs + 1);
        for (int j = 0; j <= Inputs; ++j)
            (*row)[j] = cases[static_cast<std::size_t>(k * (Inputs + 1) + j)];
        set.appendRow(std::move(row));
    }
}

// What the program does for Calculate prediction: the set normalized, predicted, denormalized.
void EnginePrediction(benchmark::State& state)
{
    Data& d = data();
    NNPredictBase set(&d.engine);
    fillSet(set, d.cases);
    const ParallelOptions options{static_cast<int>(state.range(0)), nullptr};
    for (auto _ : state) {
        set.normalizeAll();
        benchmark::DoNotOptimize(set.runPrediction(Penalty, options));
        set.denormalizeAll();
    }
    state.SetItemsProcessed(state.iterations() * Cases);
}
BENCHMARK(EnginePrediction)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The engine's sequential reference, the path of ovPrediction: what a call costs the library beyond it.
void EngineReference(benchmark::State& state)
{
    Data& d = data();
    NNPredictBase set(&d.engine);
    fillSet(set, d.cases);
    for (auto _ : state) {
        set.normalizeAll();
        benchmark::DoNotOptimize(set.runPredictionReference(Penalty));
        set.denormalizeAll();
    }
    state.SetItemsProcessed(state.iterations() * Cases);
}
BENCHMARK(EngineReference)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
