#!/usr/bin/env python3
"""Writes the entity factory's dispatch table.

Input: ifc/model/gen/entity_factory.tsv, one row per type id of the schema tables:
  type_id, name, entry, class, element_kind, ahead
entry is one of: class (create `class`), variant (schema variant entry),
property (properties and quantities entry), null (handled elsewhere or abstract),
unsupported. element_kind is the kind the entry sets after construction, or "-".
ahead is "yes" where the entry's constructor may run ahead of the model-tree build on a worker:
it reads only its record, interns texts and asks the factory for the records it references;
"-" otherwise.

Output: ifc/model/src/entity_factory_table.cpp, the dispatch table (one entry per type id) and the list of
the types made ahead.
With --check nothing is written: the exit status says whether the output is up to date.

Run from anywhere: python3 ifc/model/gen/gen_entity_factory.py [--check]
"""
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(ROOT, 'cmake'))
from generated_file import write_or_check  # noqa: E402
SRC = os.path.join(ROOT, 'ifc', 'model', 'gen', 'entity_factory.tsv')
TABLE = os.path.join(ROOT, 'ifc', 'model', 'src', 'entity_factory_table.cpp')
SCHEMA = os.path.join(ROOT, 'ifc', 'step', 'gen', 'ifc_schema_tables.txt')
HEADER = '// generated from ifc/model/gen/entity_factory.tsv by ifc/model/gen/gen_entity_factory.py, do not edit\n'


def read_rows(type_count):
    rows = []
    with open(SRC, encoding='utf-8') as f:
        for line in f:
            if not line.strip() or line.startswith('#'):
                continue
            tid, name, entry, cls, kind, ahead = line.rstrip('\n').split('\t')
            if ahead not in ('yes', '-'):
                sys.exit('type id %s: ahead must be yes or -, not %s' % (tid, ahead))
            if ahead == 'yes' and entry not in ('class', 'property'):
                sys.exit('type id %s: only a class or property entry can be made ahead' % tid)
            rows.append((int(tid), name, entry, cls, kind, ahead == 'yes'))
    if [r[0] for r in rows] != list(range(type_count)):
        sys.exit('entity_factory.tsv must list type ids 0 .. %d in order' % (type_count - 1))
    return rows


def schema_type_names():
    names, section = [], None
    with open(SCHEMA, encoding='utf-8') as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith('#'):
                continue
            if line.startswith('['):
                section = line
                continue
            if section == '[types]':
                names.append(line)
    return names


def check_names(rows, names):
    """Every row must name the type that the schema tables give its id."""
    for tid, name, _, _, _, _ in rows:
        if names[tid] != name:
            sys.exit('type id %d is %s in the schema tables, %s here' % (tid, names[tid], name))


def entry_expr(entry, cls, kind):
    if entry == 'class':
        if kind != '-':
            return 'ifc_create_with_kind<%s, %s>' % (cls, kind)
        return 'ifc_create<%s>' % cls
    if entry == 'variant':
        return 'ifc_create_schema_variant'
    if entry == 'property':
        return 'ifc_create_property'
    if entry in ('null', 'unsupported'):
        return 'ifc_create_none'
    sys.exit('unknown entry kind: ' + entry)


def table_text(rows):
    out = [HEADER, '#include "entity_factory_entries.h"\n\n',
           'const Ifc_Create_Entry ifc_dispatch_table[ifc_type_count] = {\n']
    for tid, name, entry, cls, kind, _ in rows:
        out.append('    %s,  // %d %s%s\n' % (entry_expr(entry, cls, kind), tid, name,
                                             ' (unsupported)' if entry == 'unsupported' else ''))
    out.append('};\n\n')
    groups = {}
    for _, _, entry, _, _, _ in rows:
        groups[entry] = groups.get(entry, 0) + 1
    out.append('const Ifc_Dispatch_Counts ifc_dispatch_counts = {%d, %d, %d, %d, %d};\n' % (
        groups.get('class', 0), groups.get('variant', 0), groups.get('property', 0),
        groups.get('null', 0), groups.get('unsupported', 0)))
    ahead = [(tid, name) for tid, name, _, _, _, made_ahead in rows if made_ahead]
    out.append('\nconst int32_t ifc_made_ahead_types[] = {\n')
    for _, name in ahead:
        out.append('    ifc_type::%s,\n' % name)
    out.append('};\nconst size_t ifc_made_ahead_type_count = %d;\n' % len(ahead))
    return ''.join(out)


def main():
    names = schema_type_names()
    rows = read_rows(len(names))
    check_names(rows, names)
    write_or_check(TABLE, table_text(rows), __file__)


if __name__ == '__main__':
    main()
