// The library predicts with the program's engine, so on the same data the program's prediction run
// (the document's path: normalize the model, normalize the cases, run, denormalize) and the library
// give the same numbers to the last bit: ovPrediction case by case, and ovPredictMany on any number
// of threads.
// The engine's MISSING_VALUE is the library's, under its own name.
#define OV_NO_LEGACY_NAMES
#include "orvexdll.h"

#include "engine/EcaModel.h"
#include "engine/EngineResult.h"
#include "engine/MissingValue.h"
#include "engine/NNPredictBase.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Engine variable statuses, in the engine's column order; the library keeps the inputs first (in the
// same relative order), then the outputs, and has no excluded variables.
struct Layout {
    std::vector<int> statuses;
    std::vector<int> discrete;
};

struct LibraryModel {
    explicit LibraryModel(ovModel* model) : model(model) {}
    ~LibraryModel() { ovDeleteModel(model); }
    LibraryModel(const LibraryModel&) = delete;
    LibraryModel& operator=(const LibraryModel&) = delete;
    ovModel* model;
};

constexpr int RowsPerCheck = 40;
constexpr int ThreadCounts[] = {1, 2, 7};

// Positions of the engine's variables in the library's order.
std::vector<int> libraryOrder(const Layout& layout)
{
    std::vector<int> order;
    for (int status : {Parameter::Input, Parameter::Output})
        for (std::size_t j = 0; j < layout.statuses.size(); ++j)
            if (layout.statuses[j] == status)
                order.push_back(static_cast<int>(j));
    return order;
}

std::uint32_t bitsOf(float value)
{
    return std::bit_cast<std::uint32_t>(value);
}

// Predicts a random set with the engine and with both library functions; answers how many rows the
// library could not predict.
int crossCheck(const Layout& layout, int method, float p, int normalization, unsigned seed)
{
    SCOPED_TRACE("seed " + std::to_string(seed) + ", method " + std::to_string(method) + ", p " +
                 std::to_string(p) + ", normalization " + std::to_string(normalization));
    std::mt19937 generator(seed);
    std::uniform_real_distribution<float> uniform(-50, 150);
    const int variables = static_cast<int>(layout.statuses.size());
    const std::vector<int> order = libraryOrder(layout);
    const int libraryVariables = static_cast<int>(order.size());
    int inputs = 0;
    for (int status : layout.statuses)
        inputs += status == Parameter::Input ? 1 : 0;

    // A random model with a few missing values (never a whole row: the library refuses those).
    const int vectors = 20 + static_cast<int>(generator() % 60);
    EcaModel engine;
    for (int j = 0; j < variables; ++j) {
        engine.appendVariable(new Parameter("V", layout.statuses[static_cast<std::size_t>(j)], 0, 0));
        engine.variable(j).discrete = layout.discrete[static_cast<std::size_t>(j)];
    }
    LibraryModel library(ovCreateModel(vectors, libraryVariables, inputs));
    if (library.model == nullptr) {
        ADD_FAILURE() << "no library model";
        return 0;
    }
    for (int l = 0; l < libraryVariables; ++l)
        ovSetDiscreteFlag(library.model, l + 1, layout.discrete[static_cast<std::size_t>(order[static_cast<std::size_t>(l)])]);
    for (int r = 0; r < vectors; ++r) {
        auto row = std::make_unique<ModelVector>(variables);
        for (int j = 0; j < variables; ++j) {
            const bool discrete = layout.discrete[static_cast<std::size_t>(j)] != 0;
            const float value = discrete ? static_cast<float>(generator() % 3) : uniform(generator);
            (*row)[j] = generator() % 23 == 0 && j != 0 ? MISSING_VALUE : value;
        }
        for (int l = 0; l < libraryVariables; ++l)
            ovSetVariable(library.model, r + 1, l + 1, (*row)[order[static_cast<std::size_t>(l)]]);
        engine.appendRow(std::move(row));
    }

    engine.setNormalizationMethod(normalization);
    EXPECT_EQ(engine.normalizeAndLock(), 0);
    EXPECT_EQ(ovNormalize(library.model, normalization == Model::Statistical ? 1 : 0), 0);
    for (int l = 0; l < libraryVariables; ++l) {
        const Parameter& descriptor = engine.variable(order[static_cast<std::size_t>(l)]);
        EXPECT_EQ(bitsOf(descriptor.offset), bitsOf(library.model->n1[l])) << "offset of variable " << l;
        EXPECT_EQ(bitsOf(descriptor.scale), bitsOf(library.model->n2[l])) << "scale of variable " << l;
    }

    // Prediction vectors in the user's units, each with at least one input value.
    engine.setPenaltyMethod(method);
    NNPredictBase set(&engine);
    for (int r = 0; r < RowsPerCheck; ++r) {
        auto row = std::make_unique<PredictVector>(variables);
        bool hasInput = false;
        for (int j = 0; j < variables; ++j) {
            if (layout.statuses[static_cast<std::size_t>(j)] == Parameter::Output)
                continue;
            const bool discrete = layout.discrete[static_cast<std::size_t>(j)] != 0;
            const float value = discrete ? static_cast<float>(generator() % 4) : uniform(generator);
            const bool missing = generator() % 7 == 0;
            (*row)[j] = missing ? MISSING_VALUE : value;
            hasInput = hasInput || (!missing && layout.statuses[static_cast<std::size_t>(j)] == Parameter::Input);
        }
        if (!hasInput)
            (*row)[order[0]] = 1;
        set.appendRow(std::move(row));
    }
    std::vector<float> cases;  // row-major, in the library's order
    for (int r = 0; r < RowsPerCheck; ++r)
        for (int l = 0; l < libraryVariables; ++l)
            cases.push_back(set.row(r)[order[static_cast<std::size_t>(l)]]);

    set.normalizeAll();
    const int engineResult = set.runPrediction(p);
    set.denormalizeAll();

    // One case after the other.
    std::vector<float> single = cases;
    std::vector<int> singleCodes;
    int libraryResult = EngineResult::Success;
    for (int r = 0; r < RowsPerCheck; ++r) {
        const int code = ovPrediction(library.model, single.data() + r * libraryVariables, p, method);
        EXPECT_TRUE(code == OV_OK || code == OV_E_NOT_PREDICTABLE) << code;
        singleCodes.push_back(code);
        if (code == OV_E_NOT_PREDICTABLE)
            libraryResult = EngineResult::NotAvailable;
    }
    EXPECT_EQ(engineResult, libraryResult);
    int unpredictable = 0;
    for (int r = 0; r < RowsPerCheck; ++r) {
        unpredictable += singleCodes[static_cast<std::size_t>(r)] == OV_OK ? 0 : 1;
        for (int l = 0; l < libraryVariables; ++l) {
            const float fromLibrary = single[static_cast<std::size_t>(r * libraryVariables + l)];
            const float fromEngine = set.row(r)[order[static_cast<std::size_t>(l)]];
            if (l < inputs)  // left as they were
                EXPECT_EQ(bitsOf(fromLibrary), bitsOf(cases[static_cast<std::size_t>(r * libraryVariables + l)]));
            else
                EXPECT_EQ(bitsOf(fromEngine), bitsOf(fromLibrary))
                    << "row " << r << ", output " << l - inputs << ": engine " << fromEngine << ", library "
                    << fromLibrary;
        }
    }

    // All at once, on several threads: the very same bits and codes.
    for (int threads : ThreadCounts) {
        std::vector<float> many = cases;
        std::vector<int> codes(RowsPerCheck, 99);
        const int code = ovPredictMany(library.model, many.data(), RowsPerCheck, p, method, threads, codes.data());
        EXPECT_EQ(code, unpredictable > 0 ? OV_E_NOT_PREDICTABLE : OV_OK) << threads << " threads";
        EXPECT_EQ(codes, singleCodes) << threads << " threads";
        for (std::size_t i = 0; i < many.size(); ++i)
            EXPECT_EQ(bitsOf(many[i]), bitsOf(single[i])) << threads << " threads, value " << i;
    }
    return unpredictable;
}

}  // namespace

TEST(EngineCrossCheck, SameMissingValue)
{
    EXPECT_EQ(std::bit_cast<std::uint32_t>(OV_MISSING_VALUE), std::bit_cast<std::uint32_t>(MISSING_VALUE));
}

TEST(EngineCrossCheck, LibraryPredictsWhatTheProgramPredicts)
{
    const Layout layouts[] = {
        {{Parameter::Input, Parameter::Output}, {0, 0}},
        {{Parameter::Input, Parameter::Excluded, Parameter::Input, Parameter::Output, Parameter::Input,
          Parameter::Output},
         {0, 0, 1, 0, 0, 0}},
        {{Parameter::Output, Parameter::Input, Parameter::Input, Parameter::Input}, {0, 1, 0, 0}},
    };
    struct Penalty {
        int method;
        float p;
    };
    const Penalty penalties[] = {
        {EcaModel::Static, 0.15f},      {EcaModel::Static, 0.01f},  {EcaModel::Static, 0.0005f},
        {EcaModel::Dynamic, 0.15f},     {EcaModel::Dynamic, 0.6f},  {EcaModel::NearestNeighbour, 0.15f},
        {EcaModel::NearestNeighbour, 2}, {EcaModel::NearestNeighbour, 0.001f},
    };
    unsigned seed = 1;
    int unpredictable = 0;
    int rows = 0;
    for (const Layout& layout : layouts)
        for (const Penalty& penalty : penalties)
            for (int normalization : {Model::Statistical, Model::Regular}) {
                unpredictable += crossCheck(layout, penalty.method, penalty.p, normalization, seed++);
                rows += RowsPerCheck;
            }
    // The small coefficients must have left some rows without a prediction, so that path is compared too.
    EXPECT_GT(unpredictable, 0);
    EXPECT_LT(unpredictable, rows / 4);
}
