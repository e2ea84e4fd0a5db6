#!/usr/bin/env bash
# The README's Slurm job array recipe on a one-node cluster made for the test
# from Debian's packages: munged with a key of its own, slurmctld and slurmd
# with a minimal slurm.conf in a temporary folder (process tracking by
# /proc, no cgroups), on ports of their own. Runs the recipe with smaller
# shards, sees the shards with a broken file fail in the tasks' exit states and
# in their JSON lines, replaces the broken files with good ones and runs the
# README's resubmission of the failed tasks only. Needs root, munge, slurm-wlm,
# jq and qpdf; skips with one line without them.
set -uo pipefail
export LC_ALL=C
# shellcheck source=tests/cluster/recipe_checks.sh
source "$(dirname "$0")/recipe_checks.sh"

[ "$(id -u)" -eq 0 ] || skip "needs root to run slurmd"
for tool in munged slurmctld slurmd sbatch scontrol sinfo jq qpdf; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (munge, slurm-wlm)"
done
[ -x "$ostrinel_bin" ] || skip "no ostrinel at $ostrinel_bin"

work=$(mktemp -d)
chmod 755 "$work"
# shellcheck source=tests/cluster/one_node_slurm.sh
source "$(dirname "$0")/one_node_slurm.sh"
trap 'stop_one_node_slurm; rm -rf "$work"' EXIT
trap 'exit 130' INT TERM
use_own_ostrinel "$work"
start_one_node_slurm "$work"

heading='#### A Slurm job array'
recipe=$(readme_block "$heading" 1)
resubmit=$(readme_block "$heading" 2)
[ -n "$recipe" ] && [ -n "$resubmit" ] || fail "no recipe below '$heading' in $readme"
# A README block with this test's folders and shards of 8 names, where ostrinel
# is on the PATH (sbatch hands its environment on to the tasks); what the
# blocks hand on to each other ($job) passes through a file.
run_block() {
  local text=${1//\/shared/$work/shared}
  job=$(cat "$work/job" 2>/dev/null) PATH=$(dirname "$ostrinel_bin"):$PATH bash -c "${text//-l 200/-l 8}"$'\necho "$job" > '"$work/job"
}

make_tree "$work/shared/incoming" 40
tree=$work/shared/incoming out=$work/shared/clean

# 1. The first run: the tasks with a broken file fail, the others do not.
run_block "$recipe" > "$work/run1.out" 2>&1
grep -qx 'sbatch: 1' "$work/run1.out" || fail "sbatch did not exit with 1: $(cat "$work/run1.out")"
expected=$(cd "$work/shared/shards" && grep -lz '^\./broken/' * | sed 's/^0*\([0-9]\)/\1/' | sort)
failed=$(scontrol -o show job "$(cat "$work/job")" | grep -v ' ExitCode=0:0' |
  grep -o 'ArrayTaskId=[0-9]*' | cut -d= -f2 | sort)
[ -n "$expected" ] && [ "$failed" = "$expected" ] ||
  fail "tasks failed: $(echo $failed); shards with a broken file: $(echo $expected)"
[ "$(ls "$work/shared/shards" | wc -l)" -ge 4 ] || fail "too few shards"
check_results "$work/shared/results.jsonl" "$tree" "$out"
for task in $failed; do
  grep -q '"status":"unreadable"' "$work/shared/results/$task.jsonl" ||
    fail "task $task's lines show no broken file"
done

# 2. The broken files replaced with good ones, only the failed tasks run again.
(cd "$out" && find . -type f -printf '%P\t%i\n' | sort) > "$work/before"
first_good=$(head -1 "$tree.good")
while IFS= read -r name; do cp "$tree/$first_good" "$tree/$name"; done < "$tree.broken"
cat "$tree.broken" >> "$tree.good" && : > "$tree.broken"
(cd "$tree" && find . -type f -exec sha256sum {} +) > "$tree.sha256"
run_block "$resubmit" > "$work/run2.out" 2>&1
grep -qx 'sbatch: 0' "$work/run2.out" || fail "the resubmission did not exit with 0: $(cat "$work/run2.out")"
[ "$(scontrol -o show job "$(cat "$work/job")" | grep -c 'ArrayTaskId=')" -eq "$(echo "$failed" | wc -l)" ] ||
  fail "the resubmission ran other tasks than the failed ones"
check_results "$work/shared/results.jsonl" "$tree" "$out"
# The files of the tasks that had not failed were not written again.
(cd "$out" && find . -type f -printf '%P\t%i\n' | sort) | comm -23 "$work/before" - > "$work/rewritten"
for task in $failed; do
  tr '\0' '\n' < "$work/shared/shards/$(printf %04d "$task")" | sed 's|^\./||'
done | sort > "$work/rerun"
[ -z "$(cut -f1 "$work/rewritten" | comm -23 - "$work/rerun")" ] ||
  fail "files of tasks that had succeeded were written again"
echo "PASS $(basename "$0"): tasks $(echo $failed) failed on a broken file, resubmitted alone"
