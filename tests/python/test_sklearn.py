"""orvex.sklearn.OrvexRegressor: scikit-learn's own estimator checks, and what the estimator adds."""

import warnings

import numpy as np
import pytest
from sklearn.base import clone
from sklearn.model_selection import cross_val_score
from sklearn.utils.estimator_checks import check_estimator

import orvex
from orvex.sklearn import OrvexRegressor


def test_scikit_learn_estimator_checks():
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", orvex.OrvexWarning)
        check_estimator(OrvexRegressor())
        check_estimator(OrvexRegressor(method="static", normalization="statistical", search=True, threads=1))


def test_leave_one_out_results_equal_the_models(friedman_data):
    X, y = friedman_data
    regressor = OrvexRegressor(method="static", penalty=0.25).fit(X, y)
    model = orvex.Model(np.column_stack([X, y]), method="static", penalty=0.25, normalization="regular")
    distribution = model.errors()
    np.testing.assert_array_equal(regressor.loo_predictions_, distribution.loo_predictions[:, 0])
    assert regressor.loo_rms_ == pytest.approx(np.sqrt(np.mean((distribution.loo_predictions[:, 0] - y) ** 2)))
    np.testing.assert_array_equal(regressor.predict(X[:10]), model.predict(X[:10])[:, 0])
    y_pred, fe, ve = regressor.predict(X[:10], return_local_error=True)
    assert y_pred.shape == fe.shape == ve.shape == (10,)
    np.testing.assert_array_equal(ve, model.predict(X[:10], local_error="signed")[2][:, 0])
    assert not np.array_equal(ve, regressor.predict(X[:10], return_local_error="unsigned")[2])


def test_search_improves_the_leave_one_out_error(friedman_data):
    X, y = friedman_data
    fixed = OrvexRegressor(penalty=2.0).fit(X, y)
    searched = OrvexRegressor(penalty=2.0, search=True).fit(X, y)
    assert searched.search_.found and searched.penalty_ != 2.0 and searched.penalty == 2.0
    assert searched.loo_rms_ < fixed.loo_rms_
    assert clone(searched).get_params() == searched.get_params()
    # The leave-one-out error is an honest estimate: near what cross-validation finds.
    cv = -cross_val_score(OrvexRegressor(penalty=searched.penalty_), X, y, cv=5,
                          scoring="neg_root_mean_squared_error").mean()
    assert 0.6 < searched.loo_rms_ / cv < 1.4


def test_multi_output(friedman_data):
    X, y = friedman_data
    Y = np.column_stack([y, -2 * y + 1])
    regressor = OrvexRegressor(method="static", penalty=0.3).fit(X, Y)
    assert regressor.loo_predictions_.shape == (300, 2) and regressor.loo_rms_.shape == (2,)
    np.testing.assert_allclose(regressor.loo_rms_[1], 2 * regressor.loo_rms_[0], rtol=1e-4)
    predicted = regressor.predict(X[:4])
    np.testing.assert_array_equal(predicted[:, 0], OrvexRegressor(method="static", penalty=0.3).fit(X, y).predict(X[:4]))
    assert [part.shape for part in regressor.predict(X[:4], return_local_error=True)] == [(4, 2)] * 3


def test_dataframes(friedman_data):
    pandas = pytest.importorskip("pandas")
    X, y = friedman_data
    frame = pandas.DataFrame(X, columns=[f"f{j}" for j in range(7)])
    frame["group"] = (X[:, 0] * 3).astype(int)
    target = pandas.Series(y, name="strength")
    regressor = OrvexRegressor(discrete=["group"]).fit(frame, target)
    assert list(regressor.feature_names_in_) == list(frame.columns)
    assert regressor.model_.names == list(frame.columns) + ["strength"]
    assert regressor.model_.discrete == ["group"]
    with pytest.warns(UserWarning, match="feature names"):  # scikit-learn's own
        plain = regressor.predict(frame.iloc[:5].to_numpy())
    np.testing.assert_array_equal(regressor.predict(frame.iloc[:5]), plain)


@pytest.mark.parametrize("params, message", [
    ({"penalty": 0}, "penalty must be"),
    ({"method": "wide"}, "method must be"),
    ({"normalization": "none"}, "normalization must be"),
    ({"threads": 0}, "threads must be"),
    ({"discrete": [9]}, "feature 9 does not exist"),
    ({"search": True, "search_range": (5, 1)}, "low must be below high"),
], ids=["penalty", "method", "normalization", "threads", "discrete", "search range"])
def test_bad_parameters_raise_on_fit(friedman_data, params, message):
    X, y = friedman_data
    with pytest.raises(ValueError, match=message):
        OrvexRegressor(**params).fit(X, y)


def test_constant_features_and_targets(friedman_data):
    # The program refuses to normalize a column of one value; the estimator leaves such features out
    # and predicts such targets as their value, as cross-validation folds may hold them.
    X, y = friedman_data
    with_constant = np.column_stack([X[:, :3], np.full(300, 4.0), X[:, 3:]])
    Y = np.column_stack([y, np.full(300, -1.5)])
    regressor = OrvexRegressor(discrete=[3]).fit(with_constant, Y)
    assert list(regressor.features_used_) == [0, 1, 2, 4, 5, 6, 7] and regressor.model_.discrete == []
    reference = OrvexRegressor().fit(X, y)
    np.testing.assert_array_equal(regressor.predict(with_constant[:5])[:, 0], reference.predict(X[:5]))
    assert (regressor.predict(with_constant[:5])[:, 1] == -1.5).all()
    assert (regressor.loo_predictions_[:, 1] == -1.5).all() and regressor.loo_rms_[1] == 0
    _, fe, ve = regressor.predict(with_constant[:5], return_local_error=True)
    assert (fe[:, 1] == 0).all() and (ve[:, 1] == 0).all() and (ve[:, 0] != 0).all()
    only_constant = OrvexRegressor().fit(X, np.full(300, 2.0))
    assert only_constant.model_ is None and (only_constant.predict(X[:3]) == 2.0).all()
    with pytest.raises(ValueError, match="every feature holds one value"):
        OrvexRegressor().fit(np.ones((5, 2)), np.arange(5.0))
