// The status overview windows: counting rows into status groups, switching
// the program-wide filter on and off, the key sent for Enter, following the
// current week and the window's sizes.

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "../exchange/skole_fixture.h"
#include "ENS.h"
#include "ENSMUS.h"
#include "FARVER.h"
#include "FONTE.h"
#include "INDSTIL.h"
#include "PROGVINDUER.h"
#include "RELAY.h"
#include "STATUS.h"
#include "STATUSBAR.h"
#include "STATUSFILTER.h"
#include "TASTINFO.h"
#include "VINDUER.h"
#include "tavo/test_dialog.h"
#include "tavo/test_gdi.h"
#include "tavo/test_user.h"
#include "windows.h"

namespace {

using namespace skoletest;

// The tests expect the status windows to open on this week, because SetUp makes kDato the
// program's current date.
constexpr Uge kUge = 202442;    // a week inside the period Aug 2024 - Jul 2025
constexpr Dato kDato = 20241016;

// One recorded message: its id and wParam. lParam is not kept because the checks only look at
// these two.
struct Sendt {
  UINT msg;
  WPARAM w;
};
// These recorders are globals because window procedures cannot reach the fixture. SetUp clears all
// three before each test.
std::vector<Sendt> gLytter;      // the program-wide broadcasts a listed window got
std::vector<Sendt> gHoved;       // the keys the main window got, w | 0x10000 with Ctrl held
std::vector<Dato> gDatoRude;     // what the date pane was told

// Stands in for the main window. It records every key-down and adds bit 0x10000 when GetKeyState
// reports Ctrl down (negative), so the Enter test can tell Ctrl+F5 from plain F12. Other messages
// go to DefWindowProcA.
LRESULT CALLBACK HovedProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_KEYDOWN) {
    gHoved.push_back({m, w | (GetKeyState(VK_CONTROL) < 0 ? 0x10000u : 0u)});
    return 0;
  }
  return DefWindowProcA(h, m, w, l);
}
// The listed window keeps only the two program-wide broadcasts. This lets a test count them, e.g.
// two DATA_AENDRET for Insert then Escape on an active, unfrozen window.
LRESULT CALLBACK LytterProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == DATA_AENDRET || m == AKTUEL_AENDRET) {
    gLytter.push_back({m, w});
    return 0;
  }
  return DefWindowProcA(h, m, w, l);
}
// The date pane keeps the date carried in lParam. The window test compares the last one with
// SkemaPeriode.AktuelDato.
LRESULT CALLBACK DatoProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == STATUS_DATO_SAET) {
    gDatoRude.push_back(static_cast<Dato>(l));
    return 0;
  }
  return DefWindowProcA(h, m, w, l);
}
// The host of the status windows answers ENS_MAA_AKTIVERES with 1 and leaves every other message
// to DefWindowProcA.
LRESULT CALLBACK VaertProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == ENS_MAA_AKTIVERES) return 1;
  return DefWindowProcA(h, m, w, l);
}

// Registers a bare class with only a procedure and a name. SetUp calls it before every test, and
// the result of registering an existing class again is not checked.
void Klasse(const char *navn, WNDPROC proc) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = proc;
  wc.lpszClassName = navn;
  RegisterClassA(&wc);
}

// Reads at most 255 characters. The buffer starts empty, so a window with no text gives "".
std::string Titel(HWND h) {
  char t[256] = "";
  GetWindowTextA(h, t, sizeof t);
  return t;
}

// Builds on Skole's tables and makes four plain windows: the main window (the global hwndHoved), a
// listener in the window list, the date pane hung in StatusFelter.Dato, and a 1600x900 host for
// the status windows.
class Status : public Skole {
 protected:
  void SetUp() override {
    Skole::SetUp();
    tavo::test::ResetUser();
    farver_intern::InitPaletteDybde(32);
    // SuperTavo and both filters are program-wide and are changed by StatusGruppeTast and the
    // tables, so each test starts from them off and empty.
    GlobalIndstillinger.supertavo = 0;
    BegivenhedsFilter = {};
    PosteringsFilter = {};
    gLytter.clear();
    gHoved.clear();
    gDatoRude.clear();
    // Sets the program's current date. The windows open on its week (kUge), or on its month for
    // postings.
    SaetAktuelDato(kDato);
    Klasse("StatusTestHoved", HovedProc);
    Klasse("StatusTestLytter", LytterProc);
    Klasse("StatusTestDato", DatoProc);
    Klasse("StatusTestVaert", VaertProc);
    RegistrerStatusKlasse(hInst);
    // StatusGruppeTast writes the filter into this window's title, and Enter sends its keys here,
    // so the title "TAVO-skema" is the baseline every check compares with.
    hwndHoved = CreateWindowExA(0, "StatusTestHoved", "TAVO-skema", WS_OVERLAPPED, 0, 0, 800, 600, 0, 0, hInst, 0);
    lytter = CreateWindowExA(0, "StatusTestLytter", "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, hInst, 0);
    // Only windows in the window list get DATA_AENDRET and AKTUEL_AENDRET, which is how gLytter
    // learns of them.
    VinduesListeTilfoej(lytter);
    StatusFelter.Dato = CreateWindowExA(0, "StatusTestDato", "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, hInst, 0);
    vaert = CreateWindowExA(0, "StatusTestVaert", "", WS_OVERLAPPED, 0, 0, 1600, 900, 0, 0, hInst, 0);
  }
  void TearDown() override {
    // Each workspace from Ws was calloc'ed and owns its Tal and Hoved.UgeTab arrays, so those are
    // freed before the struct itself.
    for (STATUSWS *w : arbejde) {
      std::free(w->Tal);
      std::free(w->Hoved.UgeTab);
      std::free(w);
    }
    if (vaert) DestroyWindow(vaert);
    // The listener leaves the window list before its handle is destroyed.
    VinduesListeFjern(lytter);
    DestroyWindow(lytter);
    DestroyWindow(StatusFelter.Dato);
    // The global handles are zeroed so no later test sees a destroyed window through them.
    StatusFelter.Dato = 0;
    DestroyWindow(hwndHoved);
    hwndHoved = 0;
    BegivenhedsFilter = {};
    PosteringsFilter = {};
    GlobalIndstillinger.supertavo = 0;
    // Ends a dialog script that an ASSERT may have left running between StartDialogScript and
    // StopDialogScript.
    tavo::test::StopDialogScript();
    Skole::TearDown();
  }

  // A counted workspace without a window.
  STATUSWS *Ws(char art) {
    // calloc starts every field at zero, so Aktiv and Frossen begin at 0 until a test sets them.
    auto *w = static_cast<STATUSWS *>(std::calloc(1, sizeof(STATUSWS)));
    w->Art = art;
    // StatusGrupper gives the kind's group table and count. 'B' works on PosteringsFilter, while
    // 'S' and 'F' share BegivenhedsFilter.
    w->Grupper = StatusGrupper(art, &w->AntalGrupper);
    w->Filter = art == 'B' ? &PosteringsFilter : &BegivenhedsFilter;
    // The columns are built before counting because the counts are kept per column: StatusTal(w,
    // 0, k) is the total and StatusTal(w, UgeTilIndeks(u), k) the count for a week.
    ByggStatusKolonner(w);
    TaelStatus(w);
    // Tests that press keys then set PosY.Aktuel to the 1-based row of the group they act on.
    w->PosY = GridPos{w->AntalGrupper, 1, w->AntalGrupper, 1};
    arbejde.push_back(w);
    return w;
  }

  // Maps a status code to its 1-based row in the kind's group table, or 0 if the kind has no such
  // group. Callers assert non-zero before using it.
  static uint32_t Raekke(const STATUSWS *w, uint32_t kode) {
    for (uint32_t r = 1; r <= w->AntalGrupper; ++r)
      if (w->Grupper[r - 1].Kode == kode) return r;
    return 0;
  }

  // Adds one event row for the week through SkeRaekke, then writes the error byte into the record.
  // It returns the row number so a test can set more fields.
  static uint32_t Begivenhed(Uge uge, uint32_t status, uint8_t ejer, uint8_t fejl = 0) {
    const uint32_t n = SkeRaekke(uge, status, ejer);
    reinterpret_cast<SkeRec *>(GetRec(&tdske, SkemabegBucket(uge), n))->Fejl = fejl;
    return n;
  }
  // The same for postings. The bucket is the date's year and month, e.g. 20241016 / 100 = 202410.
  static void Postering(Dato dato, uint8_t status, uint8_t ejer, uint8_t fejl = 0) {
    const uint32_t n = TimRaekke(dato, status, ejer);
    reinterpret_cast<TimoakRaekke *>(GetRec(&tdtimoak, TimoakBucket(dato / 100), n))->Fejl = fejl;
  }

  // Collects the codes with a non-zero total. Every caller adds at most one counted row per code,
  // so a total above 1 means a row was counted twice and fails the test.
  static std::set<uint32_t> Totaler(const STATUSWS *w) {
    std::set<uint32_t> s;
    for (uint32_t k = 0; k < kStatusKoder; ++k) {
      if (StatusTal(w, 0, k) > 1) ADD_FAILURE() << "code " << k << " counted " << StatusTal(w, 0, k) << " times";
      if (StatusTal(w, 0, k)) s.insert(k);
    }
    return s;
  }

  // 'S' opens events, 'F' errors, and any other kind postings, each as a 1600x900 window inside
  // the host.
  HWND Vindue(char art) {
    const int kmd = art == 'S' ? kStatusBegivenheder : art == 'F' ? kStatusFejl : kStatusPosteringer;
    return CreateStatusWnd(vaert, kmd, art, 0, 0, 1600, 900);
  }

  // vaert is destroyed only if it was made. arbejde holds every workspace from Ws, freed in
  // TearDown.
  HWND lytter = 0, vaert = 0;
  std::vector<STATUSWS *> arbejde;
};

using StatusOversigt = Status;
using StatusFilterSkift = Status;

// ---- counting

TEST_F(StatusOversigt, TaellerHverRaekkeIDensGrupper) {
  // begivenhed is the expected set of totals for both 'S' and 'F', and postering the set for 'B'.
  struct Tilfaelde {
    const char *navn;
    uint8_t ejer;
    uint32_t status;
    uint8_t fejl;
    bool superTavo;
    std::set<uint32_t> begivenhed, postering;
  };
  // The table traces the grouping. A live row with error 17 counts in 4 and 17 for events but only
  // 17 for postings. Error byte 150 counts only in 4, and for postings nowhere. A deleted row goes
  // to 90 or 91 whatever its error. Another installation or SuperTavo puts the row in 80. Status 0
  // counts nowhere.
  const Tilfaelde tab[] = {
      {"local", kEgen, 64, 0, false, {2}, {2}},
      {"sent", kEgen, 64 | 16, 0, false, {3}, {3}},
      {"central", kEgen, 64 | 32, 0, false, {1}, {1}},
      {"central and sent", kEgen, 64 | 32 | 16, 0, false, {1}, {1}},
      {"deleted", kEgen, 64 | 8, 0, false, {90}, {90}},
      {"deleted and sent", kEgen, 64 | 8 | 16, 0, false, {91}, {91}},
      {"deleted with an error", kEgen, 64 | 8, 17, false, {90}, {90}},
      {"error 17", kEgen, 64, 17, false, {4, 17}, {17}},
      {"error 62 sent", kEgen, 64 | 16, 62, false, {4, 62}, {62}},
      {"error 99", kEgen, 64, 99, false, {4, 99}, {99}},
      {"error byte 150", kEgen, 64, 150, false, {4}, {}},
      {"another installation", kAnden, 64 | 32, 17, false, {80}, {80}},
      {"SuperTavo", kEgen, 64, 0, true, {80}, {80}},
      {"SuperTavo with an error", kEgen, 64 | 8, 17, true, {80}, {80}},
      {"free row", kEgen, 0, 17, false, {}, {}},
  };
  for (const Tilfaelde &t : tab) {
    SCOPED_TRACE(t.navn);
    // Both tables are emptied each round so only this round's single row is counted.
    TomSkemabeg();
    TomTimoak();
    // Set before Ws because the flag is read while counting.
    GlobalIndstillinger.supertavo = t.superTavo;
    Begivenhed(kUge, t.status, t.ejer, t.fejl);
    Postering(kDato, static_cast<uint8_t>(t.status), t.ejer, t.fejl);
    EXPECT_EQ(Totaler(Ws('S')), t.begivenhed);
    EXPECT_EQ(Totaler(Ws('F')), t.begivenhed);
    EXPECT_EQ(Totaler(Ws('B')), t.postering);
  }
}

// The second row points at the first through Forste, so it counts as a participant row and its
// error 17 must not show. The total is only {2}.
TEST_F(StatusOversigt, TaellerKunFoersteRaekkerOgTaalerTommeSpande) {
  const uint32_t f = Begivenhed(kUge, 64, kEgen);
  const uint32_t n = Begivenhed(kUge, 64, kEgen, 17);  // a participant row of the same event
  reinterpret_cast<SkeRec *>(GetRec(&tdske, SkemabegBucket(kUge), n))->Forste = f;
  // A bucket holding only row 0.
  TabVar *b = SkemabegBucket(202445);
  // wRecCnt is forced to 1, leaving the bucket with row 0 alone, and counting must pass over it
  // without adding anything.
  NyRaekke(tdske, b);
  b->wRecCnt = 1;
  EXPECT_EQ(Totaler(Ws('S')), (std::set<uint32_t>{2}));
}

// Four sent rows in weeks 202440, 202502 (twice) and 202520 give code 3 a total of 4, with 2 in
// the 202502 column. Foerste and Sidste are the first and last column indices with a count, and
// stay 0 for a code with none.
TEST_F(StatusOversigt, TotalerOgFoersteOgSidsteKolonne) {
  for (Uge u : {202440u, 202502u, 202502u, 202520u}) Begivenhed(u, 64 | 16, kEgen);
  Begivenhed(202502, 64, kEgen, 17);
  STATUSWS *w = Ws('S');
  EXPECT_EQ(StatusTal(w, 0, 3), 4u);
  EXPECT_EQ(StatusTal(w, UgeTilIndeks(202502), 3), 2u);
  EXPECT_EQ(w->Foerste[3], UgeTilIndeks(202440));
  EXPECT_EQ(w->Sidste[3], UgeTilIndeks(202520));
  EXPECT_EQ(w->Foerste[17], UgeTilIndeks(202502));
  EXPECT_EQ(w->Sidste[17], UgeTilIndeks(202502));
  EXPECT_EQ(w->Foerste[2], 0u);
  EXPECT_EQ(w->Sidste[2], 0u);

  // The arrows as the visible columns move over the counts of code 3.
  struct Syn {
    Uge fra;
    uint32_t synlige;
    const char *pil;
  };
  // Arrow cases for code 3. Three columns from 202436 lie before every count (":"). Three from
  // 202445 have counts on both sides ("="). Five from 202521 lie after them all (";"). Forty from
  // 202440 reach past 202520, so every count is in view (" ").
  for (const Syn &s : {Syn{202436, 3, ":"}, Syn{202445, 3, "="}, Syn{202521, 5, ";"}, Syn{202440, 40, " "}}) {
    w->PosX.Foerste = UgeTilIndeks(s.fra);
    w->PosX.Synlige = s.synlige;
    EXPECT_STREQ(StatusPil(w, 3), s.pil) << s.fra;
  }
  EXPECT_STREQ(StatusPil(w, 2), " ");
}

// With no weeks and no months there are no columns. Nothing is counted, and FindStatusKolonne
// still answers 1 for a week.
TEST_F(StatusOversigt, IEnTomPeriodeHarIngenKolonner) {
  Begivenhed(kUge, 64, kEgen);
  // No period read yet.
  SkemaPeriode.AntalUger = 0;
  SkemaPeriode.AntalMaaneder = 0;
  STATUSWS *w = Ws('S');
  EXPECT_EQ(w->AntalKolonner, 0u);
  EXPECT_TRUE(Totaler(w).empty());
  EXPECT_EQ(FindStatusKolonne(w, kUge), 1u);
  STATUSWS *b = Ws('B');
  EXPECT_EQ(b->AntalKolonner, 0u);
}

// ---- switching the filter

TEST_F(StatusFilterSkift, TaendesOgSlukkesPrGruppeOgTast) {
  Begivenhed(kUge, 64, kEgen);            // 2
  Begivenhed(kUge, 64 | 16, kEgen);       // 3
  Begivenhed(kUge, 64, kAnden);           // 80
  Begivenhed(kUge, 64 | 8, kEgen);        // 90
  Begivenhed(kUge, 64 | 8 | 16, kEgen);   // 91
  Begivenhed(kUge, 64, kEgen, 17);        // 4 and 17
  Postering(kDato, 64 | 16, kEgen);       // 3

  const std::string tom = "Denne statusgruppe er tom, og kan derfor ikke tændes";
  const std::string fejl = "Denne statusgruppe kan kun tændes i <ctrl> + F10";
  const std::string soeg = "Denne statusgruppe kan der ikke søges efter";
  const std::string skema = "TAVO-skema - [ Viser kun '";
  // besked is the refusal text, and titel the main window's title after the key.
  struct Tilfaelde {
    char art;
    uint32_t kode;
    UINT tast;
    std::string besked;  // the refusal, or empty
    StatusFilter begivenhed, postering;
    std::string titel;
  };
  // An 'S' error group such as 4 is refused with the Ctrl+F10 text, while 'F' 17 sets the error
  // code. Groups 90 and 91 are refused for Enter and Insert alike. Empty groups (1, 18, 'B' 90)
  // are refused as empty. Code 80 sets Fremmed to 'd' instead of a Tilstand.
  const Tilfaelde tab[] = {
      {'S', 2, VK_INSERT, "", {2, 0, 0, 2, 'S'}, {}, skema + " Lokal begivenhed ' i skema+gantkort ]"},
      {'S', 3, VK_INSERT, "", {3, 0, 0, 3, 'S'}, {}, skema + " Sendt begivenhed ' i skema+gantkort ]"},
      {'S', 80, VK_INSERT, "", {0, 0, 'd', 5, 'S'}, {}, skema + " Fremmed begivenhed ' i skema+gantkort ]"},
      {'S', 1, VK_INSERT, tom, {}, {}, "TAVO-skema"},
      {'S', 4, VK_INSERT, fejl, {}, {}, "TAVO-skema"},
      {'S', 90, VK_RETURN, soeg, {}, {}, "TAVO-skema"},
      {'S', 91, VK_INSERT, soeg, {}, {}, "TAVO-skema"},
      {'F', 17, VK_INSERT, "", {0, 17, 0, 8, 'F'}, {}, skema + " Aktiviteten er allerede skemalagt ' i skema+gantkort ]"},
      {'F', 18, VK_INSERT, tom, {}, {}, "TAVO-skema"},
      {'B', 3, VK_INSERT, "", {}, {3, 0, 0, 3, 'B'}, skema + " Sendt post ' i postering ]"},
      {'B', 90, VK_INSERT, tom, {}, {}, "TAVO-skema"},
  };
  for (const Tilfaelde &t : tab) {
    SCOPED_TRACE(std::string(1, t.art) + " " + std::to_string(t.kode) + " key " + std::to_string(t.tast));
    BegivenhedsFilter = {};
    PosteringsFilter = {};
    // The title is reset each round because a refused key leaves it unchanged and the check
    // expects plain "TAVO-skema".
    SetWindowTextA(hwndHoved, "TAVO-skema");
    STATUSWS *w = Ws(t.art);
    w->PosY.Aktuel = Raekke(w, t.kode);
    ASSERT_NE(w->PosY.Aktuel, 0u);
    // The dialog script records message boxes instead of showing them, so a refusal can be read
    // back.
    tavo::test::StartDialogScript();
    uint32_t tegn = 0;
    StatusGruppeTast(w, t.tast, &tegn);
    const auto bokse = tavo::test::MessageBoxesShown();
    tavo::test::StopDialogScript();
    if (t.besked.empty()) {
      EXPECT_TRUE(bokse.empty());
      // A group that turns on asks for a redraw of everything.
      EXPECT_EQ(tegn, kStatusTegnAlt);
    } else {
      ASSERT_EQ(bokse.size(), 1u);
      EXPECT_EQ(bokse[0].text, t.besked);
      EXPECT_EQ(bokse[0].caption, "Søg status");
      EXPECT_EQ(bokse[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
    }
    // Both filters are checked every round: a 'B' key must leave the event filter empty and the
    // reverse.
    for (auto [faktisk, ventet] : {std::pair{BegivenhedsFilter, t.begivenhed}, std::pair{PosteringsFilter, t.postering}}) {
      EXPECT_EQ(faktisk.Tilstand, ventet.Tilstand);
      EXPECT_EQ(faktisk.FejlKode, ventet.FejlKode);
      EXPECT_EQ(faktisk.Fremmed, ventet.Fremmed);
      EXPECT_EQ(faktisk.Raekke, ventet.Raekke);
      EXPECT_EQ(faktisk.RaekkeArt, ventet.RaekkeArt);
    }
    EXPECT_EQ(Titel(hwndHoved), t.titel);
  }
}

// Lighting a posting group clears the event filter set just before: Tilstand and Raekke return to
// 0, and the title names only the posting group.
TEST_F(StatusFilterSkift, EnGruppeRydderDenAndenArtsFilter) {
  Begivenhed(kUge, 64, kEgen);
  Postering(kDato, 64 | 32, kEgen);
  STATUSWS *s = Ws('S');
  STATUSWS *b = Ws('B');
  s->PosY.Aktuel = Raekke(s, 2);
  b->PosY.Aktuel = Raekke(b, 1);
  uint32_t tegn = 0;
  StatusGruppeTast(s, VK_INSERT, &tegn);
  EXPECT_EQ(BegivenhedsFilter.Tilstand, 2);
  StatusGruppeTast(b, VK_INSERT, &tegn);
  EXPECT_EQ(BegivenhedsFilter.Tilstand, 0);
  EXPECT_EQ(BegivenhedsFilter.Raekke, 0u);
  EXPECT_EQ(PosteringsFilter.Tilstand, 1);
  EXPECT_EQ(Titel(hwndHoved), "TAVO-skema - [ Viser kun ' Central post ' i postering ]");
}

// Delete on row 3 leaves row 2 lit and asks for no redraw. Delete on row 2 clears it. Escape
// clears from any row, here row 90.
TEST_F(StatusFilterSkift, SlukkesMedEscapeAltidOgMedDeleteKunPaaDenTaendteRaekke) {
  Begivenhed(kUge, 64, kEgen);
  Begivenhed(kUge, 64 | 16, kEgen);
  STATUSWS *w = Ws('S');
  w->PosY.Aktuel = Raekke(w, 2);
  uint32_t tegn = 0;
  StatusGruppeTast(w, VK_INSERT, &tegn);
  ASSERT_EQ(BegivenhedsFilter.Tilstand, 2);

  w->PosY.Aktuel = Raekke(w, 3);
  tegn = 0;
  StatusGruppeTast(w, VK_DELETE, &tegn);
  EXPECT_EQ(BegivenhedsFilter.Tilstand, 2) << "Delete on another row";
  EXPECT_EQ(tegn, 0u);
  w->PosY.Aktuel = Raekke(w, 2);
  StatusGruppeTast(w, VK_DELETE, &tegn);
  EXPECT_EQ(BegivenhedsFilter.Tilstand, 0);
  EXPECT_EQ(BegivenhedsFilter.Raekke, 0u);
  EXPECT_EQ(Titel(hwndHoved), "TAVO-skema");

  w->PosY.Aktuel = Raekke(w, 3);
  StatusGruppeTast(w, VK_INSERT, &tegn);
  w->PosY.Aktuel = Raekke(w, 90);
  StatusGruppeTast(w, VK_ESCAPE, &tegn);
  EXPECT_EQ(BegivenhedsFilter.Tilstand, 0);
  EXPECT_EQ(Titel(hwndHoved), "TAVO-skema");

  // The arrows only ask for a redraw of the row or the column.
  for (auto [tast, flag] : {std::pair{VK_LEFT, kStatusTegnKolonne}, std::pair{VK_RIGHT, kStatusTegnKolonne},
                            std::pair{VK_UP, kStatusTegnRaekke}, std::pair{VK_DOWN, kStatusTegnRaekke}}) {
    // tegn is zeroed before each key so the check sees only that key's redraw flag.
    tegn = 0;
    StatusGruppeTast(w, tast, &tegn);
    EXPECT_EQ(tegn, static_cast<uint32_t>(flag)) << tast;
  }
}

// Insert then Escape broadcasts DATA_AENDRET twice when the window is active and not frozen, and
// not at all when it is inactive or frozen.
TEST_F(StatusFilterSkift, SenderDataBeskedKunNaarAktivOgIkkeFrossen) {
  Begivenhed(kUge, 64, kEgen);
  STATUSWS *w = Ws('S');
  w->PosY.Aktuel = Raekke(w, 2);
  struct Tilfaelde {
    uint8_t aktiv, frossen;
    size_t beskeder;
  };
  for (const Tilfaelde &t : {Tilfaelde{1, 0, 2}, Tilfaelde{0, 0, 0}, Tilfaelde{1, 1, 0}}) {
    w->Hoved.Aktiv = t.aktiv;
    w->Frossen = t.frossen;
    gLytter.clear();
    uint32_t tegn = 0;
    StatusGruppeTast(w, VK_INSERT, &tegn);
    StatusGruppeTast(w, VK_ESCAPE, &tegn);
    size_t n = 0;
    for (const Sendt &s : gLytter) n += s.msg == DATA_AENDRET;
    EXPECT_EQ(n, t.beskeder) << int(t.aktiv) << int(t.frossen);
  }
}

// ---- Enter opens a schedule

TEST_F(StatusOversigt, EnterSenderSkemaTastEfterFoersteBegivenhed) {
  // Akti(2) gets the starred name "*A2", and the employee "*MB" is tied to Anfo(2). The cases can
  // then pit a plain participant against a starred one.
  const uint32_t akti = Akti(1);
  const uint32_t stjerneAkti = Akti(2);
  Tekst(reinterpret_cast<AktiRec *>(GetRec(&tdakti, &tvakti, stjerneAkti))->Aktivitet, "*A2");
  MedaRec m{};
  m.id = 1;
  Tekst(m.Initialer, "*MB");
  const uint32_t stjerneMeda = Ny(tdmeda, tvmeda, m);
  const uint32_t anfo = Anfo(1);
  const uint32_t stjerneAnfo = Anfo(2);
  reinterpret_cast<AnfoRec *>(GetRec(&tdanfo, &tvanfo, stjerneAnfo))->meda_id = stjerneMeda;
  LokaRec l{};
  l.id = 1;
  Tekst(l.Lokalenr, "101");
  const uint32_t loka = Ny(tdloka, tvloka, l);

  struct Tilfaelde {
    const char *navn;
    uint8_t fejl;
    uint32_t akti, anfo, loka;
    uint32_t svar;
  };
  // svar selects a key from taster. An activity error goes to the activity (F5) unless it is
  // starred (F6). An employment error goes to F6, or to F5 when the employee is starred. A room
  // error goes to F7, or to F6 without a room. Ids outside their tables give 0, and no key.
  const Tilfaelde tab[] = {
      {"activity error with an activity", 17, akti, anfo, loka, 1},
      {"activity error, starred activity", 17, stjerneAkti, anfo, loka, 2},
      {"employment error", 21, akti, anfo, loka, 2},
      {"employment error, starred employee", 21, akti, stjerneAnfo, loka, 1},
      {"another error code", 40, akti, anfo, loka, 1},
      {"another error code without an activity", 40, 0, anfo, loka, 2},
      {"room error", 32, akti, anfo, loka, 3},
      {"room error without a room", 32, 0, anfo, 0, 2},
      {"only a room", 60, 0, 0, loka, 3},
      {"ids outside their tables", 17, 9999, 9999, 9999, 0},
      {"only starred participants", 60, stjerneAkti, stjerneAnfo, 0, 0},
  };
  // Index 0 is never sent. FindFoersteIStatusGruppe's answer 1 to 3 becomes Ctrl+F5, F6 or F7.
  const UINT taster[4] = {0, VK_F5, VK_F6, VK_F7};
  for (const Tilfaelde &t : tab) {
    SCOPED_TRACE(t.navn);
    TomSkemabeg();
    // A sent row of the same code comes first and is passed over.
    const uint32_t sendt = Begivenhed(kUge, 64 | 16, kEgen, t.fejl);
    reinterpret_cast<SkeRec *>(GetRec(&tdske, SkemabegBucket(kUge), sendt))->akti_id = akti;
    // The second row is the one the search must stop at; its ids vary by case.
    const uint32_t n = Begivenhed(kUge, 64, kEgen, t.fejl);
    auto *r = reinterpret_cast<SkeRec *>(GetRec(&tdske, SkemabegBucket(kUge), n));
    r->akti_id = t.akti;
    r->anfo_id = t.anfo;
    r->loka_id = t.loka;
    STATUSWS *w = Ws('F');
    w->PosY.Aktuel = Raekke(w, t.fejl);
    EXPECT_EQ(FindFoersteIStatusGruppe(w), t.svar);
    gHoved.clear();
    uint32_t tegn = 0;
    StatusGruppeTast(w, VK_RETURN, &tegn);
    if (t.svar) {
      ASSERT_EQ(gHoved.size(), 1u);
      EXPECT_EQ(gHoved[0].w, taster[t.svar] | 0x10000u) << "with Ctrl";
    } else {
      EXPECT_TRUE(gHoved.empty());
    }
    // Enter sets the event filter's error code to the group's code whether or not a key was sent.
    EXPECT_EQ(BegivenhedsFilter.FejlKode, t.fejl);
  }
  // Another week holds nothing for the group.
  SaetAktuelDato(20241120);
  EXPECT_EQ(FindFoersteIStatusGruppe(arbejde.back()), 0u);

  // Postings open the Gantt chart with F12.
  Postering(kDato, 64, kEgen);
  STATUSWS *b = Ws('B');
  b->PosY.Aktuel = Raekke(b, 2);
  gHoved.clear();
  uint32_t tegn = 0;
  StatusGruppeTast(b, VK_RETURN, &tegn);
  ASSERT_EQ(gHoved.size(), 1u);
  EXPECT_EQ(gHoved[0].w, static_cast<WPARAM>(VK_F12));
}

// ---- the window: following the week, freezing, sizes

TEST_F(StatusOversigt, FoelgerUgenOgDatoRuden) {
  Begivenhed(kUge, 64, kEgen);
  HWND h = Vindue('S');
  ASSERT_NE(h, (HWND)0);
  STATUSWS *w = StatusWS(h);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Titel(h), " Statusoversigt begivenheder");
  EXPECT_EQ(SendMessageA(h, VINDUE_ART, 0, 0), kStatusBegivenheder);
  // The window opens with its current column on kUge and reports its kind through VINDUE_ART.
  EXPECT_EQ(w->Hoved.UgeTab[w->PosX.Aktuel], kUge);
  ASSERT_TRUE(w->Hoved.Aktiv);

  gLytter.clear();
  // Right moves the program's week to 202443, broadcasts AKTUEL_AENDRET, and tells the date pane
  // 20241023.
  SendMessageA(h, WM_KEYDOWN, VK_RIGHT, 0);
  EXPECT_EQ(IndeksTilUge(SkemaPeriode.AktuelUgeIndeks), 202443u);
  ASSERT_FALSE(gLytter.empty());
  EXPECT_EQ(gLytter.back().msg, static_cast<UINT>(AKTUEL_AENDRET));
  ASSERT_FALSE(gDatoRude.empty());
  EXPECT_EQ(gDatoRude.back(), SkemaPeriode.AktuelDato);
  EXPECT_EQ(gDatoRude.back(), 20241023u) << "the same weekday a week later";

  // Active, it ignores another window's move unless the date pane asked.
  SaetAktuelDato(20250115);
  SendMessageA(h, AKTUEL_AENDRET, 0, 0);
  EXPECT_EQ(w->Hoved.UgeTab[w->PosX.Aktuel], 202443u);
  SendMessageA(h, AKTUEL_AENDRET, 1, 0);
  EXPECT_EQ(w->Hoved.UgeTab[w->PosX.Aktuel], 202503u);

  // Frozen (the lock of the toolbar, Ctrl+H) it ignores even that, and
  // moving its column leaves the program's week.
  BYTE taster[256] = {};
  // Ctrl is held through the keyboard state only while 'H' is sent, and cleared so the later keys
  // arrive plain.
  taster[VK_CONTROL] = 0x80;
  SetKeyboardState(taster);
  SendMessageA(h, WM_KEYDOWN, 'H', 0);
  std::fill(std::begin(taster), std::end(taster), 0);
  SetKeyboardState(taster);
  ASSERT_TRUE(w->Frossen);
  SaetAktuelDato(20241106);
  SendMessageA(h, AKTUEL_AENDRET, 1, 0);
  EXPECT_EQ(w->Hoved.UgeTab[w->PosX.Aktuel], 202503u);
  // Frozen, Right moves only the window's column. The program's week stays 202445, the week of
  // 20241106.
  SendMessageA(h, WM_KEYDOWN, VK_RIGHT, 0);
  EXPECT_EQ(IndeksTilUge(SkemaPeriode.AktuelUgeIndeks), 202445u);
  DestroyWindow(h);
}

// Posting columns are months. From 20241031 each Right keeps the day where the month allows and
// otherwise takes the month's last day, e.g. 20250228. The program's week follows the new date.
TEST_F(StatusOversigt, PosteringerFoelgerMaanedenMedEnGyldigDato) {
  SaetAktuelDato(20241031);
  HWND h = Vindue('B');
  ASSERT_NE(h, (HWND)0);
  STATUSWS *w = StatusWS(h);
  EXPECT_EQ(Titel(h), " Statusoversigt posteringer");
  EXPECT_EQ(w->Hoved.UgeTab[w->PosX.Aktuel], 202410u);
  const Dato ventet[] = {20241130, 20241231, 20250131, 20250228, 20250331};
  for (Dato d : ventet) {
    SendMessageA(h, WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(SkemaPeriode.AktuelDato, d);
    EXPECT_TRUE(GyldigDato(SkemaPeriode.AktuelDato));
    Uge u = 0;
    DatoTilUge(d, &u, nullptr);
    EXPECT_EQ(IndeksTilUge(SkemaPeriode.AktuelUgeIndeks), u);
  }
  DestroyWindow(h);
}

// For each kind the size asked for is clamped between the minimum, 150 by 100, and the full size
// given for INT_MAX. So 10 gives 150, b-7 stays b-7, and b+500 gives b.
TEST_F(StatusOversigt, Stoerrelser) {
  for (char art : {'S', 'F', 'B'}) {
    SCOPED_TRACE(std::string(1, art));
    const int b = StatusVinduesBredde(art, INT_MAX), h = StatusVinduesHoejde(art, INT_MAX);
    EXPECT_GT(b, 150);
    EXPECT_GT(h, 100);
    EXPECT_EQ(StatusVinduesBredde(art, 10), 150);
    EXPECT_EQ(StatusVinduesHoejde(art, 10), 100);
    EXPECT_EQ(StatusVinduesBredde(art, b - 7), b - 7);
    EXPECT_EQ(StatusVinduesHoejde(art, h - 7), h - 7);
    EXPECT_EQ(StatusVinduesBredde(art, b + 500), b);
    EXPECT_EQ(StatusVinduesHoejde(art, h + 500), h);
    EXPECT_GT(StatusGruppeTekstBredde(art), 3u);
  }
  // More groups and more columns: more room.
  EXPECT_GT(StatusVinduesHoejde('F', INT_MAX), StatusVinduesHoejde('S', INT_MAX));

  HWND w = Vindue('S');
  ASSERT_NE(w, (HWND)0);
  // WM_SIZING clamps the dragged rectangle in place. std::max keeps the bound sane if a full size
  // were below the minimum.
  struct Traek {
    RECT ind;
    UINT kant;
  };
  for (const Traek &t : {Traek{{0, 0, 5000, 5000}, WMSZ_BOTTOMRIGHT}, Traek{{0, 0, 20, 20}, WMSZ_BOTTOMRIGHT},
                         Traek{{0, 0, 300, 200}, WMSZ_RIGHT}}) {
    RECT r = t.ind;
    SendMessageA(w, WM_SIZING, t.kant, reinterpret_cast<LPARAM>(&r));
    EXPECT_GE(r.right - r.left, 150);
    EXPECT_LE(r.right - r.left, std::max(150, StatusVinduesBredde('S', INT_MAX)));
    EXPECT_GE(r.bottom - r.top, 100);
    EXPECT_LE(r.bottom - r.top, std::max(100, StatusVinduesHoejde('S', INT_MAX)));
  }
  // ENS_BREDDE and ENS_HOEJDE answer with the same clamp as the free functions.
  EXPECT_EQ(SendMessageA(w, ENS_BREDDE, 10, 0), 150);
  EXPECT_EQ(SendMessageA(w, ENS_HOEJDE, 10, 0), 100);
  DestroyWindow(w);
}

// Rows added after the window opens count only once DATA_AENDRET or EFTER_IMPORT makes the window
// count again: 0, then 1, then 2.
TEST_F(StatusOversigt, TaellerIgenVedDataBesked) {
  HWND h = Vindue('S');
  ASSERT_NE(h, (HWND)0);
  STATUSWS *w = StatusWS(h);
  EXPECT_EQ(StatusTal(w, 0, 2), 0u);
  Begivenhed(kUge, 64, kEgen);
  SendMessageA(h, DATA_AENDRET, 0, 0);
  EXPECT_EQ(StatusTal(w, 0, 2), 1u);
  Begivenhed(kUge, 64, kEgen);
  SendMessageA(h, EFTER_IMPORT, 0, 0);
  EXPECT_EQ(StatusTal(w, 0, 2), 2u);
  DestroyWindow(h);
}

}  // namespace

namespace {

// Copies the two font files into the ini folder before LoadFonts, registers DummyWndClass with its
// own DC, and shows the host so its children paint.
class StatusOversigtTegning : public Status {
 protected:
  void SetUp() override {
    Status::SetUp();
    for (const char *f : {"Tvo11x8Txt.ttf", "Tvo11x8Tgn.ttf"})
      fs::copy_file(fs::path(TAVO_BINARY_DIR) / "fonts" / f, rod / "ini" / f, fs::copy_options::overwrite_existing);
    LoadFonts(hwndHoved);
    WNDCLASSA wc{};
    wc.style = CS_OWNDC | CS_DBLCLKS;
    wc.lpfnWndProc = DummyWndProc;
    wc.lpszClassName = "DummyWndClass";
    RegisterClassA(&wc);
    ShowWindow(vaert, SW_SHOWNORMAL);
  }
  void TearDown() override {
    UnloadFonts();
    Status::TearDown();
  }
};

// At the size the window asks for, the heading of weeks (months for
// postings, on two lines) lies under the window's button strip with its own
// height, the group rows start under it, and every group row is shown
// whole.
TEST_F(StatusOversigtTegning, UgeoverskriftenLiggerUnderKnapstrimlenOgHverGruppeSes) {
  for (char art : {'S', 'B'}) {
    SCOPED_TRACE(std::string(1, art));
    tavo::test::ClearDrawnTexts();
    HWND h = Vindue(art);
    ASSERT_NE(h, (HWND)0);
    ShowWindow(h, SW_SHOWNORMAL);
    UpdateWindow(h);
    const STATUSWS *w = StatusWS(h);
    const Ens &e = w->Hoved;
    RECT vindue{}, hoved{}, celler{};
    GetWindowRect(h, &vindue);
    GetWindowRect(e.hwndKolHoved, &hoved);
    GetWindowRect(e.hwndCeller, &celler);
    // The strip is taken as 22 pixels under the caption and frame. The heading is 13 pixels high
    // for weeks and 24 for the two lines of months.
    const int strimmel = vindue.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) + 22;
    EXPECT_GE(hoved.top, strimmel) << "the heading lies under the button strip";
    EXPECT_EQ(hoved.bottom - hoved.top, art == 'B' ? 24 : 13);
    EXPECT_GE(celler.top, hoved.bottom);
    // The cell area must reach the end of the last group row as GridCelleSlut measures it.
    EXPECT_GE(celler.bottom - celler.top, static_cast<LONG>(GridCelleSlut(&e.AkseY, w->AntalGrupper)))
        << "the last group row is cut";
    // A heading counts as drawn once any text drawn into the column-heading window holds a digit.
    bool uge = false;
    for (const auto &t : tavo::test::DrawnTexts())
      uge = uge || (t.hwnd == e.hwndKolHoved && t.text.find_first_of("0123456789") != std::string::npos);
    EXPECT_TRUE(uge) << "no heading drawn";
    DestroyWindow(h);
  }
}

TEST_F(StatusOversigtTegning, DenTaendteGruppeFaarMaerkefarvenOgTalleneTegnes) {
  ASSERT_NE(TxtFont, (HFONT)0);
  for (int i = 0; i < 3; ++i) Begivenhed(kUge, 64, kEgen);
  Postering(kDato, 64, kEgen);
  for (char art : {'S', 'B'}) {
    SCOPED_TRACE(std::string(1, art));
    HWND h = Vindue(art);
    ASSERT_NE(h, (HWND)0);
    ShowWindow(h, SW_SHOWNORMAL);
    RECT r{};
    GetClientRect(h, &r);
    SendMessageA(h, WM_SIZE, SIZE_RESTORED, MAKELPARAM(r.right, r.bottom));
    STATUSWS *w = StatusWS(h);
    ASSERT_NE(w->Hoved.dc[ENSDC_RAEKKEHOVED].hdc, (HDC)0);
    // Down goes to the row-2 group, Right then Left return to the same column, and Insert lights
    // that row; the ASSERT checks the filter holds row 2.
    for (UINT t : {VK_DOWN, VK_RIGHT, VK_LEFT, VK_INSERT}) SendMessageA(h, WM_KEYDOWN, t, 0);
    ASSERT_EQ(w->Filter->Raekke, 2u);
    // Samples a pixel 4 pixels right of the group text and 2 pixels into row 2, with the vertical
    // scroll taken off.
    const int x = static_cast<int>(StatusGruppeTekstBredde(art)) + 4;
    const int y = static_cast<int>(GridCelleStart(&w->Hoved.AkseY, 2) - w->Hoved.ScrollY) + 2;
    // Colour 14 is colour 12 mixed with the inactive caption colour: on
    // this screen the colour half way between them.
    const COLORREF a = FarveTab[2], b = FarveTab[12];
    // Each channel is the rounded-up mean, e.g. 100 and 201 give 151.
    const COLORREF maerke = RGB((GetRValue(a) + GetRValue(b) + 1) / 2, (GetGValue(a) + GetGValue(b) + 1) / 2,
                                (GetBValue(a) + GetBValue(b) + 1) / 2);
    EXPECT_EQ(GetPixel(w->Hoved.dc[ENSDC_RAEKKEHOVED].hdc, x, y), maerke);
    const int y1 = static_cast<int>(GridCelleStart(&w->Hoved.AkseY, 1) - w->Hoved.ScrollY) + 2;
    // Row 1 must not carry the colour, and after Escape row 2 loses it as well.
    EXPECT_NE(GetPixel(w->Hoved.dc[ENSDC_RAEKKEHOVED].hdc, x, y1), maerke);
    SendMessageA(h, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_NE(GetPixel(w->Hoved.dc[ENSDC_RAEKKEHOVED].hdc, x, y), maerke);
    SendMessageA(h, DATA_AENDRET, 0, 0);
    DestroyWindow(h);
  }
}

}  // namespace
