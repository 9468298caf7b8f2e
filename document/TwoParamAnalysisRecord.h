#pragma once

#include <vector>

// A two-parametric analysis as its dialog asks for it: the two inputs (positions among the input variables, 0-based), the range
// and the number of intervals of each, and the chosen outputs (positions among the output
// variables, 0-based, ascending; the first output when none is chosen).
struct TwoParamAnalysisRecord {
  int Input1 = 0;
  double From1 = 0;
  double To1 = 0;
  int Intervals1 = 10;
  int Input2 = 1;
  double From2 = 0;
  double To2 = 0;
  int Intervals2 = 10;
  std::vector<int> Outputs{};
};
