#include "TestModels.h"

#include "engine/EngineResult.h"

#include <algorithm>
#include <cmath>
#include <random>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace testmodels;

namespace {

// `count` model vectors on a line, input i * spacing (normalized units), output from `output`.
template <class Output>
void line(EcaModel& model, int count, float spacing, Output output)
{
    fillNormalized(model, {In, Out}, {});
    for (int i = 0; i < count; ++i)
        model.appendRow(row({static_cast<float>(i) * spacing, output(i)}));
}

int missingRows(const LocalErrorModel& errors)
{
    int missing = 0;
    for (const ModelVector* vector : errors.vectors())
        missing += vector->isEmpty() ? 1 : 0;
    return missing;
}

}  // namespace

TEST(OptimizePenalty, GoldenSectionSteps)
{
    EcaModel model;
    line(model, 20, 0.1f, [](int i) { return std::sin(static_cast<float>(i)); });
    std::mt19937 generator(1);
    PenaltySearchReport report;
    double result = 0;
    model.OptimizePenalty(0.01, 5, 0.01, 100, result, generator, &report);

    ASSERT_EQ(report.evaluations.size(), 14u);
    EXPECT_NEAR(report.evaluations[0].coefficient, 1.91601, 5e-6);
    EXPECT_NEAR(report.evaluations[1].coefficient, 3.09399, 5e-6);
    EXPECT_EQ(report.iteration, 13);
    EXPECT_EQ(report.result, result);
    EXPECT_EQ(result, report.evaluations.back().coefficient);
    EXPECT_LE(report.upper - report.lower, 0.01);
}

TEST(OptimizePenalty, ProgressSeesTheReportOfTheCurrentIteration)
{
    struct Seen {
        PenaltySearchReport report;
        std::vector<int> iterations;
    } seen;
    EcaModel model;
    line(model, 10, 0.1f, [](int i) { return static_cast<float>(i % 3); });
    model.setProgressCallback(
        [](int, void* data) {
            auto* s = static_cast<Seen*>(data);
            if (s->iterations.empty() || s->iterations.back() != s->report.iteration)
                s->iterations.push_back(s->report.iteration);
        },
        &seen);
    std::mt19937 generator(1);
    double result = 0;
    model.OptimizePenalty(0.01, 1, 0.1, 100, result, generator, &seen.report);
    ASSERT_FALSE(seen.iterations.empty());
    EXPECT_EQ(seen.iterations.front(), 1);
    EXPECT_EQ(seen.iterations.back(), seen.report.iteration);
}

TEST(OptimizePenalty, OptimumAtABound)
{
    // Outputs unrelated to the inputs: the mean is the best prediction, so the wider the kernel the
    // better, and the optimum lies at the upper bound.
    std::mt19937 noise(5);
    std::uniform_real_distribution<float> uniform(-1, 1);
    EcaModel flat;
    line(flat, 30, 0.1f, [&](int) { return uniform(noise); });
    std::mt19937 generator(1);
    double result = 0;
    EXPECT_EQ(flat.OptimizePenalty(0.05, 2, 0.01, 100, result, generator), EcaModel::OptimumAboveUpperBound);
    EXPECT_GT(result, 1.98);

    // A smooth function: every widening of the kernel blurs it more, so the optimum lies below the
    // lower bound.
    EcaModel steep;
    line(steep, 30, 0.1f, [](int i) { return std::sin(static_cast<float>(i) * 0.2f); });
    EXPECT_EQ(steep.OptimizePenalty(0.05, 2, 0.01, 100, result, generator), EcaModel::OptimumBelowLowerBound);
    EXPECT_LT(result, 0.07);
}

TEST(OptimizePenalty, FailedEvaluationEndsTheSearchAtOnce)
{
    // The dynamic method over model vectors that all share their inputs has a kernel width of 0 at
    // every coefficient.
    EcaModel model;
    line(model, 10, 0, [](int i) { return static_cast<float>(i); });
    model.setPenaltyMethod(EcaModel::Dynamic);
    std::mt19937 generator(1);
    PenaltySearchReport report;
    double result = 42;
    EXPECT_EQ(model.OptimizePenalty(0.01, 5, 0.01, 100, result, generator, &report), EcaModel::EvaluationFailed);
    EXPECT_EQ(result, 42);
    EXPECT_TRUE(report.evaluations.empty());
    EXPECT_EQ(model.localErrorSwitch(), 0);
    EXPECT_EQ(model.verificationErrorModel().vectorCount(), 0);
}

// Regression: an evaluation without any verification error has RMS -1, which beat every real RMS and
// drove the search to the lower bound, where nothing can be predicted ("Specify smaller lower bound").
TEST(OptimizePenalty, NoVerificationAtAllIsWorseThanAnyError)
{
    // Neighbours one unit apart: below p = 1/745 every weight of another vector underflows to 0.
    EcaModel model;
    line(model, 10, 1, [](int i) { return static_cast<float>(i * i % 7); });
    std::mt19937 generator(1);
    PenaltySearchReport report;
    double result = 0;
    EXPECT_EQ(model.OptimizePenalty(0.00001, 0.003, 0.00001, 100, result, generator, &report),
              EcaModel::OptimumFound);
    // Above the threshold every coefficient gives the same error, so the search closes in on it.
    EXPECT_NEAR(result, 1 / 745.13, 2e-5);

    const PenaltySearchReport::Evaluation& first = report.evaluations[0];
    EXPECT_EQ(first.rms, -1);
    EXPECT_EQ(first.unavailableRows, 10);
    EXPECT_GT(report.evaluations[1].rms, 0);
    EXPECT_EQ(report.evaluations[1].unavailableRows, 0);
}

TEST(OptimizePenalty, LeavesTheVerificationErrorsOfTheLastCoefficient)
{
    EcaModel model;
    line(model, 12, 0.1f, [](int i) { return std::cos(static_cast<float>(i)); });
    std::mt19937 generator(1);
    double result = 0;
    model.OptimizePenalty(0.01, 1, 0.05, 100, result, generator);
    EXPECT_EQ(model.localErrorSwitch(), 1);
    EXPECT_EQ(model.penaltyCoefficient(), 0.15);
    EXPECT_EQ(missingRows(model.filtrationErrorModel()), 12);

    EcaModel again;
    line(again, 12, 0.1f, [](int i) { return std::cos(static_cast<float>(i)); });
    ASSERT_EQ(again.computeErrorDistribution(static_cast<float>(result), {}, false), EngineResult::Success);
    for (int r = 0; r < 12; ++r)
        EXPECT_EQ(model.verificationErrorModel().vector(r)[0], again.verificationErrorModel().vector(r)[0]);
}

TEST(OptimizePenalty, SubsetOfTheModelVectors)
{
    struct Case {
        int vectors, percent, leftOut;
    };
    for (const Case& c : {Case{10, 50, 5}, Case{10, 99, 0}, Case{10, 100, 0}, Case{10, 0, 0}, Case{10, 1, 9},
                          Case{60, 70, 18}, Case{60, 99, 0}, Case{200, 99, 2}}) {
        for (unsigned seed : {1u, 2u, 3u}) {
            EcaModel model;
            line(model, c.vectors, 0.1f, [](int i) { return static_cast<float>(i % 4); });
            std::mt19937 generator(seed);
            double result = 0;
            model.OptimizePenalty(0.05, 1, 0.3, c.percent, result, generator);
            EXPECT_EQ(missingRows(model.verificationErrorModel()), c.leftOut)
                << c.vectors << " vectors, " << c.percent << "%, seed " << seed;
        }
    }
}
