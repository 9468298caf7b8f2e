// Runs of orvex-cli split into shards: merging the parts writes what one process writes, byte for
// byte, whatever the number of shards and the order of the parts; a part that does not belong is
// refused with its name; a wrong shard is a usage error.
#include "ChildProcess.h"
#include "MiniJson.h"
#include "TempDir.h"

#include "PartFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

using Words = std::vector<std::string>;

// Runs orvex-cli as a child process and compares what it prints, writes and returns. RunShards
// turns a command into part files, which the tests hand to `merge`; the reference is the same
// command run whole, so no expected numbers are stored here. The refusal tests start from genuine
// parts and swap, edit or cut one of them, with Resealed making the checksum fit again where the
// header check is meant to speak. Exit code 2 is expected for parts or models that are refused, 1
// for wrong usage. Files go into a TempDir that each test creates for itself.
std::string Example(const std::string& name)
{
    return std::string(ORVEX_EXAMPLES) + "/" + name;
}

ProcessResult Cli(const Words& arguments)
{
    return RunProcess(ORVEX_CLI, arguments);
}

// `words` is taken by value, so the caller's command stays as it was and can be joined again with
// other options.
Words Joined(Words words, const Words& more)
{
    words.insert(words.end(), more.begin(), more.end());
    return words;
}

std::string ReadFile(const std::filesystem::path& path)
{
    // A file that cannot be opened reads as an empty string, so callers that compare two results
    // must also rule out that both are empty.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Two inputs, a discrete one and two outputs; model vector 21 is empty, so the error reports have a
// gap in their index column.
std::string TwoOutputModel()
{
    // The count in the first line includes the empty row. For i = 8 the formulas below give a =
    // 1/7, b = 2/11 and c = 3, hence y = a + 2b + c = 3.506494 and z = ab - c/10 = -0.274026 with
    // the six decimals of std::to_string.
    constexpr int Rows = 41;
    std::string text = "0.15,0,0," + std::to_string(Rows) + ",5,0\na,b,c,y,z\nI ,I ,ID,O ,O \n";
    for (int i = 0; i < Rows; ++i) {
        // i counts from 0, so this is model vector 21. The row keeps its four commas, so it still
        // has five fields.
        if (i == 20) {
            text += ",,,,\n";
            continue;
        }
        const double a = (i % 7) / 7.0;
        const double b = (i * 3 % 11) / 11.0;
        const int c = i % 3 + 1;
        text += std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c) + "," +
                std::to_string(a + 2 * b + c) + "," + std::to_string(a * b - c / 10.0) + "\n";
    }
    return text;
}

// The shards of `command` into part files in `folder`, run from the last to the first, as machines
// finish in any order.
Words RunShards(const Words& command, int shards, const TempDir& folder)
{
    // The paths come back in the order of the runs: with three shards, parts[0] is shard 3/3 and
    // parts[2] is shard 1/3. A test that picks a shard by its index has to reverse the list first.
    Words parts;
    for (int k = shards; k >= 1; --k) {
        const std::string part = (folder.path() / ("part-" + std::to_string(k) + "-of-" + std::to_string(shards))).string();
        const ProcessResult run = Cli(Joined(command, {"--shard", std::to_string(k) + "/" + std::to_string(shards), "-o", part, "--quiet"}));
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
        // return one. After a failed run the path is listed all the same, and the merge will then
        // complain too.
        EXPECT_EQ(run.exitCode, 0) << command[0] << " shard " << k << "/" << shards << ": " << run.err;
        parts.push_back(part);
    }
    return parts;
}

// One command with the results to ask of it. The command runs whole once for each result, but its
// shards run only once for each shard count, and every result is then merged from those same
// parts. With five results and the counts 1, 2, 3 and 7 that makes 5 whole runs, 13 shard runs and
// 20 merges.
struct ShardedRun {
    const char* name;
    Words command;
    // The options of each result, given alike to the command and to merge; "OUT" stands for a file.
    std::vector<Words> results;
};

// The whole runs come first and are kept in `wanted`, at the same index as their options in
// `results`. Each merge is then held against the entry with its own index: exit code, output and
// messages.
TEST(ShardMerge, MergeWritesWhatOneProcessWritesForAnyNumberAndOrderOfShards)
{
    TempDir folder;
    const std::string twoOutputs = folder.write("two-outputs.csv", TwoOutputModel());
    // Comments, and cases without inputs: the shards of the last three have nothing to predict.
    const std::string cases = folder.write("cases.PRD", "6,5\n0.5,0.2,2,,,first case\n0.1,0.9,1,,\n,,3,,,no inputs\n"
                                                        ",,,,\n,,,7,8,\n,,,,,last, with a comma\n");
    // The empty list asks for the default output. These options go only to the whole run and to
    // merge, not to the shards, so the parts must hold enough for each of the results.
    const std::vector<Words> reports = {{}, {"--json"}, {"--report", "1", "--output", "z"},
                                        {"--report", "2", "--contents", "filtration"},
                                        {"--report", "3", "--output", "z", "--contents", "verification"}};
    const Words predictionFile = {"--format", "prd", "-o", "OUT"};
    const ShardedRun runs[] = {
        {"errors, two outputs, every kind of result", {"errors", twoOutputs, "--method", "static", "--penalty", "0.3"}, reports},
        {"errors with verification errors N/A (a warning)",
         {"errors", Example("xor.csv"), "--method", "static", "--penalty", "0.00001"}, {{}, {"--json"}}},
        {"predict, Friedman model file with signed local errors",
         {"predict", Example("friedman.orv"), Example("friedman-new.PRD"), "--local-error", "signed"},
         {{}, predictionFile}},
        {"predict, cases with comments and without inputs, unsigned local errors",
         {"predict", twoOutputs, cases, "--method", "nearest", "--penalty", "0.7", "--local-error", "unsigned"},
         {{}, predictionFile}},
        {"predict with outputs N/A (a warning)",
         {"predict", Example("xor.csv"), Example("xor-new.PRD"), "--method", "static", "--penalty", "0.00001"}, {{}}},
        {"scan, Friedman on a logarithmic grid, N/A at the low end",
         {"scan", Example("friedman.orv"), "--low", "0.01", "--high", "2", "--steps", "6", "--log"}, {{}, {"--json"}}},
        {"scan, two outputs, evenly spaced", {"scan", twoOutputs, "--low", "0.05", "--high", "1", "--steps", "3"},
         {{}, {"--json"}}},
    };
    // The fixed seed lets a failure come back with the same orders on the next run.
    std::mt19937 shuffler(29);
    for (const ShardedRun& run : runs) {
        SCOPED_TRACE(run.name);
        std::vector<ProcessResult> wanted;
        for (const Words& result : run.results) {
            Words arguments = Joined(run.command, result);
            // std::replace compares whole words, so only the placeholder itself becomes a path.
            // The whole runs share the file `one`, which is why it is read right after the run
            // that wrote it.
            std::replace(arguments.begin(), arguments.end(), std::string("OUT"), (folder.path() / "one").string());
            wanted.push_back(Cli(arguments));
            // With a file as the target, its contents take the place of standard output, so that
            // the comparison below is the same for both kinds of result.
            if (std::find(result.begin(), result.end(), "OUT") != result.end())
                wanted.back().out = ReadFile(folder.path() / "one");
        }
        // 1 checks that a single part merges like a whole run. With more shards than rows to
        // predict, as with 7 shards here and six lines of cases, some shards get little or nothing
        // to do.
        for (int shards : {1, 2, 3, 7}) {
            SCOPED_TRACE(std::to_string(shards) + " shards");
            Words parts = RunShards(run.command, shards, folder);
            for (std::size_t r = 0; r < run.results.size(); ++r) {
                // The order is drawn anew for each result, so the merges of one set of parts may
                // also differ in their order.
                std::shuffle(parts.begin(), parts.end(), shuffler);
                Words arguments = Joined(Joined({"merge"}, parts), run.results[r]);
                const std::string out = (folder.path() / "merged").string();
                std::replace(arguments.begin(), arguments.end(), std::string("OUT"), out);
                ProcessResult merged = Cli(arguments);
                if (std::find(run.results[r].begin(), run.results[r].end(), "OUT") != run.results[r].end())
                    merged.out = ReadFile(out);
                // The codes are compared with each other and not with 0, so a case whose whole run
                // ends with another code needs no special treatment.
                EXPECT_EQ(merged.exitCode, wanted[r].exitCode) << merged.err;
                // Without this, two runs that both wrote nothing, or two files that could not be
                // read, would count as equal.
                EXPECT_FALSE(wanted[r].out.empty());
                EXPECT_EQ(merged.out, wanted[r].out) << testing::PrintToString(run.results[r]);
                // The program's warnings too.
                EXPECT_EQ(merged.err, wanted[r].err);
            }
            // The part names hold only the number and count of the shard, so the next command uses
            // them again. Removing them keeps an old part from standing in for a shard that failed
            // to write its own.
            for (const std::string& part : parts)
                std::filesystem::remove(part);
        }
    }
}

// The verification RMS that the penalty search minimizes is the scan's at the same coefficient.
TEST(ShardMerge, ScanDrawsTheCurveOfThePenaltySearch)
{
    // The seed is fixed so that the search takes the same course each time.
    const ProcessResult search = Cli({"optimize", Example("friedman.orv"), "--json", "--seed", "1"});
    ASSERT_EQ(search.exitCode, 0) << search.err;
    const std::optional<Json> searched = JsonParser::parse(search.out);
    ASSERT_TRUE(searched);
    const Json& evaluated = (*searched)["evaluated"];
    // ASSERT, because the first two entries are read below and indexing past the end would throw.
    ASSERT_GE(evaluated.items.size(), 2u);
    // The first two evaluations, at the golden sections of the bounds, as the ends of a grid.
    const auto text = [](double value) {
        // 17 significant digits bring any double back unchanged, so the scan starts from exactly
        // the coefficients of the search. Fewer could shift the last bit and break the exact
        // comparisons. The longest such text has 24 characters, so the buffer has room.
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.17g", value);
        return std::string(buffer);
    };
    // One step means two points, the low end and the high end. The scan refuses a low end that is
    // not below the high one, so the first evaluation must have the smaller coefficient.
    const ProcessResult scan = Cli({"scan", Example("friedman.orv"), "--json", "--steps", "1", "--low",
                                    text(evaluated[0]["penalty"].number), "--high", text(evaluated[1]["penalty"].number)});
    ASSERT_EQ(scan.exitCode, 0) << scan.err;
    const std::optional<Json> curve = JsonParser::parse(scan.out);
    ASSERT_TRUE(curve);
    ASSERT_EQ((*curve)["points"].items.size(), 2u);
    for (std::size_t e = 0; e < 2; ++e) {
        // EXPECT_EQ on doubles allows no tolerance: both commands must arrive at the very same
        // values, not merely close ones.
        EXPECT_EQ((*curve)["points"][e]["penalty"].number, evaluated[e]["penalty"].number);
        EXPECT_EQ((*curve)["points"][e]["verification_rms"].number, evaluated[e]["rms"].number);
        EXPECT_EQ((*curve)["points"][e]["not_computed"].number, evaluated[e]["not_computed"].number);
    }
}

// `text` as a part file sealed anew: whole, with a checksum that fits, after `edit` changed it.
std::string Resealed(const std::string& part, const std::string& from, const std::string& to)
{
    // rfind finds the last `end `, that of the closing line, even if the same letters occur
    // earlier. The body keeps its final newline, which belongs to what is hashed.
    std::string body = part.substr(0, part.rfind("end "));
    const std::size_t at = body.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // Only the first occurrence is replaced. If `from` is not there, the expectation above reports
    // it and replace then throws, so an edit that changed nothing cannot pass as a test case.
    body.replace(at, from.size(), to);
    return body + "end " + PartFile::Hash(body) + "\n";
}

// Each case merges shards 1/3 and 3/3 with something else in place of 2/3, and expects exit code
// 2, a message that begins with the path of the offending part, and no output file. The last
// checks leave a shard out, change the model and move it.
TEST(ShardMerge, EveryPartThatDoesNotBelongIsRefusedByName)
{
    TempDir folder;
    // A copy, because the test renames the model further down and must leave the examples alone.
    const std::string model = folder.write("model.orv", ReadFile(Example("friedman.orv")));
    const Words errors = {"errors", model};
    Words parts = RunShards(errors, 3, folder);
    // RunShards returns the last shard first; from here on parts[0] is shard 1/3, parts[1] is 2/3
    // and parts[2] is 3/3.
    std::reverse(parts.begin(), parts.end());
    const std::string second = ReadFile(parts[1]);
    // Computes a genuine part with the program itself, so what is wrong with it is only that it
    // belongs to another run.
    const auto shard = [&](const std::string& name, const Words& command, const std::string& which) {
        const std::string path = (folder.path() / name).string();
        EXPECT_EQ(Cli(Joined(command, {"--shard", which, "-o", path})).exitCode, 0) << name;
        return path;
    };
    const auto file = [&](const std::string& name, const std::string& text) { return folder.write(name, text); };

    struct Refusal {
        const char* name;
        std::string part;  // in place of the second shard
        std::string message;
        Words options = {};
    };
    // The model has 300 rows, so shard 2/3 holds 100 of them from row 101; the edits of
    // `first-row` and `row-count` miss that by one. Resealed parts have a checksum that fits, so
    // the refusal has to come from their header. The truncated and the damaged part are not
    // resealed, as there the seal itself is to give them away.
    const Refusal refusals[] = {
        {"another model", shard("other-model", {"errors", Example("friedman.csv")}, "2/3"), "a part of another model than"},
        {"another command", shard("other-command", {"scan", model, "--low", "1", "--high", "2", "--steps", "1"}, "2/3"),
         "a part of 'scan', and "},
        {"other settings", shard("other-settings", {"errors", model, "--penalty", "0.2"}, "2/3"),
         "computed with other settings than"},
        {"another number of shards", shard("other-count", errors, "2/4"), "shard 2/4 of 300 rows, and "},
        {"another version of the program", file("other-version", Resealed(second, "program orvex-cli ", "program orvex-cli 0.")),
         "made by orvex-cli 0."},
        {"another format", file("other-format", Resealed(second, "orvex-part 1", "orvex-part 2")),
         "a part file of format 2; this orvex-cli reads format 1"},
        {"rows that are not the shard's", file("other-rows", Resealed(second, "first-row 101", "first-row 100")),
         "damaged: its rows are not those of shard 2/3"},
        {"less data than the rows", file("short-data", Resealed(second, "row-count 100", "row-count 101")),
         "damaged: its rows are not those of shard 2/3"},
        // Both were read, and written again as a part that no longer read back the same.
        {"a hash of cases that it does not name",
         file("cases-hash", Resealed(second, "shard 2/3", "cases-hash 0123456789abcdef\nshard 2/3")),
         "damaged: its header gives cases without cases-hash, or cases-hash without cases"},
        {"no results", file("no-results", Resealed(second, "\nresults 0\n", "\nresults \n")),
         "damaged: its header must give results"},
        {"truncated", file("truncated", second.substr(0, second.size() / 2)), "truncated"},
        {"damaged", file("damaged", std::string(second).replace(second.size() - 100, 1, "\x7f")),
         "damaged: its checksum does not match its contents"},
        {"no part at all", model, "not a part file of orvex-cli"},
        {"missing", folder.path() / "nothing-here", "cannot be read"},
        {"the first shard again", parts[0], "shard 1/3 again: " + parts[0] + " holds it too"},
    };
    // All cases share this path, and none may create it; a file left by one would also fail the
    // cases after it.
    const std::string out = (folder.path() / "out.json").string();
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        const ProcessResult run = Cli({"merge", parts[0], refusal.part, parts[2], "--json", "-o", out});
        EXPECT_EQ(run.exitCode, 2);
        // The path and the message are searched as one string, so a message that blames a
        // different part does not pass.
        EXPECT_NE(run.err.find(refusal.part + ": " + refusal.message), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(out));
    }

    // A shard that no part holds.
    ProcessResult run = Cli({"merge", parts[2], parts[0], "--json", "-o", out});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("shard 2/3 is missing: no part given holds it"), std::string::npos) << run.err;
    // The model changed since: refused by its name, and nothing written over what was there.
    folder.write("out.json", "before");
    // The contents of another example under a new name: --model is judged by what the file holds.
    const std::string changed = folder.write("changed.orv", ReadFile(Example("friedman.csv")));
    run = Cli({"merge", parts[0], parts[1], parts[2], "--json", "-o", out, "--model", changed});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find(changed + ": not the model the parts were computed with"), std::string::npos) << run.err;
    EXPECT_EQ(ReadFile(out), "before");
    // Moved elsewhere, the same model serves with --model.
    const std::string moved = (folder.path() / "moved.orv").string();
    std::filesystem::rename(model, moved);
    // Without --model the merge now fails, as the model is no longer where the shards read it.
    EXPECT_EQ(Cli({"merge", parts[0], parts[1], parts[2], "--json"}).exitCode, 2);
    run = Cli({"merge", parts[0], parts[1], parts[2], "--json", "--model", moved});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The whole run reads the moved file too, so both outputs come from the same model path.
    EXPECT_EQ(run.out, Cli({"errors", moved, "--json"}).out);
}

// Wrong options must end with exit code 1, a message that says what is wrong, and no file written.
TEST(ShardMerge, WrongShardsAndOptionsAreUsageErrors)
{
    TempDir folder;
    const std::string model = Example("friedman.orv");
    const std::string part = (folder.path() / "part").string();
    // A genuine part of `errors`, so that the merges below fail for their options and not for
    // their part. It also shows that 1/1 is a valid shard.
    ASSERT_EQ(Cli({"errors", model, "--shard", "1/1", "-o", part}).exitCode, 0);
    const std::string shardText = "--shard must be K/N, shard K of N counted from 1";
    // Each line pairs the arguments with a piece of the expected message. The shard numbers try
    // both sides of the range: 0/4 and 5/4 lie just outside 1 to 4, 1/0 has no shards at all, and
    // one/4 is not a number.
    const std::pair<Words, std::string> refusals[] = {
        {{"errors", model, "--shard", "0/4", "-o", "p"}, shardText},
        {{"errors", model, "--shard", "5/4", "-o", "p"}, shardText},
        {{"predict", model, Example("friedman-new.PRD"), "--shard", "1/0", "-o", "p"}, shardText},
        {{"scan", model, "--low", "1", "--high", "2", "--steps", "1", "--shard", "one/4", "-o", "p"}, shardText},
        {{"errors", model, "--shard", "1/4"}, "--shard writes a part file: name it with -o PART"},
        {{"errors", model, "--shard", "1/4", "-o", "p", "--report", "2"}, "--report is merge's"},
        {{"predict", model, Example("friedman-new.PRD"), "--shard", "1/4", "-o", "p", "--format", "table"},
         "--format is merge's"},
        {{"predict", model, "-", "--shard", "1/4", "-o", "p"}, "the cases of a shard come from a file"},
        {{"scan", model, "--low", "1", "--high", "2", "--shard", "1/4", "-o", "p"}, "the grid needs --steps"},
        {{"scan", model, "--low", "2", "--high", "1", "--steps", "3"}, "must be below the last"},
        {{"merge"}, "missing PART"},
        {{"merge", part, "--format", "prd", "-o", "p"}, "--format does not fit parts of errors"},
        {{"merge", part, "--json", "--report", "1"}, "--report and --json exclude each other"},
    };
    // `p` is a relative path, so the runs are given the temporary folder, and the last check looks
    // for the file there.
    for (const auto& [arguments, message] : refusals) {
        const ProcessResult run = RunProcess(ORVEX_CLI, arguments, folder.path().string());
        EXPECT_EQ(run.exitCode, 1) << testing::PrintToString(arguments) << run.err;
        EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(folder.path() / "p"));
    }
}

}  // namespace
