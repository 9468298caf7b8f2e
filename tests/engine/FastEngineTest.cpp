// The fast engine (threads and vector lanes) against the sequential reference: the same numbers to the
// last bit, whatever the thread count and the vector width.
#include "TestModels.h"

#include "engine/EngineResult.h"
#include "engine/KernelExp.h"
#include "engine/KernelWeights.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <system_error>
#include <thread>

#include <grp.h>
#include <xmmintrin.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace testmodels;

namespace {

std::int64_t ulpsApart(double a, double b)
{
    const auto ia = std::bit_cast<std::int64_t>(a);
    const auto ib = std::bit_cast<std::int64_t>(b);
    return ia > ib ? ia - ib : ib - ia;
}

// Floats compared by their bits, so that missing values and NaN count too.
bool sameBits(std::span<const float> a, std::span<const float> b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::bit_cast<std::uint32_t>(a[i]) != std::bit_cast<std::uint32_t>(b[i]))
            return false;
    return true;
}

struct Shape {
    const char* name;
    int method;
    double penalty;
    // Every model vector has the same inputs (the model is taken as normalized as it stands), and one
    // case sits right there: with the dynamic method its kernel width is 0 and the prediction stops.
    bool flat = false;
};

const Shape Shapes[] = {
    {"static", EcaModel::Static, 0.15},
    {"static, tiny coefficient (N/A rows)", EcaModel::Static, 0.00005},
    {"dynamic", EcaModel::Dynamic, 0.3},
    {"nearest neighbour", EcaModel::NearestNeighbour, 0.5},
    {"nearest neighbour, tiny coefficient", EcaModel::NearestNeighbour, 0.002},
    {"dynamic, flat model", EcaModel::Dynamic, 0.3, true},
};

constexpr int Vectors = 90;
constexpr int Cases = 70;
constexpr int FlatCase = 41;

// Inputs with a discrete one among them, an excluded variable and two outputs; a few missing values
// and empty model vectors.
void makeModel(EcaModel& model, const Shape& shape, unsigned seed)
{
    std::mt19937 generator(seed);
    std::uniform_real_distribution<float> uniform(-5, 5);
    fill(model, {In, Out, In, Ex, In, Out}, {});
    model.variable(2).discrete = 1;
    for (int r = 0; r < Vectors; ++r) {
        auto vector = std::make_unique<ModelVector>(6);
        if (r % 23 != 7)
            for (int j = 0; j < 6; ++j) {
                const bool input = j == 0 || j == 2 || j == 4;
                float value = j == 2 ? static_cast<float>(generator() % 3) : uniform(generator);
                if (shape.flat && input)
                    value = 1;
                (*vector)[j] = generator() % 15 == 0 && !shape.flat ? M : value;
            }
        model.appendRow(std::move(vector));
    }
    if (shape.flat)
        model.setNormalized(true);
    else
        ASSERT_EQ(model.normalizeAndLock(), 0);
    model.setPenaltyMethod(shape.method);
    model.setPenaltyCoefficient(shape.penalty);
}

// Cases in normalized units with old outputs that a run must overwrite or keep; some without inputs.
// The discrete input takes the levels of the model vectors.
void makeCases(NNPredictBase& set, const Shape& shape, unsigned seed)
{
    std::mt19937 generator(seed);
    std::uniform_real_distribution<float> uniform(-2.5f, 2.5f);
    const EcaModel& model = *set.model();
    for (int r = 0; r < Cases; ++r) {
        auto row = std::make_unique<PredictVector>(6);
        const float level = model.vector(static_cast<int>(generator() % Vectors))[2];
        for (int j : {0, 2, 4})
            (*row)[j] = r % 9 == 4 ? M : j == 2 ? level : uniform(generator);
        if (shape.flat && r == FlatCase)
            (*row)[0] = (*row)[2] = (*row)[4] = 1;
        (*row)[1] = static_cast<float>(1000 + r);
        (*row)[5] = static_cast<float>(-r);
        set.appendRow(std::move(row));
    }
}

void expectSameRows(const Model& reference, const Model& fast)
{
    ASSERT_EQ(reference.vectorCount(), fast.vectorCount());
    for (int r = 0; r < reference.vectorCount(); ++r)
        EXPECT_TRUE(sameBits(reference.vector(r).values(), fast.vector(r).values())) << "row " << r;
}

void expectSameSets(const NNPredictBase& reference, const NNPredictBase& fast)
{
    ASSERT_EQ(reference.rowCount(), fast.rowCount());
    for (int r = 0; r < reference.rowCount(); ++r) {
        const PredictVector& a = reference.row(r);
        const PredictVector& b = fast.row(r);
        EXPECT_TRUE(sameBits(a.values(), b.values())) << "row " << r;
        EXPECT_TRUE(sameBits(a.filtrationErrors().values(), b.filtrationErrors().values())) << "row " << r;
        EXPECT_TRUE(sameBits(a.verificationErrors().values(), b.verificationErrors().values())) << "row " << r;
    }
}

// Every thread count and vector width the tests try.
template <class Check>
void forEveryWayToRun(Check check)
{
    for (const LaneKernels* kernels : LaneKernels::available())
        for (int threads : {1, 2, 7}) {
            SCOPED_TRACE(std::string(kernels->name) + ", " + std::to_string(threads) + " threads");
            check(ParallelOptions{threads, kernels});
        }
}

}  // namespace

TEST(KernelExp, WithinOneUlpOfTheLibraryExpAndMostlyEqual)
{
    std::mt19937_64 generator(5);
    const double ranges[][2] = {{-1, 1}, {-60, 0}, {-707, 707}, {-745, -708}, {708, 709.7}};
    for (const auto& range : ranges) {
        std::uniform_real_distribution<double> uniform(range[0], range[1]);
        int differing = 0;
        constexpr int Samples = 20000;
        for (int i = 0; i < Samples; ++i) {
            const double x = uniform(generator);
            const std::int64_t apart = ulpsApart(KernelExp::exp(x), std::exp(x));
            ASSERT_LE(apart, 1) << std::hexfloat << x;
            differing += apart != 0 ? 1 : 0;
        }
        EXPECT_LT(differing, Samples / 100) << range[0] << " to " << range[1];
    }
}

TEST(KernelExp, EdgesOfTheRange)
{
    const double infinity = std::numeric_limits<double>::infinity();
    const struct {
        double x;
        double expected;
    } cases[] = {
        {0.0, 1.0},          {-0.0, 1.0},           {-infinity, 0.0},  {infinity, infinity},
        {-746.5, 0.0},       {-745.2, 0.0},         {-745.1, 0x1p-1074}, {710, infinity},
        {709.78, std::exp(709.78)}, {-708.2, std::exp(-708.2)}, {-720, std::exp(-720)}, {-740, std::exp(-740)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KernelExp::exp(c.x), c.expected) << c.x;
    EXPECT_TRUE(std::isnan(KernelExp::exp(std::numeric_limits<double>::quiet_NaN())));
}

TEST(FastEngine, PredictionEqualsTheReference)
{
    unsigned seed = 100;
    for (const Shape& shape : Shapes) {
        SCOPED_TRACE(shape.name);
        EcaModel model;
        makeModel(model, shape, ++seed);
        // Local error estimates too, signed and unsigned, from errors computed once.
        for (int localErrors : {-1, EcaModel::Signed, EcaModel::Unsigned}) {
            SCOPED_TRACE("local errors " + std::to_string(localErrors));
            if (localErrors >= 0) {
                if (model.computeErrorDistributionReference(0, {}, true) == EngineResult::KernelWidthZero)
                    continue;
                model.setLocalErrorSignMode(localErrors);
            }
            NNPredictBase reference(&model);
            makeCases(reference, shape, seed);
            const int expected = reference.runPredictionReference(0);
            if (!shape.flat) {
                EXPECT_EQ(expected, shape.penalty < 0.001 ? EngineResult::NotAvailable : EngineResult::Success);
            }
            forEveryWayToRun([&](ParallelOptions options) {
                NNPredictBase fast(&model);
                makeCases(fast, shape, seed);
                EXPECT_EQ(fast.runPrediction(0, options), expected);
                expectSameSets(reference, fast);
            });
        }
    }
}

TEST(FastEngine, ErrorDistributionEqualsTheReference)
{
    unsigned seed = 200;
    for (const Shape& shape : Shapes) {
        SCOPED_TRACE(shape.name);
        ++seed;
        std::vector<int> excluded(Vectors, 0);
        for (int k = 0; k < Vectors; k += 4)
            excluded[static_cast<std::size_t>(k)] = 1;
        for (bool withFiltration : {true, false})
            for (bool subset : {false, true}) {
                SCOPED_TRACE(std::string(withFiltration ? "with" : "without") + " filtration, " +
                             (subset ? "subset" : "all"));
                const std::span<const int> mask = subset ? std::span<const int>(excluded) : std::span<const int>();
                EcaModel reference;
                makeModel(reference, shape, seed);
                const int expected = reference.computeErrorDistributionReference(0, mask, withFiltration);
                EXPECT_EQ(expected, shape.flat               ? EngineResult::KernelWidthZero
                                    : shape.penalty < 0.001 ? EngineResult::NotAvailable
                                                            : EngineResult::Success);
                forEveryWayToRun([&](ParallelOptions options) {
                    EcaModel fast;
                    makeModel(fast, shape, seed);
                    fast.setLocalErrorSwitch(1);
                    EXPECT_EQ(fast.computeErrorDistribution(0, mask, withFiltration, options), expected);
                    expectSameRows(reference.filtrationErrorModel(), fast.filtrationErrorModel());
                    expectSameRows(reference.verificationErrorModel(), fast.verificationErrorModel());
                    EXPECT_EQ(fast.localErrorSwitch(), expected == EngineResult::KernelWidthZero ? 0 : 1);
                });
            }
    }
}

// The kernels unroll the loop over the inputs for models of up to eight and loop over more: models on
// either side of that line, a few vectors with an input missing, predicted and with their errors.
TEST(FastEngine, AnyNumberOfInputsEqualsTheReference)
{
    for (int inputs : {1, 8, 9, 12})
        for (int method : {EcaModel::Static, EcaModel::NearestNeighbour}) {
            SCOPED_TRACE(std::to_string(inputs) + " inputs, method " + std::to_string(method));
            const auto make = [&](EcaModel& model) {
                std::mt19937 generator(static_cast<unsigned>(inputs));
                std::uniform_real_distribution<float> uniform(-3, 3);
                for (int j = 0; j <= inputs; ++j)
                    model.appendVariable(new Parameter("V", j < inputs ? In : Out, 0, 0));
                for (int r = 0; r < 40; ++r) {
                    auto vector = std::make_unique<ModelVector>(inputs + 1);
                    for (int j = 0; j <= inputs; ++j)
                        (*vector)[j] = r % 13 == 5 && j == inputs / 2 ? M : uniform(generator);
                    model.appendRow(std::move(vector));
                }
                ASSERT_EQ(model.normalizeAndLock(), 0);
                model.setPenaltyMethod(method);
                model.setPenaltyCoefficient(0.4);
            };
            // Cases where the model vectors are, in normalized units.
            const auto fillSet = [&](NNPredictBase& set, const EcaModel& model) {
                for (int r = 0; r < 25; ++r) {
                    auto row = std::make_unique<PredictVector>(inputs + 1);
                    for (int j = 0; j < inputs; ++j)
                        (*row)[j] = model.vector(r * 37 % 40)[j];
                    set.appendRow(std::move(row));
                }
            };
            EcaModel reference;
            make(reference);
            ASSERT_EQ(reference.computeErrorDistributionReference(0, {}, true), EngineResult::Success);
            NNPredictBase referenceSet(&reference);
            fillSet(referenceSet, reference);
            ASSERT_EQ(referenceSet.runPredictionReference(0), EngineResult::Success);
            forEveryWayToRun([&](ParallelOptions options) {
                EcaModel fast;
                make(fast);
                ASSERT_EQ(fast.computeErrorDistribution(0, {}, true, options), EngineResult::Success);
                expectSameRows(reference.filtrationErrorModel(), fast.filtrationErrorModel());
                expectSameRows(reference.verificationErrorModel(), fast.verificationErrorModel());
                NNPredictBase fastSet(&fast);
                fillSet(fastSet, fast);
                ASSERT_EQ(fastSet.runPrediction(0, options), EngineResult::Success);
                expectSameSets(referenceSet, fastSet);
            });
        }
}

// The progress window belongs to the calling thread: only that thread may report, from 0 up to 100.
// Of the kernels the processor runs, the engine takes the widest, in whichever form the trial at
// start found faster.
TEST(FastEngine, RunsTheWidestKernels)
{
    if (std::getenv("ORVEX_KERNELS"))
        GTEST_SKIP() << "ORVEX_KERNELS chooses the kernels";
    const std::vector<const LaneKernels*> available = LaneKernels::available();
    const LaneKernels& preferred = LaneKernels::preferred();
    EXPECT_EQ(preferred.lanes, available.front()->lanes) << preferred.name;
    EXPECT_NE(std::find(available.begin(), available.end(), &preferred), available.end()) << preferred.name;
    // Both forms of the AVX-512 kernels or neither.
    EXPECT_EQ(LaneKernels::named("AVX-512") != nullptr, LaneKernels::named("AVX-512-gather") != nullptr);
}

TEST(FastEngine, ProgressComesFromTheCallingThreadInOrder)
{
    struct Seen {
        std::thread::id caller = std::this_thread::get_id();
        bool otherThread = false;
        std::vector<int> percents;
    } seen;
    EcaModel model;
    makeModel(model, Shapes[0], 7);
    model.setProgressCallback(
        [](int percent, void* data) {
            auto& s = *static_cast<Seen*>(data);
            s.otherThread = s.otherThread || std::this_thread::get_id() != s.caller;
            s.percents.push_back(percent);
        },
        &seen);
    for (const LaneKernels* kernels : LaneKernels::available()) {
        seen.percents.clear();
        ASSERT_EQ(model.computeErrorDistribution(0, {}, true, {7, kernels}), EngineResult::Success);
        EXPECT_FALSE(seen.otherThread) << kernels->name;
        ASSERT_FALSE(seen.percents.empty()) << kernels->name;
        EXPECT_TRUE(std::is_sorted(seen.percents.begin(), seen.percents.end())) << kernels->name;
        EXPECT_EQ(seen.percents.back(), 100) << kernels->name;
    }
}

// A progress callback may end a computation by throwing (a cancel button, a bad_alloc of the window
// that shows it). The exception reaches the caller from the fast engine as from the reference: it
// used to escape a worker thread, which ends the process.
TEST(FastEngine, AnExceptionFromTheProgressCallbackReachesTheCaller)
{
    struct Cancelled {};
    EcaModel model;
    makeModel(model, Shapes[0], 11);
    model.setProgressCallback(
        [](int percent, void*) {
            if (percent >= 30)
                throw Cancelled{};
        },
        nullptr);
    NNPredictBase set(&model);
    makeCases(set, Shapes[0], 12);
    EXPECT_THROW(model.computeErrorDistributionReference(0, {}, true), Cancelled);
    EXPECT_THROW(set.runPredictionReference(0), Cancelled);
    forEveryWayToRun([&](ParallelOptions options) {
        EXPECT_THROW(model.computeErrorDistribution(0, {}, true, options), Cancelled);
        EXPECT_THROW(set.runPrediction(0, options), Cancelled);
    });
}

// When the system starts no thread (no memory for the stacks, a limit on processes) the run is done
// on the threads it has, the calling one at least, with the same results: OpenMP's runtime used to
// end the process with exit code 1 instead. Run in a child process of an ordinary user (nobody, for
// root, whom the limit does not bind) that may start no further process or thread.
TEST(FastEngine, ThreadsTheSystemWillNotStartAreDoneWithout)
{
    EcaModel reference;
    makeModel(reference, Shapes[2], 21);
    NNPredictBase referenceSet(&reference);
    makeCases(referenceSet, Shapes[2], 22);
    ASSERT_EQ(reference.computeErrorDistributionReference(0, {}, true), EngineResult::Success);
    ASSERT_EQ(referenceSet.runPredictionReference(0), EngineResult::Success);

    constexpr int LimitDoesNotBind = 3;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit none{0, 0};
        if ((geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) ||
            setrlimit(RLIMIT_NPROC, &none) != 0)
            _exit(2);
        try {
            std::thread([] {}).join();
            _exit(LimitDoesNotBind);
        } catch (const std::system_error&) {
        }
        // The failures of the child's expectations decide its exit code.
        for (const LaneKernels* kernels : LaneKernels::available()) {
            EcaModel model;
            makeModel(model, Shapes[2], 21);
            model.setLocalErrorSwitch(1);
            NNPredictBase set(&model);
            makeCases(set, Shapes[2], 22);
            EXPECT_EQ(model.computeErrorDistribution(0, {}, true, {7, kernels}), EngineResult::Success);
            expectSameRows(reference.filtrationErrorModel(), model.filtrationErrorModel());
            expectSameRows(reference.verificationErrorModel(), model.verificationErrorModel());
            model.setLocalErrorSwitch(0);
            EXPECT_EQ(set.runPrediction(0, {7, kernels}), EngineResult::Success);
            expectSameSets(referenceSet, set);
        }
        _exit(testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the run ended the process";
    if (WEXITSTATUS(status) == LimitDoesNotBind)
        GTEST_SKIP() << "this system started a thread beyond a limit of no processes";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: results differ (see the child's report above); 2: no ordinary user";
}

// Kernel weights that underflow, as most do at small penalty coefficients: the kernels go around
// subnormal numbers (which some processors handle a hundred times as slowly) by exact roads, and must
// land on the reference's bits all the same.
namespace {

constexpr int TinyInputs = 5;
// Squared distances whose weights exp(-d / p) are subnormal at p = 0.01 and 0.05 (d / p in [708, 745]).
constexpr double SubnormalAt001 = 7.25;
constexpr double SubnormalAt005 = 36.3;

// Model vectors in a tight cluster around 0 and spread over [-1.5, 0] in every input, a few far out
// on the positive side of one of the first four inputs each (their neighbours' weights are subnormal
// or 0), and outputs
// of every size: 0, tiny, large, both signs.
void makeTinyWeightModel(EcaModel& model, int method, double penalty)
{
    std::mt19937 generator(31);
    std::uniform_real_distribution<float> cluster(-0.01f, 0.01f);
    std::uniform_real_distribution<float> spread(-1.5f, 0.0f);
    const float outputs[] = {0.0f, 1e-30f, -3e-37f, 1.5f, -2.25f, 1e20f, 0.75f, -1e-3f};
    fill(model, {In, In, In, In, In, Out, Out}, {});
    const auto add = [&](const float* inputs) {
        auto vector = std::make_unique<ModelVector>(TinyInputs + 2);
        for (int j = 0; j < TinyInputs; ++j)
            (*vector)[j] = inputs[j];
        (*vector)[TinyInputs] = outputs[generator() % 8];
        (*vector)[TinyInputs + 1] = outputs[generator() % 8];
        model.appendRow(std::move(vector));
    };
    for (int r = 0; r < 70; ++r) {
        float inputs[TinyInputs];
        for (float& input : inputs)
            input = r % 2 ? cluster(generator) : spread(generator);
        add(inputs);
        if (r % 20 == 5) {
            float far[TinyInputs] = {};
            far[r / 20 % TinyInputs] = static_cast<float>(std::sqrt(r < 40 ? SubnormalAt001 : SubnormalAt005));
            add(far);
        }
    }
    model.setNormalized(true);
    model.setPenaltyMethod(method);
    model.setPenaltyCoefficient(penalty);
}

// Cases near the cluster and far from every model vector, on the positive side of the last input:
// around the squared distance `far` from the cluster (at `far` every weight is subnormal or 0 with the
// static method; case 29 is there) and farther (all 0).
void makeTinyWeightCases(NNPredictBase& set, double far)
{
    std::mt19937 generator(37);
    std::uniform_real_distribution<float> near(-0.3f, 0.3f);
    std::uniform_real_distribution<float> jitter(-0.002f, 0.002f);
    for (int r = 0; r < 40; ++r) {
        auto row = std::make_unique<PredictVector>(TinyInputs + 2);
        for (int j = 0; j < TinyInputs; ++j)
            (*row)[j] = r < 20 ? near(generator) : jitter(generator);
        // From 5 % nearer than `far` (weights just above and below the smallest normal number, and
        // totals that subnormal weights no longer change) to 5 % farther.
        if (r >= 20)
            (*row)[TinyInputs - 1] = static_cast<float>(std::sqrt(r < 38 ? far * (0.95 + (r - 20) / 170.0) : 100 * far));
        set.appendRow(std::move(row));
    }
    // Between the cluster and the far model vector of input 0 (penalty 0.01) or of input 2 (0.05),
    // off to the side in input 4, where no model vector is far out: that vector's weight is near
    // 2^-894, and the cluster's after it lie near the smallest normal number, too small to change that
    // total but not too small for the sums of the outputs.
    for (int j : {0, 2}) {
        auto row = std::make_unique<PredictVector>(TinyInputs + 2);
        const double scale = j == 0 ? 1.0 : std::sqrt(SubnormalAt005 / SubnormalAt001);
        for (int i = 0; i < TinyInputs; ++i)
            (*row)[i] = 0.0f;
        (*row)[j] = static_cast<float>(1.5116 * scale);
        (*row)[TinyInputs - 1] = static_cast<float>(2.192 * scale);
        set.appendRow(std::move(row));
    }
}

}  // namespace

TEST(FastEngine, TinyWeightsEqualTheReference)
{
    for (double penalty : {0.01, 0.05})
        for (int method : {EcaModel::Static, EcaModel::Dynamic, EcaModel::NearestNeighbour}) {
            SCOPED_TRACE("penalty " + std::to_string(penalty) + ", method " + std::to_string(method));
            const double far = penalty < 0.02 ? SubnormalAt001 : SubnormalAt005;
            EcaModel model;
            makeTinyWeightModel(model, method, penalty);
            if (method == EcaModel::Static) {
                // The far cases are what they should be: every weight subnormal or 0, some not 0.
                NNPredictBase cases(&model);
                makeTinyWeightCases(cases, far);
                const KernelPlan plan = model.makePlan(0, false);
                KernelWeights weights(plan);
                ASSERT_EQ(weights.compute(cases.row(29).data()), EngineResult::Success);
                for (int i = 0; i < plan.usableCount(); ++i)
                    ASSERT_LT(weights.weight(i), 0x1p-1022) << i;
                EXPECT_GT(weights.total(), 0.0);
            }

            EcaModel reference;
            makeTinyWeightModel(reference, method, penalty);
            const int errorsExpected = reference.computeErrorDistributionReference(0, {}, true);
            forEveryWayToRun([&](ParallelOptions options) {
                EcaModel fast;
                makeTinyWeightModel(fast, method, penalty);
                EXPECT_EQ(fast.computeErrorDistribution(0, {}, true, options), errorsExpected);
                expectSameRows(reference.filtrationErrorModel(), fast.filtrationErrorModel());
                expectSameRows(reference.verificationErrorModel(), fast.verificationErrorModel());
            });

            // Predictions with local error estimates and without.
            for (bool localErrors : {false, true}) {
                SCOPED_TRACE(localErrors ? "local errors" : "no local errors");
                reference.setLocalErrorSwitch(localErrors ? 1 : 0);
                NNPredictBase expected(&reference);
                makeTinyWeightCases(expected, far);
                const int predictExpected = expected.runPredictionReference(0);
                if (method == EcaModel::Static) {
                    EXPECT_EQ(predictExpected, EngineResult::NotAvailable);  // the farthest cases
                }
                forEveryWayToRun([&](ParallelOptions options) {
                    NNPredictBase fast(&reference);
                    makeTinyWeightCases(fast, far);
                    EXPECT_EQ(fast.runPrediction(0, options), predictExpected);
                    expectSameSets(expected, fast);
                });
            }
        }
}

// A processor that computes with a subnormal number raises the denormal-operand flag (DE, bit 1 of
// MXCSR) where it reads one and the underflow flag (UE, bit 4) where it makes one inexactly; on the
// processors where that is slow, the flags show it on any processor. The fast engine on a model whose
// weights mostly underflow, with every kernel width, raises neither: its outputs are positive sums
// that stay normal, so no result of its own is subnormal. One thread: the flags are the thread's.
TEST(FastEngine, TinyWeightsRaiseNoSubnormalFlags)
{
    constexpr unsigned DenormalOperand = 1u << 1;
    constexpr unsigned Underflow = 1u << 4;
    const auto clearFlags = [] { _mm_setcsr(_mm_getcsr() & ~0x3Fu); };
    // The probe itself: the flags of this thread.
    clearFlags();
    volatile double tiny = 0x1p-1040;
    volatile double product = tiny * 3.0;
    (void)product;
    ASSERT_NE(_mm_getcsr() & DenormalOperand, 0u);

    for (double penalty : {0.01, 0.05})
        for (int method : {EcaModel::Static, EcaModel::NearestNeighbour}) {
            SCOPED_TRACE("penalty " + std::to_string(penalty) + ", method " + std::to_string(method));
            EcaModel model;
            std::mt19937 generator(41);
            // The same weights at either coefficient: squared distances in proportion to it.
            const auto scale = static_cast<float>(std::sqrt(penalty / 0.01));
            std::uniform_real_distribution<float> input(-2 * scale, 2 * scale);
            std::uniform_real_distribution<float> output(1, 2);
            fill(model, {In, In, In, In, In, Out}, {});
            for (int r = 0; r < 300; ++r) {
                auto vector = std::make_unique<ModelVector>(TinyInputs + 1);
                for (int j = 0; j < TinyInputs; ++j)
                    (*vector)[j] = input(generator);
                (*vector)[TinyInputs] = output(generator);
                model.appendRow(std::move(vector));
            }
            model.setNormalized(true);
            model.setPenaltyMethod(method);
            model.setPenaltyCoefficient(penalty);
            NNPredictBase set(&model);
            std::uniform_real_distribution<float> caseInput(-3 * scale, 3 * scale);
            for (int r = 0; r < 200; ++r) {
                auto row = std::make_unique<PredictVector>(TinyInputs + 1);
                for (int j = 0; j < TinyInputs; ++j)
                    (*row)[j] = caseInput(generator);
                set.appendRow(std::move(row));
            }
            if (method == EcaModel::Static) {
                // Most weights underflow, and many are subnormal.
                const KernelPlan plan = model.makePlan(0, false);
                KernelWeights weights(plan);
                int zero = 0;
                int subnormal = 0;
                for (int r = 0; r < set.rowCount(); ++r) {
                    weights.compute(set.row(r).data());
                    for (int i = 0; i < plan.usableCount(); ++i) {
                        zero += weights.weight(i) == 0 ? 1 : 0;
                        subnormal += weights.weight(i) > 0 && weights.weight(i) < 0x1p-1022 ? 1 : 0;
                    }
                }
                EXPECT_GT(zero, set.rowCount() * plan.usableCount() / 2);
                EXPECT_GT(subnormal, 100);
            }
            for (const LaneKernels* kernels : LaneKernels::available()) {
                SCOPED_TRACE(kernels->name);
                const ParallelOptions options{1, kernels};
                clearFlags();
                set.runPrediction(0, options);
                model.computeErrorDistribution(0, {}, true, options);
                EXPECT_EQ(_mm_getcsr() & (DenormalOperand | Underflow), 0u);
            }
        }
}
