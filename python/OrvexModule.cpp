// The compiled core of the Python package orvex: the program's document and engine over numpy
// arrays. The package's Python layer (orvex/__init__.py) gives it its public form: names, column
// choices, pandas, warnings.
#include "ModelDocument.h"
#include "NumpyMatrix.h"

#include "document/ORVNDoc.h"
#include "engine/EcaModel.h"
#include "engine/Parameter.h"

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <climits>

namespace py = pybind11;

namespace {

// Passes 0 through unchanged, as the document itself takes it for every core; other values outside
// 1 to 1024 become a ValueError before any work starts.
int threadCount(int threads)
{
    if (threads < 0 || threads > 1024)
        throw py::value_error("threads must be a whole number from 1 to 1024, or None for every core");
    return threads;
}

py::array_t<double> matrix(const std::vector<float>& values, int rows, std::size_t columns)
{
    return NumpyMatrix::ToArray(values, rows, static_cast<int>(columns));
}

}  // namespace

// Commands that take plain C++ arguments release the interpreter's lock through call_guard, which
// covers only the call: pybind11 converts arguments and results with the lock held. Commands that
// read or build Python objects themselves are lambdas that release it in an inner scope. The plain
// getters and the property setters keep it throughout.
PYBIND11_MODULE(_orvex, m)
{
    m.doc() = "The compiled core of orvex; use the package orvex.";
    m.attr("__version__") = ORVEX_PYTHON_VERSION;
    // The program's own messages; bad data is what they mostly answer, so they are ValueErrors too.
    py::register_exception<ModelDocument::Failure>(m, "Error", PyExc_ValueError);
    // The engine's own constants, exported so that Python code passes and compares the same
    // numbers without repeating them.
    m.attr("STATIC") = EcaModel::Static;
    m.attr("DYNAMIC") = EcaModel::Dynamic;
    m.attr("NEAREST") = EcaModel::NearestNeighbour;
    m.attr("REGULAR") = Model::Regular;
    m.attr("STATISTICAL") = Model::Statistical;
    m.attr("SIGNED") = EcaModel::Signed;
    m.attr("UNSIGNED") = EcaModel::Unsigned;
    m.attr("INPUT") = Parameter::Input;
    m.attr("OUTPUT") = Parameter::Output;
    m.attr("EXCLUDED") = Parameter::Excluded;

    m.def("holds_plain_table", &ORVNDoc::HoldsPlainTable, py::arg("path"));

    py::class_<ModelDocument>(m, "Document")
        .def(py::init<>())
        .def("open", &ModelDocument::Open, py::arg("path"), py::call_guard<py::gil_scoped_release>())
        .def(
            "import_table",
            [](ModelDocument& self, const std::string& path, std::vector<std::string> inputs,
               std::vector<std::string> outputs, std::vector<std::string> discrete, std::vector<std::string> exclude) {
                PlainTableOptions options;
                options.Inputs = std::move(inputs);
                options.Outputs = std::move(outputs);
                options.Discrete = std::move(discrete);
                options.Excluded = std::move(exclude);
                // From here on only C++ strings and vectors are used, so the lock can go. If
                // ImportTable throws, unwinding takes the lock back before pybind11 turns the
                // exception into a Python one.
                py::gil_scoped_release unlocked;
                self.ImportTable(path, options);
            },
            py::arg("path"), py::arg("inputs"), py::arg("outputs"), py::arg("discrete"), py::arg("exclude"))
        .def(
            "define",
            [](ModelDocument& self, const std::vector<std::string>& names, const std::vector<int>& statuses,
               const std::vector<int>& discrete, py::handle data) {
                // Reads the Python array, so it must come before the lock is released. It holds
                // its own copy of the numbers, which later changes to the array cannot reach.
                const NumpyMatrix values(data, "data");
                // Define gets one flat vector and a row count but no column count, so the names
                // must match the columns: 12 values in 4 rows need exactly 3 names, 3 statuses and
                // 3 discrete flags.
                if (static_cast<std::size_t>(values.Columns()) != names.size() || statuses.size() != names.size() ||
                    discrete.size() != names.size())
                    throw py::value_error("data has " + std::to_string(values.Columns()) + " columns for " +
                                          std::to_string(names.size()) + " variables");
                py::gil_scoped_release unlocked;
                self.Define(names, statuses, discrete, values.Values(), values.Rows());
            },
            py::arg("names"), py::arg("statuses"), py::arg("discrete"), py::arg("data"))
        .def_property_readonly("variable_count", &ModelDocument::VariableCount)
        .def_property_readonly("vector_count", &ModelDocument::VectorCount)
        .def("name", &ModelDocument::Name)
        .def("status", &ModelDocument::Status)
        .def("discrete", &ModelDocument::Discrete)
        .def_property_readonly("inputs", &ModelDocument::Inputs)
        .def_property_readonly("outputs", &ModelDocument::Outputs)
        .def_property_readonly("values",
                               [](const ModelDocument& self) {
                                   // The counts give the flat vector its shape: 5 vectors of 3
                                   // variables are 15 floats and become a 5 x 3 array, with NaN
                                   // for missing values.
                                   return NumpyMatrix::ToArray(self.Values(), self.VectorCount(), self.VariableCount());
                               })
        .def_property_readonly("offsets",
                               [](const ModelDocument& self) {
                                   // ToArray makes only two-dimensional arrays, so Python gets a
                                   // single row with one column per variable, not a flat array.
                                   return NumpyMatrix::ToArray(self.Offsets(), 1, self.VariableCount());
                               })
        .def_property_readonly("scales",
                               [](const ModelDocument& self) {
                                   // Shaped like the offsets, so the two can be used column by
                                   // column: with offset 10 and scale 4, the value 12 normalizes
                                   // to (12 - 10) / 4 = 0.5.
                                   return NumpyMatrix::ToArray(self.Scales(), 1, self.VariableCount());
                               })
        .def_property_readonly("normalized", &ModelDocument::IsNormalized)
        .def("normalize", &ModelDocument::Normalize, py::call_guard<py::gil_scoped_release>())
        .def_property("penalty", &ModelDocument::Penalty, &ModelDocument::SetPenalty)
        .def_property("method", &ModelDocument::Method, &ModelDocument::SetMethod)
        .def_property("normalization", &ModelDocument::Normalization, &ModelDocument::SetNormalization)
        .def(
            "predict",
            [](ModelDocument& self, py::handle x, int localErrors, int threads) {
                threads = threadCount(threads);
                const NumpyMatrix cases(x, "X");
                // X holds the input variables only. A model with 3 inputs and 2 outputs takes 100
                // x 3 cases and gives 100 x 2 predictions.
                const std::size_t inputs = self.Inputs().size();
                const std::size_t outputs = self.Outputs().size();
                // Predict sees only a flat vector and a row count, so a wrong number of columns
                // has to be caught here, where the shape is still known.
                if (static_cast<std::size_t>(cases.Columns()) != inputs)
                    throw py::value_error("X has " + std::to_string(cases.Columns()) + " columns, but the model has " +
                                          std::to_string(inputs) + " inputs");
                // Declared outside the inner block so that the result outlives it: the arrays
                // below are Python objects and may be created only once the lock is held again.
                ModelDocument::Prediction prediction;
                {
                    py::gil_scoped_release unlocked;
                    prediction = self.Predict(cases.Values(), cases.Rows(), localErrors, threads);
                }
                // The length of the tuple depends on the request: one array for a negative
                // localErrors, three otherwise. Callers must unpack it accordingly.
                py::tuple result(localErrors >= 0 ? 3 : 1);
                result[0] = matrix(prediction.Outputs, cases.Rows(), outputs);
                if (localErrors >= 0) {
                    result[1] = matrix(prediction.Filtration, cases.Rows(), outputs);
                    result[2] = matrix(prediction.Verification, cases.Rows(), outputs);
                }
                return result;
            },
            py::arg("X"), py::arg("local_errors"), py::arg("threads"))
        .def(
            "errors",
            [](ModelDocument& self, int threads) {
                threads = threadCount(threads);
                // Filled without the lock and converted after it is back, as in predict.
                ModelDocument::Errors errors;
                {
                    py::gil_scoped_release unlocked;
                    errors = self.ComputeErrors(threads);
                }
                // The errors belong to the model's own vectors, so the row count comes from the
                // document and not from an argument.
                const int rows = self.VectorCount();
                const std::size_t outputs = self.Outputs().size();
                py::dict result;
                result["filtration"] = matrix(errors.Filtration, rows, outputs);
                result["verification"] = matrix(errors.Verification, rows, outputs);
                result["filtration_predictions"] = matrix(errors.FiltrationPredictions, rows, outputs);
                result["verification_predictions"] = matrix(errors.VerificationPredictions, rows, outputs);
                result["normalized_filtration"] = matrix(errors.NormalizedFiltration, rows, outputs);
                result["normalized_verification"] = matrix(errors.NormalizedVerification, rows, outputs);
                // The RMS values go out as Python lists and bypass ToArray, so a value that was
                // not computed stays -1 and does not become NaN. Entry 0 covers all outputs and
                // output k is at k + 1: two outputs give three entries.
                result["filtration_rms"] = errors.FiltrationRms;
                result["verification_rms"] = errors.VerificationRms;
                return result;
            },
            py::arg("threads"))
        .def(
            "optimize",
            [](ModelDocument& self, double low, double high, double precision, int percent, std::uint32_t seed,
               int threads) {
                threads = threadCount(threads);
                ModelDocument::Search search;
                {
                    py::gil_scoped_release unlocked;
                    search = self.Optimize(low, high, precision, percent, seed, threads);
                }
                py::dict result;
                // A search without an optimum still returns normally, so callers must look at this
                // code before they use the penalty, which may then be just the last coefficient
                // tried.
                result["result"] = search.Result;
                // Only reported: the search leaves the model's settings alone, so a caller who
                // wants this coefficient has to assign it to the penalty property.
                result["penalty"] = search.Penalty;
                result["coefficients"] = search.Coefficients;
                result["rms"] = search.Rms;
                result["not_computed"] = search.NotComputed;
                result["message"] = search.Message;
                return result;
            },
            py::arg("low"), py::arg("high"), py::arg("precision"), py::arg("percent"), py::arg("seed"),
            py::arg("threads"))
        .def("save", &ModelDocument::Save, py::arg("path"), py::call_guard<py::gil_scoped_release>())
        .def("take_warnings", &ModelDocument::TakeWarnings);
}
