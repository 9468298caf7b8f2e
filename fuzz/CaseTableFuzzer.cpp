// orvex-cli's reader of the cases to predict, as `orvex-cli predict` reads them: a prediction file
// when the first line holds two whole numbers, otherwise a table whose first line names the
// model's variables. A table that is read, written as a table and read again gives the same cases.
#include "FuzzCheck.h"

#include "CaseTable.h"
#include "CliFailure.h"

#include "document/CsvReader.h"

#include "engine/EcaModel.h"
#include "engine/MissingValue.h"
#include "engine/NNPredictBase.h"

#include <cfloat>
#include <cmath>
#include <sstream>
#include <string>
#include <string_view>

namespace {

// The variables of the example models, so that the tables of the corpus name real columns.
EcaModel& CaseModel()
{
    static EcaModel model;
    if (model.variableCount() == 0)
        for (const char* name : {"material", "dT", "dL", "A", "B", "A xor B"})
            model.appendVariable(new Parameter(name, Parameter::Input, 0, 0));
    return model;
}

bool SameValue(float a, float b)
{
    if (isMissing(a) || isMissing(b))
        return isMissing(a) && isMissing(b);
    return std::fabs(a - b) <= 1e-5f * std::fmax(std::fabs(a), std::fabs(b)) + FLT_TRUE_MIN;
}

bool ReadTable(std::string_view text, NNPredictBase& set)
{
    try {
        CaseTable::Read(text, "cases.csv", {}, set);
        return true;
    } catch (const CliFailure&) {
        return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    NNPredictBase set(&CaseModel());
    if (CaseTable::IsPredictionFile(text)) {
        CsvReader(text).readPredictionSet(set);
        return 0;
    }
    if (!ReadTable(text, set))
        return 0;
    for (const PredictVector* row : set.vectors())
        FUZZ_CHECK(row->length() == CaseModel().variableCount());

    std::ostringstream written;
    CaseTable::Write(set, false, written);
    NNPredictBase again(&CaseModel());
    FUZZ_CHECK(ReadTable(written.str(), again));
    FUZZ_CHECK(again.rowCount() == set.rowCount());
    for (int r = 0; r < set.rowCount(); ++r)
        for (int v = 0; v < CaseModel().variableCount(); ++v)
            FUZZ_CHECK(SameValue(set.row(r)[v], again.row(r)[v]));
    return 0;
}
