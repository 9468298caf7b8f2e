// The prediction library's API under a caller that gets anything wrong. The input drives a sequence
// of calls with any counts, indices, values, methods, penalty coefficients, thread counts and search
// settings, on a model made by the library or on a record built by the caller (its arrays of the
// declared sizes). Every call must answer a documented code, an accessor must read back what was
// stored, a refused call and a prediction must leave the model vectors as they were, a prediction
// on finite values of sensible magnitude must give finite outputs or the documented refusal, many
// cases at once must give what one case at a time gives, and the model written as a CSV model file
// must read back to the same bits. A quarter of the inputs run under a locale whose decimal
// separator is a comma (de_DE.UTF-8, which the project's install step generates), as in a program
// that called setlocale(LC_ALL, "") in Germany: nothing may change.
//
// Sizes stay small: a caller may ask for a model of any size, but one of gigabytes would only
// measure the machine's memory.
#include "FuzzCheck.h"
#include "FuzzInput.h"

#include "orvexdll.h"

#include <sys/mman.h>
#include <unistd.h>

#include <bit>
#include <charconv>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

constexpr int MostModelVectors = 40;
constexpr int MostVariables = 12;
constexpr int MostCalls = 200;
// Beyond these magnitudes a caller's values may overflow floats in perfectly documented ways
// (a model denormalized again and again, for one): the outputs are then only required not to crash.
constexpr float LargestSensible = 0x1p20f;
constexpr float SmallestSensibleScale = 0x1p-12f;
constexpr int MostCases = 12;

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

bool IsPenalty(float p)
{
    return p > 0 && std::isfinite(p);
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

// Finite values of sensible magnitude in every model vector.
bool SensibleValues(const ovModel& model)
{
    for (float value : Snapshot(model))
        if (!Sensible(value))
            return false;
    return true;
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
    return SensibleValues(model);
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
    FUZZ_CHECK(ovPredictMany(nullptr, vector, 1, 1, 0, 0, nullptr) == -10);
    double rms[2] = {0, 0};
    FUZZ_CHECK(ovErrorDistribution(nullptr, 1, 0, 0, vector, vector, rms, rms) == -10);
    FUZZ_CHECK(ovOptimizePenalty(nullptr, 0, 0.01, 5, 0.01, 100, 1, 0, rms, rms + 1) == -10);
    const char* text = nullptr;
    FUZZ_CHECK(ovVersion(&text) == OV_VERSION_NUMBER && text != nullptr);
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
    FUZZ_CHECK(OneOf(code, {0, -1, -2, -3, -12}));
    FUZZ_CHECK(Unchanged(model, before));
    FUZZ_CHECK((code == -2) == !HasInputAndOutput(model));
    FUZZ_CHECK((code == -1) == (HasInputAndOutput(model) && !IsPenalty(p)));
    if (code == -1 || code == -2 || code == -12) {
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

// A thread count as a caller might pass it: mostly a few, sometimes any int.
int ThreadCount(FuzzInput& input)
{
    return input.Byte() % 8 == 0 ? static_cast<int>(input.Bits()) : input.Between(0, 3);
}

int Method(FuzzInput& input)
{
    return input.Byte() % 8 == 0 ? static_cast<int>(input.Bits()) : input.Between(0, 3);
}

// Many cases at once: every case the outputs and the code that ovPrediction gives it.
void PredictMany(FuzzInput& input, const ovModel& model)
{
    const int count = input.Byte() % 16 == 0 ? input.Between(-2, 0) : input.Between(1, MostCases);
    const std::size_t width = static_cast<std::size_t>(model.nVar > 0 ? model.nVar : 0);
    std::vector<float> cases(width * static_cast<std::size_t>(count > 0 ? count : 0));
    for (float& value : cases)
        value = Value(input);
    const float p = Penalty(input);
    const int method = Method(input);
    const int threads = ThreadCount(input);
    const std::vector<float> given = cases;
    const std::vector<float> before = Snapshot(model);

    std::vector<int> codes(static_cast<std::size_t>(count > 0 ? count : 0), 1);
    const int code = ovPredictMany(&model, cases.data(), count, p, method, threads, codes.data());
    FUZZ_CHECK(OneOf(code, {0, -1, -2, -3, -12, -15, -16}));
    FUZZ_CHECK(Unchanged(model, before));
    const bool validThreads = threads >= 0 && threads <= 1024;
    FUZZ_CHECK((code == -15) == (HasInputAndOutput(model) && IsPenalty(p) && (count < 0 || !validThreads)));
    if (code != 0 && code != -3) {
        for (std::size_t i = 0; i < cases.size(); ++i)
            FUZZ_CHECK(SameBits(cases[i], given[i]));
        for (int c : codes)
            FUZZ_CHECK(c == 1);
        return;
    }
    bool anyUnpredicted = false;
    for (std::size_t k = 0; k < codes.size(); ++k) {
        std::vector<float> single(given.begin() + static_cast<std::ptrdiff_t>(k * width),
                                  given.begin() + static_cast<std::ptrdiff_t>((k + 1) * width));
        FUZZ_CHECK(ovPrediction(&model, single.data(), p, method) == codes[k]);
        anyUnpredicted = anyUnpredicted || codes[k] != 0;
        for (std::size_t j = 0; j < width; ++j)
            FUZZ_CHECK(SameBits(single[j], cases[k * width + j]));
    }
    FUZZ_CHECK((code == -3) == anyUnpredicted);
}

// The error distribution, with or without room for its results.
void ErrorDistribution(FuzzInput& input, const ovModel& model)
{
    const float p = Penalty(input);
    const int method = Method(input);
    const int threads = ThreadCount(input);
    const bool wanted = input.Flag();
    const std::size_t outputs = static_cast<std::size_t>(HasInputAndOutput(model) ? model.nVar - model.ni : 0);
    std::vector<float> filtration(static_cast<std::size_t>(model.nMV > 0 ? model.nMV : 0) * outputs, 7);
    std::vector<float> verification = filtration;
    std::vector<double> filtrationRms(outputs + 1, 7), verificationRms(outputs + 1, 7);
    const std::vector<float> before = Snapshot(model);

    const int code = ovErrorDistribution(&model, p, method, threads, wanted ? filtration.data() : nullptr,
                                         wanted ? verification.data() : nullptr, filtrationRms.data(),
                                         verificationRms.data());
    FUZZ_CHECK(OneOf(code, {0, -1, -2, -3, -12, -15, -16, -17}));
    FUZZ_CHECK(Unchanged(model, before));
    if (!OneOf(code, {0, -3, -17})) {
        FUZZ_CHECK(filtrationRms[0] == 7 && verificationRms[0] == 7);
        return;
    }
    if (SensibleValues(model)) {
        for (double rms : filtrationRms)
            FUZZ_CHECK(rms == -1 || rms >= 0);
        for (double rms : verificationRms)
            FUZZ_CHECK(rms == -1 || rms >= 0);
    }
    if (code == -3)
        for (float error : verification)
            FUZZ_CHECK(!wanted || SameBits(error, MISSING_VALUE));
}

// A short penalty search: coarse precision, a narrow range, few model vectors.
void OptimizePenalty(FuzzInput& input, const ovModel& model)
{
    const double lower = input.Byte() % 8 == 0 ? static_cast<double>(input.AnyFloat()) : input.Between(1, 100) / 100.0;
    const double upper = lower + (input.Byte() % 8 == 0 ? static_cast<double>(input.AnyFloat()) : input.Between(1, 300) / 100.0);
    const double precision = input.Byte() % 8 == 0 ? static_cast<double>(input.AnyFloat()) : input.Between(5, 100) / 100.0;
    const int percent = input.Byte() % 8 == 0 ? static_cast<int>(input.Bits()) : input.Between(1, 100);
    const int method = Method(input);
    const int threads = ThreadCount(input);
    const std::uint32_t seed = input.Bits();
    double coefficient = -7, rms = -7;
    const std::vector<float> before = Snapshot(model);
    const int code = ovOptimizePenalty(&model, method, lower, upper, precision, percent, seed, threads, &coefficient, &rms);
    FUZZ_CHECK(OneOf(code, {0, -2, -12, -15, -16, -18, -19, -20}));
    FUZZ_CHECK(Unchanged(model, before));
    if (OneOf(code, {0, -19, -20})) {
        FUZZ_CHECK(coefficient >= lower && coefficient <= upper);
        FUZZ_CHECK(rms == -1 || rms >= 0 || !SensibleValues(model));
    } else {
        FUZZ_CHECK(coefficient == -7 && rms == -7);
    }
}

// A value as the program writes it in a CSV file: empty when missing, otherwise nine significant
// digits, which give back the float exactly. Written without the C library, whose printf would put
// the locale's decimal comma in.
std::string CsvField(float value)
{
    if (SameBits(value, MISSING_VALUE))
        return {};
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 9);
    return std::string(text, result.ptr);
}

// The model written as a CSV model file (inputs typed "I ", outputs "O ") and read back, under
// whatever locale the run has: the same sizes and bits, or null where the library must refuse.
void CsvRoundTrip(const ovModel& model)
{
    static const int fd = memfd_create("orvex-fuzz-api.csv", MFD_CLOEXEC);
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    FUZZ_CHECK(fd >= 0);
    if (model.nVar < 1 || model.nMV < 1 || model.ni < 0 || model.ni > model.nVar)
        return;
    std::string text = "0.15,0,0," + std::to_string(model.nMV) + "," + std::to_string(model.nVar) + ",0\n";
    bool finite = true;
    for (int j = 0; j < model.nVar; ++j)
        text.append(j > 0 ? ",V" : "V");
    text += "\n";
    for (int j = 0; j < model.nVar; ++j) {
        if (j > 0)
            text += ',';
        text.append(j < model.ni ? "I " : "O ");
    }
    text += "\n";
    for (int i = 0; i < model.nMV; ++i) {
        for (int j = 0; j < model.nVar; ++j) {
            finite = finite && std::isfinite(model.data[i][j]);
            if (j > 0)
                text += ',';
            text.append(CsvField(model.data[i][j]));
        }
        text += "\n";
    }
    FUZZ_CHECK(ftruncate(fd, 0) == 0);
    FUZZ_CHECK(pwrite(fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size()));

    FUZZ_CHECK(ovGetCSVFileModelSize(path.c_str()) ==
               (static_cast<std::uint32_t>(model.nVar) << 16 | static_cast<std::uint32_t>(model.nMV)));
    ovModel* read = ovCreateModelFromCSVFile(path.c_str());
    FUZZ_CHECK((read != nullptr) == (finite && model.nMV >= 3 && HasInputAndOutput(model)));
    if (!read)
        return;
    FUZZ_CHECK(read->nMV == model.nMV && read->nVar == model.nVar && read->ni == model.ni);
    for (int i = 0; i < model.nMV; ++i)
        for (int j = 0; j < model.nVar; ++j)
            FUZZ_CHECK(SameBits(read->data[i][j], model.data[i][j]));
    FUZZ_CHECK(ovDeleteModel(read) == 0);
}

// One call chosen by the input. `expected` holds the model vectors as the calls so far left them.
void Call(FuzzInput& input, ovModel& model, std::vector<float>& expected)
{
    switch (input.Byte() % 12) {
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
        FUZZ_CHECK(OneOf(code, {0, -2, -4, -5, -6, -12}));
        FUZZ_CHECK((code == -2) == !HasInputAndOutput(model));
        if (code != 0)
            FUZZ_CHECK(Unchanged(model, expected));
        expected = Snapshot(model);
        break;
    }
    case 4: {
        bool finite = true;
        for (int j = 0; j < model.nVar; ++j)
            finite = finite && std::isfinite(model.n1[j]) && std::isfinite(model.n2[j]);
        FUZZ_CHECK(ovDenormalize(&model) == (finite ? 0 : -12));
        if (!finite)
            FUZZ_CHECK(Unchanged(model, expected));
        expected = Snapshot(model);
        break;
    }
    case 5:
    case 6:
        Predict(input, model);
        break;
    case 8:
        PredictMany(input, model);
        break;
    case 9:
        ErrorDistribution(input, model);
        break;
    case 10:
        if (model.nMV <= 12)
            OptimizePenalty(input, model);
        else
            CsvRoundTrip(model);
        break;
    case 11:
        CsvRoundTrip(model);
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

// Sets the locale of the run: one input in four under a decimal comma.
void UseLocale(std::size_t size)
{
    const char* name = size % 4 == 0 ? "de_DE.UTF-8" : "C";
    FUZZ_CHECK(std::setlocale(LC_ALL, name) != nullptr);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    UseLocale(size);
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
