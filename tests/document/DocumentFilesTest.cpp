// Opening, saving and closing documents, prediction files, and saves that fail.
#include "DocumentTestSupport.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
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
    };
    const Case files[] = {
        {"noise.orv", std::string("\xfe\x01\x02\x03garbage", 11), nullptr},
        {"empty.orv", "", nullptr},
        {"garbage.csv", "this is not a model\r\n",
         "Line 1: it must hold the penalty coefficient, the local error sign mode and switch, the numbers of model "
         "vectors and of variables and the normalization method, separated by commas."},
        {"short.csv", header + "1,2,3\r\n", "The file ends after line 4, but line 1 announces 2 model vectors."},
        {"too large.csv", header + "1,2,3\r\n4e38,5,6\r\n",
         "Line 5, column 1: \"4e38\" lies beyond the range of a value (about -3.4e38 to 3.4e38)."},
        {"letters.csv", header + "1,2,3\r\n4,5x,6,comment\r\n", "Line 5, column 2: \"5x\" is not a number."},
    };
    for (const Case& file : files) {
        const std::string path = Dir.write(file.name, file.contents);
        ScriptedUserServices::ExpectedMessage message = LoadError;
        if (file.why)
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

TEST_F(DocumentFilesTest, ClosingAlwaysAsksAndSavesOnYes)
{
    const ScriptedUserServices::ExpectedMessage question{.Text = "The last view was closed!\nDo you want to save the document?",
                                                         .Caption = "WARNING",
                                                         .Answer = TMsgAnswer::No,
                                                         .Buttons = TMsgButtons::YesNo,
                                                         .Icon = TMsgIcon::Stop,
                                                         .Default = TMsgAnswer::No};
    // Closes the document's last view as its window does: the question first, while it is there.
    const auto closeLastView = [this](TFileDocument& document) {
        TView& view = *document.GetViews().front();
        if (!Manager.CanCloseView(view))
            return false;
        Manager.CloseView(view);
        return true;
    };
    // An unchanged document asks too; No saves nothing.
    TFileDocument* untouched = Manager.FileNew(OrvTemplate);
    ASSERT_NE(untouched, nullptr);
    Services.ExpectMessage(question);
    EXPECT_TRUE(closeLastView(*untouched));
    EXPECT_TRUE(Services.AllUsed());
    EXPECT_TRUE(std::filesystem::is_empty(Dir.path()));

    // Regression: Yes, then Cancel in the file choice, lost the document with its view gone already.
    // Now nothing is saved and both stay.
    auto* document = static_cast<ORVNDoc*>(Manager.FileNew(OrvTemplate));
    FillGrid(*document);
    auto yes = question;
    yes.Answer = TMsgAnswer::Yes;
    Services.ExpectMessage(yes).ExpectFile(std::nullopt, TFileDialogMode::Save);
    EXPECT_FALSE(closeLastView(*document));
    EXPECT_EQ(document->GetViews().size(), 1u);
    EXPECT_EQ(document->GetModel().vectorCount(), 9);
    EXPECT_TRUE(std::filesystem::is_empty(Dir.path()));

    // Yes on a document without a path: the user chooses file and kind, the document takes both.
    Services.ExpectMessage(yes).ExpectFile(TFileChoice{PathOf("closed"), 1}, TFileDialogMode::Save);
    EXPECT_TRUE(closeLastView(*document));
    EXPECT_EQ(ReadFile(PathOf("closed.CSV")).substr(0, 15), "0.5,0,0,9,3,0\r\n");
    EXPECT_TRUE(Manager.GetDocuments().empty());

    // Regression: a save that failed on closing lost the document with its last view. Now the user is
    // asked for another file after the failure message.
    document = static_cast<ORVNDoc*>(Manager.FileNew(OrvTemplate));
    FillGrid(*document);
    const std::string gone = PathOf("gone/model.orv");
    document->SetDocPath(gone);
    Services.ExpectMessage(yes)
        .ExpectMessage({.Text = "The file could not be written:\n" + gone +
                                "\n\nThe data were not saved; a previous version of the file is unchanged.",
                        .Caption = "ERROR"})
        .ExpectFile(TFileChoice{PathOf("rescued.orv"), 0}, TFileDialogMode::Save);
    EXPECT_TRUE(closeLastView(*document));
    EXPECT_EQ(static_cast<unsigned char>(ReadFile(PathOf("rescued.orv"))[0]), 254);
    EXPECT_TRUE(Services.AllUsed());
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
        "\n\nThe data were not saved; a previous version of the file is unchanged.";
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
    document.SetDocPath(gone);
    Services.ExpectMessage({.Text = "The file could not be written:\n" + gone +
                                    "\n\nThe data were not saved; a previous version of the file is unchanged.",
                            .Caption = "ERROR"});
    EXPECT_FALSE(document.Commit(true));
    EXPECT_TRUE(document.IsDirty());

    // Once the disk takes it again the save succeeds and the document is clean.
    document.SetDocPath(path);
    EXPECT_TRUE(document.Commit(false));
    EXPECT_FALSE(document.IsDirty());
    EXPECT_EQ(static_cast<unsigned char>(ReadFile(path)[0]), 254);
}

TEST_F(DocumentFilesTest, FailedPredictionFileSaveIsReported)
{
    ORVNDoc& document = NewDocument();
    FillGrid(document);
    const std::string gone = PathOf("gone/set.PRD");
    Services.ExpectMessage({.Text = "The file could not be written:\n" + gone +
                                    "\n\nThe data were not saved; a previous version of the file is unchanged.",
                            .Caption = "ERROR"});
    EXPECT_FALSE(document.SavePrediction(nullptr, gone));
}

}  // namespace
