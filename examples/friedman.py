#!/usr/bin/env python3
"""Generates the example model of Friedman's first regression benchmark.

    y = 10 sin(pi x1 x2) + 20 (x3 - 0.5)^2 + 10 x4 + 5 x5 + noise

Ten inputs x1 ... x10, uniform on [0, 1], of which only the first five matter; one output y with
normal noise of standard deviation 1. Writes, next to this script:

  friedman.csv      the model: 300 model vectors, in the comma-delimited form that orvex reads
  friedman-new.PRD  a prediction file of 50 new cases (inputs only)

The generator is seeded, so every run writes the same files; they are kept in the repository and
nobody needs to run this. The model file friedman.orv is the CSV model normalized by orvex-cli:

    build/cli/orvex-cli normalize examples/friedman.csv -o examples/friedman.orv

Python 3 standard library only.
"""

import math
import pathlib
import random

SEED = 20240611
MODEL_VECTORS = 300
NEW_CASES = 50
INPUTS = 10
PENALTY = 0.15  # the penalty coefficient the model starts with; orvex-cli optimize finds a better one

here = pathlib.Path(__file__).resolve().parent
generator = random.Random(SEED)


def friedman(x):
    return 10 * math.sin(math.pi * x[0] * x[1]) + 20 * (x[2] - 0.5) ** 2 + 10 * x[3] + 5 * x[4]


def real(value):
    """The general notation with six significant digits; orvex reads them and writes them back unchanged."""
    return f"{value:.6g}"


def case():
    return [generator.random() for _ in range(INPUTS)]


names = [f"x{i + 1}" for i in range(INPUTS)] + ["y"]
model = []
for _ in range(MODEL_VECTORS):
    x = case()
    model.append(x + [friedman(x) + generator.gauss(0, 1)])
new_cases = [case() for _ in range(NEW_CASES)]

lines = [f"{real(PENALTY)},0,0,{MODEL_VECTORS},{len(names)},0", ",".join(names), ",".join(["I "] * INPUTS + ["O "])]
lines += [",".join(real(v) for v in row) for row in model]
(here / "friedman.csv").write_bytes(("\r\n".join(lines) + "\r\n").encode())

lines = [f"{NEW_CASES},{len(names)}"] + [",".join(real(v) for v in x) + "," for x in new_cases]
(here / "friedman-new.PRD").write_bytes(("\r\n".join(lines) + "\r\n").encode())
