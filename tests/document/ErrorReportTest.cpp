// The error report and the value text of the cells.
#include "DocumentTestSupport.h"

#include "document/FormatValue.h"
#include "document/WriteErrorReport.h"

#include "TCNumber.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <sstream>

using namespace doctest;

namespace {

// Input x and output y (offset 10, scale 2) over three model vectors, the second one empty, with
// hand-made errors in normalized units: filtration 0.25 and -0.125, verification 0.5 and -0.75
// (0.5, -0.25, 1 and -1.5 in the output's units).
class ErrorReportTest : public testing::Test {
protected:
    ErrorReportTest()
    {
        Fill(model, {"x", "y"}, {In, Out}, {{1, 0}, {M, M}, {3, 5}});
        model.variable(1).offset = 10;
        model.variable(1).scale = 2;
        model.setNormalized(true);
        const std::vector<std::vector<float>> errors[] = {{{0.25f}, {M}, {-0.125f}}, {{0.5f}, {M}, {-0.75f}}};
        LocalErrorModel* models[] = {&model.filtrationErrorModel(), &model.verificationErrorModel()};
        for (int m = 0; m < 2; ++m)
            for (const std::vector<float>& values : errors[m]) {
                auto row = std::make_unique<ModelVector>(1, 1);
                row->values()[0] = values[0];
                models[m]->appendRow(std::move(row));
            }
        model.attachOutputsToErrorModels();
        model.setLocalErrorSwitch(1);
    }

    std::string Report(bool verification, bool filtration, int kind, int output = 0)
    {
        std::ostringstream out;
        written = WriteErrorReport(model, out, output, verification, filtration, kind);
        return out.str();
    }

    EcaModel model;
    bool written = false;
};

TEST_F(ErrorReportTest, ThreeKindsWithGapsForEmptyModelVectors)
{
    using namespace std::string_literals;
    const struct {
        bool verification;
        bool filtration;
        int kind;
        std::string text;
    } cases[] = {
        {false, true, 2, "y\t(Error Data)\r\nMV Index\tFilt. Error\r\n1\t0.5\r\n3\t-0.25\r\n\0"s},
        {true, true, 2, "y\t(Error Data)\r\nMV Index\tFilt. Error\tVer. Error\r\n1\t0.5\t1\r\n3\t-0.25\t-1.5\r\n\0"s},
        {true, true, 1,
         "y\t(Quasi Correlation Data)\r\nModel\tFiltration\tVerification\r\n10\t10.5\t11\r\n20\t19.75\t18.5\r\n\0"s},
        {true, false, 3, "y\t(Prediction Data)\r\nMV Index\tModel\tVerification\r\n1\t10\t11\r\n3\t20\t18.5\r\n\0"s},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Report(c.verification, c.filtration, c.kind), c.text) << c.kind;
        EXPECT_TRUE(written);
    }
}

TEST_F(ErrorReportTest, MissingValuesAndErrorsLeaveEmptyFields)
{
    model.vector(2)[1] = M;                               // a model vector with no value of this output
    model.verificationErrorModel().vector(0)[0] = M;      // an error that could not be computed
    using namespace std::string_literals;
    EXPECT_EQ(Report(true, true, 3),
              "y\t(Prediction Data)\r\nMV Index\tModel\tFiltration\tVerification\r\n1\t10\t10.5\t\r\n3\t\t\t\r\n\0"s);
}

TEST_F(ErrorReportTest, NothingWithoutAnEstimationOrAnOutput)
{
    EXPECT_EQ(Report(true, true, 2, 1), "");
    EXPECT_FALSE(written);
    EXPECT_EQ(Report(true, true, 4), "");
    EXPECT_FALSE(written);
    model.clearLocalErrors();
    EXPECT_EQ(Report(true, true, 2), "");
    EXPECT_FALSE(written);
}

TEST(FormatValueTest, CellTexts)
{
    Parameter twoDecimals("x", In, 0, 0);
    twoDecimals.decimals = 2;
    Parameter tooMany = twoDecimals;
    tooMany.decimals = 1000;
    const struct {
        const Parameter& variable;
        float value;
        bool raw;
        const char* text;
    } cases[] = {
        {twoDecimals, 3.14159f, false, "  3.14"},
        // Raw: the shortest text that reads back as the same float.
        {twoDecimals, 3.14159f, true, "3.14159"},
        {twoDecimals, 1.234e-7f, true, "1.234e-07"},  // regression: "%lf" made it 0.000000
        {twoDecimals, 0.1f, true, "0.1"},
        {twoDecimals, 16777217.0f, true, "16777216"},
        {twoDecimals, 1e30f, true, "1e+30"},
        {twoDecimals, M, false, ""},
        {twoDecimals, M, true, ""},
        {twoDecimals, -1234.5f, false, "-1234.50"},
        {tooMany, 3.14159f, false, "3.14159012"},  // as many decimals as a variable may have
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatValue(c.variable, c.value, c.raw), c.text) << c.text;
}

// The raw text is what the cell editor shows and Copy writes: read back the way a commit or a paste
// reads it (a double, then a float), it must give the very same float, or an edit left as it was,
// or a copy pasted back, would change the value.
TEST(FormatValueTest, RawTextReadsBackAsTheSameFloat)
{
    const Parameter variable("x", In, 0, 0);
    std::mt19937 random(11);
    for (int i = 0; i < 200000; ++i) {
        const float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        if (!std::isfinite(value) || value == M)
            continue;
        const std::string text = FormatValue(variable, value, true);
        const float read = static_cast<float>(TCNumber::StrToD(text.c_str()));
        ASSERT_EQ(std::bit_cast<std::uint32_t>(read), std::bit_cast<std::uint32_t>(value)) << text;
    }
}

}  // namespace
