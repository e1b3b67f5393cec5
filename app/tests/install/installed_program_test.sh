#!/usr/bin/env bash
# The program as a user's machine gets it: installed into a fresh prefix, announced to the desktop
# there, and started through its bin/ link on a sample under the test's X display. Everything is
# observed from outside the program: the files, the freedesktop tools' answers, the titles its
# windows take, their properties and its exit code.
# Arguments: BUILD_DIR SAMPLE LANGUAGE_SOURCE WATCHER (window_titles.py). Needs DISPLAY.
set -euo pipefail
build="$1" sample="$2" language_source="$3" watcher="$4"
# The Debian interpreter, which has the X library the watcher uses (not a python of the PATH).
python=/usr/bin/python3
bound=120  # seconds, the bound of every wait (foundation/tests/event_bound.h)

fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in desktop-file-validate update-desktop-database appstreamcli update-mime-database \
            xdg-mime mimetype xprop readelf; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps.sh installs it)"
done
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY"

work="$(mktemp -d)"
program_pid="" watcher_pid=""
cleanup() {
  [ -n "$program_pid" ] && kill -KILL "$program_pid" 2>/dev/null
  [ -n "$watcher_pid" ] && kill "$watcher_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
prefix="$work/prefix"
cmake --install "$build" --component viewer --prefix "$prefix" >/dev/null

# --- the layout: the program's folder under lib/, reached through a link in bin/
folder="$prefix/lib/corvane-view"
[ -L "$prefix/bin/corvane-view" ] || fail "bin/corvane-view is not a link"
[ "$(readlink -f "$prefix/bin/corvane-view")" = "$(readlink -f "$folder/corvane-view")" ] ||
  fail "bin/corvane-view does not lead to lib/corvane-view/corvane-view"
[ -x "$folder/corvane-view" ] && [ ! -L "$folder/corvane-view" ] || fail "no program in $folder"
# The UTF-16 files the build writes (with their byte-order mark), not the UTF-8 sources.
[ "$(head -c 2 "$folder/lang/English.lang" | od -An -tx1 | tr -d ' ')" = "fffe" ] ||
  fail "lang/English.lang is not the converted UTF-16LE file"
[ -d "$folder/plugins" ] && [ -z "$(ls -A "$folder/plugins")" ] || fail "plugins/ is not an empty folder"
[ -f "$folder/disable_automatic_check_for_updates" ] || fail "the update notice marker is missing"
readelf -S "$folder/corvane-view" | grep -q '\.symtab' || fail "the program is stripped"
for size in 16x16 24x24 32x32 48x48 64x64 128x128 256x256 scalable; do
  ls "$prefix/share/icons/hicolor/$size/apps/corvane-view."* >/dev/null 2>&1 || fail "no $size icon"
done

# --- the freedesktop files pass their validators
entry="$prefix/share/applications/corvane-view.desktop"
desktop-file-validate "$entry" || fail "desktop-file-validate"
appstreamcli validate --no-net "$prefix/share/metainfo/"*.metainfo.xml || fail "appstreamcli validate"

# --- file types and the default application, with the prefix as the desktop's data folder
update-mime-database "$prefix/share/mime"
update-desktop-database "$prefix/share/applications"
files="$work/files"
mkdir -p "$files"
ifc_header="ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION(('ViewDefinition'),'2;1');\n"
printf "${ifc_header}FILE_SCHEMA(('IFC4'));\nENDSEC;\n" > "$files/model-without-extension"
printf "${ifc_header}FILE_SCHEMA(('AUTOMOTIVE_DESIGN'));\nENDSEC;\n" > "$files/step-without-extension"
cp "$sample" "$files/x.ifc"
cp "$sample" "$files/UPPER.IFC"
: > "$files/x.ifczip"
: > "$files/Project.QPF"
# The generic desktop: no session variables of a real desktop choose another query tool.
mime_env=(env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u KDE_FULL_SESSION -u GNOME_DESKTOP_SESSION_ID
          "XDG_DATA_DIRS=$prefix/share:/usr/local/share:/usr/share" "XDG_DATA_HOME=$work/data"
          "XDG_CONFIG_HOME=$work/config" "HOME=$work")
while read -r file expected; do
  got="$("${mime_env[@]}" xdg-mime query filetype "$files/$file")"
  [ "$got" = "$expected" ] || fail "xdg-mime query filetype $file: $got, expected $expected"
done <<'TABLE'
x.ifc application/x-ifc
UPPER.IFC application/x-ifc
x.ifczip application/x-ifczip
Project.QPF application/x-corvane-view-project
model-without-extension application/x-ifc
step-without-extension text/plain
TABLE
for type in application/x-ifc application/x-ifczip application/x-corvane-view-project; do
  got="$("${mime_env[@]}" xdg-mime query default "$type")"
  [ "$got" = "corvane-view.desktop" ] || fail "xdg-mime query default $type: '$got'"
done

# --- the program started as the menu entry starts it, on the sample
exec_line="$(sed -n 's/^Exec=//p' "$entry")"
[ "$exec_line" = "corvane-view %f" ] || fail "Exec=$exec_line"
model="$files/x.ifc"
command=(${exec_line/\%f/$model})
"$python" "$watcher" > "$work/titles" 2> "$work/watcher.err" &
watcher_pid=$!
deadline=$((SECONDS + bound))
while ((SECONDS < deadline)); do
  grep -q '^listening$' "$work/watcher.err" && break
  kill -0 "$watcher_pid" 2>/dev/null || { cat "$work/watcher.err" >&2; fail "the title watcher ended"; }
  sleep 0.1
done
grep -q '^listening$' "$work/watcher.err" || fail "the title watcher never listened"
HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" PATH="$prefix/bin:$PATH" \
  "${command[@]}" > "$work/program.out" 2>&1 &
program_pid=$!

main_window=""
deadline=$((SECONDS + bound))
while ((SECONDS < deadline)); do
  main_window="$(awk -F'\t' -v m="$model" 'index($2, m) {print $1; exit}' "$work/titles")"
  [ -n "$main_window" ] && break
  kill -0 "$program_pid" 2>/dev/null || { cat "$work/program.out" >&2; fail "the program ended early"; }
  sleep 0.1
done
[ -n "$main_window" ] || { cat "$work/titles" >&2; fail "no window title named $model"; }
echo "titles seen:"; cat "$work/titles"

# English texts, never a key: the title the window shows while it reads the model comes from the
# language file, and no title of any window holds a key of it.
title="$(awk -F'\t' -v w="$main_window" '$1 == w {t = $2} END {print t}' "$work/titles")"
name="${title% - $model}"
reading="$(sed -n 's/^txt\.reading = //p' "$language_source")"
[ -n "$reading" ] || fail "no txt.reading in $language_source"
grep -qxF "$main_window	$name - $reading" "$work/titles" ||
  fail "the window never showed '$name - $reading' while reading"
keys="$work/keys"
sed -n 's/^\([^ /[][^ ]*[._][^ ]*\) = .*/\1/p' "$language_source" > "$keys"
[ -s "$keys" ] || fail "no keys read from $language_source"
if cut -f2 "$work/titles" | grep -Fwf "$keys"; then fail "a window title shows a key"; fi

# The desktop sees the program's icon on its main window, from the smallest size to the largest Qt
# hands over (128), and ties the window to the entry by its class.
properties="$(xprop -id "$main_window")"
for size in "16 x 16" "128 x 128"; do
  grep -qF "Icon ($size)" <<<"$properties" || fail "the main window has no $size icon"
done
class="$(sed -n 's/^StartupWMClass=//p' "$entry")"
grep -qxF "WM_CLASS(STRING) = \"$class\", \"$class\"" <<<"$properties" ||
  fail "the window's class is not the entry's $class"

# A polite end: SIGTERM closes the window and the program ends with code 0.
kill -TERM "$program_pid"
status=0
wait "$program_pid" || status=$?
program_pid=""
[ "$status" -eq 0 ] || { cat "$work/program.out" >&2; fail "exit code $status after SIGTERM"; }
# Its settings were written on the way out, as after a close by the user.
[ -f "$work/config/Corvane View/main.cfg" ] || fail "no settings written at the end"
echo "installed program: opened $model, texts in English, ended cleanly"
