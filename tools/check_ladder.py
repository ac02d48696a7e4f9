#!/usr/bin/env python3
"""Checks every project include against the dependency ladder in docs/ARCHITECTURE.md:
a library may include its own headers and those of the libraries it needs (transitively).
Tests may also include platform/testsupport."""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else '.').resolve()
rows = {}
for line in (root / 'docs/ARCHITECTURE.md').read_text().splitlines():
    m = re.match(r'\|\s*(\d+)\s*\|\s*([\w/]+)\s*\|\s*([\w/-]+)\s*\|\s*(.*?)\s*\|\s*$', line)
    if m:
        needs = [n.strip() for n in m.group(4).split(',') if n.strip() and n.strip() not in ('—', '-')]
        rows[m.group(2)] = needs

def closure(folder, seen=None):
    seen = set() if seen is None else seen
    for n in rows.get(folder, []):
        if n not in seen:
            seen.add(n)
            closure(n, seen)
    return seen

folders = sorted(rows, key=len, reverse=True)
def owner(path):
    rel = path.as_posix()
    for f in folders:
        if rel == f or rel.startswith(f + '/'):
            return f
    return None

errors = []
for f in rows:
    for src in (root / f).rglob('*'):
        if src.suffix not in ('.h', '.hpp', '.cpp', '.cc') or not src.is_file():
            continue
        rel = src.relative_to(root)
        if owner(rel) != f:
            continue  # belongs to a nested library
        in_tests = '/tests/' in '/' + rel.as_posix()
        allowed = closure(f) | {f} | ({'platform/testsupport'} if in_tests else set())
        for n, line in enumerate(src.read_text(errors='replace').splitlines(), 1):
            m = re.match(r'\s*#\s*include\s+"([^"]+)"', line)
            if not m:
                continue
            target = owner(pathlib.PurePosixPath(m.group(1)))
            if target is not None and target not in allowed:
                errors.append(f'{rel}:{n}: includes {m.group(1)} ({target}), not below {f} on the ladder')
for e in errors:
    print(e)
sys.exit(1 if errors else 0)
