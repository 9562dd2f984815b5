// The AutoSkema import: the answer's events read back from the buckets,
// the log of unplaced lessons, the failures that must leave the schedule
// alone (and the answer where it does not block the next one), the answer
// that goes with the save of its events whichever save that is, and the
// menu items it sets.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "AVSHJAELP.h"
#include "HENTGEM.h"
#include "ASJOB.h"
#include "ImpAutoSkema.h"
#include "LOGFIL.h"
#include "LOGVISNING.h"
#include "MENUKOMMANDO.h"
#include "ROLLEFORSLAG.h"
#include "SKEBEG.h"
#include "autoskema_fixture.h"
#include "ressourcer.h"
#include "tavo/test_file.h"
#include "win/menu.h"

namespace {

using namespace autotest;

std::vector<UINT> &Hoved() {
  static std::vector<UINT> v;
  return v;
}
LRESULT CALLBACK HovedProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == HOVED_PRIKSKEMA) Hoved().push_back(m);
  return DefWindowProcA(h, m, w, l);
}
std::vector<UINT> &Lytter() {
  static std::vector<UINT> v;
  return v;
}
LRESULT CALLBACK LytterProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == DATA_AENDRET) Lytter().push_back(m);
  return DefWindowProcA(h, m, w, l);
}
std::vector<std::string> &Linjer() {
  static std::vector<std::string> v;
  return v;
}
LRESULT CALLBACK LinjeRudeProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == ENS_HOEJDE) Linjer().push_back(reinterpret_cast<const char *>(l));
  return DefWindowProcA(h, m, w, l);
}

// A placed event as its rows give it.
struct Placeret {
  Uge uge;
  uint8_t dag, lektion;
  uint32_t status;
  std::vector<uint32_t> akti, anfo, rolle, loka, lokrolle;
  uint32_t skfa, risy;
  uint32_t start = 0, slut = 0;
};

class ImpAutoSkemaTest : public AutoSkole {
 public:
  HMENU menu = 0;
  HWND lytter = 0;
  uint32_t laerer = 0, lokrolle = 0, akti1 = 0, akti2 = 0, anfo1 = 0, anfo2 = 0, loka1 = 0, loka2 = 0, fag1 = 0,
           risy = 0;

  void SetUp() override {
    AutoSkole::SetUp();
    WNDCLASSA wc{};
    wc.lpfnWndProc = HovedProc;
    wc.lpszClassName = "AutoHoved";
    RegisterClassA(&wc);
    wc.lpfnWndProc = LytterProc;
    wc.lpszClassName = "AutoLytter";
    RegisterClassA(&wc);
    wc.lpfnWndProc = LinjeRudeProc;
    wc.lpszClassName = "AutoLinjeRude";
    RegisterClassA(&wc);
    hwndHoved = CreateWindowExA(0, "AutoHoved", "", WS_OVERLAPPED, 0, 0, 100, 100, 0, 0, 0, nullptr);
    menu = CreateMenu();
    AppendMenuA(menu, MF_STRING, 40281, "&Import fra AutoSkema");
    AppendMenuA(menu, MF_STRING | MF_GRAYED, 40286, "&Åbn Autoske log for ikke placerede brikker");
    SetMenu(hwndHoved, menu);
    DestroyWindow(StatusFelter.Server);
    StatusFelter.Server = CreateWindowExA(0, "AutoLinjeRude", "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 0, nullptr);
    lytter = CreateWindowExA(0, "AutoLytter", "", WS_CHILD, 0, 0, 10, 10, desktop, 0, 0, nullptr);
    VinduesListeTilfoej(lytter);
    Hoved().clear();
    Lytter().clear();
    Linjer().clear();
    logTitel.clear();
    RegistrerOrvaneRessourcer();

    SkemarolRec r{};
    r.id = 150;
    Tekst(r.Rolle, "L");
    r.Status = 10;
    laerer = Ny(tdskemarol, tvskemarol, r);
    LokrolleRec lr{};
    lr.id = 160;
    lr.Lokalerolle = 'U';
    lr.Status = 10;
    lokrolle = Ny(tdlokrolle, tvlokrolle, lr);
    for (auto &f : RolleForslagene) f = laerer;
    RolleForslagene[RF_LOKA] = RolleForslagene[RF_STJERNE_LOKA] = lokrolle;

    risy = Ring(401, "STD", {{800, 845, 1.0f}, {845, 930, 1.0f}});
    akti1 = Aktivitet(101, "1a", risy);
    akti2 = Aktivitet(102, "2b", risy);
    anfo1 = AnfoMed(601, Meda(501, "AB"));
    anfo2 = AnfoMed(602, Meda(502, "CD"));
    loka1 = Lokale(701, 1, "28");
    loka2 = Lokale(702, 1, "20");
    fag1 = Fag(301, "DAN", "Dansk");
    ASSERT_EQ(AabnLog(), 1);
  }

  void TearDown() override {
    LukLog();
    for (auto &f : RolleForslagene) f = 0;
    VinduesListeFjern(lytter);
    DestroyWindow(lytter);
    DestroyWindow(hwndHoved);
    AutoSkole::TearDown();
  }

  void SkrivSvar(const std::string &tekst) {
    std::ofstream(Svar(), std::ios::binary) << tekst;
    std::ofstream(Eksport(), std::ios::binary) << "{}";
  }
  bool Graa(UINT id) { return (GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED) != 0; }
  std::string Log() { return LaesFil(rod / "log" / "AutoSkemaIkkePlaceret.log"); }
  std::string HovedLog() {
    LukLog();
    const std::string s = LaesFil(rod / "log" / "tavo.log");
    AabnLog();
    return s;
  }
  // The box "Importfil er nu indlæst" is answered, then the log window.
  std::string logTitel;
  void VisLogSvar() {
    tavo::test::AnswerNextDialog([](const tavo::test::ShownDialog &) { return INT_PTR{IDOK}; });
    tavo::test::AnswerNextDialog([this](const tavo::test::ShownDialog &d) {
      logTitel = d.caption;
      EndDialog(d.hwnd, IDOK);
      return INT_PTR{0};
    });
  }

  // The AutoSkema events of the period, week by week.
  std::vector<Placeret> Placerede() {
    std::vector<Placeret> v;
    for (UgeIndeks i = 1; i <= SkemaPeriode.AntalUger; ++i) {
      const Uge uge = IndeksTilUge(i);
      const TabVar *b = SkemabegBucket(uge);
      for (uint32_t n = 1; b && n < b->wRecCnt; ++n) {
        const SkeRec s = Ske(uge, n);
        if (s.Forste != n || s.Status == 0) continue;
        AVS avs{};
        HentAVS(static_cast<uint8_t>(uge / 100 - SkemaPeriode.BaseAar), static_cast<uint8_t>(uge % 100), n, &avs,
                true);
        Placeret p{uge, avs.Dag, avs.Lektion, s.Status, {}, {}, {}, {}, {}, avs.skfa_id, avs.risy_id, s.Starttid,
                   s.Sluttid};
        p.akti.assign(avs.aktiTab, avs.aktiTab + avs.aktiAntal);
        p.anfo.assign(avs.anfoTab, avs.anfoTab + avs.anfoAntal);
        p.rolle.assign(avs.skemarolTab, avs.skemarolTab + avs.anfoAntal);
        p.loka.assign(avs.lokaTab, avs.lokaTab + avs.lokaAntal);
        p.lokrolle.assign(avs.lokrolleTab, avs.lokrolleTab + avs.lokaAntal);
        CleanupAVS(&avs);
        v.push_back(p);
      }
    }
    return v;
  }
};

TEST_F(ImpAutoSkemaTest, PlacedEventsReadBackWithTheirRolesAndWeeks) {
  SkrivSvar(R"({"skema_fundet":true,"skemabegivenheder":[
{"skemabeg_id":1,"dato":20241223,"lektion":1,"start":800,"slut":845,"risy_id":401,"skfa_id":301,"akti":[101],
 "undervisere":[{"anfo_id":601,"meda_id":501}],"loka":[701,702]},
{"dato":20250108,"lektion":2,"start":845,"slut":930,"akti":[102],"undervisere":[{"meda_id":502,"anfo_id":602}]},
{"dato":20250915,"lektion":1,"start":800,"slut":845,"akti":[101]}
]})");
  MainMenuCommand(hwndHoved, 40281, 0);
  const auto p = Placerede();
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].uge, 202452u);
  EXPECT_EQ(p[0].dag, 1);
  EXPECT_EQ(p[0].lektion, 1);
  EXPECT_EQ(p[0].status & 448, 128u);
  EXPECT_EQ(p[0].akti, std::vector<uint32_t>{akti1});
  EXPECT_EQ(p[0].anfo, std::vector<uint32_t>{anfo1});
  EXPECT_EQ(p[0].rolle, std::vector<uint32_t>{laerer});
  EXPECT_EQ(p[0].loka, (std::vector<uint32_t>{loka1, loka2}));
  EXPECT_EQ(p[0].lokrolle, (std::vector<uint32_t>{lokrolle, lokrolle}));
  EXPECT_EQ(p[0].skfa, fag1);
  EXPECT_EQ(p[0].risy, risy);
  // The second element names no rooms, subject or ring system: it keeps
  // none of the first one's; its employment is found by name, not place.
  EXPECT_EQ(p[1].uge, 202502u);
  EXPECT_EQ(p[1].dag, 3);
  EXPECT_EQ(p[1].status & 448, 128u);
  EXPECT_EQ(p[1].anfo, std::vector<uint32_t>{anfo2});
  EXPECT_TRUE(p[1].loka.empty());
  EXPECT_EQ(p[1].skfa, 0u);
  EXPECT_EQ(p[1].risy, 0u);
  // The third lies after the period: logged, not placed.
  EXPECT_NE(HovedLog().find("20250915 ligger uden for skemaperioden"), std::string::npos);
  // Both files went with the save that holds the events.
  EXPECT_FALSE(fs::exists(Svar()));
  EXPECT_FALSE(fs::exists(Eksport()));
  EXPECT_TRUE(fs::exists(rod / "data" / "skemabeg.dat"));
  EXPECT_TRUE(Graa(40281));
  EXPECT_EQ(Hoved(), std::vector<UINT>{HOVED_PRIKSKEMA});
  EXPECT_EQ(Linjer(), std::vector<std::string>{""});
  EXPECT_EQ(Lytter(), std::vector<UINT>{DATA_AENDRET});
  const auto b = tavo::test::MessageBoxesShown();
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0].text, "Importfil er nu indlæst");
  EXPECT_EQ(b[0].caption, "Import afsluttet!");
}

// The period's first and last weeks hold events like any other, the weeks
// just outside it none; the times are the answer's, not the ring system's.
TEST_F(ImpAutoSkemaTest, TheFirstAndLastWeeksOfThePeriodArePlacedAtTheAnswersTimes) {
  SkrivSvar(R"({"skemabegivenheder":[
{"dato":20240728,"lektion":1,"start":800,"slut":845,"akti":[101]},
{"dato":20240801,"lektion":1,"start":815,"slut":905,"akti":[101]},
{"dato":20250731,"lektion":2,"start":1010,"slut":1055,"akti":[102]},
{"dato":20250804,"lektion":1,"start":800,"slut":845,"akti":[101]}
]})");
  ImpAutoSkema();
  std::vector<std::tuple<Uge, int, int, uint32_t, uint32_t>> placeret;
  for (const Placeret &p : Placerede()) placeret.push_back({p.uge, p.dag, p.lektion, p.start, p.slut});
  EXPECT_EQ(placeret, (std::vector<std::tuple<Uge, int, int, uint32_t, uint32_t>>{{202431, 4, 1, 815, 905},
                                                                                  {202531, 4, 2, 1010, 1055}}));
}

// An employment is named by its member anfo_id, a number or a text, and by
// the object's first member when it has none of that name.
TEST_F(ImpAutoSkemaTest, AnEmploymentIsReadFromItsAnfoIdOrTheFirstMember) {
  SkrivSvar(R"({"skemabegivenheder":[
{"dato":20241223,"lektion":1,"start":800,"slut":845,"akti":[101],"undervisere":[{"anfo_id":601}]},
{"dato":20241223,"lektion":2,"start":845,"slut":930,"akti":[101],"undervisere":[{"meda_id":501,"anfo_id":"601"}]},
{"dato":20241224,"lektion":1,"start":800,"slut":845,"akti":[101],"undervisere":[{"id":601}]}
]})");
  ImpAutoSkema();
  const auto p = Placerede();
  ASSERT_EQ(p.size(), 3u);
  for (const Placeret &e : p) EXPECT_EQ(e.anfo, std::vector<uint32_t>{anfo1}) << int(e.dag) << "/" << int(e.lektion);
}

// Whether the answer holds a timetable: JSON true or false, or the same as a
// text; an answer without the member holds one.
// The weeks an answer names, each once in the order met: its placed
// elements' dates and its unplaced lessons' weeks. What names no week (a
// date that is none, a number as text, a text that is no answer) adds none.
TEST(SvaretsUgerTest, TheWeeksOfThePlacedAndTheUnplaced) {
  const std::pair<std::string, std::vector<Uge>> tabel[] = {
      {R"({"skemabegivenheder":[{"dato":20241224},{"dato":20250102},{"dato":20241223}]})", {202452, 202501}},
      {R"({"ikke_placerede_planbegivenheder":[{"uger":[{"ugenr":202451},{"ugenr":202452}]},{"uger":[{"ugenr":202451}]}]})",
       {202451, 202452}},
      {R"({"skemabegivenheder":[{"dato":20241224}],"ikke_placerede_planbegivenheder":[{"uger":[{"ugenr":202452},{"ugenr":202503}]}]})",
       {202452, 202503}},
      {R"({"skemabegivenheder":[{"dato":20250230},{"dato":"20241224"},{"lektion":1},{"dato":20241230}]})", {202501}},
      {R"({"skemabegivenheder":{"dato":20241224},"ikke_placerede_planbegivenheder":[{"uger":{"ugenr":202451}}]})", {}},
      {R"({"skemabegivenheder":[{"dato":20241224})", {}},
      {"", {}},
  };
  for (const auto &[tekst, uger] : tabel) {
    SCOPED_TRACE(tekst);
    EXPECT_EQ(SvaretsUger(tekst), uger);
  }
}

TEST(SkemaFundetTest, TrueAndFalseAsValuesOrTexts) {
  const std::pair<std::string, bool> tabel[] = {
      {R"({"skema_fundet":true})", true},   {R"({"skema_fundet":"true"})", true}, {R"({"skema_fundet":false})", false},
      {R"({"skema_fundet":"false"})", false}, {R"({"fejlmeddelelser":[]})", true},
  };
  for (const auto &[tekst, fundet] : tabel) {
    SCOPED_TRACE(tekst);
    FILE *f = fmemopen(const_cast<char *>(tekst.data()), tekst.size(), "r");
    ASSERT_NE(f, nullptr);
    json_node *rod = nullptr;
    ASSERT_EQ(json_laes_fil(f, &rod), JSON_FAERDIG);
    fclose(f);
    EXPECT_EQ(SkemaFundet(rod), fundet);
    json_frigiv(rod);
  }
}

TEST_F(ImpAutoSkemaTest, NotFoundLogsTheModulesMessages) {
  SkrivSvar(R"({"skema_fundet":false,"fejlmeddelelser":["Ingen plads til 1a","Lærer AB er optaget"]})");
  VisLogSvar();
  ImpAutoSkema();
  EXPECT_TRUE(Placerede().empty());
  EXPECT_EQ(Log(), "\r\nFejlmeddelelser!\r\n\r\nIngen plads til 1a\r\nLærer AB er optaget\r\n");
  EXPECT_FALSE(Graa(40286));
  EXPECT_EQ(logTitel, "Auto Skema import log!");
  EXPECT_TRUE(Hoved().empty());
  EXPECT_TRUE(Graa(40281));
}

TEST_F(ImpAutoSkemaTest, FoundWithNoEventsAddsNothingAndOpensNoDotSchedule) {
  SkrivSvar(R"({"skema_fundet":true,"skemabegivenheder":[]})");
  ImpAutoSkema();
  EXPECT_TRUE(Placerede().empty());
  EXPECT_TRUE(Hoved().empty());
  EXPECT_TRUE(tavo::test::DialogFailures().empty());
  EXPECT_TRUE(Graa(40286));
}

TEST_F(ImpAutoSkemaTest, ConsecutiveUnplacedElementsOfOneActivityShareALine) {
  SkrivSvar(R"({"skema_fundet":true,"ikke_placerede_planbegivenheder":[
{"akti_id":101,"skfa_id":301,"undervisere":[{"anfo_id":601}],"uger":[{"ugenr":202451,"lektioner":9},{"ugenr":202452,"lektioner":"4"}]},
{"akti_id":101,"skfa_id":301,"undervisere":[{"anfo_id":601}],"uger":[{"ugenr":202452,"lektioner":2}]},
{"akti_id":101,"skfa_id":301,"undervisere":[{"anfo_id":601}],"uger":[{"ugenr":202452,"lektioner":2}]},
{"akti_id":102,"undervisere":[{"anfo_id":601},{"anfo_id":602}],"uger":[{"ugenr":202452,"lektioner":1}]},
{"akti_id":101,"uger":[{"ugenr":202452,"lektioner":null}]}
]})");
  VisLogSvar();
  ImpAutoSkema();
  EXPECT_EQ(Log(),
            "Planlagte skemabegivenheder, som ikke kunne placeres!\r\n\r\n"
            "Aktivitet: 1a; Skolefag: DAN - Dansk; Underviser: AB;  Antal ikke placerede: 3 ud af 4.\r\n"
            "Aktivitet: 2b; Underviser: AB, CD;  Antal ikke placerede: 1 ud af 1.\r\n"
            "Aktivitet: 1a;  Antal ikke placerede: 1 ud af 0.\r\n");
  EXPECT_FALSE(Graa(40286));
  EXPECT_EQ(logTitel, "Auto Skema import log!");
}

TEST_F(ImpAutoSkemaTest, AnUnknownMemberIsLoggedOnce) {
  SkrivSvar(R"({"skemabegivenheder":[{"skemabeg_id":5,"dato":20241223,"lektion":1,"start":800,"slut":845,
"akti":[101],"farve":"rød"}]})");
  ImpAutoSkema();
  const std::string log = HovedLog();
  const std::string linje = "** Fejl: json_behandl_input(): Ukendt (ubehandlet) værdi: farve = rød ";
  size_t antal = 0;
  for (size_t p = log.find("json_behandl_input(): Ukendt"); p != std::string::npos;
       p = log.find("json_behandl_input(): Ukendt", p + 1))
    ++antal;
  EXPECT_EQ(antal, 1u) << log;
  EXPECT_NE(log.find(linje), std::string::npos) << log;
  EXPECT_EQ(Placerede().size(), 1u);
}

// The answer goes only with the save that holds its events: the import's
// own, or when that fails the next one, and then it is gone for good, so
// its lessons are placed once however the run goes on.
TEST_F(ImpAutoSkemaTest, AFailedSaveKeepsTheAnswer) {
  const std::string svar = R"({"skemabegivenheder":[{"dato":20241223,"lektion":1,"start":800,"slut":845,"akti":[101]}]})";
  SkrivSvar(svar);
  FuldDiskIDataMappen();
  ImpAutoSkema();
  tavo::test::ClearFileFault();
  EXPECT_EQ(LaesFil(Svar()), svar);
  EXPECT_TRUE(fs::exists(Eksport()));
  bool gem = false;
  for (const auto &b : tavo::test::MessageBoxesShown()) gem = gem || b.caption == "Gem";
  EXPECT_TRUE(gem);
  EXPECT_NE(HovedLog().find("de placerede lektioner kunne ikke gemmes"), std::string::npos);
  ASSERT_EQ(Placerede().size(), 1u);

  // Read once: asked again, the import places nothing more.
  ImpAutoSkema();
  EXPECT_EQ(Placerede().size(), 1u);

  // The next save writes the events and takes both files with it.
  ASSERT_TRUE(GemAlleData(0, 0));
  EXPECT_FALSE(fs::exists(Svar()));
  EXPECT_FALSE(fs::exists(Eksport()));
  TomSkemabeg();
  ASSERT_EQ(LoadSkemabeg(), 0);
  EXPECT_EQ(Placerede().size(), 1u);
}

// A lesson outside the ring system's 48 is not placed: the element is
// counted as unplaced, like the module's own.
TEST_F(ImpAutoSkemaTest, ALessonOutsideTheRingSystemIsCountedAsUnplaced) {
  SkrivSvar(R"({"skema_fundet":true,"skemabegivenheder":[
{"dato":20241223,"lektion":48,"start":800,"slut":845,"skfa_id":301,"akti":[101],"undervisere":[{"anfo_id":601}]},
{"dato":20241223,"lektion":49,"start":800,"slut":845,"skfa_id":301,"akti":[101],"undervisere":[{"anfo_id":601}]},
{"dato":20241224,"lektion":300,"start":800,"slut":845,"akti":[102]},
{"dato":20241224,"lektion":0,"start":800,"slut":845,"akti":[101]},
{"dato":20241227,"lektion":1,"start":800,"slut":845,"akti":[101]}
]})");
  VisLogSvar();
  ImpAutoSkema();
  std::vector<std::pair<int, int>> placeret;
  for (const Placeret &p : Placerede()) placeret.push_back({p.dag, p.lektion});
  EXPECT_EQ(placeret, (std::vector<std::pair<int, int>>{{1, 48}, {5, 1}}));
  EXPECT_EQ(Log(),
            "Planlagte skemabegivenheder, som ikke kunne placeres!\r\n\r\n"
            "Aktivitet: 1a; Skolefag: DAN - Dansk; Underviser: AB;  Antal ikke placerede: 1 ud af 1.\r\n"
            "Aktivitet: 2b;  Antal ikke placerede: 1 ud af 1.\r\n"
            "Aktivitet: 1a;  Antal ikke placerede: 1 ud af 1.\r\n");
  EXPECT_FALSE(Graa(40286));
  EXPECT_NE(HovedLog().find("20241224 har lektion 300 uden for ringesystemet"), std::string::npos);
}

// A missing or unreadable answer leaves the schedule alone. One that
// cannot be read is moved aside, in place of an older one, with the export
// it answered, so the next export and answer can come.
TEST_F(ImpAutoSkemaTest, AnswersThatCannotBeReadChangeNothing) {
  struct Tilfaelde {
    const char *navn;
    const char *svar;  // null: no file
    std::string tekst, titel;
    bool tilSide;
  };
  const std::vector<Tilfaelde> tabel = {
      {"missing", nullptr, "Kunne ikke åbne importfilen %s.", "Fejl ved filåbning!", false},
      {"cut off", R"({"skemabegivenheder":[{"dato":20241223,)",
       "Importfilen indeholder ugyldige data. Kontakt TAVO support for hjælp", "Fejl i input-data!", true},
      {"not JSON", "skema fundet",
       "Importfilen indeholder ugyldige data. Kontakt TAVO support for hjælp", "Fejl i input-data!", true},
  };
  for (const auto &t : tabel) {
    SCOPED_TRACE(t.navn);
    TearDown();
    SetUp();
    Begivenhed(9001, 0x50, 1, 1, 800, 845, risy, fag1, {{akti1, anfo1, loka1}});
    std::ofstream(Eksport(), std::ios::binary) << "{}";
    std::ofstream(rod / "data" / "as_imp.fejl", std::ios::binary) << "ældre";
    if (t.svar) std::ofstream(Svar(), std::ios::binary) << t.svar;
    const std::vector<uint32_t> foer = Statusser();
    ImpAutoSkema();
    const auto b = tavo::test::MessageBoxesShown();
    ASSERT_EQ(b.size(), 1u);
    std::string tekst = t.tekst;
    if (const size_t p = tekst.find("%s"); p != std::string::npos) tekst.replace(p, 2, StiTab.szasimp);
    EXPECT_EQ(b[0].text, tekst);
    EXPECT_EQ(b[0].caption, t.titel);
    EXPECT_EQ(Statusser(), foer);
    EXPECT_EQ(fs::exists(Eksport()), !t.tilSide);
    EXPECT_FALSE(fs::exists(Svar()));
    EXPECT_EQ(LaesFil(rod / "data" / "as_imp.fejl"), t.tilSide ? t.svar : "ældre");
    EXPECT_EQ(Graa(40281), t.tilSide);
    EXPECT_EQ(Linjer(), std::vector<std::string>{""});
    EXPECT_EQ(Lytter(), std::vector<UINT>{DATA_AENDRET});
  }
}

// An answer that cannot be read and cannot be moved aside either stays,
// and the log says so.
TEST_F(ImpAutoSkemaTest, AnUnreadableAnswerThatCannotBeMovedStays) {
  SkrivSvar("skema fundet");
  FuldDiskIDataMappen();
  ImpAutoSkema();
  tavo::test::ClearFileFault();
  EXPECT_EQ(LaesFil(Svar()), "skema fundet");
  EXPECT_FALSE(fs::exists(rod / "data" / "as_imp.fejl"));
  EXPECT_NE(HovedLog().find("er ikke indlæst, og filen kunne ikke flyttes"), std::string::npos);
}

// Numbers are read whole: one past 32 bits, negative or a fraction is no
// lesson or date, never cut down to one, and a number that is not a date
// is not moved to the next real one. Every element that is not placed,
// for whatever reason, stands in the log of unplaced lessons, and the count
// of events read in counts only those placed; an element given twice
// books its teacher once.
TEST_F(ImpAutoSkemaTest, EveryElementNotPlacedIsListedAndNoneIsCut) {
  struct Tilfaelde {
    const char *navn;
    const char *element;
  };
  const std::vector<Tilfaelde> tabel = {
      {"lesson past 32 bits", R"({"dato":20241223,"lektion":4294967298,"start":800,"slut":845,"akti":[102]})"},
      {"negative lesson", R"({"dato":20241223,"lektion":-1,"start":800,"slut":845,"akti":[102]})"},
      {"date past 32 bits", R"({"dato":4315208519,"lektion":2,"start":800,"slut":845,"akti":[102]})"},
      {"no date: 32 December", R"({"dato":20241232,"lektion":2,"start":800,"slut":845,"akti":[102]})"},
      {"a date as a text", R"({"dato":"20241223","lektion":2,"start":800,"slut":845,"akti":[102]})"},
      {"outside the period", R"({"dato":20250915,"lektion":2,"start":800,"slut":845,"akti":[102]})"},
      {"neither start nor end", R"({"dato":20241223,"lektion":2,"akti":[102]})"},
  };
  const std::string placeret = R"({"dato":20241223,"lektion":1,"start":800,"slut":845,"akti":[101],)"
                               R"("undervisere":[{"anfo_id":601}]})";
  for (const auto &t : tabel) {
    SCOPED_TRACE(t.navn);
    TearDown();
    SetUp();
    // The one good element, given twice, and the case between them.
    SkrivSvar(std::string(R"({"skemabegivenheder":[)") + placeret + ",\n" + t.element + ",\n" + placeret + "]}");
    VisLogSvar();
    ImpAutoSkema();
    std::vector<std::pair<int, int>> p;
    for (const Placeret &x : Placerede()) p.push_back({x.dag, x.lektion});
    EXPECT_EQ(p, (std::vector<std::pair<int, int>>{{1, 1}}));
    EXPECT_EQ(Log(), "Planlagte skemabegivenheder, som ikke kunne placeres!\r\n\r\n"
                     "Aktivitet: 2b;  Antal ikke placerede: 1 ud af 1.\r\n"
                     "Aktivitet: 1a; Underviser: AB;  Antal ikke placerede: 1 ud af 1.\r\n");
    EXPECT_EQ(logTitel, "Auto Skema import log!");
    const std::string hoved = HovedLog();
    EXPECT_NE(hoved.find("      1 skemabegivenheder er indlæst"), std::string::npos) << hoved;
    EXPECT_NE(hoved.find("står to gange i svaret"), std::string::npos);
  }
}

// An id past 32 bits finds no record (as an id that matches none: the
// event is written without it), never the record of its low 32 bits.
TEST_F(ImpAutoSkemaTest, AnIdPast32BitsFindsNoRecord) {
  SkrivSvar(R"({"skemabegivenheder":[{"dato":20241223,"lektion":2,"start":800,"slut":845,"akti":[4294967397],)"
            R"("skfa_id":4294967597}]})");
  tavo::test::AnswerNextDialog([](const tavo::test::ShownDialog &) { return INT_PTR{IDOK}; });
  ImpAutoSkema();
  const auto p = Placerede();
  ASSERT_EQ(p.size(), 1u);
  EXPECT_TRUE(p[0].akti.empty() || p[0].akti == std::vector<uint32_t>{0});
  EXPECT_EQ(p[0].skfa, 0u);
}

// A list of placed events that is no list places nothing, and the log
// says so rather than show an empty answer.
TEST_F(ImpAutoSkemaTest, AnswerWhoseEventsAreNoListSaysSo) {
  SkrivSvar(R"({"skema_fundet":true,"skemabegivenheder":{"dato":20241223,"lektion":1,"start":800,"slut":845}})");
  VisLogSvar();
  ImpAutoSkema();
  EXPECT_TRUE(Placerede().empty());
  EXPECT_EQ(Log(),
            "Planlagte skemabegivenheder, som ikke kunne placeres!\r\n\r\n"
            "Svaret har ingen liste af skemabegivenheder ({...}); intet er placeret.\r\n");
  EXPECT_FALSE(Graa(40286));
}

// An answer the schedule holds already (an older version could leave it
// behind after placing and saving it) is not placed twice: the folder
// holds a live AutoSkema event of an element's day, lesson, times and
// activities. An event that differs in any of them is not the answer's,
// and the answer is placed.
TEST_F(ImpAutoSkemaTest, AnAnswerIsNotPlacedTwiceAndANearEventIsNotItsOwn) {
  const std::string svar = R"({"skema_fundet":true,"skemabegivenheder":[
{"dato":20241224,"lektion":2,"start":845,"slut":930,"risy_id":401,"skfa_id":301,"akti":[102,101,102],
 "undervisere":[{"anfo_id":601}],"loka":[701]}]})";
  const struct {
    const char *navn;
    uint32_t status;
    uint8_t dag, lektion;
    uint32_t start, slut;
    std::vector<uint32_t> akti;  // one row each
    bool holdt;
  } tabel[] = {
      {"the element", 128, 2, 2, 845, 930, {101, 102}, true},
      {"its activities in other rows and order", 128, 2, 2, 845, 930, {102, 101, 102}, true},
      {"another day", 128, 3, 2, 845, 930, {101, 102}, false},
      {"another lesson", 128, 2, 1, 845, 930, {101, 102}, false},
      {"another start", 128, 2, 2, 840, 930, {101, 102}, false},
      {"another end", 128, 2, 2, 845, 925, {101, 102}, false},
      {"one activity fewer", 128, 2, 2, 845, 930, {102}, false},
      {"deleted", 128 | 0x48, 2, 2, 845, 930, {101, 102}, false},
      {"not AutoSkema's", 0x50, 2, 2, 845, 930, {101, 102}, false},
  };
  for (const auto &t : tabel) {
    SCOPED_TRACE(t.navn);
    TearDown();
    SetUp();
    std::vector<Deltager> raekker;
    for (uint32_t a : t.akti) raekker.push_back({a == 101 ? akti1 : akti2, 0, 0});
    Begivenhed(9500, t.status, t.dag, t.lektion, t.start, t.slut, risy, fag1, raekker);
    SkrivSvar(svar);
    MainMenuCommand(hwndHoved, 40281, 0);
    const auto b = tavo::test::MessageBoxesShown();
    ASSERT_FALSE(b.empty());
    EXPECT_EQ(b.back().text, t.holdt ? "Svaret fra AutoSkema er allerede indlæst." : "Importfil er nu indlæst");
    EXPECT_EQ(Placerede().size(), t.holdt ? 1u : 2u);
    EXPECT_FALSE(fs::exists(Svar()));
  }
}

// The record says the answer has come, but the file is gone: the import
// says so and gives the job up, so that a new export is not refused for an
// answer nobody can import.
TEST_F(ImpAutoSkemaTest, AnAnswerGoneFromTheFolderGivesTheJobUp) {
  std::ofstream(rod / "data" / "as_job.dat", std::ios::binary) << "3 4 202452\n";
  std::ofstream(Eksport(), std::ios::binary) << "{}";
  ASSERT_EQ(LaesAsJob().Trin, AsTrin::Hentet);
  ImpAutoSkema();
  const auto b = tavo::test::MessageBoxesShown();
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0].caption, "Fejl ved filåbning!");
  EXPECT_EQ(LaesAsJob().Trin, AsTrin::Ingen);
  EXPECT_FALSE(fs::exists(Eksport()));
  EXPECT_TRUE(Graa(40281));
}

// The job's record as this version and older ones write it. One cut short
// or naming a step no version writes is not trusted: the files say where
// the job stands, as in a folder from before the record (here a document
// that waits to be sent).
TEST_F(ImpAutoSkemaTest, TheJobsRecordIsReadAsWrittenAndABadOneGivesWayToTheFiles) {
  const struct {
    const char *navn, *record;
    AsTrin trin;
    uint32_t nr, uge, tid;
  } tabel[] = {
      {"with the upload's time", "2 7 202452 1734000000\n", AsTrin::Sendt, 7, 202452, 1734000000},
      {"from before the upload's time was kept", "2 7 202452\n", AsTrin::Sendt, 7, 202452, 0},
      {"the last step", "5 7 202452 9\n", AsTrin::Faerdig, 7, 202452, 9},
      {"cut after the number", "2 7\n", AsTrin::Eksporteret, 0, 0, 0},
      {"empty", "", AsTrin::Eksporteret, 0, 0, 0},
      {"no numbers", "to syv\n", AsTrin::Eksporteret, 0, 0, 0},
      {"a step past the last", "6 7 202452 9\n", AsTrin::Eksporteret, 0, 0, 0},
      // Placed but not saved is what a record waiting for its save says,
      // never a record on disk.
      {"placed", "4 7 202452 9\n", AsTrin::Eksporteret, 0, 0, 0},
  };
  for (const auto &t : tabel) {
    SCOPED_TRACE(t.navn);
    std::ofstream(Eksport(), std::ios::binary) << "{}";
    std::ofstream(rod / "data" / "as_job.dat", std::ios::binary) << t.record;
    const AsJob job = LaesAsJob();
    EXPECT_EQ(job.Trin, t.trin);
    EXPECT_EQ(job.Nr, t.nr);
    EXPECT_EQ(job.Uge, t.uge);
    EXPECT_EQ(job.Tid, t.tid);
  }
}

}  // namespace
