// The prediction file reader, through the document that opens a prediction file for its model. The
// model is made to fit the file: its number of variables is the one the file's first line announces
// (1 to 64), so that the fuzzer reaches the prediction vectors; inputs first, then outputs.
#include "FuzzSupport.h"

#include "FuzzCheck.h"

#include "document/DocumentTexts.h"

#include "TDocManager.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

int AnnouncedVariables(const std::uint8_t* data, std::size_t size)
{
    const std::string firstLine(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 40));
    const std::size_t comma = firstLine.find(',');
    const long variables = comma == std::string::npos ? 0 : std::strtol(firstLine.c_str() + comma + 1, nullptr, 10);
    return variables >= 1 && variables <= 64 ? static_cast<int>(variables) : 3;
}

// A normalized model of `variables` variables and five model vectors.
void FillModel(ORVNDoc& document, int variables)
{
    EcaModel& model = document.GetModel();
    for (int v = 0; v < variables; ++v) {
        // Built piece by piece: g++ 12 warns falsely about "literal" + std::string at -O2.
        std::string name = "v";
        name += std::to_string(v + 1);
        model.appendVariable(new Parameter(name, v < (variables + 1) / 2 ? Parameter::Input : Parameter::Output, 0, 0));
    }
    for (int r = 0; r < 5; ++r) {
        auto row = std::make_unique<ModelVector>(variables);
        for (int v = 0; v < variables; ++v)
            (*row)[v] = static_cast<float>((r * (v + 2)) % 7) - 1.5f * static_cast<float>(r);
        model.appendRow(std::move(row));
    }
    document.Normalize(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace fuzzing;
    const std::filesystem::path input = ScratchFolder() / "input.PRD";
    const std::filesystem::path saved = ScratchFolder() / "saved.PRD";
    const std::filesystem::path savedAgain = ScratchFolder() / "saved-again.PRD";
    WriteBytes(input, data, size);
    const int variables = AnnouncedVariables(data, size);

    QuietServices services;
    TDocManager manager(services);
    ORVNDoc document(manager, EcaModel::Dynamic, 0.15);
    FillModel(document, variables);
    ORVNDoc other(manager, EcaModel::Dynamic, 0.15);
    FillModel(other, variables);
    services.Texts.clear();

    if (!document.OpenPrediction(nullptr, input.string())) {
        FUZZ_CHECK(services.Texts.size() == 1);
        FUZZ_CHECK(services.Texts.front().starts_with(DocumentTexts::PredictionFileNotCompatible));
        FUZZ_CHECK(document.GetPredictBase().rowCount() == 0);
        return 0;
    }
    FUZZ_CHECK(services.Texts.empty());
    FUZZ_CHECK(document.SavePrediction(nullptr, saved.string()));
    FUZZ_CHECK(other.OpenPrediction(nullptr, saved.string()));
    FUZZ_CHECK(services.Texts.empty());
    CheckSameDocument(document, other, Fidelity::Text);
    FUZZ_CHECK(other.SavePrediction(nullptr, savedAgain.string()));
    FUZZ_CHECK(ReadBytes(saved) == ReadBytes(savedAgain));
    ExerciseCommands(document);
    return 0;
}
