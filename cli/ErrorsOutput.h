#pragma once

#include "CommandLine.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

class EcaModel;

// What `errors` writes of the error distribution that a model holds, as its command line chooses:
// the RMS errors as text or JSON, or the error report of one output. `merge` writes the same, with
// this same code, from the parts of a run split into shards.
class ErrorsOutput {
public:
    static constexpr OptionSpec JsonOption{"--json"};
    static constexpr OptionSpec ReportOption{"--report", true};
    static constexpr OptionSpec OutputOption{"--output", true};
    static constexpr OptionSpec ContentsOption{"--contents", true};

    // Reads the four options; a combination that does not fit is a usage error.
    explicit ErrorsOutput(const CommandLine& line);

    // Whether the command line chose anything but the RMS errors as text.
    bool Chosen() const { return Json || ReportKind; }

    // Finds the output named with --output among the model's outputs; an unknown name is a usage
    // error. Call once the model is open, before the long computation.
    void ChooseOutput(const EcaModel& model);

    // Writes the result of an error computation that answered `result` (the engine's code). A report
    // needs errors: without them the command fails with ExitCode::Computation (the program's message
    // has been shown); the RMS errors as text are then left out, while JSON tells the result.
    void Write(const EcaModel& model, int result, std::ostream& out) const;

    // The RMS errors of the filtration and of the verification, over all outputs, then of every
    // output; -1 where nothing was computed.
    struct OutputRms {
        std::string Name;
        double Filtration;
        double Verification;
    };
    static std::vector<OutputRms> RmsErrors(const EcaModel& model);
    // Five significant digits, as the program's global error report shows an RMS error.
    static std::string RmsText(double rms);

private:
    bool Json;
    std::optional<long long> ReportKind;
    int Contents;
    std::optional<std::string> OutputName;
    int Output = 0;
};
