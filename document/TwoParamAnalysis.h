#pragma once

#include "TwoParamAnalysisRecord.h"
#include "TwoParamSurface.h"

#include "engine/NNPredictBase.h"

#include <memory>

class ORVNDoc;
class TView;

// The two-parametric analysis without its dialog: the grid of prediction vectors over two inputs
// (the other inputs as the first prediction vector holds them), its description and the predicted
// tables. Plain functions that ask nothing, for the dialog, the tests and the command-line tool.
// The record must name existing inputs and outputs (positions among them, 0-based).
class TwoParamAnalysis {
public:
    // Grid vectors row after row, input 2 changing slowest, input 1 fastest. Throws std::bad_alloc
    // when the memory is not there.
    static std::unique_ptr<NNPredictBase> MakeGrid(EcaModel& model, const NNPredictBase& predictionSet,
                                                   const TwoParamAnalysisRecord& record);
    // Axes, other inputs and model points of a grid as MakeGrid made it (before its prediction).
    static TwoParamSurface Describe(const EcaModel& model, const NNPredictBase& grid,
                                    const TwoParamAnalysisRecord& record);
    // The predicted tables of the chosen outputs from a predicted grid.
    static void ReadTables(const EcaModel& model, const NNPredictBase& grid, const TwoParamAnalysisRecord& record,
                           TwoParamSurface& surface);
    // All of it through the document's prediction (which shows progress and may be stopped, and
    // tells the user why it refused or failed). Answers the prediction's result; `surface` holds
    // the analysis only after EngineResult::Success or NotAvailable. Throws std::bad_alloc.
    static int Compute(ORVNDoc& document, const TView* view, const TwoParamAnalysisRecord& record,
                       TwoParamSurface& surface);
};
