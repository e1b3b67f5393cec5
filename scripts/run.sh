#!/usr/bin/env bash
# Builds the program and loads the given model, or the bundled sample model, end to end (read,
# model and layer trees, geometry, property rows); prints the load figures and the tree's top
# levels.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target ifc_load
exec "$build/bench/ifc-load" "${1:-$root/samples/house-ifc4.ifc}" --print-tree
