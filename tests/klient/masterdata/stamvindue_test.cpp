// The master-data window on the test desktop: its kind, its object list,
// the keys and clicks on its panes, stepping through the objects and the
// other windows following, the subjects sort, the geometry and a snapshot.

#include <cstdio>
#include <map>

#include "../ui/switch_fixture.h"
#include "NYBUTTON.h"
#include "STAMOPL.h"
#include "stam_skole.h"

namespace {

using namespace reltest;

// The desktop hands the keys it gets to the active window, as the program's
// key road does.
LRESULT CALLBACK DesktopMedTaster(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_KEYDOWN || m == WM_SYSKEYDOWN) {
    const HWND aktiv = wfb_test::Skrivebord().aktiv;
    if (aktiv && IsWindow(aktiv)) {
      TastInfo t;
      MakeTastInfo(&t, m, w, l);
      SendMessageA(aktiv, TAST_MODTAG, 0, reinterpret_cast<LPARAM>(&t));
    }
    return 0;
  }
  return wfb_test::TestDesktopProc(h, m, w, l);
}

// A window of another subsystem that opens the master data: its kind letter.
LRESULT CALLBACK EjerProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == OBJEKT_ART) return GetWindowLongPtrA(h, GWLP_USERDATA);
  return DefWindowProcA(h, m, w, l);
}

// Fixture for the master-data window tests: it routes the desktop's keys to the active window and
// registers an owner window class, then adds helpers that open a window, press keys, click panes
// and build records for the panes to list.
class StamTest : public StamSkoleTest {
 protected:
  void SetUp() override {
    StamSkoleTest::SetUp();
    // The desktop's procedure is swapped only after the base SetUp has made the desktop, so every
    // key pressed by a test reaches the active window through DesktopMedTaster; all other messages
    // still fall through to TestDesktopProc.
    SetWindowLongPtrA(desktop, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DesktopMedTaster));
    wfb_test::Registrer("StamEjer", EjerProc, 0);
  }

 public:
  // A zero letter leaves the kind for the window to settle from its owner. The window is shown and
  // raised only if creation succeeded. The pump runs in either case, so creation messages are
  // handled before the caller checks anything. A failed creation returns 0.
  HWND Aabn(char bogstav, HWND ejer = 0) {
    HWND h = CreateStamWnd(ejer, kStamKommando, bogstav);
    if (h) {
      ShowWindow(h, SW_SHOWNORMAL);
      UpdateWindow(h);
      BringWindowToTop(h);
    }
    tavo::test::PumpUntilIdle();
    return h;
  }
  static StamWS *Ws(HWND h) { return StamVinduesWS(h); }
  static std::vector<uint32_t> Objekter(HWND h) {
    // ObjTab is used 1-based: rows are ObjTab[1] to ObjTab[ObjTabAntal], so with three objects the
    // copy takes ObjTab[1..3] and slot 0 is left out.
    const StamRude &d = Ws(h)->DWnd[STAM_FOCUS_STAM];
    return std::vector<uint32_t>(d.ObjTab + 1, d.ObjTab + 1 + d.ObjTabAntal);
  }
  // The pump after the key lets the window handle it fully before the caller's expectations run.
  static void Tast(UINT vk, int mods = 0) {
    tavo::test::PressKey(vk, mods);
    tavo::test::PumpUntilIdle();
  }
  void Klik(HWND rude, int x, int y) {
    const POINT p = tavo::test::ScreenPoint(rude, x, y);
    tavo::test::Click(p.x, p.y);
    tavo::test::PumpUntilIdle();
    NytKlik();
  }
  // The id is the current record count plus 500, so each call gets a new id as the table grows.
  // The record number from predtest::Ny is what the panes list and what tests compare against.
  static uint32_t Skfa(const char *fag, const char *betegnelse) {
    SkfaRec s{};
    s.id = static_cast<uint32_t>(tvskfa.wRecCnt) + 500;
    s.Status = 20;
    predtest::Tekst(s.Skolefag, fag);
    predtest::Tekst(s.Betegnelse, betegnelse);
    return predtest::Ny(tdskfa, tvskfa, s);
  }
  // Creates an employee and one employment record pointing at it through meda_id. It returns the
  // employment record's number, not the employee's.
  static uint32_t Medarbejder(const char *initialer, const char *navn) {
    MedaRec m{};
    m.id = static_cast<uint32_t>(tvmeda.wRecCnt) + 300;
    m.Status = 20;
    predtest::Tekst(m.Initialer, initialer);
    predtest::Tekst(m.Navn, navn);
    const uint32_t mn = predtest::Ny(tdmeda, tvmeda, m);
    AnfoRec a{};
    a.id = static_cast<uint32_t>(tvanfo.wRecCnt) + 400;
    a.meda_id = mn;
    a.Status = 20;
    a.Gruppe = 1;
    predtest::Tekst(a.Loebenummer, "1");
    return predtest::Ny(tdanfo, tvanfo, a);
  }
  // What the activity's panes list, made in the tables the window's
  // figures read. Subjects: n subjects related to the activity.
  static std::vector<uint32_t> Fagrelationer(uint32_t akti, uint32_t n) {
    // Names run F01, F02 and so on via %02u; each subject is tied to the activity through Skph
    // with a count of 1, and the numbers come back in creation order.
    std::vector<uint32_t> fag;
    char navn[8];
    for (uint32_t i = 1; i <= n; ++i) {
      std::snprintf(navn, sizeof navn, "F%02u", i);
      fag.push_back(Fag(navn));
      Skph(akti, fag.back(), 1);
    }
    return fag;
  }
  // Counts: an event of the activity this week with a teacher in each of n
  // roles of their own names, so the pane lists its two totals and n roles.
  static void Rolletal(uint32_t akti, uint32_t n) {
    // Each role gets its own employee (numbered 600 plus i) and its own event this week.
    // BuildMedPer runs once after all events, so the figures see them. For n roles the counts pane
    // lists n + 2 rows: one role gives 3, three roles give 5.
    char navn[8];
    for (uint32_t i = 1; i <= n; ++i) {
      std::snprintf(navn, sizeof navn, "R%u", i);
      const uint32_t rolle = Rolle(navn);
      const uint32_t anfo = Ansat(600 + i, navn, {{20240801, 20250731}});
      Beg(kIdagUge, static_cast<uint8_t>(i), 1, 1, 0, {{akti, 0, 0, 0, 0}, {0, anfo, rolle, 0, 0}});
    }
    BuildMedPer();
  }
  // Schedulers: n other installations that hold rights to the activity.
  static std::vector<uint32_t> Skemalaeggere(uint32_t akti, uint32_t n) {
    // Each installation's Tavonr is kEgenIns plus i, so it differs from the own installation. The
    // right record has the same Tavonr, kind 'H' and the activity's id field, not its record
    // number. The numbers come back in creation order, which the schedulers pane is expected to
    // keep.
    std::vector<uint32_t> ins;
    for (uint32_t i = 1; i <= n; ++i) {
      InsRec r{};
      r.Status = 10;
      r.Tavonr = static_cast<int32_t>(kEgenIns + i);
      Tekst(r.Navn, "Anden");
      ins.push_back(Ny(tdins, tvins, r));
      RetRec ret{};
      ret.Status = 10;
      ret.Tavonr = r.Tavonr;
      ret.Art = 'H';
      ret.Id = Rec<AktiRec>(tvakti, akti)->id;
      Ny(tdret, tvret, ret);
    }
    return ins;
  }
  // The body texts drawn since the log was cleared, by pane.
  static std::set<int> TegnedeRuder(HWND h) {
    std::set<int> s;
    const StamWS *ws = Ws(h);
    for (const auto &t : tavo::test::DrawnTexts())
      for (int p = 0; p < kStamRuder; ++p)
        if (t.hwnd && t.hwnd == ws->DWnd[p].hwndKrop) s.insert(p);
    return s;
  }
};

// GetWindowRect gives the outer size, frame and caption included, which is what the geometry tests
// compare with the wanted width and the room on the desktop.
SIZE Stoerrelse(HWND h) {
  RECT r;
  GetWindowRect(h, &r);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

// ==================================================================== kind and objects

class StamVindueArt : public StamTest {};

// In each case a fresh owner reports a kind letter. A letter given by the caller wins over the
// owner. An owner answering 0, or a letter without master data, falls back to activities ('K').
// The dialog id and VINDUE_ART both answer kStamKommando.
TEST_F(StamVindueArt, TheKindComesFromTheCallerOrTheOwnerAndDefaultsToActivities) {
  struct Tilfaelde {
    const char *navn;
    char givet;
    char ejerSvar;  // the owner's answer to 1121
    char vist;
    const char *titel;
  };
  const Tilfaelde tilfaelde[] = {
      {"owner without a kind", 0, 0, 'K', " Stamoplysninger  -  Aktivitet"},
      {"owner of rooms", 0, 'L', 'L', " Stamoplysninger  -  Lokale"},
      {"owner of employees", 0, 'M', 'M', " Stamoplysninger  -  Medarbejder"},
      {"kind given, owner not asked", 'L', 'M', 'L', " Stamoplysninger  -  Lokale"},
      {"owner of a kind without master data", 0, 'U', 'K', " Stamoplysninger  -  Aktivitet"},
  };
  for (const Tilfaelde &t : tilfaelde) {
    SCOPED_TRACE(t.navn);
    HWND ejer = CreateWindowExA(0, "StamEjer", "", WS_CHILD, 0, 0, 10, 10, desktop, 0, 0, nullptr);
    // The letter is stored as an unsigned byte, so EjerProc hands back the same non-negative value
    // that OBJEKT_ART is compared with.
    SetWindowLongPtrA(ejer, GWLP_USERDATA, static_cast<uint8_t>(t.ejerSvar));
    HWND h = Aabn(t.givet, ejer);
    ASSERT_NE(h, static_cast<HWND>(0));
    EXPECT_EQ(SendMessageA(h, OBJEKT_ART, 0, 0), static_cast<uint8_t>(t.vist));
    EXPECT_STREQ(Ws(h)->Titel, t.titel);
    EXPECT_EQ(GetDlgCtrlID(h), static_cast<int>(kStamKommando));
    EXPECT_EQ(SendMessageA(h, VINDUE_ART, 0, 0), static_cast<LRESULT>(kStamKommando));
    // Both windows are destroyed and the queue drained each round, so the next case starts with no
    // window of this kind.
    DestroyWindow(h);
    DestroyWindow(ejer);
    tavo::test::PumpUntilIdle();
  }
}

// Of the six activities, the ones made with status 0 or 30 and the one called ANDENGRUPPE are left
// out. The rest are sorted by name: ALFA, BRAVO, CHARLIE. Sorter runs before opening so the new
// records are in the sort order. The shared current record picks the object shown.
TEST_F(StamVindueArt, TheObjectsAreTheLiveOnesOfTheGroupSortedWithTheCurrentOneShown) {
  const uint32_t c = Akti(1, "CHARLIE");
  const uint32_t a = Akti(2, "ALFA");
  Akti(3, "SLETTET", 0);
  Akti(4, "ARKIV", 30);
  Akti(5, "ANDENGRUPPE", 20, "HOLD", 2);
  const uint32_t b = Akti(6, "BRAVO", 20, "HOLD", 3);
  Sorter();
  HuskGruppe[GruppeArtIndeks('K')] = 1;
  tvakti.AktuelRec = b;
  HWND h = Aabn('K');
  EXPECT_EQ(Objekter(h), (std::vector<uint32_t>{a, b, c}));
  EXPECT_EQ(StamObjekt(Ws(h)), b);
  DestroyWindow(h);
  // A current record outside the list shows the first object.
  tvakti.AktuelRec = 3;
  h = Aabn('K');
  EXPECT_EQ(StamObjekt(Ws(h)), a);
}

// No rooms exist, so the 'L' window has an empty list. Drawing, every navigation key with and
// without Ctrl or Alt, and clicks on each visible pane must leave it open, on object 0, with all
// list cursors at 0 and the rooms' current record untouched.
TEST_F(StamVindueArt, AKindWithoutObjectsShowsNothingAndTakesKeysAndClicksHarmlessly) {
  HWND h = Aabn('L');
  ASSERT_NE(h, static_cast<HWND>(0));
  StamWS *ws = Ws(h);
  EXPECT_EQ(ws->DWnd[STAM_FOCUS_STAM].ObjTabAntal, 0u);
  EXPECT_EQ(StamObjekt(ws), 0u);
  tavo::test::ClearDrawnTexts();
  // STAM_TEGN_ALT redraws every pane.
  SendMessageA(h, STAM_TEGN_ALT, 0, 0);
  // The header's cells are drawn, all blank.
  for (const auto &t : tavo::test::DrawnTexts())
    if (t.hwnd == ws->DWnd[STAM_FOCUS_STAM].hwndKrop) {
      EXPECT_EQ(t.text.find_first_not_of(' '), std::string::npos) << t.text;
    }
  for (UINT vk : {VK_DOWN, VK_UP, VK_NEXT, VK_PRIOR, VK_LEFT, VK_RIGHT, VK_TAB}) {
    Tast(vk);
    Tast(vk, tavo::test::ModCtrl);
    Tast(vk, tavo::test::ModAlt);
  }
  // Only panes whose body has a positive height are clicked.
  for (int p = 0; p < kStamRuder; ++p)
    if (ws->DWnd[p].hwndKrop && ws->DWnd[p].Krop.bottom > ws->DWnd[p].Krop.top) Klik(ws->DWnd[p].hwndKrop, 5, 5);
  ASSERT_TRUE(IsWindow(h));
  EXPECT_EQ(StamObjekt(ws), 0u);
  for (int p = STAM_FOCUS_TIMER; p <= STAM_FOCUS_INS; ++p) EXPECT_EQ(ws->DWnd[p].PosY.Aktuel, 0u) << p;
  EXPECT_EQ(tvloka.AktuelRec, 0u);
}

// ==================================================================== keys

class StamVindueTaster : public StamTest {};

// Skole(4, 0) makes akti[0..3]. Down from the third object goes to the fourth and moves the shared
// current record with it; Down on the last stays there, and Alt+Up jumps to the first.
TEST_F(StamVindueTaster, StepsThroughTheObjectsAndKeepsTheLastOnDown) {
  Skole(4, 0);
  tvakti.AktuelRec = akti[2];
  HWND h = Aabn('K');
  StamWS *ws = Ws(h);
  ASSERT_EQ(StamObjekt(ws), akti[2]);
  Tast(VK_DOWN);
  EXPECT_EQ(StamObjekt(ws), akti[3]);
  EXPECT_EQ(tvakti.AktuelRec, akti[3]);
  Tast(VK_DOWN);
  EXPECT_EQ(StamObjekt(ws), akti[3]);
  Tast(VK_UP, tavo::test::ModAlt);
  EXPECT_EQ(StamObjekt(ws), akti[0]);
  EXPECT_EQ(tvakti.AktuelRec, akti[0]);
}

// One role gives the counts pane three rows and one subject gives one row, while the schedulers
// pane is empty. From the header (focus 0), Tab goes 1, 2, 3, wraps to 0, then 1. Each step
// repaints the pane left and the pane gained, except the empty pane 3, which draws no text.
// Shift+Tab from 1 goes 0, 3, 2.
TEST_F(StamVindueTaster, TabCyclesThePanesAndRepaintsTheTwo) {
  Skole(2, 0);
  Rolletal(akti[0], 1);
  Fagrelationer(akti[0], 1);
  HWND h = Aabn('K');
  StamWS *ws = Ws(h);
  ASSERT_EQ(ws->DWnd[STAM_FOCUS_TIMER].ObjTabAntal, 3u);
  ASSERT_EQ(ws->DWnd[STAM_FOCUS_SKFA].ObjTabAntal, 1u);
  ASSERT_EQ(ws->DWnd[STAM_FOCUS_INS].ObjTabAntal, 0u);
  const uint32_t frem[] = {1, 2, 3, 0, 1};
  // The header has the focus when the window opens, so the first Tab leaves pane 0.
  uint32_t forrige = 0;
  for (uint32_t f : frem) {
    tavo::test::ClearDrawnTexts();
    Tast(VK_TAB);
    EXPECT_EQ(ws->Fokus, f);
    // Pane 3 is empty and draws no text.
    std::set<int> ventet;
    for (uint32_t p : {forrige, f})
      if (p != STAM_FOCUS_INS) ventet.insert(static_cast<int>(p));
    EXPECT_EQ(TegnedeRuder(h), ventet) << "to " << f;
    forrige = f;
  }
  const uint32_t tilbage[] = {0, 3, 2};
  for (uint32_t f : tilbage) {
    Tast(VK_TAB, tavo::test::ModShift);
    EXPECT_EQ(ws->Fokus, f);
  }
}

// Forty subjects fill more than a page, so page moves can be told apart from single steps.
TEST_F(StamVindueTaster, TheArrowsMoveTheFocusedPanesCursor) {
  Skole(1, 0);
  Fagrelationer(akti[0], 40);
  HWND h = Aabn('K');
  StamWS *ws = Ws(h);
  ASSERT_EQ(ws->DWnd[STAM_FOCUS_SKFA].ObjTabAntal, 40u);
  Tast(VK_TAB);
  Tast(VK_TAB);
  ASSERT_EQ(ws->Fokus, static_cast<uint32_t>(STAM_FOCUS_SKFA));
  StamRude &d = ws->DWnd[STAM_FOCUS_SKFA];
  // A page is one row less than the visible rows. If 25 rows show, side is 24, so Ctrl+Down from 1
  // ends on 25 and Ctrl+PgUp from 30 ends on 6. Plain PgDn and PgUp move a single row, just like
  // the arrows.
  const uint32_t side = d.PosY.Synlige - 1;
  ASSERT_GT(side, 1u);
  struct Tilfaelde {
    const char *navn;
    UINT vk;
    int mods;
    uint32_t fra, til;
  };
  const Tilfaelde tilfaelde[] = {
      {"Down", VK_DOWN, 0, 1, 2},
      {"Right", VK_RIGHT, 0, 1, 2},
      {"PgDn", VK_NEXT, 0, 5, 6},
      {"Up", VK_UP, 0, 5, 4},
      {"Left", VK_LEFT, 0, 5, 4},
      {"PgUp", VK_PRIOR, 0, 5, 4},
      {"Up at the first", VK_UP, 0, 1, 1},
      {"Down at the last", VK_DOWN, 0, 40, 40},
      {"Ctrl+Down a page", VK_DOWN, tavo::test::ModCtrl, 1, 1 + side},
      {"Ctrl+PgUp a page", VK_PRIOR, tavo::test::ModCtrl, 30, 30 - side},
      {"Ctrl+Up stops at the first", VK_UP, tavo::test::ModCtrl, 2, 1},
      {"Alt+Down the last", VK_DOWN, tavo::test::ModAlt, 3, 40},
      {"Alt+Up the first", VK_UP, tavo::test::ModAlt, 33, 1},
  };
  for (const Tilfaelde &t : tilfaelde) {
    SCOPED_TRACE(t.navn);
    // The cursor is set directly and the pane marked for redraw; OpdaterStam then scrolls and
    // draws for that start, so each case begins from a consistent state.
    d.PosY.Aktuel = t.fra;
    d.Flag |= STAM_TEGN;
    OpdaterStam(ws);
    Tast(t.vk, t.mods);
    EXPECT_EQ(d.PosY.Aktuel, t.til);
    // The cursor's text is in view.
    const uint32_t hoejde = static_cast<uint32_t>(d.Krop.bottom - d.Krop.top);
    // The new cursor row's cell must lie wholly within the visible strip from ScrollY to ScrollY
    // plus the body height.
    EXPECT_GE(GridCelleStart(&d.AkseY, t.til), d.ScrollY);
    EXPECT_LT(GridCelleSlut(&d.AkseY, t.til), d.ScrollY + hoejde);
  }
  // The object did not move.
  EXPECT_EQ(StamObjekt(ws), akti[0]);
}

TEST_F(StamVindueTaster, TheWheelScrollsTheFocusedListTwoLinesANotch) {
  Skole(1, 0);
  Fagrelationer(akti[0], 60);
  HWND h = Aabn('K');
  StamWS *ws = Ws(h);
  const StamRude &d = ws->DWnd[STAM_FOCUS_SKFA];
  ASSERT_EQ(d.ObjTabAntal, 60u);
  // The header has no scroll bar: the wheel does nothing there.
  SendMessageA(h, ENS_HJUL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
  EXPECT_EQ(d.ScrollY, 0u);
  Tast(VK_TAB);
  Tast(VK_TAB);
  const uint32_t hoejde = static_cast<uint32_t>(d.Krop.bottom - d.Krop.top);
  // One line by the bar first, so that a row ends at the bottom.
  SendMessageA(h, WM_VSCROLL, SB_LINEDOWN, static_cast<LPARAM>(d.hwndScroll));
  const uint32_t nederst = GridPixelTilCelle(&d.AkseY, d.ScrollY + hoejde - 1);
  ASSERT_EQ(GridCelleSlut(&d.AkseY, nederst), d.ScrollY + hoejde - 1);
  // Down: each line brings the next row's end to the bottom.
  SendMessageA(h, ENS_HJUL, MAKEWPARAM(0, static_cast<WORD>(-2 * WHEEL_DELTA)), 0);
  EXPECT_EQ(d.ScrollY + hoejde - 1, GridCelleSlut(&d.AkseY, nederst + 4));
  // Up: the first line shows the top row whole, the second the one before.
  const uint32_t oeverst = GridPixelTilCelle(&d.AkseY, d.ScrollY);
  tavo::test::ClearDrawnTexts();
  // One notch up moves two lines. The first shows the partly hidden top row whole, and the second
  // brings in the row above it. ScrollY and Foerste both land on oeverst - 1, and only the
  // subjects pane redraws.
  SendMessageA(h, ENS_HJUL, MAKEWPARAM(0, WHEEL_DELTA), 0);
  EXPECT_EQ(d.ScrollY, GridCelleStart(&d.AkseY, oeverst - 1));
  EXPECT_EQ(d.PosY.Foerste, oeverst - 1);
  EXPECT_EQ(TegnedeRuder(h), std::set<int>{STAM_FOCUS_SKFA});
  // The cursor stays where it was.
  EXPECT_EQ(d.PosY.Aktuel, 1u);
}

// TAST_SPOERG asks whether the window would take a key without acting on it. Plain F4 and Alt+F4
// are left to others; Ctrl+F4, Esc, letters and F3 are taken.
TEST_F(StamVindueTaster, CtrlF4AndEscCloseAndF4AlonePassesOn) {
  Skole(2, 0);
  HWND h = Aabn('K');
  struct Tilfaelde {
    const char *navn;
    UINT vk;
    bool ctrl, alt;
    bool taget;
  };
  const Tilfaelde tilfaelde[] = {
      {"F4", VK_F4, false, false, false},
      {"Alt+F4", VK_F4, false, true, false},
      {"Ctrl+F4", VK_F4, true, false, true},
      {"Esc", VK_ESCAPE, false, false, true},
      {"a letter", 'Q', false, false, true},
      {"F3", VK_F3, false, false, true},
  };
  for (const Tilfaelde &t : tilfaelde) {
    SCOPED_TRACE(t.navn);
    // The ctrl and alt flags are passed as -1 when pressed, and an Alt key comes as WM_SYSKEYDOWN,
    // as it would from the keyboard.
    TastInfo ti{0, t.ctrl ? -1 : 0, t.alt ? -1 : 0, static_cast<uint32_t>(t.alt ? WM_SYSKEYDOWN : WM_KEYDOWN), t.vk, 0,
                0, 0};
    EXPECT_EQ(SendMessageA(h, TAST_SPOERG, 0, reinterpret_cast<LPARAM>(&ti)), t.taget ? 1 : 0);
    EXPECT_TRUE(IsWindow(h));  // asking never acts
  }
  // Plain F4 is passed on and the window stays open. Ctrl+F4 closes it and empties the window
  // list, since it was the only window there. Esc also closes a reopened window.
  Tast(VK_F4);
  EXPECT_TRUE(IsWindow(h));
  Tast(VK_F4, tavo::test::ModCtrl);
  EXPECT_FALSE(IsWindow(h));
  EXPECT_EQ(VinduesListe.hoved, nullptr);
  h = Aabn('K');
  Tast(VK_ESCAPE);
  EXPECT_FALSE(IsWindow(h));
}

// ==================================================================== clicks

class StamVindueKlik : public StamTest {};

// Rows are 13 pixels apart here, so y = 18 falls in the second row. A click 2 pixels above the
// schedulers body's bottom, below its three rows, puts the cursor on the last row. A header click
// only takes the focus, and no click changes the object.
TEST_F(StamVindueKlik, AClickInAPaneBodyFocusesItAndPutsTheCursorOnTheRow) {
  Skole(2, 0);
  Rolletal(akti[0], 3);
  Skemalaeggere(akti[0], 3);
  HWND h = Aabn('K');
  StamWS *ws = Ws(h);
  ASSERT_EQ(ws->DWnd[STAM_FOCUS_TIMER].ObjTabAntal, 5u);
  ASSERT_EQ(ws->DWnd[STAM_FOCUS_INS].ObjTabAntal, 3u);
  struct Tilfaelde {
    const char *navn;
    int rude;
    int y;
    uint32_t raekke;
  };
  // The check that insBund is past 39 pixels ensures the third scheduler row ends above the click
  // point.
  const int insBund = ws->DWnd[STAM_FOCUS_INS].Krop.bottom - ws->DWnd[STAM_FOCUS_INS].Krop.top - 2;
  ASSERT_GT(insBund, 3 * 13);
  const Tilfaelde tilfaelde[] = {
      {"second count row", STAM_FOCUS_TIMER, 13 + 5, 2},
      {"first scheduler row", STAM_FOCUS_INS, 3, 1},
      {"below the last scheduler", STAM_FOCUS_INS, insBund, 3},
      {"the header", STAM_FOCUS_STAM, 5, 0},
  };
  for (const Tilfaelde &t : tilfaelde) {
    SCOPED_TRACE(t.navn);
    Klik(ws->DWnd[t.rude].hwndKrop, 10, t.y);
    EXPECT_EQ(ws->Fokus, static_cast<uint32_t>(t.rude));
    if (t.raekke) {
      EXPECT_EQ(ws->DWnd[t.rude].PosY.Aktuel, t.raekke);
    }
  }
  EXPECT_EQ(StamObjekt(ws), Objekter(h)[0]);
  // The cursor row is marked only in the focused pane.
  Klik(ws->DWnd[STAM_FOCUS_TIMER].hwndKrop, 10, 5);
  const auto farve = [&](int rude, int raekke) {
    return tavo::test::WindowPixel(ws->DWnd[rude].hwndKrop, 1, raekke * 13 + 6);
  };
  // The colours are checked to differ first, so the checks below can tell marked, total and plain
  // rows apart.
  ASSERT_NE(FarveTab[1], FarveTab[30]);
  ASSERT_NE(FarveTab[32], FarveTab[30]);
  EXPECT_EQ(farve(STAM_FOCUS_TIMER, 0), FarveTab[1]);
  // The second row, a total, keeps the totals' colour.
  EXPECT_EQ(farve(STAM_FOCUS_TIMER, 1), FarveTab[32]);
  EXPECT_EQ(ws->DWnd[STAM_FOCUS_INS].PosY.Aktuel, 3u);
  // The schedulers pane keeps its cursor on row 3, yet without focus that row shows the plain
  // colour, FarveTab[30].
  EXPECT_EQ(farve(STAM_FOCUS_INS, 2), FarveTab[30]);
}

// Window b, opened last, is active. It is moved aside to x = 420 so a's pane is not covered. While
// the desktop refuses activation, a click on a changes nothing: not activity, focus or cursor.
// Once activation is allowed, the same click activates a, deactivates b, focuses the counts pane
// and moves its cursor to row 2.
TEST_F(StamVindueKlik, AClickOnAnInactiveWindowAsksTheDesktopFirst) {
  Skole(2, 0);
  Rolletal(akti[0], 1);
  HWND a = Aabn('K');
  HWND b = Aabn('K');
  StamWS *wa = Ws(a);
  ASSERT_FALSE(wa->Aktiv);
  wfb_test::Skrivebord().tillad = false;
  SetWindowPos(b, 0, 420, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  tavo::test::PumpUntilIdle();
  Klik(wa->DWnd[STAM_FOCUS_TIMER].hwndKrop, 10, 13 + 5);
  EXPECT_FALSE(wa->Aktiv);
  EXPECT_EQ(wa->Fokus, 0u);
  EXPECT_EQ(wa->DWnd[STAM_FOCUS_TIMER].PosY.Aktuel, 1u);
  wfb_test::Skrivebord().tillad = true;
  Klik(wa->DWnd[STAM_FOCUS_TIMER].hwndKrop, 10, 13 + 5);
  EXPECT_TRUE(wa->Aktiv);
  EXPECT_FALSE(Ws(b)->Aktiv);
  EXPECT_EQ(wa->Fokus, static_cast<uint32_t>(STAM_FOCUS_TIMER));
  EXPECT_EQ(wa->DWnd[STAM_FOCUS_TIMER].PosY.Aktuel, 2u);
}

// ==================================================================== following

class StamVindueFoelger : public StamTest {};

// Two windows of the same kind: b is stepped twice by the user and a follows on each step. The log
// shows exactly one AKTUEL_AENDRET per step to a and none to b, so the follower does not notify
// back. After a header click makes a active, Alt+Up moves both to the first object.
TEST_F(StamVindueFoelger, TwoWindowsOfAKindFollowEachOtherWithoutEchoes) {
  Skole(5, 0);
  HWND a = Aabn('K');
  HWND b = Aabn('K');
  StamWS *wa = Ws(a), *wb = Ws(b);
  ASSERT_TRUE(wb->Aktiv);
  ASSERT_FALSE(wa->Aktiv);
  SetWindowPos(b, 0, 420, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  tavo::test::PumpUntilIdle();
  tavo::test::StartMessageLog();
  Tast(VK_DOWN);
  Tast(VK_DOWN);
  const auto log = tavo::test::StopMessageLog();
  EXPECT_EQ(StamObjekt(wb), akti[2]);
  EXPECT_EQ(StamObjekt(wa), akti[2]);
  EXPECT_EQ(tvakti.AktuelRec, akti[2]);
  // One notice per step to the other window, none back.
  EXPECT_EQ(tavo::test::MessagesOf(log, a, {AKTUEL_AENDRET}).size(), 2u);
  EXPECT_TRUE(tavo::test::MessagesOf(log, b, {AKTUEL_AENDRET}).empty());

  // Now the other one is stepped by the user.
  Klik(wa->DWnd[STAM_FOCUS_STAM].hwndKrop, 5, 5);
  ASSERT_TRUE(wa->Aktiv);
  ASSERT_FALSE(wb->Aktiv);
  Tast(VK_UP, tavo::test::ModAlt);
  EXPECT_EQ(StamObjekt(wa), akti[0]);
  EXPECT_EQ(StamObjekt(wb), akti[0]);
}

// An active window ignores a change notice whose wParam carries no redraw flag, even with a higher
// bit set. With STAM_TEGN it reloads the current record. Once deactivated, it follows even a
// notice with no flags.
TEST_F(StamVindueFoelger, TheActiveWindowIgnoresANoticeWithoutFlags) {
  Skole(3, 0);
  HWND h = Aabn('K');
  StamWS *ws = Ws(h);
  ASSERT_TRUE(ws->Aktiv);
  tvakti.AktuelRec = akti[2];
  // Bits beyond the redraw flags are no flags.
  SendMessageA(h, AKTUEL_AENDRET, 0x10000, 0);
  EXPECT_EQ(StamObjekt(ws), akti[0]);
  SendMessageA(h, AKTUEL_AENDRET, STAM_TEGN, 0);
  EXPECT_EQ(StamObjekt(ws), akti[2]);
  // An inactive window follows also a notice without flags.
  SendMessageA(h, VINDUE_DEAKTIVER, 0, 0);
  tvakti.AktuelRec = akti[1];
  SendMessageA(h, AKTUEL_AENDRET, 0, 0);
  EXPECT_EQ(StamObjekt(ws), akti[1]);
}

// ==================================================================== sorting

class StamVindueSortering : public StamTest {
 public:
  // Each header button keeps its state in its GWLP_USERDATA; the state's pictureName holds the
  // sort mark as an integer cast to a pointer, 0 meaning no mark.
  static const BWS *Knap(HWND h, uint32_t i) {
    return reinterpret_cast<const BWS *>(GetWindowLongPtrA(Ws(h)->DWnd[STAM_FOCUS_SKFA].Knapper[i], GWLP_USERDATA));
  }
  void KlikKnap(HWND h, uint32_t i) {
    HWND k = Ws(h)->DWnd[STAM_FOCUS_SKFA].Knapper[i];
    RECT r;
    GetClientRect(k, &r);
    Klik(k, r.right / 2, r.bottom / 2);
  }
  // A row whose record GetRec cannot find reads "?". Each row's figures must carry the same id as
  // its object, so the figures move with the rows when sorting.
  static std::vector<std::string> Betegnelser(HWND h) {
    std::vector<std::string> v;
    const StamRude &d = Ws(h)->DWnd[STAM_FOCUS_SKFA];
    for (uint32_t i = 1; i <= d.ObjTabAntal; ++i) {
      const auto *s = reinterpret_cast<const SkfaRec *>(GetRec(&tdskfa, &tvskfa, d.ObjTab[i]));
      v.push_back(s ? s->Betegnelse : "?");
      EXPECT_EQ(+d.SkfaSumTab[i].id, d.ObjTab[i]) << "figures of row " << i;
    }
    return v;
  }
};

// Subjects are linked in the order MA, DA, AE, EN and the cursor put on Dansk. Button 1 sorts by
// Betegnelse ascending and a second click descending; button 0 then sorts by Skolefag ascending
// (AE, DA, EN, MA) and clears button 1's mark. After each sort the cursor still sits on Dansk's
// new row. The chosen field is kept in the shared layout's SortFelt: 4, then 1.
TEST_F(StamVindueSortering, AHeaderButtonSortsTheSubjectsAndShowsItsMark) {
  Skole(1, 0);
  const uint32_t ma = Skfa("MA", "Matematik");
  const uint32_t da = Skfa("DA", "Dansk");
  const uint32_t en = Skfa("EN", "Engelsk");
  const uint32_t ae = Skfa("AE", "Ærø");
  for (uint32_t f : {ma, da, ae, en}) Skph(akti[0], f, 1);
  HWND h = Aabn('K');
  StamWS *ws = Ws(h);
  StamRude &d = ws->DWnd[STAM_FOCUS_SKFA];
  ASSERT_GE(d.KnapAntal, 2u);
  ASSERT_EQ(d.ObjTabAntal, 4u);
  d.PosY.Aktuel = FindObjIdx(d.ObjTab, d.ObjTabAntal, da);  // on Dansk
  ASSERT_NE(d.PosY.Aktuel, 0u);
  const auto mark = [&](uint32_t i) { return reinterpret_cast<uintptr_t>(Knap(h, i)->pictureName); };

  KlikKnap(h, 1);  // Betegnelse
  EXPECT_EQ(Betegnelser(h), (std::vector<std::string>{"Dansk", "Engelsk", "Matematik", "Ærø"}));
  EXPECT_EQ(mark(1), static_cast<uintptr_t>(kStamSortStigende));
  EXPECT_EQ(d.ObjTab[d.PosY.Aktuel], da);
  EXPECT_EQ(+ObjSwitchLayout(kStamSkfaArt, kStamSkfaBogstav, 0)->SortFelt, 4u);

  KlikKnap(h, 1);
  EXPECT_EQ(Betegnelser(h), (std::vector<std::string>{"Ærø", "Matematik", "Engelsk", "Dansk"}));
  EXPECT_EQ(mark(1), static_cast<uintptr_t>(kStamSortFaldende));
  EXPECT_EQ(d.ObjTab[d.PosY.Aktuel], da);

  KlikKnap(h, 0);  // Skolefag
  EXPECT_EQ(Betegnelser(h), (std::vector<std::string>{"Ærø", "Dansk", "Engelsk", "Matematik"}));
  EXPECT_EQ(mark(0), static_cast<uintptr_t>(kStamSortStigende));
  EXPECT_EQ(mark(1), 0u);
  EXPECT_EQ(d.ObjTab[d.PosY.Aktuel], da);
  EXPECT_EQ(+ObjSwitchLayout(kStamSkfaArt, kStamSkfaBogstav, 0)->SortFelt, 1u);
}

// Clicking the schedulers pane's first header button leaves their order and the button's mark
// unchanged, and the subjects layout's SortFelt stays 0.
TEST_F(StamVindueSortering, OnlyTheSubjectsButtonsSort) {
  Skole(1, 0);
  const std::vector<uint32_t> andre = Skemalaeggere(akti[0], 2);
  HWND h = Aabn('K');
  const StamRude &ins = Ws(h)->DWnd[STAM_FOCUS_INS];
  ASSERT_GE(ins.KnapAntal, 1u);
  ASSERT_EQ(std::vector<uint32_t>(ins.ObjTab + 1, ins.ObjTab + 1 + ins.ObjTabAntal), andre);
  RECT r;
  GetClientRect(ins.Knapper[0], &r);
  Klik(ins.Knapper[0], r.right / 2, r.bottom / 2);
  EXPECT_EQ(std::vector<uint32_t>(ins.ObjTab + 1, ins.ObjTab + 1 + ins.ObjTabAntal), andre);
  EXPECT_EQ(reinterpret_cast<const BWS *>(GetWindowLongPtrA(ins.Knapper[0], GWLP_USERDATA))->pictureName, nullptr);
  EXPECT_EQ(+ObjSwitchLayout(kStamSkfaArt, kStamSkfaBogstav, 0)->SortFelt, 0u);
}

// ==================================================================== geometry

class StamVindueGeometri : public StamTest {};

TEST_F(StamVindueGeometri, TheWindowFitsTheDesktopAndItsPanesShareTheHeight) {
  const int cx = GetSystemMetrics(SM_CXFRAME), sb = GetSystemMetrics(SM_CXVSCROLL);
  // The wanted width is 350 plus both side frames, one scroll bar and 2 pixels. The room is the
  // desktop less 6 in width and less 60 in height.
  const int oenskeB = 350 + 2 * cx + sb + 2;
  struct Tilfaelde {
    const char *navn;
    int b, h;
    char bogstav;
  };
  const Tilfaelde tilfaelde[] = {
      {"a wide and high desktop", 1200, 1000, 'M'},
      {"the test desktop", 800, 600, 'M'},
      {"a narrow and low desktop", 300, 420, 'K'},
  };
  Skole(1, 0);
  Medarbejder("ABC", "Anna Berg");
  for (const Tilfaelde &t : tilfaelde) {
    SCOPED_TRACE(t.navn);
    // The free area's right and bottom are inclusive, so a 1200 by 1000 desktop is given as
    // 0..1199 by 0..999.
    FriArealRect = RECT{0, 0, t.b - 1, t.h - 1};
    HWND h = Aabn(t.bogstav);
    StamWS *ws = Ws(h);
    const int pladsB = t.b - 6, pladsH = t.h - 60;
    const SIZE s = Stoerrelse(h);
    EXPECT_EQ(s.cx, std::min(oenskeB, pladsB));
    const RECT p = Plads(h);
    // The width is centred in the room after a 3-pixel margin, with the top at 40. Where the
    // wanted width is wider than a 300-wide desktop, the width is 294 and the left edge 3.
    EXPECT_EQ(p.left, 3 + (pladsB - s.cx) / 2);
    EXPECT_EQ(p.top, 40);
    EXPECT_LE(s.cy, pladsH);
    EXPECT_EQ(s.cy, std::min(SendMessageA(h, ENS_HOEJDE, 0, 0), static_cast<LRESULT>(pladsH)));
    const auto hoejde = [&](int r) { return static_cast<int>(ws->DWnd[r].Krop.bottom - ws->DWnd[r].Krop.top); };
    // The panes lie one below the other inside the frame.
    int forrige = 0;
    // The panes must lie one under the other, each caption at or below the previous body's bottom.
    // The list panes' right edges leave room for a scroll bar inside the frame. The key-figures
    // pane exists only for employees, with four rows plus 5 pixels, and is skipped otherwise.
    for (int r : {STAM_FOCUS_STAM, STAM_NOEGLETAL, STAM_FOCUS_TIMER, STAM_FOCUS_SKFA, STAM_FOCUS_INS}) {
      if (t.bogstav != 'M' && r == STAM_NOEGLETAL) continue;
      EXPECT_GE(ws->DWnd[r].Kaption.top, forrige) << r;
      forrige = ws->DWnd[r].Krop.bottom;
      EXPECT_LE(ws->DWnd[r].Krop.right + (r == STAM_FOCUS_STAM || r == STAM_NOEGLETAL ? 0 : sb), s.cx - cx) << r;
    }
    EXPECT_LE(forrige, ws->Hoejde);
    EXPECT_EQ(hoejde(STAM_NOEGLETAL), t.bogstav == 'M' ? 4 * 13 + 5 : 0);
    const int lister = hoejde(STAM_FOCUS_TIMER) + hoejde(STAM_FOCUS_SKFA) + hoejde(STAM_FOCUS_INS);
    // With full height, the header gets 220 and the lists 6, 25 and 12 rows. When squeezed, the
    // header keeps 220 and the lists share less than their 43 rows, with subjects above schedulers
    // above counts. With no room for lists, the header itself shrinks.
    if (s.cy == SendMessageA(h, ENS_HOEJDE, 0, 0)) {
      // Room for all: the header its least and each list its wanted rows.
      EXPECT_EQ(hoejde(STAM_FOCUS_STAM), 220);
      EXPECT_EQ(hoejde(STAM_FOCUS_TIMER), 6 * 13);
      EXPECT_EQ(hoejde(STAM_FOCUS_SKFA), 25 * 13);
      EXPECT_EQ(hoejde(STAM_FOCUS_INS), 12 * 13);
    } else if (lister > 0) {
      EXPECT_EQ(hoejde(STAM_FOCUS_STAM), 220);
      EXPECT_LT(lister, 43 * 13);
      EXPECT_GT(hoejde(STAM_FOCUS_SKFA), hoejde(STAM_FOCUS_INS));
      EXPECT_GT(hoejde(STAM_FOCUS_INS), hoejde(STAM_FOCUS_TIMER));
    } else {
      EXPECT_LT(hoejde(STAM_FOCUS_STAM), 220);
    }
    DestroyWindow(h);
    tavo::test::PumpUntilIdle();
  }
}

// WM_SIZING with a bottom-right drag is clamped to at least 150 by 100 and at most the window's
// wanted width and height, while 200 by 150 passes unchanged. A 150 by 100 window must still lay
// out every pane with no inverted rectangle.
TEST_F(StamVindueGeometri, SizingKeepsAtLeast150By100AndAtMostTheWantedSize) {
  Skole(1, 0);
  HWND h = Aabn('K');
  const int fuldB = static_cast<int>(SendMessageA(h, ENS_BREDDE, kDeskB, 0));
  const int fuldH = static_cast<int>(SendMessageA(h, ENS_HOEJDE, 0, 0));
  struct Tilfaelde {
    const char *navn;
    RECT ind;
    SIZE ud;
  };
  const Tilfaelde tilfaelde[] = {
      {"dragged to a point", {100, 100, 101, 101}, {150, 100}},
      {"dragged far out", {100, 100, 5000, 5000}, {fuldB, fuldH}},
      {"within the limits", {100, 100, 300, 250}, {200, 150}},
  };
  for (const Tilfaelde &t : tilfaelde) {
    SCOPED_TRACE(t.navn);
    RECT r = t.ind;
    SendMessageA(h, WM_SIZING, WMSZ_BOTTOMRIGHT, reinterpret_cast<LPARAM>(&r));
    EXPECT_EQ(r.right - r.left, t.ud.cx);
    EXPECT_EQ(r.bottom - r.top, t.ud.cy);
  }
  // A small window still lays its panes out without negative sizes.
  SetWindowPos(h, 0, 0, 0, 150, 100, SWP_NOMOVE | SWP_NOZORDER);
  tavo::test::PumpUntilIdle();
  for (const StamRude &d : Ws(h)->DWnd) {
    EXPECT_GE(d.Krop.bottom, d.Krop.top);
    EXPECT_GE(d.Krop.right, d.Krop.left);
  }
}

// ==================================================================== texts and layouts

class StamVindueTekster : public StamTest {};

TEST_F(StamVindueTekster, LabelsAndBlankCellsOfTheHeader) {
  const struct {
    uint32_t kode;
    const char *label;
  } labels[] = {{1, "Aktivitet:"}, {3, "Betegnelse - K:"}, {5, "Betegnelse - L:"}, {7, "Periode:"},
                {12, "Afregningsform:"}, {19, "TMK:"}, {25, "UVFO:"}, {30, "Initialer:"}, {32, "Navn:"},
                {36, "Arbejdstidsaftale:"}, {60, "Lokale:"}, {65, "Gade:"}, {67, "Sted:"}, {91, "Elevlektioner:"},
                {2, ""}, {999, ""}, {0, ""}};
  // Unknown codes and the value code 2 give an empty label.
  for (const auto &l : labels) EXPECT_STREQ(StamLabelTekst(l.kode), l.label) << l.kode;

  Skole(1, 0);
  HWND h = Aabn('K');
  StamWS *ws = Ws(h);
  char tekst[kSwitchTekstLen];
  // A label item is padded with spaces to kSwitchMaksTegn characters; code 999 gives all blanks.
  // The value item 2 shows the current object's value padded to its field.
  StamItemTekst(ws, kStamHovedArt, 7, 12, tekst);
  EXPECT_EQ(std::string(tekst, 14), "Periode:      ");
  EXPECT_EQ(std::strlen(tekst), kSwitchMaksTegn);
  StamItemTekst(ws, kStamHovedArt, 999, 12, tekst);
  EXPECT_EQ(std::string(tekst).find_first_not_of(' '), std::string::npos);
  // A value item shows the object's value, cut to its field.
  StamItemTekst(ws, kStamHovedArt, 2, 12, tekst);
  EXPECT_EQ(std::string(tekst, 14), "H01           ");
  // The header draws its labels.
  tavo::test::ClearDrawnTexts();
  SendMessageA(h, STAM_TEGN_ALT, 0, 0);
  bool fundet = false;
  for (const auto &t : tavo::test::DrawnTexts())
    if (t.hwnd == ws->DWnd[STAM_FOCUS_STAM].hwndKrop && t.text.rfind("Aktivitet:", 0) == 0) fundet = true;
  EXPECT_TRUE(fundet);
}

// The loaded layouts have six header rows for each kind, three count columns, one toolbar field,
// six subject fields and two scheduler fields. FrigivSwitchTab then empties the table and only the
// lines below are read back.
TEST_F(StamVindueTekster, TheFieldSwitchReaderTakesTheWindowsItemCodes) {
  // The shipped layouts: six header rows for each kind and the counts'
  // three columns also for rooms, whose table has fewer fields.
  for (char b : {'K', 'M', 'L'}) {
    EXPECT_EQ(ObjSwitchAntal(kStamHovedArt, static_cast<uint8_t>(b)), 6u) << b;
    EXPECT_EQ(ObjSwitchFeltAntal(kStamTimerArt, static_cast<uint8_t>(b), 0), 3u) << b;
    EXPECT_EQ(ObjSwitchFeltAntal(kStamToolbarArt, static_cast<uint8_t>(b), 0), 1u) << b;
  }
  EXPECT_EQ(ObjSwitchFeltAntal(kStamSkfaArt, kStamSkfaBogstav, 0), 6u);
  EXPECT_EQ(ObjSwitchFeltAntal(kStamInsArt, kStamInsBogstav, 0), 2u);
  // Other kinds still refuse a field the table lacks.
  FrigivSwitchTab();
  const char linjer[] = "[ObjectSwitchField]\n70,L,0,66,0,2,0,0,30,0,1,T,0\n102,L,0,92,0,2,0,0,8,0,1,N,0\n"
                        "68,L,0,102,0,2,0,0,8,0,1,T,0\n68,L,0,103,0,2,0,0,8,0,1,T,0\n46,L,0,66,0,2,0,0,8,0,1,T,0\n";
  // fmemopen reads the text as a file; the length leaves out the terminating zero. The reader
  // counts sections through sektion.
  FILE *f = fmemopen(const_cast<char *>(linjer), sizeof linjer - 1, "r");
  ASSERT_NE(f, nullptr);
  int sektion = 0;
  switch_intern::LaesLayoutFil(f, "test.ini", &sektion);
  std::fclose(f);
  // After reading, the rooms' header and counts take the fields given in the lines. Kind 46 is
  // refused its field and ends with 0 fields.
  EXPECT_EQ(ObjSwitchFeltNr(kStamHovedArt, 'L', 0, 0), 66u);
  EXPECT_EQ(ObjSwitchFeltNr(kStamTimerArt, 'L', 0, 0), 92u);
  EXPECT_EQ(ObjSwitchFeltAntal(kStamToolbarArt, 'L', 0), 1u);
  EXPECT_EQ(ObjSwitchFeltAntal(46, 'L', 0), 0u);
}

// ==================================================================== snapshot

class StamVindueBillede : public StamTest {};

// Anna has two events this week with different subjects, so her subjects pane lists two rows.
// BuildMedPer and Sorter run before the window opens so her figures and order are in place.
TEST_F(StamVindueBillede, AnEmployeesWindow) {
  // Anna teaches two subjects this week.
  const uint32_t anna = Ansat(501, "ABC", {{20240801, 20250731}});
  Ansat(502, "DEF", {{20240801, 20250731}});
  const uint32_t hold = Akti(11, "H1"), rolle = Rolle("U");
  Beg(kIdagUge, 1, 1, 1, Skfa("DA", "Dansk"), {{hold, 0, 0, 0, 0}, {0, anna, rolle, 0, 0}});
  Beg(kIdagUge, 2, 1, 1, Skfa("MA", "Matematik"), {{hold, 0, 0, 0, 0}, {0, anna, rolle, 0, 0}});
  BuildMedPer();
  Sorter();
  tvanfo.AktuelRec = anna;
  HWND h = Aabn('M');
  ASSERT_NE(h, static_cast<HWND>(0));
  ASSERT_EQ(Ws(h)->DWnd[STAM_FOCUS_SKFA].ObjTabAntal, 2u);
  const std::string sti = (rod / "stamvindue_medarbejder.png").string();
  // The picture is saved beside the tests, and copied to TAVO_SNAPSHOT_DIR when that variable is
  // set.
  EXPECT_TRUE(tavo::test::SaveWindowPng(h, sti.c_str()));
  if (const char *ud = std::getenv("TAVO_SNAPSHOT_DIR")) {
    const std::string kopi = std::string(ud) + "/stamvindue_medarbejder.png";
    tavo::test::SaveWindowPng(h, kopi.c_str());
  }
  // The frame's caption and the header's labels of an employee are drawn.
  EXPECT_EQ(tavo::test::WindowPixel(h, GetSystemMetrics(SM_CXFRAME) + 1, GetSystemMetrics(SM_CYFRAME) + 1),
            GetSysColor(COLOR_ACTIVECAPTION));
}

}  // namespace
