/*
 * Collects the RMS errors of a model for one penalty coefficient after another and prints them as
 * a text table or as JSON. The caller takes the coefficients from the grid, runs an error
 * computation with one of them and calls Add before the next, because Add reads the errors that
 * the model holds at that moment. Both writers work from the stored points and ask Best for the
 * minimum, so the two outputs agree on it. The grid also turns itself into named settings and
 * back, which is how a part file carries it.
 */
#include "PenaltyCurve.h"

#include "JsonWriter.h"

#include "engine/EcaModel.h"
#include "engine/EngineResult.h"
#include "engine/MissingValue.h"

#include "TCNumber.h"

#include <algorithm>
#include <cmath>

namespace {

// Rounded for reading: neighbours on a fine grid may print alike. Record and WriteJson start from
// the full double instead.
std::string coefficientText(double penalty)
{
    return TCNumber::General(penalty, 6);
}

// Usable model vectors whose verification error is missing for every output, or not there at all.
int notComputed(const EcaModel& model)
{
    const LocalErrorModel& verification = model.verificationErrorModel();
    int count = 0;
    for (int k = 0; k < model.vectorCount(); ++k) {
        if (model.vector(k).isEmpty())
            continue;
        // The error model may hold fewer vectors than the model, down to none. The missing ones
        // count as not computed, and the check keeps the index below within range.
        if (k >= verification.vectorCount()) {
            ++count;
            continue;
        }
        const std::span<const float> errors = verification.vector(k).values();
        // One computed output is enough to keep a vector out of the count. all_of is true for an
        // empty range, so a vector without error values is counted too.
        if (std::all_of(errors.begin(), errors.end(), [](float error) { return isMissing(error); }))
            ++count;
    }
    return count;
}

}  // namespace

std::vector<double> PenaltyCurve::Grid::Coefficients() const
{
    std::vector<double> coefficients;
    for (int i = 0; i <= Steps; ++i) {
        // With Low 1, High 100 and Steps 2 the shares are 0, 0.5 and 1: the logarithmic grid gives
        // 1, 10, 100 and the linear one 1, 50.5, 100. Steps must be at least 1 for this division,
        // and Low above 0 for the logarithm.
        const double share = static_cast<double>(i) / Steps;
        if (i == Steps)
            coefficients.push_back(High);
        else if (Logarithmic)
            coefficients.push_back(std::exp(std::log(Low) + (std::log(High) - std::log(Low)) * share));
        else
            coefficients.push_back(Low + (High - Low) * share);
    }
    // exp(log(Low)) can differ from Low in the last digits, so the first coefficient is set to the
    // exact bound, as the last one is above.
    coefficients.front() = Low;
    return coefficients;
}

void PenaltyCurve::Grid::Record(ModelSettings::Recorded& settings) const
{
    // Seventeen digits bring a double back unchanged, so the grid read by FromRecord yields the
    // same coefficients. The names and the two spacing words must match those compared there.
    settings.emplace_back("low", TCNumber::Format("%.17g", Low));
    settings.emplace_back("high", TCNumber::Format("%.17g", High));
    settings.emplace_back("steps", std::to_string(Steps));
    settings.emplace_back("spacing", Logarithmic ? "log" : "linear");
}

std::optional<PenaltyCurve::Grid> PenaltyCurve::Grid::FromRecord(const ModelSettings::Recorded& settings)
{
    Grid grid;
    int found = 0;
    for (const auto& [name, value] : settings) {
        char* end = nullptr;
        const double number = TCNumber::StrToD(value.c_str(), &end);
        // The whole text must be a number: "5x" stops at the x and is refused. An empty text also
        // ends at the terminator, hence the separate test.
        const bool isNumber = !value.empty() && *end == '\0' && std::isfinite(number);
        if (name == "low" && isNumber) {
            grid.Low = number;
        } else if (name == "high" && isNumber) {
            grid.High = number;
        } else if (name == "steps" && isNumber && number >= 1 && number <= MostSteps && number == std::floor(number)) {
            // The range and whole-number tests above come before this cast, so the value fits an
            // int; 2.5 or 10001 is not taken.
            grid.Steps = static_cast<int>(number);
        } else if (name == "spacing" && (value == "log" || value == "linear")) {
            grid.Logarithmic = value == "log";
        } else {
            continue;
        }
        ++found;
    }
    // Settings of other names are passed over, and so is a grid entry with an unfit value: steps
    // of 2.5 leaves the count at 3 and no grid is returned.
    if (found != 4 || !(grid.Low > 0 && grid.Low < grid.High))
        return std::nullopt;
    return grid;
}

// The model is held by reference and must outlive the curve.
PenaltyCurve::PenaltyCurve(const Grid& grid, const EcaModel& model) : Spacing(grid), Model(model) {}

void PenaltyCurve::Add(double penalty, int result)
{
    Points.push_back({penalty, result, notComputed(Model), ErrorsOutput::RmsErrors(Model)});
}

const PenaltyCurve::Point* PenaltyCurve::Best() const
{
    const Point* best = nullptr;
    for (const Point& point : Points) {
        const double rms = point.Rms.front().Verification;
        // A total of -1 means no error and must not win as the smallest. The strict comparison
        // keeps the first of equals: from 0.3, -1, 0.2, 0.2 the third point is taken. The pointer
        // refers into Points, so a later Add may invalidate it.
        if (rms >= 0 && (!best || rms < best->Rms.front().Verification))
            best = &point;
    }
    return best;
}

void PenaltyCurve::WriteText(std::ostream& out) const
{
    out << "penalty curve, " << ModelSettings::MethodName(Model.penaltyMethod()) << " method: " << Spacing.Steps + 1
        << " coefficients from " << coefficientText(Spacing.Low) << " to " << coefficientText(Spacing.High)
        << (Spacing.Logarithmic ? ", on a logarithmic scale\n" : ", evenly spaced\n");
    std::vector<std::string> headings = {"penalty", "filtration", "verification"};
    // Index 0 is the total, which has its fixed headings already. The names come from the first
    // point, so an empty curve gets no output columns.
    for (std::size_t l = 1; !Points.empty() && l < Points.front().Rms.size(); ++l) {
        headings.push_back("F:" + Points.front().Rms[l].Name);
        headings.push_back("V:" + Points.front().Rms[l].Name);
    }
    headings.push_back("N/A");
    std::vector<std::size_t> widths;
    for (const std::string& heading : headings)
        widths.push_back(std::max<std::size_t>(12, heading.size() + 2));
    const auto line = [&](const std::vector<std::string>& fields) {
        // A field as wide as its column or wider still gets one blank, so that neighbours stay
        // apart. The last field is written without padding.
        for (std::size_t f = 0; f + 1 < fields.size(); ++f)
            out << fields[f] << std::string(fields[f].size() < widths[f] ? widths[f] - fields[f].size() : 1, ' ');
        out << fields.back() << '\n';
    };
    line(headings);
    for (const Point& point : Points) {
        std::vector<std::string> fields = {coefficientText(point.Penalty)};
        for (const ErrorsOutput::OutputRms& rms : point.Rms) {
            fields.push_back(ErrorsOutput::RmsText(rms.Filtration));
            fields.push_back(ErrorsOutput::RmsText(rms.Verification));
        }
        fields.push_back(std::to_string(point.NotComputed));
        line(fields);
    }
    if (const Point* best = Best())
        out << "best penalty coefficient " << coefficientText(best->Penalty) << ", verification RMS "
            << ErrorsOutput::RmsText(best->Rms.front().Verification) << '\n';
    else
        out << "no penalty coefficient of the grid gave a verification error\n";
}

void PenaltyCurve::WriteJson(std::ostream& out) const
{
    JsonWriter json(out);
    json.BeginObject();
    json.String("method", ModelSettings::MethodName(Model.penaltyMethod()));
    json.String("normalization", ModelSettings::NormalizationName(Model.normalizationMethod()));
    json.Double("low", Spacing.Low);
    json.Double("high", Spacing.High);
    json.Integer("steps", Spacing.Steps);
    json.String("spacing", Spacing.Logarithmic ? "log" : "linear");
    if (const Point* best = Best()) {
        json.BeginObject("best", true);
        json.Double("penalty", best->Penalty);
        json.Double("verification_rms", best->Rms.front().Verification);
        json.EndObject();
    } else {
        json.Null("best");
    }
    json.BeginArray("points");
    for (const Point& point : Points) {
        json.BeginObject(nullptr, true);
        json.Double("penalty", point.Penalty);
        json.Integer("result", point.Result);
        json.Integer("not_computed", point.NotComputed);
        json.Double("filtration_rms", point.Rms.front().Filtration);
        json.Double("verification_rms", point.Rms.front().Verification);
        json.BeginArray("outputs");
        for (std::size_t l = 1; l < point.Rms.size(); ++l) {
            json.BeginObject();
            json.String("name", point.Rms[l].Name);
            json.Double("filtration_rms", point.Rms[l].Filtration);
            json.Double("verification_rms", point.Rms[l].Verification);
            json.EndObject();
        }
        json.EndArray();
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
}
