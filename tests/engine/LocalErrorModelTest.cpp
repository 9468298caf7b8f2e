/*
 * Checks how stored per-vector errors become error estimates beside a prediction. An error model
 * holds rows of errors that line up with the model's vectors and takes its column descriptors from
 * the model's outputs. With the local error switch on, a prediction run weighs these rows into
 * verification and filtration estimates on each predicted row, and denormalizing then brings them
 * to the user's units. The later tests share a fixture with hand-picked errors, so the expected
 * estimates can be worked out on paper.
 */
#include "TestModels.h"

#include "engine/EngineResult.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace testmodels;
using ::testing::ElementsAre;
using ::testing::FloatNear;

// An error is a difference between two values, so the offset cancels out and only the scale
// applies: 0.25 with scale 2 reads as 0.5, and the offset of 100 plays no part. A scale of 0
// leaves the value as stored, and a missing value stays missing.
TEST(LocalErrorModel, ValuesReadInTheUsersUnitsByScaleOnly)
{
    Parameter output("y", Out, 0, 0);
    output.offset = 100;
    output.scale = 2;
    Parameter unscaled("z", Out, 0, 0);
    unscaled.scale = 0;
    LocalErrorModel errors;
    errors.attachVariables({&output, &unscaled});
    errors.appendRow(row({0.25f, 0.25f}));
    errors.appendRow(row({M, M}));

    EXPECT_EQ(errors.getValue(1, 1), 0.5f);
    EXPECT_EQ(errors.getValue(1, 2), 0.25f);
    EXPECT_EQ(errors.getValue(2, 1), M);

    ModelVector estimate = *row({0.25f, 0.25f});
    errors.denormalizeVector(estimate);
    EXPECT_THAT(values(estimate), ElementsAre(0.5f, 0.25f));
    // Normalizing leaves errors unchanged, so it does not undo the denormalizing above.
    errors.normalizeVector(estimate);
    EXPECT_THAT(values(estimate), ElementsAre(0.5f, 0.25f));

    // Writing through the user's units is refused: the call answers the missing marker and the
    // stored 0.25 survives.
    EXPECT_EQ(errors.setValue(1, 1, 7), M);
    EXPECT_EQ(errors.normalizeValue(1, 7), 7);
    EXPECT_EQ(errors.vector(0)[0], 0.25f);
}

TEST(LocalErrorModel, ClearingForgetsTheMapAndLeavesTheDescriptors)
{
    EcaModel model;
    fillNormalized(model, {In, Out}, {{0, 1}, {1, 3}}, EcaModel::Static, 1);
    ASSERT_EQ(model.computeErrorDistribution(0, {}, true), EngineResult::Success);
    EXPECT_EQ(model.verificationErrorModel().mapLength(), 2);
    model.clearLocalErrors();
    EXPECT_EQ(model.verificationErrorModel().mapLength(), 0);
    EXPECT_EQ(model.filtrationErrorModel().mapLength(), 0);
    EXPECT_EQ(model.variable(1).name, "P2");
}

TEST(LocalErrorModel, ClearingTheModelEmptiesTheErrorModelsButKeepsTheSettings)
{
    // The error models list descriptors that the clear destroys; they must not be left pointing at them.
    EcaModel model;
    fillNormalized(model, {In, Out}, {{0, 1}, {1, 3}}, EcaModel::Static, 1);
    ASSERT_EQ(model.computeErrorDistribution(0, {}, true), EngineResult::Success);
    model.setLocalErrorSwitch(1);
    model.clear();
    EXPECT_EQ(model.verificationErrorModel().variableCount(), 0);
    EXPECT_EQ(model.filtrationErrorModel().vectorCount(), 0);
    EXPECT_EQ(model.localErrorSwitch(), 1);
    EXPECT_EQ(model.penaltyCoefficient(), 1);
}

TEST(LocalErrorModel, OutputDescriptorsAreAttachedAfterReading)
{
    EcaModel model;
    fillNormalized(model, {Out, In, Out}, {{1, 0, 2}, {3, 1, 4}});
    // Three values for two outputs: attaching sets the descriptors but does not trim rows that are
    // already there.
    model.verificationErrorModel().appendRow(row({0.5f, 0.5f, 9}));
    model.filtrationErrorModel().appendRow(row({0.5f, 0.5f}));
    model.attachOutputsToErrorModels();
    ASSERT_EQ(model.verificationErrorModel().variableCount(), 2);
    // Comparing addresses shows that the descriptor is shared with the model, not copied. Column 1
    // of the error model is the second output, which is model column 2.
    EXPECT_EQ(&model.verificationErrorModel().variable(1), &model.variable(2));
    EXPECT_EQ(model.verificationErrorModel().vector(0).length(), 3);
}

namespace {

// Two model vectors at inputs 0 and 1 with output 0 whose stored errors are +1 and -1 (verification)
// and +0.5 and -0.25 (filtration); predicting at 0.5 weighs them alike.
class LocalErrors : public ::testing::Test {
protected:
    LocalErrors()
    {
        // The third vector is all missing and gets missing errors below, which keeps one error row
        // per model vector without adding to the estimates.
        fillNormalized(model, {In, Out}, {{0, 0}, {1, 0}, {M, M}}, EcaModel::Static, 1);
        model.attachOutputsToErrorModels();
        model.verificationErrorModel().appendRow(row({1}));
        model.verificationErrorModel().appendRow(row({-1}));
        model.verificationErrorModel().appendRow(row({M}));
        model.filtrationErrorModel().appendRow(row({0.5f}));
        model.filtrationErrorModel().appendRow(row({-0.25f}));
        model.filtrationErrorModel().appendRow(row({M}));
        model.setLocalErrorSwitch(1);
        set.appendRow(predictRow({0.5f, M}));
        set.appendRow(predictRow({M, M}));
    }

    EcaModel model;
    // Must stay declared after the model, whose address it takes.
    NNPredictBase set{&model};
};

}  // namespace

TEST_F(LocalErrors, SignedEstimatesCancelUnsignedOnesDoNot)
{
    ASSERT_EQ(set.runPrediction(0), EngineResult::Success);
    // With equal weights, the signed verification errors give (1 - 1) / 2 = 0 and the filtration
    // errors (0.5 - 0.25) / 2 = 0.125.
    EXPECT_THAT(values(set.row(0).verificationErrors()), ElementsAre(0));
    EXPECT_THAT(values(set.row(0).filtrationErrors()), ElementsAre(0.125f));
    // The row without inputs is not predicted: its error rows stay as prepared.
    EXPECT_THAT(values(set.row(1).verificationErrors()), ElementsAre(M));

    model.setLocalErrorSignMode(EcaModel::Unsigned);
    ASSERT_EQ(set.runPrediction(0), EngineResult::Success);
    // Unsigned mode averages magnitudes: (1 + 1) / 2 = 1 and (0.5 + 0.25) / 2 = 0.375.
    EXPECT_THAT(values(set.row(0).verificationErrors()), ElementsAre(1));
    EXPECT_THAT(values(set.row(0).filtrationErrors()), ElementsAre(0.375f));
}

TEST_F(LocalErrors, EstimatesAreDenormalizedWithTheOutputsScale)
{
    model.variable(1).offset = 50;
    model.variable(1).scale = 2;
    model.setLocalErrorSignMode(EcaModel::Unsigned);
    ASSERT_EQ(set.runPrediction(0), EngineResult::Success);
    set.denormalizeAll();
    // The prediction takes scale and offset, 0 * 2 + 50, while the estimates take the scale alone:
    // 1 * 2 and 0.375 * 2.
    EXPECT_EQ(set.row(0)[1], 50);
    EXPECT_THAT(values(set.row(0).verificationErrors()), ElementsAre(2));
    EXPECT_THAT(values(set.row(0).filtrationErrors()), ElementsAre(0.75f));
}

TEST_F(LocalErrors, UnpredictableRowGetsMissingEstimates)
{
    // Input 40 lies far from the model inputs 0 and 1, and with so small a coefficient no
    // prediction comes out.
    set.row(0)[0] = 40;
    EXPECT_EQ(set.runPrediction(0.00001f), EngineResult::NotAvailable);
    EXPECT_EQ(set.row(0)[1], M);
    EXPECT_THAT(values(set.row(0).verificationErrors()), ElementsAre(M));
    EXPECT_THAT(values(set.row(0).filtrationErrors()), ElementsAre(M));
}

TEST_F(LocalErrors, NoEstimateAfterClearing)
{
    model.clearLocalErrors();
    set.clearErrorRows();
    ASSERT_EQ(set.runPrediction(0), EngineResult::Success);
    EXPECT_FALSE(set.row(0).hasErrorRows());
    EXPECT_FALSE(set.row(1).hasErrorRows());
}

TEST_F(LocalErrors, ErrorModelsThatDoNotMatchTheModelAreNotUsed)
{
    // One error row short, as after model vectors were deleted behind the estimate's back.
    model.verificationErrorModel().deleteRow(3);
    // Availability does not compare row counts, so it still holds with two verification rows
    // against three model vectors. The run itself has to notice the mismatch, drop both kinds of
    // estimate and still predict the output.
    ASSERT_TRUE(model.localErrorsAvailable());
    ASSERT_EQ(set.runPrediction(0), EngineResult::Success);
    EXPECT_FALSE(set.row(0).hasErrorRows());
    EXPECT_THAT(set.row(0)[1], FloatNear(0, 1e-7));
}
