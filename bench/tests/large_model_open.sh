#!/bin/sh
# usage: large_model_open.sh APP-SHOT MAKE-LARGE-IFC SAMPLE SIZE_MB
# The window opens a model tiled from SAMPLE to about SIZE_MB by MAKE-LARGE-IFC, heavy enough for
# the view's display-list workers, and draws its first complete frame: app-shot exits 0, and the
# view took lists the workers compiled. Run by ctest in the ThreadSanitizer build, where a report
# ends app-shot with an error. Exit 77 (skipped) without the tiling tool (the shared folder).
set -u
app_shot=$1 make_large=$2 sample=$3 size_mb=$4
if [ ! -f "$make_large" ] || ! command -v python3 >/dev/null; then
  echo "no $make_large (or no python3): skipped"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}
python3 "$make_large" "$sample" "$work/model.ifc" "$size_mb" >"$work/make.log" 2>&1 ||
  fail "make-large-ifc failed: $(cat "$work/make.log")"
start=$(date +%s)
"$app_shot" "$work/model.ifc" "$work/model.png" --size 900x600 --bench >"$work/out" 2>"$work/err"
code=$?
echo "app-shot exited with $code after $(($(date +%s) - start)) s"
grep -E '^(open_s|picture_s|frame_complete|peak_rss_mb|list_workers|worker_lists)=' "$work/out"
[ $code -eq 0 ] || fail "app-shot exited with $code: $(cat "$work/err")"
grep -qx 'frame_complete=1' "$work/out" || fail "no complete frame"
grep -qx 'list_workers=0' "$work/out" && fail "the model did not start the list workers: make it larger"
grep -qx 'worker_lists=0' "$work/out" && fail "the view took no list from the workers"
exit 0
