// orvex-cli import: a plain table saved as a model of the program.
#include "Command.h"

#include "CliFailure.h"
#include "CliSession.h"
#include "CommandLine.h"
#include "ExitCode.h"

namespace {

// Besides -o and --quiet these are the choices on how a table is read; run does not look at them
// itself but hands the whole command line to OpenModel.
constexpr OptionSpec Options[] = {
    {"-o", true},
    TableChoices::OutputsOption, TableChoices::InputsOption, TableChoices::DiscreteOption,
    TableChoices::ExcludeOption, TableChoices::DelimiterOption, TableChoices::DecimalCommaOption, {"--quiet"}};

constexpr const char* Help = R"(Usage: orvex-cli import TABLE -o MODEL.orv|MODEL.csv [--outputs NAME,...] [--inputs NAME,...]
         [--discrete NAME,...] [--exclude NAME,...] [--delimiter comma|semicolon|tab]
         [--decimal-comma] [--quiet]

Reads the plain table TABLE (a CSV file from a spreadsheet, an instrument or a script) and saves it
as a model of the program, in the kind that the extension of -o names: a model file (*.orv) or the
program's own comma-delimited text (*.csv). Each column becomes a variable, each line of values a
model vector. The table itself is never written.

  -o MODEL   the model to write (required)
  --quiet    no progress bar
)";

// Each refusal leaves by a thrown CliFailure, so the one value returned is Success.
int run(std::span<const std::string> words)
{
    const CommandLine line(words, Options);
    line.RequirePositionals({"TABLE"});
    const std::optional<std::string> out = line.Text("-o");
    if (!out)
        throw CliFailure(ExitCode::Usage, "-o MODEL is required: the model file to write");
    CliSession::ModelFileKindOf(*out);  // a name of no known kind is refused before anything is read
    CliSession session(line.Has("--quiet"));
    const std::string& table = line.Positionals()[0];
    // Both tests must agree before the table is refused: it does not hold a plain table, and its
    // contents are of a known model kind. A file that is neither goes on to OpenModel.
    if (!ORVNDoc::HoldsPlainTable(table) && ORVNDoc::KindOfContents(table) != ORVNDoc::NoKind)
        throw CliFailure(ExitCode::Usage, table + " is a model of the program, not a plain table: use convert");
    ORVNDoc& document = session.OpenModel(table, line);
    // Reached only when the table was opened without a throw, so a table that is refused leaves no
    // model behind.
    session.SaveModel(document, *out);
    return ExitCode::Success;
}

}  // namespace

const Command ImportCommand{"import", "import TABLE -o MODEL", "save a plain table as a model", Help, run};
