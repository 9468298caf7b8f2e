// Many cases at once: the arguments ovPredictMany refuses, and what it does with cases that
// ovPrediction handles in its own way (inputs that are no numbers, inputs all missing, model
// vectors without any value). Its numbers against the program's engine: EngineCrossCheckTest.
#include "orvexdll.h"

#include "TestModel.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

const Rows surface{{0.0f, 0.0f, 1.0f, 10},  {0.5f, 1.0f, 2.5f, 12}, {1.0f, 0.2f, 1.8f, 9},
                   {1.5f, 1.5f, 4.2f, 15},  {2.0f, 0.7f, 3.1f, 11}, {2.5f, 2.0f, 5.9f, 20},
                   {3.0f, 1.1f, 4.4f, 13},  {0.3f, 1.8f, 2.6f, 17}};

std::vector<std::uint32_t> bitsOf(const std::vector<float> &values)
{
    std::vector<std::uint32_t> bits;
    for (float value : values)
        bits.push_back(std::bit_cast<std::uint32_t>(value));
    return bits;
}

// The cases and codes that ovPrediction gives, one case after the other.
std::vector<float> oneByOne(const ovModel *model, std::vector<float> cases, float p, int method,
                            std::vector<int> &codes)
{
    codes.clear();
    for (std::size_t k = 0; k < cases.size(); k += std::size_t(model->nVar))
        codes.push_back(ovPrediction(model, cases.data() + k, p, method));
    return cases;
}

TEST(PredictMany, RefusesBadArgumentsAndTouchesNothing)
{
    TestModel model = makeModel(surface, 2);
    ASSERT_EQ(ovNormalize(model.get(), 0), 0);
    const std::vector<float> given{1, 1, 7, 7, 2, 2, 7, 7};
    struct Call {
        const char *name;
        int count;
        float p;
        int threads;
        bool nullCases;
        int code;
    };
    const Call calls[] = {
        {"negative count", -1, 0.5f, 0, false, OV_E_ARGUMENT},
        {"negative threads", 2, 0.5f, -1, false, OV_E_ARGUMENT},
        {"too many threads", 2, 0.5f, 1025, false, OV_E_ARGUMENT},
        {"penalty 0", 2, 0.0f, 0, false, OV_E_PENALTY},
        {"penalty not a number", 2, NAN, 0, false, OV_E_PENALTY},
        {"no cases", 2, 0.5f, 0, true, OV_E_NULL_ARGUMENT},
        {"count 0", 0, 0.5f, 0, false, OV_OK},
        {"count 0 without cases", 0, 0.5f, 0, true, OV_OK},
    };
    for (const Call &call : calls) {
        std::vector<float> cases = given;
        std::vector<int> codes{5, 5};
        EXPECT_EQ(ovPredictMany(model.get(), call.nullCases ? nullptr : cases.data(), call.count, call.p, 0,
                                call.threads, codes.data()),
                  call.code)
            << call.name;
        EXPECT_EQ(bitsOf(cases), bitsOf(given)) << call.name;
        EXPECT_EQ(codes, (std::vector<int>{5, 5})) << call.name;
    }
    ovModel noOutput = *model;
    noOutput.ni = 4;
    std::vector<float> cases = given;
    EXPECT_EQ(ovPredictMany(&noOutput, cases.data(), 2, 0.5f, 0, 0, nullptr), OV_E_NO_INPUT_OR_OUTPUT);
    EXPECT_EQ(bitsOf(cases), bitsOf(given));
}

// Cases that cannot be predicted get the outputs and the code that ovPrediction gives them, among
// cases that can; their inputs stay as they were, bit for bit.
TEST(PredictMany, TreatsEveryCaseAsPredictionDoes)
{
    TestModel model = makeModel(surface, 2);
    ASSERT_EQ(ovNormalize(model.get(), 1), 0);
    const float m = MISSING_VALUE;
    const std::vector<float> given{
        1.2f,     0.9f, 999, 999, // an ordinary case
        NAN,      0.9f, 999, 999, // an input that is no number
        1.2f, INFINITY, 999, 999, // nor is infinity
        m,        m,    999, 999, // no input at all: predicted from the offsets, as it always was
        40,       -30,  999, 999, // far from every model vector: every weight 0 at this penalty
        0.3f,     1.8f, 999, 999, // exactly a model vector
    };
    for (int method : {0, 1, 2}) {
        std::vector<int> expectedCodes;
        const std::vector<float> expected = oneByOne(model.get(), given, 0.05f, method, expectedCodes);
        EXPECT_EQ(expectedCodes[1], OV_E_NOT_PREDICTABLE);
        EXPECT_EQ(expectedCodes[2], OV_E_NOT_PREDICTABLE);
        EXPECT_EQ(expectedCodes[3], OV_OK);
        for (int threads : {0, 1, 2}) {
            std::vector<float> cases = given;
            std::vector<int> codes(6, 5);
            EXPECT_EQ(ovPredictMany(model.get(), cases.data(), 6, 0.05f, method, threads, codes.data()),
                      OV_E_NOT_PREDICTABLE);
            EXPECT_EQ(codes, expectedCodes) << "method " << method << ", threads " << threads;
            EXPECT_EQ(bitsOf(cases), bitsOf(expected)) << "method " << method << ", threads " << threads;
        }
        for (std::size_t k = 0; k < given.size(); k += 4) {
            EXPECT_EQ(std::bit_cast<std::uint32_t>(expected[k]), std::bit_cast<std::uint32_t>(given[k]));
            EXPECT_EQ(std::bit_cast<std::uint32_t>(expected[k + 1]), std::bit_cast<std::uint32_t>(given[k + 1]));
        }
    }
}

// As in the program, a model vector without any value takes no part: not in the sums, and not in
// the count of the dynamic width.
TEST(PredictMany, ModelVectorsWithoutValuesTakeNoPart)
{
    const float m = MISSING_VALUE;
    Rows withEmpty = surface;
    withEmpty.insert(withEmpty.begin() + 3, {m, m, m, m});
    TestModel plain = makeModel(surface, 2);
    TestModel empty = makeModel(withEmpty, 2);
    for (int method : {0, 1, 2}) {
        std::vector<float> a{1.2f, 0.9f, 999, 999, -1, 3, 999, 999};
        std::vector<float> b = a;
        ASSERT_EQ(ovPredictMany(plain.get(), a.data(), 2, 0.8f, method, 1, nullptr), OV_OK);
        ASSERT_EQ(ovPredictMany(empty.get(), b.data(), 2, 0.8f, method, 1, nullptr), OV_OK);
        EXPECT_EQ(bitsOf(a), bitsOf(b)) << method;
        ASSERT_EQ(ovPrediction(empty.get(), b.data(), 0.8f, method), OV_OK);
        EXPECT_EQ(bitsOf(a), bitsOf(b)) << method;
    }
}

// A model that holds a value that is no number makes the engine answer outputs that are none, as if
// predicted: no prediction (-3), as the library always answered a weight total that was no number.
// Offsets or scales that are none would spoil every case: refused.
TEST(PredictMany, ModelWithAValueThatIsNoNumberPredictsNothing)
{
    const float m = MISSING_VALUE;
    for (int variable : {1, 4})
        for (float bad : {NAN, INFINITY}) {
            SCOPED_TRACE(testing::Message() << "variable " << variable << ", value " << bad);
            TestModel model = makeModel(surface, 2);
            ASSERT_EQ(ovSetVariable(model.get(), 3, variable, bad), 0);
            std::vector<float> cases{1.2f, 0.9f, 999, 999};
            std::vector<float> single = cases;
            int code = 5;
            // An infinite input only puts its model vector out of reach of the static kernel.
            const int expected = variable == 1 && bad == INFINITY ? OV_OK : OV_E_NOT_PREDICTABLE;
            EXPECT_EQ(ovPredictMany(model.get(), cases.data(), 1, 0.5f, 0, 0, &code), expected);
            EXPECT_EQ(code, expected);
            EXPECT_EQ(ovPrediction(model.get(), single.data(), 0.5f, 0), expected);
            EXPECT_EQ(bitsOf(cases), bitsOf(single));
            if (expected != OV_OK) {
                EXPECT_EQ(bitsOf(cases), bitsOf({1.2f, 0.9f, m, m}));
            }
        }
    TestModel model = makeModel(surface, 2);
    model->n2[1] = NAN;
    std::vector<float> cases{1.2f, 0.9f, 999, 999};
    EXPECT_EQ(ovPredictMany(model.get(), cases.data(), 1, 0.5f, 0, 0, nullptr), OV_E_NOT_FINITE);
    EXPECT_EQ(ovPrediction(model.get(), cases.data(), 0.5f, 0), OV_E_NOT_FINITE);
    EXPECT_EQ(cases[2], 999);
}

} // namespace
