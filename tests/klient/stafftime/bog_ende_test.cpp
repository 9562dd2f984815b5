// The posting windows on a demo data folder, opened by their menu commands
// through the factory: the demo's absence activities with their month sums
// in the activity mode, and an employment's activities in the staff mode;
// hours typed into the month pane are saved and read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "KROGE.h"
#include "../ui/switch_fixture.h"
#include "BOG.h"
#include "BOGMND.h"
#include "EDITBOX.h"
#include "HENTGEM.h"
#include "ImpTimoak.h"
#include "RECPRED.h"
#include "TIMOAK.h"
#include "ENSMUS.h"
#include "FARVER.h"
#include "GRUPPEKNAP.h"
#include "GRUPPER.h"
#include "LISTBOX.h"
#include "INDSTIL.h"
#include "NYBUTTON.h"
#include "RELAY.h"
#include "PROGVINDUER.h"
#include "SKAERM.h"
#include "STITAB.h"
#include "TAVOTB.h"
#include "ressourcer.h"
#include "tavo/test_gdi.h"
#include "tavo/test_user.h"

namespace {

namespace fs = std::filesystem;

// The frame's panes and buttons, registered by the shell in the program.
void RammeKlasser() {
  // The one class record is reused for every registration: the dummy panes take double clicks,
  // while the button class, registered without CS_DBLCLKS, gets two quick presses as two separate
  // button-downs. The group names are loaded before the group list widths are computed from them.
  WNDCLASSA wc{};
  wc.style = CS_OWNDC | CS_DBLCLKS;
  wc.lpfnWndProc = DummyWndProc;
  wc.lpszClassName = "DummyWndClass";
  RegisterClassA(&wc);
  wc.style = CS_OWNDC;
  wc.lpfnWndProc = NyButtonWndProc;
  wc.lpszClassName = "NyButtonWndClass";
  RegisterClassA(&wc);
  RegistrerToolbarKlasser(hInst);
  RegistrerListeKlasser(hInst);
  HentGruppeNavne();
  BeregnGruppeListeBredder();
}
using tavo::test::PumpUntilIdle;

// Answers ENS_MAA_AKTIVERES with 1 so the posting windows may activate. Every other message from
// 1024 up to 10000 is swallowed with 0 instead of reaching DefWindowProcA.
LRESULT CALLBACK VaertProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == ENS_MAA_AKTIVERES) return 1;
  if (m >= 1024 && m < 10000) return 0;
  return DefWindowProcA(h, m, w, l);
}

// Holds a reference to the path, so it removes the folder that LavLilleSkole fills in later, even
// when an ASSERT leaves the test early. An empty path removes nothing, and removal errors are
// ignored.
struct Fjern {
  fs::path &p;
  ~Fjern() {
    std::error_code ec;
    if (!p.empty()) fs::remove_all(p, ec);
  }
};

class BogEndeTilEnde : public ::testing::Test {
 public:
  // hInst is set to the registered resource instance, so the classes registered later in each test
  // belong to it.
  void SetUp() override {
    tavo::test::ResetUser();
    RegistrerOrvaneRessourcer();
    hInst = kOrvaneInstans;
  }
  // Clears the globals that named windows the test destroyed, and empties every table so the next
  // test starts without data.
  void TearDown() override {
    tavo::test::ResetUser();
    hwndHoved = hwndDesktop = 0;
    DesktopRect = RECT{};
    FrigivSwitchTab();
    storetest::TomAlleTabeller();
  }
};

// The name field need not end in a NUL, so strnlen is bounded by the field's size.
std::string Navn(uint32_t akti) {
  const auto *a = reinterpret_cast<const AktiRec *>(GetRec(&tdakti, &tvakti, akti));
  return std::string(a->Aktivitet, strnlen(a->Aktivitet, sizeof a->Aktivitet));
}

TEST_F(BogEndeTilEnde, BothModesOpenOnTheDemosAbsenceActivities) {
  fs::path skole;
  Fjern fjern{skole};
  // Builds the demo data folder and writes its path into skole for Fjern to remove.
  ASSERT_NO_FATAL_FAILURE(switchtest::LavLilleSkole("bog", &skole));
  LaesSwitchIni();
  farver_intern::InitPaletteDybde(32);
  GlobalIndstillinger.post = 1;
  SaetAktuelDato(20261015);

  WNDCLASSA wc{};
  wc.lpfnWndProc = VaertProc;
  wc.lpszClassName = "BogEndeVaert";
  RegisterClassA(&wc);
  RammeKlasser();
  ASSERT_TRUE(RegistrerBogKlasse(hInst));
  // A visible popup main window with a child desktop, both on VaertProc. The globals below point
  // the window factory at them, and DesktopRect's right and bottom are the last pixels (1599, 799
  // for 1600 by 800).
  HWND hoved = CreateWindowExA(0, "BogEndeVaert", "Tavo", WS_POPUP | WS_VISIBLE, 0, 0, 1600, 800, 0, 0, 0, nullptr);
  HWND desktop = CreateWindowExA(0, "BogEndeVaert", "", WS_CHILD | WS_VISIBLE, 0, 0, 1600, 800, hoved, 0, 0, nullptr);
  hwndHoved = hoved;
  hwndDesktop = desktop;
  DesktopRect = RECT{0, 0, 1599, 799};

  // Opens the activity mode through its window type. PumpUntilIdle lets the queued creation
  // messages run before the lists are read.
  HWND k = AabnKaskadeVindue(hoved, kBogAktiType, 0, true);
  ASSERT_NE(k, 0u);
  PumpUntilIdle();
  BOGWS *ws = BogVinduesWS(k);
  ASSERT_NE(ws, nullptr);
  std::set<std::string> navne;
  // ObjTab is 1-based: its entries run from 1 to ObjTabAntal.
  for (uint32_t i = 1; i <= ws->Hoved.ObjTabAntal; ++i) navne.insert(Navn(ws->Hoved.ObjTab[i]));
  EXPECT_EQ(navne, (std::set<std::string>{"FERIE", "KURSUS", "PULJE", "SYG"}));
  // Slot 0 of SubObjTab is unused, so a size of 4 means three partners.
  ASSERT_EQ(ws->SubObjTab.size(), 4u) << "three employments per activity";
  int64_t sum = 0;
  for (uint32_t i = 1; i < ws->SubObjTab.size(); ++i) sum += BogPartnerSum(ws, ws->SubObjTab[i]);
  EXPECT_GT(sum, 0);
  if (const char *ud = std::getenv("TAVO_SNAPSHOT_DIR")) tavo::test::SaveWindowPng(k, (std::string(ud) + "/bog_aktivitet.png").c_str());

  // The staff mode opens on the first activity's first employment.
  tvanfo.AktuelRec = ws->SubObjTab[1];
  HWND m = AabnKaskadeVindue(hoved, kBogMedaType, 0, true);
  ASSERT_NE(m, 0u);
  PumpUntilIdle();
  BOGWS *wm = BogVinduesWS(m);
  ASSERT_NE(wm, nullptr);
  EXPECT_EQ(BogHovedRec(wm), tvanfo.AktuelRec);
  bool fravaer = false;
  // The staff window must list, among its partners, the activity that is current in the activity
  // window.
  for (uint32_t i = 1; i < wm->SubObjTab.size(); ++i) fravaer |= wm->SubObjTab[i] == BogHovedRec(ws);
  EXPECT_TRUE(fravaer);
  if (const char *ud = std::getenv("TAVO_SNAPSHOT_DIR")) tavo::test::SaveWindowPng(m, (std::string(ud) + "/bog_medarbejder.png").c_str());
  DestroyWindow(m);
  DestroyWindow(k);
  GlobalIndstillinger.post = 0;
}

TEST_F(BogEndeTilEnde, HoursTypedInTheMonthPaneAreSavedAndReadBack) {
  fs::path skole;
  Fjern fjern{skole};
  ASSERT_NO_FATAL_FAILURE(switchtest::LavLilleSkole("bogmnd", &skole));
  LaesSwitchIni();
  farver_intern::InitPaletteDybde(32);
  InstallerImportKroge();
  GlobalIndstillinger.post = 1;
  SaetAktuelDato(20261015);
  // The window accepts typed hours only when the current day lies after the lock date.
  ASSERT_GT(SkemaPeriode.AktuelDato, SkemaPeriode.LaasDato) << "the day lies outside the locked period";

  // An employment of the demo's first absence activity.
  uint32_t akti = 0, anfo = 0;
  // Scans relation records from 1 and takes the first live one whose activity is an absence
  // activity. The comma operator sets both ids, and anfo then ends the loop.
  for (uint32_t r = 1; r < AakrelAntal() && !anfo; ++r) {
    const auto *a = reinterpret_cast<const AakrelRec *>(GetRec(&tdaakrel, &tvaakrel, r));
    if (a->Status && IsOvakAkti(a->akti_id)) akti = a->akti_id, anfo = a->anfo_id;
  }
  ASSERT_NE(anfo, 0u);
  tvanfo.AktuelRec = anfo;
  tvakti.AktuelRec = akti;

  WNDCLASSA wc{};
  wc.lpfnWndProc = VaertProc;
  wc.lpszClassName = "BogMndVaert";
  RegisterClassA(&wc);
  // The hours cell is created from this class, so it must exist before Enter opens the cell.
  wc.lpfnWndProc = EditIntWndProc;
  wc.lpszClassName = "EditIntWndClass";
  RegisterClassA(&wc);
  RammeKlasser();
  ASSERT_TRUE(RegistrerBogKlasse(hInst));
  HWND hoved = CreateWindowExA(0, "BogMndVaert", "Tavo", WS_POPUP | WS_VISIBLE, 0, 0, 1600, 800, 0, 0, 0, nullptr);
  HWND desktop = CreateWindowExA(0, "BogMndVaert", "", WS_CHILD | WS_VISIBLE, 0, 0, 1600, 800, hoved, 0, 0, nullptr);
  hwndHoved = hoved;
  hwndDesktop = desktop;
  DesktopRect = RECT{0, 0, 1599, 799};

  HWND m = AabnKaskadeVindue(hoved, kBogMedaType, 0, true);
  ASSERT_NE(m, 0u);
  BOGWS *ws = BogVinduesWS(m);
  ASSERT_NE(ws, nullptr);
  ASSERT_EQ(BogHovedRec(ws), anfo);
  ASSERT_EQ(BogPartnerRec(ws), akti);
  // Inside the cells, clear of the frame's caption and borders.
  SendMessageA(m, WM_LBUTTONDOWN, 0, MAKELPARAM(ws->Hoved.RudeX[ENS_CELLER] + 5, ws->Hoved.RudeY[ENS_CELLER] + 5));
  // The posting window takes no keys of its own: the focus given to it goes
  // on to the main window, which hands the keys to the active window; the
  // hours cell has them itself while it is open.
  SetFocus(m);
  PumpUntilIdle();
  EXPECT_EQ(GetFocus(), hoved);
  // While the hours cell has the focus, keys go in as real presses so they reach it. Otherwise
  // they are sent straight to the posting window; the key-up lParam carries repeat count 1 with
  // the previous-state and transition bits set.
  auto tast = [&](UINT vk) {
    if (ws->hwndRet && GetFocus() == ws->hwndRet) {
      tavo::test::PressKey(vk);
    } else {
      SendMessageA(m, WM_KEYDOWN, vk, 1);
      SendMessageA(m, WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001));
    }
    PumpUntilIdle();
  };
  // Tab hands the keys to the month pane, which MndRude 1 shows.
  tast(VK_TAB);
  ASSERT_EQ(ws->MndRude, 1);
  // The first free day after the current one.
  for (int i = 0; i < 10 && (i == 0 || SendMessageA(ws->hwndMnd, MND_TIMER, 0, 0) != 0); ++i) tast(VK_DOWN);
  ASSERT_EQ(SendMessageA(ws->hwndMnd, MND_TIMER, 0, 0), 0);
  // The day is kept for the lookup after the reload.
  const Dato dag = ws->Aktuel.Dato;
  tast(VK_RETURN);
  ASSERT_NE(ws->hwndRet, HWND{});
  // A decimal comma in hundredths: "3,25" is stored as 325.
  tavo::test::TypeText("3,25");
  PumpUntilIdle();
  tast(VK_RETURN);
  ASSERT_EQ(SendMessageA(ws->hwndMnd, MND_TIMER, 0, 0), 325);
  EXPECT_EQ(GetFocus(), hoved) << "the cell gone, the main window has the keys again";
  DestroyWindow(m);
  // Read before saving, so the posting's owner can be compared after the reload.
  const uint8_t insnr = GlobalIndstillinger.insnr;

  // Saving, emptying the tables and loading the folder again proves the hours came from disk, not
  // from memory.
  ASSERT_TRUE(GemAlleData(0, 0));
  storetest::TomAlleTabeller();
  ASSERT_TRUE(SaetSkoleMappe(DataMappeNavn(skole).c_str()));
  ASSERT_EQ(HentAlleData(0), 0);
  const TimoakRaekke *t = FindTimoak(akti, anfo, dag);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Timer, 325);
  // 64 is the live status that the fixture's Postering also sets.
  EXPECT_EQ(t->Status, 64);
  EXPECT_EQ(t->Ejer, insnr);
  GlobalIndstillinger.post = 0;
}

}  // namespace
