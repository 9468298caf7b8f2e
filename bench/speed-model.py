#!/usr/bin/env python3
"""Writes the data of the speed measurements through orvex-cli: a CSV model of Friedman's first
regression benchmark (five inputs, one output) with VECTORS model vectors, and a prediction file of
CASES new cases, into FOLDER as model-VECTORS.csv and cases-CASES.PRD. Seeded: every run writes the
same files.

    bench/speed-model.py FOLDER VECTORS [CASES]
"""
import math
import pathlib
import random
import sys

INPUTS = 5


def friedman(x):
    return 10 * math.sin(math.pi * x[0] * x[1]) + 20 * (x[2] - 0.5) ** 2 + 10 * x[3] + 5 * x[4]


def real(value):
    return f"{value:.6g}"


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    folder = pathlib.Path(sys.argv[1])
    vectors = int(sys.argv[2])
    cases = int(sys.argv[3]) if len(sys.argv) == 4 else 0
    folder.mkdir(parents=True, exist_ok=True)
    generator = random.Random(vectors)
    names = [f"x{i + 1}" for i in range(INPUTS)] + ["y"]
    lines = [f"0.15,0,0,{vectors},{len(names)},0", ",".join(names), ",".join(["I "] * INPUTS + ["O "])]
    for _ in range(vectors):
        x = [generator.random() for _ in range(INPUTS)]
        lines.append(",".join(real(v) for v in x + [friedman(x) + generator.gauss(0, 1)]))
    (folder / f"model-{vectors}.csv").write_bytes(("\r\n".join(lines) + "\r\n").encode())
    if cases:
        lines = [f"{cases},{len(names)}"]
        lines += [",".join(real(generator.random()) for _ in range(INPUTS)) + "," for _ in range(cases)]
        (folder / f"cases-{cases}.PRD").write_bytes(("\r\n".join(lines) + "\r\n").encode())


main()
