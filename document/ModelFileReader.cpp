#include "ModelFileReader.h"

#include "engine/EcaModel.h"
#include "engine/NNPredictBase.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>

namespace {

// Smallest sizes of the records, for checking a count against the bytes left before reserving room.
constexpr std::int64_t VariableRecordBytes = 4 + 9 * 4;  // empty name, nine 4-byte fields
constexpr std::int64_t VectorRecordBytes = 4 + 3 * 4;    // no comment, length, capacity, growth step
constexpr std::int64_t PredictVectorRecordBytes = VectorRecordBytes + 4;

}  // namespace

ModelFileReader::ModelFileReader(std::string_view bytes, std::size_t position) : input_(bytes)
{
    input_.consume(std::min(position, bytes.size()));
}

std::int64_t ModelFileReader::left() const
{
    const std::size_t total = input_.totalSize();
    const std::size_t done = input_.consumed();
    return static_cast<std::int64_t>(std::max(total > done ? total - done : 0, input_.size()));
}

bool ModelFileReader::fits(std::int64_t count, std::int64_t bytesEach) const
{
    return count >= 0 && count <= left() / bytesEach;
}

std::optional<unsigned char> ModelFileReader::readByte()
{
    if (!input_.ensure(1))
        return std::nullopt;
    const auto byte = static_cast<unsigned char>(*input_.begin());
    input_.consume(1);
    return byte;
}

bool ModelFileReader::readInt(std::int32_t& value)
{
    if (!input_.ensure(4))
        return false;
    const char* const bytes = input_.begin();
    std::uint32_t bits = 0;
    for (int i = 3; i >= 0; --i)
        bits = (bits << 8) | static_cast<unsigned char>(bytes[i]);
    input_.consume(4);
    value = static_cast<std::int32_t>(bits);
    return true;
}

bool ModelFileReader::readFloat(float& value)
{
    std::int32_t bits = 0;
    if (!readInt(bits))
        return false;
    value = std::bit_cast<float>(bits);
    return true;
}

bool ModelFileReader::readDouble(double& value)
{
    std::int32_t low = 0;
    std::int32_t high = 0;
    if (!readInt(low) || !readInt(high))
        return false;
    const std::uint64_t bits = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(high)) << 32) |
                               static_cast<std::uint32_t>(low);
    value = std::bit_cast<double>(bits);
    return true;
}

bool ModelFileReader::readString(std::string& text)
{
    std::int32_t length = 0;
    if (!readInt(length) || length < 0)
        return false;
    text.clear();
    if (length == 0)
        return true;
    // The characters and their terminating zero byte.
    const auto size = static_cast<std::size_t>(length) + 1;
    if (!fits(static_cast<std::int64_t>(size), 1) || !input_.ensure(size))
        return false;
    text.assign(input_.begin(), static_cast<std::size_t>(length));
    input_.consume(size);
    return true;
}

bool ModelFileReader::readHeader(Model& block, BlockHeader& header)
{
    for (std::int32_t* field : {&header.loadError, &header.normalizationMethod, &header.normalized,
                                &header.progressStep, &header.rows, &header.variables})
        if (!readInt(*field))
            return false;
    // A step below 1 would make the progress counter run backwards and overflow.
    if (header.rows < 0 || header.variables < 0 || header.progressStep < 1)
        return false;
    block.setLoadError(header.loadError);
    block.setNormalizationMethod(header.normalizationMethod);
    block.setProgressStep(header.progressStep);
    return true;
}

bool ModelFileReader::readVariable(Parameter& variable)
{
    std::int32_t status = 0;
    if (!readString(variable.name) || !readInt(status) || !readInt(variable.discrete) ||
        !readFloat(variable.rangeMinimum) || !readFloat(variable.rangeMaximum) || !readFloat(variable.offset) ||
        !readFloat(variable.scale) || !readInt(variable.decimals) || !readInt(variable.cellWidth) ||
        !readInt(variable.alignment))
        return false;
    if (status != Parameter::Output && status != Parameter::Input && status != Parameter::Excluded)
        return false;
    for (float number : {variable.rangeMinimum, variable.rangeMaximum, variable.offset, variable.scale})
        if (!std::isfinite(number))
            return false;
    variable.status = status;
    // A file from elsewhere may carry anything in the display settings; the views size columns and
    // format cells from them, so they are brought into the range the variable description accepts.
    variable.decimals = std::clamp(variable.decimals, 0, Parameter::MaxDecimals);
    variable.cellWidth = std::clamp(variable.cellWidth, 1, Parameter::MaxCellWidth);
    return true;
}

bool ModelFileReader::readVector(ModelVector& vector)
{
    vector.clear();
    std::string comment;
    std::int32_t length = 0;
    std::int32_t capacity = 0;  // how much room the writer had; a reader sizes the row itself
    std::int32_t growthStep = 0;
    if (!readString(comment) || !readInt(length) || !readInt(capacity) || !readInt(growthStep))
        return false;
    if (length < 0 || growthStep < 1 || growthStep > std::max(length, LargestSpareGrowthStep) || !fits(length, 4))
        return false;
    vector.setComment(std::move(comment));
    vector.setGrowthStep(growthStep);
    if (length == 0)
        return true;
    vector.resize(length);
    // An infinite or undefined value cannot come from this program: the file is damaged.
    for (int i = 0; i < length; ++i)
        if (!readFloat(vector[i]) || !std::isfinite(vector[i]))
            return false;
    return true;
}

bool ModelFileReader::readModel(EcaModel& model)
{
    model.clear();
    model.clearLocalErrors();
    const auto fail = [&model] {
        model.setLoadError(1);
        return false;
    };

    BlockHeader header;
    if (!readHeader(model, header))
        return fail();
    if (header.rows > 0 && header.variables > 0) {
        if (!fits(header.variables, VariableRecordBytes))
            return fail();
        for (int v = 0; v < header.variables; ++v) {
            auto variable = std::make_unique<Parameter>();
            if (!readVariable(*variable))
                return fail();
            model.appendVariable(variable.release());
        }
        if (!fits(header.rows, VectorRecordBytes + 4LL * header.variables))
            return fail();
        model.vectors().reserve(header.rows);
        if (header.rows > 200)
            model.vectors().setGrowthStep(header.rows / 10);
        int counter = 0;
        for (int r = 0; r < header.rows; ++r) {
            auto row = std::make_unique<ModelVector>();
            // A model vector holds exactly one value per variable: the engine reads them by position.
            if (!readVector(*row) || row->length() != header.variables)
                return fail();
            model.appendRow(std::move(row));
            model.reportProgress(r, header.rows, 100.0, counter);
        }
        model.setNormalized(header.normalized != 0);
    }

    double penaltyCoefficient = 0;
    std::int32_t penaltyMethod = 0;
    std::int32_t localErrorSwitch = 0;
    std::int32_t signMode = 0;
    // A coefficient the engine cannot weigh with (NaN, 0, negative, beyond the float range) cannot come
    // from this program: the file is damaged, as it is for any other value out of range.
    if (!readDouble(penaltyCoefficient) || !EcaModel::isPenaltyCoefficient(penaltyCoefficient) ||
        !readInt(penaltyMethod) || !readInt(localErrorSwitch) || !readInt(signMode))
        return fail();
    model.setPenaltyCoefficient(penaltyCoefficient);
    model.setPenaltyMethod(penaltyMethod);
    model.setLocalErrorSwitch(localErrorSwitch);
    model.setLocalErrorSignMode(signMode);
    if (localErrorSwitch == 0)
        return true;

    if (!readErrorModel(model.verificationErrorModel(), model) || !readErrorModel(model.filtrationErrorModel(), model)) {
        model.clearLocalErrors();
        return fail();
    }
    LocalErrorModel& verification = model.verificationErrorModel();
    LocalErrorModel& filtration = model.filtrationErrorModel();
    if (verification.vectorCount() == 0 && filtration.vectorCount() == 0) {
        // The switch without error data (a model that came from CSV text): kept as it was saved.
        verification.clear();
        filtration.clear();
        return true;
    }
    model.attachOutputsToErrorModels();
    if (!errorModelsLineUp(model))
        model.clearLocalErrors();
    return true;
}

bool ModelFileReader::readErrorModel(LocalErrorModel& errors, const Model& progress)
{
    errors.clear();
    BlockHeader header;
    if (!readHeader(errors, header))
        return false;
    if (header.rows > 0 && header.variables > 0) {
        if (!fits(header.rows, VectorRecordBytes))
            return false;
        errors.vectors().reserve(header.rows);
        if (header.rows > 200)
            errors.vectors().setGrowthStep(header.rows / 10);
        int counter = 0;
        for (int r = 0; r < header.rows; ++r) {
            auto row = std::make_unique<ModelVector>();
            if (!readVector(*row))
                return false;
            errors.appendRow(std::move(row));
            progress.reportProgress(r, header.rows, 100.0, counter);
        }
        errors.setNormalized(header.normalized != 0);
    }
    std::int32_t count = 0;
    if (!readInt(count) || !fits(count, 4))
        return false;
    std::vector<int> map(static_cast<std::size_t>(count));
    for (int& position : map)
        readInt(position);
    errors.setPositionMap(std::move(map));
    return true;
}

bool ModelFileReader::errorModelsLineUp(const EcaModel& model)
{
    const int variables = model.variableCount();
    const int outputs = static_cast<int>(model.indexList(Parameter::Output).size());
    for (const LocalErrorModel* errors : {&model.verificationErrorModel(), &model.filtrationErrorModel()}) {
        if (errors->vectorCount() != model.vectorCount() || errors->variableCount() != outputs)
            return false;
        for (const ModelVector* row : errors->vectors())
            if (row->length() < outputs)
                return false;
        if (errors->mapLength() != 0 && errors->mapLength() != variables)
            return false;
        for (int position : errors->positionMap())
            if (position < 0 || position > outputs)
                return false;
    }
    return true;
}

bool ModelFileReader::readPredictionSet(NNPredictBase& set)
{
    set.clearAll();
    std::int32_t normalized = 0;  // set only while a prediction runs; a stored set is in the user's units
    std::int32_t loadError = 0;
    std::int32_t count = 0;
    if (!readInt(normalized) || !readInt(loadError) || !readInt(count) || count < 0)
        return false;
    set.setLoadError(loadError);
    const int variables = set.model()->variableCount();
    const int outputs = static_cast<int>(set.model()->indexList(Parameter::Output).size());
    // A file cut short still gives the vectors it holds whole: room for no more than could fit, and
    // the read fails at the first vector that is not all there.
    set.vectors().reserve(static_cast<int>(std::min<std::int64_t>(count, left() / PredictVectorRecordBytes)));
    for (int i = 0; i < count; ++i) {
        auto row = std::make_unique<PredictVector>();
        std::int32_t hasErrors = 0;
        if (!readVector(*row) || row->length() != variables || !readInt(hasErrors))
            return false;
        if (hasErrors == 1) {
            // The verification-based row comes first in the file.
            if (!readVector(row->verificationErrors()) || !readVector(row->filtrationErrors()))
                return false;
            if (row->verificationErrors().length() < outputs || row->filtrationErrors().length() < outputs)
                row->clearErrorRows();
        }
        set.appendRow(std::move(row));
    }
    return true;
}
