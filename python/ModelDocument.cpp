/*
 * Drives one model document without any window, giving results as plain vectors and failures as
 * exceptions. Its operations take the process-wide engine lock, as Reading or as EngineRun, and
 * work on the document. Messages the document leaves with Services become a Failure if they are
 * errors, while others are mostly kept as warnings until TakeWarnings hands them over. Prediction,
 * error estimation and the penalty search normalize the model first when needed, so the caller
 * need not call Normalize before them.
 */
#include "ModelDocument.h"

#include "document/DocumentTexts.h"
#include "document/ORVNDoc.h"
#include "document/PlainTableReport.h"

#include "engine/EngineResult.h"
#include "engine/MissingValue.h"
#include "engine/ParallelKernel.h"
#include "engine/PenaltySearchReport.h"

#include "TCNumber.h"
#include "TDocTemplate.h"
#include "TStringTable.h"
#include "TSystemReason.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <iomanip>
#include <sstream>
#include <memory>
#include <mutex>
#include <random>
#include <stdexcept>

namespace {

// The engine's thread count is the process's: one computation at a time sets it for itself. The
// documents are read under the same lock, since a Python thread may read a model while another
// computes with it, the interpreter's lock released. Nothing that holds this lock takes the
// interpreter's, so the two never wait for each other in a circle.
std::mutex engineRuns;

// Holds the engine lock for one computation and sets the thread count for that time; 0 is the
// value it goes back to.
class EngineRun {
public:
    explicit EngineRun(int threads) : Lock(engineRuns) { ParallelKernel::setDefaultThreads(threads); }
    // The body runs before the member Lock is destroyed, so the count is reset while no other run
    // can have set its own.
    ~EngineRun() { ParallelKernel::setDefaultThreads(0); }
    EngineRun(const EngineRun&) = delete;
    EngineRun& operator=(const EngineRun&) = delete;

private:
    std::lock_guard<std::mutex> Lock;
};

using Reading = std::lock_guard<std::mutex>;

// The value a cell holds once the two values are added, as the program's error report shows a
// prediction: missing when either is.
float sum(float value, float error)
{
    // The check comes first because the missing value is an ordinary float that would otherwise be
    // added like a number.
    return isMissing(value) || isMissing(error) ? MISSING_VALUE : value + error;
}

// Up to nine significant digits without trailing zeros: 10000 gives "10000" and 0.00001 gives
// "1e-05".
std::string shown(double value)
{
    std::ostringstream text;
    text << std::setprecision(9) << value;
    return text.str();
}

void requireRange(double value, double lowest, double highest, const char* name)
{
    // Written as a negated test so that NaN, for which both comparisons are false, is refused too.
    if (!(value >= lowest && value <= highest))
        throw std::invalid_argument(std::string(name) + " must be a number from " + shown(lowest) + " to " +
                                    shown(highest) + ", not " + shown(value));
}

}  // namespace

// Registers a single template whose view maker returns nullptr, then creates the document through
// the manager as the interactive program would.
ModelDocument::ModelDocument()
{
    const auto makeDocument = [](TDocManager& manager) {
        return std::make_unique<ORVNDoc>(manager, EcaModel::Dynamic, 0.15);
    };
    const auto noView = [](TFileDocument&) -> TView* { return nullptr; };
    TDocTemplate& models =
        Manager.AddTemplate({"ORVEX files", "*.orv", "orv", TDocTemplate::NoAutoView, makeDocument, noView});
    // The cast holds because the only template registered makes nothing but ORVNDoc.
    Document = static_cast<ORVNDoc*>(Manager.CreateDoc(models, ""));
    if (!Document)
        throw std::bad_alloc();
}

ModelDocument::~ModelDocument() = default;

// Empties the message queue after a command. Warnings are kept even when it throws; errors are
// joined with line breaks into one Failure. An error message is enough to throw with failed false,
// and failed without one gives a general text.
void ModelDocument::Check(bool failed)
{
    std::string errors;
    for (PythonServices::Message& message : Services.Take()) {
        if (message.Error)
            errors += (errors.empty() ? "" : "\n") + message.Text;
        else
            Warnings.push_back(std::move(message.Text));
    }
    if (failed || !errors.empty())
        throw Failure(errors.empty() ? std::string("The command failed.") : errors);
}

void ModelDocument::Open(const std::string& path)
{
    Reading lock(engineRuns);
    const bool opened = Document->Open(path);
    std::vector<PythonServices::Message> messages = Services.Take();
    // Both tests are needed: Open may return true while the model still carries a load error.
    if (opened && Document->GetModel().loadError() == 0) {
        for (PythonServices::Message& message : messages)
            Warnings.push_back(std::move(message.Text));
        return;
    }
    // The manager, not the document, tells that a file cannot be opened at all: in its words here.
    if (!messages.empty())
        throw Failure(messages.front().Text);
    // Reached when nothing was reported: the text is built from the string table, with the
    // system's reason added.
    const std::string text = TCNumber::Format(TStringTable::Get(TStringTable::CannotOpenFile).c_str(), path.c_str());
    throw Failure(TSystemReason::Append(text, Document->OpenError()));
}

void ModelDocument::ImportTable(const std::string& path, const PlainTableOptions& options)
{
    Reading lock(engineRuns);
    PlainTableReport report;
    const bool read = Document->ImportTable(path, options, report);
    // The report tells what went wrong, so the queued messages are dropped here; left in place
    // they would surface at the next Check of another command.
    Services.Take();
    if (!read)
        throw Failure(path + ": " + report.Failure);
    if (std::string categories = report.CategorySummary(); !categories.empty())
        Warnings.push_back(std::move(categories));
}

// Appends variables and rows to the model. statuses and discrete need an entry for each name, and
// values holds rows times names.size() numbers, row after row.
void ModelDocument::Define(const std::vector<std::string>& names, const std::vector<int>& statuses,
                           const std::vector<int>& discrete, const std::vector<float>& values, int rows)
{
    Reading lock(engineRuns);
    EcaModel& model = Document->GetModel();
    const int variables = static_cast<int>(names.size());
    for (int v = 0; v < variables; ++v) {
        // The range starts inverted, so the first value present sets both ends: 3 and then 1 give
        // 1 to 3. A column with no value present keeps the inverted range.
        auto variable = std::make_unique<Parameter>(names[static_cast<std::size_t>(v)],
                                                    statuses[static_cast<std::size_t>(v)], FLT_MAX, -FLT_MAX);
        variable->discrete = discrete[static_cast<std::size_t>(v)] ? 1 : 0;
        // release gives up ownership, so the model has to take the variable over from here.
        model.appendVariable(variable.release());
    }
    model.vectors().reserve(rows);
    // As the CSV reader grows a large table: in tenths rather than five rows at a time.
    if (rows > 200)
        model.vectors().setGrowthStep(rows / 10);
    for (int r = 0; r < rows; ++r) {
        auto row = std::make_unique<ModelVector>(variables);
        // With 3 variables, row 2 starts at element 6; the product is formed in size_t so that a
        // large table does not overflow int.
        const float* from = values.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(variables);
        for (int v = 0; v < variables; ++v) {
            const float value = from[v];
            (*row)[v] = value;
            // A missing value is stored in the row but must not widen the variable's range.
            if (isMissing(value))
                continue;
            Parameter& variable = model.variable(v);
            variable.rangeMinimum = std::fmin(variable.rangeMinimum, value);
            variable.rangeMaximum = std::fmax(variable.rangeMaximum, value);
        }
        model.appendRow(std::move(row));
    }
}

// Each of these getters takes the lock itself, and the mutex is not recursive: code that already
// holds it must ask Document directly or it would block itself.
int ModelDocument::VariableCount() const { Reading lock(engineRuns); return Document->GetModel().variableCount(); }
int ModelDocument::VectorCount() const { Reading lock(engineRuns); return Document->GetModel().vectorCount(); }
std::string ModelDocument::Name(int variable) const { Reading lock(engineRuns); return Document->GetModel().variable(variable).name; }
int ModelDocument::Status(int variable) const { Reading lock(engineRuns); return Document->GetModel().variable(variable).status; }
bool ModelDocument::Discrete(int variable) const { Reading lock(engineRuns); return Document->GetModel().variable(variable).isDiscrete(); }
std::vector<int> ModelDocument::Inputs() const { Reading lock(engineRuns); return Document->GetModel().indexList(Parameter::Input); }
std::vector<int> ModelDocument::Outputs() const { Reading lock(engineRuns); return Document->GetModel().indexList(Parameter::Output); }

// A copy of the table, row after row: with 3 variables, the first value of the second row is
// element 3.
std::vector<float> ModelDocument::Values() const
{
    Reading lock(engineRuns);
    const EcaModel& model = Document->GetModel();
    std::vector<float> values;
    values.reserve(static_cast<std::size_t>(model.vectorCount()) * static_cast<std::size_t>(model.variableCount()));
    // getValue counts rows and variables from 1, unlike variable(), which Define uses from 0.
    for (int r = 1; r <= model.vectorCount(); ++r)
        for (int v = 1; v <= model.variableCount(); ++v)
            values.push_back(model.getValue(r, v));
    return values;
}

std::vector<float> ModelDocument::Offsets() const
{
    Reading lock(engineRuns);
    std::vector<float> offsets;
    for (const Parameter* variable : Document->GetModel().variables())
        offsets.push_back(variable->offset);
    return offsets;
}

std::vector<float> ModelDocument::Scales() const
{
    Reading lock(engineRuns);
    std::vector<float> scales;
    for (const Parameter* variable : Document->GetModel().variables())
        scales.push_back(variable->scale);
    return scales;
}

// The document's locked state serves as the sign that the model is normalized.
bool ModelDocument::IsNormalized() const { Reading lock(engineRuns); return Document->IsLocked(); }

void ModelDocument::Normalize()
{
    EngineRun run(0);
    RequireNormalized();
}

// Takes no lock, because its callers already hold an EngineRun. A model that is normalized already
// is left as it is, so repeated calls cost nothing.
void ModelDocument::RequireNormalized()
{
    if (!Document->IsLocked())
        Check(Document->Normalize(nullptr) != 0);
}

double ModelDocument::Penalty() const { Reading lock(engineRuns); return Document->GetModel().penaltyCoefficient(); }
int ModelDocument::Method() const { Reading lock(engineRuns); return Document->GetModel().penaltyMethod(); }
int ModelDocument::Normalization() const { Reading lock(engineRuns); return Document->GetModel().normalizationMethod(); }

void ModelDocument::SetPenalty(double coefficient)
{
    // The range of the program's penalty settings.
    requireRange(coefficient, 0.00001, 10000, "penalty");
    // The range test stands before the lock, so a bad argument is refused without waiting for
    // another thread's computation.
    EngineRun run(0);
    Document->SetPenaltySettings(nullptr, Document->GetModel().penaltyMethod(), coefficient);
    // No result is looked at here: a failure shows only through an error message in the queue.
    Check(false);
}

void ModelDocument::SetMethod(int method)
{
    if (method != EcaModel::Static && method != EcaModel::Dynamic && method != EcaModel::NearestNeighbour)
        throw std::invalid_argument("method must be static, dynamic or nearest");
    EngineRun run(0);
    // The coefficient in force is passed along, since method and coefficient are set by one call.
    Document->SetPenaltySettings(nullptr, method, Document->GetModel().penaltyCoefficient());
    Check(false);
}

void ModelDocument::SetNormalization(int method)
{
    if (method != Model::Regular && method != Model::Statistical)
        throw std::invalid_argument("normalization must be regular or statistical");
    // Renormalizing drops the estimation; turned off first, nothing is recomputed on the way.
    EngineRun run(0);
    // The comparison spares the estimation when the method asked for is already in force.
    if (Document->IsErrorEstimationOn() && method != Document->GetModel().normalizationMethod())
        Document->SetLocalErrorSettings(nullptr, false, Document->GetModel().localErrorSignMode());
    Document->SetNormalizationMethod(nullptr, method);
    Check(false);
}

// inputs holds one value per input variable for each row, in the order of the model's input list.
// A negative localErrors asks for no errors; any other value is the sign mode for them.
ModelDocument::Prediction ModelDocument::Predict(const std::vector<float>& inputs, int rows, int localErrors,
                                                 int threads)
{
    EngineRun run(threads);
    RequireNormalized();
    EcaModel& model = Document->GetModel();
    const std::vector<int> inputPositions = model.indexList(Parameter::Input);
    const std::vector<int> outputPositions = model.indexList(Parameter::Output);
    const std::size_t inputCount = inputPositions.size();
    const std::size_t outputCount = outputPositions.size();
    if (localErrors >= 0) {
        // Computes the error distribution when the model holds none for these settings.
        // A model file may hold errors that do not line up with its model vectors: none is used.
        if (!(Document->IsErrorEstimationOn() && model.localErrorsAvailable() && model.errorModelsMatch()))
            Document->SetLocalErrorSettings(nullptr, false, model.localErrorSignMode());
        // The mode asked for stays set in the document after the prediction.
        Document->SetLocalErrorSettings(nullptr, true, localErrors);
        // Besides queued error messages, errors that are absent or do not match the model count as
        // failure, so the loop below does not read unusable ones.
        Check(!model.localErrorsAvailable() || !model.errorModelsMatch());
    }

    NNPredictBase cases(&model);
    for (int r = 0; r < rows; ++r) {
        auto row = std::make_unique<PredictVector>(model.variableCount());
        // Spreads the packed inputs over full-width rows: with inputs at positions 0 and 2,
        // elements 2 and 3 of inputs go to columns 0 and 2 of the second row.
        for (std::size_t j = 0; j < inputCount; ++j)
            (*row)[inputPositions[j]] = inputs[static_cast<std::size_t>(r) * inputCount + j];
        cases.appendRow(std::move(row));
    }
    const int result = Document->Predict(nullptr, &cases);
    // NotAvailable is let through, so a prediction that could not be made does not discard the
    // whole call.
    Check(result != EngineResult::Success && result != EngineResult::NotAvailable);

    Prediction prediction;
    const bool withErrors = localErrors >= 0;
    for (const PredictVector* row : cases.vectors()) {
        for (const int position : outputPositions)
            prediction.Outputs.push_back((*row)[position]);
        if (!withErrors)
            continue;
        for (std::size_t k = 0; k < outputCount; ++k) {
            // A row without errors still adds a missing value per output, so both lists stay in
            // step with Outputs: row r, output k is at r * outputCount + k.
            const bool held = row->hasErrorRows();
            prediction.Filtration.push_back(held ? row->filtrationErrors()[static_cast<int>(k)] : MISSING_VALUE);
            prediction.Verification.push_back(held ? row->verificationErrors()[static_cast<int>(k)] : MISSING_VALUE);
        }
    }
    return prediction;
}

// Reuses the model's errors when they are switched on, available and matching, and estimates them
// otherwise. The lists are filled vector by vector with one entry per output.
ModelDocument::Errors ModelDocument::ComputeErrors(int threads)
{
    EngineRun run(threads);
    RequireNormalized();
    const EcaModel& model = Document->GetModel();
    if (!(Document->IsErrorEstimationOn() && model.localErrorsAvailable() && model.errorModelsMatch())) {
        const int result = Document->EstimateErrors(nullptr);
        Check(result != EngineResult::Success && result != EngineResult::NotAvailable);
    }
    Errors errors;
    const std::vector<int> outputs = model.indexList(Parameter::Output);
    const LocalErrorModel& filtration = model.filtrationErrorModel();
    const LocalErrorModel& verification = model.verificationErrorModel();
    for (int i = 1; i <= model.vectorCount(); ++i)
        for (std::size_t k = 0; k < outputs.size(); ++k) {
            const int output = static_cast<int>(k) + 1;
            // Positions from indexList count from 0 and getValue from 1, hence the added 1; output
            // is the place among the outputs only, as the error models hold no inputs.
            const float value = model.getValue(i, outputs[k] + 1);
            const float f = filtration.getValue(i, output);
            const float e = verification.getValue(i, output);
            errors.Filtration.push_back(f);
            errors.Verification.push_back(e);
            errors.FiltrationPredictions.push_back(sum(value, f));
            errors.VerificationPredictions.push_back(sum(value, e));
            // The same cell read from the stored vector, which counts from 0: i = 1 and output = 1
            // read vector(0)[0].
            errors.NormalizedFiltration.push_back(filtration.vector(i - 1)[output - 1]);
            errors.NormalizedVerification.push_back(verification.vector(i - 1)[output - 1]);
        }
    // The total comes first, so output k is at k + 1 and two outputs give three entries.
    errors.FiltrationRms.push_back(filtration.totalRms());
    errors.VerificationRms.push_back(verification.totalRms());
    for (std::size_t k = 0; k < outputs.size(); ++k) {
        errors.FiltrationRms.push_back(filtration.outputRms(static_cast<int>(k) + 1));
        errors.VerificationRms.push_back(verification.outputRms(static_cast<int>(k) + 1));
    }
    return errors;
}

// Searches the penalty coefficient between lower and upper and returns each evaluation made. An
// unsuccessful search is not thrown but told by Result and Message; bad arguments and a model
// without input or output do throw.
ModelDocument::Search ModelDocument::Optimize(double lower, double upper, double precision, int percent,
                                              std::uint32_t seed, int threads)
{
    // The ranges of the program's optimization dialog.
    requireRange(lower, 0.00001, 1000, "low");
    requireRange(upper, 0.00001, 1000, "high");
    requireRange(precision, 0.000001, 1, "precision");
    requireRange(percent, 1, 100, "percent");
    // Equal bounds pass the range tests above but leave nothing to search, so they are refused
    // here.
    if (!(lower < upper))
        throw std::invalid_argument("low must be below high");
    EngineRun run(threads);
    RequireNormalized();
    EcaModel& model = Document->GetModel();
    if (!model.hasInputAndOutput())
        throw Failure(DocumentTexts::EstimationWithoutVariables);
    // The search leaves the errors of the coefficient it evaluated last in the model, which are no
    // estimate for the model's own settings: none is kept before or after.
    Document->SetLocalErrorSettings(nullptr, false, model.localErrorSignMode());
    PenaltySearchReport report;
    // Seeded by the caller alone, so the same seed yields the same sequence of random numbers.
    std::mt19937 generator(seed);
    Search search;
    search.Result = model.OptimizePenalty(lower, upper, precision, percent, search.Penalty, generator, &report);
    Document->SetLocalErrorSettings(nullptr, false, model.localErrorSignMode());
    // The outcome is told by the result code, so messages queued during the search are dropped and
    // cannot fail a later command.
    Services.Take();
    // Copied whatever the outcome, so the caller can see how the error ran even when no optimum
    // was found; the three lists share one index.
    for (const PenaltySearchReport::Evaluation& evaluation : report.evaluations) {
        search.Coefficients.push_back(evaluation.coefficient);
        search.Rms.push_back(evaluation.rms);
        search.NotComputed.push_back(evaluation.unavailableRows);
    }
    switch (search.Result) {
    case EcaModel::OptimumFound:
        break;
    case EcaModel::EvaluationFailed:
        search.Message = DocumentTexts::SearchRangeTooNarrow;
        break;
    case EcaModel::OptimumBelowLowerBound:
        search.Message = DocumentTexts::SearchOptimumBelowLowerBound;
        break;
    // Any code not named above is reported as an optimum above the upper bound, so a new result
    // code needs its own case.
    default:
        search.Message = DocumentTexts::SearchOptimumAboveUpperBound;
        break;
    }
    return search;
}

// The extension alone selects the format, and an unknown one is refused before the document is
// touched.
void ModelDocument::Save(const std::string& path)
{
    std::string extension = std::filesystem::path(path).extension().string();
    // Makes ".ORV" match ".orv"; the unsigned char parameter matters because tolower is undefined
    // for negative char values.
    std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::tolower(c); });
    int kind = ORVNDoc::NoKind;
    if (extension == ".orv")
        kind = ORVNDoc::ModelFileKind;
    else if (extension == ".csv")
        kind = ORVNDoc::CsvKind;
    else
        throw std::invalid_argument("path must end in .orv (a model file) or .csv (a CSV model): " + path);
    EngineRun run(0);
    Check(!Document->WriteFile(path, kind));
}

std::vector<std::string> ModelDocument::TakeWarnings()
{
    Reading lock(engineRuns);
    // Leaves the list empty, so each warning is handed out once.
    return std::exchange(Warnings, {});
}
