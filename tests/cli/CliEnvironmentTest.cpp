// orvex-cli where the shell around it is not the usual one: output to a pipe or a full device,
// standard streams closed, limits on file size and memory, an unknown ORVEX_KERNELS. Each run goes
// through /bin/sh, which sets the scene and then becomes the program.
#include "ChildProcess.h"
#include "TempDir.h"

#include "document/DocumentTexts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string Cli = ORVEX_CLI;

std::string Example(const std::string& name)
{
    return std::string(ORVEX_EXAMPLES) + "/" + name;
}

// Runs `script` with the program and `arguments` as "$@": the script ends with exec "$@".
ProcessResult Shell(const std::string& script, const std::vector<std::string>& arguments,
                    const std::string& folder = ".")
{
    std::vector<std::string> words = {"-c", script, "sh", Cli};
    words.insert(words.end(), arguments.begin(), arguments.end());
    return RunProcess("/bin/sh", words, folder);
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool HasTemporaryFile(const std::filesystem::path& folder)
{
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().find(".tmp-") != std::string::npos)
            return true;
    return false;
}

// The sanitizers reserve terabytes of address space, which no memory limit leaves them.
bool UnderSanitizer()
{
#if defined(__SANITIZE_ADDRESS__)
    return true;
#else
    return false;
#endif
}

// A target that is no regular file gets the output itself: /dev/stdout on a pipe used to be
// replaced by a regular file named /dev/stdout, or to fail.
TEST(CliEnvironment, OutputToDevStdoutReachesThePipe)
{
    const std::vector<std::string> predict = {"predict", Example("friedman.orv"), Example("friedman-new.PRD")};
    const ProcessResult plain = RunProcess(Cli, predict);
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    std::vector<std::string> toStdout = predict;
    toStdout.insert(toStdout.end(), {"-o", "/dev/stdout"});
    const ProcessResult piped = RunProcess(Cli, toStdout);
    EXPECT_EQ(piped.exitCode, 0) << piped.err;
    EXPECT_EQ(piped.out, plain.out);
}

// Every failure to open or write a file says why, after the program's own words; so does output
// that could not be written, help and version included, which used to end with 0.
TEST(CliEnvironment, FailuresSayWhy)
{
    const TempDir dir;
    std::filesystem::create_directory(dir.path() / "folder.orv");
    const std::string xor_ = Example("xor.csv");
    const std::string cases = Example("xor-new.PRD");
    const std::string unchanged = "\n\nThe data were not saved; a previous version of the file is unchanged.\n";
    const struct {
        std::string script;
        std::vector<std::string> arguments;
        int exitCode;
        std::string message;
    } runs[] = {
        {"exec \"$@\"", {"info", "missing.orv"}, 2, "ERROR: Unable to open the file\nmissing.orv\nNo such file or directory\n"},
        {"exec \"$@\"", {"info", "folder.orv"}, 2, "ERROR: Unable to open the file\nfolder.orv\nIs a directory\n"},
        {"exec \"$@\"", {"predict", xor_, "missing.csv"}, 2, "ERROR: Unable to open the file\nmissing.csv\nNo such file or directory\n"},
        {"exec \"$@\"", {"convert", xor_, "folder.orv"}, 2,
         "ERROR: The file could not be written:\nfolder.orv" + unchanged + "Is a directory\n"},
        {"exec \"$@\"", {"convert", xor_, "gone/out.orv"}, 2,
         "ERROR: The file could not be written:\ngone/out.orv" + unchanged + "No such file or directory\n"},
        {"exec \"$@\"", {"predict", xor_, cases, "-o", "/dev/full"}, 2,
         "ERROR: The file could not be written:\n/dev/full" + unchanged + "No space left on device\n"},
        {"exec \"$@\" > /dev/full", {"predict", xor_, cases}, 2,
         "orvex-cli predict: standard output could not be written\nNo space left on device\n"},
        {"exec \"$@\" > /dev/full", {"--version"}, 2, "orvex-cli: standard output could not be written\nNo space left on device\n"},
        {"exec \"$@\" > /dev/full", {"--help"}, 2, "orvex-cli: standard output could not be written\nNo space left on device\n"},
        {"exec \"$@\" > /dev/full", {"predict", "--help"}, 2, "orvex-cli: standard output could not be written\nNo space left on device\n"},
        {"exec \"$@\" > /dev/full", {"help", "errors"}, 2, "orvex-cli: standard output could not be written\nNo space left on device\n"},
        // A closed standard output is opened on /dev/null, where writing succeeds.
        {"exec \"$@\" >&-", {"--version"}, 0, ""},
        {"ORVEX_KERNELS=MMX exec \"$@\"", {"--version"}, 0, "orvex-cli: ORVEX_KERNELS names 'MMX', which this processor does not run"},
    };
    for (const auto& run : runs) {
        const ProcessResult result = Shell(run.script, run.arguments, dir.path().string());
        std::ostringstream trace;
        trace << run.script;
        for (const std::string& word : run.arguments)
            trace << ' ' << word;
        SCOPED_TRACE(trace.str());
        EXPECT_EQ(result.exitCode, run.exitCode) << result.err;
        if (run.message.empty())
            EXPECT_EQ(result.err, "");
        else
            EXPECT_EQ(result.err.substr(0, run.message.size()), run.message);
    }
    EXPECT_FALSE(HasTemporaryFile(dir.path()));
}

// 2>&- used to give standard error's number to the file being saved, and the program's warning
// landed in the results.
TEST(CliEnvironment, ClosedStandardErrorKeepsWarningsOutOfTheResults)
{
    const TempDir dir;
    const std::vector<std::string> predict = {"predict", Example("xor.csv"), Example("xor-new.PRD"), "--method",
                                              "static",  "--penalty",       "0.00001",             "-o", "d.txt"};
    const ProcessResult warned = Shell("exec \"$@\"", predict, dir.path().string());
    ASSERT_EQ(warned.exitCode, 0);
    ASSERT_NE(warned.err.find("WARNING"), std::string::npos) << "the case must warn";
    const std::string expected = ReadFile(dir.path() / "d.txt");

    const ProcessResult closed = Shell("exec \"$@\" 2>&-", predict, dir.path().string());
    EXPECT_EQ(closed.exitCode, 0);
    EXPECT_EQ(ReadFile(dir.path() / "d.txt"), expected);
}

// Limits on file size and memory give the program's own messages and exit codes, never a signal's
// end, the usage code or a run that fails only because of the heap's tuning.
TEST(CliEnvironment, LimitsGiveTheUsualOutcomes)
{
    const TempDir dir;
    const std::string friedman = Example("friedman.orv");

    // ulimit -f counts 512-byte blocks here; the results are some 5000 bytes.
    const std::string old = dir.write("results.txt", "the old results\n");
    const ProcessResult tooLarge =
        Shell("ulimit -f 2; exec \"$@\"", {"predict", friedman, Example("friedman-new.PRD"), "-o", "results.txt"},
              dir.path().string());
    EXPECT_EQ(tooLarge.exitCode, 2) << tooLarge.err;
    EXPECT_NE(tooLarge.err.find("ERROR: The file could not be written:\nresults.txt\n"), std::string::npos) << tooLarge.err;
    EXPECT_NE(tooLarge.err.find("\nFile too large\n"), std::string::npos) << tooLarge.err;
    EXPECT_EQ(ReadFile(old), "the old results\n");

    if (UnderSanitizer()) {
        EXPECT_FALSE(HasTemporaryFile(dir.path()));
        GTEST_SKIP() << "memory limits are not for sanitizer builds";
    }
    const ProcessResult reference = RunProcess(Cli, {"errors", friedman, "--threads", "1"});
    ASSERT_EQ(reference.exitCode, 0) << reference.err;
    // No memory for the stacks of 63 more threads: the run makes do with those it gets. OpenMP's
    // runtime used to end it with the usage code 1.
    const ProcessResult fewThreads = Shell("ulimit -v 200000; exec \"$@\"", {"errors", friedman, "--threads", "64"});
    EXPECT_EQ(fewThreads.exitCode, 0) << fewThreads.err;
    EXPECT_EQ(fewThreads.out, reference.out);
    // A data limit the run fits in: the heap's large steps used to make it fail.
    const ProcessResult limitedData = Shell("ulimit -d 70000; exec \"$@\"", {"errors", friedman});
    EXPECT_EQ(limitedData.exitCode, 0) << limitedData.err;
    EXPECT_EQ(limitedData.out, reference.out);

    // The work memory of 1024 threads over 40000 model vectors, a gigabyte or more, is not there: the
    // document's message, exit code 3, and no result file nor temporary file.
    {
        std::ofstream model(dir.path() / "large.csv", std::ios::binary);
        model << "0.15,0,0,40000,2,1\nx,y\nI ,O \n";
        for (int r = 0; r < 40000; ++r)
            model << r % 997 << ',' << r % 13 << '\n';
        std::ofstream cases(dir.path() / "cases.csv", std::ios::binary);
        cases << "x\n";
        for (int r = 0; r < 9000; ++r)
            cases << r % 991 << '\n';
    }
    const ProcessResult noMemory =
        Shell("ulimit -v 400000; exec \"$@\"", {"predict", "large.csv", "cases.csv", "--threads", "1024", "-o", "out.csv"},
              dir.path().string());
    EXPECT_EQ(noMemory.exitCode, 3) << noMemory.err;
    EXPECT_NE(noMemory.err.find(std::string("ERROR: ") + DocumentTexts::NotEnoughMemory), std::string::npos)
        << noMemory.err;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "out.csv"));
    EXPECT_FALSE(HasTemporaryFile(dir.path()));
}

}  // namespace
