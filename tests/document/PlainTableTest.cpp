// Plain tables from elsewhere: the forms the reader detects, text columns, the parts the columns play
// and the damage it names.
#include "DocumentTestSupport.h"

#include "document/CsvReader.h"
#include "document/PlainTableReader.h"
#include "document/TableExport.h"
#include "document/TableWriter.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace doctest;

namespace {

using Choice = PlainTableOptions::Choice;

// A row of the table behind ReadsTheFormsOfTablesFromElsewhere: the text and options go in, the
// remaining members are what must come out.
struct ReadCase {
    const char* name;
    std::string text;
    PlainTableOptions options;
    std::vector<std::string> names;
    // Expected part of each column: In for an input, Out for an output, Ex for an excluded column.
    // Where the options name no outputs, inputs or parts to skip, the last usable column becomes
    // the output and the usable ones before it inputs.
    std::vector<int> statuses;
    // One inner vector per model vector, in column order. A text cell appears as its category
    // number and a missing value as M; excluded columns keep their values here too.
    std::vector<std::vector<float>> rows;
    // Stands last so that cases with commas can leave it out; the others must state the delimiter
    // that the reader is expected to detect or was given.
    char delimiter = ',';
};

// Category numbers start at 1 and follow first appearance. In the case with the quoted line break,
// the field with "a", a line break and "b" gets 1, the next text gets 2, and the repeat of the
// first gets 1 again, so column t reads 1, 2, 1. In "text after numbers in a column", 7, 8, red, 7
// becomes 1, 2, 3, 1, because a single text value turns the numbers before it into categories as
// well.
const std::vector<ReadCase>& ReadCases()
{
    // Rows with missing values are compared by plain float equality, so these expectations work
    // because M equals itself, which a NaN would not.
    static const std::vector<ReadCase> cases = {
        {"comma with header", "x1,x2,y\n1,2,3\n4,5,6\n", {}, {"x1", "x2", "y"}, {In, In, Out}, {{1, 2, 3}, {4, 5, 6}}},
        {"semicolon, decimal comma, CR LF", "a;b\r\n1,5;2\r\n-0,25;3e2\r\n", {}, {"a", "b"}, {In, Out},
         {{1.5f, 2}, {-0.25f, 300}}, ';'},
        {"tab, no header", "1\t2\n3\t4\n", {}, {"V1", "V2"}, {In, Out}, {{1, 2}, {3, 4}}, '\t'},
        {"byte-order mark and quotes", "\xEF\xBB\xBF\"x, first\",\"y\"\"\"\n\"1.5\",2\n", {}, {"x, first", "y\""},
         {In, Out}, {{1.5f, 2}}},
        {"quoted line break and doubled quotes in a text column", "t,x,y\n\"a\nb\",1,2\n\"say \"\"hi\"\"\",3,4\n\"a\nb\",5,6\n",
         {}, {"t", "x", "y"}, {In, In, Out}, {{1, 1, 2}, {2, 3, 4}, {1, 5, 6}}},
        {"missing-value spellings", "a,b,c,d\n,NA,1,1\nNaN,N/A,2,1\n-,?,3,1\nna,nan,4,1\n", {}, {"a", "b", "c", "d"},
         {Ex, Ex, In, Out}, {{M, M, 1, 1}, {M, M, 2, 1}, {M, M, 3, 1}, {M, M, 4, 1}}},
        {"blanks around fields, blank lines and lines without values skipped, last line without end",
         "x , y\n 1 , 2 \n\n,NA\n3,4", {}, {"x", "y"},
         {In, Out}, {{1, 2}, {3, 4}}},
        // Numbers read before the first text value become categories in the order they came.
        {"text after numbers in a column", "c,y\n7,1\n8,2\nred,3\n7,4\n", {}, {"c", "y"}, {In, Out},
         {{1, 1}, {2, 2}, {3, 3}, {1, 4}}},
        {"line 1 of values with a text column is no header", "red,1,2\nblue,3,4\n", {}, {"V1", "V2", "V3"},
         {In, In, Out}, {{1, 1, 2}, {2, 3, 4}}},
        {"outputs, inputs, discrete and excluded by name", "a,b,c,d\n1,2,3,4\n5,6,7,8\n",
         {.Outputs = {"a"}, .Inputs = {"c"}, .Discrete = {"c"}}, {"a", "b", "c", "d"}, {Out, Ex, In, Ex},
         {{1, 2, 3, 4}, {5, 6, 7, 8}}},
        {"text columns excluded by choice", "s,x,y\nu,1,2\nv,3,4\n", {.ExcludeText = true}, {"s", "x", "y"},
         {Ex, In, Out}, {{1, 1, 2}, {2, 3, 4}}},
        {"given delimiter and no header", "1;2\n3;4\n", {.Delimiter = ';', .Header = Choice::No}, {"V1", "V2"},
         {In, Out}, {{1, 2}, {3, 4}}, ';'},
        {"point numbers keep a semicolon table's point", "a;b\n1.5;2\n", {}, {"a", "b"}, {In, Out}, {{1.5f, 2}}, ';'},
        // Values only, for the variables of a model that exists: no parts, nothing dropped.
        {"values only: one column", "a\n1\n2\n", {.Header = Choice::Yes, .ValuesOnly = true}, {"a"}, {Ex},
         {{1}, {2}}},
        {"values only: an empty name stays empty, a line without values is a row", "a,,c\n1,,2\n,,NA\n",
         {.Header = Choice::Yes, .ValuesOnly = true}, {"a", "", "c"}, {Ex, Ex, Ex}, {{1, M, 2}, {M, M, M}}},
        {"values only: names without rows", "a;b\n", {.Header = Choice::Yes, .ValuesOnly = true}, {"a", "b"},
         {Ex, Ex}, {}, ';'},
    };
    return cases;
}

TEST(PlainTableTest, ReadsTheFormsOfTablesFromElsewhere)
{
    // The cases share one test body, so a failing ASSERT ends the whole test and later cases do
    // not run; the trace tells which case was being read.
    for (const ReadCase& c : ReadCases()) {
        SCOPED_TRACE(c.name);
        // A fresh model and report per case keep variables, vectors and failure text of one case
        // out of the next.
        EcaModel model;
        PlainTableReport report;
        ASSERT_TRUE(PlainTableReader::ReadText(c.text, c.options, model, report)) << report.Failure;
        EXPECT_EQ(report.Delimiter, c.delimiter);
        // Has to be an ASSERT: the loop below indexes names and statuses by the model's own count,
        // and a larger count would run past their ends.
        ASSERT_EQ(model.variableCount(), static_cast<int>(c.names.size()));
        for (int v = 0; v < model.variableCount(); ++v) {
            EXPECT_EQ(model.variable(v).name, c.names[static_cast<std::size_t>(v)]);
            EXPECT_EQ(model.variable(v).status, c.statuses[static_cast<std::size_t>(v)]) << v;
        }
        // Guards the indexing of rows in the same way. A case such as "values only: names without
        // rows" expects zero vectors here and skips the loop.
        ASSERT_EQ(model.vectorCount(), static_cast<int>(c.rows.size()));
        for (int r = 0; r < model.vectorCount(); ++r)
            EXPECT_EQ(Values(model.vector(r)), c.rows[static_cast<std::size_t>(r)]) << r;
        // A successful read leaves 0; the failing reads in
        // DamageIsNamedByLineAndColumnAndNothingIsKept leave 1.
        EXPECT_EQ(model.loadError(), 0);
    }
}

// Follows one text column through both results of a read: the model gets numbers and a discrete
// flag, while the report keeps the texts that the numbers stand for.
TEST(PlainTableTest, TextColumnsAreDiscreteCategoriesWithTheMappingReported)
{
    EcaModel model;
    PlainTableReport report;
    ASSERT_TRUE(PlainTableReader::ReadText("species,w,y\nsetosa,1,2\nvirginica,3,4\nsetosa,5,6\n", {}, model, report));
    EXPECT_TRUE(model.variable(0).isDiscrete());
    EXPECT_FALSE(model.variable(1).isDiscrete());
    // The range spans the category numbers: setosa is 1 and virginica 2, and the second setosa
    // adds no third category, so it runs from 1 to 2.
    EXPECT_EQ(model.variable(0).rangeMinimum, 1);
    EXPECT_EQ(model.variable(0).rangeMaximum, 2);
    // Columns in the report use the same zero-based order as the model's variables. The entry at
    // index i of Categories belongs to category number i + 1.
    ASSERT_TRUE(report.Columns[0].Text);
    EXPECT_EQ(report.Columns[0].Categories, (std::vector<std::string>{"setosa", "virginica"}));
    EXPECT_EQ(report.CategorySummary(), "Column \"species\" holds text, read as categories: 1 = setosa, 2 = virginica.\n");
    // The argument limits how many categories are spelled out; the rest are counted. With a limit
    // of 1, setosa is listed and virginica turns into "1 more".
    EXPECT_EQ(report.CategorySummary(1),
              "Column \"species\" holds text, read as categories: 1 = setosa and 1 more.\n");
}

// A table that must be refused, with the start of the message that must explain why.
struct FailureCase {
    const char* name;
    std::string text;
    std::string failure;
    // Last and defaulted, so that a case needs to give options only when the failure depends on
    // them.
    PlainTableOptions options = {};
};

TEST(PlainTableTest, DamageIsNamedByLineAndColumnAndNothingIsKept)
{
    const FailureCase cases[] = {
        {"empty", "", "The file is empty."},
        {"only blank lines", "\n  \n", "The file is empty."},
        {"too few fields", "a,b,c\n1,2,3\n4,5\n", "Line 3: the line has 2 fields, but line 1 has 3."},
        {"too many fields", "a,b\n1,2\n3,4,5\n", "Line 3: the line has 3 fields, but line 1 has 2."},
        {"unterminated quote", "a,b\n1,2\n3,\"4\n5,6\n", "Line 3, column 2: the quote that opens this field is never closed."},
        {"text after a closing quote", "a,b\n\"1\"x,2\n", "Line 2, column 1: text follows the closing quote of the field."},
        {"zero byte", std::string("a,b\n1,2\n3\0,4\n", 13), "Line 3: the file holds a zero byte: it is binary data, not a table."},
        {"beyond the float range", "a,b\n1,2\n3,4e38\n", "Line 3, column 2: \"4e38\" lies beyond the range of a value"},
        {"names only", "a,b\n", "Line 1: the table holds names but no rows of values."},
        {"lines without values only", ",\n,\n,\n", "The table holds no values."},
        {"no column of numbers", "a,b\nx,y\n", "The table has no column of numbers."},
        {"one column", "a\n1\n2\n", "Line 1: the table has one column only"},
        {"one usable column", "a,b\n1,\n2,NA\n", "The table has fewer than two usable columns"},
        {"unknown names", "a,b\n1,2\n", "The table has no column named \"q\", \"r\".", {.Outputs = {"q"}, .Inputs = {"a", "r"}}},
        {"decimal comma with comma delimiter", "a,b\n1,2\n", "A table delimited by commas cannot have decimal commas.",
         {.Delimiter = ',', .DecimalComma = Choice::Yes}},
        {"text in values only", "a;b\n1;2,5\n3;rot\n",
         "Line 3, column 2 (\"b\"): \"rot\" is not a number; a category is given by its number.",
         {.Header = Choice::Yes, .ValuesOnly = true}},
    };
    // The checks in this loop are EXPECTs, so one wrong message does not hide the results of the
    // cases after it.
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        EcaModel model;
        PlainTableReport report;
        EXPECT_FALSE(PlainTableReader::ReadText(c.text, c.options, model, report));
        // Cutting the actual message to the expected length makes this a prefix test. A message
        // shorter than expected is left whole by substr and fails the comparison.
        EXPECT_EQ(report.Failure.substr(0, c.failure.size()), c.failure);
        // The flag must be set for the unknown column names and stay clear for the other failures.
        // The check goes by the case's name, so renaming that case means changing this string too.
        EXPECT_EQ(report.UnknownName, std::string(c.name) == "unknown names");
        EXPECT_EQ(model.variableCount(), 0);
        EXPECT_EQ(model.vectorCount(), 0);
        EXPECT_EQ(model.loadError(), 1);
    }
}

// Reads the same bytes once from memory and once from a file and demands equal results, so that
// block borders in the file cannot influence fields, quotes or categories.
TEST(PlainTableTest, AFileReadInBlocksGivesWhatTheTextGives)
{
    // Long enough for several blocks, with a quoted line break across a block border somewhere, and a
    // text column that turns up late.
    std::string text = "id,\"note\",x,y\n";
    // Gives about 1.8 MB of text. The note column repeats seven texts, "line", a line break and r
    // % 7, while the id differs in every row.
    for (int r = 0; r < 60000; ++r)
        text += std::to_string(r) + ",\"line\n" + std::to_string(r % 7) + "\"," + std::to_string(r * 0.5) + "," +
                std::to_string(r % 13) + "\n";
    // The id "last" turns a column of 60000 numbers into text at the very end, so those ids must
    // become categories 1 to 60000 afterwards. The note "n" is new as well and follows the seven
    // earlier ones.
    text += "last,n,1,2\n";
    const std::string path = testing::TempDir() + "plain-blocks.csv";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before ReadFile opens it. Binary mode keeps line ends as they are, so file and text
    // hold the same bytes on every platform.
    std::ofstream(path, std::ios::binary) << text;

    EcaModel fromText;
    EcaModel fromFile;
    PlainTableReport textReport;
    PlainTableReport fileReport;
    ASSERT_TRUE(PlainTableReader::ReadText(text, {}, fromText, textReport)) << textReport.Failure;
    ASSERT_TRUE(PlainTableReader::ReadFile(path, {}, fromFile, fileReport)) << fileReport.Failure;
    // 60000 generated rows and the last one. Line breaks inside quotes must not add to the count.
    ASSERT_EQ(fromFile.vectorCount(), 60001);
    ASSERT_EQ(fromText.vectorCount(), 60001);
    // Compares a sample of 61 rows. The step is no multiple of 7 or 13, so the sampled rows run
    // through the different values of note and y.
    for (int r = 0; r < fromFile.vectorCount(); r += 997)
        EXPECT_EQ(Values(fromFile.vector(r)), Values(fromText.vector(r)));
    // The sampling above stops at row 59820, so the last row is checked here: "last" is category
    // 60001, "n" is category 8, and x and y keep their numbers.
    EXPECT_EQ(Values(fromFile.vector(60000)), (std::vector<float>{60001, 8, 1, 2}));
    EXPECT_TRUE(fileReport.Columns[0].Text);
    EXPECT_EQ(fileReport.Columns[1].Categories.size(), 8u);
    std::remove(path.c_str());
}

// IsPlainTable decides from the text alone which form a table has; the first four texts must be
// turned down and the other three accepted.
TEST(PlainTableTest, OnlyTheProgramsSettingsLineMakesTheOwnForm)
{
    EXPECT_FALSE(PlainTableReader::IsPlainTable("0.15,0,0,2,3,0\r\nX,Y,Z\r\n"));
    // Empty fields after the six settings do not make the line a plain table.
    EXPECT_FALSE(PlainTableReader::IsPlainTable("0.15,0,0,2,3,0,,,\n"));
    EXPECT_FALSE(PlainTableReader::IsPlainTable("\xFE\x01"));
    EXPECT_FALSE(PlainTableReader::IsPlainTable(""));
    EXPECT_TRUE(PlainTableReader::IsPlainTable("x1,x2,y\n1,2,3\n"));
    // Numbers in the first line are not enough to make the program's own form: this line has three
    // fields where the settings lines above have six.
    EXPECT_TRUE(PlainTableReader::IsPlainTable("1.5,2,3\n"));
    // The same six numbers as in the settings line, but split by semicolons, so the delimiter
    // alone makes this a plain table.
    EXPECT_TRUE(PlainTableReader::IsPlainTable("0.15;0;0;2;3;0\n"));
}

}  // namespace

namespace {

// Adds nothing to DocumentTest; it gives the export tests a suite name of their own.
class TableExportTest : public DocumentTest {};

// Reads `text` back with the plain-table reader, every column's values as floats.
std::vector<std::vector<float>> ReadBack(const std::string& text, char delimiter, std::vector<std::string>& names)
{
    EcaModel model;
    PlainTableReport report;
    PlainTableOptions options;
    options.Delimiter = delimiter;
    // The exports begin with a line of names, so the header is stated instead of left to
    // detection, as is the delimiter.
    options.Header = PlainTableOptions::Choice::Yes;
    // EXPECT because the ASSERT macros return without a value and cannot be used in a function
    // that returns one. After a failure the result is simply an empty or short table, which the
    // callers' size checks catch.
    EXPECT_TRUE(PlainTableReader::ReadText(text, options, model, report)) << report.Failure << "\n" << text;
    // Callers pass the same vector for several tables, so the names of the previous one have to go
    // first.
    names.clear();
    for (int v = 0; v < model.variableCount(); ++v)
        names.push_back(model.variable(v).name);
    std::vector<std::vector<float>> rows;
    for (int r = 0; r < model.vectorCount(); ++r)
        rows.push_back(Values(model.vector(r)));
    return rows;
}

// Runs one export into memory. The text is taken while the writer still exists, so whatever the
// callback left unwritten would be missing from the result.
std::string Export(const std::function<void(TableWriter&)>& write, char delimiter)
{
    std::ostringstream text;
    TableWriter writer(text, delimiter);
    write(writer);
    return text.str();
}

TEST_F(TableExportTest, EachViewsTableReadsBackToTheSameValues)
{
    ORVNDoc& document = NewDocument();
    FillEstimated(document);
    const EcaModel& model = document.GetModel();
    // Values that six significant digits would not keep, and a name the delimiter would split.
    document.GetModel().variable(0).name = "a; \"first\"";
    // The variable name holds a semicolon, a blank and quotes, so it must survive as one field
    // both where the semicolon is the delimiter and where it is not.
    for (const char delimiter : {',', ';', '\t'}) {
        SCOPED_TRACE(delimiter);
        std::vector<std::string> names;
        const auto vectors = ReadBack(Export([&](TableWriter& w) { TableExport::ModelVectors(model, w); }, delimiter),
                                      delimiter, names);
        EXPECT_EQ(names, (std::vector<std::string>{"a; \"first\"", "b", "y"}));
        ASSERT_EQ(vectors.size(), 9u);
        // ReadBack counts from 0 and getValue from 1, hence the + 1 on both indexes. The
        // comparison is exact: a value shortened too far in the text would fail.
        for (int r = 0; r < 9; ++r)
            for (int v = 0; v < 3; ++v)
                EXPECT_EQ(vectors[static_cast<std::size_t>(r)][static_cast<std::size_t>(v)], model.getValue(r + 1, v + 1));

        const auto predictions = ReadBack(
            Export([&](TableWriter& w) { TableExport::Predictions(document.GetPredictBase(), true, w); }, delimiter),
            delimiter, names);
        EXPECT_EQ(names, (std::vector<std::string>{"a; \"first\"", "b", "y", "FE:y", "VE:y"}));
        ASSERT_EQ(predictions.size(), 2u);
        for (int r = 0; r < 2; ++r) {
            const PredictVector& row = document.GetPredictBase().row(r);
            // A row of predictions holds the three variables and then the two errors of the
            // output. There is one output, y, so index 0 is the one error of each kind.
            const std::vector<float> expected = {row[0], row[1], row[2], row.filtrationErrors()[0],
                                                 row.verificationErrors()[0]};
            EXPECT_EQ(predictions[static_cast<std::size_t>(r)], expected);
        }

        std::vector<std::vector<float>> errors;
        const std::string text = Export([&](TableWriter& w) { EXPECT_TRUE(TableExport::ErrorDistribution(model, w)); },
                                        delimiter);
        errors = ReadBack(text, delimiter, names);
        EXPECT_EQ(names, (std::vector<std::string>{"a; \"first\"", "b", "y", "F:y", "V:y", "FE:y", "VE:y"}));
        ASSERT_EQ(errors.size(), 9u);
        // Here r follows getValue and counts from 1; the exported rows are reached with r - 1.
        for (int r = 1; r <= 9; ++r) {
            const float value = model.getValue(r, 3);
            // The error models have a column per output and not per variable: y is column 3 of the
            // model but column 1 here.
            const float f = model.filtrationErrorModel().getValue(r, 1);
            const float e = model.verificationErrorModel().getValue(r, 1);
            // F:y and V:y are the value plus its error, FE:y and VE:y the errors themselves. With
            // a value of 2 and f of 0.25 the row would hold 2.25 under F:y and 0.25 under FE:y.
            // The sums are formed in float here, so the match must be exact.
            EXPECT_EQ(errors[static_cast<std::size_t>(r - 1)],
                      (std::vector<float>{model.getValue(r, 1), model.getValue(r, 2), value, value + f, value + e, f, e}));
        }
    }
    // Without an estimation there is no error table.
    std::ostringstream nothing;
    TableWriter writer(nothing);
    // The const reference model refers to the document's own model, so it sees this change without
    // being fetched again.
    document.GetModel().setLocalErrorSwitch(0);
    EXPECT_FALSE(TableExport::ErrorDistribution(model, writer));
    // Not even the line of names may be written when the export reports false.
    EXPECT_EQ(nothing.str(), "");
}

TEST(TableWriterTest, ValuesAreTheShortestTextThatReadsBackWithAPoint)
{
    // The texts are the shortest that give the same float, not the digits of the source. 16777217
    // has no float of its own and is stored as 16777216, and 0.1f + 0.2f lands on the float
    // nearest to 0.3. The last two are the largest float and the smallest normal one.
    const std::pair<float, const char*> cases[] = {
        {3.0f, "3"}, {0.15f, "0.15"}, {-1.5e7f, "-1.5e+07"}, {1e-5f, "1e-05"}, {0.1f + 0.2f, "0.3"},
        {16777217.0f, "16777216"}, {3.4028235e38f, "3.4028235e+38"}, {1.17549435e-38f, "1.1754944e-38"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(TableWriter::FormatValue(value), text);
        float back = 0;
        // Reads with the parser from CsvReader, so that writer and reader are held to the same
        // number format.
        ASSERT_TRUE(CsvReader::readValue(text, back));
        EXPECT_EQ(back, value) << text;
    }
    std::ostringstream out;
    TableWriter writer(out, ';');
    writer.text("plain");
    // A leading blank forces quotes, since the plain-table reader drops blanks around unquoted
    // fields. The next text needs them because it contains the delimiter.
    writer.text(" padded");
    writer.text("a;b");
    // A missing value becomes an empty field, which shows as two semicolons in a row; the reader
    // turns such a field back into M.
    writer.value(M);
    writer.value(2.5f);
    writer.endLine();
    writer.finish();
    EXPECT_EQ(out.str(), "plain;\" padded\";\"a;b\";;2.5\n");
}

}  // namespace
