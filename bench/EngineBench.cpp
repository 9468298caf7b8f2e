#include "engine/EcaModel.h"
#include "engine/EngineResult.h"
#include "engine/MissingValue.h"
#include "engine/NNPredictBase.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

constexpr int Inputs = 6;
constexpr int Outputs = 2;

// A normalized model of `vectors` random rows: Inputs inputs (the first discrete with five levels)
// followed by Outputs outputs that depend smoothly on them.
void makeModel(EcaModel& model, int vectors, int method)
{
    std::mt19937 generator(7);
    std::uniform_real_distribution<float> uniform(-1, 1);
    for (int j = 0; j < Inputs + Outputs; ++j)
        model.appendVariable(new Parameter("V", j < Inputs ? Parameter::Input : Parameter::Output, 0, 0));
    model.variable(0).discrete = 1;
    for (int r = 0; r < vectors; ++r) {
        auto row = std::make_unique<ModelVector>();
        float sum = 0;
        for (int j = 0; j < Inputs; ++j) {
            const float value = j == 0 ? static_cast<float>(generator() % 5) : uniform(generator);
            sum += value;
            row->append(value);
        }
        for (int o = 0; o < Outputs; ++o)
            row->append(sum * static_cast<float>(o + 1) + 0.1f * uniform(generator));
        model.appendRow(std::move(row));
    }
    model.setNormalizationMethod(Model::Statistical);
    model.normalizeAndLock();
    model.setPenaltyMethod(method);
    model.setPenaltyCoefficient(0.15);
}

void fillSet(NNPredictBase& set, int rows)
{
    std::mt19937 generator(11);
    std::uniform_real_distribution<float> uniform(-1.5f, 1.5f);
    const int variables = set.model()->variableCount();
    for (int r = 0; r < rows; ++r) {
        auto row = std::make_unique<PredictVector>(variables);
        for (int j = 0; j < Inputs; ++j)
            (*row)[j] = uniform(generator);
        set.appendRow(std::move(row));
    }
}

// A run over a prediction set of range(1) rows against a model of range(0) vectors (static method).
void PredictionRun(benchmark::State& state)
{
    EcaModel model;
    makeModel(model, static_cast<int>(state.range(0)), EcaModel::Static);
    NNPredictBase set(&model);
    fillSet(set, static_cast<int>(state.range(1)));
    for (auto _ : state) {
        const int result = set.runPrediction(0);
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(state.iterations() * state.range(1));
}
BENCHMARK(PredictionRun)->Args({1000, 1000})->Args({4000, 1000})->Unit(benchmark::kMillisecond);

// Filtration and verification errors of every model vector of a model of range(0) vectors.
void ErrorDistribution(benchmark::State& state)
{
    EcaModel model;
    makeModel(model, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        const int result = model.computeErrorDistribution(0, {}, true);
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ErrorDistribution)
    ->Args({1000, EcaModel::Static})
    ->Args({4000, EcaModel::Static})
    ->Args({4000, EcaModel::NearestNeighbour})
    ->Unit(benchmark::kMillisecond);

// A whole penalty search with the default settings of the dialog (0.01 to 5, precision 0.01) on half of
// a model of range(0) vectors.
void PenaltySearch(benchmark::State& state)
{
    EcaModel model;
    makeModel(model, static_cast<int>(state.range(0)), EcaModel::Static);
    for (auto _ : state) {
        std::mt19937 generator(3);
        double result = 0;
        benchmark::DoNotOptimize(model.OptimizePenalty(0.01, 5, 0.01, 50, result, generator));
    }
}
BENCHMARK(PenaltySearch)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
