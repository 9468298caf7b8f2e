#pragma once

#include <string>

class NNPredictBase;

// A prediction file (*.PRD): the prediction set alone, in the same text as the prediction part of
// a CSV file ("count,nVar", then one line per prediction vector), so that the same cases can be
// predicted again with another model. Local errors are not stored.
class PredictionFile {
public:
    // The kind offered by file dialogs.
    static constexpr const char* Description = "Prediction files";
    static constexpr const char* Filter = "*.PRD";
    static constexpr const char* DefaultExt = "PRD";

    // Replaces the file at `path` all at once (an empty set too: the single line "0,nVar").
    // False, with any previous file unchanged, when the file could not be written; `error` is then
    // the system's error number (0 when the system reported none).
    static bool Write(const NNPredictBase& set, const std::string& path, int& error);
    // Reads the file into `set` (emptied first), whose model gives the number of variables the file
    // must have. False when the file cannot be read or is not a prediction file of that model; then
    // `failure`, when given, says where and what is wrong, if the text was read.
    static bool Read(NNPredictBase& set, const std::string& path, std::string* failure = nullptr);
};
