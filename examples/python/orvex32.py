"""Kernel prediction from examples in Python, through the prediction library liborvex32.

    import orvex32

    with orvex32.Model.from_csv("xor.csv") as model:        # or orvex32.Model(rows, inputs=2)
        model.normalize()                                   # regular: mid-range and half-range
        print(model.predict([0.9, 0.1], penalty=0.3, method=orvex32.STATIC))

A model holds model vectors (rows) of values in the model's order: its inputs first, then its
outputs. The outputs of a new case are the kernel-weighted average of the outputs of all model
vectors; normalize the model once before predicting. Indices count from 0, as everywhere in Python
(the library's own count from 1). A missing value is None. Every failure of the library raises
OrvexError, whose `code` is the library's result code (-1 to -11, listed in orvexdll.h).

The library is loaded from the file named by the environment variable ORVEX32_LIBRARY, or else as
liborvex32.so.1 from the system's library path. Python 3 standard library only.
"""

import ctypes
import os
import struct

__all__ = ["Model", "OrvexError", "library_version",
           "STATIC", "DYNAMIC", "NEAREST_NEIGHBOUR", "REGULAR", "STATISTICAL"]

# Penalty methods: how the kernel width follows from the penalty coefficient.
STATIC, DYNAMIC, NEAREST_NEIGHBOUR = 0, 1, 2
# Normalization modes: mid-range and half-range, or mean and sample standard deviation.
REGULAR, STATISTICAL = 0, 1

# The library marks a missing value with this float (bit pattern 0x031F6A31), compared exactly.
_MISSING_VALUE = struct.unpack("<f", struct.pack("<I", 0x031F6A31))[0]

_MESSAGES = {
    -1: "penalty coefficient not greater than 0",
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
}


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


def library_version():
    """The library's version as (major, minor)."""
    return divmod(_lib().ovGetVersion(), 100)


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
        """The model of a CSV model file, as the interactive program writes it (no missing values).
        Codes: -7 the file cannot be opened, -8 its first line gives no sizes, -9 the rest cannot
        be read as a model."""
        name = os.fsencode(path)
        lib = _lib()
        handle = lib.ovCreateModelFromCSVFile(name)
        if not handle:
            # The library answers with a null model only; its size reader tells the reasons it knows.
            code = ctypes.c_int32(lib.ovGetCSVFileModelSize(name)).value
            if code in (-7, -8):
                raise OrvexError(code, os.fsdecode(name))
            raise OrvexError(-9, os.fsdecode(name), "not a model: fewer than 3 model vectors, no input or "
                             "no output column, or a value that is missing or not a number")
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
        _check(_lib().ovGetVariableVB(self._handle, vector + 1, variable + 1, ctypes.byref(value)),
               f"value ({vector}, {variable})")
        return _from_float(value.value)

    def set_value(self, vector, variable, value):
        _check(_lib().ovSetVariable(self._handle, vector + 1, variable + 1, _to_float(value)),
               f"value ({vector}, {variable})")

    def rows(self):
        """All model vectors as lists of values: in normalized units while the model is normalized."""
        return [[self.value(i, j) for j in range(self.variables)] for i in range(self.vectors)]

    def discrete(self, variable):
        return _check(_lib().ovGetDiscreteFlag(self._handle, variable + 1), f"variable {variable}") != 0

    def set_discrete(self, variable, discrete=True):
        """A discrete input that differs from the new case's value puts that model vector out of reach."""
        _check(_lib().ovSetDiscreteFlag(self._handle, variable + 1, int(bool(discrete))),
               f"variable {variable}")

    def normalize(self, mode=REGULAR):
        """Normalizes the model vectors in place (REGULAR or STATISTICAL); do it once before predicting.
        After a failure the model stays in its units and must not be denormalized."""
        _check(_lib().ovNormalize(self._handle, mode), "normalizing")

    def denormalize(self):
        """Brings the model vectors back to their units."""
        _check(_lib().ovDenormalize(self._handle), "denormalizing")

    def predict(self, inputs, penalty, method=STATIC):
        """The predicted outputs of a new case, given its input values in the model's units."""
        width, count = self.variables, self.inputs
        if len(inputs) != count:
            raise ValueError(f"the model has {count} inputs, not {len(inputs)}")
        vector = (ctypes.c_float * width)(*map(_to_float, inputs))
        _check(_lib().ovPrediction(self._handle, vector, penalty, method), "predicting")
        return [_from_float(value) for value in vector[count:]]

    def predict_many(self, cases, penalty, method=STATIC):
        """The predicted outputs of every case; the first case that cannot be predicted raises."""
        return [self.predict(inputs, penalty, method) for inputs in cases]
