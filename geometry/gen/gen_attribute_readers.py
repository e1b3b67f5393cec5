#!/usr/bin/env python3
"""Writes the constructors that only read attributes of their record into members.

Input: geometry/gen/attribute_readers.tsv, one row per class:
  class, base, header (declares the class), members
members is a space-separated list of member=reader@position in the order the class declares
them; each becomes member(reader(record, position)).

Output: geometry/src/attribute_readers.cpp.
With --check nothing is written: the exit status says whether the output is up to date.

Run from anywhere: python3 geometry/gen/gen_attribute_readers.py [--check]
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(HERE)), 'cmake'))
from generated_file import write_or_check  # noqa: E402
SRC = os.path.join(HERE, 'attribute_readers.tsv')
OUT = os.path.join(os.path.dirname(HERE), 'src', 'attribute_readers.cpp')
HEADER = ('// generated from geometry/gen/attribute_readers.tsv by '
          'geometry/gen/gen_attribute_readers.py, do not edit\n')
IDENT = re.compile(r'[A-Za-z_]\w*$')


def fail(line_no, message):
    sys.exit('attribute_readers.tsv:%d: %s' % (line_no, message))


def parse_member(line_no, text):
    m = re.fullmatch(r'([A-Za-z_]\w*)=([A-Za-z_]\w*)@(\d+)', text)
    if not m:
        fail(line_no, 'member "%s" is not member=reader@position' % text)
    return m.group(1), m.group(2), int(m.group(3))


def read_rows():
    rows, seen = [], set()
    with open(SRC, encoding='utf-8') as f:
        for line_no, line in enumerate(f, 1):
            if not line.strip() or line.startswith('#'):
                continue
            fields = line.rstrip('\n').split('\t')
            if len(fields) != 4:
                fail(line_no, 'expected 4 tab-separated fields, found %d' % len(fields))
            cls, base, header, members = fields
            for name in (cls, base):
                if not IDENT.match(name):
                    fail(line_no, '"%s" is not a class name' % name)
            if cls in seen:
                fail(line_no, '%s is listed twice' % cls)
            seen.add(cls)
            parsed = [parse_member(line_no, m) for m in members.split()]
            if not parsed:
                fail(line_no, '%s reads no member' % cls)
            rows.append((cls, base, header, parsed))
    return rows


def render(rows):
    out = [HEADER]
    for header in sorted({r[2] for r in rows} | {'ifc/step_access.h'}):
        out.append('#include "%s"\n' % header)
    for cls, base, _, members in rows:
        inits = ['%s(record)' % base] + ['%s(%s(record, %d))' % m for m in members]
        out.append('\n%s::%s(const Step_Entity* record)\n    : %s {}\n' %
                   (cls, cls, ',\n      '.join(inits)))
    return ''.join(out)


def main():
    write_or_check(OUT, render(read_rows()), __file__)


if __name__ == '__main__':
    main()
