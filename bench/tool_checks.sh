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
         the printed tree names its categories in English
       $name unit IFC-SHOT MODEL
         a count's unit is the English text, not its key
       $name plugin APP-SHOT PLUGIN MODEL
         a plug-in that fails: its message is answered and printed, the picture written, the
         run ended, no settings folder left in the temporary folder
EOF
}
case ${1:-} in
  -h | --help)
    usage
    exit 0
    ;;
  usage | tree | unit | plugin) ;;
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
  grep -n 'Ost_' "$work/out" && fail "category types printed by their names"
  grep -q '^ *Walls ' "$work/out" || fail "no Walls category in: $(cat "$work/out")"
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
esac
echo "ok"
