#!/usr/bin/env python3
"""Mutation runner: small plausible faults put into a module one at a time,
each built and tested, to find the behaviours that no test holds.

The developer's tree is never touched: each worker copies the project into
a scratch folder of its own (<build root>/w<N>/src) and builds there
(<build root>/w<N>/build: RelWithDebInfo without sanitizers, but with the
standard library's checked indexes). The tests of a module are those of the
test programs that call it: the build's own graph (ninja) names the
programs that link the library holding it, and the symbols of their own
objects tell which call a function the module defines. A module no test
program calls (reached only through other modules), or a run with
--linked, takes every program whose link pulls its object in; a program
whose tests are all gui ones is not built. The mirrored test folder is used
only for a file the graph does not know.

Each mutant runs only the tests that execute its line: a coverage map,
made once per build of the unmutated tree from worker 0's build (the module
compiled for coverage, the programs linked again beside the build with a
listener that writes each GoogleTest test's counters apart, gcov), kept in
<build root>/kort and made again when the module, a test program or the
tests' commands change. The tests that killed
mutants on nearby lines run first, the others only when those pass. A
mutant on a line that no test executes survives without a run. The
survivors that tests reached (those kept as equivalent aside) are then
run once with the whole suites of the programs, so that a mutant only a later test catches (a stored value, a
static's state) is not counted a survivor by mistake; a group of them at a
time, the group split when it fails, so that every kill is one mutant's.
A mutant's time-out is three times its tests' own time (from the map).

The mutants are compiled into one copy of the module, each behind a switch
read at run time (mutant schemata): the module is compiled and the
programs linked once, in worker 0's copy, and every worker runs tests
there. The few the compiler refuses in that form are built one at a time,
the old way: written into the worker's copy, the programs their tests need
rebuilt, and the file put back. A file in a scratch copy is put back on
every way out (errors, Ctrl+C, SIGTERM, SIGHUP), and a run after a hard
kill mends the copy when it syncs it.

Mutants, in code only (comments, string and character literals and
preprocessor lines are skipped):
  boundary   < and <=, > and >=, == and != swapped (a lone < or > only with
             blanks on both sides, so template brackets are left alone)
  return     a refusal or error returned as success and the reverse:
             false/true, FALSE/TRUE, 0 and -1 (or 1 where the function
             never returns -1), ERROR_... and ERROR_SUCCESS
  neighbour  in the value of an assignment, a name ending in 1 read as its
             2 and the reverse (m1_, Timer2 ...), an index [n] read as
             [n-1] or [n+1]; only where the neighbour occurs in the file
  call       a flush, commit, close, save or check whose result is tested
             replaced by its success (true, or 0 where it is compared)
  statement  a whole one-line expression statement (a call, an assignment,
             a one-line if) dropped; never a declaration or a jump
  condition  one operand of a test's or a returned truth's && made true,
             of its || false
  constant   a returned expression made the value-initialised constant {}
  sign       + and - swapped in a sum or difference (and += with -=)
  field      a record's field read as the one declared beside it with the
             same type, by the layouts the project's headers declare
  ignored    any call whose result is tested kept, but its result taken as
             success: (call, true), or (call, 0) where it is compared

Usage: tools/mutate.py [options] FILE[:FROM-TO[,FROM-TO...]] ...

  --full             run every mutant with the whole suites of the module's
                     programs (not gui), not only the tests of its line
  --jobs N           parallel workers, each with its own copy and build
                     folder (default 1)
  --list             print the mutants and stop
  --build-root DIR   the scratch folders (default <project>/build/mutate)
  --project DIR      the project whose files are mutated (default the one
                     this script lies in)
  --results DIR      where <module>.txt is written and <module>.ekvivalente
                     read (default <project>/tests/mutation)
  --no-write         write no result file
  --build-jobs N     build jobs of each worker (default 4 / workers)
  --test-jobs N      ctest jobs of each worker (default 2)
  --timeout S        seconds a test run may take (default three times the
                     tests' own time, plus 10; the whole suites' plus 30)
  --schemata, --no-schemata
                     one build for all mutants, or one per mutant (default:
                     one for all with the project's own commands, one per
                     mutant with given ones; those are run with TAVO_MUTANT
                     naming the mutant that is on)
  --configure-cmd, --build-cmd, --test-cmd CMD
                     the commands for another project; in them {src},
                     {build}, {target}, {testdir} and {jobs} are replaced
  --calls REGEX      the names of calls that the call mutants drop
  --kinds K,K...     the kinds of mutant to make (default all)
  --linked           test with every program whose link takes the module
                     in, not only those that call it
  --again            run again only the survivors of the module's result
                     file (those not kept as equivalent) and the mutants it
                     has no result for, keeping its killed and not compiled
                     ones; refused unless the module's text is the one the
                     file was made from

The result file of a module starts with `mutants <n> killed <k> equivalent
<e>`, n counting the mutants that compiled; then the date, a hash of the
module's text, the choice of tests, and each equivalent mutant with its
reason, each survivor (and whether any test executes its line), the mutants
that did not compile, and each killed mutant with what killed it: the tests
of its line, of its function (a line the compiler counts nothing on), or
the whole suites. A run on lines (FILE:FROM-TO) puts its outcomes into the
file: they replace those of the same mutants (the same texts, kind and
occurrence, wherever the line now stands), the others are kept, the figures
are counted again, and a line `lines <ranges> run <date>: ...` is added. A
file that line runs made alone says that it covers only their lines; a
mutant of a whole file's text that no run has tried (a line changed outside
the lines run) is listed under `not run`, and `--again` runs it. The
reasons are kept by hand in <module>.ekvivalente, in blocks of

  line: <the line as it stands>
  mutant: <the line as the mutant has it>
  occurrence: <n>   (only where the same two lines occur more than once:
                     the n-th of them in the file)
  reason: <why no input can tell them apart; may go on over indented lines>

keyed by the text, not the line number, so that they survive line moves.
Exit status: 0 when every non-equivalent mutant was killed, 1 when some
survived, 2 on errors, 130 when interrupted.
"""

import argparse
import datetime
import fcntl
import hashlib
import os
import queue
import re
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
from dataclasses import dataclass, field
from pathlib import Path

STANDARD_KALD = (r"(?i)flush|fsync|sync|commit|fuldfoer|besluttet|close|luk|check|tjek|kontrol"
                 r"|gem|save|allowed|tilladt")


# ---- Code and its masks ------------------------------------------------------

def Maskeret(tekst, spaend=None):
    """The text with comments, string and character literals and
    preprocessor lines blanked out (newlines kept), so offsets match. With
    `spaend` (a list) each blanked span is added to it as (start, end,
    "comment", "literal" or "preprocessor")."""
    ud = list(tekst)
    n = len(tekst)
    i = 0
    linjestart = True

    def blank(fra, til, art):
        if spaend is not None:
            spaend.append((fra, til, art))
        for k in range(fra, til):
            if ud[k] != "\n":
                ud[k] = " "

    while i < n:
        c = tekst[i]
        if c == "\n":
            linjestart = True
            i += 1
            continue
        if linjestart and c in " \t":
            i += 1
            continue
        if linjestart and c == "#":
            j = i
            while j < n:
                if tekst[j] == "\n" and tekst[j - 1] != "\\":
                    break
                j += 1
            blank(i, j, "preprocessor")
            i = j
            continue
        linjestart = False
        if tekst.startswith("//", i):
            j = tekst.find("\n", i)
            j = n if j < 0 else j
            blank(i, j, "comment")
            i = j
        elif tekst.startswith("/*", i):
            j = tekst.find("*/", i + 2)
            j = n if j < 0 else j + 2
            blank(i, j, "comment")
            i = j
        elif c == '"' and re.search(r"(?<![\w])(u8|u|U|L)?R$", tekst[max(0, i - 3):i]):
            m = re.match(r'"([^()\\\s]{0,16})\(', tekst[i:])
            if not m:
                i += 1
                continue
            slut = ")" + m.group(1) + '"'
            j = tekst.find(slut, i + m.end())
            j = n if j < 0 else j + len(slut)
            blank(i, j, "literal")
            i = j
        elif c == '"' or (c == "'" and not (i > 0 and tekst[i - 1].isalnum() and i + 1 < n and tekst[i + 1].isalnum()
                                            and re.match(r"[0-9]", NummerStart(tekst, i)))):
            j = i + 1
            while j < n and tekst[j] != c and tekst[j] != "\n":
                j += 2 if tekst[j] == "\\" else 1
            j = min(j + 1, n)
            blank(i, j, "literal")
            i = j
        else:
            i += 1
    return "".join(ud)


def NummerStart(tekst, i):
    """The token before position i, to tell a digit separator (1'000) from
    a character literal."""
    j = i
    while j > 0 and (tekst[j - 1].isalnum() or tekst[j - 1] in "'."):
        j -= 1
    return tekst[j:i]


def ParSlut(kode, aaben):
    """The offset just past the bracket that closes the one at `aaben`."""
    par = {"(": ")", "[": "]", "{": "}"}
    stak = []
    for i in range(aaben, len(kode)):
        c = kode[i]
        if c in par:
            stak.append(par[c])
        elif c in ")]}":
            if not stak or stak.pop() != c:
                return -1
            if not stak:
                return i + 1
    return -1


def ParStart(kode, luk):
    """The offset of the bracket that opens the one closed at `luk`."""
    par = {")": "(", "]": "[", "}": "{"}
    stak = []
    for i in range(luk, -1, -1):
        c = kode[i]
        if c in par:
            stak.append(par[c])
        elif c in "([{":
            if not stak or stak.pop() != c:
                return -1
            if not stak:
                return i
    return -1


def Funktioner(kode):
    """The bodies of functions and lambdas as (start, end) offsets, by the
    header before each brace: ')' closing a parameter list, not a
    condition."""
    kroppe = []
    stak = []
    for i, c in enumerate(kode):
        if c == "{":
            j = i - 1
            while j >= 0 and kode[j].isspace():
                j -= 1
            fra = max(0, j - 300)
            # Qualifiers after the parameter list, and a trailing return type.
            hoved = re.sub(r"(\s*(const|noexcept|override|final|mutable)\b|\s*->\s*[\w:<>*&\s,]+)*$", "",
                           kode[fra:j + 1])
            funktion = False
            if hoved.endswith(")"):
                start = ParStart(kode, fra + len(hoved) - 1)
                if start > 0:
                    foer = kode[:start].rstrip()
                    m = re.search(r"(\w+|\])$", foer)
                    if m and m.group(1) not in ("if", "for", "while", "switch", "catch", "return", "sizeof",
                                                 "alignof", "decltype"):
                        funktion = True
            stak.append((i, funktion))
        elif c == "}" and stak:
            start, funktion = stak.pop()
            if funktion:
                kroppe.append((start, i + 1))
    return kroppe


C_FILKALD = {"fopen", "fread", "fwrite", "fputs", "fputc", "fgets", "fprintf", "fseek", "ftell", "open", "read",
             "write", "pread", "pwrite", "lseek", "ftruncate", "mkdir", "unlink", "link", "symlink", "stat",
             "lstat", "fstat", "chmod", "fchmod", "utime", "gzopen", "gzread", "gzwrite", "gzclose", "send", "recv",
             "connect"}

IKKE_KALD = ("if", "while", "for", "switch", "return", "sizeof", "catch", "alignof", "decltype", "static_assert")


def VaerdiSlut(kode, start):
    """The end of the value that starts at `start`: the first ';' or ','
    outside brackets, or the bracket that closes around it."""
    dybde = 0
    slut = start
    while slut < len(kode):
        c = kode[slut]
        if c in "([{":
            dybde += 1
        elif c in ")]}":
            if dybde == 0:
                break
            dybde -= 1
        elif c in ";," and dybde == 0:
            break
        slut += 1
    return slut


def Linjenr(tekst, offset):
    return tekst.count("\n", 0, offset) + 1


@dataclass
class Mutant:
    fil: str          # relative to the project
    start: int
    slut: int
    ny: str
    art: str
    linje: int = 0
    original: str = ""   # the line(s) as they stand, stripped
    mutant: str = ""     # the same as the mutant has them
    nr: int = 0
    gang: int = 1        # which of the file's mutants with these two texts

    def Aendring(self, tekst):
        return f"`{tekst[self.start:self.slut]}` -> `{self.ny}`"


def KaldStart(kode, start):
    """Where a call that starts with its name at `start` really starts: its
    receiver (a.b.c(, p->q(, f()->g() and its scope (::close(, std::f()."""
    while True:
        foer = kode[:start].rstrip()
        mm = re.search(r"(\.|->)$", foer)
        if not mm:
            break
        forrige = foer[:mm.start()].rstrip()
        if forrige.endswith(")") or forrige.endswith("]"):
            p = ParStart(kode, len(forrige) - 1)
            if p < 0:
                break
            w = re.search(r"\w+$", kode[:p].rstrip())
            start = w.start() if w else p
        else:
            w = re.search(r"\w+$", forrige)
            if not w:
                break
            start = w.start()
    kval = re.search(r"(?:\b\w+\s*)?::\s*$", kode[:start])
    while kval:
        start = kval.start()
        kval = re.search(r"(?:\b\w+\s*)?::\s*$", kode[:start])
    return start


def DelBetingelse(kode, tekst, fra, til):
    """The operands of a condition's top level joined by && or ||, as
    (start, end, the operator that binds it), blanks trimmed; [] when the
    top level mixes the two."""
    dele, dybde, a, ops = [], 0, fra, []
    i = fra
    while i < til:
        c = kode[i]
        if c in "([{":
            dybde += 1
        elif c in ")]}":
            dybde -= 1
        elif dybde == 0 and kode.startswith(("&&", "||"), i):
            dele.append((a, i))
            ops.append(kode[i:i + 2])
            a = i + 2
            i += 2
            continue
        elif dybde == 0 and c in "?;":
            return []
        i += 1
    dele.append((a, til))
    if len(set(ops)) != 1:
        return []
    ud = []
    # Trimmed by the text itself: a literal at an operand's end is blank in
    # the mask.
    for a, b in dele:
        while a < b and tekst[a].isspace():
            a += 1
        while b > a and tekst[b - 1].isspace():
            b -= 1
        if a < b:
            ud.append((a, b, ops[0]))
    return ud


def Felter(billede):
    """{field: its neighbours} of the records the project's headers
    declare: the field declared just before and just after it, of the same
    type. A name declared in several records keeps only the neighbours
    that every one of them has, so the mutant compiles wherever it is
    read."""
    naboer = {}
    for navn, (data, _, link) in billede.items():
        if link or not navn.endswith(".h"):
            continue
        kode = Maskeret(data.decode("utf-8", "surrogateescape"))
        for m in re.finditer(r"\b(struct|class)\s+\w+[^;{(]*\{", kode):
            slut = ParSlut(kode, m.end() - 1)
            if slut < 0:
                continue
            krop, dybde, top = kode[m.end():slut - 1], 0, []
            for c in krop:
                if c == "{":
                    dybde += 1
                elif c == "}":
                    dybde -= 1
                elif dybde == 0:
                    top.append(c)
            medlemmer = []
            for erkl in "".join(top).split(";"):
                e = re.fullmatch(r"\s*((?:const\s+|unsigned\s+|signed\s+)*[\w:]+(?:\s*<[^;]*>)?[\s*&]+)"
                                 r"([A-Za-z_]\w*)\s*(\[[^\]]*\])?(?:\s*=[^,]*)?\s*", erkl)
                if e and not re.search(r"\b(return|typedef|using|friend|static|public|private|protected)\b",
                                       e.group(1)):
                    medlemmer.append((" ".join(e.group(1).split()), e.group(2), bool(e.group(3))))
                else:
                    medlemmer.append(None)
            for i, mm in enumerate(medlemmer):
                if mm is None:
                    continue
                egne = set()
                for j in (i - 1, i + 1):
                    if 0 <= j < len(medlemmer) and medlemmer[j] and medlemmer[j][0] == mm[0] \
                            and medlemmer[j][2] == mm[2]:
                        egne.add(medlemmer[j][1])
                naboer[mm[1]] = egne if mm[1] not in naboer else naboer[mm[1]] & egne
    return {k: v for k, v in naboer.items() if v}


ARTER = ("boundary", "return", "neighbour", "call", "statement", "condition", "constant", "sign", "field",
         "ignored")


def LavMutanter(fil, tekst, kaldRegex, linjer=None, felter=None, arter=ARTER):
    kode = Maskeret(tekst)
    fundet = []

    def tilfoej(start, slut, ny, art):
        fundet.append(Mutant(fil, start, slut, ny, art))

    # Comparison boundaries.
    bytt = {"<": "<=", "<=": "<", ">": ">=", ">=": ">", "==": "!=", "!=": "=="}
    for m in re.finditer(r"(?<![<>=!+\-*/%&|^])(<=|>=|==|!=|<|>)(?![<>=])", kode):
        op = m.group(1)
        if re.search(r"\boperator\s*$", kode[:m.start()]):
            continue
        if op in ("<", ">"):
            foer = kode[m.start() - 1] if m.start() > 0 else ""
            efter = kode[m.end()] if m.end() < len(kode) else ""
            if not (foer.isspace() and efter.isspace()):
                continue
        tilfoej(m.start(1), m.end(1), bytt[op], "boundary")

    # Returned refusals and successes.
    kroppe = Funktioner(kode)

    def krop(offset):
        inde = [k for k in kroppe if k[0] < offset < k[1]]
        return max(inde, key=lambda k: k[0]) if inde else (0, len(kode))

    for m in re.finditer(r"\breturn\s+(false|true|FALSE|TRUE|-\s*1|0|1|NO_ERROR|ERROR_\w+)\s*;", kode):
        v = re.sub(r"\s", "", m.group(1))
        if v == "0":
            k = krop(m.start())
            ny = "-1" if re.search(r"\breturn\s+-\s*1\s*;", kode[k[0]:k[1]]) else "1"
        else:
            ny = {"false": "true", "true": "false", "FALSE": "TRUE", "TRUE": "FALSE", "-1": "0", "1": "0",
                  "NO_ERROR": "ERROR_GEN_FAILURE", "ERROR_SUCCESS": "ERROR_GEN_FAILURE"}.get(v, "ERROR_SUCCESS")
        tilfoej(m.start(1), m.end(1), ny, "return")

    # Values read from the neighbouring field or index: in the value of an
    # assignment or initialiser, a returned value or a call's arguments, but
    # never the target of an assignment.
    ord_ = set(re.findall(r"\b\w+\b", kode))
    vaerdier = []
    for m in re.finditer(r"(?<![<>=!])(?:[+\-*/%&|^]|<<|>>)?=(?!=)", kode):
        vaerdier.append((m.end(), VaerdiSlut(kode, m.end())))
    for m in re.finditer(r"\breturn\b", kode):
        vaerdier.append((m.end(), VaerdiSlut(kode, m.end())))
    for m in re.finditer(r"\b(\w+)\s*\(", kode):
        if m.group(1) not in IKKE_KALD:
            slut = ParSlut(kode, m.end() - 1)
            if slut > 0:
                vaerdier.append((m.end(), slut - 1))
    vaerdier.sort()

    def ivaerdi(offset):
        return any(a <= offset < b for a, b in vaerdier)

    def maal(slut):
        """Whether what ends at `slut` (with its member and index chain) is
        assigned to."""
        k = re.match(r"(\s*(\.|->)\s*\w+|\s*\[[^\]\[]*\])*\s*(?:[+\-*/%&|^]|<<|>>)?=(?!=)", kode[slut:])
        return k is not None

    for n in re.finditer(r"\b([A-Za-z_](?:\w*[A-Za-z_])?)([12])(_?)\b", kode):
        nabo = n.group(1) + ("2" if n.group(2) == "1" else "1") + n.group(3)
        if nabo in ord_ and ivaerdi(n.start()) and not maal(n.end()):
            tilfoej(n.start(), n.end(), nabo, "neighbour")
    for n in re.finditer(r"\b(\w+)\s*\[\s*(\d+)\s*\]", kode):
        if not ivaerdi(n.start()) or maal(n.end()):
            continue
        tal = int(n.group(2))
        for nabotal in (tal - 1, tal + 1):
            if nabotal >= 0 and re.search(r"\b%s\s*\[\s*%d\s*\]" % (re.escape(n.group(1)), nabotal), kode):
                tilfoej(n.start(2), n.end(2), str(nabotal), "neighbour")

    # Calls whose result is tested, dropped for their success.
    kald = re.compile(kaldRegex)
    for m in re.finditer(r"\b(\w+)\s*\(", kode):
        navn = m.group(1)
        if not kald.search(navn) or navn in IKKE_KALD:
            continue
        start = KaldStart(kode, m.start())
        slut = ParSlut(kode, m.end() - 1)
        if slut < 0:
            continue
        foer = kode[:start].rstrip()
        efter = kode[slut:].lstrip()
        sammenlignet = re.match(r"(==|!=|<=|>=|<(?!<)|>(?!>))", efter)
        testet = (re.search(r"(!|&&|\|\||\?|(?<![=!<>])=|==|!=|\breturn)$", foer)
                  or re.match(r"(&&|\|\||\?)", efter) or sammenlignet)
        if not testet:
            testet = re.search(r"\b(if|while)\s*\($", foer)
        if testet:
            tilfoej(start, slut, "0" if sammenlignet else "true", "call")
    # A call that reports how it went (the project's and the platform's own
    # calls, named with a capital, and the C library's file calls), kept,
    # its tested result not looked at: the error it reports goes unnoticed.
    for m in re.finditer(r"\b(\w+)\s*\(", kode):
        navn = m.group(1)
        if navn in IKKE_KALD or re.search(r"\b(if|while|switch|for|return|sizeof)\s*$", kode[:m.start()]):
            continue
        if not (navn[0].isupper() or kald.search(navn) or navn in C_FILKALD) or navn.isupper():
            continue
        if not any(a < m.start() < b for a, b in kroppe):
            continue
        start = KaldStart(kode, m.start())
        slut = ParSlut(kode, m.end() - 1)
        if slut < 0 or re.match(r"\s*(\.|->|\[|\()", kode[slut:]):
            continue
        foer = kode[:start].rstrip()
        efter = kode[slut:].lstrip()
        sammenlignet = re.match(r"(==|!=|<=|>=|<(?!<)|>(?!>))", efter)
        if (re.search(r"(!|&&|\|\||\?)$", foer) or re.search(r"\b(if|while)\s*\($", foer)
                or re.match(r"(&&|\|\||\?)", efter) or sammenlignet):
            tilfoej(start, slut, f"({tekst[start:slut]}, {'0' if sammenlignet else 'true'})", "ignored")

    # Statements dropped: a whole expression statement of one line (a call,
    # an assignment, a step), never a declaration or a jump.
    for m in re.finditer(r"(?m)^([ \t]*)([A-Za-z_*(][^;\n{}]*);[ \t]*$", kode):
        udtryk = m.group(2)
        start = m.start(2)
        if not any(a < start < b for a, b in kroppe):
            continue
        if re.match(r"(return|break|continue|goto|case|default|throw|delete|using|typedef|static_assert|else|do"
                    r"|for|while|switch)\b",
                    udtryk):
            continue
        # A template's arguments may hold brackets ("unique_ptr<char[]> b(...)"):
        # the declaration is told by what stands outside them.
        uden = udtryk
        while (kortere := re.sub(r"<[^<>;]*>", "", uden)) != uden:
            uden = kortere
        hoved = re.split(r"\+\+|--|[-+*/%&|^]?=|\(|\[|->|\.", uden, 1)[0].strip()
        if re.search(r"[\w>]\s+[*&]*\w", hoved) or re.match(r"[*&]*\w+\s*[*&]+\s*\w", hoved):
            continue  # a declaration: "int x = ...", "auto &r = ...", "T *p"
        forrige = kode[:m.start()].rstrip()
        if forrige and not (forrige[-1] in ";{}:)" or forrige.endswith("else")):
            continue  # the tail of a statement that started above
        if forrige.endswith(")"):
            p = ParStart(kode, len(forrige) - 1)
            if p < 0 or not re.search(r"\b(if|while|for)\s*$", kode[:p]):
                continue
        tilfoej(start, m.end(2) + 1, ";", "statement")

    # A part of a condition dropped: one operand of && made true, of || false,
    # in a test or a returned truth.
    betingelser = []
    for m in re.finditer(r"\b(if|while)\s*\(", kode):
        slut = ParSlut(kode, m.end() - 1)
        if slut > 0:
            betingelser.append((m.end(), slut - 1))
    for m in re.finditer(r"\breturn\b", kode):
        betingelser.append((m.end(), VaerdiSlut(kode, m.end())))
    for fra, til in betingelser:
        dele = DelBetingelse(kode, tekst, fra, til)
        if len(dele) < 2:
            continue
        for i, (a, b, op) in enumerate(dele):
            tilfoej(a, b, "true" if op == "&&" else "false", "condition")

    # A returned expression made a constant: the value-initialised one.
    for m in re.finditer(r"\breturn\b\s*", kode):
        slut = VaerdiSlut(kode, m.end())
        vaerdi = kode[m.end():slut].strip()
        if not vaerdi or slut >= len(kode) or kode[slut] != ";":
            continue
        if re.fullmatch(r"true|false|TRUE|FALSE|-?\s*\d+|NULL|nullptr|[\w:<>,\s]*\{\s*\}|\w+::\w+|[A-Z_][A-Z0-9_]*",
                        vaerdi):
            continue
        ende = slut
        while ende > m.end() and tekst[ende - 1].isspace():
            ende -= 1
        tilfoej(m.end(), ende, "{}", "constant")

    # A sign flipped in a sum or a difference.
    for m in re.finditer(r"(?<=[\w)\]])([ \t]+)([+-])(=?)([ \t]+)(?=[\w(])", kode):
        if m.group(3) == "" and re.search(r"\b(return|case|operator)$", kode[:m.start()].rstrip()):
            continue
        tilfoej(m.start(2), m.end(2), "-" if m.group(2) == "+" else "+", "sign")

    # The neighbouring field of a record, by the record's layout: a field
    # read where the one declared beside it, of the same type, was meant.
    if felter:
        for m in re.finditer(r"(\.|->)\s*([A-Za-z_]\w*)\b(?!\s*\()", kode):
            navn = m.group(2)
            if navn not in felter or not ivaerdi(m.start()) or maal(m.end()):
                continue
            for nabo in sorted(felter[navn]):
                tilfoej(m.start(2), m.end(2), nabo, "field")

    # Lines, texts and order; no two mutants with the same outcome.
    ud = []
    set_ = set()
    for mu in sorted(fundet, key=lambda x: (x.start, x.slut, x.ny)):
        if (mu.start, mu.slut, mu.ny) in set_ or mu.art not in arter:
            continue
        set_.add((mu.start, mu.slut, mu.ny))
        mu.linje = Linjenr(tekst, mu.start)
        ls = tekst.rfind("\n", 0, mu.start) + 1
        le = tekst.find("\n", mu.slut)
        le = len(tekst) if le < 0 else le
        mu.original = " ".join(l.strip() for l in tekst[ls:le].split("\n"))
        mu.mutant = " ".join(l.strip() for l in (tekst[ls:mu.start] + mu.ny + tekst[mu.slut:le]).split("\n"))
        ud.append(mu)
    # The occurrence counts over the whole file, also in a run on some of
    # its lines: it is how the result file and the equivalent entries name
    # a mutant.
    set_ = {}
    for mu in ud:
        mu.gang = set_[(mu.original, mu.mutant)] = set_.get((mu.original, mu.mutant), 0) + 1
    if linjer:
        ud = [mu for mu in ud if any(a <= mu.linje <= b for a, b in linjer)]
    for i, mu in enumerate(ud, 1):
        mu.nr = i
    return ud


# ---- Mutant schemata ---------------------------------------------------------
#
# Every mutant that can be is compiled into one copy of the module, behind a
# switch read at run time: TAVO_MUTANT names the mutants that are on (one,
# or several for a group run), none when it is unset. The module is then
# compiled and the programs linked once for all of them. A mutant is put
# in the smallest piece of code that can be written twice: a statement
# (an expression, return, jump or one-line if), the condition of an if,
# while or for, a switch's value, a for's first or last part, or a
# declaration's initialiser. The copies stand on the first line of that
# piece, so the original keeps its line numbers. A mutant whose piece the
# compiler refuses is taken out and built alone, the old way.

SKEMA_KALD = "TavoMutant_"
SKEMA_HOVED = f"[[maybe_unused]] static bool {SKEMA_KALD}(int); "
SKEMA_HALE = f"""
#include <cstdlib>
[[maybe_unused]] static bool {SKEMA_KALD}(int nr) {{
  static const char *const aktive = std::getenv("TAVO_MUTANT");
  if (!aktive) return false;
  for (const char *p = aktive; *p;) {{
    char *slut = nullptr;
    const long v = std::strtol(p, &slut, 10);
    if (slut == p) return false;
    if (v == nr) return true;
    p = *slut == ',' ? slut + 1 : slut;
  }}
  return false;
}}
"""


class Struktur:
    """The brackets of masked code: which closes which, and the innermost
    open bracket around each offset (for a bracket itself: around it)."""

    def __init__(self, kode):
        self.par = {}
        self.omslut = [-1] * (len(kode) + 1)
        stak = []
        for i, c in enumerate(kode):
            if c in ")]}" and stak:
                o = stak.pop()
                self.par[o], self.par[i] = i, o
            self.omslut[i] = stak[-1] if stak else -1
            if c in "([{":
                stak.append(i)
        self.omslut[len(kode)] = stak[-1] if stak else -1


@dataclass
class Enhed:
    start: int
    slut: int
    art: str                      # stmt, cond, switch, void, init
    mutanter: list = field(default_factory=list)
    boern: list = field(default_factory=list)


class Skemaer:
    """Finds the piece of code each mutant can be switched in, and writes
    the module with the chosen mutants behind their switches."""

    def __init__(self, tekst):
        self.tekst = tekst
        self.spaend = []
        self.kode = Maskeret(tekst, self.spaend)
        # The code with its literals: where a piece starts and ends.
        lit = list(self.kode)
        for s0, s1, art in self.spaend:
            if art == "literal":
                lit[s0:s1] = tekst[s0:s1]
        self.kodeLit = "".join(lit)
        self.st = Struktur(self.kode)
        self.kropstarter = {a for a, _ in Funktioner(self.kode)}
        self.blokke = {}

    def Blok(self, o):
        """Whether the brace at `o` opens a block of statements (a body,
        a compound statement), not a braced initialiser or a class."""
        if o in self.blokke:
            return self.blokke[o]
        kode = self.kode
        foer = kode[max(0, o - 200):o].rstrip()
        svar = False
        if o in self.kropstarter:
            svar = True
        elif foer:
            c = foer[-1]
            if c in ";{}":
                forael = self.st.omslut[o]
                svar = forael >= 0 and self.Blok(forael)
            elif c in ")]" or (c == ":" and not foer.endswith("::")):
                svar = True
            elif re.search(r"\b(else|do|try|mutable|noexcept|const|override|final)$", foer):
                svar = True
        self.blokke[o] = svar
        return svar

    def TopNiveau(self, a, b):
        """The offsets in [a, b) outside every bracket opened there."""
        i = a
        while i < b:
            c = self.kode[i]
            yield i
            if c in "([{":
                j = self.st.par.get(i)
                if j is None:
                    return
                i = j + 1
            else:
                i += 1

    def Trim(self, a, b):
        while a < b and self.kodeLit[a].isspace():
            a += 1
        while b > a and self.kodeLit[b - 1].isspace():
            b -= 1
        return a, b

    @staticmethod
    def Erklaering(udtryk):
        """Whether a statement declares something (its head reads as a
        type followed by a name); a doubtful one counts as a declaration,
        since a declaration put in braces would hide its name."""
        uden = udtryk
        while (kortere := re.sub(r"<[^<>;]*>", "", uden)) != uden:
            uden = kortere
        if re.match(r"\s*(auto|const|constexpr|static|volatile|unsigned|signed|struct|class|enum|union|typename"
                    r"|extern|thread_local|register|using|typedef|static_assert|template|namespace|asm)\b", uden):
            return True
        hoved = re.split(r"\+\+|--|[-+*/%&|^]?=|\(|\[|->|\.", uden, 1)[0].strip()
        return bool(re.search(r"[\w>]\s+[*&]*\w", hoved) or re.match(r"[*&]*\w+\s*[*&]+\s*\w", hoved))

    def Find(self, start, slut):
        """The piece (start, end, kind) that holds [start, slut), or None."""
        kode, st = self.kode, self.st
        o = st.omslut[start]
        while o >= 0:
            luk = st.par.get(o)
            if luk is None or luk < slut:
                return None
            c = kode[o]
            if c == "(":
                foer = kode[max(0, o - 40):o]
                m = re.search(r"\b(if|while|switch|for)\s*$", foer)
                if re.search(r"\bconstexpr\s*$", foer):
                    return None
                if m:
                    return self.Betingelse(m.group(1), o, luk, start, slut)
            elif c == "{" and self.Blok(o):
                return self.Saetning(o, luk, start, slut)
            o = st.omslut[o]
        return None

    def Betingelse(self, ord_, o, luk, start, slut):
        kode = self.kode
        semi = [i for i in self.TopNiveau(o + 1, luk) if kode[i] == ";"]
        if ord_ == "for":
            if len(semi) != 2:
                return None
            dele = [(o + 1, semi[0], "void"), (semi[0] + 1, semi[1], "cond"), (semi[1] + 1, luk, "void")]
            for n, (a, b, art) in enumerate(dele):
                a, b = self.Trim(a, b)
                if a <= start and slut <= b:
                    if n == 0 and self.Erklaering(kode[a:b]):
                        return None
                    return (a, b, art)
            return None
        if semi:
            return None
        for i in self.TopNiveau(o + 1, luk):
            if kode[i] == "=" and kode[i - 1] not in "=!<>+-*/%&|^" and kode[i + 1] != "=":
                return None
        a, b = self.Trim(o + 1, luk)
        if not (a <= start and slut <= b):
            return None
        return (a, b, "switch" if ord_ == "switch" else "cond")

    def Saetning(self, o, luk, start, slut):
        """The statement of the block at `o` that holds the span."""
        kode, st = self.kode, self.st
        a = o + 1
        i = o + 1
        while i < start:
            c = kode[i]
            if c in "([{":
                j = st.par.get(i)
                if j is None:
                    return None
                if j >= start:
                    break
                if c == "{" and self.Blok(i):
                    a = j + 1
                i = j + 1
                continue
            if c == ";":
                a = i + 1
            i += 1
        b = None
        while i < luk:
            c = kode[i]
            if c == "{" and self.Blok(i):
                return None
            if c in "([{":
                j = st.par.get(i)
                if j is None:
                    return None
                i = j + 1
                continue
            if c == ";":
                b = i + 1
                break
            if c == "}":
                return None
            i += 1
        if b is None or b < slut:
            return None
        # Labels and the heads of if, while, for, else and do before the
        # statement itself, as long as the span lies after them.
        while True:
            while a < b and kode[a].isspace():
                a += 1
            rest = kode[a:b]
            ny = None
            if m := re.match(r"(case\b|default\s*:(?!:)|[A-Za-z_]\w*\s*:(?!:))", rest):
                if m.group(1).startswith("case"):
                    ny = next((k + 1 for k in self.TopNiveau(a + 4, b)
                               if kode[k] == ":" and kode[k + 1] != ":" and kode[k - 1] != ":"), None)
                else:
                    ny = a + m.end()
            elif m := re.match(r"(else|do)\b", rest):
                ny = a + m.end()
            elif m := re.match(r"(if|while|for|switch)\s*(constexpr\s*)?\(", rest):
                p = a + m.end() - 1
                ny = st.par.get(p)
                ny = ny + 1 if ny is not None else None
            if ny is None or ny > start:
                break
            a = ny
        udtryk = kode[a:b - 1]
        if re.match(r"(return|throw|break|continue|goto|co_return|co_yield)\b", udtryk):
            return (a, b, "stmt")
        if re.match(r"(if|while|for|switch)\b", udtryk):
            # An if whose else follows cannot be put in braces.
            if re.match(r"\s*else\b", kode[b:b + 40]):
                return None
            return (a, b, "stmt")
        if re.match(r"(do|else|try|case|default)\b", udtryk):
            return None
        if not self.Erklaering(udtryk):
            return (a, b, "stmt")
        # A declaration: only the value of one of its initialisers.
        lige = [k for k in self.TopNiveau(a, b - 1)
                if kode[k] == "=" and kode[k - 1] not in "=!<>+-*/%&|^" and kode[k + 1] != "="]
        for e in lige:
            v0 = e + 1
            v1 = VaerdiSlut(kode, v0)
            v0, v1 = self.Trim(v0, min(v1, b - 1))
            if v0 <= start and slut <= v1 and kode[v0] != "{":
                # The name it initialises: a reference keeps what the value
                # refers to, anything else takes a copy of it.
                komma = [k for k in self.TopNiveau(a, e) if kode[k] == ","]
                navn = kode[(komma[-1] + 1 if komma else a):e].rstrip()
                ref = re.search(r"&\s*(\w+|\[[^\]]*\])$", navn)
                return (v0, v1, "initref" if ref else "init")
        return None

    def Enheder(self, mutanter):
        """{mutant number: Enhed}, and the outermost pieces in the order
        of the text; mutants that fit no piece are left out."""
        fundet = {}
        for mu in mutanter:
            e = self.Find(mu.start, mu.slut)
            if e is None or not self.Skrivbar(e[0], e[1]):
                continue
            fundet.setdefault(e, []).append(mu)
        enheder = sorted((Enhed(a, b, art, mus) for (a, b, art), mus in fundet.items()),
                         key=lambda e: (e.start, -e.slut))
        rod, stak, hver = [], [], {}
        for e in enheder:
            while stak and stak[-1].slut <= e.start:
                stak.pop()
            if stak and e.slut > stak[-1].slut:
                continue   # overlaps without nesting: not switched
            (stak[-1].boern if stak else rod).append(e)
            stak.append(e)
            for mu in e.mutanter:
                hver[mu.nr] = e
        return hver, rod

    def Skrivbar(self, a, b):
        """A piece can be copied onto one line: no preprocessor line and no
        literal across a line end in it."""
        for s0, s1, art in self.spaend:
            if s1 <= a or s0 >= b:
                continue
            if art == "preprocessor" or (art == "literal" and "\n" in self.tekst[s0:s1]):
                return False
        return True

    def Kopi(self, e, mu):
        tekst = list(self.tekst[e.start:e.slut])
        for s0, s1, art in self.spaend:
            if art == "comment" and s1 > e.start and s0 < e.slut:
                for k in range(max(s0, e.start), min(s1, e.slut)):
                    tekst[k - e.start] = " "
        tekst = "".join(tekst)
        tekst = tekst[:mu.start - e.start] + mu.ny + tekst[mu.slut - e.start:]
        return tekst.replace("\n", " ")

    def Skriv(self, e):
        org = self.Gengiv(e.start, e.slut, e.boern)
        k = SKEMA_KALD
        # Each copy marked, so that a compiler's column tells whose it is.
        kopier = [(mu.nr, f"\x02{mu.nr}\x03{self.Kopi(e, mu)}\x04") for mu in e.mutanter]
        if e.art == "stmt":
            return ("{ " + "".join(f"if ({k}({n})) {{ {t} }} else " for n, t in kopier) + "{ " + org + " } }")
        if e.art == "cond":
            return ("(" + "".join(f"{k}({n}) ? static_cast<bool>(({t})) : " for n, t in kopier)
                    + "static_cast<bool>((" + org + ")))")
        if e.art == "switch":
            return "(" + "".join(f"{k}({n}) ? ({t}) : " for n, t in kopier) + "(" + org + "))"
        if e.art == "void":
            return "(" + "".join(f"{k}({n}) ? (void)({t}) : " for n, t in kopier) + "(void)(" + org + "))"
        # An initialiser, in a lambda called in its place. The copy of a
        # value is taken inside it, while the temporaries it reads still
        # live: a call such as std::min<size_t>(a, b - c) returns a
        # reference to one of them, which the lambda's end destroys.
        # Only a reference declared keeps the value's own reference.
        typ = "decltype(auto)" if e.art == "initref" else "auto"
        return (f"[&]() -> {typ} {{ " + "".join(f"if ({k}({n})) return ({t}); " for n, t in kopier)
                + "return (" + org + "); }()")

    def Gengiv(self, a, b, enheder):
        ud, pos = [], a
        for e in enheder:
            ud.append(self.tekst[pos:e.start])
            ud.append(self.Skriv(e))
            pos = e.slut
        ud.append(self.tekst[pos:b])
        return "".join(ud)

    def Tekst(self, rod):
        """The module with the pieces of `rod` switched."""
        m = re.search(r"\S", self.kode)
        hoved = m.start() if m else len(self.tekst)
        krop = self.Gengiv(0, len(self.tekst), rod)
        if rod and rod[0].start < hoved:
            raise ValueError("a switched piece before the first declaration")
        hale = "" if self.tekst.endswith("\n") else "\n"
        tekst = krop[:hoved] + SKEMA_HOVED + krop[hoved:] + hale + SKEMA_HALE
        # The marks taken out: where each copy stands, by line and column.
        self.kopier = {}
        ud, linje, kol = [], 1, 1
        for del_ in re.split(r"(\x02\d+\x03|\x04)", tekst):
            if del_.startswith("\x02"):
                nr, start = int(del_[1:-1]), (linje, kol)
            elif del_ == "\x04":
                self.kopier[nr] = (start[0], start[1], kol)
            else:
                ud.append(del_)
                n = del_.count("\n")
                linje, kol = (linje + n, len(del_) - del_.rfind("\n")) if n else (linje, kol + len(del_))
        return "".join(ud)

    def Skyldige(self, fejl):
        """The mutants whose copies stand where the compiler's messages
        (line, column) point; the lines that point at no copy come second."""
        skyldige, andre = set(), set()
        for linje, kol in fejl:
            hvem = {n for n, (l, k0, k1) in self.kopier.items() if l == linje and k0 <= kol < k1}
            skyldige |= hvem
            if not hvem:
                andre.add(linje)
        return skyldige, andre


def SkemaUdvalg(rod, nr):
    """The outermost pieces pruned to the mutants numbered in `nr`."""
    def beskaar(enheder):
        ud = []
        for e in enheder:
            mus = [mu for mu in e.mutanter if mu.nr in nr]
            boern = beskaar(e.boern)
            if mus:
                ud.append(Enhed(e.start, e.slut, e.art, mus, boern))
            else:
                ud += boern
        return ud

    return beskaar(rod)


def FejlLinjer(ud, fil):
    """The places (line, column) of the module a compiler's messages
    blame."""
    navn = re.escape(Path(fil).name)
    return {(int(m.group(1)), int(m.group(2))) for m in re.finditer(
        r"(?m)" + navn + r":(\d+):(\d+):\s+(?:error|fatal error|required from)", ud)}


# ---- Equivalent mutants -----------------------------------------------------

def LaesEkvivalente(sti):
    """{(line, mutant, occurrence): reason} of a hand-kept file; occurrence
    0 stands for every mutant with those texts."""
    ekv = {}
    if not sti.exists():
        return ekv
    blok = {}
    sidste = None

    def gem():
        if blok.get("line") is not None and blok.get("mutant") is not None:
            ekv[(blok["line"], blok["mutant"], int(blok.get("occurrence") or 0))] = blok.get("reason", "").strip()

    for raa in sti.read_text(encoding="utf-8").split("\n"):
        if raa.startswith("#"):
            continue
        if not raa.strip():
            gem()
            blok, sidste = {}, None
            continue
        m = re.match(r"(line|mutant|occurrence|reason):\s?(.*)$", raa)
        if m and not raa[0].isspace():
            sidste = m.group(1)
            blok[sidste] = m.group(2).strip()
        elif sidste == "reason":
            blok["reason"] += " " + raa.strip()
        else:
            raise SystemExit(f"{sti}: cannot read the line {raa!r}")
    gem()
    return ekv


def Grund(ekv, mu):
    """The reason a mutant is equivalent, or None."""
    return ekv.get((mu.original, mu.mutant, mu.gang), ekv.get((mu.original, mu.mutant, 0)))


# ---- Projects, workers and runs ---------------------------------------------

class Afbrudt(Exception):
    pass


@dataclass
class Udfald:
    mutant: Mutant
    resultat: str = ""      # killed, survived, timeout, uncompiled
    sekunder: float = 0.0
    valg: str = ""          # which tests killed it: VALG's keys
    draeber: str = ""       # the test that failed
    naaet: bool = True      # whether any test executes its line


# The choices of tests a mutant is killed by, as the result file names them.
VALG = {"linje": "the tests of its line", "funktion": "the tests of its function",
        "hele": "the whole suites", "foer": "an earlier run"}


@dataclass
class Opsaetning:
    projekt: Path
    rod: Path
    configure: str
    build: str
    test: str
    tavo: bool
    full: bool
    jobs_build: int
    jobs_test: int
    timeout: float = 0.0
    stop: threading.Event = field(default_factory=threading.Event)
    # The suites that have killed mutants of the file, with how many: a
    # mutant meets the likeliest first (Tavo's ctest only).
    draebere: dict = field(default_factory=dict)
    # The ctest regex of the module's tests, when the build's graph chose
    # them.
    valgt: str = None
    # Every program that links the module, not only those that call it.
    bred: bool = False
    draeberlaas: threading.Lock = field(default_factory=threading.Lock)
    # Each mutant runs the tests that execute its line (Tavo's own
    # commands, not --full), and is compiled among the others behind a
    # switch where it can be.
    perlinje: bool = False
    skema: bool = False
    jobs: int = 1


def ProjektFiler(projekt, rod):
    """The files of the project as a developer's build sees them: in a git
    tree the tracked ones and the new ones not ignored."""
    try:
        ud = subprocess.run(["git", "-C", str(projekt), "ls-files", "-z", "--cached", "--others",
                             "--exclude-standard"], check=True, capture_output=True).stdout
        navne = sorted(set(n for n in ud.decode("utf-8", "surrogateescape").split("\0") if n))
        return [n for n in navne if os.path.lexists(projekt / n)]
    except (subprocess.CalledProcessError, FileNotFoundError):
        pass
    navne = []
    for mappe, undermapper, filer in os.walk(projekt):
        m = Path(mappe)
        undermapper[:] = [u for u in undermapper if u != ".git" and (m / u).resolve() != rod.resolve()]
        navne += [str((m / f).relative_to(projekt)) for f in filer]
    return sorted(navne)


def Oejeblik(projekt, navne):
    """The project's files as they are now: {name: (bytes or link target,
    mode, is a link)}. Every worker copies this one picture, so that all
    test the same tree however the developer's changes meanwhile."""
    billede = {}
    for navn in navne:
        sti = projekt / navn
        if os.path.islink(sti):
            billede[navn] = (os.readlink(sti), 0, True)
        else:
            billede[navn] = (sti.read_bytes(), os.stat(sti).st_mode & 0o777, False)
    return billede


def Synkroniser(billede, kopi):
    """Makes the scratch copy hold the picture's files byte for byte. A
    changed file is written anew (a fresh time, so the build sees it)."""
    kopi.mkdir(parents=True, exist_ok=True)
    liste = kopi / ".mutate-filer"
    gamle = set(liste.read_text(encoding="utf-8", errors="surrogateescape").split("\n")) if liste.exists() else set()
    for navn, (data, tilstand, link) in billede.items():
        maal = kopi / navn
        if link:
            if not os.path.islink(maal) or os.readlink(maal) != data:
                if os.path.lexists(maal):
                    maal.unlink()
                maal.parent.mkdir(parents=True, exist_ok=True)
                os.symlink(data, maal)
            continue
        if os.path.islink(maal) or not maal.exists() or maal.read_bytes() != data:
            if os.path.lexists(maal):
                maal.unlink()
            maal.parent.mkdir(parents=True, exist_ok=True)
            maal.write_bytes(data)
            os.chmod(maal, tilstand)
    for navn in gamle - set(billede) - {""}:
        if os.path.lexists(kopi / navn):
            (kopi / navn).unlink()
    liste.write_text("\n".join(billede), encoding="utf-8", errors="surrogateescape")


def TestMappe(projekt, fil):
    """The mirrored test folder of a source file and its test programs:
    klient/planning/X.cpp -> tests/klient/planning, test_klient_planning,
    the nearest folder upwards that has one. ctest runs the folders below
    it too, so their programs are built with each mutant as well: left out,
    they would test the code of whatever build they were last made in."""
    d = Path(fil).parent
    while str(d) not in ("", "."):
        cm = projekt / "tests" / d / "CMakeLists.txt"
        if cm.exists():
            m = re.search(r"\btavo_tests\(\s*(\w+)", cm.read_text(encoding="utf-8"))
            if m:
                under = sorted(p for p in cm.parent.rglob("CMakeLists.txt") if p != cm)
                maal = [m.group(1)] + [n for p in under
                                       for n in re.findall(r"\btavo_tests\(\s*(\w+)", p.read_text(encoding="utf-8"))]
                return "tests/" + str(d), " ".join(maal)
        d = d.parent
    raise SystemExit(f"{fil}: no test folder with a test program above tests/{Path(fil).parent}")


# ---- Which tests hold a module: the build's own graph ----------------------

def Ninja(build, *args):
    return subprocess.run(["ninja", "-C", str(build), *args], capture_output=True, text=True,
                          check=True).stdout


def ObjektFil(build, rel, kilde):
    """The object file the build makes of the source file `rel` (the one
    whose input is that very file), relative to the build folder."""
    navn = Path(rel).name + ".o"
    kandidater = [linje.split(":", 1)[0] for linje in Ninja(build, "-t", "targets", "all").splitlines()
                  if linje.split(":", 1)[0].endswith("/" + navn)]
    maal = os.path.realpath(kilde / rel)
    for obj in kandidater:
        q = Ninja(build, "-t", "query", obj)
        indgang = q.partition("input:")[2].partition("outputs:")[0]
        for linje in indgang.splitlines()[1:]:
            sti = linje.strip()
            if sti.startswith("|"):
                break
            if os.path.realpath(sti if os.path.isabs(sti) else build / sti) == maal:
                return obj
    return None


def Forbrugere(build, obj):
    """The executables whose link takes in the object: what the graph
    reaches from it through the libraries that hold it."""
    set_, exe, kant = {obj}, set(), [obj]
    while kant:
        q = Ninja(build, "-t", "query", *kant)
        kant = []
        for blok in re.split(r"\n(?=\S)", q):
            ud = blok.partition("outputs:")[2]
            for linje in ud.splitlines():
                n = linje.strip()
                if not n or n in set_:
                    continue
                set_.add(n)
                if re.search(r"\.(a|so|o)$", n):
                    kant.append(n)
                elif not re.search(r"\.\w+$", n) or n.endswith(".exe"):
                    exe.add(n)
    return exe


def Symboler(fil, svage=True):
    """The global names a file defines (strong ones only without `svage`:
    inline and template code is defined weakly in every object that uses
    it, so it tells nothing about which object was linked)."""
    ud = subprocess.run(["nm", "--defined-only", "-g", "--format=posix", str(fil)], capture_output=True,
                        text=True).stdout
    typer = "TDBRtdbrWVuiGS" if svage else "TDBRGS"
    return {d[0] for d in (l.split() for l in ud.splitlines()) if len(d) >= 2 and d[1] in typer}


def CtestTests(build):
    """{test name: (program path, labels)} of the build's ctest listing."""
    import json
    ud = subprocess.run(["ctest", "--test-dir", str(build), "--show-only=json-v1"], capture_output=True,
                        text=True, check=True).stdout
    tests = {}
    for t in json.loads(ud).get("tests", []):
        kmd = t.get("command") or []
        labels = []
        for e in t.get("properties", []):
            if e.get("name") == "LABELS":
                labels = e.get("value") or []
        if kmd:
            tests[t["name"]] = (os.path.realpath(kmd[0]), labels)
    return tests


def Indgange(build, node):
    """The explicit inputs of a node of the build's graph."""
    q = Ninja(build, "-t", "query", node)
    ud = []
    for linje in q.partition("input:")[2].partition("outputs:")[0].splitlines()[1:]:
        n = linje.strip()
        if n.startswith("|"):
            break
        ud.append(n)
    return ud


def TestProgrammer(build):
    """The programs of the build that a test not labelled gui runs, built
    or not: those of plain ctest tests, and those whose suites Tavo's own
    test files list (cmake/Tavo.cmake) or GoogleTest's discovery runs
    without the gui label. A program no such test runs (the main program,
    a program of gui tests and roads only) is not worth building."""
    programmer = set()
    for f in Path(build).rglob("CTestTestfile.cmake"):
        tekst = f.read_text(encoding="utf-8", errors="replace")
        gui = set()
        for m in re.finditer(r"(?m)^set_tests_properties\((\S+) PROPERTIES (.*)\)$", tekst):
            labels = re.search(r'\bLABELS "([^"]*)"', m.group(2))
            if labels and "gui" in labels.group(1).split(";"):
                gui.add(m.group(1))
        for m in re.finditer(r'(?m)^add_test\((\S+) "([^"]+)"', tekst):
            if m.group(1) not in gui:
                programmer.add(os.path.realpath(m.group(2)))
    for f in Path(build).rglob("*_include.cmake"):
        tekst = f.read_text(encoding="utf-8", errors="replace")
        if m := re.search(r"set\(PROGRAM \[==\[(.*?)\]==\]\)", tekst):
            programmer.add(os.path.realpath(m.group(1)))
        elif m := re.search(r"TEST_EXECUTABLE \[==\[(.*?)\]==\]", tekst):
            egenskaber = re.search(r"TEST_PROPERTIES \[==\[(.*?)\]==\]", tekst)
            labels = re.search(r"(?:^|;)LABELS;(.*)$", egenskaber.group(1)) if egenskaber else None
            if not (labels and "gui" in labels.group(1).split(";")):
                programmer.add(os.path.realpath(m.group(1)))
    return programmer


def ModulTests(build, rel, kilde, byg, bred=False):
    """The ctest tests (not labelled gui) of the test programs that call
    the module, and the programs: (program targets, test names). A program
    calls it when its own objects (its test sources, not the libraries it
    links) name a function the module defines; where none does (a module
    reached only through others), or with `bred`, every program whose link
    takes the module's object in. `byg(targets)` builds what must be built
    to be read. The programs' paths in the build come third. None when the
    graph does not name the file."""
    obj = ObjektFil(build, rel, kilde)
    if obj is None:
        return None
    # A program no test but gui ones runs is not built at all.
    medTests = TestProgrammer(build)
    kandidater = sorted(k for k in Forbrugere(build, obj) if os.path.realpath(build / k) in medTests)
    egneObj = {k: [i for i in Indgange(build, k) if i.endswith(".o")] for k in kandidater}
    byg(" ".join([obj] + sorted({o for liste in egneObj.values() for o in liste})))
    egne = Symboler(build / obj, svage=False)

    def kalder(k):
        for o in egneObj[k]:
            ud = subprocess.run(["nm", "-u", "--format=posix", str(build / o)], capture_output=True,
                                text=True).stdout
            if egne & {l.split()[0] for l in ud.splitlines() if l.split()}:
                return True
        return False

    valgt = [] if bred else [k for k in kandidater if kalder(k)]
    if not valgt:
        byg(" ".join(Path(k).name for k in kandidater))
        valgt = [k for k in kandidater if (build / k).exists() and (not egne or egne & Symboler(build / k))]
    else:
        byg(" ".join(Path(k).name for k in valgt))
    stier = {os.path.realpath(build / k): k for k in valgt}
    valgte = [(n, stier[prog]) for n, (prog, labels) in CtestTests(build).items()
              if prog in stier and "gui" not in labels]
    return (sorted({Path(p).name for _, p in valgte}), sorted(n for n, _ in valgte),
            sorted({p for _, p in valgte}))


def CtestRegex(navn):
    """A test name as a regex that CMake's regex engine reads literally."""
    return re.sub(r"([.^$*+?()\[\]{}|\\])", r"\\\1", navn)


def Programmer(projekt):
    """The programs tests start by their build paths (the generated path
    header): built beside the test program."""
    t = projekt / "cmake" / "Tavo.cmake"
    return sorted(set(re.findall(r"\$<TARGET_FILE:(\w+)>", t.read_text(encoding="utf-8")))) if t.exists() else []


# ---- The tests of each line: a coverage map --------------------------------
#
# Once per build of the unmutated tree, the programs that test a module are
# linked once more with the module compiled for coverage, and each of their
# ctest tests is run with a listener that writes the counters after every
# GoogleTest test to a folder of that test's own (what runs before a test,
# a suite's set-up, counts for that test; what runs after the last, for the
# last). gcov then tells which tests execute which lines. The map is kept
# beside the build and made again when the module, a test program or the
# tests' commands change.

KORT_UDGAVE = "1"

LYTTER = r"""// The mutation runner's listener: the coverage counters of each test written
// to a folder of the test's own, and cleared before the next.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" void __gcov_dump(void);
extern "C" void __gcov_reset(void);

namespace {
class Lytter : public testing::EmptyTestEventListener {
 public:
  explicit Lytter(std::string mappe) : mappe_(std::move(mappe)) {}
  void OnTestStart(const testing::TestInfo &) override {
    ++nr_;
    // A program the test starts inherits the folder: its counters at its
    // end count for this test.
    const std::string m = mappe_ + "/" + std::to_string(nr_);
    setenv("GCOV_PREFIX", m.c_str(), 1);
    setenv("TAVO_DAEKNING_TEST", m.c_str(), 1);
    __gcov_dump();
    __gcov_reset();
  }
  void OnTestEnd(const testing::TestInfo &t) override {
    __gcov_dump();
    __gcov_reset();
    const testing::TestResult *r = t.result();
    if (FILE *f = std::fopen((mappe_ + "/tests.tsv").c_str(), "a")) {
      std::fprintf(f, "%d\t%s.%s\t%lld\t%s\n", nr_, t.test_suite_name(), t.name(),
                   static_cast<long long>(r->elapsed_time()),
                   r->Failed() ? "failed" : r->Skipped() ? "skipped" : "passed");
      std::fclose(f);
    }
  }

 private:
  std::string mappe_;
  int nr_ = 0;
};

// Not in a program that a test of another started (the test program run
// again with a filter): its tests are part of that test.
const int tilmeldt = [] {
  const char *m = std::getenv("TAVO_DAEKNING");
  if (m && *m && !std::getenv("TAVO_DAEKNING_TEST"))
    testing::UnitTest::GetInstance()->listeners().Append(new Lytter(m));
  return 0;
}();
}  // namespace
"""


@dataclass
class Indgang:
    """A ctest test: one run of a program. Paths in it are those of the
    folder it was read in, written {mappe} so that each worker's copy can
    run it."""
    navn: str
    kommando: list
    mappe: str
    miljoe: dict
    gtest: bool = False


def CtestIndgange(build, mappe, programmer):
    """The ctest tests (not gui, built) that run one of `programmer`
    (real paths), with `mappe` (the worker's folder) written {mappe}."""
    import json
    ud = subprocess.run(["ctest", "--test-dir", str(build), "--show-only=json-v1"], capture_output=True,
                        text=True, check=True).stdout
    rod = str(mappe)

    def ud_(s):
        return s.replace(rod + "/", "{mappe}/") if s.startswith(rod + "/") or (rod + "/") in s else s

    indgange = []
    for t in json.loads(ud).get("tests", []):
        kmd = t.get("command") or []
        props = {e.get("name"): e.get("value") for e in t.get("properties", [])}
        if not kmd or "gui" in (props.get("LABELS") or []) or os.path.realpath(kmd[0]) not in programmer:
            continue
        miljoe = {}
        for par in props.get("ENVIRONMENT") or []:
            k, _, v = par.partition("=")
            miljoe[k] = ud_(v)
        indgange.append(Indgang(t["name"], [ud_(os.path.realpath(kmd[0]))] + [ud_(a) for a in kmd[1:]],
                                ud_(props.get("WORKING_DIRECTORY") or str(build)), miljoe))
    return indgange


def Hash(*dele):
    h = hashlib.sha256()
    for d in dele:
        h.update(d if isinstance(d, bytes) else str(d).encode("utf-8", "surrogateescape"))
        h.update(b"\0")
    return h.hexdigest()


def FilHash(sti):
    h = hashlib.sha256()
    with open(sti, "rb") as f:
        for blok in iter(lambda: f.read(1 << 20), b""):
            h.update(blok)
    return h.hexdigest()


@dataclass
class Kort:
    """Which tests execute which lines of a module. A test is (index of
    its ctest test, GoogleTest name or None for the whole ctest test)."""
    indgange: list
    tests: list                      # [(indgang, name)]
    sekunder: list                   # each test's own time
    ekstra: list                     # each ctest test's time beyond its tests'
    linjer: dict                     # line -> set of tests
    data: set                        # lines the compiler counts
    funktioner: list                 # [(first line, last line, set of tests)]
    hele: float = 0.0                # all ctest tests one after the other

    def Valg(self, mu, tekst):
        """The tests that execute the mutant's line, and how they were
        found: (tests, "linje" or "funktion"), or (None, "") when the map
        knows nothing of the place (run the whole suites)."""
        sidste = Linjenr(tekst, max(mu.start, mu.slut - 1))
        med = [L for L in range(mu.linje, sidste + 1) if L in self.data]
        if med:
            return set().union(*(self.linjer.get(L, set()) for L in med)), "linje"
        inde = [f for f in self.funktioner if f[0] <= mu.linje <= f[1]]
        if inde:
            return set(min(inde, key=lambda f: f[1] - f[0])[2]), "funktion"
        return None, ""

    def Gem(self, sti, noegle):
        import json
        sti.parent.mkdir(parents=True, exist_ok=True)
        tmp = sti.with_suffix(".tmp")
        tmp.write_text(json.dumps({
            "noegle": noegle,
            "indgange": [vars(i) for i in self.indgange],
            "tests": self.tests, "sekunder": self.sekunder, "ekstra": self.ekstra,
            "linjer": {str(k): sorted(v) for k, v in self.linjer.items()},
            "data": sorted(self.data),
            "funktioner": [[a, b, sorted(t)] for a, b, t in self.funktioner],
            "hele": self.hele}), encoding="utf-8")
        os.replace(tmp, sti)

    @staticmethod
    def Hent(sti, noegle):
        import json
        try:
            d = json.loads(sti.read_text(encoding="utf-8"))
        except (OSError, ValueError):
            return None
        if d.get("noegle") != noegle:
            return None
        return Kort([Indgang(**i) for i in d["indgange"]], [tuple(t) for t in d["tests"]], d["sekunder"],
                    d["ekstra"], {int(k): set(v) for k, v in d["linjer"].items()}, set(d["data"]),
                    [(a, b, set(t)) for a, b, t in d["funktioner"]], d.get("hele", 0.0))


def GccKommando(linje):
    """A build command of ninja's as a list of arguments (the `: &&`
    around a link taken off)."""
    linje = linje.strip()
    if linje.startswith(": &&"):
        linje = linje[4:]
    if linje.endswith("&& :"):
        linje = linje[:-4]
    return shlex.split(linje)


def NinjaKommando(build, maal):
    linjer = [l for l in Ninja(build, "-t", "commands", maal).splitlines() if l.strip()]
    return linjer[-1] if linjer else ""


def GcovLinjer(gcda, rel):
    """(executed lines, lines with counters, [(first, last, executed)] of
    the functions) of the module, from one test's counters."""
    import json
    r = subprocess.run(["gcov", "-t", "-j", gcda.name], cwd=gcda.parent, capture_output=True, text=True)
    koert, data, funktioner = set(), set(), []
    for linje in r.stdout.splitlines():
        linje = linje.strip()
        if not linje.startswith("{"):
            continue
        for f in json.loads(linje).get("files", []):
            navn = f.get("file", "")
            if not (navn == rel or navn.endswith("/" + rel)):
                continue
            for L in f.get("lines", []):
                data.add(L["line_number"])
                if L.get("count", 0) > 0:
                    koert.add(L["line_number"])
            for fn in f.get("functions", []):
                funktioner.append((fn["start_line"], fn["end_line"], fn.get("execution_count", 0) > 0))
    if r.returncode != 0 and not data:
        raise SystemExit(f"gcov could not read {gcda}:\n{r.stderr[-2000:]}")
    return koert, data, funktioner


def ProgramDoemt(ud, rc, navne=()):
    """The test a GoogleTest program's output blames: the first of `navne`
    (those it was asked to run; a program a test started writes its own)
    that failed, else the first that failed, or the one it was in when it
    died."""
    fejlede = re.findall(r"(?m)^\[  FAILED  \] (\S+) \(", ud)
    for n in fejlede:
        if n in navne:
            return n
    if fejlede:
        return fejlede[0]
    koert = [n for n in re.findall(r"(?m)^\[ RUN      \] (\S+)", ud) if not navne or n in navne]
    return koert[-1] if koert and rc != 0 else ""


class Arbejder:
    def __init__(self, navn, ops, aktive):
        self.navn = navn
        self.ops = ops
        self.aktive = aktive  # running processes, for the interrupt
        self.mappe = ops.rod / navn
        self.src = self.mappe / "src"
        self.build = self.mappe / "build"
        self.aendret = None   # (path, original bytes) while a mutant or schemata is in
        self.skrivelaas = threading.Lock()
        self.laas = None
        self.klar = False     # synced and built for the file being run
        self.grundlinje = None  # the file whose tests passed unmutated in this build

    def Laas(self):
        self.mappe.mkdir(parents=True, exist_ok=True)
        self.laas = open(self.mappe / "lock", "w")
        try:
            fcntl.flock(self.laas, fcntl.LOCK_EX | fcntl.LOCK_NB)
        except OSError:
            raise SystemExit(f"{self.mappe} is in use by another run")

    def Miljoe(self, ekstra=None):
        # Every worker's folder holds the same tree, so the compiler cache
        # matches across workers and runs only with paths taken relative to
        # it; without that a worker's first build compiles everything, given
        # build commands or not.
        env = dict(os.environ)
        env.pop("TAVO_MUTANT", None)
        env["CCACHE_BASEDIR"] = str(self.mappe)
        env["CCACHE_NOHASHDIR"] = "1"
        env.update(ekstra or {})
        return env

    def Koer(self, kommando, timeout=None, fanget=True, miljoe=None, cwd=None):
        """Runs a command (a shell line, or a list) in a session of its
        own; (rc, output, timed out)."""
        if self.ops.stop.is_set():
            return -1, "", False
        p = subprocess.Popen(kommando, shell=isinstance(kommando, str), cwd=cwd or self.mappe,
                             env=self.Miljoe(miljoe), start_new_session=True,
                             stdout=subprocess.PIPE if fanget else None, stderr=subprocess.STDOUT if fanget else None)
        self.aktive.add(p)
        try:
            ud, _ = p.communicate(timeout=timeout)
            return p.returncode, (ud or b"").decode("utf-8", "replace"), False
        except subprocess.TimeoutExpired:
            Draeb(p)
            ud, _ = p.communicate()
            return -1, (ud or b"").decode("utf-8", "replace"), True
        finally:
            self.aktive.discard(p)
            if p.poll() is None:
                Draeb(p)

    def Kommando(self, skabelon, maal, testmappe, jobs=None, udvalg=None):
        jobs = jobs or self.ops.jobs_build
        if udvalg is None:
            udvalg = self.Udvalg("-E '_NOT_BUILT$'")
        return skabelon.format(src=shlex.quote(str(self.src)), build=shlex.quote(str(self.build)),
                               target=maal, testdir=shlex.quote(testmappe), jobs=jobs, select=udvalg)

    def Udvalg(self, resten):
        """ctest's choice: the module's tests, when the build's graph chose
        them, and then `resten`."""
        return (f"-R {shlex.quote(self.ops.valgt)} " if self.ops.valgt else "") + resten

    def Byg(self, maal, testmappe):
        rc, ud, _ = self.Koer(self.Kommando(self.ops.build, maal, testmappe))
        return rc, ud

    def Test(self, maal, testmappe, hos=None, miljoe=None, timeout=None):
        """Runs the whole suites (the given test command, or ctest over the
        module's programs) in the build of `hos` (default its own): (killed,
        timed out, the test that failed). With ctest the suites that killed
        earlier mutants of the file run first, and the rest only when they
        all pass; the verdict is that of the whole selection either way."""
        hos = hos or self
        timeout = timeout or self.ops.timeout
        foerst = []
        if self.ops.tavo:
            with self.ops.draeberlaas:
                foerst = sorted(self.ops.draebere, key=lambda k: -self.ops.draebere[k])[:3]
        if foerst:
            navne = "^(" + "|".join(re.escape(n) for n in foerst) + ")(/windowsform)?$"
            rc, ud, ude = self.Koer(hos.Kommando(self.ops.test, maal, testmappe, self.ops.jobs_test,
                                                 f"-R {shlex.quote(navne)} -E '_NOT_BUILT$'"),
                                    timeout=timeout, miljoe=miljoe)
            if ude or (rc != 0 and "No tests were found" not in ud):
                return True, ude, self.Draeber(ud)
            udvalg = hos.Udvalg("-E " + shlex.quote("_NOT_BUILT$|" + navne))
        else:
            udvalg = hos.Udvalg("-E '_NOT_BUILT$'")
        rc, ud, ude = self.Koer(hos.Kommando(self.ops.test, maal, testmappe, self.ops.jobs_test, udvalg),
                                timeout=timeout, miljoe=miljoe)
        draeber = self.Draeber(ud) if rc != 0 and not ude else ""
        return rc != 0 or ude, ude, draeber

    def Draeber(self, ud):
        if not self.ops.tavo:
            return "the test command"
        fejlede = ud.partition("The following tests FAILED:")[2]
        navne = [m.group(1) for m in re.finditer(r"^\s*\d+ - (\S+?)(?:/windowsform)? \(", fejlede, re.M)]
        with self.ops.draeberlaas:
            for n in navne:
                self.ops.draebere[n] = self.ops.draebere.get(n, 0) + 1
        return ", ".join(navne)

    def Konfigurer(self, maal, testmappe):
        konfigureret = self.build / ".mutate-konfigureret"
        kommando = self.Kommando(self.ops.configure, maal, testmappe) if self.ops.configure else ""
        if kommando and (not konfigureret.exists() or konfigureret.read_text() != kommando):
            rc, ud, _ = self.Koer(kommando)
            if rc != 0:
                raise SystemExit(f"configuring {self.build} failed:\n{ud[-4000:]}")
            self.build.mkdir(parents=True, exist_ok=True)
            konfigureret.write_text(kommando)

    def Vaelg(self, billede, projekt, rel, valg):
        """Which test programs link the module, from the build's own graph
        and the programs' symbols, and which of their tests to run: a
        module's tests need not lie in its mirrored folder. The folder is
        the answer only where the graph does not know the file."""
        Synkroniser(billede, self.src)
        self.Konfigurer("", "")

        def byg(maal):
            rc, ud, _ = self.Koer(self.Kommando(self.ops.build, maal, ""))
            if rc != 0:
                raise SystemExit(f"the unmutated build in {self.build} failed:\n{ud[-4000:]}")

        try:
            fundet = ModulTests(self.build, rel, self.src, byg, self.ops.bred)
        except (subprocess.CalledProcessError, FileNotFoundError):
            fundet = None
        if fundet and fundet[1]:
            programmer, tests, stier = fundet
            valg["maal"], valg["testmappe"] = " ".join(programmer), ""
            valg["stier"] = stier
            self.ops.valgt = "^(" + "|".join(CtestRegex(n) for n in tests) + ")$"
            valg["beskrivelse"] = f"{', '.join(programmer)} ({len(tests)} tests, by the build's graph)"
        else:
            valg["testmappe"], valg["maal"] = TestMappe(projekt, rel)
            valg["stier"] = None
            self.ops.valgt = None
            valg["beskrivelse"] = f"{valg['maal']} (the mirrored test folder)"

    def Klargoer(self, billede, maal, testmappe):
        """The copy synced, configured and built unmutated."""
        Synkroniser(billede, self.src)
        self.Konfigurer(maal, testmappe)
        self.build.mkdir(parents=True, exist_ok=True)
        rc, ud = self.Byg(maal, testmappe)
        if rc != 0:
            raise SystemExit(f"the unmutated build in {self.build} failed:\n{ud[-4000:]}")
        self.klar = True

    def SkrivModul(self, rel, tekst, ny):
        """Writes `ny` over the module in the copy (which must hold
        `tekst`), to be put back by TilbageFoer on every way out."""
        sti = self.src / rel
        with self.skrivelaas:
            if self.ops.stop.is_set():
                return False
            if self.aendret is None:
                original = sti.read_bytes()
                if original != tekst.encode("utf-8", "surrogateescape"):
                    raise SystemExit(f"{sti} differs from {rel} of the project")
                self.aendret = (sti, original)
            sti.write_bytes(ny.encode("utf-8", "surrogateescape"))
        return True

    def TilbageFoer(self):
        with self.skrivelaas:
            if self.aendret:
                sti, original = self.aendret
                sti.write_bytes(original)
                self.aendret = None

    # ---- The coverage map (this worker being the map's own folder) ----

    def LavKort(self, billede, rel, tekst, valg):
        """The map of which tests execute which lines of the module, made
        in this folder or kept from the run before when nothing it depends
        on has changed; (map, made now)."""
        maal, stier = valg["maal"], valg["stier"]
        self.Klargoer(billede, maal, "")
        programmer = {os.path.realpath(self.build / p): p for p in stier}
        indgange = CtestIndgange(self.build, self.mappe, set(programmer))
        if not indgange:
            raise SystemExit(f"{rel}: none of {maal} has a test that is not a gui one")
        noegle = Hash(KORT_UDGAVE, LYTTER, rel, tekst, *(f"{i.navn} {i.kommando} {i.mappe} {sorted(i.miljoe.items())}"
                                                         for i in indgange),
                      *(FilHash(p) for p in sorted(programmer)))
        sti = self.ops.rod / "kort" / (rel.replace("/", "_") + ".json")
        kort = Kort.Hent(sti, noegle)
        if kort:
            return kort, False

        build = self.build
        obj = ObjektFil(build, rel, self.src)
        if obj is None:
            raise SystemExit(f"{rel}: the build does not compile it")
        priv = self.mappe / "daekning"
        shutil.rmtree(priv, ignore_errors=True)
        (priv / "bin").mkdir(parents=True)
        (priv / "lib").mkdir()

        def koer(kmd, hvad):
            rc, ud, _ = self.Koer(kmd, cwd=build)
            if rc != 0:
                raise SystemExit(f"the coverage build ({hvad}) failed:\n{ud[-4000:]}")

        # The module compiled for coverage, without optimisation so that
        # its lines are counted as they stand.
        komp = GccKommando(NinjaKommando(build, obj))
        if komp and Path(komp[0]).name == "ccache":
            komp = komp[1:]
        ud, i = [], 0
        while i < len(komp):
            if komp[i] in ("-MT", "-MF", "-MQ"):
                i += 2
                continue
            if komp[i] in ("-MD", "-MMD"):
                i += 1
                continue
            if komp[i] == "-o":
                ud += ["-o", str(priv / Path(obj).name)]
                i += 2
                continue
            ud.append(komp[i])
            i += 1
        koer(ud + ["--coverage", "-O0"], "the module")
        nyobj = priv / Path(obj).name
        lytter = priv / "lytter.cpp"
        lytter.write_text(LYTTER, encoding="utf-8")
        lytterobj = priv / "lytter.o"
        lytterOk = self.Koer([ud[0], "-std=c++17", "-O1", "-c", str(lytter), "-o", str(lytterobj)], cwd=build)[0] == 0

        # The libraries that hold the object, copied with it replaced.
        direkte = [l.strip() for l in Ninja(build, "-t", "query", obj).partition("outputs:")[2].splitlines()
                   if l.strip()]
        arkiver = {}
        for n, a in enumerate(a for a in direkte if a.endswith(".a")):
            kopi = priv / "lib" / str(n) / Path(a).name
            kopi.parent.mkdir()
            shutil.copy2(build / a, kopi)
            koer(["ar", "r", str(kopi), str(nyobj)], "the library " + a)
            arkiver[a] = str(kopi)

        bin_ = {}
        for prog, relsti in programmer.items():
            link = GccKommando(NinjaKommando(build, relsti))
            gtest = "_ZN7testing8UnitTest11GetInstanceEv" in Symboler(prog)
            ny = []
            for j, a in enumerate(link):
                if j > 0 and link[j - 1] == "-o":
                    ny.append(str(priv / "bin" / Path(relsti).name))
                elif a == "-o" and gtest and lytterOk:
                    ny += [str(lytterobj), "-o"]
                else:
                    ny.append(arkiver.get(a, str(nyobj) if a == obj else a))
            koer(ny + ["--coverage"], "linking " + relsti)
            bin_[prog] = str(priv / "bin" / Path(relsti).name)

        # Every ctest test once, each GoogleTest test's counters on their own.
        koersel = priv / "koersel"
        strip = str(len(priv.parts) - 1)
        jobs = max(1, self.ops.jobs * self.ops.jobs_test)
        tider = [0.0] * len(indgange)
        fejl = []

        def koerEn(i):
            ind = indgange[i]
            mappe = koersel / str(i)
            mappe.mkdir(parents=True)
            kmd = [self.Sti(a) for a in ind.kommando]
            kmd[0] = bin_[os.path.realpath(kmd[0])]
            miljoe = {k: self.Sti(v) for k, v in ind.miljoe.items()}
            miljoe.update({"TAVO_DAEKNING": str(mappe), "GCOV_PREFIX_STRIP": strip,
                           "GCOV_PREFIX": str(mappe / "0")})
            t0 = time.monotonic()
            rc, ud, ude = self.Koer(kmd, timeout=1800, miljoe=miljoe, cwd=self.Sti(ind.mappe))
            tider[i] = time.monotonic() - t0
            if rc != 0 or ude:
                fejl.append(f"{ind.navn}: {'timed out' if ude else 'failed'}\n{ud[-3000:]}")

        self.Parallelt(koerEn, range(len(indgange)), jobs)
        if self.ops.stop.is_set():
            raise Afbrudt(0)
        if fejl:
            raise SystemExit(f"the tests fail without a mutant (coverage build in {self.mappe}):\n{fejl[0]}")

        tests, sekunder, mapper, ekstra = [], [], [], []
        for i, ind in enumerate(indgange):
            tsv = koersel / str(i) / "tests.tsv"
            egne = 0.0
            if tsv.exists():
                ind.gtest = True
                for linje in tsv.read_text(encoding="utf-8", errors="replace").splitlines():
                    nr, navn, ms, _ = linje.split("\t")
                    tests.append((i, navn))
                    sekunder.append(int(ms) / 1000.0)
                    mapper.append(koersel / str(i) / nr)
                    egne += int(ms) / 1000.0
            else:
                tests.append((i, None))
                sekunder.append(tider[i])
                mapper.append(koersel / str(i) / "0")
                egne = tider[i]
            ekstra.append(max(0.0, tider[i] - egne))

        gcno = nyobj.with_suffix(".gcno")
        gcdaNavn = nyobj.with_suffix(".gcda").name
        svar = [None] * len(tests)

        def gcov(t):
            gcda = mapper[t] / gcdaNavn
            if not gcda.exists():
                svar[t] = (set(), set(), [])
                return
            if not (mapper[t] / gcno.name).exists():
                (mapper[t] / gcno.name).symlink_to(gcno)
            svar[t] = GcovLinjer(gcda, rel)

        self.Parallelt(gcov, range(len(tests)), jobs)
        linjer, data, funktioner = {}, set(), {}
        for t, (koert, d, fn) in enumerate(svar):
            data |= d
            for L in koert:
                linjer.setdefault(L, set()).add(t)
            for a, b, k in fn:
                s = funktioner.setdefault((a, b), set())
                if k:
                    s.add(t)
        kort = Kort(indgange, tests, sekunder, ekstra, linjer, data,
                    [(a, b, s) for (a, b), s in sorted(funktioner.items())], sum(tider))
        kort.Gem(sti, noegle)
        shutil.rmtree(koersel, ignore_errors=True)
        return kort, True

    def Sti(self, s):
        return s.replace("{mappe}", str(self.mappe))

    def Parallelt(self, f, emner, jobs):
        """Runs f over the items in `jobs` threads; after an error the
        threads take no more items, and the first error is raised."""
        emner = list(emner)
        laas = threading.Lock()
        fejlet = []

        def traad():
            while not self.ops.stop.is_set() and not fejlet:
                with laas:
                    if not emner:
                        return
                    e = emner.pop(0)
                try:
                    f(e)
                except BaseException:
                    fejlet.append(True)
                    raise

        Samtidigt(self.ops, [traad] * max(1, jobs))

    # ---- The tests of a line ----

    def KoerValgte(self, kort, tests, hos=None, miljoe=None, timeout=None):
        """Runs the chosen tests of the map in the build of `hos` (default
        its own), each ctest test's chosen tests as one process, at most the
        worker's test jobs at a time; the first failure stops the rest.
        (killed, timed out, the test that failed)."""
        hos = hos or self
        grupper = {}
        for t in sorted(tests):
            # One process per ctest test, as ctest runs them: suites of one
            # program share state that one process would carry across.
            i, navn = kort.tests[t]
            ind = kort.indgange[i]
            g = grupper.setdefault(i, {"ind": ind, "navne": [], "tid": 0.0, "ekstra": 0.0})
            if navn is not None:
                g["navne"].append(navn)
            g["tid"] += kort.sekunder[t]
            g["ekstra"] = max(g["ekstra"], kort.ekstra[i])
        if timeout is None:
            timeout = 3 * sum(g["tid"] + g["ekstra"] for g in grupper.values()) + 10
        koe = list(grupper.values())
        koerende = []
        slut = time.monotonic() + timeout
        svar = (False, False, "")
        try:
            while (koe or koerende) and not self.ops.stop.is_set():
                while koe and len(koerende) < max(1, self.ops.jobs_test):
                    g = koe.pop(0)
                    ind = g["ind"]
                    kmd = [hos.Sti(a) for a in ind.kommando]
                    if ind.gtest:
                        kmd = [a for a in kmd if not a.startswith("--gtest_filter=")]
                        kmd += ["--gtest_filter=" + ":".join(g["navne"]), "--gtest_fail_fast"]
                    env = {k: hos.Sti(v) for k, v in ind.miljoe.items()}
                    env.update(miljoe or {})
                    ud = tempfile.TemporaryFile()
                    p = subprocess.Popen(kmd, cwd=hos.Sti(ind.mappe), env=self.Miljoe(env), start_new_session=True,
                                         stdout=ud, stderr=subprocess.STDOUT)
                    self.aktive.add(p)
                    koerende.append((p, ud, ind, g["navne"]))
                time.sleep(0.02)
                for k in list(koerende):
                    p, ud, ind, navne = k
                    rc = p.poll()
                    if rc is None:
                        continue
                    koerende.remove(k)
                    self.aktive.discard(p)
                    if rc != 0:
                        ud.seek(0)
                        tekst = ud.read().decode("utf-8", "replace")
                        ud.close()
                        doemt = ProgramDoemt(tekst, rc, set(navne)) if ind.gtest else ind.navn
                        return True, False, doemt or ind.navn
                    ud.close()
                if time.monotonic() > slut:
                    return True, True, f"time-out after {timeout:.0f} s"
            return svar
        finally:
            for p, ud, _, _ in koerende:
                Draeb(p)
                p.wait()
                self.aktive.discard(p)
                ud.close()


def Draeb(p):
    try:
        os.killpg(p.pid, signal.SIGKILL)
    except (ProcessLookupError, PermissionError):
        pass


def LaesFilArgument(arg, projekt):
    m = re.match(r"^(.*?)(?::(\d+(?:-\d+)?(?:,\d+(?:-\d+)?)*))?$", arg)
    sti, omraader = m.group(1), m.group(2)
    p = Path(sti)
    p = (Path.cwd() / p).resolve() if not p.is_absolute() else p.resolve()
    try:
        rel = str(p.relative_to(projekt.resolve()))
    except ValueError:
        raise SystemExit(f"{sti} lies outside the project {projekt}")
    if not (projekt / rel).is_file():
        raise SystemExit(f"{sti}: no such file")
    linjer = None
    if omraader:
        linjer = []
        for o in omraader.split(","):
            a, _, b = o.partition("-")
            linjer.append((int(a), int(b or a)))
    return rel, linjer


def Skriv(*a):
    print(*a, flush=True)


def Kildehash(tekst):
    """The module's text as the result file records it: a later rerun of
    only the survivors is sound only on the very text they were found in."""
    return "sha256:" + hashlib.sha256(tekst.encode("utf-8", "surrogateescape")).hexdigest()


def Noegle(mu):
    """A mutant as a result file names it: its kind, its line and the
    mutant's as they read, and which of the file's mutants with those two
    texts it is. Not its line number, which moves with the lines above."""
    return (mu.art, mu.original, mu.mutant, mu.gang)


def SkrivResultat(sti, fil, udfald, ekv, varighed, jobs, kilde, igen="", valgt="",
                  dato=None, koersel=True, historik=(), kunLinjer=False, ikkeKoert=()):
    """The result file. A whole run's has its minutes on the `run` line;
    a file that line runs have added to has a line for each of them
    (`historik`), and one made by line runs alone says that it covers only
    those (`kunLinjer`) and has no `run` line. `ikkeKoert` are mutants of
    the text the file has no result for."""
    kompileret = [u for u in udfald if u.resultat != "uncompiled"]
    draebt = [u for u in kompileret if u.resultat in ("killed", "timeout")]
    overlevere = [u for u in kompileret if u.resultat == "survived"]
    ekvivalente = [u for u in overlevere if Grund(ekv, u.mutant) is not None]
    rigtige = [u for u in overlevere if Grund(ekv, u.mutant) is None]
    ikke = [u for u in udfald if u.resultat == "uncompiled"]
    ikkeEkv = len(kompileret) - len(ekvivalente)
    linjer = [f"mutants {len(kompileret)} killed {len(draebt)} equivalent {len(ekvivalente)}",
              f"date {dato or datetime.date.today().isoformat()}",
              f"file {fil}",
              f"source {Kildehash(kilde)}",
              f"killed {len(draebt)} of {ikkeEkv} non-equivalent mutants"
              + (f" ({100.0 * len(draebt) / ikkeEkv:.1f} %)" if ikkeEkv else "")]
    if koersel is True:
        linjer.append(f"run {varighed / 60:.1f} minutes with {jobs} worker(s){igen}")
    elif koersel:
        linjer.append(koersel)
    if valgt:
        linjer.append(f"tests {valgt}")
    if kunLinjer:
        linjer.append(KUN_LINJER)
    linjer += list(historik)
    linjer.append("")

    flere = {(u.mutant.original, u.mutant.mutant) for u in udfald if u.mutant.gang > 1}
    flere |= {(mu.original, mu.mutant) for mu in ikkeKoert if mu.gang > 1}

    def linje(mu):
        gang = f" (occurrence {mu.gang})" if (mu.original, mu.mutant) in flere else ""
        return f"  line {mu.linje} {mu.art}{gang}: {mu.original}\n      -> {mu.mutant}"

    linjer.append(f"equivalent ({len(ekvivalente)}):")
    for u in ekvivalente:
        linjer += [linje(u.mutant), "      why: " + Grund(ekv, u.mutant)]
    linjer += ["", f"survived ({len(rigtige)}):"]
    for u in rigtige:
        linjer.append(linje(u.mutant))
        if not u.naaet:
            linjer.append("      no test executes its line")
    if ikkeKoert:
        linjer += ["", f"not run ({len(ikkeKoert)}):"] + [linje(mu) for mu in ikkeKoert]
    linjer += ["", f"did not compile, not counted ({len(ikke)}):"] + [linje(u.mutant) for u in ikke]
    linjer += ["", f"killed ({len(draebt)}):"]
    for u in draebt:
        linjer += [linje(u.mutant), f"      by {VALG.get(u.valg, VALG['hele'])}"
                   + (f": {u.draeber}" if u.draeber else "")]
    sti.parent.mkdir(parents=True, exist_ok=True)
    sti.write_text("\n".join(linjer) + "\n", encoding="utf-8")


KUN_LINJER = "covers only the lines of the runs below; the rest of the file has no results"


@dataclass
class Post:
    linje: int
    resultat: str           # survived (equivalent ones too), uncompiled, killed, notrun
    draeber: str = ""       # what killed it, as the file says
    naaet: bool = True


@dataclass
class Resultatfil:
    hash_: str = None
    antal: int = None       # mutants, those that did not compile counted in
    minutter: float = None  # the whole run's
    dato: str = None
    koersel: str = None     # the `run` line
    valgt: str = ""
    historik: list = field(default_factory=list)
    kunLinjer: bool = False
    poster: dict = field(default_factory=dict)   # Noegle -> Post
    draebtListet: int = 0
    draebt: int = 0


def LaesFil(sti):
    """A result file whole: its header and every mutant it names."""
    r = Resultatfil()
    afsnit = None
    linjer = sti.read_text(encoding="utf-8").split("\n")
    for i, raa in enumerate(linjer):
        if m := re.match(r"mutants (\d+) killed (\d+) equivalent \d+$", raa):
            r.antal, r.draebt = int(m.group(1)), int(m.group(2))
        elif m := re.match(r"source (\S+)$", raa):
            r.hash_ = m.group(1)
        elif m := re.match(r"date (\S+)$", raa):
            r.dato = m.group(1)
        elif m := re.match(r"run ([\d.]+) minutes.*?(?:whole run of ([\d.]+) minutes)?$", raa):
            r.minutter = float(m.group(2) or m.group(1))
            r.koersel = raa
        elif m := re.match(r"tests (.*)$", raa):
            r.valgt = m.group(1)
        elif raa == KUN_LINJER:
            r.kunLinjer = True
        elif raa.startswith(("lines ", "again ")) and afsnit is None:
            r.historik.append(raa)
        elif raa.startswith(("equivalent (", "survived (")):
            afsnit = "survived"
        elif raa.startswith("not run ("):
            afsnit = "notrun"
        elif raa.startswith("did not compile"):
            afsnit = "uncompiled"
            r.antal = (r.antal or 0) + int(re.search(r"\((\d+)\)", raa).group(1))
        elif raa.startswith("killed ("):
            afsnit = "killed"
        elif afsnit and (m := re.match(r"  line (\d+) (\w+)(?: \(occurrence (\d+)\))?: (.*)$", raa)):
            n = re.match(r"      -> (.*)$", linjer[i + 1] if i + 1 < len(linjer) else "")
            if not n:
                raise SystemExit(f"{sti}: no mutant below the line {raa!r}")
            post = Post(int(m.group(1)), afsnit)
            if afsnit == "killed":
                b = re.match(r"      by (.*)$", linjer[i + 2] if i + 2 < len(linjer) else "")
                post.draeber = b.group(1) if b else ""
                r.draebtListet += 1
            elif afsnit == "survived":
                post.naaet = not (i + 2 < len(linjer) and linjer[i + 2] == "      no test executes its line")
            r.poster[(m.group(2), m.group(4), n.group(1), int(m.group(3) or 1))] = post
    return r


def LaesResultat(sti):
    """What a result file says of the run that made it: the hash of the
    module's text (None in a file from before the hash), how many mutants
    there were, the whole run's minutes, {(line, kind, line text, mutant
    text, occurrence): "survived" or "uncompiled"} for every mutant not
    killed, and {the same key: what killed it} where the file says."""
    r = LaesFil(sti)
    udfald, draebt = {}, {}
    for (art, orig, mut, gang), post in r.poster.items():
        noegle = (post.linje, art, orig, mut, gang)
        if post.resultat == "killed":
            draebt[noegle] = post.draeber
        elif post.resultat in ("survived", "uncompiled"):
            udfald[noegle] = post.resultat
    return r.hash_, r.antal, r.minutter, udfald, draebt


def TekstMedHash(projekt, rel, hash_):
    """The module's text that a result file was made from, from the
    project's history, or None."""
    if not hash_ or not shutil.which("git"):
        return None
    log = subprocess.run(["git", "-C", str(projekt), "log", "--format=%H", "-n", "400", "--", rel],
                         capture_output=True, text=True)
    for c in log.stdout.split() if log.returncode == 0 else ():
        vis = subprocess.run(["git", "-C", str(projekt), "show", f"{c}:{rel}"], capture_output=True)
        if vis.returncode == 0:
            tekst = vis.stdout.decode("utf-8", "surrogateescape")
            if Kildehash(tekst) == hash_:
                return tekst
    return None


def Flet(sti, projekt, rel, tekst, alle, nye, lav, ekv, historie, varighed, jobs, valgt):
    """Puts the outcomes of a run on some of a module's mutants (a line run
    or a rerun of survivors) into its result file: they replace what the
    file had for the same mutants, the others keep theirs at the lines
    they stand on now. Returns every outcome the file now holds.

    A file from a whole run that lists only what was not killed counts the
    rest killed: which those are is known from the text it was made from
    when the history holds it; otherwise the mutants of the text that the
    file does not name are taken as those, as a rerun of survivors takes
    them, but only when they are no more than it counts killed and not
    listed. More are the mark of another text or runner: they are then
    listed as not run, as are mutants the file cannot have known."""
    gammel = LaesFil(sti) if sti.exists() else None
    nyeK = {Noegle(u.mutant): u for u in nye}
    alleK = {Noegle(mu) for mu in alle}
    poster = gammel.poster if gammel else {}
    kunLinjer = gammel is None or gammel.kunLinjer
    for noegle in poster:
        if noegle not in alleK and noegle not in nyeK:
            Skriv(f"  note: {rel}: the result file's {noegle[0]} mutant of {noegle[1]!r} is no longer made;"
                  " its result is dropped")
    skjulte = None   # the killed ones the file does not list, when known
    antaget = 0
    if gammel and not kunLinjer and gammel.draebtListet < gammel.draebt:
        gl = gammel.hash_ and (tekst if gammel.hash_ == Kildehash(tekst)
                               else TekstMedHash(projekt, rel, gammel.hash_))
        if gl:
            skjulte = {Noegle(mu) for mu in lav(gl)} - set(poster)
    ukendte = [mu for mu in alle if Noegle(mu) not in nyeK and Noegle(mu) not in poster]
    antage = (gammel is not None and not kunLinjer and skjulte is None
              and len(ukendte) <= gammel.draebt - gammel.draebtListet)
    if gammel and not kunLinjer and skjulte is None and not antage and gammel.draebtListet < gammel.draebt:
        Skriv(f"  note: {sti.name} lists only the mutants it did not kill, and the text or runner it was made"
              f" with makes {len(ukendte)} mutants it does not name where it counts"
              f" {gammel.draebt - gammel.draebtListet} killed: they are listed as not run")
    udfald, ikkeKoert = [], []
    for mu in alle:
        noegle = Noegle(mu)
        if noegle in nyeK:
            udfald.append(nyeK[noegle])
        elif noegle in poster and poster[noegle].resultat != "notrun":
            post = poster[noegle]
            u = Udfald(mu, post.resultat, valg="foer", naaet=post.naaet)
            if post.resultat == "killed":
                u.draeber = Foer(post.draeber)
            udfald.append(u)
        elif kunLinjer:
            continue
        elif noegle in poster:
            ikkeKoert.append(mu)
        elif antage or (skjulte is not None and noegle in skjulte):
            udfald.append(Udfald(mu, "killed", valg="foer"))
            antaget += antage
        else:
            ikkeKoert.append(mu)
    if antaget:
        Skriv(f"  note: {sti.name} lists only the mutants it did not kill and its text is not in the history:"
              f" {antaget} mutants it does not name are taken as killed (it counts"
              f" {gammel.draebt - gammel.draebtListet} unlisted)")
    if ikkeKoert:
        Skriv(f"  note: {len(ikkeKoert)} mutants of {rel} have no result in {sti.name}; --again runs them")
    historik = (gammel.historik if gammel else []) + [
        f"{historie} {datetime.date.today().isoformat()}: {varighed / 60:.1f} minutes with {jobs} worker(s)"]
    SkrivResultat(sti, rel, udfald, ekv, varighed, jobs, tekst, valgt=valgt or (gammel.valgt if gammel else ""),
                  dato=gammel.dato if gammel and not kunLinjer else None,
                  koersel=gammel.koersel if gammel and not kunLinjer else None,
                  historik=historik, kunLinjer=kunLinjer, ikkeKoert=ikkeKoert)
    return udfald


def Foer(draeber):
    """What killed a mutant in an earlier run, as a later file says it
    after "an earlier run": not once more for every run that keeps it."""
    return re.sub(r"^" + re.escape(VALG["foer"]) + r"(: |$)", "", draeber)


def Omraader(linjer):
    return ",".join(f"{a}-{b}" if b != a else f"{a}" for a, b in linjer)


def Igen(sti, rel, tekst, mutanter, ekv):
    """The outcomes a rerun keeps from the result file, the mutants it
    runs again, and whether the rerun goes into the file as line runs do
    (a file that line runs made or added to). A whole run's file lists
    only what was not killed, so the rest is killed only if the runner
    makes the very mutants it made then."""
    if not sti.exists():
        raise SystemExit(f"{rel}: there is no result file {sti} to run again; a whole run is needed")
    fil = LaesFil(sti)
    if fil.hash_ != Kildehash(tekst):
        raise SystemExit(f"{rel} is not the text {sti} was made from"
                         f"{'' if fil.hash_ else ' (the file records none)'}; a whole run is needed")
    noegler = {Noegle(mu): mu for mu in mutanter}
    flet = fil.kunLinjer or bool(fil.historik) or any(p.resultat == "notrun" for p in fil.poster.values())
    fejl = not set(fil.poster) <= set(noegler)
    if not fil.kunLinjer:
        ikkeKoert = sum(p.resultat == "notrun" for p in fil.poster.values())
        fejl = fejl or fil.antal + ikkeKoert != len(mutanter)
    if fejl:
        raise SystemExit(f"{rel}: the runner makes other mutants of it than {sti} counts "
                         f"(other kinds or calls, a changed header or runner); a whole run is needed")
    behold, koer = [], []
    for noegle, mu in noegler.items():
        post = fil.poster.get(noegle)
        if post is None and fil.kunLinjer:
            continue
        udfald = post.resultat if post else "killed"
        if udfald == "notrun" or (udfald == "survived" and Grund(ekv, mu) is None):
            koer.append(mu)
        else:
            u = Udfald(mu, udfald, valg="foer", naaet=post.naaet if post else True)
            if post and post.draeber:
                u.draeber = Foer(post.draeber)
            behold.append(u)
    return behold, koer, fil.minutter, flet


def Samtidigt(ops, opgaver):
    """Runs the callables each in a thread of its own and waits for all;
    the first error is raised (an interrupt meanwhile ends the run)."""
    fejl = []

    def koer(f):
        try:
            f()
        except BaseException as e:  # noqa: B902 - passed on to the main thread
            if not ops.stop.is_set():
                fejl.append(e)

    traade = [threading.Thread(target=koer, args=(f,), daemon=True) for f in opgaver]
    for t in traade:
        t.start()
    for t in traade:
        while t.is_alive():
            t.join(0.2)
    if fejl:
        raise fejl[0]
    if ops.stop.is_set():
        raise Afbrudt(0)


class Linjer:
    """Offsets to line numbers, quickly."""

    def __init__(self, tekst):
        self.starter = [0] + [m.end() for m in re.finditer("\n", tekst)]

    def __call__(self, offset):
        import bisect
        return bisect.bisect_right(self.starter, offset)


class FilKoersel:
    """One file's run: the choice of tests, the coverage map and the
    schemata, then the mutants, in this order:
      1. the mutants switched in one build (shared by every worker), each
         with the tests of its line, the neighbours' killers first;
      2. their survivors with the whole suites, in groups that are split
         when they fail, so that a kill is always one mutant's;
      3. the mutants built one at a time in each worker's own copy, each
         survivor with the whole suites at once."""

    def __init__(self, ops, arbejdere, billede, projekt, a, resultater, egne, plan):
        self.ops, self.arbejdere = ops, arbejdere
        self.billede, self.projekt, self.a, self.egne = billede, projekt, a, egne
        self.rel, self.linjer, self.tekst, self.mutanter, testmappe, maal, self.lav = plan
        self.resultater = resultater
        self.valg = {"maal": maal, "testmappe": testmappe, "stier": None,
                     "beskrivelse": "(given command)" if egne else ""}
        self.udfald = []
        self.laas = threading.Lock()
        self.kort = None
        self.tests = {}          # mutant number -> (tests or None, how chosen)
        self.linjedraebere = []  # (line, test) of every kill by a line's tests
        self.skema = set()       # numbers of the mutants in the schemata build
        self.rod = []
        self.hver = {}
        self.nr = Linjer(self.tekst)
        self.grund = threading.RLock()
        self.ekv = {}

    def Meld(self, u):
        with self.laas:
            self.udfald.append(u)
            mu = u.mutant
            hvordan = ""
            if u.resultat in ("killed", "timeout"):
                hvordan = f" by {VALG.get(u.valg, VALG['hele'])}" + (f" ({Forkort(u.draeber, 80)})" if u.draeber else "")
            elif u.resultat == "survived" and not u.naaet:
                hvordan = " (no test executes its line)"
            Skriv(f"  [{len(self.udfald)}/{len(self.mutanter)}] {self.rel}:{mu.linje} {mu.art} "
                  f"{Forkort(mu.Aendring(self.tekst))}: {u.resultat}{hvordan} ({u.sekunder:.1f} s)")

    # ---- The phases ----

    def Koer(self):
        ops, rel, a = self.ops, self.rel, self.a
        w0 = self.arbejdere[0]
        ekv = self.ekv = LaesEkvivalente(self.resultater / (Path(rel).stem + ".ekvivalente"))
        koeres, igen, flet = self.mutanter, "", bool(self.linjer)
        if a.again:
            behold, koeres, hele, flet = Igen(self.resultater / (Path(rel).stem + ".txt"), rel, self.tekst,
                                              self.mutanter, ekv)
            if not flet:
                self.udfald += behold
            igen = (f" for the {len(koeres)} survivors of a whole run"
                    + (f" of {hele:.1f} minutes" if hele is not None else ""))
            Skriv(f"  again: {len(koeres)} survivors; {len(behold)} mutants keep the outcome they had")
        filstart = time.monotonic()

        if koeres:
            if self.valg["maal"] is None:
                w0.Vaelg(self.billede, self.projekt, rel, self.valg)
            Skriv(f"  tests: {self.valg['beskrivelse']}")
            self.Forbered(koeres)
            lone = [mu for mu in koeres if mu.nr in self.tests and mu.nr not in self.skema]
            skemaMus = [mu for mu in koeres if mu.nr in self.tests and mu.nr in self.skema]
            if skemaMus:
                self.Fase(skemaMus, self.ProevSkema, self.arbejdere)
                self.Hele(w0)
            w0.TilbageFoer()
            if lone:
                # Another worker builds its own copy first: worth it only
                # for more than a few.
                self.Fase(lone, self.ProevAlene,
                          self.arbejdere if len(lone) >= 4 * len(self.arbejdere) else [w0])

        self.udfald.sort(key=lambda u: u.mutant.nr)
        brugt = {(u.mutant.original, u.mutant.mutant, g) for u in self.udfald for g in (0, u.mutant.gang)}
        for noegle in ekv:
            if noegle not in brugt:
                Skriv(f"  note: no mutant of {rel} matches the equivalent entry {noegle[0]!r} -> {noegle[1]!r}")
        for u in self.udfald:
            if u.resultat in ("killed", "timeout") and Grund(ekv, u.mutant) is not None:
                Skriv(f"  note: {rel}:{u.mutant.linje} is marked equivalent but was killed")
        varighed = time.monotonic() - filstart
        valgt = ""
        if ops.perlinje and self.kort:
            valgt = ("of each mutant's line (from a coverage map), the whole suites over their survivors: "
                     + self.valg["beskrivelse"])
        elif not self.egne:
            valgt = "the whole suites: " + self.valg["beskrivelse"]
        sti = self.resultater / (Path(rel).stem + ".txt")
        if not koeres:
            # Nothing ran, so no tests were chosen: the file keeps its own.
            valgt = LaesFil(sti).valgt if sti.exists() else ""
        filens = None
        if flet and not a.no_write:
            historie = (f"lines {Omraader(self.linjer)} run" if self.linjer
                        else f"again {len(koeres)} survivors run")
            alle = self.mutanter if a.again else self.lav(self.tekst)
            filens = Flet(sti, self.projekt, rel, self.tekst, alle, self.udfald, self.lav, ekv, historie,
                          varighed, len(self.arbejdere), valgt)
        elif not a.no_write:
            SkrivResultat(sti, rel, self.udfald, ekv, varighed, len(self.arbejdere), self.tekst, igen, valgt)
        kompileret = [u for u in self.udfald if u.resultat != "uncompiled"]
        draebt = [u for u in kompileret if u.resultat in ("killed", "timeout")]
        rigtige = [u for u in kompileret if u.resultat == "survived" and Grund(ekv, u.mutant) is None]
        ekvn = len(kompileret) - len(draebt) - len(rigtige)
        Skriv(f"{rel}: survivors")
        for u in rigtige:
            Skriv(f"  {rel}:{u.mutant.linje}: {u.mutant.art} {Forkort(u.mutant.Aendring(self.tekst))}: {u.mutant.mutant}"
                  + ("" if u.naaet else "  (no test executes its line)"))
        for u in self.udfald:
            if u.resultat == "uncompiled":
                Skriv(f"  did not compile: {rel}:{u.mutant.linje}: {Forkort(u.mutant.Aendring(self.tekst))}")
        ikkeEkv = len(kompileret) - ekvn
        rate = f"{100.0 * len(draebt) / ikkeEkv:.1f} %" if ikkeEkv else "-"
        fordeling = {}
        for u in draebt:
            fordeling[u.valg] = fordeling.get(u.valg, 0) + 1
        Skriv(f"{rel}: killed {len(draebt)} of {ikkeEkv} non-equivalent mutants ({rate}); "
              f"equivalent {ekvn}; did not compile {len(self.udfald) - len(kompileret)}; "
              f"{varighed / 60:.1f} minutes"
              + ("" if not fordeling else "; killed by " + ", ".join(
                  f"{VALG.get(k, k)} {v}" for k, v in sorted(fordeling.items()))))
        if filens is not None:
            fk = [u for u in filens if u.resultat != "uncompiled"]
            fd = sum(u.resultat in ("killed", "timeout") for u in fk)
            fe = sum(u.resultat == "survived" and Grund(ekv, u.mutant) is not None for u in fk)
            Skriv(f"{rel}: the result file now: mutants {len(fk)} killed {fd} equivalent {fe}"
                  + (f" ({100.0 * fd / (len(fk) - fe):.1f} %)" if len(fk) > fe else ""))
        return len(rigtige)

    def Forbered(self, koeres):
        """The coverage map, made from worker 0's unmutated build (its own
        copies of the module's object, libraries and programs beside it),
        then the schemata build in the same copy."""
        ops = self.ops
        if ops.perlinje and self.valg["stier"]:
            t0 = time.monotonic()
            self.kort, ny = self.arbejdere[0].LavKort(self.billede, self.rel, self.tekst, self.valg)
            Skriv(f"  coverage map: {len(self.kort.tests)} tests in {len(self.kort.indgange)} ctest tests, "
                  + (f"made in {time.monotonic() - t0:.0f} s" if ny else "kept from the run before"))
        if ops.stop.is_set():
            raise Afbrudt(0)
        self.Skemabyg(koeres)
        if ops.stop.is_set():
            raise Afbrudt(0)
        for mu in koeres:
            if self.kort is None:
                self.tests[mu.nr] = (None, "hele")
                continue
            tests, hvordan = self.kort.Valg(mu, self.tekst)
            if tests is not None and not tests:
                self.Meld(Udfald(mu, "survived", naaet=False))
                continue
            self.tests[mu.nr] = (tests, hvordan or "hele")

    def Skemabyg(self, koeres):
        """Worker 0's copy built with every mutant it can hold behind its
        switch; those the compiler refuses are taken out, round by round."""
        w0, ops = self.arbejdere[0], self.ops
        w0.Klargoer(self.billede, self.valg["maal"], self.valg["testmappe"])
        if not ops.skema:
            return
        sk = Skemaer(self.tekst)
        self.hver, self.rod = sk.Enheder(koeres)
        inde = set(self.hver)
        t0 = time.monotonic()
        for runde in range(1, 13):
            if not inde:
                break
            ny = sk.Tekst(SkemaUdvalg(self.rod, inde))
            if not w0.SkrivModul(self.rel, self.tekst, ny):
                return
            rc, ud = w0.Byg(self.valg["maal"], self.valg["testmappe"])
            if ops.stop.is_set():
                return
            if rc == 0:
                self.skema = inde
                Skriv(f"  schemata: {len(inde)} of {len(koeres)} mutants in one build "
                      f"({runde} round(s), {time.monotonic() - t0:.0f} s)")
                return
            skyldige, fejl = sk.Skyldige(FejlLinjer(ud, self.rel))
            ude = set(skyldige)
            for n in inde:
                e = self.hver[n]
                if any(self.nr(e.start) <= L <= self.nr(e.slut) for L in fejl):
                    ude.add(n)
            if not ude and fejl:
                # The compiler blamed the line after a piece (an else
                # left without its if): the closest piece before it.
                foer = [self.nr(self.hver[n].slut) for n in inde if self.nr(self.hver[n].slut) < min(fejl)]
                if foer:
                    ude = {n for n in inde if self.nr(self.hver[n].slut) == max(foer)}
            if not ude:
                break
            inde -= ude
        w0.TilbageFoer()
        Skriv(f"  schemata: the compiler refused them; every mutant is built on its own")

    def Fase(self, mutanter, proev, arbejdere):
        """Each worker takes mutants from the queue until it is empty."""
        koe = queue.Queue()
        for mu in mutanter:
            koe.put(mu)

        def arbejd(w):
            while not self.ops.stop.is_set():
                try:
                    mu = koe.get_nowait()
                except queue.Empty:
                    return
                t0 = time.monotonic()
                u = proev(w, mu)
                if u is None:
                    return
                u.sekunder = time.monotonic() - t0
                self.Meld(u)

        Samtidigt(self.ops, [lambda w=w: arbejd(w) for w in arbejdere])

    def Grundlinjer(self, w, hos, mutanter_, hele=False):
        """Once per build that tests run in: the tests the mutants will
        run pass there unmutated (those of their lines, or the whole suites
        when some mutant needs them). With `hele`, the whole suites' time-out
        too."""
        with self.grund:
            if hos.grundlinje != self.rel:
                alle = set()
                for mu in mutanter_:
                    tests, _ = self.tests[mu.nr]
                    if tests is None:
                        hele = True
                    else:
                        alle |= tests
                if alle:
                    ok, ude, hvem = w.KoerValgte(self.kort, alle, hos=hos,
                                                 timeout=3 * (sum(self.kort.sekunder[t] for t in alle)
                                                              + sum(self.kort.ekstra)) + 60)
                    if ok:
                        raise SystemExit(f"the tests fail without a mutant ({hos.mappe}): {hvem}")
                hos.grundlinje = self.rel
            if hele or not self.kort:
                self.HeleTid(w, hos)

    def HeleTid(self, w, hos):
        """The whole suites' time-out, from one unmutated run of them in
        the build of `hos`."""
        with self.grund:
            if self.ops.timeout:
                return
            t0 = time.monotonic()
            rc, ud, _ = w.Koer(hos.Kommando(self.ops.test, self.valg["maal"], self.valg["testmappe"],
                                            self.ops.jobs_test))
            if rc != 0:
                raise SystemExit(f"the tests fail without a mutant ({hos.mappe}):\n{ud[-4000:]}")
            sek = time.monotonic() - t0
            self.ops.timeout = self.a.timeout or 3 * sek + 30
            Skriv(f"  unmutated whole suites pass in {sek:.1f} s; a run of them may take {self.ops.timeout:.0f} s")

    def Linjens(self, w, mu, hos, miljoe):
        """The tests of the mutant's line, those that killed its
        neighbours first; (killed, timed out, the test that failed)."""
        tests, _ = self.tests[mu.nr]
        with self.laas:
            afstand = {}
            for L, t in self.linjedraebere:
                if t in tests:
                    afstand[t] = min(afstand.get(t, 10 ** 9), abs(L - mu.linje))
        foerst = sorted((t for t in afstand if afstand[t] <= 40), key=lambda t: (afstand[t], t))[:2]
        if foerst and len(foerst) < len(tests):
            svar = w.KoerValgte(self.kort, set(foerst), hos=hos, miljoe=miljoe, timeout=self.a.timeout)
            if svar[0] or self.ops.stop.is_set():
                return svar
            return w.KoerValgte(self.kort, tests - set(foerst), hos=hos, miljoe=miljoe, timeout=self.a.timeout)
        return w.KoerValgte(self.kort, tests, hos=hos, miljoe=miljoe, timeout=self.a.timeout)

    def Draebt(self, u, mu, draebt, ude, hvem, valg):
        u.resultat = "timeout" if ude else "killed" if draebt else "survived"
        if draebt:
            u.valg, u.draeber = valg, hvem
            if valg in ("linje", "funktion") and not ude and self.kort:
                t = next((t for t in sorted(self.tests[mu.nr][0] or ()) if self.kort.tests[t][1] == hvem), None)
                if t is not None:
                    with self.laas:
                        self.linjedraebere.append((mu.linje, t))
        return u

    def ProevSkema(self, w, mu):
        """A mutant of the schemata build, switched on in worker 0's copy."""
        w0 = self.arbejdere[0]
        self.Grundlinjer(w, w0, [m for m in self.mutanter if m.nr in self.skema and m.nr in self.tests])
        miljoe = {"TAVO_MUTANT": str(mu.nr)}
        tests, hvordan = self.tests[mu.nr]
        u = Udfald(mu)
        if tests is None:
            self.HeleTid(w, w0)
            d, ude, hvem = w.Test(self.valg["maal"], self.valg["testmappe"], hos=w0, miljoe=miljoe)
            return None if self.ops.stop.is_set() else self.Draebt(u, mu, d, ude, hvem, "hele")
        d, ude, hvem = self.Linjens(w, mu, w0, miljoe)
        if self.ops.stop.is_set():
            return None
        return self.Draebt(u, mu, d, ude, hvem, hvordan)

    def Hele(self, w0):
        """The survivors of the schemata build that tests reached, once
        with the whole suites: a group of mutants at a time (never two in
        one piece), split in halves when it fails, so that a mutant counts
        killed only when it failed the suites alone."""
        if not (self.ops.perlinje and self.kort):
            return
        overlevere = {u.mutant.nr: u for u in self.udfald
                      if u.resultat == "survived" and u.naaet and u.mutant.nr in self.skema
                      and self.tests.get(u.mutant.nr, (None,))[0] is not None
                      and Grund(self.ekv, u.mutant) is None}
        if not overlevere:
            return
        self.HeleTid(w0, w0)
        rodAf = {}

        def merk(enheder, r):
            for e in enheder:
                for mu in e.mutanter:
                    rodAf[mu.nr] = id(r if r is not None else e)
                merk(e.boern, r if r is not None else e)

        merk(self.rod, None)
        pr = {}
        for n in sorted(overlevere):
            pr.setdefault(rodAf.get(n, n), []).append(n)
        grupper = []
        for i in range(max(len(v) for v in pr.values())):
            g = [v[i] for v in pr.values() if i < len(v)]
            grupper += [g[k:k + 32] for k in range(0, len(g), 32)]
        Skriv(f"  the whole suites over {len(overlevere)} survivors, in {len(grupper)} group(s)")
        koe = list(grupper)
        i_gang = [0]
        cv = threading.Condition()

        def arbejd(w):
            while not self.ops.stop.is_set():
                with cv:
                    while not koe and i_gang[0] and not self.ops.stop.is_set():
                        cv.wait(0.2)
                    if not koe:
                        return
                    g = koe.pop(0)
                    i_gang[0] += 1
                t0 = time.monotonic()
                d, ude, hvem = w.Test(self.valg["maal"], self.valg["testmappe"], hos=w0,
                                      miljoe={"TAVO_MUTANT": ",".join(map(str, g))})
                with cv:
                    i_gang[0] -= 1
                    if self.ops.stop.is_set():
                        return
                    if d and len(g) > 1:
                        koe.extend([g[:len(g) // 2], g[len(g) // 2:]])
                    elif d:
                        u = overlevere[g[0]]
                        with self.laas:
                            self.udfald.remove(u)
                        ny = self.Draebt(Udfald(u.mutant), u.mutant, d, ude, hvem, "hele")
                        ny.sekunder = time.monotonic() - t0
                        self.Meld(ny)
                    cv.notify_all()

        Samtidigt(self.ops, [lambda w=w: arbejd(w) for w in self.arbejdere])

    def ProevAlene(self, w, mu):
        """A mutant built on its own in the worker's copy: the programs its
        tests need, those tests, and when it survives them, every program
        and the whole suites."""
        ops, valg = self.ops, self.valg
        if not w.klar:
            w.Klargoer(self.billede, valg["maal"], valg["testmappe"])
        alene = [m for m in self.mutanter if m.nr in self.tests and m.nr not in self.skema]
        self.Grundlinjer(w, w, alene, hele=True)
        tests, hvordan = self.tests[mu.nr]
        maal = valg["maal"]
        if tests is not None:
            stier = {os.path.realpath(w.build / p): Path(p).name for p in valg["stier"]}
            maal = " ".join(sorted({stier.get(os.path.realpath(w.Sti(self.kort.indgange[self.kort.tests[t][0]]
                                                                      .kommando[0])), "")
                                    for t in tests} - {""})) or valg["maal"]
        u = Udfald(mu)
        try:
            ny = self.tekst[:mu.start] + mu.ny + self.tekst[mu.slut:]
            if not w.SkrivModul(self.rel, self.tekst, ny):
                return None
            rc, _ = w.Byg(maal, valg["testmappe"])
            if ops.stop.is_set():
                return None
            if rc != 0:
                u.resultat = "uncompiled"
                return u
            if tests is None:
                d, ude, hvem = w.Test(maal, valg["testmappe"])
                return None if ops.stop.is_set() else self.Draebt(u, mu, d, ude, hvem, "hele")
            d, ude, hvem = self.Linjens(w, mu, w, None)
            if ops.stop.is_set():
                return None
            self.Draebt(u, mu, d, ude, hvem, hvordan)
            if u.resultat == "survived" and Grund(self.ekv, mu) is None:
                rc, _ = w.Byg(valg["maal"], valg["testmappe"])
                if rc == 0:
                    d, ude, hvem = w.Test(valg["maal"], valg["testmappe"])
                    if ops.stop.is_set():
                        return None
                    self.Draebt(u, mu, d, ude, hvem, "hele")
            return u
        finally:
            w.TilbageFoer()


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                 formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("filer", nargs="+", metavar="FILE[:FROM-TO]")
    ap.add_argument("--full", action="store_true",
                    help="run every mutant with the whole suites of the module's programs, not only the tests"
                         " of its line")
    ap.add_argument("--jobs", type=int, default=1)
    ap.add_argument("--list", action="store_true")
    ap.add_argument("--project", type=Path, default=Path(__file__).resolve().parent.parent)
    ap.add_argument("--build-root", type=Path)
    ap.add_argument("--results", type=Path)
    ap.add_argument("--no-write", action="store_true")
    ap.add_argument("--timeout", type=float)
    ap.add_argument("--configure-cmd")
    ap.add_argument("--build-cmd")
    ap.add_argument("--test-cmd")
    ap.add_argument("--build-jobs", type=int, default=0, help="build jobs of each worker (default 4 / workers)")
    ap.add_argument("--test-jobs", type=int, default=2, help="ctest jobs of each worker")
    ap.add_argument("--calls", default=STANDARD_KALD)
    ap.add_argument("--linked", action="store_true",
                    help="test with every program that links the module, not only those that call it")
    ap.add_argument("--again", action="store_true",
                    help="run only the survivors of the module's result file again")
    ap.add_argument("--schemata", action=argparse.BooleanOptionalAction, default=None,
                    help="compile the mutants into one build behind a switch (default: with the project's own"
                         " commands)")
    ap.add_argument("--kinds", default=",".join(ARTER),
                    help="the kinds of mutant to make, comma-separated (default all: %(default)s)")
    a = ap.parse_args(argv)

    projekt = a.project.resolve()
    rod = (a.build_root or projekt / "build" / "mutate").resolve()
    resultater = (a.results or projekt / "tests" / "mutation").resolve()
    egne = a.build_cmd or a.test_cmd
    if egne and not (a.build_cmd and a.test_cmd):
        ap.error("--build-cmd and --test-cmd go together")
    jobs = max(1, a.jobs)
    build_jobs = a.build_jobs or max(1, 4 // jobs)
    if egne:
        ops = Opsaetning(projekt, rod, a.configure_cmd or "", a.build_cmd, a.test_cmd, False, a.full,
                         build_jobs, a.test_jobs)
    else:
        udenfor = "-LE gui {select} --no-tests=error --stop-on-failure -j {jobs}"
        ops = Opsaetning(
            projekt, rod,
            # The standard library's checked indexes stand in for the
            # sanitizers: a mutant that reads or writes one past a vector or
            # string ends the test as the sanitizer build would.
            "cmake -S {src} -B {build} -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVO_SANITIZE=OFF"
            " -DTAVO_BENCH=OFF -DCMAKE_CXX_FLAGS=-D_GLIBCXX_ASSERTIONS > /dev/null",
            "cmake --build {build} -j {jobs} --target {target} " + " ".join(Programmer(projekt)),
            "ctest --test-dir {build}/{testdir} " + udenfor,
            True, a.full, build_jobs, a.test_jobs)
    ops.jobs = jobs
    ops.perlinje = ops.tavo and not a.full
    ops.skema = a.schemata if a.schemata is not None else ops.tavo

    # The mutants of each file, from one picture of the project.
    billede = Oejeblik(projekt, ProjektFiler(projekt, rod))
    arter = tuple(k.strip() for k in a.kinds.split(",") if k.strip())
    ukendte = [k for k in arter if k not in ARTER]
    if ukendte:
        ap.error(f"unknown kinds: {', '.join(ukendte)} (known: {', '.join(ARTER)})")
    felter = Felter(billede) if "field" in arter else None
    ops.bred = a.linked
    planer = []
    for arg in a.filer:
        rel, linjer = LaesFilArgument(arg, projekt)
        if a.again and linjer:
            ap.error(f"{arg}: --again takes the whole file: it runs what the result file left open")
        if rel not in billede:
            raise SystemExit(f"{arg}: not a file of the project")
        tekst = billede[rel][0].decode("utf-8", "surrogateescape")
        mutanter = LavMutanter(rel, tekst, a.calls, linjer, felter, arter)
        # Tavo's own runs choose their tests from the build's graph once
        # the first scratch build is configured.
        testmappe, maal = ("", "") if egne else (None, None)
        planer.append((rel, linjer, tekst, mutanter, testmappe, maal,
                       lambda t, rel=rel: LavMutanter(rel, t, a.calls, None, felter, arter)))

    if a.list:
        i = 0
        for rel, _, tekst, mutanter, *_ in planer:
            for mu in mutanter:
                i += 1
                Skriv(f"{rel}:{mu.linje}: {mu.art} {Forkort(mu.Aendring(tekst))}: {mu.mutant}")
        Skriv(f"{i} mutants")
        return 0

    aktive = set()
    arbejdere = [Arbejder(f"w{n}", ops, aktive) for n in range(jobs)]
    for w in arbejdere:
        w.Laas()

    def afbryd(signum, frame):
        if not ops.stop.is_set():
            ops.stop.set()
            raise Afbrudt(signum)

    def ryd():
        """Stops the workers and puts every scratch file back. A second
        signal meanwhile is ignored: the handler raises only once."""
        ops.stop.set()
        for _ in range(600):
            for p in list(aktive):
                Draeb(p)
            if not any(t.is_alive() for t in threading.enumerate() if t is not threading.current_thread()
                       and t.daemon):
                break
            time.sleep(0.1)
        for w in arbejdere:
            w.TilbageFoer()

    gamle = {s: signal.signal(s, afbryd) for s in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP)}
    start = time.monotonic()
    overlevende = 0
    try:
        for plan in planer:
            ops.valgt = None
            ops.timeout = 0.0
            ops.draebere.clear()
            for w in arbejdere:
                w.klar = False
                w.grundlinje = None
            Skriv(f"{plan[0]}: {len(plan[3])} mutants")
            overlevende += FilKoersel(ops, arbejdere, billede, projekt, a, resultater, egne, plan).Koer()
    except Afbrudt:
        ryd()
        Skriv("interrupted; the scratch copies are as the project is")
        return 130
    except SystemExit as e:
        ryd()
        if isinstance(e.code, str):
            print(e.code, file=sys.stderr)
            return 2
        raise
    finally:
        ryd()
        for s, h in gamle.items():
            signal.signal(s, h)
    if len(planer) > 1:
        Skriv(f"all files: {time.monotonic() - start:.0f} s")
    return 1 if overlevende else 0


def Forkort(t, n=160):
    t = " ".join(t.split())
    return t if len(t) <= n else t[:n - 3] + "..."


if __name__ == "__main__":
    sys.exit(main())
