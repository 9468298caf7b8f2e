"""Kernel prediction from examples in Python, through the prediction library liborvex32.

    import orvex32

    with orvex32.Model.from_csv("xor.csv") as model:        # or orvex32.Model(rows, inputs=2)
        model.normalize()                                   # regular: mid-range and half-range
        print(model.predict([0.9, 0.1], penalty=0.3, method=orvex32.STATIC))
        print(model.predict_many([[0.1, 0.9], [0.2, 0.2]], penalty=0.3))   # on every core
        print(model.error_distribution(penalty=0.3).verification_rms)
        print(model.optimize_penalty(seed=1).coefficient)

A model holds model vectors (rows) of values in the model's order: its inputs first, then its
outputs. The outputs of a new case are the kernel-weighted average of the outputs of all model
vectors; normalize the model once before predicting. Indices count from 0, as everywhere in Python
(the library's own count from 1); an index the library's C int cannot hold raises IndexError. A
missing value is None. Every failure of the library raises OrvexError, whose `code` is the
library's result code (listed in orvexdll.h).

The library is loaded from the file named by the environment variable ORVEX32_LIBRARY, or else as
liborvex32.so.1 from the system's library path. Python 3 standard library only.
"""

import collections
import ctypes
import operator
import os
import struct

__all__ = ["Model", "OrvexError", "ErrorDistribution", "PenaltySearch", "library_version",
           "library_version_text", "STATIC", "DYNAMIC", "NEAREST_NEIGHBOUR", "REGULAR", "STATISTICAL"]

# Penalty methods: how the kernel width follows from the penalty coefficient.
STATIC, DYNAMIC, NEAREST_NEIGHBOUR = 0, 1, 2
# Normalization modes: mid-range and half-range, or mean and sample standard deviation.
REGULAR, STATISTICAL = 0, 1

# The library marks a missing value with this float (bit pattern 0x031F6A31), compared exactly.
_MISSING_VALUE = struct.unpack("<f", struct.pack("<I", 0x031F6A31))[0]

_MESSAGES = {
    -1: "penalty coefficient not a finite number greater than 0",
    -2: "the model has no input or no output variable",
    -3: "prediction impossible: kernel width 0 or all weights 0",
    -4: "a model vector holds no value at all",
    -5: "a variable has fewer than two values",
    -6: "a variable's scale is 0 (all its values are equal)",
    -7: "the CSV file cannot be opened",
    -8: "the first line of the CSV file does not give the sizes",
    -9: "invalid sizes (at least 3 model vectors, 1 input and 1 output) or out of memory",
    -10: "no model (it was closed)",
    -11: "index out of range",
    -12: "a number that is not finite (an offset or scale, or a value of the model)",
    -13: "the sizes do not fit the packed size word",
    -14: "a needed pointer is null",
    -15: "an argument outside its range",
    -16: "the model record is damaged",
    -17: "some verification errors could not be computed",
    -18: "the penalty search failed: an evaluation computed no error (the range may be too narrow)",
    -19: "the optimum lies at or below the lower bound",
    -20: "the optimum lies at or above the upper bound",
}

# The C int of the library's indices and counts.
_INT_MIN, _INT_MAX = -2**31, 2**31 - 1

ErrorDistribution = collections.namedtuple(
    "ErrorDistribution", "filtration verification filtration_rms verification_rms complete")
ErrorDistribution.__doc__ = """The error distribution of a model: `filtration` and `verification` hold one
list of errors per model vector (one per output, None where none was computed), `filtration_rms`
and `verification_rms` the RMS error of every output followed by that over all outputs (None where
none was computed), `complete` whether every verification error could be computed. Errors are in
the units of the model vectors as they stand (normalized units for a normalized model)."""

PenaltySearch = collections.namedtuple("PenaltySearch", "coefficient rms at_bound")
PenaltySearch.__doc__ = """The result of a penalty search: the coefficient, its RMS verification error
(None if none could be computed there) and `at_bound`: None, or "lower" or "upper" when the search
ended at that bound and the optimum may lie beyond it."""


class OrvexError(Exception):
    """A failure reported by the library; `code` is its result code."""

    def __init__(self, code, context="", text=None):
        self.code = code
        text = text or _MESSAGES.get(code, "unknown error")
        super().__init__(f"{context}: {text} ({code})" if context else f"{text} ({code})")


class _Model(ctypes.Structure):
    pass  # used through pointers only; the layout is the library's business


_library = None


def _lib():
    """The library, loaded and its signatures declared on first use."""
    global _library
    if _library is None:
        lib = ctypes.CDLL(os.environ.get("ORVEX32_LIBRARY") or "liborvex32.so.1")
        model = ctypes.POINTER(_Model)
        c_int, c_float = ctypes.c_int, ctypes.c_float
        signatures = {
            "ovGetVersion": (c_int, []),
            "ovCreateModel": (model, [c_int, c_int, c_int]),
            "ovCreateModelFromCSVFile": (model, [ctypes.c_char_p]),
            "ovDeleteModel": (c_int, [model]),
            "ovGetNumberOfVariables": (c_int, [model]),
            "ovGetNumberOfModelVectors": (c_int, [model]),
            "ovGetNumberOfInputVariables": (c_int, [model]),
            "ovSetDiscreteFlag": (c_int, [model, c_int, c_int]),
            "ovGetDiscreteFlag": (c_int, [model, c_int]),
            "ovSetVariable": (c_int, [model, c_int, c_int, c_float]),
            "ovGetVariableVB": (c_int, [model, c_int, c_int, ctypes.POINTER(c_float)]),
            "ovGetCSVFileModelSize": (ctypes.c_uint32, [ctypes.c_char_p]),
            "ovNormalize": (c_int, [model, c_int]),
            "ovDenormalize": (c_int, [model]),
            "ovPrediction": (c_int, [model, ctypes.POINTER(c_float), c_float, c_int]),
            "ovVersion": (c_int, [ctypes.POINTER(ctypes.c_char_p)]),
            "ovPredictMany": (c_int, [model, ctypes.POINTER(c_float), c_int, c_float, c_int, c_int,
                                      ctypes.POINTER(c_int)]),
            "ovErrorDistribution": (c_int, [model, c_float, c_int, c_int, ctypes.POINTER(c_float),
                                            ctypes.POINTER(c_float), ctypes.POINTER(ctypes.c_double),
                                            ctypes.POINTER(ctypes.c_double)]),
            "ovOptimizePenalty": (c_int, [model, c_int, ctypes.c_double, ctypes.c_double, ctypes.c_double,
                                          c_int, ctypes.c_uint32, c_int, ctypes.POINTER(ctypes.c_double),
                                          ctypes.POINTER(ctypes.c_double)]),
        }
        for name, (result, arguments) in signatures.items():
            function = getattr(lib, name)
            function.restype, function.argtypes = result, arguments
        _library = lib
    return _library


def _check(code, context):
    """Raises OrvexError for a negative result code; answers the code otherwise."""
    if code < 0:
        raise OrvexError(code, context)
    return code


def _to_float(value):
    return _MISSING_VALUE if value is None else float(value)


def _from_float(value):
    return None if value == _MISSING_VALUE else value


def _index(index):
    """The library's 1-based index of a 0-based one. ctypes would pass an int beyond the C int range
    on cut to its low 32 bits (2**32 would become 0, the first row), so such an index is refused."""
    index = operator.index(index) + 1
    if not _INT_MIN <= index <= _INT_MAX:
        raise IndexError(f"index {index - 1} is beyond the library's range")
    return index


def _c_int(value, name, low=_INT_MIN, high=_INT_MAX):
    """An int argument within the range the library takes (at most the C int range)."""
    value = operator.index(value)
    if not low <= value <= high:
        raise ValueError(f"{name} must be from {low} to {high}, not {value}")
    return value


def _rms(value):
    return None if value < 0 else value


def library_version():
    """The library's version as (major, minor)."""
    return divmod(_lib().ovGetVersion(), 100)


def library_version_text():
    """The library's version as text, "major.minor.patch" (the library has it from 1.23 on)."""
    text = ctypes.c_char_p()
    _lib().ovVersion(ctypes.byref(text))
    return text.value.decode()


class Model:
    """A model of the library: model vectors of `variables` values, the first `inputs` of them inputs."""

    def __init__(self, rows, inputs, discrete=()):
        """A model of the model vectors in `rows` (sequences of equal length, inputs first; None
        marks a missing value) with `inputs` input variables. `discrete` lists the indices of the
        discrete variables."""
        rows = [list(row) for row in rows]
        width = len(rows[0]) if rows else 0
        if any(len(row) != width for row in rows):
            raise ValueError("every model vector needs the same number of values")
        lib = _lib()
        self._handle = lib.ovCreateModel(len(rows), width, inputs)
        if not self._handle:
            raise OrvexError(-9, "creating a model")
        for i, row in enumerate(rows):
            for j, value in enumerate(row):
                self.set_value(i, j, value)
        for j in discrete:
            self.set_discrete(j, True)

    @classmethod
    def from_csv(cls, path):
        """The model of a CSV model file, as the interactive program writes it (an empty field is a
        missing value). Codes: -7 the file cannot be opened, -8 its first line gives no sizes, -9
        the rest cannot be read as a model."""
        name = os.fsencode(path)
        lib = _lib()
        handle = lib.ovCreateModelFromCSVFile(name)
        if not handle:
            # The library answers with a null model only; its size reader tells the reasons it knows.
            code = ctypes.c_int32(lib.ovGetCSVFileModelSize(name)).value
            if code in (-7, -8, -9):
                raise OrvexError(code, os.fsdecode(name))
            raise OrvexError(-9, os.fsdecode(name), "not a model: fewer than 3 model vectors, no input or "
                             "no output column, or a damaged line (a value that is not a number, fewer "
                             "fields or lines than announced)")
        model = cls.__new__(cls)
        model._handle = handle
        return model

    def close(self):
        """Releases the model; any later use raises OrvexError with code -10."""
        if self._handle:
            _lib().ovDeleteModel(self._handle)
            self._handle = None

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.close()

    def __del__(self):
        if getattr(self, "_handle", None) and _library is not None:
            self.close()

    @property
    def vectors(self):
        """The number of model vectors."""
        return _check(_lib().ovGetNumberOfModelVectors(self._handle), "model vectors")

    @property
    def variables(self):
        """The number of variables, inputs and outputs together."""
        return _check(_lib().ovGetNumberOfVariables(self._handle), "variables")

    @property
    def inputs(self):
        """The number of input variables; the outputs are the remaining ones."""
        return _check(_lib().ovGetNumberOfInputVariables(self._handle), "inputs")

    def value(self, vector, variable):
        """The value of a variable of a model vector (None when missing)."""
        value = ctypes.c_float()
        _check(_lib().ovGetVariableVB(self._handle, _index(vector), _index(variable), ctypes.byref(value)),
               f"value ({vector}, {variable})")
        return _from_float(value.value)

    def set_value(self, vector, variable, value):
        _check(_lib().ovSetVariable(self._handle, _index(vector), _index(variable), _to_float(value)),
               f"value ({vector}, {variable})")

    def rows(self):
        """All model vectors as lists of values: in normalized units while the model is normalized."""
        return [[self.value(i, j) for j in range(self.variables)] for i in range(self.vectors)]

    def discrete(self, variable):
        return _check(_lib().ovGetDiscreteFlag(self._handle, _index(variable)), f"variable {variable}") != 0

    def set_discrete(self, variable, discrete=True):
        """A discrete input that differs from the new case's value puts that model vector out of reach."""
        _check(_lib().ovSetDiscreteFlag(self._handle, _index(variable), int(bool(discrete))),
               f"variable {variable}")

    def normalize(self, mode=REGULAR):
        """Normalizes the model vectors in place (REGULAR or STATISTICAL); do it once before predicting.
        After a failure the model is unchanged, in its units, and must not be denormalized."""
        _check(_lib().ovNormalize(self._handle, _c_int(mode, "mode")), "normalizing")

    def denormalize(self):
        """Brings the model vectors back to their units."""
        _check(_lib().ovDenormalize(self._handle), "denormalizing")

    def predict(self, inputs, penalty, method=STATIC):
        """The predicted outputs of a new case, given its input values in the model's units."""
        width, count = self.variables, self.inputs
        if len(inputs) != count:
            raise ValueError(f"the model has {count} inputs, not {len(inputs)}")
        vector = (ctypes.c_float * width)(*map(_to_float, inputs))
        _check(_lib().ovPrediction(self._handle, vector, penalty, _c_int(method, "method")), "predicting")
        return [_from_float(value) for value in vector[count:]]

    def predict_many(self, cases, penalty, method=STATIC, threads=0):
        """The predicted outputs of every case, all at once on `threads` threads (0: every core); the
        same numbers as predict() gives case by case. A case that cannot be predicted raises, naming
        the first such case."""
        width, count = self.variables, self.inputs
        cases = [list(inputs) for inputs in cases]
        values = []
        for number, inputs in enumerate(cases):
            if len(inputs) != count:
                raise ValueError(f"case {number}: the model has {count} inputs, not {len(inputs)}")
            values += list(map(_to_float, inputs)) + [0.0] * (width - count)
        total = _c_int(len(cases), "the number of cases", 0)
        array = (ctypes.c_float * max(len(values), 1))(*values)
        codes = (ctypes.c_int * max(total, 1))()
        result = _lib().ovPredictMany(self._handle, array, total, penalty, _c_int(method, "method"),
                                      _c_int(threads, "threads"), codes)
        if result == -3:
            first = next(number for number in range(total) if codes[number] != 0)
            raise OrvexError(result, f"predicting case {first}")
        _check(result, "predicting")
        return [[_from_float(value) for value in array[k * width + count:(k + 1) * width]]
                for k in range(total)]

    def error_distribution(self, penalty, method=STATIC, threads=0):
        """The filtration and verification errors of every model vector and their RMS, as the
        program's error distribution (an ErrorDistribution). Raises when nothing could be computed
        (code -3: the kernel width came out 0)."""
        vectors, outputs = self.vectors, self.variables - self.inputs
        filtration = (ctypes.c_float * (vectors * outputs))()
        verification = (ctypes.c_float * (vectors * outputs))()
        filtration_rms = (ctypes.c_double * (outputs + 1))()
        verification_rms = (ctypes.c_double * (outputs + 1))()
        result = _lib().ovErrorDistribution(self._handle, penalty, _c_int(method, "method"),
                                            _c_int(threads, "threads"), filtration, verification,
                                            filtration_rms, verification_rms)
        if result != -17:
            _check(result, "error distribution")

        def rows(errors):
            return [[_from_float(errors[i * outputs + l]) for l in range(outputs)] for i in range(vectors)]

        return ErrorDistribution(rows(filtration), rows(verification), [_rms(v) for v in filtration_rms],
                                 [_rms(v) for v in verification_rms], result == 0)

    def optimize_penalty(self, lower=0.01, upper=5.0, precision=0.01, percent=100, method=STATIC, seed=0,
                         threads=0):
        """The penalty coefficient with the smallest RMS verification error between `lower` and
        `upper`, as the program's penalty optimization finds it (a PenaltySearch). With `percent`
        below 100 a random share of the model vectors, drawn from `seed`, is evaluated."""
        coefficient, rms = ctypes.c_double(), ctypes.c_double()
        result = _lib().ovOptimizePenalty(self._handle, _c_int(method, "method"), lower, upper, precision,
                                          _c_int(percent, "percent"), _c_int(seed, "seed", 0, 2**32 - 1),
                                          _c_int(threads, "threads"), ctypes.byref(coefficient),
                                          ctypes.byref(rms))
        at_bound = {-19: "lower", -20: "upper"}.get(result)
        if at_bound is None:
            _check(result, "penalty search")
        return PenaltySearch(coefficient.value, _rms(rms.value), at_bound)
