// Reading models from CSV model files, with the program's own CSV reader: the same numbers in every
// locale, the same refusals, any size.
#include "orvexdll.h"

#include "LibraryCall.h"
#include "ModelRecord.h"

#include "document/CsvReader.h"
#include "document/FileContents.h"

#include "engine/EcaModel.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

// The packed size answers every value below these; the top 256 values read as the codes -256 to -1.
constexpr int MostPackedRows = 0xFFFF;
constexpr int MostPackedColumns = 0xFFFF;
constexpr std::uint32_t FirstReservedWord = 0xFFFFFF00u;

std::optional<std::string> fileText(const char* fileName)
{
    if (!fileName)
        return std::nullopt;
    return FileContents::Load(fileName);
}

// The library has always matched type letters without regard to case ("i " is an input), where the
// program takes only capitals and makes a lower-case variable excluded. Capitals on line 3, the type
// line, keep the library's files reading as they did; the names and values are not touched.
void capitalizeTypeLine(std::string& text)
{
    std::size_t start = 0;
    for (int line = 0; line < 2; ++line) {
        start = text.find('\n', start);
        if (start == std::string::npos)
            return;
        ++start;
    }
    for (std::size_t i = start; i < text.size() && text[i] != '\n'; ++i)
        if (text[i] >= 'a' && text[i] <= 'z')
            text[i] = static_cast<char>(text[i] - 'a' + 'A');
}

// The record of a model read by the program's reader: its inputs, then its outputs, each in column
// order; excluded columns are left out. Null when the record's limits are not met.
ovModel* recordOf(const EcaModel& model)
{
    const std::vector<int> inputs = model.indexList(Parameter::Input);
    const std::vector<int> outputs = model.indexList(Parameter::Output);
    std::vector<int> columns = inputs;
    columns.insert(columns.end(), outputs.begin(), outputs.end());
    ovModel* record = ModelRecord::create(model.vectorCount(), static_cast<int>(columns.size()),
                                          static_cast<int>(inputs.size()));
    if (!record)
        return nullptr;
    for (std::size_t j = 0; j < columns.size(); ++j)
        record->discrete[j] = model.variable(columns[j]).isDiscrete() ? 1 : 0;
    for (int i = 0; i < model.vectorCount(); ++i) {
        const ModelVector& row = model.vector(i);
        for (std::size_t j = 0; j < columns.size(); ++j)
            record->data[i][j] = row[columns[j]];
    }
    return record;
}

}  // namespace

std::uint32_t ovGetCSVFileModelSize(const char* fileName)
{
    const int code = guarded([&] {
        const std::optional<std::string> text = fileText(fileName);
        if (!text)
            return OV_E_CANNOT_OPEN;
        int rows = 0;
        int columns = 0;
        if (!CsvReader::readCounts(*text, rows, columns))
            return OV_E_NO_SIZES;
        if (rows > MostPackedRows || columns > MostPackedColumns)
            return OV_E_SIZE_TOO_LARGE;
        const std::uint32_t packed = static_cast<std::uint32_t>(columns) << 16 | static_cast<std::uint32_t>(rows);
        // The packed word travels through an int: returned as one, it cannot be told from a code.
        return packed >= FirstReservedWord ? OV_E_SIZE_TOO_LARGE : static_cast<int>(packed);
    });
    return static_cast<std::uint32_t>(code);
}

ovModel* ovCreateModelFromCSVFile(const char* fileName)
{
    try {
        std::optional<std::string> text = fileText(fileName);
        if (!text)
            return nullptr;
        capitalizeTypeLine(*text);
        EcaModel model;
        if (!CsvReader(*text).readModel(model))
            return nullptr;
        return recordOf(model);
    } catch (...) {
        return nullptr;
    }
}
