#pragma once

#include "ParallelKernel.h"
#include "PredictVector.h"
#include "Table.h"

#include <memory>
#include <span>

class EcaModel;

// The prediction set of a document: rows of the user's cases, one value per variable of the model (the
// document keeps the widths in step through the column operations), each with two local error rows. It points to the model it predicts with and does not own it. Its rows are
// in the user's units except while a prediction runs.
//
// Row and column positions are 1-based.
class NNPredictBase {
public:
    explicit NNPredictBase(EcaModel* model);
    virtual ~NNPredictBase() = default;
    NNPredictBase(const NNPredictBase&) = delete;
    NNPredictBase& operator=(const NNPredictBase&) = delete;

    EcaModel* model() const { return model_; }
    void setModel(EcaModel* model) { model_ = model; }

    // Empties the set; both flags become 0.
    void clearAll();
    void insertRow(int position, std::unique_ptr<PredictVector> row);
    void appendRow(std::unique_ptr<PredictVector> row);
    std::unique_ptr<PredictVector> detachRow(int position);
    void deleteRow(int position);

    int rowCount() const { return vectors_.count(); }
    // 0-based.
    PredictVector& row(int index) const { return vectors_[index]; }
    Table<PredictVector>& vectors() { return vectors_; }
    const Table<PredictVector>& vectors() const { return vectors_; }

    // Keep the rows in step with the model's variables. Each first clears the error rows of every row.
    void insertColumn(int position);
    void appendColumn();
    void deleteColumn(int position);

    // With the model's offsets and scales.
    virtual void normalizeVector(PredictVector& vector) const;
    virtual void denormalizeVector(PredictVector& vector) const;
    // Sets the normalized flag, then normalizes every row.
    void normalizeAll();
    // Denormalizes every row with its error rows, then clears the normalized flag.
    void denormalizeAll();

    // Every row gets two error rows of `outputs` values, all missing.
    void prepareErrorRows(int outputs);
    void clearErrorRows();
    void setColumnToMissing(int position);
    // Sets every output column to missing.
    void clearOutputs();
    // True when no row has a value in any of `inputPositions`.
    bool withoutInputValues(std::span<const int> inputPositions) const;

    // Predicts every row that has an input value, with the float penalty coefficient `p` (0: the model's
    // own); the rows must be normalized. When the model holds a local error estimate, every row gets its
    // two error rows. Answers EngineResult::Success, NoInputOrOutput (nothing changed), KernelWidthZero
    // (the run stopped at that row: the rows before it hold their new results, it and the rows after keep
    // their old values), NotAvailable (some rows got missing outputs) or OutOfMemory (nothing changed).
    // Runs on the threads and vector lanes of `options`; the results are those of runPredictionReference()
    // to the last bit.
    int runPrediction(float p, ParallelOptions options = {});
    // The same, one row after the other on the calling thread: the plain form of the method, kept as
    // the reference that the fast one is checked and measured against.
    int runPredictionReference(float p);

    bool isNormalized() const { return normalized_ != 0; }
    int loadError() const { return loadError_; }
    void setLoadError(int loadError) { loadError_ = loadError; }

private:
    int normalized_ = 0;
    int loadError_ = 0;
    EcaModel* model_;
    Table<PredictVector> vectors_;
};
