"""The package computes what orvex-cli computes, bit for bit: predictions with local errors, and the
filtration and leave-one-out errors of every model vector. orvex-cli writes them to the last bit in
the part file of a run of one shard (--shard 1/1), which is read here."""

import os
import struct
import subprocess

import numpy as np
import pytest

import orvex

CLI = os.environ.get("ORVEX_CLI")
MISSING = struct.unpack("<f", struct.pack("<I", 0x031F6A31))[0]
pytestmark = pytest.mark.skipif(not CLI, reason="ORVEX_CLI does not name the built orvex-cli")


def cli(*arguments):
    subprocess.run([CLI, *map(str, arguments), "--quiet"], check=True, capture_output=True)


def payload(path):
    """The data of a part file: the bytes after the line "payload N"."""
    data = path.read_bytes()
    head, _, rest = data.partition(b"\npayload ")
    length, _, rest = rest.partition(b"\n")
    return rest[:int(length)]


def floats(data, offset, count):
    return np.frombuffer(data, "<f4", count, offset), offset + 4 * count


def as_engine_floats(values):
    """Our float64 results as the engine's floats, NaN as its missing value."""
    values = np.asarray(values, dtype=np.float32).copy()
    values[np.isnan(values)] = MISSING
    return values


@pytest.fixture(params=["friedman.orv", "arrays"])
def model_path(request, examples, tmp_path, friedman_data):
    if request.param == "arrays":
        X, y = friedman_data
        data = np.column_stack([X, y])
        data[3, 1] = np.nan
        path = tmp_path / "arrays.orv"
        orvex.Model(data, discrete=None).save(path)
        return path
    return examples / request.param


@pytest.mark.parametrize("method, penalty", [("static", 0.3), ("dynamic", 0.15), ("nearest", 2.0)])
def test_predictions_and_errors_equal_the_cli(tmp_path, model_path, method, penalty):
    model = orvex.load(model_path, method=method, penalty=penalty)
    rng = np.random.default_rng(5)
    cases = rng.uniform(size=(64, len(model.inputs))).astype(np.float32)
    cases[7, 0] = np.nan
    # Written with the shortest text that reads back as the same float.
    table = tmp_path / "cases.csv"
    table.write_text(",".join(model.inputs) + "\n" + "\n".join(
        ",".join("" if np.isnan(v) else repr(float(v)) for v in row) for row in cases) + "\n")

    part = tmp_path / "predict.part"
    cli("predict", model_path, table, "--shard", "1/1", "-o", part, "--method", method, "--penalty", penalty,
        "--local-error", "signed")
    outputs, fe, ve = model.predict(cases, local_error="signed")
    data, offset = payload(part), 0
    output_positions = [model.names.index(name) for name in model.outputs]
    for r in range(len(cases)):
        count = struct.unpack_from("<I", data, offset)[0]
        values, offset = floats(data, offset + 4, count)
        np.testing.assert_array_equal(values[output_positions].view("<u4"), as_engine_floats(outputs[r]).view("<u4"))
        for ours in (fe, ve):
            count = struct.unpack_from("<I", data, offset)[0]
            estimates, offset = floats(data, offset + 4, count)
            np.testing.assert_array_equal(estimates.view("<u4"), as_engine_floats(ours[r]).view("<u4"))
        offset += 4 + struct.unpack_from("<I", data, offset)[0]  # the comment
    assert offset == len(data)

    part = tmp_path / "errors.part"
    cli("errors", model_path, "--shard", "1/1", "-o", part, "--method", method, "--penalty", penalty)
    distribution = model.errors()
    rows, outputs_count = distribution.normalized_verification.shape
    expected = np.frombuffer(payload(part), "<f4").reshape(rows, 2, outputs_count)
    np.testing.assert_array_equal(expected[:, 0].view("<u4"),
                                  as_engine_floats(distribution.normalized_filtration).view("<u4"))
    np.testing.assert_array_equal(expected[:, 1].view("<u4"),
                                  as_engine_floats(distribution.normalized_verification).view("<u4"))


def test_penalty_search_equals_the_cli(examples):
    import json
    out = subprocess.run([CLI, "optimize", examples / "friedman.orv", "--seed", "11", "--percent", "50", "--json",
                          "--quiet"], check=True, capture_output=True, text=True).stdout
    expected = json.loads(out)
    search = orvex.load(examples / "friedman.orv").optimize(0.01, 5, 0.01, percent=50, seed=11)
    assert search.penalty == expected["penalty"]
    assert [list(e) for e in search.evaluations] == [[e["penalty"], e["rms"], e["not_computed"]]
                                                    for e in expected["evaluated"]]
