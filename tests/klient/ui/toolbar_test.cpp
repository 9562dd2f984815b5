// The toolbar strip on a grid window made through the frame: its layout at
// every width, the toggle button, the pane tooltips, the group messages
// with the F3 key to the main window, the ring strip's create record and
// relays (and the toolbar without it), and a group picked on the test
// desktop by mouse.

#include <cstring>
#include <string>

#include "ENS.h"
#include "RINGTAB.h"
#include "TOOLTIP.h"
#include "gruppe_support.h"
#include "skrivebord_support.h"

namespace {

using gruppe_test::F3Antal;
using gruppe_test::GruppeTest;
using Beskeder = std::vector<std::pair<UINT, WPARAM>>;

// ---- a ring strip standing in for the schedule's

struct RingSet {
  // A copy taken at WM_CREATE, so it can be checked after the strip frees the original.
  RingOpretInfo info;  // the create record as it arrived
  HWND hwnd;
  // The messages the strip received, in order.
  std::vector<std::pair<UINT, WPARAM>> hoert;
};
// Shared by the window procedure and the tests; SetUp resets it.
RingSet &Ring() {
  static RingSet r;
  return r;
}

// Keeps the create record's pointer in GWLP_USERDATA. On RING_NAESTE it answers the toolbar with
// RING_VALGT 7 and RING_VALGT_INDEKS 0, which the owner is then expected to hear.
LRESULT CALLBACK TestRingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  // info is 0 before WM_CREATE has run; it is only used for RING_NAESTE, which arrives after
  // create.
  auto *info = reinterpret_cast<RingOpretInfo *>(GetWindowLongPtrA(h, GWLP_USERDATA));
  switch (m) {
    case WM_CREATE:
      info = static_cast<RingOpretInfo *>(reinterpret_cast<CREATESTRUCTA *>(l)->lpCreateParams);
      SetWindowLongPtrA(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(info));
      Ring().info = *info;
      Ring().hwnd = h;
      return 0;
    case WM_DESTROY:
      std::free(info);  // the strip owns its record
      return 0;
    case RING_NAESTE:
      Ring().hoert.emplace_back(m, w);
      // As the strip does: the next ring system, then by index.
      SendMessageA(info->toolbar, RING_VALGT, 7, 0);
      SendMessageA(info->toolbar, RING_VALGT_INDEKS, 0, 0);
      return 0;
    case RING_VAELG_ID:
    case RING_VIS_ID:
      Ring().hoert.emplace_back(m, w);
      return 0;
  }
  return DefWindowProcA(h, m, w, l);
}

// Each test starts from a fresh ring record. Letter widths are set to 80 and 60 and are cleared
// again on teardown.
class ToolbarStrimmel : public GruppeTest {
 protected:
  void SetUp() override {
    GruppeTest::SetUp();
    Ring() = RingSet{};
    RingBogstavBredde[0] = 80;
    RingBogstavBredde[1] = 60;
  }
  void TearDown() override {
    RingBogstavBredde[0] = RingBogstavBredde[1] = 0;
    GruppeTest::TearDown();
  }

  static void RegistrerRing() { wfb_test::Registrer("RingWndClass", TestRingProc, CS_OWNDC); }

  // A grid window on the host, made through the frame with a toolbar of
  // every part: toggle, pane wanted 300 wide, ring strip 'S', group button.
  HWND Gitter(uint32_t maske = 0, bool ring = true, uint8_t linjer = 1) {
    // Index 2 is the group mask, index 5 the ring flag and index 6 the pane's wanted width.
    vaerdier[0] = 'M';
    vaerdier[1] = 'S';
    vaerdier[2] = maske;
    vaerdier[3] = 1;
    vaerdier[4] = 1;
    vaerdier[5] = ring;
    vaerdier[6] = 300;
    wfb_test::GitterParam p{&navne, false, 0, nullptr, nullptr, nullptr, {}, vaerdier, linjer};
    HWND g = CreateWindowExA(0, "WfbGitter", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0,
                             600, 300, vaert, 0, 0, &p);
    tavo::test::PumpUntilIdle();
    // Creation messages are dropped, so tests see only their own.
    wfb_test::Log().clear();
    return g;
  }
  static HWND Toolbar(HWND gitter) {
    return reinterpret_cast<wfb_test::GitterVindue *>(GetWindowLongPtrA(gitter, GWLP_USERDATA))->ens.hwndToolbar;
  }
  static TBWS *Ws(HWND tb) { return reinterpret_cast<TBWS *>(GetWindowLongPtrA(tb, GWLP_USERDATA)); }
  // TB_GRUPPEKNAP writes the button's handle through the pointer in wParam; it stays 0 if nothing
  // is written.
  static HWND GruppeKnapAf(HWND tb) {
    HWND k = 0;
    SendMessageA(tb, TB_GRUPPEKNAP, reinterpret_cast<WPARAM>(&k), 0);
    return k;
  }
  // x and width of a child in the toolbar.
  static std::pair<int, int> Plads(HWND tb, HWND barn) {
    if (!barn) return {-1, -1};
    RECT r;
    GetWindowRect(barn, &r);
    POINT p{r.left, r.top};
    ScreenToClient(tb, &p);
    return {p.x, r.right - r.left};
  }

  // A part without width is where it is: only its width counts.
  static std::pair<int, int> Del(std::pair<int, int> p) { return p.second ? p : std::pair<int, int>{0, 0}; }

  uint32_t vaerdier[7] = {};
  std::vector<std::string> navne{"Anna", "Bent"};
};

// At 600, 499 is wanted and the 101 left over goes to the pane, giving 401: the ring strip sits at
// 19 + 401 + 10 = 430 and the group button at 430 + 60 + 10 = 500. At 365, 365 - 19 - 300 - 20 =
// 26 leaves 13 for each.
TEST_F(ToolbarStrimmel, LayoutSharesTheWidthInTheOrderOfItsParts) {
  // Slot 19 (toggle at 3), pane wanted 300, ring strip 60 + 10, group button
  // 100 + 10: 499 in all.
  GruppeListeBredde[GRP_ANFO] = 100;
  const struct {
    int bredde;
    bool knap;
    int rudeX, rudeB, ringX, ringB, gruppeX, gruppeB;
  } tabel[] = {
      {600, true, 19, 401, 430, 60, 500, 100},  // the pane takes the surplus
      {499, true, 19, 300, 329, 60, 399, 100},  // every part as wanted
      {459, true, 19, 300, 329, 60, 399, 60},   // the wider shrinks to the narrower
      {449, true, 19, 300, 329, 55, 394, 55},   // then both by halves
      {404, true, 19, 300, 329, 32, 371, 33},   // the group button gives the smaller half
      {366, true, 19, 300, 329, 13, 352, 14},   // one above their least
      {365, true, 19, 300, 329, 13, 352, 13},   // both at 23 with their gaps
      {200, true, 19, 135, 164, 13, 187, 13},   // the pane takes what is left
      {60, true, 19, 18, 47, 13, -1, 0},        // the group button is dropped
      {30, true, 19, 11, -1, 0, -1, 0},         // then the ring strip
      {15, false, 0, 15, -1, 0, -1, 0},         // then the toggle slot
  };
  // The same table holds with the class unregistered: no strip window is made, but its slot still
  // takes the same width.
  for (bool ring : {true, false}) {
    SCOPED_TRACE(ring ? "with a ring class" : "without a ring class");
    if (ring) RegistrerRing();
    else UnregisterClassA("RingWndClass", 0);
    HWND g = Gitter();
    HWND tb = Toolbar(g);
    ASSERT_NE(tb, 0u);
    HWND rude = static_cast<HWND>(SendMessageA(tb, ENS_TOOLBAR_RUDE, 0, 0));
    HWND knap = Ws(tb)->knap;
    HWND ringVindue = Ws(tb)->ring;
    EXPECT_EQ(ringVindue != 0, ring);
    for (const auto &t : tabel) {
      SCOPED_TRACE(t.bredde);
      // The toolbar follows the grid's width, as the first check in the loop confirms.
      MoveWindow(g, 0, 0, t.bredde, 300, TRUE);
      tavo::test::PumpUntilIdle();
      EXPECT_EQ(Plads(vaert, tb), (std::pair<int, int>{0, t.bredde}));
      EXPECT_EQ(Plads(tb, rude), (std::pair<int, int>{t.rudeX, t.rudeB}));
      EXPECT_EQ(SendMessageA(tb, TB_RUDEBREDDE, 0, 0), t.rudeB);
      EXPECT_EQ(IsWindowVisible(knap) != 0, t.knap);
      if (t.knap) {
        // While shown, the toggle always sits at x 3 and is 16 wide.
        EXPECT_EQ(Plads(tb, knap), (std::pair<int, int>{3, 16}));
      }
      EXPECT_EQ(Del(Plads(tb, GruppeKnapAf(tb))), Del({t.gruppeX, t.gruppeB}));
      if (ring) {
        EXPECT_EQ(Del(Plads(tb, ringVindue)), Del({t.ringX, t.ringB}));
      }
    }
    DestroyWindow(g);
  }
}

// Without a ring strip the group button shrinks alone down to 13, at 19 + 300 + 10 + 13 = 342.
// After that the pane shrinks: at 330 it is 330 - 19 - 10 - 13 = 288.
TEST_F(ToolbarStrimmel, LayoutWithoutRingStripTakesTheShortfallFromTheGroupButton) {
  GruppeListeBredde[GRP_ANFO] = 100;
  const struct {
    int bredde, rudeB, gruppeX, gruppeB;
  } tabel[] = {
      {429, 300, 329, 100}, {400, 300, 329, 71}, {343, 300, 329, 14}, {342, 300, 329, 13}, {330, 288, 317, 13},
  };
  HWND g = Gitter(0, false);
  HWND tb = Toolbar(g);
  EXPECT_EQ(Ws(tb)->ring, 0u);
  for (const auto &t : tabel) {
    SCOPED_TRACE(t.bredde);
    MoveWindow(g, 0, 0, t.bredde, 300, TRUE);
    tavo::test::PumpUntilIdle();
    EXPECT_EQ(SendMessageA(tb, TB_RUDEBREDDE, 0, 0), t.rudeB);
    EXPECT_EQ(Plads(tb, GruppeKnapAf(tb)), (std::pair<int, int>{t.gruppeX, t.gruppeB}));
  }
}

// The picture bits start at 0xD000 and flip between 0xE000 and 0xD000 on every click. The owner
// hears NYB_KLIK once per click, with wParam and lParam both 0.
TEST_F(ToolbarStrimmel, ToggleButtonTellsTheOwnerAndSwitchesItsPicture) {
  HWND g = Gitter();
  HWND knap = Ws(Toolbar(g))->knap;
  auto *b = reinterpret_cast<BWS *>(GetWindowLongPtrA(knap, GWLP_USERDATA));
  EXPECT_EQ(b->style & NYB_KAPTION_MASKE, 0xD000u);
  for (uint32_t billede : {0xE000u, 0xD000u, 0xE000u}) {
    Klik(knap, 8, 7);
    EXPECT_EQ(Hoert({NYB_KLIK}), (Beskeder{{NYB_KLIK, 0}}));
    for (const auto &m : wfb_test::Log()) EXPECT_TRUE(m.msg != NYB_KLIK || m.l == 0);
    EXPECT_EQ(b->style & NYB_KAPTION_MASKE, billede);
    wfb_test::Log().clear();
  }
}

// Paints directly and reads the toolbar's own DC. With lines, the top two pixel rows are shadow
// then highlight; without lines, both are colour 0.
TEST_F(ToolbarStrimmel, TopLinesOrTheFirstColour) {
  for (uint8_t linjer : {1, 0}) {
    HWND g = Gitter(0, false, linjer);
    HWND tb = Toolbar(g);
    SendMessageA(tb, WM_PAINT, 0, 0);
    HDC dc = Ws(tb)->dc;
    const COLORREF top = linjer ? GetSysColor(COLOR_BTNSHADOW) : FarveTab[0];
    const COLORREF anden = linjer ? GetSysColor(COLOR_BTNHIGHLIGHT) : FarveTab[0];
    for (int x : {0, 250, 599}) {
      EXPECT_EQ(tavo::test::SurfacePixel(dc, x, 0), top) << x;
      EXPECT_EQ(tavo::test::SurfacePixel(dc, x, 1), anden) << x;
    }
    DestroyWindow(g);
  }
}

// The group is read back with GRUPPE_HENT straight after creation with each mask.
TEST_F(ToolbarStrimmel, GroupNumberFromTheMask) {
  const struct {
    uint32_t maske;
    int gruppe;
  } tabel[] = {{0x7FFFFFFF, 31}, {0x20, 5}, {0, 0}, {0x21, 5}, {0xFFFFFFFF, 1}};
  for (const auto &t : tabel) {
    SCOPED_TRACE(t.maske);
    HWND g = Gitter(t.maske);
    EXPECT_EQ(SendMessageA(Toolbar(g), GRUPPE_HENT, 0, 0), t.gruppe);
    DestroyWindow(g);
  }
}

// While SkaermGendannes is set, no F3 is sent but the owner still hears the group. Indexes past
// the names reach nobody. A group without members sends F3 without telling the owner or changing
// the group. A 1069 with members sends F3 twice, once through the button and once itself.
TEST_F(ToolbarStrimmel, GroupMessagesReachTheOwnerAndTheMainWindowGetsF3) {
  const struct {
    const char *hvad;
    UINT msg;
    WPARAM w;
    uint32_t gendannes;
    Beskeder ejer;  // the owner's 3026s
    size_t f3;
    int gruppe;     // the button's group afterwards (from 0)
  } tabel[] = {
      {"3026", GRUPPE_VALGT, 5, 0, {{GRUPPE_VALGT, 5}}, 1, 0},
      {"3026 while a screen is restored", GRUPPE_VALGT, 5, 1, {{GRUPPE_VALGT, 5}}, 0, 0},
      {"3026 past the names", GRUPPE_VALGT, 32, 0, {}, 0, 0},
      // The button tells the toolbar (3026 on, F3), and 1069 sends its F3.
      {"1069 with members", TB_GRUPPE_INDEKS, 2, 0, {{GRUPPE_VALGT, 2}}, 2, 2},
      {"1069 while a screen is restored", TB_GRUPPE_INDEKS, 2, 1, {{GRUPPE_VALGT, 2}}, 0, 2},
      {"1069 without members", TB_GRUPPE_INDEKS, 6, 0, {}, 1, 0},
      {"1069 past the names", TB_GRUPPE_INDEKS, 40, 0, {}, 1, 0},
      {"3025 sets the button", GRUPPE_SAET, 6, 0, {}, 0, 0},
  };
  for (const auto &t : tabel) {
    SCOPED_TRACE(t.hvad);
    HWND g = Gitter();
    HWND tb = Toolbar(g);
    gruppe_test::HovedTaster().clear();
    // Reset right after the send, so the setting cannot leak into the next case.
    SkaermGendannes = t.gendannes;
    SendMessageA(tb, t.msg, t.w, 0);
    SkaermGendannes = 0;
    EXPECT_EQ(Hoert({GRUPPE_VALGT}), t.ejer);
    EXPECT_EQ(F3Antal(), t.f3);
    // Each F3 counted also arrives in the main window's key list, and nothing else does.
    EXPECT_EQ(gruppe_test::HovedTaster().size(), t.f3);
    EXPECT_EQ(SendMessageA(tb, GRUPPE_HENT, 0, 0), t.gruppe);
    DestroyWindow(g);
  }
  // 3025 with 85 sets a group without members.
  HWND tb = Toolbar(Gitter());
  // Unlike the plain 3025 in the table, the 85 in lParam lets the group be set.
  SendMessageA(tb, GRUPPE_SAET, 6, 85);
  EXPECT_EQ(SendMessageA(tb, GRUPPE_HENT, 0, 0), 6);
}

// ---- tooltips: an owner that says what window it is

struct TipEjer {
  // The answers for VINDUE_ART and TB_INGEN_TOOLTIP; each test may replace them.
  LRESULT art = 40001;
  LRESULT ingen = 0;
  std::vector<std::pair<UINT, LPARAM>> hoert;  // clicks and paints
};
TipEjer &Ejer() {
  static TipEjer e;
  return e;
}
LRESULT CALLBACK TipEjerProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == VINDUE_ART) return Ejer().art;
  if (m == TB_INGEN_TOOLTIP) return Ejer().ingen;
  if (m == WM_NCLBUTTONDOWN || m == TB_RUDE_TEGN) {
    // For clicks, wParam and lParam are folded together; the test expects 0 either way.
    Ejer().hoert.emplace_back(m, m == WM_NCLBUTTONDOWN ? static_cast<LPARAM>(w) | l : l);
    // 77 lets the test see that the toolbar passes the owner's result back.
    return m == TB_RUDE_TEGN ? 77 : 0;
  }
  return DefWindowProcA(h, m, w, l);
}

class ToolbarStrimmelEjer : public ToolbarStrimmel {
 protected:
  void SetUp() override {
    ToolbarStrimmel::SetUp();
    Ejer() = TipEjer{};
    wfb_test::Registrer("TipEjer", TipEjerProc);
    ejer = CreateWindowExA(0, "TipEjer", "", WS_CHILD | WS_VISIBLE, 0, 0, 600, 100, vaert, 0, 0, nullptr);
    tb = CreateTavoTBWnd(0, ejer, 'M', 'S', 0, true, false, true, false, 500, 600);
    ASSERT_NE(tb, 0u);
    ShowWindow(tb, SW_SHOW);
    tavo::test::PumpUntilIdle();
    // Messages from creation are dropped.
    Ejer().hoert.clear();
  }
  HWND ejer = 0, tb = 0;
};

TEST_F(ToolbarStrimmelEjer, PaneClicksAndPaintsGoToTheOwner) {
  HWND rude = static_cast<HWND>(SendMessageA(tb, ENS_TOOLBAR_RUDE, 0, 0));
  Klik(rude, 5, 5);
  Klik(tb, 2, 20);
  EXPECT_EQ(SendMessageA(tb, TB_RUDE_TEGN, 1, 2), 77);
  using Hoert = std::vector<std::pair<UINT, LPARAM>>;
  // Clicks on the pane and on the toolbar both reach the owner as WM_NCLBUTTONDOWN, and the paint
  // request keeps its lParam 2.
  EXPECT_EQ(Ejer().hoert, (Hoert{{WM_NCLBUTTONDOWN, 0}, {WM_NCLBUTTONDOWN, 0}, {TB_RUDE_TEGN, 2}}));
}

TEST_F(ToolbarStrimmelEjer, SizedToItsParentsClientWidth) {
  MoveWindow(ejer, 0, 0, 432, 100, TRUE);
  SizeTavoTBWnd(ejer, tb);
  RECT r;
  GetWindowRect(tb, &r);
  EXPECT_EQ(r.right - r.left, 432);
  EXPECT_EQ(r.bottom - r.top, kToolbarHoejde);
  // 432 - 19 = 413.
  EXPECT_EQ(SendMessageA(tb, TB_RUDEBREDDE, 0, 0), 432 - 19);  // all but the toggle slot
}

// Which text shows, if any, depends on the owner's VINDUE_ART answer and on x. Start-day texts
// cover x 313 to 333, and x 401 is past the last region. Only the low byte of the TB_INGEN_TOOLTIP
// answer counts, so 0x100 still shows a text.
TEST_F(ToolbarStrimmelEjer, PaneTooltipsOfTheStudentCountsByX) {
  ASSERT_NE(OpretTooltip(0, ejer), 0u);
  const struct {
    LRESULT art, ingen;
    int x;
    const char *tekst;  // null: none
  } tabel[] = {
      {40001, 0, 313, "Antal elever på start dagen"},
      {40001, 0, 333, "Antal elever på start dagen"},
      {40001, 0, 334, nullptr},
      {40004, 0, 350, "Antal elever på slut dagen"},
      {40132, 0, 370, "Antal elever på slut dagen"},
      {40135, 0, 400, "Antal elever på aktuel dag"},
      {40135, 0, 401, nullptr},
      {40002, 0, 320, nullptr},       // not a schedule window
      {40001, 0x101, 320, nullptr},   // the owner wants none
      {40001, 0x100, 320, "Antal elever på start dagen"},  // only the low byte counts
  };
  for (const auto &t : tabel) {
    SCOPED_TRACE(t.x);
    // The owner's answers are replaced for each case before the hover.
    Ejer() = TipEjer{t.art, t.ingen};
    SendMessageA(tb, ENS_MUS_FLYT, 0, MAKELPARAM(t.x, 5));
    SendMessageA(tb, ENS_MUS_HVIL, 0, 0);
    auto *ti = reinterpret_cast<TooltipInfo *>(GetWindowLongPtrA(hwndTooltip, GWLP_USERDATA));
    EXPECT_EQ(TooltipVises != 0, t.tekst != nullptr);
    if (t.tekst) {
      EXPECT_STREQ(ti->text, t.tekst);
    }
    // Leaving hides the tooltip, so each case starts hidden.
    SendMessageA(tb, ENS_MUS_FORLAD, 0, 0);
    EXPECT_FALSE(TooltipVises);
  }
  // A text handed over is shown at the next hover.
  static const char kEgen[] = "Egen tekst";
  // The pointer must outlive the hover, hence the static array. Hiding the tooltip afterwards
  // keeps it from carrying into later tests.
  SendMessageA(tb, TB_TOOLTIP, 0, reinterpret_cast<LPARAM>(kEgen));
  SendMessageA(tb, ENS_MUS_HVIL, 0, 0);
  EXPECT_TRUE(TooltipVises);
  SkjulTooltip();
}

// ---- the ring strip

TEST_F(ToolbarStrimmel, RingStripGetsItsCreateRecordAndRelaysBothWays) {
  RegistrerRing();
  static char gruppeTekster[2][kRingTekstLaengde] = {"Lektion", "A+B"};
  static uint32_t gruppeIds[2] = {0, 4};
  static char singleTekster[3][kRingTekstLaengde] = {"Lektion", "A Alm", "B Aften"};
  static uint32_t singleIds[3] = {0, 4, 5};
  // Global tables the toolbar hands to the strip; they are cleared at the end.
  RingeGruppeStrTab = gruppeTekster;
  RingeGruppeTab = gruppeIds;
  RingeGruppeAntal = 2;
  RingeSingleStrTab = singleTekster;
  RingeSingleTab = singleIds;
  RingeSingleAntal = 3;
  GruppeListeBredde[GRP_AKTI] = 100;
  const HINSTANCE inst = 0x00400000u;
  const struct {
    char bogstav;
    uint32_t oensket, antal;
    char (*tekster)[kRingTekstLaengde];
    uint32_t *ids;
    int x, bredde;
  } tabel[] = {
      // 800 wide: 19 + pane + (80 or 60) + 10 + 110.
      {'G', 80, 2, gruppeTekster, gruppeIds, 19 + 581 + 10, 80},
      {'S', 60, 3, singleTekster, singleIds, 19 + 601 + 10, 60},
  };
  for (const auto &t : tabel) {
    SCOPED_TRACE(t.bogstav);
    Ring() = RingSet{};
    HWND tb = CreateTavoTBWnd(inst, vaert, 'K', t.bogstav, 0, true, true, true, true, 200, 800);
    ASSERT_NE(tb, 0u);
    ASSERT_NE(Ring().hwnd, 0u);
    // The record is packed: its fields are read as values.
    const RingOpretInfo &r = Ring().info;
    EXPECT_EQ(+r.instance, inst);
    EXPECT_EQ(+r.toolbar, tb);
    EXPECT_EQ(+r.x, t.x);
    EXPECT_EQ(+r.y, 3);
    EXPECT_EQ(+r.bredde, t.bredde);
    EXPECT_EQ(+r.hoejde, 18);
    EXPECT_EQ(+r.oensketBredde, t.oensket);
    EXPECT_EQ(+r.listeHoejde, t.antal * 13 + 2);
    EXPECT_EQ(+r.nul1, 0);
    EXPECT_EQ(+r.tekstTab, t.tekster);
    EXPECT_EQ(+r.idTab, t.ids);
    EXPECT_EQ(+r.antal, t.antal);
    EXPECT_EQ(+r.nul2, 0u);
    EXPECT_EQ(+r.bogstav, t.bogstav);
    EXPECT_EQ(GetParent(Ring().hwnd), tb);

    wfb_test::Log().clear();
    // Kind 1 returns true but sends the strip nothing. With false the call returns false. With
    // true and 2 the strip gets RING_NAESTE, and its reply travels through the toolbar to the
    // owner.
    EXPECT_TRUE(KmdToolbarRing(tb, true, 1));
    EXPECT_TRUE(Ring().hoert.empty());
    EXPECT_FALSE(KmdToolbarRing(tb, false, 2));
    EXPECT_TRUE(KmdToolbarRing(tb, true, 2));
    SendMessageA(tb, RING_VAELG_ID, 4, 0);
    SendMessageA(tb, RING_VIS_ID, 5, 1);
    EXPECT_EQ(Ring().hoert, (Beskeder{{RING_NAESTE, 10}, {RING_VAELG_ID, 4}, {RING_VIS_ID, 5}}));
    EXPECT_EQ(Hoert({RING_VALGT, RING_VALGT_INDEKS}), (Beskeder{{RING_VALGT, 7}, {RING_VALGT_INDEKS, 0}}));
    DestroyWindow(tb);
  }
  // Resets the globals so later tests do not see these static arrays.
  RingeGruppeStrTab = RingeSingleStrTab = nullptr;
  RingeGruppeTab = RingeSingleTab = nullptr;
  RingeGruppeAntal = RingeSingleAntal = 0;
}

// The command still reports true and the group button still works, but no ring message is logged.
TEST_F(ToolbarStrimmel, WithoutTheRingClassTheRingMessagesGoNowhere) {
  HWND g = Gitter();
  HWND tb = Toolbar(g);
  EXPECT_EQ(Ws(tb)->ring, 0u);
  EXPECT_TRUE(KmdToolbarRing(tb, true, 2));
  SendMessageA(tb, RING_VAELG_ID, 4, 0);
  SendMessageA(tb, RING_VIS_ID, 4, 1);
  EXPECT_TRUE(Hoert({RING_VALGT, RING_VALGT_INDEKS, RING_NAESTE}).empty());
  // The group button still works.
  SendMessageA(tb, GRUPPE_VALGT, 1, 0);
  EXPECT_EQ(Hoert({GRUPPE_VALGT}), (Beskeder{{GRUPPE_VALGT, 1}}));
}

// ---- end to end on the test desktop

class ToolbarStrimmelSkrivebord : public wfb_test::SkrivebordTest {
 protected:
  void SetUp() override {
    // The data is created before the base SetUp and removed after the base TearDown. The main
    // window is subclassed so that its keys are recorded.
    data.Opret();
    SkrivebordTest::SetUp();
    ASSERT_TRUE(RegistrerListeKlasser(0));
    ASSERT_TRUE(RegistrerToolbarKlasser(0));
    gruppe_test::HovedTaster().clear();
    SetWindowLongPtrA(hoved, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(gruppe_test::HovedProc));
  }
  void TearDown() override {
    SkrivebordTest::TearDown();
    data.Fjern();
  }
  gruppe_test::GruppeData data;
};

TEST_F(ToolbarStrimmelSkrivebord, ThePickedGroupReachesTheWindowAndF3TheMainWindow) {
  // Mask 0x7FFFFFFF starts the button on group 31, as GroupNumberFromTheMask also shows.
  const uint32_t vaerdier[7] = {'M', 'S', 0x7FFFFFFF, 1, 1, 0, 200};
  wfb_test::GitterOenske o{};
  o.iListe = true;
  wfb_test::GitterParam p{&navne, true, 0, nullptr, nullptr, nullptr, o, vaerdier, 1};
  HWND g = CreateWindowExA(0, "WfbGitter", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 50, 40,
                           500, 300, desktop, 0, 0, &p);
  tavo::test::PumpUntilIdle();
  HWND tb = reinterpret_cast<wfb_test::GitterVindue *>(GetWindowLongPtrA(g, GWLP_USERDATA))->ens.hwndToolbar;
  ASSERT_NE(tb, 0u);
  HWND knap = 0;
  SendMessageA(tb, TB_GRUPPEKNAP, reinterpret_cast<WPARAM>(&knap), 0);
  ASSERT_NE(knap, 0u);
  EXPECT_EQ(SendMessageA(knap, GRUPPE_HENT, 0, 0), 31);
  wfb_test::Log().clear();

  POINT pt = tavo::test::ScreenPoint(knap, 10, 9);
  tavo::test::Click(pt.x, pt.y);
  tavo::test::PumpUntilIdle();
  HWND liste = reinterpret_cast<GruppeKnapWS *>(GetWindowLongPtrA(knap, GWLP_USERDATA))->liste;
  ASSERT_TRUE(IsWindowVisible(liste));
  // A point inside the list's third row, index 2. The pointer moves there before the click.
  pt = tavo::test::ScreenPoint(liste, 10, 1 + 2 * kListBoxRaekke + 6);
  tavo::test::MouseMove(pt.x, pt.y);
  tavo::test::Click(pt.x, pt.y);
  tavo::test::PumpUntilIdle();

  // After the pick the list hides, the owner hears GRUPPE_VALGT 2 once, the main window gets F3
  // once, and the button reports 2.
  EXPECT_FALSE(IsWindowVisible(liste));
  std::vector<WPARAM> valgt;
  for (const auto &b : wfb_test::Log())
    if (b.msg == GRUPPE_VALGT) valgt.push_back(b.w);
  EXPECT_EQ(valgt, std::vector<WPARAM>{2});
  EXPECT_EQ(gruppe_test::HovedTaster(), std::vector<WPARAM>{VK_F3});
  EXPECT_EQ(SendMessageA(knap, GRUPPE_HENT, 0, 0), 2);
}

}  // namespace
