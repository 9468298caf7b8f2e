"""Orvex in Python: prediction from examples by kernel regression, on the program's own engine.

    import orvex

    model = orvex.Model(data, inputs=[0, 1, 2], outputs=[3])   # or orvex.load("steel.orv")
    model.normalize()
    outputs, fe, ve = model.predict(X, local_error="signed")
    distribution = model.errors()            # leave-one-out (verification) errors of every example
    search = model.optimize(0.01, 5)         # the penalty coefficient with the smallest of them
    model.penalty = search.penalty

The outputs of a new case are the kernel-weighted average of the outputs of all model vectors
(examples), each weighing exp(-d / h), d its squared distance over the normalized inputs and h the
kernel width that the penalty coefficient sets. A model holds variables (columns), each an input,
an output or excluded, and may be discrete; values are floats, NaN for a missing one.

Every computation takes threads= (None: every core; the results are the same for any number) and
runs without holding the interpreter lock. Bad input raises ValueError naming the argument; what
the program refuses raises orvex.Error (a ValueError) with the program's message; results that
stand with some values not computed come with an OrvexWarning, those values being NaN.

orvex.sklearn.OrvexRegressor is the same method as a scikit-learn estimator.
"""

import collections
import os
import secrets
import tempfile
import warnings

import numpy as np

from . import _orvex
from ._orvex import Error

__all__ = ["Model", "load", "Error", "OrvexWarning", "ErrorDistribution", "PenaltySearch"]
__version__ = _orvex.__version__
__license__ = "MIT"
__copyright__ = "Copyright (c) The Orvex developers"

_METHODS = {"static": _orvex.STATIC, "dynamic": _orvex.DYNAMIC, "nearest": _orvex.NEAREST}
_NORMALIZATIONS = {"regular": _orvex.REGULAR, "statistical": _orvex.STATISTICAL}
_SIGN_MODES = {"signed": _orvex.SIGNED, "unsigned": _orvex.UNSIGNED}


class OrvexWarning(RuntimeWarning):
    """The program's warning on a result that stands: some values could not be computed (NaN)."""


ErrorDistribution = collections.namedtuple("ErrorDistribution", [
    "filtration", "verification", "filtration_predictions", "loo_predictions",
    "filtration_rms", "verification_rms", "total_filtration_rms", "total_verification_rms",
    "normalized_filtration", "normalized_verification"])
ErrorDistribution.__doc__ = """The error distribution of a model, one row per model vector and one
column per output. filtration and verification: the errors (prediction minus stored value, in the
output's units) of every model vector predicted with itself among the examples and left out (the
leave-one-out error); filtration_predictions and loo_predictions: those predictions. The RMS errors
are in normalized units, as the program reports them, per output and over all outputs. NaN where
nothing was computed (an empty model vector, a missing output, or no neighbour within reach)."""

PenaltySearch = collections.namedtuple("PenaltySearch", [
    "penalty", "found", "message", "seed", "evaluations"])
PenaltySearch.__doc__ = """The result of Model.optimize: the penalty coefficient found (or, when not
found, the one evaluated last, at the bound), whether an optimum was found inside the bounds, the
program's message when not, the seed of the random choice of model vectors, and every evaluation
as (penalty, total RMS verification error, verification errors not computed)."""


def _threads(threads):
    if threads is None:
        return 0
    if isinstance(threads, bool) or not isinstance(threads, (int, np.integer)) or not 1 <= threads <= 1024:
        raise ValueError(f"threads must be a whole number from 1 to 1024, or None for every core, not {threads!r}")
    return int(threads)


def _choice(value, choices, name):
    try:
        return choices[value]
    except (KeyError, TypeError):
        raise ValueError(f"{name} must be one of {', '.join(map(repr, choices))}, not {value!r}") from None


def _name_of(code, choices):
    return next(name for name, value in choices.items() if value == code)


def _is_dataframe(data):
    return type(data).__name__ == "DataFrame" and hasattr(data, "columns") and hasattr(data, "to_numpy")


def _columns(choice, names, what):
    """Column choices (positions or names, one or a list) as positions."""
    if choice is None:
        return []
    if isinstance(choice, (str, int, np.integer)):
        choice = [choice]
    positions = []
    for item in choice:
        if isinstance(item, str):
            if item not in names:
                raise ValueError(f"{what}: no column is named {item!r}")
            position = names.index(item)
        elif isinstance(item, (int, np.integer)) and not isinstance(item, bool):
            position = int(item)
            if not -len(names) <= position < len(names):
                raise ValueError(f"{what}: column {position} does not exist ({len(names)} columns)")
            position %= len(names)
        else:
            raise ValueError(f"{what} must name columns by position or name, not {item!r}")
        if position in positions:
            raise ValueError(f"{what}: column {names[position]!r} is given twice")
        positions.append(position)
    return positions


class Model:
    """A prediction model: model vectors (rows of data) and variables (columns).

    Model(data, inputs=None, outputs=None, discrete=None, names=None, penalty=0.15, method="dynamic",
    normalization="statistical"): data is a 2-D array (float32 or float64 in any order and layout,
    or anything numpy makes numbers of) or a pandas DataFrame, whose column names become the variable
    names. inputs and outputs choose columns by position or name; without outputs the last column is
    the output (or, with inputs, every column that is not one), without inputs every column that is
    no output is an input; columns in neither are excluded. discrete: the columns whose values are
    categories (any difference counts as a large fixed distance). Values are copied once.
    """

    def __init__(self, data, inputs=None, outputs=None, discrete=None, names=None, *,
                 penalty=None, method=None, normalization=None):
        if _is_dataframe(data):
            frame_names = [str(name) for name in data.columns]
            data = data.to_numpy()
            names = frame_names if names is None else names
        try:
            shape = np.shape(data)
        except ValueError:
            raise ValueError("data must be a two-dimensional array: its rows differ in length") from None
        if len(shape) != 2:
            raise ValueError(f"data must be a two-dimensional array (rows of values), not {len(shape)}-dimensional")
        count = shape[1]
        if names is None:
            names = [f"v{j + 1}" for j in range(count)]
        names = [str(name) for name in names]
        if len(names) != count:
            raise ValueError(f"names gives {len(names)} names for {count} columns")
        if len(set(names)) != len(names):
            raise ValueError("names must differ from each other")
        input_columns = _columns(inputs, names, "inputs")
        output_columns = _columns(outputs, names, "outputs")
        if not output_columns:
            output_columns = [j for j in range(count) if j not in input_columns] if input_columns else [count - 1]
        if not input_columns:
            input_columns = [j for j in range(count) if j not in output_columns]
        both = set(input_columns) & set(output_columns)
        if both:
            raise ValueError(f"column {names[min(both)]!r} cannot be an input and an output")
        statuses = [_orvex.INPUT if j in input_columns else _orvex.OUTPUT if j in output_columns
                    else _orvex.EXCLUDED for j in range(count)]
        discrete_columns = set(_columns(discrete, names, "discrete"))
        self._document = _orvex.Document()
        self._document.define(names, statuses, [int(j in discrete_columns) for j in range(count)], data)
        self._settings(penalty, method, normalization)

    @classmethod
    def _of(cls, document):
        model = cls.__new__(cls)
        model._document = document
        return model

    def _settings(self, penalty, method, normalization):
        if normalization is not None:
            self.normalization = normalization
        if method is not None:
            self.method = method
        if penalty is not None:
            self.penalty = penalty

    def _warn(self):
        for text in self._document.take_warnings():
            warnings.warn(text, OrvexWarning, stacklevel=3)

    # --- what the model holds ---

    @property
    def names(self):
        """The variable names, in column order."""
        return [self._document.name(j) for j in range(self._document.variable_count)]

    @property
    def inputs(self):
        """The names of the input variables, in column order (the columns predict() takes)."""
        names = self.names
        return [names[j] for j in self._document.inputs]

    @property
    def outputs(self):
        """The names of the output variables, in column order (the columns predict() gives)."""
        names = self.names
        return [names[j] for j in self._document.outputs]

    @property
    def discrete(self):
        """The names of the discrete variables."""
        return [name for j, name in enumerate(self.names) if self._document.discrete(j)]

    @property
    def values(self):
        """The model vectors in the variables' units (a new float64 array, NaN for missing)."""
        return self._document.values

    @property
    def offsets(self):
        """Every variable's offset (float32 values): normalized = (value - offset) / scale, computed
        in float32, once the model is normalized."""
        return self._document.offsets[0].astype(np.float32)

    @property
    def scales(self):
        """Every variable's scale (float32 values); see offsets."""
        return self._document.scales[0].astype(np.float32)

    @property
    def shape(self):
        """(model vectors, variables)."""
        return (self._document.vector_count, self._document.variable_count)

    @property
    def normalized(self):
        """Whether the model is normalized (and so locked, as in the program)."""
        return self._document.normalized

    # --- settings ---

    @property
    def penalty(self):
        """The penalty coefficient, 0.00001 to 10000; it sets the kernel width."""
        return self._document.penalty

    @penalty.setter
    def penalty(self, value):
        if isinstance(value, bool) or not isinstance(value, (int, float, np.integer, np.floating)):
            raise ValueError(f"penalty must be a number from 0.00001 to 10000, not {value!r}")
        self._document.penalty = float(value)

    @property
    def method(self):
        """The penalty method: "static" (the width is the coefficient), "dynamic" (scaled by the
        spread of the distances) or "nearest" (by the distance of the nearest model vector)."""
        return _name_of(self._document.method, _METHODS)

    @method.setter
    def method(self, value):
        self._document.method = _choice(value, _METHODS, "method")

    @property
    def normalization(self):
        """"regular" (mid-range and half-range) or "statistical" (mean and standard deviation);
        a normalized model is normalized again with the new method."""
        return _name_of(self._document.normalization, _NORMALIZATIONS)

    @normalization.setter
    def normalization(self, value):
        self._document.normalization = _choice(value, _NORMALIZATIONS, "normalization")
        self._warn()

    # --- computations ---

    def normalize(self):
        """Normalizes and locks the model (the computations do it themselves when needed)."""
        self._document.normalize()
        self._warn()
        return self

    def _cases(self, X):
        if _is_dataframe(X):
            names = [str(name) for name in X.columns]
            known = set(self.names)
            unknown = [name for name in names if name not in known]
            if unknown:
                raise ValueError(f"X: the model has no variable named {unknown[0]!r}")
            missing = [name for name in self.inputs if name not in names]
            if missing:
                raise ValueError(f"X has no column for the input {missing[0]!r}")
            X = X[self.inputs].to_numpy()
        return X

    def predict(self, X, local_error=None, threads=None):
        """The outputs of the cases X (rows of input values, in the order of `inputs`; a DataFrame's
        columns by name) as an array of one column per output. With local_error "signed" or
        "unsigned", (outputs, fe, ve): also the local errors estimated from the filtration and from
        the verification errors around each case (the error distribution is computed first when the
        model holds none). Cases without any input value are not predicted (NaN)."""
        mode = -1 if local_error is None else _choice(local_error, _SIGN_MODES, "local_error")
        result = self._document.predict(self._cases(X), mode, _threads(threads))
        self._warn()
        return result if mode >= 0 else result[0]

    def errors(self, threads=None):
        """The error distribution: every model vector predicted with itself among the examples
        (filtration) and left out (verification, the leave-one-out error). See ErrorDistribution."""
        result = self._document.errors(_threads(threads))
        self._warn()
        rms = lambda values: (np.array([np.nan if v < 0 else v for v in values[1:]]),
                              np.nan if values[0] < 0 else values[0])
        filtration_rms, total_filtration = rms(result["filtration_rms"])
        verification_rms, total_verification = rms(result["verification_rms"])
        return ErrorDistribution(
            result["filtration"], result["verification"], result["filtration_predictions"],
            result["verification_predictions"], filtration_rms, verification_rms, total_filtration,
            total_verification, result["normalized_filtration"], result["normalized_verification"])

    def optimize(self, low=0.01, high=5.0, precision=0.01, percent=100, seed=None, threads=None):
        """Searches the penalty coefficient between low and high with the smallest RMS verification
        (leave-one-out) error, to precision, by golden-section search as the program does; with
        percent below 100 only that share of the model vectors, drawn with seed, is evaluated. The
        model's settings stay: set model.penalty to the result's penalty to use it. An optimum at a
        bound comes with an OrvexWarning (found is False); a search that fails raises Error."""
        if seed is None:
            seed = secrets.randbits(32)
        if isinstance(seed, bool) or not isinstance(seed, (int, np.integer)) or not 0 <= seed <= 0xFFFFFFFF:
            raise ValueError(f"seed must be a whole number from 0 to 4294967295, not {seed!r}")
        if isinstance(percent, bool) or not isinstance(percent, (int, np.integer)):
            raise ValueError(f"percent must be a whole number from 1 to 100, not {percent!r}")
        result = self._document.optimize(float(low), float(high), float(precision), int(percent), int(seed),
                                         _threads(threads))
        self._warn()
        evaluations = list(zip(result["coefficients"], result["rms"], result["not_computed"]))
        if result["result"] == 1:
            raise Error(result["message"])
        found = result["result"] == 0
        if not found:
            warnings.warn(result["message"], OrvexWarning, stacklevel=2)
        return PenaltySearch(result["penalty"], found, result["message"], int(seed), evaluations)

    def save(self, path):
        """Writes a model file (*.orv, everything the model holds) or a CSV model (*.csv)."""
        self._document.save(os.fspath(path))
        self._warn()

    # Copies and pickles go through the model file, which keeps everything to the last bit.
    def __reduce__(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "model.orv")
            self.save(path)
            with open(path, "rb") as file:
                return (_from_model_file, (file.read(),))

    def __repr__(self):
        return (f"orvex.Model({self.shape[0]} model vectors, inputs={self.inputs}, outputs={self.outputs}, "
                f"penalty={self.penalty:g}, method={self.method!r}, normalization={self.normalization!r}"
                f"{', normalized' if self.normalized else ''})")


def _from_model_file(contents):
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "model.orv")
        with open(path, "wb") as file:
            file.write(contents)
        return load(path)


def _open_document(path, columns):
    """The document of a file the program reads: a model file (*.orv) or a CSV model, told apart by
    the first byte as the program does, or a plain table (a CSV file from elsewhere), told by its
    first line. `columns` chooses a plain table's inputs, outputs, discrete and excluded columns."""
    document = _orvex.Document()
    if not _orvex.holds_plain_table(path):
        chosen = [key for key, names in columns.items() if names]
        if chosen:
            raise ValueError(f"{', '.join(chosen)}: only for plain tables, and {path} holds a model")
        document.open(path)
    else:
        document.import_table(path, **{key: list(names or []) for key, names in columns.items()})
    return document


def load(path, *, penalty=None, method=None, normalization=None, inputs=None, outputs=None, discrete=None,
         exclude=None):
    """Reads a model file (*.orv), a CSV model of the program, or a plain table (header line of
    names, commas, semicolons or tabs; decimal commas; text columns become discrete inputs), with
    its settings; the keywords override them. For a plain table, `outputs` (default: the last
    column of numbers), `inputs` (default: every other column), `discrete` and `exclude` name its
    columns."""
    columns = {"inputs": inputs, "outputs": outputs, "discrete": discrete, "exclude": exclude}
    for key, names in columns.items():
        if isinstance(names, str):
            columns[key] = [names]
    model = Model._of(_open_document(os.fspath(path), columns))
    model._warn()
    model._settings(penalty, method, normalization)
    return model
