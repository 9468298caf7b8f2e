/*
 * Writes the report of one output: title, heading, then a line for each model vector that is not
 * empty. The checks all come before the first write, and errorModelsMatch() among them covers the
 * error rows and columns read later. The heading and the row loop both depend on `kind` and must
 * be changed together.
 */
#include "WriteErrorReport.h"

#include "CsvWriter.h"

#include "engine/EcaModel.h"
#include "engine/MissingValue.h"

#include <string>
#include <vector>

namespace {

std::string number(float value)
{
    return isMissing(value) ? std::string() : CsvWriter::formatReal(value);
}

// The model value plus an error, as a prediction; missing when either is.
float sum(float value, float error)
{
    return isMissing(value) || isMissing(error) ? MISSING_VALUE : value + error;
}

}  // namespace

bool WriteErrorReport(const EcaModel& model, std::ostream& out, int outputIndex, bool verification, bool filtration,
                      int kind)
{
    const std::vector<int> outputs = model.indexList(Parameter::Output);
    const int rows = model.vectorCount();
    if (model.localErrorSwitch() == 0 || outputIndex < 0 || outputIndex >= static_cast<int>(outputs.size()) ||
        kind < 1 || kind > 3 || !model.errorModelsMatch())
        return false;

    const int v = outputs[static_cast<std::size_t>(outputIndex)];
    const char* const titles[] = {"(Quasi Correlation Data)", "(Error Data)", "(Prediction Data)"};
    const char* const firstColumns[] = {"Model\t", "MV Index\t", "MV Index\tModel\t"};
    const bool errorsOnly = kind == 2;

    // The chosen contents in order, with a TAB between them when both are there.
    const auto contents = [&](const std::string& filtrationText, const std::string& verificationText) {
        // With both columns chosen, 0.1 and 0.2 are joined by a TAB; with one chosen, its text
        // stands alone without a TAB.
        return (filtration ? filtrationText : std::string()) + (filtration && verification ? "\t" : "") +
               (verification ? verificationText : std::string());
    };

    out << model.variable(v).name << '\t' << titles[kind - 1] << "\r\n";
    out << firstColumns[kind - 1]
        << contents(errorsOnly ? "Filt. Error" : "Filtration", errorsOnly ? "Ver. Error" : "Verification") << "\r\n";
    for (int i = 1; i <= rows; ++i) {
        // vector() counts from 0, getValue() from 1. The loop counter itself is written as the
        // index, so skipping a vector does not renumber those after it.
        if (model.vector(i - 1).isEmpty())
            continue;
        const float a = model.getValue(i, v + 1);
        // The error models have one column per output and take outputIndex + 1, whereas the model
        // takes the variable's position v + 1.
        const float f = model.filtrationErrorModel().getValue(i, outputIndex + 1);
        const float e = model.verificationErrorModel().getValue(i, outputIndex + 1);
        if (kind != 1)
            out << std::to_string(i) << '\t';
        if (kind != 2)
            out << number(a) << '\t';
        if (errorsOnly)
            out << contents(number(f), number(e));
        else
            out << contents(number(sum(a, f)), number(sum(a, e)));
        out << "\r\n";
    }
    // put() writes the zero as a byte; a zero inside a string literal would end the text for
    // operator<<.
    out.put('\0');
    return true;
}
