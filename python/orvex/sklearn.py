"""The program's kernel regression as a scikit-learn estimator.

    from orvex.sklearn import OrvexRegressor

    regressor = OrvexRegressor(search=True).fit(X, y)    # y: one output, or one column per output
    regressor.penalty_, regressor.loo_rms_                # the coefficient found, the leave-one-out RMS
    y_pred, fe, ve = regressor.predict(X_new, return_local_error=True)

Fitting keeps the examples (there is no training) and computes the leave-one-out prediction of each
(loo_predictions_), which costs about as much as predicting as many new cases.
"""

import numpy as np
from sklearn.base import BaseEstimator, RegressorMixin
from sklearn.utils.validation import check_is_fitted

from . import Model

__all__ = ["OrvexRegressor"]


def _varies(column):
    """Whether a column holds at least two different values (NaN aside)."""
    values = column[~np.isnan(column)]
    return values.size > 1 and values.min() != values.max()


class OrvexRegressor(RegressorMixin, BaseEstimator):
    """Kernel-weighted average of the training examples' outputs (local constant, exponential kernel
    over the squared normalized distance), on the Orvex engine.

    Parameters
    ----------
    penalty : float, default 0.15
        The penalty coefficient (0.00001 to 10000), which sets the kernel width.
    method : {"dynamic", "static", "nearest"}, default "dynamic"
        How the kernel width follows from the coefficient: scaled by the spread of the distances,
        the coefficient itself, or scaled by the distance of the nearest example.
    normalization : {"regular", "statistical"}, default "regular"
        Every variable is brought to a common scale: mid-range and half-range, or mean and
        standard deviation.
    discrete : list of int or str, or None
        The features (positions, or names for a DataFrame) whose values are categories.
    search : bool, default False
        Search the penalty coefficient with the smallest leave-one-out error in fit (between
        search_range, to search_precision, on every example).
    search_range : (float, float), default (0.01, 5.0)
    search_precision : float, default 0.01
    threads : int or None
        Threads of every computation (None: every core); results do not depend on it.

    Attributes
    ----------
    model_ : orvex.Model or None
        The model of the examples, normalized, with the coefficient used. Features that hold one
        value (or none) are left out of it (features_used_ lists the others), and so are targets of
        one value, which are predicted as that value; None when every target is one value.
    features_used_ : ndarray
        The positions of the features in the model.
    penalty_ : float
        The penalty coefficient used (the one found with search=True).
    search_ : orvex.PenaltySearch or None
        The search's result with search=True.
    loo_predictions_ : ndarray of the shape of y
        The leave-one-out prediction of every example (NaN where none could be computed).
    loo_rms_ : float or ndarray of one per output
        The RMS of the leave-one-out errors, in the units of y.
    n_features_in_, feature_names_in_
    """

    def __init__(self, penalty=0.15, method="dynamic", normalization="regular", discrete=None, search=False,
                 search_range=(0.01, 5.0), search_precision=0.01, threads=None):
        self.penalty = penalty
        self.method = method
        self.normalization = normalization
        self.discrete = discrete
        self.search = search
        self.search_range = search_range
        self.search_precision = search_precision
        self.threads = threads

    def _more_tags(self):
        return {"multioutput": True, "allow_nan": True}

    def fit(self, X, y):
        feature_names = [str(name) for name in X.columns] if hasattr(X, "columns") else None
        output_names = None
        if hasattr(y, "columns"):
            output_names = [str(name) for name in y.columns]
        elif getattr(y, "name", None) is not None and hasattr(y, "to_numpy"):
            output_names = [str(y.name)]
        X, y = self._validate_data(X, y, multi_output=True, y_numeric=True, force_all_finite="allow-nan",
                                   dtype=[np.float64, np.float32])
        if X.shape[0] < 3:
            raise ValueError(f"at least 3 examples are needed, with n_samples = {X.shape[0]}")
        self._y_ndim = y.ndim
        Y = y.reshape(-1, 1) if y.ndim == 1 else y
        inputs = feature_names or [f"x{j + 1}" for j in range(X.shape[1])]
        if output_names is None or len(output_names) != Y.shape[1]:
            output_names = ["y"] if Y.shape[1] == 1 else [f"y{k + 1}" for k in range(Y.shape[1])]
        # Outputs may not share a name with an input.
        output_names = [name if name not in inputs else f"{name} (output)" for name in output_names]
        discrete = self.discrete
        if discrete is not None:
            chosen = []
            for j in np.atleast_1d(discrete).tolist():
                if isinstance(j, str) and j in inputs:
                    chosen.append(j)
                elif isinstance(j, int) and not isinstance(j, bool) and -len(inputs) <= j < len(inputs):
                    chosen.append(inputs[j])
                else:
                    raise ValueError(f"discrete: feature {j!r} does not exist ({len(inputs)} features)")
            discrete = chosen

        # The program refuses to normalize a column of one value (or none), so such features, which
        # tell the examples nothing apart, stay out of the model, and such targets are predicted as
        # their value, exactly and with local errors of 0.
        features = [j for j in range(X.shape[1]) if _varies(X[:, j])]
        if not features:
            raise ValueError("every feature holds one value (or none): nothing to weigh the examples by")
        self.features_used_ = np.array(features)
        self._varying = [k for k in range(Y.shape[1]) if _varies(Y[:, k])]
        self._constants = Y[0].astype(np.float64)
        discrete = None if discrete is None else [name for name in discrete if inputs.index(name) in features]

        self.search_ = None
        self.penalty_ = self.penalty
        self.model_ = None
        loo = np.tile(self._constants, (Y.shape[0], 1))
        if self._varying:
            data = np.hstack([X[:, features].astype(np.float64, copy=False),
                              Y[:, self._varying].astype(np.float64, copy=False)])
            model = Model(data, inputs=list(range(len(features))), outputs=list(range(len(features), data.shape[1])),
                          discrete=discrete, names=[inputs[j] for j in features] +
                          [output_names[k] for k in self._varying],
                          penalty=self.penalty, method=self.method, normalization=self.normalization)
            model.normalize()
            if self.search:
                low, high = self.search_range
                self.search_ = model.optimize(low, high, self.search_precision, seed=0, threads=self.threads)
                model.penalty = self.search_.penalty
            self.model_ = model
            self.penalty_ = model.penalty
            loo[:, self._varying] = model.errors(threads=self.threads).loo_predictions
        else:
            # Still check the settings, as a model would.
            Model(np.column_stack([X[:, features], np.arange(X.shape[0])]), penalty=self.penalty,
                  method=self.method, normalization=self.normalization)

        self.loo_predictions_ = loo.ravel() if y.ndim == 1 else loo
        rms = np.sqrt(np.nanmean((loo - Y) ** 2, axis=0)) if np.isfinite(loo).any() else np.full(Y.shape[1], np.nan)
        self.loo_rms_ = float(rms[0]) if y.ndim == 1 else rms
        return self

    def predict(self, X, return_local_error=False):
        """The predicted outputs of X; with return_local_error (True or "signed", or "unsigned"),
        (y_pred, fe, ve): also the local errors estimated from the filtration and from the
        leave-one-out errors of the examples around each case, in the units of y."""
        check_is_fitted(self, "loo_predictions_")
        X = self._validate_data(X, reset=False, force_all_finite="allow-nan", dtype=[np.float64, np.float32])
        if return_local_error is False or return_local_error is None:
            mode = None
        else:
            mode = "signed" if return_local_error is True else return_local_error
            if mode not in ("signed", "unsigned"):
                raise ValueError(f"return_local_error must be True, 'signed' or 'unsigned', not {mode!r}")
        parts = [np.tile(self._constants, (X.shape[0], 1))]
        if mode is not None:
            parts += [np.zeros_like(parts[0]), np.zeros_like(parts[0])]
        if self.model_ is not None:
            result = self.model_.predict(X[:, self.features_used_], local_error=mode, threads=self.threads)
            for part, computed in zip(parts, (result,) if mode is None else result):
                part[:, self._varying] = computed
        shape = (lambda a: a.ravel()) if self._y_ndim == 1 else (lambda a: a)
        return shape(parts[0]) if mode is None else tuple(shape(part) for part in parts)
