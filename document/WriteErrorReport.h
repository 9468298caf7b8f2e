#pragma once

#include <ostream>

class EcaModel;

// The error report of one output variable as tab-separated text for the clipboard: a title line, a
// heading line and one line per model vector that holds any value (empty model vectors are skipped,
// so the index column has gaps), lines ending in CR LF, the whole terminated by one zero byte (the
// clipboard takes the text before it).
//
// `outputIndex` counts the output variables in variable order from 0. Contents: the filtration
// and/or the verification column, in that order. Kinds:
//   1 "(Quasi Correlation Data)": model value, then model value + error ("Filtration", "Verification");
//   2 "(Error Data)": model vector index, then the errors ("Filt. Error", "Ver. Error");
//   3 "(Prediction Data)": index, model value, then model value + error.
// Model values are in the variable's own units, errors as the error models report them, every number
// rounded to a float and written with six significant digits; a missing value or error leaves its
// field empty. Answers false, writing nothing, when the error estimation is off, the output or the
// kind does not exist, or the estimation does not line up with the model.
bool WriteErrorReport(const EcaModel& model, std::ostream& out, int outputIndex, bool verification, bool filtration,
                      int kind);
