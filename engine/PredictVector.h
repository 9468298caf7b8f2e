#pragma once

#include "ModelVector.h"

// A row of the prediction set. Beside its values it carries two local error rows, one value per output
// variable in output order: the first estimated from the filtration errors, the second from the
// verification errors of the model vectors. Both are empty until a prediction with local errors runs.
class PredictVector : public ModelVector {
public:
    explicit PredictVector(int length = 0, int growthStep = DefaultGrowthStep);
    PredictVector(const PredictVector& other) = default;
    PredictVector& operator=(const PredictVector& other) = default;

    // Clears the values, the comment and both error rows.
    void clear() override;

    // Both error rows get `outputs` values, all missing.
    void prepareErrorRows(int outputs);
    // Both error rows become empty.
    void clearErrorRows();
    // True when both error rows hold values (what the model file stores as "has local errors").
    bool hasErrorRows() const { return filtrationErrors_.length() > 0 && verificationErrors_.length() > 0; }

    ModelVector& filtrationErrors() { return filtrationErrors_; }
    const ModelVector& filtrationErrors() const { return filtrationErrors_; }
    ModelVector& verificationErrors() { return verificationErrors_; }
    const ModelVector& verificationErrors() const { return verificationErrors_; }

private:
    ModelVector filtrationErrors_;
    ModelVector verificationErrors_;
};
