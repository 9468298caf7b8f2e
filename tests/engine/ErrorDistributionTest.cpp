#include "TestModels.h"

#include "engine/EngineResult.h"
#include "engine/KernelWeights.h"

#include <cmath>
#include <random>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace testmodels;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::FloatNear;

namespace {

std::vector<float> verification(const EcaModel& model, int row)
{
    return values(model.verificationErrorModel().vector(row));
}

std::vector<float> filtration(const EcaModel& model, int row)
{
    return values(model.filtrationErrorModel().vector(row));
}

}  // namespace

TEST(ErrorDistribution, TwoVectorsFiltrationMixesVerificationTakesTheOther)
{
    // Outputs at positions 0 and 3, the input at 1, an excluded variable at 2. Static, p = 1: the
    // vectors are at squared distance 1, so the other one weighs e^-1 beside a vector's own 1.
    EcaModel model;
    fillNormalized(model, {Out, In, Ex, Out}, {{1, 0, 9, 10}, {3, 1, 9, 30}}, EcaModel::Static, 1);
    ASSERT_EQ(model.computeErrorDistribution(0, {}, true), EngineResult::Success);

    const double near = std::exp(-1.0) / (1 + std::exp(-1.0));  // the other's share in the filtration
    EXPECT_THAT(filtration(model, 0), ElementsAre(FloatNear(2 * near, 1e-6), FloatNear(20 * near, 1e-5)));
    EXPECT_THAT(filtration(model, 1), ElementsAre(FloatNear(-2 * near, 1e-6), FloatNear(-20 * near, 1e-5)));
    EXPECT_THAT(verification(model, 0), ElementsAre(2, 20));
    EXPECT_THAT(verification(model, 1), ElementsAre(-2, -20));

    for (const LocalErrorModel* errors : {&model.verificationErrorModel(), &model.filtrationErrorModel()}) {
        ASSERT_EQ(errors->variableCount(), 2);
        EXPECT_EQ(&errors->variable(0), &model.variable(0));
        EXPECT_EQ(&errors->variable(1), &model.variable(3));
        EXPECT_THAT(errors->positionMap(), ElementsAre(1, 0, 0, 2));
        EXPECT_EQ(errors->vector(0).growthStep(), 2);
        EXPECT_EQ(errors->vector(0).capacity(), 2);
    }
    EXPECT_TRUE(model.localErrorsAvailable());
}

TEST(ErrorDistribution, IdenticalInputsFarFromTheRest)
{
    EcaModel model;
    fillNormalized(model, {In, Out}, {{0, 1}, {0, 3}, {10, 100}}, EcaModel::Static, 1);
    ASSERT_EQ(model.computeErrorDistribution(0, {}, true), EngineResult::Success);
    EXPECT_THAT(verification(model, 0), ElementsAre(FloatNear(2, 1e-6)));
    EXPECT_THAT(verification(model, 1), ElementsAre(FloatNear(-2, 1e-6)));
    EXPECT_THAT(filtration(model, 0), ElementsAre(FloatNear(1, 1e-6)));
}

TEST(ErrorDistribution, IsolatedVectorHasNoVerificationError)
{
    // p = 0.001: neighbours at squared distance 1 weigh exp(-1000) = 0, those at 0.01 still count.
    EcaModel model;
    fillNormalized(model, {In, Out}, {{0, 1}, {1, 3}, {1.1f, 4}}, EcaModel::Static, 0.001);
    EXPECT_EQ(model.computeErrorDistribution(0, {}, true), EngineResult::NotAvailable);
    EXPECT_THAT(filtration(model, 0), ElementsAre(0));
    EXPECT_THAT(verification(model, 0), ElementsAre(M));
    EXPECT_THAT(verification(model, 1), ElementsAre(FloatNear(1, 1e-6)));
    EXPECT_THAT(verification(model, 2), ElementsAre(FloatNear(-1, 1e-6)));
}

TEST(ErrorDistribution, ZeroKernelWidthLeavesNoEstimate)
{
    EcaModel model;
    fillNormalized(model, {In, Out}, {{1, 1}, {1, 3}, {1, 4}}, EcaModel::Static, 1);
    model.setLocalErrorSwitch(1);
    ASSERT_EQ(model.computeErrorDistribution(0, {}, true), EngineResult::Success);
    model.setPenaltyMethod(EcaModel::Dynamic);
    EXPECT_EQ(model.computeErrorDistribution(0, {}, true), EngineResult::KernelWidthZero);
    EXPECT_EQ(model.localErrorSwitch(), 0);
    for (const LocalErrorModel* errors : {&model.verificationErrorModel(), &model.filtrationErrorModel()}) {
        EXPECT_EQ(errors->vectorCount(), 0);
        EXPECT_EQ(errors->variableCount(), 0);
        EXPECT_EQ(errors->mapLength(), 0);
    }
}

TEST(ErrorDistribution, NoInputOrOutputChangesNothing)
{
    EcaModel model;
    fillNormalized(model, {In, Out}, {{0, 1}, {1, 3}}, EcaModel::Static, 1);
    ASSERT_EQ(model.computeErrorDistribution(0, {}, true), EngineResult::Success);
    model.variable(1).status = Ex;
    EXPECT_EQ(model.computeErrorDistribution(0, {}, true), EngineResult::NoInputOrOutput);
    EXPECT_THAT(verification(model, 0), ElementsAre(2));
}

TEST(ErrorDistribution, EmptyExcludedAndVerificationOnlyRowsAreMissing)
{
    EcaModel model;
    fillNormalized(model, {In, Out}, {{0, 1}, {M, M}, {1, 3}, {0.5f, 7}}, EcaModel::Static, 1);
    const std::vector<int> excluded{0, 0, 0, 1};
    ASSERT_EQ(model.computeErrorDistribution(0, excluded, false), EngineResult::Success);
    EXPECT_EQ(model.verificationErrorModel().vectorCount(), 4);
    EXPECT_THAT(verification(model, 1), ElementsAre(M));
    EXPECT_THAT(verification(model, 3), ElementsAre(M));
    for (int r = 0; r < 4; ++r)
        EXPECT_THAT(filtration(model, r), ElementsAre(M));

    // The excluded vector still takes part as a neighbour: at distances 0.25 and 1 it pulls the first
    // vector's verification towards its output 7.
    const double w3 = std::exp(-0.25);
    const double w2 = std::exp(-1.0);
    EXPECT_THAT(verification(model, 0), ElementsAre(FloatNear((w2 * 3 + w3 * 7) / (w2 + w3) - 1, 1e-5)));
}

TEST(ErrorDistribution, EmptyVectorsDoNotCountInTheRms)
{
    EcaModel model;
    fillNormalized(model, {In, Out}, {{0, 1}, {M, M}, {1, 3}}, EcaModel::Static, 1);
    ASSERT_EQ(model.computeErrorDistribution(0, {}, true), EngineResult::Success);
    EXPECT_THAT(verification(model, 1), ElementsAre(M));
    EXPECT_THAT(filtration(model, 1), ElementsAre(M));
    EXPECT_DOUBLE_EQ(model.verificationErrorModel().totalRms(), 2);  // errors 2 and -2
    EXPECT_DOUBLE_EQ(model.verificationErrorModel().outputRms(1), 2);
}

TEST(ErrorDistribution, RmsInNormalizedUnits)
{
    LocalErrorModel errors;
    Parameter a("a", Out, 0, 0);
    Parameter b("b", Out, 0, 0);
    b.scale = 10;  // does not weigh in: errors are compared in normalized units
    errors.attachVariables({&a, &b});
    errors.appendRow(row({3, M}));
    errors.appendRow(row({M, M}));
    errors.appendRow(row({-4, 1}));
    EXPECT_DOUBLE_EQ(errors.totalRms(), std::sqrt(26.0 / 3));
    EXPECT_DOUBLE_EQ(errors.outputRms(1), std::sqrt(25.0 / 2));
    EXPECT_DOUBLE_EQ(errors.outputRms(2), 1);

    LocalErrorModel nothing;
    nothing.attachVariables({&a});
    nothing.appendRow(row({M}));
    EXPECT_EQ(nothing.totalRms(), -1);
    EXPECT_EQ(nothing.outputRms(1), -1);
    EXPECT_EQ(LocalErrorModel().totalRms(), -1);
}

// Regression: the verification weights were normalized by total - 1, with the vector's own weight 1 in
// the total. With the other weight near 1e-16 the subtraction cancelled: a two-vector model whose
// leave-one-out prediction is exactly the other's output gave 0.72, 1.08 or 0.54 instead of 0.8, and no
// result at all at 1e-16 although the neighbour had weight.
TEST(ErrorDistribution, TinyNeighbourWeightsDoNotCancel)
{
    for (double otherWeight : {1e-15, 3e-16, 1.5e-16, 1e-16, 1e-200}) {
        EcaModel model;
        fillNormalized(model, {In, Out}, {{0, 0}, {1, 0.8f}}, EcaModel::Static, -1 / std::log(otherWeight));
        EXPECT_EQ(model.computeErrorDistribution(0, {}, true), EngineResult::Success) << otherWeight;
        EXPECT_THAT(verification(model, 0), ElementsAre(0.8f)) << otherWeight;
        EXPECT_THAT(verification(model, 1), ElementsAre(-0.8f)) << otherWeight;
    }
}

// The sequential form reports every model vector; the fast one reports as groups of them finish.
TEST(ErrorDistribution, ReferenceReportsProgressPerModelVector)
{
    static std::vector<int> reported;
    reported.clear();
    EcaModel model;
    fillNormalized(model, {In, Out}, {{0, 1}, {M, M}, {1, 3}, {2, 3}}, EcaModel::Static, 1);
    model.setProgressCallback([](int percent, void*) { reported.push_back(percent); }, nullptr);
    ASSERT_EQ(model.computeErrorDistributionReference(0, {}, true), EngineResult::Success);
    EXPECT_THAT(reported, ElementsAre(25, 50, 75, 100));
}

// The verification error of a model vector is what the model without that vector predicts for it,
// minus its own outputs: the same operations run in the same order, so the numbers are identical.
TEST(ErrorDistribution, VerificationEqualsPredictionWithoutTheVector)
{
    std::mt19937 generator(2024);
    std::uniform_real_distribution<float> uniform(0, 10);
    EcaModel model;
    fill(model, {In, In, Out, In, Out}, {});
    model.variable(3).discrete = 1;
    for (int r = 0; r < 300; ++r) {
        const float a = uniform(generator);
        const float b = uniform(generator);
        const float level = static_cast<float>(generator() % 3);
        model.appendRow(row({a, r % 17 == 0 ? M : b, a * b + level, level, a - b}));
    }
    ASSERT_EQ(model.normalizeAndLock(), 0);
    model.setPenaltyCoefficient(0.05);
    ASSERT_EQ(model.computeErrorDistribution(0, {}, true), EngineResult::Success);

    // The copy loses one vector at a time and gets it back afterwards.
    EcaModel copy;
    fill(copy, {In, In, Out, In, Out}, {});
    copy.variable(3).discrete = 1;
    for (const ModelVector* vector : model.vectors())
        copy.appendRow(std::make_unique<ModelVector>(*vector));
    copy.setPenaltyCoefficient(0.05);
    for (int k = 0; k < model.vectorCount(); ++k) {
        std::unique_ptr<ModelVector> left = copy.detachRow(k + 1);
        const KernelPlan plan = copy.makePlan(0, false);
        KernelWeights work(plan);
        std::vector<float> x(left->values().begin(), left->values().end());
        ASSERT_EQ(copy.predictVector(plan, work, x.data(), nullptr, nullptr), EngineResult::Success);
        EXPECT_EQ(verification(model, k)[0], x[2] - (*left)[2]) << "vector " << k;
        EXPECT_EQ(verification(model, k)[1], x[4] - (*left)[4]) << "vector " << k;
        copy.insertRow(k + 1, std::move(left));
    }
}
