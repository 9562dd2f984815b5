// The timesheet window driven by keys and messages: month and employment
// moves published to the program, the layout switch and the hold flag.
#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

#include "FARVER.h"
#include "FONTE.h"
#include "GRUPPEKNAP.h"
#include "GRUPPER.h"
#include "ENSMUS.h"
#include "PROGVINDUER.h"
#include "STATUSBAR.h"
#include "STITAB.h"
#include "SWITCH.h"
#include "TASTINFO.h"
#include "TAVOTB.h"
#include "VINDUER.h"
#include "medtime_fixture.h"
#include "tavo/test_gdi.h"
#include "tavo/test_user.h"

namespace medtimetest {
namespace {

namespace fs = std::filesystem;

struct Besked {
  HWND hwnd;
  UINT msg;
  WPARAM w;
  LPARAM l;
};
std::vector<Besked> Modtaget;

bool Naegter = false;      // the host refuses to activate
bool LukVedAktiv = false;  // the host closes a window told it became active
int BlevAktiv = 0;         // the host was told a window became active

// The bytes the heap holds, by the allocator in use.
size_t HeapBytes() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

// The program's grid font, 8 pixels a character, as the window draws its
// lines and heads in it.
HFONT GitterSkrift() {
  static HFONT font = [] {
    AddFontResourceA(TAVO_BINARY_DIR "/fonts/Tvo11x8Txt.ttf");
    return CreateFontA(11, 8, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                       DRAFT_QUALITY, FIXED_PITCH, "Tvo11x8Txt");
  }();
  return font;
}

LRESULT CALLBACK VaertProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == ENS_MAA_AKTIVERES) return Naegter ? 0 : 1;
  if (m == ENS_BLEV_AKTIV) ++BlevAktiv;
  if (m == ENS_BLEV_AKTIV && LukVedAktiv) DestroyWindow(static_cast<HWND>(l));
  return DefWindowProcA(h, m, w, l);
}
LRESULT CALLBACK LytterProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m >= 1024 && m < 10000) {
    Modtaget.push_back({h, m, w, l});
    return 0;
  }
  return DefWindowProcA(h, m, w, l);
}

class MedTimeVindue : public MedTimeSkole {
 protected:
  void SetUp() override {
    MedTimeSkole::SetUp();
    tavo::test::ResetUser();
    farver_intern::InitPaletteDybde(32);
    fs::copy_file(fs::path(TAVO_SOURCE_DIR) / "resources" / "orvane" / "TavoSwt.ini", rod / "ini" / "TavoSwt.ini");
    LaesSwitchIni();
    SaetVisningstider(800, 10, 5);
    gammelSkrift = TxtFont;
    TxtFont = GitterSkrift();
    RegistrerMedTimeKlasse(hInst);
    RammeKlasser();
    WNDCLASSA wc{};
    wc.lpfnWndProc = VaertProc;
    wc.lpszClassName = "MedTimeVaert";
    RegisterClassA(&wc);
    wc.lpfnWndProc = LytterProc;
    wc.lpszClassName = "MedTimeLytter";
    RegisterClassA(&wc);
    vaert = CreateWindowExA(0, "MedTimeVaert", "", WS_OVERLAPPED, 0, 0, 1600, 900, 0, 0, hInst, nullptr);
    lytter = CreateWindowExA(0, "MedTimeLytter", "", WS_CHILD, 0, 0, 10, 10, vaert, 0, hInst, nullptr);
    hoved = CreateWindowExA(0, "MedTimeLytter", "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, hInst, nullptr);
    datoRude = CreateWindowExA(0, "MedTimeLytter", "", WS_CHILD, 0, 0, 10, 10, vaert, 0, hInst, nullptr);
    StatusFelter.Dato = datoRude;
    VinduesListeTilfoej(lytter);
    hwndHoved = hoved;
    anfo2 = Anfo(22);
    TabRec<AnfoRec>(tvanfo, anfo2)->Gruppe = 1;
    Postering(NavngivetAkti("A1"), 20241015, 100, 'A');
    Postering(NavngivetAkti("A2"), 20241022, 100, 'A');
    hwnd = CreateMedTimeWnd(vaert, 0, 0, 1600, 900, false, 0);
    ASSERT_NE(hwnd, 0u);
    w = MedTimeVinduesWS(hwnd);
    ASSERT_NE(w, nullptr);
    Modtaget.clear();
  }
  void TearDown() override {
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
    hwndHoved = 0;
    StatusFelter.Dato = 0;
    VinduesListeFjern(lytter);
    DestroyWindow(hoved);
    DestroyWindow(vaert);
    FrigivSwitchTab();
    tavo::test::ResetUser();
    TxtFont = gammelSkrift;
    MedTimeSkole::TearDown();
  }
  void Tast(UINT vk) { SendMessageA(hwnd, WM_KEYDOWN, vk, 0); }
  // The words drawn in the cell pane since the drawn texts were cleared,
  // leading blanks off; each must end inside the pane.
  std::set<std::string> TegnetHeltICellerne() const {
    const Ens &e = w->Hoved;
    HDC dc = e.dc[ENSDC_CELLER].hdc;
    RECT rude{};
    GetClientRect(e.hwndCeller, &rude);
    std::set<std::string> tegnet;
    for (const tavo::test::DrawnText &t : tavo::test::DrawnTexts()) {
      if (t.hdc != dc) continue;
      tegnet.insert(t.text.substr(std::min(t.text.size(), t.text.find_first_not_of(' '))));
      SIZE sz{};
      GetTextExtentPoint32A(dc, t.text.c_str(), static_cast<int>(t.text.size()), &sz);
      EXPECT_LE(t.x + sz.cx, rude.right) << "\"" << t.text << "\" runs out of the pane";
    }
    return tegnet;
  }
  // The status bar's date pane was told to show the date (in lParam).
  bool Vist(Dato d) const {
    for (const Besked &b : Modtaget)
      if (b.hwnd == datoRude && b.msg == STATUS_DATO_SAET && b.w == 0 && b.l == static_cast<LPARAM>(d)) return true;
    return false;
  }
  bool Fik(HWND h, UINT m, WPARAM v) const {
    for (const Besked &b : Modtaget)
      if (b.hwnd == h && b.msg == m && b.w == v) return true;
    return false;
  }
  Maaned AktuelMaaned() const { return IndeksTilMaaned(w->MndTab[w->AktuelMnd]); }
  // The window made again with its toolbar, whose pane holds the head row.
  void MedToolbar() {
    ASSERT_TRUE(RegistrerToolbarKlasser(hInst));
    DestroyWindow(hwnd);
    hwnd = CreateMedTimeWnd(vaert, 0, 0, 1600, 900, false, 0);
    ASSERT_NE(hwnd, 0u);
    w = MedTimeVinduesWS(hwnd);
    ASSERT_NE(w->Hoved.hwndToolbar, 0u);
  }
  // The switch file with the lines of an art and letter's layout nr given
  // anew (each "field,.." after "art,M,nr,").
  void Layout(const char *art, uint32_t nr, const std::vector<std::string> &felter) {
    const fs::path fil = rod / "ini" / "TavoSwt.ini";
    std::ifstream ind(fil, std::ios::binary);
    std::string linie, ud;
    const std::string start = std::string(art) + ",M," + std::to_string(nr) + ",";
    bool skrevet = false;
    while (std::getline(ind, linie)) {
      if (linie.rfind(start, 0) == 0) {
        if (!skrevet)
          for (const std::string &f : felter) ud += start + f + "\r\n";
        skrevet = true;
        continue;
      }
      ud += linie + "\n";
    }
    ind.close();
    std::ofstream(fil, std::ios::binary) << ud;
    LaesSwitchIni();
  }

  HWND vaert = 0, lytter = 0, hoved = 0, datoRude = 0, hwnd = 0;
  HFONT gammelSkrift = 0;
  MedTime *w = nullptr;
  uint32_t anfo2 = 0;
};

TEST_F(MedTimeVindue, OpensOnTheSelectedEmploymentAndTheProgramsMonth) {
  EXPECT_EQ(MedTimeAnfo(w), anfo);
  EXPECT_EQ(AktuelMaaned(), 202410u);
  EXPECT_EQ(w->MndAntal, 12u);
  EXPECT_EQ(w->LinieAntal, 5u) << "totals, and a line and a subtotal in each of two weeks";
}

TEST_F(MedTimeVindue, RightMovesToTheNextMonthAndPublishesTheDate) {
  // 31 October: November has no 31st and its 30th is a Saturday, which is
  // not shown, so the date goes back to Friday 29 November.
  SendMessageA(hwnd, VINDUE_DEAKTIVER, 0, 0);
  SaetAktuelDato(20241031);
  SendMessageA(hwnd, AKTUEL_AENDRET, 1, 0);
  SendMessageA(hwnd, VINDUE_AKTIVER, 1, 0);
  Modtaget.clear();
  Tast(VK_RIGHT);
  EXPECT_EQ(AktuelMaaned(), 202411u);
  EXPECT_EQ(w->AktuelDato, 20241129u);
  EXPECT_EQ(SkemaPeriode.AktuelDato, 20241129u);
  EXPECT_TRUE(Fik(lytter, AKTUEL_AENDRET, 0));
  EXPECT_TRUE(Vist(20241129)) << "the date pane was not told the date";
  EXPECT_EQ(w->LinieAntal, 1u) << "November holds nothing";
  Tast(VK_LEFT);
  EXPECT_EQ(AktuelMaaned(), 202410u);
  EXPECT_EQ(w->LinieAntal, 5u);
  // From Tuesday 29 October down onto week 43's line: Tuesday of that week.
  Modtaget.clear();
  Tast(VK_DOWN);
  Tast(VK_DOWN);
  Tast(VK_DOWN);
  EXPECT_EQ(w->LinieTab[w->PosY.Aktuel].Uge, UgeTilIndeks(kUge43));
  EXPECT_EQ(SkemaPeriode.AktuelDato, 20241022u);
  EXPECT_TRUE(Vist(20241022)) << "the date pane was not told the date";
}

TEST_F(MedTimeVindue, PageDownMakesTheNextEmploymentCurrentAndSelected) {
  ASSERT_EQ(+w->Hoved.ObjTabAntal, 2u);
  const uint32_t foer = MedTimeAnfo(w);
  const uint32_t naeste = w->Hoved.ObjTab[w->AktuelObj == 1 ? 2 : 1];
  if (w->AktuelObj == 2) Tast(VK_PRIOR);
  Tast(w->AktuelObj == 1 ? VK_NEXT : VK_PRIOR);
  EXPECT_NE(MedTimeAnfo(w), foer);
  EXPECT_EQ(MedTimeAnfo(w), naeste);
  EXPECT_EQ(tvanfo.AktuelRec, naeste);
  EXPECT_TRUE(Fik(lytter, AKTUEL_AENDRET, 0));
}

TEST_F(MedTimeVindue, DigitThreeSelectsLayoutTwoForAllThreeKindsAndResizes) {
  RECT foer;
  GetWindowRect(hwnd, &foer);
  Tast('3');
  EXPECT_EQ(w->Layout, 2u);
  for (uint32_t art : {kMedTimeListeArt, kMedTimeLinieArt, kMedTimeHovedArt}) EXPECT_EQ(ObjSwitchValgt(art, 'M'), 2u) << art;
  RECT efter;
  GetWindowRect(hwnd, &efter);
  EXPECT_LT(efter.right - efter.left, foer.right - foer.left);
  EXPECT_EQ(efter.right - efter.left, MedTimeBredde(w, 1600));
  EXPECT_EQ(w->LinieAntal, 3u) << "the totals and two week subtotals";
  Tast('1');
  EXPECT_EQ(w->Layout, 0u);
  EXPECT_EQ(ObjSwitchValgt(kMedTimeHovedArt, 'M'), 0u);
}

// Hours of 0,75 and 105,25 and the sums they make (the week's 1,75 and
// 106,25, the total 108,00) in every layout, at the window's own width and
// at a narrower place it is given: each figure is drawn whole with its two
// decimals, and inside the pane the lines are drawn in.
TEST_F(MedTimeVindue, EveryFigureIsDrawnWholeWithTwoDecimals) {
  Postering(NavngivetAkti("A3"), 20241016, 75, 'A');
  Postering(NavngivetAkti("A4"), 20241023, 10525, 'A');
  const std::vector<std::string> tal = {"0.75", "105.25", "1.75", "106.25", "108.00"};
  for (const int plads : {1600, 700}) {
    for (const char tast : {'1', '2', '3'}) {
      SCOPED_TRACE(std::string(1, tast) + " " + std::to_string(plads));
      tavo::test::ClearDrawnTexts();
      SetWindowPos(hwnd, 0, 0, 0, MedTimeBredde(w, plads), MedTimeHoejde(w, 900), SWP_NOMOVE | SWP_NOZORDER);
      Tast(tast);
      const std::set<std::string> tegnet = TegnetHeltICellerne();
      // Layout 2 shows the week sums and the total only.
      for (size_t i = tast == '3' ? 2 : 0; i < tal.size(); ++i)
        EXPECT_TRUE(tegnet.count(tal[i])) << tal[i] << " is not drawn whole";
    }
  }
}

// Under the norm system the working hours stand 124 pixels right of the
// lessons, wider than the other figures: the window grows so that they too
// are drawn whole inside the pane in every layout, also where the layout's
// own columns are narrower than the figures.
TEST_F(MedTimeVindue, UnderTheNormSystemTheWorkingHoursFitInEveryLayout) {
  GlobalIndstillinger.normsystem = 1;
  GlobalIndstillinger.planminutnorm = 0;  // the plan's minute norm is a setting of its own
  Arbejdstid(20241016, 6315);  // 105,25 hours
  const struct {
    char tast;
    int lektion;  // the x of the lessons' head
  } layouts[] = {{'1', 339}, {'2', 468}, {'3', 57}};
  for (const auto &l : layouts) {
    SCOPED_TRACE(l.tast);
    tavo::test::ClearDrawnTexts();
    Tast(l.tast);
    SendMessageA(hwnd, DATA_AENDRET, 0, 0);
    const Ens &e = w->Hoved;
    HDC dc = e.dc[ENSDC_CELLER].hdc;
    RECT rude{};
    GetClientRect(e.hwndCeller, &rude);
    bool arb = false;
    for (const tavo::test::DrawnText &t : tavo::test::DrawnTexts()) {
      if (t.hdc != dc || t.text != "   105.25") continue;
      arb = true;
      EXPECT_EQ(t.x, l.lektion + 124);
      SIZE sz{};
      GetTextExtentPoint32A(dc, t.text.c_str(), static_cast<int>(t.text.size()), &sz);
      EXPECT_LE(t.x + sz.cx, rude.right) << "the working hours run out of the pane";
    }
    EXPECT_TRUE(arb);
  }
  GlobalIndstillinger.normsystem = 0;
  GlobalIndstillinger.planminutnorm = 1;
}

// A line layout narrower than the figures still shows them whole: the
// window is as wide as the lessons and the hours need.
TEST_F(MedTimeVindue, ANarrowLineLayoutStillShowsItsFiguresWhole) {
  Layout("58", 2, {"1,0,2,0,0,10,0,0,T,0"});
  ASSERT_LT(ObjSwitchBredde(kMedTimeLinieArt, 'M', 2), 119u + 7 * 8);
  tavo::test::ClearDrawnTexts();
  Tast('3');
  const std::set<std::string> tegnet = TegnetHeltICellerne();
  for (const char *tal : {"2.00", "1.00"}) EXPECT_TRUE(tegnet.count(tal)) << tal;
}

// The head row shows the current employment and the current month; in a
// window too low for the whole list (as in a screen layout's bottom row) the
// list still shows the current employment, marked, when it lies far down.
TEST_F(MedTimeVindue, TheHeadRowAndTheListShowTheCurrentEmployment) {
  // The window with its toolbar, whose pane holds the head row.
  ASSERT_TRUE(RegistrerToolbarKlasser(hInst));
  DestroyWindow(hwnd);
  hwnd = CreateMedTimeWnd(vaert, 0, 0, 1600, 900, false, 0);
  ASSERT_NE(hwnd, 0u);
  w = MedTimeVinduesWS(hwnd);
  ASSERT_NE(w->Hoved.hwndToolbar, 0u);
  MedaRec m{};
  m.id = 99;
  m.Status = 10;
  std::memcpy(m.Initialer, "ZZZZ", 4);
  const uint32_t sidsteMeda = Ny(tdmeda, tvmeda, m);
  uint32_t sidste = 0;
  for (uint32_t i = 0; i < 30; ++i) {
    sidste = Anfo(100 + i);
    TabRec<AnfoRec>(tvanfo, sidste)->Gruppe = 1;
  }
  TabRec<AnfoRec>(tvanfo, sidste)->meda_id = sidsteMeda;
  tvanfo.AktuelRec = sidste;
  SendMessageA(hwnd, DATA_AENDRET, 0, 0);
  ASSERT_EQ(MedTimeAnfo(w), sidste);
  SetWindowPos(hwnd, 0, 0, 0, MedTimeBredde(w, 1600), 160, SWP_NOMOVE | SWP_NOZORDER);
  tavo::test::ClearDrawnTexts();
  InvalidateRect(hwnd, nullptr, TRUE);
  UpdateWindow(hwnd);
  SendMessageA(hwnd, DATA_AENDRET, 0, 0);
  const Ens &e = w->Hoved;
  bool iHoved = false, maaned = false, iListe = false;
  for (const tavo::test::DrawnText &t : tavo::test::DrawnTexts()) {
    if (t.hdc == e.dc[ENSDC_TOOLBAR].hdc) {
      iHoved |= t.text.find("ZZZZ") != std::string::npos;
      maaned |= t.text == "Oktober 2024";
    }
    if (t.hdc == e.dc[ENSDC_RAEKKEHOVED].hdc && t.text.find("ZZZZ") != std::string::npos)
      iListe = t.y >= 0 && t.y + 12 <= e.RudeH[ENS_RAEKKEHOVED];
  }
  EXPECT_TRUE(iHoved) << "the head row does not show the current employment";
  EXPECT_TRUE(maaned) << "the head row does not show the current month";
  EXPECT_TRUE(iListe) << "the current employment is not shown in the list";
}

TEST_F(MedTimeVindue, TheHoldFlagAndTheActiveWindowRuleKeepTheDate) {
  SaetAktuelDato(20241120);
  SendMessageA(hwnd, AKTUEL_AENDRET, 0, 0);
  EXPECT_EQ(w->AktuelDato, 20241015u) << "the active window takes only an insisting message";
  SendMessageA(hwnd, NYB_KLIK, 0, 0);
  ASSERT_EQ(w->Hold, 1);
  SendMessageA(hwnd, AKTUEL_AENDRET, 1, 0);
  SendMessageA(hwnd, VINDUE_DEAKTIVER, 0, 0);
  SendMessageA(hwnd, AKTUEL_AENDRET, 0, 0);
  EXPECT_EQ(w->AktuelDato, 20241015u) << "held";
  EXPECT_EQ(AktuelMaaned(), 202410u);
  Tast('H');  // the window's command toggles it too, activating the window first
  ASSERT_EQ(w->Hold, 0);
  EXPECT_EQ(w->Hoved.Aktiv, 1);
  SendMessageA(hwnd, VINDUE_DEAKTIVER, 0, 0);
  SendMessageA(hwnd, AKTUEL_AENDRET, 0, 0);
  EXPECT_EQ(w->AktuelDato, 20241120u);
  EXPECT_EQ(AktuelMaaned(), 202411u);
}

TEST_F(MedTimeVindue, GroupChoiceNarrowsTheListAndTheSharedSelection) {
  TabRec<AnfoRec>(tvanfo, anfo2)->Gruppe = 4;
  SendMessageA(hwnd, GRUPPE_VALGT, 2, 0);
  ASSERT_EQ(+w->Hoved.ObjTabAntal, 1u);
  EXPECT_EQ(+w->Hoved.ObjTab[1], anfo2);
  EXPECT_EQ(HuskGruppe[GruppeArtIndeks('M')], 4u);
  EXPECT_EQ(MedTimeAnfo(w), 0u) << "the selected employment is not listed: the timesheet is empty";
  EXPECT_EQ(w->LinieAntal, 1u);
  SendMessageA(hwnd, GRUPPE_VALGT, 31, 0);
  EXPECT_EQ(+w->Hoved.ObjTabAntal, 2u);
  HuskGruppe[GruppeArtIndeks('M')] = 0;
}

TEST_F(MedTimeVindue, EscapeAndSCloseTheWindowAndLeaveTheWindowList) {
  for (UINT tast : {static_cast<UINT>(VK_ESCAPE), static_cast<UINT>('S')}) {
    SCOPED_TRACE(tast);
    if (!IsWindow(hwnd)) hwnd = CreateMedTimeWnd(vaert, 0, 0, 1600, 900, false, 0);
    ASSERT_NE(FindVindueType(kMedTimeVindue), (HWND)0);
    Tast(tast);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(FindVindueType(kMedTimeVindue), (HWND)0);
    for (VinduesNode *n = VinduesListe.hoved; n; n = n->naeste) EXPECT_NE(n->hwnd, hwnd);
  }
}

// Each line's texts stand under their heads in every layout: the week number
// on a week's first line only (on every subtotal in layout 2, where nothing
// but the figures follows), "Ialt" on the totals line, the activity, its
// short name in layout 1, the subject with level and name, the kind, and
// the figures, with the working hours under the norm system.
TEST_F(MedTimeVindue, EachLineIsDrawnUnderItsHeadsInEveryLayout) {
  GlobalIndstillinger.normsystem = 1;
  const uint32_t e = NavngivetAkti("E1");
  Tekst(TabRec<AktiRec>(tvakti, e)->Kort_betegnelse, "KB");
  const uint32_t fag = Fag("DA");
  TabRec<SkfaRec>(tvskfa, fag)->Niveau = 'B';
  Tekst(TabRec<SkfaRec>(tvskfa, fag)->Betegnelse, "Dansk");
  Begivenhed({.dag = 3, .akti = {e}, .skfa = fag});
  Arbejdstid(20241016, 60);
  struct Tegnet {
    const char *tekst;
    int x, y;
  };
  struct Layout {
    char tast;
    std::vector<Tegnet> med, uden;
  };
  // Lines: the totals, in week 42 the event, the working time, A1 and the
  // subtotal, in week 43 A2 and the subtotal.
  const Layout layouts[] = {
      {'1',
       {{"Ialt", 0, 0}, {"1.00", 339, 0}, {"2.75", 401, 0}, {"1.00", 463, 0}, {"42", 0, 12}, {"E1", 57, 12},
        {"DA    B Dansk", 159, 12}, {"U", 309, 12}, {"0.75", 401, 12}, {"1.00", 463, 24}, {"A1", 57, 36},
        {"A", 309, 36}, {"1.75", 401, 48}, {"43", 0, 60}, {"A2", 57, 60}, {"A", 309, 60}},
       {{"42", 0, 24}, {"42", 0, 36}, {"42", 0, 48}, {"KB", 159, 12}, {"43", 0, 72}, {"", 309, 48}, {"", 309, 24}}},
      {'2',
       {{"Ialt", 0, 0}, {"1.00", 468, 0}, {"2.75", 530, 0}, {"1.00", 592, 0}, {"42", 0, 12}, {"E1", 57, 12},
        {"KB", 159, 12}, {"DA    B Dansk", 288, 12}, {"U", 438, 12}, {"A1", 57, 36}, {"A", 438, 36}},
       {{"42", 0, 36}}},
      {'3',
       {{"Ialt", 0, 0}, {"1.00", 57, 0}, {"2.75", 119, 0}, {"1.00", 181, 0}, {"42", 0, 12}, {"1.75", 119, 12},
        {"43", 0, 24}, {"1.00", 119, 24}},
       {{"E1", 57, 12}, {"A1", 57, 12}, {"U", 309, 12}}},
  };
  for (const Layout &l : layouts) {
    SCOPED_TRACE(l.tast);
    Tast(l.tast);
    tavo::test::ClearDrawnTexts();
    SendMessageA(hwnd, DATA_AENDRET, 0, 0);
    HDC dc = w->Hoved.dc[ENSDC_CELLER].hdc;
    auto Fundet = [&](const Tegnet &t) {
      for (const tavo::test::DrawnText &d : tavo::test::DrawnTexts()) {
        const std::string ord = d.text.substr(std::min(d.text.size(), d.text.find_first_not_of(' ')));
        const int x = d.x + static_cast<int>(d.text.size() - ord.size()) * 8;
        if (d.hdc == dc && ord == t.tekst && d.y == t.y && (x == t.x || d.x == t.x)) return true;
      }
      return false;
    };
    for (const Tegnet &t : l.med) EXPECT_TRUE(Fundet(t)) << t.tekst << " at " << t.x << "," << t.y;
    for (const Tegnet &t : l.uden) EXPECT_FALSE(Fundet(t)) << t.tekst << " at " << t.x << "," << t.y;
  }
  GlobalIndstillinger.normsystem = 0;
}

// The heads: the months of the employment's span with the year, and the
// column heads of the layout, "Arb.Timer" only under the norm system.
TEST_F(MedTimeVindue, TheHeadsShowTheMonthsAndTheLayoutsColumns) {
  for (const int norm : {0, 1}) {
    SCOPED_TRACE(norm);
    GlobalIndstillinger.normsystem = norm;
    tavo::test::ClearDrawnTexts();
    SendMessageA(hwnd, DATA_AENDRET, 0, 0);
    std::map<std::string, std::pair<int, int>> tegnet;
    for (const tavo::test::DrawnText &d : tavo::test::DrawnTexts())
      if (d.hdc == w->Hoved.dc[ENSDC_KOLHOVED].hdc) tegnet[d.text] = {d.x, d.y};
    const std::map<std::string, std::pair<int, int>> forventet = {
        {"Aug24", {2, 0}},      {"Okt24", {106, 0}},
        {"UgeNr ", {0, 12}},    {"Aktivitet   ", {57, 12}}, {"Fag   N Tekst     ", {159, 12}},
        {"Typ", {309, 12}},     {"Lektion", {339, 12}}, {"  Timer", {401, 12}},
    };
    for (const auto &[t, xy] : forventet) {
      ASSERT_TRUE(tegnet.count(t)) << t;
      EXPECT_EQ(tegnet[t], xy) << t;
    }
    // A month right of the pane is not drawn.
    const char *const navne[] = {"Aug24", "Sep24", "Okt24", "Nov24", "Dec24", "Jan25",
                                 "Feb25", "Mar25", "Apr25", "Maj25", "Jun25", "Jul25"};
    const int bredde = w->Hoved.RudeB[ENS_KOLHOVED];
    ASSERT_LT(bredde, 11 * 52);
    for (int k = 0; k < 12; ++k) EXPECT_EQ(tegnet.count(navne[k]), k * 52 < bredde ? 1u : 0u) << navne[k];
    EXPECT_EQ(tegnet.count("Arb.Timer"), static_cast<size_t>(norm));
    if (norm) {
      EXPECT_EQ(tegnet["Arb.Timer"], std::make_pair(463, 12));
    }
  }
  GlobalIndstillinger.normsystem = 0;
}

// An employment that starts in October and ends in March shows only those
// months; one that starts or ends outside the period shows the period's.
TEST_F(MedTimeVindue, TheMonthsFollowTheEmploymentsSpan) {
  const struct {
    Dato fra, til;
    Maaned foerste, sidste;
  } tilfaelde[] = {
      {20241015, 20250315, 202410, 202503}, {20240601, 20250731, 202408, 202507}, {20241001, 20251231, 202410, 202507},
  };
  for (const auto &t : tilfaelde) {
    SCOPED_TRACE(t.fra);
    TabRec<AnfoRec>(tvanfo, anfo)->Fradato = t.fra;
    TabRec<AnfoRec>(tvanfo, anfo)->Tildato = t.til;
    SendMessageA(hwnd, DATA_AENDRET, 0, 0);
    ASSERT_GT(w->MndAntal, 0u);
    EXPECT_EQ(IndeksTilMaaned(w->MndTab[1]), t.foerste);
    EXPECT_EQ(IndeksTilMaaned(w->MndTab[w->MndAntal]), t.sidste);
    EXPECT_EQ(AktuelMaaned(), 202410u);
    EXPECT_EQ(w->PosX.Antal, w->MndAntal);
    EXPECT_EQ(w->PosX.Aktuel, w->AktuelMnd);
  }
}

// The moves stop at the ends: left in the first month, right in the last,
// page up on the first employment, up on the totals and down on the last
// line leave everything as it is.
TEST_F(MedTimeVindue, MovesStopAtTheFirstAndLastMonthEmploymentAndLine) {
  SendMessageA(hwnd, VINDUE_AKTIVER, 1, 0);
  for (int i = 0; i < 12; ++i) Tast(VK_LEFT);
  EXPECT_EQ(AktuelMaaned(), 202408u);
  EXPECT_EQ(w->AktuelMnd, 1u);
  EXPECT_EQ(w->AktuelDato, 20240813u) << "the day kept from September's Friday the 13th";
  for (int i = 0; i < 12; ++i) Tast(VK_RIGHT);
  EXPECT_EQ(AktuelMaaned(), 202507u);
  EXPECT_EQ(w->AktuelMnd, 12u);
  EXPECT_EQ(w->AktuelDato / 100, 202507u);
  const Dato sidste = w->AktuelDato;
  Modtaget.clear();
  Tast(VK_RIGHT);
  EXPECT_EQ(w->AktuelMnd, 12u);
  EXPECT_EQ(w->AktuelDato, sidste);
  EXPECT_FALSE(Fik(lytter, AKTUEL_AENDRET, 0)) << "right in the last month publishes nothing";
  for (int i = 0; i < 9; ++i) Tast(VK_LEFT);
  ASSERT_EQ(AktuelMaaned(), 202410u);

  for (int i = 0; i < 3; ++i) Tast(VK_PRIOR);
  EXPECT_EQ(w->AktuelObj, 1u);
  for (int i = 0; i < 3; ++i) Tast(VK_NEXT);
  EXPECT_EQ(w->AktuelObj, 2u);
  EXPECT_EQ(tvanfo.AktuelRec, w->Hoved.ObjTab[2]);
  Tast(VK_PRIOR);
  EXPECT_EQ(w->AktuelObj, 1u);
  ASSERT_EQ(MedTimeAnfo(w), anfo);
  Modtaget.clear();
  Tast(VK_PRIOR);
  EXPECT_EQ(w->AktuelObj, 1u);
  EXPECT_FALSE(Fik(lytter, AKTUEL_AENDRET, 0)) << "page up on the first employment publishes nothing";

  Tast(VK_UP);
  EXPECT_EQ(w->PosY.Aktuel, 1u);
  for (int i = 0; i < 9; ++i) Tast(VK_DOWN);
  EXPECT_EQ(w->PosY.Aktuel, w->LinieAntal);
  Tast(VK_UP);
  EXPECT_EQ(w->PosY.Aktuel, w->LinieAntal - 1);
}

// What the frame asks of the window: its size, its kind, which keys it
// takes; a key handed on is acted on, and the layout buttons choose the
// layout.
TEST_F(MedTimeVindue, AnswersTheFramesQuestions) {
  EXPECT_EQ(SendMessageA(hwnd, ENS_BREDDE, 700, 0), MedTimeBredde(w, 700));
  EXPECT_EQ(SendMessageA(hwnd, ENS_HOEJDE, 300, 0), MedTimeHoejde(w, 300));
  EXPECT_EQ(SendMessageA(hwnd, VINDUE_ART, 0, 0), static_cast<LRESULT>(kMedTimeVindue));
  EXPECT_EQ(SendMessageA(hwnd, ENS_TILSTAND, 0, 0), w->Hoved.Tilstand);
  const struct {
    UINT tast;
    bool tages;
  } taster[] = {{VK_LEFT, true},  {VK_RIGHT, true}, {VK_UP, true},   {VK_DOWN, true}, {VK_PRIOR, true},
                {VK_NEXT, true},  {'H', true},      {'R', true},     {'S', true},     {'A', true},
                {VK_APPS, true},  {VK_ESCAPE, true}, {'1', true},    {'9', true},     {'0', false},
                {':', false},     {'B', false},     {VK_F2, false},  {VK_HOME, false}};
  for (const auto &t : taster) {
    TastInfo ti{};
    ti.message = WM_KEYDOWN;
    ti.wParam = t.tast;
    EXPECT_EQ(SendMessageA(hwnd, TAST_SPOERG, 0, reinterpret_cast<LPARAM>(&ti)), t.tages ? 1 : 0) << t.tast;
  }
  TastInfo sys{};
  sys.message = WM_SYSKEYDOWN;
  sys.wParam = VK_LEFT;
  EXPECT_EQ(SendMessageA(hwnd, TAST_SPOERG, 0, reinterpret_cast<LPARAM>(&sys)), 0);
  EXPECT_EQ(SendMessageA(hwnd, TAST_SPOERG, 0, 0), 0);

  TastInfo tre{};
  tre.message = WM_KEYDOWN;
  tre.wParam = '3';
  SendMessageA(hwnd, TAST_MODTAG, 0, reinterpret_cast<LPARAM>(&tre));
  EXPECT_EQ(w->Layout, 2u);
  const uint32_t mnd = w->AktuelMnd;
  SendMessageA(hwnd, TAST_MODTAG, 0, reinterpret_cast<LPARAM>(&sys));
  EXPECT_EQ(w->AktuelMnd, mnd) << "a system key handed on is not taken";
  SendMessageA(hwnd, NYB_KLIK, ENS_SKIFT_ID + 1, 0);
  EXPECT_EQ(w->Layout, 1u);
  EXPECT_EQ(ObjSwitchValgt(kMedTimeLinieArt, 'M'), 1u);
  SendMessageA(hwnd, NYB_KLIK, ENS_SKIFT_ID + 3, 0);
  EXPECT_EQ(w->Layout, 1u);
  SendMessageA(hwnd, NYB_KLIK, ENS_SKIFT_ID, 0);
  EXPECT_EQ(w->Layout, 0u);
  SendMessageA(hwnd, NYB_KLIK, NYB_LUK, 0);
  EXPECT_FALSE(IsWindow(hwnd));
}

// Minimised, the window keeps its bar's size when the layout changes, and
// tells the frame its state and slot; restored it has its size again.
TEST_F(MedTimeVindue, MinimisedItKeepsItsBarWhenTheLayoutChanges) {
  RECT foer;
  GetWindowRect(hwnd, &foer);
  SendMessageA(hwnd, NYB_KLIK, NYB_MINIMER, 0);
  ASSERT_EQ(SendMessageA(hwnd, ENS_TILSTAND, 0, 0), 2);
  EXPECT_EQ(SendMessageA(hwnd, ENS_MINSLOT, 0, 0), static_cast<LRESULT>(w->Hoved.MinSlot));
  RECT bar;
  GetWindowRect(hwnd, &bar);
  Tast('3');
  EXPECT_EQ(w->Layout, 2u);
  RECT efter;
  GetWindowRect(hwnd, &efter);
  EXPECT_EQ(efter.right - efter.left, bar.right - bar.left);
  EXPECT_EQ(efter.bottom - efter.top, bar.bottom - bar.top);
  SendMessageA(hwnd, NYB_KLIK, NYB_MINIMER, 0);
  EXPECT_EQ(SendMessageA(hwnd, ENS_TILSTAND, 0, 0), 0);
  SendMessageA(hwnd, NYB_KLIK, NYB_MAKSIMER, 0);
  EXPECT_EQ(SendMessageA(hwnd, ENS_TILSTAND, 0, 0), 0);
  GetWindowRect(hwnd, &efter);
  EXPECT_EQ(efter.right - efter.left, MedTimeBredde(w, 1600));
}

// The small timesheet of a screen layout's cell: not in the window list,
// every group whatever the remembered choice, a width of its own and a
// height of at most 399 pixels.
TEST_F(MedTimeVindue, TheSmallTimesheetIsACellsAndShowsEveryGroup) {
  HuskGruppe[GruppeArtIndeks('M')] = 4;
  TabRec<AnfoRec>(tvanfo, anfo2)->Gruppe = 4;
  HWND fri = CreateMedTimeWnd(vaert, 0, 0, 1600, 900, false, 0);
  HWND lille = CreateMedTimeWnd(vaert, 0, 0, 1600, 900, true, 0);
  HuskGruppe[GruppeArtIndeks('M')] = 0;
  ASSERT_NE(lille, 0u);
  MedTime *m = MedTimeVinduesWS(lille);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(MedTimeVinduesWS(fri)->GruppeMaske, 4u);
  EXPECT_EQ(+MedTimeVinduesWS(fri)->Hoved.ObjTabAntal, 1u);
  EXPECT_EQ(+m->Hoved.ObjTabAntal, 2u);
  EXPECT_EQ(SendMessageA(lille, VINDUE_ART, 0, 0), static_cast<LRESULT>(kMedTimeBund));
  EXPECT_EQ(m->Hoved.EgenRamme, 0);
  EXPECT_EQ(w->Hoved.EgenRamme, 1);
  EXPECT_EQ(m->Hoved.ScrollFlag, 0u);
  EXPECT_NE(w->Hoved.ScrollFlag, 0u);
  bool iListe = false;
  for (VinduesNode *n = VinduesListe.hoved; n; n = n->naeste) iListe |= n->hwnd == lille;
  EXPECT_FALSE(iListe);
  EXPECT_EQ(MedTimeHoejde(m, 2000), 399);
  EXPECT_GT(MedTimeHoejde(w, 2000), 399);
  EXPECT_EQ(MedTimeHoejde(m, 50), 120);
  EXPECT_EQ(MedTimeHoejde(w, 300), 300);
  EXPECT_LT(MedTimeBredde(m, 2000), MedTimeBredde(w, 2000));
  EXPECT_EQ(MedTimeLilleBredde(), MedTimeBredde(m, 2000));
  // Seven lines in layout 2 in place of 30.
  const int tredive = MedTimeHoejde(w, 2000);
  w->Layout = 2;
  EXPECT_EQ(tredive - MedTimeHoejde(w, 2000), 23 * 12);
  w->Layout = 0;
  DestroyWindow(lille);
  DestroyWindow(fri);
}

// Closing tells the main window, unless every window is being closed; the
// focus given to the window goes on to the main window.
TEST_F(MedTimeVindue, ClosingTellsTheMainWindowAndTheFocusGoesToIt) {
  SendMessageA(hwnd, WM_SETFOCUS, 0, 0);
  EXPECT_EQ(GetFocus(), hoved);
  DestroyWindow(hwnd);
  EXPECT_TRUE(Fik(hoved, HOVED_VINDUE_LUKKET, 0));
  Modtaget.clear();
  hwnd = CreateMedTimeWnd(vaert, 0, 0, 1600, 900, false, 0);
  LukkerAlleVinduer = 1;
  DestroyWindow(hwnd);
  LukkerAlleVinduer = 0;
  EXPECT_FALSE(Fik(hoved, HOVED_VINDUE_LUKKET, 0));
}

// The current month and line are framed in the highlight colour while the
// window is active, in grey while it is not; a rule runs under the totals
// and under each week's subtotal, not under a line within a week.
TEST_F(MedTimeVindue, TheCurrentMonthAndLineAreFramedAndWeeksRuled) {
  const COLORREF fremhaev = GetSysColor(COLOR_HIGHLIGHT), graa = GetSysColor(COLOR_GRAYTEXT),
                 streg = GetSysColor(COLOR_3DDKSHADOW);
  ASSERT_NE(fremhaev, graa);
  const Ens &e = w->Hoved;
  HWND mnd = e.hwndKolHoved, linier = e.hwndCeller;
  auto Pixel = [](HWND h, int x, int y) { return tavo::test::WindowPixel(h, x, y); };
  ShowWindow(vaert, SW_SHOW);
  ShowWindow(hwnd, SW_SHOW);
  SendMessageA(hwnd, VINDUE_AKTIVER, 1, 0);
  SendMessageA(hwnd, DATA_AENDRET, 0, 0);
  // October is the third month: its frame's left edge at 104.
  EXPECT_EQ(Pixel(mnd, 104, 6), fremhaev);
  EXPECT_NE(Pixel(mnd, 52, 6), fremhaev);
  EXPECT_EQ(Pixel(mnd, 154, 6), fremhaev);
  EXPECT_NE(Pixel(mnd, 156, 6), fremhaev);
  EXPECT_EQ(Pixel(mnd, 120, 0), fremhaev);
  EXPECT_EQ(Pixel(mnd, 120, 10), fremhaev);
  EXPECT_NE(Pixel(mnd, 120, 12), fremhaev);
  EXPECT_EQ(Pixel(linier, 200, 0), fremhaev);
  EXPECT_EQ(Pixel(linier, 200, 10), fremhaev);
  EXPECT_NE(Pixel(linier, 200, 12), fremhaev);
  EXPECT_NE(Pixel(linier, 200, 13), fremhaev);
  // Lines: the totals, A1 and week 42's subtotal, A2 and week 43's.
  EXPECT_EQ(Pixel(linier, 200, 11), streg);
  EXPECT_NE(Pixel(linier, 200, 23), streg);
  EXPECT_EQ(Pixel(linier, 200, 35), streg);
  EXPECT_NE(Pixel(linier, 200, 47), streg);
  EXPECT_EQ(Pixel(linier, 200, 59), streg);
  Tast(VK_DOWN);
  EXPECT_EQ(Pixel(linier, 200, 12), fremhaev);
  EXPECT_NE(Pixel(linier, 200, 0), fremhaev);
  Tast(VK_RIGHT);
  EXPECT_EQ(Pixel(mnd, 156, 6), fremhaev);
  EXPECT_NE(Pixel(mnd, 104, 6), fremhaev);
  SendMessageA(hwnd, VINDUE_DEAKTIVER, 0, 0);
  EXPECT_EQ(Pixel(mnd, 156, 6), graa);
  EXPECT_EQ(Pixel(linier, 200, 0), graa);
  // The list marks the current employment in a colour of its own, another
  // while the window is not active.
  ASSERT_EQ(w->AktuelObj, 1u);
  HWND liste = e.hwndRaekkeHoved;
  const COLORREF andre = Pixel(liste, 2, 17), passiv = Pixel(liste, 2, 5);
  EXPECT_NE(passiv, andre);
  EXPECT_EQ(Pixel(liste, 2, 10), passiv);
  EXPECT_NE(Pixel(liste, 2, 11), passiv) << "a row is 11 pixels high";
  SendMessageA(hwnd, VINDUE_AKTIVER, 1, 0);
  const COLORREF aktiv = Pixel(liste, 2, 5);
  EXPECT_NE(aktiv, andre);
  EXPECT_NE(aktiv, passiv);
  EXPECT_EQ(Pixel(liste, 2, 17), andre);
  Tast(VK_NEXT);
  EXPECT_EQ(Pixel(liste, 2, 17), aktiv);
  EXPECT_EQ(Pixel(liste, 2, 5), andre);
}

// A held window moves its month without telling the program; a key to an
// inactive window whose host will not activate it does nothing; a group
// beyond the last is no choice.
TEST_F(MedTimeVindue, HeldItKeepsItsMovesToItselfAndRefusedItTakesNoKeys) {
  SendMessageA(hwnd, NYB_KLIK, 0, 0);
  ASSERT_EQ(w->Hold, 1);
  Tast(VK_RIGHT);
  EXPECT_EQ(AktuelMaaned(), 202411u);
  EXPECT_EQ(SkemaPeriode.AktuelDato, 20241015u);
  EXPECT_FALSE(Fik(lytter, AKTUEL_AENDRET, 0));
  EXPECT_FALSE(Vist(w->AktuelDato));
  SendMessageA(hwnd, NYB_KLIK, 0, 0);
  ASSERT_EQ(w->Hold, 0);

  SendMessageA(hwnd, VINDUE_DEAKTIVER, 0, 0);
  Naegter = true;
  Tast(VK_LEFT);
  Tast('3');
  Naegter = false;
  EXPECT_EQ(AktuelMaaned(), 202411u);
  EXPECT_EQ(w->Layout, 0u);
  EXPECT_EQ(w->Hoved.Aktiv, 0);
  Tast(VK_LEFT);
  EXPECT_EQ(AktuelMaaned(), 202410u);
  EXPECT_EQ(w->Hoved.Aktiv, 1);

  const uint32_t maske = w->GruppeMaske;
  SendMessageA(hwnd, GRUPPE_VALGT, 32, 0);
  EXPECT_EQ(w->GruppeMaske, maske);
  SendMessageA(hwnd, GRUPPE_VALGT, 0, 0);
  EXPECT_EQ(w->GruppeMaske, 1u);
  EXPECT_EQ(HuskGruppe[GruppeArtIndeks('M')], 1u);
  HuskGruppe[GruppeArtIndeks('M')] = 0;
}

// Up and down take the program's date to the line's week on the same
// weekday, only while that stays in the month shown and only when it is
// another day; the totals line has no week and moves nothing.
TEST_F(MedTimeVindue, ALinesWeekMovesTheDateWithinTheMonthOnly) {
  Postering(NavngivetAkti("A0"), 20241001, 100, 'A');  // week 40
  SaetAktuelDato(20241028);                            // Monday of week 44
  SendMessageA(hwnd, AKTUEL_AENDRET, 1, 0);
  ASSERT_EQ(w->LinieTab[2].Uge, UgeTilIndeks(202440));
  Modtaget.clear();
  Tast(VK_DOWN);  // week 40: Monday is 30 September
  EXPECT_EQ(w->PosY.Aktuel, 2u);
  EXPECT_EQ(w->AktuelDato, 20241028u);
  EXPECT_FALSE(Fik(lytter, AKTUEL_AENDRET, 0));
  Tast(VK_DOWN);
  Tast(VK_DOWN);  // week 42
  EXPECT_EQ(w->AktuelDato, 20241014u);
  EXPECT_EQ(SkemaPeriode.AktuelDato, 20241014u);
  Modtaget.clear();
  Tast(VK_DOWN);  // week 42's subtotal: the same day
  EXPECT_FALSE(Fik(lytter, AKTUEL_AENDRET, 0));
  for (int i = 0; i < 4; ++i) Tast(VK_UP);
  EXPECT_EQ(w->PosY.Aktuel, 1u);
  EXPECT_EQ(w->AktuelDato, 20241014u);
  // In layout 2 each line is a week's, the last one too.
  Tast('3');
  for (int i = 0; i < 3; ++i) Tast(VK_DOWN);
  ASSERT_EQ(w->PosY.Aktuel, w->LinieAntal);
  EXPECT_EQ(w->LinieTab[w->PosY.Aktuel].Uge, UgeTilIndeks(kUge43));
  EXPECT_EQ(w->AktuelDato, 20241021u);
  EXPECT_EQ(SkemaPeriode.AktuelDato, 20241021u);
}

// A line's week published makes the window's employment the program's
// selection again, when another was selected meanwhile without the active
// window following.
TEST_F(MedTimeVindue, ALinesWeekPublishesTheWindowsEmploymentToo) {
  SendMessageA(hwnd, VINDUE_AKTIVER, 1, 0);
  tvanfo.AktuelRec = anfo2;
  SendMessageA(hwnd, AKTUEL_AENDRET, 0, 0);
  ASSERT_EQ(MedTimeAnfo(w), anfo);
  for (int i = 0; i < 3; ++i) Tast(VK_DOWN);  // week 43
  ASSERT_EQ(w->AktuelDato, 20241022u);
  EXPECT_EQ(tvanfo.AktuelRec, anfo);
}

// Page down publishes a shown day of the month: from a Saturday the Friday
// before, in the period's last month too.
TEST_F(MedTimeVindue, PageDownPublishesAShownDayOfTheMonth) {
  const struct {
    Dato loerdag, fredag;
  } tilfaelde[] = {{20241012, 20241011}, {20250712, 20250711}};
  for (const auto &t : tilfaelde) {
    SCOPED_TRACE(t.loerdag);
    SendMessageA(hwnd, VINDUE_DEAKTIVER, 0, 0);
    tvanfo.AktuelRec = anfo;
    SaetAktuelDato(t.loerdag);
    SendMessageA(hwnd, AKTUEL_AENDRET, 1, 0);
    ASSERT_EQ(w->AktuelDato, t.loerdag);
    ASSERT_EQ(w->AktuelObj, 1u);
    ASSERT_EQ(w->Hoved.ObjTabAntal, 2u);
    Tast(VK_NEXT);
    ASSERT_EQ(w->AktuelObj, 2u);
    EXPECT_EQ(w->AktuelDato, t.fredag);
    EXPECT_EQ(SkemaPeriode.AktuelDato, t.fredag);
  }
}

// A host that closes the window when told it became active: the activation
// is answered as handled, the key that asked for it does nothing more, and a
// window closed so while it is being made is no window.
TEST_F(MedTimeVindue, AWindowClosedByItsActivationTakesNoMore) {
  SendMessageA(hwnd, VINDUE_DEAKTIVER, 0, 0);
  LukVedAktiv = true;
  EXPECT_EQ(SendMessageA(hwnd, VINDUE_AKTIVER, 1, 0), 0);
  LukVedAktiv = false;
  EXPECT_FALSE(IsWindow(hwnd));

  hwnd = CreateMedTimeWnd(vaert, 0, 0, 1600, 900, false, 0);
  ASSERT_NE(hwnd, 0u);
  SendMessageA(hwnd, VINDUE_DEAKTIVER, 0, 0);
  Modtaget.clear();
  LukVedAktiv = true;
  Tast(VK_RIGHT);
  LukVedAktiv = false;
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(SkemaPeriode.AktuelDato, 20241015u);
  EXPECT_FALSE(Fik(lytter, AKTUEL_AENDRET, 0));

  LukVedAktiv = true;
  hwnd = CreateMedTimeWnd(vaert, 0, 0, 1600, 900, false, 0);
  LukVedAktiv = false;
  EXPECT_EQ(hwnd, (HWND)0);
  EXPECT_EQ(FindVindueType(kMedTimeVindue), (HWND)0);
}

// A name too long for its column is cut before the next head; a
// schedule-reported role's line shows the role and its name in the subject's
// column.
TEST_F(MedTimeVindue, ALongNameIsCutBeforeTheNextHeadAndARoleLineShowsTheRole) {
  Postering(NavngivetAkti("ABCDEFGHIJKLMNO"), 20241016, 100, 'A');
  Sls_koderRec k{};
  k.id = 1;
  Tekst(k.Sls_aarsagskode, "210");
  k.Skemarolle_id = Rolle("SR", 'J', "Skemaindb");
  Ny(tdsls_koder, tvsls_koder, k);
  Begivenhed({.dag = 4, .rol = k.Skemarolle_id});
  tavo::test::ClearDrawnTexts();
  SendMessageA(hwnd, DATA_AENDRET, 0, 0);
  HDC dc = w->Hoved.dc[ENSDC_CELLER].hdc;
  bool navn = false, rolle = false;
  for (const tavo::test::DrawnText &d : tavo::test::DrawnTexts()) {
    if (d.hdc != dc) continue;
    if (d.x == 57 && d.text.rfind("ABCDEFGH", 0) == 0) {
      navn = true;
      SIZE sz{};
      GetTextExtentPoint32A(dc, d.text.c_str(), static_cast<int>(d.text.size()), &sz);
      EXPECT_LE(57 + sz.cx, 159 - 3) << d.text;
      SIZE en{};
      GetTextExtentPoint32A(dc, "ABCDEFGHIJKLMNO", static_cast<int>(d.text.size()) + 1, &en);
      EXPECT_GT(57 + en.cx, 159 - 3) << d.text << " could hold a character more";
    }
    rolle |= d.x == 159 && d.text == "SR    Skemaindb";
  }
  EXPECT_TRUE(navn);
  EXPECT_TRUE(rolle);
}

// Scrolled, the lines and the months start further on: the lines above
// and the months left of the panes are not drawn where the first shown
// ones are.
TEST_F(MedTimeVindue, ScrolledTheLinesAndMonthsStartFurtherOn) {
  Ens &e = w->Hoved;
  e.ScrollY = 24;
  e.ScrollX = 52;
  tavo::test::ClearDrawnTexts();
  SendMessageA(hwnd, ENS_CELLER_TEGN, 0, 0);
  SendMessageA(hwnd, ENS_KOLHOVED_TEGN, 0, 0);
  bool ialt = false, a2 = false, sep = false;
  for (const tavo::test::DrawnText &d : tavo::test::DrawnTexts()) {
    if (d.hdc == e.dc[ENSDC_CELLER].hdc) {
      ialt |= d.text == "Ialt";
      a2 |= d.text == "A2" && d.y == 12;
    }
    if (d.hdc == e.dc[ENSDC_KOLHOVED].hdc) sep |= d.text == "Sep24" && d.x == 2;
  }
  EXPECT_FALSE(ialt);
  EXPECT_TRUE(a2);
  EXPECT_TRUE(sep);
  // Scrolled to the end, the period's last month is shown.
  e.ScrollX = 11 * 52;
  tavo::test::ClearDrawnTexts();
  SendMessageA(hwnd, ENS_KOLHOVED_TEGN, 0, 0);
  bool jul = false;
  for (const tavo::test::DrawnText &d : tavo::test::DrawnTexts())
    jul |= d.hdc == e.dc[ENSDC_KOLHOVED].hdc && d.text == "Jul25" && d.x == 2;
  EXPECT_TRUE(jul);
  e.ScrollX = e.ScrollY = 0;
}

// The list is sorted by its layout's fields: the persons' initials first,
// also in a layout of no fields.
TEST_F(MedTimeVindue, TheListIsSortedByTheLayoutsFields) {
  std::vector<uint32_t> ansatte;
  for (const char *initialer : {"CC", "AA", "BB"}) {
    MedaRec m{};
    m.id = 50 + static_cast<uint32_t>(ansatte.size());
    m.Status = 10;
    Tekst(m.Initialer, initialer);
    const uint32_t a = Anfo(60 + static_cast<uint32_t>(ansatte.size()));
    TabRec<AnfoRec>(tvanfo, a)->meda_id = Ny(tdmeda, tvmeda, m);
    TabRec<AnfoRec>(tvanfo, a)->Gruppe = 1;
    ansatte.push_back(a);
  }
  SendMessageA(hwnd, DATA_AENDRET, 0, 0);
  std::vector<uint32_t> orden;
  for (uint32_t i = 1; i <= w->Hoved.ObjTabAntal; ++i)
    if (std::count(ansatte.begin(), ansatte.end(), w->Hoved.ObjTab[i])) orden.push_back(w->Hoved.ObjTab[i]);
  EXPECT_EQ(orden, (std::vector<uint32_t>{ansatte[1], ansatte[2], ansatte[0]}));
  EXPECT_EQ(MedTimeAnfo(w), anfo) << "the selection stays on its employment";
  tavo::test::ClearDrawnTexts();
  SendMessageA(hwnd, ENS_RAEKKEHOVED_TEGN, 0, 0);
  bool aa = false;
  for (const tavo::test::DrawnText &d : tavo::test::DrawnTexts())
    aa |= d.hdc == w->Hoved.dc[ENSDC_RAEKKEHOVED].hdc && d.text.find("AA") != std::string::npos;
  EXPECT_TRUE(aa) << "the list is drawn when its pane asks";
  // A layout the switch file does not hold sorts by the first field.
  w->ListeValg = 7;
  SendMessageA(hwnd, DATA_AENDRET, 0, 0);
  orden.clear();
  for (uint32_t i = 1; i <= w->Hoved.ObjTabAntal; ++i)
    if (std::count(ansatte.begin(), ansatte.end(), w->Hoved.ObjTab[i])) orden.push_back(w->Hoved.ObjTab[i]);
  EXPECT_EQ(orden, (std::vector<uint32_t>{ansatte[1], ansatte[2], ansatte[0]}));
}

// A local layout may give the list more columns, but it sorts by the first
// three only: two employments of one person that differ in the fourth alone
// keep the order they were made in.
TEST_F(MedTimeVindue, TheListSortsByTheLayoutsFirstThreeFieldsOnly) {
  std::ofstream(rod / "ini" / "LokalSwt.ini", std::ios::binary)
      << "[ObjectSwitchField]\r\n57,M,0,9,0,2,0,0,10,0,0,T,0\r\n";
  LaesSwitchIni();
  uint32_t felter = 0;
  for (const SwitchFelt *f = ObjSwitchLayout(kMedTimeListeArt, 'M', 0)->FoersteFelt; f; f = f->Naeste) ++felter;
  ASSERT_EQ(felter, 4u);
  MedaRec m{};
  m.id = 70;
  m.Status = 10;
  Tekst(m.Initialer, "PP");
  const uint32_t person = Ny(tdmeda, tvmeda, m);
  std::vector<uint32_t> ansatte;
  for (const char *beskrivelse : {"Sidst", "Foerst"}) {
    const uint32_t a = Anfo(80 + static_cast<uint32_t>(ansatte.size()));
    TabRec<AnfoRec>(tvanfo, a)->meda_id = person;
    TabRec<AnfoRec>(tvanfo, a)->Gruppe = 1;
    Tekst(TabRec<AnfoRec>(tvanfo, a)->Beskrivelse, beskrivelse);
    ansatte.push_back(a);
  }
  SendMessageA(hwnd, DATA_AENDRET, 0, 0);
  std::vector<uint32_t> orden;
  for (uint32_t i = 1; i <= w->Hoved.ObjTabAntal; ++i)
    if (std::count(ansatte.begin(), ansatte.end(), w->Hoved.ObjTab[i])) orden.push_back(w->Hoved.ObjTab[i]);
  EXPECT_EQ(orden, ansatte);
  EXPECT_EQ(MedTimeAnfo(w), anfo);
}

// The head row names the current month, from the period's first to its last
// (January and December among them), and no month while no employment is
// current; the month stands right of the employment.
TEST_F(MedTimeVindue, TheHeadRowNamesEveryMonthAndNoneWithoutAnEmployment) {
  ASSERT_TRUE(RegistrerToolbarKlasser(hInst));
  DestroyWindow(hwnd);
  hwnd = CreateMedTimeWnd(vaert, 0, 0, 1600, 900, false, 0);
  w = MedTimeVinduesWS(hwnd);
  ASSERT_NE(w->Hoved.hwndToolbar, 0u);
  HDC dc = w->Hoved.dc[ENSDC_TOOLBAR].hdc;
  auto Maaned = [&]() {
    std::string navn;
    int x = -1, hoejre = 0;
    for (const tavo::test::DrawnText &d : tavo::test::DrawnTexts()) {
      if (d.hdc != dc) continue;
      if (d.text.find(" 202") != std::string::npos) {
        navn = d.text;
        x = d.x;
      } else if (!d.text.empty()) {
        SIZE sz{};
        GetTextExtentPoint32A(dc, d.text.c_str(), static_cast<int>(d.text.size()), &sz);
        hoejre = std::max(hoejre, static_cast<int>(d.x + sz.cx));
      }
    }
    if (x >= 0) {
      EXPECT_GE(x, hoejre) << navn;
    }
    return navn;
  };
  const char *const navne[] = {"August 2024",  "September 2024", "Oktober 2024", "November 2024",
                               "December 2024", "Januar 2025",   "Februar 2025", "Marts 2025",
                               "April 2025",   "Maj 2025",       "Juni 2025",    "Juli 2025"};
  tavo::test::ClearDrawnTexts();
  SendMessageA(hwnd, DATA_AENDRET, 0, 0);
  EXPECT_EQ(Maaned(), "Oktober 2024") << "a data change draws the head row too";
  SendMessageA(hwnd, VINDUE_AKTIVER, 1, 0);
  for (int i = 0; i < 3; ++i) Tast(VK_LEFT);
  const HGDIOBJ skrift = GetCurrentObject(dc, OBJ_FONT);
  for (const char *navn : navne) {
    tavo::test::ClearDrawnTexts();
    SendMessageA(hwnd, TB_RUDE_TEGN, 0, 0);
    EXPECT_EQ(Maaned(), navn);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), skrift) << "the pane keeps its font";
    Tast(VK_RIGHT);
  }
  TabRec<AnfoRec>(tvanfo, anfo2)->Gruppe = 4;
  SendMessageA(hwnd, GRUPPE_VALGT, 2, 0);
  ASSERT_EQ(MedTimeAnfo(w), 0u);
  tavo::test::ClearDrawnTexts();
  SendMessageA(hwnd, TB_RUDE_TEGN, 0, 0);
  EXPECT_EQ(Maaned(), "");
  HuskGruppe[GruppeArtIndeks('M')] = 0;
}

// The current line stays where it is when the lines are rebuilt, also on
// the last line, and goes back to the totals when the lines grow fewer.
TEST_F(MedTimeVindue, TheCurrentLineStaysUnlessTheLinesGrowFewer) {
  for (int i = 0; i < 4; ++i) Tast(VK_DOWN);
  ASSERT_EQ(w->PosY.Aktuel, 5u);
  ASSERT_EQ(w->LinieAntal, 5u);
  SendMessageA(hwnd, DATA_AENDRET, 0, 0);
  EXPECT_EQ(w->PosY.Aktuel, 5u);
  EXPECT_EQ(w->PosY.Antal, 5u);
  Tast('3');
  EXPECT_EQ(w->PosY.Aktuel, 1u);
  EXPECT_EQ(w->PosY.Antal, 3u);
}

// Every message the window takes is answered as handled (0; a move being
// dragged TRUE), and the panes are drawn by the frame's requests.
TEST_F(MedTimeVindue, TheMessagesItTakesAreAnsweredAsHandled) {
  RECT snap{0, 0, 100, 100};
  const struct {
    UINT msg;
    WPARAM w;
    LPARAM l;
  } beskeder[] = {
      {WM_ERASEBKGND, 0, 0},       {WM_PAINT, 0, 0},           {WM_SIZE, SIZE_MINIMIZED, 0},
      {WM_VSCROLL, SB_ENDSCROLL, 0}, {WM_HSCROLL, SB_ENDSCROLL, 0}, {ENS_HJUL, 0, 0},
      {ENS_KOLHOVED_TEGN, 0, 0},   {ENS_RAEKKEHOVED_TEGN, 0, 0}, {ENS_CELLER_TEGN, 0, 0},
      {TB_RUDE_TEGN, 0, 0},        {WM_MOUSEMOVE, 0, MAKELPARAM(300, 300)},
      {VINDUE_DEAKTIVER, 0, 0},    {VINDUE_AKTIVER, 1, 0},     {AKTUEL_AENDRET, 0, 0},
      {DATA_AENDRET, 0, 0},        {GRUPPE_VALGT, 31, 0},      {NYB_KLIK, ENS_SKIFT_ID, 0},
      {WM_KEYDOWN, VK_F2, 0},      {TAST_MODTAG, 0, 0},        {WM_SETFOCUS, 0, 0},
      {WM_RBUTTONDOWN, 0, MAKELPARAM(300, 300)}, {WM_MBUTTONDOWN, 0, MAKELPARAM(300, 300)},
  };
  for (const auto &b : beskeder) EXPECT_EQ(SendMessageA(hwnd, b.msg, b.w, b.l), 0) << b.msg;
  EXPECT_EQ(SendMessageA(hwnd, WM_MOVING, 0, reinterpret_cast<LPARAM>(&snap)), TRUE);
  EXPECT_TRUE(IsWindow(hwnd));
  EXPECT_EQ(SendMessageA(hwnd, WM_DESTROY, 0, 0), 0);
  EXPECT_EQ(MedTimeVinduesWS(hwnd), nullptr);
}

// The frame's requests: a restored size lays the panes out again (a
// minimised one does not), a scroll moves the lines, and the heads are
// drawn when the head pane asks.
TEST_F(MedTimeVindue, ItFollowsTheFramesSizeScrollAndPaintRequests) {
  const Ens &e = w->Hoved;
  const int bredde = e.RudeB[ENS_CELLER], hoejde = e.RudeH[ENS_CELLER];
  // A scroll that moves nothing draws nothing again.
  tavo::test::ClearDrawnTexts();
  SendMessageA(hwnd, WM_VSCROLL, SB_LINEUP, 0);
  EXPECT_TRUE(tavo::test::DrawnTexts().empty());
  // A paint leaves nothing to paint.
  InvalidateRect(hwnd, nullptr, FALSE);
  RECT u{};
  ASSERT_TRUE(GetUpdateRect(hwnd, &u, FALSE));
  SendMessageA(hwnd, WM_PAINT, 0, 0);
  EXPECT_FALSE(GetUpdateRect(hwnd, &u, FALSE));
  SendMessageA(hwnd, WM_SIZE, SIZE_MINIMIZED, MAKELPARAM(300, 200));
  EXPECT_EQ(e.RudeB[ENS_CELLER], bredde);
  tavo::test::ClearDrawnTexts();
  SendMessageA(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(400, 250));
  EXPECT_LT(e.RudeB[ENS_CELLER], bredde);
  EXPECT_LT(e.RudeH[ENS_CELLER], hoejde);
  bool tegnet = false;
  for (const tavo::test::DrawnText &d : tavo::test::DrawnTexts()) tegnet |= d.text == "Ialt";
  EXPECT_TRUE(tegnet) << "a new size is drawn at once";

  for (Dato d : {20241001u, 20241008u, 20241029u}) Postering(NavngivetAkti("A0"), d, 100, 'A');
  SendMessageA(hwnd, DATA_AENDRET, 0, 0);
  SendMessageA(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(400, 130));
  tavo::test::ClearDrawnTexts();
  SendMessageA(hwnd, WM_VSCROLL, SB_LINEDOWN, 0);
  ASSERT_GT(e.ScrollY, 0u);
  bool a0 = false;
  for (const tavo::test::DrawnText &d : tavo::test::DrawnTexts())
    a0 |= d.hdc == e.dc[ENSDC_CELLER].hdc && d.text == "A0" && d.y == 12 - static_cast<int>(e.ScrollY);
  EXPECT_TRUE(a0) << "the lines move up by the scroll";
  const uint32_t rullet = e.ScrollY;
  SendMessageA(hwnd, ENS_HJUL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
  EXPECT_GT(e.ScrollY, rullet) << "the wheel scrolls on down";

  tavo::test::ClearDrawnTexts();
  SendMessageA(hwnd, ENS_KOLHOVED_TEGN, 0, static_cast<LPARAM>(e.hwndKolHoved));
  bool hoved = false;
  for (const tavo::test::DrawnText &d : tavo::test::DrawnTexts()) hoved |= d.text == "Lektion";
  EXPECT_TRUE(hoved);
}

// Made without its workspace the window is refused; made under a host that
// will not activate it, it is made inactive; its caption names it and its
// heads are drawn in the lines' font.
TEST_F(MedTimeVindue, ItsMakingCaptionAndHeads) {
  EXPECT_EQ(CreateWindowExA(0, "MedTimeWndClass", "", WS_CHILD, 0, 0, 100, 100, vaert, 0, hInst, nullptr),
            (HWND)0);
  Naegter = true;
  HWND passiv = CreateMedTimeWnd(vaert, 0, 0, 1600, 900, false, 0);
  Naegter = false;
  ASSERT_NE(passiv, 0u);
  EXPECT_EQ(MedTimeVinduesWS(passiv)->Hoved.Aktiv, 0);
  EXPECT_EQ(w->Hoved.Aktiv, 1);
  DestroyWindow(passiv);

  tavo::test::ClearDrawnTexts();
  SendMessageA(hwnd, WM_PAINT, 0, 0);
  std::string titel, hovedSkrift, linieSkrift;
  for (const tavo::test::DrawnText &d : tavo::test::DrawnTexts()) {
    if (d.text.find("Medarbejder Timeseddel") != std::string::npos) titel = d.text;
    if (d.text == "UgeNr ") hovedSkrift = d.face + std::to_string(d.height);
    if (d.text == "Ialt") linieSkrift = d.face + std::to_string(d.height);
  }
  EXPECT_FALSE(titel.empty());
  EXPECT_FALSE(linieSkrift.empty());
  EXPECT_EQ(hovedSkrift, linieSkrift);
  RECT r{};
  GetClientRect(w->Hoved.hwndKolHoved, &r);
  EXPECT_EQ(r.bottom, 24) << "the month strip over the column heads";
}

// The window's size: 30 lines (7 in layout 2) in a room that has them, no
// higher than the room offered, as wide as its layout's figures need plus
// the frame and the scroll bar when free; the small width follows the
// chosen layout.
TEST_F(MedTimeVindue, ItsSizeFollowsTheLayoutAndTheRoom) {
  RECT r{};
  GetClientRect(w->Hoved.hwndCeller, &r);
  EXPECT_GE(r.bottom, 30 * 12 - 1);
  EXPECT_LT(r.bottom, 31 * 12);
  Tast('3');
  GetClientRect(w->Hoved.hwndCeller, &r);
  EXPECT_GE(r.bottom, 7 * 12 - 1);
  EXPECT_LT(r.bottom, 8 * 12);
  const int smal = MedTimeLilleBredde();
  Tast('1');
  EXPECT_LT(smal, MedTimeLilleBredde());

  HWND lille = CreateMedTimeWnd(vaert, 0, 0, 1600, 900, true, 0);
  ASSERT_NE(lille, 0u);
  EXPECT_EQ(MedTimeBredde(w, 2000) - MedTimeBredde(MedTimeVinduesWS(lille), 2000),
            2 * GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CXVSCROLL));
  DestroyWindow(lille);

  // A host of 300 pixels' room: the window takes it all and no more.
  SetWindowPos(vaert, 0, 0, 0, 1600, 300, SWP_NOMOVE | SWP_NOZORDER);
  RECT rum{};
  GetClientRect(vaert, &rum);
  Tast('2');
  RECT v{};
  GetWindowRect(hwnd, &v);
  EXPECT_EQ(v.bottom - v.top, rum.bottom);
  EXPECT_EQ(v.right - v.left, MedTimeBredde(w, 0));
}

// The layout buttons choose each layout, the last among them.
TEST_F(MedTimeVindue, TheLayoutButtonsChooseEachLayout) {
  for (const uint32_t nr : {2u, 1u, 0u}) {
    SendMessageA(hwnd, NYB_KLIK, ENS_SKIFT_ID + nr, 0);
    EXPECT_EQ(w->Layout, nr);
    EXPECT_EQ(w->HovedValg, nr);
    EXPECT_EQ(ObjSwitchValgt(kMedTimeListeArt, 'M'), nr);
  }
}

// With no employment listed, or the date before the period, the moves have
// nothing to move to.
TEST_F(MedTimeVindue, NothingToMoveToWithoutEmploymentsOrMonth) {
  SendMessageA(hwnd, GRUPPE_VALGT, 5, 0);
  ASSERT_EQ(+w->Hoved.ObjTabAntal, 0u);
  Tast(VK_NEXT);
  Tast(VK_PRIOR);
  EXPECT_EQ(w->AktuelObj, 0u);
  SendMessageA(hwnd, GRUPPE_VALGT, 31, 0);
  HuskGruppe[GruppeArtIndeks('M')] = 0;

  SendMessageA(hwnd, VINDUE_DEAKTIVER, 0, 0);
  SkemaPeriode.AktuelDato = 20240715;
  SendMessageA(hwnd, AKTUEL_AENDRET, 0, 0);
  ASSERT_EQ(w->AktuelMnd, 0u);
  Tast(VK_RIGHT);
  Tast(VK_LEFT);
  EXPECT_EQ(w->AktuelMnd, 0u);
  EXPECT_EQ(w->AktuelDato, 20240715u);
}

// Outside the period there is no month to take a shown day from: page down
// to an employment of that time publishes the date as it is.
TEST_F(MedTimeVindue, PageDownOutsideThePeriodPublishesTheDateAsItIs) {
  for (const uint32_t a : {anfo, anfo2}) {
    TabRec<AnfoRec>(tvanfo, a)->Fradato = 20240101;
    TabRec<AnfoRec>(tvanfo, a)->Tildato = 20251231;
  }
  SendMessageA(hwnd, VINDUE_DEAKTIVER, 0, 0);
  SkemaPeriode.AktuelDato = 20240715;
  SendMessageA(hwnd, AKTUEL_AENDRET, 0, 0);
  ASSERT_EQ(w->AktuelMnd, 0u);
  ASSERT_EQ(+w->Hoved.ObjTabAntal, 2u);
  ASSERT_EQ(w->AktuelObj, 1u);
  Tast(VK_NEXT);
  EXPECT_EQ(w->AktuelObj, 2u);
  EXPECT_EQ(w->AktuelDato, 20240715u);
  EXPECT_EQ(SkemaPeriode.AktuelDato, 20240715u);
}

// The scroll bars span the months (52 pixels each) and the lines (12 pixels
// each), each bar its own axis.
TEST_F(MedTimeVindue, TheScrollBarsSpanTheMonthsAndTheLines) {
  SendMessageA(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(400, 130));
  const Ens &e = w->Hoved;
  int min = -1, max = -1;
  GetScrollRange(e.hwndHScroll, SB_CTL, &min, &max);
  EXPECT_EQ(min, 0);
  EXPECT_EQ(max + 1, static_cast<int>(w->MndAntal) * 52 - 1)
      << "the frame's range ends at the last month's last pixel";
  GetScrollRange(e.hwndVScroll, SB_CTL, &min, &max);
  EXPECT_EQ(min, 0);
  EXPECT_EQ(max + 1, static_cast<int>(w->LinieAntal) * 12 - 1);
}

// A weekend date moved to another week is published as a shown day of the
// month, as a month move does.
TEST_F(MedTimeVindue, AWeekendDateMovedToAnotherWeekIsPublishedAsAShownDay) {
  SendMessageA(hwnd, VINDUE_DEAKTIVER, 0, 0);
  SaetAktuelDato(20241020);  // Sunday of week 42
  SendMessageA(hwnd, AKTUEL_AENDRET, 0, 0);
  SendMessageA(hwnd, VINDUE_AKTIVER, 1, 0);
  for (int i = 0; i < 3; ++i) Tast(VK_DOWN);  // week 43
  ASSERT_EQ(w->LinieTab[w->PosY.Aktuel].Uge, UgeTilIndeks(kUge43));
  const Dato vist = VistDatoIMaaned(27, w->MndTab[w->AktuelMnd], SkemaPeriode.FraDato, SkemaPeriode.TilDato);
  EXPECT_EQ(w->AktuelDato, vist);
  EXPECT_EQ(SkemaPeriode.AktuelDato, vist);
}

// With the selected employment not listed, none is current, and page down
// makes the first one current.
TEST_F(MedTimeVindue, WithTheSelectionUnlistedPageDownTakesTheFirst) {
  const uint32_t ude = Anfo(77);
  TabRec<AnfoRec>(tvanfo, ude)->Status = 9;
  tvanfo.AktuelRec = ude;
  SendMessageA(hwnd, DATA_AENDRET, 0, 0);
  ASSERT_EQ(+w->Hoved.ObjTabAntal, 2u);
  EXPECT_EQ(w->AktuelObj, 0u);
  EXPECT_EQ(MedTimeAnfo(w), 0u);
  Tast(VK_NEXT);
  EXPECT_EQ(w->AktuelObj, 1u);
  EXPECT_EQ(tvanfo.AktuelRec, w->Hoved.ObjTab[1]);
}

// A click activates an inactive window, which then tells its host, goes to
// the top of the window list and shows its caption as active.
TEST_F(MedTimeVindue, AClickActivatesTheWindowAtTheTopOfTheList) {
  for (const UINT klik : {static_cast<UINT>(WM_RBUTTONDOWN), static_cast<UINT>(WM_MBUTTONDOWN)}) {
    SCOPED_TRACE(klik);
    SendMessageA(hwnd, VINDUE_DEAKTIVER, 0, 0);
    ASSERT_EQ(w->Hoved.Aktiv, 0);
    EXPECT_EQ(w->Hoved.CaptionAktiv, 0);
    VinduesListeTilTop(lytter);
    BlevAktiv = 0;
    SendMessageA(hwnd, klik, 0, MAKELPARAM(300, 300));
    EXPECT_EQ(w->Hoved.Aktiv, 1);
    EXPECT_EQ(w->Hoved.CaptionAktiv, 1);
    EXPECT_GT(BlevAktiv, 0);
    ASSERT_NE(VinduesListe.hoved, nullptr);
    EXPECT_EQ(VinduesListe.hoved->hwnd, hwnd);
  }
}

// The window class keeps one DC per window (the panes select their fonts
// once), takes double clicks and shows the arrow; a message the window does
// not take is the system's, as setting its text.
TEST_F(MedTimeVindue, ItsClassAndTheMessagesItLeavesToTheSystem) {
  WNDCLASSA wc{};
  ASSERT_TRUE(GetClassInfoA(hInst, "MedTimeWndClass", &wc));
  EXPECT_EQ(wc.style & (CS_OWNDC | CS_DBLCLKS), static_cast<UINT>(CS_OWNDC | CS_DBLCLKS));
  EXPECT_EQ(wc.lpfnWndProc, &MedTimeWndProc);
  EXPECT_NE(wc.hCursor, (HCURSOR)0);
  EXPECT_EQ(wc.cbWndExtra, 0);
  EXPECT_EQ(wc.cbClsExtra, 0);
  EXPECT_EQ(SendMessageA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Titel")), TRUE);
  EXPECT_EQ(GetWindowTextLengthA(hwnd), 5);
  // Without its class no window is made, and none is answered.
  DestroyWindow(hwnd);
  ASSERT_TRUE(UnregisterClassA("MedTimeWndClass", hInst));
  EXPECT_EQ(CreateMedTimeWnd(vaert, 0, 0, 1600, 900, false, 0), (HWND)0);
  EXPECT_TRUE(RegistrerMedTimeKlasse(hInst));
}

// A new timesheet opens in the layouts last chosen.
TEST_F(MedTimeVindue, ANewTimesheetOpensInTheLayoutsLastChosen) {
  Tast('2');
  HWND ny = CreateMedTimeWnd(vaert, 0, 0, 1600, 900, false, 0);
  ASSERT_NE(ny, 0u);
  const MedTime *m = MedTimeVinduesWS(ny);
  EXPECT_EQ(m->Layout, 1u);
  EXPECT_EQ(m->ListeValg, 1u);
  EXPECT_EQ(m->LinieValg, 1u);
  EXPECT_EQ(m->HovedValg, 1u);
  EXPECT_EQ(m->AktuelDato, SkemaPeriode.AktuelDato);
  DestroyWindow(ny);
  Tast('1');
}

// Drawing leaves each pane's DC with the stock pen and brush it had: no
// frame's or rule's pen (deleted after) and no hollow brush stay selected.
TEST_F(MedTimeVindue, DrawingLeavesThePanesWithTheirPenAndBrush) {
  const Ens &e = w->Hoved;
  SendMessageA(hwnd, DATA_AENDRET, 0, 0);
  Tast(VK_DOWN);
  for (const int i : {ENSDC_CELLER, ENSDC_KOLHOVED}) {
    SCOPED_TRACE(i);
    HDC dc = e.dc[i].hdc;
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
  }
}

// Each pane is cleared whole before it is drawn: what was there before (a
// foreign colour over all of it) is gone up to the pane's far corner, in the
// heads, the list, the lines, the corner over the list and the head row.
TEST_F(MedTimeVindue, EachPaneIsClearedWholeBeforeItIsDrawn) {
  MedToolbar();
  const Ens &e = w->Hoved;
  ShowWindow(vaert, SW_SHOW);
  ShowWindow(hwnd, SW_SHOW);
  const COLORREF fremmed = RGB(1, 2, 3);
  HBRUSH pensel = CreateSolidBrush(fremmed);
  const struct {
    const char *navn;
    HWND rude;
    int dc;
    UINT msg;
    LPARAM l;
  } ruder[] = {
      {"heads", e.hwndKolHoved, ENSDC_KOLHOVED, ENS_KOLHOVED_TEGN, static_cast<LPARAM>(e.hwndKolHoved)},
      {"list", e.hwndRaekkeHoved, ENSDC_RAEKKEHOVED, ENS_RAEKKEHOVED_TEGN, 0},
      {"lines", e.hwndCeller, ENSDC_CELLER, ENS_CELLER_TEGN, 0},
      {"corner", e.hwndHjoerneV, ENSDC_HJOERNE_V, ENS_KOLHOVED_TEGN, static_cast<LPARAM>(e.hwndHjoerneV)},
      {"head row", static_cast<HWND>(SendMessageA(e.hwndToolbar, ENS_TOOLBAR_RUDE, 0, 0)), ENSDC_TOOLBAR,
       TB_RUDE_TEGN, 0},
  };
  for (const auto &r : ruder) {
    SCOPED_TRACE(r.navn);
    RECT rc{};
    GetClientRect(r.rude, &rc);
    ASSERT_GT(rc.right, 0);
    FillRect(e.dc[r.dc].hdc, &rc, pensel);
    ASSERT_EQ(tavo::test::WindowPixel(r.rude, rc.right - 1, rc.bottom - 1), fremmed);
    SendMessageA(hwnd, r.msg, 0, r.l);
    EXPECT_NE(tavo::test::WindowPixel(r.rude, rc.right - 1, rc.bottom - 1), fremmed);
  }
  DeleteObject(pensel);
}

// The frame and caption are drawn again in the new state when the window is
// deactivated and activated, when it gets a new size and when a layout is
// chosen, also the one it has (the size then stays).
TEST_F(MedTimeVindue, TheFrameIsDrawnAgainOnEachChangeOfStateSizeOrLayout) {
  ShowWindow(vaert, SW_SHOW);
  ShowWindow(hwnd, SW_SHOW);
  const COLORREF fremmed = RGB(1, 2, 3);
  HBRUSH pensel = CreateSolidBrush(fremmed);
  RECT rc{};
  GetClientRect(hwnd, &rc);
  const struct {
    const char *hvad;
    UINT msg;
    WPARAM w;
    LPARAM l;
  } skift[] = {
      {"deactivated", VINDUE_DEAKTIVER, 0, 0},
      {"activated", VINDUE_AKTIVER, 1, 0},
      {"a new size", WM_SIZE, SIZE_RESTORED, MAKELPARAM(rc.right - 20, rc.bottom - 20)},
      {"the layout it has", WM_KEYDOWN, '1', 0},
  };
  const int y = GetSystemMetrics(SM_CYFRAME) + 4;  // in the caption
  for (const auto &s : skift) {
    SCOPED_TRACE(s.hvad);
    RECT alt{0, 0, rc.right, rc.bottom};
    FillRect(w->Hoved.hdc, &alt, pensel);
    ASSERT_EQ(tavo::test::WindowPixel(hwnd, 30, y), fremmed);
    SendMessageA(hwnd, s.msg, s.w, s.l);
    EXPECT_NE(tavo::test::WindowPixel(hwnd, 30, y), fremmed);
  }
  DeleteObject(pensel);
}

// The chosen layout's button stands down and the others up: when the window
// opens, and after each choice by key or button.
TEST_F(MedTimeVindue, TheChosenLayoutsButtonStandsDown) {
  ShowWindow(vaert, SW_SHOW);
  ShowWindow(hwnd, SW_SHOW);
  const Ens &e = w->Hoved;
  ASSERT_NE(e.hwndSwitchButtons, nullptr);
  // A button down is shaded at its top-left corner, one up is lit there.
  auto Nede = [&]() {
    tavo::test::PumpUntilIdle();
    std::vector<int> nede;
    for (int i = 0; i < 3; ++i) {
      const HWND k = e.hwndSwitchButtons[i];
      EXPECT_NE(k, (HWND)0) << i;
      if (k && tavo::test::WindowPixel(k, 0, 0) == GetSysColor(COLOR_BTNSHADOW)) nede.push_back(i);
    }
    return nede;
  };
  EXPECT_EQ(Nede(), std::vector<int>{0});
  Tast('3');
  EXPECT_EQ(Nede(), std::vector<int>{2});
  SendMessageA(hwnd, NYB_KLIK, ENS_SKIFT_ID + 1, 0);
  EXPECT_EQ(Nede(), std::vector<int>{1});
  Tast('2');
  EXPECT_EQ(Nede(), std::vector<int>{1});
  Tast('1');
  EXPECT_EQ(Nede(), std::vector<int>{0});
}

// Under a list narrower than the three layout buttons the horizontal scroll
// bar starts right of them, not over them.
TEST_F(MedTimeVindue, ANarrowListLeavesTheLayoutButtonsTheirRoom) {
  Layout("57", 0, {"1,0,2,0,0,3,0,1,T,0"});
  DestroyWindow(hwnd);
  hwnd = CreateMedTimeWnd(vaert, 0, 0, 1600, 900, false, 0);
  ASSERT_NE(hwnd, 0u);
  w = MedTimeVinduesWS(hwnd);
  const Ens &e = w->Hoved;
  ASSERT_LT(ObjSwitchBredde(kMedTimeListeArt, 'M', 0), 3u * GetSystemMetrics(SM_CXVSCROLL));
  ASSERT_NE(e.hwndSwitchButtons, nullptr);
  RECT bar{};
  GetWindowRect(e.hwndHScroll, &bar);
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(e.hwndSwitchButtons[i], (HWND)0) << i;
    RECT k{};
    GetWindowRect(e.hwndSwitchButtons[i], &k);
    EXPECT_LE(k.right, bar.left) << i;
    EXPECT_EQ(k.top, bar.top) << i;
  }
}

// The panes lie inside the frame: right of its left border and below the
// caption and the toolbar, in the free window and in a screen layout's cell.
TEST_F(MedTimeVindue, ThePanesLieInsideTheFrameBelowTheToolbar) {
  MedToolbar();
  HWND lille = CreateMedTimeWnd(vaert, 0, 0, 1600, 900, true, 0);
  ASSERT_NE(lille, 0u);
  for (const HWND h : {hwnd, lille}) {
    const Ens &e = MedTimeVinduesWS(h)->Hoved;
    SCOPED_TRACE(e.EgenRamme);
    RECT v{}, tb{};
    GetWindowRect(h, &v);
    ASSERT_NE(e.hwndToolbar, 0u);
    GetWindowRect(e.hwndToolbar, &tb);
    const int kant = e.EgenRamme ? GetSystemMetrics(SM_CXFRAME) : 1;
    for (const HWND rude : {e.hwndRaekkeHoved, e.hwndHjoerneV, e.hwndKolHoved}) {
      RECT r{};
      GetWindowRect(rude, &r);
      EXPECT_GE(r.left, v.left + kant);
      EXPECT_GE(r.top, tb.bottom);
    }
  }
  DestroyWindow(lille);
}

// The mouse: the left button activates the window as the others do; a double
// click on the caption takes the window to the top-left corner at its own
// size; over the left border the cursor is the sizing one; a window moved
// with Ctrl held follows the cursor.
TEST_F(MedTimeVindue, TheMouseOnTheCaptionAndTheBorder) {
  SendMessageA(hwnd, VINDUE_DEAKTIVER, 0, 0);
  EXPECT_EQ(SendMessageA(hwnd, WM_LBUTTONDOWN, 0, MAKELPARAM(300, 300)), 0);
  EXPECT_EQ(w->Hoved.Aktiv, 1);

  SendMessageA(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(1, 200));
  EXPECT_EQ(static_cast<HCURSOR>(GetClassLongPtrA(hwnd, GCLP_HCURSOR)), LoadCursorA(0, IDC_SIZEWE));
  SendMessageA(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(300, 300));
  EXPECT_EQ(static_cast<HCURSOR>(GetClassLongPtrA(hwnd, GCLP_HCURSOR)), LoadCursorA(0, IDC_ARROW));

  tavo::test::MouseMove(250, 260);
  tavo::test::PumpUntilIdle();
  BYTE taster[256];
  GetKeyboardState(taster);
  taster[VK_CONTROL] = 0x80;
  SetKeyboardState(taster);
  const DWORD mp = GetMessagePos();
  RECT flyt{0, 0, 100, 80};
  EXPECT_EQ(SendMessageA(hwnd, WM_MOVING, 0, reinterpret_cast<LPARAM>(&flyt)), TRUE);
  taster[VK_CONTROL] = 0;
  SetKeyboardState(taster);
  EXPECT_EQ(flyt.left, static_cast<SHORT>(LOWORD(mp)) - w->Hoved.TraekOffset[0]);
  EXPECT_EQ(flyt.top, static_cast<SHORT>(HIWORD(mp)) - w->Hoved.TraekOffset[1]);
  EXPECT_EQ(flyt.right - flyt.left, 100);
  EXPECT_EQ(flyt.bottom - flyt.top, 80);

  MoveWindow(hwnd, 40, 30, 500, 300, TRUE);
  const int kaption = GetSystemMetrics(SM_CYFRAME) + 4;
  EXPECT_EQ(SendMessageA(hwnd, WM_LBUTTONDBLCLK, 0, MAKELPARAM(100, kaption)), 0);
  RECT v{};
  GetWindowRect(hwnd, &v);
  POINT nul{0, 0};
  ClientToScreen(vaert, &nul);
  EXPECT_EQ(v.left, nul.x);
  EXPECT_EQ(v.top, nul.y);
  EXPECT_EQ(v.right - v.left, MedTimeBredde(w, 0));
}

// The head row is drawn in the grid font, the month right of the whole
// employment row; the pane keeps its own font after.
TEST_F(MedTimeVindue, TheHeadRowIsDrawnInTheGridFontThePaneKeepsItsOwn) {
  Tekst(TabRec<MedaRec>(tvmeda, meda)->Initialer, "QQ");
  MedToolbar();
  HDC dc = w->Hoved.dc[ENSDC_TOOLBAR].hdc;
  EXPECT_NE(GetCurrentObject(dc, OBJ_FONT), static_cast<HGDIOBJ>(TxtFont));
  tavo::test::ClearDrawnTexts();
  SendMessageA(hwnd, TB_RUDE_TEGN, 0, 0);
  bool initialer = false, maaned = false;
  for (const tavo::test::DrawnText &d : tavo::test::DrawnTexts()) {
    if (d.hdc != dc || d.text.find_first_not_of(' ') == std::string::npos) continue;
    EXPECT_EQ(d.face, "Tvo11x8Txt") << d.text;
    initialer |= d.text.find("QQ") != std::string::npos;
    if (d.text == "Oktober 2024") {
      maaned = true;
      EXPECT_GT(d.x, static_cast<int>(ObjSwitchBredde(kMedTimeHovedArt, 'M', w->HovedValg)));
    }
  }
  EXPECT_TRUE(initialer);
  EXPECT_TRUE(maaned);
  EXPECT_NE(GetCurrentObject(dc, OBJ_FONT), static_cast<HGDIOBJ>(TxtFont));
}

// Two layouts of one width: the window keeps its size, and the list's pane
// still takes the new list's width.
TEST_F(MedTimeVindue, ALayoutOfTheSameWidthStillGivesTheListItsWidth) {
  Layout("57", 0, {"1,0,2,0,0,6,0,1,T,0"});
  Layout("57", 1, {"1,0,2,0,0,10,0,1,T,0"});
  Layout("58", 0, {"1,0,2,0,0,80,0,0,T,0"});
  Layout("58", 1, {"1,0,2,0,0,76,0,0,T,0"});
  DestroyWindow(hwnd);
  hwnd = CreateMedTimeWnd(vaert, 0, 0, 1600, 900, false, 0);
  ASSERT_NE(hwnd, 0u);
  w = MedTimeVinduesWS(hwnd);
  RECT foer{}, efter{}, liste{};
  GetWindowRect(hwnd, &foer);
  Tast('2');
  GetWindowRect(hwnd, &efter);
  ASSERT_EQ(efter.right - efter.left, foer.right - foer.left);
  ASSERT_EQ(efter.bottom - efter.top, foer.bottom - foer.top);
  GetClientRect(w->Hoved.hwndRaekkeHoved, &liste);
  EXPECT_EQ(liste.right, static_cast<LONG>(ObjSwitchBredde(kMedTimeListeArt, 'M', 1)));
}

// Drawing gives back every pen it makes: of the objects made while the
// window draws its marks of month and line and its rules, no pen is left.
TEST_F(MedTimeVindue, DrawingGivesBackEveryPenItMakes) {
  SendMessageA(hwnd, VINDUE_AKTIVER, 1, 0);
  const HGDIOBJ foer = CreatePen(PS_SOLID, 1, 0);
  DeleteObject(foer);
  SendMessageA(hwnd, DATA_AENDRET, 0, 0);
  const HGDIOBJ efter = CreatePen(PS_SOLID, 1, 0);
  DeleteObject(efter);
  ASSERT_GT(efter - foer, 2u) << "the drawing made its pens";
  int penne = 0;
  for (HGDIOBJ h = foer + 1; h < efter; ++h) penne += GetObjectType(h) == OBJ_PEN;
  EXPECT_EQ(penne, 0);
}

// A window made and closed again gives back what it took, its workspace and
// its tables, and one that could not be made its workspace.
TEST_F(MedTimeVindue, AWindowMadeAndClosedGivesBackItsMemory) {
  // The platform's own tables grow now and then by a step of their own, so
  // the least any of a few rounds of 50 windows grows tells: what a window
  // kept grows every round. A list of 300 employments makes the window's
  // list a block too big for the allocator's small caches, which would
  // count a block kept and one cached alike.
  for (uint32_t i = 0; i < 300; ++i) TabRec<AnfoRec>(tvanfo, Anfo(1000 + i))->Gruppe = 1;
  auto MindsteVaekst = [&](bool lavet) {
    size_t mindst = SIZE_MAX;
    for (int runde = 0; runde < 5; ++runde) {
      const size_t foer = HeapBytes();
      for (int i = 0; i < 50; ++i) {
        HWND h = CreateMedTimeWnd(vaert, 0, 0, 1600, 900, i % 2 == 1, 0);
        EXPECT_EQ(h != 0, lavet);
        if (h) DestroyWindow(h);
      }
      tavo::test::ClearDrawnTexts();
      const size_t efter = HeapBytes();
      mindst = std::min(mindst, efter > foer ? efter - foer : 0);
    }
    return mindst;
  };
  EXPECT_LT(MindsteVaekst(true), 50u * 100) << "more than 100 bytes a window kept";
  // Without its class no window is made, and the workspace goes too.
  DestroyWindow(hwnd);
  ASSERT_TRUE(UnregisterClassA("MedTimeWndClass", hInst));
  EXPECT_LT(MindsteVaekst(false), 50u * 100) << "more than 100 bytes a refused window kept";
  EXPECT_TRUE(RegistrerMedTimeKlasse(hInst));
}

// The class, the window and its panes belong to the program's instance.
TEST_F(MedTimeVindue, TheClassTheWindowAndItsPanesBelongToTheProgram) {
  const HINSTANCE program = 0x1234;
  DestroyWindow(hwnd);
  ASSERT_TRUE(UnregisterClassA("MedTimeWndClass", hInst));
  ASSERT_TRUE(RegistrerMedTimeKlasse(program));
  WNDCLASSA wc{};
  ASSERT_TRUE(GetClassInfoA(program, "MedTimeWndClass", &wc));
  EXPECT_EQ(wc.hInstance, program);
  const HINSTANCE foer = hInst;
  hInst = program;
  hwnd = CreateMedTimeWnd(vaert, 0, 0, 1600, 900, false, 0);
  hInst = foer;
  ASSERT_NE(hwnd, 0u);
  w = MedTimeVinduesWS(hwnd);
  const Ens &e = w->Hoved;
  for (const HWND h : {hwnd, e.hwndRaekkeHoved, e.hwndKolHoved, e.hwndCeller, e.hwndHScroll})
    EXPECT_EQ(static_cast<HINSTANCE>(GetWindowLongPtrA(h, GWLP_HINSTANCE)), program) << h;
  DestroyWindow(hwnd);
  ASSERT_TRUE(UnregisterClassA("MedTimeWndClass", program));
  ASSERT_TRUE(RegistrerMedTimeKlasse(hInst));
}

// 'A' chooses every group through the toolbar's group button.
TEST_F(MedTimeVindue, AChoosesEveryGroup) {
  MedToolbar();
  TabRec<AnfoRec>(tvanfo, anfo2)->Gruppe = 4;
  SendMessageA(hwnd, GRUPPE_VALGT, 2, 0);
  ASSERT_EQ(+w->Hoved.ObjTabAntal, 1u);
  Tast('A');
  EXPECT_EQ(+w->Hoved.ObjTabAntal, 2u);
  HuskGruppe[GruppeArtIndeks('M')] = 0;
}

}  // namespace
}  // namespace medtimetest
