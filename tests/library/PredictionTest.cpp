// Kernel prediction of one vector: the three penalty methods against a plain double-precision
// rendering of the method, the refusals, and the cases where no prediction is possible.
#include "orvexdll.h"

#include "TestModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <vector>

namespace {

// The method written out in double from the model's normalized values, offsets and scales.
std::vector<double> reference(const ovModel *model, const std::vector<float> &given, double p, int method)
{
    const int ni = model->ni, nVar = model->nVar;
    // The caller's values are normalized in float like the model vectors, so that a vector equal to
    // a model vector is at distance 0 here too.
    std::vector<float> x(nVar);
    for (int j = 0; j < nVar; ++j)
        x[j] = model->n2[j] != 0 ? (given[j] - model->n1[j]) / model->n2[j] : given[j] - model->n1[j];
    std::vector<double> distance(model->nMV);
    for (int i = 0; i < model->nMV; ++i)
        for (int j = 0; j < ni; ++j) {
            double d = double(model->data[i][j]) - x[j];
            if (model->discrete[j])
                d = d != 0 ? 100 * p : 0;
            distance[i] += d * d;
        }
    double h = p;
    if (method == 1) {
        double sum = 0;
        for (double d : distance)
            sum += d;
        h = sum * 2 * p * p / (model->nMV - 1);
    } else if (method == 2) {
        double nearest = 1000 * p;
        for (double d : distance) {
            if (d > 0)
                nearest = std::min(nearest, d);
        }
        h = p * std::sqrt(nearest);
    }
    std::vector<double> outputs(nVar - ni);
    double total = 0;
    for (int i = 0; i < model->nMV; ++i) {
        const double w = std::exp(-distance[i] / h);
        total += w;
        for (int j = ni; j < nVar; ++j)
            outputs[j - ni] += w * model->data[i][j];
    }
    for (int j = ni; j < nVar; ++j) {
        double o = outputs[j - ni] / total;
        outputs[j - ni] = model->n2[j] != 0 ? o * model->n2[j] + model->n1[j] : o + model->n1[j];
    }
    return outputs;
}

// Two inputs, two outputs: a smooth surface and a noisy one.
const Rows surface{{0.0f, 0.0f, 1.0f, 10},  {0.5f, 1.0f, 2.5f, 12}, {1.0f, 0.2f, 1.8f, 9},
                   {1.5f, 1.5f, 4.2f, 15},  {2.0f, 0.7f, 3.1f, 11}, {2.5f, 2.0f, 5.9f, 20},
                   {3.0f, 1.1f, 4.4f, 13},  {0.3f, 1.8f, 2.6f, 17}};

struct MethodCase {
    const char *name;
    int normalization; // -1: never normalized
    float p;
    int method;
};

void PrintTo(const MethodCase &c, std::ostream *os)
{
    *os << c.name;
}

class Prediction : public testing::TestWithParam<MethodCase> {};

TEST_P(Prediction, FollowsTheMethod)
{
    const MethodCase c = GetParam();
    TestModel model = makeModel(surface, 2);
    ASSERT_NE(model, nullptr);
    if (c.normalization >= 0) {
        ASSERT_EQ(ovNormalize(model.get(), c.normalization), 0);
    }
    // Between model vectors, beyond them, and exactly on one (a zero distance).
    const Rows vectors{{1.2f, 0.9f, 999, 999}, {-1.0f, 3.0f, 999, 999}, {1.5f, 1.5f, 999, 999}};
    for (const std::vector<float> &given : vectors) {
        std::vector<float> vector = given;
        ASSERT_EQ(ovPrediction(model.get(), vector.data(), c.p, c.method), 0);
        const std::vector<double> expected = reference(model.get(), given, c.p, c.method);
        EXPECT_NEAR(vector[0], given[0], 1e-6);
        EXPECT_NEAR(vector[1], given[1], 1e-6);
        EXPECT_NEAR(vector[2], expected[0], 1e-4 * std::abs(expected[0]));
        EXPECT_NEAR(vector[3], expected[1], 1e-4 * std::abs(expected[1]));
    }
}

INSTANTIATE_TEST_SUITE_P(Methods, Prediction,
                         testing::Values(MethodCase{"StaticRegular", 0, 0.3f, 0},
                                         MethodCase{"StaticStatistical", 1, 0.15f, 0},
                                         MethodCase{"AnyOtherMethodIsStatic", 0, 0.3f, 9},
                                         MethodCase{"DynamicRegular", 0, 0.5f, 1},
                                         MethodCase{"DynamicStatistical", 1, 0.2f, 1},
                                         MethodCase{"NearestNeighbourRegular", 0, 1.5f, 2},
                                         MethodCase{"NearestNeighbourStatistical", 1, 0.4f, 2},
                                         MethodCase{"NeverNormalized", -1, 0.8f, 0}),
                         [](const auto &info) { return info.param.name; });

// The inputs come back as they were given, also from a normalized model (where the trip to
// normalized units and back used to move them by a rounding).
TEST(Prediction, GivesTheInputsBackUnchanged)
{
    for (int normalization : {-1, 0, 1}) {
        TestModel model = makeModel(surface, 2);
        ASSERT_NE(model, nullptr);
        if (normalization >= 0) {
            ASSERT_EQ(ovNormalize(model.get(), normalization), 0);
        }
        float vector[4] = {1.2345678f, -0.3f, 999, 999};
        ASSERT_EQ(ovPrediction(model.get(), vector, 0.5f, 1), 0);
        EXPECT_EQ(vector[0], 1.2345678f);
        EXPECT_EQ(vector[1], -0.3f);
    }
}

std::array<std::uint32_t, 4> bitsOf(const float (&vector)[4])
{
    return std::bit_cast<std::array<std::uint32_t, 4>>(vector);
}

TEST(Prediction, RefusesAndLeavesTheVectorUntouched)
{
    TestModel model = makeModel(surface, 2);
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(ovNormalize(model.get(), 0), 0);
    for (float p : {0.0f, -1.0f, -0.0f, NAN, INFINITY}) {
        float vector[4] = {1, 2, 3, 4};
        EXPECT_EQ(ovPrediction(model.get(), vector, p, 0), -1) << p;
        EXPECT_EQ(bitsOf(vector), bitsOf({1, 2, 3, 4}));
    }
    // Regression: a null vector crashed the prediction.
    EXPECT_EQ(ovPrediction(model.get(), nullptr, 0.5f, 0), OV_E_NULL_ARGUMENT);
    for (int ni : {0, 4}) {
        ovModel noInputOrOutput = *model;
        noInputOrOutput.ni = ni;
        float vector[4] = {1, 2, 3, 4};
        EXPECT_EQ(ovPrediction(&noInputOrOutput, vector, 0.5f, 0), -2) << ni;
        EXPECT_EQ(bitsOf(vector), bitsOf({1, 2, 3, 4}));
    }
}

TEST(Prediction, AllWeightsUnderflowingGiveMissingOutputs)
{
    TestModel model = makeModel(surface, 2);
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(ovNormalize(model.get(), 0), 0);
    float vector[4] = {1.2f, 0.9f, 999, 999};
    EXPECT_EQ(ovPrediction(model.get(), vector, 1e-5f, 0), -3);
    EXPECT_NEAR(vector[0], 1.2f, 1e-6);
    EXPECT_NEAR(vector[1], 0.9f, 1e-6);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(vector[2]), 0x031F6A31u);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(vector[3]), 0x031F6A31u);
}

TEST(Prediction, DynamicWidthOfZeroGivesMissingOutputs)
{
    // Every model vector has the caller's inputs: the distance sum and with it the width are 0.
    TestModel model = makeModel({{1, 2, 5}, {1, 2, 6}, {1, 2, 7}}, 2);
    ASSERT_NE(model, nullptr);
    float vector[3] = {1, 2, 999};
    EXPECT_EQ(ovPrediction(model.get(), vector, 0.5f, 1), -3);
    EXPECT_EQ(vector[2], MISSING_VALUE);
    // The other methods weigh the three equally.
    EXPECT_EQ(ovPrediction(model.get(), vector, 0.5f, 0), 0);
    EXPECT_FLOAT_EQ(vector[2], 6);
}

// Regression (found by fuzzing): a caller's record of a single model vector made the dynamic width
// 0 / 0, and the prediction answered NaN outputs as a success.
TEST(Prediction, CallersRecordOfOneModelVectorWithDynamicWidthIsRefused)
{
    float row[3] = {1, 2, 5};
    float *rows[1] = {row};
    int discrete[3] = {0, 0, 0};
    float n1[3] = {0, 0, 0}, n2[3] = {0, 0, 0};
    ovModel record = {rows, 1, 3, 2, discrete, n1, n2};
    float vector[3] = {1, 2, 999};
    EXPECT_EQ(ovPrediction(&record, vector, 0.5f, 1), -3);
    EXPECT_EQ(vector[2], MISSING_VALUE);
    EXPECT_EQ(ovPrediction(&record, vector, 0.5f, 0), 0);
    EXPECT_EQ(vector[2], 5);
}

TEST(Prediction, ExactMatchWithSmallPenaltyGivesThatModelVector)
{
    TestModel model = makeModel(surface, 2);
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(ovNormalize(model.get(), 1), 0);
    float vector[4] = {2.0f, 0.7f, 999, 999};
    ASSERT_EQ(ovPrediction(model.get(), vector, 0.001f, 0), 0);
    EXPECT_FLOAT_EQ(vector[2], 3.1f);
    EXPECT_FLOAT_EQ(vector[3], 11);
}

TEST(Prediction, DiscreteInputThatDiffersDropsTheModelVector)
{
    // The first input is discrete; only the third model vector shares the caller's value, although
    // the second input is far closer to the others. (The dynamic width grows with the distances
    // themselves and so keeps some weight on the others.)
    TestModel model = makeModel({{1, 0.0f, 10}, {2, 5.0f, 20}, {3, 0.0f, 30}, {4, 5.1f, 40}}, 2);
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(ovSetDiscreteFlag(model.get(), 1, 1), 0);
    ASSERT_EQ(ovNormalize(model.get(), 0), 0);
    for (int method : {0, 2}) {
        float vector[3] = {3, 5.0f, 999};
        ASSERT_EQ(ovPrediction(model.get(), vector, 0.5f, method), 0) << method;
        EXPECT_FLOAT_EQ(vector[2], 30) << method;
    }
}

} // namespace
