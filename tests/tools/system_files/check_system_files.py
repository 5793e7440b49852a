#!/usr/bin/env python3
"""Checks that the set-up's Debian packages install every system file the build reads.

usage: check_system_files.py SETUP_SH FILE...

SETUP_SH is scripts/setup.sh: its package lists are read by sourcing it with
VASK_LIST_PACKAGES=1. A FILE passes when the package that installed it is listed, is pulled
in by a listed package (Depends and Pre-Depends, followed through the installed packages), or
is essential (always installed). A FILE of the form "missing:WHAT" is a program the build
looked for and did not find. Prints one line a file; exits 1 when any file fails.
"""
import os
import subprocess
import sys


def listed_packages(setup):
    script = ('VASK_LIST_PACKAGES=1 source "$1"; '
              'printf "%s\\n" "${VASK_GAME_PACKAGES[@]}" "${VASK_TEST_PACKAGES[@]}"')
    out = subprocess.run(['bash', '-c', script, 'list', setup], check=True,
                         capture_output=True, text=True).stdout
    return {line.strip() for line in out.splitlines() if line.strip()}


def installed_packages():
    """Installed package -> (essential, dependency groups); virtual name -> providers."""
    fields = '${Package}\t${Status}\t${Essential}\t${Provides}\t${Depends}, ${Pre-Depends}\n'
    out = subprocess.run(['dpkg-query', '-W', '-f', fields], check=True,
                         capture_output=True, text=True).stdout
    packages, provides = {}, {}
    for line in out.splitlines():
        name, status, essential, provided, depends = (line.split('\t') + [''] * 5)[:5]
        if not status.endswith('installed') or 'not-installed' in status:
            continue
        groups = []
        for group in depends.split(','):
            choices = [c.strip().split(' ')[0].split(':')[0] for c in group.split('|')]
            choices = [c for c in choices if c]
            if choices:
                groups.append(choices)
        packages[name] = (essential == 'yes', groups)
        for virtual in provided.split(','):
            virtual = virtual.strip().split(' ')[0]
            if virtual:
                provides.setdefault(virtual, set()).add(name)
    return packages, provides


def closure(roots, packages, provides):
    """Each installed package the roots pull in, with the listed package that pulls it in."""
    by = {}
    todo = [(root, root) for root in roots if root in packages]
    while todo:
        name, root = todo.pop()
        if name in by:
            continue
        by[name] = root
        for group in packages[name][1]:
            for choice in group:
                for real in [choice] + sorted(provides.get(choice, ())):
                    if real in packages and real not in by:
                        todo.append((real, root))
    return by


def owners(path):
    """The packages that installed the file, trying its real path and the merged /usr forms."""
    candidates = [path, os.path.realpath(path)]
    for p in list(candidates):
        if p.startswith('/usr/'):
            candidates.append(p[4:])
        else:
            candidates.append('/usr' + p)
    for candidate in candidates:
        result = subprocess.run(['dpkg-query', '-S', candidate], capture_output=True, text=True)
        if result.returncode != 0:
            continue
        found = set()
        for line in result.stdout.splitlines():
            names, _, owned = line.rpartition(': ')
            if owned.strip() != candidate or 'diversion' in names:
                continue
            found.update(n.strip().split(':')[0] for n in names.split(','))
        if found:
            return found
    return set()


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    setup, files = argv[1], argv[2:]
    listed = listed_packages(setup)
    packages, provides = installed_packages()
    pulled = closure(listed, packages, provides)
    failures = 0
    for path in files:
        if path.startswith('missing:'):
            print(f'MISSING  {path[8:]}: the build looked for it and found none')
            failures += 1
            continue
        found = owners(path)
        if not found:
            print(f'MISSING  {path}: no installed package owns it')
            failures += 1
            continue
        reasons = []
        for name in sorted(found):
            if name in listed:
                reasons.append(f'{name}, listed')
            elif name in pulled:
                reasons.append(f'{name}, pulled in by {pulled[name]}')
            elif name in packages and packages[name][0]:
                reasons.append(f'{name}, essential')
        if reasons:
            print(f'ok       {path} ({reasons[0]})')
        else:
            print(f'MISSING  {path}: installed by {", ".join(sorted(found))}, '
                  f'which no package of {os.path.basename(setup)} brings')
            failures += 1
    print(f'{len(files) - failures} of {len(files)} system files come from the set-up\'s packages')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
