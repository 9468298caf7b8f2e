/*
 * Gathers the rows of one output that can be drawn, after checking that the model's errors still
 * apply. The four vectors grow together, so one index means the same row in each.
 */
#include "ChartSeries.h"

#include "engine/MissingValue.h"

ChartSeries BuildChartSeries(const EcaModel& model, int output, bool filtration, bool verification)
{
    ChartSeries series;
    // Errors of a model that is no longer normalized belong to values the user has since been free
    // to change.
    if (output < 0 || !model.isNormalized() || model.localErrorSwitch() == 0 || !model.errorModelsMatch())
        return series;
    const std::vector<int> outputs = model.indexList(Parameter::Output);
    if (output >= static_cast<int>(outputs.size()))
        return series;
    const LocalErrorModel& filtrationErrors = model.filtrationErrorModel();
    const LocalErrorModel& verificationErrors = model.verificationErrorModel();
    // A negative total marks a verification without a result. Switching it off before the loop
    // keeps its missing values from dropping rows.
    if (verification && verificationErrors.totalRms() < 0) {
        series.VerificationUnavailable = true;
        verification = false;
    }
    series.Filtration = filtration;
    series.Verification = verification;
    // The list counts variables from 0 and getValue() from 1: with outputs {2, 4}, output 1 is
    // variable 5 but error column 2.
    const int variable = outputs[static_cast<std::size_t>(output)] + 1;
    for (int row = 1; row <= model.vectorCount(); ++row) {
        if (model.vector(row - 1).isEmpty())
            continue;
        const float a = model.getValue(row, variable);
        const float f = filtrationErrors.getValue(row, output + 1);
        const float e = verificationErrors.getValue(row, output + 1);
        // A missing value would plot as a number next to 0.
        if (isMissing(a) || (filtration && isMissing(f)) || (verification && isMissing(e)))
            continue;
        series.Plotted.push_back(row);
        series.Stored.push_back(a);
        // Both errors are stored even when only one was asked for, so the other may be a missing
        // value; the flags tell which to use.
        series.FiltrationErrors.push_back(f);
        series.VerificationErrors.push_back(e);
    }
    return series;
}
