// The engine and the orvex32 library implement the same kernel prediction and round at the same
// places, so on the same data they must give the same numbers. The library is used here only as a
// reference; the engine never links it.
#include "orvexdll.h"

// Both sides name their missing-value marker MISSING_VALUE; the library's is a macro.
static constexpr float LibraryMissingValue = MISSING_VALUE;
#undef MISSING_VALUE

#include "engine/EcaModel.h"
#include "engine/EngineResult.h"
#include "engine/MissingValue.h"
#include "engine/NNPredictBase.h"

#include <bit>
#include <cmath>
#include <memory>
#include <random>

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

// Results agree to one float ulp: the two sides do the same operations in the same order, and this
// leaves room only for a last-place difference should a compiler order one of them otherwise.
bool withinOneUlp(float a, float b)
{
    if (a == b)
        return true;
    if (std::isnan(a) || std::isnan(b) || (a < 0) != (b < 0))
        return false;
    const auto ia = std::bit_cast<std::int32_t>(a);
    const auto ib = std::bit_cast<std::int32_t>(b);
    return ia - ib == 1 || ib - ia == 1;
}

// Predicts a random set with both; answers how many rows the library could not predict.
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
    // The regular method takes the same steps on both sides. The statistical one adds up in double in
    // the engine and in float in the library, so the two agree only closely; the library then predicts
    // with the engine's offsets, scales and normalized values, for a comparison of the predictions alone.
    for (int l = 0; l < libraryVariables; ++l) {
        const int j = order[static_cast<std::size_t>(l)];
        const Parameter& descriptor = engine.variable(j);
        if (normalization == Model::Regular) {
            EXPECT_EQ(descriptor.offset, library.model->n1[l]) << "offset of variable " << l;
            EXPECT_EQ(descriptor.scale, library.model->n2[l]) << "scale of variable " << l;
        } else {
            EXPECT_NEAR(descriptor.offset, library.model->n1[l], 1e-4 * descriptor.scale) << "offset of variable " << l;
            EXPECT_NEAR(descriptor.scale, library.model->n2[l], 1e-5 * descriptor.scale) << "scale of variable " << l;
        }
        library.model->n1[l] = descriptor.offset;
        library.model->n2[l] = descriptor.scale;
        for (int r = 0; r < vectors; ++r)
            library.model->data[r][l] = engine.vector(r)[j];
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
    std::vector<std::vector<float>> libraryRows;
    for (int r = 0; r < RowsPerCheck; ++r) {
        std::vector<float> vector(static_cast<std::size_t>(libraryVariables));
        for (int l = 0; l < libraryVariables; ++l)
            vector[static_cast<std::size_t>(l)] = set.row(r)[order[static_cast<std::size_t>(l)]];
        libraryRows.push_back(vector);
    }

    set.normalizeAll();
    const int engineResult = set.runPrediction(p);
    set.denormalizeAll();
    int libraryResult = 0;
    int unpredictable = 0;
    for (std::vector<float>& vector : libraryRows) {
        const int code = ovPrediction(library.model, vector.data(), p, method);
        EXPECT_TRUE(code == 0 || code == -3) << code;
        if (code == -3) {
            libraryResult = EngineResult::NotAvailable;
            ++unpredictable;
        }
    }
    EXPECT_EQ(engineResult, libraryResult);

    for (int r = 0; r < RowsPerCheck; ++r)
        for (int l = inputs; l < libraryVariables; ++l) {
            const float fromEngine = set.row(r)[order[static_cast<std::size_t>(l)]];
            const float fromLibrary = libraryRows[static_cast<std::size_t>(r)][static_cast<std::size_t>(l)];
            EXPECT_TRUE(withinOneUlp(fromEngine, fromLibrary))
                << "row " << r << ", output " << l - inputs << ": engine " << fromEngine << ", library "
                << fromLibrary;
        }
    return unpredictable;
}

}  // namespace

TEST(LibraryCrossCheck, SameMissingValue)
{
    EXPECT_EQ(std::bit_cast<std::uint32_t>(LibraryMissingValue), std::bit_cast<std::uint32_t>(MISSING_VALUE));
}

TEST(LibraryCrossCheck, EnginePredictsWhatTheLibraryPredicts)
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
