#pragma once

#include "ErrorsOutput.h"
#include "ModelSettings.h"

#include <optional>
#include <ostream>
#include <vector>

class EcaModel;

// The RMS errors of a model over a grid of penalty coefficients: the curve that the penalty search
// walks down (each of its evaluations is a point of this curve: the same computation, the same
// verification RMS), with the coefficient of the smallest verification error. What `scan` writes,
// and `merge` with this same code from the parts of a scan split into shards.
class PenaltyCurve {
public:
    // Steps + 1 coefficients from Low to High, both included: evenly spaced, or with --log evenly on
    // a logarithmic scale (each the same multiple of the one before).
    struct Grid {
        double Low = 0;
        double High = 0;
        int Steps = 0;
        bool Logarithmic = false;

        static constexpr int MostSteps = 10000;

        std::vector<double> Coefficients() const;
        // The grid among the settings of a part, and back; nullopt when they do not hold one.
        void Record(ModelSettings::Recorded& settings) const;
        static std::optional<Grid> FromRecord(const ModelSettings::Recorded& settings);
    };

    // One coefficient: the result of the error computation (the engine's code), the number of model
    // vectors whose verification error could not be computed (all of them after a failure), and the
    // RMS errors, total first (-1 where none was computed).
    struct Point {
        double Penalty;
        int Result;
        int NotComputed;
        std::vector<ErrorsOutput::OutputRms> Rms;
    };

    PenaltyCurve(const Grid& grid, const EcaModel& model);

    // The point of `penalty` from the error models of the model, which an error computation with
    // that coefficient filled, answering `result`.
    void Add(double penalty, int result);

    // The point with the smallest total verification RMS, the first of equals; nullptr when no
    // coefficient gave any verification error.
    const Point* Best() const;

    // A table, one line per coefficient, then the best coefficient.
    void WriteText(std::ostream& out) const;
    // One JSON object: the grid, method and normalization, best (penalty and verification_rms, or
    // null) and points (penalty, result, not_computed, filtration_rms, verification_rms, outputs).
    void WriteJson(std::ostream& out) const;

private:
    Grid Spacing;
    const EcaModel& Model;
    std::vector<Point> Points;
};
