#!/usr/bin/env python3
"""Checks that no include line points up a layer.

The layers, bottom to top, as the architecture notes give them:
  0  platform/                      (the platform layer; its public headers
                                     in platform/include)
  1  klient/grund, klient/faelles   (the base libraries)
  2  klient/data                    (the store)
then two branches above the store, neither of which may include the other:
the main program
  3  klient/perioder                (the period chains)
  4  klient/tal                     (the figures)
  4½ resources/orvane               (the main program's resources)
  5  klient/ui
  6  the subsystems 4 to 9 and the shell's services (klient/shell)
  7  klient/program                 (start-up and wiring)
and the companions
  3  resources/tavomenu, resources/zintel
  4  companions/menu
  5  companions/starter, companions/versioncheck
  6  the companions' programs (companions/*/program)
A line in a file of one layer that names a header of a higher layer, or of
the other branch, is upward; files of one layer may include each other. A
line outside the platform that names a header of the platform's own
folders (anything of platform/ outside platform/include) is upward as well:
the platform is reached through its public headers only.

An include with a "/" names a file: it is looked for beside the including
file, then in platform/include, as the compiler would. Any other is found
by its file name beside the including file, then among the headers of the
scanned folders (the include path of every library is its own folder).
An include that names no file of the tree (a system header, a generated
one) is not checked. A folder that the table below does not place fails
the check too: its lines would go unchecked.

Usage: opadinclude.py [--rev REV] [--list]
  --rev REV  check a git revision instead of the working tree
  --list     print every upward line, not only the count per folder pair
Prints each upward line as "<file>:<line>: <text>" when the check fails or
with --list, then "<from> -> <to> <count>" per folder pair and a closing
"total <n>"; the exit status is 1 when the total is not 0.
"""

import argparse
import collections
import os
import re
import subprocess
import sys

# Folder -> (branch, level). Branch None lies below both branches.
LAG = {
    'platform/include': (None, 0),
    'platform/include/tavo': (None, 0),
    'platform/include/win': (None, 0),
    'platform/kernel': (None, 0),
    'platform/user': (None, 0),
    'platform/gdi': (None, 0),
    'platform/controls': (None, 0),
    'platform/net': (None, 0),
    'platform/shell': (None, 0),
    'klient/grund': (None, 1),
    'klient/faelles': (None, 1),
    'klient/data': (None, 2),
    'klient/perioder': ('klient', 3),
    'klient/tal': ('klient', 4),
    'resources/orvane': ('klient', 4.5),
    'klient/ui': ('klient', 5),
    'klient/shell': ('klient', 6),
    'klient/schedule': ('klient', 6),
    'klient/exchange': ('klient', 6),
    'klient/masterdata': ('klient', 6),
    'klient/stafftime': ('klient', 6),
    'klient/planning': ('klient', 6),
    'klient/students': ('klient', 6),
    'klient/program': ('klient', 7),
    'resources/tavomenu': ('companions', 3),
    'resources/zintel': ('companions', 3),
    'companions/menu': ('companions', 4),
    'companions/starter': ('companions', 5),
    'companions/versioncheck': ('companions', 5),
    'companions/menu/program': ('companions', 6),
    'companions/starter/program': ('companions', 6),
    'companions/versioncheck/program': ('companions', 6),
}

TOPPE = ('platform', 'klient', 'resources', 'companions')

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def over(fra, til):
    """True when folder til lies above folder fra, or in the other branch."""
    (fg, fn), (tg, tn) = LAG[fra], LAG[til]
    return tn > fn or (tg is not None and tg != fg)


def opad(fra, til):
    """True when a file of folder fra may not include a header of folder til."""
    if til.startswith('platform/') and not til.startswith('platform/include'):
        return not fra.startswith('platform/')
    return fra != til and over(fra, til)


def filer(rev, rod, top):
    """(path, text) of every .h and .cpp under top."""
    if rev:
        navne = subprocess.run(['git', 'ls-tree', '-r', '--name-only', rev, top], cwd=rod, check=True,
                               capture_output=True, text=True).stdout.split()
        for n in navne:
            if n.endswith(('.h', '.cpp')):
                tekst = subprocess.run(['git', 'show', f'{rev}:{n}'], cwd=rod, check=True,
                                       capture_output=True).stdout.decode('utf-8', 'replace')
                yield n, tekst
        return
    for mappe, _, navne in os.walk(os.path.join(rod, top)):
        for n in navne:
            if n.endswith(('.h', '.cpp')):
                sti = os.path.join(mappe, n)
                with open(sti, encoding='utf-8', errors='replace') as f:
                    yield os.path.relpath(sti, rod), f.read()


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument('--rev')
    p.add_argument('--list', action='store_true')
    a = p.parse_args()
    # The tree this script lies in; the test command runs it without git.
    rod = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    alle = [f for top in TOPPE for f in filer(a.rev, rod, top)]
    stier = {sti for sti, _ in alle}
    hjem = {}
    for sti in sorted(stier):
        if sti.endswith('.h'):
            hjem.setdefault(os.path.basename(sti), sti)

    def find(fra_sti, navn):
        """The file of the tree an include line names, or None."""
        beside = os.path.normpath(os.path.join(os.path.dirname(fra_sti), navn))
        if beside in stier:
            return beside
        if '/' in navn:
            offentlig = os.path.normpath(os.path.join('platform/include', navn))
            return offentlig if offentlig in stier else None
        return hjem.get(navn)

    par = collections.Counter()
    linjer = []
    uplacerede = sorted({os.path.dirname(sti) for sti, _ in alle} - LAG.keys())
    for mappe in uplacerede:
        print(f'{mappe}: not placed in a layer')
    for sti, tekst in alle:
        fra = os.path.dirname(sti)
        if fra in uplacerede:
            continue
        for nr, linje in enumerate(tekst.split('\n'), 1):
            m = INCLUDE.match(linje)
            if not m:
                continue
            fil = find(sti, m.group(1))
            if fil is None:
                continue
            til = os.path.dirname(fil)
            if til in LAG and opad(fra, til):
                par[(fra, til)] += 1
                linjer.append(f'{sti}:{nr}: {linje.strip()}')
    if a.list or par:
        print('\n'.join(linjer))
    for (fra, til), n in sorted(par.items()):
        print(f'{fra} -> {til} {n}')
    print(f'total {sum(par.values())}')
    return 1 if par or uplacerede else 0


if __name__ == '__main__':
    sys.exit(main())
