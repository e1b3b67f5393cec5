#!/usr/bin/env python3
"""Writes the schema vocabulary as C++ (the string decoder's code pages are foundation's tables).

  make_tables.py    ifc_schema_tables.txt -> ifc/step/src/schema_tables_data.cpp and
                    ifc/step/include/ifc/ifc_schema_ids.h

Input (committed beside this script):
  ifc_schema_tables.txt  type names by id, enumeration literals by index, unit labels, conversion units
                         (the IFC 4.3 rows at the end of the types and literals come from ifc4x3_rows.py)
With --check nothing is written: the exit status says whether the outputs are up to date.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
IFC = os.path.dirname(HERE)
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(IFC)), "cmake"))
from generated_file import write_or_check  # noqa: E402
SCHEMA_DATA = "ifc_schema_tables.txt"


def read_sections(path):
    sections, current = {}, None
    with open(path, encoding="ascii") as f:
        for raw in f:
            line = raw.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            if line.startswith("[") and line.endswith("]"):
                current = line[1:-1]
                sections[current] = []
                continue
            sections[current].append(line)
    return sections


def unquote(s):
    assert s.startswith('"') and s.endswith('"'), s
    return s[1:-1]


def cpp_ident(name):
    return name if name.replace("_", "").isalnum() and not name[0].isdigit() else None


def u16_array(text):
    return "u\"%s\"" % text


def write(path, text):
    write_or_check(path, text, __file__)


def generate():
    s = read_sections(os.path.join(HERE, SCHEMA_DATA))
    types, literals = s["types"], s["enum_literals"]
    labels = [unquote(x) for x in s["unit_labels"]]
    conversions = []
    for row in s["conversion_units"]:
        index, name = row.split(" ", 1)
        conversions.append((int(index), unquote(name)))
    # The first 937 types and 601 literals are the ids of IFC2X3 and IFC4 that never move.
    assert len(types) >= 937 and len(literals) >= 601 and len(labels) == 29 and len(conversions) == 34
    assert types[936] == "Ost_Nieumieszczone" and literals[600] == "FACTORY"
    assert len(types) < 32768 and len(literals) < 32768, "the sorted tables hold int16 ids"
    assert len({t.upper() for t in types}) == len(types), "type names must differ without regard to case"
    assert len(set(literals)) == len(literals)
    assert all(0 <= i < len(labels) for i, _ in conversions)
    # Sorted once here, the same order the lookups search: upper-cased ASCII for types, bytes for literals.
    type_order = sorted(range(len(types)), key=lambda i: types[i].upper().encode("ascii"))
    literal_order = sorted(range(len(literals)), key=lambda i: literals[i].encode("ascii"))

    first = "// generated from ifc/step/gen/%s by ifc/step/gen/make_tables.py, do not edit\n" % SCHEMA_DATA
    h = [first, "// Type ids and enumeration-literal indexes by name, so that no code writes the numbers.\n",
         "#pragma once\n\n#include <cstdint>\n\n",
         "inline constexpr int32_t ifc_type_count = %d;\n" % len(types),
         "inline constexpr int32_t ifc_enum_count = %d;\n" % len(literals),
         "inline constexpr int32_t ifc_unit_label_count = %d;\n" % len(labels),
         "inline constexpr int32_t ifc_conversion_unit_count = %d;\n\n" % len(conversions),
         "namespace ifc_type {\n"]
    for i, t in enumerate(types):
        assert cpp_ident(t), t
        h.append("inline constexpr int32_t %s = %d;\n" % (t, i))
    h.append("}  // namespace ifc_type\n\nnamespace ifc_enum {\n")
    for i, lit in enumerate(literals):
        assert cpp_ident(lit), lit
        h.append("inline constexpr int32_t %s = %d;\n" % (lit, i))
    h.append("}  // namespace ifc_enum\n")
    write(os.path.join(IFC, "include", "ifc", "ifc_schema_ids.h"), "".join(h))

    c = [first, "#include \"schema_tables.h\"\n\n",
         "const char* const ifc_type_names[%d] = {\n" % len(types)]
    c += ["    \"%s\",\n" % t for t in types]
    c.append("};\n\n// Type ids in the order of their upper-cased names.\n")
    c.append("const int16_t ifc_type_sorted[%d] = {\n" % len(types))
    c += ["    %s,\n" % ", ".join(str(x) for x in type_order[k:k + 16]) for k in range(0, len(type_order), 16)]
    c.append("};\n\nconst char* const ifc_enum_literals_ascii[%d] = {\n" % len(literals))
    c += ["    \"%s\",\n" % lit for lit in literals]
    c.append("};\n\nconst char16_t* const ifc_enum_literals_utf16[%d] = {\n" % len(literals))
    c += ["    %s,\n" % u16_array(lit) for lit in literals]
    c.append("};\n\n// Literal indexes in byte order of the literals.\n")
    c.append("const int16_t ifc_enum_sorted[%d] = {\n" % len(literals))
    c += ["    %s,\n" % ", ".join(str(x) for x in literal_order[k:k + 16]) for k in range(0, len(literal_order), 16)]
    c.append("};\n\nconst char* const ifc_unit_labels[%d] = {\n" % len(labels))
    c += ["    \"%s\",\n" % lab for lab in labels]
    c.append("};\n\nconst Ifc_Conversion_Unit ifc_conversion_units[%d] = {\n" % len(conversions))
    c += ["    {%d, \"%s\"},\n" % (i, n) for i, n in conversions]
    c.append("};\n")
    write(os.path.join(IFC, "src", "schema_tables_data.cpp"), "".join(c))


if __name__ == "__main__":
    generate()
