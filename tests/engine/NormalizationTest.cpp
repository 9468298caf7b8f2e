/*
 * Checks how a model scales its variables to normalized units and back, by the middle and half
 * width of the range or by the mean and sample standard deviation. Each test fills raw rows, calls
 * normalizeAndLock and compares the code it returns, the offset and scale of the variables, and
 * the stored rows. Missing values take no part in the sums and stay missing. A failed
 * normalization must leave the rows and the normalized flag as they were, though it may already
 * have changed the fields of the variables. Progress is collected in a shared list that is cleared
 * before each phase.
 */
#include "TestModels.h"

#include <cfloat>
#include <cmath>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace testmodels;
using ::testing::ElementsAre;
using ::testing::FloatEq;

TEST(Normalization, RegularUsesMidRangeAndHalfRange)
{
    Model model;
    model.setNormalizationMethod(Model::Regular);
    fill(model, {In, Out}, {{2, 10}, {4, 30}, {3, M}});
    ASSERT_EQ(model.normalizeAndLock(), 0);
    EXPECT_TRUE(model.isNormalized());
    const Parameter& x = model.variable(0);
    // (2 + 4) / 2 = 3 is the offset and (4 - 2) / 2 = 1 the scale, so the ends of the range map to
    // -1 and 1. For the second variable they are 20 and 10.
    EXPECT_EQ(x.offset, 3);
    EXPECT_EQ(x.scale, 1);
    EXPECT_EQ(x.rangeMinimum, 2);
    EXPECT_EQ(x.rangeMaximum, 4);
    EXPECT_THAT(values(model.vector(0)), ElementsAre(-1, -1));
    EXPECT_THAT(values(model.vector(1)), ElementsAre(1, 1));
    EXPECT_THAT(values(model.vector(2)), ElementsAre(0, M));
}

TEST(Normalization, StatisticalUsesMeanAndSampleStandardDeviation)
{
    Model model;
    fill(model, {In, Out}, {{2, 0}, {4, 0}, {M, 4}, {M, 0}});
    ASSERT_EQ(model.normalizeAndLock(), 0);
    const Parameter& x = model.variable(0);
    // Only 2 and 4 count: the mean is 3, and the squared deviations 1 + 1 are divided by 2 - 1,
    // giving sqrt(2).
    EXPECT_EQ(x.offset, 3);
    EXPECT_EQ(x.scale, static_cast<float>(std::sqrt(2.0)));
    EXPECT_THAT(model.vector(0)[0], FloatEq(-0.70710677f));
    EXPECT_THAT(model.vector(1)[0], FloatEq(0.70710677f));

    // 0, 0, 4, 0: mean 1, sample deviation sqrt(12 / 3) = 2.
    const Parameter& y = model.variable(1);
    EXPECT_EQ(y.offset, 1);
    EXPECT_EQ(y.scale, 2);
}

TEST(Normalization, RowWithoutValuesIsSkippedAndStaysMissing)
{
    Model model;
    fill(model, {In, Out}, {{1, 5}, {M, M}, {3, 7}});
    ASSERT_EQ(model.normalizeAndLock(), 0);
    EXPECT_THAT(values(model.vector(1)), ElementsAre(M, M));
    // The mean of 1 and 3 is 2; counting the empty row as a zero would give 4 / 3.
    EXPECT_EQ(model.variable(0).offset, 2);
}

TEST(Normalization, FailuresLeaveTheRowsUnchanged)
{
    struct Case {
        const char* name;
        std::initializer_list<int> statuses;
        std::vector<std::vector<float>> rows;
        int code;
    };
    // Excluded variables are checked as strictly as the others: the third column has a single
    // value in one case and two equal values, hence no spread, in another.
    const Case cases[] = {
        {"no model vector", {In, Out}, {}, Model::NoModelVector},
        {"excluded variable with one value", {In, Out, Ex}, {{1, 2, 5}, {2, 3, M}}, Model::TooFewValues},
        {"only empty rows", {In, Out}, {{M, M}, {M, M}}, Model::TooFewValues},
        {"excluded variable with equal values", {In, Out, Ex}, {{1, 2, 5}, {2, 3, 5}}, Model::ZeroScale},
    };
    for (const Case& c : cases) {
        for (int method : {Model::Statistical, Model::Regular}) {
            Model model;
            model.setNormalizationMethod(method);
            fill(model, c.statuses, {});
            appendRows(model, c.rows);
            EXPECT_EQ(model.normalizeAndLock(), c.code) << c.name << ", method " << method;
            EXPECT_FALSE(model.isNormalized()) << c.name;
            // The rows must match the input exactly, so a failure in the last column may not leave
            // earlier columns already scaled.
            for (int r = 0; r < model.vectorCount(); ++r)
                EXPECT_EQ(values(model.vector(r)), c.rows[static_cast<std::size_t>(r)]) << c.name;
        }
    }
}

TEST(Normalization, AfterTooFewValuesTheRangesHoldWhatTheFirstPassFound)
{
    Model model;
    fill(model, {In, Out, Ex}, {{1, 2, M}, {3, 4, M}});
    ASSERT_EQ(model.normalizeAndLock(), Model::TooFewValues);
    EXPECT_EQ(model.variable(0).rangeMinimum, 1);
    EXPECT_EQ(model.variable(0).rangeMaximum, 3);
    // 1 + 3 = 4, not the mean 2: the method stopped before dividing, so the offset means nothing
    // after this failure.
    EXPECT_EQ(model.variable(0).offset, 4);  // the running sum
    // These are the starting values of the search for the range; a variable without values never
    // replaces them.
    EXPECT_EQ(model.variable(2).rangeMinimum, FLT_MAX);
    EXPECT_EQ(model.variable(2).rangeMaximum, -FLT_MAX);
}

// Regression: the statistical method added up in float, so values about 1e19 apart overflowed the
// sum of squares (an infinite scale, every normalized value 0, a saved file that no longer opened)
// and long sums dropped small values. Sums are now taken in double, and a normalization whose offset,
// scale or normalized values would not be finite floats is refused.
TEST(Normalization, SumsAreTakenInDoubleAndWhatFloatsCannotHoldIsRefused)
{
    constexpr float Big = 3e38f;
    constexpr float TwoTo24 = 16777216.0f;  // adding 1 to it in float changes nothing
    // The first column sums to 16778216 over 1001 rows, a mean of about 16761.45. A float sum
    // would stay at 16777216 and give about 16760.46, which the exact comparison of offsets below
    // would catch.
    std::vector<std::vector<float>> longSum{{TwoTo24, 1}, {1, 2}};
    for (int r = 0; r < 999; ++r)
        longSum.push_back({1, 3});
    struct Case {
        const char* name;
        int method;
        std::vector<std::vector<float>> rows;
        int code;
        float offset;  // of the first variable, on success
        float scale;
    };
    // At a spread of 2e20 the squares add up to 2e40, beyond a float, but the deviation sqrt(2e40
    // / 2) = 1e20 fits. For -Big, Big, Big the deviation is about 1.15 * 3e38 = 3.46e38, just
    // above the largest float, so only the statistical method refuses. The full width 6e38 does
    // not fit a float either, but the regular method needs just half of it.
    const Case cases[] = {
        {"spread 2e20, statistical", Model::Statistical, {{-1e20f, 1}, {1e20f, 2}, {0, 3}}, 0, 0, 1e20f},
        {"spread 2e20, regular", Model::Regular, {{-1e20f, 1}, {1e20f, 2}, {0, 3}}, 0, 0, 1e20f},
        {"a long sum, statistical", Model::Statistical, longSum, 0,
         static_cast<float>((double(TwoTo24) + 1000) / 1001),
         static_cast<float>(std::sqrt((std::pow(TwoTo24 - (double(TwoTo24) + 1000) / 1001, 2) +
                                       1000 * std::pow(1 - (double(TwoTo24) + 1000) / 1001, 2)) / 1000))},
        {"values at the ends of the float range, statistical", Model::Statistical, {{-Big, 1}, {Big, 2}, {Big, 3}},
         Model::NotFinite, 0, 0},
        {"values at the ends of the float range, regular", Model::Regular, {{-Big, 1}, {Big, 2}, {Big, 3}}, 0, 0, Big},
    };
    for (const Case& c : cases) {
        Model model;
        model.setNormalizationMethod(c.method);
        fill(model, {In, Out}, {});
        appendRows(model, c.rows);
        ASSERT_EQ(model.normalizeAndLock(), c.code) << c.name;
        // A refused case has no offset or scale to compare; what matters is that the rows are
        // unchanged.
        if (c.code != 0) {
            EXPECT_FALSE(model.isNormalized()) << c.name;
            for (std::size_t r = 0; r < c.rows.size(); ++r)
                EXPECT_EQ(values(model.vector(static_cast<int>(r))), c.rows[r]) << c.name;
            continue;
        }
        EXPECT_EQ(model.variable(0).offset, c.offset) << c.name;
        EXPECT_FLOAT_EQ(model.variable(0).scale, c.scale) << c.name;
        // The largest normalized value comes from the long sum: one outlier among 1001 rows lies
        // 1000 / sqrt(1001), about 31.6, deviations from the mean, well under the bound of 100.
        for (const ModelVector* row : model.vectors())
            for (float value : row->values())
                EXPECT_TRUE(std::isfinite(value) && std::fabs(value) < 100) << c.name << ": " << value;
    }
}

TEST(Normalization, DenormalizeRestoresTheValuesAndKeepsOffsetsAndScales)
{
    for (int method : {Model::Statistical, Model::Regular}) {
        Model model;
        model.setNormalizationMethod(method);
        fill(model, {In, Out}, {{2, 10}, {4, 30}, {8, M}});
        ASSERT_EQ(model.normalizeAndLock(), 0);
        const float offset = model.variable(1).offset;
        const float scale = model.variable(1).scale;
        // getValue converts back, so callers see 30 while the row holds the scaled value.
        EXPECT_FLOAT_EQ(model.getValue(2, 2), 30);

        model.denormalizeAndUnlock();
        EXPECT_FALSE(model.isNormalized());
        // Offset and scale outlive the raw values' return, so they do not tell whether the rows
        // are scaled; isNormalized does.
        EXPECT_EQ(model.variable(1).offset, offset);
        EXPECT_EQ(model.variable(1).scale, scale);
        EXPECT_THAT(model.vector(0)[0], FloatEq(2));
        EXPECT_THAT(model.vector(1)[1], FloatEq(30));
        EXPECT_EQ(model.vector(2)[1], M);
    }
}

namespace {

std::vector<int> reported;

void record(int percent, void*)
{
    reported.push_back(percent);
}

}  // namespace

TEST(Normalization, ProgressRunsOnceOverAllPasses)
{
    Model model;
    fill(model, {In, Out}, {{1, 5}, {2, 6}, {3, 8}});
    model.setProgressCallback(record, nullptr);

    reported.clear();
    model.setNormalizationMethod(Model::Regular);
    ASSERT_EQ(model.normalizeAndLock(), 0);
    // Two passes over three rows make six steps of 16.7 percent, rounded. One scale covers both
    // passes, so the percentage does not start again at the second.
    EXPECT_THAT(reported, ElementsAre(17, 33, 50, 67, 83, 100));

    reported.clear();
    // Restoring the raw rows takes a single pass, and it has to come before the model is
    // normalized again with the other method.
    model.denormalizeAndUnlock();
    EXPECT_THAT(reported, ElementsAre(33, 67, 100));

    reported.clear();
    model.setNormalizationMethod(Model::Statistical);
    ASSERT_EQ(model.normalizeAndLock(), 0);
    // The statistical method needs a third pass, because the deviations can be summed only once
    // the mean is known: nine steps of 11.1 percent.
    EXPECT_THAT(reported, ElementsAre(11, 22, 33, 44, 56, 67, 78, 89, 100));
}
