// A save cut off at a random moment: a child process saves a large model file and is killed at a
// random time, a few hundred times over. Afterwards the file is always the complete old or the
// complete new version, never a mixture or a part.
#include "DocumentTestSupport.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

namespace {

using namespace doctest;
using Clock = std::chrono::steady_clock;

class CrashConsistencyTest : public DocumentTest {};

// 20 000 model vectors of eight variables: a file of nearly 1 MB, written in many blocks.
void FillLarge(ORVNDoc& document, float shift)
{
    EcaModel& model = document.GetModel();
    for (const char* name : {"a", "b", "c", "d", "e", "f", "y", "z"})
        model.appendVariable(new Parameter(name, model.variableCount() < 6 ? In : Out, 0, 0));
    for (int r = 0; r < 20000; ++r) {
        auto row = std::make_unique<ModelVector>(8);
        for (int v = 0; v < 8; ++v)
            (*row)[v] = static_cast<float>((r * (v + 7)) % 1013) + shift;
        model.appendRow(std::move(row));
    }
}

// Saves `document` to `path` in a child process, killed after `delay` unless it finished first.
// Answers whether the child completed its save.
bool SaveInChild(ORVNDoc& document, const std::string& path, std::chrono::microseconds delay)
{
    const auto deadline = Clock::now() + delay;
    const pid_t child = fork();
    if (child == 0)
        _exit(document.WriteFile(path, ORVNDoc::ModelFileKind) ? 0 : 1);
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (Clock::now() >= deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(CrashConsistencyTest, KilledSaveLeavesTheOldOrTheNewFile)
{
    ORVNDoc& previous = NewDocument();
    FillLarge(previous, 0);
    ORVNDoc& current = NewDocument();
    FillLarge(current, 0.5f);
    const std::string path = PathOf("large.orv");
    ASSERT_TRUE(current.WriteFile(path, ORVNDoc::ModelFileKind));
    const std::string newer = ReadFile(path);
    ASSERT_TRUE(previous.WriteFile(path, ORVNDoc::ModelFileKind));
    const std::string older = ReadFile(path);
    ASSERT_GT(older.size(), 900000u);

    // How long a whole save takes in a child here; the kills fall anywhere from the start to twice
    // that, so that about half of them come before the rename and half after, however busy the
    // machine.
    const auto start = Clock::now();
    ASSERT_TRUE(SaveInChild(current, path, std::chrono::seconds(30)));
    const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
    ASSERT_EQ(ReadFile(path), newer);

    std::mt19937 random(17);
    std::uniform_int_distribution<long long> delay(0, whole.count() * 2);
    int keptOld = 0;
    int gotNew = 0;
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    for (int run = 0; run < 300 && Clock::now() < deadline; ++run) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << older;
        SaveInChild(current, path, std::chrono::microseconds(delay(random)));
        const std::string after = ReadFile(path);
        ASSERT_TRUE(after == older || after == newer) << "run " << run << ": " << after.size() << " bytes";
        (after == older ? keptOld : gotNew)++;
        // A killed save cannot remove its temporary file; the next one must not mind it.
        for (const auto& entry : std::filesystem::directory_iterator(Dir.path()))
            if (entry.path().filename() != "large.orv")
                std::filesystem::remove(entry.path());
    }
    RecordProperty("kept_old", keptOld);
    RecordProperty("got_new", gotNew);
    // Both outcomes occurred, or the kills did not fall where they matter.
    EXPECT_GT(keptOld, 0);
    EXPECT_GT(gotNew, 0);
}

}  // namespace
