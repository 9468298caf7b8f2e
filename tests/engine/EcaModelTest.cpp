/*
 * Builds small EcaModel instances by hand and checks predictions, result codes and cleanup against
 * values worked out independently. The usual path is fillNormalized to set up a model, then
 * predict, which makes a fresh plan, runs one case through predictVector and returns the code with
 * the changed case. Expected outputs come from kernelAverage, so the weighting is calculated a
 * second time outside the engine. Tests share no state, but several change one model step by step
 * and rely on the next plan picking that up.
 */
#include "TestModels.h"

#include "engine/EngineResult.h"
#include "engine/KernelWeights.h"

#include <cmath>
#include <limits>
#include <utility>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace testmodels;
using ::testing::ElementsAre;

namespace {

struct Prediction {
    int code;
    std::vector<float> values;
};

// The case is taken by value because predictVector writes the outputs into the same buffer as the
// inputs; the caller reads them from the returned copy. Leaving p at 0 selects the model's own
// coefficient. The plan is made anew on each call, so a changed status or discrete flag takes
// effect at once.
Prediction predict(const EcaModel& model, std::vector<float> x, float p = 0)
{
    const KernelPlan plan = model.makePlan(p, false);
    KernelWeights work(plan);
    const int code = model.predictVector(plan, work, x.data(), nullptr, nullptr);
    return {code, std::move(x)};
}

// The kernel average worked out by hand: (squared distance, output) of each model vector, kernel width h.
double kernelAverage(std::initializer_list<std::pair<double, double>> neighbours, double h)
{
    // For {0.25, 1}, {0.25, 3}, {6.25, 0} and h = 1 the weights are about 0.7788, 0.7788 and
    // 0.0019, giving 3.1152 / 1.5595 = 1.9975. The neighbours must not all underflow, or this
    // becomes 0 / 0.
    double weighted = 0;
    double total = 0;
    for (auto [distance, output] : neighbours) {
        weighted += std::exp(-distance / h) * output;
        total += std::exp(-distance / h);
    }
    return weighted / total;
}

}  // namespace

TEST(EcaModel, DefaultsAndSettings)
{
    const EcaModel model;
    EXPECT_EQ(model.penaltyCoefficient(), 0.15);
    EXPECT_EQ(model.penaltyMethod(), EcaModel::Static);
    EXPECT_EQ(model.localErrorSwitch(), 0);
    EXPECT_EQ(model.localErrorSignMode(), EcaModel::Signed);
    EXPECT_EQ(model.normalizationMethod(), Model::Statistical);
    EXPECT_FALSE(model.localErrorsAvailable());
}

TEST(EcaModel, ThreePenaltyMethodsDeriveTheKernelWidth)
{
    // Inputs 0, 1 and 3 with outputs 1, 3 and 0, predicted at 0.5: squared distances 0.25, 0.25, 6.25.
    struct Case {
        const char* name;
        int method;
        float p;
        double expected;
    };
    // The dynamic width grows with the square of p: at p = 0.5 the factor 2p^2 / (3 - 1) is 0.25,
    // and 6.75 * 0.25 = 1.6875.
    const Case cases[] = {
        {"static: h = p", EcaModel::Static, 1, kernelAverage({{0.25, 1}, {0.25, 3}, {6.25, 0}}, 1)},
        {"dynamic: h = sum 6.75 * 2p^2 / (3 - 1)", EcaModel::Dynamic, 1,
         kernelAverage({{0.25, 1}, {0.25, 3}, {6.25, 0}}, 6.75)},
        {"dynamic with p = 0.5", EcaModel::Dynamic, 0.5f, kernelAverage({{0.25, 1}, {0.25, 3}, {6.25, 0}}, 1.6875)},
        {"nearest neighbour: h = p * sqrt(0.25)", EcaModel::NearestNeighbour, 1,
         kernelAverage({{0.25, 1}, {0.25, 3}, {6.25, 0}}, 0.5)},
    };
    for (const Case& c : cases) {
        EcaModel model;
        fillNormalized(model, {In, Out}, {{0, 1}, {1, 3}, {3, 0}}, c.method);
        const Prediction result = predict(model, {0.5f, M}, c.p);
        EXPECT_EQ(result.code, EngineResult::Success) << c.name;
        // The input must come back unchanged, as inputs and outputs share one buffer. It is
        // compared exactly, while the output is a float set against a double and needs a
        // tolerance.
        EXPECT_EQ(result.values[0], 0.5f) << c.name;
        EXPECT_NEAR(result.values[1], c.expected, 1e-6) << c.name;
    }
}

TEST(EcaModel, NearestNeighbourIgnoresZeroAndFarDistances)
{
    // At 0 the distances are 0 (skipped), 1 and 9: h = p * sqrt(1).
    EcaModel model;
    fillNormalized(model, {In, Out}, {{0, 1}, {1, 3}, {3, 0}}, EcaModel::NearestNeighbour);
    // The vector at distance 0 is left out only of the search for the width. It still enters the
    // average with weight 1: (1 + 3 * 0.6065) / (1 + 0.6065 + 0.0111) = 1.743.
    EXPECT_NEAR(predict(model, {0, M}, 2).values[1], kernelAverage({{0, 1}, {1, 3}, {9, 0}}, 2), 1e-6);
    // With p = 0.001 every non-zero distance is at least 1000 p = 1, so h = p * sqrt(1000 p) = 0.001.
    EXPECT_NEAR(predict(model, {0.5f, M}, 0.001f).values[1], 2, 1e-6);
}

TEST(EcaModel, ZeroPenaltyUsesTheModelsOwnCoefficient)
{
    EcaModel model;
    fillNormalized(model, {In, Out, Out}, {{0, 1, 2}, {5, 9, 9}, {-5, -9, -9}});
    // The plan holds the coefficient in float precision, so an exact comparison with the double
    // 0.15 would fail.
    EXPECT_EQ(model.makePlan(0, false).penalty, 0.15f);
    const Prediction result = predict(model, {0, M, M});
    EXPECT_EQ(result.code, EngineResult::Success);
    // Exact equality holds because the outer vectors are at squared distance 25: with a static
    // width of 0.15 each weighs about 4e-73, too little to change sums near 1 and 2.
    EXPECT_THAT(result.values, ElementsAre(0, 1, 2));
}

TEST(EcaModel, DiscreteInputThatDiffersDropsTheModelVector)
{
    EcaModel model;
    fillNormalized(model, {In, In, Out}, {{0, 0, 1}, {1, 0, 5}}, EcaModel::Static, 1);
    // With p = 1 the mismatch costs exp(-10000), which is 0 in a double, so the other vector's
    // output comes back exactly.
    model.variable(0).discrete = 1;
    // The continuous distance would be 1 and give a mix; the discrete one is (100 p)^2 = 10000.
    EXPECT_EQ(predict(model, {1, 0, M}).values[2], 5);
    EXPECT_EQ(predict(model, {0, 0, M}).values[2], 1);
    model.variable(0).discrete = 0;
    EXPECT_NEAR(predict(model, {1, 0, M}).values[2], kernelAverage({{1, 1}, {0, 5}}, 1), 1e-6);
}

TEST(EcaModel, WhatDoesNotTakePart)
{
    const std::vector<float> x{0.3f, 7, M};
    // The dynamic width depends on the number of usable vectors: counting the empty row would
    // divide by 3 instead of 2 and shift the result.
    for (int method : {EcaModel::Static, EcaModel::Dynamic, EcaModel::NearestNeighbour}) {
        EcaModel reference;
        fillNormalized(reference, {In, Ex, Out}, {{0, 1, 1}, {1, 2, 3}, {0.5f, 3, 2}}, method, 1);
        const float expected = predict(reference, x).values[2];

        EcaModel withEmptyRow;
        fillNormalized(withEmptyRow, {In, Ex, Out}, {{0, 1, 1}, {M, M, M}, {1, 2, 3}, {0.5f, 3, 2}}, method, 1);
        EXPECT_EQ(predict(withEmptyRow, x).values[2], expected) << "empty model vector, method " << method;

        EcaModel otherExcluded;
        fillNormalized(otherExcluded, {In, Ex, Out}, {{0, -5, 1}, {1, M, 3}, {0.5f, 90, 2}}, method, 1);
        EXPECT_EQ(predict(otherExcluded, x).values[2], expected) << "excluded variable, method " << method;
    }
}

TEST(EcaModel, MissingValueTakesPartAsItsNumber)
{
    EcaModel withMissing;
    fillNormalized(withMissing, {In, Out}, {{M, 1}, {1, 3}}, EcaModel::Static, 1);
    EcaModel withZero;
    fillNormalized(withZero, {In, Out}, {{0, 1}, {1, 3}}, EcaModel::Static, 1);
    // A row with one value missing remains a neighbour, unlike a wholly empty one. Its input acts
    // like 0 here: squared distances 0.04 and 0.64 at width 1.
    EXPECT_EQ(predict(withMissing, {0.2f, M}).values[1], predict(withZero, {0.2f, M}).values[1]);
}

TEST(EcaModel, OutcomeCodes)
{
    struct Case {
        const char* name;
        int method;
        float p;
        std::vector<float> x;
        int code;
        float output;  // what the output holds afterwards
    };
    // Code 2 stops before the output is touched, so 42 survives; code 3 overwrites it. In the
    // static case the exponent is 0.25 / 0.00001 = 25000, far beyond what exp can represent.
    const Case cases[] = {
        {"dynamic, inputs equal to every usable model vector", EcaModel::Dynamic, 0.15f, {1, 42}, 2, 42},
        {"static, all weights underflow", EcaModel::Static, 0.00001f, {0.5f, 42}, 3, M},
        {"nearest neighbour, all weights underflow", EcaModel::NearestNeighbour, 0.00001f, {9, 42}, 3, M},
    };
    for (const Case& c : cases) {
        EcaModel model;
        fillNormalized(model, {In, Out}, {{1, 1}, {M, M}, {1, 3}}, c.method);
        const Prediction result = predict(model, c.x, c.p);
        EXPECT_EQ(result.code, c.code) << c.name;
        EXPECT_EQ(result.values[1], c.output) << c.name;
    }
}

// Regression: with one usable model vector the dynamic width divided by n - 1 = 0 and the outputs came
// out NaN; it is a zero kernel width instead.
TEST(EcaModel, DynamicMethodWithOneUsableModelVectorHasNoKernelWidth)
{
    EcaModel model;
    // The case at 3 is at squared distance 4 from the usable vector, so the sum is not 0 and the
    // count alone causes the refusal.
    fillNormalized(model, {In, Out}, {{1, 2}, {M, M}}, EcaModel::Dynamic);
    const Prediction result = predict(model, {3, 42});
    EXPECT_EQ(result.code, EngineResult::KernelWidthZero);
    EXPECT_EQ(result.values[1], 42);
}

// Regression: a NaN or negative penalty coefficient gave NaN outputs and estimates with a success.
// A kernel width that is not a finite number above 0 is refused like a width of 0, by the reference
// and the fast form alike, for predictions and error distributions.
TEST(EcaModel, KernelWidthThatIsNotAFiniteNumberAboveZeroIsRefused)
{
    struct Case {
        const char* name;
        int method;
        double penalty;
        float input = 0;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"static, NaN", EcaModel::Static, nan},
        {"static, negative", EcaModel::Static, -0.15},
        {"static, infinite", EcaModel::Static, infinity},
        {"dynamic, NaN", EcaModel::Dynamic, nan},
        // The distance from -3e38 to 3e38 overflows the float difference.
        {"dynamic, an infinite sum of distances", EcaModel::Dynamic, 0.15, -3e38f},
        {"nearest neighbour, NaN", EcaModel::NearestNeighbour, nan},
        {"nearest neighbour, negative", EcaModel::NearestNeighbour, -0.15},
    };
    for (const Case& c : cases) {
        EcaModel model;
        // The overflow case needs 3e38 - (-3e38) = 6e38, above the float maximum of about 3.4e38.
        // The error distribution meets the same distance between the first two model vectors,
        // whatever the case's input.
        fillNormalized(model, {In, Out}, {{-3e38f, 1}, {3e38f, 2}, {0.5f, 3}, {0, 4}}, c.method, c.penalty);
        EXPECT_EQ(predict(model, {c.input, 42}).code, EngineResult::KernelWidthZero) << c.name;
        for (bool fast : {false, true}) {
            // A new set for each form restores the 42, so the check below shows that this run left
            // the output alone.
            NNPredictBase set(&model);
            set.appendRow(predictRow({c.input, 42}));
            EXPECT_EQ(fast ? set.runPrediction(0) : set.runPredictionReference(0), EngineResult::KernelWidthZero)
                << c.name << (fast ? ", fast" : "");
            EXPECT_EQ(set.row(0)[1], 42) << c.name;
            const int result =
                fast ? model.computeErrorDistribution(0, {}, true) : model.computeErrorDistributionReference(0, {}, true);
            EXPECT_EQ(result, EngineResult::KernelWidthZero) << c.name << (fast ? ", fast" : "");
            EXPECT_EQ(model.localErrorSwitch(), 0) << c.name;
        }
    }
}

TEST(EcaModel, NoInputOrNoOutput)
{
    EcaModel model;
    fillNormalized(model, {In, Ex}, {{1, 2}, {2, 3}});
    EXPECT_FALSE(model.makePlan(0, false).hasInputsAndOutputs());
    // A new plan reads the statuses as they stand: first an input without an output, then both,
    // then an output without an input.
    model.variable(1).status = Out;
    EXPECT_TRUE(model.makePlan(0, false).hasInputsAndOutputs());
    model.variable(0).status = Ex;
    EXPECT_FALSE(model.makePlan(0, false).hasInputsAndOutputs());
}

TEST(EcaModel, ChangingTheVariablesClearsTheLocalErrors)
{
    EcaModel model;
    fillNormalized(model, {In, Out}, {{1, 2}, {2, 3}});
    for (int change = 0; change < 3; ++change) {
        // The same model goes through all three changes, so the switch and both error models are
        // filled again each time; otherwise later passes would find them already cleared.
        model.setLocalErrorSwitch(1);
        model.verificationErrorModel().appendRow(row({0.5f}));
        model.filtrationErrorModel().appendRow(row({0.5f}));
        if (change == 0)
            model.insertVariable(1, new Parameter("a", Ex, 0, 0));
        else if (change == 1)
            model.appendVariable(new Parameter("b", Ex, 0, 0));
        else
            model.deleteVariable(1);
        EXPECT_EQ(model.localErrorSwitch(), 0) << "change " << change;
        EXPECT_EQ(model.verificationErrorModel().vectorCount(), 0) << "change " << change;
        EXPECT_EQ(model.filtrationErrorModel().vectorCount(), 0) << "change " << change;
    }
}
