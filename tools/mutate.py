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
--linked, takes every program whose link pulls its object in; the mirrored
test folder is used only for a file the graph does not know. A mutant is written into
the scratch copy, those programs are rebuilt and their tests (not the gui
ones) run, and the file is put back; it is put back on every way out
(errors, Ctrl+C, SIGTERM, SIGHUP), and a run after a hard kill mends the
copy when it syncs it. The tests that killed earlier mutants of the file
run first, the others only when those pass.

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

  --full             run the whole suite but the gui tests, not only the
                     folder's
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
                     unmutated run, plus 30)
  --configure-cmd, --build-cmd, --test-cmd CMD
                     the commands for another project; in them {src},
                     {build}, {target}, {testdir} and {jobs} are replaced
  --calls REGEX      the names of calls that the call mutants drop
  --kinds K,K...     the kinds of mutant to make (default all)
  --linked           test with every program whose link takes the module
                     in, not only those that call it
  --again            run again only the survivors of the module's result
                     file (those not kept as equivalent), keeping its killed
                     and not compiled ones; refused unless the module's text
                     is the one the file was made from

The result file of a module (written only when the whole file was run)
starts with `mutants <n> killed <k> equivalent <e>`, n counting the mutants
that compiled; then the date, a hash of the module's text, and each
equivalent mutant with its reason,
each survivor, and the mutants that did not compile. The reasons are kept
by hand in <module>.ekvivalente, in blocks of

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
import threading
import time
from dataclasses import dataclass, field
from pathlib import Path

STANDARD_KALD = (r"(?i)flush|fsync|sync|commit|fuldfoer|besluttet|close|luk|check|tjek|kontrol"
                 r"|gem|save|allowed|tilladt")


# ---- Code and its masks ------------------------------------------------------

def Maskeret(tekst):
    """The text with comments, string and character literals and
    preprocessor lines blanked out (newlines kept), so offsets match."""
    ud = list(tekst)
    n = len(tekst)
    i = 0
    linjestart = True

    def blank(fra, til):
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
            blank(i, j)
            i = j
            continue
        linjestart = False
        if tekst.startswith("//", i):
            j = tekst.find("\n", i)
            j = n if j < 0 else j
            blank(i, j)
            i = j
        elif tekst.startswith("/*", i):
            j = tekst.find("*/", i + 2)
            j = n if j < 0 else j + 2
            blank(i, j)
            i = j
        elif c == '"' and re.search(r"(?<![\w])(u8|u|U|L)?R$", tekst[max(0, i - 3):i]):
            m = re.match(r'"([^()\\\s]{0,16})\(', tekst[i:])
            if not m:
                i += 1
                continue
            slut = ")" + m.group(1) + '"'
            j = tekst.find(slut, i + m.end())
            j = n if j < 0 else j + len(slut)
            blank(i, j)
            i = j
        elif c == '"' or (c == "'" and not (i > 0 and tekst[i - 1].isalnum() and i + 1 < n and tekst[i + 1].isalnum()
                                            and re.match(r"[0-9]", NummerStart(tekst, i)))):
            j = i + 1
            while j < n and tekst[j] != c and tekst[j] != "\n":
                j += 2 if tekst[j] == "\\" else 1
            j = min(j + 1, n)
            blank(i, j)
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
        if linjer and not any(a <= mu.linje <= b for a, b in linjer):
            continue
        ls = tekst.rfind("\n", 0, mu.start) + 1
        le = tekst.find("\n", mu.slut)
        le = len(tekst) if le < 0 else le
        mu.original = " ".join(l.strip() for l in tekst[ls:le].split("\n"))
        mu.mutant = " ".join(l.strip() for l in (tekst[ls:mu.start] + mu.ny + tekst[mu.slut:le]).split("\n"))
        ud.append(mu)
    set_ = {}
    for i, mu in enumerate(ud, 1):
        mu.nr = i
        mu.gang = set_[(mu.original, mu.mutant)] = set_.get((mu.original, mu.mutant), 0) + 1
    return ud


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


def ModulTests(build, rel, kilde, byg, bred=False):
    """The ctest tests (not labelled gui) of the test programs that call
    the module, and the programs: (program targets, test names). A program
    calls it when its own objects (its test sources, not the libraries it
    links) name a function the module defines; where none does (a module
    reached only through others), or with `bred`, every program whose link
    takes the module's object in. `byg(targets)` builds what must be built
    to be read. None when the graph does not name the file."""
    obj = ObjektFil(build, rel, kilde)
    if obj is None:
        return None
    kandidater = sorted(Forbrugere(build, obj))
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
    stier = {os.path.realpath(build / k): Path(k).name for k in valgt}
    valgte = [(n, stier[prog]) for n, (prog, labels) in CtestTests(build).items()
              if prog in stier and "gui" not in labels]
    return sorted({p for _, p in valgte}), sorted(n for n, _ in valgte)


def CtestRegex(navn):
    """A test name as a regex that CMake's regex engine reads literally."""
    return re.sub(r"([.^$*+?()\[\]{}|\\])", r"\\\1", navn)


def Programmer(projekt):
    """The programs tests start by their build paths (the generated path
    header): built beside the test program."""
    t = projekt / "cmake" / "Tavo.cmake"
    return sorted(set(re.findall(r"\$<TARGET_FILE:(\w+)>", t.read_text(encoding="utf-8")))) if t.exists() else []


class Arbejder:
    def __init__(self, nr, ops, aktive):
        self.nr = nr
        self.ops = ops
        self.aktive = aktive  # running processes, for the interrupt
        self.mappe = ops.rod / f"w{nr}"
        self.src = self.mappe / "src"
        self.build = self.mappe / "build"
        self.aendret = None   # (path, original bytes) while a mutant is in
        self.skrivelaas = threading.Lock()
        self.laas = None

    def Laas(self):
        self.mappe.mkdir(parents=True, exist_ok=True)
        self.laas = open(self.mappe / "lock", "w")
        try:
            fcntl.flock(self.laas, fcntl.LOCK_EX | fcntl.LOCK_NB)
        except OSError:
            raise SystemExit(f"{self.mappe} is in use by another run")

    def Koer(self, kommando, timeout=None, fanget=True):
        """Runs a shell command in a session of its own; (rc, output, timed out)."""
        if self.ops.stop.is_set():
            return -1, "", False
        # Every worker's folder holds the same tree, so the compiler cache
        # matches across workers and runs only with paths taken relative to
        # it; without that a worker's first build compiles everything, given
        # build commands or not.
        env = dict(os.environ)
        env["CCACHE_BASEDIR"] = str(self.mappe)
        env["CCACHE_NOHASHDIR"] = "1"
        p = subprocess.Popen(kommando, shell=True, cwd=self.mappe, env=env, start_new_session=True,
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

    def Test(self, maal, testmappe):
        """Runs the tests of a mutant: (killed, timed out). With ctest the
        suites that killed earlier mutants of the file run first, and the
        rest only when they all pass; the verdict is that of the whole
        selection either way."""
        foerst = []
        if self.ops.tavo:
            with self.ops.draeberlaas:
                foerst = sorted(self.ops.draebere, key=lambda k: -self.ops.draebere[k])[:3]
        if foerst:
            navne = "^(" + "|".join(re.escape(n) for n in foerst) + ")(/windowsform)?$"
            rc, ud, ude = self.Koer(self.Kommando(self.ops.test, maal, testmappe, self.ops.jobs_test,
                                                  f"-R {shlex.quote(navne)} -E '_NOT_BUILT$'"),
                                    timeout=self.ops.timeout)
            if ude or (rc != 0 and "No tests were found" not in ud):
                self.Draeber(ud)
                return True, ude
            udvalg = self.Udvalg("-E " + shlex.quote("_NOT_BUILT$|" + navne))
        else:
            udvalg = self.Udvalg("-E '_NOT_BUILT$'")
        rc, ud, ude = self.Koer(self.Kommando(self.ops.test, maal, testmappe, self.ops.jobs_test, udvalg),
                                timeout=self.ops.timeout)
        if rc != 0 and not ude:
            self.Draeber(ud)
        return rc != 0 or ude, ude

    def Draeber(self, ud):
        if not self.ops.tavo:
            return
        fejlede = ud.partition("The following tests FAILED:")[2]
        with self.ops.draeberlaas:
            for m in re.finditer(r"^\s*\d+ - (\S+?)(?:/windowsform)? \(", fejlede, re.M):
                self.ops.draebere[m.group(1)] = self.ops.draebere.get(m.group(1), 0) + 1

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
            programmer, tests = fundet
            valg["maal"], valg["testmappe"] = " ".join(programmer), ""
            self.ops.valgt = "^(" + "|".join(CtestRegex(n) for n in tests) + ")$"
            valg["beskrivelse"] = f"{', '.join(programmer)} ({len(tests)} tests, by the build's graph)"
        else:
            valg["testmappe"], valg["maal"] = TestMappe(projekt, rel)
            self.ops.valgt = None
            valg["beskrivelse"] = f"{valg['maal']} (the mirrored test folder)"

    def Forbered(self, billede, maal, testmappe):
        """The copy synced and built, and its tests passing unmutated;
        the seconds the tests took."""
        Synkroniser(billede, self.src)
        self.Konfigurer(maal, testmappe)
        self.build.mkdir(parents=True, exist_ok=True)
        rc, ud, _ = self.Koer(self.Kommando(self.ops.build, maal, testmappe))
        if rc != 0:
            raise SystemExit(f"the unmutated build in {self.build} failed:\n{ud[-4000:]}")
        t0 = time.monotonic()
        rc, ud, _ = self.Koer(self.Kommando(self.ops.test, maal, testmappe, self.ops.jobs_test))
        if rc != 0:
            raise SystemExit(f"the tests fail without a mutant ({self.mappe}):\n{ud[-4000:]}")
        return time.monotonic() - t0

    def Proev(self, mu, tekst, maal, testmappe):
        sti = self.src / mu.fil
        original = sti.read_bytes()
        if original != tekst.encode("utf-8", "surrogateescape"):
            raise SystemExit(f"{sti} differs from {mu.fil} of the project")
        u = Udfald(mu)
        t0 = time.monotonic()
        try:
            # Under the lock, so that an interrupt either finds the mutant
            # in and puts the file back, or keeps it from going in.
            with self.skrivelaas:
                if self.ops.stop.is_set():
                    return None
                self.aendret = (sti, original)
                sti.write_bytes((tekst[:mu.start] + mu.ny + tekst[mu.slut:]).encode("utf-8", "surrogateescape"))
            rc, _, _ = self.Koer(self.Kommando(self.ops.build, maal, testmappe))
            if self.ops.stop.is_set():
                return None
            if rc != 0:
                u.resultat = "uncompiled"
            else:
                draebt, ude = self.Test(maal, testmappe)
                if self.ops.stop.is_set():
                    return None
                u.resultat = "timeout" if ude else "killed" if draebt else "survived"
        finally:
            self.TilbageFoer()
        u.sekunder = time.monotonic() - t0
        return u

    def TilbageFoer(self):
        with self.skrivelaas:
            if self.aendret:
                sti, original = self.aendret
                sti.write_bytes(original)
                self.aendret = None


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


def SkrivResultat(sti, fil, udfald, ekv, varighed, jobs, kilde, igen=""):
    kompileret = [u for u in udfald if u.resultat != "uncompiled"]
    draebt = [u for u in kompileret if u.resultat in ("killed", "timeout")]
    overlevere = [u for u in kompileret if u.resultat == "survived"]
    ekvivalente = [u for u in overlevere if Grund(ekv, u.mutant) is not None]
    rigtige = [u for u in overlevere if Grund(ekv, u.mutant) is None]
    ikke = [u for u in udfald if u.resultat == "uncompiled"]
    ikkeEkv = len(kompileret) - len(ekvivalente)
    linjer = [f"mutants {len(kompileret)} killed {len(draebt)} equivalent {len(ekvivalente)}",
              f"date {datetime.date.today().isoformat()}",
              f"file {fil}",
              f"source {Kildehash(kilde)}",
              f"killed {len(draebt)} of {ikkeEkv} non-equivalent mutants"
              + (f" ({100.0 * len(draebt) / ikkeEkv:.1f} %)" if ikkeEkv else ""),
              f"run {varighed / 60:.1f} minutes with {jobs} worker(s){igen}", ""]

    flere = {(u.mutant.original, u.mutant.mutant) for u in udfald if u.mutant.gang > 1}

    def linje(u):
        mu = u.mutant
        gang = f" (occurrence {mu.gang})" if (mu.original, mu.mutant) in flere else ""
        return f"  line {mu.linje} {mu.art}{gang}: {mu.original}\n      -> {mu.mutant}"

    linjer.append(f"equivalent ({len(ekvivalente)}):")
    for u in ekvivalente:
        linjer += [linje(u), "      why: " + Grund(ekv, u.mutant)]
    linjer += ["", f"survived ({len(rigtige)}):"] + [linje(u) for u in rigtige]
    linjer += ["", f"did not compile, not counted ({len(ikke)}):"] + [linje(u) for u in ikke]
    sti.parent.mkdir(parents=True, exist_ok=True)
    sti.write_text("\n".join(linjer) + "\n", encoding="utf-8")


def LaesResultat(sti):
    """What a result file says of the run that made it: the hash of the
    module's text (None in a file from before the hash), how many mutants
    there were, the whole run's minutes, and {(line, kind, line text,
    mutant text, occurrence): "survived" or "uncompiled"} for every mutant
    not killed."""
    hash_, antal, minutter, udfald = None, None, None, {}
    afsnit = None
    linjer = sti.read_text(encoding="utf-8").split("\n")
    for i, raa in enumerate(linjer):
        if m := re.match(r"mutants (\d+) killed \d+ equivalent \d+$", raa):
            antal = int(m.group(1))
        elif m := re.match(r"source (\S+)$", raa):
            hash_ = m.group(1)
        elif m := re.match(r"run ([\d.]+) minutes.*?(?:whole run of ([\d.]+) minutes)?$", raa):
            minutter = float(m.group(2) or m.group(1))
        elif raa.startswith(("equivalent (", "survived (")):
            afsnit = "survived"
        elif raa.startswith("did not compile"):
            afsnit = "uncompiled"
            antal = (antal or 0) + int(re.search(r"\((\d+)\)", raa).group(1))
        elif afsnit and (m := re.match(r"  line (\d+) (\w+)(?: \(occurrence (\d+)\))?: (.*)$", raa)):
            n = re.match(r"      -> (.*)$", linjer[i + 1] if i + 1 < len(linjer) else "")
            if not n:
                raise SystemExit(f"{sti}: no mutant below the line {raa!r}")
            udfald[(int(m.group(1)), m.group(2), m.group(4), n.group(1), int(m.group(3) or 1))] = afsnit
    return hash_, antal, minutter, udfald


def Igen(sti, rel, tekst, mutanter, ekv):
    """The outcomes a rerun keeps from the result file, and the mutants it
    runs again. The file lists only what was not killed, so the rest is
    killed only if the runner makes the very mutants it made then."""
    if not sti.exists():
        raise SystemExit(f"{rel}: there is no result file {sti} to run again; a whole run is needed")
    hash_, antal, minutter, gamle = LaesResultat(sti)
    if hash_ != Kildehash(tekst):
        raise SystemExit(f"{rel} is not the text {sti} was made from"
                         f"{'' if hash_ else ' (the file records none)'}; a whole run is needed")
    noegler = {(mu.linje, mu.art, mu.original, mu.mutant, mu.gang): mu for mu in mutanter}
    if antal != len(mutanter) or not set(gamle) <= set(noegler):
        raise SystemExit(f"{rel}: the runner makes other mutants of it than {sti} counts "
                         f"(other kinds or calls, a changed header or runner); a whole run is needed")
    behold, koer = [], []
    for noegle, mu in noegler.items():
        udfald = gamle.get(noegle, "killed")
        if udfald == "survived" and Grund(ekv, mu) is None:
            koer.append(mu)
        else:
            behold.append(Udfald(mu, udfald))
    return behold, koer, minutter


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                 formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("filer", nargs="+", metavar="FILE[:FROM-TO]")
    ap.add_argument("--full", action="store_true")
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
            "cmake --build {build} -j {jobs}" + ("" if a.full else " --target {target} "
                                                 + " ".join(Programmer(projekt))),
            "ctest --test-dir {build}" + ("" if a.full else "/{testdir}") + " " + udenfor,
            True, a.full, build_jobs, a.test_jobs)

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
            ap.error(f"{arg}: --again runs whole files only, as their result files were made")
        if rel not in billede:
            raise SystemExit(f"{arg}: not a file of the project")
        tekst = billede[rel][0].decode("utf-8", "surrogateescape")
        mutanter = LavMutanter(rel, tekst, a.calls, linjer, felter, arter)
        # Tavo's own runs choose their tests from the build's graph once
        # the first scratch build is configured.
        testmappe, maal = ("", "") if egne or a.full else (None, None)
        planer.append((rel, linjer, tekst, mutanter, testmappe, maal))

    if a.list:
        i = 0
        for rel, _, tekst, mutanter, _, _ in planer:
            for mu in mutanter:
                i += 1
                Skriv(f"{rel}:{mu.linje}: {mu.art} {Kort(mu.Aendring(tekst))}: {mu.mutant}")
        Skriv(f"{i} mutants")
        return 0

    aktive = set()
    arbejdere = [Arbejder(n, ops, aktive) for n in range(jobs)]
    for w in arbejdere:
        w.Laas()
    traade = []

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
            if not any(t.is_alive() for t in traade):
                break
            time.sleep(0.1)
        for w in arbejdere:
            w.TilbageFoer()

    gamle = {s: signal.signal(s, afbryd) for s in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP)}
    start = time.monotonic()
    overlevende = 0
    try:
        for rel, linjer, tekst, mutanter, testmappe, maal in planer:
            valg = {"maal": maal, "testmappe": testmappe,
                    "beskrivelse": "(given command)" if egne else "the whole suite" if a.full else ""}
            ops.valgt = None
            Skriv(f"{rel}: {len(mutanter)} mutants")
            filstart = time.monotonic()
            fejl = []
            ops.timeout = 0.0
            ops.draebere.clear()
            klar = threading.Event()

            ekv = LaesEkvivalente(resultater / (Path(rel).stem + ".ekvivalente"))
            udfald, koeres, igen = [], mutanter, ""
            if a.again:
                udfald, koeres, hele = Igen(resultater / (Path(rel).stem + ".txt"), rel, tekst, mutanter, ekv)
                igen = (f" for the {len(koeres)} survivors of a whole run"
                        + (f" of {hele:.1f} minutes" if hele is not None else ""))
                Skriv(f"  again: {len(koeres)} survivors; {len(udfald)} mutants keep the outcome they had")
            opgaver = queue.Queue()
            for mu in koeres:
                opgaver.put(mu)
            laas = threading.Lock()

            def arbejd(w):
                try:
                    # Worker 0 builds first, so that the others find its
                    # objects in the compiler cache.
                    if w.nr > 0:
                        while not klar.wait(0.2):
                            if fejl or ops.stop.is_set():
                                return
                    if w.nr == 0 and valg["maal"] is None:
                        w.Vaelg(billede, projekt, rel, valg)
                    if w.nr == 0:
                        Skriv(f"  tests: {valg['beskrivelse']}")
                    sek = w.Forbered(billede, valg["maal"], valg["testmappe"])
                    if w.nr == 0:
                        ops.timeout = a.timeout or 3 * sek + 30
                        Skriv(f"  unmutated tests pass in {sek:.1f} s; a run may take {ops.timeout:.0f} s")
                        klar.set()
                    while not fejl and not ops.stop.is_set():
                        try:
                            mu = opgaver.get_nowait()
                        except queue.Empty:
                            return
                        u = w.Proev(mu, tekst, valg["maal"], valg["testmappe"])
                        if u is None:
                            return
                        with laas:
                            udfald.append(u)
                            Skriv(f"  [{len(udfald)}/{len(mutanter)}] {rel}:{mu.linje} {mu.art} "
                                  f"{Kort(mu.Aendring(tekst))}: {u.resultat} ({u.sekunder:.1f} s)")
                except BaseException as e:  # noqa: B902 - passed on to the main thread
                    if not ops.stop.is_set():
                        fejl.append(e)

            traade[:] = [threading.Thread(target=arbejd, args=(w,), daemon=True)
                         for w in (arbejdere if koeres else [])]
            for t in traade:
                t.start()
            for t in traade:
                while t.is_alive():
                    t.join(0.2)
            if fejl:
                raise fejl[0]

            udfald.sort(key=lambda u: u.mutant.nr)
            brugt = {(u.mutant.original, u.mutant.mutant, g) for u in udfald for g in (0, u.mutant.gang)}
            for noegle in ekv:
                if noegle not in brugt:
                    Skriv(f"  note: no mutant of {rel} matches the equivalent entry {noegle[0]!r} -> {noegle[1]!r}")
            for u in udfald:
                if u.resultat in ("killed", "timeout") and Grund(ekv, u.mutant) is not None:
                    Skriv(f"  note: {rel}:{u.mutant.linje} is marked equivalent but was killed")
            varighed = time.monotonic() - filstart
            if not linjer and not a.no_write:
                SkrivResultat(resultater / (Path(rel).stem + ".txt"), rel, udfald, ekv, varighed, jobs, tekst, igen)
            kompileret = [u for u in udfald if u.resultat != "uncompiled"]
            draebt = [u for u in kompileret if u.resultat in ("killed", "timeout")]
            rigtige = [u for u in kompileret if u.resultat == "survived" and Grund(ekv, u.mutant) is None]
            ekvn = len(kompileret) - len(draebt) - len(rigtige)
            overlevende += len(rigtige)
            Skriv(f"{rel}: survivors")
            for u in rigtige:
                Skriv(f"  {rel}:{u.mutant.linje}: {u.mutant.art} {Kort(u.mutant.Aendring(tekst))}: {u.mutant.mutant}")
            for u in udfald:
                if u.resultat == "uncompiled":
                    Skriv(f"  did not compile: {rel}:{u.mutant.linje}: {Kort(u.mutant.Aendring(tekst))}")
            ikkeEkv = len(kompileret) - ekvn
            rate = f"{100.0 * len(draebt) / ikkeEkv:.1f} %" if ikkeEkv else "-"
            Skriv(f"{rel}: killed {len(draebt)} of {ikkeEkv} non-equivalent mutants ({rate}); "
                  f"equivalent {ekvn}; did not compile {len(udfald) - len(kompileret)}; "
                  f"{varighed / 60:.1f} minutes")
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


def Kort(t, n=160):
    t = " ".join(t.split())
    return t if len(t) <= n else t[:n - 3] + "..."


if __name__ == "__main__":
    sys.exit(main())
