/*
 * Reads a table of cases into a prediction set and writes such a set back as a table. Reading
 * checks the first line, lets PlainTableReader parse the text into a temporary model, matches each
 * column to a model variable by name, and then copies the rows across in the model's order.
 * Problems found on the way go through refuse, which throws, so the rows are appended only after
 * every column has found its variable.
 */
#include "CaseTable.h"

#include "CliFailure.h"
#include "ExitCode.h"

#include "document/PlainTableReader.h"
#include "document/TableExport.h"
#include "document/TableWriter.h"

#include "engine/EcaModel.h"
#include "engine/MissingValue.h"
#include "engine/NNPredictBase.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <vector>

namespace {

// The lines are views into the caller's text, which must outlive them. A line break at the very
// end adds no empty line after it.
std::vector<std::string_view> splitLines(std::string_view text)
{
    // Spreadsheets saving "CSV UTF-8" put a byte order mark in front.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// An empty field counts: "a,,b" gives three fields and an empty line gives one. Quotes have no
// meaning here.
std::vector<std::string_view> splitFields(std::string_view line)
{
    std::vector<std::string_view> fields;
    for (;;) {
        const std::size_t comma = line.find(',');
        fields.push_back(line.substr(0, comma));
        if (comma == std::string_view::npos)
            return fields;
        line.remove_prefix(comma + 1);
    }
}

bool isBlank(std::string_view line)
{
    return std::all_of(line.begin(), line.end(), [](unsigned char c) { return std::isspace(c); });
}

[[noreturn]] void refuse(const std::string& source, const std::string& message)
{
    throw CliFailure(ExitCode::File, source + ": " + message);
}

std::string quoted(std::string_view name)
{
    // Built piece by piece: g++ 12 warns falsely about "literal" + std::string at -O2.
    std::string text = "\"";
    text += name;
    text += '"';
    return text;
}

}  // namespace

bool CaseTable::IsPredictionFile(std::string_view text)
{
    // Only the first line is split, however long the text. If the text is empty or starts with a
    // line break, there are no lines at all, so the test must come before front().
    const std::vector<std::string_view> lines = splitLines(text.substr(0, text.find('\n')));
    if (lines.empty())
        return false;
    const std::vector<std::string_view> fields = splitFields(lines.front());
    const auto wholeNumber = [](std::string_view field) {
        while (!field.empty() && std::isspace(static_cast<unsigned char>(field.front())))
            field.remove_prefix(1);
        while (!field.empty() && std::isspace(static_cast<unsigned char>(field.back())))
            field.remove_suffix(1);
        // The test for empty is needed because all_of holds for an empty range, which would let
        // "," pass as two numbers.
        return !field.empty() && std::all_of(field.begin(), field.end(), [](unsigned char c) { return std::isdigit(c); });
    };
    return fields.size() == 2 && wholeNumber(fields[0]) && wholeNumber(fields[1]);
}

void CaseTable::Read(std::string_view text, const std::string& source, const PlainTableOptions& form,
                     NNPredictBase& set)
{
    // The set is emptied before anything is checked, so a refused table leaves it empty, not with
    // its former rows.
    set.clearAll();
    const EcaModel& model = *set.model();
    {
        // The reader would skip a blank first line and take the values below it for names.
        const std::vector<std::string_view> first = splitLines(text.substr(0, text.find('\n')));
        if (first.empty() || isBlank(first.front()))
            refuse(source, "the first line must hold the names of variables");
    }

    PlainTableOptions options;
    options.Delimiter = form.Delimiter;
    options.DecimalComma = form.DecimalComma;
    options.Header = PlainTableOptions::Choice::Yes;
    options.ValuesOnly = true;
    EcaModel table;
    PlainTableReport report;
    if (!PlainTableReader::ReadText(text, options, table, report))
        refuse(source, report.Failure);

    // The variable of every column.
    std::vector<int> variableOf;
    for (std::size_t c = 0; c < report.Columns.size(); ++c) {
        const std::string& name = report.Columns[c].Name;
        if (name.empty())
            refuse(source, "column " + std::to_string(c + 1) + " has no name");
        // Names are compared exactly, case included. Two columns of one name would write to the
        // same variable, and the later would silently win.
        if (std::count_if(report.Columns.begin(), report.Columns.end(),
                          [&name](const PlainTableReport::Column& column) { return column.Name == name; }) > 1)
            refuse(source, "the column " + quoted(name) + " is given twice");
        int found = -1;
        for (int v = 0; v < model.variableCount(); ++v) {
            if (model.variable(v).name != name)
                continue;
            // The search runs on after a match to notice a second one. Variables that share a name
            // matter only when a column uses that name; otherwise the table is still accepted.
            if (found >= 0)
                refuse(source, "the model has more than one variable named " + quoted(name));
            found = v;
        }
        if (found < 0) {
            std::string known;
            for (int v = 0; v < model.variableCount(); ++v)
                known += (v > 0 ? ", " : "") + model.variable(v).name;
            refuse(source, "unknown column " + quoted(name) + ": the model has no variable of that name (its variables: " +
                               known + ")");
        }
        variableOf.push_back(found);
    }

    // Here table columns become model positions. For a model with a, b, c and a table headed
    // "c,a", variableOf is {2, 0}: the first value of a line goes to position 2, the second to
    // position 0, and b is not assigned.
    for (int r = 0; r < table.vectorCount(); ++r) {
        const ModelVector& values = table.vector(r);
        auto row = std::make_unique<PredictVector>(model.variableCount());
        for (std::size_t c = 0; c < variableOf.size(); ++c)
            (*row)[variableOf[c]] = values[static_cast<int>(c)];
        set.appendRow(std::move(row));
    }
}

void CaseTable::Write(const NNPredictBase& set, bool withLocalErrors, std::ostream& out)
{
    TableWriter table(out);
    TableExport::Predictions(set, withLocalErrors, table);
}
