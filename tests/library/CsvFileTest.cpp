// Reading models from CSV model files: the sizes of line 1, the column types of line 3 and the data
// lines, on files as the program writes them and on damaged ones; large files, and numbers under a
// locale with a decimal comma.
// Beside the engine, which has its own MISSING_VALUE.
#define OV_NO_LEGACY_NAMES
#include "orvexdll.h"

#include "document/CsvReader.h"
#include "engine/EcaModel.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

const std::string xorFile = "0.15,0,0,4,3,1\nA,B,A xor B\nI ,I ,O \n1,1,0\n1,0,1\n0,1,1\n0,0,0\n";

std::uint32_t packed(int columns, int nMV)
{
    return std::uint32_t(columns) << 16 | std::uint32_t(nMV);
}

struct SizeCase {
    const char *name;
    std::string text;
    std::uint32_t size;
};

void PrintTo(const SizeCase &c, std::ostream *os)
{
    *os << c.name;
}

class CsvModelSize : public testing::TestWithParam<SizeCase> {};

TEST_P(CsvModelSize, ComesFromTheFirstLine)
{
    TempDir dir;
    EXPECT_EQ(ovGetCSVFileModelSize(dir.write("model.csv", GetParam().text).c_str()), GetParam().size);
}

INSTANTIATE_TEST_SUITE_P(
    FirstLines, CsvModelSize,
    testing::Values(SizeCase{"Xor", xorFile, packed(3, 4)},
                    SizeCase{"CrLf", "0.15,0,0,4,3,1\r\nA,B,C\r\n", packed(3, 4)},
                    SizeCase{"TrailingCommas", "0.15,0,0,2,3,0,,,\n", packed(3, 2)},
                    SizeCase{"Large", "1e-05,1,1,60000,60000,0\n", packed(60000, 60000)},
                    SizeCase{"LargestPacked", "1e-05,1,1,65535,65534,0\n", packed(65534, 65535)},
                    SizeCase{"ByteOrderMark", "\xEF\xBB\xBF" "0.15,0,0,4,3,1\n", packed(3, 4)},
                    // Regression: the sizes were cut to their low 16 bits, 70000 rows reported as 4464.
                    SizeCase{"MoreRowsThanPacked", "0.15,0,0,70000,3,1\n", std::uint32_t(OV_E_SIZE_TOO_LARGE)},
                    SizeCase{"MoreColumnsThanPacked", "0.15,0,0,4,65536,1\n", std::uint32_t(OV_E_SIZE_TOO_LARGE)},
                    // Regression: 65535 columns and 65529 rows packed into the word that means -7.
                    SizeCase{"PackedLikeACode", "0.15,0,0,65529,65535,1\n", std::uint32_t(OV_E_SIZE_TOO_LARGE)},
                    SizeCase{"CountBeyondInt", "0.15,0,0,4,99999999999,1\n", std::uint32_t(-8)},
                    SizeCase{"ZeroRows", "0.15,0,0,0,3,1\n", std::uint32_t(-8)},
                    // The program refuses a line 1 without a penalty coefficient above 0, and so the library.
                    SizeCase{"PenaltyZero", "0,0,0,4,3,1\n", std::uint32_t(-8)},
                    SizeCase{"FourNumbers", "0.15,0,0,4\nA,B,C\nI ,I ,O \n", std::uint32_t(-8)},
                    SizeCase{"Text", "penalty,sign,switch\n", std::uint32_t(-8)},
                    SizeCase{"Empty", "", std::uint32_t(-8)}),
    [](const auto &info) { return info.param.name; });

TEST(CsvModelSize, MissingFileCannotBeOpened)
{
    TempDir dir;
    const std::string missing = (dir.path() / "missing.csv").string();
    EXPECT_EQ(ovGetCSVFileModelSize(missing.c_str()), std::uint32_t(-7));
    EXPECT_EQ(ovCreateModelFromCSVFile(missing.c_str()), nullptr);
    EXPECT_EQ(ovGetCSVFileModelSize(nullptr), std::uint32_t(-7));
    EXPECT_EQ(ovCreateModelFromCSVFile(nullptr), nullptr);
    // A folder is no model file, and a pipe could block the reader for ever.
    EXPECT_EQ(ovGetCSVFileModelSize(dir.path().c_str()), std::uint32_t(-7));
    EXPECT_EQ(ovCreateModelFromCSVFile(dir.path().c_str()), nullptr);
}

struct Expected {
    int ni;
    std::vector<std::vector<float>> rows; // in the model's order: inputs, then outputs
    std::vector<int> discrete;
};

struct ReadCase {
    const char *name;
    std::string text;
    std::optional<Expected> model; // none: the file must give a null model
};

void PrintTo(const ReadCase &c, std::ostream *os)
{
    *os << c.name;
}

class CsvModel : public testing::TestWithParam<ReadCase> {};

TEST_P(CsvModel, Reads)
{
    TempDir dir;
    ovModel *model = ovCreateModelFromCSVFile(dir.write("model.csv", GetParam().text).c_str());
    const std::optional<Expected> &expected = GetParam().model;
    if (!expected) {
        EXPECT_EQ(model, nullptr);
        ovDeleteModel(model);
        return;
    }
    ASSERT_NE(model, nullptr);
    const int nMV = int(expected->rows.size()), nVar = int(expected->discrete.size());
    EXPECT_EQ(model->nMV, nMV);
    EXPECT_EQ(model->nVar, nVar);
    EXPECT_EQ(model->ni, expected->ni);
    for (int j = 0; j < nVar && model->nVar == nVar; ++j) {
        EXPECT_EQ(model->discrete[j], expected->discrete[j]) << "variable " << j;
        for (int i = 0; i < nMV && model->nMV == nMV; ++i)
            EXPECT_EQ(model->data[i][j], expected->rows[i][j]) << "model vector " << i << " variable " << j;
    }
    ovDeleteModel(model);
}

constexpr float m = OV_MISSING_VALUE;
const Expected xorModel{2, {{1, 1, 0}, {1, 0, 1}, {0, 1, 1}, {0, 0, 0}}, {0, 0, 0}};
// Columns typed O, E, ID, I: the inputs are the third column (discrete) and the fourth, the output is
// the first; the second is dropped.
const Expected reordered{2, {{3, 4, 1}, {7, 8, 5}, {11, 12, 9}}, {1, 0, 0}};
const std::string reorderedData = "1,2,3,4\n5,6,7,8\n9,10,11,12\n";

INSTANTIATE_TEST_SUITE_P(
    Files, CsvModel,
    testing::Values(
        ReadCase{"Xor", xorFile, xorModel},
        ReadCase{"CrLf", "0.15,0,0,4,3,1\r\nA,B,C\r\nI ,I ,O \r\n1,1,0\r\n1,0,1\r\n0,1,1\r\n0,0,0\r\n", xorModel},
        ReadCase{"ColumnsInAnyOrder", "0.15,0,0,3,4,0\nW,X,Y,Z\nO ,E ,ID,I \n" + reorderedData, reordered},
        ReadCase{"LowerCase", "0.15,0,0,3,4,0\nW,X,Y,Z\no ,e ,id,i \n" + reorderedData, reordered},
        ReadCase{"DiscreteOutput", "0.15,0,0,3,3,0\nX,Y,Z\nID,I ,OD\n1,2,3\n4,5,6\n7,8,9\n",
                 Expected{2, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, {1, 0, 1}}},
        ReadCase{"CellsWithoutBlanks", "0.15,0,0,3,3,0\nX,Y,Z\nI,O,O\n1,2,3\n4,5,6\n7,8,9\n",
                 Expected{1, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, {0, 0, 0}}},
        ReadCase{"CommentsAfterTheLastValue",
                 "0.15,0,0,3,2,0\nX,Y\nI ,O \n1,2,first case\n3,4, second, with commas\n5,6\n",
                 Expected{1, {{1, 2}, {3, 4}, {5, 6}}, {0, 0}}},
        ReadCase{"NumberNotations", "0.15,0,0,3,2,0\nX,Y\nI ,O \n1.5e+07,-2.25\n1e-05, 0.5\n-0,+3\n",
                 Expected{1, {{1.5e7f, -2.25f}, {1e-5f, 0.5f}, {-0.0f, 3}}, {0, 0}}},
        // A program's file may go on with prediction vectors; only the announced lines are read.
        ReadCase{"LinesAfterTheModel", "0.15,0,0,3,2,0\nX,Y\nI ,O \n1,2\n3,4\n5,6\n2,2\n7,\n8,\n",
                 Expected{1, {{1, 2}, {3, 4}, {5, 6}}, {0, 0}}},
        // The program writes a missing value as an empty field, and the library reads it as one.
        ReadCase{"EmptyField", "0.15,0,0,3,3,0\nA,B,C\nI ,I ,O \n1,,0\n1,0,1\n0,1,1\n",
                 Expected{2, {{1, m, 0}, {1, 0, 1}, {0, 1, 1}}, {0, 0, 0}}},
        ReadCase{"EmptyLastField", "0.15,0,0,3,3,0\nA,B,C\nI ,I ,O \n1,1,\n1,0,1\n0,1,1\n",
                 Expected{2, {{1, 1, m}, {1, 0, 1}, {0, 1, 1}}, {0, 0, 0}}},
        // Regression: the empty field used to take its value from the next line, and with more lines
        // after the model the load succeeded with every later value shifted.
        ReadCase{"EmptyLastFieldBeforeMoreLines", "0.15,0,0,3,2,0\nX,Y\nI ,O \n1,\n3,4\n5,6\n7,8\n",
                 Expected{1, {{1, m}, {3, 4}, {5, 6}}, {0, 0}}},
        ReadCase{"ByteOrderMark", "\xEF\xBB\xBF" + xorFile, xorModel},
        // A type line that ends early leaves columns without a type: the file is damaged, and reading
        // it would drop their values without a word.
        ReadCase{"ShortTypeLine", "0.15,0,0,3,3,0\nX,Y,Z\nI ,O\n1,2,3\n4,5,6\n7,8,9\n", std::nullopt},
        // Regression: the C library's number reader took these, which the program refuses: the
        // library made models of them that normalized to no numbers.
        ReadCase{"NotANumber", "0.15,0,0,3,2,0\nX,Y\nI ,O \nnan,2\n3,4\n5,6\n", std::nullopt},
        ReadCase{"Infinity", "0.15,0,0,3,2,0\nX,Y\nI ,O \n1,inf\n3,4\n5,6\n", std::nullopt},
        ReadCase{"BeyondTheFloatRange", "0.15,0,0,3,2,0\nX,Y\nI ,O \n1,1e39\n3,4\n5,6\n", std::nullopt},
        ReadCase{"Hexadecimal", "0.15,0,0,3,2,0\nX,Y\nI ,O \n0x1p3,2\n3,4\n5,6\n", std::nullopt},
        ReadCase{"TextAfterANumber", "0.15,0,0,3,2,0\nX,Y\nI ,O \n1x,2\n3,4\n5,6\n", std::nullopt},
        ReadCase{"FourNumbersOnTheFirstLine", "0.15,0,0,4\nA,B,C\nI ,I ,O \n1,1,0\n1,0,1\n0,1,1\n0,0,0\n",
                 std::nullopt},
        ReadCase{"FewerLinesThanAnnounced", "0.15,0,0,5,3,1\nA,B,C\nI ,I ,O \n1,1,0\n1,0,1\n0,1,1\n0,0,0\n",
                 std::nullopt},
        ReadCase{"TextField", "0.15,0,0,3,3,0\nA,B,C\nI ,I ,O \n1,x,0\n1,0,1\n0,1,1\n", std::nullopt},
        ReadCase{"TwoModelVectors", "0.15,0,0,2,3,0\nA,B,C\nI ,I ,O \n1,1,0\n1,0,1\n", std::nullopt},
        ReadCase{"NoOutput", "0.15,0,0,3,3,0\nA,B,C\nI ,I ,E \n1,1,0\n1,0,1\n0,1,1\n", std::nullopt},
        ReadCase{"NoInput", "0.15,0,0,3,3,0\nA,B,C\nO ,E ,O \n1,1,0\n1,0,1\n0,1,1\n", std::nullopt},
        ReadCase{"EmptyTypeLine", "0.15,0,0,3,3,0\nA,B,C\n\n1,1,0\n1,0,1\n0,1,1\n", std::nullopt},
        ReadCase{"OnlyTheFirstLine", "0.15,0,0,4,3,1\n", std::nullopt},
        ReadCase{"NoTypeLine", "0.15,0,0,4,3,1\nA,B,C\n", std::nullopt}),
    [](const auto &info) { return info.param.name; });

// A file that announces far more than it holds must fail after its last line, not reserve room for
// the announced 60000 x 60000 values first (14 GB, which takes seconds and gigabytes of memory even
// where the system grants it).
TEST(CsvModel, FileAnnouncingMoreThanItHoldsFailsWithoutReservingIt)
{
    std::string typeLine;
    for (int column = 1; column < 60000; ++column)
        typeLine += "I ,";
    typeLine += "O \n";
    TempDir dir;
    const std::string file =
        dir.write("huge.csv", "0.15,0,0,60000,60000,0\nnames\n" + typeLine + "1,1,0\n1,0,1\n0,1,1\n0,0,0\n");
    EXPECT_EQ(ovGetCSVFileModelSize(file.c_str()), packed(60000, 60000));
    EXPECT_EQ(ovCreateModelFromCSVFile(file.c_str()), nullptr);
}

// Regression: the row count came from the packed 16-bit size word, so 70000 rows loaded as 4464
// without any failure. Every row is read now, and the size query says that it cannot pack them.
TEST(CsvModel, SeventyThousandRowsAreReadWhole)
{
    constexpr int rows = 70000;
    std::string text = "0.15,0,0," + std::to_string(rows) + ",3,0\nA,B,Y\nI ,ID,O \n";
    for (int i = 0; i < rows; ++i)
        text += std::to_string(i) + "," + std::to_string(i % 3) + "," + std::to_string(i % 1000) + ".5\n";
    TempDir dir;
    const std::string file = dir.write("large.csv", text);
    EXPECT_EQ(ovGetCSVFileModelSize(file.c_str()), std::uint32_t(OV_E_SIZE_TOO_LARGE));
    ovModel *model = ovCreateModelFromCSVFile(file.c_str());
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(ovGetNumberOfModelVectors(model), rows);
    EXPECT_EQ(ovGetNumberOfVariables(model), 3);
    EXPECT_EQ(ovGetDiscreteFlag(model, 2), 1);
    for (int i : {0, 4463, 4464, 65535, 65536, rows - 1}) {
        EXPECT_EQ(ovGetVariable(model, i + 1, 1), float(i)) << i;
        EXPECT_EQ(ovGetVariable(model, i + 1, 2), float(i % 3)) << i;
        EXPECT_EQ(ovGetVariable(model, i + 1, 3), float(i % 1000) + 0.5f) << i;
    }
    ovDeleteModel(model);
}

// Sets the process's locale for a test and puts "C" back at the end.
class ProcessLocale {
public:
    explicit ProcessLocale(const char *name) : set_(std::setlocale(LC_ALL, name) != nullptr) {}
    ~ProcessLocale() { std::setlocale(LC_ALL, "C"); }
    ProcessLocale(const ProcessLocale &) = delete;
    ProcessLocale &operator=(const ProcessLocale &) = delete;
    bool isSet() const { return set_; }

private:
    bool set_;
};

std::vector<std::uint32_t> bitsOf(const ovModel *model)
{
    std::vector<std::uint32_t> bits;
    for (int i = 0; i < model->nMV; ++i)
        for (int j = 0; j < model->nVar; ++j)
            bits.push_back(std::bit_cast<std::uint32_t>(model->data[i][j]));
    return bits;
}

// Regression: numbers were read by the C library under the caller's locale, and a program that
// calls setlocale(LC_ALL, "") where the decimal separator is a comma read no model at all, or wrong
// numbers. The locale comes with the project's install step (scripts/install-deps); without it this
// test fails rather than pass unchecked.
TEST(CsvModel, SameBitsUnderADecimalCommaLocale)
{
    const std::string text = "0.15,0,0,4,3,0\nA,B,Y\nI ,I ,O \n0.5,-1.25e-3,3.14159\n1.5e+07,2.75,-0.001\n"
                             "1e-05,0.333333,12345.7\n-7.5,+0.125,1.17549e-38\n";
    TempDir dir;
    const std::string file = dir.write("model.csv", text);
    ovModel *inC = ovCreateModelFromCSVFile(file.c_str());
    ASSERT_NE(inC, nullptr);
    const std::uint32_t sizeInC = ovGetCSVFileModelSize(file.c_str());
    {
        const ProcessLocale german("de_DE.UTF-8");
        ASSERT_TRUE(german.isSet()) << "the locale de_DE.UTF-8 is missing: run scripts/install-deps";
        ASSERT_STREQ(std::localeconv()->decimal_point, ",");
        ovModel *inGerman = ovCreateModelFromCSVFile(file.c_str());
        ASSERT_NE(inGerman, nullptr);
        EXPECT_EQ(bitsOf(inGerman), bitsOf(inC));
        EXPECT_EQ(ovGetCSVFileModelSize(file.c_str()), sizeInC);
        ovDeleteModel(inGerman);
    }
    EXPECT_EQ(ovGetVariable(inC, 1, 1), 0.5f);
    EXPECT_EQ(ovGetVariable(inC, 1, 2), -1.25e-3f);
    EXPECT_EQ(ovGetVariable(inC, 4, 3), 1.17549e-38f);
    ovDeleteModel(inC);
}

// The library reads what the program's own reader reads: the same values, to the bit, for the
// inputs and outputs it keeps.
TEST(CsvModel, ReadsWhatTheProgramReads)
{
    const std::string text = "0.2,0,0,5,4,1\nX,skip,Y,Z\nI ,E ,O ,ID\n0.1,9,1.23456789,1\n2.5,9,,0\n"
                             "1e-7,9,3.4e38,1,note\n-0.3,9,7,0\n4,9,8,1\n";
    TempDir dir;
    ovModel *model = ovCreateModelFromCSVFile(dir.write("model.csv", text).c_str());
    ASSERT_NE(model, nullptr);
    EcaModel program;
    ASSERT_TRUE(CsvReader(text).readModel(program));
    // Both read a byte order mark in front as nothing.
    EcaModel withMark;
    const std::string marked = "\xEF\xBB\xBF" + text;
    EXPECT_TRUE(CsvReader(marked).readModel(withMark));
    const int columns[] = {0, 3, 2}; // the program's variable behind each of the library's
    ASSERT_EQ(model->nVar, 3);
    ASSERT_EQ(model->nMV, program.vectorCount());
    for (int i = 0; i < model->nMV; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(std::bit_cast<std::uint32_t>(model->data[i][j]),
                      std::bit_cast<std::uint32_t>(program.vector(i)[columns[j]]))
                << i << ", " << j;
    ovDeleteModel(model);
}

} // namespace
