#!/usr/bin/env python3
"""tools/mutate.py on a fixture project of its own (fixture/: one module and
its test program, built by a plain compiler call): which mutants it makes,
that the fixture's test kills one and the other survives, the result file
with a hand-kept reason, and that neither the project nor the scratch copy
is left changed, also when the run is ended by a signal mid-mutant."""

import importlib.util
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

HER = Path(__file__).resolve().parent
RUNNER = HER.parents[2] / "tools" / "mutate.py"
CXX = os.environ.get("CXX") or shutil.which("c++") or "g++"


def Filer(rod):
    """Every file under the folder with its bytes (git's own folder aside)."""
    return {str(p.relative_to(rod)): p.read_bytes()
            for p in sorted(rod.rglob("*")) if p.is_file() and ".git" not in p.parts}


class Mutationskoersel(unittest.TestCase):
    def setUp(self):
        self.tmp = Path(tempfile.mkdtemp(prefix="mutate_test_"))
        self.addCleanup(shutil.rmtree, self.tmp, ignore_errors=True)
        self.projekt = self.tmp / "projekt"
        shutil.copytree(HER / "fixture", self.projekt)
        self.git = shutil.which("git")
        if self.git:
            for kmd in (["init", "-q"], ["add", "."],
                        ["-c", "user.name=t", "-c", "user.email=t@t", "commit", "-qm", "fixture"]):
                subprocess.run([self.git, "-C", str(self.projekt)] + kmd, check=True)
        self.foer = Filer(self.projekt)
        self.build = self.tmp / "bygning"
        self.resultater = self.tmp / "resultater"

    def Koer(self, *ekstra, test="{build}/t", fil="graense.cpp"):
        byg = (f"{shlex.quote(CXX)} -std=c++17 -I{{src}} -o {{build}}/t {{src}}/graense.cpp"
               " {src}/graense_test.cpp")
        return subprocess.run(
            [sys.executable, str(RUNNER), "--project", str(self.projekt), "--build-root", str(self.build),
             "--results", str(self.resultater), "--build-cmd", byg, "--test-cmd", test,
             *ekstra, str(self.projekt / fil)],
            capture_output=True, text=True, timeout=120)

    def AssertUaendret(self):
        self.assertEqual(Filer(self.projekt), self.foer)
        if self.git:
            status = subprocess.run([self.git, "-C", str(self.projekt), "status", "--porcelain"],
                                    capture_output=True, text=True, check=True).stdout
            self.assertEqual(status, "")
        # The scratch copy is as the project is.
        self.assertEqual((self.build / "w0" / "src" / "graense.cpp").read_bytes(), self.foer["graense.cpp"])

    def test_comments_strings_and_templates_make_no_mutants(self):
        r = self.Koer("--list")
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(r.stdout.splitlines(), [
            "graense.cpp:8: constant `v < graense` -> `{}`: bool UnderGraense(int v, int graense) { return {}; }",
            "graense.cpp:8: boundary `<` -> `<=`: bool UnderGraense(int v, int graense) { return v <= graense; }",
            "graense.cpp:11: constant `a > b ? a : b` -> `{}`: int Stoerst(int a, int b) { return {}; }",
            "graense.cpp:11: boundary `>` -> `>=`: int Stoerst(int a, int b) { return a >= b ? a : b; }",
            "4 mutants",
        ])

    def test_one_killed_one_survives_and_the_tree_is_unchanged(self):
        r = self.Koer("--kinds", "boundary")
        self.assertEqual(r.returncode, 1, r.stdout + r.stderr)
        self.assertIn("graense.cpp:8 boundary `<` -> `<=`: killed", r.stdout)
        self.assertIn("graense.cpp:11 boundary `>` -> `>=`: survived", r.stdout)
        self.assertIn("  graense.cpp:11: boundary `>` -> `>=`: int Stoerst(int a, int b) { return a >= b ? a : b; }",
                      r.stdout)
        self.assertIn("killed 1 of 2 non-equivalent mutants (50.0 %)", r.stdout)
        self.assertEqual((self.resultater / "graense.txt").read_text().splitlines()[0],
                         "mutants 2 killed 1 equivalent 0")
        self.AssertUaendret()

        # With its reason kept by hand the survivor counts as equivalent.
        (self.resultater / "graense.ekvivalente").write_text(
            "line: int Stoerst(int a, int b) { return a > b ? a : b; }\n"
            "mutant: int Stoerst(int a, int b) { return a >= b ? a : b; }\n"
            "reason: equal values\n  give the same\n")
        r = self.Koer("--kinds", "boundary")
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        resultat = (self.resultater / "graense.txt").read_text()
        self.assertEqual(resultat.splitlines()[0], "mutants 2 killed 1 equivalent 1")
        self.assertIn("why: equal values give the same", resultat)
        self.AssertUaendret()

    def test_given_build_commands_share_the_compiler_cache_across_workers(self):
        # Paths in the cache's keys are taken relative to the worker's own
        # folder, so a worker's first build hits what another one compiled.
        test = "printf '%s %s' \"$CCACHE_BASEDIR\" \"$CCACHE_NOHASHDIR\" > {build}/../miljoe; {build}/t"
        r = self.Koer("--kinds", "boundary", "--jobs", "1", test=test)
        self.assertEqual(r.returncode, 1, r.stdout + r.stderr)
        self.assertEqual((self.build / "w0" / "miljoe").read_text(), f"{self.build / 'w0'} 1")

    def test_again_runs_only_the_survivors_and_only_on_the_same_text(self):
        r = self.Koer("--kinds", "boundary")
        self.assertEqual(r.returncode, 1, r.stdout + r.stderr)
        fil = self.resultater / "graense.txt"

        # A test added since kills the survivor; the rerun tries that one
        # alone and keeps the killed one without building it.
        spor = self.tmp / "proevet"
        r = self.Koer("--kinds", "boundary", "--again",
                      test=f"cat {{src}}/graense.cpp >> {spor} && {{build}}/t && ! grep -q 'a >= b' {{src}}/graense.cpp")
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        proevet = spor.read_text()
        self.assertIn("a >= b", proevet)
        self.assertNotIn("v <= graense", proevet)
        resultat = fil.read_text()
        self.assertEqual(resultat.splitlines()[0], "mutants 2 killed 2 equivalent 0")
        self.assertIn("survived (0):", resultat)
        self.AssertUaendret()

        # Anything that could make the file's list of the not killed wrong
        # asks for a whole run, and the file stays as it was.
        uden_hash = "".join(l for l in resultat.splitlines(True) if not l.startswith("source "))
        kilde = self.projekt / "graense.cpp"
        for hvad, forbered, ekstra, tekst in (
                ("the module changed", lambda: kilde.write_bytes(self.foer["graense.cpp"] + b"int Ny() { return 1 < 2; }\n"),
                 (), "is not the text"),
                ("no hash in the file", lambda: fil.write_text(uden_hash), (), "records none"),
                ("other kinds", lambda: None, ("--kinds", "boundary,constant"), "other mutants")):
            with self.subTest(hvad):
                forbered()
                foer = fil.read_text()
                r = self.Koer("--again", *(ekstra or ("--kinds", "boundary")))
                self.assertEqual(r.returncode, 2, r.stdout + r.stderr)
                self.assertIn(tekst, r.stderr)
                self.assertIn("a whole run is needed", r.stderr)
                self.assertEqual(fil.read_text(), foer)
                kilde.write_bytes(self.foer["graense.cpp"])
                fil.write_text(resultat)

    def test_a_line_run_replaces_its_own_results_and_keeps_the_others(self):
        # What each run tried, and a test added that kills Stoerst's
        # boundary mutant.
        spor = self.tmp / "proevet"
        draeber = f"cat {{src}}/graense.cpp >> {spor} && {{build}}/t && ! grep -q 'a >= b' {{src}}/graense.cpp"
        kilde = self.projekt / "graense.cpp"
        fil = self.resultater / "graense.txt"
        arter = ("--kinds", "boundary,constant")
        r = self.Koer(*arter)
        self.assertEqual(r.returncode, 1, r.stdout + r.stderr)
        self.assertEqual(fil.read_text().splitlines()[0], "mutants 4 killed 3 equivalent 0")

        # Two lines put above move every mutant two lines down; the line
        # run on Stoerst's line (now 13) tries only its two mutants.
        kilde.write_bytes(b"// moved\n// down\n" + self.foer["graense.cpp"])
        r = self.Koer(*arter, test=draeber, fil="graense.cpp:13")
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        proevet = spor.read_text()
        self.assertIn("a >= b", proevet)
        self.assertNotIn("v <= graense", proevet)
        resultat = fil.read_text()
        linjer = resultat.splitlines()
        self.assertEqual(linjer[0], "mutants 4 killed 4 equivalent 0")
        self.assertIn("killed 4 of 4 non-equivalent mutants (100.0 %)", linjer)
        self.assertTrue(any(re.fullmatch(r"lines 13 run \d{4}-\d\d-\d\d: [\d.]+ minutes with 1 worker\(s\)", l)
                            for l in linjer), resultat)
        self.assertNotIn("covers only", resultat)
        self.assertIn("survived (0):", resultat)
        # The line run's own outcome replaced the survivor; the others keep
        # theirs, at the lines they stand on now.
        for stykke in ("  line 13 boundary: int Stoerst(int a, int b) { return a > b ? a : b; }\n"
                       "      -> int Stoerst(int a, int b) { return a >= b ? a : b; }\n"
                       "      by the whole suites: the test command\n",
                       "  line 10 boundary: bool UnderGraense(int v, int graense) { return v < graense; }\n"
                       "      -> bool UnderGraense(int v, int graense) { return v <= graense; }\n"
                       "      by an earlier run: the whole suites: the test command\n",
                       "  line 10 constant: bool UnderGraense(int v, int graense) { return v < graense; }\n"
                       "      -> bool UnderGraense(int v, int graense) { return {}; }\n"
                       "      by an earlier run: the whole suites: the test command\n"):
            self.assertIn(stykke, resultat)
        self.assertNotIn("line 8 ", resultat)
        self.assertNotIn("line 11 ", resultat)

        # A file that lists only what was not killed, from a runner that
        # made fewer mutants (it counts one killed, the text has two it does
        # not name): those are not taken as killed but listed as not run,
        # for --again.
        fil.write_text("mutants 1 killed 1 equivalent 0\ndate 2026-01-01\nfile graense.cpp\n\nsurvived (0):\n")
        r = self.Koer(*arter, fil="graense.cpp:13")
        self.assertEqual(r.returncode, 1, r.stdout + r.stderr)
        resultat = fil.read_text()
        self.assertEqual(resultat.splitlines()[0], "mutants 2 killed 1 equivalent 0")
        self.assertIn("not run (2):\n  line 10 constant: bool UnderGraense", resultat)
        self.assertIn("survived (1):\n  line 13 boundary: int Stoerst", resultat)

    def test_a_line_run_without_a_result_file_makes_one_of_its_lines_that_again_reruns(self):
        spor = self.tmp / "proevet"
        draeber = f"cat {{src}}/graense.cpp >> {spor} && {{build}}/t && ! grep -q 'a >= b' {{src}}/graense.cpp"
        fil = self.resultater / "graense.txt"
        arter = ("--kinds", "boundary,constant")
        r = self.Koer(*arter, fil="graense.cpp:11")
        self.assertEqual(r.returncode, 1, r.stdout + r.stderr)
        resultat = fil.read_text()
        self.assertEqual(resultat.splitlines()[0], "mutants 2 killed 1 equivalent 0")
        self.assertIn("covers only the lines of the runs below", resultat)
        self.assertIn("  line 11 boundary: int Stoerst", resultat)
        self.assertNotIn("UnderGraense", resultat)

        # The rerun tries the survivor alone and keeps the file to its lines.
        r = self.Koer(*arter, "--again", test=draeber)
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        proevet = spor.read_text()
        self.assertIn("a >= b", proevet)
        self.assertNotIn("return {}", proevet)
        resultat = fil.read_text()
        linjer = resultat.splitlines()
        self.assertEqual(linjer[0], "mutants 2 killed 2 equivalent 0")
        self.assertIn("covers only the lines of the runs below", resultat)
        self.assertEqual([l.split(" 20")[0] for l in linjer if l.startswith(("lines ", "again "))],
                         ["lines 11 run", "again 1 survivors run"])
        self.assertNotIn("UnderGraense", resultat)
        self.AssertUaendret()

    def test_a_signal_mid_mutant_leaves_the_scratch_copy_as_the_project(self):
        # The surviving mutant's test run ends the runner while it is in.
        original = shlex.quote(str(self.projekt / "graense.cpp"))
        r = self.Koer("--kinds", "boundary", test="{build}/t && if ! cmp -s {src}/graense.cpp " + original
                      + "; then kill -TERM $PPID; sleep 60; fi")
        self.assertEqual(r.returncode, 130, r.stdout + r.stderr)
        self.assertIn("interrupted", r.stdout)
        self.assertFalse((self.resultater / "graense.txt").exists())
        self.AssertUaendret()

    def test_a_folders_test_programs_include_those_of_its_subfolders(self):
        # ctest runs the subfolders' tests as well: built without the
        # mutant, they would test an older build of the code.
        spec = importlib.util.spec_from_file_location("mutate", RUNNER)
        runner = importlib.util.module_from_spec(spec)
        spec.loader.exec_module(runner)
        for mappe, navn in (("tests/k/a", "test_k_a"), ("tests/k/a/b", "test_k_b"), ("tests/k/a/c", "test_k_c")):
            (self.projekt / mappe).mkdir(parents=True)
            (self.projekt / mappe / "CMakeLists.txt").write_text(f"tavo_tests({navn} LIBS x)\n")
        self.assertEqual(runner.TestMappe(self.projekt, "k/a/modul.cpp"), ("tests/k/a", "test_k_a test_k_b test_k_c"))
        self.assertEqual(runner.TestMappe(self.projekt, "k/a/b/modul.cpp"), ("tests/k/a/b", "test_k_b"))


def Projekt(tmp, kilde):
    """A copy of a fixture folder as a git project of its own."""
    projekt = tmp / "projekt"
    shutil.copytree(kilde, projekt)
    git = shutil.which("git")
    if git:
        for kmd in (["init", "-q"], ["add", "."], ["-c", "user.name=t", "-c", "user.email=t@t", "commit", "-qm", "f"]):
            subprocess.run([git, "-C", str(projekt)] + kmd, check=True)
    return projekt


class Mutantarter(unittest.TestCase):
    """The kinds beyond boundaries, refusals, 1/2 neighbours and dropped
    checks, each made in the fixture arter/ and each put back."""

    def setUp(self):
        self.tmp = Path(tempfile.mkdtemp(prefix="mutate_arter_"))
        self.addCleanup(shutil.rmtree, self.tmp, ignore_errors=True)
        self.projekt = Projekt(self.tmp, HER / "arter")
        self.foer = Filer(self.projekt)

    def Koer(self, *ekstra):
        byg = (f"{shlex.quote(CXX)} -std=c++17 -I{{src}} -o {{build}}/t {{src}}/arter.cpp {{src}}/arter_test.cpp")
        return subprocess.run(
            [sys.executable, str(RUNNER), "--project", str(self.projekt), "--build-root", str(self.tmp / "b"),
             "--results", str(self.tmp / "r"), "--build-cmd", byg, "--test-cmd", "{build}/t",
             "--kinds", "statement,condition,constant,sign,field,ignored", *ekstra, str(self.projekt / "arter.cpp")],
            capture_output=True, text=True, timeout=120)

    def Kilde(self, navn, filer):
        # A project of its own in tmp/navn holding the files given.
        kilde = self.tmp / navn
        kilde.mkdir()
        for fil, tekst in filer.items():
            (kilde / fil).write_text(tekst)
        return kilde

    def Skemata(self, kilde, fil, byg, arter):
        # The runner with --schemata over one file of the project in kilde.
        return subprocess.run(
            [sys.executable, str(RUNNER), "--project", str(kilde), "--build-root", str(self.tmp / "b"),
             "--results", str(self.tmp / "r"), "--build-cmd", byg, "--test-cmd", "{build}/t", "--schemata",
             "--kinds", arter, str(kilde / fil)],
            capture_output=True, text=True, timeout=120)

    def test_each_kind_is_made_where_it_fits(self):
        r = self.Koer("--list")
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(r.stdout.splitlines(), [
            "arter.cpp:4: statement `if (v < 0) return false;` -> `;`: ;",
            "arter.cpp:5: statement `*ud = v;` -> `;`: ;",
            "arter.cpp:9: constant `p.Tildato - p.Fradato` -> `{}`: int Dage(const Periode &p) { return {}; }",
            "arter.cpp:9: field `Tildato` -> `Fradato`: int Dage(const Periode &p) { return p.Fradato - p.Fradato; }",
            "arter.cpp:9: sign `-` -> `+`: int Dage(const Periode &p) { return p.Tildato + p.Fradato; }",
            "arter.cpp:9: field `Fradato` -> `Tildato`: int Dage(const Periode &p) { return p.Tildato - p.Tildato; }",
            "arter.cpp:12: condition `dato >= p.Fradato` -> `true`: return true && dato <= p.Tildato;",
            "arter.cpp:12: constant `dato >= p.Fradato && dato <= p.Tildato` -> `{}`: return {};",
            "arter.cpp:12: field `Fradato` -> `Tildato`: return dato >= p.Tildato && dato <= p.Tildato;",
            "arter.cpp:12: condition `dato <= p.Tildato` -> `true`: return dato >= p.Fradato && true;",
            "arter.cpp:12: field `Tildato` -> `Fradato`: return dato >= p.Fradato && dato <= p.Fradato;",
            "arter.cpp:16: statement `if (!Skriv(a, v)) return false;` -> `;`: ;",
            "arter.cpp:16: ignored `Skriv(a, v)` -> `(Skriv(a, v), true)`: if (!(Skriv(a, v), true)) return false;",
            "arter.cpp:17: constant `Skriv(b, v + 1)` -> `{}`: return {};",
            "arter.cpp:17: sign `+` -> `-`: return Skriv(b, v - 1);",
            "15 mutants",
        ])

    def test_every_kind_builds_is_killed_and_put_back(self):
        r = self.Koer()
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        self.assertIn("killed 15 of 15 non-equivalent mutants (100.0 %); equivalent 0; did not compile 0", r.stdout)
        self.assertEqual(Filer(self.projekt), self.foer)
        self.assertEqual((self.tmp / "b" / "w0" / "src" / "arter.cpp").read_bytes(), self.foer["arter.cpp"])

    def test_every_kind_switched_in_one_build(self):
        # With --schemata the mutants are compiled once, each behind its
        # switch; the verdicts are those of one build per mutant.
        bygninger = self.tmp / "bygninger"
        byg = (f"echo >> {bygninger}; {shlex.quote(CXX)} -std=c++17 -I{{src}} -o {{build}}/t {{src}}/arter.cpp"
               " {src}/arter_test.cpp")
        r = self.Skemata(self.projekt, "arter.cpp", byg, "statement,condition,constant,sign,field,ignored")
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        self.assertIn("schemata: 15 of 15 mutants in one build (1 round(s)", r.stdout)
        self.assertIn("killed 15 of 15 non-equivalent mutants (100.0 %); equivalent 0; did not compile 0", r.stdout)
        # The unmutated build and the one of the schemata.
        self.assertEqual(len(bygninger.read_text().splitlines()), 2)
        self.assertEqual(Filer(self.projekt), self.foer)
        self.assertEqual((self.tmp / "b" / "w0" / "src" / "arter.cpp").read_bytes(), self.foer["arter.cpp"])

    def test_a_mutant_the_schemata_cannot_hold_is_built_alone(self):
        # A lambda's deduced return type refuses {} in the schemata as it
        # does alone: taken out after the first round, it is built on its
        # own and counted as not compiling; the others stay switched.
        kilde = self.Kilde("lambda", {
            "l.cpp": "int Sum(int v) {\n"
                     "  auto f = [](int x) { return x + 1; };\n"
                     "  int n = v < 0 ? 0 : v;\n"
                     "  for (int i = 0; i < 2; ++i) n += f(i);\n"
                     "  return n;\n"
                     "}\n",
            "t.cpp": "int Sum(int v);\n"
                     "int main() { return Sum(-1) == 3 && Sum(0) == 3 && Sum(4) == 7 ? 0 : 1; }\n"})
        bygninger = self.tmp / "bygninger"
        byg = f"echo >> {bygninger}; {shlex.quote(CXX)} -std=c++17 -o {{build}}/t {{src}}/l.cpp {{src}}/t.cpp"
        r = self.Skemata(kilde, "l.cpp", byg, "boundary,constant,sign,statement")
        self.assertIn("did not compile: l.cpp:2: `x + 1` -> `{}`", r.stdout, r.stdout + r.stderr)
        self.assertIn("(2 round(s)", r.stdout)
        n = int(re.search(r"schemata: (\d+) of (\d+) mutants", r.stdout).group(1))
        total = int(re.search(r"schemata: \d+ of (\d+) mutants", r.stdout).group(1))
        self.assertEqual(n, total - 1)
        # Unmutated, the two rounds, and the one built alone.
        self.assertEqual(len(bygninger.read_text().splitlines()), 4)
        self.assertEqual((self.tmp / "b" / "w0" / "src" / "l.cpp").read_bytes(), (kilde / "l.cpp").read_bytes())

    def test_a_switched_initialiser_copies_its_value_before_the_temporaries_die(self):
        # std::min<Tal> returns a reference to one of the temporaries its
        # call makes; they die at the end of the declaration, after the copy.
        # Switched, the copy must still be taken before they die: a Tal
        # destroyed first reads -1 and the unmutated tests would fail.
        kilde = self.Kilde("midlertidig", {
            "m.cpp": "#include <algorithm>\n"
                     "struct Tal {\n"
                     "  int v;\n"
                     "  Tal(int x) : v(x) {}\n"
                     "  ~Tal() { v = -1; }\n"
                     "  bool operator<(const Tal &o) const { return v < o.v; }\n"
                     "};\n"
                     "int Mindst(int a, int b) {\n"
                     "  const Tal m = std::min<Tal>(a, b - 1);\n"
                     "  return m.v;\n"
                     "}\n",
            "t.cpp": "int Mindst(int a, int b);\n"
                     "int main() { return Mindst(3, 9) == 3 && Mindst(9, 4) == 3 ? 0 : 1; }\n"})
        byg = f"{shlex.quote(CXX)} -std=c++17 -O0 -o {{build}}/t {{src}}/m.cpp {{src}}/t.cpp"
        r = self.Skemata(kilde, "m.cpp", byg, "sign")
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        self.assertIn("schemata: 1 of 1 mutants in one build (1 round(s)", r.stdout)
        self.assertIn("killed 1 of 1 non-equivalent mutants", r.stdout)

    def test_a_declaration_with_brackets_in_its_template_is_kept(self):
        kilde = self.Kilde("erkl", {
            "erkl.cpp": "#include <memory>\n"
                        "void F(int n) {\n"
                        "  std::unique_ptr<char[]> buf(new char[n]);\n"
                        "  std::unique_ptr<int[]> tal = std::make_unique<int[]>(n);\n"
                        "  buf[0] = 'x';\n"
                        "}\n"})
        r = subprocess.run([sys.executable, str(RUNNER), "--list", "--kinds", "statement", "--project", str(kilde),
                            str(kilde / "erkl.cpp")], capture_output=True, text=True, timeout=60)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(r.stdout.splitlines(), ["erkl.cpp:5: statement `buf[0] = 'x';` -> `;`: ;", "1 mutants"])

    def test_an_unknown_kind_is_refused(self):
        r = subprocess.run([sys.executable, str(RUNNER), "--list", "--kinds", "boundary,sideways",
                            str(HER / "arter" / "arter.cpp"), "--project", str(HER / "arter")],
                           capture_output=True, text=True, timeout=60)
        self.assertEqual(r.returncode, 2)
        self.assertIn("unknown kinds: sideways", r.stderr)


@unittest.skipUnless(shutil.which("cmake") and shutil.which("ninja") and shutil.which("nm")
                     and shutil.which("ctest"), "needs cmake, ninja, ctest and nm")
class Testvalg(unittest.TestCase):
    """The runner's own build picks the tests by which programs link the
    module: graf/ tests its module from a folder that does not mirror it,
    and its other tests (a program that links the library but not the
    module, one that links neither, a gui test) fail whenever they run."""

    def test_the_programs_that_link_the_module_and_only_those(self):
        tmp = Path(tempfile.mkdtemp(prefix="mutate_graf_"))
        self.addCleanup(shutil.rmtree, tmp, ignore_errors=True)
        projekt = Projekt(tmp, HER / "graf")
        foer = Filer(projekt)
        r = subprocess.run([sys.executable, str(RUNNER), "--project", str(projekt), "--build-root", str(tmp / "b"),
                            "--results", str(tmp / "r"), "--kinds", "boundary", str(projekt / "lib" / "modul.cpp")],
                           capture_output=True, text=True, timeout=280)
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        self.assertIn("tests: bruger (1 tests, by the build's graph)", r.stdout)
        self.assertIn("lib/modul.cpp:4 boundary `<` -> `<=`: killed", r.stdout)
        self.assertEqual(Filer(projekt), foer)

        # A module no test program calls is tested by those whose link
        # takes it in.
        r = subprocess.run([sys.executable, str(RUNNER), "--project", str(projekt), "--build-root", str(tmp / "b"),
                            "--results", str(tmp / "r"), "--kinds", "boundary", str(projekt / "lib" / "inde.cpp")],
                           capture_output=True, text=True, timeout=280)
        self.assertEqual(r.returncode, 1, r.stdout + r.stderr)
        self.assertIn("tests: bruger (1 tests, by the build's graph)", r.stdout)
        self.assertIn("lib/inde.cpp:4 boundary `>` -> `>=`: survived", r.stdout)
        self.assertEqual(Filer(projekt), foer)


@unittest.skipUnless(shutil.which("cmake") and shutil.which("ninja") and shutil.which("nm") and shutil.which("ctest")
                     and shutil.which("gcov") and Path("/usr/include/gtest/gtest.h").exists(),
                     "needs cmake, ninja, ctest, nm, gcov and GoogleTest")
class Linjevalg(unittest.TestCase):
    """The tests of each mutant's line (valg/, a GoogleTest program with
    two ctest tests): a mutant in one function runs only the test that
    calls it, one on a line no test executes survives with no test run,
    one that the test of its line lets through but a later test catches is
    killed by the whole suites over the survivors, and one that only a
    program a test starts executes counts for that test. The coverage map
    is kept while nothing changes and made again when a test does."""

    def test_each_mutant_runs_the_tests_of_its_line(self):
        tmp = Path(tempfile.mkdtemp(prefix="mutate_valg_"))
        self.addCleanup(shutil.rmtree, tmp, ignore_errors=True)
        projekt = Projekt(tmp, HER / "valg")
        foer = Filer(projekt)
        spor = tmp / "spor"

        def koer(*ekstra):
            return subprocess.run(
                [sys.executable, str(RUNNER), "--project", str(projekt), "--build-root", str(tmp / "b"),
                 "--results", str(tmp / "r"), "--kinds", "boundary,sign", *ekstra, str(projekt / "lib" / "to.cpp")],
                capture_output=True, text=True, timeout=280, env=dict(os.environ, VALG_SPOR=str(spor)))

        r = koer()
        self.assertEqual(r.returncode, 1, r.stdout + r.stderr)
        self.assertIn("coverage map: 7 tests in 2 ctest tests, made in", r.stdout)
        # Each test noted the mutant it ran with (numbered in the order of
        # the text: Under, Over, Lig, Gem, Tredje); the map's run and the
        # unmutated ones ran with none.
        koert = [tuple(l.split()) for l in spor.read_text().splitlines()]
        med = {}
        for test, mutant in koert:
            if mutant != "-":
                med.setdefault(mutant, []).append(test)
        self.assertEqual(med["1"], ["To.Under"])
        self.assertEqual(med["2"], ["To.Over"])
        self.assertNotIn("3", med)
        # Gem's line is executed by To.Gemmer alone, which lets the mutant
        # through; the whole suites then run To.Gemt, which catches it.
        self.assertEqual(med["4"][0], "To.Gemmer")
        self.assertIn("To.Gemt", med["4"][1:])
        # Tredje runs in the program Andet.Barn starts, which therefore
        # runs for its mutant.
        self.assertEqual(med["5"], ["Andet.Barn", "Andet.BarnSelv"])

        resultat = (tmp / "r" / "to.txt").read_text()
        self.assertEqual(resultat.splitlines()[0], "mutants 5 killed 4 equivalent 0")
        for stykke in ("  line 12 boundary: bool Lig(int v, int g) { return v == g; }\n"
                       "      -> bool Lig(int v, int g) { return v != g; }\n"
                       "      no test executes its line\n",
                       "      -> bool Under(int v, int g) { return v <= g; }\n"
                       "      by the tests of its line: To.Under\n",
                       "      -> bool Over(int v, int g) { return v >= g; }\n"
                       "      by the tests of its line: To.Over\n",
                       "      -> void Gem(int v) { gemt = v - 1; }\n"
                       "      by the whole suites: To\n",
                       "      -> bool Tredje(int v) { return v > 3; }\n"
                       "      by the tests of its line: Andet.Barn\n"):
            self.assertIn(stykke, resultat)
        self.assertEqual(Filer(projekt), foer)
        self.assertEqual((tmp / "b" / "w0" / "src" / "lib" / "to.cpp").read_bytes(), foer["lib/to.cpp"])

        # Nothing changed: the map is kept, and the survivor still runs no
        # test.
        spor.unlink()
        r = koer("--again")
        self.assertEqual(r.returncode, 1, r.stdout + r.stderr)
        self.assertIn("coverage map: 7 tests in 2 ctest tests, kept from the run before", r.stdout)
        self.assertNotIn(" 3\n", spor.read_text() if spor.exists() else "")

        # A test added that calls the third function: the map is made anew
        # and the survivor is killed by the new test alone.
        test = projekt / "prover" / "to_test.cpp"
        test.write_text(test.read_text() + "\nTEST(Andet, Lig) {\n  Spor();\n  EXPECT_TRUE(Lig(2, 2));\n"
                        "  EXPECT_FALSE(Lig(1, 2));\n}\n")
        r = koer("--again")
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        self.assertIn("coverage map: 8 tests in 2 ctest tests, made in", r.stdout)
        self.assertIn("lib/to.cpp:12 boundary `==` -> `!=`: killed by the tests of its line (Andet.Lig)", r.stdout)
        self.assertEqual([l for l in spor.read_text().splitlines() if not l.endswith(" -")], ["Andet.Lig 3"])

        # Gem's mutant kept as equivalent: it runs the tests of its line,
        # but not the whole suites, which would only say what the reason
        # already does.
        (tmp / "r" / "to.ekvivalente").write_text(
            "line: void Gem(int v) { gemt = v + 1; }\nmutant: void Gem(int v) { gemt = v - 1; }\nreason: kept\n")
        spor.unlink()
        r = koer()
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        self.assertEqual(spor.read_text().split().count("4"), 1, spor.read_text())
        self.assertIn("To.Gemmer 4\n", spor.read_text())
        resultat = (tmp / "r" / "to.txt").read_text()
        self.assertEqual(resultat.splitlines()[0], "mutants 5 killed 4 equivalent 1")
        valgt = [l for l in resultat.splitlines() if l.startswith("tests ")]
        self.assertEqual(len(valgt), 1, resultat)

        # A rerun with nothing left to run keeps the file's choice of tests.
        r = koer("--again")
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        self.assertIn("again: 0 survivors", r.stdout)
        self.assertEqual([l for l in (tmp / "r" / "to.txt").read_text().splitlines() if l.startswith("tests ")],
                         valgt)


if __name__ == "__main__":
    unittest.main()
