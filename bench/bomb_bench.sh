#!/usr/bin/env bash
# Measures what small hostile files cost `ostrinel show` and `ostrinel remove
# --all`: time and peak resident memory (`/usr/bin/time`) on the decompression
# bombs bench/generate_bomb_pdfs.cpp writes (400 attachments of 64 MiB each, a
# JPEG image of 250 MiB, four object streams of 250 MiB, an XMP packet of
# 60 MiB; each file between 1 KB and 200 KB). Goal: every one of them at most
# 2 s and 256 MB.
#
# Usage: bench/bomb_bench.sh [--runs N] [--write] [OSTRINEL]
#   --runs N   runs of each command on each file (default 3); the table gives
#              the median time and the largest peak memory
#   --write    also put the table into bench/RESULTS.md, in place of its
#              section "## Hostile files" (added at the end when there is none)
#   OSTRINEL   the program (default: build/release/cli/ostrinel)
# Each run has a limit of 600 s; a run that reaches it shows as "> 600 s".
set -euo pipefail
cd "$(dirname "$0")/.."

runs=3
write=0
program=build/release/cli/ostrinel
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=${2:?}; shift 2 ;;
    --write) write=1; shift ;;
    -*) echo "usage: bench/bomb_bench.sh [--runs N] [--write] [OSTRINEL]" >&2; exit 2 ;;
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

load=$(cut -d' ' -f1-3 /proc/loadavg)
table=$work/table
{
  echo "| file | size | command | time (median) | processor time | peak memory | exit status | message |"
  echo "|---|---|---|---|---|---|---|---|"
  for shape in $shapes; do
    path=$files/$shape.pdf
    for command in show remove; do
      samples=$work/samples
      : >"$samples"
      for ((run = 1; run <= runs; run++)); do
        if [ "$command" = show ]; then
          measure "$program" show "$path" >>"$samples"
        else
          measure "$program" remove --all -o "$work/out.pdf" "$path" >>"$samples"
          rm -f "$work/out.pdf"
        fi
      done
      message=$(head -n 1 "$work/err" | sed "s|$path: ||; s/|/\\\\|/g" | cut -c 1-90)
      sort -n "$samples" | awk -v runs="$runs" -v name="$(label "$shape")" \
        -v size="$(stat -c %s "$path")" -v command="$command" -v message="$message" '
        { t[NR] = $1; c[NR] = $2; if ($3 > m) m = $3; s = $4 }
        END {
          i = int((runs + 1) / 2)
          shown = s == 124 ? "> 600 s" : sprintf("%.2f s", t[i])
          printf "| %s | %.1f KB | `%s` | %s | %.2f s | %.0f MB | %s | %s |\n", name,
            size / 1000, command == "show" ? "show" : "remove --all", shown, c[i], m / 1024, s,
            message
        }' 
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
    echo "\`bench/generate_bomb_pdfs.cpp\`. Goal: at most 2 s and 256 MB each."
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
