/*
 * Sends predicted cases to a table or a prediction file, as the command line chose; for a table,
 * Open must run before Write.
 */
#include "PredictionOutput.h"

#include "CaseTable.h"
#include "CliFailure.h"
#include "ExitCode.h"

#include "document/ORVNDoc.h"

PredictionOutput::PredictionOutput(const CommandLine& line)
    : FormatGiven(line.Has(FormatOption.Name)),
      PredictionFile(line.Choice(FormatOption.Name, {"table", "prd"}).value_or(0) == 1),
      Out(line.Text("-o"))
{
    // Checked on construction, so the mistake shows before any computation.
    if (PredictionFile && !Out)
        throw CliFailure(ExitCode::Usage, "--format prd writes a prediction file: name it with -o OUT");
}

void PredictionOutput::Open(TUserServices& services)
{
    if (!PredictionFile)
        Table.emplace(Out, services);
}

void PredictionOutput::Write(ORVNDoc& document, bool withLocalErrors)
{
    if (PredictionFile) {
        if (!document.SavePrediction(nullptr, *Out))
            throw CliFailure(ExitCode::File, "");
        return;
    }
    CaseTable::Write(document.GetPredictBase(), withLocalErrors, Table->Stream());
    // Committing last keeps an earlier file until the whole table is written.
    Table->Commit();
}
