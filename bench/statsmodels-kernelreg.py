#!/usr/bin/python3
"""The Python package orvex against statsmodels' KernelReg on the same kernel regression.

    PYTHONPATH=build/python /usr/bin/python3 bench/statsmodels-kernelreg.py [--quick] [--repeat R]

Both compute the local-constant estimate with a Gaussian kernel: orvex with the static method,
where an example weighs exp(-d / p), d the squared distance over the inputs normalized to mid-range
and half-range (regular) and p the penalty coefficient; KernelReg with a product of Gaussian
kernels, exp(-sum((x_j - x_ij)^2 / (2 bw_j^2))). The two are the same weights when every input's
bandwidth is bw_j = s_j * sqrt(p / 2), s_j its half-range, the scale orvex normalizes it with. The
engine computes with the normalized inputs as floats; KernelReg gets those very numbers (as
float64), with the bandwidth sqrt(p / 2), so that the two differ by the arithmetic alone.

Measured: the prediction of 4000 cases over 16 000 examples (KernelReg.fit), and the leave-one-out
prediction of each of 4000 examples (orvex's error distribution; statsmodels' leave-one-out
estimator, as KernelReg.cv_loo runs it, keeping each prediction). The table gives the times, their
ratio, the processor time of each (orvex's on both cores together, a figure that the other work
on a shared machine changes less) and the largest and the median difference of the results relative to the output's range. The
engine adds the weighted outputs up in float, as the program always has: over 16 000 examples that
rounding reaches a few millionths of the range for some cases (KernelReg sums in double); the run
fails beyond 1e-5. orvex runs on every core, statsmodels
on one (it has no threads of its own; numpy's vector operations may use more).
"""

import argparse
import os
import platform
import time

import numpy as np
from statsmodels.nonparametric.kernel_regression import KernelReg
from statsmodels.nonparametric._kernel_base import LeaveOneOut

import orvex

INPUTS = 5
PENALTY = 0.15


def friedman(rng, n):
    X = rng.uniform(size=(n, INPUTS))
    y = (10 * np.sin(np.pi * X[:, 0] * X[:, 1]) + 20 * (X[:, 2] - 0.5) ** 2 + 10 * X[:, 3] + 5 * X[:, 4]
         + rng.normal(scale=1.0, size=n))
    # Values the engine holds exactly (it computes with floats), so that both read the same data.
    return X.astype(np.float32).astype(np.float64), y.astype(np.float32).astype(np.float64)


def normalized_inputs(model, X):
    """X's inputs as the engine holds them once normalized: (x - offset) / scale in float32."""
    columns = [model.names.index(name) for name in model.inputs]
    offsets, scales = model.offsets[columns], model.scales[columns]
    return ((X.astype(np.float32) - offsets) / scales).astype(np.float64)


def bandwidths():
    return np.full(INPUTS, np.sqrt(PENALTY / 2))


def timed(run, *arguments):
    """run(*arguments) with its wall-clock time and the processor time of the process (every thread)."""
    start, start_cpu = time.perf_counter(), time.process_time()
    result = run(*arguments)
    return (time.perf_counter() - start, time.process_time() - start_cpu), result


def best_of(repeat, run, prepare=lambda: None):
    """The shortest times of `repeat` runs of run(prepare()), with run's last result."""
    times, result = [], None
    for _ in range(repeat):
        prepared = prepare()
        spent, result = timed(run, prepared)
        times.append(spent)
    return (min(t[0] for t in times), min(t[1] for t in times)), result


def normalized_model(X, y):
    model = orvex.Model(np.column_stack([X, y]), penalty=PENALTY, method="static", normalization="regular")
    return model.normalize()


def statsmodels_loo(regression, bw):
    """KernelReg.cv_loo's loop, keeping every leave-one-out prediction instead of summing squares."""
    predictions = np.empty(regression.nobs)
    others_y = LeaveOneOut(regression.endog).__iter__()
    for i, others_x in enumerate(LeaveOneOut(regression.exog)):
        predictions[i] = regression._est_loc_constant(bw, endog=next(others_y), exog=-others_x,
                                                      data_predict=-regression.exog[i, :])[0]
    return predictions


def processor():
    try:
        with open("/proc/cpuinfo") as info:
            name = next(line.split(":", 1)[1].strip() for line in info if line.startswith("model name"))
    except (OSError, StopIteration):
        name = platform.processor()
    return f"{name}, {os.cpu_count()} cores"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--quick", action="store_true", help="a tenth of the sizes")
    # orvex's runs take milliseconds, which a moment's other work on the machine can double; statsmodels'
    # take seconds and run once.
    parser.add_argument("--repeat", type=int, default=5, help="runs of orvex, the best counted (default 5)")
    arguments = parser.parse_args()
    scale = 10 if arguments.quick else 1
    rng = np.random.default_rng(2026)
    X, y = friedman(rng, 16000 // scale)
    cases, _ = friedman(rng, 4000 // scale)
    X_loo, y_loo = X[:4000 // scale], y[:4000 // scale]

    rows = []
    # Prediction of new cases.
    model = normalized_model(X, y)
    orvex_time, ours = best_of(arguments.repeat, lambda _: model.predict(cases)[:, 0])
    regression = KernelReg(endog=[y], exog=[normalized_inputs(model, X)], var_type="c" * INPUTS, reg_type="lc",
                           bw=bandwidths())
    their_cases = normalized_inputs(model, cases)
    statsmodels_time, theirs = timed(lambda: regression.fit(their_cases)[0])
    rows.append((f"predict {len(cases)} cases over {len(X)} examples", orvex_time, statsmodels_time,
                 np.abs(ours - theirs) / np.ptp(y)))

    # Leave-one-out predictions of every example.
    # A new model for every run: a model keeps its error distribution until its settings change.
    orvex_time, ours = best_of(arguments.repeat, lambda model: model.errors().loo_predictions[:, 0],
                               lambda: normalized_model(X_loo, y_loo))
    bw = bandwidths()
    regression = KernelReg(endog=[y_loo], exog=[normalized_inputs(normalized_model(X_loo, y_loo), X_loo)],
                           var_type="c" * INPUTS, reg_type="lc", bw=bw)
    statsmodels_time, theirs = timed(statsmodels_loo, regression, bw)
    cv = regression.cv_loo(bw, regression._est_loc_constant) if not arguments.quick else None
    rows.append((f"leave-one-out of {len(X_loo)} examples", orvex_time, statsmodels_time,
                 np.abs(ours - theirs) / np.ptp(y_loo)))
    if cv is not None:
        ours_cv = np.mean((ours - y_loo) ** 2)
        print(f"KernelReg.cv_loo {float(cv):.9g}, orvex's mean squared leave-one-out error {ours_cv:.9g}")

    print(f"{processor()}; orvex {orvex.__version__}, best of {arguments.repeat}; penalty {PENALTY}, "
          f"{INPUTS} inputs\n")
    print("| Computation | orvex | statsmodels KernelReg | Ratio | Processor time: orvex, statsmodels, ratio "
          "| Difference / output range: largest, median |")
    print("|---|---:|---:|---:|---:|---:|")
    for name, (ours, ours_cpu), (theirs, theirs_cpu), difference in rows:
        print(f"| {name} | {ours * 1000:.1f} ms | {theirs:.2f} s | {theirs / ours:.0f} "
              f"| {ours_cpu * 1000:.0f} ms, {theirs_cpu:.2f} s, {theirs_cpu / ours_cpu:.0f} "
              f"| {difference.max():.1e}, {np.median(difference):.1e} |")
    if max(row[3].max() for row in rows) > 1e-5:
        raise SystemExit("the results differ by more than 1e-5 of the output range")


if __name__ == "__main__":
    main()
