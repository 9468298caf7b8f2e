#include "FuzzSupport.h"

#include "FuzzCheck.h"

#include "document/BlockInput.h"
#include "document/CsvReader.h"
#include "document/DocumentTexts.h"
#include "document/ModelFileReader.h"
#include "document/ModelFileWriter.h"
#include "document/RegularFile.h"
#include "engine/MissingValue.h"

#include "TDocManager.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <system_error>
#include <type_traits>

namespace fuzzing {

TMsgAnswer QuietServices::MessageBox(const TMessageRequest& request)
{
    Texts.push_back(request.Text);
    if (request.Default)
        return *request.Default;
    return request.Buttons == TMsgButtons::Ok ? TMsgAnswer::Ok : TMsgAnswer::Yes;
}

namespace {

std::filesystem::path MakeScratchFolder()
{
    // TMPDIR when set (make fuzz gives each run a folder of its own and removes it afterwards: a
    // run that libFuzzer ends skips the removal at exit), else a memory file system.
    std::error_code error;
    const char* temporary = std::getenv("TMPDIR");
    const std::filesystem::path memory = "/dev/shm";
    const std::filesystem::path base = (temporary && *temporary) || !std::filesystem::is_directory(memory, error)
                                           ? std::filesystem::temp_directory_path()
                                           : memory;
    std::string pattern = (base / "orvex-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        std::abort();
    return pattern;
}

void RemoveScratchFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(ScratchFolder(), ignored);
}

bool SameBits(float a, float b)
{
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

void CheckSameRow(const ModelVector& a, const ModelVector& b, Fidelity fidelity)
{
    FUZZ_CHECK(a.comment() == b.comment());
    FUZZ_CHECK(a.length() == b.length());
    for (int i = 0; i < a.length(); ++i)
        FUZZ_CHECK(SameBits(a[i], b[i]));
    if (fidelity == Fidelity::Exact) {
        FUZZ_CHECK(a.capacity() == b.capacity());
        FUZZ_CHECK(a.growthStep() == b.growthStep());
    }
}

// The fields every block of a model file stores: the main model's and each error model's.
void CheckSameBlock(const Model& a, const Model& b, Fidelity fidelity)
{
    FUZZ_CHECK(a.vectorCount() == b.vectorCount());
    FUZZ_CHECK(a.variableCount() == b.variableCount());
    for (int r = 0; r < a.vectorCount(); ++r)
        CheckSameRow(a.vector(r), b.vector(r), fidelity);
    if (fidelity == Fidelity::Exact) {
        FUZZ_CHECK(a.loadError() == b.loadError());
        FUZZ_CHECK(a.normalizationMethod() == b.normalizationMethod());
        FUZZ_CHECK(a.isNormalized() == b.isNormalized());
        FUZZ_CHECK(a.progressStep() == b.progressStep());
    }
}

void CheckSameVariable(const Parameter& a, const Parameter& b, Fidelity fidelity)
{
    FUZZ_CHECK(a.name == b.name);
    FUZZ_CHECK(a.status == b.status);
    FUZZ_CHECK(a.isDiscrete() == b.isDiscrete());
    if (fidelity == Fidelity::Text)
        return;  // the range is that of the values read; display settings are not in the text
    FUZZ_CHECK(a.discrete == b.discrete);
    FUZZ_CHECK(SameBits(a.rangeMinimum, b.rangeMinimum) && SameBits(a.rangeMaximum, b.rangeMaximum));
    FUZZ_CHECK(SameBits(a.offset, b.offset) && SameBits(a.scale, b.scale));
    FUZZ_CHECK(a.decimals == b.decimals && a.cellWidth == b.cellWidth && a.alignment == b.alignment);
}

}  // namespace

const std::filesystem::path& ScratchFolder()
{
    static const std::filesystem::path folder = [] {
        std::filesystem::path made = MakeScratchFolder();
        std::atexit(RemoveScratchFolder);
        return made;
    }();
    return folder;
}

void WriteBytes(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    FUZZ_CHECK(out.good());
}

std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void CheckSameDocument(const ORVNDoc& a, const ORVNDoc& b, Fidelity fidelity)
{
    const EcaModel& ma = a.GetModel();
    const EcaModel& mb = b.GetModel();
    CheckSameBlock(ma, mb, fidelity);
    for (int v = 0; v < ma.variableCount(); ++v)
        CheckSameVariable(ma.variable(v), mb.variable(v), fidelity);
    FUZZ_CHECK(ma.localErrorSignMode() == mb.localErrorSignMode());
    FUZZ_CHECK(ma.localErrorSwitch() == mb.localErrorSwitch());
    FUZZ_CHECK(std::bit_cast<std::uint64_t>(ma.penaltyCoefficient()) ==
               std::bit_cast<std::uint64_t>(mb.penaltyCoefficient()));
    if (fidelity == Fidelity::Exact) {
        FUZZ_CHECK(ma.penaltyMethod() == mb.penaltyMethod());
        // With the switch off the error models are no part of the document (an estimation that did
        // not line up with the model was dropped on reading).
        for (bool verification : {true, false}) {
            if (ma.localErrorSwitch() == 0)
                break;
            const LocalErrorModel& ea = verification ? ma.verificationErrorModel() : ma.filtrationErrorModel();
            const LocalErrorModel& eb = verification ? mb.verificationErrorModel() : mb.filtrationErrorModel();
            CheckSameBlock(ea, eb, fidelity);
            FUZZ_CHECK(ea.positionMap() == eb.positionMap());
        }
    }

    const NNPredictBase& sa = a.GetPredictBase();
    const NNPredictBase& sb = b.GetPredictBase();
    FUZZ_CHECK(sa.rowCount() == sb.rowCount());
    for (int r = 0; r < sa.rowCount(); ++r) {
        const PredictVector& ra = sa.row(r);
        const PredictVector& rb = sb.row(r);
        CheckSameRow(ra, rb, fidelity);
        FUZZ_CHECK(ra.hasErrorRows() == rb.hasErrorRows());
        if (ra.hasErrorRows()) {
            CheckSameRow(ra.verificationErrors(), rb.verificationErrors(), fidelity);
            CheckSameRow(ra.filtrationErrors(), rb.filtrationErrors(), fidelity);
        }
    }
    // An empty set is not saved at all.
    if (fidelity == Fidelity::Exact && sa.rowCount() > 0)
        FUZZ_CHECK(sa.loadError() == sb.loadError());
}

void CheckDocumentRoundTrip(const std::uint8_t* data, std::size_t size, int kind)
{
    const std::filesystem::path input = ScratchFolder() / "input";
    const std::filesystem::path saved = ScratchFolder() / "saved";
    const std::filesystem::path savedAgain = ScratchFolder() / "saved-again";
    WriteBytes(input, data, size);
    QuietServices services;
    TDocManager manager(services);
    ORVNDoc opened(manager, EcaModel::Static, 0.15);
    const bool loaded = opened.Open(input.string());
    if (!loaded) {
        // A damaged or empty file: the load error (for text followed by where and what) and nothing
        // else, and no document.
        // A plain table's message names the damage alone.
        FUZZ_CHECK(services.Texts.size() == 1);
        // Told apart as opening tells it, by the head of the file.
        FUZZ_CHECK(services.Texts.front().starts_with(DocumentTexts::LoadError) ||
                   ORVNDoc::HoldsPlainTable(input.string()));
        return;
    }
    // A damaged prediction part: its warning alone, and an untitled copy of what was read whole, which
    // must save and read back like any other document.
    FUZZ_CHECK(services.Texts.size() <= 1);
    if (!services.Texts.empty()) {
        FUZZ_CHECK(services.Texts.front().starts_with("The predictions in "));
        FUZZ_CHECK(opened.GetDocPath().empty());
        services.Texts.clear();
    }
    // A save writes the model only when it has variables and model vectors.
    if (opened.GetModel().variableCount() == 0 || opened.GetModel().vectorCount() == 0)
        return;
    FUZZ_CHECK(opened.WriteFile(saved.string(), kind));
    ORVNDoc reopened(manager, EcaModel::Static, 0.15);
    FUZZ_CHECK(reopened.Open(saved.string()));
    FUZZ_CHECK(services.Texts.empty());
    CheckSameDocument(opened, reopened, kind == ORVNDoc::ModelFileKind ? Fidelity::Exact : Fidelity::Text);
    FUZZ_CHECK(reopened.WriteFile(savedAgain.string(), kind));
    FUZZ_CHECK(ReadBytes(saved) == ReadBytes(savedAgain));
    ExerciseCommands(reopened);
}

namespace {

// What a read gave: the model and the prediction part as the model file holds them, every bit, and
// where and why the read stopped.
template <typename Reader>
std::string DescribeRead(Reader& reader)
{
    std::ostringstream out;
    EcaModel model;
    NNPredictBase set(&model);
    const bool read = reader.readModel(model);
    ModelFileWriter(out).writeModel(model);
    if constexpr (std::is_same_v<Reader, CsvReader>) {
        out << "\n" << read << reader.failure();
        if (read && !reader.atEnd())
            out << reader.readPredictionSet(set) << reader.failure() << reader.failedLine();
    } else {
        out << "\n" << read << reader.position();
        if (read && !reader.atEnd() && reader.readByte() == ModelFileWriter::Marker)
            out << reader.readPredictionSet(set) << reader.position();
    }
    ModelFileWriter(out).writePredictionSet(set);
    return std::move(out).str();
}

}  // namespace

void CheckBlocksReadAsBytes(const std::uint8_t* data, std::size_t size, int kind)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path path = ScratchFolder() / "blocks";
    WriteBytes(path, data, size);
    const std::optional<RegularFile> file = RegularFile::Open(path.string());
    FUZZ_CHECK(file.has_value());
    BlockInput input(file->Descriptor(), 1 + (size == 0 ? 0 : data[size - 1] % 16));
    if (kind == ORVNDoc::CsvKind) {
        CsvReader fromBytes(bytes);
        CsvReader fromFile(std::move(input));
        FUZZ_CHECK(DescribeRead(fromFile) == DescribeRead(fromBytes));
    } else {
        ModelFileReader fromBytes(bytes, 1);
        input.ensure(1);
        input.consume(std::min<std::size_t>(input.size(), 1));
        ModelFileReader fromFile(std::move(input));
        FUZZ_CHECK(DescribeRead(fromFile) == DescribeRead(fromBytes));
    }
}

void ExerciseCommands(ORVNDoc& document)
{
    const EcaModel& model = document.GetModel();
    // The error distribution costs rows squared times variables.
    const long long work = static_cast<long long>(model.vectorCount()) * model.vectorCount() * model.variableCount();
    if (work > 200000 || document.GetPredictBase().rowCount() > 256)
        return;
    const auto consistent = [&document, &model] {
        for (const ModelVector* row : model.vectors())
            FUZZ_CHECK(row->length() == model.variableCount());
        for (const PredictVector* row : document.GetPredictBase().vectors())
            FUZZ_CHECK(row->length() == model.variableCount());
    };
    if (!document.IsLocked())
        document.Normalize(nullptr);
    consistent();
    document.EstimateErrors(nullptr);
    consistent();
    document.Predict(nullptr);
    consistent();
    document.Denormalize(nullptr);
    consistent();
}

}  // namespace fuzzing
