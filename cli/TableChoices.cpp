/*
 * Collects the plain table options of a command line into one PlainTableOptions. The column lists
 * go through names(), which splits them but does not look the columns up in a table. The delimiter
 * is settled before the decimal comma, which is checked against it. Given and ColumnsGiven test
 * for presence alone and leave the values unparsed.
 */
#include "TableChoices.h"

#include "CliFailure.h"
#include "ExitCode.h"

#include <string>
#include <vector>

namespace {

// "a,b,c" as its names; empty names are dropped.
std::vector<std::string> names(const CommandLine& line, std::string_view option)
{
    std::vector<std::string> list;
    const std::optional<std::string> text = line.Text(option);
    // An absent option gives an empty list without an error. As a given option must name
    // something, an empty list in the result means that the option was absent.
    if (!text)
        return list;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text->find(',', start);
        // Blanks around a name stay part of it, so "a, b" gives "a" and " b".
        std::string name = text->substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!name.empty())
            list.push_back(std::move(name));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    // Reached for a value such as ",", which names nothing and would otherwise look like an option
    // not given.
    if (list.empty())
        throw CliFailure(ExitCode::Usage, std::string(option) + " needs one or more column names, separated by commas");
    return list;
}

}  // namespace

PlainTableOptions TableChoices::FromCommandLine(const CommandLine& line)
{
    PlainTableOptions options;
    options.Outputs = names(line, OutputsOption.Name);
    options.Inputs = names(line, InputsOption.Name);
    options.Discrete = names(line, DiscreteOption.Name);
    options.Excluded = names(line, ExcludeOption.Name);
    // The position of the matched word picks the character at the same position of the string, so
    // both must keep one order: "semicolon" at 1 and ";" at 4 both give a semicolon.
    if (const std::optional<int> choice =
            line.Choice(DelimiterOption.Name, {"comma", "semicolon", "tab", ",", ";"}))
        options.Delimiter = ",;\t,;"[*choice];
    if (line.Has(DecimalCommaOption.Name)) {
        // Has to follow the delimiter step, whose result it tests. With a comma in both roles, 1,5
        // could be one number or two fields.
        if (options.Delimiter == ',')
            throw CliFailure(ExitCode::Usage, "--decimal-comma needs a delimiter other than the comma");
        options.DecimalComma = PlainTableOptions::Choice::Yes;
    }
    return options;
}

bool TableChoices::Given(const CommandLine& line)
{
    // A new option has to be added to this list by hand, and to the one in ColumnsGiven() when it
    // names columns.
    for (const OptionSpec& option :
         {OutputsOption, InputsOption, DiscreteOption, ExcludeOption, DelimiterOption, DecimalCommaOption})
        if (line.Has(option.Name))
            return true;
    return false;
}

bool TableChoices::ColumnsGiven(const CommandLine& line)
{
    for (const OptionSpec& option : {OutputsOption, InputsOption, DiscreteOption, ExcludeOption})
        if (line.Has(option.Name))
            return true;
    return false;
}

const char* const TableChoices::Help = R"(
MODEL may also be a plain table: a CSV file from a spreadsheet, an instrument or a script, with an
optional header line of names (columns without one are V1, V2, ...), values separated by commas,
semicolons or tabs, optionally quoted, and an empty field, NA, NaN, N/A, - or ? for a missing value.
It is told from the program's own CSV form by its first line. A column that holds text is read as a
discrete input whose categories are numbered 1, 2, 3 ... in order of first appearance; the numbering
goes to standard error. A damaged table ends the command with exit code 2 and names the line.

Plain table options:
  --outputs NAME,...   the output columns (default: the last column of numbers)
  --inputs NAME,...    the input columns (default: every other column)
  --discrete NAME,...  columns whose values are categories
  --exclude NAME,...   columns kept but used neither as input nor as output
  --delimiter D        comma, semicolon or tab, instead of detecting it
  --decimal-comma      numbers are written with a decimal comma (1,5), instead of detecting it
)";
