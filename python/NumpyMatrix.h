#pragma once

#include <pybind11/numpy.h>

#include <string>
#include <vector>

// A two-dimensional numeric array from Python, converted once into the floats the engine computes
// with, row after row: float32 and float64 arrays are read in place in any order and with any
// strides, other numbers (integers, booleans, other float sizes, number objects) through one
// conversion to float64 (so are floats in the other byte order). NaN becomes MISSING_VALUE. Anything the engine cannot hold raises
// ValueError naming the argument and the place: another number of dimensions, no rows or no
// columns, values that are not numbers, infinities, finite numbers beyond the float range, and the
// one tiny number that is the marker of a missing value.
class NumpyMatrix {
public:
    // `name` names the argument in messages ("X", "data").
    NumpyMatrix(pybind11::handle object, const std::string& name);

    int Rows() const { return RowCount; }
    int Columns() const { return ColumnCount; }
    const std::vector<float>& Values() const { return Data; }

    // Floats row after row (MISSING_VALUE: NaN) as a float64 array of `rows` x `columns`.
    static pybind11::array_t<double> ToArray(const std::vector<float>& values, int rows, int columns);

private:
    template <class T>
    void Read(const pybind11::array& array);
    float Convert(double value, long long row, long long column) const;

    std::string Name;
    int RowCount = 0;
    int ColumnCount = 0;
    std::vector<float> Data;
};
