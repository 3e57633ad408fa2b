#!/usr/bin/env python3
"""Checks that the modules point one way.

usage: check-layers.py [PROJECT_DIR]

The order of modules is the fenced block marked `layers` in docs/architecture.md: one line
per level, the programs on top and the platform at the bottom; a line names its modules
(a folder directly under src/, `apps/<program>`, or `platform`). A module may include and
link only modules of lower lines; modules on one line know nothing of each other.

Read are every `#include "..."` of src/ and apps/ that names a file of the project (found
beside the including file or under src/, platform/ or apps/), and the DEPS of
velmora_add_module and target_link_libraries of every CMakeLists.txt of src/ and apps/.
Inside one module, the folders with a CMakeLists.txt of their own (its sub-modules) may not
include each other in a circle. Tests, benchmarks and fuzz targets may include anything.
Exits 1 and names each offending include or link when the order is broken.
"""
import os
import re
import sys
from collections import defaultdict

root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..'))
errors = []


def read_order():
    doc = os.path.join(root, 'docs', 'architecture.md')
    text = open(doc, encoding='utf-8').read()
    m = re.search(r'^```layers\n(.*?)^```', text, re.S | re.M)
    if not m:
        sys.exit('docs/architecture.md: no ```layers block')
    lines = [l.split('#')[0].split() for l in m.group(1).splitlines()]
    lines = [l for l in lines if l]
    level = {}
    for i, mods in enumerate(reversed(lines)):
        for mod in mods:
            if mod in level:
                sys.exit(f'docs/architecture.md: {mod} stands twice in the order')
            level[mod] = i
    return level


level = read_order()


def module_of(rel):
    parts = rel.split('/')
    if parts[0] == 'platform':
        return 'platform'
    if parts[0] == 'apps' and len(parts) > 2:
        return 'apps/' + parts[1]
    if parts[0] == 'src' and len(parts) > 2:
        return parts[1]
    return None


# Every module of the tree must stand in the order.
for top in ('src', 'apps'):
    for n in sorted(os.listdir(os.path.join(root, top))):
        if os.path.isdir(os.path.join(root, top, n)):
            mod = n if top == 'src' else 'apps/' + n
            if mod not in level:
                errors.append(f'{top}/{n}: the module stands nowhere in the order of docs/architecture.md')
for mod in level:
    if mod != 'platform' and not os.path.isdir(os.path.join(root, 'src' if '/' not in mod else '', mod)):
        errors.append(f'docs/architecture.md names {mod}, which is not a folder of src/ or apps/')


def submodule_of(rel):
    """The nearest folder with a CMakeLists.txt holding the file (its CMake module)."""
    d = os.path.dirname(rel)
    while d and not os.path.exists(os.path.join(root, d, 'CMakeLists.txt')):
        d = os.path.dirname(d)
    return d


inc = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
sub_edges = defaultdict(lambda: defaultdict(list))
for top in ('src', 'apps'):
    for dp, _, fs in os.walk(os.path.join(root, top)):
        for f in sorted(fs):
            if not f.endswith(('.h', '.hpp', '.cpp', '.cc')):
                continue
            path = os.path.join(dp, f)
            rel = os.path.relpath(path, root)
            me = module_of(rel)
            for no, line in enumerate(open(path, encoding='utf-8', errors='replace'), 1):
                m = inc.match(line)
                if not m:
                    continue
                name = m.group(1)
                target = None
                for base in (dp, os.path.join(root, 'src'), os.path.join(root, 'platform'), os.path.join(root, 'apps')):
                    c = os.path.normpath(os.path.join(base, name))
                    if os.path.isfile(c):
                        target = os.path.relpath(c, root)
                        break
                if target is None:
                    continue
                if target.startswith('apps/') and len(target.split('/')) > 2:
                    other = 'apps/' + target.split('/')[1]
                else:
                    other = module_of(target)
                if other is None or other == me or me not in level or other not in level:
                    if other == me and other != 'platform':
                        a, b = submodule_of(rel), submodule_of(target)
                        if a != b:
                            sub_edges[a][b].append(f'{rel}:{no}')
                    continue
                if level[other] >= level[me]:
                    where = 'above' if level[other] > level[me] else 'beside'
                    errors.append(f'{rel}:{no}: includes "{name}" of {other}, which stands {where} {me}')

# Circles among the sub-modules of one module.
seen, stack, on = {}, [], set()


def visit(v, path):
    seen[v] = True
    stack.append(v)
    on.add(v)
    for w in sorted(sub_edges[v]):
        if w in on:
            cyc = stack[stack.index(w):] + [w]
            first = sub_edges[v][w][0]
            errors.append('sub-modules include each other in a circle: ' + ' -> '.join(cyc) + f' (e.g. {first})')
        elif w not in seen:
            visit(w, path)
    stack.pop()
    on.discard(v)


for v in sorted(list(sub_edges)):
    if v not in seen:
        visit(v, [])

# Link lines: the targets each CMakeLists.txt defines, and what they link.
target_module = {}
links = []
call = re.compile(r'\b(velmora_add_module|velmora_add_shared|add_library|add_executable|target_link_libraries)\s*\(([^)]*)\)', re.S)
for top in ('platform', 'src', 'apps'):
    for dp, _, fs in os.walk(os.path.join(root, top)):
        if 'CMakeLists.txt' not in fs:
            continue
        rel = os.path.relpath(os.path.join(dp, 'CMakeLists.txt'), root)
        mod = module_of(rel)
        text = re.sub(r'#[^\n]*', '', open(os.path.join(dp, 'CMakeLists.txt'), encoding='utf-8').read())
        for m in call.finditer(text):
            words = m.group(2).split()
            if not words or words[0].startswith('$'):
                continue
            name = words[0]
            if m.group(1) != 'target_link_libraries':
                target_module[name] = mod
                if 'DEPS' in words:
                    deps = words[words.index('DEPS') + 1:]
                    links.append((rel, name, deps))
            else:
                links.append((rel, name, [w for w in words[1:] if w not in ('PUBLIC', 'PRIVATE', 'INTERFACE')]))
for rel, name, deps in links:
    me = target_module.get(name)
    if me not in level:
        continue
    for dep in deps:
        other = target_module.get(dep)
        if other is None or other == me or other not in level:
            continue
        if level[other] >= level[me]:
            where = 'above' if level[other] > level[me] else 'beside'
            errors.append(f'{rel}: {name} links {dep} of {other}, which stands {where} {me}')

for e in errors:
    print(e)
if errors:
    print(f'{len(errors)} against the order of modules (docs/architecture.md, "Order of modules")')
    sys.exit(1)
print('modules point one way')
