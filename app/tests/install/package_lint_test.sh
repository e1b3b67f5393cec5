#!/usr/bin/env bash
# The Debian packages as cpack makes them from the build: Debian's checker finds no error and no
# warning it is not told the reason for (the overrides the package carries), and Installed-Size
# is what the package's files take, counted as dpkg counts it.
# Arguments: BUILD_DIR.
set -euo pipefail
build="$1"

fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in cpack lintian dpkg-deb; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps.sh installs it)"
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" > "$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack"; }

failed=()
for name in corvane-view corvane-view-plugin-sdk; do
  deb="$(ls "$work/${name}_"*.deb 2>/dev/null | head -1)"
  [ -n "$deb" ] || { ls "$work" >&2; fail "no ${name}_*.deb"; }

  # Errors and warnings fail; overridden ones are shown (as O:) with their reasons. Shown
  # overrides would count as failures for --fail-on: the verdict is read from the tags printed.
  echo "lintian $(basename "$deb"):"
  lintian --fail-on none --show-overrides --tag-display-limit 0 "$deb" > "$work/lintian.out" ||
    { cat "$work/lintian.out"; fail "lintian did not run through on $(basename "$deb")"; }
  cat "$work/lintian.out"
  if grep -q '^[EW]: ' "$work/lintian.out"; then
    failed+=("lintian reports an error or a warning without an override in $(basename "$deb")")
  fi

  # A file its size in KiB rounded up, a folder or a link 1 KiB (a link never its target's size).
  counted="$(dpkg-deb -c "$deb" | awk '
    $6 == "./" { next }
    /^-/ { kib += int(($3 + 1023) / 1024); next }
    { kib += 1 }
    END { print kib }')"
  stated="$(dpkg-deb -f "$deb" Installed-Size)"
  echo "$name: Installed-Size $stated KiB, files $counted KiB"
  [ "$stated" = "$counted" ] || failed+=("$name: Installed-Size $stated KiB, its files take $counted KiB")
done
for failure in "${failed[@]}"; do echo "FAIL: $failure" >&2; done
[ ${#failed[@]} -eq 0 ] || exit 1
echo "both packages pass lintian"
