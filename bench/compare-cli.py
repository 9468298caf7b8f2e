#!/usr/bin/env python3
"""Times two builds of orvex-cli as whole processes, taking turns, on the files that speed-model.py
writes (model-8000.csv and cases-4000.PRD in FOLDER): `predict` of the 4000 cases and `errors` of the
model, static method, coefficient 0.15 unless PENALTY says otherwise. Each time is the shortest of RUNS runs (default 15) less the
shortest time to start /bin/true, which no program can beat. The two builds run in turn, so a
machine whose speed drifts treats them alike.

    bench/compare-cli.py BEFORE AFTER FOLDER [RUNS] [PENALTY]
"""
import pathlib
import subprocess
import sys
import time


def shortest(command, runs):
    best = float("inf")
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run(command, stdout=subprocess.DEVNULL, check=True)
        best = min(best, time.perf_counter() - start)
    return best


def main():
    if len(sys.argv) not in (4, 5, 6):
        sys.exit(__doc__)
    before, after, folder = sys.argv[1], sys.argv[2], pathlib.Path(sys.argv[3])
    runs = int(sys.argv[4]) if len(sys.argv) >= 5 else 15
    penalty = sys.argv[5] if len(sys.argv) == 6 else "0.15"
    settings = ["--method", "static", "--penalty", penalty, "--quiet"]
    commands = {
        "predict, 4000 cases over 8000 vectors":
            ["predict", str(folder / "model-8000.csv"), str(folder / "cases-4000.PRD")] + settings,
        "errors, 8000 vectors": ["errors", str(folder / "model-8000.csv")] + settings,
    }
    start = shortest(["/bin/true"], runs)
    print(f"Penalty {penalty}; shortest of {runs} runs, less {start * 1000:.1f} ms to start /bin/true\n")
    print("| Command | Before | After | Ratio |")
    print("|---|---:|---:|---:|")
    for name, arguments in commands.items():
        times = {build: float("inf") for build in (before, after)}
        # A few runs of each at a time, in turn.
        for _ in range(0, runs, 3):
            for build in times:
                times[build] = min(times[build], shortest([build] + arguments, 3) - start)
        ratio = times[before] / times[after]
        print(f"| `{name}` | {times[before]:.3f} s | {times[after]:.3f} s | {ratio:.1f} |")


main()
