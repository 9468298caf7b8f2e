/*
 * Turns the error models held by an EcaModel into text, JSON or a tab-separated report. The
 * constructor settles the form from the command line, ChooseOutput turns the --output name into a
 * position once a model is open, and Write picks the writer. Text and JSON share the rows of
 * RmsErrors, whose first row is the total, while the report comes from WriteErrorReport. Write
 * uses position 0 unless ChooseOutput has run before it.
 */
#include "ErrorsOutput.h"

#include "CliFailure.h"
#include "ExitCode.h"
#include "JsonWriter.h"
#include "ModelSettings.h"

#include "document/CsvWriter.h"
#include "document/WriteErrorReport.h"

#include "engine/EcaModel.h"
#include "engine/EngineResult.h"

#include "TCNumber.h"

#include <algorithm>
#include <sstream>

namespace {

void writeJson(const EcaModel& model, int result, std::ostream& out)
{
    // Never empty, since RmsErrors puts the totals in first; front() is valid even for a model
    // without outputs, which gives an empty "outputs" array.
    const std::vector<ErrorsOutput::OutputRms> rows = ErrorsOutput::RmsErrors(model);
    JsonWriter json(out);
    json.BeginObject();
    json.Double("penalty", model.penaltyCoefficient());
    json.String("method", ModelSettings::MethodName(model.penaltyMethod()));
    json.Integer("result", result);
    json.Double("filtration_rms", rows.front().Filtration);
    json.Double("verification_rms", rows.front().Verification);
    json.BeginArray("outputs");
    // Row 0 is the total, already written above, so the outputs start at 1.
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
    std::vector<ErrorsOutput::OutputRms> rows = ErrorsOutput::RmsErrors(model);
    // The total row comes without a name, so it gets its label here; this is why `rows` is not
    // const.
    rows.front().Name = "total";
    // Starting from the heading's 9 characters keeps the heading aligned when all names are
    // shorter. It also keeps width - name.size() in `line` from wrapping around, as the sizes are
    // unsigned.
    std::size_t width = std::string("RMS error").size();
    for (const ErrorsOutput::OutputRms& row : rows)
        width = std::max(width, row.Name.size());
    const auto line = [&](const std::string& name, const std::string& filtration, const std::string& verification) {
        // The name column is two blanks wider than its longest entry. The filtration column has 12
        // places: the 10 characters of "filtration" get 2 blanks, and a text of 12 or more still
        // gets one.
        out << name << std::string(width - name.size() + 2, ' ') << filtration
            << std::string(filtration.size() < 12 ? 12 - filtration.size() : 1, ' ') << verification << '\n';
    };
    out << "penalty coefficient " << CsvWriter::formatReal(model.penaltyCoefficient()) << ", "
        << ModelSettings::MethodName(model.penaltyMethod()) << " method\n";
    line("RMS error", "filtration", "verification");
    for (const ErrorsOutput::OutputRms& row : rows)
        line(row.Name, ErrorsOutput::RmsText(row.Filtration), ErrorsOutput::RmsText(row.Verification));
}

}  // namespace

// ReportKind stays empty without --report and so doubles as the flag for it. Contents is a
// position in the list of choices, where the default 2 stands for "both".
ErrorsOutput::ErrorsOutput(const CommandLine& line)
    : Json(line.Has(JsonOption.Name)),
      ReportKind(line.Integer(ReportOption.Name, 1, 3)),
      Contents(line.Choice(ContentsOption.Name, {"filtration", "verification", "both"}).value_or(2)),
      OutputName(line.Text(OutputOption.Name))
{
    if (ReportKind && Json)
        throw CliFailure(ExitCode::Usage, "--report and --json exclude each other");
    // Refused rather than ignored, so that nobody takes the RMS errors for the part of the report
    // they asked for.
    for (const OptionSpec& option : {OutputOption, ContentsOption})
        if (!ReportKind && line.Has(option.Name))
            throw CliFailure(ExitCode::Usage, std::string(option.Name) + " belongs to --report");
}

void ErrorsOutput::ChooseOutput(const EcaModel& model)
{
    if (!ReportKind || !OutputName)
        return;
    const std::vector<int> outputs = model.indexList(Parameter::Output);
    std::string known;
    for (std::size_t l = 0; l < outputs.size(); ++l) {
        const std::string& candidate = model.variable(outputs[l]).name;
        if (candidate == *OutputName) {
            // Keeps the position among the outputs, not the index of the variable: if the outputs
            // are variables 2 and 4, choosing variable 4 stores 1. Of two outputs with the same
            // name the first is taken.
            Output = static_cast<int>(l);
            return;
        }
        known += (l > 0 ? ", " : "") + candidate;
    }
    throw CliFailure(ExitCode::Usage, "--output " + *OutputName + ": the model has no output variable of that name" +
                                          (outputs.empty() ? std::string() : " (its outputs: " + known + ")"));
}

void ErrorsOutput::Write(const EcaModel& model, int result, std::ostream& out) const
{
    const bool computed = result == EngineResult::Success || result == EngineResult::NotAvailable;
    if (ReportKind) {
        if (!computed)
            throw CliFailure(ExitCode::Computation, "");
        std::ostringstream report;
        // The two flags leave out one kind each: Contents 0 (filtration) gives false and true, 1
        // (verification) gives true and false, and 2 (both) gives true twice.
        if (!WriteErrorReport(model, report, Output, Contents != 0, Contents != 1, static_cast<int>(*ReportKind)))
            throw CliFailure(ExitCode::Computation, "the error report could not be made");
        // The zero byte that ends the text on the clipboard has no place in a file.
        std::string text = std::move(report).str();
        if (text.ends_with('\0'))
            text.pop_back();
        out << text;
    } else if (Json) {
        writeJson(model, result, out);
    } else if (computed) {
        writeText(model, out);
    }
}

// Total RMS errors first, then those of every output; -1 where nothing was computed (after a failed
// computation the error models are empty).
std::vector<ErrorsOutput::OutputRms> ErrorsOutput::RmsErrors(const EcaModel& model)
{
    const LocalErrorModel& filtration = model.filtrationErrorModel();
    const LocalErrorModel& verification = model.verificationErrorModel();
    std::vector<OutputRms> rows = {{"", filtration.totalRms(), verification.totalRms()}};
    const std::vector<int> outputs = model.indexList(Parameter::Output);
    // The per-output errors are read only if both error models cover every output. After a failed
    // computation they are empty, and asking them for an output would go beyond what they hold.
    const bool computed = filtration.variableCount() == static_cast<int>(outputs.size()) &&
                          verification.variableCount() == static_cast<int>(outputs.size());
    for (std::size_t l = 0; l < outputs.size(); ++l) {
        // outputRms counts outputs from 1, while the list counts from 0, so l = 0 asks for output
        // 1.
        const int output = static_cast<int>(l) + 1;
        rows.push_back({model.variable(outputs[l]).name, computed ? filtration.outputRms(output) : -1.0,
                        computed ? verification.outputRms(output) : -1.0});
    }
    return rows;
}

std::string ErrorsOutput::RmsText(double rms)
{
    return TCNumber::General(rms, 5);
}
