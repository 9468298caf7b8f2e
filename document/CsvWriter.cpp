/*
 * Writes a model or a prediction set as comma-delimited text to the stream out_. The counts go out
 * ahead of the rows, because CsvReader relies on them to know how many fields and records to take.
 * Both forms send their rows through writeVector, and free text passes through quoted so that it
 * cannot disturb the field layout.
 */
#include "CsvWriter.h"

#include "engine/EcaModel.h"
#include "engine/MissingValue.h"
#include "engine/NNPredictBase.h"

#include "TCNumber.h"

namespace {

constexpr const char* LineEnd = "\r\n";

// "I ", "O ", "E " with "D" in place of the blank for a discrete variable.
std::string statusCell(const Parameter& variable)
{
    // A status other than Input or Output falls through to E.
    std::string cell = variable.status == Parameter::Input ? "I" : variable.status == Parameter::Output ? "O" : "E";
    cell += variable.isDiscrete() ? 'D' : ' ';
    return cell;
}

}  // namespace

std::string CsvWriter::formatReal(double value)
{
    return TCNumber::General(value, 6);
}

std::string CsvWriter::quoted(std::string_view text)
{
    if (text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(text);
    std::string field = "\"";
    for (char c : text) {
        // Doubling keeps an inner quote from ending the field: a"b becomes "a""b".
        if (c == '"')
            field += '"';
        field += c;
    }
    field += '"';
    return field;
}

bool CsvWriter::writeModel(const EcaModel& model)
{
    // Integers go through std::to_string: a stream would group digits in a locale that does.
    out_ << TCNumber::Shortest(model.penaltyCoefficient()) << ',' << std::to_string(model.localErrorSignMode()) << ','
         << std::to_string(model.localErrorSwitch()) << ',';
    const int rows = model.vectorCount();
    const int variables = model.variableCount();
    if (rows == 0 || variables == 0)
        return false;
    out_ << std::to_string(rows) << ',' << std::to_string(variables) << ','
         << std::to_string(model.normalizationMethod()) << LineEnd;
    for (int v = 0; v < variables; ++v)
        out_ << (v > 0 ? "," : "") << quoted(model.variable(v).name);
    out_ << LineEnd;
    for (int v = 0; v < variables; ++v)
        out_ << (v > 0 ? "," : "") << statusCell(model.variable(v));
    out_ << LineEnd;
    int counter = 0;
    for (int r = 0; r < rows; ++r) {
        writeVector(model.vector(r));
        model.reportProgress(r, rows, 100.0, counter);
    }
    return true;
}

void CsvWriter::writePredictionSet(const NNPredictBase& set)
{
    // The set needs a model here, and rowCount() has to match the rows of vectors(), since the
    // reader takes as many as announced.
    out_ << std::to_string(set.rowCount()) << ',' << std::to_string(set.model()->variableCount()) << LineEnd;
    for (const PredictVector* row : set.vectors())
        writeVector(*row);
}

void CsvWriter::writeVector(const ModelVector& vector)
{
    bool first = true;
    for (float value : vector.values()) {
        if (!first)
            out_ << ',';
        first = false;
        // A missing value still gets its comma, so later values keep their column: 1, missing, 2
        // gives 1,,2.
        if (!isMissing(value))
            out_ << TCNumber::Shortest(value);
    }
    if (vector.hasComment())
        out_ << ',' << quoted(vector.comment());
    out_ << LineEnd;
}
