"""orvex.Model: arrays in and out, the computations, settings, files, and bad input."""

import pickle
import warnings

import numpy as np
import pytest

import orvex


def model_of(X, y, **settings):
    return orvex.Model(np.column_stack([X, y]), **settings)


def test_predict_errors_optimize_main_path(friedman_data):
    X, y = friedman_data
    model = model_of(X, y, penalty=0.2, method="static", normalization="regular")
    assert (model.inputs, model.outputs) == ([f"v{j}" for j in range(1, 8)], ["v8"])
    predicted = model.predict(X[:50])
    assert predicted.shape == (50, 1) and predicted.dtype == np.float64
    # In-sample predictions follow the function closely; the leave-one-out ones less so.
    assert np.sqrt(np.mean((predicted[:, 0] - y[:50]) ** 2)) < 1.5
    distribution = model.errors()
    assert distribution.verification.shape == (300, 1)
    loo_rms = np.sqrt(np.mean((distribution.loo_predictions[:, 0] - y) ** 2))
    assert 0.5 < loo_rms < 4
    np.testing.assert_allclose(distribution.loo_predictions[:, 0] - y, distribution.verification[:, 0], atol=1e-4)
    # The program's RMS is in normalized units: the output's scale apart from ours.
    np.testing.assert_allclose(distribution.total_verification_rms,
                               np.sqrt(np.mean(distribution.normalized_verification ** 2)), rtol=1e-6)

    search = model.optimize(0.01, 5, seed=3)
    assert search.found and 0.01 < search.penalty < 5 and search.seed == 3
    assert min(rms for _, rms, _ in search.evaluations) <= distribution.total_verification_rms
    assert model.penalty == 0.2, "the search leaves the model's settings alone"
    model.penalty = search.penalty
    assert model.errors().total_verification_rms < distribution.total_verification_rms

    outputs, fe, ve = model.predict(X[:5], local_error="unsigned")
    np.testing.assert_array_equal(outputs, model.predict(X[:5]))
    assert (fe >= 0).all() and (ve >= 0).all() and (ve > fe).any()


@pytest.mark.parametrize("layout", [
    lambda a: a.astype(np.float32),
    lambda a: np.asfortranarray(a),
    lambda a: np.repeat(np.repeat(a, 2, axis=0), 3, axis=1)[::2, ::3],  # a view with strides
    lambda a: a[::-1][::-1],                                            # negative strides
    lambda a: a.astype(">f8"),                                          # big-endian
    lambda a: a.tolist(),
    lambda a: a.astype(object),
], ids=["float32", "fortran", "strided", "reversed", "big-endian", "list", "objects"])
def test_any_layout_gives_the_same_numbers(friedman_data, layout):
    X, y = friedman_data
    # Values that are floats already, so that every form holds the very same numbers.
    data = np.column_stack([X, y]).astype(np.float32).astype(np.float64)
    reference = orvex.Model(data, method="static", penalty=0.3)
    model = orvex.Model(layout(data), method="static", penalty=0.3)
    np.testing.assert_array_equal(model.values, data)
    np.testing.assert_array_equal(model.predict(layout(data[:20, :7])), reference.predict(data[:20, :7]))


def test_integers_and_booleans(friedman_data):
    X, y = friedman_data
    data = np.round(np.column_stack([X, y]) * 100).astype(np.int64)
    model = orvex.Model(data)
    np.testing.assert_array_equal(model.values, data)
    np.testing.assert_array_equal(model.predict(data[:5, :7].astype(np.int32)), model.predict(data[:5, :7] * 1.0))
    flags = orvex.Model(np.column_stack([X[:, 0] > 0.5, y]), discrete=[0])
    assert flags.predict(np.array([[True], [False]])).shape == (2, 1)


def test_results_do_not_depend_on_threads(friedman_data):
    X, y = friedman_data
    model = model_of(X, y)
    one = model.predict(X, local_error="signed", threads=1)
    two = model.predict(X, local_error="signed", threads=2)
    for a, b in zip(one, two):
        np.testing.assert_array_equal(a, b)
    np.testing.assert_array_equal(model.errors(threads=1).verification, model.errors(threads=2).verification)


def test_missing_values_are_nan(friedman_data):
    X, y = friedman_data
    data = np.column_stack([X, y])
    data[5, 2] = np.nan  # a missing input of a model vector
    data[9, 7] = np.nan  # a missing output: no error for it
    model = orvex.Model(data)
    assert np.isnan(model.values[5, 2]) and np.isnan(model.values[9, 7])
    distribution = model.errors()
    assert np.isnan(distribution.loo_predictions[9, 0]) and np.isfinite(distribution.loo_predictions[5, 0])
    cases = X[:3].copy()
    cases[0, 1] = np.nan      # one input missing: still predicted
    cases[1, :] = np.nan      # no input at all: not predicted
    predicted = model.predict(cases)
    assert np.isfinite(predicted[0, 0]) and np.isnan(predicted[1, 0]) and np.isfinite(predicted[2, 0])


def test_columns_by_name_discrete_and_dataframes(friedman_data):
    pandas = pytest.importorskip("pandas")
    X, y = friedman_data
    frame = pandas.DataFrame(X, columns=[f"in{j}" for j in range(7)])
    frame["kind"] = (X[:, 0] > 0.5).astype(float)
    frame["out"] = y
    frame["note"] = np.arange(300.0)
    model = orvex.Model(frame, inputs=[f"in{j}" for j in range(7)] + ["kind"], outputs="out", discrete=["kind"])
    assert model.outputs == ["out"] and model.discrete == ["kind"] and model.shape == (300, 10)
    assert model.names[-1] == "note"  # excluded
    cases = frame.iloc[:4]
    # A DataFrame's columns are taken by name, in any order, the model's other variables ignored.
    np.testing.assert_array_equal(model.predict(cases[cases.columns[::-1]]),
                                  model.predict(cases[model.inputs].to_numpy()))
    with pytest.raises(ValueError, match="no variable named 'other'"):
        model.predict(cases.rename(columns={"note": "other"}))


def test_settings(friedman_data):
    X, y = friedman_data
    model = model_of(X, y)
    assert (model.penalty, model.method, model.normalization) == (0.15, "dynamic", "statistical")
    before = model.predict(X[:5])
    model.normalization = "regular"
    model.method = "nearest"
    model.penalty = 2
    assert (model.penalty, model.method, model.normalization) == (2, "nearest", "regular")
    assert model.normalized  # normalized again with the other method
    data = np.column_stack([X, y])
    np.testing.assert_allclose(model.offsets, (data.max(axis=0) + data.min(axis=0)) / 2, rtol=1e-6)
    np.testing.assert_allclose(model.scales, (data.max(axis=0) - data.min(axis=0)) / 2, rtol=1e-6)
    assert not np.array_equal(model.predict(X[:5]), before)


@pytest.mark.parametrize("suffix", [".orv", ".csv"])
def test_save_load_and_pickle(tmp_path, friedman_data, suffix):
    X, y = friedman_data
    model = model_of(X, y, penalty=0.4, method="static")
    model.errors()
    path = tmp_path / f"model{suffix}"
    model.save(path)
    loaded = orvex.load(path, method="static")
    assert (loaded.names, loaded.inputs, loaded.penalty) == (model.names, model.inputs, 0.4)
    if suffix == ".orv":  # the model file keeps everything to the last bit
        np.testing.assert_array_equal(loaded.predict(X[:20]), model.predict(X[:20]))
    else:  # the CSV model holds the values as text
        np.testing.assert_allclose(loaded.predict(X[:20]), model.predict(X[:20]), rtol=1e-5)
    copy = pickle.loads(pickle.dumps(model))
    np.testing.assert_array_equal(copy.predict(X[:20], local_error="signed")[2],
                                  model.predict(X[:20], local_error="signed")[2])


def test_load_the_programs_files(examples):
    xor = orvex.load(examples / "xor.csv", penalty=0.3, method="static")
    assert (xor.inputs, xor.outputs, xor.shape) == (["A", "B"], ["A xor B"], (4, 3))
    predicted = xor.predict([[0.9, 0.1], [0.1, 0.1]])
    assert predicted[0, 0] > 0.5 > predicted[1, 0]
    friedman = orvex.load(examples / "friedman.orv")
    assert friedman.normalized and friedman.shape == (300, 11)


@pytest.mark.parametrize("cases, message", [
    (np.ones(7), "two-dimensional"),
    (np.ones((2, 6)), "X has 6 columns, but the model has 7 inputs"),
    (np.zeros((0, 7)), "X is empty"),
    (np.array([["a"] * 7]), "must hold numbers"),
    (np.array([[object()] * 7], dtype=object), "not numbers"),
    (np.full((1, 7), np.inf), "infinite value at row 0, column 0"),
    (np.full((1, 7), 1e300), "beyond the float range"),
    (np.full((1, 7), np.frombuffer(bytes.fromhex("316a1f03"), "<f4")[0]), "reserved marker of a missing value"),
    (np.full((1, 7), np.nan), "no input value"),
], ids=["1-D", "columns", "empty", "strings", "objects", "infinity", "too large", "the marker", "no input value"])
def test_bad_cases(friedman_data, cases, message):
    X, y = friedman_data
    model = model_of(X, y)
    with pytest.raises(ValueError, match=message):
        model.predict(cases)


@pytest.mark.parametrize("call, error, message", [
    (lambda m: setattr(m, "penalty", 0), ValueError, "penalty must be a number from 1e-05 to 10000, not 0"),
    (lambda m: setattr(m, "penalty", "big"), ValueError, "penalty must be a number"),
    (lambda m: setattr(m, "method", "wide"), ValueError, "method must be one of"),
    (lambda m: setattr(m, "normalization", 1), ValueError, "normalization must be one of"),
    (lambda m: m.predict(np.ones((1, 7)), local_error="both"), ValueError, "local_error must be one of"),
    (lambda m: m.predict(np.ones((1, 7)), threads=0), ValueError, "threads must be a whole number"),
    (lambda m: m.errors(threads=2000), ValueError, "threads must be"),
    (lambda m: m.optimize(5, 1), ValueError, "low must be below high"),
    (lambda m: m.optimize(0.01, 5, precision=2), ValueError, "precision must be a number from 1e-06 to 1"),
    (lambda m: m.optimize(percent=0), ValueError, "percent must be a number from 1 to 100"),
    (lambda m: m.optimize(seed=-1), ValueError, "seed must be"),
    (lambda m: m.save("/tmp/model.txt"), ValueError, r"must end in \.orv"),
    (lambda m: m.save("/nonexistent-folder/model.orv"), orvex.Error, "could not be written"),
], ids=["penalty 0", "penalty text", "method", "normalization", "local_error", "threads 0", "threads 2000",
        "bounds", "precision", "percent", "seed", "extension", "unwritable"])
def test_bad_parameters(friedman_data, call, error, message):
    X, y = friedman_data
    with pytest.raises(error, match=message):
        call(model_of(X, y))


@pytest.mark.parametrize("make, message", [
    (lambda: orvex.Model(np.ones((5, 3))), "All cells in one column are the same"),
    (lambda: orvex.Model(np.array([[1.0, 2.0], [3.0, 4.0]])), "almost empty model"),
    (lambda: orvex.Model(np.column_stack([np.arange(5.0), np.arange(5.0)]), outputs=[], inputs=[0, 1]),
     "output"),
], ids=["constant", "two rows", "no output"])
def test_models_the_program_refuses(make, message):
    with pytest.raises(orvex.Error, match=message):
        make().errors()


def test_load_plain_tables(tmp_path):
    rows = [(0.5, 1.25, "red", 2.0), (1.5, 0.75, "blue", 3.5), (2.5, 2.0, "red", 1.0), (3.0, 0.5, "blue", 4.25)]
    pandas_file = tmp_path / "pandas.csv"
    pandas_file.write_text(",x1,x2,colour,y\n" + "".join(f"{i},{a},{b},{c},{y}\n" for i, (a, b, c, y) in enumerate(rows)))
    german_file = tmp_path / "german.csv"
    german_file.write_text("x1;x2;colour;y\r\n" + "".join(
        f"{a};{b};{c};{y}\r\n".replace(".", ",") for a, b, c, y in rows), encoding="utf-8-sig")
    with pytest.warns(orvex.OrvexWarning, match="1 = red, 2 = blue"):
        german = orvex.load(german_file, penalty=0.5, method="static")
    with pytest.warns(orvex.OrvexWarning):
        indexed = orvex.load(pandas_file, penalty=0.5, method="static", exclude="V1", outputs=["y"])
    as_arrays = orvex.Model(np.array([(a, b, {"red": 1, "blue": 2}[c], y) for a, b, c, y in rows]),
                            names=["x1", "x2", "colour", "y"], discrete=["colour"], penalty=0.5, method="static")
    cases = [[1.0, 1.0, 1], [2.75, 0.5, 2]]
    for model in german, indexed:
        assert (model.inputs, model.outputs) == (["x1", "x2", "colour"], ["y"])
        np.testing.assert_array_equal(model.predict(cases), as_arrays.predict(cases))
    with pytest.raises(orvex.Error, match="nothing"):
        orvex.load(german_file, outputs=["nothing"])
    with pytest.raises(ValueError, match="only for plain tables"):
        as_arrays.save(tmp_path / "model.orv")
        orvex.load(tmp_path / "model.orv", outputs=["y"])


@pytest.mark.parametrize("contents, message", [
    (b"", "loading process"),
    (b"0.15,0,0,3,2,0\nA,B\nI ,O \n1,2\n", "ends after line"),
    (b"\xfe\x00\x01", "loading process"),
], ids=["empty", "truncated CSV", "truncated model file"])
def test_damaged_files(tmp_path, contents, message):
    path = tmp_path / "model.csv"
    path.write_bytes(contents)
    with pytest.raises(orvex.Error, match=message):
        orvex.load(path)
    with pytest.raises(orvex.Error, match="No such file"):
        orvex.load(tmp_path / "missing.orv")


def test_not_computed_outputs_warn(friedman_data):
    X, y = friedman_data
    model = model_of(X, y, method="static", penalty=0.00001)
    with pytest.warns(orvex.OrvexWarning):
        predicted = model.predict(X[:3] + 0.3)
    assert np.isnan(predicted).any()


def test_bad_data_of_a_model():
    with pytest.raises(ValueError, match="data holds an infinite value at row 1, column 0"):
        orvex.Model(np.array([[1.0, 2.0], [np.inf, 1.0], [2.0, 3.0]]))
    with pytest.raises(ValueError, match="cannot be an input and an output"):
        orvex.Model(np.ones((3, 2)), inputs=[0], outputs=[0])
    with pytest.raises(ValueError, match="no column is named 'z'"):
        orvex.Model(np.ones((3, 2)), inputs=["z"])
    with pytest.raises(ValueError, match="column 5 does not exist"):
        orvex.Model(np.ones((3, 2)), discrete=[5])
    with pytest.raises(ValueError, match="two-dimensional"):
        orvex.Model(np.ones(3))


def test_threads_of_python_share_a_model(friedman_data):
    # Computations release the interpreter's lock; reading and changing a model from other threads
    # meanwhile must neither crash nor mix results.
    import threading
    X, y = friedman_data
    model = model_of(X, y, method="static", penalty=0.3)
    expected = model.predict(X)
    failures = []

    def predict():
        for _ in range(5):
            if not np.array_equal(model.predict(X, threads=1), expected):
                failures.append("predict")

    def read():
        for _ in range(50):
            model.values, model.names, model.normalized
            model.method = "static"

    threads = [threading.Thread(target=predict) for _ in range(3)] + [threading.Thread(target=read)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert failures == []
