/*
 * Opens, prepares and saves models for the command-line tool through the same document classes
 * that serve interactive use, with nullptr where a view would be passed. A command opens a
 * document first, may then settle its penalty and normalization with PrepareForComputation, and
 * saves last. Failures leave as CliFailure; its message is empty where the user services have
 * already shown one, so that nothing is reported twice.
 */
#include "CliSession.h"

#include "CliFailure.h"
#include "ExitCode.h"

#include "document/DocumentTexts.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace {

std::string lowerCase(std::string text)
{
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char may hold for bytes outside ASCII.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

}  // namespace

CliSession::CliSession(bool quiet) : UserServices(stderr, !quiet && isatty(STDERR_FILENO))
{
    const auto makeDocument = [](TDocManager& manager) {
        return std::make_unique<ORVNDoc>(manager, EcaModel::Dynamic, 0.15);
    };
    // Documents here have no views; the manager never asks for one. The template serves reading
    // only (the document tells the kinds apart by the first byte); saves name their kind.
    const auto noView = [](TFileDocument&) -> TView* { return nullptr; };
    Models = &Manager.AddTemplate({"ORVEX files", "*.orv", "orv", TDocTemplate::NoAutoView, makeDocument, noView});
}

ORVNDoc& CliSession::OpenModel(const std::string& path, const CommandLine& line)
{
    return OpenModel(path, TableChoices::FromCommandLine(line), TableChoices::Given(line));
}

ORVNDoc& CliSession::OpenModel(const std::string& path, const PlainTableOptions& table, bool tableOptionsGiven)
{
    if (ORVNDoc::HoldsPlainTable(path)) {
        auto* document = static_cast<ORVNDoc*>(Manager.CreateDoc(*Models, {}));
        PlainTableReport report;
        if (!document || !document->ImportTable(path, table, report))
            throw CliFailure(report.UnknownName ? ExitCode::Usage : ExitCode::File, path + ": " + report.Failure);
        // The summary goes to standard error, which keeps it out of results written to standard
        // output.
        std::fputs(report.CategorySummary().c_str(), stderr);
        return *document;
    }
    // A file of no known kind is let through on purpose: the opening below then reports what is
    // wrong with it, instead of this message calling it a model.
    if (tableOptionsGiven && ORVNDoc::KindOfContents(path) != ORVNDoc::NoKind)
        throw CliFailure(ExitCode::Usage, "the table options (--outputs, --inputs, --discrete, --exclude, --delimiter, "
                                          "--decimal-comma) apply to plain tables, and " + path + " is a model");
    // The manager says "Unable to open the file" itself; the document reports a damaged file.
    auto* document = static_cast<ORVNDoc*>(Manager.CreateDoc(*Models, path));
    // A damaged file can still yield a document, so the load error is checked as well as the
    // pointer.
    if (!document || document->GetModel().loadError() != 0)
        throw CliFailure(ExitCode::File, "");
    return *document;
}

bool CliSession::PrepareForComputation(ORVNDoc& document, const ModelSettings& settings, bool keepEstimation)
{
    EcaModel& model = document.GetModel();
    document.GetPredictBase().clearAll();

    // A setting that was not given falls back to the model's own value and so does not count as a
    // change.
    const int method = settings.Method.value_or(model.penaltyMethod());
    const double penalty = settings.Penalty.value_or(model.penaltyCoefficient());
    const bool penaltyChanges = method != model.penaltyMethod() || penalty != model.penaltyCoefficient();
    // A document that is not locked counts as renormalizing even without a new method, because
    // Normalize runs for it below. With a locked document, unchanged settings and keepEstimation,
    // nothing here is recomputed and the estimation stays on.
    const bool renormalizes =
        !document.IsLocked() || (settings.Normalization && *settings.Normalization != model.normalizationMethod());
    const bool estimationWasOn = document.IsErrorEstimationOn();
    // Turning the estimation off first keeps each command below from recomputing it (their questions
    // are answered Yes) with settings that are not final yet; the caller computes it once, if wanted.
    if (estimationWasOn && (!keepEstimation || penaltyChanges || renormalizes))
        document.SetLocalErrorSettings(nullptr, false, model.localErrorSignMode());

    if (settings.Normalization)
        document.SetNormalizationMethod(nullptr, *settings.Normalization);
    if (penaltyChanges)
        document.SetPenaltySettings(nullptr, method, penalty);
    if (!document.IsLocked() && document.Normalize(nullptr) != 0)
        throw CliFailure(ExitCode::Computation, "");
    // This is the state on entry, not the present one: the estimation may have been turned off
    // above, and the caller needs to know whether there was one to restore.
    return estimationWasOn;
}

void CliSession::RequireInputAndOutput(const EcaModel& model)
{
    if (model.hasInputAndOutput())
        return;
    UserServices.MessageBox({.Text = DocumentTexts::EstimationWithoutVariables,
                             .Caption = DocumentTexts::ErrorCaption,
                             .Icon = TMsgIcon::Stop});
    throw CliFailure(ExitCode::Computation, "");
}

void CliSession::UseThreads(const CommandLine& line)
{
    // Without the option the kernel's default stays as it is.
    if (const std::optional<long long> threads = line.Integer(ThreadsOption.Name, 1, 1024))
        ParallelKernel::setDefaultThreads(static_cast<int>(*threads));
}

int CliSession::ModelFileKindOf(const std::string& path)
{
    // Only the last extension counts, in any case: "net.csv.ORV" is a model file.
    const std::string extension = lowerCase(std::filesystem::path(path).extension().string());
    if (extension == ".orv")
        return ORVNDoc::ModelFileKind;
    if (extension == ".csv")
        return ORVNDoc::CsvKind;
    throw CliFailure(ExitCode::Usage, "the name of a model file must end in .orv or .csv: " + path);
}

void CliSession::SaveModel(ORVNDoc& document, const std::string& path)
{
    // The kind is worked out before WriteFile is entered, so a name with a wrong ending ends the
    // command before anything is written.
    if (!document.WriteFile(path, ModelFileKindOf(path)))
        throw CliFailure(ExitCode::File, "");
}
