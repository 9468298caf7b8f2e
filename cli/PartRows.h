#pragma once

#include "PartPayload.h"

class EcaModel;
class NNPredictBase;

// The rows a shard computed, into the data of its part file and back, bit for bit.
class PartRows {
public:
    // What the layout line of a part says of its data.
    static constexpr const char* ErrorLayout =
        "float32 little-endian: for every model vector, its filtration errors, then its verification errors, one "
        "per output";
    static constexpr const char* ScanLayout =
        "for every coefficient: the coefficient as float64 little-endian, then unless its result is 2, for every "
        "model vector its filtration errors and its verification errors as float32 little-endian, one per output";
    static constexpr const char* PredictionLayout =
        "for every case: count and float32 little-endian values, one per variable; count and filtration-based "
        "local errors; count and verification-based local errors; length and bytes of the comment";

    // The errors of model vectors `first` to `end` (0-based, end excluded) in the two error models
    // of `model`, one float per output each, which must hold a row for each of them.
    static void PutErrors(const EcaModel& model, long long first, long long end, PartPayload& payload);
    // Puts them back into the error models, which hold a row for every model vector (resetErrorModels).
    static void TakeErrors(PartPayload& payload, long long first, long long end, EcaModel& model);

    // Every prediction vector of `set` with its values, local errors and comment.
    static void PutPredictions(const NNPredictBase& set, PartPayload& payload);
    // Appends `count` prediction vectors to `set`.
    static void TakePredictions(PartPayload& payload, long long count, NNPredictBase& set);
};
