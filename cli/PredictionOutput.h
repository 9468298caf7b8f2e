#pragma once

#include "CommandLine.h"
#include "ResultFile.h"

#include <optional>
#include <string>

class ORVNDoc;
class TUserServices;

// What `predict` writes of the predicted cases, as its command line chooses: a table (standard
// output or -o OUT) or a prediction file. `merge` writes the same, with this same code, from the
// parts of a run split into shards.
class PredictionOutput {
public:
    static constexpr OptionSpec FormatOption{"--format", true};

    // Reads --format and -o; a prediction file without -o is a usage error.
    explicit PredictionOutput(const CommandLine& line);

    bool Chosen() const { return FormatGiven; }

    // Opens the file of a table at once, so that an unwritable place is reported before a long
    // computation (a prediction file is written whole at the end, as the program saves it).
    void Open(TUserServices& services);
    // Writes the document's prediction set; the table with the columns of the local errors when
    // `withLocalErrors`. A failed write ends the command with ExitCode::File after the program's
    // message.
    void Write(ORVNDoc& document, bool withLocalErrors);

private:
    bool FormatGiven;
    bool PredictionFile;
    std::optional<std::string> Out;
    std::optional<ResultFile> Table;
};
