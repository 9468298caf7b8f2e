#!/usr/bin/env python3
"""The cost of splitting `orvex-cli errors` into shards, on this machine: one process against N = 2,
4 and 8 shards run one after the other and their merge, on the model of VECTORS model vectors that
speed-model.py writes into FOLDER (static method, coefficient 0.15; default 32000 vectors). Prints
the CPU time (user and system, of all threads) of each, the ratio to one process, and a projection
of the wall time of a model of 320000 vectors on 8, 32 and 128 nodes like this machine.

CPU time, not wall time, is compared: it counts the work done whatever else the machine runs, so
the ratio holds on a busy machine better than wall time does. The ways of running take turns, and
each figure is the smallest of RUNS runs (default 3). The merged result is checked to be the one
process's, byte for byte.

    bench/shard-cost.py ORVEX_CLI FOLDER [VECTORS] [RUNS]
"""
import os
import pathlib
import resource
import subprocess
import sys
import time

SETTINGS = ["--method", "static", "--penalty", "0.15", "--quiet"]
SHARDS = (2, 4, 8)
PROJECTED_VECTORS = 320000
NODES = (8, 32, 128)


def measured(commands):
    """CPU seconds and wall seconds of running the commands one after the other."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    for command in commands:
        subprocess.run(command, stdout=subprocess.DEVNULL, check=True)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return cpu, wall


def main():
    if len(sys.argv) not in (3, 4, 5):
        sys.exit(__doc__)
    cli = sys.argv[1]
    folder = pathlib.Path(sys.argv[2])
    vectors = int(sys.argv[3]) if len(sys.argv) >= 4 else 32000
    runs = int(sys.argv[4]) if len(sys.argv) == 5 else 3
    model = folder / f"model-{vectors}.csv"
    if not model.exists():
        subprocess.run([sys.executable, str(pathlib.Path(__file__).with_name("speed-model.py")), str(folder),
                        str(vectors)], check=True)

    # Every way of running it, and its merge alone: the shards one after the other, then the merge.
    one = folder / "one-process.txt"
    ways = {1: [[cli, "errors", str(model), *SETTINGS, "-o", str(one)]]}
    merges = {}
    for shards in SHARDS:
        parts = [str(folder / f"shard-{k}-of-{shards}.part") for k in range(1, shards + 1)]
        ways[shards] = [[cli, "errors", str(model), *SETTINGS, "--shard", f"{k}/{shards}", "-o", part]
                        for k, part in enumerate(parts, 1)]
        merges[shards] = [cli, "merge", *parts, "--quiet", "-o", str(folder / f"merged-{shards}.txt")]
        ways[shards].append(merges[shards])
    # In turns, so that a machine whose load changes treats every way alike; the smallest of each.
    cpu = {way: float("inf") for way in ways}
    wall = dict(cpu)
    merge_cpu = {shards: float("inf") for shards in SHARDS}
    for _ in range(runs):
        for way, commands in ways.items():
            spent, took = measured(commands)
            cpu[way] = min(cpu[way], spent)
            wall[way] = min(wall[way], took)
        for shards in SHARDS:
            merge_cpu[shards] = min(merge_cpu[shards], measured([merges[shards]])[0])
    for shards in SHARDS:
        if (folder / f"merged-{shards}.txt").read_bytes() != one.read_bytes():
            sys.exit(f"the merge of {shards} shards differs from one process")

    threads = os.cpu_count()
    print(f"orvex-cli errors, {vectors} model vectors, {threads} threads, smallest of {runs} runs in turn\n")
    print("| Run | CPU time | Ratio to one process | Wall time |")
    print("|---|---:|---:|---:|")
    print(f"| one process | {cpu[1]:.2f} s | 1 | {wall[1]:.2f} s |")
    for shards in SHARDS:
        print(f"| {shards} shards one after the other, and the merge ({merge_cpu[shards]:.2f} s) | "
              f"{cpu[shards]:.2f} s | {cpu[shards] / cpu[1]:.3f} | {wall[shards]:.2f} s |")

    # The pairs of model vectors dominate: N^2 kernel evaluations, against N for the rest. What a
    # shard costs beyond its share of the pairs (reading and normalizing the model, writing its part)
    # and the merge grow with N.
    per_pair = cpu[1] / vectors ** 2
    scale = PROJECTED_VECTORS / vectors
    fixed = max(0.0, max((cpu[shards] - merge_cpu[shards] - cpu[1]) / shards for shards in SHARDS)) * scale
    merge = max(merge_cpu.values()) * scale
    total = per_pair * PROJECTED_VECTORS ** 2
    print(f"\nCPU time per pair of model vectors: {per_pair * 1e9:.2f} ns; projected to {PROJECTED_VECTORS} vectors, "
          f"a shard's own cost beyond its pairs: {fixed:.2f} s, the merge: {merge:.2f} s\n")
    print(f"Projected for {PROJECTED_VECTORS} model vectors: {total / 60:.0f} CPU minutes in all; on nodes of "
          f"{threads} cores like this one, one shard a node:\n")
    print("| Nodes | Wall time of the shards | With the merge |")
    print("|---:|---:|---:|")
    print(f"| 1 (one process) | {total / threads:.1f} s | |")
    for nodes in NODES:
        # The pairs on every core; reading the model and writing the part mostly on one.
        shard_wall = total / nodes / threads + fixed
        print(f"| {nodes} | {shard_wall:.1f} s | {shard_wall + merge:.1f} s |")


main()
