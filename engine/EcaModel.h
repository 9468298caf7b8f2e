#pragma once

#include "KernelPlan.h"
#include "LocalErrorModel.h"
#include "Model.h"
#include "ParallelKernel.h"
#include "PenaltySearchReport.h"
#include "PredictVector.h"

#include <random>
#include <span>

class KernelWeights;

// The prediction model: a Model that predicts the outputs of a vector as the kernel-weighted average of
// the outputs of all usable model vectors, computes its own error distribution (filtration and
// leave-one-out verification errors) into two local error models, and searches the penalty coefficient
// that minimizes the verification error. Everything it computes is in normalized units: the model must be
// normalized and the vectors it predicts normalized with the same offsets and scales.
class EcaModel : public Model {
public:
    // Values of the penalty method: how the kernel width is derived from the penalty coefficient.
    static constexpr int Static = 0;
    static constexpr int Dynamic = 1;
    static constexpr int NearestNeighbour = 2;
    // Values of the local error sign mode.
    static constexpr int Signed = 0;
    static constexpr int Unsigned = 1;
    // Results of OptimizePenalty().
    static constexpr int OptimumFound = 0;
    static constexpr int EvaluationFailed = 1;
    static constexpr int OptimumBelowLowerBound = 2;
    static constexpr int OptimumAboveUpperBound = 3;

    EcaModel();

    // As Model. The error models lose their rows too: they list descriptors that the clear destroys.
    // The settings are kept.
    void clear() override;

    // Each first clears the local error estimate, then does what Model does.
    void insertVariable(int position, Parameter* descriptor) override;
    void appendVariable(Parameter* descriptor) override;
    void deleteVariable(int position) override;

    void normalizePredictVector(PredictVector& vector) const;
    // Denormalizes the values and, when both error rows hold values, the error rows with the scales of
    // the outputs.
    void denormalizePredictVector(PredictVector& vector) const;

    // A penalty coefficient the engine can weigh with: a finite number above 0 that stays one as the
    // float the engine computes with. Readers of stored models refuse any other.
    static bool isPenaltyCoefficient(double coefficient);
    double penaltyCoefficient() const { return penaltyCoefficient_; }
    void setPenaltyCoefficient(double coefficient) { penaltyCoefficient_ = coefficient; }
    int penaltyMethod() const { return penaltyMethod_; }
    void setPenaltyMethod(int method) { penaltyMethod_ = method; }
    // 1 while a local error estimate is wanted and held.
    int localErrorSwitch() const { return localErrorSwitch_; }
    void setLocalErrorSwitch(int on) { localErrorSwitch_ = on; }
    int localErrorSignMode() const { return localErrorSignMode_; }
    void setLocalErrorSignMode(int mode) { localErrorSignMode_ = mode; }

    LocalErrorModel& verificationErrorModel() { return verificationErrors_; }
    const LocalErrorModel& verificationErrorModel() const { return verificationErrors_; }
    LocalErrorModel& filtrationErrorModel() { return filtrationErrors_; }
    const LocalErrorModel& filtrationErrorModel() const { return filtrationErrors_; }

    // Empties both error models and turns the local error switch off.
    void clearLocalErrors();
    // Lists the output descriptors, in variable order, as the variables of both error models (after
    // their rows were read from a model file, which stores no descriptors of its own).
    void attachOutputsToErrorModels();
    // Gives both error models the outputs as their variables, the position map and one row of missing
    // errors per model vector: the state an error computation starts from. Rows computed elsewhere
    // (by other processes, each on a share of the model vectors) are then put in place row by row.
    void resetErrorModels();
    // Takes the error rows of `from`, a copy of this model that computed its error distribution (one
    // row per model vector in each error model), without copying them: the error models are as that
    // computation would have left them here. `from` keeps error models without rows.
    void takeErrorRows(EcaModel& from);
    // True when both error models hold variables and rows, so predictions carry local errors.
    bool localErrorsAvailable() const;
    // True when both error models line up with the model: one row per model vector, each holding
    // one error per output, the outputs as their variables. Rows deleted since the estimate was
    // made, or a model file from elsewhere, break that; nothing may read the errors then.
    bool errorModelsMatch() const;

    // The setup shared by all predictions of one run with the float penalty coefficient `p` (0: the
    // model's own). With `withLocalErrors` it also lists the error rows, provided the error models match
    // the model (one row per model vector, one error per output); otherwise the run has none.
    KernelPlan makePlan(float p, bool withLocalErrors) const;

    // Predicts one vector: `x` holds normalized values in variable order; its outputs are overwritten.
    // Reads nothing but the plan, so that callers without a model of their own (the orvex32 library
    // predicting over its caller's record) predict exactly as the model does.
    // When the plan has local errors, `filtrationEstimate` and `verificationEstimate` (one value per
    // output) receive the local error estimates. Answers EngineResult::Success, KernelWidthZero (nothing
    // written) or NotAvailable (outputs and estimates become MISSING_VALUE). `work` must have been made
    // for `plan`.
    static int predictVector(const KernelPlan& plan, KernelWeights& work, float* x, float* filtrationEstimate,
                             float* verificationEstimate);

    // Computes the filtration errors (when `withFiltration`) and the verification errors of every model
    // vector into the two error models, with the float penalty coefficient `p` (0: the model's own). A
    // nonzero entry of `excluded` (one per model vector, or none at all) leaves that vector's errors
    // missing; it still acts as a neighbour of the others. Answers EngineResult::Success,
    // NoInputOrOutput (nothing changed), KernelWidthZero (no estimate left: both error models empty and
    // the switch off), NotAvailable (some verification rows could not be computed) or OutOfMemory (no
    // estimate left). Runs on the threads and vector lanes of `options`; the results are those of
    // computeErrorDistributionReference() to the last bit.
    int computeErrorDistribution(float p, std::span<const int> excluded, bool withFiltration,
                                 ParallelOptions options = {});
    // The same, one model vector after the other on the calling thread: the plain form of the method,
    // kept as the reference that the fast one is checked and measured against.
    int computeErrorDistributionReference(float p, std::span<const int> excluded, bool withFiltration);

    // Golden-section search of the penalty coefficient between `lower` and `upper` that minimizes the
    // total RMS verification error, to `precision`. With 0 < `percent` < 100 only a random subset of that
    // share of the model vectors is evaluated, drawn once from `generator`. Leaves the error estimate on,
    // holding the verification errors of the coefficient evaluated last; the model's own penalty settings
    // are not changed. Fills `report`, when given, as the search goes on. Answers OptimumFound (`result`
    // holds it), EvaluationFailed, OptimumBelowLowerBound or OptimumAboveUpperBound (`result` holds the
    // coefficient evaluated last). Each evaluation runs on the threads and vector lanes of `options`.
    int OptimizePenalty(double lower, double upper, double precision, int percent, double& result,
                        std::mt19937& generator, PenaltySearchReport* report = nullptr,
                        ParallelOptions options = {});

private:
    // The outputs as the variables of both error models and their position map, with no rows: the
    // start of resetErrorModels() and takeErrorRows().
    void attachErrorModels();
    // computeErrorDistribution() with `fast` options or the reference without, also counting the
    // evaluated model vectors whose verification error could not be computed.
    int errorDistribution(float p, std::span<const int> excluded, bool withFiltration, int& unavailableRows,
                          const ParallelOptions* fast);
    // The loops over the model vectors of both forms, after the error models got their rows of missing
    // errors. `evaluated` lists the model vectors to compute, as indices into the plan's usable ones.
    int referenceErrorRows(const KernelPlan& plan, std::span<const int> excluded, bool withFiltration,
                           int& unavailableRows);
    int fastErrorRows(const KernelPlan& plan, ParallelKernel& kernel, std::span<const int> evaluated,
                      bool withFiltration, int& unavailableRows);
    // The errors of the usable model vector `self` (an index into the plan's usable rows) into its rows
    // of the two error models. Answers the result of its weights: Success, KernelWidthZero, or
    // NotAvailable when the verification row could not be computed.
    int computeErrorRows(const KernelPlan& plan, KernelWeights& work, int self, bool withFiltration,
                         ModelVector& filtrationRow, ModelVector& verificationRow) const;
    // The mask of model vectors left out of a penalty search on `percent` of the model; empty for all.
    std::vector<int> drawSubset(int percent, std::mt19937& generator) const;
    std::vector<Parameter*> outputDescriptors() const;

    double penaltyCoefficient_ = 0.15;
    int penaltyMethod_ = Static;
    int localErrorSwitch_ = 0;
    int localErrorSignMode_ = Signed;
    LocalErrorModel verificationErrors_;
    LocalErrorModel filtrationErrors_;
};
