// The program and data folders from the command line and the file paths formed from them once.
#include "STITAB.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tavo/cp1252.h"
#include "windows.h"

StiTabData StiTab;

namespace {

// Linux hands the program file over with '/', Windows with '\'; both end a
// folder.
bool ErSeparator(char c) { return c == '\\' || c == '/'; }

// Blanks, control characters and quotes off both ends, as the command line
// may leave them around a folder.
void Trim(char *tekst) {
  auto fyld = [](unsigned char c) { return c <= ' ' || c == '"'; };
  size_t start = 0;
  while (tekst[start] && fyld(static_cast<unsigned char>(tekst[start]))) ++start;
  size_t laengde = std::strlen(tekst + start);
  if (start > 0) std::memmove(tekst, tekst + start, laengde + 1);
  while (laengde > 0 && fyld(static_cast<unsigned char>(tekst[laengde - 1]))) tekst[--laengde] = '\0';
}

void KopierMappe(char (&mappe)[kMappeLaengde], const char *vaerdi) {
  std::snprintf(mappe, sizeof mappe, "%s", vaerdi);
}

// Trims the folder and gives it its trailing backslash (not a folder of a
// single character).
void AfslutMappe(char (&mappe)[kMappeLaengde]) {
  Trim(mappe);
  const size_t n = std::strlen(mappe);
  if (n > 1 && !ErSeparator(mappe[n - 1]) && n + 1 < sizeof mappe) {
    mappe[n] = '\\';
    mappe[n + 1] = '\0';
  }
}

// A folder given relative to the current folder, named from the root, so
// that it still names the same folder once the program folder has become
// the current one. A name that would not fit stays as it was.
void GoerAbsolut(char (&mappe)[kMappeLaengde]) {
  const size_t n = std::strlen(mappe);
  const bool relativ = n > 1 && !ErSeparator(mappe[0]) && mappe[1] != ':';
  if (!relativ) return;
  char fuld[kMappeLaengde];
  const DWORD m = GetFullPathNameA(mappe, sizeof fuld, fuld, nullptr);
  if (m == 0 || m >= sizeof fuld) return;
  KopierMappe(mappe, fuld);
  AfslutMappe(mappe);
}

void DanSti(char (&sti)[kStiLaengde], const char *mappe, const char *navn) {
  std::snprintf(sti, sizeof sti, "%s%s", mappe, navn);
}

}  // namespace

namespace {

// An argument as the program's code page gives it, and whether it could be
// taken.
enum class Udfald { Taget, IkkeStavet, ForLang };
struct Argument {
  std::string tekst;  // Windows-1252; '?' for a letter it lacks; empty: skipped
  Udfald udfald = Udfald::Taget;
};

constexpr size_t kArgumentLaengde = kMappeLaengde - 2;  // 259 bytes

char Lille(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

void LaesArgumenter(const std::vector<Argument> &args) {
  StiTab.szprog[0] = '\0';
  StiTab.szdata[0] = '\0';
  StiTab.laastOenske = 0;
  IkkeTagetArgument = UtagetArgument{};

  for (size_t i = 1; i < args.size(); ++i) {
    const std::string &arg = args[i].tekst;
    if (arg.size() < 1 || arg[0] != '-') continue;
    const char valg = arg.size() >= 2 ? Lille(arg[1]) : '\0';
    if (args[i].udfald != Udfald::Taget) {
      // Skipped as the rules say; a folder it named must not quietly
      // become the program folder, and a read-only start asked for stays
      // asked for (the rest of that argument is ignored anyway).
      if (valg == 'p' || valg == 'd') {
        std::snprintf(IkkeTagetArgument.Tekst, sizeof IkkeTagetArgument.Tekst, "%s", arg.c_str());
        IkkeTagetArgument.Valg = valg;
        IkkeTagetArgument.ForLang = args[i].udfald == Udfald::ForLang;
      } else if (valg == 'l') {
        StiTab.laastOenske = 1;
      }
      continue;
    }
    const char *vaerdi = arg.size() >= 2 ? arg.c_str() + 2 : "";
    // A later occurrence replaces an earlier one, an untaken one too.
    if ((valg == 'p' || valg == 'd') && IkkeTagetArgument.Valg == valg) IkkeTagetArgument = UtagetArgument{};
    switch (valg) {
      case 'p': KopierMappe(StiTab.szprog, vaerdi); break;
      case 'd': KopierMappe(StiTab.szdata, vaerdi); break;
      case 'l': StiTab.laastOenske = 1; break;
      default: break;
    }
  }

  if (StiTab.szprog[0] == '\0' && !args.empty() && !args[0].tekst.empty()) {
    std::string prog = args[0].tekst;
    size_t n = prog.size();
    while (n > 0 && !ErSeparator(prog[n - 1])) --n;
    KopierMappe(StiTab.szprog, prog.substr(0, n).c_str());
  }
  AfslutMappe(StiTab.szprog);
  if (StiTab.szdata[0] == '\0') KopierMappe(StiTab.szdata, StiTab.szprog);
  AfslutMappe(StiTab.szdata);
}

}  // namespace

UtagetArgument IkkeTagetArgument;

void LaesKommandolinje(int argc, const char *const *argv) {
  std::vector<Argument> args;
  for (int i = 0; i < argc; ++i) {
    Argument a;
    if (argv[i] == nullptr) {
      // Skipped.
    } else if (!tavo::ToCp1252(argv[i], a.tekst)) {
      a.tekst = tavo::ToCp1252Shown(argv[i]);
      a.udfald = Udfald::IkkeStavet;
    } else if (a.tekst.size() > kArgumentLaengde) {
      a.udfald = Udfald::ForLang;
    }
    // The program file is only ever skipped.
    if (i == 0 && a.udfald != Udfald::Taget) a = Argument{};
    args.push_back(a);
  }
  LaesArgumenter(args);
}

void MainCommandLine() {
  int antal = 0;
  LPWSTR *argv = CommandLineToArgvW(GetCommandLineW(), &antal);
  std::vector<Argument> args;
  for (int i = 0; argv != nullptr && i < antal; ++i) {
    Argument a;
    char buf[kArgumentLaengde + 1];  // 260 bytes
    const int n = WideCharToMultiByte(CP_ACP, 0, argv[i], -1, buf, sizeof buf, nullptr, nullptr);
    if (n > 1) {
      a.tekst.assign(buf, static_cast<size_t>(n - 1));
    } else if (i > 0 && n == 0 && GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
      // No room for the text and its zero: skipped, but kept to be named.
      const int behov = WideCharToMultiByte(CP_ACP, 0, argv[i], -1, nullptr, 0, nullptr, nullptr);
      if (behov > 1) {
        a.tekst.resize(static_cast<size_t>(behov));
        WideCharToMultiByte(CP_ACP, 0, argv[i], -1, a.tekst.data(), behov, nullptr, nullptr);
        a.tekst.resize(static_cast<size_t>(behov - 1));
        a.udfald = Udfald::ForLang;
      }
    }
    args.push_back(a);
  }
  if (argv) LocalFree(argv);
  // The arguments the platform could not spell in the program's code page,
  // in their places.
  for (const tavo::LeftOutArgument &u : tavo::ArgumentsLeftOut()) {
    const size_t ved = std::min(static_cast<size_t>(u.index), args.size());
    args.insert(args.begin() + static_cast<std::ptrdiff_t>(ved), Argument{u.shown, Udfald::IkkeStavet});
  }
  LaesArgumenter(args);

  GoerAbsolut(StiTab.szprog);
  GoerAbsolut(StiTab.szdata);
  if (StiTab.szprog[0] && !SetCurrentDirectoryA(StiTab.szprog)) {
    // Not fatal: every path of the table is formed from the folders anyway.
  }
}

void InitStiTab() {
  const char *d = StiTab.szdata;
  const char *p = StiTab.szprog;
  DanSti(StiTab.szskrm, d, "ini\\skrm.ini");
  DanSti(StiTab.szini, d, "ini\\tavo.ini");
  DanSti(StiTab.szautoske, d, "ini\\autoske.ini");
  DanSti(StiTab.szlck, d, "ini\\tavo.lck");
  DanSti(StiTab.szexp, d, "data\\exp.dat");
  DanSti(StiTab.szzipexp, d, "data\\exp.dat.gz");
  DanSti(StiTab.szimp, d, "data\\imp.dat");
  DanSti(StiTab.szzipimp, d, "data\\imp.dat.gz");
  DanSti(StiTab.szepexp, d, "data\\ep_exp.dat");
  DanSti(StiTab.szzipepexp, d, "data\\ep_exp.dat.gz");
  DanSti(StiTab.szepimp, d, "data\\ep_imp.dat");
  DanSti(StiTab.szzipepimp, d, "data\\ep_imp.dat.gz");
  DanSti(StiTab.szasexp, d, "data/as_exp.json");
  DanSti(StiTab.szasimp, d, "data/as_imp.json");
  DanSti(StiTab.szopdatlck, p, "opdat.lck");
  DanSti(StiTab.szdisableserver, d, "disableserver.lck");
  DanSti(StiTab.szdisableserverprog, p, "disableserver.lck");
}
