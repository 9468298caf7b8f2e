// Opening, saving and closing documents, prediction files, and saves that fail.
#include "DocumentTestSupport.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <sys/resource.h>

using namespace doctest;

namespace {

const ScriptedUserServices::ExpectedMessage LoadError{
    .Text = "An error occurred during loading process!\nInput file structure is probably corrupted!",
    .Caption = "ERROR",
    .Icon = TMsgIcon::Stop};

class DocumentFilesTest : public DocumentTest {
protected:
    std::string SaveGrid(TDocTemplate* kind, const std::string& name)
    {
        ORVNDoc& document = NewDocument(kind);
        FillGrid(document);
        document.SetDocPath(PathOf(name));
        EXPECT_TRUE(document.Commit(true));
        return PathOf(name);
    }
};

TEST_F(DocumentFilesTest, FirstByteDecidesTheKindWhateverTheName)
{
    const std::string modelFile = SaveGrid(OrvTemplate, "model.orv");
    const std::string text = SaveGrid(CsvTemplate, "text.CSV");
    std::filesystem::rename(modelFile, PathOf("model.CSV"));
    std::filesystem::rename(text, PathOf("text.orv"));
    for (const char* name : {"model.CSV", "text.orv"}) {
        ORVNDoc& document = NewDocument();
        ASSERT_TRUE(document.Open(PathOf(name)));
        EXPECT_EQ(document.GetModel().vectorCount(), 9) << name;
        EXPECT_EQ(document.GetDocPath(), PathOf(name));
    }
    const std::vector<std::string>& progress = Services.ProgressLog();
    EXPECT_NE(std::find(progress.begin(), progress.end(), "show Wait, please!|Loading in progress...|segmented"),
              progress.end());
    EXPECT_EQ(progress.back(), "hide");
    EXPECT_EQ(Services.WaitCursorDepth(), 0);
}

TEST_F(DocumentFilesTest, FilesThatCannotBeOpened)
{
    ORVNDoc& document = NewDocument();
    EXPECT_FALSE(document.Open(PathOf("missing.orv")));
    EXPECT_FALSE(document.Open(Dir.path().string()));  // a folder
    EXPECT_TRUE(NewDocument().Open(""));               // no path: a new document
}

// Regression: a file that failed to load still opened as an empty model under its name, and
// Save then replaced the file with it. A damaged CSV says where and what (regression: it did not).
TEST_F(DocumentFilesTest, FileThatFailsToLoadOpensNoDocumentAndStaysAsItWas)
{
    const std::string header = "0.15,0,0,2,3,0\r\nX,Y,Z\r\nI ,I ,O \r\n";
    struct Case {
        const char* name;
        std::string contents;
        const char* why;  // after the load error, for text
        bool table = false;  // no settings line: read as a plain table, whose message stands alone
    };
    const Case files[] = {
        {"noise.orv", std::string("\xfe\x01\x02\x03garbage", 11), nullptr},
        {"empty.orv", "", nullptr},
        {"garbage.csv", "this is not a model\r\n", "Line 1: the table holds names but no rows of values.", true},
        {"damaged settings.csv", "0.15,0,0,2\r\nX,Y\r\n", "Line 2: the line has 2 fields, but line 1 has 4.", true},
        {"short.csv", header + "1,2,3\r\n", "The file ends after line 4, but line 1 announces 2 model vectors."},
        {"too large.csv", header + "1,2,3\r\n4e38,5,6\r\n",
         "Line 5, column 1: \"4e38\" lies beyond the range of a value (about -3.4e38 to 3.4e38)."},
        {"letters.csv", header + "1,2,3\r\n4,5x,6,comment\r\n", "Line 5, column 2: \"5x\" is not a number."},
    };
    for (const Case& file : files) {
        const std::string path = Dir.write(file.name, file.contents);
        ScriptedUserServices::ExpectedMessage message = LoadError;
        if (file.table)
            message.Text = file.why;
        else if (file.why)
            message.Text += std::string("\n\n") + file.why;
        Services.ExpectMessage(message);
        EXPECT_EQ(Manager.OpenPath(path), nullptr) << file.name;
        EXPECT_TRUE(Services.AllUsed()) << file.name << ": one message, the document's own";
        EXPECT_TRUE(Manager.GetDocuments().empty()) << file.name;
        EXPECT_EQ(ReadFile(path), file.contents) << file.name;
    }
}

TEST_F(DocumentFilesTest, DocumentWithoutModelVectorsSavesAnEmptyFile)
{
    ORVNDoc& document = NewDocument();
    document.InsertVariables(nullptr, 3, -1);
    AddPredictions(document.GetPredictBase(), {{1, 2, 3}});
    document.SetDocPath(PathOf("empty.orv"));
    ASSERT_TRUE(document.Commit(true));
    EXPECT_EQ(ReadFile(PathOf("empty.orv")), "");
}

TEST_F(DocumentFilesTest, CsvSaveOfALockedModelUnlocksIt)
{
    ORVNDoc& document = NewDocument(CsvTemplate);
    FillGrid(document);
    ASSERT_EQ(document.Normalize(nullptr), 0);
    ViewOf(document).Received.clear();
    document.SetDocPath(PathOf("unlocked.csv"));
    ASSERT_TRUE(document.Commit(true));
    EXPECT_FALSE(document.IsLocked());
    EXPECT_FLOAT_EQ(document.GetModel().vector(8)[2], 6.0f);
    EXPECT_EQ(ViewOf(document).Received, (std::vector<std::string>{"103:0,0 unlocked.csv", "102:0,0"}));
    EXPECT_EQ(ReadFile(PathOf("unlocked.csv")).substr(0, 30), "0.5,0,0,9,3,0\r\na,b,y\r\nI ,I ,O ");
}

// An edit of the first cell, as the model vectors view makes it.
void EditFirstCell(ORVNDoc& document, float value)
{
    document.EditCells(DocumentEdit::ModelVectors, 0, 0, 1, 1, [&] { document.GetModel().vector(0)[0] = value; });
}

// Regression: the document kept no record of changes, so closing asked about every document,
// changed or not, and Enter or Escape at that question threw the changes away.
TEST_F(DocumentFilesTest, KnowsWhetherItChangedSinceOpenedOrSaved)
{
    struct Change {
        const char* name;
        std::function<void(ORVNDoc&)> make;
        bool undoable;
    };
    Parameter renamed("renamed", In, 0, 2);
    const Change changes[] = {
        {"cell", [](ORVNDoc& d) { EditFirstCell(d, 42); }, true},
        {"comment",
         [](ORVNDoc& d) { d.EditCells(DocumentEdit::ModelVectors, 0, 3, 1, 1, [&] { d.GetModel().vector(0).setComment("new"); }); },
         true},
        {"insert model vectors", [](ORVNDoc& d) { d.InsertModelVectors(nullptr, 2, 1); }, true},
        {"delete a variable", [](ORVNDoc& d) { d.DeleteVariables(nullptr, 1, 1); }, true},
        {"insert prediction vectors", [](ORVNDoc& d) { d.InsertPredictVectors(nullptr, 1, -1); }, true},
        {"variable description", [&](ORVNDoc& d) { d.SetVariableDescription(nullptr, 1, renamed); }, true},
        {"status", [](ORVNDoc& d) { d.ChangeVariableStatus(nullptr, 1, Ex, false); }, true},
        {"normalization method", [](ORVNDoc& d) { d.SetNormalizationMethod(nullptr, Model::Regular); }, false},
        {"normalize", [](ORVNDoc& d) { d.Normalize(nullptr); }, false},
        {"penalty", [](ORVNDoc& d) { d.SetPenaltySettings(nullptr, EcaModel::Dynamic, 0.7); }, false},
        {"sign mode", [](ORVNDoc& d) { d.SetLocalErrorSettings(nullptr, false, EcaModel::Unsigned); }, false},
    };
    const std::string path = SaveGrid(OrvTemplate, "saved.orv");
    for (const Change& change : changes) {
        ORVNDoc& document = NewDocument();
        ASSERT_TRUE(document.Open(path));
        EXPECT_FALSE(document.IsDirty()) << change.name;
        change.make(document);
        EXPECT_TRUE(document.IsDirty()) << change.name;
        if (change.undoable) {
            // Undone, the document equals its file again; redone, it does not.
            ASSERT_TRUE(document.Undo()) << change.name;
            EXPECT_FALSE(document.IsDirty()) << change.name;
            ASSERT_TRUE(document.Redo()) << change.name;
            EXPECT_TRUE(document.IsDirty()) << change.name;
        }
        document.SetDocPath(PathOf(std::string(change.name) + ".orv"));
        ASSERT_TRUE(document.Commit(true)) << change.name;
        EXPECT_FALSE(document.IsDirty()) << change.name;
        if (change.undoable) {
            ASSERT_TRUE(document.Undo()) << change.name;
            EXPECT_TRUE(document.IsDirty()) << change.name << ": undone after the save";
        }
    }

    // A setting put back as it was saved leaves nothing to save.
    ORVNDoc& method = NewDocument();
    ASSERT_TRUE(method.Open(path));
    const int savedMethod = method.GetModel().normalizationMethod();
    method.SetNormalizationMethod(nullptr, Model::Regular);
    method.SetNormalizationMethod(nullptr, savedMethod);
    EXPECT_FALSE(method.IsDirty());

    // A history that had to forget its oldest step never comes back to the saved state.
    ORVNDoc& longHistory = NewDocument();
    ASSERT_TRUE(longHistory.Open(path));
    const int steps = static_cast<int>(UndoStack::MaxSteps) + 1;
    for (int i = 1; i <= steps; ++i)
        EditFirstCell(longHistory, static_cast<float>(100 + i));
    while (longHistory.Undo()) {
    }
    EXPECT_EQ(longHistory.GetModel().vector(0)[0], 101.0f);
    EXPECT_TRUE(longHistory.IsDirty());

    // Results: predicting, estimating errors, a prediction file opened, the model unlocked.
    ORVNDoc& estimated = NewDocument();
    FillEstimated(estimated);
    const std::string prediction = PathOf("rows.PRD");
    ASSERT_TRUE(estimated.SavePrediction(nullptr, prediction));
    estimated.SetDocPath(PathOf("estimated.orv"));
    ASSERT_TRUE(estimated.Commit(true));
    const Change results[] = {
        {"predict", [](ORVNDoc& d) { d.Predict(nullptr); }, false},
        {"estimate errors", [](ORVNDoc& d) { d.EstimateErrors(nullptr); }, false},
        {"open a prediction file", [&](ORVNDoc& d) { d.OpenPrediction(nullptr, prediction); }, false},
        {"denormalize",
         [this](ORVNDoc& d) {
             Services.ExpectMessage({.Text = "The results of prediction and error estimation will be lost!\nDo you want "
                                             "to continue?",
                                     .Caption = "WARNING",
                                     .Answer = TMsgAnswer::Yes});
             d.Denormalize(nullptr);
         },
         false},
    };
    for (const Change& change : results) {
        ORVNDoc& document = NewDocument();
        ASSERT_TRUE(document.Open(PathOf("estimated.orv")));
        EXPECT_FALSE(document.IsDirty()) << change.name;
        change.make(document);
        EXPECT_TRUE(document.IsDirty()) << change.name;
    }
}

TEST_F(DocumentFilesTest, ClosingAsksOnlyAboutChangedDocumentsWithYesNoCancel)
{
    const ScriptedUserServices::ExpectedMessage question{.Text = "The last view was closed!\nDo you want to save the document?",
                                                         .Caption = "WARNING",
                                                         .Answer = TMsgAnswer::Cancel,
                                                         .Buttons = TMsgButtons::YesNoCancel,
                                                         .Icon = TMsgIcon::Stop,
                                                         .Default = TMsgAnswer::Yes};
    auto yes = question;
    yes.Answer = TMsgAnswer::Yes;
    auto no = question;
    no.Answer = TMsgAnswer::No;
    // Closes the document's last view as its window does: the question first, while it is there.
    const auto closeLastView = [this](TFileDocument& document) {
        TView& view = *document.GetViews().front();
        if (!Manager.CanCloseView(view))
            return false;
        Manager.CloseView(view);
        return true;
    };
    const auto changedDocument = [this] {
        auto* document = static_cast<ORVNDoc*>(Manager.FileNew(OrvTemplate));
        // Filled with the penalty settings the document has: only the edit is a change.
        FillGrid(*document, EcaModel::Static, 0.15);
        EditFirstCell(*document, 7);
        return document;
    };

    // An unchanged document closes without a word, a changed one that is changed back too.
    EXPECT_TRUE(closeLastView(*Manager.FileNew(OrvTemplate)));
    ORVNDoc* document = changedDocument();
    ASSERT_TRUE(document->Undo());
    EXPECT_TRUE(closeLastView(*document));
    EXPECT_TRUE(Services.Messages().empty());

    // Cancel (Escape, the window's close button) keeps document and view; No closes unsaved.
    document = changedDocument();
    Services.ExpectMessage(question);
    EXPECT_FALSE(closeLastView(*document));
    EXPECT_EQ(document->GetViews().size(), 1u);
    Services.ExpectMessage(no);
    EXPECT_TRUE(closeLastView(*document));
    EXPECT_TRUE(Manager.GetDocuments().empty());
    EXPECT_TRUE(std::filesystem::is_empty(Dir.path()));

    // Regression: Yes, then Cancel in the file choice, lost the document with its view gone already.
    // Now nothing is saved and both stay.
    document = changedDocument();
    Services.ExpectMessage(yes).ExpectFile(std::nullopt, TFileDialogMode::Save);
    EXPECT_FALSE(closeLastView(*document));
    EXPECT_EQ(document->GetViews().size(), 1u);
    EXPECT_EQ(document->GetModel().vectorCount(), 9);
    EXPECT_TRUE(std::filesystem::is_empty(Dir.path()));

    // Yes on a document without a path: the user chooses file and kind, the document takes both.
    Services.ExpectMessage(yes).ExpectFile(TFileChoice{PathOf("closed"), 1}, TFileDialogMode::Save);
    EXPECT_TRUE(closeLastView(*document));
    EXPECT_EQ(ReadFile(PathOf("closed.CSV")).substr(0, 16), "0.15,0,0,9,3,0\r\n");
    EXPECT_TRUE(Manager.GetDocuments().empty());

    // Regression: a save that failed on closing lost the document with its last view. Now the user is
    // asked for another file after the failure message.
    document = changedDocument();
    const std::string gone = PathOf("gone/model.orv");
    document->SetDocPath(gone);
    Services.ExpectMessage(yes)
        .ExpectMessage({.Text = "The file could not be written:\n" + gone +
                                "\n\nThe data were not saved; a previous version of the file is unchanged.\nNo such file or directory",
                        .Caption = "ERROR"})
        .ExpectFile(TFileChoice{PathOf("rescued.orv"), 0}, TFileDialogMode::Save);
    EXPECT_TRUE(closeLastView(*document));
    EXPECT_EQ(static_cast<unsigned char>(ReadFile(PathOf("rescued.orv"))[0]), 254);
    EXPECT_TRUE(Services.AllUsed());

    // Regression: closing everything asked about every document, twice. Now seven documents, two of
    // them changed, ask two questions; Cancel at one keeps it and those after it.
    std::vector<TFileDocument*> seven;
    for (int i = 0; i < 7; ++i)
        seven.push_back(i == 2 || i == 5 ? changedDocument() : Manager.FileNew(OrvTemplate));
    Services.ExpectMessage(question);
    EXPECT_FALSE(Manager.CloseAll());
    EXPECT_EQ(Manager.GetDocuments(), std::vector<TFileDocument*>(seven.begin() + 2, seven.end()));
    Services.ExpectMessage(no).ExpectMessage(no);
    EXPECT_TRUE(Manager.CloseAll());
    EXPECT_TRUE(Manager.GetDocuments().empty());
    EXPECT_TRUE(Services.AllUsed());
}

// Regression: a file whose prediction part did not read opened without a word and without its
// predictions, and Save then wrote the file again without them.
TEST_F(DocumentFilesTest, DamagedPredictionPartOpensAsARecoveredCopy)
{
    ORVNDoc& original = NewDocument();
    FillGrid(original);
    original.SetDocPath(PathOf("model only.orv"));
    ASSERT_TRUE(original.Commit(true));
    const std::string modelOnly = ReadFile(PathOf("model only.orv"));
    AddPredictions(original.GetPredictBase(), {{0.5f, 0.5f, M}, {1.5f, 2, M}, {2, 2, M}});
    const std::string csvPath = PathOf("whole.csv");
    original.SetTemplate(CsvTemplate);
    original.SetDocPath(csvPath);
    ASSERT_TRUE(original.Commit(true));
    original.SetTemplate(OrvTemplate);
    original.SetDocPath(PathOf("whole.orv"));
    ASSERT_TRUE(original.Commit(true));
    const std::string csv = ReadFile(csvPath), binary = ReadFile(PathOf("whole.orv"));
    // Lines 1 to 12 are the model, 13 "3,3", 14 to 16 the prediction vectors.
    const auto withLine = [&](int number, const std::string& line) {
        std::string text = csv;
        std::size_t start = 0;
        for (int i = 1; i < number; ++i)
            start = text.find('\n', start) + 1;
        return text.replace(start, text.find('\n', start) - start, line);
    };
    const std::string lastLine = "2,2,\r\n";
    ASSERT_EQ(csv.substr(csv.size() - lastLine.size()), lastLine);

    struct Case {
        const char* name;
        std::string contents;
        std::string place;
        int kept;
    };
    const Case cases[] = {
        {"cut.csv", csv.substr(0, csv.size() - lastLine.size()), "line 16", 2},
        {"bad value.csv", withLine(15, "1.5x,2,\r"), "line 15", 1},
        {"bad count.csv", withLine(13, "3;3\r"), "line 13", 0},
        {"cut.orv", binary.substr(0, binary.size() - 3), "prediction vector 3", 2},
        {"stray byte.orv", modelOnly + "x", "byte " + std::to_string(modelOnly.size() + 1), 0},
    };
    for (const Case& damaged : cases) {
        const std::string path = Dir.write(damaged.name, damaged.contents);
        Services.ExpectMessage(PredictionPartDamaged(damaged.name, damaged.place, damaged.kept));
        auto* document = static_cast<ORVNDoc*>(Manager.OpenPath(path));
        ASSERT_NE(document, nullptr) << damaged.name;
        EXPECT_TRUE(Services.AllUsed()) << damaged.name;
        EXPECT_EQ(document->GetModel().vectorCount(), 9) << damaged.name;
        ASSERT_EQ(document->GetPredictBase().rowCount(), damaged.kept) << damaged.name;
        if (damaged.kept > 0) {
            EXPECT_EQ(Values(document->GetPredictBase().row(damaged.kept - 1)),
                      Values(original.GetPredictBase().row(damaged.kept - 1)));
        }
        // An untitled copy with changes to save: the file is never written over unasked.
        EXPECT_EQ(document->GetDocPath(), "") << damaged.name;
        EXPECT_EQ(document->GetTitle(), std::string(damaged.name) + " (recovered)");
        EXPECT_TRUE(document->IsDirty()) << damaged.name;
        Services.ExpectMessage({.Text = "The last view was closed!\nDo you want to save the document?",
                                .Caption = "WARNING",
                                .Answer = TMsgAnswer::Yes})
            .ExpectFile(std::nullopt, TFileDialogMode::Save);
        EXPECT_FALSE(Manager.CloseDoc(*document));
        Services.ExpectMessage({.Text = "The last view was closed!\nDo you want to save the document?",
                                .Caption = "WARNING",
                                .Answer = TMsgAnswer::No});
        EXPECT_TRUE(Manager.CloseDoc(*document));
        EXPECT_EQ(ReadFile(path), damaged.contents) << damaged.name;
    }
}

TEST_F(DocumentFilesTest, PredictionFilesRoundTripAndRefuseOtherModels)
{
    ORVNDoc& document = NewDocument();
    FillGrid(document);
    const std::string empty = PathOf("empty.PRD");
    ASSERT_TRUE(document.SavePrediction(nullptr, empty));
    EXPECT_EQ(ReadFile(empty), "0,3\r\n");

    AddPredictions(document.GetPredictBase(), {{0.5f, 1.5f, 2.5f}, {M, 2, M}});
    document.GetPredictBase().row(1).setComment("only b");
    document.GetPredictBase().prepareErrorRows(1);
    const std::string saved = PathOf("two.PRD");
    ASSERT_TRUE(document.SavePrediction(nullptr, saved));
    EXPECT_EQ(ReadFile(saved), "2,3\r\n0.5,1.5,2.5\r\n,2,,only b\r\n");

    ORVNDoc& other = NewDocument();
    FillGrid(other);
    ASSERT_TRUE(other.OpenPrediction(nullptr, saved));
    const NNPredictBase& set = other.GetPredictBase();
    ASSERT_EQ(set.rowCount(), 2);
    EXPECT_EQ(Values(set.row(1)), (std::vector<float>{M, 2, M}));
    EXPECT_EQ(set.row(1).comment(), "only b");
    EXPECT_FALSE(set.row(0).hasErrorRows());

    // The empty file, a model of another width and a missing file keep the prediction set.
    ORVNDoc& narrow = NewDocument();
    Fill(narrow.GetModel(), {"a", "y"}, {In, Out}, {{1, 2}, {2, 3}, {3, 4}});
    AddPredictions(narrow.GetPredictBase(), {{7, M}});
    const std::pair<std::string, std::string> files[] = {
        {empty, "\n\nLine 1, column 1: the number of prediction vectors must be above 0, not \"0\"."},
        {saved, "\n\nLine 1, column 2: the prediction vectors have 3 variables, the model 2."},
        {PathOf("missing.PRD"), ""},
    };
    for (const auto& [path, why] : files) {
        Services.ExpectMessage({.Text = "The specified file is not compatible.\nA new prediction will not be opened!" + why,
                                .Caption = "WARNING",
                                .Icon = TMsgIcon::Stop});
        EXPECT_FALSE(narrow.OpenPrediction(nullptr, path)) << path;
        ASSERT_EQ(narrow.GetPredictBase().rowCount(), 1);
        EXPECT_EQ(narrow.GetPredictBase().row(0)[0], 7.0f);
    }
}

TEST_F(DocumentFilesTest, PredictionFileChosenByTheUser)
{
    ORVNDoc& document = NewDocument();
    FillGrid(document);
    AddPredictions(document.GetPredictBase(), {{1, 1, M}});
    Services.ExpectFile(TFileChoice{PathOf("chosen.PRD"), 0}, TFileDialogMode::Save).ExpectFile(std::nullopt);
    EXPECT_TRUE(document.SavePrediction(nullptr));
    EXPECT_FALSE(document.OpenPrediction(nullptr));  // cancelled
    ASSERT_EQ(Services.FileRequests().size(), 2u);
    const TFileKind& kind = Services.FileRequests()[0].Kinds.at(0);
    EXPECT_EQ(kind.Filter, "*.PRD");
    EXPECT_EQ(kind.DefaultExt, "PRD");
    EXPECT_EQ(ReadFile(PathOf("chosen.PRD")), "1,3\r\n1,1,\r\n");
}

// Sets a file size limit for its lifetime; writes beyond it fail with EFBIG instead of a signal.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST_F(DocumentFilesTest, FailedSaveKeepsTheOldFileAndTheDocumentDirty)
{
    const std::string path = Dir.write("kept.orv", "the previous version");
    ORVNDoc& document = NewDocument();
    FillEstimated(document);
    document.SetDocPath(path);
    const std::string failed =
        "The file could not be written:\n" + path +
        "\n\nThe data were not saved; a previous version of the file is unchanged.\nFile too large";
    Services.ExpectMessage({.Text = failed, .Caption = "ERROR", .Icon = TMsgIcon::Stop});
    {
        FileSizeLimit limit(100);
        EXPECT_FALSE(document.Commit(true));
    }
    EXPECT_EQ(ReadFile(path), "the previous version");
    EXPECT_TRUE(document.IsDirty());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir.path()), {}), 1) << "no temporary file left";

    // The folder has gone: nothing can be written at all.
    const std::string gone = PathOf("gone/model.orv");
    const ScriptedUserServices::ExpectedMessage goneFailure{
        .Text = "The file could not be written:\n" + gone +
                "\n\nThe data were not saved; a previous version of the file is unchanged.\n"
                "No such file or directory",
        .Caption = "ERROR"};
    document.SetDocPath(gone);
    Services.ExpectMessage(goneFailure);
    EXPECT_FALSE(document.Commit(true));
    EXPECT_TRUE(document.IsDirty());

    // Once the disk takes it again the save succeeds and the document is clean.
    document.SetDocPath(path);
    EXPECT_TRUE(document.Commit(false));
    EXPECT_FALSE(document.IsDirty());
    EXPECT_EQ(static_cast<unsigned char>(ReadFile(path)[0]), 254);

    // A failed write changes no file, so an unchanged document stays unchanged: nothing to ask about.
    document.SetDocPath(gone);
    Services.ExpectMessage(goneFailure);
    EXPECT_FALSE(document.Commit(true));
    EXPECT_FALSE(document.IsDirty());
}

TEST_F(DocumentFilesTest, FailedPredictionFileSaveIsReported)
{
    ORVNDoc& document = NewDocument();
    FillGrid(document);
    const std::string gone = PathOf("gone/set.PRD");
    Services.ExpectMessage({.Text = "The file could not be written:\n" + gone +
                                    "\n\nThe data were not saved; a previous version of the file is unchanged.\n"
                                    "No such file or directory",
                            .Caption = "ERROR"});
    EXPECT_FALSE(document.SavePrediction(nullptr, gone));
}

}  // namespace
