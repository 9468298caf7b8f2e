// orvex-cli errors: the error distribution of a model, as RMS errors or as the error report.
#include "Command.h"

#include "CliFailure.h"
#include "CliSession.h"
#include "CommandLine.h"
#include "ErrorsOutput.h"
#include "ExitCode.h"
#include "ModelSettings.h"
#include "PartFile.h"
#include "PartRows.h"
#include "ResultFile.h"
#include "Shard.h"

#include "engine/EngineResult.h"

#include <vector>

namespace {

// The parser refuses every option that is not listed here, so an option that ModelSettings, Shard,
// ErrorsOutput or TableChoices looks up by name must also stand in this table to be usable with
// this command.
constexpr OptionSpec Options[] = {
    {"-o", true},
    ErrorsOutput::JsonOption,
    ErrorsOutput::ReportOption,
    ErrorsOutput::OutputOption,
    ErrorsOutput::ContentsOption,
    ModelSettings::PenaltyOption,
    ModelSettings::MethodOption,
    ModelSettings::NormalizationOption,
    Shard::Option,
    CliSession::ThreadsOption,
    TableChoices::OutputsOption,
    TableChoices::InputsOption,
    TableChoices::DiscreteOption,
    TableChoices::ExcludeOption,
    TableChoices::DelimiterOption,
    TableChoices::DecimalCommaOption,
    {"--quiet"},
};

constexpr const char* Help = R"(Usage: orvex-cli errors MODEL [--penalty P] [--method M] [--normalization N] [--json]
         [--report KIND [--output NAME] [--contents filtration|verification|both]]
         [-o OUT] [--shard K/N -o PART] [--threads N] [--quiet]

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
  --shard K/N   compute shard K of N only (K from 1 to N): the errors of the K-th of N contiguous
                ranges of model vectors, into the part file PART; 'orvex-cli merge' puts the parts of
                all N shards together into any of the results above
  --threads N   threads of the computation, 1 to 1024 (default: every core); any number gives the
                same results
  --quiet       no progress bar

Verification errors that cannot be computed (a model vector with no neighbour within reach of the
kernel) give the program's warning on standard error and count as N/A; the exit code is still 0.
)";

// Shard `shard` of the error distribution into a part file: the errors of its model vectors only,
// while all of them act as neighbours.
void writeShard(ORVNDoc& document, const std::string& modelPath, const Shard& shard, ResultFile& result)
{
    // The document must already be prepared, as run does before this call: EstimateErrors works on
    // the normalized model.
    EcaModel& model = document.GetModel();
    PartFile part;
    part.Command = ErrorsCommand.Name;
    part.SetModel(modelPath);
    part.SetRows(shard, model.vectorCount());
    // One past the last row of the shard, counted from 0. With FirstRow 3 and RowCount 4, `end` is
    // 7 and the loop below clears entries 3 to 6.
    const long long end = part.FirstRow + part.RowCount;
    // Every vector starts as excluded, and only the shard's own rows are then cleared, so the
    // flags cover the whole model whatever the shard's size.
    std::vector<int> excluded(static_cast<std::size_t>(model.vectorCount()), 1);
    for (long long k = part.FirstRow; k < end; ++k)
        excluded[static_cast<std::size_t>(k)] = 0;

    const int code = document.EstimateErrors(nullptr, excluded);
    // NotAvailable still leaves usable errors, with some verification errors N/A, so the part is
    // written and carries the code. Any other answer ends the command before anything is written;
    // the empty text adds nothing to the program's own message.
    if (code != EngineResult::Success && code != EngineResult::NotAvailable)
        throw CliFailure(ExitCode::Computation, "");
    // Taken from the model rather than from the command line, so that settings the user left out
    // are recorded with the values that were really used.
    part.Settings = ModelSettings::Record(model);
    part.Results = {code};
    part.Layout = PartRows::ErrorLayout;
    // Only rows FirstRow to end - 1 go into the payload, as the other rows were excluded from the
    // estimation.
    PartRows::PutErrors(model, part.FirstRow, end, part.Payload);
    part.Write(result.Stream());
    // Commit comes last, so an exception from any step above skips it.
    result.Commit();
}

int run(std::span<const std::string> words)
{
    const CommandLine line(words, Options);
    line.RequirePositionals({"MODEL"});
    // What the command line alone can decide is checked first, then the model is opened, then the
    // output name is looked up in it. A mistake in the options thus ends the command before the
    // long computation.
    const ModelSettings settings = ModelSettings::FromCommandLine(line);
    CliSession::UseThreads(line);
    ErrorsOutput output(line);
    const std::optional<Shard> shard = Shard::FromCommandLine(line);
    // A part file holds raw errors that can later become any result, so options that choose a form
    // are refused here. The ErrorsOutput constructor has already ruled out --json together with
    // --report, so the name passed on is the one that was given. --output and --contents need no
    // test, since they cannot stand without --report.
    if (shard && output.Chosen())
        Shard::RefuseOption(line.Has(ErrorsOutput::JsonOption.Name) ? ErrorsOutput::JsonOption.Name
                                                                    : ErrorsOutput::ReportOption.Name);

    CliSession session(line.Has("--quiet"));
    const std::string& modelPath = line.Positionals()[0];
    ORVNDoc& document = session.OpenModel(modelPath, line);
    output.ChooseOutput(document.GetModel());
    ResultFile result(line.Text("-o"), session.Services());

    // With `false` a stored estimation is discarded, because the errors are computed anew below in
    // either case; whether there was one does not matter here, so the answer is ignored.
    session.PrepareForComputation(document, settings, false);
    if (shard) {
        writeShard(document, modelPath, *shard, result);
        return ExitCode::Success;
    }
    const int code = document.EstimateErrors(nullptr);
    // A refusal ends the command before Write, so not even JSON comes out. A computation that ran
    // and failed goes on, so that JSON can tell its code.
    if (code == ORVNDoc::Refused)
        throw CliFailure(ExitCode::Computation, "");
    output.Write(document.GetModel(), code, result.Stream());
    result.Commit();
    // The engine's codes are not exit codes: its 3 (some verification errors N/A) ends as exit
    // code 0, while its 1 and 2 end as exit code 3. The result has been committed by then, so a
    // failed run with --json still delivers its object.
    const bool computed = code == EngineResult::Success || code == EngineResult::NotAvailable;
    return computed ? ExitCode::Success : ExitCode::Computation;
}

}  // namespace

// Command.h declares this record, which is why writeShard can use its Name above the definition.
const Command ErrorsCommand{"errors", "errors MODEL", "error distribution: RMS of filtration and verification errors",
                            Help, run};
