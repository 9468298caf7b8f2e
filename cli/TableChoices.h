#pragma once

#include "CommandLine.h"

#include "document/PlainTableOptions.h"

// The options that tell how a plain table given as MODEL is read: which columns are outputs, inputs,
// discrete or excluded, and the delimiter and decimal mark where detection is not wanted. Every
// command that takes a MODEL takes them.
class TableChoices {
public:
    static constexpr OptionSpec OutputsOption{"--outputs", true};
    static constexpr OptionSpec InputsOption{"--inputs", true};
    static constexpr OptionSpec DiscreteOption{"--discrete", true};
    static constexpr OptionSpec ExcludeOption{"--exclude", true};
    static constexpr OptionSpec DelimiterOption{"--delimiter", true};
    static constexpr OptionSpec DecimalCommaOption{"--decimal-comma"};

    // The options as given; a delimiter that is not comma, semicolon or tab is a usage error.
    static PlainTableOptions FromCommandLine(const CommandLine& line);
    // Whether any of them is given.
    static bool Given(const CommandLine& line);
    // Whether any of the column options (--outputs, --inputs, --discrete, --exclude) is given.
    static bool ColumnsGiven(const CommandLine& line);

    // The text that every MODEL command's help ends with.
    static const char* const Help;
};
