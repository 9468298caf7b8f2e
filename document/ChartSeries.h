#pragma once

#include "engine/EcaModel.h"

#include <vector>

// What the chart view plots of one output of a model with an error distribution: for every model
// vector that has a stored value and the errors asked for, its number, its stored value and its
// filtration and verification errors (the predicted values are the stored value plus the error).
// Plain data, computed without asking anything, so that the view, the tests and the command-line
// tool read the same numbers; the view tells the user when verification had to be left out.
struct ChartSeries {
    std::vector<int> Plotted;  // 1-based model vector numbers, in order
    std::vector<float> Stored;
    std::vector<float> FiltrationErrors;
    std::vector<float> VerificationErrors;
    bool Filtration = false;    // the filtration is drawn
    bool Verification = false;  // the verification is drawn
    // The verification was asked for but gave no result at all (the penalty coefficient is too
    // small): it is left out of this drawing.
    bool VerificationUnavailable = false;
};

// The series of the output at 0-based `output` among the model's outputs, for the filtration and
// the verification as asked. Empty (nothing drawn) without a matching error distribution or with
// no such output.
ChartSeries BuildChartSeries(const EcaModel& model, int output, bool filtration, bool verification);
