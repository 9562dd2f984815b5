#!/usr/bin/env python3
"""Checks that no include line of the main program points up a layer.

The layers, bottom to top, as the architecture notes give them:
  1  klient/grund, klient/faelles   (the base libraries)
  2  klient/data                    (the store)
  3  klient/perioder                (the period chains)
  4  klient/tal                     (the figures)
  5  klient/ui
  6  the subsystems 4 to 9 and the shell's services (klient/shell)
  7  klient/program                 (start-up and wiring)
A line in a module of one layer that names a header of a higher layer is
upward; modules of one layer may include each other. A line that names a
header of the platform's own folders (anything of platform/ outside
platform/include) is upward as well: the platform is reached through its
public headers only. A header is found by its file name among the headers
of klient/ (the include path of every library is its own folder), then
among those of the platform's folders. A folder of klient/ that the table
below does not place fails the check too: its lines would go unchecked.

Usage: opadinclude.py [--rev REV] [--list]
  --rev REV  check a git revision instead of the working tree
  --list     print every upward line, not only the count per folder pair
Prints "<from> -> <to> <count>" per folder pair and a closing "total <n>";
the exit status is 1 when the total is not 0.
"""

import argparse
import collections
import os
import re
import subprocess
import sys

LAG = {
    'klient/grund': 1,
    'klient/faelles': 1,
    'klient/data': 2,
    'klient/perioder': 3,
    'klient/tal': 4,
    'klient/ui': 5,
    'klient/shell': 6,
    'klient/schedule': 6,
    'klient/exchange': 6,
    'klient/masterdata': 6,
    'klient/stafftime': 6,
    'klient/planning': 6,
    'klient/students': 6,
    'klient/program': 7,
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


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
    alle = list(filer(a.rev, rod, 'klient'))
    hjem = {}
    for sti, _ in alle:
        if sti.endswith('.h'):
            hjem.setdefault(os.path.basename(sti), os.path.dirname(sti))
    platform = {}
    for sti, _ in filer(a.rev, rod, 'platform'):
        if sti.endswith('.h') and not sti.startswith('platform/include/'):
            platform.setdefault(os.path.basename(sti), os.path.dirname(sti))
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
            navn = m.group(1)
            til = hjem.get(os.path.basename(navn))
            if til is None and '/' not in navn:
                til = platform.get(navn)
            if til is not None and til.startswith('platform/') or til in LAG and LAG[til] > LAG[fra]:
                par[(fra, til)] += 1
                linjer.append(f'{sti}:{nr}: {linje.strip()}')
    if a.list:
        print('\n'.join(linjer))
    for (fra, til), n in sorted(par.items()):
        print(f'{fra} -> {til} {n}')
    print(f'total {sum(par.values())}')
    return 1 if par or uplacerede else 0


if __name__ == '__main__':
    sys.exit(main())
