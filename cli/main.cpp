// orvex-cli: the interactive program's method from the command line, for scripts and batch work.
#include "BatchMemory.h"
#include "CliFailure.h"
#include "Command.h"
#include "CommandLine.h"
#include "ExitCode.h"
#include "ResultFile.h"
#include "TableChoices.h"

#include "document/DocumentTexts.h"
#include "engine/LaneKernels.h"

#include "TProcessStart.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

namespace {

constexpr const char* Introduction = R"(Kernel prediction from examples for scripts and batch work: the method of the interactive
program on its model files (*.orv) and CSV models, with the same normalization, predictions and
messages.
)";

// Written out with fputs, so a percent sign in it would be plain text. The exit codes are spelled
// out by hand here and have to be kept in step with ExitCode.
constexpr const char* Details = R"(
'orvex-cli COMMAND --help' shows the options of a command. Options may come in any order. Every
command takes --quiet, which turns the progress bar off; the bar is drawn on standard error, and
only when that is a terminal.

Models are told apart by their first byte, as the program does: a model file begins with byte 254,
anything else is read as CSV: the program's own CSV form when its first line is the settings line,
a plain table (a CSV file from elsewhere, see 'orvex-cli import --help') otherwise. A CSV model holds no penalty method; orvex-cli takes the dynamic
method, the program's first-run default, unless --method names another.

Nobody answers questions in a batch run: each question of the program is answered with its default
button, as if Enter were pressed. That is Yes where the program asks before it discards or
recomputes results (so a changed setting always gives fresh results), and No where it asks whether
to save: orvex-cli writes only the files named on its command line.

Results go to standard output (or the file named with -o), the program's messages to standard error
as "CAPTION: text".

Exit codes:
  0  success, also when some results were N/A (the program's warning goes to standard error)
  1  usage error: unknown command or option, missing argument, value out of range
  2  a file that cannot be read or written, is damaged, or does not fit the model; output that
     could not be written (a full device), --help and --version included
  3  a computation was refused or failed (the program's message says why)
)";

// The caller picks the stream: standard output when the overview was asked for, standard error
// when it stands in for a missing command.
void printOverview(std::FILE* out)
{
    std::fprintf(out, "Usage: orvex-cli COMMAND [options]\n\n%s\nCommands:\n", Introduction);
    // The synopsis is padded to 24 characters; one that long or longer would run straight into its
    // summary.
    for (const Command& command : Command::All())
        std::fprintf(out, "  %-24s%s\n", command.Synopsis, command.Summary);
    std::fputs(Details, out);
}

// The match is exact, with no abbreviations and no folding of case; nullptr when no command has
// the name.
const Command* findCommand(const std::string& name)
{
    const auto all = Command::All();
    const auto found = std::find_if(all.begin(), all.end(), [&](const Command& command) { return name == command.Name; });
    // The pointer is used after `all` has gone out of scope, so the commands must live outside
    // that local object.
    return found == all.end() ? nullptr : &*found;
}

// Runs one command and turns what it throws into a message on standard error and an exit code.
// `words` holds what follows the command's name.
int runCommand(const Command& command, std::span<const std::string> words)
{
    // Asked before Run, so a command line with a help request does no work, whatever else it
    // holds.
    if (CommandLine::AsksForHelp(words)) {
        std::fputs(command.Help, stdout);
        std::fputs(TableChoices::Help, stdout);
        return ExitCode::Success;
    }
    // The order of the handlers matters: std::bad_alloc is itself a std::exception, and behind the
    // general handler it would never reach the one that builds no string.
    try {
        return command.Run(words);
    } catch (const CliFailure& failure) {
        // A failure may carry an empty text; it then sets the exit code without printing an empty
        // message.
        if (*failure.what())
            std::fprintf(stderr, "orvex-cli %s: %s\n", command.Name, failure.what());
        // Only a usage error points to the help, since other failures are not cured by different
        // options.
        if (failure.Code() == ExitCode::Usage)
            std::fprintf(stderr, "Try 'orvex-cli %s --help'.\n", command.Name);
        return failure.Code();
    } catch (const std::bad_alloc&) {
        // The document's own message, as when the engine finds no memory for its work; printed
        // without building a string, while memory is short. Every file of the command was
        // abandoned on the way here, its temporary file removed.
        std::fprintf(stderr, "%s: %s\n", DocumentTexts::ErrorCaption, DocumentTexts::NotEnoughMemory);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "orvex-cli %s: %s\n", command.Name, error.what());
    }
    // Both handlers that do not return end up here, so lack of memory and unexpected exceptions
    // share one exit code.
    return ExitCode::Computation;
}

// Settles the requests that need no command first, then looks the command up. The result is the
// exit code before standard output has been checked.
int run(const std::vector<std::string>& words)
{
    if (words.empty()) {
        printOverview(stderr);
        return ExitCode::Usage;
    }
    const std::string& name = words.front();
    // "help" counts as a request for the overview only when it stands alone; with a word after it,
    // it goes on to the command lookup below.
    if (name == "--help" || name == "-h" || (name == "help" && words.size() == 1)) {
        printOverview(stdout);
        return ExitCode::Success;
    }
    if (name == "--version") {
        std::printf("orvex-cli %s\n", ORVEX_VERSION);
        return ExitCode::Success;
    }
    // "help COMMAND" shows what "COMMAND --help" shows.
    const bool helpOnly = name == "help";
    // words[1] exists here, because "help" without a second word has already returned.
    const std::string& commandName = helpOnly ? words[1] : name;
    const Command* command = findCommand(commandName);
    if (!command) {
        std::fprintf(stderr, "orvex-cli: unknown command '%s'\nTry 'orvex-cli --help'.\n", commandName.c_str());
        return ExitCode::Usage;
    }
    // Help comes after the lookup, so "help" with an unknown name is a usage error. Words after
    // the command name are ignored.
    if (helpOnly) {
        std::fputs(command->Help, stdout);
        std::fputs(TableChoices::Help, stdout);
        return ExitCode::Success;
    }
    return runCommand(*command, std::span<const std::string>(words).subspan(1));
}

// A run that succeeded fails after all when what it printed (help and version included) could not
// be written: a full device or a closed pipe must not look like success to a script.
int finish(int code)
{
    // A failure keeps its own code, and a later output error cannot replace it.
    if (code != ExitCode::Success)
        return code;
    try {
        // Standard output is buffered, so a write error may not show until the end of the run.
        ResultFile::FinishStandardOutput();
    } catch (const CliFailure& failure) {
        std::fprintf(stderr, "orvex-cli: %s\n", failure.what());
        return failure.Code();
    }
    return code;
}

}  // namespace

int main(int argc, char** argv)
{
    // A failed preparation ends the process before any argument is looked at, and without passing
    // through finish().
    if (!TProcessStart::Prepare())
        return ExitCode::File;
    BatchMemory::Prepare();
    // The warning goes to standard error and leaves the exit code alone, so results on standard
    // output stay unmixed.
    if (const std::string warning = LaneKernels::requestWarning(); !warning.empty())
        std::fprintf(stderr, "orvex-cli: %s\n", warning.c_str());
    // The vector is a temporary that lives until finish() returns, so the span that runCommand()
    // receives stays valid for the whole command. The program's own name, argv[0], is left out.
    return finish(run(std::vector<std::string>(argv + 1, argv + argc)));
}
