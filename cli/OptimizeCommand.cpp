// orvex-cli optimize: the search of the penalty coefficient with the smallest verification error.
#include "Command.h"

#include "CliFailure.h"
#include "CliSession.h"
#include "CommandLine.h"
#include "ExitCode.h"
#include "JsonWriter.h"
#include "ModelSettings.h"
#include "ResultFile.h"

#include "document/DocumentTexts.h"

#include "engine/PenaltySearchReport.h"

#include "TCNumber.h"

#include <chrono>
#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr OptionSpec Options[] = {
    {"--low", true},  {"--hi", true},  {"--precision", true}, {"--percent", true},
    {"--seed", true}, {"--json"},      ModelSettings::MethodOption, ModelSettings::NormalizationOption,
    CliSession::ThreadsOption, TableChoices::OutputsOption, TableChoices::InputsOption, TableChoices::DiscreteOption,
    TableChoices::ExcludeOption, TableChoices::DelimiterOption, TableChoices::DecimalCommaOption, {"--quiet"},
};

constexpr const char* Help = R"(Usage: orvex-cli optimize MODEL [--low 0.01] [--hi 5] [--precision 0.01] [--percent 100]
         [--method static|dynamic|nearest] [--normalization regular|statistical] [--seed N]
         [--json] [--threads N] [--quiet]

Searches the penalty coefficient between the lower and the upper bound that gives the smallest RMS
verification error (leave-one-out) of the model, by golden-section search, as the program's penalty
coefficient optimization does. The model and its file are not changed. A model that is not
normalized is normalized first.

  --low L        lower search bound, 0.00001 to 1000 (default 0.01)
  --hi H         upper search bound, 0.00001 to 1000, above the lower one (default 5)
  --precision E  the search stops when the interval is no longer than this; 0.000001 to 1
                 (default 0.01)
  --percent N    evaluate the errors of a random N % of the model vectors only (all of them still
                 act as neighbours); 1 to 100 (default 100: the full model)
  --method M     penalty method to search for: static, dynamic or nearest (default: the model's)
  --normalization N
                 regular or statistical (default: the model's)
  --seed N       seed of the random choice of model vectors, 0 to 4294967295; without it the time
                 gives the seed. The seed used is printed, so that a run can be repeated.
  --json         one JSON object: seed, result (0 found, 1 an error computation failed, 2 the
                 optimum is at or below the lower bound, 3 at or above the upper bound), penalty
                 (the coefficient evaluated last; null after result 1), evaluations, iterations
                 (iteration, lower, upper, result, as the program's iteration report shows them),
                 evaluated (penalty, rms, not_computed: the verification errors that were N/A)
  --threads N    threads of the computation, 1 to 1024 (default: every core); any number gives the
                 same results
  --quiet        no progress bar

Text output: the seed, one line per iteration (iteration, lower bound, upper bound, coefficient
being evaluated, as the program's iteration report shows them), then the penalty coefficient
found. A search that fails prints the program's message on standard error and exits with 3.
)";

// One line of the iteration report: the state of the search while an iteration evaluates.
struct IterationRow {
    int Iteration;
    double Lower;
    double Upper;
    // The coefficient being evaluated, not the result code of the search, which writeJson gets as
    // its own parameter.
    double Result;
};

// What the progress callback of the search keeps up to date; PenaltySearchReport::owner points here.
struct SearchWatch {
    // Not owned: it points into the session of run, which is declared before the watch and so
    // outlives it.
    ConsoleUserServices* Services;
    // Off with --json, so that standard output holds the JSON object and nothing else.
    bool PrintRows;
    // Filled in both output forms: writeJson reads the rows at the end, and the last row tells the
    // callback whether an iteration is new.
    std::vector<IterationRow> Rows;
};

// Six decimals, so 0.01 shows as 0.010000; the JSON output carries the same numbers in full
// precision.
std::string rowText(const IterationRow& row)
{
    // "%lf", as the program's iteration report shows the bounds and the result.
    return TCNumber::Format("%d %lf %lf %lf", row.Iteration, row.Lower, row.Upper, row.Result);
}

// Called from inside every error computation of the search with the report record: a new iteration
// number starts a report line, as in the program's iteration report; the percentage moves the bar.
void watchSearch(int percent, void* data)
{
    // Neither cast is checked: the callback must be installed with a PenaltySearchReport whose
    // owner is a SearchWatch.
    auto& report = *static_cast<PenaltySearchReport*>(data);
    auto& watch = *static_cast<SearchWatch*>(report.owner);
    // Many calls fall into one iteration, but only the first adds a row: calls with iterations 1,
    // 1, 1, 2 give two rows. The bounds and the coefficient are those of that first call.
    if (watch.Rows.empty() || watch.Rows.back().Iteration != report.iteration) {
        watch.Rows.push_back({report.iteration, report.lower, report.upper, report.result});
        watch.Services->ShowProgress("", "Iteration " + std::to_string(report.iteration), false);
        if (watch.PrintRows) {
            // The bar stands on the current line of the console and has to go first, or the row
            // would be mixed with it.
            watch.Services->ClearProgressLine();
            std::printf("%s\n", rowText(watch.Rows.back()).c_str());
            // Standard output may be buffered when it goes to a file or a pipe; flushed, each row
            // appears while the search still runs.
            std::fflush(stdout);
        }
    }
    watch.Services->SetProgress(percent);
}

// Folds 64 bits of ticks into 32 by XOR, so the upper half counts too instead of being cut off:
// halves of 5 and 3 give the seed 6.
std::uint32_t seedFromTime()
{
    const auto ticks = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    return static_cast<std::uint32_t>(ticks ^ (ticks >> 32));
}

// Draws on two records of the same search: the iterations are the rows that the callback gathered,
// the evaluations are the list in the report. The two lists are written separately and need not be
// equally long.
void writeJson(std::uint32_t seed, int result, double penalty, const SearchWatch& watch,
               const PenaltySearchReport& report, std::ostream& out)
{
    JsonWriter json(out);
    json.BeginObject();
    json.Integer("seed", seed);
    json.Integer("result", result);
    // After a failed evaluation there is no coefficient to report, and null keeps a reader from
    // taking the number for one. The other results, also those at a bound, do write it.
    if (result == EcaModel::EvaluationFailed)
        json.Null("penalty");
    else
        json.Double("penalty", penalty);
    json.Integer("evaluations", static_cast<long long>(report.evaluations.size()));
    json.BeginArray("iterations");
    for (const IterationRow& row : watch.Rows) {
        json.BeginObject(nullptr, true);
        json.Integer("iteration", row.Iteration);
        json.Double("lower", row.Lower);
        json.Double("upper", row.Upper);
        json.Double("result", row.Result);
        json.EndObject();
    }
    json.EndArray();
    json.BeginArray("evaluated");
    for (const PenaltySearchReport::Evaluation& evaluation : report.evaluations) {
        json.BeginObject(nullptr, true);
        json.Double("penalty", evaluation.coefficient);
        json.Double("rms", evaluation.rms);
        json.Integer("not_computed", evaluation.unavailableRows);
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
}

// For failed searches only: OptimumFound would fall into the default and read as an optimum above
// the upper bound, so run returns before it gets here.
const char* failureText(int result)
{
    switch (result) {
    case EcaModel::EvaluationFailed:
        return DocumentTexts::SearchRangeTooNarrow;
    case EcaModel::OptimumBelowLowerBound:
        return DocumentTexts::SearchOptimumBelowLowerBound;
    default:
        return DocumentTexts::SearchOptimumAboveUpperBound;
    }
}

// The search works on the document in memory and nothing saves it, so the model file stays as it
// was.
int run(std::span<const std::string> words)
{
    const CommandLine line(words, Options);
    line.RequirePositionals({"MODEL"});
    // The ranges of the program's optimization dialog.
    const double lower = line.Real("--low", 0.00001, 1000).value_or(0.01);
    const double upper = line.Real("--hi", 0.00001, 1000).value_or(5);
    const double precision = line.Real("--precision", 0.000001, 1).value_or(0.01);
    const int percent = static_cast<int>(line.Integer("--percent", 1, 100).value_or(100));
    // Compared after the defaults are filled in, so --low 6 alone is refused against the default
    // upper bound of 5. Equal bounds are refused as well, as they leave no interval to search.
    if (!(lower < upper))
        throw CliFailure(ExitCode::Usage, "the lower search bound (--low " + TCNumber::General(lower, 9) +
                                              ") must be below the upper one (--hi " + TCNumber::General(upper, 9) + ")");
    // The range ends at UINT32_MAX, so the cast below loses nothing.
    const std::optional<long long> givenSeed = line.Integer("--seed", 0, UINT32_MAX);
    const std::uint32_t seed = givenSeed ? static_cast<std::uint32_t>(*givenSeed) : seedFromTime();
    const ModelSettings settings = ModelSettings::FromCommandLine(line);
    CliSession::UseThreads(line);
    const bool json = line.Has("--json");

    CliSession session(line.Has("--quiet"));
    ORVNDoc& document = session.OpenModel(line.Positionals()[0], line);
    ResultFile result(std::nullopt, session.Services());
    // Comes before the search because the overrides and a normalization that is still to be done
    // must be in the model that the search evaluates.
    session.PrepareForComputation(document, settings, false);
    EcaModel& model = document.GetModel();
    // Without them every evaluation would fail, and "the range may be too narrow" would mislead.
    session.RequireInputAndOutput(model);

    if (!json) {
        // Printed before the search starts and flushed, so the seed is known even when a long run
        // is broken off.
        std::printf("seed %u\niteration lower upper result\n", static_cast<unsigned>(seed));
        std::fflush(stdout);
    }
    SearchWatch watch{&session.Services(), !json, {}};
    PenaltySearchReport report;
    // Must be set before the callback is installed, as watchSearch follows this pointer on its
    // first call.
    report.owner = &watch;
    // The C++ standard fixes the sequence of mt19937 for a given seed, which is what makes a
    // printed seed worth giving to --seed again.
    std::mt19937 generator(seed);
    double penalty = 0;
    // The same report goes to the callback and to OptimizePenalty: the search keeps its state
    // there and watchSearch reads it from there.
    model.setProgressCallback(watchSearch, &report);
    const int code = model.OptimizePenalty(lower, upper, precision, percent, penalty, generator, &report);
    // The model belongs to the session and lives longer than `report` and `watch`; a callback left
    // installed would point to records that are gone.
    model.setProgressCallback(nullptr, nullptr);
    session.Services().HideProgress();

    // The JSON object is written after a failed search too, with the code in "result". The text
    // form gives its last line only when an optimum was found.
    if (json)
        writeJson(seed, code, penalty, watch, report, result.Stream());
    else if (code == EcaModel::OptimumFound)
        result.Stream() << "penalty " << TCNumber::Format("%lf", penalty) << '\n';
    result.Commit();
    if (code == EcaModel::OptimumFound)
        return ExitCode::Success;
    // Shown after the commit, so a failed search still delivers its JSON object before the message
    // and the exit code.
    session.Services().MessageBox(
        {.Text = failureText(code), .Caption = DocumentTexts::ErrorCaption, .Icon = TMsgIcon::Stop});
    return ExitCode::Computation;
}

}  // namespace

const Command OptimizeCommand{"optimize", "optimize MODEL",
                              "search the penalty coefficient with the smallest verification error", Help, run};
