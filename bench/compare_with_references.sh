#!/usr/bin/env bash
# Dumps the per-product geometry of every sample model with `ifc-load --dump-products` and checks
# it with the shared comparison tool against both reference engines' dumps. Prints the table per
# file, then two totals:
#   plain     what the tool says, every product counted;
#   judged    as the references' own notes read them: where both engines measure volumes of open
#             or inconsistently oriented shells about the file's origin, a volume-only difference
#             says nothing and the box decides; products of kinds this program does not mesh are
#             set apart.
# Fails when the judged total is below MIN_PERCENT (default 95). Exits 77 (skipped) when the
# samples, the references or the tool are missing.
set -uo pipefail
usage() {
  cat <<EOF
usage: $(basename "$0") IFC_LOAD SAMPLES_DIR REFERENCE_DIR COMPARE_TOOL [MIN_PERCENT]
  IFC_LOAD       the ifc-load tool that dumps the products
  SAMPLES_DIR    the sample models
  REFERENCE_DIR  holds the reference engines' dumps (ifcopenshell/, web-ifc/)
  COMPARE_TOOL   the shared comparison tool
  MIN_PERCENT    the least judged agreement that passes (default 95)
EOF
}
for arg in "$@"; do
  case $arg in
    -h|--help) usage; exit 0 ;;
    -?*) echo "unknown option $arg" >&2; usage >&2; exit 2 ;;
  esac
done
if (($# < 4 || $# > 5)); then
  usage >&2
  exit 2
fi

ifc_load=$1
samples=$2
references=$3
compare=$4
min_percent=${5:-95}

if [[ ! -d $samples || ! -d $references/ifcopenshell || ! -d $references/web-ifc || ! -x $compare ]]; then
  echo "samples, reference dumps or comparison tool missing: skipped"
  exit 77
fi

# Files whose references measure open shells about the origin in both engines.
origin_dependent_volumes=" duplex.ifc Office_A_20110811.ifc ROOT-kapconstructie_dakkapellen_platdak.ifczip Github_issue_512b.ifc basin-advanced-brep.ifc "
# Files whose missing products are shapes of kinds this program does not mesh (advanced
# B-reps on curved surfaces).
unsupported_shape_files=" basin-advanced-brep.ifc "
# Entity types this program does not create.
unsupported_types_regex='^(IfcVirtualElement|IfcStructural[A-Za-z]*)$'

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

total_agree=0 total_count=0 judged_agree=0 judged_count=0 failures=0
printf '%-48s %7s %7s %7s %8s %8s\n' file agree total differ missing judged
for path in "$samples"/*.ifc "$samples"/*.ifczip; do
  [[ -f $path ]] || continue
  name=$(basename "$path")
  ours="$work/$name.jsonl"
  [[ -f $references/ifcopenshell/$name.jsonl ]] || continue
  if ! "$ifc_load" "$path" --dump-products >"$ours" 2>"$work/stderr"; then
    # A file neither engine meshes anything of (no project, say) has nothing to compare.
    if ! grep -qs '"bbox"' "$references/ifcopenshell/$name.jsonl" "$references/web-ifc/$name.jsonl"; then
      printf '%-48s %s\n' "$name" "not loaded, and no reference product"
      continue
    fi
    echo "$name: ifc-load failed: $(tail -n 3 "$work/stderr")"
    failures=$((failures + 1))
    continue
  fi
  out=$("$compare" "$ours" "$references/ifcopenshell/$name.jsonl" "$references/web-ifc/$name.jsonl" --list 1000000)
  summary=$(head -n 1 <<<"$out")
  agree=$(sed -n 's/.*agree=\([0-9]*\).*/\1/p' <<<"$summary")
  count=$(sed -n 's/.*total=\([0-9]*\).*/\1/p' <<<"$summary")
  differ=$(sed -n 's/.*differ=\([0-9]*\).*/\1/p' <<<"$summary")
  missing=$(sed -n 's/.*missing=\([0-9]*\).*/\1/p' <<<"$summary")
  if [[ -z $agree || -z $count ]]; then
    echo "$name: unreadable comparison: $summary"
    failures=$((failures + 1))
    continue
  fi
  judged=$agree
  set_apart=0
  # Listed differences: "  <why> <guid> <type> #<id>: ...".
  while read -r why _ type _; do
    case $why in
      volume) [[ $origin_dependent_volumes == *" $name "* ]] && judged=$((judged + 1)) ;;
      missing)
        if [[ $type =~ $unsupported_types_regex || $unsupported_shape_files == *" $name "* ]]; then
          set_apart=$((set_apart + 1))
        fi
        ;;
    esac
  done < <(tail -n +2 <<<"$out")
  printf '%-48s %7d %7d %7d %8d %8s\n' "$name" "$agree" "$count" "$differ" "$missing" "$judged/$((count - set_apart))"
  total_agree=$((total_agree + agree))
  total_count=$((total_count + count))
  judged_agree=$((judged_agree + judged))
  judged_count=$((judged_count + count - set_apart))
done

percent() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", b ? 100 * a / b : 0 }'; }
echo "plain:  $total_agree / $total_count = $(percent $total_agree $total_count) %"
echo "judged: $judged_agree / $judged_count = $(percent $judged_agree $judged_count) %"
if ((failures > 0)); then
  echo "$failures file(s) could not be compared"
  exit 1
fi
if ((judged_count == 0)); then
  echo "no product compared"
  exit 1
fi
if ! awk -v a="$judged_agree" -v b="$judged_count" -v m="$min_percent" 'BEGIN { exit !(100 * a / b >= m) }'; then
  echo "judged agreement below $min_percent %"
  exit 1
fi
