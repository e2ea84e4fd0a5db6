#!/usr/bin/env bash
# Times the README's GNU parallel recipe over ssh on 2,000 small corpus files
# (repeated under distinct names): two hosts, each a network namespace whose sshd,
# and so every command it runs, is pinned to one processor of its own, against the
# same list on one of them alone. Runs each RUNS times (default 3), alternately,
# and prints the medians as a Markdown section for bench/RESULTS.md. The hosts
# file gives each host one command at a time (`1/host-a`), as many as it has
# processors; unasked, parallel would count the machine's two.
# Needs root. Usage: bench/ssh_hosts_bench.sh [RUNS]
set -uo pipefail
export LC_ALL=C
cd "$(dirname "$0")/.." || exit 1
# shellcheck source=tests/cluster/recipe_checks.sh
source tests/cluster/recipe_checks.sh
runs=${1:-3}
files=2000

[ "$(id -u)" -eq 0 ] || skip "needs root for network namespaces"
[ "$(nproc)" -ge 2 ] || skip "needs two processors"
work=$(mktemp -d)
# shellcheck source=tests/cluster/two_ssh_hosts.sh
source tests/cluster/two_ssh_hosts.sh
trap 'stop_two_ssh_hosts; rm -rf "$work"' EXIT
trap 'exit 130' INT TERM
use_own_ostrinel "$work"
start_two_ssh_hosts "$work" 0 1

make_tree "$work/in" "$files"
rm -r "$work/in/broken"
recipe=$(readme_block '#### Hosts over ssh (GNU parallel)' 1)
recipe=${recipe//\/shared\/incoming/$work/in}
recipe=${recipe//\/shared\/clean/$work/out}

# time_run HOSTS...: seconds the recipe takes with those hosts.
time_run() {
  rm -rf "${work:?}/out" "${work:?}/home" && mkdir -p "$work/home"
  printf '%s\n' "$@" > "$work/home/hosts"
  local start end
  start=$(date +%s.%N)
  HOME=$work/home bash -c "$recipe" 2> "$work/stderr" || fail "the run failed: $(tail -3 "$work/stderr")"
  end=$(date +%s.%N)
  [ "$(wc -l < "$work/home/results.jsonl")" -eq "$files" ] || fail "not $files lines"
  printf '%.2f\n' "$(echo "$end - $start" | bc)"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

one=() two=()
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
for ((r = 0; r < runs; r++)); do
  one+=("$(time_run 1/host-a)")
  two+=("$(time_run 1/host-a 1/host-b)")
  echo "run $((r + 1)): one host ${one[-1]} s, two hosts ${two[-1]} s" >&2
done
one_median=$(printf '%s\n' "${one[@]}" | median)
two_median=$(printf '%s\n' "${two[@]}" | median)
cat <<REPORT
## Two ssh hosts against one

Written by \`bench/ssh_hosts_bench.sh\` on $(date -u '+%Y-%m-%d %H:%M') UTC: the README's GNU parallel
recipe (\`-n 200\`; \`1/host-a\` in the hosts file, one command at a time on each host) on
$files small corpus files (repeated under distinct names, $(du -sh "$work/in" | cut -f1)), each host a network namespace on this machine whose \`sshd\` and commands are pinned to one
processor of their own (\`taskset\`); $runs runs of each, alternately; medians.

| hosts | wall clock (median) | runs |
|---|---|---|
| one (host-a, processor 0) | $(printf '%.2f' "$one_median") s | $(printf '%s ' "${one[@]}") |
| two (host-a, host-b, processors 0 and 1) | $(printf '%.2f' "$two_median") s | $(printf '%s ' "${two[@]}") |

Two hosts take $(printf '%.2f' "$(echo "scale=4; $two_median / $one_median" | bc)")× the time of one (the aim: at most 0.6×).
Load average (1, 5, 15 min) before: $load_before; after: $(cut -d' ' -f1-3 /proc/loadavg).
REPORT
