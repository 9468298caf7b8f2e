#!/bin/bash
# One shard of an orvex-cli run (errors, predict or scan), as one task of a Slurm job array:
#
#   sbatch --array=1-N orvex-shard.sbatch N PARTS COMMAND MODEL [ARGUMENTS...]
#
# Task K computes shard K of N into PARTS/shard-K-of-N.part (PARTS is made when missing). Every
# node must see MODEL (and the cases of predict) and PARTS at the same paths: a shared file system.
# A shard that failed runs again on its own with --array=K and the same arguments. orvex-cli is
# taken from the PATH, or from ORVEX_CLI. Each task computes on the CPUs Slurm gives it
# (--cpus-per-task, default one).
#SBATCH --job-name=orvex-shard
#SBATCH --output=orvex-shard-%A_%a.log
set -euo pipefail
if [ $# -lt 4 ] || [ -z "${SLURM_ARRAY_TASK_ID:-}" ]; then
  echo "usage: sbatch --array=1-N orvex-shard.sbatch N PARTS COMMAND MODEL [ARGUMENTS...]" >&2
  exit 1
fi
shards=$1
parts=$2
shift 2
mkdir -p "$parts"
exec "${ORVEX_CLI:-orvex-cli}" "$@" --quiet --threads "${SLURM_CPUS_PER_TASK:-1}" \
  --shard "$SLURM_ARRAY_TASK_ID/$shards" -o "$parts/shard-$SLURM_ARRAY_TASK_ID-of-$shards.part"
