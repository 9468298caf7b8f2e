/*
 * Turns a Python object into a flat float vector and back. The constructor settles the shape, then
 * picks by dtype how Read takes the elements: as float, as double, or as double from a converted
 * copy. Read passes each element with its position to Convert, which stores a float or throws.
 * RowCount and ColumnCount must be set before Read, which sizes Data by them.
 */
#include "NumpyMatrix.h"

#include "engine/MissingValue.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

namespace py = pybind11;

NumpyMatrix::NumpyMatrix(py::handle object, const std::string& name) : Name(name)
{
    // ensure returns an empty handle on failure and clears the Python error, so the test below has
    // to report it.
    py::array array = py::array::ensure(object);
    if (!array)
        throw py::value_error(Name + " must be a two-dimensional array of numbers");
    if (array.ndim() != 2)
        throw py::value_error(Name + " must be a two-dimensional array (rows of values), not " +
                              std::to_string(array.ndim()) + "-dimensional");
    if (array.shape(0) == 0 || array.shape(1) == 0)
        throw py::value_error(Name + " is empty: " + std::to_string(array.shape(0)) + " rows of " +
                              std::to_string(array.shape(1)) + " columns");
    // Both counts are bounded first, so their product cannot overflow 64 bits. 50000 x 50000
    // passes the first two tests but makes 2500000000 elements, more than an int counts, and is
    // refused.
    if (array.shape(0) > INT_MAX || array.shape(1) > INT_MAX ||
        array.shape(0) * array.shape(1) > static_cast<py::ssize_t>(INT_MAX))
        throw py::value_error(Name + " is too large");
    RowCount = static_cast<int>(array.shape(0));
    ColumnCount = static_cast<int>(array.shape(1));

    const char kind = array.dtype().kind();
    // Floats in the machine's byte order are read in place; others (big-endian) converted first.
    const bool native = array.dtype().attr("isnative").cast<bool>();
    if (native && kind == 'f' && array.itemsize() == 4) {
        Read<float>(array);
        return;
    }
    if (native && kind == 'f' && array.itemsize() == 8) {
        Read<double>(array);
        return;
    }
    if (kind != 'f' && kind != 'i' && kind != 'u' && kind != 'b' && kind != 'O')
        throw py::value_error(Name + " must hold numbers, not values of type " + std::string(py::str(array.dtype())));
    py::array converted;
    try {
        converted = array.attr("astype")("float64");
    } catch (const py::error_already_set&) {
        throw py::value_error(Name + " holds values that are not numbers");
    }
    Read<double>(converted);
}

template <class T>
void NumpyMatrix::Read(const py::array& array)
{
    // Strides are in bytes and may be negative, as in a reversed view, hence the char pointer.
    const auto* base = static_cast<const char*>(array.data());
    const py::ssize_t rowStride = array.strides(0);
    const py::ssize_t columnStride = array.strides(1);
    Data.resize(static_cast<std::size_t>(RowCount) * static_cast<std::size_t>(ColumnCount));
    float* to = Data.data();
    for (py::ssize_t r = 0; r < RowCount; ++r) {
        const char* row = base + r * rowStride;
        for (py::ssize_t c = 0; c < ColumnCount; ++c) {
            T value;
            // Copied bytewise because a numpy element need not be aligned for T.
            std::memcpy(&value, row + c * columnStride, sizeof value);
            *to++ = Convert(static_cast<double>(value), r, c);
        }
    }
}

float NumpyMatrix::Convert(double value, long long row, long long column) const
{
    if (std::isnan(value))
        return MISSING_VALUE;
    // Tested after narrowing: 1e39 is finite as a double but infinite as a float, and a double may
    // round onto the marker.
    const float stored = static_cast<float>(value);
    if (!std::isinf(stored) && !isMissing(stored))
        return stored;
    const std::string place = " at row " + std::to_string(row) + ", column " + std::to_string(column);
    if (std::isinf(value))
        throw py::value_error(Name + " holds an infinite value" + place);
    if (std::isinf(stored))
        throw py::value_error(Name + " holds " + std::to_string(value) + place + ", beyond the float range");
    throw py::value_error(Name + " holds the reserved marker of a missing value" + place + "; use NaN");
}

py::array_t<double> NumpyMatrix::ToArray(const std::vector<float>& values, int rows, int columns)
{
    py::array_t<double> array({static_cast<py::ssize_t>(rows), static_cast<py::ssize_t>(columns)});
    // The loop follows values, not the shape, so values must hold exactly rows x columns floats.
    double* to = array.mutable_data();
    for (const float value : values)
        *to++ = isMissing(value) ? std::numeric_limits<double>::quiet_NaN() : value;
    return array;
}
