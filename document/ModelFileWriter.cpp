/*
 * Serializes a model or a prediction set by walking it depth first, with no seeking back. The
 * record methods break their objects down into writeInt, writeFloat, writeDouble and writeString,
 * and the numeric ones all end in writeInt, which alone fixes the byte order. Counts and flags go
 * out before the data they govern, so the order of calls is the file format.
 */
#include "ModelFileWriter.h"

#include "engine/EcaModel.h"
#include "engine/NNPredictBase.h"

#include <bit>

void ModelFileWriter::writeModel(const EcaModel& model)
{
    writeModelBlock(model, model);
    writeDouble(model.penaltyCoefficient());
    writeInt(model.penaltyMethod());
    writeInt(model.localErrorSwitch());
    writeInt(model.localErrorSignMode());
    // A switch of 0 ends the block here, so the switch value just written tells a reader whether
    // two error models follow.
    if (model.localErrorSwitch() == 0)
        return;
    for (const LocalErrorModel* errors : {&model.verificationErrorModel(), &model.filtrationErrorModel()}) {
        writeModelBlock(*errors, model);
        writeInt(errors->mapLength());
        for (int position : errors->positionMap())
            writeInt(position);
    }
}

void ModelFileWriter::writePredictionSet(const NNPredictBase& set)
{
    writeInt(set.isNormalized() ? 1 : 0);
    writeInt(set.loadError());
    writeInt(set.rowCount());
    for (const PredictVector* row : set.vectors())
        writePredictVector(*row);
}

void ModelFileWriter::writeModelBlock(const Model& block, const Model& progress)
{
    const int rows = block.vectorCount();
    const int variables = block.variableCount();
    writeInt(block.loadError());
    writeInt(block.normalizationMethod());
    writeInt(block.isNormalized() ? 1 : 0);
    writeInt(block.progressStep());
    writeInt(rows);
    writeInt(variables);
    // A zero count ends only this block: writeModel still appends the penalty settings after it.
    if (rows == 0 || variables == 0)
        return;
    // None of the six fields records ownership, so a reader has to know from the block's place
    // whether variable records come next.
    if (block.variables().owning())
        for (const Parameter* variable : block.variables())
            writeVariable(*variable);
    int counter = 0;
    for (int r = 0; r < rows; ++r) {
        writeVector(block.vector(r));
        progress.reportProgress(r, rows, 100.0, counter);
    }
}

void ModelFileWriter::writeVariable(const Parameter& variable)
{
    writeString(variable.name);
    writeInt(variable.status);
    writeInt(variable.discrete);
    writeFloat(variable.rangeMinimum);
    writeFloat(variable.rangeMaximum);
    writeFloat(variable.offset);
    writeFloat(variable.scale);
    writeInt(variable.decimals);
    writeInt(variable.cellWidth);
    writeInt(variable.alignment);
}

void ModelFileWriter::writeVector(const ModelVector& vector)
{
    writeString(vector.comment());
    writeInt(vector.length());
    writeInt(vector.capacity());
    writeInt(vector.growthStep());
    for (float value : vector.values())
        writeFloat(value);
}

void ModelFileWriter::writePredictVector(const PredictVector& vector)
{
    writeVector(vector);
    const bool errors = vector.hasErrorRows();
    writeInt(errors ? 1 : 0);
    if (!errors)
        return;
    // The verification-based row comes first in the file.
    writeVector(vector.verificationErrors());
    writeVector(vector.filtrationErrors());
}

void ModelFileWriter::writeInt(std::int32_t value)
{
    // Unsigned bits keep the shifts well defined for negative values: -1 becomes FF FF FF FF, and
    // 254 becomes FE 00 00 00 on any host.
    const auto bits = static_cast<std::uint32_t>(value);
    const char bytes[4] = {static_cast<char>(bits & 0xFF), static_cast<char>((bits >> 8) & 0xFF),
                           static_cast<char>((bits >> 16) & 0xFF), static_cast<char>((bits >> 24) & 0xFF)};
    out_.write(bytes, sizeof bytes);
}

void ModelFileWriter::writeFloat(float value)
{
    // The bit pattern is stored, not a rounded number: 1.0f is 0x3F800000, written as 00 00 80 3F.
    writeInt(static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(value)));
}

void ModelFileWriter::writeDouble(double value)
{
    const auto bits = std::bit_cast<std::uint64_t>(value);
    // The low half goes first, so the eight bytes are little-endian as a whole: 1.0 ends in F0 3F.
    writeInt(static_cast<std::int32_t>(static_cast<std::uint32_t>(bits & 0xFFFFFFFFu)));
    writeInt(static_cast<std::int32_t>(static_cast<std::uint32_t>(bits >> 32)));
}

void ModelFileWriter::writeString(const std::string& text)
{
    // The length leaves out the closing zero byte: "AB" takes seven bytes, 02 00 00 00 41 42 00.
    writeInt(static_cast<std::int32_t>(text.size()));
    if (text.empty())
        return;
    out_.write(text.data(), static_cast<std::streamsize>(text.size()));
    out_.put('\0');
}
