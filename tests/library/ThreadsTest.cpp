// Distinct models used from different threads at once: the library keeps no state of its own, so
// eight threads, each reading, normalizing and predicting with its own model (and each prediction
// running threads of its own), give what one thread gives alone. Run under the sanitizers too.
#include "orvexdll.h"

#include "ChildProcess.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int Threads = 8;
constexpr int Vectors = 200;
constexpr int Cases = 60;

// A CSV model of two inputs and one output; the seed makes each thread's model its own.
std::string csvModel(unsigned seed)
{
    std::mt19937 generator(seed);
    std::uniform_real_distribution<float> uniform(-1, 1);
    std::string text = "0.15,0,0," + std::to_string(Vectors) + ",3,0\nA,B,Y\nI ,I ,O \n";
    char line[96];
    for (int r = 0; r < Vectors; ++r) {
        const float a = uniform(generator), b = uniform(generator);
        std::snprintf(line, sizeof line, "%.9g,%.9g,%.9g\n", double(a), double(b), double(a * b + std::cos(3 * a)));
        text += line;
    }
    return text;
}

// Everything one model gives: its predictions, one by one and all at once, and its errors.
struct Results {
    std::vector<std::uint32_t> bits;
    std::vector<int> codes;

    bool operator==(const Results &) const = default;
};

void keep(Results &results, float value)
{
    results.bits.push_back(std::bit_cast<std::uint32_t>(value));
}

Results use(const std::string &file, unsigned seed)
{
    Results results;
    ovModel *model = ovCreateModelFromCSVFile(file.c_str());
    if (!model) {
        results.codes.push_back(-1000);
        return results;
    }
    results.codes.push_back(ovNormalize(model, int(seed % 2)));
    std::mt19937 generator(seed);
    std::uniform_real_distribution<float> uniform(-1.2f, 1.2f);
    std::vector<float> cases;
    for (int k = 0; k < Cases; ++k)
        cases.insert(cases.end(), {uniform(generator), uniform(generator), 0});
    std::vector<float> single = cases;
    for (int k = 0; k < Cases; ++k)
        results.codes.push_back(ovPrediction(model, single.data() + 3 * k, 0.2f, k % 3));
    for (float value : single)
        keep(results, value);
    for (int method = 0; method < 3; ++method) {
        std::vector<float> many = cases;
        results.codes.push_back(ovPredictMany(model, many.data(), Cases, 0.2f, method, 2, nullptr));
        for (float value : many)
            keep(results, value);
    }
    std::vector<float> errors(2 * Vectors);
    std::vector<double> rms(4);
    results.codes.push_back(
        ovErrorDistribution(model, 0.2f, 0, 2, errors.data(), errors.data() + Vectors, rms.data(), rms.data() + 2));
    for (float value : errors)
        keep(results, value);
    for (double value : rms)
        keep(results, float(value));
    results.codes.push_back(ovDenormalize(model));
    for (int i = 1; i <= Vectors; ++i)
        keep(results, ovGetVariable(model, i, 3));
    ovDeleteModel(model);
    return results;
}

TEST(Threads, EachWithItsOwnModelGetWhatOneThreadGets)
{
    TempDir dir;
    std::vector<std::string> files;
    std::vector<Results> alone;
    for (unsigned t = 0; t < Threads; ++t) {
        files.push_back(dir.write("model" + std::to_string(t) + ".csv", csvModel(t)));
        alone.push_back(use(files.back(), t));
        ASSERT_EQ(alone.back().codes.front(), OV_OK);
    }
    std::vector<Results> together(Threads);
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < Threads; ++t)
        threads.emplace_back([&, t] { together[t] = use(files[t], t); });
    for (std::thread &thread : threads)
        thread.join();
    for (unsigned t = 0; t < Threads; ++t)
        EXPECT_TRUE(together[t] == alone[t]) << "thread " << t;
}

// The threads of a prediction end before the call returns: a program may close the library after
// it (when a thread pool stayed behind, waiting inside code that dlclose unmapped, the program crashed).
TEST(Threads, ClosingTheLibraryAfterAParallelPredictionIsSafe)
{
    const ProcessResult result = RunProcess(UNLOAD_PROBE, {ORVEX32_LIBRARY});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "done 0\n");
}

} // namespace
