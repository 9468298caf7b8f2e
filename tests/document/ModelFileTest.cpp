// The model file: its exact layout, round trips, and damaged files of every kind.
#include "DocumentTestSupport.h"

#include "document/ModelFileReader.h"
#include "document/ModelFileWriter.h"
#include "document/RegularFile.h"
#include "document/WriteErrorReport.h"

#include <bit>
#include <cstdint>
#include <limits>
#include <random>
#include <sstream>

using namespace doctest;

namespace {

// Checks model files from both ends: a document is filled, saved and reopened, and ModelFileReader
// is fed bytes that were cut, altered or built by hand. A saved file is a marker byte, the model
// part and, when there are prediction vectors, a second marker and the prediction part.
// ModelFileReader and ModelFileWriter handle the parts without their markers, so tests that call
// them directly step over or add that byte themselves. DescribeRead turns one read into text so
// that two ways of reading can be compared, and ModelBytes builds a minimal model part whose
// fields can be broken one at a time.
class ModelFileTest : public DocumentTest {
protected:
    // Points the document at a new path in the test's directory, commits it and returns the file's
    // bytes. The path stays set on the document afterwards. A failed commit is reported without
    // ending the test, so the result is then whatever the file holds.
    std::string Save(ORVNDoc& document, const std::string& name)
    {
        const std::string path = PathOf(name);
        document.SetDocPath(path);
        EXPECT_TRUE(document.Commit(true));
        return ReadFile(path);
    }
};

TEST_F(ModelFileTest, WorkedExampleHasTheDocumentedSize)
{
    ORVNDoc& document = NewDocument();
    Fill(document.GetModel(), {"X", "Yy", "Zzz"}, {In, In, Out}, {{1, 2, 3}, {4, 5, 6}});
    // A variable record is 41 bytes plus its name, and a vector is four 4-byte fields plus 4 bytes
    // per value, 28 for three values. The sum is 1 + 24 + 42 + 43 + 44 + 56 + 20 = 230 bytes.
    const std::string bytes = Save(document, "example.orv");

    // Marker, model header, three variable records, two vectors of three values, penalty tail;
    // no second marker for the empty prediction set.
    EXPECT_EQ(bytes.size(), 1u + 24 + (41 + 1) + (41 + 2) + (41 + 3) + 2 * 28 + 20);
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 254);
}

TEST_F(ModelFileTest, EstimatedModelAndPredictionsSurviveARoundTripByteForByte)
{
    ORVNDoc& original = NewDocument();
    // The estimation has to come before the edits below: they change only the name, flag, comment
    // and sign mode, and the vector inserted last misses the Predict call, which is why it has no
    // error rows.
    FillEstimated(original);
    EcaModel& model = original.GetModel();
    model.variable(0).name.clear();  // a variable without a name
    model.variable(1).discrete = 1;
    model.vector(2).setComment("third row");
    model.setLocalErrorSignMode(EcaModel::Unsigned);
    original.InsertPredictVectors(nullptr, 1, -1);  // a prediction vector without local errors
    const std::string first = Save(original, "first.orv");

    ORVNDoc& reopened = NewDocument();
    ASSERT_TRUE(reopened.Open(PathOf("first.orv")));
    // Equal bytes cover every field the writer puts out, including those not checked below. They
    // would not reveal a value that is lost before the first save or misread the same way on both
    // sides, so the fields are also compared with the original model in memory.
    EXPECT_EQ(Save(reopened, "second.orv"), first);

    const EcaModel& copy = reopened.GetModel();
    ASSERT_TRUE(copy.isNormalized());
    EXPECT_EQ(copy.localErrorSwitch(), 1);
    EXPECT_EQ(copy.localErrorSignMode(), EcaModel::Unsigned);
    EXPECT_FALSE(copy.variable(0).hasName());
    EXPECT_TRUE(copy.variable(1).isDiscrete());
    EXPECT_EQ(copy.vector(2).comment(), "third row");
    for (int v = 0; v < 3; ++v) {
        EXPECT_EQ(copy.variable(v).offset, model.variable(v).offset);
        EXPECT_EQ(copy.variable(v).scale, model.variable(v).scale);
    }
    for (int r = 0; r < model.vectorCount(); ++r) {
        EXPECT_EQ(Values(copy.vector(r)), Values(model.vector(r)));
        EXPECT_EQ(Values(copy.filtrationErrorModel().vector(r)), Values(model.filtrationErrorModel().vector(r)));
        EXPECT_EQ(Values(copy.verificationErrorModel().vector(r)), Values(model.verificationErrorModel().vector(r)));
    }
    // One entry per variable: 0 for the inputs a and b, and 1 for y, whose errors are in the first
    // column. Entries count from 1, so 0 is free to mean that a variable has no errors.
    EXPECT_EQ(copy.verificationErrorModel().positionMap(), (std::vector<int>{0, 0, 1}));
    EXPECT_TRUE(copy.localErrorsAvailable());

    const NNPredictBase& set = reopened.GetPredictBase();
    // Must stop the test on a mismatch, because the rows are indexed below. The loop takes just
    // the two predicted rows, as the third has no error rows to compare.
    ASSERT_EQ(set.rowCount(), 3);
    for (int r = 0; r < 2; ++r) {
        EXPECT_EQ(Values(set.row(r)), Values(original.GetPredictBase().row(r)));
        EXPECT_EQ(Values(set.row(r).filtrationErrors()), Values(original.GetPredictBase().row(r).filtrationErrors()));
        EXPECT_EQ(Values(set.row(r).verificationErrors()),
                  Values(original.GetPredictBase().row(r).verificationErrors()));
    }
    EXPECT_FALSE(set.row(2).hasErrorRows());
}

TEST_F(ModelFileTest, CapacityFollowsTheGrowthStepAfterLoading)
{
    ORVNDoc& document = NewDocument();
    Fill(document.GetModel(), {"a", "b", "c", "d", "e", "f", "g"}, {In, In, In, In, In, In, Out},
         {{1, 2, 3, 4, 5, 6, 7}, {1, 2, 3, 4, 5, 6, 7}});
    // Both rows hold the same values, so the assignment changes nothing but the capacity: a copy
    // is allocated to its exact length, while a row built by append grows in steps.
    document.GetModel().vector(0) = ModelVector(document.GetModel().vector(1));  // a copy: capacity 7
    const std::string first = Save(document, "seven.orv");

    ORVNDoc& reopened = NewDocument();
    ASSERT_TRUE(reopened.Open(PathOf("seven.orv")));
    const ModelVector& row = reopened.GetModel().vector(0);
    // Seven values at a growth step of 5 need two steps, hence 10. The check is an ASSERT because
    // the loop below reads slots 7 to 9, past the row's length but inside its capacity; those
    // spare slots must hold the missing value.
    ASSERT_EQ(row.capacity(), 10);
    for (int i = 7; i < 10; ++i)
        EXPECT_EQ(row.data()[i], M);

    // The second save differs only in that one capacity field.
    const std::string second = Save(reopened, "again.orv");
    // Capacity is stored as a number only and the spare slots are not written, so both files have
    // the same length. The byte comparison below relies on that when it indexes both strings.
    ASSERT_EQ(second.size(), first.size());
    int differentBytes = 0;
    for (std::size_t i = 0; i < first.size(); ++i)
        differentBytes += first[i] != second[i];
    EXPECT_EQ(differentBytes, 1);  // 7 became 10 in the low byte
}

TEST_F(ModelFileTest, FileCutAtAnyByteLoadsAsDamagedWithoutCrashing)
{
    ORVNDoc& original = NewDocument();
    FillEstimated(original);
    const std::string bytes = Save(original, "whole.orv");
    std::ostringstream modelPart;
    ModelFileWriter(modelPart).writeModel(original.GetModel());
    // writeModel leaves out the leading marker, hence the 1. The result is both the offset of the
    // second marker and the length of a file that ends right after the model.
    const std::size_t modelEnd = 1 + modelPart.str().size();  // where the prediction marker sits
    ASSERT_LT(modelEnd, bytes.size());
    // Where the first prediction vector ends: the marker, the block with that vector alone.
    NNPredictBase firstOnly(&original.GetModel());
    firstOnly.appendRow(std::make_unique<PredictVector>(original.GetPredictBase().row(0)));
    std::ostringstream firstPart;
    ModelFileWriter(firstPart).writePredictionSet(firstOnly);
    // The block written here announces one vector instead of two, but the count has a fixed width,
    // so the size up to the end of the first vector is the same as in the real file.
    const std::size_t firstRowEnd = modelEnd + 1 + firstPart.str().size();

    const std::string path = PathOf("cut.orv");
    // Three outcomes are expected. Below modelEnd the model is incomplete and Open fails. At
    // exactly modelEnd the file looks like one saved without predictions and opens silently.
    // Beyond it the model opens with a warning: at modelEnd + 1 only the marker is there, so
    // nothing is kept and the damage is at prediction vector 1. The loop stops one byte short of
    // the whole file, so the second vector is never complete and at most one is kept.
    for (std::size_t length = 1; length < bytes.size(); ++length) {
        std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(length));
        // A cut prediction part keeps the vectors that are there whole, and says so.
        const int kept = length >= firstRowEnd ? 1 : 0;
        if (length < modelEnd)
            Services.ExpectMessage({.Text = "An error occurred during loading process!\nInput file structure is "
                                            "probably corrupted!",
                                    .Caption = "ERROR",
                                    .Icon = TMsgIcon::Stop});
        else if (length > modelEnd)
            Services.ExpectMessage(PredictionPartDamaged("cut.orv", "prediction vector " + std::to_string(kept + 1), kept));
        // A fresh document for each length, so nothing read from the previous cut can satisfy the
        // checks. The expected message has to be scripted before Open, which shows it.
        ORVNDoc document(Manager, EcaModel::Static, 0.15);
        ASSERT_EQ(document.Open(path), length >= modelEnd) << length;
        ASSERT_TRUE(Services.AllUsed()) << "no message at length " << length;
        // Whatever was read is consistent: every model vector holds one value per variable.
        for (const ModelVector* row : document.GetModel().vectors())
            ASSERT_EQ(row->length(), document.GetModel().variableCount());
        if (length >= modelEnd) {
            EXPECT_EQ(document.GetModel().vectorCount(), 9);
            EXPECT_TRUE(document.GetModel().localErrorsAvailable());
            ASSERT_EQ(document.GetPredictBase().rowCount(), length > modelEnd ? kept : 0) << length;
            if (kept > 0) {
                EXPECT_EQ(Values(document.GetPredictBase().row(0)), Values(original.GetPredictBase().row(0)));
            }
            EXPECT_EQ(document.GetDocPath().empty(), length > modelEnd) << "a cut file opens as a copy";
        }
    }
    // Every Open above, failed or not, must have released the wait cursor it took.
    EXPECT_EQ(Services.WaitCursorDepth(), 0);
}

// Damaged files are read straight from memory and whatever was accepted is put to work: the engine
// must never meet rows that do not fit the model.
TEST_F(ModelFileTest, RandomlyDamagedFilesNeverCrashTheReaderOrTheEngine)
{
    ORVNDoc& original = NewDocument();
    FillEstimated(original);
    const std::string bytes = Save(original, "whole.orv");

    // The fixed seed repeats the same damage on every run, so a failing trial can be reproduced.
    std::mt19937 random(20240611);
    for (int trial = 0; trial < 3000; ++trial) {
        std::string damaged = bytes;
        const int changes = 1 + trial % 4;
        for (int i = 0; i < changes; ++i) {
            // The offset runs from 1 to the last byte. Byte 0, the leading marker, stays intact
            // because the reader below starts behind it and would not notice a change there.
            const std::size_t at = 1 + random() % (damaged.size() - 1);
            // Small numbers, sign bits and random bytes reach different checks.
            const unsigned kind = random() % 3;
            damaged[at] = static_cast<char>(kind == 0 ? random() % 8 : kind == 1 ? 0xFF : random() % 256);
        }
        // The set is given the model's address, so the model is declared first and therefore
        // destroyed last.
        EcaModel model;
        NNPredictBase set(&model);
        ModelFileReader reader(damaged, 1);
        if (!reader.readModel(model))
            continue;
        // Reading the byte steps over the marker. When the prediction part is refused, the rows
        // accepted before the damage may still be in the set, so it is emptied; any other byte
        // means the set was never filled.
        if (reader.readByte() == ModelFileWriter::Marker && !reader.readPredictionSet(set))
            set.clearAll();
        if (!model.isNormalized() || !model.hasInputAndOutput())
            continue;
        // The results are ignored on purpose: this trial passes if the report, the prediction and
        // the error distribution run to the end on whatever the reader accepted.
        std::ostringstream report;
        WriteErrorReport(model, report, 0, true, true, 3);
        set.normalizeAll();
        set.runPrediction(0);
        set.denormalizeAll();
        model.computeErrorDistribution(0, {}, true);
    }
}

// Everything a read gives: how far it got, and what it read as the writer writes it, bit for bit.
std::string DescribeRead(ModelFileReader& reader)
{
    std::ostringstream out;
    EcaModel model;
    NNPredictBase set(&model);
    const bool read = reader.readModel(model);
    out << "model " << read << " at " << reader.position() << " load error " << model.loadError() << "\n";
    // Written even after a failed read, so that the part of the model read before the damage is
    // compared too.
    ModelFileWriter(out).writeModel(model);
    if (!read || reader.atEnd())
        return out.str();
    // Taken before readByte moves the position. It counts from 1: a byte at offset 500 is reported
    // as 501.
    const std::size_t byteNumber = reader.position() + 1;
    if (reader.readByte() != ModelFileWriter::Marker)
        return out.str() + "no marker at " + std::to_string(byteNumber);
    // Operands of chained << are evaluated from left to right since C++17, so position() and
    // rowCount() already show the state after readPredictionSet. Splitting or reordering this
    // expression must keep that order.
    out << "\npredictions " << reader.readPredictionSet(set) << " at " << reader.position() << " rows "
        << set.rowCount() << "\n";
    ModelFileWriter(out).writePredictionSet(set);
    return out.str();
}

// A file is read in blocks; a number, a name or a comment may be cut anywhere by a block's end, and
// counts are checked against the file's size instead of the bytes at hand. Whatever the blocks, the
// file, whole, cut short or damaged, must read exactly as its bytes in memory do.
TEST_F(ModelFileTest, FileReadInBlocksGivesWhatTheBytesGive)
{
    ORVNDoc& original = NewDocument();
    FillEstimated(original);
    original.GetModel().vector(1).setComment("a comment");
    const std::string bytes = Save(original, "whole.orv");
    std::vector<std::string> variants = {bytes};
    // Cuts at one eighth to seven eighths of the file, wherever in a field they happen to fall.
    for (std::size_t cut = 1; cut < 8; ++cut)
        variants.push_back(bytes.substr(0, bytes.size() * cut / 8));
    std::mt19937 random(5);
    for (int i = 0; i < 12; ++i) {
        std::string damaged = bytes;
        // 0x7F as the top byte of a count makes it at least 2130706432, which must be refused by
        // the file's size, not by the bytes in the current block.
        damaged[1 + random() % (damaged.size() - 1)] = static_cast<char>(i % 2 ? 0x7F : random() % 256);
        variants.push_back(damaged);
    }
    for (const std::string& variant : variants) {
        ModelFileReader fromBytes(variant, 1);
        const std::string expected = DescribeRead(fromBytes);
        const std::string path = Dir.write("variant.orv", variant);
        // Blocks of 1 byte split every number; 3 and 7 do not divide 4, so the breaks shift
        // through the 4-byte fields; 4096 takes in many fields at once.
        for (const std::size_t blockSize : {1, 3, 7, 4096}) {
            const std::optional<RegularFile> file = RegularFile::Open(path);
            ASSERT_TRUE(file);
            BlockInput input(file->Descriptor(), blockSize);
            // Byte 0 has to be brought in before it can be consumed. Skipping it starts this
            // reader at the same offset as fromBytes, so the positions in both descriptions agree.
            ASSERT_TRUE(input.ensure(1));
            input.consume(1);
            ModelFileReader fromFile(std::move(input));
            EXPECT_EQ(DescribeRead(fromFile), expected) << "blocks of " << blockSize << " bytes, " << variant.size()
                                                        << " bytes in all";
        }
    }
}

// A model file of one output variable and one model vector with its error estimation, built field by
// field so that each case can break one field.
struct Fields {
    std::int32_t rows = 1;
    std::int32_t variables = 1;
    std::int32_t progressStep = 1;
    // The name written is one character whatever this says, so any other value announces a length
    // that does not match the bytes.
    std::int32_t nameLength = 1;
    std::int32_t status = Parameter::Output;
    std::int32_t valueCount = 1;
    std::int32_t growthStep = 5;
    std::int32_t decimals = 1;
    std::int32_t cellWidth = 10;
    // Only zero or non-zero affects what is written: any positive count is followed by a single
    // row.
    std::int32_t errorRows = 1;
    std::int32_t errorValueCount = 1;
    std::int32_t mapLength = 1;
    std::int32_t mapEntry = 1;
    float value = 0.5f;
    float rangeMaximum = 1.0f;
    double penalty = 0.15;
};

// The result starts at the model header, without a marker. Counts are written as given while the
// data behind them mostly stays at one item, which is how a case announces more than the file
// holds.
std::string ModelBytes(const Fields& f)
{
    std::string bytes;
    const auto put = [&bytes](std::int32_t value) {
        // Least significant byte first, so 5 becomes 05 00 00 00. The shift is done on the
        // unsigned value, and -1 gives four FF bytes.
        for (int i = 0; i < 4; ++i)
            bytes += static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF);
    };
    const auto putFloat = [&put](float value) { put(std::bit_cast<std::int32_t>(value)); };
    for (std::int32_t field : {0, 0, 0, f.progressStep, f.rows, f.variables})
        put(field);
    put(f.nameLength);
    bytes += "v";
    bytes += '\0';
    put(f.status);
    put(0);
    for (float value : {0.0f, f.rangeMaximum, 0.0f, 1.0f})
        putFloat(value);
    for (std::int32_t field : {f.decimals, f.cellWidth, 2})
        put(field);
    for (std::int32_t field : {0, f.valueCount, 5, f.growthStep})  // no comment, length, capacity, step
        put(field);
    putFloat(f.value);
    // The 8 bytes of the double go out as two 4-byte halves, low half first, which gives the same
    // little-endian order as a single 8-byte write.
    const auto penalty = std::bit_cast<std::uint64_t>(f.penalty);
    put(static_cast<std::int32_t>(penalty & 0xFFFFFFFF));
    put(static_cast<std::int32_t>(penalty >> 32));
    for (std::int32_t field : {0, 1, 0})  // static method, error estimation on, signed
        put(field);
    // One block for each of the two error models, so a broken error field is broken in both.
    for (int block = 0; block < 2; ++block) {
        for (std::int32_t field : {0, 0, 0, 1, f.errorRows, 1})
            put(field);
        if (f.errorRows > 0) {
            for (std::int32_t field : {0, f.errorValueCount, 1, 1})
                put(field);
            // Unlike the model vector, an error row gets as many values as it announces. A count
            // of 0 therefore leaves the file well formed, and the mismatch with the outputs is all
            // that is wrong.
            for (int i = 0; i < f.errorValueCount; ++i)
                putFloat(0.25f);
        }
        put(f.mapLength);
        if (f.mapLength > 0)
            put(f.mapEntry);
    }
    return bytes;
}

TEST(ModelFileReaderTest, AbsurdCountsLengthsAndStepsAreDamage)
{
    struct Case {
        const char* name;
        Fields fields;
        bool reads;
        bool keepsEstimation;
    };
    // Fields not named keep their defaults, so a case differs from the intact file only in what it
    // lists. The last one needs two changes, since a map entry without error rows would be a
    // second fault.
    const Case cases[] = {
        {"the intact file", {}, true, true},
        {"a generous growth step", {.growthStep = 64}, true, true},
        {"negative model vector count", {.rows = -1}, false, false},
        {"model vectors beyond the end", {.rows = 0x7FFFFFFF}, false, false},
        {"variables beyond the end", {.variables = 0x40000000}, false, false},
        {"progress step 0", {.progressStep = 0}, false, false},
        {"negative name length", {.nameLength = -5}, false, false},
        {"name beyond the end", {.nameLength = 100000}, false, false},
        {"unknown status", {.status = 7}, false, false},
        {"negative value count", {.valueCount = -1}, false, false},
        {"values beyond the end", {.valueCount = 0x20000000}, false, false},
        {"a row longer than the variables", {.valueCount = 2}, false, false},
        {"growth step 0", {.growthStep = 0}, false, false},
        {"growth step far beyond the row", {.growthStep = 1 << 30}, false, false},
        {"error rows beyond the end", {.errorRows = 0x7FFFFFFF}, false, false},
        {"negative map length", {.mapLength = -1}, false, false},
        {"map beyond the end", {.mapLength = 0x10000000}, false, false},
        // Nothing this program writes is infinite or undefined.
        {"an infinite value", {.value = std::numeric_limits<float>::infinity()}, false, false},
        {"an undefined value", {.value = std::numeric_limits<float>::quiet_NaN()}, false, false},
        {"an infinite range", {.rangeMaximum = -std::numeric_limits<float>::infinity()}, false, false},
        // Regression: a penalty coefficient the engine cannot weigh with loaded, and every prediction
        // came out NaN.
        {"an undefined penalty coefficient", {.penalty = std::numeric_limits<double>::quiet_NaN()}, false, false},
        {"a negative penalty coefficient", {.penalty = -0.15}, false, false},
        {"a penalty coefficient of 0", {.penalty = 0}, false, false},
        {"a penalty coefficient beyond the float range", {.penalty = 1e39}, false, false},
        {"an infinite penalty coefficient", {.penalty = std::numeric_limits<double>::infinity()}, false, false},
        // Well formed, but not an estimation of this model: dropped, the model kept.
        {"error rows shorter than the outputs", {.errorValueCount = 0}, true, false},
        {"a map entry beyond the outputs", {.mapEntry = 5}, true, false},
        {"the switch without error rows", {.errorRows = 0, .mapLength = 0}, true, false},
    };
    for (const Case& c : cases) {
        const std::string bytes = ModelBytes(c.fields);
        EcaModel model;
        ModelFileReader reader(bytes);
        EXPECT_EQ(reader.readModel(model), c.reads) << c.name;
        // A load error must be set exactly when the read is refused.
        EXPECT_EQ(model.loadError() != 0, !c.reads) << c.name;
        EXPECT_EQ(model.localErrorsAvailable(), c.keepsEstimation) << c.name;
        if (c.reads) {
            EXPECT_EQ(model.vectorCount(), 1) << c.name;
            // Dropped switch and all, unless there was nothing to drop.
            EXPECT_EQ(model.localErrorSwitch(), c.keepsEstimation || c.fields.errorRows == 0 ? 1 : 0) << c.name;
        }
    }
}

// Out-of-range decimals and widths are clamped instead of counting as damage: -3 decimals become 0
// and a width of 0 becomes 1, while excessive values drop to the limits in Parameter.
TEST(ModelFileReaderTest, DisplaySettingsAreBroughtIntoRange)
{
    const std::pair<Fields, std::pair<int, int>> cases[] = {
        {{.decimals = -3, .cellWidth = 0}, {0, 1}},
        {{.decimals = 1000, .cellWidth = 1 << 30}, {Parameter::MaxDecimals, Parameter::MaxCellWidth}},
    };
    for (const auto& [fields, expected] : cases) {
        EcaModel model;
        ASSERT_TRUE(ModelFileReader(ModelBytes(fields)).readModel(model));
        EXPECT_EQ(model.variable(0).decimals, expected.first);
        EXPECT_EQ(model.variable(0).cellWidth, expected.second);
    }
}

TEST(ModelFileReaderTest, PredictionBlockMustFitTheModel)
{
    EcaModel model;
    Fill(model, {"a", "y"}, {In, Out}, {{1, 2}});
    // Two prediction vectors of `length` values, announced as `count`.
    const auto block = [](std::int32_t count, std::int32_t length) {
        // Without a model the set accepts rows of any width, which is what lets the writer produce
        // a block that does not fit.
        NNPredictBase written(nullptr);
        for (int i = 0; i < 2; ++i)
            written.appendRow(std::make_unique<PredictVector>(length));
        std::ostringstream out;
        ModelFileWriter(out).writePredictionSet(written);
        std::string bytes = out.str();
        // Two 4-byte flags come first, so the count is in bytes 8 to 11. It is overwritten after
        // writing, while the block still holds two rows: 0x7F000002 announces 2130706434.
        for (int i = 0; i < 4; ++i)  // the count follows the two flags
            bytes[8 + static_cast<std::size_t>(i)] = static_cast<char>((static_cast<std::uint32_t>(count) >> (8 * i)) & 0xFF);
        return bytes;
    };
    struct Case {
        const char* name;
        std::string bytes;
        bool reads;
    };
    const Case cases[] = {
        {"rows of the model's width", block(2, 2), true},
        {"rows of another width", block(2, 3), false},
        {"more rows than the file holds", block(0x7F000002, 2), false},
        {"a negative count", block(-2, 2), false},
    };
    for (const Case& c : cases) {
        NNPredictBase set(&model);
        // The set is tied to the model with variables a and y, so rows must have two values. The
        // block of width 3 is consistent in itself and is refused only for that reason.
        EXPECT_EQ(ModelFileReader(c.bytes).readPredictionSet(set), c.reads) << c.name;
    }
}

}  // namespace
