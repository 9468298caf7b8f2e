#include "ModelSettings.h"

#include "engine/EcaModel.h"

namespace {

// The range of the penalty coefficient field of the program's penalty settings.
constexpr double SmallestPenalty = 0.00001;
constexpr double LargestPenalty = 10000;

}  // namespace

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
