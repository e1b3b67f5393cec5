#!/usr/bin/env python3
"""Appends the IFC 4.3 vocabulary the tables lack, taken from the official EXPRESS schema.

  ifc4x3_rows.py [--check] [SCHEMA.exp]

SCHEMA.exp is IFC4X3_ADD2.exp (default: $CORVANE_SHARED_DIR/ifc-schema/IFC4X3_ADD2.exp).

In ifc_schema_tables.txt every row above the marker line of a section keeps its id; below it
this script writes, in the schema's order:
  [types]          every entity whose name (without regard to case) no row above has;
  [enum_literals]  every enumeration literal no row above has;
  [ifc4x3_attribute_counts]  every entity with the number of parameters of its record.
The program's own types below the generated ones (after their own marker line) stay as they are.
In ifc/model/gen/entity_factory.tsv it appends a row for each type id the file does not list yet
("null" for an abstract entity, "unsupported" otherwise); rows already there are left as they are.
Afterwards run make_tables.py and ifc/model/gen/gen_entity_factory.py.
With --check nothing is written: the exit status says whether both files are up to date.
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(HERE)))
TABLES = os.path.join(HERE, "ifc_schema_tables.txt")
FACTORY = os.path.join(ROOT, "ifc", "model", "gen", "entity_factory.tsv")
COUNTS = "ifc4x3_attribute_counts"
MARKERS = {
    COUNTS: "# Parameters of each IFC 4.3 entity's record (ifc4x3_rows.py from IFC4X3_ADD2.exp; do not edit below)",
    "types": "# IFC 4.3 entities the rows above lack (ifc4x3_rows.py from IFC4X3_ADD2.exp; do not edit below)",
    "enum_literals": "# IFC 4.3 literals the rows above lack (ifc4x3_rows.py from IFC4X3_ADD2.exp; do not edit below)",
}
# Below the generated types: the program's own pseudo-types added after them, kept as they are
# (so that neither their ids nor those of the generated rows move).
OWN_MARKER = "# The program's own types after those of IFC 4.3 (kept by ifc4x3_rows.py)"


def read_schema(path):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    text = re.sub(r"\(\*.*?\*\)", "", text, flags=re.S)  # EXPRESS comments
    entities = []  # (name, abstract) in the schema's order
    for m in re.finditer(r"^\s*ENTITY\s+(\w+)(.*?);", text, re.M | re.S):
        entities.append((m.group(1), re.search(r"\bABSTRACT\b", m.group(2)) is not None))
    literals = []
    seen = set()
    for m in re.finditer(r"ENUMERATION\s+OF\s*\(([^)]*)\)", text):
        for lit in m.group(1).split(","):
            lit = lit.strip()
            if lit and lit not in seen:
                seen.add(lit)
                literals.append(lit)
    if not entities or not literals:
        sys.exit("%s: no entities or enumerations found" % path)
    return entities, literals


def attribute_counts(path):
    """Each entity's explicit attributes, its supertypes' included: the parameters of its record."""
    with open(path, encoding="utf-8") as f:
        text = re.sub(r"\(\*.*?\*\)", "", f.read(), flags=re.S)
    own, parent = {}, {}
    for m in re.finditer(r"^ENTITY\s+(\w+)(.*?)^END_ENTITY;", text, re.M | re.S):
        name, body = m.group(1), m.group(2)
        head, _, rest = body.partition(";")  # the SUPERTYPE / SUBTYPE clauses end at the first ";"
        sub = re.search(r"SUBTYPE\s+OF\s*\(\s*(\w+)\s*\)", head)
        parent[name] = sub.group(1) if sub else None
        if not re.search(r"\S", head) or head.strip().startswith(("SUPERTYPE", "ABSTRACT", "SUBTYPE")):
            explicit = rest
        else:  # an entity without supertype clauses: its first attribute ends at the first ";"
            explicit = body
        explicit = re.split(r"^\s*(?:DERIVE|INVERSE|UNIQUE|WHERE)\b", explicit, flags=re.M)[0]
        # Redeclared attributes (SELF\IfcX.Name) keep their place: they add no parameter.
        own[name] = len(re.findall(r"^\s*\w+\s*:", explicit, re.M))

    def total(name):
        n = 0
        while name is not None:
            n += own[name]
            name = parent[name]
        return n

    return {name: total(name) for name in own}


def split_tables(lines, own=None):
    """The file's lines as: lines up to each section's marker, and the generated rows after it.
    The rows after the own marker of [types] go to `own`."""
    kept, section, generated = [], None, {}
    in_own = False
    for line in lines:
        stripped = line.rstrip("\n")
        if stripped.startswith("[") and stripped.endswith("]"):
            section = stripped[1:-1]
            in_own = False
            kept.append(line)
            continue
        if section in MARKERS and stripped == MARKERS[section]:
            generated[section] = True
            continue
        if section == "types" and stripped == OWN_MARKER:
            in_own = True
            continue
        if in_own:
            if own is not None:
                own.append(line)
            continue
        if generated.get(section):
            continue  # rewritten below
        kept.append(line)
    return kept


def rows_of(lines, section):
    rows, current = [], None
    for line in lines:
        s = line.rstrip("\n")
        if not s or s.startswith("#"):
            continue
        if s.startswith("[") and s.endswith("]"):
            current = s[1:-1]
            continue
        if current == section:
            rows.append(s)
    return rows


def tables_text(lines, entities, literals, counts):
    own = []
    kept = split_tables(lines, own)
    if not any(line.rstrip("\n") == "[%s]" % COUNTS for line in kept):
        kept.append("[%s]\n" % COUNTS)
    old_types = rows_of(kept, "types")
    old_literals = set(rows_of(kept, "enum_literals"))
    upper = {t.upper() for t in old_types}
    new_types = [name for name, _ in entities if name.upper() not in upper]
    new_literals = [lit for lit in literals if lit not in old_literals]
    additions = {"types": new_types, "enum_literals": new_literals,
                 COUNTS: ["%s %d" % (name, counts[name]) for name, _ in entities]}
    out, section = [], None

    def close(section):
        if section in additions:
            out.append(MARKERS[section] + "\n")
            out.extend(row + "\n" for row in additions[section])
        if section == "types" and own:
            out.append(OWN_MARKER + "\n")
            out.extend(own)

    for line in kept:
        s = line.rstrip("\n")
        if s.startswith("[") and s.endswith("]"):
            close(section)
            section = s[1:-1]
        out.append(line)
    close(section)
    own_types = [r.rstrip("\n") for r in own if r.strip() and not r.startswith("#")]
    return "".join(out), old_types + new_types + own_types


def factory_text(lines, types, abstract):
    listed = 0
    for line in lines:
        if line.strip() and not line.startswith("#"):
            listed += 1
    out = list(lines)
    for tid in range(listed, len(types)):
        entry = "null" if abstract.get(types[tid], False) else "unsupported"
        out.append("%d\t%s\t%s\t-\t-\t-\n" % (tid, types[tid], entry))
    return "".join(out)


def write_or_check(path, text, check):
    with open(path, encoding="utf-8") as f:
        if f.read() == text:
            return True
    if check:
        print("%s is out of date: run %s" % (path, os.path.relpath(__file__)), file=sys.stderr)
        return False
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    return True


def main():
    args = [a for a in sys.argv[1:] if a != "--check"]
    check = "--check" in sys.argv[1:]
    if args:
        schema = args[0]
    else:
        shared = os.environ.get("CORVANE_SHARED_DIR", os.path.join(ROOT, "..", "shared"))
        schema = os.path.join(shared, "ifc-schema", "IFC4X3_ADD2.exp")
    entities, literals = read_schema(schema)
    with open(TABLES, encoding="ascii") as f:
        lines = f.readlines()
    text, types = tables_text(lines, entities, literals, attribute_counts(schema))
    ok = write_or_check(TABLES, text, check)
    with open(FACTORY, encoding="utf-8") as f:
        factory = f.readlines()
    abstract = {name: is_abstract for name, is_abstract in entities}
    ok = write_or_check(FACTORY, factory_text(factory, types, abstract), check) and ok
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
