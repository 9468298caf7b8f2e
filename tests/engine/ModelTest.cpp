/*
 * Exercises a model as a table whose columns (variables) and rows (vectors) must stay in step,
 * along with its unit conversion, flags and progress reports. Tests build a small table with fill,
 * then change or query it. Positions passed to the editing and value calls count from 1, while
 * variable(), vector() and indexList() count from 0, so many checks cross between the two. M marks
 * a missing value. The progress tests collect percentages in one shared list, which is cleared
 * before each run.
 */
#include "TestModels.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace testmodels;
using ::testing::ElementsAre;

TEST(Model, InsertingAVariableAddsAMissingValueToEveryRow)
{
    Model model;
    fill(model, {In, Out}, {{1, 2}, {3, 4}, {5, 6}});
    // Position 1 is the front, so the old columns move right and row (5, 6) becomes (M, 5, 6).
    model.insertVariable(1, new Parameter("new", Ex, 0, 0));
    ASSERT_EQ(model.variableCount(), 3);
    EXPECT_EQ(model.variable(0).name, "new");
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(model.vector(r).length(), 3);
        EXPECT_EQ(model.vector(r)[0], M);
    }
    EXPECT_EQ(model.vector(2)[2], 6);

    model.appendVariable(new Parameter("last", Ex, 0, 0));
    EXPECT_THAT(values(model.vector(0)), ElementsAre(M, 1, 2, M));
}

TEST(Model, DeletingAVariableRemovesItsValueFromEveryRow)
{
    Model model;
    fill(model, {In, In, Out}, {{1, 2, 3}, {4, 5, 6}});
    // Position 2 is index 1; the third variable, P3, moves into its place.
    model.deleteVariable(2);
    EXPECT_EQ(model.variableCount(), 2);
    EXPECT_EQ(model.variable(1).name, "P3");
    EXPECT_THAT(values(model.vector(0)), ElementsAre(1, 3));
    EXPECT_THAT(values(model.vector(1)), ElementsAre(4, 6));
}

TEST(Model, RowsAreInsertedDetachedAndDeletedByOneBasedPosition)
{
    Model model;
    fill(model, {In, Out}, {{1, 1}, {3, 3}});
    model.insertRow(2, row({2, 2}));
    model.appendRow(row({4, 4}));
    // The rows now start with 1, 2, 3, 4. Detaching position 1 hands that row to the caller and
    // leaves 2, 3, 4, so position 3 below is the row with 4.
    std::unique_ptr<ModelVector> first = model.detachRow(1);
    EXPECT_EQ((*first)[0], 1);
    model.deleteRow(3);
    ASSERT_EQ(model.vectorCount(), 2);
    EXPECT_EQ(model.vector(0)[0], 2);
    EXPECT_EQ(model.vector(1)[0], 3);
}

TEST(Model, IndexListsAndInputOutputCheck)
{
    Model model;
    fill(model, {Out, In, Ex, In}, {});
    EXPECT_THAT(model.indexList(In), ElementsAre(1, 3));
    EXPECT_THAT(model.indexList(Out), ElementsAre(0));
    EXPECT_TRUE(model.hasInputAndOutput());

    model.variable(0).status = Ex;
    EXPECT_TRUE(model.indexList(Out).empty());
    EXPECT_FALSE(model.hasInputAndOutput());
}

TEST(Model, FewerThanThreeUsableRows)
{
    struct Case {
        std::vector<std::vector<float>> rows;
        bool fewer;
    };
    // One value is enough to make a row usable: the third case has two such rows, and adding (3,
    // 3) gives the three needed.
    for (const Case& c : {Case{{}, true}, Case{{{M, M}, {M, M}, {M, M}, {M, M}}, true},
                          Case{{{1, M}, {M, M}, {M, 2}}, true}, Case{{{1, M}, {M, M}, {M, 2}, {3, 3}}, false}}) {
        Model model;
        fill(model, {In, Out}, {});
        appendRows(model, c.rows);
        EXPECT_EQ(model.hasFewerThanThreeUsableRows(), c.fewer) << c.rows.size() << " rows";
    }
}

TEST(Model, GetValueConvertsToTheCallersUnits)
{
    struct Case {
        float stored, offset, scale;
        bool normalized;
        float expected;
    };
    // With the flag set, 0.5 * 2 + 10 gives 11; a scale of 0 acts like 1 and gives 10.5, and M
    // passes through unconverted.
    for (const Case& c : {Case{0.5f, 10, 2, true, 11}, Case{0.5f, 10, 0, true, 10.5f}, Case{0.5f, 0, 1, true, 0.5f},
                          Case{M, 10, 2, true, M}, Case{0.5f, 10, 2, false, 0.5f}}) {
        Model model;
        fill(model, {In}, {{c.stored}});
        model.variable(0).offset = c.offset;
        model.variable(0).scale = c.scale;
        model.setNormalized(c.normalized);
        EXPECT_EQ(model.getValue(1, 1), c.expected) << c.stored << " " << c.offset << " " << c.scale;
    }
}

TEST(Model, SetValueStoresTheNormalizedValue)
{
    Model model;
    fill(model, {In, Out}, {{1, 2}});
    model.variable(1).offset = 10;
    model.variable(1).scale = 2;
    // (11 - 10) / 2 = 0.5 is both stored and returned.
    EXPECT_EQ(model.setValue(1, 2, 11), 0.5f);
    EXPECT_EQ(model.vector(0)[1], 0.5f);
    // Setting M returns M but leaves the stored 0.5 in place.
    EXPECT_EQ(model.setValue(1, 2, M), M);
    EXPECT_EQ(model.vector(0)[1], 0.5f);
    EXPECT_EQ(model.normalizeValue(2, 14), 2);
}

TEST(Model, ClearEmptiesTablesAndFlags)
{
    Model model;
    fill(model, {In, Out}, {{1, 2}});
    model.setLoadError(1);
    model.setNormalized(true);
    model.clear();
    EXPECT_EQ(model.variableCount(), 0);
    EXPECT_EQ(model.vectorCount(), 0);
    EXPECT_EQ(model.loadError(), 0);
    EXPECT_FALSE(model.isNormalized());
}

namespace {

std::vector<int> reported;

void record(int percent, void* data)
{
    EXPECT_EQ(data, &reported);
    reported.push_back(percent);
}

std::vector<int> progressOf(int steps, double scale)
{
    Model model;
    model.setProgressCallback(record, &reported);
    reported.clear();
    int counter = 0;
    for (int i = 0; i < steps; ++i)
        model.reportProgress(i, steps, scale, counter);
    return reported;
}

}  // namespace

TEST(Model, ProgressIsReportedAtMostOncePerStepAndAboutOncePerPercent)
{
    // Percentages are rounded: 1/3 gives 33 and 2/3 gives 67.
    EXPECT_THAT(progressOf(3, 100), ElementsAre(33, 67, 100));
    EXPECT_THAT(progressOf(1, 100), ElementsAre(100));

    // 0 is reported as well, hence 101 reports from 1000 steps.
    const std::vector<int> long_ = progressOf(1000, 100);
    ASSERT_EQ(long_.size(), 101u);
    for (int percent = 0; percent <= 100; ++percent)
        EXPECT_EQ(long_[static_cast<std::size_t>(percent)], percent);

    Model silent;
    int counter = 0;
    // Without a callback the counter must stay untouched.
    silent.reportProgress(0, 1, 100, counter);
    EXPECT_EQ(counter, 0);
}
