// Writing and reading the two model formats in memory, for models of range(0) model vectors of
// eight variables: how long saving and opening a large model takes, apart from the disk.
#include "document/CsvReader.h"
#include "document/CsvWriter.h"
#include "document/ModelFileReader.h"
#include "document/ModelFileWriter.h"

#include "engine/EcaModel.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <sstream>

namespace {

void makeModel(EcaModel& model, int vectors)
{
    // The fixed seed yields the same values on each call, so writing and reading at one size work
    // on identical models.
    std::mt19937 generator(3);
    std::uniform_real_distribution<float> uniform(-1000, 1000);
    // Names run from A to H: j = 0 to 5 gives the inputs A to F, j = 6 and 7 the outputs G and H.
    for (int j = 0; j < 8; ++j)
        model.appendVariable(new Parameter(std::string(1, static_cast<char>('A' + j)),
                                           j < 6 ? Parameter::Input : Parameter::Output, 0, 0));
    for (int r = 0; r < vectors; ++r) {
        auto row = std::make_unique<ModelVector>(8);
        for (int j = 0; j < 8; ++j)
            (*row)[j] = uniform(generator);
        model.appendRow(std::move(row));
    }
}

template <bool Csv>
std::string write(const EcaModel& model)
{
    std::ostringstream out;
    if constexpr (Csv)
        CsvWriter(out).writeModel(model);
    else
        ModelFileWriter(out).writeModel(model);
    // This copies the text out of the stream, and Write counts that copy in its time.
    return out.str();
}

template <bool Csv>
void Write(benchmark::State& state)
{
    EcaModel model;
    makeModel(model, static_cast<int>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state)
        bytes = write<Csv>(model).size();
    // Each pass writes the same model, so the last size stands for them all: 2,000,000 bytes over
    // 50 iterations count as 100,000,000.
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
}

template <bool Csv>
void Read(benchmark::State& state)
{
    EcaModel model;
    makeModel(model, static_cast<int>(state.range(0)));
    // Made before the timed loop, so the figures for reading contain no writing.
    const std::string text = write<Csv>(model);
    for (auto _ : state) {
        // A fresh model for each pass keeps rows from piling up; building and destroying it is
        // timed too.
        EcaModel read;
        if constexpr (Csv)
            benchmark::DoNotOptimize(CsvReader(text).readModel(read));
        else
            benchmark::DoNotOptimize(ModelFileReader(text).readModel(read));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(text.size()) * state.iterations());
}

// Arg becomes range(0): 10000 vectors hold 80,000 values, 100000 hold 800,000, which shows how the
// time grows with size.
BENCHMARK(Write<false>)->Name("WriteModelFile")->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(Read<false>)->Name("ReadModelFile")->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(Write<true>)->Name("WriteCsv")->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(Read<true>)->Name("ReadCsv")->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
