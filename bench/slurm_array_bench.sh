#!/usr/bin/env bash
# Times the README's Slurm job array recipe on 2,000 small corpus files (repeated
# under distinct names; shards of 200, so 10 tasks) on a one-node cluster of this
# machine's processors, against one `ostrinel remove` over the same list on the
# same processors. Runs each RUNS times (default 3), alternately, and prints the
# medians as a Markdown section for bench/RESULTS.md. Needs root.
# Usage: bench/slurm_array_bench.sh [RUNS]
set -uo pipefail
export LC_ALL=C
cd "$(dirname "$0")/.." || exit 1
# shellcheck source=tests/cluster/recipe_checks.sh
source tests/cluster/recipe_checks.sh
runs=${1:-3}
files=2000

[ "$(id -u)" -eq 0 ] || skip "needs root to run slurmd"
work=$(mktemp -d)
chmod 755 "$work"
# shellcheck source=tests/cluster/one_node_slurm.sh
source tests/cluster/one_node_slurm.sh
trap 'stop_one_node_slurm; rm -rf "$work"' EXIT
trap 'exit 130' INT TERM
use_own_ostrinel "$work"
start_one_node_slurm "$work"

make_tree "$work/shared/incoming" "$files"
rm -r "$work/shared/incoming/broken"
recipe=$(readme_block '#### A Slurm job array' 1)
recipe=${recipe//\/shared/$work/shared}
PATH=$(dirname "$ostrinel_bin"):$PATH
export PATH

# seconds COMMAND: the wall clock of a shell command, which must succeed.
seconds() {
  rm -rf "$work/shared/clean" "$work/shared/shards" "$work/shared/results"
  local start end
  start=$(date +%s.%N)
  bash -c "$1" > "$work/out" 2>&1 || fail "the run failed: $(tail -3 "$work/out")"
  end=$(date +%s.%N)
  printf '%.2f\n' "$(echo "$end - $start" | bc)"
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

local_run="cd $work/shared/incoming && find . -iname '*.pdf' -print0 |
  ostrinel remove --files-from - -0 --jsonl --output-dir $work/shared/clean > $work/local.jsonl"
array=() plain=()
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
for ((r = 0; r < runs; r++)); do
  array+=("$(seconds "$recipe")")
  grep -qx 'sbatch: 0' "$work/out" || fail "sbatch did not exit with 0: $(cat "$work/out")"
  [ "$(wc -l < "$work/shared/results.jsonl")" -eq "$files" ] || fail "not $files lines"
  plain+=("$(seconds "$local_run")")
  echo "run $((r + 1)): job array ${array[-1]} s, one process ${plain[-1]} s" >&2
done
array_median=$(printf '%s\n' "${array[@]}" | median)
plain_median=$(printf '%s\n' "${plain[@]}" | median)
cat <<REPORT
## Slurm job array on one node

Written by \`bench/slurm_array_bench.sh\` on $(date -u '+%Y-%m-%d %H:%M') UTC: the README's Slurm recipe
(shards of 200, so 10 array tasks, \`sbatch --wait\`) on $files small corpus files on a one-node
cluster of this machine's $(nproc) processors, against one \`ostrinel remove --files-from\` over the
same list; $runs runs of each, alternately; medians.

| run | wall clock (median) | runs |
|---|---|---|
| job array, 10 tasks | $(printf '%.2f' "$array_median") s | $(printf '%s ' "${array[@]}") |
| one process | $(printf '%.2f' "$plain_median") s | $(printf '%s ' "${plain[@]}") |

Load average (1, 5, 15 min) before: $load_before; after: $(cut -d' ' -f1-3 /proc/loadavg).
REPORT
