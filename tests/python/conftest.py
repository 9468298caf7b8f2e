"""Shared fixtures of the Python package's tests. CTest runs them with PYTHONPATH naming the built
package (build/python), ORVEX_CLI the built orvex-cli and ORVEX_EXAMPLES the example models."""

import os
import pathlib

import numpy as np
import pytest

EXAMPLES = pathlib.Path(os.environ.get("ORVEX_EXAMPLES", pathlib.Path(__file__).parents[2] / "examples"))


@pytest.fixture
def friedman_data():
    """Friedman's first function of five inputs (and two that do not matter), with noise: 300
    examples as rows of seven inputs and one output."""
    rng = np.random.default_rng(7)
    X = rng.uniform(size=(300, 7))
    y = (10 * np.sin(np.pi * X[:, 0] * X[:, 1]) + 20 * (X[:, 2] - 0.5) ** 2 + 10 * X[:, 3] + 5 * X[:, 4]
         + rng.normal(scale=0.5, size=300))
    return X, y


@pytest.fixture
def examples():
    return EXAMPLES
