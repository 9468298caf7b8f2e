#pragma once

#include "CommandLine.h"

#include <optional>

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

    // The words of the command line and of the JSON output for the model's codes.
    static const char* NormalizationName(int method);
    static const char* MethodName(int method);
    static const char* SignModeName(int mode);
};
