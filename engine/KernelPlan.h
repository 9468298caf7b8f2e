#pragma once

#include <vector>

// What every prediction of one run shares: the penalty coefficient and method, the input and output
// positions, the usable model vectors and, when local errors are estimated, the error rows of those
// vectors. Made once per run by EcaModel::makePlan() and only read while the run lasts, so that rows
// can be predicted in any order; it points into the model, which must not change meanwhile.
struct KernelPlan {
    bool hasInputsAndOutputs() const { return !inputs.empty() && !outputs.empty(); }
    int usableCount() const { return static_cast<int>(rows.size()); }

    float penalty = 0;
    int penaltyMethod = 0;
    std::vector<int> inputs;              // 0-based positions of the input variables
    std::vector<unsigned char> discrete;  // per input: nonzero for a discrete variable
    std::vector<int> outputs;             // 0-based positions of the output variables
    std::vector<const float*> rows;       // values of the usable (non-empty) model vectors
    std::vector<int> rowPositions;        // their 0-based positions in the model
    bool localErrors = false;             // the run estimates local errors
    // Per usable model vector, when the run estimates local errors: its filtration and verification
    // errors, one per output.
    std::vector<const float*> filtrationErrors;
    std::vector<const float*> verificationErrors;
    bool unsignedErrors = false;          // accumulate absolute errors
};
