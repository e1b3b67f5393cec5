#!/bin/sh
# What a user of the command-line tools sees, checked on the built tools and the scripts (run by
# ctest); the checks are listed in its usage.
set -u
usage() {
  name=$(basename "$0")
  cat <<EOF
usage: $name usage TOOL...
         --help prints the usage on stdout (exit 0), a wrong option on stderr (exit 2)
       $name tree IFC-LOAD MODEL
         the printed tree goes down to the elements' own children, each line's first word the
         node's type: an entity's type name, the program's own nodes in English
       $name refused IFC-LOAD
         a file whose header names no schema is refused with the reason, up to any stage
       $name terrain IFC-LOAD MODEL
         a site with a body of its own prints as the site with its terrain child and nothing
         below it, after the tree build and after the whole open alike
       $name unit IFC-SHOT MODEL
         a count's unit is the English text, not its key
       $name plugin APP-SHOT PLUGIN MODEL
         a plug-in that fails: its message is answered and printed, the picture written, the
         run ended, no settings folder left in the temporary folder
       $name write GRID-EXPORT GRID-PRINT
         the grid tools make a missing output folder and write into it (the fixture's run of
         continued cells with its text in both files); where they cannot write they say why and
         exit 1, waiting on no one
EOF
}
case ${1:-} in
  -h | --help)
    usage
    exit 0
    ;;
  usage | tree | refused | terrain | unit | plugin | write) ;;
  *)
    [ -z "${1:-}" ] || echo "unknown check $1" >&2
    usage >&2
    exit 2
    ;;
esac
mode=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

case $mode in
usage)
  for tool in "$@"; do
    name=$(basename "$tool")
    "$tool" --help >"$work/out" 2>"$work/err"
    code=$?
    [ $code -eq 0 ] || fail "$name --help exited with $code: $(cat "$work/err")"
    head -n 1 "$work/out" | grep -q "^usage: $name" || fail "$name --help printed: $(cat "$work/out")"
    "$tool" --no-such-option >"$work/out" 2>"$work/err"
    code=$?
    [ $code -eq 2 ] || fail "$name --no-such-option exited with $code"
    grep -q "^usage: $name" "$work/err" || fail "$name --no-such-option printed: $(cat "$work/err")"
  done
  ;;
tree)
  "$1" "$2" --print-tree >"$work/out" || fail "ifc-load failed"
  grep -n 'Ost_\|aaa_no_ifc_type' "$work/out" && fail "types printed by their table names"
  grep -q '^ *Walls ' "$work/out" || fail "no Walls category in: $(cat "$work/out")"
  # Project, site, building, storey, category, wall, and the wall's own children.
  grep -q '^            [A-Z]' "$work/out" || fail "the tree stops above the walls' children"
  grep -q '^          IfcWall[A-Za-z]* "' "$work/out" || fail "no wall by its type name"
  ;;
refused)
  printf 'ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((%s),%s);\nENDSEC;\nDATA;\nENDSEC;\nEND-ISO-10303-21;\n' \
    "''" "'2;1'" >"$work/noschema.ifc"
  for until in read tree geometry all; do
    "$1" "$work/noschema.ifc" --until "$until" >"$work/out" 2>"$work/err"
    code=$?
    [ $code -eq 1 ] || fail "--until $until exited with $code"
    grep -q "cannot be opened: the file's header names no schema" "$work/err" ||
      fail "--until $until did not say why: $(cat "$work/err")"
  done
  ;;
terrain)
  for until in tree all; do
    "$1" "$2" --until "$until" --print-tree >"$work/out" || fail "ifc-load --until $until failed"
    grep -q '^sites=1$' "$work/out" || fail "--until $until: $(grep '^sites=' "$work/out")"
    grep -A1 '^  IfcSite ' "$work/out" | grep -q '^    Terrain (0)$' ||
      fail "--until $until: no terrain below the site: $(grep -A2 '^  IfcSite' "$work/out")"
  done
  ;;
unit)
  "$1" "$2" "$work/shot.png" --size 400x300 --measure 16:200,150 >"$work/out" ||
    fail "ifc-shot failed"
  grep -q '^unit=pcs$' "$work/out" || fail "the count's unit: $(grep '^unit=' "$work/out")"
  ;;
plugin)
  mkdir "$work/plugins" "$work/tmp"
  cp "$2" "$work/plugins/"
  # The bound only turns a tool left waiting for a user into a failure with a message.
  TMPDIR="$work/tmp" timeout 100 "$1" "$3" "$work/shot.png" --size 900x600 \
    --plugins "$work/plugins" >"$work/out" 2>"$work/err"
  code=$?
  cat "$work/err"
  [ $code -ne 124 ] || fail "app-shot did not end: a modal message was left for a user"
  [ $code -eq 0 ] || fail "app-shot exited with $code"
  [ -s "$work/shot.png" ] || fail "no picture written"
  grep -q "$(basename "$2")" "$work/err" || fail "the plug-in's message was not printed"
  leftover=$(ls "$work/tmp" | grep '^app_shot_')
  [ -z "$leftover" ] || fail "settings folder left behind: $leftover"
  ;;
write)
  # The bound only turns a tool left waiting for a user into a failure with a message.
  out="$work/not/yet/there"
  timeout 100 "$1" --fixture "$out" >"$work/out" 2>"$work/err"
  code=$?
  [ $code -ne 124 ] || fail "grid-export did not end: a modal message was left for a user"
  [ $code -eq 0 ] || fail "grid-export --fixture exited with $code: $(cat "$work/err")"
  for file in fixture.csv fixture.xlsx grid.png menu.png; do
    [ -s "$out/$file" ] || fail "grid-export wrote no $file"
  done
  grep -q '"spans three cells"' "$out/fixture.csv" || fail "fixture.csv: $(cat "$out/fixture.csv")"
  if command -v unzip >/dev/null; then
    unzip -p "$out/fixture.xlsx" | grep -q 'spans three cells' || fail "fixture.xlsx lacks the run's text"
  fi
  timeout 100 "$2" --pdf "$work/pdf/new/table.pdf" --rows 5 >"$work/out" 2>"$work/err"
  code=$?
  [ $code -eq 0 ] || fail "grid-print --pdf exited with $code: $(cat "$work/err")"
  [ -s "$work/pdf/new/table.pdf" ] || fail "grid-print wrote no PDF"
  # Under a plain file no folder can be made; in a folder without write access no file.
  : >"$work/plain"
  mkdir "$work/locked"
  chmod 555 "$work/locked"
  for target in "$work/plain/sub" "$work/locked"; do
    timeout 100 "$1" --fixture "$target" >"$work/out" 2>"$work/err"
    code=$?
    [ $code -ne 124 ] || fail "grid-export did not end on $target: a modal message was left for a user"
    [ $code -ne 0 ] || [ "$(id -u)" -eq 0 ] || fail "grid-export --fixture $target succeeded"
    [ $code -eq 0 ] || grep -q "$target" "$work/err" || fail "grid-export did not say why: $(cat "$work/err")"
    timeout 100 "$2" --pdf "$target/table.pdf" --rows 5 >"$work/out" 2>"$work/err"
    code=$?
    [ $code -ne 124 ] || fail "grid-print did not end on $target: a modal message was left for a user"
    [ $code -ne 0 ] || [ "$(id -u)" -eq 0 ] || fail "grid-print --pdf $target/table.pdf succeeded"
    [ $code -eq 0 ] || grep -q "$target" "$work/err" || fail "grid-print did not say why: $(cat "$work/err")"
  done
  chmod 755 "$work/locked"
  ;;
esac
echo "ok"
