// orvex-cli run end to end, as a script runs it: its output is compared with what the document
// computes for the same request in the test, its JSON is read back, and every exit code is provoked.
#include "ChildProcess.h"
#include "MiniJson.h"
#include "ScriptedUserServices.h"
#include "TempDir.h"

#include "document/CsvWriter.h"
#include "document/ORVNDoc.h"
#include "document/TableWriter.h"
#include "document/WriteErrorReport.h"

#include "engine/MissingValue.h"

#include "TDocManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

std::string Example(const std::string& name)
{
    return std::string(ORVEX_EXAMPLES) + "/" + name;
}

// The program runs in the current folder; tests that pass bare file names call RunProcess with
// their temporary folder instead. `input` reaches the program as its standard input, which predict
// reads when CASES is "-".
ProcessResult Cli(const std::vector<std::string>& arguments, const std::string& input = "")
{
    return RunProcess(ORVEX_CLI, arguments, ".", input);
}

// Binary mode keeps CR LF as it stands, so comparisons are byte for byte. A file that cannot be
// opened reads as an empty string, which is why the tests that compare files also check the run or
// the save that wrote them.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// GoogleTest's fatal assertions work only in functions without a result, so this one records
// failures and returns what it has. The result is empty when the output did not parse: callers
// must ASSERT_TRUE it before they dereference it.
std::optional<Json> ParsedJson(const ProcessResult& run)
{
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::optional<Json> json = JsonParser::parse(run.out);
    EXPECT_TRUE(json) << "not JSON:\n" << run.out;
    return json;
}

// The number of members together with the lookups makes the set exact: a key that was added to the
// output fails here just as a missing one does. The ASSERT leaves this function alone, and the
// calling test goes on.
void ExpectKeys(const Json& object, std::initializer_list<const char*> keys)
{
    ASSERT_EQ(object.kind, Json::Object);
    EXPECT_EQ(object.members.size(), keys.size());
    for (const char* key : keys)
        EXPECT_TRUE(object.has(key)) << key;
}

// A document opened as the tool opens one: a CSV model starts with the dynamic method and 0.15.
// Any message it shows fails the test.
class Document {
public:
    // A constructor cannot hold a fatal assertion either, so a model that does not open is
    // reported here and the test still continues. The load error is checked apart from the result
    // of Open, so that both have to report success.
    explicit Document(const std::string& path)
    {
        EXPECT_TRUE(Doc->Open(path));
        EXPECT_EQ(Doc->GetModel().loadError(), 0);
    }
    ORVNDoc& operator*() { return *Doc; }
    ORVNDoc* operator->() { return Doc.get(); }

private:
    // The order of these three members matters: Manager is built on Services and Doc on Manager,
    // and destruction runs the other way round, so the document goes first while the two it was
    // given still exist.
    ScriptedUserServices Services{[](const std::string& failure) { ADD_FAILURE() << failure; }};
    TDocManager Manager{Services};
    std::unique_ptr<ORVNDoc> Doc = std::make_unique<ORVNDoc>(Manager, EcaModel::Dynamic, 0.15);
};

// The prediction table that orvex-cli should print for the document's prediction set: names, values
// as the shortest text of the float, FE and VE columns for every output when the estimation is on.
std::string PredictionTable(ORVNDoc& document)
{
    const EcaModel& model = document.GetModel();
    const std::vector<int> outputs = model.indexList(Parameter::Output);
    // A missing value becomes an empty field, not a word such as N/A.
    const auto cell = [](float value) { return isMissing(value) ? std::string() : TableWriter::FormatValue(value); };
    // A stream: g++ 12 warns falsely about "literal" + std::string at -O2.
    std::ostringstream table;
    for (int v = 0; v < model.variableCount(); ++v)
        table << (v > 0 ? "," : "") << model.variable(v).name;
    if (document.IsErrorEstimationOn())
        for (int output : outputs)
            table << ",FE:" << model.variable(output).name << ",VE:" << model.variable(output).name;
    table << "\n";
    // One line for each prediction vector, with the variables in the model's order, inputs and
    // outputs alike.
    for (const PredictVector* row : document.GetPredictBase().vectors()) {
        for (int v = 0; v < model.variableCount(); ++v)
            table << (v > 0 ? "," : "") << cell((*row)[v]);
        // The errors are indexed by the position among the outputs, not by the variable's index:
        // with outputs at variables 2 and 5, the errors of variable 5 are at position 1. The
        // columns follow the same order as the FE and VE names in the header.
        if (document.IsErrorEstimationOn())
            for (std::size_t l = 0; l < outputs.size(); ++l)
                table << "," << cell(row->filtrationErrors()[static_cast<int>(l)]) << ","
                      << cell(row->verificationErrors()[static_cast<int>(l)]);
        table << "\n";
    }
    return table.str();
}

// A row states one request twice: `options` for the command line and the optional fields for the
// document. The two must say the same, or the comparison fails for a reason that lies in the table
// and not in the program. A field left empty keeps the setting that the model was opened with.
struct PredictCase {
    const char* name;
    std::string model, cases;
    std::vector<std::string> options;
    // The same request for the document (models in these cases are not normalized yet, or carry
    // no overrides).
    std::optional<int> method = std::nullopt;
    std::optional<double> penalty = std::nullopt;
    std::optional<int> normalization = std::nullopt;
    // When set, the test also calls EstimateErrors; when empty, it leaves the estimation alone.
    std::optional<int> localErrors = std::nullopt;
};

// The document goes through the steps that the command has to take: settings, normalization, error
// estimation if asked for, cases, prediction. Its table must then equal the standard output
// character for character, and its saved prediction file the one written with --format prd.
TEST(CliPredict, PredictionsAreTheDocumentsWithTheirLocalErrors)
{
    const PredictCase cases[] = {
        {"exclusive or, static method, regular normalization", Example("xor.csv"), Example("xor-new.PRD"),
         {"--penalty", "0.3", "--method", "static", "--normalization", "regular"},
         EcaModel::Static, 0.3, Model::Regular},
        {"Friedman model file with signed local errors", Example("friedman.orv"), Example("friedman-new.PRD"),
         {"--local-error", "signed"}, std::nullopt, std::nullopt, std::nullopt, EcaModel::Signed},
        {"Friedman CSV, nearest neighbour, unsigned local errors", Example("friedman.csv"),
         Example("friedman-new.PRD"), {"--local-error", "unsigned", "--method", "nearest", "--penalty", "0.7"},
         EcaModel::NearestNeighbour, 0.7, std::nullopt, EcaModel::Unsigned},
    };
    for (const PredictCase& c : cases) {
        SCOPED_TRACE(c.name);
        Document document(c.model);
        EcaModel& model = document->GetModel();
        if (c.method)
            model.setPenaltyMethod(*c.method);
        if (c.penalty)
            model.setPenaltyCoefficient(*c.penalty);
        if (c.normalization)
            model.setNormalizationMethod(*c.normalization);
        // The settings come first because normalization applies the method chosen above. The
        // Friedman model file is normalized already, and the call has to return 0 for it too.
        ASSERT_EQ(document->Normalize(nullptr), 0);
        if (c.localErrors) {
            // The sign mode is set before the estimation, which is done under that mode, and the
            // estimation before the prediction, whose rows carry the local errors.
            model.setLocalErrorSignMode(*c.localErrors);
            ASSERT_EQ(document->EstimateErrors(nullptr), 0);
        }
        ASSERT_TRUE(document->OpenPrediction(nullptr, c.cases));
        ASSERT_EQ(document->Predict(nullptr), 0);

        std::vector<std::string> arguments = {"predict", c.model, c.cases};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const ProcessResult run = Cli(arguments);
        EXPECT_EQ(run.exitCode, 0);
        // Standard error has to stay empty, so a warning fails the test even if the table is
        // right.
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, PredictionTable(*document));

        // The prediction file holds what the program saves for the same set.
        TempDir folder;
        const std::string written = (folder.path() / "out.PRD").string();
        const std::string expected = (folder.path() / "expected.PRD").string();
        // The same arguments are used again with a format and a target added, so the second run
        // repeats the request and differs just in where and how the result is written.
        arguments.insert(arguments.end(), {"--format", "prd", "-o", written});
        EXPECT_EQ(Cli(arguments).exitCode, 0);
        ASSERT_TRUE(document->SavePrediction(nullptr, expected));
        EXPECT_EQ(ReadFile(written), ReadFile(expected));
    }
}

// Four outputs are compared with those of the plain Friedman model file: the stored estimation as
// it is, a changed penalty, and the estimation switched off, with a check in between that the
// changed penalty really made a difference.
TEST(CliPredict, StoredErrorEstimationServesUntilAChangedSettingMakesItStale)
{
    // The Friedman model with its error estimation switched on: normalizing computes and stores it.
    TempDir folder;
    std::string text = ReadFile(Example("friedman.csv"));
    // The first line is replaced up to its CR LF, which stays. The 300 and 11 in the new line are
    // the vectors and variables that follow and must fit the example. The example must also keep
    // its CR LF: without one, find returns npos and the replacement would swallow the whole text.
    text.replace(0, text.find("\r\n"), "0.15,0,1,300,11,0");
    const std::string estimated = (folder.path() / "estimated.orv").string();
    ASSERT_EQ(Cli({"normalize", folder.write("estimated.csv", text), "-o", estimated}).exitCode, 0);

    const std::string cases = Example("friedman-new.PRD");
    // No --local-error is given here, so the FE and VE columns can come only from the estimation
    // that the model file brings along. They must equal those computed afresh with signed errors.
    const ProcessResult stored = Cli({"predict", estimated, cases});
    EXPECT_EQ(stored.out, Cli({"predict", Example("friedman.orv"), cases, "--local-error", "signed"}).out);
    // Without this check the comparison above would also pass if both outputs lacked the error
    // columns.
    EXPECT_NE(stored.out.find(",FE:y,VE:y\n"), std::string::npos);
    // The stored estimation belongs to the old penalty. With 0.19 the errors must be those of a
    // fresh estimation at 0.19, not the stored ones beside new predictions.
    const ProcessResult changed = Cli({"predict", estimated, cases, "--penalty", "0.19"});
    EXPECT_EQ(changed.out,
              Cli({"predict", Example("friedman.orv"), cases, "--penalty", "0.19", "--local-error", "signed"}).out);
    // Shows that the penalty changes this output at all; otherwise the comparison above would
    // prove nothing about stale errors.
    EXPECT_NE(changed.out, stored.out);
    // Switching the estimation off must drop its columns and leave the predictions as the model
    // without an estimation gives them.
    EXPECT_EQ(Cli({"predict", estimated, cases, "--local-error", "off"}).out,
              Cli({"predict", Example("friedman.orv"), cases}).out);
}

// The first half gives the same two cases as a prediction file, as a table file and as a table on
// standard input, and expects one output. The second half provokes a refusal for each kind of bad
// header or field.
TEST(CliPredict, TableColumnsAreMatchedByNameAndUnknownOnesRefused)
{
    TempDir folder;
    const std::string model = folder.write("model.csv", "0.5,0,0,5,4,0\n"
                                                        "a,b,c,y\n"
                                                        "I ,I ,I ,O \n"
                                                        "0,0,0,0\n1,0,0,1\n0,1,0,2\n0,0,1,3\n1,1,1,6\n");
    // Columns in another order, b absent, a value for the output that the prediction replaces.
    const std::string table = "c,y,a\r\n0.5,99,0.2\r\n,,1\r\n\r\n";
    const std::string sameCases = folder.write("cases.PRD", "2,4\n0.2,,0.5,\n1,,,\n");
    const ProcessResult byPredictionFile = Cli({"predict", model, sameCases, "--method", "static"});
    ASSERT_EQ(byPredictionFile.exitCode, 0) << byPredictionFile.err;
    EXPECT_EQ(Cli({"predict", model, folder.write("cases.csv", table), "--method", "static"}).out, byPredictionFile.out);
    // This run also puts the option before the positional arguments, whose order must not suffer
    // from it.
    EXPECT_EQ(Cli({"predict", "--method", "static", model, "-"}, table).out, byPredictionFile.out);

    const std::pair<std::string, std::string> refused[] = {
        {"a,zz\n1,2\n", "unknown column \"zz\": the model has no variable of that name (its variables: a, b, c, y)"},
        {"a,a\n1,2\n", "the column \"a\" is given twice"},
        {"a,,b\n1,2,3\n", "column 2 has no name"},
        {"a,b\n1\n", "Line 2: the line has 1 field, but line 1 has 2."},
        {"a,b\n1,x\n", "Line 2, column 2 (\"b\"): \"x\" is not a number; a category is given by its number."},
        {"\n1,2\n", "the first line must hold the names of variables"},
    };
    for (const auto& [text, message] : refused) {
        const ProcessResult run = Cli({"predict", model, "-"}, text);
        EXPECT_EQ(run.exitCode, 2) << text;
        EXPECT_NE(run.err.find("standard input: " + message), std::string::npos) << run.err;
        // A refused table must leave standard output empty, so that a script does not take half a
        // result for a whole one.
        EXPECT_EQ(run.out, "") << text;
    }
}

// Every accepted table is compared with a prediction file of the same cases, so the test needs no
// expected numbers of its own. The refused ones are checked by exit code and message.
TEST(CliPredict, CasesTablesAreReadAsPlainTablesAre)
{
    TempDir folder;
    const std::string model = folder.write("model.csv", "0.5,0,0,5,4,0\n"
                                                        "a,b,c,y\n"
                                                        "I ,I ,I ,O \n"
                                                        "0,0,0,0\n1,0,0,1\n0,1,0,2\n0,0,1,3\n1,1,1,6\n");
    const std::string twoCases = folder.write("two.PRD", "2,4\n0.2,,0.5,\n1,,,\n");
    // Most rows hold the two cases of two.PRD in another spelling; the last two have files of
    // their own. In the last one the line ,NA has a delimiter but no value and still counts as a
    // case, written ,,, in the prediction file, so the prediction must have three rows.
    const struct {
        const char* name;
        std::string table;
        std::vector<std::string> options;
        std::string sameCases;  // the prediction file of the same cases
    } tables[] = {
        {"German spreadsheet: semicolons, decimal commas, CR LF", "c;y;a\r\n0,5;99;0,2\r\n;;1\r\n", {}, twoCases},
        {"the same with --delimiter and --decimal-comma", "c;y;a\r\n0,5;99;0,2\r\n;;1\r\n",
         {"--delimiter", "semicolon", "--decimal-comma"}, twoCases},
        {"tabs and missing-value spellings", "c\ty\ta\n0.5\tNA\t0.2\n-\t?\t1\n", {}, twoCases},
        {"quotes and a byte-order mark", "\xEF\xBB\xBF\"c\",\"y\",\"a\"\n\"0.5\",\"\",0.2\nN/A,NaN,\"1\"\n", {}, twoCases},
        {"one column", "a\n0.2\n1\n", {}, folder.write("one.PRD", "2,4\n0.2,,,\n1,,,\n")},
        {"a line without any value is a case all missing", "a,c\n0.2,\n,NA\n1,\n", {},
         folder.write("three.PRD", "3,4\n0.2,,,\n,,,\n1,,,\n")},
    };
    for (const auto& c : tables) {
        SCOPED_TRACE(c.name);
        // The reference is computed for each row, since the rows do not share one prediction file.
        // It must succeed first, or two failing runs with empty output would look equal.
        const ProcessResult expected = Cli({"predict", model, c.sameCases, "--method", "static"});
        ASSERT_EQ(expected.exitCode, 0) << expected.err;
        std::vector<std::string> arguments = {"predict", model, folder.write("cases.csv", c.table), "--method", "static"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const ProcessResult run = Cli(arguments);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, expected.out);
    }

    // Exit code 2 stands for contents that cannot be read as cases, 1 for options that do not fit
    // the files. In the first row the delimiter is found to be the semicolon, so 0,5 is one number
    // and the fault lies in column 2.
    const struct {
        std::string table;
        std::vector<std::string> options;
        int exitCode;
        std::string message;
    } refused[] = {
        // Text would be numbered as categories of its own, which need not be the model's.
        {"a;c\n0,5;rot\n", {}, 2, "cases.csv: Line 2, column 2 (\"c\"): \"rot\" is not a number; a category is given by its number."},
        {"a,\"c\"\n1,\"2\"\n3,\"x, y\"\n", {}, 2, "cases.csv: Line 3, column 2 (\"c\"): \"x, y\" is not a number"},
        {"a,b\n1,\"2\n", {}, 2, "cases.csv: Line 2, column 2: the quote that opens this field is never closed."},
        // The column options are the MODEL table's, and this MODEL is in the program's form.
        {"a\n1\n", {"--outputs", "a"}, 1, "apply to plain tables, and " + model + " is a model"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.table);
        // The refused tables are written as cases.csv because the expected messages begin with
        // that name.
        std::vector<std::string> arguments = {"predict", model, folder.write("cases.csv", c.table)};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const ProcessResult run = Cli(arguments);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
    // With a prediction file for CASES and a MODEL in the program's form, no table takes them.
    const ProcessResult noTable = Cli({"predict", model, twoCases, "--delimiter", "tab"});
    EXPECT_EQ(noTable.exitCode, 1);
    EXPECT_NE(noTable.err.find("apply to plain tables"), std::string::npos) << noTable.err;
}

// The numbers are compared exactly, without a tolerance, so the JSON has to carry enough digits to
// read back as the same double. ExpectKeys fixes the names of the members, on which scripts
// depend.
TEST(CliJson, OutputParsesAndAgreesWithTheDocument)
{
    for (const char* name : {"xor.csv", "friedman.orv", "expansion.csv"}) {
        SCOPED_TRACE(name);
        Document document(Example(name));
        const std::optional<Json> info = ParsedJson(Cli({"info", Example(name), "--json"}));
        ASSERT_TRUE(info);
        ExpectKeys(*info, {"model_vectors", "prediction_vectors", "normalized", "normalization", "penalty", "method",
                           "local_errors", "sign_mode", "variables"});
        EXPECT_EQ((*info)["model_vectors"].number, document->GetModel().vectorCount());
        // The document calls a normalized model locked, so the two flags must agree.
        EXPECT_EQ((*info)["normalized"].boolean, document->IsLocked());
        EXPECT_EQ((*info)["penalty"].number, document->GetModel().penaltyCoefficient());
        // The sizes are asserted before the loop, because the JSON's index is used for the
        // document's variables as well.
        ASSERT_EQ((*info)["variables"].items.size(), static_cast<std::size_t>(document->GetModel().variableCount()));
        for (std::size_t v = 0; v < (*info)["variables"].items.size(); ++v) {
            const Json& variable = (*info)["variables"][v];
            ExpectKeys(variable, {"name", "status", "discrete", "min", "max", "offset", "scale"});
            const Parameter& parameter = document->GetModel().variable(static_cast<int>(v));
            EXPECT_EQ(variable["name"].text, parameter.name);
            EXPECT_EQ(variable["discrete"].boolean, parameter.isDiscrete());
            // The scale is compared as a float. Text such as 0.1 reads back as the double 0.1,
            // which differs from the float 0.1 widened to a double; casting it back makes the two
            // equal.
            EXPECT_EQ(static_cast<float>(variable["scale"].number), parameter.scale);
        }
    }

    // Names from old files may be in a Western code page; the JSON stays valid UTF-8.
    TempDir folder;
    // The literal is split after \xb0 because a hex escape takes every hex digit that follows, and
    // the C would become part of it. In the JSON this one byte must come out as the two bytes C2
    // B0, and the quotes in the second name must be escaped to survive the parser.
    const std::string named = folder.write("named.csv", "0.15,0,0,3,2,0\nT\xb0" "C,say \"hi\"\nI ,O \n1,2\n2,3\n3,5\n");
    const std::optional<Json> names = ParsedJson(Cli({"info", named, "--json"}));
    ASSERT_TRUE(names);
    EXPECT_EQ((*names)["variables"][0]["name"].text, "T\xc2\xb0" "C");
    EXPECT_EQ((*names)["variables"][1]["name"].text, "say \"hi\"");

    Document estimated(Example("friedman.orv"));
    // No Normalize is needed before this, since the model file is normalized already.
    ASSERT_EQ(estimated->EstimateErrors(nullptr), 0);
    const std::optional<Json> errors = ParsedJson(Cli({"errors", Example("friedman.orv"), "--json"}));
    ASSERT_TRUE(errors);
    ExpectKeys(*errors, {"penalty", "method", "result", "filtration_rms", "verification_rms", "outputs"});
    EXPECT_EQ((*errors)["result"].number, 0);
    EXPECT_EQ((*errors)["method"].text, "dynamic");
    EXPECT_EQ((*errors)["filtration_rms"].number, estimated->GetModel().filtrationErrorModel().totalRms());
    EXPECT_EQ((*errors)["verification_rms"].number, estimated->GetModel().verificationErrorModel().totalRms());
    ASSERT_EQ((*errors)["outputs"].items.size(), 1u);
    ExpectKeys((*errors)["outputs"][0], {"name", "filtration_rms", "verification_rms"});
    // The model has a single output: it is item 0 in the JSON, while outputRms is asked for it
    // with 1.
    EXPECT_EQ((*errors)["outputs"][0]["verification_rms"].number,
              estimated->GetModel().verificationErrorModel().outputRms(1));

    // Half the model vectors drawn with seed 7: the engine's own search with the same generator.
    Document searched(Example("friedman.orv"));
    PenaltySearchReport report;
    // The C++ standard fixes the sequence of mt19937 for a given seed, so a generator seeded with
    // 7 here and one seeded with 7 in the program draw alike.
    std::mt19937 generator(7);
    double penalty = 0;
    // The command below gives just the percentage and the seed, so the three numbers before the 50
    // have to be those the program uses when no bounds or precision are given. Changing its
    // defaults means changing them here. The code is kept to be compared with the JSON's result.
    const int code = searched->GetModel().OptimizePenalty(0.01, 5, 0.01, 50, penalty, generator, &report);
    const std::vector<std::string> search = {"optimize", Example("friedman.orv"), "--percent", "50", "--seed", "7"};
    std::vector<std::string> searchJson = search;
    searchJson.push_back("--json");
    const std::optional<Json> optimize = ParsedJson(Cli(searchJson));
    ASSERT_TRUE(optimize);
    ExpectKeys(*optimize, {"seed", "result", "penalty", "evaluations", "iterations", "evaluated"});
    EXPECT_EQ((*optimize)["seed"].number, 7);
    EXPECT_EQ((*optimize)["result"].number, code);
    EXPECT_EQ((*optimize)["penalty"].number, penalty);
    // Both the stated number of evaluations and the length of the list must match the report
    // before the loop walks through the two side by side.
    ASSERT_EQ((*optimize)["evaluations"].number, static_cast<double>(report.evaluations.size()));
    ASSERT_EQ((*optimize)["evaluated"].items.size(), report.evaluations.size());
    for (std::size_t e = 0; e < report.evaluations.size(); ++e) {
        const Json& evaluated = (*optimize)["evaluated"][e];
        ExpectKeys(evaluated, {"penalty", "rms", "not_computed"});
        EXPECT_EQ(evaluated["penalty"].number, report.evaluations[e].coefficient);
        EXPECT_EQ(evaluated["rms"].number, report.evaluations[e].rms);
    }
    const Json& iterations = (*optimize)["iterations"];
    ASSERT_EQ(iterations.items.size(), static_cast<std::size_t>(report.iteration));
    ExpectKeys(iterations[0], {"iteration", "lower", "upper", "result"});
    // The first iteration starts from the lower bound of the search, and the last one ends with
    // the penalty that the whole search returns.
    EXPECT_EQ(iterations[0]["lower"].number, 0.01);
    EXPECT_EQ(iterations.items.back()["result"].number, penalty);

    // The seed repeats a run; the text names it first.
    const ProcessResult text = Cli(search);
    EXPECT_EQ(text.exitCode, 0);
    // rfind with position 0 looks at the very start only, so this asks whether the text begins
    // with the seed.
    EXPECT_EQ(text.out.rfind("seed 7\n", 0), 0u) << text.out;
    EXPECT_EQ(Cli(search).out, text.out);
}

// The expected text is written by WriteErrorReport for a document with the same method and
// penalty. Three runs cover the three report kinds and the three words of --contents, one pair in
// each run.
TEST(CliErrors, ReportIsTheDocumentsWithoutTheClipboardsZeroByte)
{
    Document document(Example("expansion.csv"));
    document->GetModel().setPenaltyMethod(EcaModel::Static);
    document->GetModel().setPenaltyCoefficient(0.02);
    ASSERT_EQ(document->Normalize(nullptr), 0);
    ASSERT_EQ(document->EstimateErrors(nullptr), 0);
    // The flags stand in the order verification, filtration, as WriteErrorReport takes them: the
    // word filtration goes with false, true.
    for (const auto& [kind, contents, verification, filtration] :
         {std::tuple{1, "both", true, true}, std::tuple{2, "filtration", false, true}, std::tuple{3, "verification", true, false}}) {
        std::ostringstream expected;
        ASSERT_TRUE(WriteErrorReport(document->GetModel(), expected, 0, verification, filtration, kind));
        std::string text = expected.str();
        // Removes the zero byte that ends the report for the clipboard; the program must print the
        // text without it.
        text.pop_back();
        const ProcessResult run = Cli({"errors", Example("expansion.csv"), "--method", "static", "--penalty", "0.02",
                                       "--report", std::to_string(kind), "--output", "dL", "--contents", contents});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, text) << kind;
    }
}

// Guards the example files as well as the program: when the way a model is written changes, the
// examples have to be written anew, since they are compared byte for byte.
TEST(CliFiles, ExampleFilesAreWhatTheToolWrites)
{
    TempDir folder;
    const std::string csv = (folder.path() / "friedman.csv").string();
    const std::string orv = (folder.path() / "friedman.orv").string();
    // The example CSV is in the program's own form, and the example model file is its normalized form.
    ASSERT_EQ(Cli({"convert", Example("friedman.csv"), csv}).exitCode, 0);
    EXPECT_EQ(ReadFile(csv), ReadFile(Example("friedman.csv")));
    ASSERT_EQ(Cli({"normalize", Example("friedman.csv"), "-o", orv}).exitCode, 0);
    EXPECT_EQ(ReadFile(orv), ReadFile(Example("friedman.orv")));

    // A normalized model is written as CSV in the user's units.
    Document document(Example("friedman.orv"));
    const std::string expected = (folder.path() / "expected.csv").string();
    ASSERT_TRUE(document->WriteFile(expected, ORVNDoc::CsvKind));
    // The path from the first conversion is written again here. The source is normalized this
    // time, so convert has to turn the values back into the user's units before it writes them.
    ASSERT_EQ(Cli({"convert", Example("friedman.orv"), csv}).exitCode, 0);
    EXPECT_EQ(ReadFile(csv), ReadFile(expected));
}

// One run and its outcome, shared by the tests of exit codes and of bad tables. The message is
// looked for anywhere in standard error, so an empty one would match whatever was written.
struct ExitCase {
    std::vector<std::string> arguments;
    int exitCode;
    std::string message;  // a part of standard error
};

// The engine splits the work among threads, but every result is computed the same way whatever their
// number: the output does not change by a character.
TEST(CliThreads, AnyNumberOfThreadsGivesTheSameOutput)
{
    // The optimize command needs its fixed seed: with 60 percent the vectors are drawn at random,
    // and runs with different draws could not be compared.
    const std::vector<std::vector<std::string>> commands = {
        {"predict", Example("friedman.orv"), Example("friedman-new.PRD"), "--local-error", "unsigned"},
        {"errors", Example("friedman.orv"), "--json"},
        {"optimize", Example("friedman.orv"), "--json", "--seed", "5", "--percent", "60"},
    };
    for (const std::vector<std::string>& command : commands) {
        // Filled by the run with one thread, which the runs with 2 and 5 threads are then compared
        // with.
        std::string first;
        for (const char* threads : {"1", "2", "5"}) {
            std::vector<std::string> arguments = command;
            arguments.insert(arguments.end(), {"--threads", threads, "--quiet"});
            const ProcessResult run = Cli(arguments);
            ASSERT_EQ(run.exitCode, 0) << command[0] << " " << threads << ": " << run.err;
            if (first.empty())
                first = run.out;
            EXPECT_EQ(run.out, first) << command[0] << " with " << threads << " threads";
        }
    }
}

// Code 1 is for a command line that asks for something impossible, 2 for a file that cannot be
// read, written or matched to the model, 3 for a computation that fails. A result with some cells
// not computed is still a success, with code 0 and a warning.
TEST(CliExitCodes, EveryCodeWithItsMessage)
{
    TempDir folder;
    // The underscore is needed because xor is an operator's name in C++ and cannot name a
    // variable.
    const std::string xor_ = Example("xor.csv");
    const std::string cases = Example("xor-new.PRD");
    // These files fail at different stages. The first has 1.5x where a number belongs and is
    // refused on loading, with code 2. The next two load, but X is 1 in every line of one and the
    // other has two inputs and no output, so their computations end with code 3.
    const std::string damaged = folder.write("damaged.csv", "0.15,0,0,3,2,0\nX,Y\nI ,O \n1,2\n1.5x,3\n3,4\n");
    const std::string constant = folder.write("constant.csv", "0.15,0,0,3,2,0\nX,Y\nI ,O \n1,2\n1,3\n1,4\n");
    const std::string noOutput = folder.write("no-output.csv", "0.15,0,0,3,2,0\nX,Y\nI ,I \n1,2\n2,3\n3,5\n");
    const std::string otherModel = folder.write("other.PRD", "1,2\n1,2\n");
    const ExitCase cases_[] = {
        {{}, 1, "Usage: orvex-cli COMMAND"},
        {{"frob"}, 1, "unknown command 'frob'"},
        {{"predict", xor_}, 1, "missing CASES"},
        {{"predict", xor_, cases, "--bogus"}, 1, "unknown option --bogus"},
        {{"predict", xor_, cases, "--penalty", "abc"}, 1, "--penalty must be a number from 1e-05 to 10000, not 'abc'"},
        {{"predict", xor_, cases, "--method", "fast"}, 1, "--method must be static, dynamic or nearest, not 'fast'"},
        {{"predict", xor_, cases, "--format", "prd"}, 1, "name it with -o OUT"},
        {{"optimize", xor_, "--low", "0"}, 1, "--low must be a number from 1e-05 to 1000, not '0'"},
        {{"optimize", xor_, "--hi", "1001"}, 1, "--hi must be a number from 1e-05 to 1000"},
        {{"optimize", xor_, "--low", "3", "--hi", "2"}, 1, "the lower search bound (--low 3) must be below the upper one (--hi 2)"},
        {{"optimize", xor_, "--precision", "0"}, 1, "--precision must be a number from 1e-06 to 1"},
        {{"optimize", xor_, "--percent", "101"}, 1, "--percent must be a whole number from 1 to 100, not '101'"},
        {{"optimize", xor_, "--seed", "-1"}, 1, "--seed must be a whole number from 0 to 4294967295"},
        {{"optimize", xor_, "--low", "1", "--low", "2"}, 1, "--low is given twice"},
        {{"errors", xor_, "--threads", "0"}, 1, "--threads must be a whole number from 1 to 1024, not '0'"},
        {{"errors", xor_, "--output", "A xor B"}, 1, "--output belongs to --report"},
        {{"errors", xor_, "--report", "2", "--output", "A"}, 1, "no output variable of that name (its outputs: A xor B)"},
        {{"normalize", xor_, "-o", "out.csv"}, 1, "Data can be saved in CSV format only when model vectors are not normalized!"},
        {{"convert", xor_, "out.txt"}, 1, "must end in .orv or .csv"},
        {{"info", "missing.orv"}, 2, "ERROR: Unable to open the file\nmissing.orv"},
        {{"info", damaged}, 2, "ERROR: An error occurred during loading process!\nInput file structure is probably corrupted!"},
        {{"predict", xor_, otherModel}, 2, "WARNING: The specified file is not compatible."},
        {{"convert", xor_, "/nonexistent/out.orv"}, 2, "ERROR: The file could not be written:\n/nonexistent/out.orv"},
        {{"predict", constant, cases}, 3, "ERROR: All cells in one column are the same!"},
        {{"errors", noOutput}, 3, "ERROR: Can not calculate error estimation!"},
        {{"optimize", noOutput}, 3, "ERROR: Can not calculate error estimation!"},
        {{"optimize", xor_, "--low", "0.1", "--hi", "2"}, 3, "ERROR: The optimum has not been found!\nSpecify larger upper bound"},
        // Result 3, some results N/A: a warning, and success.
        {{"predict", xor_, cases, "--method", "static", "--penalty", "0.00001"}, 0,
         "WARNING: Some predictions were not computed (N/A cells)!\nSpecified penalty coefficient is too small."},
        {{"errors", xor_, "--method", "static", "--penalty", "0.00001"}, 0,
         "WARNING: Some error estimations were not computed (N/A cells)!"},
    };
    for (const ExitCase& c : cases_) {
        // The runs start in the temporary folder, so bare names such as missing.orv and out.csv
        // are looked for there and cannot meet a file of the folder that the tests were started
        // in.
        const ProcessResult run = RunProcess(ORVEX_CLI, c.arguments, folder.path().string());
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << "expected: " << c.message << "\nwritten: " << run.err;
    }
    for (const char* command : {"info", "normalize", "predict", "errors", "optimize", "convert"}) {
        // A request for help wins over an unknown option before it: the usage goes to standard
        // output and the code is 0, not 1.
        const ProcessResult run = Cli({command, "--bogus", "--help"});
        EXPECT_EQ(run.exitCode, 0) << command;
        EXPECT_EQ(run.out.rfind(std::string("Usage: orvex-cli ") + command, 0), 0u) << run.out;
    }
}

}  // namespace

namespace {

// The same data as the program's own CSV form and as plain tables from elsewhere.
constexpr const char* OwnForm = "0.15,0,0,6,4,0\r\nx1,x2,kind,y\r\nI ,I ,ID,O \r\n"
                                "1,2.5,1,3\r\n2,1,2,4.25\r\n3,3,1,5\r\n4,2,3,7\r\n5,5,2,9\r\n"
                                "6,4,1,11\r\n";
// The categories are words here and get their numbers in the order of first appearance: red, blue,
// red, green, blue, red becomes 1, 2, 1, 3, 2, 1, the `kind` column of OwnForm. Moving lines about
// would change the numbers and break the comparison.
constexpr const char* PandasTable = ",x1,x2,kind,y\n0,1.0,2.5,red,3.0\n1,2.0,1.0,blue,4.25\n2,3.0,3.0,red,5.0\n"
                                    "3,4.0,2.0,green,7.0\n4,5.0,5.0,blue,9.0\n5,6.0,4.0,red,11.0\n";
// The German words first appear in the same order as the English ones and so get the same numbers.
// The x after the byte-order mark is no hex digit and ends the escape by itself; a name that began
// with a letter from a to f would need a split literal.
constexpr const char* GermanTable = "\xEF\xBB\xBFx1;x2;kind;y\r\n1;2,5;rot;3\r\n2;1;blau;4,25\r\n3;3;rot;5\r\n"
                                    "4;2;gr\xC3\xBCn;7\r\n5;5;blau;9\r\n6;4;rot;11\r\n";

}  // namespace

// The errors of the model stand for the model itself: if the delimiter, a number, a category or
// the role of a column were read differently, the JSON would be expected to differ from that of
// the own form.
TEST(CliTables, APlainTableGivesWhatTheSameDataInTheOwnFormGives)
{
    TempDir folder;
    const std::string own = folder.write("own.csv", OwnForm);
    const std::string pandas = folder.write("pandas.csv", PandasTable);
    const std::string german = folder.write("german.csv", GermanTable);
    const ProcessResult expected = Cli({"errors", own, "--json"});
    ASSERT_EQ(expected.exitCode, 0) << expected.err;

    // pandas writes its index as a first column without a name: V1, excluded here.
    const ProcessResult fromPandas = Cli({"errors", pandas, "--outputs", "y", "--exclude", "V1", "--json"});
    EXPECT_EQ(fromPandas.exitCode, 0) << fromPandas.err;
    EXPECT_EQ(fromPandas.out, expected.out);
    // The note on categories goes to standard error, which leaves the JSON on standard output fit
    // for a parser. The whole text is compared, so no other message may appear.
    EXPECT_EQ(fromPandas.err, "Column \"kind\" holds text, read as categories: 1 = red, 2 = blue, 3 = green.\n");
    const ProcessResult fromGerman = Cli({"errors", german, "--outputs", "y", "--json"});
    EXPECT_EQ(fromGerman.out, expected.out) << fromGerman.err;

    // Imported and saved in both forms of the program, it reads back as the same model.
    const std::string imported = folder.path().string() + "/imported.csv";
    const std::string importedOrv = folder.path().string() + "/imported.orv";
    // No --outputs is given, so the import must arrive by itself at y as the output and at `kind`
    // as a discrete input; the file is compared with OwnForm byte for byte, its header lines
    // included.
    ASSERT_EQ(Cli({"import", german, "-o", imported}).exitCode, 0);
    ASSERT_EQ(Cli({"import", german, "-o", importedOrv, "--quiet"}).exitCode, 0);
    EXPECT_EQ(ReadFile(imported), ReadFile(own));
    // The .orv file cannot be compared with the CSV text directly, so the two are compared by what
    // info and errors say about them.
    EXPECT_EQ(Cli({"info", importedOrv}).out, Cli({"info", own}).out);
    EXPECT_EQ(Cli({"errors", importedOrv, "--json"}).out, expected.out);
}

// Faults in a table end with code 2 and name the line, and the column where there is one; options
// that do not fit the table end with code 1.
TEST(CliTables, BadTablesAndUnknownNamesAreRefusedWithTheirPlace)
{
    TempDir folder;
    const std::string table = folder.write("table.csv", "a,b,y\n1,2,3\n4,5,6\n7,8,9\n");
    // The files are written while this array is built, so they exist before the first run. The
    // length 11 is given for the binary table because a string made from the bare literal would
    // end at its zero byte. The value 1e39 is a valid double but exceeds the largest float, about
    // 3.4e38. The unknown names from --outputs and --inputs are reported together in one message.
    const ExitCase cases[] = {
        {{"info", folder.write("ragged.csv", "a,b,y\n1,2,3\n4,5\n")}, 2, "ragged.csv: Line 3: the line has 2 fields, but line 1 has 3."},
        {{"errors", folder.write("quote.csv", "a,b\n1,\"2\n3,4\n")}, 2, "Line 2, column 2: the quote that opens this field is never closed."},
        {{"info", folder.write("binary.csv", std::string("a,b\n\x01\x02\0\x03,1\n", 11))}, 2, "Line 2: the file holds a zero byte"},
        {{"info", folder.write("words.csv", "a,b\nx,y\n")}, 2, "The table has no column of numbers."},
        {{"info", folder.write("huge.csv", "a,b\n1,2\n1e39,3\n")}, 2, "Line 3, column 1: \"1e39\" lies beyond the range"},
        {{"errors", table, "--outputs", "y,q", "--inputs", "r"}, 1, "table.csv: The table has no column named \"q\", \"r\"."},
        {{"info", table, "--delimiter", "pipe"}, 1, "--delimiter must be"},
        {{"info", table, "--delimiter", "comma", "--decimal-comma"}, 1, "--decimal-comma needs a delimiter other than the comma"},
        {{"info", Example("xor.csv"), "--outputs", "A"}, 1, "apply to plain tables"},
        {{"import", table}, 1, "-o MODEL is required"},
        {{"import", Example("xor.csv"), "-o", "x.orv"}, 1, "is a model of the program, not a plain table"},
    };
    for (const ExitCase& c : cases) {
        const ProcessResult run = RunProcess(ORVEX_CLI, c.arguments, folder.path().string());
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << "expected: " << c.message << "\nwritten: " << run.err;
        // Even info, which has nothing to compute, must print nothing about a table it refuses.
        EXPECT_EQ(run.out, "");
    }
    // The refused import named x.orv as its target, relative to this folder; the refusal must come
    // before the file is created.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "x.orv"));
}
