#!/usr/bin/env python3
"""Checks that each library of the build links on its own, within its layer.

A library may link only libraries of its own layer and those below it (the
layers of tools/opadinclude.py), and every symbol its objects leave
undefined must be defined by the library itself or by a library it links,
directly or through them. A symbol that no library of the project defines
(the C and C++ libraries, X11, cairo, zlib, the sanitizers' runtime) is
left to the linker.

The build writes the libraries into a list (tests/klient/lag), one per
line, its fields apart by tabs: name, folder below the source tree, the
archive (empty for a library without sources) and the libraries it links,
comma-separated.

Usage: lenkelag.py LIST [--nm NM]
Prints each fault as "<library>: ..." and a closing "faults <n>"; the exit
status is 1 when there is any.
"""

import argparse
import collections
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from opadinclude import LAG, over  # noqa: E402


def symboler(nm, arkiv):
    """(defined, undefined) global symbols of an archive's objects."""
    ud = subprocess.run([nm, '-P', '-g', arkiv], check=True, capture_output=True, text=True).stdout
    defineret, udefineret = set(), set()
    for linje in ud.splitlines():
        felter = linje.split()
        if len(felter) < 2 or linje.endswith(':'):
            continue
        navn, art = felter[0], felter[1]
        if art == 'U':
            udefineret.add(navn)
        elif art not in ('w', 'v'):
            defineret.add(navn)
    return defineret, udefineret - defineret


def laeselig(navne):
    """The symbols demangled, where c++filt is at hand."""
    try:
        return subprocess.run(['c++filt'], input='\n'.join(navne), check=True, capture_output=True,
                              text=True).stdout.split('\n')[:len(navne)]
    except OSError:
        return navne


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument('liste')
    p.add_argument('--nm', default='nm')
    a = p.parse_args()
    biblioteker = {}
    with open(a.liste, encoding='utf-8') as f:
        for linje in f:
            felter = linje.rstrip('\n').split('\t')
            if len(felter) != 4:
                continue
            navn, mappe, arkiv, lenker = felter
            biblioteker[navn] = (mappe, arkiv, [x for x in lenker.split(',') if x])
    fejl = []
    for navn, (mappe, _, lenker) in sorted(biblioteker.items()):
        if mappe not in LAG:
            fejl.append(f'{navn}: its folder {mappe} is not placed in a layer')
            continue
        for til in lenker:
            if til in biblioteker and biblioteker[til][0] in LAG and over(mappe, biblioteker[til][0]):
                fejl.append(f'{navn}: links {til} ({biblioteker[til][0]}), a library above it')

    def naaet(navn):
        set_, stak = set(), [navn]
        while stak:
            b = stak.pop()
            if b in set_ or b not in biblioteker:
                continue
            set_.add(b)
            stak.extend(biblioteker[b][2])
        return set_

    defineret, udefineret = {}, {}
    hvor = collections.defaultdict(set)
    for navn, (_, arkiv, _) in biblioteker.items():
        if not arkiv:
            defineret[navn], udefineret[navn] = set(), set()
            continue
        defineret[navn], udefineret[navn] = symboler(a.nm, arkiv)
        for s in defineret[navn]:
            hvor[s].add(navn)
    for navn in sorted(biblioteker):
        egne = naaet(navn)
        mangler = collections.defaultdict(list)
        for s in sorted(udefineret[navn]):
            if hvor[s] and not hvor[s] & egne:
                mangler[', '.join(sorted(hvor[s]))].append(s)
        for andre, navne in sorted(mangler.items()):
            vist = ', '.join(laeselig(navne[:5])) + (f' and {len(navne) - 5} more' if len(navne) > 5 else '')
            fejl.append(f'{navn}: needs {vist} of {andre}, which it does not link')
    for f in fejl:
        print(f)
    print(f'faults {len(fejl)}')
    return 1 if fejl else 0


if __name__ == '__main__':
    sys.exit(main())
