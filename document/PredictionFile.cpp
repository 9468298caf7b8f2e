/*
 * Saves a prediction set as CSV text through a TAtomicFile and loads it through a RegularFile.
 */
#include "PredictionFile.h"

#include "CsvReader.h"
#include "CsvWriter.h"
#include "RegularFile.h"

#include "engine/NNPredictBase.h"

#include "TAtomicFile.h"

bool PredictionFile::Write(const NNPredictBase& set, const std::string& path, int& error)
{
    TAtomicFile file(path, false);
    if (file.IsOpen())
        CsvWriter(file.Stream()).writePredictionSet(set);
    // Also reached when the open failed; this result alone decides success.
    const bool written = file.Commit();
    error = file.SystemError();
    return written;
}

bool PredictionFile::Read(NNPredictBase& set, const std::string& path, std::string* failure)
{
    set.clearAll();
    const std::optional<RegularFile> file = RegularFile::Open(path);
    // `failure` stays untouched here; errno holds the reason.
    if (!file)
        return false;
    // `file` closes the descriptor when destroyed, so it must outlive the reader.
    CsvReader reader{BlockInput(file->Descriptor())};
    if (reader.readPredictionSet(set))
        return true;
    if (failure)
        *failure = reader.failure();
    return false;
}
