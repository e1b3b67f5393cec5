#!/usr/bin/env bash
# Builds the program and runs it on the given model, or on the bundled sample model.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target corvane_summary
exec "$build/bench/corvane_summary" "$@"
