#pragma once

#include "BlockInput.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class EcaModel;
class LocalErrorModel;
class Model;
class ModelVector;
class NNPredictBase;
class Parameter;

// Reads the blocks of a model file (the layout ModelFileWriter writes) from the file a block at a
// time, or from its bytes held in memory. Every count, length and growth step is checked against what
// the remaining bytes could hold before anything is allocated, so a damaged or hostile file fails the
// read instead of exhausting memory; the read then reports false and keeps what was read up to that
// point in a consistent state (every model vector one value per variable, no half-read error
// estimation).
class ModelFileReader {
public:
    // A growth step may exceed the row's length up to this much: enough for every step a writer
    // uses (5, the row's own length), small enough that a row of one value never claims a large
    // allocation.
    static constexpr int LargestSpareGrowthStep = 64;

    // Starts at `position` of `bytes`, which must outlive the reader.
    explicit ModelFileReader(std::string_view bytes, std::size_t position = 0);
    // Starts where `input` stands; positions count from the start of the file. For a file:
    //   ModelFileReader reader(BlockInput(file.Descriptor()));
    explicit ModelFileReader(BlockInput input) : input_(std::move(input)) {}

    // Clears the model and its error estimation, then reads the model block, the penalty settings
    // and, when the local error switch is on, both error models. An error estimation that does not
    // line up with the model (one row per model vector, at least one error per output, a position
    // map of one valid entry per variable) is dropped, switch and all: nothing could use it safely.
    // Error models without rows leave the switch as stored.
    bool readModel(EcaModel& model);
    // Empties the set, then reads the prediction block. Every prediction vector must hold one value
    // per variable of the set's model; error rows shorter than the model's outputs are dropped. On
    // failure the set keeps the prediction vectors read whole before the damage.
    bool readPredictionSet(NNPredictBase& set);

    // The next byte (a marker), or nullopt at the end.
    std::optional<unsigned char> readByte();
    bool atEnd() { return !input_.ensure(1); }
    std::size_t position() const { return input_.consumed(); }

    // True when both error models of `model` line up with it (see readModel).
    static bool errorModelsLineUp(const EcaModel& model);

private:
    struct BlockHeader {
        std::int32_t loadError = 0;
        std::int32_t normalizationMethod = 0;
        std::int32_t normalized = 0;
        std::int32_t progressStep = 1;
        std::int32_t rows = 0;
        std::int32_t variables = 0;
    };

    bool readHeader(Model& block, BlockHeader& header);
    bool readErrorModel(LocalErrorModel& errors, const Model& progress);
    bool readVariable(Parameter& variable);
    bool readVector(ModelVector& vector);
    // Fails unless `count` records of at least `bytesEach` bytes fit in what is left.
    bool fits(std::int64_t count, std::int64_t bytesEach) const;

    bool readInt(std::int32_t& value);
    bool readFloat(float& value);
    bool readDouble(double& value);
    bool readString(std::string& text);

    // The bytes left: the file's size as it was opened, less what has been read.
    std::int64_t left() const;

    BlockInput input_;
};
