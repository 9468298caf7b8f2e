#pragma once

#include <ostream>
#include <string>
#include <string_view>

class EcaModel;
class ModelVector;
class NNPredictBase;

// Writes the comma-delimited text form of a model and of a prediction set: lines ending in CR LF,
// fields separated by single commas, each value as the shortest text that reads back as the same
// float, a missing value as an empty field, a row's comment as a last field. A name or comment that
// holds a comma, a double quote or a line break is written between double quotes, with its double
// quotes doubled; nothing else is quoted. The prediction library reads the model part of the same
// text.
class CsvWriter {
public:
    explicit CsvWriter(std::ostream& out) : out_(out) {}

    // Line 1 (penalty coefficient, sign mode, switch, nMV, nVar, normalization method), the names,
    // the status cells and one line per model vector, reporting progress to the model's callback.
    // A model without variables or model vectors gets the first three fields only and answers false.
    bool writeModel(const EcaModel& model);
    // "count,nVar" and one line per prediction vector (values and comment; local errors are not
    // written). Also an empty set: its text is the single line "0,nVar".
    void writePredictionSet(const NNPredictBase& set);

    // The general notation with six significant digits, in the C locale: 0.15, 1234.57, 1.5e+07, 1e-05.
    // For reports, which show numbers rather than keep them.
    static std::string formatReal(double value);
    // A name or comment as a field: as it is, or quoted as above.
    static std::string quoted(std::string_view text);

private:
    void writeVector(const ModelVector& vector);

    std::ostream& out_;
};
