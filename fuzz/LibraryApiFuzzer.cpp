// The prediction library's API under a caller that gets anything wrong. The input drives a sequence
// of calls with any counts, indices, values, methods and penalty coefficients, on a model made by
// the library or on a record built by the caller (its arrays of the declared sizes). Every call
// must answer a documented code, an accessor must read back what was stored, a refused call and a
// prediction must leave the model vectors as they were, and a prediction on finite values of
// sensible magnitude must give finite outputs or the documented refusal.
//
// Sizes stay small: a caller may ask for a model of any size, but one of gigabytes would only
// measure the machine's memory.
#include "FuzzCheck.h"
#include "FuzzInput.h"

#include "orvexdll.h"

#include <bit>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace {

constexpr int MostModelVectors = 40;
constexpr int MostVariables = 12;
constexpr int MostCalls = 200;
// Beyond these magnitudes a caller's values may overflow floats in perfectly documented ways
// (a model denormalized again and again, for one): the outputs are then only required not to crash.
constexpr float LargestSensible = 0x1p20f;
constexpr float SmallestSensibleScale = 0x1p-12f;

bool OneOf(int code, std::initializer_list<int> codes)
{
    for (int allowed : codes)
        if (code == allowed)
            return true;
    return false;
}

bool SameBits(float a, float b)
{
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

bool Sensible(float value)
{
    return std::isfinite(value) && std::fabs(value) <= LargestSensible;
}

// A value as a caller might pass it: mostly small numbers with a few binary digits, sometimes the
// missing value, zero, or any bit pattern at all (infinities and NaN included).
float Value(FuzzInput& input)
{
    switch (input.Byte() % 8) {
    case 0:
        return MISSING_VALUE;
    case 1:
        return 0.0f;
    case 2:
        return input.AnyFloat();
    default:
        return static_cast<float>(static_cast<std::int16_t>(input.Between(INT16_MIN, INT16_MAX))) /
               static_cast<float>(1 << input.Between(0, 11));
    }
}

// An index near the valid range, or sometimes any int.
int Index(FuzzInput& input, int count)
{
    return input.Byte() % 8 == 0 ? static_cast<int>(input.Bits()) : input.Between(-1, count + 1);
}

float Penalty(FuzzInput& input)
{
    switch (input.Byte() % 6) {
    case 0:
        return input.AnyFloat();
    case 1:
        return -static_cast<float>(input.Between(0, 4));
    default:
        return static_cast<float>(input.Between(1, 1 << 12)) / static_cast<float>(1 << input.Between(0, 14));
    }
}

// A record in the caller's own memory: every array of the declared size.
struct CallerRecord {
    std::vector<std::vector<float>> rows;
    std::vector<ovVector> rowPointers;
    std::vector<int> discrete;
    std::vector<float> n1, n2;
    ovModel record{};

    CallerRecord(FuzzInput& input)
    {
        const int nMV = input.Between(0, MostModelVectors);
        const int nVar = input.Between(0, MostVariables);
        rows.assign(static_cast<std::size_t>(nMV), std::vector<float>(static_cast<std::size_t>(nVar)));
        for (std::vector<float>& row : rows) {
            for (float& value : row)
                value = Value(input);
            rowPointers.push_back(row.data());
        }
        for (int v = 0; v < nVar; ++v) {
            discrete.push_back(input.Byte() % 4 == 0 ? static_cast<int>(input.Bits()) : 0);
            const bool normalized = input.Flag();
            n1.push_back(normalized ? Value(input) : 0.0f);
            n2.push_back(normalized ? Value(input) : 0.0f);
        }
        record = {rowPointers.data(), nMV, nVar, input.Between(-1, nVar + 1), discrete.data(), n1.data(), n2.data()};
    }
};

// The model vectors as they stand, to see that a call changed nothing.
std::vector<float> Snapshot(const ovModel& model)
{
    std::vector<float> values;
    for (int i = 0; i < model.nMV; ++i)
        values.insert(values.end(), model.data[i], model.data[i] + model.nVar);
    return values;
}

bool Unchanged(const ovModel& model, const std::vector<float>& before)
{
    const std::vector<float> now = Snapshot(model);
    for (std::size_t i = 0; i < now.size(); ++i)
        if (!SameBits(now[i], before[i]))
            return false;
    return true;
}

bool HasInputAndOutput(const ovModel& model)
{
    return model.ni > 0 && model.ni < model.nVar;
}

bool IsValid(const ovModel& model, int modelVector, int variable)
{
    return modelVector >= 1 && modelVector <= model.nMV && variable >= 1 && variable <= model.nVar;
}

// Finite values of sensible magnitude everywhere the prediction reads.
bool SensiblePrediction(const ovModel& model, const std::vector<float>& vector, float p)
{
    if (!Sensible(p))
        return false;
    for (float value : vector)
        if (!Sensible(value))
            return false;
    for (int j = 0; j < model.nVar; ++j)
        if (!Sensible(model.n1[j]) || !Sensible(model.n2[j]) ||
            (model.n2[j] != 0 && std::fabs(model.n2[j]) < SmallestSensibleScale))
            return false;
    for (float value : Snapshot(model))
        if (!Sensible(value))
            return false;
    return true;
}

void CheckNullModel()
{
    float value = 0;
    float vector[2] = {0, 0};
    FUZZ_CHECK(ovDeleteModel(nullptr) == -10);
    FUZZ_CHECK(ovGetNumberOfVariables(nullptr) == -10 && ovGetNumberOfModelVectors(nullptr) == -10 &&
               ovGetNumberOfInputVariables(nullptr) == -10);
    FUZZ_CHECK(ovSetDiscreteFlag(nullptr, 1, 1) == -10 && ovGetDiscreteFlag(nullptr, 1) == -10);
    FUZZ_CHECK(ovSetVariable(nullptr, 1, 1, 0) == -10 && ovGetVariableVB(nullptr, 1, 1, &value) == -10);
    FUZZ_CHECK(SameBits(ovGetVariable(nullptr, 1, 1), OV_VARIABLE_ERROR));
    FUZZ_CHECK(ovNormalize(nullptr, 0) == -10 && ovDenormalize(nullptr) == -10);
    FUZZ_CHECK(ovPrediction(nullptr, vector, 1, 0) == -10);
}

void Predict(FuzzInput& input, const ovModel& model)
{
    std::vector<float> vector(static_cast<std::size_t>(model.nVar > 0 ? model.nVar : 0));
    for (float& value : vector)
        value = Value(input);
    const std::vector<float> given = vector;
    const float p = Penalty(input);
    const int method = input.Byte() % 8 == 0 ? static_cast<int>(input.Bits()) : input.Between(0, 3);
    const bool sensible = SensiblePrediction(model, vector, p);
    const std::vector<float> before = Snapshot(model);

    const int code = ovPrediction(&model, vector.data(), p, method);
    FUZZ_CHECK(OneOf(code, {0, -1, -2, -3}));
    FUZZ_CHECK(Unchanged(model, before));
    FUZZ_CHECK((code == -2) == !HasInputAndOutput(model));
    FUZZ_CHECK((code == -1) == (HasInputAndOutput(model) && !(p > 0)));
    if (code == -1 || code == -2) {
        for (std::size_t j = 0; j < vector.size(); ++j)
            FUZZ_CHECK(SameBits(vector[j], given[j]));
        return;
    }
    for (int j = model.ni; j < model.nVar; ++j) {
        const float output = vector[static_cast<std::size_t>(j)];
        if (code == -3)
            FUZZ_CHECK(SameBits(output, MISSING_VALUE));
        else if (sensible)
            FUZZ_CHECK(std::isfinite(output));
    }
}

// One call chosen by the input. `expected` holds the model vectors as the calls so far left them.
void Call(FuzzInput& input, ovModel& model, std::vector<float>& expected)
{
    switch (input.Byte() % 8) {
    case 0: {
        const int i = Index(input, model.nMV);
        const int v = Index(input, model.nVar);
        const float value = Value(input);
        const int code = ovSetVariable(&model, i, v, value);
        if (IsValid(model, i, v)) {
            FUZZ_CHECK(code == 0);
            expected[static_cast<std::size_t>((i - 1) * model.nVar + (v - 1))] = value;
        } else {
            FUZZ_CHECK(code == -11);
        }
        FUZZ_CHECK(Unchanged(model, expected));
        break;
    }
    case 1: {
        const int i = Index(input, model.nMV);
        const int v = Index(input, model.nVar);
        float value = 0;
        const int code = ovGetVariableVB(&model, i, v, &value);
        const float plain = ovGetVariable(&model, i, v);
        if (IsValid(model, i, v)) {
            const float stored = expected[static_cast<std::size_t>((i - 1) * model.nVar + (v - 1))];
            FUZZ_CHECK(code == 0 && SameBits(value, stored) && SameBits(plain, stored));
        } else {
            FUZZ_CHECK(code == -11 && SameBits(plain, OV_VARIABLE_ERROR));
        }
        break;
    }
    case 2: {
        const int v = Index(input, model.nVar);
        const int flag = input.Flag() ? static_cast<int>(input.Bits()) : input.Between(0, 1);
        const bool valid = v >= 1 && v <= model.nVar;
        FUZZ_CHECK(ovSetDiscreteFlag(&model, v, flag) == (valid ? 0 : -11));
        FUZZ_CHECK(ovGetDiscreteFlag(&model, v) == (valid ? flag : -11));
        break;
    }
    case 3: {
        const int mode = input.Flag() ? static_cast<int>(input.Bits()) : input.Between(0, 1);
        const int code = ovNormalize(&model, mode);
        FUZZ_CHECK(OneOf(code, {0, -2, -4, -5, -6}));
        FUZZ_CHECK((code == -2) == !HasInputAndOutput(model));
        if (code != 0)
            FUZZ_CHECK(Unchanged(model, expected));
        expected = Snapshot(model);
        break;
    }
    case 4:
        FUZZ_CHECK(ovDenormalize(&model) == 0);
        expected = Snapshot(model);
        break;
    case 5:
    case 6:
        Predict(input, model);
        break;
    default:
        FUZZ_CHECK(ovGetNumberOfVariables(&model) == model.nVar);
        FUZZ_CHECK(ovGetNumberOfModelVectors(&model) == model.nMV);
        FUZZ_CHECK(ovGetNumberOfInputVariables(&model) == model.ni);
        FUZZ_CHECK(ovGetVersion() == OV_VERSION);
        CheckNullModel();
        break;
    }
}

void RunCalls(FuzzInput& input, ovModel& model)
{
    std::vector<float> expected = Snapshot(model);
    for (int call = 0; call < MostCalls && !input.Empty(); ++call)
        Call(input, model, expected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    if (input.Flag()) {
        CallerRecord caller(input);
        RunCalls(input, caller.record);
        return 0;
    }
    const int nMV = input.Between(-2, MostModelVectors);
    const int nVar = input.Between(-2, MostVariables);
    const int ni = input.Between(-2, nVar + 2);
    ovModel* model = ovCreateModel(nMV, nVar, ni);
    const bool valid = nVar >= 2 && nMV >= 3 && ni >= 1 && nVar > ni;
    FUZZ_CHECK((model != nullptr) == valid);
    if (!model)
        return 0;
    FUZZ_CHECK(model->nMV == nMV && model->nVar == nVar && model->ni == ni);
    for (float value : Snapshot(*model))
        FUZZ_CHECK(SameBits(value, 0.0f));
    for (int i = 1; i <= nMV; ++i)
        for (int v = 1; v <= nVar; ++v)
            ovSetVariable(model, i, v, Value(input));
    RunCalls(input, *model);
    FUZZ_CHECK(ovDeleteModel(model) == 0);
    return 0;
}
