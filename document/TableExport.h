#pragma once

class EcaModel;
class NNPredictBase;
class TableWriter;

// The tables of the three spreadsheet views as plain tables (File, Export table... and orvex-cli
// predict --format table): a header line of names, then one line per row, values in the user's units.
class TableExport {
public:
    // The model vectors view: one column per variable.
    static void ModelVectors(const EcaModel& model, TableWriter& out);
    // The prediction view: one column per variable, then, with local errors, FE:name and VE:name for
    // every output (the estimates from the filtration and from the verification errors).
    static void Predictions(const NNPredictBase& set, bool withLocalErrors, TableWriter& out);
    // The error distribution view: one column per variable with the model values, then for every output
    // F:name and V:name (the filtration and verification predictions, model value plus error) and
    // FE:name and VE:name (the errors). False, with nothing written, without an error estimation.
    static bool ErrorDistribution(const EcaModel& model, TableWriter& out);
};
