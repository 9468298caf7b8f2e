// orvex-cli scan: the RMS errors of a model over a grid of penalty coefficients.
#include "Command.h"

#include "CliFailure.h"
#include "CliSession.h"
#include "CommandLine.h"
#include "ExitCode.h"
#include "ModelSettings.h"
#include "PartFile.h"
#include "PartRows.h"
#include "PenaltyCurve.h"
#include "ResultFile.h"
#include "Shard.h"

#include "document/DocumentTexts.h"

#include "engine/EngineResult.h"

#include "TCNumber.h"

#include <vector>

namespace {

// Entries marked true take a value. --low, --high and --steps are listed like the rest, though
// gridOf insists on them.
constexpr OptionSpec Options[] = {
    {"-o", true},   {"--low", true}, {"--high", true}, {"--steps", true}, {"--log"}, {"--json"},
    ModelSettings::MethodOption, ModelSettings::NormalizationOption, Shard::Option, CliSession::ThreadsOption,
    TableChoices::OutputsOption,
    TableChoices::InputsOption,
    TableChoices::DiscreteOption,
    TableChoices::ExcludeOption,
    TableChoices::DelimiterOption,
    TableChoices::DecimalCommaOption,
    {"--quiet"},
};

// The limits told here for the grid are those that gridOf enforces, so a change to one needs a
// change to the other.
constexpr const char* Help = R"(Usage: orvex-cli scan MODEL --low L --high H --steps S [--log] [--method M]
         [--normalization N] [--json] [-o OUT] [--shard K/N -o PART] [--threads N] [--quiet]

Computes the error distribution of the model for every penalty coefficient of a grid and prints the
RMS of the filtration and of the verification errors, over all outputs and for every output, in
normalized units: the curve that the program's penalty coefficient optimization walks down, whose
evaluations are points of it. Then the coefficient with the smallest verification RMS, the first of
equals, taken as the search takes it: over the verification errors that were computed (N/A counts
those that were not). A model that is not normalized is normalized first; the model and its file
are not changed.

  --low L        the first coefficient of the grid, 0.00001 to 1000
  --high H       the last one, 0.00001 to 1000, above the first
  --steps S      S + 1 coefficients from L to H: evenly spaced, 1 to 10000
  --log          evenly spaced on a logarithmic scale instead, each the same multiple of the one
                 before
  --method M     penalty method: static, dynamic or nearest (default: the model's)
  --normalization N
                 regular or statistical (default: the model's)
  --json         one JSON object: method, normalization, low, high, steps, spacing (linear or log),
                 best (penalty, verification_rms; null when no coefficient gave a verification
                 error) and points (penalty, result: the computation's code, 0 done, 3 some
                 verification errors N/A, 2 the kernel width was 0; not_computed: the model vectors
                 without a verification error; filtration_rms, verification_rms, outputs)
  -o OUT         write to OUT instead of standard output
  --shard K/N    compute shard K of N only (K from 1 to N): the errors of the K-th of N contiguous
                 ranges of model vectors at every coefficient, into the part file PART; 'orvex-cli
                 merge' puts the parts of all N shards together into the curve
  --threads N    threads of the computation, 1 to 1024 (default: every core); any number gives the
                 same results
  --quiet        no progress bar

Text output: the grid, a line per coefficient (coefficient, RMS of the filtration and of the
verification, of every output F:name and V:name, and N/A: the model vectors without a
verification error), then the best coefficient. An RMS of -1 means that no error was computed: a
coefficient too small for the kernel to reach any neighbour.
)";

PenaltyCurve::Grid gridOf(const CommandLine& line)
{
    // The ranges of the program's optimization dialog.
    PenaltyCurve::Grid grid;
    // The lower limit above 0 also serves --log, as the logarithm of Low is taken to space the
    // coefficients.
    const std::optional<double> low = line.Real("--low", 0.00001, 1000);
    const std::optional<double> high = line.Real("--high", 0.00001, 1000);
    const std::optional<long long> steps = line.Integer("--steps", 1, PenaltyCurve::Grid::MostSteps);
    // The values are dereferenced below, so a missing one must end the command first. The order of
    // the list decides which is named: with --high alone, the message asks for --low.
    for (const auto& [option, given] : {std::pair{"--low", low.has_value()}, std::pair{"--high", high.has_value()},
                                        std::pair{"--steps", steps.has_value()}})
        if (!given)
            throw CliFailure(ExitCode::Usage, std::string("the grid needs ") + option);
    // Equal bounds are refused too, as the grid would repeat a single coefficient. The message
    // shows nine digits, so that bounds close together can still be told apart.
    if (!(*low < *high))
        throw CliFailure(ExitCode::Usage, "the first coefficient (--low " + TCNumber::General(*low, 9) +
                                              ") must be below the last (--high " + TCNumber::General(*high, 9) + ")");
    grid.Low = *low;
    grid.High = *high;
    grid.Steps = static_cast<int>(*steps);
    grid.Logarithmic = line.Has("--log");
    return grid;
}

int run(std::span<const std::string> words)
{
    const CommandLine line(words, Options);
    line.RequirePositionals({"MODEL"});
    // The grid is checked before the model is opened, so a usage error costs no loading time.
    const PenaltyCurve::Grid grid = gridOf(line);
    const ModelSettings settings = ModelSettings::FromCommandLine(line);
    CliSession::UseThreads(line);
    const std::optional<Shard> shard = Shard::FromCommandLine(line);
    // The form of the curve is a matter for the merge; a shard writes raw errors and has no curve
    // to print.
    if (shard && line.Has("--json"))
        Shard::RefuseOption("--json");

    CliSession session(line.Has("--quiet"));
    const std::string& modelPath = line.Positionals()[0];
    ORVNDoc& document = session.OpenModel(modelPath, line);
    // Opened before the model is prepared and computed, so that an unwritable place is reported
    // early.
    ResultFile result(line.Text("-o"), session.Services());
    PartFile part;
    if (shard) {
        part.Command = ScanCommand.Name;
        part.SetModel(modelPath);
    }
    session.PrepareForComputation(document, settings, false);
    EcaModel& model = document.GetModel();
    // Checked ahead of the loop, so that a model without inputs or outputs ends the command once,
    // not at the first coefficient.
    session.RequireInputAndOutput(model);

    // A shard computes the errors of its model vectors only; all of them act as neighbours.
    std::vector<int> excluded;
    if (shard) {
        part.SetRows(*shard, model.vectorCount());
        // A 1 takes a vector out of the computation and a 0 keeps it in: with 10 vectors, FirstRow
        // 3 and RowCount 4, entries 3 to 6 become 0 and the others stay 1. Without a shard the
        // list stays empty and excludes nothing.
        excluded.assign(static_cast<std::size_t>(model.vectorCount()), 1);
        for (long long k = part.FirstRow; k < part.FirstRow + part.RowCount; ++k)
            excluded[static_cast<std::size_t>(k)] = 0;
    }
    // It refers to the model and copies the errors in Add, so it must see the model after each
    // computation. With a shard it stays without points and is not written.
    PenaltyCurve curve(grid, model);
    const std::vector<double> coefficients = grid.Coefficients();
    for (std::size_t i = 0; i < coefficients.size(); ++i) {
        document.ShowProgress("Penalty coefficient " + std::to_string(i + 1) + " of " +
                                  std::to_string(coefficients.size()) + "...",
                              false);
        // The engine takes a float, while the curve and the part keep the double from the grid.
        // The stored coefficient is therefore the one that Coefficients gives, not its rounded
        // form.
        const int code = model.computeErrorDistribution(static_cast<float>(coefficients[i]), excluded, true);
        // Running out of memory is the one code that stops the scan. Other codes are kept as the
        // result of their coefficient, so one that is too small for the kernel still leaves a
        // point and the grid goes on.
        if (code == EngineResult::OutOfMemory) {
            document.HideProgress();
            session.Services().MessageBox(
                {.Text = DocumentTexts::NotEnoughMemory, .Caption = DocumentTexts::ErrorCaption, .Icon = TMsgIcon::Stop});
            throw CliFailure(ExitCode::Computation, "");
        }
        // Add has to run before the next pass, which computes new errors in the same model.
        if (!shard) {
            curve.Add(coefficients[i], code);
            continue;
        }
        // The code is stored for each coefficient, in the order of the grid, since a reader of the
        // payload needs it to know whether errors follow the coefficient.
        part.Results.push_back(code);
        part.Payload.PutDouble(coefficients[i]);
        // No errors are stored when the kernel width was 0. For the codes 0, 2, 0 the payload is:
        // coefficient, errors, coefficient, coefficient, errors. A reader that does not look at
        // the code would take the third coefficient for an error.
        if (code != EngineResult::KernelWidthZero)
            PartRows::PutErrors(model, part.FirstRow, part.FirstRow + part.RowCount, part.Payload);
    }
    document.HideProgress();

    if (shard) {
        part.Settings = ModelSettings::Record(model);
        // The grid is added to the same list as the model's settings; FromRecord picks its four
        // entries out by name and passes over the others.
        grid.Record(part.Settings);
        part.Layout = PartRows::ScanLayout;
        part.Write(result.Stream());
    } else if (line.Has("--json")) {
        curve.WriteJson(result.Stream());
    } else {
        curve.WriteText(result.Stream());
    }
    // One commit serves the part, the JSON and the text. Until here a named file keeps its earlier
    // content, so a scan that fails in the loop does not damage it.
    result.Commit();
    return ExitCode::Success;
}

}  // namespace

// The name is what a shard stores in its part as the command, so it is more than a word for the
// command line.
const Command ScanCommand{"scan", "scan MODEL", "RMS errors over a grid of penalty coefficients", Help, run};
