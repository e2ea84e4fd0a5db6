#!/usr/bin/env bash
# The README's GNU parallel recipe over ssh to two hosts: two network namespaces
# on this machine, each with an sshd of its own on its own address, seeing the
# same file system. Runs the recipe as the README writes it (smaller commands,
# so that both hosts get many), then again with one host's sshd stopped in the
# middle and the README's recovery after it. Needs root, ip netns, sshd, ssh,
# GNU parallel, jq and qpdf; skips with one line without them.
set -uo pipefail
export LC_ALL=C
# shellcheck source=tests/cluster/recipe_checks.sh
source "$(dirname "$0")/recipe_checks.sh"

[ "$(id -u)" -eq 0 ] || skip "needs root for network namespaces"
for tool in ip ssh ssh-keygen parallel jq qpdf; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done
[ -x /usr/sbin/sshd ] || skip "sshd is not installed (openssh-server)"
[ -x "$ostrinel_bin" ] || skip "no ostrinel at $ostrinel_bin"

work=$(mktemp -d)
# shellcheck source=tests/cluster/two_ssh_hosts.sh
source "$(dirname "$0")/two_ssh_hosts.sh"
trap 'stop_two_ssh_hosts; rm -rf "$work"' EXIT
trap 'exit 130' INT TERM
use_own_ostrinel "$work"
start_two_ssh_hosts "$work"

heading='#### Hosts over ssh (GNU parallel)'
recipe=$(readme_block "$heading" 1)
recovery=$(readme_block "$heading" 2)
[ -n "$recipe" ] && [ -n "$recovery" ] || fail "no recipe below '$heading' in $readme"

# run_block HOME OUT TEXT: a README block with this test's folders, as a shell runs it.
run_block() {
  local text=${3//\/shared\/incoming/$work/in}
  text=${text//\/shared\/clean/$2}
  HOME=$1 bash -c "${text//-n 200/-n 4}"
}

# The joblog's lines as "host exit-status command".
jobs_of() { awk -F'\t' 'NR > 1 { print $2, $7, $9 }' "$1/jobs.log"; }

make_tree "$work/in" 40

# 1. Both hosts up: every file once, the status counts the commands with a broken file.
mkdir -p "$work/run1" && printf 'host-a\nhost-b\n' > "$work/run1/hosts"
run_block "$work/run1" "$work/out1" "$recipe" 2> "$work/run1/stderr"
status=$?
check_results "$work/run1/results.jsonl" "$work/in" "$work/out1"
with_broken=$(jobs_of "$work/run1" | grep -c 'broken/')
[ "$status" -eq "$with_broken" ] ||
  fail "parallel exited with $status; $with_broken commands had a broken file"
[ "$(jobs_of "$work/run1" | awk '$2 != 0' | grep -vc 'broken/')" -eq 0 ] ||
  fail "a command without a broken file failed: $(jobs_of "$work/run1" | awk '$2 != 0')"
for host in "${hosts[@]}"; do
  jobs_of "$work/run1" | grep -q "^host-$host " || fail "host-$host ran no command"
done

# 2. host-b's sshd stops once two commands are done; the recovery runs the rest.
mkdir -p "$work/run2" && printf 'host-a\nhost-b\n' > "$work/run2/hosts"
( for ((i = 0; i < 1000; i++)); do
    [ "$(cat "$work/run2/jobs.log" 2>/dev/null | wc -l)" -ge 3 ] && break
    sleep 0.02
  done
  kill "${sshd_pid[b]}" ) &
stopper=$!
run_block "$work/run2" "$work/out2" "$recipe" 2> "$work/run2/stderr"
wait "$stopper"
lost=$(jobs_of "$work/run2" | awk '$2 == 255' | wc -l)
[ "$lost" -gt 0 ] || fail "the run ended before host-b's sshd stopped"
jobs_of "$work/run2" | awk '$2 == 255' | grep -vq '^host-b ' && fail "a command failed on host-a"
(cd "$work/out2" && find . -type f -printf '%P\t%i\n' | sort) > "$work/run2/before"
run_block "$work/run2" "$work/out2" "$recovery" 2> "$work/run2/recovery_stderr"
status=$?
check_results "$work/run2/results.jsonl" "$work/in" "$work/out2"
# Nothing written in the first pass was written again.
(cd "$work/out2" && find . -type f -printf '%P\t%i\n' | sort) | comm -23 "$work/run2/before" - |
  grep . && fail "files of the first pass were written again"
broken_lost=$(jobs_of "$work/run2" | awk '$2 == 255' | grep -c 'broken/')
[ "$status" -eq "$broken_lost" ] ||
  fail "the recovery exited with $status; $broken_lost of its commands had a broken file"
echo "PASS $(basename "$0"): $lost commands lost with host-b, run again on host-a"
