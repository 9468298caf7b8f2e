// orvex-cli predict: the outputs of new cases, with local error estimates when asked for.
#include "Command.h"

#include "CaseTable.h"
#include "CliFailure.h"
#include "CliSession.h"
#include "CommandLine.h"
#include "ExitCode.h"
#include "ModelSettings.h"
#include "PartFile.h"
#include "PartRows.h"
#include "PredictionOutput.h"
#include "ResultFile.h"
#include "Shard.h"

#include "document/CsvReader.h"
#include "document/DocumentTexts.h"
#include "document/FileContents.h"

#include "engine/EngineResult.h"

#include "TCNumber.h"
#include "TStringTable.h"
#include "TSystemReason.h"

#include <cerrno>
#include <iostream>
#include <iterator>
#include <memory>
#include <vector>

namespace {

// An entry marked true takes a value. Options shared with other commands are defined by the class
// that reads them, which keeps their spelling in one place.
constexpr OptionSpec Options[] = {
    {"-o", true},
    PredictionOutput::FormatOption,
    {"--local-error", true},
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

constexpr const char* Help = R"(Usage: orvex-cli predict MODEL CASES [-o OUT] [--format table|prd] [--penalty P]
         [--method static|dynamic|nearest] [--normalization regular|statistical]
         [--local-error off|signed|unsigned] [--shard K/N -o PART] [--threads N] [--quiet]

Predicts the outputs of new cases with the model, as "Calculate prediction" in the program's
prediction view. A model that is not normalized is normalized first, with its own method or the one
given; --penalty and --method override the model's penalty settings for this run.

  MODEL        a model file (*.orv) or a CSV model
  CASES        the new cases: a prediction file (*.PRD, first line "count,nVar", as the program
               saves it) or a plain table whose first line holds variable names, read as a plain
               table MODEL is (delimiter, decimal comma, quotes and missing values detected, see
               below; --delimiter and --decimal-comma apply to this table as well as to a table
               MODEL, and may be given with a MODEL in a form of the program). The table's
               columns go to the model's variables of the same name, in any order; a column that
               names no variable is refused, and variables without a column are missing values, as
               are empty fields. Values must be numbers: a category is given by its number, text
               is refused. "-" reads standard input.
  -o OUT       write the result to OUT instead of standard output
  --format F   table (the default): CSV with a line of variable names, then one line per case;
               values as the shortest text that reads back as the same float, missing values and
               outputs that could not be computed (N/A) as empty fields; with local errors the
               columns FE:name and VE:name follow for every output (the estimates from the
               filtration and from the verification errors).
               prd: a prediction file the program opens (needs -o; local errors are not stored).
  --penalty P  penalty coefficient, 0.00001 to 10000
  --method M   penalty method: static, dynamic or nearest (nearest neighbour)
  --normalization N
               regular (mid-range and half-range) or statistical (mean and standard deviation)
  --local-error off|signed|unsigned
               signed or unsigned: add the two local error estimates to every prediction (unsigned
               averages absolute errors), computing the model's error distribution first when it
               holds none that fits these settings; off: no estimates. Without this option the
               model's own setting holds.
  --shard K/N  predict shard K of N only (K from 1 to N): the K-th of N contiguous ranges of the
               cases, into the part file PART; 'orvex-cli merge' puts the parts of all N shards
               together into the table or the prediction file. With local errors every shard needs
               the model's error distribution: a model file that holds it saves computing it N times.
  --threads N  threads of the computation, 1 to 1024 (default: every core); any number gives the
               same results
  --quiet      no progress bar

Some outputs that cannot be computed (the penalty coefficient is too small for cases far from all
model vectors) give the program's warning on standard error; the exit code is still 0.
)";

// The order must match the list of words given to Choice for --local-error in run, since the index
// of the chosen word is compared with these values.
enum LocalErrors { Off, Signed, Unsigned };

std::string readCases(const std::string& path, TUserServices& services)
{
    // Standard input can be read just once, so run keeps this text and hands it on wherever the
    // cases are needed.
    if (path == "-")
        return {std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    std::optional<std::string> text = FileContents::Load(path);
    if (!text) {
        // errno is saved first, because building the message below may change it.
        const int reason = errno;
        const std::string message = TCNumber::Format(TStringTable::Get(TStringTable::CannotOpenFile).c_str(), path.c_str());
        services.MessageBox({.Text = TSystemReason::Append(message, reason),
                             .Caption = DocumentTexts::ErrorCaption,
                             .Icon = TMsgIcon::Stop});
        // The message box has already given the reason, so the failure carries an exit code and no
        // text of its own.
        throw CliFailure(ExitCode::File, "");
    }
    // Dereferencing the optional would copy the text on return; the move hands over its buffer,
    // which matters for a large file of cases.
    return std::move(*text);
}

// The cases into the document's prediction set, from a prediction file or a table.
void loadCases(const std::string& text, const std::string& source, const PlainTableOptions& form, ORVNDoc& document,
               TUserServices& services)
{
    NNPredictBase& set = document.GetPredictBase();
    // The content decides the form, not the file name, so cases from standard input may be in
    // either form too.
    if (!CaseTable::IsPredictionFile(text)) {
        CaseTable::Read(text, source, form, set);
        return;
    }
    CsvReader reader(text);
    if (!reader.readPredictionSet(set)) {
        // A read that fails may have added some rows before it stopped; clearing the set keeps a
        // partial list of cases out of the document.
        set.clearAll();
        services.MessageBox({.Text = std::string(DocumentTexts::PredictionFileNotCompatible) + "\n\n" + reader.failure(),
                             .Caption = DocumentTexts::WarningCaption,
                             .Icon = TMsgIcon::Stop});
        throw CliFailure(ExitCode::File, "");
    }
}

// Refusals and failures end the run; result 3 (some N/A) is a warning that has been shown.
void requireResult(int result)
{
    // NotAvailable passes because the outputs that could be computed are still worth writing.
    // Callers use this after error estimation as well as after prediction, so a model with some
    // missing errors goes on too.
    if (result != EngineResult::Success && result != EngineResult::NotAvailable)
        throw CliFailure(ExitCode::Computation, "");
}

// Shard `shard` of the cases in the document's prediction set into a part file: its cases are
// predicted as the whole set would predict them, each case on its own.
void writeShard(ORVNDoc& document, const Shard& shard, bool withLocalErrors, PartFile& part, ResultFile& result)
{
    EcaModel& model = document.GetModel();
    const NNPredictBase& cases = document.GetPredictBase();
    // This sets FirstRow and RowCount, which the loop below relies on: with FirstRow 4 and
    // RowCount 3 it copies rows 4, 5 and 6. The number of rows must be that of the whole set, as
    // the shards divide it among them.
    part.SetRows(shard, cases.rowCount());
    // The share holds copies, so predicting it and adding or removing a row leaves the document's
    // own set as it was loaded.
    NNPredictBase share(&model);
    for (long long r = part.FirstRow; r < part.FirstRow + part.RowCount; ++r)
        share.appendRow(std::make_unique<PredictVector>(cases.row(static_cast<int>(r))));
    // A share without any input value would be refused, though the whole set is predicted; a case of
    // another share that has one is predicted with it and dropped, as no case depends on another.
    const std::vector<int> inputs = model.indexList(Parameter::Input);
    // Borrowing is needed just when the share has no input value but the whole set has one. If the
    // whole set has none, there is nothing to borrow and the run is to end as it would without
    // shards.
    const bool borrow = share.withoutInputValues(inputs) && !cases.withoutInputValues(inputs);
    if (borrow)
        for (const PredictVector* row : cases.vectors())
            if (!row->hasNoInputValue(inputs)) {
                share.appendRow(std::make_unique<PredictVector>(*row));
                break;
            }
    // With nullptr this is the same call as for a run without shards, on the document's own set,
    // so cases without a single input value get the same answer there and here.
    const int code = document.Predict(nullptr, cases.withoutInputValues(inputs) ? nullptr : &share);
    requireResult(code);
    // The borrowed case was appended last, so the last row is the one to remove. This must happen
    // before PutPredictions, or the payload would hold one case more than RowCount says.
    if (borrow)
        share.deleteRow(share.rowCount());

    // The settings are taken from the model after the prediction, so they include what came from
    // the model itself and not just what the command line gave.
    part.Settings = ModelSettings::Record(model);
    // The sign mode is stored in place of a plain "on", so parts with signed and with unsigned
    // estimates differ in their settings.
    part.Settings.emplace_back("local-errors",
                               withLocalErrors ? ModelSettings::SignModeName(model.localErrorSignMode()) : "off");
    // A prediction has one result code for the whole part, whereas a scan stores one per
    // coefficient.
    part.Results = {code};
    part.Layout = PartRows::PredictionLayout;
    PartRows::PutPredictions(share, part.Payload);
    part.Write(result.Stream());
    // The commit comes after the whole part is written, so a failure before it leaves an earlier
    // part file in place.
    result.Commit();
}

int run(std::span<const std::string> words)
{
    const CommandLine line(words, Options);
    line.RequirePositionals({"MODEL", "CASES"});
    const ModelSettings settings = ModelSettings::FromCommandLine(line);
    CliSession::UseThreads(line);
    const std::optional<int> localErrors = line.Choice("--local-error", {"off", "signed", "unsigned"});
    PredictionOutput output(line);
    const std::optional<Shard> shard = Shard::FromCommandLine(line);
    // A shard writes a part, not a table or prediction file, so a format given here would have no
    // effect; it is refused even when it names the default.
    if (shard && output.Chosen())
        Shard::RefuseOption(PredictionOutput::FormatOption.Name);

    CliSession session(line.Has("--quiet"));
    const std::string& modelPath = line.Positionals()[0];
    const std::string& casesPath = line.Positionals()[1];
    if (shard && casesPath == "-")
        throw CliFailure(ExitCode::Usage, "the cases of a shard come from a file, which every shard reads: not '-'");
    // The cases are read before the model is opened, because their form decides below whether the
    // table options make sense with this MODEL.
    const std::string cases = readCases(casesPath, session.Services());
    // --delimiter and --decimal-comma serve every table read here: a CASES table too, so that they
    // go with a MODEL in a form of the program; the column options are the MODEL table's only.
    const PlainTableOptions table = TableChoices::FromCommandLine(line);
    // With a prediction file as CASES, --delimiter can concern MODEL alone, so the last argument
    // of OpenModel becomes true. With a table as CASES it stays false unless a column option is
    // given.
    const bool casesTable = !CaseTable::IsPredictionFile(cases);
    ORVNDoc& document =
        session.OpenModel(modelPath, table, TableChoices::ColumnsGiven(line) || (TableChoices::Given(line) && !casesTable));
    PartFile part;
    std::optional<ResultFile> partFile;
    // The output is opened ahead of the computation, so that an unwritable place shows up early.
    // The part is given the very text that was read, so what it records about the cases belongs to
    // the data predicted here.
    if (shard) {
        part.Command = PredictCommand.Name;
        part.SetModel(modelPath);
        part.SetCases(casesPath, cases);
        partFile.emplace(line.Text("-o"), session.Services());
    } else {
        output.Open(session.Services());
    }

    // An empty optional compares unequal to Off, so without --local-error the last argument is
    // true, as for signed and unsigned. The returned state is kept to settle that case below.
    const bool estimationWasOn = session.PrepareForComputation(document, settings, localErrors != Off);
    EcaModel& model = document.GetModel();
    // The current on/off state is passed back unchanged, so this call changes the sign mode alone.
    // It has to precede the check for usable local errors, which may depend on that mode.
    if (localErrors == Signed || localErrors == Unsigned)
        document.SetLocalErrorSettings(nullptr, document.IsErrorEstimationOn(),
                                       localErrors == Signed ? EcaModel::Signed : EcaModel::Unsigned);
    // Cases that do not fit are refused before the error estimation, which may take long.
    loadCases(cases, casesPath == "-" ? "standard input" : casesPath, table, document, session.Services());
    // The option wins when given; otherwise the model's own setting decides. A model that already
    // holds fitting errors skips the estimation, which is the costly step.
    const bool wantLocalErrors = localErrors ? *localErrors != Off : estimationWasOn;
    if (wantLocalErrors && !(document.IsErrorEstimationOn() && model.localErrorsAvailable()))
        requireResult(document.EstimateErrors(nullptr));
    // Both are asked again, since the estimation may have changed them and may have ended with
    // some errors missing. The answer decides whether the error columns are written.
    const bool withLocalErrors = document.IsErrorEstimationOn() && model.localErrorsAvailable();
    if (shard) {
        writeShard(document, *shard, withLocalErrors, part, *partFile);
        return ExitCode::Success;
    }
    // A result with some outputs not available still reaches the writer and ends with Success;
    // other failures throw here, before anything is written.
    requireResult(document.Predict(nullptr));
    output.Write(document, withLocalErrors);
    return ExitCode::Success;
}

}  // namespace

// The name is also stored in the part files of a shard as their command, so changing it changes
// what those parts say.
const Command PredictCommand{"predict", "predict MODEL CASES", "predict new cases from a prediction file or a table",
                             Help, run};
