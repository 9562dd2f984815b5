// The hook table (krogtabel.cpp) against the wiring and the sources: the
// wiring must fill every slot; the sources must declare no slot the table
// lacks, in one naming pattern, keep no function pointer outside the hook
// structs that the program fills, and assign slots only in the wiring, each
// in one place.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <cctype>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "AKTICHK.h"
#include "AVSHJAELP.h"
#include "BESKEDER.h"
#include "BEGKROGE.h"
#include "BRIKINDVIN.h"
#include "BRIKVALG.h"
#include "DIREKTE.h"
#include "ELEMENT.h"
#include "ELEVKOLONNE.h"
#include "ENS.h"
#include "EPIMPORT.h"
#include "EPTRIN.h"
#include "FF_Felles.h"
#include "GEMBEG.h"
#include "GRUPPER.h"
#include "HENTGEM.h"
#include "HOVEDVIN.h"
#include "ImpData.h"
#include "ImpTimoak.h"
#include "INDSTIL.h"
#include "KROGE.h"
#include "LOGVISNING.h"
#include "NULSTIL.h"
#include "NYVALG.h"
#include "OBJVINDUE.h"
#include "OBJFELT.h"
#include "OPTAEL.h"
#include "PlanTraad.h"
#include "PlanVindue.h"
#include "RECPRED.h"
#include "RETTID.h"
#include "RINGTID.h"
#include "RELMATRIX.h"
#include "ROLLEFORSLAG.h"
#include "STATUSBAR.h"
#include "TIMOAK.h"
#include "VEDLIGE.h"
#include "VINDUER.h"
#include "WEBKALD.h"
#include "kroge_test.h"

namespace {

namespace fs = std::filesystem;

std::string Laes(const fs::path &p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Every header and module of the main program, by its path below klient/.
std::map<std::string, std::string> Kilder() {
  std::map<std::string, std::string> k;
  const fs::path rod = fs::path(TAVO_SOURCE_DIR) / "klient";
  for (const auto &e : fs::recursive_directory_iterator(rod)) {
    const std::string ext = e.path().extension().string();
    if (e.is_regular_file() && (ext == ".h" || ext == ".cpp"))
      k[fs::relative(e.path(), rod).generic_string()] = Laes(e.path());
  }
  return k;
}

bool ErHeader(const std::string &sti) { return sti.size() > 2 && sti.compare(sti.size() - 2, 2, ".h") == 0; }

// The text without its comments (string literals of the sources hold no
// comment marks that matter here).
std::string UdenKommentarer(const std::string &s) {
  std::string ud;
  for (size_t i = 0; i < s.size();) {
    if (s.compare(i, 2, "//") == 0) {
      i = s.find('\n', i);
      if (i == std::string::npos) break;
    } else if (s.compare(i, 2, "/*") == 0) {
      i = s.find("*/", i + 2);
      if (i == std::string::npos) break;
      i += 2;
    } else {
      ud += s[i++];
    }
  }
  return ud;
}

bool NavneTegn(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

size_t ForbiMellemrum(const std::string &t, size_t i) {
  while (i < t.size() && std::isspace(static_cast<unsigned char>(t[i]))) ++i;
  return i;
}

// The names a declaration (the text up to its ';') gives function pointers,
// however it is laid out: every "(*name)(...)" outside the parentheses of
// another (a parameter is no slot of its own), and every name declared with
// a type of the aliases.
std::vector<std::string> FunktionsPegere(const std::string &d, const std::set<std::string> &aliaser) {
  std::vector<std::string> navne;
  int dybde = 0;
  for (size_t i = 0; i < d.size(); ++i) {
    if (d[i] == ')') --dybde;
    if (d[i] != '(') continue;
    if (dybde == 0) {
      size_t j = ForbiMellemrum(d, i + 1);
      if (j < d.size() && d[j] == '*') {
        const size_t start = ForbiMellemrum(d, j + 1);
        size_t slut = start;
        while (slut < d.size() && NavneTegn(d[slut])) ++slut;
        const size_t luk = ForbiMellemrum(d, slut);
        if (slut > start && luk < d.size() && d[luk] == ')') {
          const size_t param = ForbiMellemrum(d, luk + 1);
          if (param < d.size() && d[param] == '(') {
            navne.push_back(d.substr(start, slut - start));
            i = luk;
            continue;
          }
        }
      }
    }
    ++dybde;
  }
  // "[extern] [const] Alias a, b = f;"
  std::smatch m;
  static const std::regex type(R"(^\s*(?:(?:extern|static|inline|const)\s+)*(\w+)\s+)");
  if (navne.empty() && std::regex_search(d, m, type) && aliaser.count(m[1].str())) {
    std::string rest = d.substr(m.length(0));
    std::stringstream s(rest);
    for (std::string del; std::getline(s, del, ',');) {
      std::smatch n;
      if (std::regex_search(del, n, std::regex(R"(^\s*\**\s*(\w+))"))) navne.push_back(n[1]);
    }
  }
  return navne;
}

// What the headers declare of function pointers kept at namespace scope.
struct Skanning {
  std::set<std::string> slots;    // "<instance>.<member>" of the hook structs
  std::set<std::string> udenfor;  // function pointers outside them that the program may fill
  std::vector<std::string> fejl;  // hook structs out of the pattern, globals named as hooks that are none
};

// A function pointer outside the hook structs may stay only as a fixed
// seam: defined once with the program's own function and never assigned
// in the program (only a test puts another there).
bool FastSoem(const std::map<std::string, std::string> &kilder, const std::string &navn) {
  const std::regex tildeling("(.)\\s*\\b" + navn + "\\s*=([^=][^;]*);");
  const std::regex ordFoer("(\\w+)\\s*$");
  int definitioner = 0;
  for (const auto &[sti, tekst] : kilder) {
    if (tekst.find(navn) == std::string::npos) continue;
    const std::string t = UdenKommentarer(tekst);
    for (std::sregex_iterator i(t.begin(), t.end(), tildeling), e; i != e; ++i) {
      const std::string foer = t.substr(0, static_cast<size_t>(i->position(0)) + 1);
      const char tegn = (*i)[1].str()[0];
      if (tegn == '.' || tegn == '>') continue;  // a member of that name
      std::smatch ord;
      const bool type = std::regex_search(foer, ord, ordFoer) && ord[1] != "else" && ord[1] != "return";
      if (!type) return false;  // assigned
      const std::string vaerdi = std::regex_replace((*i)[2].str(), std::regex(R"(^\s+|\s+$)"), "");
      if (vaerdi.empty() || vaerdi == "nullptr" || vaerdi == "NULL" || vaerdi == "0") return false;
      ++definitioner;
    }
    // "R (*navn)(...) = f;"
    const std::regex direkte("\\(\\s*\\*\\s*" + navn + "\\s*\\)\\s*\\([^;]*\\)\\s*=\\s*([^;]*);");
    for (std::sregex_iterator i(t.begin(), t.end(), direkte), e; i != e; ++i) {
      const std::string vaerdi = std::regex_replace((*i)[1].str(), std::regex(R"(^\s+|\s+$)"), "");
      if (vaerdi.empty() || vaerdi == "nullptr" || vaerdi == "NULL" || vaerdi == "0") return false;
      ++definitioner;
    }
  }
  return definitioner == 1;
}

Skanning Skan(const std::map<std::string, std::string> &kilder) {
  Skanning ud;
  std::map<std::string, std::string> tekster;
  std::set<std::string> aliaser, instanser;
  const std::regex using_(R"(\busing\s+(\w+)\s*=[^;]*\(\s*\*\s*\)\s*\()");
  const std::regex typedef_(R"(\btypedef\b[^;]*\(\s*\*\s*(\w+)\s*\)\s*\()");
  for (const auto &[sti, tekst] : kilder) {
    if (!ErHeader(sti)) continue;
    const std::string t = tekster[sti] = UdenKommentarer(tekst);
    for (const std::regex *r : {&using_, &typedef_})
      for (std::sregex_iterator i(t.begin(), t.end(), *r), e; i != e; ++i) aliaser.insert((*i)[1]);
  }
  // Each hook struct "<Navn>Kroge" with its one instance "<Navn>Krog" right
  // after it; every member a slot.
  const std::regex krogStruct(R"(\bstruct\s+(\w*Krog\w*)\s*\{)");
  const std::regex instans(R"(^\s*extern\s+(\w+)\s+(\w+)\s*;)");
  for (const auto &[sti, t] : tekster) {
    for (std::sregex_iterator i(t.begin(), t.end(), krogStruct), e; i != e; ++i) {
      const std::string type = (*i)[1];
      const size_t aab = static_cast<size_t>(i->position(0) + i->length(0));
      const size_t slut = t.find('}', aab);
      if (slut == std::string::npos || t.compare(slut, 2, "};") != 0) {
        ud.fejl.push_back(sti + ": " + type + " has no end");
        continue;
      }
      std::smatch x;
      const std::string efter = t.substr(slut + 2, 200);
      const bool harInstans = std::regex_search(efter, x, instans) && x[1] == type;
      const std::string navn = harInstans ? x[2].str() : "";
      if (!harInstans || type.size() <= 5 || type.compare(type.size() - 5, 5, "Kroge") != 0 || navn + "e" != type) {
        ud.fejl.push_back(sti + ": " + type + " is no <Navn>Kroge with its instance <Navn>Krog right after it");
        continue;
      }
      instanser.insert(navn);
      std::stringstream s(t.substr(aab, slut - aab));
      for (std::string erkl; std::getline(s, erkl, ';');) {
        const std::vector<std::string> medlemmer = FunktionsPegere(erkl, aliaser);
        for (const std::string &m : medlemmer) ud.slots.insert(navn + "." + m);
        if (medlemmer.empty() && erkl.find_first_not_of(" \n\t\r") != std::string::npos)
          ud.fejl.push_back(sti + ": " + navn + " holds a member that is no hook:" + erkl);
      }
    }
  }
  // Every other declaration of a global, over as many lines as it takes.
  const std::regex ekstern(R"(\bextern\s+([^;{}]*);)");
  const std::regex sidsteNavn(R"((\w+)\s*(?:\[[^\]]*\]\s*)*$)");
  for (const auto &[sti, t] : tekster) {
    for (std::sregex_iterator i(t.begin(), t.end(), ekstern), e; i != e; ++i) {
      const std::string erkl = (*i)[1];
      const std::vector<std::string> pegere = FunktionsPegere(erkl, aliaser);
      for (const std::string &p : pegere)
        if (!FastSoem(kilder, p)) ud.udenfor.insert(p);
      std::smatch m;
      if (!pegere.empty() || !std::regex_search(erkl, m, sidsteNavn)) continue;
      const std::string navn = m[1];
      if (navn.find("Krog") != std::string::npos && !instanser.count(navn))
        ud.fejl.push_back(sti + ": " + navn + " is named a hook but is no hook struct");
    }
  }
  return ud;
}

TEST(KrogTabel, TheWiringFillsEverySlot) {
  ProgrammetsKroge kroge;
  for (const KrogSlot &s : KrogTabel()) {
    SCOPED_TRACE(std::string(s.navn) + " <- " + s.fylder);
    EXPECT_TRUE(s.fyldt());
    if (s.rigtig) {
      EXPECT_TRUE(s.rigtig());
    }
  }
}

// The scan over a made-up header and its module: declarations wrapped over
// lines, several declarators in one, a function pointer as a parameter, a
// pointer to an array, an alias type and a fixed seam.
TEST(KrogTabel, TheScanFindsEveryFunctionPointerHoweverItIsLaidOut) {
  const std::map<std::string, std::string> kilder = {
      {"proeve/PROEVE.h", R"(
using Opretter = HWND (*)(HWND ejer, int x,
                          int y);
struct ProeveKroge {
  uint8_t (*Farve)(SkeStruct *ske, uint32_t raekke,
                   uint32_t celle);
  void (*Hver)(void (*fn)(HWND, void *), void *data), (*Luk)();
  Opretter Opret;
};
extern ProeveKroge ProeveKrog;
// extern bool (*IKommentar)();
extern uint8_t (*CelleFarveKrog)(SkeStruct *ske, uint32_t raekke,
                                 uint32_t celle);
extern char (*Art)(), (*Andet)(int);
extern char (*Tekster)[16];
extern Opretter
    OpretRude;
extern Dato (*Idag)();
extern int TaelKrog;
)"},
      {"proeve/PROEVE.cpp", R"(
char (*Art)() = nullptr;
char (*Andet)(int) = AndetArt;
Dato (*Idag)() = DagsDato;
void Saet() {
  Andet =
      NytArt;
}
)"},
  };
  const Skanning s = Skan(kilder);
  EXPECT_EQ(s.slots, (std::set<std::string>{"ProeveKrog.Farve", "ProeveKrog.Hver", "ProeveKrog.Luk",
                                            "ProeveKrog.Opret"}));
  EXPECT_EQ(s.udenfor, (std::set<std::string>{"CelleFarveKrog", "Art", "Andet", "OpretRude"}));
  ASSERT_EQ(s.fejl.size(), 1u);
  EXPECT_NE(s.fejl[0].find("TaelKrog is named a hook"), std::string::npos) << s.fejl[0];
}

// The table holds exactly the slots the sources declare, and every function
// pointer the program fills is a slot of a hook struct.
TEST(KrogTabel, TheSourcesDeclareNoSlotTheTableLacks) {
  const Skanning skan = Skan(Kilder());
  for (const std::string &f : skan.fejl) ADD_FAILURE() << f;
  for (const std::string &p : skan.udenfor) ADD_FAILURE() << p << " is a function pointer outside the hook structs";
  std::set<std::string> iTabel;
  for (const KrogSlot &s : KrogTabel()) EXPECT_TRUE(iTabel.insert(s.navn).second) << s.navn << " twice in the table";
  for (const std::string &n : skan.slots) EXPECT_TRUE(iTabel.count(n)) << n << " is missing in the table";
  for (const std::string &n : iTabel) EXPECT_TRUE(skan.slots.count(n)) << n << " is declared nowhere";
}

// Slots are assigned only in the wiring under program/, each once.
TEST(KrogTabel, SlotsAreAssignedOnlyInTheWiringEachOnce) {
  const std::regex tildeling(R"(\b(\w*Krog\w*)\s*\.\s*(\w+)\s*=[^=])");
  std::map<std::string, std::vector<std::string>> steder;
  for (const auto &[sti, tekst] : Kilder()) {
    if (tekst.find("Krog") == std::string::npos) continue;
    const std::string t = UdenKommentarer(tekst);
    for (std::sregex_iterator i(t.begin(), t.end(), tildeling), e; i != e; ++i) {
      const std::string slot = (*i)[1].str() + "." + (*i)[2].str();
      EXPECT_EQ(sti.rfind("program/", 0), 0u) << slot << " is assigned in " << sti;
      steder[slot].push_back(sti);
    }
  }
  for (const KrogSlot &s : KrogTabel()) EXPECT_EQ(steder[s.navn].size(), 1u) << s.navn;
}

}  // namespace
