#pragma once

#include "ConsoleUserServices.h"
#include "ModelSettings.h"
#include "TableChoices.h"

#include "document/ORVNDoc.h"

#include "TDocManager.h"

#include <string>

// What every command works with: the console user services, a document manager, and the documents
// opened from the command line.
//
// A CSV model carries no penalty method: documents start with the program's own first-run default,
// the dynamic method with coefficient 0.15 (the user's settings file of the interactive program is
// not read, so that a script gives the same results on every machine).
class CliSession {
public:
    // `quiet`: no progress bar even on a terminal.
    explicit CliSession(bool quiet);

    ConsoleUserServices& Services() { return UserServices; }

    // Opens a model file or CSV model (told apart by the first byte), or reads a plain table with
    // `table` (told apart by its first line; the category numbers of text columns go to standard
    // error). A file that cannot be opened or is damaged ends the command with ExitCode::File after
    // the program's message; a column name the table does not have, or table options with a file
    // that is no plain table, with ExitCode::Usage.
    ORVNDoc& OpenModel(const std::string& path, const PlainTableOptions& table = {}, bool tableOptionsGiven = false);
    // The same with the table options of `line` (TableChoices).
    ORVNDoc& OpenModel(const std::string& path, const CommandLine& line);

    // Brings `document` into the state a computation needs: the prediction set read with it put
    // aside (the tool predicts cases of its own), the normalization method and the penalty settings
    // of `settings`, and the model normalized and locked. A stored error estimation is kept when
    // `keepEstimation` is set and none of this makes it stale; otherwise it is discarded first, so
    // that nothing is computed twice. Answers whether the model held an error estimation before. A
    // refused normalization ends the command with ExitCode::Computation after the program's message.
    bool PrepareForComputation(ORVNDoc& document, const ModelSettings& settings, bool keepEstimation);

    // Error computations need an input and an output variable: without them the program's message,
    // and the command ends with ExitCode::Computation. Checked before a search or a scan, whose
    // every evaluation would fail otherwise.
    void RequireInputAndOutput(const EcaModel& model);

    // --threads N, which the long computations of predict, errors and optimize take: how many threads
    // the engine runs on (default: every core). The results are the same for any number.
    static constexpr OptionSpec ThreadsOption{"--threads", true};
    static void UseThreads(const CommandLine& line);

    // The file kind of a model file name: ORVNDoc::ModelFileKind for *.orv, CsvKind for *.csv (any
    // case); anything else is a usage error.
    static int ModelFileKindOf(const std::string& path);
    // Saves `document` to `path` in the kind of its extension; a failed write ends the command with
    // ExitCode::File after the program's message.
    void SaveModel(ORVNDoc& document, const std::string& path);

private:
    ConsoleUserServices UserServices;
    TDocManager Manager{UserServices};
    TDocTemplate* Models = nullptr;
};
