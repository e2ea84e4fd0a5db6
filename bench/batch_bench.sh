#!/usr/bin/env bash
# Batch benchmarks of the `ostrinel` program on real PDFs (copies of the corpus):
#   1. a tree of about 300 files in nested folders with a few broken ones:
#      `remove -r --output-dir` with -j 1 and with -j 2 (goal: -j 2 at most 0.6x
#      the time of -j 1 on two processors), results compared;
#   2. 1,000 small files: `ostrinel remove` against
#      `exiftool -overwrite_original -XMP:all=` on the same files (goal: at least
#      10x the files per second).
# Usage: bench/batch_bench.sh [OSTRINEL] [CORPUS]
#   OSTRINEL  the program (default: build/bench/cli/ostrinel, then build/release/cli/ostrinel)
#   CORPUS    folder of PDFs with manifest.tsv (default: ../shared/corpus)
# Prints one "name: value" line per figure; each time is the best of RUNS runs
# (default 3, from the environment; exiftool runs EXIFTOOL_RUNS times, default 1).
# PARTS="tree" or PARTS="small" runs one of the two.
set -euo pipefail
cd "$(dirname "$0")/.."

program=${1:-}
if [ -z "$program" ]; then
  for candidate in build/bench/cli/ostrinel build/release/cli/ostrinel; do
    [ -x "$candidate" ] && program=$candidate && break
  done
fi
[ -x "${program:-}" ] || { echo "batch_bench: build the program first (cmake --preset bench)" >&2; exit 2; }
program=$(realpath "$program")
corpus=$(realpath "${2:-../shared/corpus}")
[ -f "$corpus/manifest.tsv" ] || { echo "batch_bench: no corpus at $corpus" >&2; exit 2; }
runs=${RUNS:-3}
small_bytes=${SMALL_BYTES:-65536}   # "small": at most this many bytes
small_count=${SMALL_COUNT:-1000}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The seconds a command takes, best of $runs; "prepare" runs before each try.
best_time() {
  local prepare=$1; shift
  local best=""
  for _ in $(seq "$runs"); do
    eval "$prepare"
    local start end took
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1 || true
    end=$(date +%s.%N)
    took=$(echo "$end - $start" | bc -l)
    if [ -z "$best" ] || [ "$(echo "$took < $best" | bc -l)" = 1 ]; then best=$took; fi
  done
  printf '%.3f' "$best"
}

parts=${PARTS:-tree small}  # which of the two to run

# 1. The tree: every corpus file in folders by source, spread over parts, some a
# level deeper, 46 of them once more, and three broken files.
run_tree() {
  tree=$work/tree
  i=0
  for file in "$corpus"/*.pdf; do
    name=$(basename "$file")
    folder="$tree/${name%%__*}/part$((i % 3))"
    [ $((i % 5)) -eq 0 ] && folder="$folder/deep"
    mkdir -p "$folder" && cp "$file" "$folder/"
    if [ "$i" -lt 46 ]; then mkdir -p "$tree/copies/again" && cp "$file" "$tree/copies/again/"; fi
    i=$((i + 1))
  done
  mkdir -p "$tree/broken/deeper"
  : > "$tree/broken/empty.pdf"
  echo "This is a letter, not a PDF." > "$tree/broken/text.PDF"
  printf '%%PDF-1.7\n%%%%EOF\n' > "$tree/broken/deeper/header-only.pdf"
  count=$(find "$tree" -iname '*.pdf' | wc -l)
  bytes=$(du -sb "$tree" | cut -f1)
  echo "tree files: $count ($((bytes / 1024)) KiB)"

  for jobs in 1 2; do
    seconds=$(best_time "rm -rf '$work/out$jobs'" \
      "$program" remove -r -j "$jobs" --no-progress --output-dir "$work/out$jobs" "$tree")
    echo "tree remove -j $jobs seconds: $seconds"
    eval "seconds_$jobs=$seconds"
  done
  echo "tree -j 2 / -j 1: $(printf '%.2f' "$(echo "$seconds_2 / $seconds_1" | bc -l)") (goal: at most 0.60)"
  if diff <(cd "$work/out1" && find . -type f | sort) <(cd "$work/out2" && find . -type f | sort) >/dev/null; then
    echo "tree results: the same files written"
  else
    echo "tree results: DIFFERENT files written" && exit 1
  fi
}

# 2. 1,000 small real files: the small corpus files the program cleans, copied
# round until there are $small_count of them.
run_small() {
  pool=$work/pool
  mkdir -p "$pool"
  find "$corpus" -maxdepth 1 -name '*.pdf' -size -"$((small_bytes + 1))"c -print0 |
    xargs -0 -I{} cp {} "$pool/"
  "$program" remove -r -j 2 --no-progress "$pool" 2>"$work/pool.err" >/dev/null || true
  # Only files both tools can write make a fair race: drop what the program refused.
  sed -n 's/: Clear Metadata Information Error!$//p' "$work/pool.err" | while IFS= read -r bad; do
    rm -f -- "$bad"
  done
  # The remove above cleaned the pool: the originals come back for the race.
  find "$corpus" -maxdepth 1 -name '*.pdf' -print0 | while IFS= read -r -d '' file; do
    if [ -f "$pool/$(basename "$file")" ]; then cp "$file" "$pool/"; fi
  done
  mapfile -t pool_files < <(find "$pool" -name '*.pdf' | sort)
  [ "${#pool_files[@]}" -gt 0 ] || { echo "batch_bench: no small files" >&2; exit 1; }
  small=$work/small
  mkdir -p "$small"
  for n in $(seq 0 $((small_count - 1))); do
    cp "${pool_files[$((n % ${#pool_files[@]}))]}" "$small/$n.pdf"
  done
  echo "small files: $small_count (copies of ${#pool_files[@]} corpus files of at most $small_bytes bytes)"

  fresh="rm -rf '$work/run' && cp -r '$small' '$work/run'"
  ours=$(best_time "$fresh" "$program" remove -r --no-progress "$work/run")
  exif_runs=${EXIFTOOL_RUNS:-1}
  theirs=$(runs=$exif_runs best_time "$fresh" exiftool -q -q -overwrite_original -XMP:all= -ext pdf -r "$work/run")
  echo "ostrinel remove files/s: $(printf '%.1f' "$(echo "$small_count / $ours" | bc -l)") ($ours s)"
  echo "exiftool -XMP:all= files/s: $(printf '%.1f' "$(echo "$small_count / $theirs" | bc -l)") ($theirs s)"
  echo "throughput ratio: $(printf '%.1f' "$(echo "$theirs / $ours" | bc -l)") (goal: at least 10)"
}

for part in $parts; do "run_$part"; done
