#!/usr/bin/env bash
# Builds the program and loads the given model, or the bundled sample model, into its model tree;
# prints the load figures and the tree's top levels.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target ifc_load
exec "$build/bench/ifc-load" "${1:-$root/samples/house-ifc4.ifc}" --until tree --print-tree
