/*
 * Runs predictions for a set of rows against a small model and checks the outputs, the result
 * codes and the upkeep of the rows. The fixture supplies the model and a set that points to it; a
 * test adds rows, runs the prediction and reads the results back from the same rows. Rows have the
 * model's columns, so the variable statuses decide which values are inputs and which are
 * overwritten. Rows must be in the model's normalized units while a run takes place.
 */
#include "TestModels.h"

#include "engine/EngineResult.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace testmodels;
using ::testing::ElementsAre;
using ::testing::FloatEq;

namespace {

// Inputs 0, 1 and 2 with outputs 10, 20 and 30; normalized directly, static method, p = 0.01, so that a
// row at a model vector's input predicts its output.
class PredictionSet : public ::testing::Test {
protected:
    PredictionSet()
    {
        fillNormalized(model, {In, Out, Ex}, {{0, 10, 0}, {1, 20, 0}, {2, 30, 0}}, EcaModel::Static, 0.01);
    }

    void add(std::initializer_list<float> values) { set.appendRow(predictRow(values)); }

    EcaModel model;
    // The set keeps using the model through this pointer, so the model is declared first and is
    // destroyed last.
    NNPredictBase set{&model};
};

}  // namespace

TEST_F(PredictionSet, RowWithoutInputIsSkipped)
{
    add({0, M, 5});
    // With its input missing, this row keeps its old output 7, and the run still counts as a
    // success.
    add({M, 7, 5});
    add({2, M, 5});
    EXPECT_EQ(set.runPrediction(0), EngineResult::Success);
    EXPECT_THAT(values(set.row(0)), ElementsAre(0, FloatEq(10), 5));
    EXPECT_THAT(values(set.row(1)), ElementsAre(M, 7, 5));
    EXPECT_THAT(values(set.row(2)), ElementsAre(2, FloatEq(30), 5));
    EXPECT_FALSE(set.row(0).hasErrorRows());
}

TEST_F(PredictionSet, ZeroKernelWidthStopsTheRunAtThatRow)
{
    // With the dynamic method a row whose inputs equal those of every usable model vector has a zero sum
    // of distances; the model is made so that every model vector has input 1.
    EcaModel flat;
    // The third row has no values and so is not usable, which leaves two model vectors with equal
    // inputs.
    fillNormalized(flat, {In, Out, Ex}, {{1, 10, 0}, {1, 20, 0}, {M, M, M}}, EcaModel::Dynamic);
    NNPredictBase flatSet(&flat);
    flatSet.appendRow(predictRow({0, -1, 0}));
    flatSet.appendRow(predictRow({1, -2, 0}));
    flatSet.appendRow(predictRow({0, -3, 0}));
    EXPECT_EQ(flatSet.runPrediction(0), EngineResult::KernelWidthZero);
    // Input 0 is equally far from both model vectors, so they weigh the same: (10 + 20) / 2 = 15.
    EXPECT_THAT(flatSet.row(0)[1], FloatEq(15));
    EXPECT_EQ(flatSet.row(1)[1], -2);
    // This row has the same input as the first and could be predicted, so its untouched -3 shows
    // that the run ended before it.
    EXPECT_EQ(flatSet.row(2)[1], -3);
}

TEST_F(PredictionSet, RowsWithoutWeightGetMissingOutputsAndTheRunGoesOn)
{
    add({0.5f, 1, 0});
    add({0, 1, 0});
    add({40, 1, 0});
    // 0.5 lies between two model inputs and 40 is far from them all; with p = 0.01 neither reaches
    // enough weight. The result reports this although the middle row was predicted.
    EXPECT_EQ(set.runPrediction(0.00001f), EngineResult::NotAvailable);
    EXPECT_EQ(set.row(0)[1], M);
    EXPECT_THAT(set.row(1)[1], FloatEq(10));
    EXPECT_EQ(set.row(2)[1], M);
}

TEST_F(PredictionSet, NoInputOrOutputChangesNothing)
{
    add({0, 1, 0});
    model.variable(1).status = Ex;
    EXPECT_EQ(set.runPrediction(0), EngineResult::NoInputOrOutput);
    EXPECT_THAT(values(set.row(0)), ElementsAre(0, 1, 0));
}

TEST_F(PredictionSet, RowsAreNormalizedForTheRunAndRestoredAfterIt)
{
    model.variable(0).offset = 3;
    model.variable(0).scale = 2;
    model.variable(1).offset = 100;
    model.variable(1).scale = 10;
    add({5, M, 8});
    // (5 - 3) / 2 = 1, which is the input of the second model vector, so the run predicts 20 in
    // normalized units.
    set.normalizeAll();
    EXPECT_TRUE(set.isNormalized());
    EXPECT_EQ(set.row(0)[0], 1);
    EXPECT_EQ(set.runPrediction(0), EngineResult::Success);
    // This converts the predicted output too: 20 * 10 + 100 = 300.
    set.denormalizeAll();
    EXPECT_FALSE(set.isNormalized());
    EXPECT_EQ(set.row(0)[0], 5);
    EXPECT_THAT(set.row(0)[1], FloatEq(20 * 10 + 100));
    EXPECT_EQ(set.row(0)[2], 8);
}

TEST_F(PredictionSet, ColumnsFollowTheModelAndDropTheErrorRows)
{
    add({1, 2, 3});
    add({4, 5, 6});
    set.prepareErrorRows(1);
    set.insertColumn(1);
    EXPECT_FALSE(set.row(0).hasErrorRows());
    EXPECT_THAT(values(set.row(0)), ElementsAre(M, 1, 2, 3));

    // The column change dropped the error rows, so they are prepared anew before each further
    // change to show that it drops them too.
    set.prepareErrorRows(1);
    set.appendColumn();
    EXPECT_FALSE(set.row(1).hasErrorRows());
    EXPECT_THAT(values(set.row(1)), ElementsAre(M, 4, 5, 6, M));

    set.prepareErrorRows(1);
    // Position 2 holds the 4 in (M, 4, 5, 6, M).
    set.deleteColumn(2);
    EXPECT_FALSE(set.row(1).hasErrorRows());
    EXPECT_THAT(values(set.row(1)), ElementsAre(M, 5, 6, M));

    set.setColumnToMissing(2);
    EXPECT_THAT(values(set.row(0)), ElementsAre(M, M, 3, M));
}

TEST_F(PredictionSet, ClearOutputsAndInputValueCheck)
{
    add({M, 2, 3});
    add({M, 5, 6});
    const std::vector<int> inputs = model.indexList(In);
    EXPECT_TRUE(set.withoutInputValues(inputs));
    // One input value in one row is enough to change the answer for the whole set.
    set.row(1)[0] = 4;
    EXPECT_FALSE(set.withoutInputValues(inputs));

    // Only the output column is cleared; the input and the excluded column keep their values.
    set.clearOutputs();
    EXPECT_THAT(values(set.row(0)), ElementsAre(M, M, 3));
    EXPECT_THAT(values(set.row(1)), ElementsAre(4, M, 6));
}

TEST_F(PredictionSet, RowOperationsUseOneBasedPositions)
{
    add({1, M, M});
    add({3, M, M});
    set.insertRow(2, predictRow({2, M, M}));
    std::unique_ptr<PredictVector> first = set.detachRow(1);
    EXPECT_EQ((*first)[0], 1);
    // Rows 2 and 3 are left after the detach, so position 2 is the row with 3.
    set.deleteRow(2);
    ASSERT_EQ(set.rowCount(), 1);
    EXPECT_EQ(set.row(0)[0], 2);

    set.setLoadError(1);
    set.clearAll();
    EXPECT_EQ(set.rowCount(), 0);
    EXPECT_EQ(set.loadError(), 0);
}

namespace {

std::vector<int> reported;

void record(int percent, void*)
{
    reported.push_back(percent);
}

}  // namespace

// The sequential form reports every row; the fast one reports as groups of rows finish.
TEST_F(PredictionSet, ReferenceProgressCoversEveryRowSkippedOrNot)
{
    add({0, M, M});
    add({M, M, M});
    add({1, M, M});
    add({2, M, M});
    reported.clear();
    model.setProgressCallback(record, nullptr);
    // The second row has no input and is skipped, yet still counts as a quarter of the work.
    EXPECT_EQ(set.runPredictionReference(0), EngineResult::Success);
    EXPECT_THAT(reported, ElementsAre(25, 50, 75, 100));
}
