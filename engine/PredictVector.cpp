/*
 * Keeps a row's two error rows in step, sizing and clearing them as a pair.
 */
#include "PredictVector.h"

#include "MissingValue.h"

PredictVector::PredictVector(int length, int growthStep) : ModelVector(length, growthStep) {}

void PredictVector::clear()
{
    ModelVector::clear();
    clearErrorRows();
}

void PredictVector::prepareErrorRows(int outputs)
{
    for (ModelVector* row : {&filtrationErrors_, &verificationErrors_}) {
        row->resize(outputs);
        // Needed because resize keeps the old slots when the capacity does not change.
        row->fill(MISSING_VALUE);
    }
}

void PredictVector::clearErrorRows()
{
    filtrationErrors_.clear();
    verificationErrors_.clear();
}
