#!/usr/bin/env bash
# The first picture of the two 200 MB models, side by side with the web-ifc engine, as one table:
# read, full open, the first progressive frame (some of the model on screen), the whole picture
# shown and the first complete frame (its pick image drawn too) after the open starts, in the program's window (app-shot) and in ifc-shot,
# the window's start-up before the open, and peak memory; then each stage's wall and CPU
# seconds; median of the runs.
# Without a display the tools run under xvfb-run.
set -euo pipefail
usage() {
  cat <<EOF
usage: $(basename "$0") [--runs N] [--cpus LIST] [--bin DIR] [--no-peer] MODEL_DIR
  MODEL_DIR  holds ac20_200.ifc and office_200.ifc; a missing one is made there first by
             make-large-ifc from AC20-FZK-Haus and Office_A_20110811 of the sample folder
  --runs N   runs of each tool on each model (default 3), in turns
  --cpus     runs every tool under taskset on those processors (e.g. 2-7)
  --bin DIR  the folder of ifc-shot and app-shot (default build/release/bench)
  --no-peer  our tools alone
Environment: SHARED (default ../shared beside the repository: tools/ and ifc-samples/).
EOF
}
root="$(cd "$(dirname "$0")/.." && pwd)"
runs=3
cpus=""
bin="$root/build/release/bench"
peer=1
folders=()
while [ $# -gt 0 ]; do
  case "$1" in
    -h|--help) usage; exit 0 ;;
    --runs|--cpus|--bin)
      [ $# -gt 1 ] || { echo "$1 needs a value" >&2; usage >&2; exit 2; }
      case "$1" in
        --runs) runs="$2" ;;
        --cpus) cpus="$2" ;;
        --bin) bin="$2" ;;
      esac
      shift 2 ;;
    --no-peer) peer=0; shift ;;
    -?*) echo "unknown option $1" >&2; usage >&2; exit 2 ;;
    *) folders+=("$1"); shift ;;
  esac
done
[ ${#folders[@]} -eq 1 ] || { usage >&2; exit 2; }
models="${folders[0]}"
shared="${SHARED:-$root/../shared}"
for tool in ifc-shot app-shot; do
  [ -x "$bin/$tool" ] || { echo "build $tool first: $bin/$tool" >&2; exit 2; }
done
mkdir -p "$models"

# name, sample it is tiled from
pairs=("ac20_200 AC20-FZK-Haus.ifc" "office_200 Office_A_20110811.ifc")
for pair in "${pairs[@]}"; do
  set -- $pair
  if [ ! -s "$models/$1.ifc" ]; then
    sample="$shared/ifc-samples/$2"
    [ -f "$sample" ] || { echo "no $sample to make $models/$1.ifc from" >&2; exit 1; }
    python3 "$shared/tools/make-large-ifc" "$sample" "$models/$1.ifc.part" 200 >&2
    mv "$models/$1.ifc.part" "$models/$1.ifc"
  fi
done

run=()
[ -n "$cpus" ] && run=(taskset -c "$cpus")
display=()
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  display=(xvfb-run -a -s "-screen 0 1280x1024x24 -noreset")
fi
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

# Each run of each tool leaves its key=value lines in a file of its own.
for ((i = 1; i <= runs; ++i)); do
  for pair in "${pairs[@]}"; do
    set -- $pair
    model="$models/$1.ifc"
    echo "run $i/$runs: $1" >&2
    # A run that fails is said on stderr and leaves its cells empty; the others still count.
    "${run[@]}" "${display[@]}" "$bin/ifc-shot" "$model" "$out/shot.png" --bench \
      > "$out/$1.shot.$i" 2> "$out/err" || { echo "ifc-shot failed:" >&2; tail -3 "$out/err" >&2; }
    "${run[@]}" "${display[@]}" "$bin/app-shot" "$model" "$out/window.png" --bench \
      > "$out/$1.window.$i" 2> "$out/err" || { echo "app-shot failed:" >&2; tail -3 "$out/err" >&2; }
    if [ $peer -eq 1 ]; then
      "${run[@]}" "$shared/tools/peer-bench" "$model" > "$out/$1.peer.$i" 2> "$out/err" ||
        { echo "peer-bench failed:" >&2; tail -3 "$out/err" >&2; }
    fi
  done
done

python3 - "$out" "$runs" "${pairs[@]}" <<'EOF'
import json, statistics, sys
out, runs, names = sys.argv[1], int(sys.argv[2]), [p.split()[0] for p in sys.argv[3:]]

def figures(name, tool, i):
    path = f"{out}/{name}.{tool}.{i}"
    try:
        text = open(path).read()
    except OSError:
        return {}
    if tool == "peer":
        line = text.strip().splitlines()[-1] if text.strip() else "{}"
        try:
            return json.loads(line)
        except ValueError:
            return {}
    values = {}
    for line in text.splitlines():
        key, _, value = line.partition("=")
        try:
            values[key] = float(value)
        except ValueError:
            pass
    return values

def median(name, tool, pick):
    values = []
    for i in range(1, runs + 1):
        f = figures(name, tool, i)
        try:
            v = pick(f)
        except (KeyError, TypeError):
            continue
        if v is not None and v >= 0:
            values.append(v)
    return statistics.median(values) if values else None

shot_open = lambda f: f["read_s"] + f["tree_s"] + f["geometry_s"]
rows = [
    ("read (s)",
     lambda n: median(n, "window", lambda f: f["read_s"]),
     lambda n: median(n, "shot", lambda f: f["read_s"]),
     lambda n: median(n, "peer", lambda f: f["parse_ms"] / 1000)),
    ("full open (s)",
     lambda n: median(n, "window", lambda f: f["open_s"]),
     lambda n: median(n, "shot", shot_open),
     lambda n: median(n, "peer", lambda f: (f["parse_ms"] + f["geometry_ms"]) / 1000)),
    ("first progressive frame (s)",
     lambda n: median(n, "window", lambda f: f["progressive_frame_s"]),
     lambda n: median(n, "shot", lambda f: shot_open(f) + f["lists_s"] + f["first_slice_s"]),
     lambda n: None),
    ("whole picture shown (s)",
     lambda n: median(n, "window", lambda f: f["picture_s"]),
     lambda n: None, lambda n: None),
    ("first complete picture (s)",
     lambda n: median(n, "window", lambda f: f["total_s"] if f.get("frame_complete", 1) else None),
     lambda n: median(n, "shot", lambda f: shot_open(f) + f["lists_s"] + f["first_frame_s"]),
     lambda n: None),
    ("start-up before the open (s)",
     lambda n: median(n, "window", lambda f: f["startup_s"]),
     lambda n: None, lambda n: None),
    ("peak memory (MB)",
     lambda n: median(n, "window", lambda f: f["peak_rss_mb"]),
     lambda n: median(n, "shot", lambda f: f["peak_rss_mb"]),
     lambda n: median(n, "peer", lambda f: f["max_rss_mb"])),
]
columns = [(n, c) for n in names for c in ("window", "ifc-shot", "web-ifc")]
cell = lambda v: "-" if v is None else f"{v:.2f}" if v < 100 else f"{v:.0f}"
print(f"median of {runs} run(s); window = app-shot (corvane-view's start-up and open command); "
      "web-ifc: open and open + all geometry")
print("| figure | " + " | ".join(f"{n} {c}" for n, c in columns) + " |")
print("|---|" + "---|" * len(columns))
for label, *tools in rows:
    print(f"| {label} | " +
          " | ".join(cell(tools[("window", "ifc-shot", "web-ifc").index(c)](n)) for n, c in columns) +
          " |")
print("-: no figure (the tool does not give it, a run failed, or the window's frame was not complete "
      "within its bound)")

# Each stage's wall seconds beside the CPU seconds of all the process's threads in it: a stage
# whose CPU is near its wall time keeps one core busy.
stages = ["read", "tree", "layers", "geometry", "rows", "attach", "first_frame", "total"]
tools = [(n, t) for n in names for t in ("window", "shot")]
print()
print(f"stages, wall s / CPU s (median of {runs} run(s)); window = app-shot, ifc-shot: its own load")
print("| stage | " + " | ".join(f"{n} {'window' if t == 'window' else 'ifc-shot'}" for n, t in tools)
      + " |")
print("|---|" + "---|" * len(tools))
for stage in stages:
    cells = []
    for n, t in tools:
        # ifc-shot times its load's read, tree and geometry; its frame figures are its own.
        if t == "shot" and stage not in ("read", "tree", "geometry"):
            cells.append("-")
            continue
        wall = median(n, t, lambda f: f[f"{stage}_s"])
        cpu = median(n, t, lambda f: f[f"{stage}_cpu_s"])
        cells.append("-" if wall is None else cell(wall) + " / " + cell(cpu) if cpu is not None
                     else cell(wall))
    print(f"| {stage} | " + " | ".join(cells) + " |")
EOF
