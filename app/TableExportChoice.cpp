/*
 * Writes one table of a document to a delimited text file. Run refuses a missing error
 * distribution, asks for the path and turns the chosen file kind into a delimiter; Write sends the
 * table through a TableWriter and answers from the state of the stream.
 */
#include "TableExportChoice.h"

#include <fstream>

#include "TUserServices.h"
#include "document/ORVNDoc.h"
#include "document/TableExport.h"
#include "document/TableWriter.h"

bool TableExportChoice::Write(const ORVNDoc& document, Table table, const std::string& path, char delimiter) {
  // Tested before the file is opened, because opening truncates: a refusal here leaves an existing
  // file as it was.
  if (table == ErrorDistribution && !document.IsErrorEstimationOn())
    return false;
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file)
    return false;
  TableWriter writer(file, delimiter);
  switch (table) {
  case ModelVectors: TableExport::ModelVectors(document.GetModel(), writer); break;
  case Predictions:
    TableExport::Predictions(document.GetPredictBase(), document.IsErrorEstimationOn(), writer);
    break;
  case ErrorDistribution:
    if (!TableExport::ErrorDistribution(document.GetModel(), writer))
      return false;
    break;
  }
  // Closing flushes what is still buffered, so an error that shows only then, such as a full disk,
  // reaches the result below.
  file.close();
  return static_cast<bool>(file);
}

bool TableExportChoice::Run(QWidget*, TUserServices& services, const ORVNDoc& document, Table table) {
  if (table == ErrorDistribution && !document.IsErrorEstimationOn()) {
    services.MessageBox({.Text = "There is no error distribution to export.\nCalculate it first (F5).",
                         .Caption = "WARNING",
                         .Icon = TMsgIcon::Warning});
    return false;
  }
  const auto choice = services.ChooseFile({.Mode = TFileDialogMode::Save,
                                           .Kinds = {{"Comma delimited table", "*.csv", "csv"},
                                                     {"Semicolon delimited table", "*.csv", "csv"},
                                                     {"Tab delimited table", "*.tsv;*.txt", "tsv"}},
                                           .PromptOverwrite = true});
  if (!choice || choice->Path.empty())
    return false;
  const char delimiters[] = {',', ';', '\t'};
  // The index of the kind picks the delimiter, so both lists keep one order: 2 gives a tab, and an
  // index out of range, such as -1, the comma.
  if (Write(document, table, choice->Path, delimiters[choice->Kind >= 0 && choice->Kind < 3 ? choice->Kind : 0]))
    return true;
  services.MessageBox({.Text = "The file could not be written:\n" + choice->Path,
                       .Caption = "ERROR",
                       .Icon = TMsgIcon::Stop});
  return false;
}
