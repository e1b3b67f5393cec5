#!/usr/bin/env bash
# Builds the program and opens the given model, or the bundled sample model.
#   With a display: corvane-view opens the model and stays until the user closes it.
#   Without one: the model is loaded end to end (load figures and the tree's top levels), drawn in
#   a 3D view into its picture (model.png in the build folder, or the path given second), and the
#   program's main window with the model open is written beside it ("-window" before ".png").
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
model="${1:-$root/samples/house-ifc4.ifc}"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  cmake --build "$build" --target corvane_view
  exec "$build/app/corvane-view" "$model"
fi
cmake --build "$build" --target ifc_load ifc_shot app_shot
picture="${2:-$build/model.png}"
window_picture="${picture%.png}-window.png"
"$build/bench/ifc-load" "$model" --print-tree
xvfb=(xvfb-run -a -s "-screen 0 1280x1024x24")
"${xvfb[@]}" "$build/bench/ifc-shot" "$model" "$picture" >/dev/null
"${xvfb[@]}" "$build/bench/app-shot" "$model" "$window_picture" >/dev/null
echo "picture of the model: $picture"
echo "picture of the window: $window_picture"
