#!/usr/bin/env bash
# The read comparison: `ifc-load FILE --until read` against the web-ifc engine opening the same
# file (bench/peer_open.js), each as a whole process, in turns, median of the runs. Prints wall,
# user, sys and CPU seconds, minor page faults and peak resident memory of both, and the ratios.
set -euo pipefail
usage() {
  cat <<EOF
usage: $(basename "$0") [--runs N] [--cpus LIST] [--parsers N] [--no-peer] FILE.ifc
  --runs N     runs of each, in turns (default 5)
  --cpus 0,1   runs both under taskset on those processors
  --parsers N  parser threads of our reader (default: the reader's own)
  --no-peer    our reader alone
Environment: IFC_LOAD (default build/release/bench/ifc-load), PEER_SETUP (a script that prints
the folder where web-ifc is installed; default ../shared/tools/peer-setup beside the repository).
EOF
}
root="$(cd "$(dirname "$0")/.." && pwd)"
runs=5
cpus=""
parsers=""
peer=1
files=()
while [ $# -gt 0 ]; do
  case "$1" in
    -h|--help) usage; exit 0 ;;
    --runs|--cpus|--parsers)
      [ $# -gt 1 ] || { echo "$1 needs a value" >&2; usage >&2; exit 2; }
      case "$1" in
        --runs) runs="$2" ;;
        --cpus) cpus="$2" ;;
        --parsers) parsers="$2" ;;
      esac
      shift 2 ;;
    --no-peer) peer=0; shift ;;
    -?*) echo "unknown option $1" >&2; usage >&2; exit 2 ;;
    *) files+=("$1"); shift ;;
  esac
done
[ ${#files[@]} -eq 1 ] || { usage >&2; exit 2; }
file="$(realpath "${files[0]}")"
ifc_load="${IFC_LOAD:-$root/build/release/bench/ifc-load}"
[ -x "$ifc_load" ] || { echo "build ifc-load first: $ifc_load" >&2; exit 2; }

ours=("$ifc_load" "$file" --until read)
[ -n "$parsers" ] && ours+=(--parsers "$parsers")
if [ "$peer" = 1 ]; then
  peer_dir="$("${PEER_SETUP:-$root/../shared/tools/peer-setup}")"
  theirs=(env NODE_PATH="$peer_dir/node_modules" node --max-old-space-size=16000
          "$root/bench/peer_open.js" "$file")
fi
pin=()
[ -n "$cpus" ] && pin=(taskset -c "$cpus")

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
# One run: wall user sys minor-faults peak-kB appended to $2.
measure() {
  local into="$1"; shift
  /usr/bin/time -o "$out/t" -f '%e %U %S %R %M' "${pin[@]}" "$@" >"$out/stdout" 2>"$out/stderr" || {
    echo "failed: $*" >&2; cat "$out/stderr" >&2; exit 1; }
  cat "$out/t" >>"$into"
  # The peer's own figure for OpenModel alone, without node's start and the file read.
  sed -n 's/.*"open_ms":\([0-9.]*\).*/\1/p' "$out/stdout" >>"$out/open_ms"
}
measure "$out/warm" "${ours[@]}"
[ "$peer" = 1 ] && measure "$out/warm" "${theirs[@]}"
for ((i = 0; i < runs; ++i)); do
  measure "$out/ours" "${ours[@]}"
  [ "$peer" = 1 ] && measure "$out/theirs" "${theirs[@]}"
done

python3 - "$out" "$file" "$runs" "${cpus:-all}" "${parsers:-default}" "$peer" <<'PY'
import os, statistics, sys
out, file, runs, cpus, parsers, peer = sys.argv[1:]
def rows(name):
    with open(os.path.join(out, name)) as f:
        return [[float(x) for x in line.split()] for line in f if line.strip()]
def medians(rs):
    cols = list(zip(*rs))
    wall, user, sys_, faults, peak = (statistics.median(c) for c in cols)
    cpu = statistics.median([r[1] + r[2] for r in rs])
    return [wall, user, sys_, cpu, faults, peak / 1024]
size = os.path.getsize(file) / 1e6
print(f"file {os.path.basename(file)} ({size:.1f} MB), {runs} runs, median; cpus {cpus}, parsers {parsers}")
print(f"{'':12}{'wall s':>9}{'user s':>9}{'sys s':>9}{'cpu s':>9}{'faults':>10}{'peak MB':>10}")
ours = medians(rows("ours"))
fmt = lambda name, m: f"{name:12}{m[0]:9.2f}{m[1]:9.2f}{m[2]:9.2f}{m[3]:9.2f}{m[4]:10.0f}{m[5]:10.0f}"
print(fmt("ifc-load", ours))
if peer == "1":
    theirs = medians(rows("theirs"))
    print(fmt("web-ifc", theirs))
    with open(os.path.join(out, "open_ms")) as f:
        open_ms = [float(x) for x in f.read().split()][1:]  # the warm-up's first
    print(f"web-ifc OpenModel alone: {statistics.median(open_ms) / 1000:.2f} s wall")
    print(f"web-ifc / ifc-load: wall {theirs[0] / ours[0]:.2f}x, cpu {theirs[3] / ours[3]:.2f}x, "
          f"peak {theirs[5] / ours[5]:.2f}x")
print(f"ifc-load peak / file size: {ours[5] / size:.2f}")
PY
