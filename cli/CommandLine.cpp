/*
 * Sorts the words of a command into option/value pairs and positional arguments in one pass from
 * left to right, and converts values later, when a command asks for them. The constructor checks
 * only names, repeats and whether a value is there. Real, Integer and Choice all start from Text,
 * so an absent option gives nullopt while an unfit value throws. A bad value is therefore noticed
 * only once the command reads that option.
 */
#include "CommandLine.h"

#include "CliFailure.h"
#include "ExitCode.h"

#include "TCNumber.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace {

// Being noreturn lets a function such as Choice end with this call instead of a return statement.
[[noreturn]] void usage(const std::string& message)
{
    throw CliFailure(ExitCode::Usage, message);
}

// A lone "-" and an empty word are positional. A word such as "-5" counts as an option unless the
// option before it takes it as its value.
bool isOption(const std::string& word)
{
    return word.size() > 1 && word[0] == '-';
}

}  // namespace

CommandLine::CommandLine(std::span<const std::string> words, std::span<const OptionSpec> options)
{
    bool optionsEnded = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (optionsEnded || !isOption(word)) {
            Positional.push_back(word);
            continue;
        }
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        // Only the first "=" splits: "--output=a=b" gives the name "--output" and the value "a=b".
        // Without one, find answers npos and substr keeps the whole word.
        const std::size_t equals = word.find('=');
        const std::string name = word.substr(0, equals);
        const auto spec = std::find_if(options.begin(), options.end(),
                                       [&](const OptionSpec& option) { return option.Name == name; });
        if (spec == options.end())
            usage("unknown option " + name);
        if (Has(name))
            usage(name + " is given twice");
        std::string value;
        // The next word is taken whatever it looks like, even with a leading dash, and ++i keeps
        // the loop from reading it again. "--penalty=" passes here with an empty value, which Real
        // then refuses.
        if (spec->TakesValue) {
            if (equals != std::string::npos)
                value = word.substr(equals + 1);
            else if (i + 1 < words.size())
                value = words[++i];
            else
                usage(name + " needs a value");
        } else if (equals != std::string::npos) {
            usage(name + " takes no value");
        }
        Given.emplace_back(name, value);
    }
}

// Works on the raw words, without the option table, so "--help" counts even where it stands as the
// value of another option.
bool CommandLine::AsksForHelp(std::span<const std::string> words)
{
    for (const std::string& word : words) {
        if (word == "--")
            return false;
        if (word == "--help" || word == "-h")
            return true;
    }
    return false;
}

bool CommandLine::Has(std::string_view option) const
{
    return std::any_of(Given.begin(), Given.end(), [&](const auto& given) { return given.first == option; });
}

std::optional<std::string> CommandLine::Text(std::string_view option) const
{
    for (const auto& [name, value] : Given)
        if (name == option)
            return value;
    return std::nullopt;
}

void CommandLine::RequirePositionals(std::initializer_list<std::string_view> names) const
{
    if (Positional.size() == names.size())
        return;
    if (Positional.size() > names.size())
        usage("too many arguments: " + Positional[names.size()]);
    // The count of words given is the index of the first missing name: one word for {"IN", "OUT"}
    // reports "missing OUT".
    usage("missing " + std::string(names.begin()[Positional.size()]));
}

std::optional<double> CommandLine::Real(std::string_view option, double minimum, double maximum) const
{
    const std::optional<std::string> text = Text(option);
    if (!text)
        return std::nullopt;
    char* end = nullptr;
    const double value = TCNumber::StrToD(text->c_str(), &end);
    // The end pointer must have reached the terminator, so "0.3x" is refused. NaN needs the
    // isfinite test, since it would pass both range comparisons.
    if (text->empty() || *end != '\0' || !std::isfinite(value) || value < minimum || value > maximum)
        usage(std::string(option) + " must be a number from " + TCNumber::General(minimum, 6) + " to " +
              TCNumber::General(maximum, 6) + ", not '" + *text + "'");
    return value;
}

std::optional<long long> CommandLine::Integer(std::string_view option, long long minimum, long long maximum) const
{
    const std::optional<std::string> text = Text(option);
    if (!text)
        return std::nullopt;
    char* end = nullptr;
    // strtoll clamps a number that is too large and tells of it only through errno, which it never
    // resets, so an old ERANGE has to be cleared first.
    errno = 0;
    const long long value = std::strtoll(text->c_str(), &end, 10);
    if (text->empty() || *end != '\0' || errno == ERANGE || value < minimum || value > maximum)
        usage(std::string(option) + " must be a whole number from " + std::to_string(minimum) + " to " +
              std::to_string(maximum) + ", not '" + *text + "'");
    return value;
}

std::optional<int> CommandLine::Choice(std::string_view option, std::initializer_list<std::string_view> choices) const
{
    const std::optional<std::string> text = Text(option);
    if (!text)
        return std::nullopt;
    const auto found = std::find(choices.begin(), choices.end(), *text);
    if (found != choices.end())
        return static_cast<int>(found - choices.begin());
    std::string listed;
    // Three choices are joined as "filtration, verification or both".
    for (std::size_t i = 0; i < choices.size(); ++i)
        listed += (i == 0 ? "" : i + 1 == choices.size() ? " or " : ", ") + std::string(choices.begin()[i]);
    usage(std::string(option) + " must be " + listed + ", not '" + *text + "'");
}
