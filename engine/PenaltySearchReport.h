#pragma once

#include <vector>

// What the penalty search publishes as it goes, for a report that shows every iteration. The caller
// usually passes the same record as the data of its progress callback, so that the callback can show it.
struct PenaltySearchReport {
    // One evaluation of the verification error at a penalty coefficient.
    struct Evaluation {
        double coefficient = 0;
        double rms = 0;           // total RMS verification error; -1 when no row could be computed
        int unavailableRows = 0;  // evaluated model vectors whose verification error could not be computed
    };

    void* owner = nullptr;  // the caller's own use; the search does not touch it
    double lower = 0;       // current lower end of the interval
    double upper = 0;       // current upper end of the interval
    double result = 0;      // the coefficient evaluated last; 0 before the first loop iteration
    int iteration = 0;      // 1 for the first two evaluations, then 2, 3, ...
    std::vector<Evaluation> evaluations;  // every evaluation so far, in order
};
