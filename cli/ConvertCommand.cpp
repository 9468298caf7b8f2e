// orvex-cli convert: a model from one file kind into the other.
#include "Command.h"

#include "CliSession.h"
#include "CommandLine.h"
#include "ExitCode.h"

namespace {

// The table options only affect how IN is read; run hands them to OpenModel with the whole line.
constexpr OptionSpec Options[] = {
    TableChoices::OutputsOption, TableChoices::InputsOption, TableChoices::DiscreteOption,
    TableChoices::ExcludeOption, TableChoices::DelimiterOption, TableChoices::DecimalCommaOption, {"--quiet"}};

constexpr const char* Help = R"(Usage: orvex-cli convert IN OUT [--quiet]

Writes the model IN, with its prediction set, as OUT, in the kind that OUT's extension names: a
model file (*.orv) or comma-delimited text (*.csv), as "Save As" in the program. IN is read by its
first byte, whatever its name.

A CSV file holds no normalized state, no penalty method and no error estimation: a normalized model
is denormalized before it is written as CSV, and the rest is left out.

  --quiet   no progress bar
)";

int run(std::span<const std::string> words)
{
    const CommandLine line(words, Options);
    line.RequirePositionals({"IN", "OUT"});
    // A reference into the list that `line` holds, so `line` must live until the model is saved.
    const std::string& out = line.Positionals()[1];
    // Called only for its usage error; the kind it answers is dropped, as SaveModel goes by the
    // extension itself.
    CliSession::ModelFileKindOf(out);  // a name of no known kind is refused before anything is read
    CliSession session(line.Has("--quiet"));
    ORVNDoc& document = session.OpenModel(line.Positionals()[0], line);
    session.SaveModel(document, out);
    return ExitCode::Success;
}

}  // namespace

// The extern declaration in Command.h gives this constant external linkage. Without that include
// it would be local to this source file, and Command::All could not link to it.
const Command ConvertCommand{"convert", "convert IN OUT", "convert between model files (*.orv) and CSV", Help, run};
