/*
 * Defines the order in which computed rows enter a payload and leave it again, so each Put and its
 * Take must change together. Errors are stored without lengths and rely on the model for them,
 * while predictions carry a count before each list of floats.
 */
#include "PartRows.h"

#include "engine/EcaModel.h"
#include "engine/NNPredictBase.h"

#include <memory>

namespace {

void putRow(const ModelVector& row, PartPayload& payload)
{
    payload.PutCount(static_cast<std::uint32_t>(row.length()));
    payload.PutFloats(row.values());
}

void takeRow(PartPayload& payload, ModelVector& row)
{
    const std::uint32_t length = payload.TakeFloatCount();
    // The row gets its size first, because TakeFloats writes straight through the pointer.
    row.resize(static_cast<int>(length));
    payload.TakeFloats(row.data(), length);
}

}  // namespace

void PartRows::PutErrors(const EcaModel& model, long long first, long long end, PartPayload& payload)
{
    // Filtration errors come before verification errors for each vector, with no count between
    // them.
    for (long long k = first; k < end; ++k)
        for (const LocalErrorModel* errors : {&model.filtrationErrorModel(), &model.verificationErrorModel()})
            payload.PutFloats(errors->vector(static_cast<int>(k)).values());
}

void PartRows::TakeErrors(PartPayload& payload, long long first, long long end, EcaModel& model)
{
    for (long long k = first; k < end; ++k)
        for (LocalErrorModel* errors : {&model.filtrationErrorModel(), &model.verificationErrorModel()}) {
            ModelVector& row = errors->vector(static_cast<int>(k));
            // The row's present length decides how many floats are taken, so the model's rows must
            // be as long as those written; otherwise the following rows shift.
            payload.TakeFloats(row.data(), static_cast<std::size_t>(row.length()));
        }
}

void PartRows::PutPredictions(const NNPredictBase& set, PartPayload& payload)
{
    for (const PredictVector* row : set.vectors()) {
        putRow(*row, payload);
        putRow(row->filtrationErrors(), payload);
        putRow(row->verificationErrors(), payload);
        payload.PutText(row->comment());
    }
}

void PartRows::TakePredictions(PartPayload& payload, long long count, NNPredictBase& set)
{
    // The payload does not say how many vectors it holds, so `count` must come from elsewhere.
    for (long long r = 0; r < count; ++r) {
        auto row = std::make_unique<PredictVector>();
        takeRow(payload, *row);
        takeRow(payload, row->filtrationErrors());
        takeRow(payload, row->verificationErrors());
        row->setComment(payload.TakeText());
        // Appended once complete, so a damaged part that throws midway leaves no half-filled row
        // in the set.
        set.appendRow(std::move(row));
    }
}
