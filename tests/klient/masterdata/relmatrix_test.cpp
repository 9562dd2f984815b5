// The relation matrix as the activity/room window shows it: its size, the
// lists it builds, the pairs it finds, the week step, what a move or a
// scroll repaints, the current records and who hears of them, the plan
// window's period, the group and the layout switch.

#include "relmatrix_support.h"

namespace {

using namespace reltest;
using Celler = std::set<std::pair<uint32_t, uint32_t>>;

// The row captions of switch 0 (Aktivitet, 15 characters) and the column
// captions (Lokalenr, 10), as the shipped layouts give them.
constexpr int kRaekkeHoved = 2 + 15 * 8 + 1;
// With 8 pixels per character plus 3, the row captions come to 2 + 120 + 1 = 123 pixels and the
// column captions to 2 + 80 + 1 = 83.
constexpr int kKolHoved = 2 + 10 * 8 + 1;

// The outer width a window needs beyond its content: a sizing frame on each side and a vertical
// scroll bar.
int RammeBredde() { return 2 * GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CXVSCROLL); }
// The outer height beyond the content: both frames, the caption bar and a horizontal scroll bar.
int RammeHoejde() {
  return 2 * GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYHSCROLL);
}

// The outer window rectangle's size, frame and caption included, which is what the cases below
// compare.
SIZE Stoerrelse(HWND h) {
  RECT r;
  GetWindowRect(h, &r);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

// ==================================================================== size

class RelMatrixStoerrelse : public RelTest {};

// Each case builds a fresh school and opens the window over the whole desktop, which must then
// shrink to its cells unless they need more than the desktop. Worked for "40 rooms": 123 for the
// row captions, 5, then 40 columns of 16 pixels (640) and the frame width give the expected width.
TEST_F(RelMatrixStoerrelse, TheWindowFitsItsColumnsAndRowsWithinTheDesktop) {
  struct Tilfaelde {
    const char *navn;
    uint32_t lokaler, hold;
    int bredde, hoejde;  // 0: the desktop's
    bool kolonnerPasser, raekkerPasser;  // the size is exactly the cells'
  };
  const Tilfaelde tilfaelde[] = {
      {"40 rooms", 40, 3, kRaekkeHoved + 5 + 40 * 16 + RammeBredde(), 270, true, false},
      {"no rows", 40, 0, kRaekkeHoved + 5 + 40 * 16 + RammeBredde(), 270, true, false},
      {"two rooms", 2, 20, kRaekkeHoved + 190, kKolHoved + 27 + 20 * 16 + RammeHoejde(), false, true},
      {"more rooms than the desktop holds", 60, 3, 0, 270, false, false},
      {"more rows than the desktop holds", 3, 60, kRaekkeHoved + 190, 0, false, false},
  };
  for (const Tilfaelde &t : tilfaelde) {
    SCOPED_TRACE(t.navn);
    predtest::TommeTabeller();
    akti.clear();
    loka.clear();
    Skole(t.hold, t.lokaler);
    HWND h = Aabn();
    ASSERT_NE(h, static_cast<HWND>(0));
    const SIZE s = Stoerrelse(h);
    // A 0 in the case means the desktop's own width or height.
    EXPECT_EQ(s.cx, t.bredde ? t.bredde : kDeskB);
    EXPECT_EQ(s.cy, t.hoejde ? t.hoejde : kDeskH);
    const RelWS *ws = Ws(h);
    // Asked with the desktop's size as the limit, the window must answer the very size it took
    // when it opened.
    EXPECT_EQ(SendMessageA(h, ENS_BREDDE, kDeskB, 0), s.cx);
    EXPECT_EQ(SendMessageA(h, ENS_HOEJDE, kDeskH, 0), s.cy);
    // A window of exactly its cells holds them in its cells pane to the
    // last pixel before the last separator line.
    if (t.kolonnerPasser) {
      // 40 columns of 16 pixels less the trailing separator: 640 - 1 = 639.
      EXPECT_EQ(+ws->Matrix.RudeB[ENS_CELLER], static_cast<int>(t.lokaler * 16 - 1));
    }
    if (t.raekkerPasser) {
      EXPECT_EQ(+ws->Matrix.RudeH[ENS_CELLER], static_cast<int>(t.hold * 16 - 1));
    }
    // The column caption height depends on the layout alone, not on how many rooms or rows there
    // are.
    EXPECT_EQ(+ws->Matrix.KolHovedHoejde, static_cast<uint32_t>(kKolHoved));
    // Destroyed and pumped before the next case empties the tables under it.
    DestroyWindow(h);
    tavo::test::PumpUntilIdle();
  }
}

// WM_SIZING with the bottom-right corner dragged must clamp the rectangle in place. It may be no
// smaller than the row captions plus 150 by 270, and no larger than the size the window opened
// with for 12 by 12.
TEST_F(RelMatrixStoerrelse, SizingKeepsBetweenTheLeastAndTheFullSize) {
  Skole(12, 12);
  HWND h = Aabn();
  const SIZE fuld = Stoerrelse(h);
  struct Tilfaelde {
    const char *navn;
    RECT ind;
    RECT ud;
  };
  const Tilfaelde tilfaelde[] = {
      {"too small", {0, 0, 50, 50}, {0, 0, kRaekkeHoved + 150, 270}},
      {"too large", {0, 0, 1000, 1000}, {0, 0, fuld.cx, fuld.cy}},
      {"between", {0, 0, kRaekkeHoved + 160, 280}, {0, 0, kRaekkeHoved + 160, 280}},
  };
  for (const Tilfaelde &t : tilfaelde) {
    SCOPED_TRACE(t.navn);
    RECT r = t.ind;
    // The handler rewrites r itself, so the result is read back from it.
    SendMessageA(h, WM_SIZING, WMSZ_BOTTOMRIGHT, reinterpret_cast<LPARAM>(&r));
    EXPECT_EQ(r, t.ud);
  }
}

// ==================================================================== lists

class RelMatrixLister : public RelTest {};

// Only status 10 to 29 survive, so 9, 30 and 131 drop. Only activities whose weeks reach the
// current week 41 stay, so week 40 alone and from week 42 drop. Group masks are tested bit by bit,
// and group 0 shows under every selection.
TEST_F(RelMatrixLister, StatusWeeksAndGroupDecideTheRows) {
  struct Hold {
    const char *navn;
    uint8_t status;
    uint32_t gruppe;
    Uge start, slut;
  };
  const Hold hold[] = {
      {"Status 9", 9, 1, 202431, 202531},     {"Status 10", 10, 1, 202431, 202531},
      {"Status 29", 29, 1, 202431, 202531},   {"Status 30", 30, 1, 202431, 202531},
      {"Status 131", 131, 1, 202431, 202531}, {"Uge 40", 20, 1, 202440, 202440},
      {"Uge 41-42", 20, 1, 202441, 202442},   {"Fra uge 42", 20, 1, 202442, 202531},
      {"Gruppe 0", 20, 0, 202431, 202531},    {"Gruppe 3", 20, 1u << 3, 202431, 202531},
      {"Gruppe 5", 20, 1u << 5, 202431, 202531}, {"Gruppe 3 og 5", 20, 1u << 3 | 1u << 5, 202431, 202531},
  };
  std::vector<uint32_t> nr;
  // nr keeps the order of hold, so a record's position in nr names its case.
  for (uint32_t i = 0; i < std::size(hold); ++i)
    nr.push_back(Akti(1000 + i, hold[i].navn, hold[i].status, "HOLD", hold[i].gruppe, hold[i].start, hold[i].slut));
  Loka(2001, "L01");
  Sorter();
  auto raekker = [&](HWND h) {
    std::vector<std::string> v;
    // Maps each row's record back to its case name through its index in nr.
    for (uint32_t r : Liste(Ws(h)->Raekke)) v.push_back(hold[std::find(nr.begin(), nr.end(), r) - nr.begin()].navn);
    return v;
  };
  HWND h = Aabn();
  EXPECT_EQ(raekker(h), (std::vector<std::string>{"Status 10", "Status 29", "Uge 41-42", "Gruppe 0", "Gruppe 3",
                                                  "Gruppe 5", "Gruppe 3 og 5"}));
  struct Valg {
    WPARAM gruppe;
    uint32_t maske;
    std::vector<std::string> raekker;
  };
  // Group n selects the mask 1 << n and 31 selects all. A group field of 1 is bit 0, which is why
  // group 0 brings in the first four.
  const Valg valg[] = {
      {3, 1u << 3, {"Gruppe 0", "Gruppe 3", "Gruppe 3 og 5"}},
      {5, 1u << 5, {"Gruppe 0", "Gruppe 5", "Gruppe 3 og 5"}},
      {0, 1u, {"Status 10", "Status 29", "Uge 41-42", "Gruppe 0"}},
      {31, kAlleGrupper,
       {"Status 10", "Status 29", "Uge 41-42", "Gruppe 0", "Gruppe 3", "Gruppe 5", "Gruppe 3 og 5"}},
  };
  for (const Valg &v : valg) {
    SCOPED_TRACE(v.gruppe);
    SendMessageA(h, GRUPPE_VALGT, v.gruppe, 0);
    EXPECT_EQ(raekker(h), v.raekker);
    EXPECT_EQ(Ws(h)->RaekkeGruppeMaske, v.maske);
    // The choice is also remembered for activities in the shared group memory.
    EXPECT_EQ(HuskGruppe[GRP_AKTI], v.maske);
  }
  // A: all groups, through the toolbar's group button.
  SendMessageA(h, GRUPPE_VALGT, 3, 0);
  // 'A' resets the row mask to all groups, whatever was chosen before.
  Tast('A');
  EXPECT_EQ(Ws(h)->RaekkeGruppeMaske, kAlleGrupper);
  // The next week: the lists follow.
  Tast(VK_NEXT);
  EXPECT_EQ(raekker(h), (std::vector<std::string>{"Status 10", "Status 29", "Uge 41-42", "Fra uge 42", "Gruppe 0",
                                                  "Gruppe 3", "Gruppe 5", "Gruppe 3 og 5"}));
}

// The room list follows the remembered room group at opening. Group 0 is always listed and deleted
// status 31 never; L4's bit comes in only once all groups are chosen.
TEST_F(RelMatrixLister, ColumnsFollowTheRoomsGroupSelection) {
  Akti(1001, "H01");
  const uint32_t l0 = Loka(2001, "L0", 20, 0), l2 = Loka(2002, "L2", 20, 1u << 2), l4 = Loka(2003, "L4", 20, 1u << 4);
  Loka(2004, "Slettet", 31, 1u << 2);
  Sorter();
  // Set before the window opens, so the first column list is built from it.
  HuskGruppe[GRP_LOKA] = 1u << 2;
  HWND h = Aabn();
  EXPECT_EQ(Liste(Ws(h)->Kol), (std::vector<uint32_t>{l0, l2}));
  HuskGruppe[GRP_LOKA] = kAlleGrupper;
  SendMessageA(h, GRUPPE_VALGT, 31, 0);
  EXPECT_EQ(Liste(Ws(h)->Kol), (std::vector<uint32_t>{l0, l2, l4}));
}

TEST_F(RelMatrixLister, RowsSortByTheChosenSortFieldThenByName) {
  // Without a chosen sort field the key is the id; with field 1 the names
  // in Danish letter order.
  const uint32_t aa = Akti(1004, "\xC5" "lborg");  // Ålborg
  const uint32_t ae = Akti(1001, "\xC6" "ble");    // Æble
  const uint32_t oe = Akti(1003, "\xD8" "velse");  // Øvelse
  const uint32_t z = Akti(1002, "Zebra");
  const uint32_t b = Akti(1005, "bager");
  Loka(2001, "L01");
  Sorter();
  HWND h = Aabn();
  // With no sort field chosen the key is the id, 1001 to 1005.
  EXPECT_EQ(Liste(Ws(h)->Raekke), (std::vector<uint32_t>{ae, z, oe, aa, b}));
  // Setting the sort field alone does not rebuild the lists; the group message that follows does.
  ObjSwitchSaetSortFelt(kRelRaekkeArt, 'K', 1);
  SendMessageA(h, GRUPPE_VALGT, 31, 0);
  // Field 1 compares names without case and puts Æ, Ø and Å after Z, so "bager" leads and "Ålborg"
  // ends.
  EXPECT_EQ(Liste(Ws(h)->Raekke), (std::vector<uint32_t>{b, z, ae, oe, aa}));
}

TEST_F(RelMatrixLister, EmptyListsLeaveTheCursorNoneAndOnlyCloseAndWeekKeysAct) {
  Skole(0, 3);
  HWND h = Aabn();
  RelWS *ws = Ws(h);
  // Zero rows leave both cursor positions at 0.
  EXPECT_EQ(+ws->PosX.Aktuel, 0u);
  EXPECT_EQ(+ws->PosY.Aktuel, 0u);
  auto kan = [&](UINT vk) {
    TastInfo t{0, 0, 0, WM_KEYDOWN, vk, 0, 0, 0};
    // TAST_SPOERG only asks whether the window would take the key; nothing is done with it.
    return SendMessageA(h, TAST_SPOERG, 0, reinterpret_cast<LPARAM>(&t)) != 0;
  };
  for (UINT vk : {VK_SPACE, VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN}) EXPECT_FALSE(kan(vk)) << vk;
  for (UINT vk : {VK_ESCAPE, VK_F4, VK_PRIOR, VK_NEXT}) EXPECT_TRUE(kan(vk)) << vk;
  // Space with no cell under the cursor must add no pair.
  Tast(VK_SPACE);
  EXPECT_TRUE(Par().empty());
}

// ==================================================================== cells

class RelMatrixCeller : public RelTest {};

TEST_F(RelMatrixCeller, APairCountsInItsOwnOrderOnly) {
  // Activity records a and b that are room records too, so that (a, b)
  // and (b, a) are both cells of the matrix.
  Skole(4, 12);
  // Record numbers count per table, so with 12 rooms the room table also holds records numbered a
  // and b; the asserts check this.
  const uint32_t a = akti[0], b = akti[1];
  ASSERT_NE(std::find(loka.begin(), loka.end(), a), loka.end());
  ASSERT_NE(std::find(loka.begin(), loka.end(), b), loka.end());
  auto aktiId = [](uint32_t r) { return reinterpret_cast<const AktiRec *>(GetRec(&tdakti, &tvakti, r))->id; };
  auto lokaId = [](uint32_t r) { return reinterpret_cast<const LokaRec *>(GetRec(&tdloka, &tvloka, r))->id; };
  Alrel(a, b);
  Sorter();
  HWND h = Aabn();
  RelWS *ws = Ws(h);
  // FindRelPar reads its arguments as (activity record, room record), so the pair is found in that
  // order only.
  EXPECT_NE(FindRelPar(ws, a, b), 0u);
  EXPECT_EQ(FindRelPar(ws, b, a), 0u);
  // The unordered lookup finds it both ways.
  EXPECT_EQ(FindRelParBegge(ws, b, a), FindRelPar(ws, a, b));
  // The cell of activity b and room a is empty: Space there adds a pair.
  const uint32_t kol = FindObjIdx(ws->Kol.ObjTab, ws->Kol.ObjTabAntal, a);
  const uint32_t raekke = FindObjIdx(ws->Raekke.ObjTab, ws->Raekke.ObjTabAntal, b);
  KlikCelle(h, kol, raekke);
  Tast(VK_SPACE);
  // Par reports ids, so the new pair shows up as b's activity id with a's room id, next to the old
  // pair.
  EXPECT_EQ(Par(), (std::set<std::pair<uint32_t, uint32_t>>{{aktiId(a), lokaId(b)}, {aktiId(b), lokaId(a)}}));
}

// ==================================================================== the week

class RelMatrixUge : public RelTest {};

// Each case sets the week directly, steps once and checks who heard. The date told is the new
// week's Wednesday, the weekday of today: 20241009 plus or minus 7 days gives 20241016 and
// 20241002. Week 1 of a period starting on Thursday 20240801 has its Wednesday on 20240731. At the
// period's edges the week stays and nobody hears.
TEST_F(RelMatrixUge, PageUpAndDownStepTheWeekWithinThePeriodAndTellTheOthers) {
  Skole(3, 3);
  // Week indexes run from 1 to the period's number of weeks.
  const UgeIndeks foerste = 1, sidste = SkemaPeriode.AntalUger, idag = UgeTilIndeks(kIdagUge);
  struct Tilfaelde {
    const char *navn;
    UgeIndeks fra;
    UINT tast;
    UgeIndeks til;
    Dato dato;  // told the date pane; 0 none
  };
  const Tilfaelde tilfaelde[] = {
      {"Page Up in the first week", foerste, VK_PRIOR, foerste, 0},
      {"Page Down in the last week", sidste, VK_NEXT, sidste, 0},
      {"Page Down", idag, VK_NEXT, idag + 1, 20241016},
      {"Page Up", idag, VK_PRIOR, idag - 1, 20241002},
      {"Page Up from the second week", 2, VK_PRIOR, 1, 20240731},
  };
  HWND h = Aabn();
  // A second window, to see whether others hear AKTUEL_AENDRET.
  HWND anden = Vindue(400, 300, 200, 150);
  for (const Tilfaelde &t : tilfaelde) {
    SCOPED_TRACE(t.navn);
    SkemaPeriode.AktuelUgeIndeks = t.fra;
    // Reactivated in each case so the keys passed on by the main window reach h.
    SendMessageA(h, VINDUE_AKTIVER, 1, 0);
    DatoRudeHoert().clear();
    tavo::test::StartMessageLog();
    Tast(t.tast);
    const auto log = tavo::test::StopMessageLog();
    EXPECT_EQ(SkemaPeriode.AktuelUgeIndeks, t.til);
    const size_t hoert = t.dato ? 1 : 0;
    EXPECT_EQ(tavo::test::MessagesOf(log, anden, {AKTUEL_AENDRET}).size(), hoert);
    // The window never sends the change to itself.
    EXPECT_TRUE(tavo::test::MessagesOf(log, h, {AKTUEL_AENDRET}).empty());
    EXPECT_EQ(DatoRudeHoert(), t.dato ? std::vector<Dato>{t.dato} : std::vector<Dato>{});
  }
}

// ==================================================================== painting

class RelMatrixTegning : public RelTest {};

// (column, row) of every cell from..til down a column or along a row.
Celler Kolonne(uint32_t c, uint32_t fra, uint32_t til) {
  Celler s;
  for (uint32_t r = fra; r <= til; ++r) s.insert({c, r});
  return s;
}
Celler Raekke(uint32_t r, uint32_t fra, uint32_t til) {
  Celler s;
  for (uint32_t c = fra; c <= til; ++c) s.insert({c, r});
  return s;
}
// Union of two sets; a is taken by value and grown.
Celler Plus(Celler a, const Celler &b) {
  a.insert(b.begin(), b.end());
  return a;
}

// Expected are the column from row 1 down to the cursor and the row from column 1 across to it,
// for both the old and the new cursor. A click that jumps also repaints the stretch between the
// two positions. For example, the click from column 6 to 3 adds columns 4 to 5 of row 5.
TEST_F(RelMatrixTegning, AMoveRepaintsTheCellsLeftAndComeToAndTheirGuides) {
  Skole(8, 8, true);
  HWND h = Aabn();
  struct Tilfaelde {
    const char *navn;
    uint32_t kol, raekke;  // the cursor before
    // A plain function pointer taking the fixture, since KlikCelle is a member and these lambdas
    // capture nothing.
    void (*flyt)(RelMatrixTegning *, HWND);
    Celler tegnet;
  };
  const Tilfaelde tilfaelde[] = {
      {"Right", 3, 4, [](RelMatrixTegning *, HWND) { Tast(VK_RIGHT); }, Plus(Kolonne(3, 1, 4), Kolonne(4, 1, 4))},
      {"Down", 4, 4, [](RelMatrixTegning *, HWND) { Tast(VK_DOWN); }, Plus(Raekke(4, 1, 4), Raekke(5, 1, 4))},
      {"Up", 4, 5, [](RelMatrixTegning *, HWND) { Tast(VK_UP); }, Plus(Raekke(5, 1, 4), Raekke(4, 1, 4))},
      {"a click three columns left", 6, 5,
       [](RelMatrixTegning *t, HWND v) { t->KlikCelle(v, 3, 5); },
       Plus(Plus(Kolonne(6, 1, 5), Kolonne(3, 1, 5)), Raekke(5, 4, 5))},
      {"a click up and right", 2, 6,
       [](RelMatrixTegning *t, HWND v) { t->KlikCelle(v, 5, 3); },
       Plus(Plus(Kolonne(2, 1, 6), Kolonne(5, 1, 3)),
            Plus(Plus(Raekke(6, 1, 2), Raekke(3, 1, 5)), Plus(Raekke(3, 3, 4), Kolonne(5, 4, 5))))},
  };
  for (const Tilfaelde &t : tilfaelde) {
    SCOPED_TRACE(t.navn);
    // The cursor is placed first and the log cleared after, so only the move's own drawing is
    // counted.
    KlikCelle(h, t.kol, t.raekke);
    tavo::test::ClearDrawnTexts();
    t.flyt(this, h);
    EXPECT_EQ(TegnedeCeller(h), t.tegnet);
  }
}

// The cells whose pixels lie in the pane at its scroll offsets, from the
// 16-pixel rows and columns alone.
Celler ISyne(const RelWS *ws) {
  const Ens &e = ws->Matrix;
  // Cell n covers pixels 16(n-1) to 16(n-1)+14, the 16th pixel being the separator. The cell is in
  // view when that span meets scroll to scroll+extent-1. Worked: scroll 0 and extent 100 keep cell
  // 7 (96 to 110) and drop cell 8 (112 on).
  auto synlig = [](uint32_t n, uint32_t scroll, int extent) {
    // Computed in signed 64 bits, so scroll plus extent cannot wrap.
    const int64_t start = 16 * int64_t{n - 1}, slut = start + 14;
    return slut >= scroll && start <= int64_t{scroll} + extent - 1;
  };
  Celler s;
  for (uint32_t c = 1; c <= ws->PosX.Antal; ++c)
    for (uint32_t r = 1; r <= ws->PosY.Antal; ++r)
      if (synlig(c, e.ScrollX, e.RudeB[ENS_CELLER]) && synlig(r, e.ScrollY, e.RudeH[ENS_CELLER])) s.insert({c, r});
  return s;
}

TEST_F(RelMatrixTegning, AScrollRepaintsThePaneInView) {
  Skole(30, 40, true);
  // 500 by 400 cannot show 40 by 30 cells, so both directions can scroll.
  HWND h = Aabn(500, 400);
  RelWS *ws = Ws(h);
  const int B = ws->Matrix.RudeB[ENS_CELLER], H = ws->Matrix.RudeH[ENS_CELLER];
  ASSERT_LT(B, 40 * 16);
  ASSERT_LT(H, 30 * 16);
  // Right to the first column not wholly in view scrolls the columns.
  const uint32_t ude = static_cast<uint32_t>(B) / 16 + 1;
  // Puts the cursor on the last wholly visible column, still unscrolled.
  KlikCelle(h, ude - 1, 2);
  ASSERT_EQ(+ws->Matrix.ScrollX, 0u);
  tavo::test::ClearDrawnTexts();
  Tast(VK_RIGHT);
  ASSERT_GT(+ws->Matrix.ScrollX, 0u);
  // After the scroll, every cell in view is repainted and no other.
  EXPECT_EQ(TegnedeCeller(h), ISyne(ws));
  // The scroll bar's line step scrolls the rows.
  tavo::test::ClearDrawnTexts();
  SendMessageA(h, WM_VSCROLL, SB_LINEDOWN, 0);
  ASSERT_GT(+ws->Matrix.ScrollY, 0u);
  EXPECT_EQ(TegnedeCeller(h), ISyne(ws));
}

// ==================================================================== current records

class RelMatrixAktuel : public RelTest {};

TEST_F(RelMatrixAktuel, AClickTellsTheOtherWindowsAKeyMoveOnlySetsTheCurrentRecords) {
  Skole(5, 5);
  HWND h = Aabn();
  HWND anden = Vindue(400, 300, 200, 150);
  SendMessageA(h, VINDUE_AKTIVER, 1, 0);
  RelWS *ws = Ws(h);

  tavo::test::StartMessageLog();
  // The click carries AKTUEL_AENDRET to the other window.
  KlikCelle(h, 3, 2);
  auto log = tavo::test::StopMessageLog();
  EXPECT_EQ(tavo::test::MessagesOf(log, anden, {AKTUEL_AENDRET}).size(), 1u);
  // Column 3 gives the current room and row 2 the current activity.
  EXPECT_EQ(tvloka.AktuelRec, ws->Kol.ObjTab[3]);
  EXPECT_EQ(tvakti.AktuelRec, ws->Raekke.ObjTab[2]);

  tavo::test::StartMessageLog();
  Tast(VK_DOWN);
  Tast(VK_LEFT);
  log = tavo::test::StopMessageLog();
  EXPECT_TRUE(tavo::test::MessagesOf(log, anden, {AKTUEL_AENDRET}).empty());
  // Down then Left from (3, 2) ends at column 2, row 3, with no message to the other window.
  EXPECT_EQ(tvloka.AktuelRec, ws->Kol.ObjTab[2]);
  EXPECT_EQ(tvakti.AktuelRec, ws->Raekke.ObjTab[3]);
}

TEST_F(RelMatrixAktuel, AnIncoming1054MovesTheCursorUnlessItComesToTheActiveWindowWithWParam0) {
  Skole(5, 5);
  const uint32_t udenfor = Akti(1099, "Udenfor", 20, "IVAK");
  Sorter();
  HWND h = Aabn();
  RelWS *ws = Ws(h);
  struct Tilfaelde {
    const char *navn;
    bool aktiv;
    WPARAM w;
    uint32_t akti, loka;
    uint32_t raekke, kol;  // the cursor after
  };
  // To the active window, wParam 0 is ignored. Otherwise the cursor goes to the current records'
  // row and column. An activity outside the list sets the row to 0 while the column still follows.
  const Tilfaelde tilfaelde[] = {
      {"active, wParam 0: ignored", true, 0, 4, 5, 1, 1},
      {"active, wParam 1", true, 1, 4, 5, 4, 5},
      {"inactive, wParam 0", false, 0, 2, 3, 2, 3},
      {"an activity not in the list", false, 0, 0, 2, 0, 2},
  };
  for (const Tilfaelde &t : tilfaelde) {
    SCOPED_TRACE(t.navn);
    // Reset to (1, 1) in each case so any move is visible.
    ws->PosX.Aktuel = ws->PosY.Aktuel = 1;
    SendMessageA(h, t.aktiv ? VINDUE_AKTIVER : VINDUE_DEAKTIVER, 1, 0);
    // A zero akti picks the IVAK activity, which is not among the rows.
    tvakti.AktuelRec = t.akti ? ws->Raekke.ObjTab[t.akti] : udenfor;
    tvloka.AktuelRec = ws->Kol.ObjTab[t.loka];
    SendMessageA(h, AKTUEL_AENDRET, t.w, 0);
    EXPECT_EQ(+ws->PosY.Aktuel, t.raekke);
    EXPECT_EQ(+ws->PosX.Aktuel, t.kol);
  }
}

TEST_F(RelMatrixAktuel, TheActiveWindowShowsTheCurrentColumnsNameUnderItsCaption) {
  Skole(3, 4);
  // The tooltip window the active relation window writes its caption text into.
  hwndTooltip = OpretTooltip(0, hoved);
  ASSERT_NE(hwndTooltip, static_cast<HWND>(0));
  HWND h = Aabn();
  // Right moves to column 2, whose room number, L02, goes into the tooltip.
  Tast(VK_RIGHT);
  EXPECT_TRUE(TooltipVises);
  const auto *ti = reinterpret_cast<const TooltipInfo *>(GetWindowLongPtrA(hwndTooltip, GWLP_USERDATA));
  ASSERT_NE(ti, nullptr);
  EXPECT_STREQ(ti->text, "L02");
  // Deactivating the window hides the tooltip.
  SendMessageA(h, VINDUE_DEAKTIVER, 0, 0);
  EXPECT_FALSE(TooltipVises);
  // Reset so no later test finds a tooltip.
  DestroyWindow(hwndTooltip);
  hwndTooltip = 0;
  TooltipVises = FALSE;
}

// ==================================================================== the plan window

class RelMatrixPlan : public RelTest {};

// The current week 41 lets only the October records in. With a plan window on the list, its
// group's weeks 10 and 11 decide instead. That lets in the March activity (weeks 10 to 13) and
// room (weeks 11 to 20).
TEST_F(RelMatrixPlan, WithThePlanWindowOpenThePlanGroupsWeeksDecideTheLists) {
  const uint32_t okt = Akti(1001, "Oktober", 20, "HOLD", 1, 202440, 202443);
  const uint32_t mar = Akti(1002, "Marts", 20, "HOLD", 1, 202510, 202513);
  const uint32_t lOkt = Loka(2001, "Okt", 20, 1, 202440, 202443);
  const uint32_t lMar = Loka(2002, "Mar", 20, 1, 202511, 202520);
  FfpgRec g{};
  g.id = 77;
  g.Status = 20;
  g.Fradato = 20250303;  // week 10
  g.Tildato = 20250316;  // week 11
  const uint32_t gruppe = predtest::Ny(tdffpg, tvffpg, g);
  Sorter();

  HWND h = Aabn();
  EXPECT_EQ(Liste(Ws(h)->Raekke), std::vector<uint32_t>{okt});
  EXPECT_EQ(Liste(Ws(h)->Kol), std::vector<uint32_t>{lOkt});
  DestroyWindow(h);

  PlanTilstand tilstand{gruppe};
  // The menu id gives the window its kind.
  HWND plan = CreateWindowExA(0, "RelPlan", "", WS_CHILD, 0, 0, 10, 10, desktop,
                              static_cast<HMENU>(kPlanVindueType), 0, nullptr);
  // PlanProc finds the state through the user data, so tilstand must outlive every message the
  // window answers.
  SetWindowLongPtrA(plan, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&tilstand));
  // Only a window on the open-window list is consulted.
  ASSERT_EQ(VinduesListeTilfoej(plan), 0);
  h = Aabn();
  EXPECT_EQ(Liste(Ws(h)->Raekke), std::vector<uint32_t>{mar});
  EXPECT_EQ(Liste(Ws(h)->Kol), std::vector<uint32_t>{lMar});

  // A plan window without a group is read as none: the current week.
  tilstand.plan.AktPlanGruppe = 0;
  // The group message rebuilds the lists against the changed state.
  SendMessageA(h, GRUPPE_VALGT, 31, 0);
  EXPECT_EQ(Liste(Ws(h)->Raekke), std::vector<uint32_t>{okt});
}

// The planning module's own window: its current plan group's weeks, and the current week again once it is closed.
TEST_F(RelMatrixPlan, ThePlanWindowsCurrentGroupGivesTheWeeks) {
  const uint32_t okt = Akti(1001, "Oktober", 20, "HOLD", 1, 202440, 202443);
  const uint32_t mar = Akti(1002, "Marts", 20, "HOLD", 1, 202510, 202513);
  const uint32_t lOkt = Loka(2001, "Okt", 20, 1, 202440, 202443);
  const uint32_t lMar = Loka(2002, "Mar", 20, 1, 202511, 202520);
  NyPlanGruppe(20250303, 20250316);  // weeks 10 and 11
  Sorter();
  // Kept to restore the program's date after the plan window has changed it.
  const Dato foer = SkemaPeriode.AktuelDato;
  const HWND plan = AabnPlanVindue();
  ASSERT_NE(plan, static_cast<HWND>(0));
  HWND h = Aabn();
  EXPECT_EQ(Liste(Ws(h)->Raekke), std::vector<uint32_t>{mar});
  EXPECT_EQ(Liste(Ws(h)->Kol), std::vector<uint32_t>{lMar});
  // Closes behind its dialogs and frees the plan tables and index.
  LukPlanVindue(plan);
  // The plan window took the program's date into its group; back in
  // October, the closed window no longer decides the weeks.
  SaetAktuelDato(foer);
  SendMessageA(h, GRUPPE_VALGT, 31, 0);
  EXPECT_EQ(Liste(Ws(h)->Raekke), std::vector<uint32_t>{okt});
  EXPECT_EQ(Liste(Ws(h)->Kol), std::vector<uint32_t>{lOkt});
}

// ==================================================================== layouts

class RelMatrixSkift : public RelTest {};

// The key '2' picks layout 1. The row captions widen to Aktivitet plus Betegnelse, 123 + 243 = 366
// pixels, and the window widens to 366 + 190 while its top-left stays.
TEST_F(RelMatrixSkift, ADigitTakesASwitchLayoutForTheCaptionsAndTheWindowKeepsItsPlace) {
  Skole(3, 4);
  HWND h = Aabn();
  RelWS *ws = Ws(h);
  // Three row layouts, so only the digits 1 to 3 choose one.
  ASSERT_EQ(ws->AntalSwitch, 3u);
  // Moved off the origin so a kept place can be told from a reset one.
  MoveWindow(h, 30, 20, Stoerrelse(h).cx, Stoerrelse(h).cy, TRUE);
  const RECT foer = Plads(h);
  Tast('2');
  EXPECT_EQ(ws->RaekkeSwitch, 1u);
  EXPECT_EQ(ObjSwitchValgt(kRelRaekkeArt, 'K'), 1u);
  // Aktivitet and Betegnelse: 15 and 30 characters.
  const uint32_t bredde = (2 + 15 * 8 + 1) + (2 + 30 * 8 + 1);
  EXPECT_EQ(+ws->Matrix.RaekkeHovedBredde, bredde);
  const RECT efter = Plads(h);
  EXPECT_EQ(efter.left, foer.left);
  EXPECT_EQ(efter.top, foer.top);
  EXPECT_EQ(efter.right - efter.left, static_cast<LONG>(bredde + 190));
  // The column captions keep the only layout they have.
  EXPECT_EQ(+ws->Matrix.KolHovedHoejde, static_cast<uint32_t>(kKolHoved));
  // A digit beyond the layouts changes nothing.
  Tast('7');
  EXPECT_EQ(ws->RaekkeSwitch, 1u);
}

// ==================================================================== activation

class RelMatrixAktivering : public RelTest {};

// While the desktop refuses activation, a click on an inactive window neither moves the cursor nor
// activates it. Once activation is allowed, the same click activates the matrix, both lists and
// the desktop's record of the active window.
TEST_F(RelMatrixAktivering, AClickOnAnInactiveWindowAsksTheDesktopFirst) {
  Skole(4, 4);
  HWND h = Aabn();
  RelWS *ws = Ws(h);
  SendMessageA(h, VINDUE_DEAKTIVER, 0, 0);
  // tillad is what the test desktop answers when asked to let a window become active.
  wfb_test::Skrivebord().tillad = false;
  KlikCelle(h, 3, 3);
  EXPECT_EQ(+ws->PosX.Aktuel, 1u);
  EXPECT_FALSE(ws->Matrix.Aktiv);
  wfb_test::Skrivebord().tillad = true;
  KlikCelle(h, 3, 3);
  EXPECT_EQ(+ws->PosX.Aktuel, 3u);
  EXPECT_TRUE(ws->Matrix.Aktiv && ws->Kol.Aktiv && ws->Raekke.Aktiv);
  EXPECT_EQ(wfb_test::Skrivebord().aktiv, h);
}

}  // namespace
