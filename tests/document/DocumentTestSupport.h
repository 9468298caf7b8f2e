// What the document tests share: scripted user services, a document manager with the two file
// kinds, a view that records notifications, and small models.
#pragma once

#include "document/ORVNDoc.h"

#include "engine/MissingValue.h"

#include "ScriptedUserServices.h"
#include "TDocManager.h"
#include "TDocTemplate.h"
#include "TView.h"
#include "TempDir.h"

#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace doctest {

inline constexpr float M = MISSING_VALUE;
inline constexpr int In = Parameter::Input;
inline constexpr int Out = Parameter::Output;
inline constexpr int Ex = Parameter::Excluded;

// Records every notification as "number:first,count" (and the text, if any).
class RecordingView : public TView {
public:
    explicit RecordingView(TFileDocument& document) : TView(document) {}
    const char* GetViewName() const override { return "Layout View"; }
    void OnNotify(int number, const TNotifyArg& arg) override
    {
        std::string entry = std::to_string(number) + ":" + std::to_string(arg.First) + "," + std::to_string(arg.Count);
        if (!arg.Text.empty())
            entry += " " + arg.Text;
        Received.push_back(entry);
    }
    std::vector<std::string> Received;
};

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Appends variables named by `names` with the given statuses and the rows (each a row of values in
// variable order, built as the document builds rows).
inline void Fill(EcaModel& model, std::initializer_list<const char*> names, std::initializer_list<int> statuses,
                 std::initializer_list<std::initializer_list<float>> rows)
{
    auto status = statuses.begin();
    for (const char* name : names)
        model.appendVariable(new Parameter(name, *status++, 0, 0));
    for (auto values : rows) {
        auto row = std::make_unique<ModelVector>();
        for (float value : values)
            row->append(value);
        model.appendRow(std::move(row));
    }
}

inline void AddPredictions(NNPredictBase& set, std::initializer_list<std::initializer_list<float>> rows)
{
    for (auto values : rows) {
        auto row = std::make_unique<PredictVector>();
        for (float value : values)
            row->append(value);
        set.appendRow(std::move(row));
    }
}

inline std::vector<float> Values(const ModelVector& vector)
{
    return {vector.values().begin(), vector.values().end()};
}

// The warning of a file whose prediction part is damaged at `place`, `kept` prediction vectors read.
inline ScriptedUserServices::ExpectedMessage PredictionPartDamaged(const std::string& name, const std::string& place,
                                                                   int kept)
{
    return {.Text = "The predictions in " + name + " are damaged at " + place +
                    ".\nThe prediction vectors read whole before that place are kept (" + std::to_string(kept) +
                    ").\nThe document opens as the untitled copy \"" + name +
                    " (recovered)\": Save asks for a name, and the file stays as it is.",
            .Caption = "WARNING",
            .Icon = TMsgIcon::Warning};
}

class DocumentTest : public testing::Test {
protected:
    DocumentTest()
    {
        const auto makeDocument = [](TDocManager& manager) {
            return std::make_unique<ORVNDoc>(manager, EcaModel::Static, 0.15);
        };
        const auto makeView = [](TFileDocument& document) { return new RecordingView(document); };
        const unsigned flags = TDocTemplate::AutoDelete | TDocTemplate::AutoOpen | TDocTemplate::OverwritePrompt;
        OrvTemplate = &Manager.AddTemplate({"ORVEX files", "*.orv", "orv", flags, makeDocument, makeView});
        CsvTemplate = &Manager.AddTemplate({"Comma delimited", "*.CSV", "CSV", flags, makeDocument, makeView});
    }

    // A document of the given kind (the model file by default) with one recording view, owned by
    // the test.
    ORVNDoc& NewDocument(TDocTemplate* kind = nullptr)
    {
        Documents.push_back(std::make_unique<ORVNDoc>(Manager, EcaModel::Static, 0.15));
        ORVNDoc& document = *Documents.back();
        document.SetTemplate(kind ? kind : OrvTemplate);
        Views.push_back(std::make_unique<RecordingView>(document));
        return document;
    }
    RecordingView& ViewOf(const ORVNDoc& document) const
    {
        return *static_cast<RecordingView*>(document.GetViews().front());
    }

    // A model of two inputs and one output (y = a + 2b on a 3 x 3 grid), unlocked, with the given
    // penalty settings.
    static void FillGrid(ORVNDoc& document, int method = EcaModel::Static, double penalty = 0.5)
    {
        Fill(document.GetModel(), {"a", "b", "y"}, {In, In, Out},
             {{0, 0, 0}, {0, 1, 2}, {0, 2, 4}, {1, 0, 1}, {1, 1, 3}, {1, 2, 5}, {2, 0, 2}, {2, 1, 4}, {2, 2, 6}});
        document.GetModel().setPenaltyMethod(method);
        document.GetModel().setPenaltyCoefficient(penalty);
    }

    // FillGrid, normalized, with an error estimation and two predicted rows.
    void FillEstimated(ORVNDoc& document)
    {
        FillGrid(document);
        AddPredictions(document.GetPredictBase(), {{0.5f, 0.5f, M}, {1.5f, 2, M}});
        ASSERT_EQ(document.Normalize(nullptr), 0);
        ASSERT_EQ(document.EstimateErrors(nullptr), 0);
        ASSERT_EQ(document.Predict(nullptr), 0);
    }

    std::string PathOf(const std::string& name) const { return (Dir.path() / name).string(); }

    ScriptedUserServices Services{[](const std::string& failure) { ADD_FAILURE() << failure; }};
    TDocManager Manager{Services};
    TDocTemplate* OrvTemplate = nullptr;
    TDocTemplate* CsvTemplate = nullptr;
    TempDir Dir;
    std::vector<std::unique_ptr<ORVNDoc>> Documents;
    // Destroyed before the documents they watch.
    std::vector<std::unique_ptr<RecordingView>> Views;
};

}  // namespace doctest
