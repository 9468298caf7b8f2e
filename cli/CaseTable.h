#pragma once

#include "document/PlainTableOptions.h"

#include <ostream>
#include <string>
#include <string_view>

class NNPredictBase;

// The cases of `orvex-cli predict` as a plain table, the form spreadsheets and scripts write: a first
// line of variable names, then one case per line, read by the same reader as a plain-table model
// (delimiter comma, semicolon or tab, decimal comma, quotes, missing-value spellings).
class CaseTable {
public:
    // Is `text` a prediction file, whose first line holds two whole numbers ("count,nVar"), rather
    // than a table, whose first line holds names?
    static bool IsPredictionFile(std::string_view text);

    // Reads the table in `text` into `set` (emptied first, rows sized to its model): each column goes
    // to the model's variable of that name, whatever the order; variables without a column stay
    // missing. Of `form` only the delimiter and the decimal mark are used (detected when not given);
    // the first line always holds names. A name that no variable of the model has (or more than one
    // has), a name given twice, a column without a name, a line with another number of fields than
    // the first, a field that is not a number (text included: the model's categories are numbers) or
    // a damaged table ends the command with ExitCode::File and a message that names `source` and the
    // place.
    static void Read(std::string_view text, const std::string& source, const PlainTableOptions& form,
                     NNPredictBase& set);

    // Writes `set` as a table: the names of the model's variables, with `withLocalErrors` followed by
    // "FE:name" and "VE:name" for every output (the estimates from the filtration and from the
    // verification errors), then one line per prediction vector (TableExport::Predictions): values as
    // the shortest text that reads back as the same float, missing values as empty fields.
    static void Write(const NNPredictBase& set, bool withLocalErrors, std::ostream& out);
};
