#pragma once

#include "engine/EcaModel.h"
#include "engine/MissingValue.h"
#include "engine/NNPredictBase.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace testmodels {

inline constexpr float M = MISSING_VALUE;
inline constexpr int In = Parameter::Input;
inline constexpr int Out = Parameter::Output;
inline constexpr int Ex = Parameter::Excluded;

inline std::unique_ptr<ModelVector> row(std::initializer_list<float> values)
{
    auto vector = std::make_unique<ModelVector>();
    for (float value : values)
        vector->append(value);
    return vector;
}

inline std::unique_ptr<PredictVector> predictRow(std::initializer_list<float> values)
{
    auto vector = std::make_unique<PredictVector>();
    for (float value : values)
        vector->append(value);
    return vector;
}

// Fills `model` with variables of the given statuses (named P1, P2, ...) and the given rows.
inline void fill(Model& model, std::initializer_list<int> statuses,
                 std::initializer_list<std::initializer_list<float>> rows)
{
    int number = 0;
    for (int status : statuses) {
        std::string name = "P";
        name += std::to_string(++number);
        model.appendVariable(new Parameter(name, status, 0, 0));
    }
    for (auto values : rows)
        model.appendRow(row(values));
}

// A model whose rows are taken as already normalized (offsets 0, scales 1), so that hand-computed
// kernel sums can be checked directly.
inline void fillNormalized(EcaModel& model, std::initializer_list<int> statuses,
                           std::initializer_list<std::initializer_list<float>> rows, int method = EcaModel::Static,
                           double penalty = 0.15)
{
    fill(model, statuses, rows);
    model.setNormalized(true);
    model.setPenaltyMethod(method);
    model.setPenaltyCoefficient(penalty);
}

// Appends rows held in vectors, for tables of cases whose rows differ in number.
inline void appendRows(Model& model, const std::vector<std::vector<float>>& rows)
{
    for (const std::vector<float>& values : rows) {
        auto vector = std::make_unique<ModelVector>();
        for (float value : values)
            vector->append(value);
        model.appendRow(std::move(vector));
    }
}

inline std::vector<float> values(const ModelVector& vector)
{
    return {vector.values().begin(), vector.values().end()};
}

}  // namespace testmodels
