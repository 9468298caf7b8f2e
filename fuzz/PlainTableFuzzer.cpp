// The plain-table reader (CSV files from elsewhere). The first byte picks the reader's choices, so
// that a given delimiter, header and decimal mark are reached as well as the detected ones; the rest
// is the table.
#include "FuzzCheck.h"
#include "FuzzSupport.h"

#include "document/PlainTableReader.h"
#include "engine/EcaModel.h"
#include "engine/MissingValue.h"

#include <cmath>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    using Choice = PlainTableOptions::Choice;
    const std::uint8_t choice = data[0];
    PlainTableOptions options;
    options.Delimiter = "\0,;\t"[choice & 3];
    options.Header = (choice >> 2 & 3) == 1 ? Choice::Yes : (choice >> 2 & 3) == 2 ? Choice::No : Choice::Detect;
    options.DecimalComma = (choice >> 4 & 1) ? Choice::Yes : Choice::Detect;
    options.ExcludeText = (choice >> 5 & 1) != 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    EcaModel model;
    PlainTableReport report;
    if (!PlainTableReader::ReadText(text, options, model, report)) {
        FUZZ_CHECK(!report.Failure.empty());
        FUZZ_CHECK(model.variableCount() == 0 && model.vectorCount() == 0 && model.loadError() == 1);
        return 0;
    }
    FUZZ_CHECK(report.Failure.empty());
    FUZZ_CHECK(report.Columns.size() == static_cast<std::size_t>(model.variableCount()));
    FUZZ_CHECK(report.Rows == static_cast<std::size_t>(model.vectorCount()) && report.Rows > 0);
    int usable = 0;
    for (int c = 0; c < model.variableCount(); ++c) {
        const PlainTableReport::Column& column = report.Columns[static_cast<std::size_t>(c)];
        const Parameter& variable = model.variable(c);
        FUZZ_CHECK(variable.name == column.Name && !variable.name.empty());
        FUZZ_CHECK(variable.status == column.Status && variable.isDiscrete() == column.Discrete);
        FUZZ_CHECK(!column.Text || column.Discrete);
        usable += variable.status != Parameter::Excluded ? 1 : 0;
        // Every value a finite float (a category number in a text column) within the column's range.
        for (int r = 0; r < model.vectorCount(); ++r) {
            const float value = model.vector(r)[c];
            FUZZ_CHECK(model.vector(r).length() == model.variableCount());
            if (isMissing(value))
                continue;
            FUZZ_CHECK(std::isfinite(value));
            FUZZ_CHECK(value >= variable.rangeMinimum && value <= variable.rangeMaximum);
            if (column.Text)
                FUZZ_CHECK(value >= 1 && value <= static_cast<float>(column.Categories.size()) &&
                           value == std::floor(value));
        }
    }
    FUZZ_CHECK(usable >= 2);

    // Opened by the document with the default choices, saved in the program's own CSV form and in a
    // model file, it reads back as the same model.
    if (choice == 0)
        for (const int kind : {ORVNDoc::CsvKind, ORVNDoc::ModelFileKind})
            fuzzing::CheckDocumentRoundTrip(data + 1, size - 1, kind);
    return 0;
}
