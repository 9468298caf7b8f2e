// The document's commands: their questions and messages, the recomputations they offer, and what
// they tell the views.
#include "DocumentTestSupport.h"
#include "TempDir.h"

#include "document/ModelFileReader.h"

#include "engine/EngineResult.h"

#include "TCNumber.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <random>

using namespace doctest;

namespace {

using Expected = ScriptedUserServices::ExpectedMessage;

// Answer is left out, so it keeps whatever ExpectedMessage starts with; an Ok box offers nothing
// to choose between.
Expected Error(const char* text)
{
    return {.Text = text, .Caption = "ERROR", .Buttons = TMsgButtons::Ok, .Icon = TMsgIcon::Stop};
}

// The answer given here is what the scripted service hands back to the command, so each test picks
// the branch the command takes by passing Yes or No.
Expected Question(const char* text, const char* caption, TMsgAnswer answer)
{
    return {.Text = text, .Caption = caption, .Answer = answer, .Buttons = TMsgButtons::YesNo, .Icon = TMsgIcon::Question};
}

// Shared by the tests whose commands ask before dropping results. The line break is part of the
// expected text.
const char* const ResultsWillBeLost = "The results of prediction and error estimation will be lost!\nDo you want to continue?";
const char* const Recalculate = "Do you want to calculate a new prediction and a new error estimation?";

// Column 2 is fixed, so this fits tables with two inputs followed by one output. It is also true
// for a set without rows, because std::all_of accepts an empty range; a test must have added rows
// for it to prove anything.
bool Predicted(const NNPredictBase& set)
{
    return std::all_of(set.vectors().begin(), set.vectors().end(),
                       [](const PredictVector* row) { return (*row)[2] != M && row->hasErrorRows(); });
}

// Adds to the document fixture a lookup in the progress log. The tests below share one pattern:
// queue the messages a command will raise, run the command, then compare its result, the
// document's state and what the view received.
class CommandsTest : public DocumentTest {
protected:
    // Rebuilds the complete log entry, bar style included, so the right text with the wrong kind
    // of bar is not found. The whole log is searched, not just its end: an entry left by an
    // earlier command of the same test matches too.
    bool ProgressShown(const std::string& text, bool segmented) const
    {
        const std::string entry = "show Wait, please!|" + text + (segmented ? "|segmented" : "|solid");
        const auto& log = Services.ProgressLog();
        return std::find(log.begin(), log.end(), entry) != log.end();
    }
};

// Each row set provokes one failure. Whatever the cause, the document must stay unlocked and the
// views must hear nothing, since nothing has changed.
TEST_F(CommandsTest, NormalizeRefusesOrReportsEachFailure)
{
    struct Case {
        const char* name;
        std::initializer_list<std::initializer_list<float>> rows;
        const char* message;
        int result;
    };
    // The first case has three rows, one of them all M, which leaves two usable and is refused by
    // the document itself. The others have three usable rows, get past that check and fail with a
    // code of the model. In the last one column a spans from -3e38 to 3e38, and that distance of
    // 6e38 is beyond the largest float, about 3.4e38.
    const Case cases[] = {
        {"two usable rows", {{1, 2, 3}, {M, M, M}, {2, 3, 4}}, "One can not normalize an empty or almost empty model.",
         ORVNDoc::Refused},
        {"a variable without values", {{1, M, 3}, {2, M, 4}, {3, M, 5}},
         "One column in the spreadsheet is empty!\nA: Delete the column or\nB: Enter some values and make the column "
         "EXCLUDED.",
         Model::TooFewValues},
        // Regression: a column that held one value was called empty.
        {"a variable with one value", {{1, 2, 3}, {2, M, 4}, {3, M, 5}},
         "One column in the spreadsheet has only one value!\nA: Delete the column or\nB: Enter more values into the "
         "column.",
         Model::TooFewValues},
        {"a variable whose values are all equal", {{1, 2, 3}, {2, 2, 4}, {3, 2, 5}},
         "All cells in one column are the same!\nA: Delete the column or\nB: Make at least one cell different.",
         Model::ZeroScale},
        // Regression: an infinite scale was taken, and the model saved, as if nothing had happened.
        {"values the statistical method cannot scale", {{-3e38f, 2, 3}, {3e38f, 3, 4}, {3e38f, 4, 5}},
         "The values in one column are too large or too far apart to be normalized!\nA: Delete the column or\nB: "
         "Enter smaller values.",
         Model::NotFinite},
    };
    for (const Case& c : cases) {
        ORVNDoc& document = NewDocument();
        Fill(document.GetModel(), {"a", "b", "y"}, {In, In, Out}, c.rows);
        // The message has to be queued before the command runs, because the command raises it
        // while it is working.
        Services.ExpectMessage(Error(c.message));
        EXPECT_EQ(document.Normalize(nullptr), c.result) << c.name;
        EXPECT_FALSE(document.IsLocked()) << c.name;
        EXPECT_TRUE(ViewOf(document).Received.empty()) << c.name;
    }
}

TEST_F(CommandsTest, NormalizeAndDenormalizeChangeTheTitle)
{
    ORVNDoc& document = NewDocument();
    FillGrid(document);
    // The path comes before the first command because the title notifications compared at the end
    // carry the file name.
    document.SetDocPath(PathOf("grid.orv"));
    ASSERT_EQ(document.Normalize(nullptr), 0);
    EXPECT_TRUE(document.IsLocked());
    EXPECT_TRUE(ProgressShown("Normalization in progress...", true));
    // The last entry must be the closing of the progress window, and the wait cursor must be back
    // at depth 0; otherwise the interface would stay blocked after a successful command.
    EXPECT_EQ(Services.ProgressLog().back(), "hide");
    EXPECT_EQ(Services.WaitCursorDepth(), 0);

    // Nothing to lose yet: no question.
    ASSERT_TRUE(document.Denormalize(nullptr));
    EXPECT_FALSE(document.IsLocked());
    // Each of the two commands sends the same pair: 103 with the title, then 102. Comparing the
    // whole list also catches a notification sent twice or in the other order.
    EXPECT_EQ(ViewOf(document).Received,
              (std::vector<std::string>{"103:0,0 grid.orv", "102:0,0", "103:0,0 grid.orv", "102:0,0"}));
}

TEST_F(CommandsTest, DenormalizeAsksWhenResultsExistAndNormalizeOffersThemAgain)
{
    ORVNDoc& document = NewDocument();
    FillEstimated(document);

    // Answering No must abandon the command before it touches anything: it returns false and the
    // model is still locked.
    Services.ExpectMessage(Question(ResultsWillBeLost, "WARNING", TMsgAnswer::No));
    EXPECT_FALSE(document.Denormalize(nullptr));
    EXPECT_TRUE(document.IsLocked());

    Services.ExpectMessage(Question(ResultsWillBeLost, "WARNING", TMsgAnswer::Yes));
    ASSERT_TRUE(document.Denormalize(nullptr));
    EXPECT_TRUE(document.IsErrorEstimationOn());  // kept until the next normalization

    // The estimation flag survived the denormalization, and that is what makes Normalize offer the
    // recomputation. Answering Yes has to bring back both the error distribution and the
    // predictions.
    Services.ExpectMessage(Question(Recalculate, "QUESTION", TMsgAnswer::Yes));
    ASSERT_EQ(document.Normalize(nullptr), 0);
    EXPECT_TRUE(document.GetModel().localErrorsAvailable());
    EXPECT_TRUE(Predicted(document.GetPredictBase()));
}

// Regression: each normalize and denormalize cycle moved the last digit of some values.
TEST_F(CommandsTest, DenormalizeGivesBackExactlyTheValuesOfBeforeNormalizing)
{
    // Values with six significant digits, as a CSV file holds them.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> spread(-50, 1000);
    // Writes the number with six significant digits and reads it back, so 123.456789 becomes the
    // float nearest to 123.457. Every call draws a new number from the generator, whose fixed seed
    // repeats the same sequence in each run.
    const auto sixDigits = [&] { return static_cast<float>(std::stod(TCNumber::General(spread(random), 6))); };
    ORVNDoc& document = NewDocument(CsvTemplate);
    EcaModel& model = document.GetModel();
    // All four variables are inputs. Normalizing needs no output, and this test never predicts.
    for (const char* name : {"a", "b", "c", "y"})
        model.appendVariable(new Parameter(name, In, 0, 0));
    for (int r = 0; r < 300; ++r) {
        auto row = std::make_unique<ModelVector>(4);
        // Rows 3, 10, 17 and so on get M in column 1, so that cells without a value go through the
        // cycles as well.
        for (int c = 0; c < 4; ++c)
            (*row)[c] = r % 7 == 3 && c == 1 ? M : sixDigits();
        model.appendRow(std::move(row));
    }
    // Takes the bit patterns and not the floats, as == would treat 0 and -0 as equal. The list
    // runs row by row with four entries each, so cell (r, c) stands at r * 4 + c; row 2, column 1
    // is entry 9.
    const auto values = [&model] {
        std::vector<std::uint32_t> bits;
        for (const ModelVector* row : model.vectors())
            for (float value : row->values())
                bits.push_back(std::bit_cast<std::uint32_t>(value));
        return bits;
    };
    const std::vector<std::uint32_t> original = values();

    // The formula alone does not give them all back: the test would show nothing otherwise.
    {
        // A bare model, filled with copies of the variables and rows, is normalized and
        // denormalized without the document around it. The document's own model stays untouched
        // for the cycles that follow.
        EcaModel copy;
        for (const Parameter* variable : model.variables())
            copy.appendVariable(new Parameter(*variable));
        for (const ModelVector* row : model.vectors())
            copy.appendRow(std::make_unique<ModelVector>(*row));
        ASSERT_EQ(copy.normalizeAndLock(), 0);
        copy.denormalizeAndUnlock();
        int changed = 0;
        for (int r = 0; r < copy.vectorCount(); ++r)
            for (int c = 0; c < 4; ++c)
                changed += std::bit_cast<std::uint32_t>(copy.vector(r)[c]) != original[std::size_t(r * 4 + c)];
        // At least one value must have moved here. If the plain round trip were exact for this
        // data, the cycles below would pass without the document restoring anything.
        ASSERT_GT(changed, 0);
    }
    // Each cycle is compared with the first values, not with those of the cycle before, so a small
    // drift that adds up shows as well as a single large one.
    for (int cycle = 0; cycle < 3; ++cycle) {
        ASSERT_EQ(document.Normalize(nullptr), 0);
        ASSERT_TRUE(document.Denormalize(nullptr));
        EXPECT_EQ(values(), original) << "cycle " << cycle;
    }
    // The other ways out of the locked state: another method, and a save as text.
    ASSERT_EQ(document.Normalize(nullptr), 0);
    // This is the one question to expect: the document has never had predictions or errors, so
    // there are no results to warn about and no recomputation to offer.
    Services.ExpectMessage(Question("Model vectors are already normalized with another method!\nDo you really want to "
                                    "change the normalization method?",
                                    "WARNING", TMsgAnswer::Yes));
    ASSERT_TRUE(document.SetNormalizationMethod(nullptr, Model::Regular));
    // The csv ending makes Commit save as text, and that save leaves the model unlocked, with the
    // values of before the normalization. They must survive even though the model was last
    // normalized by the Regular method and not by the one it started with.
    document.SetDocPath(PathOf("exact.csv"));
    ASSERT_TRUE(document.Commit(true));
    EXPECT_FALSE(document.IsLocked());
    EXPECT_EQ(values(), original);

    // Rows inserted while locked move the rest: the formula then brings them back, in their rows.
    ASSERT_EQ(document.Normalize(nullptr), 0);
    // One row is inserted at position 1, counted from 1, so it becomes row 0 and the former row 0
    // moves to row 1.
    document.InsertModelVectors(nullptr, 1, 1);
    ASSERT_TRUE(document.Denormalize(nullptr));
    EXPECT_TRUE(model.vector(0).isEmpty());
    // A tolerance is used here because the formula rounds. Near 1000 neighbouring floats lie about
    // 6e-5 apart, so 1e-3 allows several steps of rounding but no wrong row. The former row 0 has
    // no M cell, as 0 % 7 is not 3.
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(model.vector(1)[c], std::bit_cast<float>(original[std::size_t(c)]), 1e-3) << c;
}

TEST_F(CommandsTest, NormalizationMethodChangeRenormalizesAfterAQuestion)
{
    ORVNDoc& document = NewDocument();
    FillGrid(document);
    EXPECT_TRUE(document.SetNormalizationMethod(nullptr, Model::Regular));  // unlocked: no question
    EXPECT_EQ(document.GetModel().normalizationMethod(), Model::Regular);
    EXPECT_TRUE(ViewOf(document).Received.empty());

    ORVNDoc& estimated = NewDocument();
    FillEstimated(estimated);
    // The same question is expected twice, first answered No and then Yes, to show that a refusal
    // leaves the Statistical method in place.
    const char* const change =
        "Model vectors are already normalized with another method!\nDo you really want to change the normalization method?";
    Services.ExpectMessage(Question(change, "WARNING", TMsgAnswer::No));
    EXPECT_FALSE(estimated.SetNormalizationMethod(nullptr, Model::Regular));
    EXPECT_EQ(estimated.GetModel().normalizationMethod(), Model::Statistical);

    // Two questions come in this order: whether to change the method, then, after renormalizing,
    // whether to compute again. The No to the second leaves the document locked but without an
    // estimation.
    Services.ExpectMessage(Question(change, "WARNING", TMsgAnswer::Yes))
        .ExpectMessage(Question("Do you want to calculate new prediction and new error estimation?", "QUESTION",
                                TMsgAnswer::No));
    // Drops what the setup sent, so that the comparison at the end covers the method change alone.
    ViewOf(estimated).Received.clear();
    EXPECT_TRUE(estimated.SetNormalizationMethod(nullptr, Model::Regular));
    EXPECT_TRUE(estimated.IsLocked());
    EXPECT_EQ(estimated.GetModel().variable(0).offset, 1.0f);  // mid-range of 0 to 2
    // Errors computed under the old method do not fit the new scale. With the recomputation
    // declined they have to go, both the distribution and the error rows of the predictions.
    EXPECT_FALSE(estimated.IsErrorEstimationOn());
    EXPECT_FALSE(estimated.GetPredictBase().row(0).hasErrorRows());
    EXPECT_TRUE(ProgressShown("Renormalization in progress...", true));
    // A single 102 and no 103: the document was locked before and is locked after, so its title
    // does not change.
    EXPECT_EQ(ViewOf(estimated).Received, (std::vector<std::string>{"102:0,0"}));
}

TEST_F(CommandsTest, PenaltySettingsAskThenRecompute)
{
    ORVNDoc& document = NewDocument();
    FillEstimated(document);
    Services.ExpectMessage(Question(ResultsWillBeLost, "WARNING", TMsgAnswer::No));
    EXPECT_FALSE(document.SetPenaltySettings(nullptr, EcaModel::Dynamic, 0.8));
    EXPECT_EQ(document.GetModel().penaltyMethod(), EcaModel::Static);

    // Clears one predicted output by hand. Without this the old prediction could satisfy the check
    // with Predicted below even if no new prediction had run.
    document.GetPredictBase().row(0)[2] = M;
    // The first Yes allows the results to be dropped, the second starts the estimation. The
    // prediction then follows without a third question, which is why only two are queued.
    Services.ExpectMessage(Question(ResultsWillBeLost, "WARNING", TMsgAnswer::Yes))
        .ExpectMessage(Question(Recalculate, "QUESTION", TMsgAnswer::Yes));
    EXPECT_TRUE(document.SetPenaltySettings(nullptr, EcaModel::Dynamic, 0.8));
    EXPECT_EQ(document.GetModel().penaltyMethod(), EcaModel::Dynamic);
    EXPECT_EQ(document.GetModel().penaltyCoefficient(), 0.8);
    EXPECT_TRUE(Predicted(document.GetPredictBase()));  // predicted again without asking
    EXPECT_TRUE(ProgressShown("Error estimation in progress...", false));
    EXPECT_TRUE(ProgressShown("Prediction in progress...", false));
    EXPECT_EQ(ViewOf(document).Received.back(), "102:0,0");
}

// Goes through the three paths of the switch: off but declined, off and accepted, and on again.
TEST_F(CommandsTest, LocalErrorSettingsSwitchTheEstimation)
{
    ORVNDoc& document = NewDocument();
    FillEstimated(document);
    const char* const lost = "Current error estimation will be lost!\nDo you want to continue?";
    Services.ExpectMessage(Question(lost, "WARNING", TMsgAnswer::No));
    document.SetLocalErrorSettings(nullptr, false, EcaModel::Signed);
    EXPECT_TRUE(document.IsErrorEstimationOn());

    Services.ExpectMessage(Question(lost, "WARNING", TMsgAnswer::Yes));
    document.SetLocalErrorSettings(nullptr, false, EcaModel::Signed);
    EXPECT_FALSE(document.IsErrorEstimationOn());
    // Switching off must also remove the error rows from the prediction vectors, or they would
    // show errors of an estimation that no longer exists.
    EXPECT_FALSE(document.GetPredictBase().row(0).hasErrorRows());

    // No message is queued for this call, because switching on loses nothing and so asks nothing.
    document.SetLocalErrorSettings(nullptr, true, EcaModel::Unsigned);  // on: estimate, then predict
    EXPECT_TRUE(document.IsErrorEstimationOn());
    EXPECT_EQ(document.GetModel().localErrorSignMode(), EcaModel::Unsigned);
    EXPECT_TRUE(Predicted(document.GetPredictBase()));
    // In the Unsigned mode an error cannot be negative, whichever side of the true value the
    // estimate lies on.
    EXPECT_GE(document.GetPredictBase().row(0).verificationErrors()[0], 0.0f);
}

TEST_F(CommandsTest, StatusChangesOnUnlockedAndLockedModels)
{
    // Unlocked: applied at once, estimation and predictions kept.
    ORVNDoc& unlocked = NewDocument();
    FillEstimated(unlocked);
    Services.ExpectMessage(Question(ResultsWillBeLost, "WARNING", TMsgAnswer::Yes));
    unlocked.Denormalize(nullptr);
    // The command counts variables from 1 while the model counts from 0, so number 2 here is
    // variable(1) in the next line.
    EXPECT_TRUE(unlocked.ChangeVariableStatus(nullptr, 2, Ex, false));
    EXPECT_EQ(unlocked.GetModel().variable(1).status, Ex);
    EXPECT_TRUE(unlocked.IsErrorEstimationOn());
    EXPECT_NE(unlocked.GetPredictBase().row(0)[2], M);
    EXPECT_FALSE(unlocked.ChangeVariableStatus(nullptr, 2, Ex, false));  // nothing to change

    // Locked: a question first; then outputs and estimation go, and a new estimation is offered.
    ORVNDoc& locked = NewDocument();
    FillEstimated(locked);
    Services.ExpectMessage(Question(ResultsWillBeLost, "WARNING", TMsgAnswer::No));
    // The status In is the one the variable already has; only the discrete flag differs. That
    // alone counts as a change and asks the question on a locked model.
    EXPECT_FALSE(locked.ChangeVariableStatus(nullptr, 1, In, true));
    EXPECT_FALSE(locked.GetModel().variable(0).isDiscrete());

    Services.ExpectMessage(Question(ResultsWillBeLost, "WARNING", TMsgAnswer::Yes))
        .ExpectMessage(Question(Recalculate, "QUESTION", TMsgAnswer::No));
    EXPECT_TRUE(locked.ChangeVariableStatus(nullptr, 1, In, true));
    EXPECT_TRUE(locked.GetModel().variable(0).isDiscrete());
    EXPECT_EQ(locked.GetModel().variable(0).status, In);
    // The outputs were computed with the old set of variables, so they are cleared; with the
    // recomputation declined nothing fills them again.
    EXPECT_EQ(locked.GetPredictBase().row(0)[2], M);
    EXPECT_FALSE(locked.IsErrorEstimationOn());
    EXPECT_EQ(ViewOf(locked).Received.back(), "102:0,0");
}

TEST_F(CommandsTest, VariableDescriptionTakesDisplaySettingsAndStatus)
{
    ORVNDoc& document = NewDocument();
    FillGrid(document);
    // The edit is made on a copy, as a dialog would do it. The model changes only when the copy is
    // handed to SetVariableDescription, which takes the number 2 for variable(1).
    Parameter edited = document.GetModel().variable(1);
    edited.name = "B";
    edited.decimals = 3;
    edited.cellWidth = 12;
    edited.alignment = 6;
    edited.rangeMinimum = -1;
    edited.rangeMaximum = 9;
    edited.status = Out;  // the status changes, the discrete flag does not
    document.SetVariableDescription(nullptr, 2, edited);
    const Parameter& variable = document.GetModel().variable(1);
    EXPECT_EQ(variable.name, "B");
    EXPECT_EQ(variable.decimals, 3);
    EXPECT_EQ(variable.cellWidth, 12);
    EXPECT_EQ(variable.alignment, 6);
    EXPECT_EQ(variable.rangeMinimum, -1.0f);
    EXPECT_EQ(variable.rangeMaximum, 9.0f);
    EXPECT_EQ(variable.status, Out);
    EXPECT_FALSE(variable.isDiscrete());
}

TEST_F(CommandsTest, PredictionAndEstimationFailures)
{
    // Each case takes a fully estimated document, damages it with prepare, and runs the command
    // that has to fail. Message and result are checked together because refusals and failed
    // computations use different codes.
    struct Case {
        const char* name;
        std::function<void(ORVNDoc&)> prepare;
        std::function<int(ORVNDoc&)> command;
        Expected message;
        int result;
    };
    const auto predict = [](ORVNDoc& d) { return d.Predict(nullptr); };
    const auto estimate = [](ORVNDoc& d) { return d.EstimateErrors(nullptr); };
    // Sets the status directly in the model. Going through ChangeVariableStatus would ask a
    // question and drop the results, and the case would then start from another state.
    const auto noOutput = [](ORVNDoc& d) { d.GetModel().variable(2).status = Ex; };
    // Clears the two input columns and leaves the output column alone: a row with just an output
    // still counts as having no input values.
    const auto noInputValues = [](ORVNDoc& d) {
        for (PredictVector* row : d.GetPredictBase().vectors())
            (*row)[0] = (*row)[1] = M;
    };
    // So small a coefficient drives all weights to 0, which leaves N/A cells and a warning. With
    // the coefficient exactly 0, as in the next helper, the kernel has no width at all and the
    // computation ends with an error instead.
    const auto tinyPenalty = [](ORVNDoc& d) { d.GetModel().setPenaltyCoefficient(1e-30); };
    const auto zeroPenalty = [](ORVNDoc& d) { d.GetModel().setPenaltyCoefficient(0); };
    const char* const notComputed = "Some predictions were not computed (N/A cells)!\nSpecified penalty coefficient is too small.";
    const Case cases[] = {
        {"predict without an output", noOutput, predict,
         Error("Can not run prediction! \nThere must be at least one  input and one output variable!"), ORVNDoc::Refused},
        {"predict without input values", noInputValues, predict,
         Error("Can not run prediction, if there are no input values! Enter some values first!"), ORVNDoc::Refused},
        {"predict with all weights 0", tinyPenalty, predict,
         {.Text = notComputed, .Caption = "WARNING", .Icon = TMsgIcon::Stop}, EngineResult::NotAvailable},
        {"predict with kernel width 0", zeroPenalty, predict, Error("An error occurred during prediction process!"),
         EngineResult::KernelWidthZero},
        {"estimate without an output", noOutput, estimate,
         Error("Can not calculate error estimation!\nThere must be at least one input and one output variable!"),
         ORVNDoc::Refused},
        {"estimate with all other weights 0", tinyPenalty, estimate,
         {.Text = "Some error estimations were not computed (N/A cells)!\nSpecified penalty coefficient is too small.",
          .Caption = "WARNING",
          .Icon = TMsgIcon::Stop},
         EngineResult::NotAvailable},
        {"estimate with kernel width 0", zeroPenalty, estimate,
         Error("Specified penalty coefficient is too small. \nIncrease the penalty coefficient!"),
         EngineResult::KernelWidthZero},
    };
    for (const Case& c : cases) {
        ORVNDoc& document = NewDocument();
        FillEstimated(document);
        c.prepare(document);
        Services.ExpectMessage(c.message);
        EXPECT_EQ(c.command(document), c.result) << c.name;
        // A queued message that never appeared would otherwise go unnoticed.
        EXPECT_TRUE(Services.AllUsed()) << c.name;
    }

    // An unlocked model has nothing to predict with: no computation, no message.
    ORVNDoc& unlocked = NewDocument();
    FillGrid(unlocked);
    // The row has both inputs, so the one thing that can stop the prediction is that the model is
    // unlocked. Its output must still be M afterwards.
    AddPredictions(unlocked.GetPredictBase(), {{1, 1, M}});
    EXPECT_EQ(unlocked.Predict(nullptr), ORVNDoc::Refused);
    EXPECT_EQ(unlocked.EstimateErrors(nullptr), ORVNDoc::Refused);
    EXPECT_EQ(unlocked.GetPredictBase().row(0)[2], M);
}

TEST_F(CommandsTest, StructuralCommandsKeepTheTablesInStepAndReportWhatTheyDid)
{
    const Expected keepTwoVariables{.Text = "At least two variables must be present in the model. You can not delete them all.",
                                    .Caption = "WARNING",
                                    .Buttons = TMsgButtons::Ok};
    const Expected keepTwoVectors{
        .Text = "At least two model vectors must be present in the model. You can not delete them all.",
        .Caption = "WARNING",
        .Buttons = TMsgButtons::Ok};
    const Expected keepOnePrediction{
        .Text = "At least one prediction vector must be present in the prediction view. You can not delete them all.",
        .Caption = "WARNING",
        .Buttons = TMsgButtons::Ok};
    // A notification reads code:position,count. Commands count positions from 1 and take -1 for
    // the end, while notifications count from 0 and report an append as -2: inserting at 2 gives
    // position 1, as in 106:1,3.
    struct Case {
        const char* name;
        std::function<int(ORVNDoc&)> command;
        int done;
        std::string notification;
        std::vector<Expected> messages;
        bool keepsEstimation;
    };
    // Deletions stop at the minimum that must remain. Of 9 model vectors 2 stay, so asking for 10
    // deletes 7 and warns; of 3 variables 2 stay, so 1 goes. Asking for 5 variables from number 3
    // on finds just one there and leaves two, so it raises no warning.
    const Case cases[] = {
        {"append two variables", [](ORVNDoc& d) { return d.InsertVariables(nullptr, 2, -1); }, 2, "104:-2,2", {}, false},
        {"insert two variables in front", [](ORVNDoc& d) { return d.InsertVariables(nullptr, 2, 1); }, 2, "104:0,2", {},
         false},
        {"delete down to two variables", [](ORVNDoc& d) { return d.DeleteVariables(nullptr, 3, 1); }, 1, "105:0,1",
         {keepTwoVariables}, false},
        {"delete the last variable", [](ORVNDoc& d) { return d.DeleteVariables(nullptr, 1, -1); }, 1, "105:2,1", {},
         false},
        {"delete past the last variable", [](ORVNDoc& d) { return d.DeleteVariables(nullptr, 5, 3); }, 1, "105:2,1", {},
         false},
        {"insert model vectors", [](ORVNDoc& d) { return d.InsertModelVectors(nullptr, 3, 2); }, 3, "106:1,3", {},
         false},
        {"delete 10 of 9 model vectors", [](ORVNDoc& d) { return d.DeleteModelVectors(nullptr, 10, -1); }, 7,
         "108:0,7", {keepTwoVectors}, false},
        {"append prediction vectors", [](ORVNDoc& d) { return d.InsertPredictVectors(nullptr, 2, -1); }, 2, "107:-2,2",
         {}, true},
        {"delete 3 of 2 prediction vectors", [](ORVNDoc& d) { return d.DeletePredictVectors(nullptr, 3, 1); }, 1,
         "109:0,1", {keepOnePrediction}, true},
    };
    for (const Case& c : cases) {
        ORVNDoc& document = NewDocument();
        FillEstimated(document);
        ViewOf(document).Received.clear();
        for (const Expected& message : c.messages)
            Services.ExpectMessage(message);
        EXPECT_EQ(c.command(document), c.done) << c.name;
        // The whole list is compared, so a command may send one notification and no more.
        EXPECT_EQ(ViewOf(document).Received, (std::vector<std::string>{c.notification})) << c.name;
        EXPECT_TRUE(Services.AllUsed()) << c.name;
        // Changing variables or model vectors makes the estimation stale. Adding or deleting
        // prediction vectors does not, since the errors are estimated from the model.
        EXPECT_EQ(document.IsErrorEstimationOn(), c.keepsEstimation) << c.name;
        EXPECT_EQ(document.GetPredictBase().row(0).hasErrorRows(), c.keepsEstimation) << c.name;
        // Inserting or deleting a variable must resize the rows of both tables. A row of another
        // length would put values under the wrong variable or be read past its end.
        const int variables = document.GetModel().variableCount();
        for (const ModelVector* row : document.GetModel().vectors())
            EXPECT_EQ(row->length(), variables) << c.name;
        for (const PredictVector* row : document.GetPredictBase().vectors())
            EXPECT_EQ(row->length(), variables) << c.name;
    }
}

TEST_F(CommandsTest, NewVariablesAreNamedByTheirNumberAndExcluded)
{
    ORVNDoc& document = NewDocument();
    FillGrid(document);
    document.InsertVariables(nullptr, 2, -1);
    document.InsertVariables(nullptr, 2, 1);
    std::vector<std::string> names;
    for (const Parameter* variable : document.GetModel().variables()) {
        names.push_back(variable->name);
        // The new variables are recognised by their prefix; those of the grid are named a, b and
        // y.
        if (variable->name.starts_with("P:")) {
            EXPECT_EQ(variable->status, Ex);
            EXPECT_EQ(variable->rangeMinimum, 0.0f);
            EXPECT_EQ(variable->rangeMaximum, 0.0f);
        }
    }
    // A new variable takes the next number after the current count, not its position. With 3
    // present the appended ones become 4 and 5; with 5 present the next two become 6 and 7. P:7
    // stands before P:6 because each one is inserted in front of the one before it.
    EXPECT_EQ(names, (std::vector<std::string>{"P:7", "P:6", "a", "b", "y", "P:4", "P:5"}));
    // The new cells are M on both sides, and the values of the grid keep their order between them.
    EXPECT_EQ(Values(document.GetModel().vector(0)), (std::vector<float>{M, M, 0, 0, 0, M, M}));
}

// Regression: the outputs of rows without input values drifted at every F5 (0.3 became
// 0.29999995): every value the prediction does not compute comes back bit for bit.
TEST_F(CommandsTest, PredictionGivesBackEveryValueItDidNotComputeBitForBit)
{
    ORVNDoc& document = NewDocument();
    FillGrid(document);
    std::mt19937 random(11);
    std::uniform_real_distribution<double> spread(0, 2);
    NNPredictBase& set = document.GetPredictBase();
    const auto typed = [&] { return static_cast<float>(std::stod(TCNumber::General(spread(random), 6))); };
    // Row 0 holds the value from the report above: an output of 0.3 with no input beside it. It is
    // checked by name at the end.
    AddPredictions(set, {{M, M, 0.3f}});
    for (int r = 1; r < 200; ++r) {
        // Rows 3, 10, 17 and so on have an output but no inputs. Among the others, rows 4, 13, 22
        // and so on lack the second input but have the first, so they are still predicted. Row 31
        // meets both conditions, and the first one decides.
        if (r % 7 == 3)
            AddPredictions(set, {{M, M, typed() * 3}});  // no input value: not predicted
        else
            AddPredictions(set, {{typed(), r % 9 == 4 ? M : typed(), M}});
    }
    // Taken before anything is normalized, so every later comparison is with the values as they
    // were entered.
    std::vector<std::vector<float>> before;
    for (const PredictVector* row : set.vectors())
        before.push_back(Values(*row));
    ASSERT_EQ(document.Normalize(nullptr), 0);

    // The formula there and back does not give every value back: the test would show nothing otherwise.
    int changed = 0;
    for (const PredictVector* row : set.vectors()) {
        // Works on a copy, so that measuring the rounding of the formula does not itself alter the
        // set. The model must be normalized by now, as the conversion uses its scales.
        PredictVector roundTrip = *row;
        document.GetModel().normalizePredictVector(roundTrip);
        document.GetModel().denormalizePredictVector(roundTrip);
        for (int c = 0; c < 3; ++c)
            changed += std::bit_cast<std::uint32_t>(roundTrip[c]) != std::bit_cast<std::uint32_t>((*row)[c]);
    }
    ASSERT_GT(changed, 0);

    for (int run = 0; run < 3; ++run) {
        ASSERT_EQ(document.Predict(nullptr), 0);
        for (int r = 0; r < set.rowCount(); ++r) {
            const PredictVector& row = set.row(r);
            const std::vector<float>& typedRow = before[std::size_t(r)];
            // One input is enough for a row to be predicted. Such a row has its output replaced,
            // so just its two inputs are compared; a row without inputs must keep all three
            // columns.
            const bool predicted = typedRow[0] != M || typedRow[1] != M;
            for (int c = 0; c < (predicted ? 2 : 3); ++c) {
                ASSERT_EQ(std::bit_cast<std::uint32_t>(row[c]), std::bit_cast<std::uint32_t>(typedRow[std::size_t(c)]))
                    << "run " << run << ", row " << r << ", column " << c;
            }
            if (predicted) {
                EXPECT_NE(row[2], M);
            }
        }
    }
    EXPECT_EQ(set.row(0)[2], 0.3f);
}

// Regression: answering No to the recomputation after a penalty change kept the old penalty's error
// distribution and local errors, showed them, and saved them with the new penalty; editing model
// values while unlocked kept the errors of the values before. Each kind of change drops what it
// makes stale, and only that.
TEST_F(CommandsTest, EachKindOfChangeDropsWhatItMakesStale)
{
    using Change = std::function<void(ORVNDoc&)>;
    // Wraps a change so that it runs on the denormalized document. The change is captured by value
    // because the returned function is called later from the table, when the parameter is gone.
    const auto unlocked = [this](Change change) {
        return [this, change](ORVNDoc& d) {
            // The document has results at this point, so Denormalize asks first.
            Services.ExpectMessage(Question(ResultsWillBeLost, "WARNING", TMsgAnswer::Yes));
            ASSERT_TRUE(d.Denormalize(nullptr));
            change(d);
        };
    };
    const auto modelCell = [](int row, int column, float value) {
        return [=](ORVNDoc& d) {
            d.EditCells(DocumentEdit::ModelVectors, row, column, 1, 1, [&] { d.GetModel().vector(row)[column] = value; });
        };
    };
    // Queues the question about losing the results and then the offer to compute again, with the
    // answer the case wants. Row, method and coefficient values are copied into the returned
    // function for the same reason as above.
    const auto penaltySettings = [this](int method, double coefficient, TMsgAnswer recompute) {
        return [=, this](ORVNDoc& d) {
            Services.ExpectMessage(Question(ResultsWillBeLost, "WARNING", TMsgAnswer::Yes))
                .ExpectMessage(Question(Recalculate, "QUESTION", recompute));
            ASSERT_TRUE(d.SetPenaltySettings(nullptr, method, coefficient));
        };
    };
    struct Case {
        const char* name;
        Change change;
        bool estimation;   // the error distribution and the local errors stay
        bool outputs;      // the predicted outputs stay (or are computed again)
        const char* told;  // the last notification, if the views must hear of it
    };
    // A value typed and then undone still costs the estimation, as the edit had already dropped
    // it. Setting the penalty to Static with 0.5 changes nothing, so the estimation stays even
    // when the recomputation is declined. The sign mode changes how errors are given, so the
    // estimation stays on without a question.
    const Case cases[] = {
        {"denormalized", unlocked([](ORVNDoc&) {}), true, true, "102:0,0"},
        {"a model value typed while unlocked", unlocked(modelCell(1, 0, 0.25f)), false, true, "102:0,0"},
        {"a model value cleared while unlocked", unlocked(modelCell(4, 2, M)), false, true, "102:0,0"},
        {"a model value typed and taken back", unlocked([&](ORVNDoc& d) {
             modelCell(1, 0, 0.25f)(d);
             d.Undo();
         }),
         false, true, "102:0,0"},
        {"a comment typed while unlocked", unlocked([](ORVNDoc& d) {
             d.EditCells(DocumentEdit::ModelVectors, 0, 3, 1, 1, [&] { d.GetModel().vector(0).setComment("note"); });
         }),
         true, true, "102:0,0"},
        {"a model vector inserted while unlocked", unlocked([](ORVNDoc& d) { d.InsertModelVectors(nullptr, 1, -1); }),
         false, true, "106:-2,1"},
        {"a prediction value typed", [](ORVNDoc& d) {
             d.EditCells(DocumentEdit::PredictVectors, 0, 0, 1, 1, [&] { d.GetPredictBase().row(0)[0] = 1.75f; });
         },
         true, true, nullptr},
        {"a variable renamed", [](ORVNDoc& d) {
             Parameter renamed = d.GetModel().variable(0);
             renamed.name = "A";
             d.SetVariableDescription(nullptr, 1, renamed);
         },
         true, true, "102:0,0"},
        {"the penalty settings, not computed again", penaltySettings(EcaModel::Dynamic, 0.8, TMsgAnswer::No), false,
         true, "102:0,0"},
        {"the penalty settings, computed again", penaltySettings(EcaModel::Dynamic, 0.8, TMsgAnswer::Yes), true, true,
         "102:0,0"},
        {"the penalty settings as they were", penaltySettings(EcaModel::Static, 0.5, TMsgAnswer::No), true, true,
         "102:0,0"},
        {"the sign mode", [](ORVNDoc& d) { d.SetLocalErrorSettings(nullptr, true, EcaModel::Unsigned); }, true, true,
         "102:0,0"},
        {"a status on the locked model", [this](ORVNDoc& d) {
             Services.ExpectMessage(Question(ResultsWillBeLost, "WARNING", TMsgAnswer::Yes))
                 .ExpectMessage(Question(Recalculate, "QUESTION", TMsgAnswer::No));
             ASSERT_TRUE(d.ChangeVariableStatus(nullptr, 2, Ex, false));
         },
         false, false, "102:0,0"},
    };
    for (const Case& c : cases) {
        ORVNDoc& document = NewDocument();
        FillEstimated(document);
        ViewOf(document).Received.clear();
        c.change(document);
        const EcaModel& model = document.GetModel();
        const NNPredictBase& set = document.GetPredictBase();
        EXPECT_EQ(document.IsErrorEstimationOn(), c.estimation) << c.name;
        EXPECT_EQ(model.localErrorsAvailable(), c.estimation) << c.name;
        for (const PredictVector* row : set.vectors())
            EXPECT_EQ(row->hasErrorRows(), c.estimation) << c.name;
        // Row 1 is looked at because the case that types a prediction value edits row 0.
        EXPECT_EQ(set.row(1)[2] != M, c.outputs) << c.name;
        if (c.told)
            EXPECT_EQ(ViewOf(document).Received.empty() ? "" : ViewOf(document).Received.back(), c.told) << c.name;
        else
            EXPECT_TRUE(ViewOf(document).Received.empty()) << c.name;
        // What is gone is not saved either.
        document.SetDocPath(PathOf("stale.orv"));
        // Saving and reopening shows what really reaches the file: an estimation dropped in memory
        // must not come back from it, and a kept one must not be lost.
        ASSERT_TRUE(document.Commit(true)) << c.name;
        ORVNDoc& reopened = NewDocument();
        ASSERT_TRUE(reopened.Open(PathOf("stale.orv"))) << c.name;
        EXPECT_EQ(reopened.GetModel().localErrorsAvailable(), c.estimation) << c.name;
        EXPECT_EQ(reopened.GetPredictBase().row(1).hasErrorRows(), c.estimation) << c.name;
    }
}

TEST_F(CommandsTest, DeleteEmptyModelVectorsKeepsTheEstimationInLine)
{
    ORVNDoc& almostEmpty = NewDocument();
    // Two of the three rows have values, which is too few: the command refuses, reports it and
    // deletes nothing.
    Fill(almostEmpty.GetModel(), {"a", "y"}, {In, Out}, {{1, 2}, {M, M}, {2, 3}});
    Services.ExpectMessage(Error("The rows can be deleted only if the base is not empty!"));
    EXPECT_EQ(almostEmpty.DeleteEmptyModelVectors(nullptr), 0);

    ORVNDoc& document = NewDocument();
    FillGrid(document);
    // The order matters, because the second position already counts the first inserted row. The
    // table grows from 9 to 11 rows, with empty ones among the filled ones.
    for (int position : {2, 6})
        document.GetModel().insertRow(position, std::make_unique<ModelVector>(3));
    AddPredictions(document.GetPredictBase(), {{0.5f, 0.5f, M}});
    // The estimation is made with the empty rows still present, so deleting them afterwards has to
    // take out the matching entries of the error models as well.
    ASSERT_EQ(document.Normalize(nullptr), 0);
    ASSERT_EQ(document.EstimateErrors(nullptr), 0);
    ViewOf(document).Received.clear();

    EXPECT_EQ(document.DeleteEmptyModelVectors(nullptr), 2);
    // The two rows were not next to each other, so the notification gives position 0 with the
    // count 2 and not the place of either row.
    EXPECT_EQ(ViewOf(document).Received, (std::vector<std::string>{"108:0,2"}));
    EXPECT_EQ(document.GetModel().vectorCount(), 9);
    EXPECT_TRUE(ModelFileReader::errorModelsLineUp(document.GetModel()));
    // Predicting after the deletion uses the shortened error models; the error rows show that the
    // estimation was kept and is still usable.
    ASSERT_EQ(document.Predict(nullptr), 0);
    EXPECT_TRUE(document.GetPredictBase().row(0).hasErrorRows());
}

TEST_F(CommandsTest, DeleteEmptyPredictVectorsLooksAtInputsOnly)
{
    ORVNDoc& document = NewDocument();
    FillGrid(document);
    // The first row has an output but no inputs and is deleted along with the last one, which is
    // all M. The middle row has one input and stays.
    AddPredictions(document.GetPredictBase(), {{M, M, 5}, {1, M, M}, {M, M, M}});
    EXPECT_EQ(document.DeleteEmptyPredictVectors(nullptr), 2);
    EXPECT_EQ(ViewOf(document).Received, (std::vector<std::string>{"109:0,2"}));
    ASSERT_EQ(document.GetPredictBase().rowCount(), 1);
    EXPECT_EQ(document.GetPredictBase().row(0)[0], 1.0f);

    // With its last input cleared the set has no input values left. The command then refuses with
    // a message and does not delete the one remaining row.
    document.GetPredictBase().row(0)[0] = M;
    Services.ExpectMessage(Error("The rows can be deleted only if the base is not empty!"));
    EXPECT_EQ(document.DeleteEmptyPredictVectors(nullptr), 0);
}

}  // namespace

// A computation the user stops (Cancel in the progress window) leaves the document exactly as it
// was before the command: its file form, its changed state and its undo history.
TEST_F(CommandsTest, StoppedComputationsChangeNothing)
{
    struct Case {
        const char* Name;
        bool Estimated;  // the document is normalized, with errors and predictions; else unlocked
        std::function<int(ORVNDoc&)> Run;
    };
    // Normalization needs an unlocked document to start from; the other two need one that is
    // already normalized.
    const Case cases[] = {
        {"normalization", false, [](ORVNDoc& d) { return d.Normalize(nullptr); }},
        {"error distribution", true, [](ORVNDoc& d) { return d.EstimateErrors(nullptr); }},
        {"prediction", true, [](ORVNDoc& d) { return d.Predict(nullptr); }},
    };
    const TempDir folder;
    const std::string file = (folder.path() / "state.orv").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ORVNDoc& d = NewDocument();
        if (c.Estimated) {
            FillEstimated(d);
            // An edit through EditCells gives the document an undo step and a changed state. A
            // stopped command that cleared either of them would be noticed below.
            d.EditCells(DocumentEdit::PredictVectors, 0, 0, 1, 1, [&] { d.GetPredictBase().row(0)[0] = 0.75f; });
        } else {
            FillGrid(d);
            d.EditCells(DocumentEdit::ModelVectors, 0, 0, 1, 1, [&] { d.GetModel().vector(0)[0] = 0.25f; });
        }
        ASSERT_TRUE(d.WriteFile(file, ORVNDoc::ModelFileKind));
        // The file written before the command is the reference. Comparing whole files covers all
        // that is saved, without naming each value.
        const std::string before = ReadFile(file);
        // Read after the first write, so an effect of writing on this state could not be taken for
        // one of the stopped command.
        const bool dirty = d.IsDirty();
        ASSERT_TRUE(d.CanUndo());
        // The setup may already have sent notifications, so the count is remembered instead of
        // expecting an empty list.
        const std::size_t notified = ViewOf(d).Received.size();

        // Asks for the stop at the first opportunity. It holds for one computation: the second run
        // at the end of the loop needs no reset and finishes with 0.
        Services.StopAt(0);
        EXPECT_EQ(c.Run(d), ORVNDoc::Stopped);
        // A document left busy would not be ready for the next command, so the stop has to release
        // it just as a normal end does.
        EXPECT_FALSE(d.IsBusy());
        ASSERT_TRUE(d.WriteFile(file, ORVNDoc::ModelFileKind));
        EXPECT_EQ(ReadFile(file), before);
        EXPECT_EQ(d.IsDirty(), dirty);
        EXPECT_TRUE(d.CanUndo());
        EXPECT_EQ(ViewOf(d).Received.size(), notified);
        // The way out through a stop must close the progress window and restore the cursor as
        // well.
        EXPECT_EQ(Services.ProgressLog().back(), "hide");
        EXPECT_EQ(Services.WaitCursorDepth(), 0);

        // Run again to its end it computes as ever.
        EXPECT_EQ(c.Run(d), 0);
    }
}
