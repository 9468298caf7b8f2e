#include "PredictionFile.h"

#include "CsvReader.h"
#include "CsvWriter.h"
#include "FileContents.h"

#include "engine/NNPredictBase.h"

#include "TAtomicFile.h"

bool PredictionFile::Write(const NNPredictBase& set, const std::string& path, int& error)
{
    TAtomicFile file(path, false);
    if (file.IsOpen())
        CsvWriter(file.Stream()).writePredictionSet(set);
    const bool written = file.Commit();
    error = file.SystemError();
    return written;
}

bool PredictionFile::Read(NNPredictBase& set, const std::string& path, std::string* failure)
{
    set.clearAll();
    const std::optional<std::string> text = FileContents::Load(path);
    if (!text)
        return false;
    CsvReader reader(*text);
    if (reader.readPredictionSet(set))
        return true;
    if (failure)
        *failure = reader.failure();
    return false;
}
