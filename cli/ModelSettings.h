#pragma once

#include "CommandLine.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

class EcaModel;

// The model settings a command line may override for one run: --normalization, --method and
// --penalty. Values are the model's own codes (Model::Regular, EcaModel::Static, ...).
struct ModelSettings {
    std::optional<int> Normalization;
    std::optional<int> Method;
    std::optional<double> Penalty;

    // The options as a command declares them.
    static constexpr OptionSpec NormalizationOption{"--normalization", true};
    static constexpr OptionSpec MethodOption{"--method", true};
    static constexpr OptionSpec PenaltyOption{"--penalty", true};

    // Reads those of the three options that the command line holds. The penalty coefficient has the
    // range that the program's penalty settings accept.
    static ModelSettings FromCommandLine(const CommandLine& line);

    // The settings a model computes with once prepared, the overrides applied, as the parts of a
    // sharded run record them: normalization, method and penalty coefficient (to the last bit).
    using Recorded = std::vector<std::pair<std::string, std::string>>;
    static Recorded Record(const EcaModel& model);
    // The overrides that bring a model to the settings `recorded`; nullopt when they are not in the
    // form Record gives.
    static std::optional<ModelSettings> FromRecord(const Recorded& recorded);

    // The words of the command line and of the JSON output for the model's codes.
    static const char* NormalizationName(int method);
    static const char* MethodName(int method);
    static const char* SignModeName(int mode);
};
