/*
 * Translates model settings between the words of the command line, the integer codes of the model
 * and the name and value pairs recorded in part files. An empty optional means that nothing is
 * overridden. Record and FromRecord share the name functions, so their words agree by themselves;
 * the word lists in FromCommandLine are separate and must be kept in step by hand.
 */
#include "ModelSettings.h"

#include "engine/EcaModel.h"

#include "TCNumber.h"

namespace {

// The range of the penalty coefficient field of the program's penalty settings.
constexpr double SmallestPenalty = 0.00001;
constexpr double LargestPenalty = 10000;

}  // namespace

// Choice gives the position of the word in its list, so the order of each list and the comparisons
// after it belong together: "dynamic" is 1 and becomes EcaModel::Dynamic.
ModelSettings ModelSettings::FromCommandLine(const CommandLine& line)
{
    ModelSettings settings;
    if (const std::optional<int> choice = line.Choice(NormalizationOption.Name, {"statistical", "regular"}))
        settings.Normalization = *choice == 0 ? Model::Statistical : Model::Regular;
    if (const std::optional<int> choice = line.Choice(MethodOption.Name, {"static", "dynamic", "nearest"}))
        settings.Method = *choice == 0 ? EcaModel::Static : *choice == 1 ? EcaModel::Dynamic : EcaModel::NearestNeighbour;
    settings.Penalty = line.Real(PenaltyOption.Name, SmallestPenalty, LargestPenalty);
    return settings;
}

const char* ModelSettings::NormalizationName(int method)
{
    // Any code but Regular normalizes statistically.
    return method == Model::Regular ? "regular" : "statistical";
}

const char* ModelSettings::MethodName(int method)
{
    // Any code but these two computes as static.
    switch (method) {
    case EcaModel::Dynamic:
        return "dynamic";
    case EcaModel::NearestNeighbour:
        return "nearest";
    default:
        return "static";
    }
}

const char* ModelSettings::SignModeName(int mode)
{
    return mode == EcaModel::Unsigned ? "unsigned" : "signed";
}

ModelSettings::Recorded ModelSettings::Record(const EcaModel& model)
{
    return {{"normalization", NormalizationName(model.normalizationMethod())},
            {"method", MethodName(model.penaltyMethod())},
            {"penalty", TCNumber::Format("%.17g", model.penaltyCoefficient())}};
}

// Names it does not know are passed over, as the same record also carries entries such as
// "local-errors" that others read. A normalization with an unknown word stays unset and is refused
// at the end.
std::optional<ModelSettings> ModelSettings::FromRecord(const Recorded& recorded)
{
    ModelSettings settings;
    for (const auto& [name, value] : recorded) {
        if (name == "normalization" && (value == "regular" || value == "statistical")) {
            settings.Normalization = value == "regular" ? Model::Regular : Model::Statistical;
        } else if (name == "method") {
            for (const int method : {EcaModel::Static, EcaModel::Dynamic, EcaModel::NearestNeighbour})
                if (value == MethodName(method))
                    settings.Method = method;
            if (!settings.Method)
                return std::nullopt;
        } else if (name == "penalty") {
            char* end = nullptr;
            // `end` stops at the first character that is not part of the number, so "0.5x" is
            // refused. An empty value needs its own test, since `end` then stands on the
            // terminator.
            settings.Penalty = TCNumber::StrToD(value.c_str(), &end);
            if (value.empty() || *end != '\0')
                return std::nullopt;
        }
    }
    if (!settings.Normalization || !settings.Method)
        return std::nullopt;
    return settings;
}
