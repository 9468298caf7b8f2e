#pragma once
// The result of a two-parametric analysis: the outputs of the model predicted over a regular grid
// of two inputs, the other inputs held fixed, and the tables that go to the clipboard or a file.
//
// Tables, one block per output, blocks separated by an empty line:
//   Results for output variable <output>
//   Input variable <input 1> (columns) in range from <from> to <to> in <k> intervals
//   Input variable <input 2> (rows) in range from <from> to <to> in <k> intervals
//   Other input valiables were set to: <name>=<value>, <name>=<value>,
//   <empty> <input 1 values>
//   <input 2 value> <predicted values of that row>      (one line per value of input 2)
// Numbers in the general notation with six significant digits; a missing value or prediction is
// an empty field. The clipboard text separates fields by TAB, the CSV text by commas (quoting the
// fields that need it); both end their lines with CR LF.

#include <ostream>
#include <string>
#include <vector>

struct TwoParamSurface {
  struct Axis {
    std::string Name{};
    double From = 0;
    double To = 0;
    int Intervals = 0;
    std::vector<float> Values{};  // Intervals + 1 values, as the grid vectors hold them
  };
  struct Table {
    std::string Output{};
    // One value per grid point, row after row (input 2 changes slowest); MISSING_VALUE where the
    // prediction was not computed.
    std::vector<float> Values{};
  };
  struct Setting {
    std::string Name{};
    float Value = 0;
  };
  struct Point {
    float X = 0;
    float Y = 0;
  };

  Axis Columns{};                 // input 1
  Axis Rows{};                    // input 2
  std::vector<Setting> Others{};  // the other inputs in variable order, as the grid vectors hold them
  std::vector<Table> Tables{};    // the chosen outputs in variable order
  std::vector<Point> ModelPoints{};  // the model vectors over the two inputs, in the user's units

  // The predicted value of `table` at the grid point (row, column).
  float At(const Table& table, int row, int column) const {
    return table.Values[static_cast<std::size_t>(row) * Columns.Values.size() + static_cast<std::size_t>(column)];
  }

  // The fields of every line, as described above.
  std::vector<std::vector<std::string>> Lines() const;
  std::string ClipboardText() const;
  void WriteCsv(std::ostream& out) const;
};
