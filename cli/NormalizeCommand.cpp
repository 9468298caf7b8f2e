// orvex-cli normalize: normalize and lock a model, and save it.
#include "Command.h"

#include "CliFailure.h"
#include "CliSession.h"
#include "CommandLine.h"
#include "ExitCode.h"
#include "ModelSettings.h"

#include "document/DocumentTexts.h"

namespace {

constexpr OptionSpec Options[] = {{"-o", true}, ModelSettings::NormalizationOption,
    TableChoices::OutputsOption, TableChoices::InputsOption, TableChoices::DiscreteOption,
    TableChoices::ExcludeOption, TableChoices::DelimiterOption, TableChoices::DecimalCommaOption, {"--quiet"}};

constexpr const char* Help = R"(Usage: orvex-cli normalize MODEL -o OUT [--normalization regular|statistical] [--quiet]

Normalizes and locks the model vectors, as "Normalize+Lock" in the program, and saves the model
as a model file. A model that is normalized already stays as it is, unless --normalization names
the other method: it is then normalized again with that one.

  MODEL     a model file (*.orv) or a CSV model
  -o OUT    the model file to write (*.orv; a CSV file cannot hold normalized model vectors)
  --normalization N
            regular (mid-range and half-range) or statistical (mean and standard deviation);
            without it the model's own method
  --quiet   no progress bar

An error estimation or a prediction set that the model holds is computed again, as the program does
when its question is answered with Yes.
)";

// Settles all that the words can tell before the model is opened, then changes the document in
// memory and writes it to -o. A failure on the way leaves by a throw, before SaveModel.
int run(std::span<const std::string> words)
{
    const CommandLine line(words, Options);
    line.RequirePositionals({"MODEL"});
    const std::optional<std::string> out = line.Text("-o");
    if (!out)
        throw CliFailure(ExitCode::Usage, "missing -o OUT");
    // Of these settings only the normalization is used; this command declares neither --method nor
    // --penalty.
    const ModelSettings settings = ModelSettings::FromCommandLine(line);
    CliSession session(line.Has("--quiet"));
    // The session has to exist by now, since the message goes out through its services.
    if (CliSession::ModelFileKindOf(*out) == ORVNDoc::CsvKind) {
        session.Services().MessageBox({.Text = DocumentTexts::CsvOfNormalizedModel,
                                       .Caption = DocumentTexts::WarningCaption,
                                       .Icon = TMsgIcon::Warning});
        // The user has been told the reason by the message box; the throw ends the command with
        // the usage exit code.
        throw CliFailure(ExitCode::Usage, "");
    }

    ORVNDoc& document = session.OpenModel(line.Positionals()[0], line);
    // Must come before the test of IsLocked: a change of method calls for a new normalization, and
    // the test then sees the state that the change left.
    if (settings.Normalization)
        document.SetNormalizationMethod(nullptr, *settings.Normalization);
    // A locked model skips Normalize because of the order of the two conditions. Any value but 0
    // from Normalize is a failure, and nothing is saved then.
    if (!document.IsLocked() && document.Normalize(nullptr) != 0)
        throw CliFailure(ExitCode::Computation, "");
    session.SaveModel(document, *out);
    return ExitCode::Success;
}

}  // namespace

const Command NormalizeCommand{"normalize", "normalize MODEL -o OUT", "normalize and lock a model, save it",
                               Help, run};
