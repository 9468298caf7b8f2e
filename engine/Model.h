#pragma once

#include "ModelVector.h"
#include "Parameter.h"
#include "Table.h"

#include <memory>
#include <vector>

// Progress of a long operation: the percentage reached and the opaque data given with the callback.
using ProgressCallback = void (*)(int percent, void* data);

// One data set: a table of model vectors (rows) and a table of variable descriptors (columns), kept in
// step, with the normalization setting and state and a progress hook for long operations. Base of the
// prediction model and of the local error models, which override the value operations.
//
// Row and variable positions taken from the document and the views are 1-based; index lists are 0-based.
// Positions are not checked: callers pass valid ones.
class Model {
public:
    // Values of the normalization method.
    static constexpr int Statistical = 0;  // mean and sample standard deviation
    static constexpr int Regular = 1;      // mid-range and half-range

    // Result codes of normalizeAndLock().
    static constexpr int NoModelVector = 1;
    static constexpr int TooFewValues = 2;
    static constexpr int ZeroScale = 3;
    // An offset, a scale or a normalized value would not be a finite float (values spread wider than
    // the float range can hold, such as -3e38 and 3e38 with the statistical method).
    static constexpr int NotFinite = 4;

    Model();
    virtual ~Model() = default;
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    // Empties both tables; load error and normalized flag become 0.
    virtual void clear();

    // Value transforms with each variable's offset and scale; MISSING_VALUE is never transformed.
    virtual void normalizeVector(ModelVector& vector) const;
    virtual void denormalizeVector(ModelVector& vector) const;
    // The stored value of row `row`, variable `variable` (both 1-based) in the caller's units. While the
    // model is not normalized the stored values already are in the caller's units and come back as they are.
    virtual float getValue(int row, int variable) const;
    // Stores `value`, given in the caller's units, in normalized form and answers what was stored.
    // MISSING_VALUE stores nothing and answers MISSING_VALUE.
    virtual float setValue(int row, int variable, float value);
    // (value - offset) / scale of the 1-based `variable`; the scale is skipped when it is 0.
    virtual float normalizeValue(int variable, float value) const;

    // The variable table takes `descriptor`; it destroys it later only when the model owns its
    // descriptors. Every row gets MISSING_VALUE at the same place.
    virtual void insertVariable(int position, Parameter* descriptor);
    virtual void appendVariable(Parameter* descriptor);
    // Removes the value at `position` from every row and destroys the descriptor if owned.
    virtual void deleteVariable(int position);

    void insertRow(int position, std::unique_ptr<ModelVector> row);
    void appendRow(std::unique_ptr<ModelVector> row);
    std::unique_ptr<ModelVector> detachRow(int position);
    void deleteRow(int position);

    int variableCount() const { return variables_.count(); }
    int vectorCount() const { return vectors_.count(); }
    // 0-based access to the descriptors and rows.
    Parameter& variable(int index) const { return variables_[index]; }
    ModelVector& vector(int index) const { return vectors_[index]; }
    Table<Parameter>& variables() { return variables_; }
    const Table<Parameter>& variables() const { return variables_; }
    Table<ModelVector>& vectors() { return vectors_; }
    const Table<ModelVector>& vectors() const { return vectors_; }

    // The 0-based positions of the variables with `status` (Parameter::Input, Parameter::Output), in
    // variable order; empty when there is none.
    std::vector<int> indexList(int status) const;
    bool hasInputAndOutput() const;
    // True unless at least three rows hold some value.
    bool hasFewerThanThreeUsableRows() const;

    // Computes each variable's range, offset and scale from the model vectors with the current method and
    // normalizes them in place; sums are taken in double. Answers 0, or NoModelVector, TooFewValues (a
    // variable, excluded ones too, has fewer than two values), ZeroScale or NotFinite; after a failure the
    // rows are unchanged and the model stays not normalized, while ranges, offsets and scales keep what
    // the computation had reached.
    int normalizeAndLock();
    // Brings the model vectors back to the caller's units; offsets, scales and ranges are kept.
    void denormalizeAndUnlock();

    int normalizationMethod() const { return normalizationMethod_; }
    void setNormalizationMethod(int method) { normalizationMethod_ = method; }
    bool isNormalized() const { return normalized_ != 0; }
    // For readers restoring a stored state.
    void setNormalized(bool normalized) { normalized_ = normalized ? 1 : 0; }
    int loadError() const { return loadError_; }
    void setLoadError(int loadError) { loadError_ = loadError; }

    void setProgressCallback(ProgressCallback callback, void* data)
    {
        progressCallback_ = callback;
        progressData_ = data;
    }
    ProgressCallback progressCallback() const { return progressCallback_; }
    void* progressData() const { return progressData_; }
    int progressStep() const { return progressStep_; }
    void setProgressStep(int step) { progressStep_ = step; }

    // Reports step `step` (0-based) of `steps`, each worth `scale` percent, to the callback, at most once
    // per step and about once per percent: `counter` starts at 0 for the operation and is shared by all
    // its passes.
    void reportProgress(int step, int steps, double scale, int& counter) const;

protected:
    explicit Model(bool ownsVariables);

private:
    int loadError_ = 0;
    int normalizationMethod_ = Statistical;
    Table<ModelVector> vectors_;
    Table<Parameter> variables_;
    int normalized_ = 0;
    ProgressCallback progressCallback_ = nullptr;
    void* progressData_ = nullptr;
    int progressStep_ = 1;
};
