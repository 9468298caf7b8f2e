#pragma once

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One option a command takes: its name as typed ("--penalty", "-o") and whether a value follows it.
struct OptionSpec {
    std::string_view Name;
    bool TakesValue = false;
};

// The words after the command name, split into options and positional arguments. Options may come in
// any order, before, between or after the positional arguments; a value follows its option as the next
// word or after "=" ("--penalty 0.3", "--penalty=0.3"); "--" ends the options, so that a file name may
// begin with a dash. Anything wrong (an unknown option, a missing value, an option given twice, a value
// that does not fit) is a CliFailure with ExitCode::Usage and a message that names the option.
class CommandLine {
public:
    CommandLine(std::span<const std::string> words, std::span<const OptionSpec> options);

    // Does any word before "--" ask for help ("--help" or "-h")? Checked before anything else, so
    // that help is shown whatever else the line holds.
    static bool AsksForHelp(std::span<const std::string> words);

    bool Has(std::string_view option) const;
    // The value given with the option; nullopt when it is absent.
    std::optional<std::string> Text(std::string_view option) const;

    const std::vector<std::string>& Positionals() const { return Positional; }
    // Exactly as many positional arguments as `names`, which the message names when they differ.
    void RequirePositionals(std::initializer_list<std::string_view> names) const;

    // A real number from `minimum` to `maximum` (both included).
    std::optional<double> Real(std::string_view option, double minimum, double maximum) const;
    // A whole number from `minimum` to `maximum`.
    std::optional<long long> Integer(std::string_view option, long long minimum, long long maximum) const;
    // The position of the value among `choices`.
    std::optional<int> Choice(std::string_view option, std::initializer_list<std::string_view> choices) const;

private:
    std::vector<std::pair<std::string, std::string>> Given;  // option name and value ("" for a switch)
    std::vector<std::string> Positional;
};
