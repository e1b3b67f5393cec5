#!/usr/bin/env bash
# Builds everything and runs every test (GUI and GL tests under a virtual X server).
# In CI (CI=true) warnings are errors and the tests run a second time under ASan + UBSan.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
jobs="$(nproc)"

run_suite() {
  local build="$1"; shift
  cmake -S "$root" -B "$build" -G Ninja "$@"
  cmake --build "$build" -j "$jobs"
  (cd "$build" && xvfb-run -a -s "-screen 0 1280x1024x24" \
    ctest --output-on-failure -j "$jobs" --timeout 900)
}

werror=OFF
if [ "${CI:-}" = "true" ]; then werror=ON; fi
run_suite "$root/build/test" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVANE_WERROR=$werror

if [ "${CI:-}" = "true" ] || [ "${CORVANE_SANITIZE_TESTS:-}" = "1" ]; then
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    run_suite "$root/build/asan" -DCMAKE_BUILD_TYPE=Debug -DCORVANE_SANITIZE=ON -DCORVANE_WERROR=$werror
fi
