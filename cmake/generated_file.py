"""The last step of the generators of source files: write the file, or with --check on the
command line write nothing and fail when the file differs from what the table gives."""
import os
import sys


def write_or_check(path, text, script):
    if '--check' in sys.argv[1:]:
        with open(path, encoding='utf-8') as f:
            if f.read() != text:
                sys.exit('%s is out of date: run %s' % (path, os.path.relpath(script)))
        return
    with open(path, 'w', encoding='utf-8') as f:
        f.write(text)
