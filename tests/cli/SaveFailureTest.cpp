// Saves that fail. Every save path (model file, CSV, prediction file, error report, settings file)
// runs with a failure injected at each step of writing its file in turn: creating the temporary
// file (a read-only folder, no room), each write (a device error, a full disk, a short write before
// a full disk), the flush to the disk, the close and the rename. Whatever fails, the old file stays
// byte for byte, the user is told (settings excepted: their write failures are ignored), a document
// keeps its changes, and no temporary file is left behind.
#include "ResultFile.h"

#include "CliFailure.h"

#include "document/DocumentTexts.h"
#include "document/ORVNDoc.h"
#include "document/WriteErrorReport.h"

#include "InjectedFileOps.h"
#include "ScriptedUserServices.h"
#include "TCNumber.h"
#include "TDocManager.h"
#include "TDocTemplate.h"
#include "TProfile.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using Step = InjectedFileOps::Step;

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Models large enough that each save takes several writes: 1500 model vectors of four inputs and
// two outputs, 300 prediction vectors.
void FillLargeModel(ORVNDoc& document)
{
    EcaModel& model = document.GetModel();
    for (const char* name : {"a", "b", "c", "d"})
        model.appendVariable(new Parameter(name, Parameter::Input, 0, 0));
    for (const char* name : {"y", "z"})
        model.appendVariable(new Parameter(name, Parameter::Output, 0, 0));
    for (int r = 0; r < 1500; ++r) {
        auto row = std::make_unique<ModelVector>(6);
        for (int v = 0; v < 4; ++v)
            (*row)[v] = static_cast<float>((r * (v + 3)) % 97) / 7.0f;
        (*row)[4] = (*row)[0] + 2 * (*row)[1] - (*row)[2];
        (*row)[5] = (*row)[3] * (*row)[0] / 10.0f;
        model.appendRow(std::move(row));
    }
    for (int r = 0; r < 300; ++r) {
        auto row = std::make_unique<PredictVector>(6);
        for (int v = 0; v < 4; ++v)
            (*row)[v] = static_cast<float>((r * (v + 5)) % 89) / 6.0f;
        document.GetPredictBase().appendRow(std::move(row));
    }
    model.setPenaltyMethod(EcaModel::Dynamic);
    model.setPenaltyCoefficient(0.3);
}

class SaveFailureTest : public testing::Test {
protected:
    SaveFailureTest()
    {
        const auto makeDocument = [](TDocManager& manager) {
            return std::make_unique<ORVNDoc>(manager, EcaModel::Static, 0.15);
        };
        const unsigned flags = TDocTemplate::AutoDelete | TDocTemplate::NoAutoView;
        OrvTemplate = &Manager.AddTemplate({"ORVEX files", "*.orv", "orv", flags, makeDocument, {}});
        CsvTemplate = &Manager.AddTemplate({"Comma delimited", "*.CSV", "CSV", flags, makeDocument, {}});
        // The model file keeps the normalized model with its error estimation and predictions; the
        // CSV document stays unlocked, as CSV cannot hold anything else.
        FillLargeModel(Estimated);
        Estimated.SetTemplate(OrvTemplate);
        EXPECT_EQ(Estimated.Normalize(nullptr), 0);
        EXPECT_EQ(Estimated.EstimateErrors(nullptr), 0);
        EXPECT_EQ(Estimated.Predict(nullptr), 0);
        FillLargeModel(Unlocked);
        Unlocked.SetTemplate(CsvTemplate);
    }

    struct SavePath {
        const char* Name;
        const char* File;
        // Runs the save; true when it succeeded.
        std::function<bool()> Save;
        bool Reported = true;          // a failure shows "The file could not be written..."
        ORVNDoc* Document = nullptr;   // a document save, which must stay dirty after a failure
    };

    std::vector<SavePath> SavePaths()
    {
        const auto commit = [this](ORVNDoc& document, const char* file) {
            document.SetDocPath(PathOf(file));
            document.SetDirty(true);
            return document.Commit(false);
        };
        return {
            {"model file", "model.orv", [this, commit] { return commit(Estimated, "model.orv"); }, true, &Estimated},
            {"CSV", "model.CSV", [this, commit] { return commit(Unlocked, "model.CSV"); }, true, &Unlocked},
            {"prediction file", "cases.PRD",
             [this] { return Estimated.SavePrediction(nullptr, PathOf("cases.PRD")); }},
            // As orvex-cli errors --report writes it.
            {"error report", "report.txt",
             [this] {
                 try {
                     ResultFile result(PathOf("report.txt"), Services);
                     WriteErrorReport(Estimated.GetModel(), result.Stream(), 0, true, true, 3);
                     result.Commit();
                     return true;
                 } catch (const CliFailure&) {
                     return false;
                 }
             }},
            {"settings file", "ORVEX.INI",
             [this] { return TProfile("ORVEX.INI", Dir.path()).WriteDouble("Miscellaneous", "Penalty coefficient", 0.3); },
             false},
        };
    }

    std::string PathOf(const std::string& name) const { return (Dir.path() / name).string(); }
    std::size_t FilesInFolder() const
    {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(Dir.path()), {}));
    }

    ScriptedUserServices Services{[](const std::string& failure) { ADD_FAILURE() << failure; }};
    TDocManager Manager{Services};
    TDocTemplate* OrvTemplate = nullptr;
    TDocTemplate* CsvTemplate = nullptr;
    ORVNDoc Estimated{Manager, EcaModel::Static, 0.15};
    ORVNDoc Unlocked{Manager, EcaModel::Static, 0.15};
    TempDir Dir;
};

// Every step of every save in turn.
TEST_F(SaveFailureTest, EveryStepThatFailsKeepsTheOldFileAndIsReported)
{
    InjectedFileOps ops;
    int cases = 0;
    for (const SavePath& path : SavePaths()) {
        SCOPED_TRACE(path.Name);
        const std::string target = PathOf(path.File);
        const std::string old = std::string("the previous version of the ") + path.Name + "\n";

        // A save that succeeds, to learn how many writes it takes.
        std::ofstream(target, std::ios::binary) << old;
        ops.PassThrough();
        ASSERT_TRUE(path.Save());
        const std::string saved = ReadFile(target);
        ASSERT_NE(saved, old);
        const int writes = ops.Calls(Step::Write);
        if (path.Document) {
            ASSERT_GE(writes, 3) << "too few writes to fail each in turn";
        }

        std::vector<std::pair<InjectedFileOps::Failure, std::string>> failures = {
            {{Step::Create, 1, EACCES}, "read-only folder"},
            {{Step::Create, 1, ENOSPC}, "no room for a new file"},
            {{Step::Fsync, 1, EIO}, "flush to the disk"},
            {{Step::Fsync, 1, ENOSPC}, "disk full on the flush"},
            {{Step::Close, 1, EIO}, "close"},
            {{Step::Rename, 1, EACCES}, "rename refused"},
            {{Step::Rename, 1, EXDEV}, "rename across devices"},
        };
        for (int write = 1; write <= writes; ++write) {
            failures.push_back({{Step::Write, write, EIO}, "write " + std::to_string(write)});
            failures.push_back({{Step::Write, write, ENOSPC}, "disk full at write " + std::to_string(write)});
            failures.push_back({{Step::ShortWrite, write, ENOSPC}, "short write " + std::to_string(write)});
        }
        for (const auto& [failure, step] : failures) {
            SCOPED_TRACE(step + " (" + std::strerror(failure.Error) + ")");
            std::ofstream(target, std::ios::binary | std::ios::trunc) << old;
            if (path.Reported)
                Services.ExpectMessage({.Text = TCNumber::Format(DocumentTexts::WriteFailed, target.c_str()) + "\n" +
                                                std::strerror(failure.Error),
                                        .Caption = "ERROR",
                                        .Icon = TMsgIcon::Stop});
            ops.Fail(failure);
            EXPECT_FALSE(path.Save());
            EXPECT_TRUE(ops.Happened());
            Services.VerifyDone();
            EXPECT_EQ(ReadFile(target), old);
            EXPECT_EQ(FilesInFolder(), 1u) << "a temporary file was left behind";
            if (path.Document) {
                EXPECT_TRUE(path.Document->IsDirty());
            }
            ++cases;
        }

        // A short write that is not followed by an error is only continued.
        ops.Fail({Step::ShortWrite, 1, 0});
        EXPECT_TRUE(path.Save());
        EXPECT_EQ(ReadFile(target), saved);
        std::filesystem::remove(target);
    }
    RecordProperty("injected_failures", cases);
}

}  // namespace
