// The comma-delimited text form: exact writing, the reader's rules and its failures.
#include "DocumentTestSupport.h"

#include "document/CsvReader.h"
#include "document/CsvWriter.h"
#include "document/RegularFile.h"

#include "TCNumber.h"

#include <bit>
#include <cfloat>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <initializer_list>
#include <random>
#include <sstream>
#include <string>
#include <utility>

using namespace doctest;

namespace {

// Checks the CSV form from both directions: documents are saved and compared byte for byte with
// expected text, and texts go through CsvReader to check the values, or the failure message with
// its line and column. The CsvTest cases work through ORVNDoc: one document is filled, given a
// path and committed, then a second one opens the file, so nothing left in memory can hide a loss.
// The other reader tests call CsvReader directly, where readModel has to come first because
// readPredictionSet carries on from where it stopped. Random texts use fixed seeds, so a failure
// comes back on the next run.
const char* const FiveLines = "0.15,0,0,2,3,0\r\nX,Y,Z\r\nI ,ID,O \r\n1,0,0.5,first\r\n2,,1\r\n";

class CsvTest : public DocumentTest {};

// FiveLines is compared before the file is opened again, so a writer and a reader that share the
// same mistake cannot cancel each other out.
TEST_F(CsvTest, FiveLineExampleIsWrittenExactlyAndReadBack)
{
    ORVNDoc& document = NewDocument(CsvTemplate);
    Fill(document.GetModel(), {"X", "Y", "Z"}, {In, In, Out}, {{1, 0, 0.5f}, {2, M, 1}});
    // Turns the status cell of Y into "ID". A status without the second letter is padded with a
    // space, as in "I " and "O ".
    document.GetModel().variable(1).discrete = 1;
    document.GetModel().vector(0).setComment("first");
    // Commit is given no path, so the path has to be set first; the file is then found there.
    document.SetDocPath(PathOf("five.csv"));
    ASSERT_TRUE(document.Commit(true));
    EXPECT_EQ(ReadFile(PathOf("five.csv")), FiveLines);

    ORVNDoc& reopened = NewDocument(CsvTemplate);
    ASSERT_TRUE(reopened.Open(PathOf("five.csv")));
    const EcaModel& model = reopened.GetModel();
    ASSERT_EQ(model.variableCount(), 3);
    ASSERT_EQ(model.vectorCount(), 2);
    const char* const names[] = {"X", "Y", "Z"};
    const int statuses[] = {In, In, Out};
    // The file holds no ranges; they come from the rows read. X spans 1 to 2 and Z 0.5 to 1, while
    // Y has the single value 0, because the missing value in its second row does not count.
    const float minima[] = {1, 0, 0.5f};
    const float maxima[] = {2, 0, 1};
    for (int v = 0; v < 3; ++v) {
        EXPECT_EQ(model.variable(v).name, names[v]);
        EXPECT_EQ(model.variable(v).status, statuses[v]);
        EXPECT_EQ(model.variable(v).isDiscrete(), v == 1);
        EXPECT_EQ(model.variable(v).rangeMinimum, minima[v]);
        EXPECT_EQ(model.variable(v).rangeMaximum, maxima[v]);
    }
    EXPECT_EQ(Values(model.vector(0)), (std::vector<float>{1, 0, 0.5f}));
    EXPECT_EQ(Values(model.vector(1)), (std::vector<float>{2, M, 1}));
    EXPECT_EQ(model.vector(0).comment(), "first");
    EXPECT_FALSE(model.vector(1).hasComment());
    // Nothing here sets the coefficient, so this is the model's own default after a trip through
    // the file. It is compared as a double: a value narrowed to a float on the way would be about
    // 0.150000006 and fail.
    EXPECT_EQ(model.penaltyCoefficient(), 0.15);
    // The file ends with the last model vector, which is valid and leaves the prediction set
    // empty.
    EXPECT_EQ(reopened.GetPredictBase().rowCount(), 0);
}

TEST_F(CsvTest, PredictionSetFollowsTheModelAndReadsBack)
{
    ORVNDoc& document = NewDocument(CsvTemplate);
    Fill(document.GetModel(), {"X", "Y"}, {In, Out}, {{1, 2}, {3, 4}});
    AddPredictions(document.GetPredictBase(), {{1.5f, M}, {M, 3.25f}});
    document.GetPredictBase().row(1).setComment("second");
    document.SetDocPath(PathOf("with-set.csv"));
    ASSERT_TRUE(document.Commit(true));
    // The set begins with its own "count,variables" line, here 2,2. A missing last value still
    // needs the comma before it, as in "1.5,", and a missing first value leaves the line starting
    // with a comma.
    EXPECT_EQ(ReadFile(PathOf("with-set.csv")),
              "0.15,0,0,2,2,0\r\nX,Y\r\nI ,O \r\n1,2\r\n3,4\r\n2,2\r\n1.5,\r\n,3.25,second\r\n");

    ORVNDoc& reopened = NewDocument(CsvTemplate);
    ASSERT_TRUE(reopened.Open(PathOf("with-set.csv")));
    const NNPredictBase& set = reopened.GetPredictBase();
    // Stops the test on a wrong count, since the lines below index the rows.
    ASSERT_EQ(set.rowCount(), 2);
    EXPECT_EQ(Values(set.row(0)), (std::vector<float>{1.5f, M}));
    EXPECT_EQ(Values(set.row(1)), (std::vector<float>{M, 3.25f}));
    EXPECT_EQ(set.row(1).comment(), "second");
}

TEST(CsvWriterTest, RealsHaveSixSignificantDigits)
{
    // The inputs are doubles, so 0.15f arrives as about 0.150000006 and six digits hide the tail.
    // 123456 just fits in six digits; 1234567 has seven, so it is rounded and switches to the
    // exponent form.
    const std::pair<double, const char*> cases[] = {
        {0.15f, "0.15"},       {1234.5678, "1234.57"}, {1.5e7, "1.5e+07"}, {1e-5, "1e-05"},
        {123456, "123456"},    {1234567, "1.23457e+06"}, {-0.0001, "-0.0001"}, {0, "0"},
        {FLT_MAX, "3.40282e+38"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(CsvWriter::formatReal(value), text) << value;
}

// One text that must load, with the check to run on the model it gives. The name goes into the
// failure message, as the text itself would be hard to recognise there.
struct ReaderCase {
    const char* name;
    std::string text;
    // A std::function, because each lambda in the table has a type of its own and they share one
    // array.
    std::function<void(const EcaModel&)> check;
};

// The header announces two vectors of three variables, so each text built on it must bring two
// rows, even where the check looks at just one of them.
TEST(CsvReaderTest, ReaderCases)
{
    const std::string header = "0.15,0,0,2,3,0\r\nX,Y,Z\r\nI ,I ,O \r\n";
    const ReaderCase cases[] = {
        {"a missing last value with a comment", header + "1,2,,note\r\n4,5,6\r\n",
         [](const EcaModel& m) {
             // With three variables the first three fields are values, even when empty, and what
             // follows the third comma is the comment. In "1,2,,note" the third value is therefore
             // missing and "note" is not taken for a number.
             EXPECT_EQ(Values(m.vector(0)), (std::vector<float>{1, 2, M}));
             EXPECT_EQ(m.vector(0).comment(), "note");
         }},
        {"a comment holding commas, longer than 39 characters", header + "1,2,3,a comment, with commas, and more than 39 characters\r\n4,5,6\r\n",
         [](const EcaModel& m) {
             // After the last value the rest of the line is one comment, so its commas do not
             // split it.
             EXPECT_EQ(m.vector(0).comment(), "a comment, with commas, and more than 39 characters");
         }},
        {"status letters in lower case", "0.15,0,0,2,2,0\r\nX,Y\r\ni ,od\r\n1,2\r\n3,4\r\n",
         [](const EcaModel& m) {
             // Status letters count in upper case alone. "i " and "od" are not errors but both
             // give Ex, and the lower-case d does not make the variable discrete either.
             EXPECT_EQ(m.variable(0).status, Ex);
             EXPECT_EQ(m.variable(1).status, Ex);
             EXPECT_FALSE(m.variable(1).isDiscrete());
         }},
        {"trailing commas on line 1", "0.15,0,0,2,3,0,,,\r\nX,Y,Z\r\nI ,I ,O \r\n1,2,3\r\n4,5,6\r\n",
         [](const EcaModel& m) { EXPECT_EQ(m.vectorCount(), 2); }},
        {"LF line ends and settings as read", "0.5,1,1,2,2,1\nX,Y\nI ,O \n1,2\n3,4\n",
         [](const EcaModel& m) {
             EXPECT_EQ(m.penaltyCoefficient(), 0.5);
             EXPECT_EQ(m.localErrorSignMode(), 1);
             EXPECT_EQ(m.localErrorSwitch(), 1);  // restored, though no error data come with it
             EXPECT_EQ(m.normalizationMethod(), Model::Statistical);  // not taken from the file
         }},
        {"a variable without values keeps the widest empty range", header + "1,2,\r\n4,5,\r\n",
         [](const EcaModel& m) {
             // No value ever narrows the range, so the minimum stays above the maximum. Code that
             // uses the range must expect this order for a variable without values.
             EXPECT_EQ(m.variable(2).rangeMinimum, FLT_MAX);
             EXPECT_EQ(m.variable(2).rangeMaximum, -FLT_MAX);
         }},
        {"a row without values takes no part in the ranges", header + "1,2,3\r\n,,\r\n",
         [](const EcaModel& m) { EXPECT_EQ(m.variable(0).rangeMaximum, 1); }},
        {"a variable without a name, as the writer writes it", "0.15,0,0,2,2,0\r\n,Y\r\nI ,O \r\n1,2\r\n3,4\r\n",
         [](const EcaModel& m) { EXPECT_FALSE(m.variable(0).hasName()); }},
        {"numbers with exponents and signs", header + "1e3,-2.5E-1,+.5\r\n4.,5,6\r\n",
         [](const EcaModel& m) { EXPECT_EQ(Values(m.vector(0)), (std::vector<float>{1000, -0.25f, 0.5f})); }},
        // Regression: numbers were read as a double first and then rounded again to a float. The
        // first lies just above the midpoint of 1 and the next float, which a double rounds to.
        {"numbers rounded once to the nearest float",
         header + "1.00000005960464477539062500001,1e-50,-1e-50\r\n7.1e-46,3.4028235e38,16777217\r\n",
         [](const EcaModel& m) {
             // Rounding to a double first gives exactly the midpoint, and the second rounding then
             // breaks the tie towards the even float, 1. Getting the next float instead proves
             // that there was one rounding.
             EXPECT_EQ(m.vector(0)[0], std::nextafter(1.0f, 2.0f));
             EXPECT_EQ(std::bit_cast<std::uint32_t>(m.vector(0)[1]), 0u);  // too small: 0 of its sign
             EXPECT_EQ(std::bit_cast<std::uint32_t>(m.vector(0)[2]), 0x80000000u);
             // The smallest float is about 1.4e-45 and half of it about 7.006e-46. The text
             // 7.1e-46 lies just above that half, so it rounds up instead of to 0.
             EXPECT_EQ(m.vector(1)[0], std::numeric_limits<float>::denorm_min());
             // The text 3.4028235e38 is slightly larger than FLT_MAX but nearest to it, so it must
             // load and not be refused as out of range.
             EXPECT_EQ(m.vector(1)[1], FLT_MAX);
             EXPECT_EQ(m.vector(1)[2], 16777216.0f);  // a tie, to the even float
         }},
        // Names and comments as the writer quotes them, and as earlier versions left them.
        {"quoted names and comments",
         "0.15,0,0,2,3,0\r\n\"A,BB\",\"say \"\"hi\"\"\",\"two\nlines\"\r\nI ,I ,O \r\n"
         "1,2,3,\"a, b\"\r\n4,5,,\",x\"\r\n",
         [](const EcaModel& m) {
             EXPECT_EQ(m.variable(0).name, "A,BB");
             EXPECT_EQ(m.variable(1).name, "say \"hi\"");
             EXPECT_EQ(m.variable(2).name, "two\nlines");
             EXPECT_EQ(m.vector(0).comment(), "a, b");
             // The third field is empty and the fourth is the quoted comment. Without its quotes,
             // the comma that begins the comment could not be told from the form's own.
             EXPECT_EQ(Values(m.vector(1)), (std::vector<float>{4, 5, M}));
             EXPECT_EQ(m.vector(1).comment(), ",x");
         }},
        {"quotes that do not make a quoted field",
         "0.15,0,0,2,3,0\r\nin\"es,\"half\" open,\"last\r\nI ,I ,O \r\n1,2,3,\"quoted\" and not\r\n4,5,6,\"open\r\n",
         [](const EcaModel& m) {
             // A field counts as quoted when it starts with a quote and its closing quote ends the
             // field. Otherwise the text is kept as it stands, quotes included. The name "last has
             // no closing quote on its line, and the next quote in the text, before the word
             // quoted, ends no field, so the name stops at its own line end.
             EXPECT_EQ(m.variable(0).name, "in\"es");
             EXPECT_EQ(m.variable(1).name, "\"half\" open");
             EXPECT_EQ(m.variable(2).name, "\"last");
             EXPECT_EQ(m.vector(0).comment(), "\"quoted\" and not");
             EXPECT_EQ(m.vector(1).comment(), "\"open");
         }},
        {"more names than variables: the last takes the rest", "0.15,0,0,2,2,0\r\nX,Y,Z\r\nI ,O \r\n1,2\r\n3,4\r\n",
         [](const EcaModel& m) { EXPECT_EQ(m.variable(1).name, "Y,Z"); }},
    };
    for (const ReaderCase& c : cases) {
        EcaModel model;
        CsvReader reader(c.text);
        // Asserted, because the checks index variables and vectors and need a loaded model.
        ASSERT_TRUE(reader.readModel(model)) << c.name << ": " << reader.failure();
        EXPECT_EQ(reader.failure(), "") << c.name;
        c.check(model);
    }
}

// A damaged text is refused and says where and what: the line of the text and the field of the line
// (regression: the document said only that the file was damaged).
TEST(CsvReaderTest, DamagedTextSaysWhereAndWhat)
{
    const std::string header = "0.15,0,0,2,3,0\r\nX,Y,Z\r\nI ,I ,O \r\n";
    // Stops before the status line, so the case that uses it brings its own and shows the lines it
    // counts.
    const std::string model = "0.15,0,0,2,3,0\r\nX,Y,Z\r\n";
    const std::pair<std::string, const char*> cases[] = {
        {header + "1.5x,2,3\r\n4,5,6\r\n", "Line 4, column 1: \"1.5x\" is not a number."},
        // Regression: a value beyond the float range loaded as infinity.
        {header + "1,2,3\r\n4,-5e38,6\r\n",
         "Line 5, column 2: \"-5e38\" lies beyond the range of a value (about -3.4e38 to 3.4e38)."},
        {header + "1,2,3\r\n4,5,1e39,comment\r\n",
         "Line 5, column 3: \"1e39\" lies beyond the range of a value (about -3.4e38 to 3.4e38)."},
        {header + "1 ,2,3\r\n4,5,6\r\n", "Line 4, column 1: \"1 \" is not a number."},
        {header + "1, ,3\r\n4,5,6\r\n", "Line 4, column 2: \" \" is not a number."},
        {header + "1,two,3\r\n4,5,6\r\n", "Line 4, column 2: \"two\" is not a number."},
        {header + "1,\"2\",3\r\n4,5,6\r\n", "Line 4, column 2: \"\"2\"\" is not a number."},
        {header + "1,2\r\n4,5,6\r\n", "Line 4: the line has 2 fields, 3 expected (one per variable)."},
        {header + "1,2,3\r\n", "The file ends after line 4, but line 1 announces 2 model vectors."},
        {"1e999,0,0,2,3,0\r\nX,Y,Z\r\nI ,I ,O \r\n1,2,3\r\n4,5,6\r\n",
         "Line 1, column 1: the penalty coefficient must be a number above 0, not \"1e999\"."},
        // Regression: these loaded, and every prediction came out NaN.
        {"-0.15,0,0,2,3,0\r\nX,Y,Z\r\nI ,I ,O \r\n1,2,3\r\n4,5,6\r\n",
         "Line 1, column 1: the penalty coefficient must be a number above 0, not \"-0.15\"."},
        {"0,0,0,2,3,0\r\nX,Y,Z\r\nI ,I ,O \r\n1,2,3\r\n4,5,6\r\n",
         "Line 1, column 1: the penalty coefficient must be a number above 0, not \"0\"."},
        {",0,0,2,3,0\r\nX,Y,Z\r\nI ,I ,O \r\n1,2,3\r\n4,5,6\r\n",
         "Line 1, column 1: the penalty coefficient must be a number above 0, not \"\"."},
        {"1e39,0,0,2,3,0\r\nX,Y,Z\r\nI ,I ,O \r\n1,2,3\r\n4,5,6\r\n",
         "Line 1, column 1: the penalty coefficient must be a number above 0, not \"1e39\"."},
        {"0.15,0,0 2,3,0\r\nX,Y,Z\r\nI ,I ,O \r\n1,2,3\r\n4,5,6\r\n",
         "Line 1: it must hold the penalty coefficient, the local error sign mode and switch, the numbers of model "
         "vectors and of variables and the normalization method, separated by commas."},
        {"0.15,0,0,0,3,0\r\nX,Y,Z\r\nI ,I ,O \r\n",
         "Line 1, column 4: the number of model vectors must be a whole number above 0, not \"0\"."},
        {"0.15,0,0,2,0,0\r\n\r\n\r\n\r\n\r\n",
         "Line 1, column 5: the number of variables must be a whole number above 0, not \"0\"."},
        {"0.15,0,0,-2,3,0\r\nX,Y,Z\r\nI ,I ,O \r\n",
         "Line 1, column 4: the number of model vectors must be a whole number above 0, not \"-2\"."},
        {"0.15,x,0,2,3,0\r\nX,Y,Z\r\nI ,I ,O \r\n",
         "Line 1, column 2: the local error sign mode must be a whole number, not \"x\"."},
        {"0.15,0,0,2,3,0,7\r\nX,Y,Z\r\nI ,I ,O \r\n1,2,3\r\n4,5,6\r\n",
         "Line 1, column 7: nothing may follow the normalization method, but \"7\" does."},
        {"0.15,0,0,2000000000,3,0\r\nX,Y,Z\r\nI ,I ,O \r\n1,2,3\r\n",
         "The file ends after line 4, but line 1 announces 2000000000 model vectors."},
        {"0.15,0,0,1,2000000000,0\r\nX,Y,Z\r\nI ,I ,O \r\n1,2,3\r\n",
         "Line 2: there are 3 names, one per variable (2000000000) expected."},
        {"0.15,0,0,1,20000000000,0\r\nX,Y,Z\r\nI ,I ,O \r\n1,2,3\r\n",
         "Line 1, column 5: the number of variables must be a whole number above 0, not \"20000000000\"."},
        {"0.15,0,0,2,3,0\r\nX,Y,Z\r\nI ,,O \r\n1,2,3\r\n4,5,6\r\n", "Line 3, column 2: the status cell is empty."},
        {"0.15,0,0,2,3\r\nX,Y,Z\r\nI ,I ,O \r\n1,2,3\r\n4,5,6\r\n",
         "Line 1: it must hold the penalty coefficient, the local error sign mode and switch, the numbers of model "
         "vectors and of variables and the normalization method, separated by commas."},
        {model + "I ,I ,O \r\n1,2,3\r\n", "The file ends after line 4, but line 1 announces 2 model vectors."},
        {"0.15,0,0,2,3,0\r\n", "The file ends after line 1, but line 1 announces 3 variables."},
        // A quoted name holding line breaks takes more than one line of the text.
        {"0.15,0,0,2,3,0\r\n\"X\r\nX\",Y,Z\r\nI ,I ,O \r\n1,2,3\r\n4,5,x\r\n", "Line 6, column 3: \"x\" is not a number."},
        {header + "1,2," + std::string(100, '9') + "x\r\n4,5,6\r\n",
         "Line 4, column 3: \"9999999999999999999999999999999999999999...\" is not a number."},
        {"", "The file is empty."},
        {std::string("\x01\x02,\xff\x00,\n\n\n", 9),
         "Line 1: it must hold the penalty coefficient, the local error sign mode and switch, the numbers of model "
         "vectors and of variables and the normalization method, separated by commas."},
    };
    for (const auto& [text, failure] : cases) {
        EcaModel model;
        CsvReader reader(text);
        EXPECT_FALSE(reader.readModel(model)) << failure;
        EXPECT_EQ(reader.failure(), failure);
        EXPECT_EQ(model.variableCount(), 0) << failure;
        EXPECT_EQ(model.loadError(), 1) << failure;
        EXPECT_EQ(model.localErrorSwitch(), 0) << failure;
    }
}

// A wrong prediction part fails on its own: readModel has already succeeded by then, and line
// numbers go on counting from the start of the file.
TEST(CsvReaderTest, PredictionPartMustFitTheModel)
{
    const std::string model = "0.15,0,0,2,2,0\r\nX,Y\r\nI ,O \r\n1,2\r\n3,4\r\n";
    const std::pair<std::string, const char*> cases[] = {
        {"2,2,,\r\n1,\r\n,\r\n", nullptr},
        {"\r\n\r\n  1,2\r\n5,6\r\n", nullptr},
        {"0,2\r\n", "Line 6, column 1: the number of prediction vectors must be above 0, not \"0\"."},
        {"1,3\r\n1,2,3\r\n", "Line 6, column 2: the prediction vectors have 3 variables, the model 2."},
        {"1;2\r\n1,2\r\n",
         "Line 6: the prediction vectors must begin with their number and the number of variables "
         "(\"count,variables\"), not \"1;2\"."},
        {"3,2\r\n1,2\r\n", "The file ends after line 7, but line 6 announces 3 prediction vectors."},
        {"2000000000,2\r\n1,2\r\n", "The file ends after line 7, but line 6 announces 2000000000 prediction vectors."},
        {"\r\n1,2\r\n1,x\r\n", "Line 8, column 2: \"x\" is not a number."},
    };
    for (const auto& [text, failure] : cases) {
        EcaModel read;
        // Kept in a variable so that the text lives at least as long as the reader working on it.
        const std::string whole = model + text;
        CsvReader reader(whole);
        ASSERT_TRUE(reader.readModel(read));
        // The reader now stands behind the model's last vector. Not being at the end is what tells
        // a caller that a prediction part follows, blank lines included.
        ASSERT_FALSE(reader.atEnd());
        // The set is made from the model just read, which gives the 2 variables that the part's
        // own count is measured against.
        NNPredictBase set(&read);
        EXPECT_EQ(reader.readPredictionSet(set), failure == nullptr) << text;
        EXPECT_EQ(reader.failure(), failure ? failure : "") << text;
    }
}

// Everything a read gives, bit for bit: the model, the failure, and the prediction part after it.
std::string DescribeRead(CsvReader& reader)
{
    // Collects everything in one string, so that two reads can be compared at once and a
    // difference shows up in the test's output.
    std::ostringstream out;
    EcaModel model;
    const bool read = reader.readModel(model);
    // Numbers go in as bit patterns. Printed as decimals they would be cut to six digits, and a
    // small difference between two reads would go unnoticed.
    out << "model " << read << " [" << reader.failure() << "] load error " << model.loadError() << " penalty "
        << std::bit_cast<std::uint64_t>(model.penaltyCoefficient()) << " sign " << model.localErrorSignMode()
        << " switch " << model.localErrorSwitch() << "\n";
    for (int v = 0; v < model.variableCount(); ++v) {
        const Parameter& variable = model.variable(v);
        out << "variable [" << variable.name << "] " << variable.status << variable.discrete << " "
            << std::bit_cast<std::uint32_t>(variable.rangeMinimum) << ".."
            << std::bit_cast<std::uint32_t>(variable.rangeMaximum) << "\n";
    }
    const auto describeRow = [&out](const ModelVector& row) {
        for (const float value : row.values())
            out << std::bit_cast<std::uint32_t>(value) << ",";
        // The brackets appear just for a row that has a comment, which keeps no comment apart from
        // an empty one.
        out << (row.hasComment() ? " [" + row.comment() + "]" : std::string()) << "\n";
    };
    for (int r = 0; r < model.vectorCount(); ++r)
        describeRow(model.vector(r));
    // After a failed model there is no sensible place to read a set from. At the end there is no
    // set, so a reader that judges the end differently gives a different description.
    if (!read || reader.atEnd())
        return out.str();
    NNPredictBase set(&model);
    // The parts of a << chain are evaluated from left to right, so failure() and failedLine() are
    // asked after readPredictionSet has run.
    out << "predictions " << reader.readPredictionSet(set) << " [" << reader.failure() << "] at "
        << reader.failedLine() << "\n";
    // Runs after a failed set too, so what a failure leaves behind in the set must also be the
    // same for both readers.
    for (int r = 0; r < set.rowCount(); ++r)
        describeRow(set.row(r));
    return out.str();
}

// A file is read in blocks; a record, a quoted field, a doubled quote or a CR LF may be cut anywhere
// by a block's end. Whatever the blocks, the file must read exactly as the same text in memory does,
// failures included.
TEST(CsvReaderTest, FileReadInBlocksGivesWhatTheTextGives)
{
    const std::string header = "0.15,0,0,2,3,0\r\nX,Y,Z\r\nI ,I ,O \r\n";
    // The second name is B, "b" and the third holds a CR LF inside its quotes, while the lines
    // themselves end in LF. With its 300 rows the text comes to some 6 KB, more than the largest
    // block below, so even that size has to cut it.
    std::string large = "0.25,1,0,300,3,0\nA,\"B, \"\"b\"\"\",\"C\r\nc\"\nI ,ID,O \n";
    std::mt19937 generator(3);
    std::uniform_int_distribution<int> digits(-99999, 99999);
    // The rows vary on different periods: the second value is missing in every seventh, every
    // eleventh has a quoted comment with doubled quotes, and the line ends alternate. Row 0 has
    // both the gap and the comment and ends in LF; row 1 has neither and ends in CR LF.
    for (int r = 0; r < 300; ++r)
        large += std::to_string(digits(generator)) + "e-3," + (r % 7 ? std::to_string(r) : "") + "," +
                 std::to_string(digits(generator)) + (r % 11 ? "" : ",\"note, \"\"" + std::to_string(r) + "\"\"\"") +
                 (r % 2 ? "\r\n" : "\n");
    // No expected results stand here, since reading the same text from memory supplies them. The
    // texts cover what a cut can split or an end can leave open: a byte order mark, a lone CR, a
    // missing last line end, an unclosed quote, and prediction parts both good and damaged.
    const std::string texts[] = {
        header + "1,2,,note\r\n4,5,6\r\n",
        "\xEF\xBB\xBF" + header + "1,2,3",
        header + "1,2,3\r\n4,5,6\r",
        "0.15,0,0,1,2,0\r\n\"a\nb\"\r\nI ,\"O\"\"\"\r\n\"1\",2\r",
        "0.15,0,0,2,3,0\r\n\"A,BB\",\"say \"\"hi\"\"\",\"two\r\nlines\"\r\nI ,I ,O \r\n"
        "1,2,3,\"a, b\"\r\n4,5,,\",x\"\r\n",
        "0.15,0,0,2,3,0\r\nin\"es,\"half\" open,\"last\r\nI ,I ,O \r\n1,2,3,\"quoted\" and not\r\n4,5,6,\"open",
        large,
        large + "\r\n\n2,3\n1,,\"p\"\n,2,3,\"two\nlines\"\n",
        large + "2,3\n1,2,3\n",
        large + "3,3\n1,2,3\n1,x,3\n",
        header + "1,2,3\r\n4,5,6\r\n\r\n  \r\n",
        header + "1,2,3\r\n4,5,6\r\n\r\n",
        // Failures, and which one a damaged file that also ends too early reports.
        header + "1,2,3\r\n4,5,x\r\n",
        header + "1,2,x\r\n",
        "0.15,0,0,2,3,0\r\nX,Y\r\nI ,I ,O \r\n1,2,3\r\n4,5,6\r\n",
        "0.15,0,0,2,3,0\r\nX,Y\r\nI ,I ,O \r\n1,2,3\r\n",
        "0.15,0,0,2,3,0\r\nX,Y,Z\r\nI ,,O \r\n1,2,3\r\n",
        "0.15,0,0,2,3,0\r\nX,Y,Z\r\n",
        "0.15,0,0,2000000000,3,0\r\nX,Y,Z\r\nI ,I ,O \r\n1,2,3\r\n",
        "0.15,0,x,2,3,0\r\n",
        "",
        "\xEF\xBB\xBF",
        "\n",
        "\r",
    };
    const TempDir dir;
    for (const std::string& original : texts)
        // The blocks cut each text at other places when line 1 is longer: "0.15" written as "0.150...".
        for (std::size_t zeros = 0; zeros < (original.starts_with("0.15,") ? 8 : 1); ++zeros) {
            // The extra zeros leave the value alone but move the rest of the text. Three of them
            // give "0.15000,0,0,...", with everything after the coefficient three bytes later.
            // With 0 to 7 zeros, a given later byte takes each of the eight places in a block of
            // 8.
            const std::string text =
                zeros == 0 ? original : original.substr(0, 4) + std::string(zeros, '0') + original.substr(4);
            CsvReader fromText(text);
            const std::string expected = DescribeRead(fromText);
            const std::string path = dir.write("model.csv", text);
            // Blocks of one byte put a cut between any two bytes. Those of 4096 hold the short
            // texts whole, so that the usual path without a cut is covered as well.
            for (const std::size_t blockSize : {1, 2, 3, 5, 8, 64, 4096}) {
                // Opened again for each size, so that every read starts at the beginning of the
                // file. The object has to stay alive during the read, as BlockInput is handed just
                // its descriptor.
                const std::optional<RegularFile> file = RegularFile::Open(path);
                ASSERT_TRUE(file);
                CsvReader fromFile{BlockInput(file->Descriptor(), blockSize)};
                EXPECT_EQ(DescribeRead(fromFile), expected) << "blocks of " << blockSize << " bytes:\n" << text;
            }
        }
}

TEST(CsvReaderTest, SingleValueFollowsTheDataLineRule)
{
    // An empty field is a success that gives the missing value. Leading blanks, a plus sign and a
    // point without digits on one side are accepted.
    const std::pair<const char*, float> reads[] = {
        {"", M}, {"1.5", 1.5f}, {" -2e3", -2000}, {"+.25", 0.25f}, {"4.", 4},
    };
    for (const auto& [field, expected] : reads) {
        // Starts at 0, which is not the missing value, so the empty field passes only if readValue
        // stores its result.
        float value = 0;
        EXPECT_TRUE(CsvReader::readValue(field, value)) << field;
        EXPECT_EQ(value, expected) << field;
    }
    // A blank field is not an empty one and is refused, as are characters after the number. "inf",
    // "nan" and "0x10" are refused although strtod takes them, and the last two fit in a double
    // but not in a float.
    for (const char* field : {" ", "1.5 ", "1.5x", "two", "inf", "nan", "0x10", "1,2", "-", "3.5e38", "-1e39"}) {
        float value = 0;
        EXPECT_FALSE(CsvReader::readValue(field, value)) << field;
    }
}

// The reader's scanner against strtod, which reads the same text (no "inf", "nan" or hexadecimal in
// it): the same length taken and the same double, bit for bit, whichever way the scanner computes it.
// A whole field is a value the very float strtof gives, rounded once (regression: it was rounded to a
// double first, then to a float), or refused beyond the float range.
TEST(CsvReaderTest, ScannerReadsNumbersAsStrtodDoes)
{
    const auto check = [](const std::string& text) {
        char* end = nullptr;
        const double expected = TCNumber::StrToD(text.c_str(), &end);
        // The number of characters taken, leading white space included, and 0 when the text does
        // not begin with a number.
        const auto expectedLength = static_cast<std::size_t>(end - text.c_str());
        double value = 0;
        const std::size_t length = CsvReader::scanReal(text, value);
        EXPECT_EQ(length, expectedLength) << '"' << text << '"';
        // With different lengths the two values come from different pieces of text, and comparing
        // them would just repeat the first failure.
        if (length > 0 && length == expectedLength) {
            EXPECT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(expected))
                << '"' << text << "\" " << value << " strtod " << expected;
        }
        // An empty text has length 0 but is a valid missing value for readValue, so the refusal
        // expected below for length 0 does not hold for it.
        if (text.empty())
            return;
        const float nearest = std::strtof(text.c_str(), nullptr);  // the C locale: nobody set another
        float read = 0;
        // A whole field must be used up to its last character, so "1.5.5" is refused although the
        // scanner takes "1.5" from it. An infinite strtof result means that the number is beyond
        // the float range.
        if (length == 0 || length != text.size() || std::isinf(nearest)) {
            EXPECT_FALSE(CsvReader::readValue(text, read)) << '"' << text << '"';
        } else {
            // A failed assertion leaves just this lambda, so the remaining texts are still
            // checked.
            ASSERT_TRUE(CsvReader::readValue(text, read)) << '"' << text << '"';
            EXPECT_EQ(std::bit_cast<std::uint32_t>(read), std::bit_cast<std::uint32_t>(nearest))
                << '"' << text << "\" " << read << " strtof " << nearest;
        }
    };

    // Long enough to push digit counts and exponents past 100000 while they still cancel out.
    // "0.", these zeros and "1e100005" is 10^-100011 times 10^100005, or 1e-6; a count capped too
    // early would give 0 or infinity instead.
    const std::string zeros(100010, '0');
    // The first texts surround 2^53 = 9007199254740992, above which a double no longer holds every
    // whole number, and 1e22, the last power of ten a double holds exactly. Then come the smallest
    // and largest doubles, and texts that break off: in "1e+" the exponent has no digits, so just
    // the "1" is taken.
    for (const std::string& text : std::initializer_list<std::string>{
             "9007199254740991", "9007199254740992", "9007199254740993", "-9007199254740993", "9007199254740992e22",
             "9007199254740993e-22", "900719925474099.3", "1e22", "1e23", "-1e22", "1e-22", "1e-23", "123456789012345e-22",
             "1234567890123456789", "12345678901234567890", "123456789012345678901234567890", "0.1", "0.3", "2.5e-1",
             "4.9e-324", "2e-324", "2.2250738585072011e-308", "2.2250738585072014e-308", "1.7976931348623157e308",
             "1.8e308", "1e400", "-1e-400", "0e999999", "-0", "-0.0e-5", "+0000.0000e+0000", "0.000000000000000000000000001",
             "1.0000000000000000000000000", "00000000000000000000000000001", "1e0000000000000000000000000000000000000022",
             "3e-000000000000000000000000000000000000000005", ".5", "5.", "+.5e+3", "1.e5", "1e", "1e+", "1e-x", ".e5", ".",
             "-", "+", "", " ", "  7", "\t-3.25E-2x", "\r\n\v\f8", "1,5", "--1", "+-1", "1..2", "1e5e5", "1.5.5",
             // Counts that would overflow or saturate if kept naively.
             "0." + zeros + "1e100000", "0." + zeros + "1e100005", "1" + zeros + "e-100010", "1e1" + zeros, "0." + zeros.substr(12) + "1e1000000",
             "0." + zeros + "1e1" + zeros, "0." + zeros.substr(12) + "1e1000000", "1e-1" + zeros, "0e1" + zeros, "-0." + zeros})
        check(text);

    const char* const Signs[] = {"", "+", "-"};
    std::mt19937_64 random(16);
    // Both limits are included, so pick(0, 2) > 0 is true two times in three.
    const auto pick = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const auto digits = [&](int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += static_cast<char>('0' + pick(0, 9));
        return text;
    };
    // Numbers of every shape: signs, leading zeros, 0 to 20 digits on either side of the point,
    // exponents near and far, sometimes something after them.
    for (int i = 0; i < 200000; ++i) {
        std::string text = std::string(static_cast<std::size_t>(pick(0, 1)), ' ');
        text += Signs[pick(0, 2)];
        text += std::string(static_cast<std::size_t>(pick(0, 3) == 0 ? pick(1, 4) : 0), '0');
        // Either side of the point may get no digits at all, so texts such as "-." turn up, from
        // which nothing may be taken.
        text += digits(pick(0, 20));
        if (pick(0, 2) > 0)
            text += '.' + digits(pick(0, 20));
        if (pick(0, 2) > 0) {
            text += "eE"[pick(0, 1)];
            text += Signs[pick(0, 2)];
            // One exponent in ten gets no digits and must be left out of the length. One in five
            // of the others goes up to 400, beyond the range of a double; the rest stay within 30,
            // around the limit of 22 for exact powers of ten.
            if (pick(0, 9) > 0)
                text += std::string(static_cast<std::size_t>(pick(0, 2)), '0') +
                        std::to_string(pick(0, 4) == 0 ? pick(0, 400) : pick(0, 30));
        }
        // One text in five gets one more character. It may end the number, as the x does, or
        // extend it, as the 5 can, and both must come out as strtod has it.
        if (pick(0, 4) == 0)
            text += ",x.e+-5"[pick(0, 6)];
        check(text);
    }
    // Any short string of the characters numbers are made of.
    const std::string alphabet = " \t0123456789.eE+-,";
    // Unlike the loop above, this one follows no pattern of a number, so it reaches orders such as
    // "+.e-" or a sign between digits.
    for (int i = 0; i < 100000; ++i) {
        std::string text;
        for (int length = pick(0, 12); length > 0; --length)
            text += alphabet[static_cast<std::size_t>(pick(0, static_cast<int>(alphabet.size()) - 1))];
        check(text);
    }

    // Where strtod takes more: the scanner reads decimal numbers only.
    for (const auto& [text, expected] : std::initializer_list<std::pair<const char*, std::size_t>>{
             {"inf", 0}, {"-infinity", 0}, {"nan", 0}, {" NAN(1)", 0}, {"0x10", 1}, {"0x1p3", 1}, {"1e5x", 3}}) {
        double value = 0;
        // These texts cannot go through check, as strtod would take more of them. From "0x10" the
        // scanner takes just the "0" and stops at the x.
        EXPECT_EQ(CsvReader::scanReal(text, value), expected) << text;
    }
}

// Regression: values were written with six significant digits (123456789 came back as 1.23457e+08),
// a name holding a comma became two names, shifting every name after it, and a name holding a line
// break gave a file that was then refused. Values are now written with the shortest text that reads
// back as the same float, and names and comments are quoted where they need it: a CSV file and a
// prediction file give back exactly what was saved, and saving that again the same bytes.
TEST_F(CsvTest, ValuesNamesAndCommentsSurviveARoundTripExactly)
{
    // Eight names, one per column: commas, quotes, both kinds of line break, a lone quote and an
    // empty name. The eight comments are shared out, the first four to the model vectors and the
    // last four to the prediction vectors.
    const std::vector<std::string> names = {"A,BB", "say \"hi\"", "two\nlines", "cr\rlf", "", "\"", ",lead", "plain"};
    const std::vector<std::string> comments = {"a, b", "\"quoted\" text", ",", "line\r\nbreak", "", "plain", "x\"", ""};
    // Values that a short or careless text would change: more than six digits, the sign of -0,
    // both ends of the float range. 16777217 is already rounded to 16777216 by the compiler, so
    // that is the value expected back.
    std::vector<float> values = {123456789.0f, 1.23456789f, 0.1f, -0.0f, FLT_MAX, -FLT_MIN,
                                 std::numeric_limits<float>::denorm_min(), 16777217.0f, 1e-7f, 3.0e38f, 0.3f};
    std::mt19937 random(23);
    // Fills up to 64 values. The rows below use 60 of them: four model vectors of seven, each with
    // one value missing, and four prediction vectors of eight.
    while (values.size() < 8 * names.size()) {
        // Uses 32 random bits as a float, which reaches all sizes including the tiniest, where a
        // uniform distribution over a range would give hardly any small ones.
        const float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        // The reader refuses infinities and NaN, and a missing value would be written as an empty
        // field, so none of them belongs among the numbers to be kept.
        if (std::isfinite(value) && !isMissing(value))
            values.push_back(value);
    }

    ORVNDoc& document = NewDocument(CsvTemplate);
    EcaModel& model = document.GetModel();
    for (const std::string& name : names)
        model.appendVariable(new Parameter(name, In, 0, 0));
    model.variable(0).status = Out;
    // Has 13 digits, more than a float can hold, so the coefficient must be written and read as a
    // full double.
    model.setPenaltyCoefficient(0.1234567890123);
    std::size_t next = 0;
    for (std::size_t r = 0; r < 4; ++r) {
        auto row = std::make_unique<ModelVector>(static_cast<int>(names.size()));
        // Puts the missing value in column r of row r, so that it moves through the columns and
        // the first row begins with an empty field.
        for (std::size_t c = 0; c < names.size(); ++c)
            (*row)[static_cast<int>(c)] = c == r ? M : values[next++];
        row->setComment(comments[r]);
        model.appendRow(std::move(row));
    }
    for (std::size_t r = 4; r < comments.size(); ++r) {
        auto row = std::make_unique<PredictVector>(static_cast<int>(names.size()));
        for (std::size_t c = 0; c < names.size(); ++c)
            (*row)[static_cast<int>(c)] = values[next++];
        row->setComment(comments[r]);
        document.GetPredictBase().appendRow(std::move(row));
    }
    // Compares bits because == takes -0 and 0 for equal, and a lost sign would pass.
    const auto bits = [](const ModelVector& row) {
        std::vector<std::uint32_t> all;
        for (float value : row.values())
            all.push_back(std::bit_cast<std::uint32_t>(value));
        return all;
    };

    document.SetDocPath(PathOf("exact.csv"));
    ASSERT_TRUE(document.Commit(true));
    ORVNDoc& reopened = NewDocument(CsvTemplate);
    ASSERT_TRUE(reopened.Open(PathOf("exact.csv")));
    const EcaModel& read = reopened.GetModel();
    // The counts are asserted before the loops, which index both documents by the same numbers.
    ASSERT_EQ(read.variableCount(), static_cast<int>(names.size()));
    ASSERT_EQ(read.vectorCount(), model.vectorCount());
    EXPECT_EQ(read.penaltyCoefficient(), model.penaltyCoefficient());
    for (int v = 0; v < read.variableCount(); ++v)
        EXPECT_EQ(read.variable(v).name, names[static_cast<std::size_t>(v)]);
    for (int r = 0; r < read.vectorCount(); ++r) {
        EXPECT_EQ(bits(read.vector(r)), bits(model.vector(r))) << "model vector " << r;
        EXPECT_EQ(read.vector(r).comment(), model.vector(r).comment()) << "model vector " << r;
    }
    const NNPredictBase& set = reopened.GetPredictBase();
    ASSERT_EQ(set.rowCount(), document.GetPredictBase().rowCount());
    for (int r = 0; r < set.rowCount(); ++r) {
        EXPECT_EQ(bits(set.row(r)), bits(document.GetPredictBase().row(r))) << "prediction vector " << r;
        EXPECT_EQ(set.row(r).comment(), document.GetPredictBase().row(r).comment()) << "prediction vector " << r;
    }
    // Saves what was read, not the original, to a second path. Equal bytes show that saving and
    // opening again does not let the file drift.
    reopened.SetDocPath(PathOf("again.csv"));
    ASSERT_TRUE(reopened.Commit(true));
    EXPECT_EQ(ReadFile(PathOf("again.csv")), ReadFile(PathOf("exact.csv")));

    // The prediction file takes the same values by another route. It is written from the first
    // document and read into the second, so its rows are again compared with the originals.
    ASSERT_TRUE(document.SavePrediction(nullptr, PathOf("exact.PRD")));
    ASSERT_TRUE(reopened.OpenPrediction(nullptr, PathOf("exact.PRD")));  // a new set: `set` is gone
    ASSERT_EQ(reopened.GetPredictBase().rowCount(), document.GetPredictBase().rowCount());
    for (int r = 0; r < reopened.GetPredictBase().rowCount(); ++r) {
        EXPECT_EQ(bits(reopened.GetPredictBase().row(r)), bits(document.GetPredictBase().row(r))) << "PRD row " << r;
        EXPECT_EQ(reopened.GetPredictBase().row(r).comment(), document.GetPredictBase().row(r).comment());
    }
    // The examples of the fault, as written.
    EXPECT_NE(ReadFile(PathOf("exact.csv")).find("\r\n\"A,BB\",\"say \"\"hi\"\"\",\"two\nlines\",\"cr\rlf\",,\"\"\"\",\",lead\",plain\r\n"),
              std::string::npos);
    // The first model vector as text. The leading comma is its missing value; 123456789 appears as
    // 123456792, the float it really is, and 1.2345679 is the shortest text that reads back as the
    // same float.
    EXPECT_NE(ReadFile(PathOf("exact.csv")).find("\r\n,123456792,1.2345679,0.1,-0,3.4028235e+38,"), std::string::npos);
}

}  // namespace
