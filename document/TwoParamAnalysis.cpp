/*
 * Builds a grid of prediction vectors over two inputs, describes it, has the document predict it
 * and copies the predicted outputs into the surface. Input 2 is the outer loop, so grid point (i,
 * j) is row i * (Intervals1 + 1) + j, a layout that MakeGrid, Describe and the table values share.
 * The record counts positions among the inputs or outputs, and indexList() turns them into
 * variable positions. Both interval counts must be at least 1, because the step is divided by
 * them.
 */
#include "TwoParamAnalysis.h"

#include "ORVNDoc.h"

#include "engine/EngineResult.h"
#include "engine/MissingValue.h"

#include <algorithm>
#include <cfloat>

namespace {

// A grid value is stored as a float: a bound beyond the float range is held at the largest float.
double FloatRange(double value) { return std::clamp(value, double(-FLT_MAX), double(FLT_MAX)); }

}  // namespace

std::unique_ptr<NNPredictBase> TwoParamAnalysis::MakeGrid(EcaModel& model, const NNPredictBase& own,
                                                          const TwoParamAnalysisRecord& record) {
  const std::vector<int> inputs = model.indexList(Parameter::Input);
  // Without a first prediction vector the other inputs have no values to take: they stay missing.
  PredictVector start = own.rowCount() > 0 ? own.row(0) : PredictVector(model.variableCount());
  // The copied vector may have another length than the model has variables; after this every
  // variable position can be written.
  start.resize(model.variableCount());
  const int column1 = inputs[static_cast<std::size_t>(record.Input1)];
  const int column2 = inputs[static_cast<std::size_t>(record.Input2)];
  const auto gridValue = [](double from, double to, int step, int intervals) {
    // From 0 to 1 in 10 intervals, step 3 gives 0 + 3 * 1 / 10 = 0.3. The value is computed in
    // double and clamped before the cast, because converting a double beyond the float range is
    // undefined.
    const double value = from + step * (to - from) / intervals;
    return static_cast<float>(FloatRange(value));
  };

  auto grid = std::make_unique<NNPredictBase>(&model);
  // The growth step is the final number of rows: 10 and 10 intervals give 11 * 11 = 121.
  grid->vectors().setGrowthStep((record.Intervals1 + 1) * (record.Intervals2 + 1));
  for (int i = 0; i <= record.Intervals2; ++i) {
    const float y = gridValue(record.From2, record.To2, i, record.Intervals2);
    for (int j = 0; j <= record.Intervals1; ++j) {
      // Each point starts as a copy of the same vector, so the other inputs hold one value over
      // the whole grid.
      auto vector = std::make_unique<PredictVector>(start);
      (*vector)[column1] = gridValue(record.From1, record.To1, j, record.Intervals1);
      (*vector)[column2] = y;
      grid->appendRow(std::move(vector));
    }
  }
  return grid;
}

TwoParamSurface TwoParamAnalysis::Describe(const EcaModel& model, const NNPredictBase& grid,
                                           const TwoParamAnalysisRecord& record) {
  const std::vector<int> inputs = model.indexList(Parameter::Input);
  const int column1 = inputs[static_cast<std::size_t>(record.Input1)];
  const int column2 = inputs[static_cast<std::size_t>(record.Input2)];
  const int columns = record.Intervals1 + 1;

  TwoParamSurface surface;
  surface.Columns = {model.variable(column1).name, record.From1, record.To1, record.Intervals1, {}};
  surface.Rows = {model.variable(column2).name, record.From2, record.To2, record.Intervals2, {}};
  // The first Intervals1 + 1 rows run through all values of input 1. Those of input 2 are read
  // from the first row of each block: with 10 intervals for input 1, rows 0, 11, 22 and so on.
  for (int j = 0; j < columns; ++j)
    surface.Columns.Values.push_back(grid.row(j)[column1]);
  for (int i = 0; i <= record.Intervals2; ++i)
    surface.Rows.Values.push_back(grid.row(i * columns)[column2]);
  for (int input : inputs)
    if (input != column1 && input != column2)
      surface.Others.push_back({model.variable(input).name, grid.row(0)[input]});
  // A model vector that misses either coordinate cannot be placed on the plane and is left out.
  for (int row = 1; row <= model.vectorCount(); ++row) {
    const float x = model.getValue(row, column1 + 1);
    const float y = model.getValue(row, column2 + 1);
    if (!isMissing(x) && !isMissing(y))
      surface.ModelPoints.push_back({x, y});
  }
  return surface;
}

void TwoParamAnalysis::ReadTables(const EcaModel& model, const NNPredictBase& grid, const TwoParamAnalysisRecord& record,
                                  TwoParamSurface& surface) {
  const std::vector<int> outputs = model.indexList(Parameter::Output);
  for (int output : record.Outputs) {
    const int column = outputs[static_cast<std::size_t>(output)];
    TwoParamSurface::Table table{model.variable(column).name, {}};
    table.Values.reserve(static_cast<std::size_t>(grid.rowCount()));
    // The grid order is kept, since TwoParamSurface::At() computes its index from it.
    for (const PredictVector* vector : grid.vectors())
      table.Values.push_back((*vector)[column]);
    surface.Tables.push_back(std::move(table));
  }
}

int TwoParamAnalysis::Compute(ORVNDoc& document, const TView* view, const TwoParamAnalysisRecord& record,
                              TwoParamSurface& surface) {
  EcaModel& model = document.GetModel();
  std::unique_ptr<NNPredictBase> grid = MakeGrid(model, document.GetPredictBase(), record);
  // The inputs as the grid holds them, before the prediction normalizes and restores them.
  surface = Describe(model, *grid, record);
  const int result = document.Predict(view, grid.get());
  // After another result the surface already holds the new axes but no tables, so callers must
  // check the result before they use it.
  if (result == EngineResult::Success || result == EngineResult::NotAvailable)
    ReadTables(model, *grid, record, surface);
  return result;
}
