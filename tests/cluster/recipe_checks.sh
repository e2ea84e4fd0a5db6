# shellcheck shell=bash
# Sourced by the tests of the multi-machine recipes of the README: how a test
# skips or fails, the recipe blocks as the README writes them, a tree of PDFs
# to clean, and the checks every recipe's results must pass.

project=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
readme=${OSTRINEL_README:-$project/README.md}
ostrinel_bin=${OSTRINEL_CLI:-$project/build/release/cli/ostrinel}
corpus=${OSTRINEL_CORPUS_DIR:-$project/../shared/corpus}

# use_own_ostrinel WORK: runs a copy in WORK/bin, which a build that replaces
# the program meanwhile leaves alone.
use_own_ostrinel() {
  mkdir -p "$1/bin" && cp "$ostrinel_bin" "$1/bin/ostrinel" || fail "could not copy $ostrinel_bin"
  ostrinel_bin=$1/bin/ostrinel
}

# Exit status 77 tells scripts/cluster-test that the test was skipped.
skip() { echo "SKIP $(basename "$0"): $*"; exit 77; }
fail() { echo "FAIL $(basename "$0"): $*" >&2; exit 1; }

# The Nth fenced block below the README heading line HEADING, up to the next heading.
readme_block() {
  awk -v heading="$1" -v want="$2" '
    $0 == heading { inside = 1; next }
    inside && !fence && /^#/ { exit }
    inside && /^```/ { fence = !fence; if (fence) n++; next }
    inside && fence && n == want { print }' "$readme"
}

# A one-page PDF with a title, for when there is no corpus.
tiny_pdf() {
  local objects=("<< /Type /Catalog /Pages 2 0 R >>"
                 "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"
                 "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>"
                 "<< /Title ($2) /Producer (a test) >>")
  local body="%PDF-1.4"$'\n' offsets=() i
  for i in "${!objects[@]}"; do
    offsets+=("${#body}")
    body+="$((i + 1)) 0 obj"$'\n'"${objects[i]}"$'\n'"endobj"$'\n'
  done
  local xref=${#body}
  body+="xref"$'\n'"0 5"$'\n'"0000000000 65535 f "$'\n'
  for i in "${offsets[@]}"; do body+="$(printf '%010d' "$i") 00000 n "$'\n'; done
  body+="trailer"$'\n'"<< /Size 5 /Root 1 0 R /Info 4 0 R >>"$'\n'
  body+="startxref"$'\n'"$xref"$'\n'"%%EOF"$'\n'
  printf '%s' "$body" > "$1"
}

# Small corpus files that qpdf finds sound and that need no password.
small_corpus_files() {
  [ -f "$corpus/manifest.tsv" ] || return 0
  awk -F'\t' 'NR == 1 { for (i = 1; i <= NF; i++) col[$i] = i; next }
    $col["qpdf_check"] == "ok" && $col["encryption"] == "no" && $col["size"] < 60000 {
      print $col["relpath"] }' "$corpus/manifest.tsv"
}

# make_tree DIR COUNT: COUNT good PDFs under distinct names in folders below DIR
# (corpus files repeated as needed, or generated ones), one of them with a space
# and quotes in its name, and two broken files. Writes DIR.good and DIR.broken,
# the relative names of each kind.
make_tree() {
  local dir=$1 count=$2 sources=() i name
  mapfile -t sources < <(small_corpus_files)
  mkdir -p "$dir/broken"
  : > "$dir.good"
  for ((i = 0; i < count; i++)); do
    name=part-$((i % 7))/$i.pdf
    [ "$i" -eq 1 ] && name="part-1/it's a \"quoted\" \$name.pdf"
    mkdir -p "$dir/$(dirname "$name")"
    if [ ${#sources[@]} -gt 0 ]; then
      cp "$corpus/${sources[i % ${#sources[@]}]}" "$dir/$name"
    else
      tiny_pdf "$dir/$name" "file $i"
    fi
    printf '%s\n' "$name" >> "$dir.good"
  done
  : > "$dir/broken/empty.pdf"
  echo 'This is a letter, not a PDF.' > "$dir/broken/letter.pdf"
  printf '%s\n' broken/empty.pdf broken/letter.pdf > "$dir.broken"
  (cd "$dir" && find . -type f -exec sha256sum {} +) > "$dir.sha256"
}

# check_results RESULTS TREE OUT: RESULTS holds one whole JSON line per file of
# TREE and no other; the good files are "ok" and written below OUT, where qpdf
# finds them sound; the broken ones are "unreadable"; no original changed.
check_results() {
  local results=$1 tree=$2 out=$3 bad
  local statuses=$results.statuses
  jq -R -r '(fromjson? // null) as $o
    | if ($o | type) == "object" and ($o.file | type) == "string"
         and ($o.status | type) == "string"
      then "\($o.file | ltrimstr("./"))\t\($o.status)" else "BAD LINE\t\(.)" end' \
    "$results" | sort > "$statuses"
  bad=$(grep -c '^BAD LINE' "$statuses")
  [ "$bad" -eq 0 ] || fail "$bad lines of $results are not whole JSON objects"
  bad=$(cut -f1 "$statuses" | uniq -d)
  [ -z "$bad" ] || fail "files with more than one result line: $bad"
  diff <( (sed 's/$/\tok/' "$tree.good"; sed 's/$/\tunreadable/' "$tree.broken") | sort) \
       "$statuses" > "$statuses.diff" ||
    fail "results differ from the files and their expected status: $(head -5 "$statuses.diff")"
  diff <(sort "$tree.good") <(cd "$out" && find . -type f | sed 's|^\./||' | sort) > "$out.diff" ||
    fail "written files differ from the good ones: $(head -5 "$out.diff")"
  while IFS= read -r name; do
    qpdf --check "$out/$name" >/dev/null 2>&1 || [ $? -eq 3 ] || fail "qpdf finds $out/$name damaged"
  done < "$tree.good"
  (cd "$tree" && sha256sum --quiet -c "$tree.sha256") || fail "an original changed"
}
