#pragma once

#include "PythonServices.h"

#include "TDocManager.h"

#include "document/PlainTableOptions.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

class ORVNDoc;

// One model of the Python module: a document of the program's own, driven through the document's
// commands as orvex-cli drives it, so that Python computes with the very normalization, prediction,
// error distribution and penalty search of the program and gets its messages. Values cross in the
// variables' own units as floats, MISSING_VALUE for a missing one; positions are 0-based.
//
// Every computation runs with the interpreter's lock released. Computations of the process run one
// at a time, each on the threads it asks for (0: every core), since the engine's thread count is
// the process's; their results never depend on it.
class ModelDocument {
public:
    // A refusal or failure of the document: its message, word for word.
    class Failure : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // An empty model with the program's first-run settings: the dynamic method, coefficient 0.15.
    ModelDocument();
    ~ModelDocument();
    ModelDocument(const ModelDocument&) = delete;
    ModelDocument& operator=(const ModelDocument&) = delete;

    // Reads a model file or a CSV model of the program (told apart by the first byte, as the
    // program does), replacing what the model held.
    void Open(const std::string& path);
    // Reads a plain table (a CSV file from elsewhere) with the given choices of columns, replacing
    // what the model held; the numbers given to text categories come back as a warning.
    void ImportTable(const std::string& path, const PlainTableOptions& options);
    // Fills the empty model: one variable per name, with its status (Parameter::Input, Output,
    // Excluded) and discrete flag, and `rows` model vectors from `values`, row after row; every
    // variable's range becomes the range of its values, as when the program reads a CSV model.
    void Define(const std::vector<std::string>& names, const std::vector<int>& statuses,
                const std::vector<int>& discrete, const std::vector<float>& values, int rows);

    int VariableCount() const;
    int VectorCount() const;
    std::string Name(int variable) const;
    int Status(int variable) const;
    bool Discrete(int variable) const;
    std::vector<int> Inputs() const;
    std::vector<int> Outputs() const;
    // The model vectors in the variables' units, row after row.
    std::vector<float> Values() const;
    // Every variable's normalization: normalized = (value - offset) / scale, in float arithmetic.
    std::vector<float> Offsets() const;
    std::vector<float> Scales() const;

    bool IsNormalized() const;
    // Normalizes and locks the model with its normalization method (nothing when it is).
    void Normalize();

    double Penalty() const;
    int Method() const;
    int Normalization() const;
    // Each drops the error estimation that the change makes stale; a locked model is normalized
    // again with another method.
    void SetPenalty(double coefficient);
    void SetMethod(int method);
    void SetNormalization(int method);

    struct Prediction {
        std::vector<float> Outputs;       // rows x outputs
        std::vector<float> Filtration;    // rows x outputs, with local errors only
        std::vector<float> Verification;
    };
    // Predicts `rows` cases whose input values (rows x inputs, in the order of Inputs()) are given,
    // normalizing the model first when needed. `localErrors`: -1 none, or EcaModel::Signed or
    // Unsigned, for which the error distribution is computed first when the model holds none.
    Prediction Predict(const std::vector<float>& inputs, int rows, int localErrors, int threads);

    struct Errors {
        // rows x outputs: the errors in the outputs' units, and the leave-one-out and filtration
        // predictions (model value plus error); MISSING_VALUE where none was computed.
        std::vector<float> Filtration;
        std::vector<float> Verification;
        std::vector<float> FiltrationPredictions;
        std::vector<float> VerificationPredictions;
        // The same errors in normalized units, as the error models hold them.
        std::vector<float> NormalizedFiltration;
        std::vector<float> NormalizedVerification;
        // RMS over all outputs, then per output, in normalized units as the program reports them; -1
        // where nothing was computed.
        std::vector<double> FiltrationRms;
        std::vector<double> VerificationRms;
    };
    // Computes the error distribution with the model's settings.
    Errors ComputeErrors(int threads);

    struct Search {
        int Result = 0;     // EcaModel::OptimumFound, EvaluationFailed, OptimumBelowLowerBound, ...Above...
        double Penalty = 0; // the optimum, or the coefficient evaluated last
        std::vector<double> Coefficients;
        std::vector<double> Rms;
        std::vector<int> NotComputed;
        std::string Message; // the program's message when no optimum was found
    };
    // Searches the penalty coefficient with the smallest verification error, as the program's
    // optimization does; the model's own settings stay.
    Search Optimize(double lower, double upper, double precision, int percent, std::uint32_t seed, int threads);

    // Writes a model file (*.orv) or a CSV model (*.csv), by the name's extension.
    void Save(const std::string& path);

    // The warnings the document gave since the last call (results that stand, some of them N/A).
    std::vector<std::string> TakeWarnings();

private:
    // The messages of the last command: throws Failure with the errors, keeps the warnings.
    void Check(bool failed);
    void RequireNormalized();

    PythonServices Services;
    TDocManager Manager{Services};
    ORVNDoc* Document = nullptr;  // owned by the manager
    std::vector<std::string> Warnings;
};
