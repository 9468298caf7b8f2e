#include "PredictionFile.h"

#include "CsvReader.h"
#include "CsvWriter.h"
#include "FileContents.h"

#include "engine/NNPredictBase.h"

#include "TAtomicFile.h"

bool PredictionFile::Write(const NNPredictBase& set, const std::string& path)
{
    TAtomicFile file(path, false);
    if (!file.IsOpen())
        return false;
    CsvWriter(file.Stream()).writePredictionSet(set);
    return file.Commit();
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
