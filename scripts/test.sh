#!/usr/bin/env bash
# Builds everything and runs every test (GUI and GL tests under a virtual X server).
# In CI (CI=true) warnings are errors and the configurations build only what their tests need:
# the fuzz programs run a few seconds each on their seeds (clang), the tests of threaded code (the
# plug-in threads' calls into the window among them) under ThreadSanitizer, the program and its
# libraries with the release flags (and the few tests the sanitizers would disturb), and every
# test under ASan + UBSan.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
jobs="$(nproc)"

# run_suite <build folder> <build target> <ctest label regex, or "" for every test> <cmake options>
run_suite() {
  local build="$1" target="$2" labels="$3"
  shift 3
  local only=()
  if [ -n "$labels" ]; then only=(-L "$labels"); fi
  cmake -S "$root" -B "$build" -G Ninja "$@"
  cmake --build "$build" -j "$jobs" --target "$target"
  # A display number of its own, so that test runs of other checkouts on the machine never share
  # (and end) one virtual X server; -noreset, because the server resets when its last client leaves
  # and refuses the test that connects meanwhile.
  (cd "$build" && xvfb-run -a -n "$((100 + RANDOM % 800))" -s "-screen 0 1280x1024x24 -noreset" \
    ctest --output-on-failure -j "$jobs" --timeout 900 "${only[@]}")
}

ci=false
werror=OFF
# CI builds every library from a clean tree once: its files compiled in batches build faster.
unity_libs=OFF
# Sanitizer builds: -O1 runs the corpus tests four to six times faster than -O0 for about the same
# compile time, and line tables are all a sanitizer report needs.
sanitizer_flags="-O1 -g1"
release_flags="-O2 -g -DNDEBUG"
# The sanitizer and fuzz builds link with lld when it is there: their test programs carry line
# tables and link about three times faster. The warnings build keeps the system's linker, the
# one a user's build links with.
sanitizer_link=()
if [ "${CI:-}" = "true" ]; then
  ci=true
  werror=ON
  unity_libs=ON
  # A cold build on a small machine: the warnings build carries no debug information (a third of
  # a test file's compile time); failures are traced in the sanitizer run, which keeps it.
  release_flags="-O2 -DNDEBUG"
  if command -v ld.lld >/dev/null; then
    sanitizer_link=(-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld -DCMAKE_SHARED_LINKER_FLAGS=-fuse-ld=lld
                    -DCMAKE_MODULE_LINKER_FLAGS=-fuse-ld=lld)
  fi
fi

if $ci; then
  if command -v clang++ >/dev/null; then
    run_suite "$root/build/fuzz" fuzz_targets '^fuzz$' -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCORVANE_FUZZ=ON \
      -DCORVANE_BUILD_GUI=OFF -DCORVANE_WERROR=$werror -DCORVANE_UNITY_LIBS=$unity_libs \
      "${sanitizer_link[@]}"
  else
    echo "clang++ is missing: the fuzz smoke tests are skipped" >&2
  fi
  # With the GUI: the plug-in threading tests drive the window, and app-shot opens a model heavy
  # enough for the display-list workers (with GCC, as the rest of this stage). Qt is not built
  # with the sanitizer, so the C library calls made inside Qt are left unchecked
  # (cmake/tsan_qt.supp), and Mesa draws on the calling thread (LP_NUM_THREADS=0) instead of
  # threads of its own. NDEBUG does not touch the thread checks: they are on here
  # (CORVANE_THREAD_CHECKS), so that their death tests run where the threads are checked.
  TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$root/cmake/tsan_qt.supp" \
  LP_NUM_THREADS=0 \
    run_suite "$root/build/tsan" threaded_tests '^threaded$' -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCORVANE_SANITIZE=thread -DCORVANE_THREAD_CHECKS=ON -DCORVANE_BUILD_GUI=ON -DCORVANE_WERROR=$werror \
      -DCORVANE_UNITY_LIBS=$unity_libs "${sanitizer_link[@]}" \
      "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=$sanitizer_flags -DNDEBUG" \
      "-DCMAKE_C_FLAGS_RELWITHDEBINFO=$sanitizer_flags -DNDEBUG"
fi

# In CI every test program is built and run once, under the sanitizers below; this configuration
# builds what a user builds (libraries, the viewer, tools, plug-ins) with the release flags, warnings
# as errors, and runs the tests that only a build without sanitizers can run (label "plain").
# Compiling every test program twice took a third of CI's time on two cores.
plain_target=all
plain_labels=""
if $ci; then
  plain_target=plain_tests
  plain_labels='^plain$'
fi
run_suite "$root/build/test" "$plain_target" "$plain_labels" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVANE_WERROR=$werror \
  -DCORVANE_UNITY_LIBS=$unity_libs \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=$release_flags" \
  "-DCMAKE_C_FLAGS_RELWITHDEBINFO=$release_flags"

if $ci || [ "${CORVANE_SANITIZE_TESTS:-}" = "1" ]; then
  # clang builds this configuration in a tenth less time than GCC with the same flags on two quiet
  # cores, a fifth less on a busy machine (GCC's instrumentation of the Qt-heavy files is the slow
  # part), and under clang the test files compile at -O0 (cmake/corvane_defaults.cmake), which
  # takes another third off; the warnings build above stays with GCC, the compiler a user's build
  # takes.
  sanitizer_compiler=()
  if command -v clang++ >/dev/null; then
    sanitizer_compiler=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
  fi
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    run_suite "$root/build/asan" corvane_tests "" -DCMAKE_BUILD_TYPE=Debug -DCORVANE_SANITIZE=ON \
      -DCORVANE_WERROR=$werror -DCORVANE_UNITY_LIBS=$unity_libs "-DCMAKE_CXX_FLAGS_DEBUG=$sanitizer_flags" \
      "-DCMAKE_C_FLAGS_DEBUG=$sanitizer_flags" "${sanitizer_link[@]}" "${sanitizer_compiler[@]}"
fi
