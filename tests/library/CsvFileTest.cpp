// Reading models from CSV model files: the sizes of line 1, the column types of line 3 and the data
// lines, on files as the program writes them and on damaged ones.
#include "orvexdll.h"

#include "TempDir.h"

#include <gtest/gtest.h>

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
        // A type line that ends early leaves the remaining columns without a type: they are dropped.
        ReadCase{"ShortTypeLine", "0.15,0,0,3,3,0\nX,Y,Z\nI ,O\n1,2,3\n4,5,6\n7,8,9\n",
                 Expected{1, {{1, 2}, {4, 5}, {7, 8}}, {0, 0}}},
        ReadCase{"FourNumbersOnTheFirstLine", "0.15,0,0,4\nA,B,C\nI ,I ,O \n1,1,0\n1,0,1\n0,1,1\n0,0,0\n",
                 std::nullopt},
        ReadCase{"FewerLinesThanAnnounced", "0.15,0,0,5,3,1\nA,B,C\nI ,I ,O \n1,1,0\n1,0,1\n0,1,1\n0,0,0\n",
                 std::nullopt},
        // The program writes a missing value as an empty field; the library cannot hold one.
        ReadCase{"EmptyField", "0.15,0,0,3,3,0\nA,B,C\nI ,I ,O \n1,,0\n1,0,1\n0,1,1\n", std::nullopt},
        ReadCase{"EmptyLastField", "0.15,0,0,3,3,0\nA,B,C\nI ,I ,O \n1,1,\n1,0,1\n0,1,1\n", std::nullopt},
        // Regression: the empty field used to take its value from the next line, and with more lines
        // after the model the load succeeded with every later value shifted.
        ReadCase{"EmptyLastFieldBeforeMoreLines", "0.15,0,0,3,2,0\nX,Y\nI ,O \n1,\n3,4\n5,6\n7,8\n",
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

} // namespace
