// The menus and the dispatcher as the program registers them: every entry
// of the three menus reaches a row, every row is reached by an entry, a key
// it plays, or one of the few commands that come from neither,
// and an entry that stands for a key shows the key its row plays.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "BESKEDER.h"
#include "MENUKOMMANDO.h"
#include "SKAERM.h"
#include "ressourcer.h"
#include "win/menu.h"
#include "windows.h"

namespace {

// Every command of a menu and its popups, with the entry's text.
void Samle(HMENU m, std::map<UINT, std::string> &punkter) {
  for (int i = 0; i < GetMenuItemCount(m); ++i) {
    if (HMENU under = GetSubMenu(m, i)) {
      Samle(under, punkter);
      continue;
    }
    const UINT id = GetMenuItemID(m, i);
    if (id == 0) continue;  // separators
    char tekst[128] = "";
    GetMenuStringA(m, static_cast<UINT>(i), tekst, sizeof tekst, MF_BYPOSITION);
    punkter[id] = tekst;
  }
}

std::map<UINT, std::string> Menupunkter() {
  RegistrerOrvaneRessourcer();
  std::map<UINT, std::string> punkter;
  for (const char *navn : {"MAIN", "FF_PLAN", "ELEVPLAN"}) {
    HMENU m = LoadMenuA(kOrvaneInstans, navn);
    EXPECT_NE(m, 0u) << navn;
    if (!m) continue;
    Samle(m, punkter);
    DestroyMenu(m);
  }
  return punkter;
}

// The entries the program adds to its menu as it runs: the saved screens,
// and the external imports when the installation has them.
std::set<UINT> Tilfoejede() {
  std::set<UINT> s = {kMenuEksternImport, kMenuEksternPostImport};
  for (int n = 1; n <= kAntalSkaerme; ++n) s.insert(kMenuSkaermSkille + static_cast<UINT>(n));
  return s;
}

// The commands that reach the dispatcher from neither an entry nor a key:
// the windows other windows and screens open by their type, the dialog of
// Alt+F8's own handling, and the commands of parts that have no entry.
std::set<UINT> UdenPunkt() {
  std::set<UINT> s = {
      kValgAkti, kValgMeda, kValgLoka, kValgSkfa, kKalenderIdag, kKalenderVindue, kDataViewPers, kPlanOpgType,
      kBrikIndLektion, kUkendtType1, kUkendtType2, kUkendtType3,
      kGruppeNavneDialog,                                  // Alt+F8
      kMenuFortrydElevplanEksport, kHjaelpKommando,
  };
  for (UINT id = kElevPlanType; id <= kElevHoldType; ++id) s.insert(id);
  return s;
}

std::string TastNavn(UINT tast, uint8_t mod) {
  std::string navn;
  if (mod & kModCtrl) navn += "Ctrl+";
  if (mod & kModShift) navn += "Shift+";
  if (mod & kModAlt) navn += "Alt+";
  return navn + "F" + std::to_string(tast - VK_F1 + 1);
}

TEST(Menutabel, EveryEntryHasARowAndEveryRowAnEntryOrAKey) {
  const std::map<UINT, std::string> punkter = Menupunkter();
  const std::set<UINT> tilfoejede = Tilfoejede(), udenPunkt = UdenPunkt();
  ASSERT_FALSE(punkter.empty());

  std::set<UINT> raekker;
  for (int i = 0; i < KommandoAntal(); ++i)
    for (UINT id = KommandoNr(i).Fra; id <= KommandoNr(i).Til; ++id) raekker.insert(id);

  std::set<UINT> alle;
  for (const auto &[id, tekst] : punkter) alle.insert(id);
  alle.insert(tilfoejede.begin(), tilfoejede.end());
  for (UINT id : alle)
    EXPECT_TRUE(raekker.count(id) || ErHovedvinduesKommando(id))
        << id << " " << (punkter.count(id) ? punkter.at(id) : "");

  for (int i = 0; i < KommandoAntal(); ++i) {
    const KommandoRaekke &r = KommandoNr(i);
    for (UINT id = r.Fra; id <= r.Til; ++id)
      EXPECT_TRUE(alle.count(id) || r.Art == KommandoArt::Tast || udenPunkt.count(id)) << id;
  }
  for (UINT id : udenPunkt) {
    EXPECT_TRUE(raekker.count(id) || ErHovedvinduesKommando(id)) << id;
    // One that gets an entry leaves the list.
    EXPECT_FALSE(alle.count(id)) << id;
  }
}

TEST(Menutabel, AnEntryThatStandsForAKeyShowsTheKeyItsRowPlays) {
  const std::map<UINT, std::string> punkter = Menupunkter();
  int vist = 0;
  for (int i = 0; i < KommandoAntal(); ++i) {
    const KommandoRaekke &r = KommandoNr(i);
    if (r.Art != KommandoArt::Tast) continue;
    const auto p = punkter.find(r.Fra);
    if (p == punkter.end()) continue;
    const size_t tab = p->second.find('\t');
    ASSERT_NE(tab, std::string::npos) << r.Fra << " " << p->second;
    EXPECT_EQ(p->second.substr(tab + 1), TastNavn(r.Tast, r.Mod)) << r.Fra << " " << p->second;
    ++vist;
  }
  EXPECT_GT(vist, 0);
}

}  // namespace
