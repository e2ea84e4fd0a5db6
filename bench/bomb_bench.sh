#!/usr/bin/env bash
# Measures what small hostile files cost `ostrinel show` and `ostrinel remove
# --all`: time and peak resident memory (`/usr/bin/time`) on the decompression
# bombs bench/generate_bomb_pdfs.cpp writes (400 attachments of 64 MiB each, a
# JPEG image of 250 MiB, four object streams of 250 MiB, an XMP packet of
# 60 MiB; each file between 1 KB and 200 KB). Goal: every one of them at most
# 2 s and 256 MB.
#
# Usage: bench/bomb_bench.sh [--runs N] [--write] [--before OLD] [OSTRINEL]
#   --runs N   runs of each command on each file (default 3); the table gives
#              the median time and the largest peak memory
#   --before OLD  also measures the program OLD (a build from before a change),
#              once per command: it may take minutes a file
#   --write    also put the table into bench/RESULTS.md, in place of its
#              section "## Hostile files" (added at the end when there is none)
#   OSTRINEL   the program (default: build/release/cli/ostrinel)
# Each run has a limit of 600 s; a run that reaches it shows as "> 600 s".
set -euo pipefail
cd "$(dirname "$0")/.."

runs=3
write=0
before=""
program=build/release/cli/ostrinel
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=${2:?}; shift 2 ;;
    --write) write=1; shift ;;
    --before) before=$(realpath "${2:?}"); shift 2 ;;
    -*) echo "usage: bench/bomb_bench.sh [--runs N] [--write] [--before OLD] [OSTRINEL]" >&2
        exit 2 ;;
    *) program=$1; shift ;;
  esac
done
[ -x "$program" ] || { echo "bomb_bench: build the program first ($program)" >&2; exit 2; }
program=$(realpath "$program")

files=$PWD/build/bench-files/bombs
mkdir -p "$files"
generator=$files/generate_bomb_pdfs
if [ ! -x "$generator" ] || [ bench/generate_bomb_pdfs.cpp -nt "$generator" ]; then
  c++ -O2 -std=c++20 bench/generate_bomb_pdfs.cpp -lz -o "$generator"
  rm -f "$files"/*.pdf
fi
shapes=${SHAPES:-attachments jpeg objstm xmp}  # SHAPES="xmp jpeg" measures those alone
for shape in $shapes; do
  [ -s "$files/$shape.pdf" ] || "$generator" "$shape" "$files/$shape.pdf"
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CACHE_HOME=$work/cache

# One run: "wall-seconds cpu-seconds kilobytes exit-status" on standard output. The
# processor time (user and system) tells the cost apart from a busy machine's waits.
measure() {
  local start end status=0
  start=$EPOCHREALTIME
  /usr/bin/time -f "%U %S %M" -o "$work/usage" timeout 600 "$@" >/dev/null 2>"$work/err" ||
    status=$?
  end=$EPOCHREALTIME
  awk -v a="$start" -v b="$end" -v status="$status" \
    'END { printf "%.3f %.3f %s %s\n", b - a, $1 + $2, $3, status }' "$work/usage"
}

label() {
  case "$1" in
    attachments) echo "400 attachments of 64 MiB (deflated twice)" ;;
    jpeg) echo "JPEG image of 250 MiB behind Flate" ;;
    objstm) echo "four object streams of 250 MiB" ;;
    xmp) echo "XMP packet of 60 MiB" ;;
  esac
}

# Runs command (show or remove) of program on path runs times; prints "wall cpu
# kilobytes status" of the median run (by wall time) with the largest peak memory,
# and leaves the last run's standard error in $work/err.
summary() {
  local program=$1 command=$2 path=$3 runs=$4
  local samples=$work/samples
  : >"$samples"
  for ((run = 1; run <= runs; run++)); do
    if [ "$command" = show ]; then
      measure "$program" show "$path" >>"$samples"
    else
      measure "$program" remove --all -o "$work/out.pdf" "$path" >>"$samples"
      rm -f "$work/out.pdf"
    fi
  done
  sort -n "$samples" | awk -v runs="$runs" '
    { t[NR] = $1; c[NR] = $2; if ($3 > m) m = $3; s[NR] = $4 }
    END { i = int((runs + 1) / 2); print t[i], c[i], m, s[i] }'
}

# "| time | processor time | memory |" cells of a summary.
cells() {
  echo "$1" | awk '{
    shown = $4 == 124 ? "> 600 s" : sprintf("%.2f s", $1)
    printf "%s | %.2f s | %.0f MB", shown, $2, $3 / 1024 }'
}

load=$(cut -d' ' -f1-3 /proc/loadavg)
table=$work/table
{
  if [ -n "$before" ]; then
    echo "| file | size | command | before: time | before: processor | before: memory | time | processor time | peak memory | exit status | message |"
    echo "|---|---|---|---|---|---|---|---|---|---|---|"
  else
    echo "| file | size | command | time | processor time | peak memory | exit status | message |"
    echo "|---|---|---|---|---|---|---|---|"
  fi
  for shape in $shapes; do
    path=$files/$shape.pdf
    size=$(awk -v s="$(stat -c %s "$path")" 'BEGIN { printf "%.1f KB", s / 1000 }')
    for command in show remove; do
      old=""
      if [ -n "$before" ]; then old="$(cells "$(summary "$before" "$command" "$path" 1)") | "; fi
      new=$(summary "$program" "$command" "$path" "$runs")
      message=$(head -n 1 "$work/err" | sed "s|$path: ||; s/|/\\\\|/g" | cut -c 1-90)
      shown=$([ "$command" = show ] && echo show || echo "remove --all")
      echo "| $(label "$shape") | $size | \`$shown\` | $old$(cells "$new") | ${new##* } | $message |"
    done
  done
} >"$table"
cat "$table"

if [ "$write" = 1 ]; then
  section=$work/section
  {
    echo "## Hostile files"
    echo
    echo "Written by \`bench/bomb_bench.sh\` on $(date -u '+%Y-%m-%d %H:%M UTC') ($runs runs of each"
    echo "command; median wall time and the processor time of that run, largest peak resident"
    echo "memory; $(nproc) cores, load average before: $load;"
    echo "$("$program" --version), release build). The files are made by"
    echo "\`bench/generate_bomb_pdfs.cpp\`. Goal: at most 2 s and 256 MB each. A file"
    echo "refused at its budget costs the decoding of that budget (256 MiB for a small file):"
    echo "runs of zeros, which zlib inflates slowest, take about 1.6 to 1.9 s of processor time."
    if [ -n "$before" ]; then
      echo "\"Before\" is one run of each command with $("$before" --version) as it was before"
      echo "the decode budget (a build of the commit before it)."
    fi
    echo
    cat "$table"
  } >"$section"
  # The section runs from its heading to the next "## " heading or the end.
  awk -v section="$section" '
    /^## Hostile files$/ { while ((getline line < section) > 0) print line; skip = 1; done = 1; next }
    skip && /^## / { skip = 0; print "" }
    !skip { print }
    END { if (!done) { print ""; while ((getline line < section) > 0) print line } }
  ' bench/RESULTS.md >"$work/results"
  cp "$work/results" bench/RESULTS.md
fi
