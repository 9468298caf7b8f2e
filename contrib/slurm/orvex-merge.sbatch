#!/bin/bash
# The merge of the parts that the job array of orvex-shard.sbatch wrote, once every task succeeded:
#
#   sbatch --dependency=afterok:ARRAY_JOB orvex-merge.sbatch PARTS -o OUT [MERGE OPTIONS...]
#
# Merges every PARTS/*.part (so PARTS holds the parts of one run only) into OUT, with the options of
# the result (--json, --report KIND, --format prd, ...; see orvex-cli merge --help). OUT holds what
# one process would have written, byte for byte. orvex-cli is taken from the PATH, or from ORVEX_CLI.
#SBATCH --job-name=orvex-merge
#SBATCH --output=orvex-merge-%j.log
set -euo pipefail
if [ $# -lt 1 ]; then
  echo "usage: sbatch --dependency=afterok:ARRAY_JOB orvex-merge.sbatch PARTS -o OUT [MERGE OPTIONS...]" >&2
  exit 1
fi
parts=$1
shift
exec "${ORVEX_CLI:-orvex-cli}" merge "$parts"/*.part --quiet "$@"
