// orvex-cli merge: the parts of a run split into shards, put together into what one process writes.
#include "Command.h"

#include "CliFailure.h"
#include "CliSession.h"
#include "CommandLine.h"
#include "ErrorsOutput.h"
#include "ExitCode.h"
#include "ModelSettings.h"
#include "PartRows.h"
#include "PartSet.h"
#include "PenaltyCurve.h"
#include "PredictionOutput.h"
#include "ResultFile.h"

#include "document/DocumentTexts.h"

#include "engine/EngineResult.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace {

// The result options of three commands together, since the command is known only once the parts
// are read; run then refuses options that do not fit it.
constexpr OptionSpec Options[] = {
    {"-o", true},
    {"--model", true},
    ErrorsOutput::JsonOption,
    ErrorsOutput::ReportOption,
    ErrorsOutput::OutputOption,
    ErrorsOutput::ContentsOption,
    PredictionOutput::FormatOption,
    TableChoices::OutputsOption,
    TableChoices::InputsOption,
    TableChoices::DiscreteOption,
    TableChoices::ExcludeOption,
    TableChoices::DelimiterOption,
    TableChoices::DecimalCommaOption,
    {"--quiet"},
};

constexpr const char* Help = R"(Usage: orvex-cli merge PART... [-o OUT] [--model MODEL] [--json]
         [--report KIND [--output NAME] [--contents filtration|verification|both]]
         [--format table|prd] [--quiet]

Puts the part files of a run split into shards (errors, predict or scan with --shard K/N) together
and writes exactly what the command writes when one process computes it all: the same bytes. The
parts may come in any order; each shard of the run must be there once. The options of the result
are those of the command: --json, --report, --output and --contents for errors (--json for scan
too), --format for predict.

  PART          the part files of every shard, in any order
  -o OUT        write to OUT instead of standard output (a prediction file needs it)
  --model MODEL the model the parts were computed with, when it is no longer where they say (as
                when the shards ran on machines that see the file elsewhere); its contents must be
                the same
  --json        errors and scan: their JSON object
  --report KIND errors: the error report (see 'orvex-cli errors --help'), with --output NAME and
                --contents C
  --format F    predict: table (the default) or prd, a prediction file
  --quiet       no progress bar

A part that cannot be read, is truncated or damaged, comes from another run (another model, cases,
command, settings, number of shards or program version), a shard given twice and a shard that no
part holds are refused with a message that names the file or the shard; nothing is written then
(exit code 2). A shard that failed is computed again on its own, and merge run again.
)";

// A result that is not available is a warning, not a failure: the caller goes on, writes its
// output and the command still ends with Success.
void warnIfNotAvailable(CliSession& session, int result, const char* text)
{
    if (result == EngineResult::NotAvailable)
        session.Services().MessageBox(
            {.Text = text, .Caption = DocumentTexts::WarningCaption, .Icon = TMsgIcon::Stop});
}

// Rebuilds in the model the errors that the shards computed, then writes them with the same
// ErrorsOutput that the command line set up. Nothing is estimated again; the model is only
// prepared with the recorded settings so that the rows meet the state they were computed in.
void mergeErrors(PartSet& parts, ErrorsOutput& output, const CommandLine& line, CliSession& session,
                 ORVNDoc& document, const ModelSettings& settings)
{
    output.ChooseOutput(document.GetModel());
    ResultFile result(line.Text("-o"), session.Services());
    session.PrepareForComputation(document, settings, false);
    EcaModel& model = document.GetModel();
    model.resetErrorModels();
    int code = EngineResult::Success;
    for (PartFile& part : parts.Parts()) {
        // The end is one past the last row: a part with FirstRow 100 and RowCount 50 passes 100
        // and 150. Each shard thus fills its own rows of the model.
        PartRows::TakeErrors(part.Payload, part.FirstRow, part.FirstRow + part.RowCount, model);
        // Data left over means that the part does not have the rows it claims, so it is not
        // accepted.
        part.Payload.ExpectEnd();
        // One such shard marks the whole result, and a later successful one does not take the mark
        // back. Results[0] exists because run lets only parts with exactly one result come here.
        if (part.Results[0] == EngineResult::NotAvailable)
            code = EngineResult::NotAvailable;
    }
    model.setLocalErrorSwitch(1);
    warnIfNotAvailable(session, code, DocumentTexts::EstimationNotAvailable);
    // Written once all the parts have been taken, so a part that fails on the way stops the merge
    // before any output.
    output.Write(model, code, result.Stream());
    result.Commit();
}

// Fills the prediction set of the document from the parts. Unlike the other two merges it does not
// prepare the model, as the finished rows are all that it writes.
void mergePredictions(PartSet& parts, PredictionOutput& output, CliSession& session, ORVNDoc& document)
{
    output.Open(session.Services());
    NNPredictBase& set = document.GetPredictBase();
    // The model may hold a prediction set of its own; its rows must not stand among those of the
    // parts.
    set.clearAll();
    int code = EngineResult::Success;
    for (PartFile& part : parts.Parts()) {
        // Only a number of rows is passed, no first row, so the order of the set rests on the
        // order in which Parts() gives the shards.
        PartRows::TakePredictions(part.Payload, part.RowCount, set);
        part.Payload.ExpectEnd();
        if (part.Results[0] == EngineResult::NotAvailable)
            code = EngineResult::NotAvailable;
    }
    warnIfNotAvailable(session, code, DocumentTexts::PredictionNotAvailable);
    // The first part speaks for the whole run. Any recorded value but "off" means with local
    // errors; without such an entry they are left out.
    bool withLocalErrors = false;
    for (const auto& [name, value] : parts.Front().Settings)
        if (name == "local-errors")
            withLocalErrors = value != "off";
    output.Write(document, withLocalErrors);
}

// Each payload holds, coefficient after coefficient, the coefficient itself and then the error
// rows of its shard. The payloads are therefore read in turns, each going on where it stopped:
// with two shards, the first coefficient from both, then the second from both. Reading one part to
// its end first would leave no complete set of errors for any coefficient.
void mergeCurve(PartSet& parts, const CommandLine& line, CliSession& session, ORVNDoc& document,
                const ModelSettings& settings)
{
    const std::string& frontSource = parts.Front().Source;
    const std::optional<PenaltyCurve::Grid> grid = PenaltyCurve::Grid::FromRecord(parts.Front().Settings);
    if (!grid)
        throw CliFailure(ExitCode::File, frontSource + ": damaged: its settings give no grid of coefficients");
    // The loop below indexes Results by coefficient, so every part must have one result for each
    // before any is read.
    const std::size_t points = grid->Coefficients().size();
    for (const PartFile& part : parts.Parts())
        if (part.Results.size() != points)
            throw CliFailure(ExitCode::File, part.Source + ": damaged: its results are not one per coefficient");
    ResultFile result(line.Text("-o"), session.Services());
    session.PrepareForComputation(document, settings, false);
    EcaModel& model = document.GetModel();

    // Coefficient after coefficient, the rows of every shard, as one process computes them.
    PenaltyCurve curve(*grid, model);
    for (std::size_t i = 0; i < points; ++i) {
        // Every coefficient starts from reset errors, so rows of the one before cannot remain
        // where a shard brings none.
        model.resetErrorModels();
        int code = EngineResult::Success;
        std::optional<double> penalty;
        for (PartFile& part : parts.Parts()) {
            const double coefficient = part.Payload.TakeDouble();
            // The first part sets the coefficient and the others must match it exactly, with no
            // tolerance. A difference also shows that a payload was read out of step.
            if (penalty && coefficient != *penalty)
                throw CliFailure(ExitCode::File, part.Source + ": damaged: its coefficients are not those of " +
                                                     frontSource);
            penalty = coefficient;
            // Hides the ResultFile of the same name until the end of the loop body.
            const int result = part.Results[i];
            // A shard stopped by a kernel width of 0 recorded the coefficient but no rows.
            // TakeErrors would take the next coefficient for an error here.
            if (result == EngineResult::KernelWidthZero)
                code = result;
            else
                PartRows::TakeErrors(part.Payload, part.FirstRow, part.FirstRow + part.RowCount, model);
            // KernelWidthZero outranks NotAvailable, which outranks Success, whatever the order of
            // the shards: the first is set unconditionally above, this one only over Success.
            if (result == EngineResult::NotAvailable && code == EngineResult::Success)
                code = result;
        }
        // A computation stopped by a kernel width of 0 keeps no error at all.
        if (code == EngineResult::KernelWidthZero)
            model.clearLocalErrors();
        // Add gets just the coefficient and the code, while the curve was built on the model; it
        // must run while the model still holds the errors of this coefficient.
        curve.Add(*penalty, code);
    }
    // Can be asked only now, as the payloads are read a piece at a time through the whole loop.
    for (const PartFile& part : parts.Parts())
        part.Payload.ExpectEnd();
    if (line.Has(ErrorsOutput::JsonOption.Name))
        curve.WriteJson(result.Stream());
    else
        curve.WriteText(result.Stream());
    result.Commit();
}

// Checks go from cheap to costly: the words, the parts and their records, the hash of the model
// file, and only then the model itself is opened.
int run(std::span<const std::string> words)
{
    const CommandLine line(words, Options);
    if (line.Positionals().empty())
        throw CliFailure(ExitCode::Usage, "missing PART");
    // Both are built from the command line before the kind of the parts is known; only the one
    // that fits is used later.
    ErrorsOutput errorsOutput(line);
    PredictionOutput predictionOutput(line);

    PartSet parts(line.Positionals());
    const PartFile& front = parts.Front();
    const bool errors = front.Command == ErrorsCommand.Name;
    const bool predict = front.Command == PredictCommand.Name;
    const bool scan = front.Command == ScanCommand.Name;
    if (!errors && !predict && !scan)
        throw CliFailure(ExitCode::File, front.Source + ": a part of '" + front.Command + "', which merge does not know");
    const auto refuseOption = [&](std::string_view option) {
        throw CliFailure(ExitCode::Usage, std::string(option) + " does not fit parts of " + front.Command);
    };
    // A report fits errors only, --json fits errors and scan, --format fits predict only.
    if (!errors && line.Has(ErrorsOutput::ReportOption.Name))
        refuseOption(ErrorsOutput::ReportOption.Name);
    if (predict && line.Has(ErrorsOutput::JsonOption.Name))
        refuseOption(ErrorsOutput::JsonOption.Name);
    if (!predict && predictionOutput.Chosen())
        refuseOption(PredictionOutput::FormatOption.Name);

    // Only a computation that ran leaves a part; a scan keeps the coefficients where it could not.
    for (const PartFile& part : parts.Parts()) {
        // all_of holds for an empty list too. For errors and predict the size test below catches
        // that; for a scan mergeCurve compares the number of results with the grid.
        const bool ran = std::all_of(part.Results.begin(), part.Results.end(), [&](int result) {
            return result == EngineResult::Success || result == EngineResult::NotAvailable ||
                   (scan && result == EngineResult::KernelWidthZero);
        });
        if (!ran || (!scan && part.Results.size() != 1))
            throw CliFailure(ExitCode::File, part.Source + ": damaged: its results are not those of a computation");
    }
    const std::optional<ModelSettings> settings = ModelSettings::FromRecord(front.Settings);
    if (!settings)
        throw CliFailure(ExitCode::File, front.Source + ": damaged: its settings are not those of a model");

    // The model the parts were computed with, and nothing else.
    const std::string modelPath = line.Text("--model").value_or(front.Model);
    // --model changes only where the file is looked for; the contents must still give the recorded
    // hash. Rows merged into another model would be written as if they were its own.
    if (PartFile::HashOfFile(modelPath) != front.ModelHash)
        throw CliFailure(ExitCode::File,
                         modelPath + ": not the model the parts were computed with: its contents differ");
    CliSession session(line.Has("--quiet"));
    ORVNDoc& document = session.OpenModel(modelPath, line);
    // Predictions are left out of this test because their rows are prediction vectors, whose
    // number has nothing to do with the number of model vectors.
    if (!predict && document.GetModel().vectorCount() != front.TotalRows)
        throw CliFailure(ExitCode::File, front.Source + ": damaged: its model vectors are not the model's");

    if (errors)
        mergeErrors(parts, errorsOutput, line, session, document, *settings);
    else if (predict)
        mergePredictions(parts, predictionOutput, session, document);
    else
        mergeCurve(parts, line, session, document, *settings);
    return ExitCode::Success;
}

}  // namespace

const Command MergeCommand{"merge", "merge PART...", "put the part files of a run split into shards together", Help,
                           run};
