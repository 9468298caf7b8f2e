#pragma once

#include <span>
#include <string>

// One command of orvex-cli. Run takes the words after the command's name and answers the exit code;
// failures on the way are CliFailure exceptions, which main turns into their message and exit code.
struct Command {
    const char* Name;
    const char* Synopsis;  // the command with its arguments, for the general help
    const char* Summary;   // what it does, in a few words
    const char* Help;      // the text of `orvex-cli NAME --help`
    int (*Run)(std::span<const std::string> words);

    // Every command, in the order the general help lists them.
    static std::span<const Command> All();
};

extern const Command InfoCommand;
extern const Command NormalizeCommand;
extern const Command PredictCommand;
extern const Command ErrorsCommand;
extern const Command OptimizeCommand;
extern const Command ScanCommand;
extern const Command MergeCommand;
extern const Command ConvertCommand;
extern const Command ImportCommand;
