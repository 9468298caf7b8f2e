/*
 * Keeps rows and variable descriptors in step and converts rows between the caller's units and
 * normalized ones. normalizeAndLock gathers counts, sums and ranges, derives each descriptor's
 * offset and scale, checks them and only then rewrites the rows; denormalizeAndUnlock goes back
 * with the same descriptors. The single-value operations use those offsets and scales too, and the
 * normalized flag tells getValue whether a stored value needs converting.
 */
#include "Model.h"

#include "MissingValue.h"
#include "ValueTransform.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

float normalized(float value, const Parameter& descriptor)
{
    return normalizedValue(value, descriptor.offset, descriptor.scale);
}

float denormalized(float value, const Parameter& descriptor)
{
    return denormalizedValue(value, descriptor.offset, descriptor.scale);
}

// True when the offset and scale are numbers and every value of the variable's range goes to a
// number and back. The transforms are monotonic, so the two ends of the range stand for all values
// between them.
bool normalizesFinitely(const Parameter& descriptor)
{
    // The values -3e38 and 3e38 fail here with the statistical method: their mean is 0 and their
    // deviation about 4.24e38, above FLT_MAX (about 3.4e38), so the scale is not finite.
    if (!std::isfinite(descriptor.offset) || !std::isfinite(descriptor.scale))
        return false;
    for (float end : {descriptor.rangeMinimum, descriptor.rangeMaximum}) {
        const float there = normalized(end, descriptor);
        if (!std::isfinite(there) || !std::isfinite(denormalized(there, descriptor)))
            return false;
    }
    return true;
}

}  // namespace

Model::Model() : Model(true) {}

Model::Model(bool ownsVariables) : variables_(ownsVariables) {}

void Model::clear()
{
    // The normalization method, the progress callback and its step are settings and survive.
    vectors_.flush();
    variables_.flush();
    loadError_ = 0;
    normalized_ = 0;
}

void Model::normalizeVector(ModelVector& vector) const
{
    const int n = std::min(vector.length(), variableCount());
    for (int i = 0; i < n; ++i)
        vector[i] = normalized(vector[i], variables_[i]);
}

void Model::denormalizeVector(ModelVector& vector) const
{
    const int n = std::min(vector.length(), variableCount());
    for (int i = 0; i < n; ++i)
        vector[i] = denormalized(vector[i], variables_[i]);
}

float Model::getValue(int row, int variable) const
{
    const float value = vectors_[row - 1][variable - 1];
    return isNormalized() ? denormalized(value, variables_[variable - 1]) : value;
}

float Model::setValue(int row, int variable, float value)
{
    if (isMissing(value))
        return MISSING_VALUE;
    const float stored = normalizeValue(variable, value);
    vectors_[row - 1][variable - 1] = stored;
    return stored;
}

float Model::normalizeValue(int variable, float value) const
{
    return normalized(value, variables_[variable - 1]);
}

void Model::insertVariable(int position, Parameter* descriptor)
{
    variables_.insert(position - 1, descriptor);
    for (ModelVector* row : vectors_)
        row->insert(position - 1, MISSING_VALUE);
}

void Model::appendVariable(Parameter* descriptor)
{
    variables_.append(descriptor);
    for (ModelVector* row : vectors_)
        row->append(MISSING_VALUE);
}

void Model::deleteVariable(int position)
{
    for (ModelVector* row : vectors_)
        row->remove(position - 1);
    // Table::remove is given the 1-based position as it is, while Table::insert and the rows'
    // remove are given position - 1. It hands the pointer back, so an owned descriptor must be
    // deleted here.
    Parameter* descriptor = variables_.remove(position);
    if (variables_.owning())
        delete descriptor;
}

void Model::insertRow(int position, std::unique_ptr<ModelVector> row)
{
    // The row is released only after the insertion, so if insert throws, the unique_ptr still
    // frees it.
    vectors_.insert(position - 1, row.get());
    row.release();
}

void Model::appendRow(std::unique_ptr<ModelVector> row)
{
    vectors_.append(row.get());
    row.release();
}

std::unique_ptr<ModelVector> Model::detachRow(int position)
{
    return std::unique_ptr<ModelVector>(vectors_.remove(position));
}

void Model::deleteRow(int position)
{
    detachRow(position);
}

std::vector<int> Model::indexList(int status) const
{
    std::vector<int> positions;
    for (int i = 0; i < variableCount(); ++i)
        if (variables_[i].status == status)
            positions.push_back(i);
    return positions;
}

bool Model::hasInputAndOutput() const
{
    bool input = false;
    bool output = false;
    for (const Parameter* descriptor : variables_) {
        input = input || descriptor->status == Parameter::Input;
        output = output || descriptor->status == Parameter::Output;
    }
    return input && output;
}

bool Model::hasFewerThanThreeUsableRows() const
{
    int usable = 0;
    for (const ModelVector* row : vectors_)
        if (!row->isEmpty() && ++usable == 3)
            return false;
    return true;
}

void Model::reportProgress(int step, int steps, double scale, int& counter) const
{
    if (progressCallback_ == nullptr)
        return;
    // Adding 0.5 makes the later cast round to the nearest percent. The counter advances by
    // progressStep_ per call and does not jump to the percentage: with 10 steps and a scale of
    // 100, the first step gives 10.5, reports 10 and leaves the counter at 1, so the next step
    // reports again.
    const float reached = static_cast<float>((step + 1) * scale / steps + 0.5);
    if (!(counter >= reached)) {
        progressCallback_(static_cast<int>(reached), progressData_);
        counter += progressStep_;
    }
}

int Model::normalizeAndLock()
{
    const int rows = vectorCount();
    if (rows == 0)
        return NoModelVector;

    const int variables = variableCount();
    const auto at = [](int i) { return static_cast<std::size_t>(i); };
    std::vector<int> counts(at(variables), 0);
    // Sums of values and of squared deviations are taken in double: in float the squares of values
    // about 1e19 apart overflow, and long sums lose the small values.
    std::vector<double> sums(at(variables), 0.0);
    for (Parameter* descriptor : variables_) {
        descriptor->rangeMinimum = FLT_MAX;
        descriptor->rangeMaximum = -FLT_MAX;
        descriptor->offset = 0;
        descriptor->scale = 0;
    }

    const bool regular = normalizationMethod_ == Regular;
    const int passes = regular ? 2 : 3;
    const double passScale = 100.0 / passes;
    int counter = 0;

    for (int r = 0; r < rows; ++r) {
        reportProgress(r, rows, passScale, counter);
        const ModelVector& row = vectors_[r];
        if (row.isEmpty())
            continue;
        // Reads a slot for every variable without a length test, so a row holding values must be
        // at least as long as the variable table; insertVariable and appendVariable keep this by
        // extending every row.
        for (int i = 0; i < variables; ++i) {
            const float value = row[i];
            if (isMissing(value))
                continue;
            Parameter& descriptor = variables_[i];
            ++counts[at(i)];
            sums[at(i)] += value;
            if (value > descriptor.rangeMaximum)
                descriptor.rangeMaximum = value;
            if (!(value >= descriptor.rangeMinimum))
                descriptor.rangeMinimum = value;
        }
    }
    // Until the offset is known it holds the sum, which is what a failure leaves there.
    for (int i = 0; i < variables; ++i)
        variables_[i].offset = static_cast<float>(sums[at(i)]);
    // One value alone has no spread: its half-range is 0, and the sample deviation would divide by
    // count - 1 = 0.
    for (int count : counts)
        if (count < 2)
            return TooFewValues;

    if (regular) {
        // The half sums are taken in double so that (max + min) cannot overflow before the halving.
        for (Parameter* descriptor : variables_) {
            const double maximum = descriptor->rangeMaximum;
            const double minimum = descriptor->rangeMinimum;
            // A range of 2 to 10 gives scale 4 and offset 6, which maps it to -1 to 1.
            descriptor->scale = static_cast<float>((maximum - minimum) * 0.5);
            descriptor->offset = static_cast<float>((maximum + minimum) * 0.5);
        }
    } else {
        // From here on the same storage holds means. The deviations below use these doubles, not
        // the rounded float offsets.
        std::vector<double>& means = sums;
        for (int i = 0; i < variables; ++i) {
            means[at(i)] /= counts[at(i)];
            variables_[i].offset = static_cast<float>(means[at(i)]);
        }
        std::vector<double> squares(at(variables), 0.0);
        for (int r = 0; r < rows; ++r) {
            reportProgress(rows + r, rows, passScale, counter);
            const ModelVector& row = vectors_[r];
            for (int i = 0; i < variables; ++i) {
                const float value = row[i];
                if (isMissing(value))
                    continue;
                const double deviation = value - means[at(i)];
                squares[at(i)] += deviation * deviation;
            }
        }
        // Values 2, 4 and 6 have mean 4 and squared deviations summing to 8; 8 / 2 = 4, so the
        // scale is 2 and they normalize to -1, 0 and 1.
        for (int i = 0; i < variables; ++i)
            variables_[i].scale = static_cast<float>(std::sqrt(squares[at(i)] / (counts[at(i)] - 1)));
    }

    // Both checks stand before the first write to a row, so a failure leaves the stored values as
    // they were. A variable whose values are all 5 ends here with scale 0.
    for (const Parameter* descriptor : variables_)
        if (descriptor->scale == 0)
            return ZeroScale;
    for (const Parameter* descriptor : variables_)
        if (!normalizesFinitely(*descriptor))
            return NotFinite;

    normalized_ = 1;
    for (int r = 0; r < rows; ++r) {
        // The step number continues after the earlier passes: with two passes the scale is 50 and
        // this one runs from 50 to 100 percent.
        reportProgress((passes - 1) * rows + r, rows, passScale, counter);
        normalizeVector(vectors_[r]);
    }
    return 0;
}

void Model::denormalizeAndUnlock()
{
    int counter = 0;
    const int rows = vectorCount();
    for (int r = 0; r < rows; ++r) {
        reportProgress(r, rows, 100.0, counter);
        denormalizeVector(vectors_[r]);
    }
    normalized_ = 0;
}
