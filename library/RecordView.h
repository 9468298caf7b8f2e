// Inside the library only: a model record, made by the library or by its caller, as the engine
// sees it.
#pragma once

#include "orvexdll.h"

#include "engine/KernelPlan.h"
#include "engine/ValueTransform.h"

#include <cstddef>
#include <memory>

class EcaModel;

// Reads a record for the exports: what may be read of it at all, and the engine's forms of it. The
// record keeps its inputs before its outputs (variables 0 to ni - 1, then ni to nVar - 1) and knows
// no excluded variables; the engine knows each variable by its status. A record is read, never
// changed, and must not change while a view is in use.
class RecordView {
public:
    explicit RecordView(const ovModel& model) : model_(model) {}

    bool hasInputAndOutput() const { return model_.ni > 0 && model_.ni < model_.nVar; }
    int outputCount() const { return model_.nVar - model_.ni; }
    std::size_t variables() const { return static_cast<std::size_t>(model_.nVar); }

    // OV_OK when the counts are not negative and every array they need is there (the row table and
    // every row, the flags, offsets and scales); OV_E_BAD_RECORD otherwise. A caller's record is not
    // checked anywhere else, and a null array would crash the first read.
    int checkArrays() const;
    // checkArrays(), then OV_E_NOT_FINITE unless every offset, scale and value is a finite number
    // (or missing): the engine would otherwise answer numbers that are none, as if predicted.
    int checkForComputation() const;
    // True when every value is a finite number or missing.
    bool hasFiniteValues() const;
    // True when some model vector holds no value at all.
    bool hasEmptyModelVector() const;

    // The plan of a prediction run over the record's own rows (no copy) into `plan`, with the float
    // penalty coefficient `p` and the library's penalty method (1 dynamic, 2 nearest neighbour,
    // anything else static). Model vectors without any value take no part, as in the program.
    // Answers OV_OK, or the code of checkArrays(), or OV_E_NOT_FINITE for an offset or scale that is
    // not a finite number. The values are not checked here: a prediction checks what comes out of
    // them, which costs a single prediction far less than a pass over the model.
    int makePlan(float p, int method, KernelPlan& plan) const;
    // A copy of the record as the engine's prediction model, with that penalty method: the values
    // as they stand, inputs and outputs by status, the discrete flags.
    std::unique_ptr<EcaModel> engineModel(int method) const;

    // Value `value` of variable `variable` (0-based) to normalized units and back, with n1 and n2.
    float normalized(std::size_t variable, float value) const
    {
        return normalizedValue(value, model_.n1[variable], model_.n2[variable]);
    }
    float denormalized(std::size_t variable, float value) const
    {
        return denormalizedValue(value, model_.n1[variable], model_.n2[variable]);
    }

    // The library's penalty method as the engine's.
    static int penaltyMethod(int method);

private:
    // True when every value of `row` (of the record's width) is missing.
    bool isEmpty(const float* row) const;
    // OV_OK when every offset and scale is a finite number.
    int checkOffsetsAndScales() const;

    const ovModel& model_;
};
