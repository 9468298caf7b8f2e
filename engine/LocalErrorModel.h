#pragma once

#include "Model.h"

#include <utility>
#include <vector>

// The errors of every model vector for every output (predicted minus stored, in normalized units), as
// found by the error distribution of the prediction model. Its variables are the prediction model's
// output descriptors in output order, shared and never owned; it has one row per model vector of the
// prediction model, in the same order, with MISSING_VALUE where no error was computed.
class LocalErrorModel : public Model {
public:
    LocalErrorModel();

    // As Model, and forgets the position map.
    void clear() override;

    // Errors exist in normalized units only: nothing to normalize.
    void normalizeVector(ModelVector& vector) const override;
    // Multiplies every value by the scale of its output; no offset, since an error is a difference.
    void denormalizeVector(ModelVector& vector) const override;
    // The error of model vector `row` for output `output` (both 1-based) in the user's units.
    float getValue(int row, int output) const override;
    // Errors are only ever computed, never entered: these do nothing.
    float setValue(int row, int output, float value) override;
    float normalizeValue(int output, float value) const override;

    // Lists `outputs` (descriptors owned by the prediction model) as this model's variables, replacing
    // the previous ones; the rows are left as they are.
    void attachVariables(const std::vector<Parameter*>& outputs);

    // One entry per variable of the prediction model: its 1-based number among the outputs, 0 for inputs
    // and excluded variables. Empty when there is no map.
    const std::vector<int>& positionMap() const { return positionMap_; }
    void setPositionMap(std::vector<int> map) { positionMap_ = std::move(map); }
    int mapLength() const { return static_cast<int>(positionMap_.size()); }

    // Root mean square of all values that are not missing, over all rows and outputs; -1 when there is
    // none. Squares are summed in float, the root is taken in double.
    double totalRms() const;
    // The same over the column of one output (1-based).
    double outputRms(int output) const;

private:
    double rms(int firstOutput, int lastOutput) const;

    std::vector<int> positionMap_;
};
