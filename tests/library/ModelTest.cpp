// Creating models, the accessors and their index checks, and what the header promises callers.
#include "orvexdll.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <iterator>
#include <ostream>
#include <type_traits>

namespace {

// Programs that load the library at run time call through these types: each must match its export.
static_assert(std::is_same_v<t_ovGetVersion, decltype(&ovGetVersion)>);
// The check is on the exact type: a parameter, result or calling convention changed on one side
// only stops the build here, before a program that casts a looked-up address to the old type can
// call through it.
static_assert(std::is_same_v<t_ovCreateModel, decltype(&ovCreateModel)>);
static_assert(std::is_same_v<t_ovCreateModelFromCSVFile, decltype(&ovCreateModelFromCSVFile)>);
static_assert(std::is_same_v<t_ovDeleteModel, decltype(&ovDeleteModel)>);
static_assert(std::is_same_v<t_ovNormalize, decltype(&ovNormalize)>);
static_assert(std::is_same_v<t_ovDenormalize, decltype(&ovDenormalize)>);
static_assert(std::is_same_v<t_ovPrediction, decltype(&ovPrediction)>);
static_assert(std::is_same_v<t_ovGetNumberOfVariables, decltype(&ovGetNumberOfVariables)>);
static_assert(std::is_same_v<t_ovGetNumberOfModelVectors, decltype(&ovGetNumberOfModelVectors)>);
static_assert(std::is_same_v<t_ovGetNumberOfInputVariables, decltype(&ovGetNumberOfInputVariables)>);
static_assert(std::is_same_v<t_ovSetDiscreteFlag, decltype(&ovSetDiscreteFlag)>);
static_assert(std::is_same_v<t_ovGetDiscreteFlag, decltype(&ovGetDiscreteFlag)>);
static_assert(std::is_same_v<t_ovSetVariable, decltype(&ovSetVariable)>);
static_assert(std::is_same_v<t_ovGetVariable, decltype(&ovGetVariable)>);
static_assert(std::is_same_v<t_ovGetVariableVB, decltype(&ovGetVariableVB)>);
static_assert(std::is_same_v<t_ovGetCSVFileModelSize, decltype(&ovGetCSVFileModelSize)>);
static_assert(std::is_same_v<t_ovVersion, decltype(&ovVersion)>);
static_assert(std::is_same_v<t_ovPredictMany, decltype(&ovPredictMany)>);
static_assert(std::is_same_v<t_ovErrorDistribution, decltype(&ovErrorDistribution)>);
static_assert(std::is_same_v<t_ovOptimizePenalty, decltype(&ovOptimizePenalty)>);

// Files and other programs hold these exact bit patterns.
static_assert(std::bit_cast<std::uint32_t>(OV_MISSING_VALUE) == 0x031F6A31u);
// The unprefixed name exists here because this file does not define OV_NO_LEGACY_NAMES before the
// header. Both names must carry the same bits.
static_assert(std::bit_cast<std::uint32_t>(MISSING_VALUE) == 0x031F6A31u);
// These bits are a finite negative float, not a NaN, so the tests below can compare with it using
// plain equality.
static_assert(std::bit_cast<std::uint32_t>(OV_VARIABLE_ERROR) == 0xFF7D87D7u);

// Two numbering schemes live side by side: ovGetVersion gives 123 for 1.23, while ovVersion counts
// the third part too and gives 12300 for 1.23.0. A new release has to change the literals here
// along with the header.
TEST(Model, VersionMatchesHeader)
{
    EXPECT_EQ(ovGetVersion(), 123);
    EXPECT_EQ(ovGetVersion(), OV_VERSION);
    const char *text = nullptr;
    EXPECT_EQ(ovVersion(&text), 12300);
    // The place for the text is optional: with null the number still comes back.
    EXPECT_EQ(ovVersion(nullptr), OV_VERSION_NUMBER);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, OV_VERSION_STRING);
    EXPECT_STREQ(text, "1.23.0");
}

struct Sizes {
    // Counts of model vectors, of all variables and of inputs. The inputs come out of nVar, so
    // nVar - ni variables are left as outputs.
    int nMV, nVar, ni;
    bool created;
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe the parameter of a
// failing case; without it the struct is shown as raw bytes.
void PrintTo(const Sizes &s, std::ostream *os)
{
    *os << "nMV " << s.nMV << " nVar " << s.nVar << " ni " << s.ni;
}

class CreateModel : public testing::TestWithParam<Sizes> {};

// One body serves accepted and refused sizes: the null check is compared with the expected outcome
// first, and only a created model goes on to the accessors and the zero checks.
TEST_P(CreateModel, EnforcesLimitsAndStartsAtZero)
{
    const Sizes s = GetParam();
    ovModel *model = ovCreateModel(s.nMV, s.nVar, s.ni);
    ASSERT_EQ(model != nullptr, s.created);
    // A refused size ends here as a pass, since there is no model to read or delete.
    if (!model)
        return;
    EXPECT_EQ(ovGetNumberOfModelVectors(model), s.nMV);
    EXPECT_EQ(ovGetNumberOfVariables(model), s.nVar);
    EXPECT_EQ(ovGetNumberOfInputVariables(model), s.ni);
    // Reads the record's arrays directly, with indexes from 0, so the starting zeros are checked
    // without relying on the accessors.
    for (int j = 0; j < s.nVar; ++j) {
        EXPECT_EQ(model->discrete[j], 0);
        EXPECT_EQ(model->n1[j], 0.0f);
        EXPECT_EQ(model->n2[j], 0.0f);
        for (int i = 0; i < s.nMV; ++i)
            EXPECT_EQ(model->data[i][j], 0.0f);
    }
    EXPECT_EQ(ovDeleteModel(model), 0);
}

// Creation needs nMV >= 3 and 1 <= ni < nVar. {3, 2, 1} sits on every lower limit at once and is
// accepted; {3, 2, 2} leaves 2 - 2 = 0 outputs and {3, 2, 0} has no input, so both give null.
INSTANTIATE_TEST_SUITE_P(Limits, CreateModel,
                         testing::Values(Sizes{3, 2, 1, true}, Sizes{50, 7, 4, true}, Sizes{3, 3, 2, true},
                                         Sizes{2, 2, 1, false},  // fewer than 3 model vectors
                                         Sizes{3, 1, 0, false},  // one variable
                                         Sizes{3, 2, 2, false},  // no output
                                         Sizes{3, 2, 0, false},  // no input
                                         Sizes{3, 2, 3, false},  // more inputs than variables
                                         Sizes{-1, 2, 1, false}, // negative sizes
                                         Sizes{3, -2, 1, false}));

TEST(Model, EveryExportRefusesANullModel)
{
    // A value no export would store by chance here, so that the check after ovGetVariableVB shows
    // the place was not written.
    float value = 7;
    float vector[2] = {1, 2};
    float errors[2] = {0, 0};
    double rms[2] = {0, 0};
    double coefficient = 0;
    EXPECT_EQ(ovDeleteModel(nullptr), -10);
    EXPECT_EQ(ovGetNumberOfVariables(nullptr), -10);
    EXPECT_EQ(ovGetNumberOfModelVectors(nullptr), -10);
    EXPECT_EQ(ovGetNumberOfInputVariables(nullptr), -10);
    EXPECT_EQ(ovSetDiscreteFlag(nullptr, 1, 1), -10);
    EXPECT_EQ(ovGetDiscreteFlag(nullptr, 1), -10);
    EXPECT_EQ(ovSetVariable(nullptr, 1, 1, 1), -10);
    // This export returns the value itself and has no room for a code, so OV_VARIABLE_ERROR takes
    // the place of -10. ovGetVariableVB reports the code apart from the value.
    EXPECT_EQ(ovGetVariable(nullptr, 1, 1), OV_VARIABLE_ERROR);
    EXPECT_EQ(ovGetVariableVB(nullptr, 1, 1, &value), -10);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(ovNormalize(nullptr, 0), -10);
    EXPECT_EQ(ovDenormalize(nullptr), -10);
    EXPECT_EQ(ovPrediction(nullptr, vector, 0.5f, 0), -10);
    EXPECT_EQ(ovPredictMany(nullptr, vector, 1, 0.5f, 0, 0, nullptr), OV_E_NULL_MODEL);
    EXPECT_EQ(ovErrorDistribution(nullptr, 0.5f, 0, 0, errors, errors, rms, rms), OV_E_NULL_MODEL);
    EXPECT_EQ(ovOptimizePenalty(nullptr, 0, 0.01, 5, 0.01, 100, 1, 0, &coefficient, rms), OV_E_NULL_MODEL);
    EXPECT_EQ(coefficient, 0);
}

// The codes keep the numbers the library always had; the names are new.
TEST(Model, CodesKeepTheirNumbers)
{
    // The position in this list is the test: entry i must equal -i, from OV_OK at 0 to
    // OV_E_OPTIMUM_AT_UPPER_BOUND at -20. A new code belongs at the end; one put in the middle
    // would shift the number expected of each code after it.
    const int codes[] = {OV_OK,
                         OV_E_PENALTY,
                         OV_E_NO_INPUT_OR_OUTPUT,
                         OV_E_NOT_PREDICTABLE,
                         OV_E_EMPTY_MODEL_VECTOR,
                         OV_E_TOO_FEW_VALUES,
                         OV_E_ZERO_SCALE,
                         OV_E_CANNOT_OPEN,
                         OV_E_NO_SIZES,
                         OV_E_OUT_OF_MEMORY,
                         OV_E_NULL_MODEL,
                         OV_E_INDEX,
                         OV_E_NOT_FINITE,
                         OV_E_SIZE_TOO_LARGE,
                         OV_E_NULL_ARGUMENT,
                         OV_E_ARGUMENT,
                         OV_E_BAD_RECORD,
                         OV_E_SOME_NOT_AVAILABLE,
                         OV_E_SEARCH_FAILED,
                         OV_E_OPTIMUM_AT_LOWER_BOUND,
                         OV_E_OPTIMUM_AT_UPPER_BOUND};
    for (int i = 0; i < int(std::size(codes)); ++i)
        EXPECT_EQ(codes[i], -i);
}

TEST(Model, ValuesAndFlagsRoundTrip)
{
    ovModel *model = ovCreateModel(4, 3, 2);
    ASSERT_NE(model, nullptr);
    // The exports count from 1 and the arrays from 0: (4, 3) is the last cell of this 4 by 3 model
    // and lands in data[3][2]. With (1, 1) below, both ends of the valid range are covered.
    EXPECT_EQ(ovSetVariable(model, 4, 3, 7.25f), 0);
    EXPECT_EQ(ovSetVariable(model, 1, 1, -2.5f), 0);
    EXPECT_EQ(model->data[3][2], 7.25f);
    EXPECT_EQ(ovGetVariable(model, 1, 1), -2.5f);
    float value = 0;
    EXPECT_EQ(ovGetVariableVB(model, 4, 3, &value), 0);
    EXPECT_EQ(value, 7.25f);

    // The flag is stored as given: any nonzero value marks the variable discrete.
    EXPECT_EQ(ovSetDiscreteFlag(model, 2, 5), 0);
    EXPECT_EQ(ovGetDiscreteFlag(model, 2), 5);
    // Variable 1 was never flagged, so a flag stored one place off would show here.
    EXPECT_EQ(ovGetDiscreteFlag(model, 1), 0);
    ovDeleteModel(model);
}

// A position as the exports take it, counted from 1.
struct Index {
    int modelVector, variable;
};

void PrintTo(const Index &index, std::ostream *os)
{
    *os << "model vector " << index.modelVector << " variable " << index.variable;
}

class BadIndex : public testing::TestWithParam<Index> {};

// Each cell gets 10 * i + j, so (2, 3) holds 23 and no two cells are alike. The refused write uses
// 99, which is none of them, and the whole model is compared afterwards, so a write that strayed
// to another cell is caught too.
TEST_P(BadIndex, IsRefusedAndChangesNothing)
{
    const Index index = GetParam();
    ovModel *model = ovCreateModel(4, 3, 2);
    ASSERT_NE(model, nullptr);
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 3; ++j)
            ovSetVariable(model, i, j, float(10 * i + j));

    EXPECT_EQ(ovGetVariable(model, index.modelVector, index.variable), OV_VARIABLE_ERROR);
    float value = -1;
    EXPECT_EQ(ovGetVariableVB(model, index.modelVector, index.variable, &value), -11);
    EXPECT_EQ(value, -1);
    EXPECT_EQ(ovSetVariable(model, index.modelVector, index.variable, 99), -11);
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 3; ++j)
            EXPECT_EQ(ovGetVariable(model, i, j), float(10 * i + j));
    ovDeleteModel(model);
}

// For the 4 by 3 model, 0 and 5 lie just outside the model vectors and 0 and 4 just outside the
// variables. Index 0 matters most: taken as it is, it would become array index -1.
INSTANTIATE_TEST_SUITE_P(OutOfRange, BadIndex,
                         testing::Values(Index{0, 1}, Index{5, 1}, Index{-1, 1}, Index{1, 0}, Index{1, 4},
                                         Index{1, -3}, Index{0, 0}));

TEST(Model, DiscreteFlagIndexIsChecked)
{
    ovModel *model = ovCreateModel(3, 2, 1);
    ASSERT_NE(model, nullptr);
    // With two variables, 0 and 3 are the nearest indexes out of range. The getter's refusal
    // shares its result with the flag, so a stored flag of -11 would look the same as a bad index.
    for (int variable : {0, 3, -1}) {
        EXPECT_EQ(ovSetDiscreteFlag(model, variable, 1), -11) << variable;
        EXPECT_EQ(ovGetDiscreteFlag(model, variable), -11) << variable;
    }
    EXPECT_EQ(model->discrete[0], 0);
    EXPECT_EQ(model->discrete[1], 0);
    ovDeleteModel(model);
}

} // namespace

namespace {

// A caller's record of three model vectors, one input and one output, that a case damages.
struct CallersRecord {
    // The pointers in data and record lead into this same object, so a copy would still refer to
    // the original's arrays. Hence the damage is applied through a reference. Nothing here comes
    // from ovCreateModel, and the record is not passed to ovDeleteModel.
    float rows[3][2] = {{1, 2}, {3, 5}, {4, 7}};
    ovVector data[3] = {rows[0], rows[1], rows[2]};
    int discrete[2] = {0, 0};
    float n1[2] = {0, 0}, n2[2] = {0, 0};
    ovModel record{data, 3, 2, 1, discrete, n1, n2};
};

struct Damage {
    // Also becomes the last part of the test's name, so it must be unique and hold only letters
    // and digits.
    const char *name;
    // A plain function pointer, which accepts the lambdas below only as long as they capture
    // nothing.
    void (*apply)(CallersRecord &);
    int accessorCode; // of ovSetVariable and ovGetVariableVB at (2, 1)
    int flagCode;     // of ovSetDiscreteFlag and ovGetDiscreteFlag at 1
    int computeCode;  // of every computing export but ovDenormalize
    // Kept apart from computeCode because the two differ for a negative variable count: the other
    // computing exports answer OV_E_NO_INPUT_OR_OUTPUT, ovDenormalize OV_E_BAD_RECORD.
    int denormalizeCode;
};

void PrintTo(const Damage &d, std::ostream *os)
{
    *os << d.name;
}

class DamagedRecord : public testing::TestWithParam<Damage> {};

// Regression: a caller's record with a null array or a negative count crashed the first export that
// read it; now every export answers a code.
TEST_P(DamagedRecord, IsRefusedByEveryExport)
{
    const Damage d = GetParam();
    CallersRecord caller;
    d.apply(caller);
    ovModel *model = &caller.record;
    float value = -1;
    EXPECT_EQ(ovSetVariable(model, 2, 1, 9), d.accessorCode);
    EXPECT_EQ(ovGetVariableVB(model, 2, 1, &value), d.accessorCode);
    EXPECT_EQ(ovSetDiscreteFlag(model, 1, 1), d.flagCode);
    // The setter just stored 1, so where flags are still usable the getter answers that 1 rather
    // than OV_OK.
    EXPECT_EQ(ovGetDiscreteFlag(model, 1), d.flagCode == OV_OK ? 1 : d.flagCode);
    // One input and an output of 0, which must still be 0 after the refused prediction.
    float vector[2] = {1, 0};
    // Two cases of nVar = 2 values each, one after the other.
    float cases[4] = {1, 0, 2, 0};
    float errors[6];
    double rms[2];
    // Both start at -1, so that a result written despite the refusal would be seen.
    double coefficient = -1, searchRms = -1;
    EXPECT_EQ(ovNormalize(model, 0), d.computeCode);
    EXPECT_EQ(ovPrediction(model, vector, 0.5f, 0), d.computeCode);
    EXPECT_EQ(ovPredictMany(model, cases, 2, 0.5f, 0, 1, nullptr), d.computeCode);
    EXPECT_EQ(ovErrorDistribution(model, 0.5f, 0, 1, errors, errors, rms, rms), d.computeCode);
    EXPECT_EQ(ovOptimizePenalty(model, 0, 0.01, 5, 0.01, 100, 1, 1, &coefficient, &searchRms), d.computeCode);
    EXPECT_EQ(ovDenormalize(model), d.denormalizeCode);
    EXPECT_EQ(vector[1], 0);
    EXPECT_EQ(coefficient, -1);
}

// Each export is refused only for what it needs. NullRow clears data[1], the row that accessor
// index (2, 1) reaches, so the accessors fail while the flags still work; NullFlags is the
// reverse. With nMV = -1 no model vector index is in range, which gives OV_E_INDEX, not
// OV_E_BAD_RECORD.
INSTANTIATE_TEST_SUITE_P(
    Records, DamagedRecord,
    testing::Values(
        Damage{"NegativeModelVectorCount", [](CallersRecord &c) { c.record.nMV = -1; }, OV_E_INDEX, OV_OK,
               OV_E_BAD_RECORD, OV_E_BAD_RECORD},
        // No variable can be an input and another an output: that refusal comes first, as always.
        Damage{"NegativeVariableCount", [](CallersRecord &c) { c.record.nVar = -1; }, OV_E_INDEX, OV_E_INDEX,
               OV_E_NO_INPUT_OR_OUTPUT, OV_E_BAD_RECORD},
        Damage{"NullRowTable", [](CallersRecord &c) { c.record.data = nullptr; }, OV_E_BAD_RECORD, OV_OK,
               OV_E_BAD_RECORD, OV_E_BAD_RECORD},
        Damage{"NullRow", [](CallersRecord &c) { c.data[1] = nullptr; }, OV_E_BAD_RECORD, OV_OK, OV_E_BAD_RECORD,
               OV_E_BAD_RECORD},
        Damage{"NullFlags", [](CallersRecord &c) { c.record.discrete = nullptr; }, OV_OK, OV_E_BAD_RECORD,
               OV_E_BAD_RECORD, OV_E_BAD_RECORD},
        Damage{"NullOffsets", [](CallersRecord &c) { c.record.n1 = nullptr; }, OV_OK, OV_OK, OV_E_BAD_RECORD,
               OV_E_BAD_RECORD},
        Damage{"NullScales", [](CallersRecord &c) { c.record.n2 = nullptr; }, OV_OK, OV_OK, OV_E_BAD_RECORD,
               OV_E_BAD_RECORD}),
    [](const auto &info) { return info.param.name; });

// Regression: a null place for the value crashed ovGetVariableVB.
TEST(Model, NullPlaceForTheValueIsRefused)
{
    CallersRecord caller;
    EXPECT_EQ(ovGetVariableVB(&caller.record, 1, 1, nullptr), OV_E_NULL_ARGUMENT);
    // With both arguments bad the index is reported, which fixes the order of the two checks.
    EXPECT_EQ(ovGetVariableVB(&caller.record, 0, 1, nullptr), OV_E_INDEX);
}

} // namespace
