// The three sample programs run as a user runs them: their whole output, their exit codes, and
// what they say when the model file or the library is missing.
#include "ChildProcess.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The samples print this before touching the model, so it also precedes the error when the model
// cannot be created.
const std::string banner = "\nOrvexDLL version 1.23! Kernel prediction from examples."
                           "\n---------------------------------------------------\n";

// Builds the complete text of a successful run; only the name, penalty, method and four
// predictions vary between samples. Each prediction brings its own leading space, and nothing
// follows "End.", not even a line break, because the output is compared exactly.
std::string expectedOutput(const std::string &modelName, const std::string &penalty,
                           const std::string &method, const std::string (&outputs)[4])
{
    return banner + "\n             Model name: " + modelName +
           "\nNumber of model vectors: 4"
           "\n    Number of variables: 3"
           "\n         Variable names: A,   B,   A xor B"
           "\n          Discrete flag: 0,   0,   0"
           "\n\t\t\t 1.0, 1.0, 0.0"
           "\n\t\t\t 1.0, 0.0, 1.0"
           "\n\t\t\t 0.0, 1.0, 1.0"
           "\n\t\t\t 0.0, 0.0, 0.0"
           "\n\n  Penalty coefficient: " + penalty +
           "\n       Penalty method: " + method +
           "\n\t A(inp), B(inp), A xor B(out)"
           "\n\t 0.9000,  0.1000, " + outputs[0] +
           "\n\t 0.1000,  0.9000, " + outputs[1] +
           "\n\t 0.2000,  0.2000, " + outputs[2] +
           "\n\t 0.7000,  0.7000, " + outputs[3] +
           "\n\nEnd.";
}

struct SampleCase {
    const char *name;
    const char *program;
    std::string output;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SampleCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const SampleCase &c, std::ostream *os)
{
    *os << c.name;
}

class Sample : public testing::TestWithParam<SampleCase> {};

// The predicted values agree to four decimals with the method computed by hand in double precision.
TEST_P(Sample, PrintsTheModelAndItsPredictions)
{
    // The program runs in its own folder because Sample1 looks for its model file in the working
    // directory, as the test with an empty folder shows.
    const ProcessResult result = RunProcess(GetParam().program, {}, fs::path(GetParam().program).parent_path());
    EXPECT_EQ(result.out, GetParam().output);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exitCode, 0);
}

// The inputs 0.9, 0.1 and 0.1, 0.9 mirror each other and XOR is symmetric, so the first two
// predictions agree in each sample. The lambda makes the case name part of the test name, so names
// must be unique and consist of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Programs, Sample,
    testing::Values(
        SampleCase{"Sample1", SAMPLE1,
                   expectedOutput("Orvex DLL test 1 (XOR.CSV)", "0.30", "STATIC",
                                  {" 1.0000", " 1.0000", " 0.0007", " 0.0096"})},
        SampleCase{"Sample2", SAMPLE2,
                   expectedOutput("Orvex DLL test 2 (ovCreateModel)", "1.50", "NEAREST N.",
                                  {" 0.9989", " 0.9989", " 0.1054", " 0.3449"})},
        SampleCase{"Sample3", SAMPLE3,
                   expectedOutput("Orvex DLL test 3 (Low level creation)", "0.50", "DYNAMIC",
                                  {" 0.6948", " 0.6948", " 0.3321", " 0.3869"})}),
    [](const auto &info) { return info.param.name; });

// The program is started from its usual place and only the working directory is empty, so the
// library still loads and just the model file is missing. The error goes to standard output, after
// the banner.
TEST(Sample1, WithoutTheModelFileReportsTheFailedCreation)
{
    TempDir empty;
    const ProcessResult result = RunProcess(SAMPLE1, {}, empty.path());
    EXPECT_EQ(result.out, banner + "\nError: Something went wrong during model creation!");
    EXPECT_EQ(result.exitCode, 1);
}

struct LoadCase {
    const char *name;
    const char *program;
    const char *library; // put next to the program as liborvex32.so, or none
    std::string error;
};

void PrintTo(const LoadCase &c, std::ostream *os)
{
    *os << c.name;
}

class RuntimeLoading : public testing::TestWithParam<LoadCase> {};

TEST_P(RuntimeLoading, ReportsAMissingLibraryOrExport)
{
    const LoadCase c = GetParam();
    TempDir folder;
    // Running a copy in a fresh folder keeps the program away from the complete library, so it
    // meets only what this test puts beside it.
    const fs::path program = folder.path() / fs::path(c.program).filename();
    fs::copy_file(c.program, program);
    if (c.library)
        fs::copy_file(c.library, folder.path() / "liborvex32.so");
    const ProcessResult result = RunProcess(program, {}, folder.path());
    EXPECT_EQ(result.err, c.error);
    // Loading comes before any output, so not even the banner may appear.
    EXPECT_EQ(result.out, "");
    // RunProcess reports 127 if the program could not be started, so 1 proves that the program
    // itself ran and gave up.
    EXPECT_EQ(result.exitCode, 1);
}

const std::string noLibrary = "Error\nFailure loading library: liborvex32.so\n";
// The incomplete library does load, but it exports only ovGetVersion, so the failure comes later,
// when the other functions are looked up.
const std::string noExports = "Error\nFailure locating procedures.\n";

// A null library leaves the folder without one and gives the loading error; INCOMPLETE_LIBRARY
// gets past that step and gives the lookup error.
INSTANTIATE_TEST_SUITE_P(
    Failures, RuntimeLoading,
    testing::Values(LoadCase{"Sample2WithoutLibrary", SAMPLE2, nullptr, noLibrary},
                    LoadCase{"Sample3WithoutLibrary", SAMPLE3, nullptr, noLibrary},
                    LoadCase{"Sample2WithIncompleteLibrary", SAMPLE2, INCOMPLETE_LIBRARY, noExports},
                    LoadCase{"Sample3WithIncompleteLibrary", SAMPLE3, INCOMPLETE_LIBRARY, noExports}),
    [](const auto &info) { return info.param.name; });

} // namespace
