// orvex-cli errors: the error distribution of a model, as RMS errors or as the error report.
#include "Command.h"

#include "CliFailure.h"
#include "CliSession.h"
#include "CommandLine.h"
#include "ExitCode.h"
#include "JsonWriter.h"
#include "ModelSettings.h"
#include "ResultFile.h"

#include "document/CsvWriter.h"
#include "document/WriteErrorReport.h"

#include "engine/EngineResult.h"

#include "TCNumber.h"

#include <sstream>
#include <vector>

namespace {

constexpr OptionSpec Options[] = {
    {"-o", true},
    {"--json"},
    {"--report", true},
    {"--output", true},
    {"--contents", true},
    ModelSettings::PenaltyOption,
    ModelSettings::MethodOption,
    ModelSettings::NormalizationOption,
    CliSession::ThreadsOption,
    {"--quiet"},
};

constexpr const char* Help = R"(Usage: orvex-cli errors MODEL [--penalty P] [--method M] [--normalization N] [--json]
         [--report KIND [--output NAME] [--contents filtration|verification|both]]
         [-o OUT] [--threads N] [--quiet]

Computes the error distribution of the model, as "Calculate error distribution" in the program: the
filtration error (each model vector predicted with itself among the model vectors) and the
verification error (left out) of every model vector. Prints the RMS of both over all outputs and for
every output, in normalized units, as the program's global error report shows them (five
significant digits), or writes the error report of one output. A model that is not normalized is
normalized first; --penalty and --method override the model's penalty settings for this run.

  --penalty P   penalty coefficient, 0.00001 to 10000
  --method M    penalty method: static, dynamic or nearest (nearest neighbour)
  --normalization N
                regular (mid-range and half-range) or statistical (mean and standard deviation)
  --json        one JSON object: penalty, method, result (the computation's code: 0 done, 3 some
                verification errors N/A, 1 and 2 failed), filtration_rms, verification_rms, outputs
                (name, filtration_rms, verification_rms); an RMS of -1 means no error was computed
  --report KIND the error report, tab-separated as the program copies it, instead of the RMS
                errors: 1 model value against the predictions (Quasi Correlation Data), 2 the
                errors of every model vector (Error Data), 3 model vector, model value and
                predictions (Prediction Data); model values and predictions in the variable's units
  --output NAME the output variable of the report (default: the first)
  --contents C  filtration, verification or both (default)
  -o OUT        write to OUT instead of standard output
  --threads N   threads of the computation, 1 to 1024 (default: every core); any number gives the
                same results
  --quiet       no progress bar

Verification errors that cannot be computed (a model vector with no neighbour within reach of the
kernel) give the program's warning on standard error and count as N/A; the exit code is still 0.
)";

// Five significant digits, as the program's global error report shows an RMS error.
std::string rmsText(double rms)
{
    return TCNumber::General(rms, 5);
}

struct OutputRms {
    std::string Name;
    double Filtration;
    double Verification;
};

// Total RMS errors first, then those of every output; -1 where nothing was computed (after a failed
// computation the error models are empty).
std::vector<OutputRms> rmsErrors(const EcaModel& model)
{
    const LocalErrorModel& filtration = model.filtrationErrorModel();
    const LocalErrorModel& verification = model.verificationErrorModel();
    std::vector<OutputRms> rows = {{"", filtration.totalRms(), verification.totalRms()}};
    const std::vector<int> outputs = model.indexList(Parameter::Output);
    const bool computed = filtration.variableCount() == static_cast<int>(outputs.size()) &&
                          verification.variableCount() == static_cast<int>(outputs.size());
    for (std::size_t l = 0; l < outputs.size(); ++l) {
        const int output = static_cast<int>(l) + 1;
        rows.push_back({model.variable(outputs[l]).name, computed ? filtration.outputRms(output) : -1.0,
                        computed ? verification.outputRms(output) : -1.0});
    }
    return rows;
}

void writeJson(const EcaModel& model, int result, std::ostream& out)
{
    const std::vector<OutputRms> rows = rmsErrors(model);
    JsonWriter json(out);
    json.BeginObject();
    json.Double("penalty", model.penaltyCoefficient());
    json.String("method", ModelSettings::MethodName(model.penaltyMethod()));
    json.Integer("result", result);
    json.Double("filtration_rms", rows.front().Filtration);
    json.Double("verification_rms", rows.front().Verification);
    json.BeginArray("outputs");
    for (std::size_t r = 1; r < rows.size(); ++r) {
        json.BeginObject(nullptr, true);
        json.String("name", rows[r].Name);
        json.Double("filtration_rms", rows[r].Filtration);
        json.Double("verification_rms", rows[r].Verification);
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
}

void writeText(const EcaModel& model, std::ostream& out)
{
    std::vector<OutputRms> rows = rmsErrors(model);
    rows.front().Name = "total";
    std::size_t width = std::string("RMS error").size();
    for (const OutputRms& row : rows)
        width = std::max(width, row.Name.size());
    const auto line = [&](const std::string& name, const std::string& filtration, const std::string& verification) {
        out << name << std::string(width - name.size() + 2, ' ') << filtration
            << std::string(filtration.size() < 12 ? 12 - filtration.size() : 1, ' ') << verification << '\n';
    };
    out << "penalty coefficient " << CsvWriter::formatReal(model.penaltyCoefficient()) << ", "
        << ModelSettings::MethodName(model.penaltyMethod()) << " method\n";
    line("RMS error", "filtration", "verification");
    for (const OutputRms& row : rows)
        line(row.Name, rmsText(row.Filtration), rmsText(row.Verification));
}

// The 0-based position among the outputs of the output named `name`; the first without a name.
int outputIndex(const EcaModel& model, const std::optional<std::string>& name)
{
    const std::vector<int> outputs = model.indexList(Parameter::Output);
    if (!name)
        return 0;
    std::string known;
    for (std::size_t l = 0; l < outputs.size(); ++l) {
        const std::string& candidate = model.variable(outputs[l]).name;
        if (candidate == *name)
            return static_cast<int>(l);
        known += (l > 0 ? ", " : "") + candidate;
    }
    throw CliFailure(ExitCode::Usage, "--output " + *name + ": the model has no output variable of that name" +
                                          (outputs.empty() ? std::string() : " (its outputs: " + known + ")"));
}

int run(std::span<const std::string> words)
{
    const CommandLine line(words, Options);
    line.RequirePositionals({"MODEL"});
    const ModelSettings settings = ModelSettings::FromCommandLine(line);
    CliSession::UseThreads(line);
    const std::optional<long long> reportKind = line.Integer("--report", 1, 3);
    const int contents = line.Choice("--contents", {"filtration", "verification", "both"}).value_or(2);
    if (reportKind && line.Has("--json"))
        throw CliFailure(ExitCode::Usage, "--report and --json exclude each other");
    for (const char* option : {"--output", "--contents"})
        if (!reportKind && line.Has(option))
            throw CliFailure(ExitCode::Usage, std::string(option) + " belongs to --report");

    CliSession session(line.Has("--quiet"));
    ORVNDoc& document = session.OpenModel(line.Positionals()[0]);
    const int output = reportKind ? outputIndex(document.GetModel(), line.Text("--output")) : 0;
    ResultFile result(line.Text("-o"), session.Services());

    session.PrepareForComputation(document, settings, false);
    const int code = document.EstimateErrors(nullptr);
    if (code == ORVNDoc::Refused)
        throw CliFailure(ExitCode::Computation, "");
    const bool computed = code == EngineResult::Success || code == EngineResult::NotAvailable;
    const EcaModel& model = document.GetModel();
    if (reportKind) {
        if (!computed)
            throw CliFailure(ExitCode::Computation, "");
        std::ostringstream report;
        if (!WriteErrorReport(model, report, output, contents != 0, contents != 1, static_cast<int>(*reportKind)))
            throw CliFailure(ExitCode::Computation, "the error report could not be made");
        // The zero byte that ends the text on the clipboard has no place in a file.
        std::string text = std::move(report).str();
        if (text.ends_with('\0'))
            text.pop_back();
        result.Stream() << text;
    } else if (line.Has("--json")) {
        writeJson(model, code, result.Stream());
    } else if (computed) {
        writeText(model, result.Stream());
    }
    result.Commit();
    return computed ? ExitCode::Success : ExitCode::Computation;
}

}  // namespace

const Command ErrorsCommand{"errors", "errors MODEL", "error distribution: RMS of filtration and verification errors",
                            Help, run};
