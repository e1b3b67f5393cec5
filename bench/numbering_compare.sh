#!/usr/bin/env bash
# How the numbering of a model's instances bears on the read: the same model tiled to SIZE MB,
# numbered three ways, read (`ifc-load --until read`) and opened whole (`--until all`), medians of
# the runs side by side, each also as a multiple of the model numbered from 1.
#   from1    the sample renumbered densely from 1 in file order, then tiled by make-large-ifc
#   shifted  from1 with every number + 268,437,011 (as some authoring tools number; below 2^31)
#   tiled    the sample numbered from 268,437,012, then tiled: make-large-ifc moves copy k by
#            k * 10^9, so all copies but the first two lie from 2^31 up
# The models are made in MODEL_DIR when missing (about 3 x SIZE MB; delete them when done).
usage() {
  cat <<'EOF'
usage: numbering_compare.sh [--runs N] [--size MB] [--sample FILE] [--bin DIR] MODEL_DIR
  --runs N       runs of each file and stage, in turns (default 3)
  --size MB      size of the tiled models (default 200)
  --sample FILE  the model to tile (default ../shared/ifc-samples/duplex.ifc beside the repository)
  --bin DIR      the folder of ifc-load (default build/release/bench)
Environment: SHARED (default ../shared beside the repository: tools/ and ifc-samples/).
EOF
}
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
shared="${SHARED:-$root/../shared}"
runs=3
size=200
sample="$shared/ifc-samples/duplex.ifc"
bin="$root/build/release/bench"
models=""
while [ $# -gt 0 ]; do
  case "$1" in
    -h|--help) usage; exit 0 ;;
    --runs|--size|--sample|--bin)
      [ $# -ge 2 ] || { usage >&2; exit 2; }
      case "$1" in
        --runs) runs="$2" ;;
        --size) size="$2" ;;
        --sample) sample="$2" ;;
        --bin) bin="$2" ;;
      esac
      shift 2 ;;
    -*) usage >&2; exit 2 ;;
    *) [ -z "$models" ] || { usage >&2; exit 2; }; models="$1"; shift ;;
  esac
done
[ -n "$models" ] || { usage >&2; exit 2; }
[[ "$runs" =~ ^[1-9][0-9]*$ && "$size" =~ ^[1-9][0-9]*$ ]] || { usage >&2; exit 2; }
ifc_load="$bin/ifc-load"
[ -x "$ifc_load" ] || { echo "build ifc-load first: $ifc_load" >&2; exit 2; }
[ -f "$sample" ] || { echo "no sample model: $sample" >&2; exit 2; }
make_large="$shared/tools/make-large-ifc"
mkdir -p "$models"

# renumber IN OUT SHIFT [keep]: every instance number of the data section becomes its record's place
# in the file (1, 2, ...) plus SHIFT; with "keep", the numbers stay and only SHIFT is added.
renumber() {
  python3 - "$@" <<'PY'
import re, sys
src, dst, shift = sys.argv[1], sys.argv[2], int(sys.argv[3])
keep = len(sys.argv) > 4 and sys.argv[4] == "keep"
text = open(src, "r", encoding="latin-1").read()
at = re.search(r"\bDATA\s*;", text).end()
end = text.rindex("ENDSEC")
head, data, tail = text[:at], text[at:end], text[end:]
token = re.compile(r"'(?:[^']|'')*'|#(\d+)")
new = {}
if not keep:
    for m in re.finditer(r"(?:^|;)\s*#(\d+)\s*=", data):
        new.setdefault(int(m.group(1)), len(new) + 1)
def number(m):
    if m.group(1) is None:
        return m.group(0)
    n = int(m.group(1))
    return "#" + str((n if keep else new.get(n, n)) + shift)
with open(dst, "w", encoding="latin-1", newline="") as f:
    f.write(head + token.sub(number, data) + tail)
PY
}

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
shift_by=268437011
from1="$models/from1_$size.ifc"
shifted="$models/shifted_$size.ifc"
tiled="$models/tiled_$size.ifc"
if [ ! -f "$from1" ]; then
  renumber "$sample" "$work/from1.ifc" 0
  "$make_large" "$work/from1.ifc" "$from1" "$size" >&2
fi
[ -f "$shifted" ] || renumber "$from1" "$shifted" "$shift_by" keep
if [ ! -f "$tiled" ]; then
  renumber "$sample" "$work/shifted.ifc" "$shift_by"
  "$make_large" "$work/shifted.ifc" "$tiled" "$size" >&2
fi

names=(from1 shifted tiled)
files=("$from1" "$shifted" "$tiled")
# One run: the stage's seconds (read_s or total_s) appended to $work/NAME.STAGE.
measure() {
  local name="$1" file="$2" stage="$3" key
  key=$([ "$stage" = read ] && echo read_s || echo total_s)
  "$ifc_load" "$file" --until "$stage" >"$work/out" 2>"$work/err" || {
    echo "ifc-load failed on $file:" >&2; cat "$work/err" >&2; exit 1; }
  sed -n "s/^$key=//p" "$work/out" >>"$work/$name.$stage"
}
for k in 0 1 2; do measure warm "${files[$k]}" read; done
for ((i = 0; i < runs; ++i)); do
  for stage in read all; do
    for k in 0 1 2; do measure "${names[$k]}" "${files[$k]}" "$stage"; done
  done
done

python3 - "$work" "$runs" "${names[@]}" <<'PY'
import os, statistics, sys
work, runs, names = sys.argv[1], sys.argv[2], sys.argv[3:]
def median(name, stage):
    with open(os.path.join(work, f"{name}.{stage}")) as f:
        return statistics.median(float(x) for x in f.read().split())
print(f"median of {runs} runs, seconds (x: against from1)")
print(f"{'model':10}{'read':>10}{'x':>7}{'whole open':>13}{'x':>7}")
base = {stage: median(names[0], stage) for stage in ("read", "all")}
for name in names:
    r, a = median(name, "read"), median(name, "all")
    print(f"{name:10}{r:10.3f}{r / base['read']:7.2f}{a:13.3f}{a / base['all']:7.2f}")
PY
