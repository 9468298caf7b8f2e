/*
 * Holds prediction errors in Model's tables and adapts the value operations to differences:
 * reading multiplies by the output's scale, while normalizing and entering values change nothing.
 * Scales come from the descriptors given to attachVariables, so those must be attached before
 * values are read. The RMS queries share one loop over the stored values, without scaling.
 */
#include "LocalErrorModel.h"

#include "MissingValue.h"

#include <algorithm>
#include <cmath>

LocalErrorModel::LocalErrorModel() : Model(false) {}

void LocalErrorModel::clear()
{
    Model::clear();
    positionMap_ = {};
}

void LocalErrorModel::normalizeVector(ModelVector&) const {}

void LocalErrorModel::denormalizeVector(ModelVector& vector) const
{
    const int n = std::min(vector.length(), variableCount());
    for (int i = 0; i < n; ++i) {
        const float scale = variable(i).scale;
        // The marker is skipped because scaling it could make it differ from MISSING_VALUE, and
        // the empty cell would then count as a value.
        if (!isMissing(vector[i]) && scale != 0)
            vector[i] = vector[i] * scale;
    }
}

float LocalErrorModel::getValue(int row, int output) const
{
    const float value = vector(row - 1)[output - 1];
    const float scale = variable(output - 1).scale;
    return isMissing(value) || scale == 0 ? value : value * scale;
}

float LocalErrorModel::setValue(int, int, float)
{
    return MISSING_VALUE;
}

float LocalErrorModel::normalizeValue(int, float value) const
{
    return value;
}

void LocalErrorModel::attachVariables(const std::vector<Parameter*>& outputs)
{
    variables().flush();
    for (Parameter* descriptor : outputs)
        variables().append(descriptor);
}

double LocalErrorModel::totalRms() const
{
    return rms(0, variableCount());
}

double LocalErrorModel::outputRms(int output) const
{
    return rms(output - 1, output);
}

double LocalErrorModel::rms(int firstOutput, int lastOutput) const
{
    float sum = 0;
    int count = 0;
    for (const ModelVector* row : vectors()) {
        const int last = std::min(lastOutput, row->length());
        for (int l = firstOutput; l < last; ++l) {
            const float error = (*row)[l];
            if (isMissing(error))
                continue;
            sum = sum + error * error;
            ++count;
        }
    }
    // Errors 3 and 4 give sum 25 and count 2, so the root of 12.5, about 3.54.
    return count == 0 ? -1.0 : std::sqrt(static_cast<double>(sum) / count);
}
