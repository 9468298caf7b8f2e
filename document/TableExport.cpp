/*
 * Turns a model or a prediction set into a plain table: a header line, then one line per row,
 * handed field by field to a TableWriter. Each export writes as many fields in a row as names in
 * its header, so the loops over names and over values must change together. variable(),
 * indexList() and the rows of a prediction set count from 0, while getValue() counts rows and
 * columns from 1, hence the two loop styles.
 */
#include "TableExport.h"

#include "TableWriter.h"

#include "engine/EcaModel.h"
#include "engine/MissingValue.h"
#include "engine/NNPredictBase.h"

#include <string>
#include <vector>

namespace {

void writeNames(const EcaModel& model, TableWriter& out)
{
    for (int v = 0; v < model.variableCount(); ++v)
        out.text(model.variable(v).name);
}

// The model value plus an error, as a prediction; missing when either is.
float sum(float value, float error)
{
    return isMissing(value) || isMissing(error) ? MISSING_VALUE : value + error;
}

}  // namespace

void TableExport::ModelVectors(const EcaModel& model, TableWriter& out)
{
    writeNames(model, out);
    out.endLine();
    for (int r = 1; r <= model.vectorCount(); ++r) {
        for (int v = 1; v <= model.variableCount(); ++v)
            out.value(model.getValue(r, v));
        out.endLine();
    }
    out.finish();
}

void TableExport::Predictions(const NNPredictBase& set, bool withLocalErrors, TableWriter& out)
{
    const EcaModel& model = *set.model();
    const std::vector<int> outputs = model.indexList(Parameter::Output);
    writeNames(model, out);
    if (withLocalErrors)
        for (const int output : outputs) {
            out.text("FE:" + model.variable(output).name);
            out.text("VE:" + model.variable(output).name);
        }
    out.endLine();
    for (const PredictVector* row : set.vectors()) {
        // A row shorter than the model's variable list is padded with missing values, so that the
        // error fields after it stay under their headings.
        for (int v = 0; v < model.variableCount(); ++v)
            out.value(v < row->length() ? (*row)[v] : MISSING_VALUE);
        if (withLocalErrors)
            for (std::size_t l = 0; l < outputs.size(); ++l) {
                const int i = static_cast<int>(l);
                // Error rows are looked at only when the row has them, and both must reach this
                // output. With two outputs and error rows of length 1, the second output's FE and
                // VE fields stay empty.
                const bool estimated = row->hasErrorRows() && i < row->filtrationErrors().length() &&
                                       i < row->verificationErrors().length();
                out.value(estimated ? row->filtrationErrors()[i] : MISSING_VALUE);
                out.value(estimated ? row->verificationErrors()[i] : MISSING_VALUE);
            }
        out.endLine();
    }
    out.finish();
}

bool TableExport::ErrorDistribution(const EcaModel& model, TableWriter& out)
{
    // Both tests come before the first field is written, so a false answer leaves the output
    // untouched. errorModelsMatch() also makes sure that the error rows and columns read below
    // exist.
    if (model.localErrorSwitch() == 0 || !model.errorModelsMatch())
        return false;
    const std::vector<int> outputs = model.indexList(Parameter::Output);
    writeNames(model, out);
    for (const int output : outputs)
        for (const char* prefix : {"F:", "V:", "FE:", "VE:"})
            out.text(prefix + model.variable(output).name);
    out.endLine();
    for (int r = 1; r <= model.vectorCount(); ++r) {
        for (int v = 1; v <= model.variableCount(); ++v)
            out.value(model.getValue(r, v));
        for (std::size_t l = 0; l < outputs.size(); ++l) {
            // The error models have one column per output, the model one per variable. With
            // outputs at variable positions 2 and 4, l = 1 reads error column 2 and model column
            // 5.
            const int i = static_cast<int>(l) + 1;
            const float value = model.getValue(r, outputs[l] + 1);
            const float filtration = model.filtrationErrorModel().getValue(r, i);
            const float verification = model.verificationErrorModel().getValue(r, i);
            out.value(sum(value, filtration));
            out.value(sum(value, verification));
            out.value(filtration);
            out.value(verification);
        }
        out.endLine();
    }
    out.finish();
    return true;
}
