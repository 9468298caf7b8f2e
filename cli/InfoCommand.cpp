// orvex-cli info: what a model holds.
#include "Command.h"

#include "CliSession.h"
#include "CommandLine.h"
#include "ExitCode.h"
#include "JsonWriter.h"
#include "ModelSettings.h"
#include "ResultFile.h"

#include "document/CsvWriter.h"

#include <algorithm>
#include <vector>

namespace {

constexpr OptionSpec Options[] = {{"--json"},
    TableChoices::OutputsOption, TableChoices::InputsOption, TableChoices::DiscreteOption,
    TableChoices::ExcludeOption, TableChoices::DelimiterOption, TableChoices::DecimalCommaOption, {"--quiet"}};

constexpr const char* Help = R"(Usage: orvex-cli info MODEL [--json] [--quiet]

Shows what a model holds: the numbers of model vectors and prediction vectors, whether the model
vectors are normalized, the normalization method, the penalty method and coefficient, the local
error settings, and every variable with its status, discrete flag, range, normalization offset and
scale (offset 0 and scale 1 while the model has never been normalized).

  MODEL     a model file (*.orv) or a CSV model
  --json    one JSON object: model_vectors, prediction_vectors, normalized, normalization, penalty,
            method, local_errors, sign_mode, variables (name, status, discrete, min, max, offset,
            scale); floats with 9 and doubles with 17 significant digits
  --quiet   no progress bar
)";

// Any code but Input and Output reads as "excluded", so a status added to Parameter would show as
// that until it gets its own word here. Both writers below use it, which keeps the words of the
// text and the JSON the same.
const char* statusName(int status)
{
    return status == Parameter::Input ? "input" : status == Parameter::Output ? "output" : "excluded";
}

// The order of the calls is the order of the members in the output. Each Begin needs its End, as
// JsonWriter tracks the open containers; the last EndObject also writes the final line break.
void writeJson(const ORVNDoc& document, std::ostream& out)
{
    const EcaModel& model = document.GetModel();
    JsonWriter json(out);
    json.BeginObject();
    json.Integer("model_vectors", model.vectorCount());
    json.Integer("prediction_vectors", document.GetPredictBase().rowCount());
    json.Bool("normalized", document.IsLocked());
    json.String("normalization", ModelSettings::NormalizationName(model.normalizationMethod()));
    json.Double("penalty", model.penaltyCoefficient());
    json.String("method", ModelSettings::MethodName(model.penaltyMethod()));
    json.Bool("local_errors", document.IsErrorEstimationOn());
    json.String("sign_mode", ModelSettings::SignModeName(model.localErrorSignMode()));
    json.BeginArray("variables");
    for (int v = 0; v < model.variableCount(); ++v) {
        const Parameter& variable = model.variable(v);
        // An entry of an array has no key, hence nullptr; inlined, so that each variable takes one
        // line however many members it has.
        json.BeginObject(nullptr, true);
        json.String("name", variable.name);
        json.String("status", statusName(variable.status));
        json.Bool("discrete", variable.isDiscrete());
        // The range, offset and scale are floats and go through Float: nine digits are enough to
        // read them back, and Double would add digits that carry nothing.
        json.Float("min", variable.rangeMinimum);
        json.Float("max", variable.rangeMaximum);
        json.Float("offset", variable.offset);
        json.Float("scale", variable.scale);
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
}

// Rows of cells in columns as wide as their widest cell, two blanks apart.
void writeColumns(const std::vector<std::vector<std::string>>& rows, std::ostream& out)
{
    // Two passes: the widths must be known for every row before the first one can be padded.
    std::vector<std::size_t> widths;
    for (const auto& row : rows)
        for (std::size_t c = 0; c < row.size(); ++c) {
            // Rows may differ in length. Taking the larger of the two sizes means the list grows
            // but never shrinks: a row of two cells after one of seven leaves seven widths, and a
            // new width starts at 0.
            widths.resize(std::max(widths.size(), row.size()));
            widths[c] = std::max(widths[c], row[c].size());
        }
    for (const auto& row : rows) {
        std::string line;
        // The last cell of a row gets no padding, so lines do not end in blanks. With "prediction
        // vectors" (18) as the widest first cell, "penalty" (7) is followed by 18 - 7 + 2 = 13
        // blanks.
        for (std::size_t c = 0; c < row.size(); ++c)
            line += c + 1 < row.size() ? row[c] + std::string(widths[c] - row[c].size() + 2, ' ') : row[c];
        out << line << '\n';
    }
}

// The settings and the variables are two separate calls of writeColumns, so a long variable name
// does not push the settings apart.
void writeText(const ORVNDoc& document, std::ostream& out)
{
    const EcaModel& model = document.GetModel();
    // The sign mode is shown whether or not the estimation is on, as in "off (signed)", since the
    // model holds it in both cases.
    const std::string sign = ModelSettings::SignModeName(model.localErrorSignMode());
    writeColumns({{"model vectors", std::to_string(model.vectorCount())},
                  {"prediction vectors", std::to_string(document.GetPredictBase().rowCount())},
                  {"normalized", document.IsLocked() ? "yes" : "no"},
                  {"normalization", ModelSettings::NormalizationName(model.normalizationMethod())},
                  {"penalty", CsvWriter::formatReal(model.penaltyCoefficient()) + " (" +
                                  ModelSettings::MethodName(model.penaltyMethod()) + ")"},
                  {"local errors", (document.IsErrorEstimationOn() ? "on (" : "off (") + sign + ")"}},
                 out);
    // A model without variables ends here, before the blank line and a header with no rows below
    // it.
    if (model.variableCount() == 0)
        return;
    // The header is a row like the others, so its words count for the column widths too.
    std::vector<std::vector<std::string>> rows = {{"name", "status", "discrete", "min", "max", "offset", "scale"}};
    for (int v = 0; v < model.variableCount(); ++v) {
        const Parameter& variable = model.variable(v);
        rows.push_back({variable.name, statusName(variable.status), variable.isDiscrete() ? "yes" : "no",
                        CsvWriter::formatReal(variable.rangeMinimum), CsvWriter::formatReal(variable.rangeMaximum),
                        CsvWriter::formatReal(variable.offset), CsvWriter::formatReal(variable.scale)});
    }
    out << '\n';
    writeColumns(rows, out);
}

int run(std::span<const std::string> words)
{
    const CommandLine line(words, Options);
    line.RequirePositionals({"MODEL"});
    CliSession session(line.Has("--quiet"));
    const ORVNDoc& document = session.OpenModel(line.Positionals()[0], line);
    // Without a path the result goes to standard output. It is made after OpenModel, so a model
    // that cannot be opened fails before there is any result.
    ResultFile result(std::nullopt, session.Services());
    if (line.Has("--json"))
        writeJson(document, result.Stream());
    else
        writeText(document, result.Stream());
    // Last step: an exception thrown while the text is being built leaves the result uncommitted.
    result.Commit();
    return ExitCode::Success;
}

}  // namespace

const Command InfoCommand{"info", "info MODEL", "what a model holds: counts, settings, variables", Help, run};
