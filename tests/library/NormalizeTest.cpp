// Normalization of a model: offsets and scales of both methods, the model vectors transformed and
// brought back, and the state a failed normalization leaves behind.
#include "orvexdll.h"

#include "TestModel.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

struct WorkedCase {
    const char *name;
    int mode;
    std::vector<float> n1, n2;
};

void PrintTo(const WorkedCase &c, std::ostream *os)
{
    *os << c.name;
}

class Normalize : public testing::TestWithParam<WorkedCase> {};

// One variable holds 1, 2, 3 and the other 0, 0, 4.
TEST_P(Normalize, ComputesOffsetsAndScalesAndTransformsTheModel)
{
    const WorkedCase c = GetParam();
    const Rows original{{1, 0}, {2, 0}, {3, 4}};
    TestModel model = makeModel(original, 1);
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(ovNormalize(model.get(), c.mode), 0);
    for (int j = 0; j < 2; ++j) {
        EXPECT_NEAR(model->n1[j], c.n1[j], 1e-4) << "variable " << j;
        EXPECT_NEAR(model->n2[j], c.n2[j], 1e-4) << "variable " << j;
        for (int i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(model->data[i][j], (original[i][j] - model->n1[j]) / model->n2[j]);
    }

    ASSERT_EQ(ovDenormalize(model.get()), 0);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j)
            EXPECT_NEAR(model->data[i][j], original[i][j], 1e-6);
}

INSTANTIATE_TEST_SUITE_P(WorkedNumbers, Normalize,
                         testing::Values(WorkedCase{"Statistical", 1, {2, 4.0f / 3}, {1, 2.3094011f}},
                                         WorkedCase{"Regular", 0, {2, 2}, {1, 2}},
                                         WorkedCase{"AnyOtherModeIsRegular", 7, {2, 2}, {1, 2}}),
                         [](const auto &info) { return info.param.name; });

TEST(Normalize, SkipsAndKeepsMissingValues)
{
    const float m = MISSING_VALUE;
    TestModel model = makeModel({{1, 0}, {m, 2}, {3, 4}}, 1);
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(ovNormalize(model.get(), 0), 0);
    EXPECT_EQ(model->n1[0], 2);
    EXPECT_EQ(model->n2[0], 1);
    EXPECT_EQ(model->data[1][0], MISSING_VALUE);
    ASSERT_EQ(ovNormalize(model.get(), 1), 0); // again, now on normalized values: -1 and 1
    EXPECT_EQ(model->n1[0], 0);
    EXPECT_FLOAT_EQ(model->n2[0], 1.4142135f);
    EXPECT_EQ(model->data[1][0], MISSING_VALUE);
    ASSERT_EQ(ovDenormalize(model.get()), 0);
    EXPECT_EQ(model->data[1][0], MISSING_VALUE);
}

// The program's engine rounds exactly the same way, so both must keep to these choices.
TEST(Normalize, RoundsLikeTheProgram)
{
    // Sums of squares rounded to float at every step: 0.3, 8.4, 4.3 give 4.05010223 where a double
    // sum would give 4.05010271.
    TestModel statistical = makeModel({{0.3f, 0}, {8.4f, 1}, {4.3f, 2}}, 1);
    ASSERT_EQ(ovNormalize(statistical.get(), 1), 0);
    EXPECT_EQ(statistical->n2[0], 4.05010223f);

    // Mid-range and half-range in double: the float sum of these would overflow.
    TestModel regular = makeModel({{3.3e38f, 0}, {3.4e38f, 1}, {3.35e38f, 2}}, 1);
    ASSERT_EQ(ovNormalize(regular.get(), 0), 0);
    EXPECT_FLOAT_EQ(regular->n1[0], 3.35e38f);
    EXPECT_FLOAT_EQ(regular->n2[0], 0.05e38f);
}

struct FailureCase {
    const char *name;
    Rows rows;
    int mode;
    int result;
    std::vector<float> n1, n2; // what the computation had reached
};

void PrintTo(const FailureCase &c, std::ostream *os)
{
    *os << c.name;
}

class NormalizeFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(NormalizeFailure, LeavesTheModelVectorsAndThePartialOffsetsAndScales)
{
    const FailureCase c = GetParam();
    TestModel model = makeModel(c.rows, 1);
    ASSERT_NE(model, nullptr);
    for (int j = 0; j < model->nVar; ++j)
        model->n1[j] = model->n2[j] = 9; // from an earlier normalization
    EXPECT_EQ(ovNormalize(model.get(), c.mode), c.result);
    EXPECT_EQ(rowsOf(model.get()), c.rows);
    for (int j = 0; j < model->nVar; ++j) {
        EXPECT_FLOAT_EQ(model->n1[j], c.n1[j]) << "variable " << j;
        EXPECT_FLOAT_EQ(model->n2[j], c.n2[j]) << "variable " << j;
    }
}

constexpr float m = MISSING_VALUE;

INSTANTIATE_TEST_SUITE_P(
    Codes, NormalizeFailure,
    testing::Values(
        // Stops at the empty model vector: n1 holds the sums of the vectors before it.
        FailureCase{"EmptyModelVector", {{1, 2}, {3, 4}, {m, m}, {5, 6}}, 0, -4, {4, 6}, {0, 0}},
        FailureCase{"OneValue", {{1, 2}, {m, 4}, {m, 6}}, 1, -5, {1, 12}, {0, 0}},
        FailureCase{"ConstantRegular", {{1, 2}, {3, 2}, {5, 2}}, 0, -6, {3, 2}, {2, 0}},
        FailureCase{"ConstantStatistical", {{1, 2}, {3, 2}, {5, 2}}, 1, -6, {3, 2}, {2, 0}}),
    [](const auto &info) { return info.param.name; });

TEST(Normalize, NeedsAnInputAndAnOutput)
{
    // Records built by the caller are not checked at creation.
    float rows[3][2] = {{1, 2}, {3, 4}, {5, 7}};
    ovVector data[3] = {rows[0], rows[1], rows[2]};
    int discrete[2] = {0, 0};
    float n1[2] = {0, 0}, n2[2] = {0, 0};
    for (int ni : {0, 2}) {
        ovModel model{data, 3, 2, ni, discrete, n1, n2};
        EXPECT_EQ(ovNormalize(&model, 0), -2) << ni;
        EXPECT_EQ(rows[2][1], 7);
    }
}

} // namespace
