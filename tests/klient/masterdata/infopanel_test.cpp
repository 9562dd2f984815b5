// The event info panel and the tile info panel on a test desktop over the
// shipped field layouts: their sizes worked out by hand from the layout
// file, the status line, the boxes of the detail panel, the events a
// schedule hands over, the shell's handles and a snapshot of each placement.

#include <cstdlib>
#include <string>
#include <vector>

#include "AVSHJAELP.h"
#include "BEGINFO.h"
#include "BRIKINFO.h"
#include "ELEMENT.h"
#include "ENSMUS.h"
#include "RELAY.h"
#include "SKEBEG.h"
#include "SKEMA.h"
#include "SKERAEKKE.h"
#include "relmatrix_support.h"

namespace {

using namespace reltest;

// Worked out from the shipped layouts of kinds 43, 48 and 49, 8 pixels a
// character in the grid font: the labels "Akt".."Lok" 24 wide, "Ejer",
// "Dato", "Ring" 32; the widest tile list is the employees' (9 + 15
// characters, two air pads and a line, 197, and 59 for the minutes and the
// mark: the mark 51 pixels on, one letter of 8).
constexpr uint32_t kFeltBredde = 197 + 51 + 8;
// Adds up to 164. The tests below use it as the detail panel's full width, which the side-by-side
// layout keeps whole until the tile panel has shrunk to 0.
constexpr uint32_t kDetaljeBredde = 32 + 18 + 42 + 42 + 30;  // L and the three Tid boxes
// A tile panel placed beside the detail panel: a 24 label column, the 256 field list and 24 more,
// 304 in all, which is also what HuskBrikBredde must return.
constexpr uint32_t kBrikBreddeF = 24 + kFeltBredde + 24;

struct Hoert {
  HWND h;
  UINT m;
  WPARAM w;
  LPARAM l;
};
// A function-local static lets the window procedure, which has no fixture object, reach the log.
// SetUp clears it before each test.
std::vector<Hoert> &Cellen() {
  static std::vector<Hoert> v;
  return v;
}
// A stand-in element cell: it allows activation and keeps what it hears.
LRESULT CALLBACK CelleProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  // Only the application's own messages, from WM_USER (1024) up, are logged. ENS_MAA_AKTIVERES is
  // answered 1 so the panel may activate, and every other logged message gets 0.
  if (m >= 1024 && m < 10000) {
    Cellen().push_back({h, m, w, l});
    return m == ENS_MAA_AKTIVERES ? 1 : 0;
  }
  return DefWindowProcA(h, m, w, l);
}

class InfoPanelTest : public RelTest {
 protected:
  void SetUp() override {
    RelTest::SetUp();
    wfb_test::Registrer("BrikInfoWndClass", BrikInfoWndProc, CS_OWNDC | CS_DBLCLKS);
    wfb_test::Registrer("BegInfoWndClass", BegInfoWndProc, CS_OWNDC | CS_DBLCLKS);
    wfb_test::Registrer("BegInfo2WndClass", BegInfo2WndProc, CS_OWNDC | CS_DBLCLKS);
    wfb_test::Registrer("InfoCelle", CelleProc, CS_OWNDC);
    celle = CreateWindowExA(0, "InfoCelle", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 700, 400, desktop, 0,
                            0, nullptr);
    // Rows built with owner kEgen count as the installation's own. Any other owner, such as 9,
    // makes an event foreign in the status tests.
    GlobalIndstillinger.insnr = kEgen;
    // Weekday 3 of the lesson view is the day the date box shows.
    VisningsTilstand[VISNING_LEKTION].Ugedag = 3;
    Cellen().clear();
  }
  void TearDown() override {
    // The shell handles and the saved tile data are globals, so they are zeroed and freed here so
    // that the next test starts without them.
    if (IsWindow(celle)) DestroyWindow(celle);
    hwndBrikInfo = hwndHuskBrik = 0;
    CleanupAVS(&BrikIndGemtAVS);
    RelTest::TearDown();
  }

 public:
  // Drawn in the owner box as " 5".
  static constexpr uint8_t kEgen = 5;

  HWND Panel(uint8_t placering, int bredde, int hoejde) {
    // Sizes become right and bottom coordinates, hence the -1: a panel 300 wide spans 0..299. 'H'
    // stacks the two panels and 'F' sets them side by side. 40154 is the kind that VINDUE_ART
    // reports back.
    HWND h = OpretBegInfoVindue(celle, 0, 0, bredde - 1, hoejde - 1, placering, 40154);
    tavo::test::PumpUntilIdle();
    return h;
  }
  // Each panel keeps a pointer to its state struct in GWLP_USERDATA, and these helpers read it
  // back with the matching type.
  static BegInfoWS *Ws(HWND h) { return reinterpret_cast<BegInfoWS *>(GetWindowLongPtrA(h, GWLP_USERDATA)); }
  static BegInfo2WS *Detalje(HWND h) {
    return reinterpret_cast<BegInfo2WS *>(GetWindowLongPtrA(Ws(h)->hwndDetalje, GWLP_USERDATA));
  }
  static BrikInfoWS *Brik(HWND h) { return reinterpret_cast<BrikInfoWS *>(GetWindowLongPtrA(h, GWLP_USERDATA)); }
  // Converts the window's screen rectangle to its parent's client coordinates by moving the
  // top-left corner and keeping the width and height.
  static RECT Sted(HWND h) {
    RECT r;
    GetWindowRect(h, &r);
    POINT p{r.left, r.top};
    ScreenToClient(GetParent(h), &p);
    return RECT{p.x, p.y, p.x + r.right - r.left, p.y + r.bottom - r.top};
  }
  // The texts drawn into a window since the log was cleared.
  static std::vector<std::string> Tekster(HWND h) {
    // The log is matched on the window handle alone, so callers clear it first to see one update's
    // texts.
    std::vector<std::string> v;
    for (const auto &t : tavo::test::DrawnTexts())
      if (t.hwnd == h) v.push_back(t.text);
    return v;
  }
  // Keeps the last text in the detail panel that starts with "Status" (rfind at 0 tests for the
  // prefix). It is empty when none was drawn.
  static std::string StatusLinje(HWND panel) {
    std::string s;
    for (const std::string &t : Tekster(Ws(panel)->hwndDetalje))
      if (t.rfind("Status", 0) == 0) s = t;
    return s;
  }
  // Clearing the log before the synchronous send means the texts read afterwards come from this
  // update.
  static void Vis(HWND panel, const SkeRec &r) {
    tavo::test::ClearDrawnTexts();
    SendMessageA(Ws(panel)->hwndDetalje, BRIKINFO_OPDATER, 0, reinterpret_cast<LPARAM>(&r));
  }
  // A fixed row. Id 4711 is drawn as "   4711", times 800 and 930 as 08:00 and 09:30, and 1.5
  // lessons as "   1,50". Only the owner, status, error and conflict vary.
  static SkeRec Raekke(uint8_t ejer, uint32_t status, uint8_t fejl = 0, uint8_t konflikt = 0) {
    SkeRec r{};
    r.id = 4711;
    r.Ejer = ejer;
    r.Status = status;
    r.Fejl = fejl;
    r.Konflikt = konflikt;
    r.Lektion = 3;
    r.Starttid = 800;
    r.Sluttid = 930;
    r.Antal_std_lektioner = 1.5f;
    r.opdtid = 20241008143015.0;
    return r;
  }
  // A box's user data is a DummyInfo. With no data there is no tooltip, so nullptr is returned.
  static const char *Tooltip(HWND boks) {
    const auto *d = reinterpret_cast<const DummyInfo *>(GetWindowLongPtrA(boks, GWLP_USERDATA));
    return d ? d->tooltip : nullptr;
  }

  HWND celle = 0;
};

// ---- sizes

class BrikInfoStoerrelse : public InfoPanelTest {};

// CalcBrikInfoWidth hands back the asked-for 200 unchanged. Side by side the width is min(304 +
// 164 + 2, 500) = 470; stacked it is max(312, 164) + 2 = 314.
TEST_F(BrikInfoStoerrelse, HeightsAndTheStandaloneWidthFollowTheLayouts) {
  EXPECT_EQ(CalcBegInfoHeight('H'), 267u);
  EXPECT_EQ(CalcBegInfoHeight('F'), 140u);
  EXPECT_EQ(CalcBrikInfoHeight(500), 138u);
  EXPECT_EQ(CalcBrikInfoHeight(100), 100u);
  EXPECT_EQ(BrikInfoFeltBredde(49), kFeltBredde);
  EXPECT_EQ(BrikInfoEtiketBredde('F'), 24u);
  EXPECT_EQ(BrikInfoEtiketBredde('H'), 32u) << "lined up with the detail panel's labels";
  EXPECT_EQ(HuskBrikBredde(), static_cast<int32_t>(kBrikBreddeF));
  EXPECT_EQ(HuskBrikHoejde(), 138);
  EXPECT_EQ(CalcBrikInfoWidth(200, 49, 'F'), 200u);
  EXPECT_EQ(CalcBegInfoWidth('F'), std::min(kBrikBreddeF + kDetaljeBredde + 2, 500u));
  EXPECT_EQ(CalcBegInfoWidth('H'), std::max(32 + kFeltBredde + 24, kDetaljeBredde) + 2);
}

TEST_F(BrikInfoStoerrelse, ANarrowPanelNarrowsItsListsNeverItsLabels) {
  struct Tilfaelde {
    int bredde;
    int liste;
  };
  // Wide enough: F + 13; narrower than labels and fields: what is left.
  for (const Tilfaelde &t : {Tilfaelde{400, kFeltBredde + 13}, Tilfaelde{150, 150 - 24 - 9}, Tilfaelde{30, 0}}) {
    tavo::test::ClearDrawnTexts();
    HWND h = OpretHuskBrikVindue(celle, 0, 0, t.bredde - 1, 137, 40176);
    ASSERT_NE(h, (HWND)0);
    tavo::test::PumpUntilIdle();
    const BrikInfoWS *ws = Brik(h);
    int y = 4;
    for (int i = 0; i < kBrikBlokke; ++i) {
      const RECT r = Sted(ws->hwndListe[i]);
      // Every list starts at x 34 whatever the width, so the label column never gives way.
      EXPECT_EQ(r.left, 34) << t.bredde << " list " << i;
      EXPECT_EQ(r.top, y) << t.bredde << " list " << i;
      EXPECT_EQ(r.right - r.left, t.liste) << t.bredde << " list " << i;
      // Each block takes 11 pixels per line plus a gap of 5: a two-line block moves the next one
      // down by 27.
      y += static_cast<int>(ws->Linjer[i]) * 11 + 5;
    }
    std::vector<std::string> etiketter;
    for (const auto &d : tavo::test::DrawnTexts())
      if (d.hwnd == h && d.x == 3) etiketter.push_back(d.text);
    // The first five texts drawn at x 3 must be the five block labels at every width. A shorter
    // run is compared whole and so fails.
    EXPECT_EQ(etiketter.size() >= 5 ? std::vector<std::string>(etiketter.begin(), etiketter.begin() + 5)
                                    : etiketter,
              (std::vector<std::string>{"Akt", "Fag", "Med", "Lok", "Bem"}))
        << t.bredde;
    DestroyWindow(h);
  }
}

TEST_F(BrikInfoStoerrelse, SideBySideTheTilePanelGoesBeforeTheDetailPanelNarrows) {
  // 304 + 164 + 2 = 470. At 370 the tile panel gets 204; at 167 it gets 1 and at 166 it gets 0.
  // Only then does the detail panel narrow, to 98 at 100. BrikX is always the detail width plus 1.
  const int fuld = static_cast<int>(kBrikBreddeF + kDetaljeBredde) + 2;
  struct Tilfaelde {
    int bredde;
    uint32_t brik, detalje;
  };
  const Tilfaelde tilfaelde[] = {
      {fuld + 50, kBrikBreddeF, kDetaljeBredde},
      {fuld, kBrikBreddeF, kDetaljeBredde},
      {fuld - 100, kBrikBreddeF - 100, kDetaljeBredde},
      {fuld - static_cast<int>(kBrikBreddeF) + 1, 1, kDetaljeBredde},
      {fuld - static_cast<int>(kBrikBreddeF), 0, kDetaljeBredde},
      {100, 0, 98},
      {2, 0, 0},
  };
  for (const Tilfaelde &t : tilfaelde) {
    HWND h = Panel('F', t.bredde, 140);
    ASSERT_NE(h, (HWND)0);
    const BegInfoWS *ws = Ws(h);
    EXPECT_EQ(ws->BrikBredde, t.brik) << t.bredde;
    EXPECT_EQ(ws->DetaljeBredde, t.detalje) << t.bredde;
    EXPECT_EQ(ws->BrikX, t.detalje + 1) << t.bredde;
    EXPECT_EQ(ws->BrikHoejde, 138u);
    DestroyWindow(h);
  }
}

TEST_F(BrikInfoStoerrelse, StackedTheTilePanelGivesItsHeightFirst) {
  struct Tilfaelde {
    int hoejde;
    uint32_t detalje, brik;
  };
  // Stacked, the detail panel keeps 127 of the height. At 200 the tile panel gets 200 - 127 - 2 =
  // 71, at 129 it gets 0, and at 100 the detail panel itself drops to 98. The width is always 300
  // - 2.
  for (const Tilfaelde &t : {Tilfaelde{267, 127, 138}, Tilfaelde{200, 127, 71}, Tilfaelde{129, 127, 0},
                             Tilfaelde{100, 98, 0}, Tilfaelde{2, 0, 0}}) {
    HWND h = Panel('H', 300, t.hoejde);
    ASSERT_NE(h, (HWND)0);
    const BegInfoWS *ws = Ws(h);
    EXPECT_EQ(ws->DetaljeHoejde, t.detalje) << t.hoejde;
    EXPECT_EQ(ws->BrikHoejde, t.brik) << t.hoejde;
    EXPECT_EQ(ws->BrikY, t.detalje + 1) << t.hoejde;
    EXPECT_EQ(ws->BrikBredde, 298u);
    DestroyWindow(h);
  }
}

// ---- the detail panel

class BegInfoStatus : public InfoPanelTest {};

TEST_F(BegInfoStatus, TheStatusLineFollowsOwnerFlagsAndErrors) {
  HWND h = Panel('H', 300, 267);
  ASSERT_NE(h, (HWND)0);
  // Status texts are padded with 32 blanks. The cases show the order in which they win: a foreign
  // owner or SuperTavo gives 80 whatever the flags, then deletion (90, or 91 when also sent), then
  // an error below 100, then sent or confirmed, and last local. A conflict does not change the
  // line.
  const std::string blanke(32, ' ');
  struct Tilfaelde {
    const char *navn;
    uint8_t ejer;
    bool superTavo;
    uint32_t status;
    uint8_t fejl, konflikt;
    std::string linje;
  };
  const Tilfaelde tilfaelde[] = {
      {"foreign", 9, false, 64, 0, 0, "Status  :  80 Fremmed begivenhed " + blanke},
      {"foreign and deleted", 9, false, 64 | 8 | 16, 0, 0, "Status  :  80 Fremmed begivenhed " + blanke},
      {"SuperTavo, own", kEgen, true, 64, 0, 0, "Status  :  80 Fremmed begivenhed " + blanke},
      {"deleted, sent", kEgen, false, 64 | 8 | 16, 0, 0, "Status  :  91 Slettet sendt begivenh" + blanke},
      {"deleted", kEgen, false, 64 | 8, 0, 0, "Status  :  90 Slettet begivenhed " + blanke},
      {"deleted with an error", kEgen, false, 64 | 8, 17, 0, "Status  :  90 Slettet begivenhed " + blanke},
      {"error 17", kEgen, false, 64, 17, 0, "Status  :  17 Aktiviteten er allered" + blanke},
      {"error 100 and up", kEgen, false, 64, 150, 0, "Status  :  00"},
      {"not sent", kEgen, false, 64, 0, 0, "Status  :  02 Lokal begivenhed " + blanke},
      {"in conflict", kEgen, false, 64, 0, 254, "Status  :  02 Lokal begivenhed " + blanke},
      {"sent", kEgen, false, 64 | 16, 0, 0, "Status  :  03 Sendt begivenhed " + blanke},
      {"confirmed", kEgen, false, 64 | 16 | 32, 0, 0, "Status  :  01 Central begivenhed " + blanke},
  };
  for (const Tilfaelde &t : tilfaelde) {
    // The global stays set until the next case overwrites it.
    GlobalIndstillinger.supertavo = t.superTavo ? 1 : 0;
    Vis(h, Raekke(t.ejer, t.status, t.fejl, t.konflikt));
    EXPECT_EQ(StatusLinje(h), t.linje) << t.navn;
  }
  // Both tables end in code 0 "Slut", which no row matches.
  char linje[96];
  // Code 0 gives only the prefix and "00", the same line as error 150.
  BegStatusLinje(0, linje, sizeof linje);
  EXPECT_STREQ(linje, "Status  :  00");
  EXPECT_STREQ(BegFejlTekstTab[32].Tekst, " Sletning der ikke ejes af inst. ");
}

TEST_F(BegInfoStatus, BoxesShowTheRowTheCursorDateAndTheNumber) {
  // An installation record for the own number, with a name longer than 30 characters, so the
  // tooltip shows the cut.
  InsRec ins{};
  ins.Tavonr = kEgen;
  predtest::Tekst(ins.Navn, "Vestegnens Tekniske Skole og Gymnasium");
  predtest::Ny(tdins, tvins, ins);
  HWND h = Panel('H', 300, 267);
  ASSERT_NE(h, (HWND)0);
  const BegInfo2WS *d = Detalje(h);
  auto boks = [&](int b) {
    std::string s;
    for (const std::string &t : Tekster(d->hwndBoks[b])) s += t;
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  };
  Vis(h, Raekke(kEgen, 64));
  EXPECT_EQ(boks(BOKS_TID1), " 3");
  EXPECT_EQ(boks(BOKS_TID2), "08:00");
  EXPECT_EQ(boks(BOKS_TID3), "09:30");
  EXPECT_EQ(boks(BOKS_DATO), "20241009") << "the cursor's Wednesday of week 41";
  EXPECT_EQ(boks(BOKS_STD), "   1,50");
  EXPECT_EQ(boks(BOKS_OPD), "20241008 14:30");
  EXPECT_EQ(boks(BOKS_EJER), " 5");
  EXPECT_STREQ(Tooltip(d->hwndBoks[BOKS_EJER]), "Vestegnens Tekniske Skole og G") << "30 characters of the name";
  bool nummer = false;
  for (const std::string &t : Tekster(d->hwnd)) nummer |= t == "   4711";
  EXPECT_TRUE(nummer);

  // Placed by lesson: the time boxes stay empty.
  SkeRec r = Raekke(kEgen, 64);
  // An end time of 0 means the event is placed by lesson: the lesson number still shows but both
  // time boxes are blank.
  r.Sluttid = 0;
  Vis(h, r);
  EXPECT_EQ(boks(BOKS_TID1), " 3");
  EXPECT_EQ(boks(BOKS_TID2), "");
  EXPECT_EQ(boks(BOKS_TID3), "");

  // A conflict shows the other party, 254 by its own name; flag 2 hides the owner.
  Vis(h, Raekke(kEgen, 64 | 2, 0, 254));
  EXPECT_STREQ(Tooltip(d->hwndBoks[BOKS_EJER]), "Pelago+");
  EXPECT_EQ(boks(BOKS_EJER), "254");
  Vis(h, Raekke(kEgen, 64 | 2));
  EXPECT_EQ(boks(BOKS_EJER), " 0");
  // An owner the installation table does not know leaves the tooltip.
  Vis(h, Raekke(kEgen, 64, 0, 254));
  // Owner 77 has no installation record, so the tooltip set by the conflict just before it stays.
  Vis(h, Raekke(77, 64));
  EXPECT_STREQ(Tooltip(d->hwndBoks[BOKS_EJER]), "Pelago+");
}

TEST_F(BegInfoStatus, TheChangeMarkShowsWhoChangedItInTheOwnersColour) {
  HWND h = Panel('H', 300, 267);
  ASSERT_NE(h, (HWND)0);
  const BegInfo2WS *d = Detalje(h);
  struct Tilfaelde {
    uint8_t ejer;
    bool superTavo, visBytFlyt;
    uint32_t status;
    uint8_t farve;
  };
  // The colour comes from SuperTavo first, then a foreign owner, then visbytflyt, then flag 512.
  // With visbytflyt set, the update box shows the change time instead of the row's update time.
  for (const Tilfaelde &t : {Tilfaelde{kEgen, true, true, 4096, 16}, Tilfaelde{9, false, true, 4096, 4},
                             Tilfaelde{kEgen, false, true, 4096, 11}, Tilfaelde{kEgen, false, false, 4096 | 512, 39},
                             Tilfaelde{kEgen, false, false, 4096, 16}}) {
    GlobalIndstillinger.supertavo = t.superTavo;
    GlobalIndstillinger.visbytflyt = t.visBytFlyt;
    SkeRec r = Raekke(t.ejer, 64 | t.status);
    // Four bytes, so the terminator is copied too.
    std::memcpy(r.AEndret_af, "jbn", 4);
    r.AEndret_tid = 20241007091500.0;
    Vis(h, r);
    EXPECT_EQ(d->AendretFarve, t.farve) << +t.ejer << t.superTavo << t.visBytFlyt << t.status;
    EXPECT_EQ(Tekster(d->hwndBoks[BOKS_AENDRET]), std::vector<std::string>{"jbn"});
    const std::vector<std::string> opd = Tekster(d->hwndBoks[BOKS_OPD]);
    ASSERT_FALSE(opd.empty());
    EXPECT_EQ(opd.back().find(t.visBytFlyt ? "20241007 09:15" : "20241008 14:30") != std::string::npos, true)
        << opd.back();
  }
  Vis(h, Raekke(kEgen, 64));
  EXPECT_TRUE(Tekster(d->hwndBoks[BOKS_AENDRET]).empty()) << "no change mark, no name";
}

// ---- the schedule hands over its events

class BegInfoSkema : public InfoPanelTest {
 protected:
  // ske is freed in the destructor instead, which runs after this. free on a null pointer does
  // nothing, so a test that never called ToBegivenheder is fine.
  void TearDown() override {
    std::free(liste);
    InfoPanelTest::TearDown();
  }

 public:
  // Two events in week 41 of the first year, each a row of its own, and a
  // schedule's visible list over them.
  void ToBegivenheder() {
    const uint32_t a1 = Akti(1001, "H01"), a2 = Akti(1002, "H02");
    TabVar *b = BegBucket(0, 41);
    ASSERT_NE(b, nullptr);
    // Entry 0 stays zeroed and unused. Entries 1 and 2 hold the events, matching the 1-based index
    // that BRIKINFO_VIS takes.
    liste = static_cast<SkeVisListe *>(std::calloc(3, sizeof(SkeVisListe)));
    for (uint32_t i = 0; i < 2; ++i) {
      b->FoersteLedige = b->wRecCnt;
      const uint32_t n = NewRec(&tdske, b);
      // The first event's status 64 shows code 02, and the second's 64|16 shows 03. Ids 100 and
      // 101 make the detail id 99 + n.
      SkeRec s = Raekke(kEgen, 64 | (i ? 16 : 0));
      s.id = 100 + i;
      s.akti_id = i ? a2 : a1;
      s.Dag = 3;
      s.Forste = n;
      std::memcpy(GetRec(&tdske, b, n), &s, sizeof s);
      // Each visible entry names week 41 of the bucket and the record just written.
      liste[i + 1] = SkeVisListe{0, 41, n, 0, 0, 0, 0, 0, 0, 0, 0};
    }
    ske = static_cast<SkeStruct *>(std::calloc(1, sizeof(SkeStruct)));
    ske->lpSkeVisListe = liste;
    ske->SkeVisAntal = 2;
  }
  SkeVisListe *liste = nullptr;
  SkeStruct *ske = nullptr;
  ~BegInfoSkema() override { std::free(ske); }
};

TEST_F(BegInfoSkema, EachEventUnderTheCursorIsShownAndNoneEmptiesEveryBox) {
  ToBegivenheder();
  HWND h = Panel('F', 500, 140);
  ASSERT_NE(h, (HWND)0);
  ASSERT_EQ(hwndBrikInfo, h);
  const BegInfoWS *ws = Ws(h);
  const BrikInfoWS *brik = Brik(ws->hwndBrik);
  for (uint32_t n : {1u, 2u}) {
    tavo::test::ClearDrawnTexts();
    // wParam is the 1-based position in the schedule's visible list.
    SendMessageA(hwndBrikInfo, BRIKINFO_VIS, n, reinterpret_cast<LPARAM>(ske));
    EXPECT_EQ(ws->avs.aktiAntal, 1u) << n;
    EXPECT_EQ(Detalje(h)->id, 99 + n);
    EXPECT_EQ(StatusLinje(h).substr(0, 13), n == 1 ? "Status  :  02" : "Status  :  03");
    bool hold = false;
    for (const std::string &t : Tekster(brik->hwndListe[BRIK_AKT])) hold |= t.find(n == 1 ? "H01" : "H02") == 0;
    EXPECT_TRUE(hold) << "the tile panel's activity list repainted with event " << n;
  }
  // An entry beyond the list and entry 0 both leave nothing shown.
  for (WPARAM n : {WPARAM{3}, WPARAM{0}}) {
    tavo::test::ClearDrawnTexts();
    SendMessageA(h, BRIKINFO_VIS, n, reinterpret_cast<LPARAM>(ske));
    const BegInfo2WS *d = Detalje(h);
    EXPECT_EQ(d->id, 0u);
    EXPECT_EQ(d->Status, 0u);
    EXPECT_EQ(ws->avs.aktiAntal, 0u);
    EXPECT_EQ(Tooltip(d->hwndBoks[BOKS_EJER]), nullptr);
    // Boxes may still draw when emptied, but only blanks.
    for (int b = 0; b < kBegInfoBokse; ++b)
      for (const std::string &t : Tekster(d->hwndBoks[b]))
        EXPECT_EQ(t.find_first_not_of(' '), std::string::npos) << "box " << b << ": " << t;
    EXPECT_EQ(StatusLinje(h), "");
  }
}

// ---- the shell's handles and the cell protocol

class BrikInfoHandtag : public InfoPanelTest {};

TEST_F(BrikInfoHandtag, ClosingAPanelClearsTheShellsHandleOfIt) {
  // Both handles are globals. Destroying the event panel must clear only hwndBrikInfo and leave
  // the separate tile panel's hwndHuskBrik alone.
  HWND beg = Panel('H', 300, 267);
  ASSERT_EQ(hwndBrikInfo, beg);
  HWND husk = OpretHuskBrikVindue(celle, 0, 0, 282, 137, 40176);
  ASSERT_EQ(hwndHuskBrik, husk);
  DestroyWindow(beg);
  EXPECT_EQ(hwndBrikInfo, (HWND)0) << "cleared through the embedded tile panel";
  EXPECT_EQ(hwndHuskBrik, husk);
  DestroyWindow(husk);
  EXPECT_EQ(hwndHuskBrik, (HWND)0);
}

TEST_F(BrikInfoHandtag, APanelTellsItsCellWhenItBecomesActiveAndAsksToCloseOnCtrlF4) {
  HWND h = Panel('H', 300, 267);
  ASSERT_NE(h, (HWND)0);
  std::vector<UINT> hoert;
  for (const Hoert &x : Cellen()) hoert.push_back(x.m);
  // Opening the panel first asks the cell whether it may activate, then reports that it is active.
  EXPECT_EQ(hoert, (std::vector<UINT>{ENS_MAA_AKTIVERES, ENS_BLEV_AKTIV}));
  EXPECT_EQ(Ws(h)->Aktiv, 1);
  EXPECT_EQ(SendMessageA(h, VINDUE_ART, 0, 0), 40154);
  Cellen().clear();
  SendMessageA(h, VINDUE_DEAKTIVER, 0, 0);
  SendMessageA(h, VINDUE_AKTIVER, 1, 0);
  // The second activation while already active sends nothing. The expected log holds one
  // ENS_BLEV_AKTIV.
  SendMessageA(h, VINDUE_AKTIVER, 1, 0);
  BYTE taster[256] = {};
  taster[VK_CONTROL] = 0x80;
  // SendMessage does not change the key state, so Ctrl is set through SetKeyboardState. F4 without
  // Ctrl must not send ELEMENT_LUK.
  SetKeyboardState(taster);
  SendMessageA(h, WM_KEYDOWN, VK_F4, 0);
  taster[VK_CONTROL] = 0;
  SetKeyboardState(taster);
  SendMessageA(h, WM_KEYDOWN, VK_F4, 0);
  hoert.clear();
  for (const Hoert &x : Cellen()) hoert.push_back(x.m);
  EXPECT_EQ(hoert, (std::vector<UINT>{ENS_BLEV_INAKTIV, ENS_BLEV_AKTIV, ELEMENT_LUK}));
}

// ---- snapshots

TEST_F(BrikInfoHandtag, SnapshotOfAFilledPanelInBothPlacements) {
  const uint32_t a = Akti(1001, "H01");
  const uint32_t l = Loka(2001, "L01");
  for (uint8_t placering : {'H', 'F'}) {
    HWND h = placering == 'H' ? Panel('H', CalcBegInfoWidth('H'), CalcBegInfoHeight('H'))
                              : Panel('F', CalcBegInfoWidth('F'), CalcBegInfoHeight('F'));
    ASSERT_NE(h, (HWND)0);
    BegInfoWS *ws = Ws(h);
    // The tile data is filled by hand with one activity and one room. The role table is zeroed, so
    // the room's role is 0.
    ws->avs.aktiTab = static_cast<uint32_t *>(std::calloc(1, sizeof(uint32_t)));
    ws->avs.aktiTab[0] = a;
    ws->avs.aktiAntal = 1;
    ws->avs.lokaTab = static_cast<uint32_t *>(std::calloc(1, sizeof(uint32_t)));
    ws->avs.lokrolleTab = static_cast<uint32_t *>(std::calloc(1, sizeof(uint32_t)));
    ws->avs.lokaTab[0] = l;
    ws->avs.lokaAntal = 1;
    SkeRec r = Raekke(kEgen, 64 | 16);
    SendMessageA(ws->hwndDetalje, BRIKINFO_OPDATER, 0, reinterpret_cast<LPARAM>(&r));
    // lParam 0: the tile panel draws from the avs tables filled above.
    SendMessageA(ws->hwndBrik, BRIKINFO_OPDATER, 0, 0);
    InvalidateRect(h, nullptr, FALSE);
    tavo::test::PumpUntilIdle();
    // One image per placement, named by its letter.
    const std::string sti = std::string(TAVO_BINARY_DIR "/beginfo_") + static_cast<char>(placering) + ".png";
    EXPECT_TRUE(tavo::test::SaveWindowPng(h, sti.c_str()));
    DestroyWindow(h);
  }
}

}  // namespace
