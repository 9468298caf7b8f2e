// Normalization of a model: offsets and scales of both methods, the model vectors transformed and
// brought back, and the state a failed normalization leaves behind.
// Beside the engine, which has its own MISSING_VALUE.
#define OV_NO_LEGACY_NAMES
#include "orvexdll.h"

#include "TestModel.h"

#include "engine/EcaModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

namespace {

std::uint32_t bitsOf(float value)
{
    return std::bit_cast<std::uint32_t>(value);
}

std::vector<std::uint32_t> bitsOf(const Rows &rows)
{
    std::vector<std::uint32_t> bits;
    for (const std::vector<float> &row : rows)
        for (float value : row)
            bits.push_back(bitsOf(value));
    return bits;
}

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
    const float m = OV_MISSING_VALUE;
    TestModel model = makeModel({{1, 0}, {m, 2}, {3, 4}}, 1);
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(ovNormalize(model.get(), 0), 0);
    EXPECT_EQ(model->n1[0], 2);
    EXPECT_EQ(model->n2[0], 1);
    EXPECT_EQ(model->data[1][0], OV_MISSING_VALUE);
    ASSERT_EQ(ovNormalize(model.get(), 1), 0); // again, now on normalized values: -1 and 1
    EXPECT_EQ(model->n1[0], 0);
    EXPECT_FLOAT_EQ(model->n2[0], 1.4142135f);
    EXPECT_EQ(model->data[1][0], OV_MISSING_VALUE);
    ASSERT_EQ(ovDenormalize(model.get()), 0);
    EXPECT_EQ(model->data[1][0], OV_MISSING_VALUE);
}

// The offsets, scales and normalized values are the program's engine's to the last bit, in both
// modes; the regular mode also where a float sum of the values would overflow.
TEST(Normalize, GivesTheProgramsNumbers)
{
    const std::pair<Rows, std::vector<int>> models[] = {
        {{{0.3f, 0, 7}, {8.4f, 1, -2}, {4.3f, 2, 0.1f}, {OV_MISSING_VALUE, 5, 1e-3f}}, {0, 1}},
        {{{3.3e38f, 0}, {3.4e38f, 1}, {3.35e38f, 2}}, {0}},
        // Regression: the float sum of these overflowed, and the library normalized "successfully"
        // to infinite offsets, predicted no numbers and denormalized every value into one.
        {{{3.4e38f, 1}, {3.4e38f, 2}, {3e38f, 3}}, {0, 1}},
        {{{1e-3f, 1e5f}, {-2e-3f, 3e5f}, {5e-4f, -1e5f}}, {0, 1}}};
    for (const auto &[rows, modes] : models)
        for (int mode : modes) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << ", first value " << rows[0][0]);
            TestModel model = makeModel(rows, 1);
            ASSERT_EQ(ovNormalize(model.get(), mode), 0);
            EcaModel engine;
            for (std::size_t j = 0; j < rows[0].size(); ++j)
                engine.appendVariable(new Parameter("V", j == 0 ? Parameter::Input : Parameter::Output, 0, 0));
            for (const std::vector<float> &values : rows) {
                auto row = std::make_unique<ModelVector>(int(values.size()));
                std::copy(values.begin(), values.end(), row->data());
                engine.appendRow(std::move(row));
            }
            engine.setNormalizationMethod(mode == 1 ? Model::Statistical : Model::Regular);
            ASSERT_EQ(engine.normalizeAndLock(), 0);
            for (int j = 0; j < model->nVar; ++j) {
                EXPECT_EQ(bitsOf(model->n1[j]), bitsOf(engine.variable(j).offset)) << "variable " << j;
                EXPECT_EQ(bitsOf(model->n2[j]), bitsOf(engine.variable(j).scale)) << "variable " << j;
                for (int i = 0; i < model->nMV; ++i)
                    EXPECT_EQ(bitsOf(model->data[i][j]), bitsOf(engine.vector(i)[j])) << i << ", " << j;
            }
        }
}

struct FailureCase {
    const char *name;
    Rows rows;
    int mode;
    int result;
};

void PrintTo(const FailureCase &c, std::ostream *os)
{
    *os << c.name;
}

class NormalizeFailure : public testing::TestWithParam<FailureCase> {};

// Nothing of the model changes on a failure, neither the model vectors nor the offsets and scales of
// an earlier normalization (the library used to leave the partial sums there).
TEST_P(NormalizeFailure, LeavesTheModelAsItWas)
{
    const FailureCase c = GetParam();
    TestModel model = makeModel(c.rows, 1);
    ASSERT_NE(model, nullptr);
    for (int j = 0; j < model->nVar; ++j)
        model->n1[j] = model->n2[j] = 9; // from an earlier normalization
    EXPECT_EQ(ovNormalize(model.get(), c.mode), c.result);
    EXPECT_EQ(bitsOf(rowsOf(model.get())), bitsOf(c.rows)); // NaN too
    for (int j = 0; j < model->nVar; ++j) {
        EXPECT_EQ(model->n1[j], 9) << "variable " << j;
        EXPECT_EQ(model->n2[j], 9) << "variable " << j;
    }
}

constexpr float m = OV_MISSING_VALUE;
constexpr float huge = 3.4e38f;

INSTANTIATE_TEST_SUITE_P(
    Codes, NormalizeFailure,
    testing::Values(
        FailureCase{"EmptyModelVector", {{1, 2}, {3, 4}, {m, m}, {5, 6}}, 0, OV_E_EMPTY_MODEL_VECTOR},
        FailureCase{"OneValue", {{1, 2}, {m, 4}, {m, 6}}, 1, OV_E_TOO_FEW_VALUES},
        FailureCase{"ConstantRegular", {{1, 2}, {3, 2}, {5, 2}}, 0, OV_E_ZERO_SCALE},
        FailureCase{"ConstantStatistical", {{1, 2}, {3, 2}, {5, 2}}, 1, OV_E_ZERO_SCALE},
        // A standard deviation beyond the float range: no scale a float holds.
        FailureCase{"SpreadBeyondTheFloatRange", {{huge, 1}, {-huge, 2}, {huge, 3}, {-huge, 4}}, 1, OV_E_NOT_FINITE},
        FailureCase{"Infinity", {{INFINITY, 1}, {1, 2}, {0, 3}}, 0, OV_E_NOT_FINITE},
        FailureCase{"NotANumber", {{NAN, 1}, {1, 2}, {0, 3}}, 0, OV_E_NOT_FINITE}),
    [](const auto &info) { return info.param.name; });

// A refused normalization leaves the model in its units, where a denormalization changes nothing (it
// used to turn every value into no number after offsets and scales that were none).
TEST(Normalize, RefusedModelStaysInItsUnits)
{
    const Rows rows{{huge, 1}, {-huge, 2}, {huge, 3}, {-huge, 4}};
    TestModel model = makeModel(rows, 1);
    ASSERT_EQ(ovNormalize(model.get(), 1), OV_E_NOT_FINITE);
    ASSERT_EQ(ovDenormalize(model.get()), OV_OK);
    EXPECT_EQ(rowsOf(model.get()), rows);
}

// Offsets or scales that are no numbers come only from a caller that set them: refused before they
// spread into every value.
TEST(Normalize, DenormalizingWithOffsetsOrScalesThatAreNoNumbersIsRefused)
{
    const Rows rows{{1, 2}, {3, 4}, {5, 7}};
    for (bool offset : {true, false})
        for (float bad : {NAN, INFINITY, -INFINITY}) {
            TestModel model = makeModel(rows, 1);
            (offset ? model->n1 : model->n2)[1] = bad;
            EXPECT_EQ(ovDenormalize(model.get()), OV_E_NOT_FINITE) << bad;
            EXPECT_EQ(rowsOf(model.get()), rows);
            float vector[2] = {1, 0};
            EXPECT_EQ(ovPrediction(model.get(), vector, 0.5f, 0), OV_E_NOT_FINITE) << bad;
            EXPECT_EQ(vector[1], 0);
        }
}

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
