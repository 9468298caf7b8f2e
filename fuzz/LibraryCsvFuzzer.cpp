// The prediction library's CSV model file reader: ovGetCSVFileModelSize and
// ovCreateModelFromCSVFile on any bytes, through a file held in memory. A model that is made agrees
// with the announced sizes, answers every accessor within its bounds and refuses every index
// outside them, normalizes and predicts with documented codes only, and is deleted cleanly.
#include "FuzzCheck.h"

#include "orvexdll.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

bool OneOf(int code, std::initializer_list<int> codes)
{
    for (int allowed : codes)
        if (code == allowed)
            return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const int fd = memfd_create("orvex-fuzz.csv", MFD_CLOEXEC);
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    FUZZ_CHECK(fd >= 0);
    FUZZ_CHECK(ftruncate(fd, 0) == 0);
    FUZZ_CHECK(pwrite(fd, data, size, 0) == static_cast<ssize_t>(size));

    const std::uint32_t sizes = ovGetCSVFileModelSize(path.c_str());
    FUZZ_CHECK(sizes != static_cast<std::uint32_t>(-7));
    ovModel* model = ovCreateModelFromCSVFile(path.c_str());
    if (sizes == static_cast<std::uint32_t>(-8))
        FUZZ_CHECK(model == nullptr);
    if (!model)
        return 0;

    const int nMV = ovGetNumberOfModelVectors(model);
    const int nVar = ovGetNumberOfVariables(model);
    const int ni = ovGetNumberOfInputVariables(model);
    FUZZ_CHECK(static_cast<std::uint32_t>(nMV) == (sizes & 0xFFFFu));
    FUZZ_CHECK(nVar >= 2 && static_cast<std::uint32_t>(nVar) <= sizes >> 16);
    FUZZ_CHECK(nMV >= 3 && ni >= 1 && ni < nVar);
    for (int v = 1; v <= nVar; ++v)
        FUZZ_CHECK(OneOf(ovGetDiscreteFlag(model, v), {0, 1}));
    for (int i = 1; i <= nMV; ++i)
        for (int v = 1; v <= nVar; ++v) {
            float value = 0;
            FUZZ_CHECK(ovGetVariableVB(model, i, v, &value) == 0);
        }
    for (auto [i, v] : {std::pair{0, 1}, {nMV + 1, 1}, {1, 0}, {1, nVar + 1}}) {
        float value = 0;
        FUZZ_CHECK(ovGetVariableVB(model, i, v, &value) == -11);
        FUZZ_CHECK(ovSetVariable(model, i, v, 1.0f) == -11);
    }
    FUZZ_CHECK(ovGetDiscreteFlag(model, 0) == -11 && ovGetDiscreteFlag(model, nVar + 1) == -11);

    FUZZ_CHECK(OneOf(ovNormalize(model, static_cast<int>(size % 2)), {0, -4, -5, -6, -12}));
    std::vector<float> vector(static_cast<std::size_t>(nVar));
    for (int v = 1; v <= nVar; ++v)
        vector[static_cast<std::size_t>(v - 1)] = ovGetVariable(model, 1, v);
    for (int method = 0; method < 3; ++method)
        FUZZ_CHECK(OneOf(ovPrediction(model, vector.data(), 0.5f, method), {0, -3}));
    FUZZ_CHECK(ovDenormalize(model) == 0);
    FUZZ_CHECK(ovDeleteModel(model) == 0);
    return 0;
}
