#pragma once

#include <string>
#include <utility>

// Descriptor of one variable (one column of the model): what the engine reads (status, discrete flag,
// offset and scale) and what the views and file formats keep (name, range, display settings).
// A plain record: copying copies every field, the name included.
class Parameter {
public:
    // Values of `status`.
    static constexpr int Output = 0;
    static constexpr int Input = 1;
    static constexpr int Excluded = 2;
    // The largest number of decimals and cell width (in characters) a variable may be given.
    static constexpr int MaxDecimals = 8;
    static constexpr int MaxCellWidth = 500;

    Parameter() = default;
    Parameter(std::string name, int status, float rangeMinimum, float rangeMaximum)
        : name(std::move(name)), status(status), rangeMinimum(rangeMinimum), rangeMaximum(rangeMaximum) {}

    // Stores the new status and answers the previous one.
    int setStatus(int newStatus) { return std::exchange(status, newStatus); }

    bool hasName() const { return !name.empty(); }
    bool isDiscrete() const { return discrete != 0; }

    std::string name;        // empty: the variable has no name
    int status = Excluded;
    int discrete = 0;        // nonzero: any difference counts as a fixed large distance
    float rangeMinimum = 0;
    float rangeMaximum = 0;
    float offset = 0;        // normalized = (value - offset) / scale
    float scale = 1.0f;
    int decimals = 1;        // digits after the point in the cells
    int cellWidth = 10;
    int alignment = 2;       // text alignment code: 0 left, 2 right, 6 centre
    // Whether someone chose the range: a file that stored it or the user in the variable's
    // description. A range nobody chose (a new model's variables, one added since) follows the
    // values typed or pasted without asking; a chosen one asks before it widens.
    bool rangeSet = true;
};
