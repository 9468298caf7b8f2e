#pragma once

#include <cstdint>
#include <ostream>
#include <string>

class EcaModel;
class Model;
class ModelVector;
class NNPredictBase;
class Parameter;
class PredictVector;

// Writes the blocks of a model file: a flat little-endian stream of int32, float32, float64 and
// strings (an int32 length, then the characters and a zero byte when the length is not 0), with no
// padding. The document writes the one-byte markers between the blocks; this class writes the
// blocks themselves. Write errors stay in the stream's state for the caller to check.
class ModelFileWriter {
public:
    // The marker that starts the model block and the prediction block (and tells a model file
    // from CSV text by its first byte).
    static constexpr unsigned char Marker = 254;

    explicit ModelFileWriter(std::ostream& out) : out_(out) {}

    // The model block with its variable records and model vectors, the penalty settings and, while
    // the error estimation is on, the verification and then the filtration error model. Progress
    // goes to the model's callback, once per row of each block.
    void writeModel(const EcaModel& model);
    // The prediction set: two flags, the count, and every prediction vector with its error rows.
    void writePredictionSet(const NNPredictBase& set);

    void writeMarker() { out_.put(static_cast<char>(Marker)); }
    bool good() const { return out_.good(); }

private:
    // The six fields, then (when both counts are non-zero) the variable records of a model that owns
    // its descriptors and every row. `progress` reports the rows (the local error models report
    // through the main model's callback).
    void writeModelBlock(const Model& block, const Model& progress);
    void writeVariable(const Parameter& variable);
    void writeVector(const ModelVector& vector);
    void writePredictVector(const PredictVector& vector);

    void writeInt(std::int32_t value);
    void writeFloat(float value);
    void writeDouble(double value);
    void writeString(const std::string& text);

    std::ostream& out_;
};
