// The error distribution and the penalty search of the library are the program's: the RMS errors
// and the coefficient that `orvex-cli errors` and `orvex-cli optimize` print for the same CSV model,
// to the last bit, and the errors of every model vector that the engine's sequential reference
// computes, on any number of threads.
// Beside the engine, which has its own MISSING_VALUE.
#define OV_NO_LEGACY_NAMES
#include "orvexdll.h"

#include "ChildProcess.h"
#include "TempDir.h"

#include "document/CsvReader.h"
#include "engine/EcaModel.h"
#include "engine/EngineResult.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

// Every number that follows "key": in a JSON text, in order.
std::vector<double> numbersOf(const std::string &json, const std::string &key)
{
    std::vector<double> numbers;
    // The opening quote is part of the pattern, so "rms" does not match inside "filtration_rms".
    // The text must have exactly one space after the colon. A value that does not start with a
    // number, such as null or a bracket, comes out as 0, because strtod converts nothing there.
    const std::string quoted = "\"" + key + "\": ";
    for (std::size_t at = json.find(quoted); at != std::string::npos; at = json.find(quoted, at + 1))
        numbers.push_back(std::strtod(json.c_str() + at + quoted.size(), nullptr));
    return numbers;
}

// Comparing bits is stricter than comparing floats: 0.0f == -0.0f holds, while their bit patterns
// differ in the sign bit.
std::uint32_t bitsOf(float value)
{
    return std::bit_cast<std::uint32_t>(value);
}

// A CSV model as the program writes it: an input, an excluded column, a discrete input, two outputs
// and another input, with some missing values in the outputs.
std::string csvModel(int vectors, unsigned seed)
{
    // The seed fixes the whole text, so a second call with the same arguments gives the same
    // model. ErrorsOfEveryModelVectorAreTheReferences relies on this when it builds the text again
    // instead of reading the file.
    std::mt19937 generator(seed);
    std::uniform_real_distribution<float> uniform(-2, 3);
    std::string text = "0.15,0,0," + std::to_string(vectors) + ",6,0\r\nx,skip,kind,y,z,w\r\nI ,E ,ID,O ,O ,I \r\n";
    char field[32];
    for (int r = 0; r < vectors; ++r) {
        const float x = uniform(generator);
        const float w = uniform(generator);
        const int kind = static_cast<int>(generator() % 3);
        const float y = x * x + static_cast<float>(kind) + 0.1f * uniform(generator);
        const float z = std::sin(3 * w) - x + 0.2f * uniform(generator);
        const auto real = [&](float value) {
            // Nine significant digits are enough for a decimal text to read back as the same
            // float, so writing the file loses no bits.
            std::snprintf(field, sizeof field, "%.9g", static_cast<double>(value));
            return std::string(field);
        };
        // All calls of real share one buffer, which works because each returns its own string. The
        // excluded column draws its number here, so removing it would shift the random values of
        // all later rows. In a model of 300 rows, y is empty in rows 5, 22, 39 and so on (18 rows)
        // and z in rows 4, 27, 50 and so on (13 rows); row 73 lacks both.
        text += real(x) + "," + real(uniform(generator)) + "," + std::to_string(kind) + "," + (r % 17 == 5 ? "" : real(y)) + "," +
                (r % 23 == 4 ? "" : real(z)) + "," + real(w) + "\r\n";
    }
    return text;
}

class ModelFile : public testing::Test {
protected:
    // The file's six columns become five variables, since the excluded one is dropped, and the
    // library puts the inputs first: x, kind, w, y, z. The 0 given to ovNormalize is the regular
    // normalization, which cli() also asks of the program; with different normalizations the two
    // sides could not be compared.
    void SetUp() override
    {
        path = dir.write("model.csv", csvModel(300, 17));
        model = ovCreateModelFromCSVFile(path.c_str());
        ASSERT_NE(model, nullptr);
        ASSERT_EQ(model->nVar, 5);
        ASSERT_EQ(model->ni, 3);
        ASSERT_EQ(ovNormalize(model, 0), OV_OK);
    }
    // GoogleTest calls this even after a failed assertion in SetUp, so model may still be null
    // here.
    void TearDown() override { ovDeleteModel(model); }

    // Runs the program on the fixture's file. The first argument must be the subcommand, because
    // the path is inserted right behind it: {"errors", "--penalty", ...} becomes errors, path,
    // --penalty and so on. An empty list would make begin() + 1 invalid.
    std::string cli(std::vector<std::string> arguments) const
    {
        arguments.insert(arguments.begin() + 1, path);
        arguments.insert(arguments.end(), {"--normalization", "regular", "--json", "--quiet"});
        const ProcessResult result = RunProcess(ORVEX_CLI, arguments);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return result.out;
    }

    // Being a member, the folder lasts for the whole test, so the program can still open the file
    // after the library has read it.
    TempDir dir;
    std::string path;
    ovModel *model = nullptr;
};

TEST_F(ModelFile, ErrorDistributionIsThatOfTheProgram)
{
    const char *methods[] = {"static", "dynamic", "nearest"};
    for (int method = 0; method < 3; ++method)
        for (float p : {0.05f, 0.3f}) {
            SCOPED_TRACE(testing::Message() << methods[method] << ", penalty " << p);
            // std::to_string writes six decimals, "0.050000" and "0.300000", which read as floats
            // give exactly these two values. A coefficient that needs more decimals would reach
            // the program rounded, and the results would differ.
            const std::string json =
                cli({"errors", "--penalty", std::to_string(p), "--method", methods[method]});
            // Two outputs and the total.
            std::vector<double> filtration(3), verification(3);
            const int code = ovErrorDistribution(model, p, method, 0, nullptr, nullptr, filtration.data(),
                                                 verification.data());
            // The program's result must appear exactly once, as 0 when the library answers OV_OK
            // and as 3 for any other code.
            ASSERT_EQ(numbersOf(json, "result"), std::vector<double>{code == OV_OK ? 0.0 : 3.0});
            // The program lists the total first, then every output; the library the outputs, then the total.
            const std::vector<double> f = numbersOf(json, "filtration_rms");
            const std::vector<double> v = numbersOf(json, "verification_rms");
            // These must be assertions that stop the test, since the lines below index three
            // elements.
            ASSERT_EQ(f.size(), 3u);
            ASSERT_EQ(v.size(), 3u);
            EXPECT_EQ(filtration, (std::vector<double>{f[1], f[2], f[0]}));
            EXPECT_EQ(verification, (std::vector<double>{v[1], v[2], v[0]}));
        }
}

TEST_F(ModelFile, PenaltySearchIsThatOfTheProgram)
{
    struct Search {
        const char *method;
        int percent;
        unsigned seed;
    };
    const Search searches[] = {{"static", 100, 1}, {"dynamic", 60, 7}, {"nearest", 35, 123456789}};
    const int methods[] = {0, 1, 2};
    for (int s = 0; s < 3; ++s) {
        const Search &search = searches[s];
        SCOPED_TRACE(testing::Message() << search.method << ", " << search.percent << " %");
        const std::string json = cli({"optimize", "--method", search.method, "--percent",
                                      std::to_string(search.percent), "--seed", std::to_string(search.seed),
                                      "--low", "0.02", "--hi", "3", "--precision", "0.005"});
        double coefficient = -1, rms = -1;
        const int code =
            ovOptimizePenalty(model, methods[s], 0.02, 3, 0.005, search.percent, search.seed, 2, &coefficient, &rms);
        // Indexed by the program's result number, 0 to 3; result 2, for example, stands for an
        // optimum at the lower bound.
        const int programCodes[] = {OV_OK, OV_E_SEARCH_FAILED, OV_E_OPTIMUM_AT_LOWER_BOUND, OV_E_OPTIMUM_AT_UPPER_BOUND};
        // The first "result" is the search's; those after it belong to the iterations.
        EXPECT_EQ(code, programCodes[static_cast<int>(numbersOf(json, "result").at(0))]);
        // The doubles are compared exactly, so the JSON text has to carry enough digits to give
        // back the same value. at() throws on an empty list, which fails the test instead of
        // reading past the end.
        EXPECT_EQ(coefficient, numbersOf(json, "penalty").at(0));
        EXPECT_EQ(rms, numbersOf(json, "rms").back());
    }
}

// The search reports where it ended when the optimum lies beyond a bound, and the program's search
// says the same.
TEST_F(ModelFile, SearchEndingAtABoundSaysSo)
{
    double coefficient = -1, rms = -1;
    EXPECT_EQ(ovOptimizePenalty(model, 0, 2, 3, 0.01, 100, 1, 0, &coefficient, &rms), OV_E_OPTIMUM_AT_LOWER_BOUND);
    EXPECT_GE(coefficient, 2);
    EXPECT_GT(rms, 0);
    // Started directly because cli() also demands exit code 0, which is not checked here. The
    // percentage is left to the program's default, against 100 for the library.
    const ProcessResult result = RunProcess(ORVEX_CLI, {"optimize", path, "--method", "static", "--normalization",
                                                        "regular", "--low", "2", "--hi", "3", "--precision", "0.01",
                                                        "--seed", "1", "--json", "--quiet"});
    EXPECT_EQ(numbersOf(result.out, "result").at(0), 2);
    EXPECT_EQ(coefficient, numbersOf(result.out, "penalty").at(0));
}

// The errors of every model vector, against the sequential reference of the engine on the model the
// program reads from the same file.
TEST_F(ModelFile, ErrorsOfEveryModelVectorAreTheReferences)
{
    const std::string text = csvModel(300, 17);
    EcaModel program;
    ASSERT_TRUE(CsvReader(text).readModel(program));
    program.setNormalizationMethod(Model::Regular);
    ASSERT_EQ(program.normalizeAndLock(), 0);
    // The reference runs once per method and its results stay in program, where every thread count
    // is compared with them.
    for (int method : {0, 1, 2}) {
        program.setPenaltyMethod(method);
        const int reference = program.computeErrorDistributionReference(0.1f, {}, true);
        ASSERT_TRUE(reference == EngineResult::Success || reference == EngineResult::NotAvailable);
        for (int threads : {1, 2, 7}) {
            SCOPED_TRACE(testing::Message() << "method " << method << ", " << threads << " threads");
            // 300 model vectors times 2 outputs, one vector after the other: the second output of
            // vector 10 is at 2 * 10 + 1 = 21.
            std::vector<float> filtration(600, -1), verification(600, -1);
            std::vector<double> filtrationRms(3), verificationRms(3);
            const int code = ovErrorDistribution(model, 0.1f, method, threads, filtration.data(), verification.data(),
                                                 filtrationRms.data(), verificationRms.data());
            EXPECT_EQ(code, reference == EngineResult::Success ? OV_OK : OV_E_SOME_NOT_AVAILABLE);
            for (int i = 0; i < 300; ++i)
                for (int l = 0; l < 2; ++l) {
                    EXPECT_EQ(bitsOf(filtration[std::size_t(2 * i + l)]),
                              bitsOf(program.filtrationErrorModel().vector(i)[l]))
                        << i << ", " << l;
                    EXPECT_EQ(bitsOf(verification[std::size_t(2 * i + l)]),
                              bitsOf(program.verificationErrorModel().vector(i)[l]))
                        << i << ", " << l;
                }
            for (int l = 0; l < 2; ++l) {
                EXPECT_EQ(filtrationRms[std::size_t(l)], program.filtrationErrorModel().outputRms(l + 1));
                EXPECT_EQ(verificationRms[std::size_t(l)], program.verificationErrorModel().outputRms(l + 1));
            }
            EXPECT_EQ(verificationRms[2], program.verificationErrorModel().totalRms());
        }
    }
}

TEST_F(ModelFile, ArgumentsOutsideTheirRangesAreRefused)
{
    float errors[600];
    // The 5s show whether a refused call has written to its results; they must still be there
    // afterwards.
    double rms[3] = {5, 5, 5};
    EXPECT_EQ(ovErrorDistribution(model, 0, 0, 0, errors, errors, rms, rms), OV_E_PENALTY);
    EXPECT_EQ(ovErrorDistribution(model, -1, 0, 0, errors, errors, rms, rms), OV_E_PENALTY);
    EXPECT_EQ(ovErrorDistribution(model, 0.1f, 0, -1, errors, errors, rms, rms), OV_E_ARGUMENT);
    EXPECT_EQ(ovErrorDistribution(model, 0.1f, 0, 1025, errors, errors, rms, rms), OV_E_ARGUMENT);
    EXPECT_EQ(rms[0], 5);

    struct Search {
        const char *name;
        double lower, upper, precision;
        int percent, threads;
    };
    // Each case breaks one rule and keeps the other arguments valid, so a refusal can only come
    // from that rule. NAN needs cases of its own because every ordered comparison with it is
    // false, so a check such as "lower <= 0" would let it pass.
    const Search searches[] = {
        {"lower bound 0", 0, 5, 0.01, 100, 0},          {"upper bound above 1000", 0.01, 1001, 0.01, 100, 0},
        {"bounds reversed", 3, 2, 0.01, 100, 0},        {"bounds equal", 2, 2, 0.01, 100, 0},
        {"lower bound no number", NAN, 5, 0.01, 100, 0}, {"precision too fine", 0.01, 5, 1e-7, 100, 0},
        {"precision too coarse", 0.01, 5, 2, 100, 0},   {"precision no number", 0.01, 5, NAN, 100, 0},
        {"percent 0", 0.01, 5, 0.01, 0, 0},             {"percent 101", 0.01, 5, 0.01, 101, 0},
        {"threads", 0.01, 5, 0.01, 100, -2},
    };
    for (const Search &search : searches) {
        double coefficient = -1, searchRms = -1;
        EXPECT_EQ(ovOptimizePenalty(model, 0, search.lower, search.upper, search.precision, search.percent, 1,
                                    search.threads, &coefficient, &searchRms),
                  OV_E_ARGUMENT)
            << search.name;
        EXPECT_EQ(coefficient, -1) << search.name;
    }
    // Both results of the search are required, unlike those of ovErrorDistribution, where other
    // tests pass nullptr for arrays they do not need.
    double coefficient = -1;
    EXPECT_EQ(ovOptimizePenalty(model, 0, 0.01, 5, 0.01, 100, 1, 0, &coefficient, nullptr), OV_E_NULL_ARGUMENT);
    EXPECT_EQ(ovOptimizePenalty(model, 0, 0.01, 5, 0.01, 100, 1, 0, nullptr, rms), OV_E_NULL_ARGUMENT);
}

// A kernel width of 0 leaves nothing computed: the dynamic width over model vectors whose inputs are
// all alike. Every error is missing and every RMS -1, and the search fails.
TEST(ErrorDistribution, WidthOfZeroComputesNothing)
{
    float rows[3][3] = {{1, 2, 5}, {1, 2, 6}, {1, 2, 7}};
    ovVector data[3] = {rows[0], rows[1], rows[2]};
    int discrete[3] = {0, 0, 0};
    float n1[3] = {0, 0, 0}, n2[3] = {0, 0, 0};
    // The model is put together by hand from arrays on the stack, so it must not go to
    // ovDeleteModel. It has three vectors of three variables, the first two of them inputs, and
    // both inputs are the same in all rows.
    const ovModel model{data, 3, 3, 2, discrete, n1, n2};
    // One output gives three errors, and the RMS values are that output's and the total. Both
    // start at 0, so the missing values and the -1s checked below must have been written by the
    // call.
    std::vector<float> errors(3, 0);
    std::vector<double> rms(2, 0);
    EXPECT_EQ(ovErrorDistribution(&model, 0.5f, 1, 0, errors.data(), nullptr, rms.data(), nullptr),
              OV_E_NOT_PREDICTABLE);
    for (float error : errors)
        EXPECT_EQ(bitsOf(error), bitsOf(OV_MISSING_VALUE));
    EXPECT_EQ(rms, (std::vector<double>{-1, -1}));
    double coefficient = -1, searchRms = -1;
    EXPECT_EQ(ovOptimizePenalty(&model, 1, 0.01, 5, 0.01, 100, 1, 0, &coefficient, &searchRms), OV_E_SEARCH_FAILED);
    EXPECT_EQ(coefficient, -1);
}

} // namespace
