#!/usr/bin/env python3
"""Writes foundation/src/text_tables.cpp: the Windows-1250 code page, its lower-case map, the
UTF-16 lower-case map used by the case-insensitive text functions and the upper halves of
ISO 8859-1 .. 8859-9 (the code pages a STEP string may select).

Run from the repository root: python3 foundation/gen/gen_text_tables.py
The output depends only on Python's cp1250 codec and its Unicode database; it is committed."""

import os
import sys
import unicodedata

OUT = os.path.join(os.path.dirname(__file__), "..", "src", "text_tables.cpp")


def cp1250_to_unicode():
    table = []
    for b in range(256):
        try:
            table.append(ord(bytes([b]).decode("cp1250")))
        except UnicodeDecodeError:
            # Unassigned bytes stand for the C1 control of the same value, so every byte survives
            # a round trip through UTF-16.
            table.append(b)
    return table


def iso8859_upper_halves():
    pages = []
    for part in range(1, 10):
        row = []
        for b in range(0x80, 0x100):
            try:
                row.append(ord(bytes([b]).decode("iso8859_%d" % part)))
            except UnicodeDecodeError:
                row.append(0xFFFD)  # a byte the page lacks
        pages.append(row)
    return pages


def cp1250_lower(to_uni):
    back = {u: b for b, u in enumerate(to_uni)}
    out = []
    for b in range(256):
        low = chr(to_uni[b]).lower()
        out.append(back.get(ord(low), b) if len(low) == 1 else b)
    return out


def utf16_lower_pairs():
    pairs = []
    for u in range(0x80, 0x10000):
        if 0xD800 <= u <= 0xDFFF:
            continue
        low = chr(u).lower()
        if len(low) == 1 and ord(low) != u and ord(low) < 0x10000:
            pairs.append((u, ord(low)))
    return pairs


def rows(values, fmt, per_line, indent="    "):
    lines = []
    for i in range(0, len(values), per_line):
        lines.append(indent + ", ".join(fmt(v) for v in values[i:i + per_line]) + ",")
    return "\n".join(lines)


def main():
    to_uni = cp1250_to_unicode()
    lower = cp1250_lower(to_uni)
    pairs = utf16_lower_pairs()
    iso_rows = "\n".join("    {\n" + rows(r, lambda v: f"0x{v:04X}", 8, "        ") + "\n    },"
                         for r in iso8859_upper_halves())
    text = f"""// generated from Python's cp1250 codec and Unicode {unicodedata.unidata_version} by foundation/gen/gen_text_tables.py, do not edit
#include "text_tables.h"

namespace text_tables {{

const char16_t k_w1250_to_utf16[256] = {{
{rows(to_uni, lambda v: f"0x{v:04X}", 8)}
}};

const unsigned char k_w1250_lower[256] = {{
{rows(lower, lambda v: f"0x{v:02X}", 12)}
}};

const Case_Pair k_utf16_lower[] = {{
{rows(pairs, lambda p: f"{{0x{p[0]:04X}, 0x{p[1]:04X}}}", 4)}
}};

const int k_utf16_lower_count = {len(pairs)};

const char16_t k_iso8859_upper[9][128] = {{
{iso_rows}
}};

}}  // namespace text_tables
"""
    with open(OUT, "w", encoding="utf-8") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
