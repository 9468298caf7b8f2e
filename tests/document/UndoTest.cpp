// Undo and redo of every kind of edit of the model vectors and the prediction vectors.
#include "DocumentTestSupport.h"

#include "document/ModelFileWriter.h"

#include <functional>
#include <sstream>

using namespace doctest;

namespace {

// The tests here start from the same small document and judge an undo by comparing everything a
// saved file would contain, not single cells.
class UndoTest : public DocumentTest {
protected:
    // Three variables, six model vectors (the fourth without values, two with comments) and three
    // prediction vectors (the second without input values).
    ORVNDoc& Fixture()
    {
        ORVNDoc& document = NewDocument();
        // The fourth row has no values so that deleting empty rows has something to remove, and
        // the values reach up to 4, in step with the range set below.
        Fill(document.GetModel(), {"a", "b", "y"}, {In, In, Out},
             {{0, 0, 0}, {0, 1, 2}, {1, 0, 1}, {M, M, M}, {1, 1, 3}, {2, 1, 4}});
        document.GetModel().vector(1).setComment("second");
        document.GetModel().vector(4).setComment("fifth");
        // Fixes the upper end of the ranges at a known value, so that an edit which widens one,
        // such as the 9.5 in the first case, makes a visible change that undo must take back.
        for (int v = 0; v < 3; ++v)
            document.GetModel().variable(v).rangeMaximum = 4;
        // The second row has a 7 in the output column but no inputs. It must still count as empty,
        // or the case that deletes empty prediction rows would change nothing.
        AddPredictions(document.GetPredictBase(), {{0.5f, 0.5f, M}, {M, M, 7}, {1.5f, 0, M}});
        document.GetPredictBase().row(2).setComment("case");
        return document;
    }

    // Everything a model file holds of the document: values, comments, descriptors, settings and
    // the prediction set.
    static std::string Contents(const ORVNDoc& document)
    {
        // The comparison is byte for byte over the model and then the prediction set. State that
        // the file writer does not store is not covered by it.
        std::ostringstream bytes;
        ModelFileWriter writer(bytes);
        writer.writeModel(document.GetModel());
        writer.writePredictionSet(document.GetPredictBase());
        return bytes.str();
    }
};

// Each edit runs on its own document and goes through undo, redo and undo again, with the contents
// compared after each step.
TEST_F(UndoTest, EveryKindOfEditIsUndoneAndRedoneExactly)
{
    using Edit = std::function<void(ORVNDoc&)>;
    // Wraps a write in EditCells with the block it touches: first row, first column, number of
    // rows and number of columns, counted from 0. The column after the last variable is the
    // comment, so column 3 is the comment of a three-variable table. The returned function
    // outlives this call, so it captures by copy.
    const auto cells = [](DocumentEdit::Table table, int row, int column, int rows, int columns, Edit write) {
        return [=](ORVNDoc& d) { d.EditCells(table, row, column, rows, columns, [&] { write(d); }); };
    };
    const std::pair<const char*, Edit> edits[] = {
        {"typed value that widens the range", cells(DocumentEdit::ModelVectors, 2, 1, 1, 1,
                                                    [](ORVNDoc& d) {
                                                        d.GetModel().vector(2)[1] = 9.5f;
                                                        // The block names a single cell, yet the write also
                                                        // changes the variable's range. Undo must bring back
                                                        // the maximum of 4 together with the old value.
                                                        d.GetModel().variable(1).rangeMaximum = 9.5f;
                                                    })},
        {"typed comment", cells(DocumentEdit::ModelVectors, 0, 3, 1, 1,
                                [](ORVNDoc& d) { d.GetModel().vector(0).setComment("first"); })},
        {"cleared block", cells(DocumentEdit::ModelVectors, 1, 0, 4, 4,
                                [](ORVNDoc& d) {
                                    // Rows 1 to 4 and columns 0 to 3 match the block given above:
                                    // three values and the comment. Row 3 has no values to begin
                                    // with and must come back that way.
                                    for (int r = 1; r < 5; ++r) {
                                        for (int c = 0; c < 3; ++c)
                                            d.GetModel().vector(r)[c] = M;
                                        d.GetModel().vector(r).setComment({});
                                    }
                                })},
        {"paste that adds columns and rows",
         [](ORVNDoc& d) {
             // Groups the two insertions and the cell edit, so that a single undo takes back all
             // three, as the check for one step below demands.
             d.EditAsOneStep([&] {
                 // Columns and rows come first, because the cells written next do not exist
                 // before. The model grows from 3 variables and 6 vectors to 5 and 8.
                 d.InsertVariables(nullptr, 2, -1);
                 d.InsertModelVectors(nullptr, 2, -1);
                 // Covers rows 5 to 7 and columns 2 to 5, where 5 is the comment column now that
                 // there are five variables. Row 5 and column 2 existed before, so the paste both
                 // overwrites old cells and fills new ones: the 4 in row 5 becomes 5 * 2 = 10.
                 d.EditCells(DocumentEdit::ModelVectors, 5, 2, 3, 4, [&] {
                     for (int r = 5; r < 8; ++r) {
                         for (int c = 2; c < 5; ++c)
                             d.GetModel().vector(r)[c] = float(r * c);
                         d.GetModel().vector(r).setComment("pasted");
                     }
                 });
             });
         }},
        {"rows inserted", [](ORVNDoc& d) { d.InsertModelVectors(nullptr, 2, 3); }},
        // Regression: rows appended for a position past the end were recorded at that position, so
        // undo removed nothing and redo inserted null rows.
        {"rows inserted past the end", [](ORVNDoc& d) { d.InsertModelVectors(nullptr, 2, 20); }},
        {"rows appended", [](ORVNDoc& d) { d.InsertModelVectors(nullptr, 1, -1); }},
        {"rows deleted", [](ORVNDoc& d) { d.DeleteModelVectors(nullptr, 3, 2); }},
        {"empty rows deleted", [](ORVNDoc& d) { d.DeleteEmptyModelVectors(nullptr); }},
        {"variables inserted", [](ORVNDoc& d) { d.InsertVariables(nullptr, 2, 1); }},
        {"variable deleted", [](ORVNDoc& d) { d.DeleteVariables(nullptr, 1, 2); }},
        {"status", [](ORVNDoc& d) { d.ChangeVariableStatus(nullptr, 1, Ex, false); }},
        {"discrete flag", [](ORVNDoc& d) { d.ChangeVariableStatus(nullptr, 2, In, true); }},
        {"description",
         [](ORVNDoc& d) {
             // Works on a copy. Changing the model's own variable would bypass the command, and
             // its old state could not be recorded.
             Parameter description = d.GetModel().variable(2);
             description.name = "output";
             description.status = In;
             description.discrete = 1;
             description.cellWidth = 15;
             description.rangeMinimum = -1;
             // The command counts variables from 1, so 3 is the variable that the model returns
             // for index 2.
             d.SetVariableDescription(nullptr, 3, description);
         }},
        {"prediction cells", cells(DocumentEdit::PredictVectors, 1, 0, 2, 4,
                                   [](ORVNDoc& d) {
                                       // The three writes lie inside the block of rows 1 and 2 and
                                       // columns 0 to 3, whose last column is the comment.
                                       d.GetPredictBase().row(1)[0] = 3;
                                       d.GetPredictBase().row(2)[1] = M;
                                       d.GetPredictBase().row(2).setComment("changed");
                                   })},
        {"prediction rows inserted", [](ORVNDoc& d) { d.InsertPredictVectors(nullptr, 2, 2); }},
        {"prediction rows inserted past the end", [](ORVNDoc& d) { d.InsertPredictVectors(nullptr, 2, 9); }},
        {"prediction rows deleted", [](ORVNDoc& d) { d.DeletePredictVectors(nullptr, 2, 1); }},
        {"empty prediction rows deleted", [](ORVNDoc& d) { d.DeleteEmptyPredictVectors(nullptr); }},
    };
    for (const auto& [name, edit] : edits) {
        // A new document per edit starts with an empty history, which the check for a single step
        // relies on.
        ORVNDoc& document = Fixture();
        const std::string before = Contents(document);
        edit(document);
        const std::string after = Contents(document);
        // An edit without effect would make the comparisons after undo and redo pass without
        // proving anything.
        ASSERT_NE(after, before) << name << " changed nothing";
        ASSERT_TRUE(document.CanUndo()) << name;

        ASSERT_TRUE(document.Undo()) << name;
        EXPECT_EQ(Contents(document), before) << name << ": undo";
        // Nothing may be left after one undo: an edit that recorded two steps would need the user
        // to undo twice.
        EXPECT_FALSE(document.CanUndo()) << name << ": one step";
        ASSERT_TRUE(document.Redo()) << name;
        EXPECT_EQ(Contents(document), after) << name << ": redo";
        // Redo has to put the step back in a form that can be undone again, so the second undo
        // must give the same bytes as the first.
        ASSERT_TRUE(document.Undo()) << name;
        EXPECT_EQ(Contents(document), before) << name << ": undo after redo";
    }
}

// Mixes three kinds of edit, so that undoing them in the wrong order would apply positions to a
// table of another shape.
TEST_F(UndoTest, StepsComeBackInOrderAndTheViewsFollow)
{
    ORVNDoc& document = Fixture();
    const std::string start = Contents(document);
    document.DeleteModelVectors(nullptr, 2, 1);
    document.InsertVariables(nullptr, 1, -1);
    // The variable inserted just before is the fourth, so column 3 is now a value and no longer
    // the comment. This step makes sense only while that variable exists and must be undone before
    // its insertion.
    document.EditCells(DocumentEdit::ModelVectors, 0, 3, 1, 1, [&] { document.GetModel().vector(0)[3] = 5; });
    // Drops the messages sent by the edits themselves, so the list below holds just what the undo
    // steps send, the latest edit first.
    ViewOf(document).Received.clear();

    ASSERT_TRUE(document.Undo());
    ASSERT_TRUE(document.Undo());
    ASSERT_TRUE(document.Undo());
    // The fourth undo finds an empty history and must report that instead of changing anything.
    EXPECT_FALSE(document.Undo());
    EXPECT_EQ(Contents(document), start);
    // The views hear of the rows and columns as if the commands had made the changes.
    EXPECT_EQ(ViewOf(document).Received, (std::vector<std::string>{"102:0,0", "105:3,1", "106:0,2"}));

    // A new edit forgets what could be redone.
    ASSERT_TRUE(document.CanRedo());
    // The undone steps belong to the model vectors and this edit to the prediction vectors: both
    // share one history, so it discards them all the same.
    document.InsertPredictVectors(nullptr, 1, -1);
    EXPECT_FALSE(document.CanRedo());
}

TEST_F(UndoTest, EditsThatChangeNothingLeaveNoStep)
{
    ORVNDoc& document = Fixture();
    // The block is larger than the two writes, and both put back what was there. EditCells
    // therefore has to compare contents; the mere call must not count as an edit.
    document.EditCells(DocumentEdit::ModelVectors, 0, 0, 2, 4, [&] {
        document.GetModel().vector(1)[1] = 1;  // as it was
        document.GetModel().vector(1).setComment("second");
    });
    // Variable 1 is an input and not discrete already, and the next line hands the same variable
    // its own description.
    document.ChangeVariableStatus(nullptr, 1, In, false);
    document.SetVariableDescription(nullptr, 1, document.GetModel().variable(0));
    EXPECT_FALSE(document.CanUndo());
}

// Loading, normalizing and the commands that compute results change what earlier steps would give
// back: each of them starts a new history.
TEST_F(UndoTest, NormalizingLoadingAndComputingStartANewHistory)
{
    const std::string path = PathOf("saved.orv");
    {
        // The block ends the use of this document once it is saved. The "open" command below reads
        // the file into another one.
        ORVNDoc& document = Fixture();
        document.SetDocPath(path);
        ASSERT_TRUE(document.Commit(true));
    }
    // The ASSERTs inside these functions return from the function alone, so after a failure the
    // test goes on to the checks that follow the command.
    const std::pair<const char*, std::function<void(ORVNDoc&)>> commands[] = {
        {"normalize", [](ORVNDoc& d) { ASSERT_EQ(d.Normalize(nullptr), 0); }},
        {"open", [&](ORVNDoc& d) { ASSERT_TRUE(d.Open(path)); }},
        {"predict", [](ORVNDoc& d) {
             ASSERT_EQ(d.Normalize(nullptr), 0);
             // Normalizing has just emptied the history, and this insertion adds a new step. An
             // empty history afterwards is therefore the work of Predict itself; the next command
             // does the same for EstimateErrors.
             d.InsertPredictVectors(nullptr, 1, -1);
             ASSERT_EQ(d.Predict(nullptr), 0);
         }},
        {"estimate errors", [](ORVNDoc& d) {
             ASSERT_EQ(d.Normalize(nullptr), 0);
             d.InsertPredictVectors(nullptr, 1, -1);
             ASSERT_EQ(d.EstimateErrors(nullptr), 0);
         }},
        {"penalty settings", [](ORVNDoc& d) { ASSERT_TRUE(d.SetPenaltySettings(nullptr, EcaModel::Dynamic, 0.3)); }},
    };
    for (const auto& [name, command] : commands) {
        ORVNDoc& document = Fixture();
        // Two insertions and one undo leave one step to undo and one to redo, so both checks after
        // the command have something that must disappear.
        document.InsertModelVectors(nullptr, 1, -1);
        document.InsertModelVectors(nullptr, 1, -1);
        ASSERT_TRUE(document.Undo());
        // The penalty settings ask before the prediction set's results would be lost.
        if (std::string(name) == "penalty settings")
            Services.ExpectMessage({.Text = "The results of prediction and error estimation will be lost!\nDo you want "
                                            "to continue?",
                                    .Caption = "WARNING",
                                    .Answer = TMsgAnswer::Yes});
        command(document);
        EXPECT_FALSE(document.CanUndo()) << name;
        EXPECT_FALSE(document.CanRedo()) << name;
    }
}

} // namespace
