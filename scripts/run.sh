#!/usr/bin/env bash
# Builds the program and loads the given model, or the bundled sample model, end to end (read,
# model and layer trees, geometry, property rows); prints the load figures and the tree's top
# levels; then draws the model in a 3D view and writes its picture (model.png in the build folder,
# or the path given second). The program itself, corvane-view, is built beside them.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target ifc_load ifc_shot corvane_view
model="${1:-$root/samples/house-ifc4.ifc}"
picture="${2:-$build/model.png}"
"$build/bench/ifc-load" "$model" --print-tree
shot=("$build/bench/ifc-shot" "$model" "$picture")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  shot=(xvfb-run -a -s "-screen 0 1280x1024x24" "${shot[@]}")
fi
"${shot[@]}" >/dev/null
echo "picture of the model: $picture"
echo "the program: $build/app/corvane-view [model.ifc]"
