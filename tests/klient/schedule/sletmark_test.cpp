// Marking blocks, deleting the event at the cursor and the markings for
// deletion, change and sickness, driven by key records and the mouse with
// the find dialogs answered and read through the dialog hook.
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "FINDDLG.h"
#include "KOPIBEG.h"
#include "MARKBEG.h"
#include "OPTAGET.h"
#include "PLACBEG.h"
#include "RELAY.h"
#include "SKERAEKKE.h"
#include "SKETEGN.h"
#include "SLETBEG.h"
#include "SLETMARK.h"
#include "skemadialoger.h"
#include "skole_fixture.h"
#include "tavo/test_gdi.h"

namespace {

using namespace sketest;
using tavo::test::ShownDialog;

constexpr int S = tavo::test::ModShift, C = tavo::test::ModCtrl;

class Opmaerkning : public SkoleVindue {
 protected:
  void Nulstil() {
    Hoerte().clear();
    tavo::test::StopDialogScript();
    tavo::test::StartDialogScript();
  }
  std::vector<std::string> Tekster() const {
    std::vector<std::string> ud;
    for (const auto &m : tavo::test::MessageBoxesShown()) ud.push_back(m.caption + ": " + m.text);
    return ud;
  }
  // A one-activity window over all weeks, showing lessons by the ring
  // system, its cursor on Monday's first lesson of the current week.
  HWND EnAktivitet() {
    HWND w = Aabn(SKE_AKTI, 'V', 0);
    SendMessageA(w, RING_VALGT, ring, 0);
    SkeStruct *ske = SkemaVinduesSke(w);
    ske->TidPos.Aktuel = 1;
    return w;
  }
  // Bit 2 of the cells of the grid: exactly the rectangle.
  static void KunRektangel(SkeStruct *ske, uint32_t k0, uint32_t r0, uint32_t k1, uint32_t r1, const std::string &trin) {
    uint32_t udenfor = 0, i = 0;
    for (uint32_t k = 1; k <= ske->TidPos.Antal; ++k)
      for (uint32_t r = 1; r <= ske->ObjPos.Antal; ++r) {
        SkeCelle c;
        ASSERT_TRUE(FindSkeCelle(ske, k, r, &c));
        const uint8_t *b = BlokCelle(ske->BlokTab, ske->BlokUger, c.noegle, c.dag, c.slot);
        ASSERT_TRUE(b);
        const bool inde = k >= std::min(k0, k1) && k <= std::max(k0, k1) && r >= std::min(r0, r1) && r <= std::max(r0, r1);
        if (inde) {
          ++i;
          EXPECT_TRUE(*b & BLOK_FLYT) << trin << " cell " << k << "," << r;
        } else if (*b & BLOK_FLYT) {
          ++udenfor;
        }
      }
    EXPECT_EQ(udenfor, 0u) << trin;
    EXPECT_GT(i, 0u);
  }
  // Whether the event in the cell is marked by the user.
  static bool Maerket(SkeStruct *ske, uint32_t k, uint32_t r) {
    const uint32_t i = FindBegivenhedICelle(ske, k, r, nullptr);
    return i && ske->lpSkeVisListe[i].FarveKode == FARVE_MAERKET;
  }
  // The first column of the row that shows an event, 0 for none.
  static uint32_t BegivenhedsKolonne(SkeStruct *ske, uint32_t raekke) {
    for (uint32_t k = 1; k <= ske->TidPos.Antal; ++k)
      if (FindBegivenhedICelle(ske, k, raekke, nullptr)) return k;
    return 0;
  }
  // Ctrl+S answered with OK: the window marks for deletion.
  void SletMarkering(HWND w) {
    Nulstil();
    tavo::test::AnswerNextDialog([](const ShownDialog &d) {
      SendMessageA(d.hwnd, WM_COMMAND, IDOK, 0);
      return 0;
    });
    Tast(w, 'S', C);
  }
  // The subjects of the live events.
  static std::vector<uint32_t> Fag() {
    std::vector<uint32_t> ud;
    for (const auto &b : Levende()) ud.push_back(+Raekke(b.forste)->skfa_id);
    return ud;
  }
  static void SlipShift(HWND w) { SendMessageA(w, WM_KEYUP, VK_SHIFT, 0); }
};

TEST_F(Opmaerkning, TheBlockRefusals) {
  struct Sag {
    const char *navn;
    bool alle;
    std::function<void(SkeStruct *)> saet;
    const char *tekst;
  } sager[] = {
      {"SuperTavo", false, [](SkeStruct *) { GlobalIndstillinger.supertavo = 1; },
       "Der kan ikke mærkes op i et SuperTavoSkema"},
      {"locked", false, [](SkeStruct *) { GlobalIndstillinger.skemalaast = 1; }, "Der kan ikke mærkes op i et låst skema"},
      {"all objects", true, [](SkeStruct *) {},
       "Der kan kun mærkes op til en ny blok, når skemaet viser 1 aktivitet i mange uger.\nAlternativ, start "
       "skemaregistreringen ved at trykke <Enter>"},
      {"layers", false, [](SkeStruct *s) { s->LagVis = 1; },
       "Der kan kun mærkes op til en ny blok, når skemaet vises i 1 lag.\nFjern 'Vis flere lag', tast <Ctrl>+<l>."},
      {"one status", false, [](SkeStruct *s) { s->SaerligVisning = 1; },
       "Der kan ikke mærkes op til en ny blok, når skemaet viser en begrænset mængde begivenheder.\nLuk denne dialog og "
       "annuller fejlstatus ved at trykke på Esc tasten."},
      {"no ring system shown", false, [](SkeStruct *s) { s->RingSystem = 0; },
       "Der kan kun mærkes op til en ny blok, når skemaet vises i en ringetid.\nVælg en ringetid før "
       "opmærkning.\nEller start skemaregistreringen ved at trykke <Enter>"},
      {"no objects", false, [](SkeStruct *s) { s->ObjPos.Antal = 0; },
       "Der kan kun mærkes op til en ny blok, når der er aktiviteter i ugen."},
      {"activity without ring", false, [this](SkeStruct *) { Rec<AktiRec>(tvakti, akti[0])->risy_id = 0; },
       "Der kan kun mærkes op til en ny blok, når der er tilknyttet en ringetid til aktiviteten."},
  };
  for (const Sag &s : sager) {
    HWND w = s.alle ? Vindue(SKE_AKTI, akti[0]) : EnAktivitet();
    SkeStruct *ske = SkemaVinduesSke(w);
    s.saet(ske);
    Nulstil();
    Tast(w, VK_RIGHT, S);
    EXPECT_EQ(Tekster(), std::vector<std::string>{std::string("Opmærkning: ") + s.tekst}) << s.navn;
    EXPECT_EQ(ske->BlokAktiv, 0) << s.navn;
    DestroyWindow(w);
    GlobalIndstillinger.supertavo = GlobalIndstillinger.skemalaast = 0;
    Rec<AktiRec>(tvakti, akti[0])->risy_id = ring;
  }
  // Accepted: the bits of an earlier block go.
  HWND w = EnAktivitet();
  SkeStruct *ske = SkemaVinduesSke(w);
  AllokerBlokke(ske);
  uint8_t *gammel = BlokCelle(ske->BlokTab, ske->BlokUger, 5, 3, 4);
  *gammel = BLOK_FLYT | BLOK_VALGT;
  Nulstil();
  Tast(w, VK_RIGHT, S);
  EXPECT_TRUE(Tekster().empty());
  EXPECT_EQ(ske->BlokAktiv, 1);
  EXPECT_EQ(*gammel, BLOK_VALGT);
}

TEST_F(Opmaerkning, ShiftArrowsGrowAndShrinkTheBlock) {
  HWND w = EnAktivitet();
  SkeStruct *ske = SkemaVinduesSke(w);
  const uint32_t r0 = ske->ObjPos.Aktuel;
  Tast(w, VK_RIGHT, S);
  KunRektangel(ske, 1, r0, 2, r0, "right");
  Tast(w, VK_RIGHT, S);
  Tast(w, VK_DOWN, S);
  KunRektangel(ske, 1, r0, 3, r0 + 1, "right, down");
  uint32_t start = 0, slut = 0;
  ASSERT_TRUE(BlokTider(ske, &start, &slut));
  EXPECT_EQ(start, 800u);
  EXPECT_EQ(slut, 1035u);
  char etiket[32];
  ASSERT_TRUE(TidsEtiketTekst(ske, etiket, sizeof etiket));
  EXPECT_STREQ(etiket, "08.00-10.35");
  Tast(w, VK_LEFT, S);
  Tast(w, VK_UP, S);
  KunRektangel(ske, 1, r0, 2, r0, "left, up");
  ASSERT_TRUE(BlokTider(ske, &start, &slut));
  EXPECT_EQ(slut, 940u);
  // Space takes the block as the chosen cells and ends it.
  Tast(w, VK_SPACE, 0);
  EXPECT_EQ(ske->BlokAktiv, 0);
  SkeCelle c;
  ASSERT_TRUE(FindSkeCelle(ske, 2, r0, &c));
  EXPECT_EQ(*BlokCelle(ske->BlokTab, ske->BlokUger, c.noegle, c.dag, c.slot), BLOK_VALGT);
}

TEST_F(Opmaerkning, ABlocksTimesRunAlongTheTimeAxisOfItsViewAndLayout) {
  // In the time view from the first five-minute slot to the end of the last.
  HWND w = Aabn(SKE_AKTI, 'V', 0, 'T');
  SkeStruct *ske = SkemaVinduesSke(w);
  ske->TidPos.Aktuel = 1;
  uint32_t start = 1, slut = 1;
  EXPECT_FALSE(BlokTider(ske, &start, &slut)) << "no block yet";
  EXPECT_EQ(start, 1u);
  Tast(w, VK_RIGHT, S);
  Tast(w, VK_RIGHT, S);
  ASSERT_TRUE(BlokTider(ske, &start, &slut));
  char etiket[32];
  ASSERT_TRUE(TidsEtiketTekst(ske, etiket, sizeof etiket));
  EXPECT_STREQ(etiket, "08.00-08.15");
  EXPECT_EQ(start, 800u);
  EXPECT_EQ(slut, 815u);
  Tast(w, VK_LEFT, S);
  ASSERT_TRUE(BlokTider(ske, &start, &slut));
  EXPECT_EQ(slut, 810u);
  // With the lessons down the rows the block's times follow the rows.
  HWND l = Aabn(SKE_AKTI, 'L', 0);
  SendMessageA(l, RING_VALGT, ring, 0);
  SkeStruct *ls = SkemaVinduesSke(l);
  ls->ObjPos.Aktuel = 1;
  Tast(l, VK_DOWN, S);
  Tast(l, VK_DOWN, S);
  Tast(l, VK_RIGHT, S);
  ASSERT_TRUE(BlokTider(ls, &start, &slut));
  EXPECT_EQ(start, 800u);
  EXPECT_EQ(slut, 1035u);
}

TEST_F(Opmaerkning, AMouseDragMarksTheBlockToo) {
  WNDCLASSA wc{};
  wc.style = CS_OWNDC | CS_DBLCLKS;
  wc.lpfnWndProc = DummyWndProc;
  wc.lpszClassName = "DummyWndClass";
  RegisterClassA(&wc);
  HWND w = EnAktivitet();
  ShowWindow(w, SW_SHOW);
  SkeStruct *ske = SkemaVinduesSke(w);
  const uint32_t r0 = ske->ObjPos.Aktuel;
  Ens &e = ske->Ens;
  auto punkt = [&](uint32_t k) {
    const int x = static_cast<int>((GridCelleStart(&e.AkseX, k) + GridCelleSlut(&e.AkseX, k)) / 2 - e.ScrollX);
    const int y = static_cast<int>((GridCelleStart(&e.AkseY, r0) + GridCelleSlut(&e.AkseY, r0)) / 2 - e.ScrollY);
    return tavo::test::ScreenPoint(e.hwndCeller, x, y);
  };
  const POINT a = punkt(2), b = punkt(5);
  tavo::test::Drag(a.x, a.y, b.x, b.y, 40);
  tavo::test::PumpUntilIdle();
  KunRektangel(ske, 2, r0, 5, r0, "drag");
}

TEST_F(Opmaerkning, TheDeleteAndChangeRefusals) {
  struct Sag {
    const char *navn;
    UINT vk;
    int mods;
    std::function<void()> saet;
    const char *tekst;
  } foer[] = {
      {"delete, SuperTavo", VK_DELETE, 0, [] { GlobalIndstillinger.supertavo = 1; },
       "Sletning: Der kan ikke slettes skema i et SuperTavoSkema"},
      {"delete, locked", VK_DELETE, 0, [] { GlobalIndstillinger.skemalaast = 1; },
       "Sletning: Der kan ikke slettes skema i et låst skema"},
      {"marking, SuperTavo", 'S', C, [] { GlobalIndstillinger.supertavo = 1; },
       "Sletning: Der kan ikke slettes begivenheder i et SuperTavoSkema"},
      {"marking, locked", 'S', C, [] { GlobalIndstillinger.skemalaast = 1; },
       "Sletning: Der kan ikke slettes begivenheder i et låst skema"},
      {"marking, no events", 'S', C, [] {}, "Sletning: Der er ingen begivenheder at slette i dette skema"},
      {"change, SuperTavo", 'R', C, [] { GlobalIndstillinger.supertavo = 1; },
       "Rettelse: Der kan ikke rettes begivenheder i et SuperTavoSkema"},
      {"change, locked", 'R', C, [] { GlobalIndstillinger.skemalaast = 1; },
       "Rettelse: Der kan ikke rettes begivenheder i et låst skema"},
      {"change, a role proposal missing", 'R', C, [] { RolleForslagene[0] = 0; },
       "Roller mangler: Alle rolleforslag skal være sat for at kunne skemalægge !\n\nDette gøres under System / "
       "Roller "},
  };
  // The same with an event at the cursor, and one sent.
  const auto proev = [&](const Sag &s) {
    HWND w = Vindue(SKE_AKTI, akti[0]);
    s.saet();
    Nulstil();
    Tast(w, s.vk, s.mods);
    EXPECT_EQ(Tekster(), std::vector<std::string>{s.tekst}) << s.navn;
    EXPECT_EQ(SkemaVinduesSke(w)->Tilstand, 'V') << s.navn;
    DestroyWindow(w);
    GlobalIndstillinger.supertavo = GlobalIndstillinger.skemalaast = 0;
    RolleForslagene[0] = optager;
  };
  for (const Sag &s : foer) proev(s);
  const uint32_t f = Begivenhed({{.akti = akti[0]}}, SKE_EGEN | SKE_UROERT);
  for (const Sag &s : foer)
    if (s.tekst != foer[4].tekst) proev(s);
  proev({"marking, a sent event", 'S', C, [] {}, "Sletning: Man kan ikke slette begivenhedder, der er sendt"});
  EXPECT_EQ(+Raekke(f)->Status, uint32_t{SKE_EGEN | SKE_UROERT});
}

TEST_F(Opmaerkning, DeleteRefusesASentEventAndAsksInALockedWeek) {
  const uint32_t sendt = Begivenhed({{.akti = akti[0]}}, SKE_EGEN | SKE_UROERT);
  HWND w = Vindue(SKE_AKTI, akti[0]);
  Nulstil();
  Tast(w, VK_DELETE, 0);
  EXPECT_EQ(Tekster(), std::vector<std::string>{"Sletning: En brik der er sendt kan ikke slettes"});
  EXPECT_EQ(+Raekke(sendt)->Status, uint32_t{SKE_EGEN | SKE_UROERT});
  Raekke(sendt)->Status = 0;

  const uint32_t f = Begivenhed({{.akti = akti[0]}});
  SendMessageA(w, DATA_AENDRET, 0, 0);
  SkemaPeriode.LaasDato = SkemaPeriode.TilDato;
  Nulstil();
  tavo::test::AnswerNextDialog([](const ShownDialog &) { return IDCANCEL; });
  Tast(w, VK_DELETE, 0);
  EXPECT_EQ(Tekster(), std::vector<std::string>{"Låst periode: Vil du arbejde i LÅST periode?"});
  EXPECT_EQ(+Raekke(f)->Status, uint32_t{SKE_EGEN});
  // A row with a change mark needs no question.
  Raekke(f)->Fejl = '<';
  Nulstil();
  Tast(w, VK_DELETE, 0);
  EXPECT_TRUE(Tekster().empty());
  EXPECT_EQ(+Raekke(f)->Status, 0u);
  EXPECT_FALSE(HoertAf(hoved_, HOVED_DATA_AENDRET).empty());
  // The deleted event is in the copy buffer: Ctrl+Insert on another
  // activity brings it back there.
  SkemaPeriode.LaasDato = 0;
  ASSERT_EQ(HuskUgeAVSAntal, 1u);
  Tast(w, VK_DOWN, 0);
  Tast(w, VK_INSERT, C);
  const auto alle = Levende();
  ASSERT_EQ(alle.size(), 1u);
  EXPECT_EQ(alle[0].akti, std::vector<uint32_t>{akti[1]});
  EXPECT_EQ(alle[0].dag, 2);
  EXPECT_EQ(alle[0].start, 800u);
}

TEST_F(Opmaerkning, CtrlDeleteTakesOnlyTheRowsEmployee) {
  const uint32_t to = Begivenhed({{.akti = akti[0], .anfo = anfo[0], .rol = optager}, {.anfo = anfo[1], .rol = optager}});
  HWND w = Vindue(SKE_ANFO, anfo[0]);
  Tast(w, VK_DELETE, C);
  auto alle = Levende();
  ASSERT_EQ(alle.size(), 1u);
  EXPECT_EQ(alle[0].anfo, std::vector<uint32_t>{anfo[1]});
  EXPECT_EQ(alle[0].akti, std::vector<uint32_t>{akti[0]});
  EXPECT_EQ(+Raekke(to)->Status, 0u);
  // Alone on it: the event goes.
  SendMessageA(w, DATA_AENDRET, 0, 0);
  SkeStruct *ske = SkemaVinduesSke(w);
  const auto [kol, raekke] = Celle(ske, anfo[1]);
  ske->ObjPos.Aktuel = raekke;
  ske->TidPos.Aktuel = kol;
  Tast(w, VK_DELETE, C);
  EXPECT_TRUE(Levende().empty());
  // A pending change: the event exists once afterwards.
  const uint32_t aendret =
      Begivenhed({{.akti = akti[0], .anfo = anfo[0], .rol = optager}, {.anfo = anfo[1], .rol = optager}},
                 SKE_EGEN | SKE_AENDRING);
  Raekke(aendret)->Fejl = '=';
  SendMessageA(w, DATA_AENDRET, 0, 0);
  ske->ObjPos.Aktuel = Celle(ske, anfo[0]).second;
  Tast(w, VK_DELETE, C);
  alle = Levende();
  ASSERT_EQ(alle.size(), 1u);
  EXPECT_EQ(alle[0].anfo, std::vector<uint32_t>{anfo[1]});
}

TEST_F(Opmaerkning, CtrlDeleteTakesOnlyTheRowsActivityOrRoom) {
  // The event written again is an own one, no longer known or changed.
  Begivenhed({{.akti = akti[0]}, {.akti = akti[1]}}, SKE_EGEN | SKE_KENDT | SKE_AENDRING);
  HWND a = Vindue(SKE_AKTI, akti[0]);
  AendringsTaellere[AENDRING_NYE_BEGIVENHEDER] = 0;
  Tast(a, VK_DELETE, C);
  auto alle = Levende();
  ASSERT_EQ(alle.size(), 1u);
  EXPECT_EQ(alle[0].akti, std::vector<uint32_t>{akti[1]});
  EXPECT_EQ(alle[0].status, uint32_t{SKE_EGEN});
  EXPECT_EQ(AendringsTaellere[AENDRING_NYE_BEGIVENHEDER], 1u);
  DestroyWindow(a);
  for (uint32_t r = alle[0].forste; Raekke(r) && Raekke(r)->Forste == alle[0].forste; ++r) Raekke(r)->Status = 0;

  Begivenhed({{.akti = akti[2], .loka = loka[0], .lokrolle = 1}, {.loka = loka[1], .lokrolle = 1}});
  HWND l = Vindue(SKE_LOKA, loka[0]);
  Tast(l, VK_DELETE, C);
  alle = Levende();
  ASSERT_EQ(alle.size(), 1u);
  EXPECT_EQ(alle[0].akti, std::vector<uint32_t>{akti[2]});
  std::vector<uint32_t> lokaler;
  for (uint32_t r = alle[0].forste; Raekke(r) && Raekke(r)->Forste == alle[0].forste; ++r)
    if (Raekke(r)->loka_id) lokaler.push_back(+Raekke(r)->loka_id);
  EXPECT_EQ(lokaler, std::vector<uint32_t>{loka[1]});
}

TEST_F(Opmaerkning, CtrlSOnAnEmptyCellOffersOnlyTheOwners) {
  Begivenhed({{.akti = akti[1]}});
  HWND w = Vindue(SKE_AKTI, akti[0]);
  Nulstil();
  std::vector<int> ids;
  std::string titel;
  tavo::test::AnswerNextDialog([&](const ShownDialog &d) {
    for (const auto &c : d.controls) ids.push_back(c.id);
    titel = d.caption;
    return 2;
  });
  Tast(w, 'S', C);
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<int>{IDOK, IDCANCEL, IDC_FIND_EGNE, IDC_FIND_FREMMEDE, IDC_FIND_ALLE, IDC_FIND_GRUPPE}));
  EXPECT_EQ(titel, " Find begivenheder der skal slettes");
  EXPECT_EQ(SkemaVinduesSke(w)->Tilstand, 'V');
  // Plain S does nothing.
  Nulstil();
  Tast(w, 'S', 0);
  EXPECT_TRUE(tavo::test::DialogFailures().empty());
  EXPECT_EQ(SkemaVinduesSke(w)->Tilstand, 'V');
}

TEST_F(Opmaerkning, MarkingForDeletionStartsFromTheEventAtTheCursor) {
  Begivenhed({{.akti = akti[0], .anfo = anfo[0], .rol = optager, .minut = 45}});
  SkrivRaekker({{.akti = akti[1], .anfo = anfo[0], .rol = optager, .minut = 45}},
               {.ejer = kEgen + 1, .risy = ring, .dag = 2, .lektion = 1, .start = 800, .slut = 845});
  struct Sag {
    uint32_t akti;
    const char *status;
  } sager[] = {{akti[0], "KSMLREB"}, {akti[1], "KSMLRFB"}, {akti[2], "E"}};
  for (const Sag &s : sager) {
    HWND w = Vindue(SKE_AKTI, s.akti);
    SkeStruct *ske = SkemaVinduesSke(w);
    Nulstil();
    std::string status;
    tavo::test::AnswerNextDialog([&](const ShownDialog &) {
      status = ske->Statustekst;
      return IDCANCEL;
    });
    Tast(w, 'S', C);
    EXPECT_EQ(status, s.status);
    // The search starts from the event's properties, or from none.
    EXPECT_EQ(ske->SoegAVS.aktiAntal, s.akti == akti[2] ? 0u : 1u);
    EXPECT_EQ(ske->Tilstand, 'V');
    EXPECT_STREQ(ske->Statustekst, "");
    DestroyWindow(w);
  }
}

TEST_F(Opmaerkning, MarkingForDeletionFollowsTheDialogAndEnterDeletes) {
  Begivenhed({{.akti = akti[0], .anfo = anfo[0], .rol = optager, .minut = 45}}, SKE_EGEN, 31);
  SkrivRaekker({{.akti = akti[1], .anfo = anfo[0], .rol = optager, .minut = 45}},
               {.id = 32, .risy = ring, .dag = 3, .lektion = 1, .start = 800, .slut = 845});
  SkrivRaekker({{.akti = akti[2], .anfo = anfo[0], .rol = optager, .minut = 45}},
               {.id = 33, .ejer = kEgen + 1, .risy = ring, .dag = 4, .lektion = 1, .start = 800, .slut = 845});
  HWND w = Vindue(SKE_AKTI, akti[0]);
  SkeStruct *ske = SkemaVinduesSke(w);
  Nulstil();
  std::map<int, int> tilstand;
  uint32_t fundneAlle = 0, fundneEgne = 0;
  std::string efterAlle;
  tavo::test::AnswerNextDialog([&](const ShownDialog &d) {
    for (const auto &c : d.controls) tilstand[c.id] = c.checked;
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d.hwnd, IDC_FIND_ANFO)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d.hwnd, IDC_FIND_LOKA)));
    EXPECT_FALSE(IsWindowEnabled(w)) << "the window waits for the dialog";
    SendMessageA(d.hwnd, WM_COMMAND, IDC_FIND_ALLE, 0);
    efterAlle = ske->Statustekst;
    EXPECT_EQ(IsDlgButtonChecked(d.hwnd, IDC_FIND_EGNE), BST_UNCHECKED);
    EXPECT_EQ(IsDlgButtonChecked(d.hwnd, IDC_FIND_ALLE), BST_CHECKED);
    fundneAlle = TaelFundne(ske);
    SendMessageA(d.hwnd, WM_COMMAND, IDC_FIND_EGNE, 0);
    fundneEgne = TaelFundne(ske);
    return 1;
  });
  Tast(w, 'S', C);
  EXPECT_EQ(tilstand[IDC_FIND_AKTI], BST_INDETERMINATE);
  EXPECT_EQ(tilstand[IDC_FIND_ANFO], BST_CHECKED);
  EXPECT_EQ(tilstand[IDC_FIND_LOKA], BST_UNCHECKED);
  EXPECT_EQ(tilstand[IDC_FIND_EGNE], BST_CHECKED);
  EXPECT_EQ(efterAlle, "MA");
  EXPECT_EQ(fundneAlle, 3u);
  EXPECT_EQ(fundneEgne, 2u);
  EXPECT_EQ(ske->Tilstand, 'S');
  EXPECT_STREQ(ske->Statustekst, "ME");
  EXPECT_STREQ(ske->Ens.Titel, kTitelSlet);
  // Choosing the found events marks them; Enter deletes them.
  for (uint32_t a : {akti[0], akti[1]}) {
    const uint32_t r = Celle(ske, a).second;
    for (uint32_t k = 1; k <= ske->TidPos.Antal; ++k)
      if (FindBegivenhedICelle(ske, k, r, nullptr)) {
        KlikCelle(w, ske, k, r, true);
        break;
      }
  }
  ASSERT_EQ(TaelMarkerede(ske), 2u);
  Nulstil();
  tavo::test::AnswerNextDialog([](const ShownDialog &) { return IDOK; });
  Tast(w, VK_RETURN, 0);
  EXPECT_EQ(Tekster(), std::vector<std::string>{"Sletning: Skal de 2 opmærkede begivenheder slettes ?"});
  const auto alle = Levende();
  ASSERT_EQ(alle.size(), 1u);
  EXPECT_EQ(alle[0].akti, std::vector<uint32_t>{akti[2]});
  EXPECT_EQ(ske->Tilstand, 'V');
  EXPECT_STRNE(ske->Ens.Titel, kTitelSlet);
}

TEST_F(Opmaerkning, MarkingForChange) {
  Begivenhed({{.akti = akti[0], .anfo = anfo[0], .rol = optager, .minut = 45}});
  const uint32_t fremmed = SkrivRaekker({{.akti = akti[1]}}, {.ejer = kEgen + 1, .risy = ring, .dag = 2, .lektion = 1});
  HWND w = Vindue(SKE_AKTI, akti[0]);
  SkeStruct *ske = SkemaVinduesSke(w);
  // The refusals, each at its own cell.
  struct Afvisning {
    uint32_t akti;
    std::function<void()> saet;
    const char *tekst;
  } afvisninger[] = {
      {akti[2], [] {}, "Rettelse: Der kan kun rettes/flyttes med udgangspunkt i en begivenhed"},
      {akti[1], [] {}, "Rettelse: Kun egne begivenheder kan rettes"},
      {akti[1], [&] { Raekke(fremmed)->risy_id = 0; }, "Rettelse: Man kan ikke rette dagskema"},
      {akti[1], [&] { Raekke(fremmed)->Status = SKE_EGEN | SKE_UROERT; },
       "Rettelse: Man kan ikke rette begivenhedder der er sendt"},
  };
  for (const auto &a : afvisninger) {
    a.saet();
    SendMessageA(w, DATA_AENDRET, 0, 0);
    ske->ObjPos.Aktuel = Celle(ske, a.akti).second;
    Nulstil();
    Tast(w, 'R', C);
    EXPECT_EQ(Tekster(), std::vector<std::string>{a.tekst});
    EXPECT_EQ(ske->Tilstand, 'V');
  }
  // The change dialog of an activity window wants one more property.
  ske->ObjPos.Aktuel = Celle(ske, akti[0]).second;
  Nulstil();
  bool aabenEfterAfvisning = false, udenAktiviteter = false;
  std::string afvist;
  tavo::test::AnswerNextDialog([&](const ShownDialog &d) {
    udenAktiviteter = d.Control(IDC_FIND_AKTI) == nullptr && d.caption == " Find begivenheder der skal rettes";
    SendMessageA(d.hwnd, WM_COMMAND, IDC_FIND_ANFO, 0);  // untick the employees
    SendMessageA(d.hwnd, WM_COMMAND, IDOK, 0);
    aabenEfterAfvisning = IsWindow(d.hwnd) && IsWindowVisible(d.hwnd);
    SendMessageA(d.hwnd, WM_COMMAND, IDC_FIND_ANFO, 0);
    SendMessageA(d.hwnd, WM_COMMAND, IDOK, 0);
    return 0;
  });
  tavo::test::AnswerNextDialog([&](const ShownDialog &d) {
    afvist = d.caption + ": " + d.text;
    return IDOK;
  });
  Tast(w, 'R', C);
  EXPECT_TRUE(udenAktiviteter);
  EXPECT_TRUE(aabenEfterAfvisning);
  EXPECT_EQ(afvist, "Afgrænsning ikke OK: Der skal vælges mindst 1 fælles egenskab udover aktivitet");
  EXPECT_EQ(ske->Tilstand, 'R');
  EXPECT_STREQ(ske->Statustekst, "KMRE");
  EXPECT_STREQ(ske->Ens.Titel, kTitelRet);
  // Enter asks for the entry window in change mode.
  Nulstil();
  Tast(w, VK_RETURN, 0);
  ASSERT_EQ(HoertAf(hoved_, HOVED_INDTAST_LEKTION).size(), 1u);
  EXPECT_EQ(+AktuelAVS.Kode5, 'R');
  EXPECT_EQ(+GammelAVS.aktiAntal, 1u);
  EXPECT_EQ(ske->RetStartet, 1);
  // Plain R does nothing.
  Tast(w, VK_ESCAPE, 0);
  Nulstil();
  Tast(w, 'R', 0);
  EXPECT_TRUE(Tekster().empty());
  EXPECT_EQ(ske->Tilstand, 'V');
}

// The change dialog of an event with two teachers and a room paints the
// starting event's values beside their boxes, each kind under its own
// heading, and no heading runs into the next.
TEST_F(Opmaerkning, TheFindDialogsHeadingsAndValuesStandApart) {
  Begivenhed({{.akti = akti[0], .anfo = anfo[0], .rol = optager, .minut = 45, .loka = loka[0], .lokrolle = 1},
              {.akti = akti[0], .anfo = anfo[1], .rol = optager, .minut = 45}});
  HWND w = Vindue(SKE_AKTI, akti[0]);
  SkeStruct *ske = SkemaVinduesSke(w);
  ske->ObjPos.Aktuel = Celle(ske, akti[0]).second;
  Nulstil();
  struct Tekst {
    int x, y, b;
    std::string t;
  };
  std::vector<Tekst> tekster;
  tavo::test::AnswerNextDialog([&](const ShownDialog &d) {
    tavo::test::ClearDrawnTexts();
    RedrawWindow(d.hwnd, nullptr, 0, RDW_INVALIDATE | RDW_UPDATENOW);
    tavo::test::SaveWindowPng(d.hwnd, TAVO_BINARY_DIR "/tests/klient/schedule/finddialog.png");
    // Measured in the dialog's font, which the values are drawn in.
    HDC dc = GetDC(d.hwnd);
    const HGDIOBJ skrift = static_cast<HGDIOBJ>(SendMessageA(d.hwnd, WM_GETFONT, 0, 0));
    LOGFONTA lf{};
    GetObjectA(skrift, sizeof lf, &lf);
    HGDIOBJ gl = SelectObject(dc, skrift);
    for (const tavo::test::DrawnText &t : tavo::test::DrawnTexts()) {
      if (t.hwnd != d.hwnd) continue;
      EXPECT_EQ(t.face, lf.lfFaceName) << t.text;
      SIZE sz{};
      GetTextExtentPoint32A(dc, t.text.c_str(), static_cast<int>(t.text.size()), &sz);
      tekster.push_back({t.x, t.y, static_cast<int>(sz.cx), t.text});
    }
    SelectObject(dc, gl);
    ReleaseDC(d.hwnd, dc);
    return IDCANCEL;
  });
  Tast(w, 'R', C);
  auto Find = [&](const std::string &t) -> const Tekst * {
    for (const Tekst &k : tekster)
      if (k.t.rfind(t, 0) == 0) return &k;
    return nullptr;
  };
  const Tekst *aktivitet = Find("Aktivitet"), *medarbejdere = Find("Medarbejdere"), *lokaler = Find("Lokaler");
  ASSERT_TRUE(aktivitet && medarbejdere && lokaler);
  EXPECT_LE(aktivitet->x + aktivitet->b, medarbejdere->x) << "Aktivitet runs into Medarbejdere";
  EXPECT_LE(medarbejdere->x + medarbejdere->b, lokaler->x) << "Medarbejdere runs into Lokaler";
  const MedaRec *m = Rec<MedaRec>(tvmeda, Rec<AnfoRec>(tvanfo, anfo[0])->meda_id);
  const Tekst *laerer = Find(std::string(m->Initialer, strnlen(m->Initialer, sizeof m->Initialer)));
  const LokaRec *l = Rec<LokaRec>(tvloka, loka[0]);
  const Tekst *lokale = Find(std::string(l->Lokalenr, strnlen(l->Lokalenr, sizeof l->Lokalenr)));
  ASSERT_TRUE(laerer && lokale);
  EXPECT_EQ(laerer->x, medarbejdere->x) << "the teacher is not under Medarbejdere";
  EXPECT_EQ(lokale->x, lokaler->x) << "the room is not under Lokaler";
}

TEST_F(Opmaerkning, SicknessRegistration) {
  const uint32_t syg = Rolle({"SYG", "", "S1"});
  Rec<SkemarolRec>(tvskemarol, syg)->Check_skemasammenfald = 'J';
  const uint32_t ikke = Rolle({"OBS"});
  Begivenhed({{.akti = akti[0], .anfo = anfo[0], .rol = optager}}, SKE_EGEN, 41);
  HWND a = Vindue(SKE_AKTI, akti[0]);
  Nulstil();
  Tast(a, 'Y', C);
  EXPECT_EQ(Tekster(),
            std::vector<std::string>{"Sygdomsregistrering: Der kan kun registreres sygdom i et medarbejderskema"});
  DestroyWindow(a);
  struct Sag {
    std::vector<Deltager> d;
    const char *tekst;
  } sager[] = {
      {{{.akti = akti[1], .anfo = anfo[1], .rol = optager}, {.anfo = anfo[2], .rol = optager}},
       "Sygdom: Den automatiske sygdomsfunktion kan kun benyttes, når der er tilknyttet netop 1 medarbejder. Benyt "
       "derfor ret funktionen"},
      {{{.akti = akti[1], .anfo = anfo[1], .rol = ikke}},
       "Sygdom: Den automatiske sygdomsfunktion kan kun benyttes, når medarbejderen er tilknyttet med en rolle der "
       "optager. Benyt derfor ret funktionen"},
      {{{.akti = akti[1], .anfo = anfo[1], .rol = syg}},
       "Sygdom: Den automatiske sygdomsfunktion kan ikke benyttes, når medarbejderen allerede er registreret som syg. "
       "Benyt derfor ret funktionen"},
  };
  for (const Sag &s : sager) {
    const uint32_t f = SkrivRaekker(s.d, {.risy = ring, .dag = 3, .lektion = 1, .start = 800, .slut = 845});
    HWND w = Vindue(SKE_ANFO, anfo[1]);
    SkeStruct *ske = SkemaVinduesSke(w);
    ske->TidPos.Aktuel += ske->Vis.SidsteSlot - ske->Vis.FoersteSlot + 1;  // Wednesday
    Nulstil();
    Tast(w, 'Y', C);
    EXPECT_EQ(Tekster(), std::vector<std::string>{s.tekst});
    EXPECT_EQ(ske->Tilstand, 'V');
    DestroyWindow(w);
    for (uint32_t r = f; Raekke(r) && Raekke(r)->Forste == f; ++r) Raekke(r)->Status = 0;
  }
  // Accepted, without a dialog.
  for (int shift : {0, S}) {
    HWND w = Vindue(SKE_ANFO, anfo[0]);
    SkeStruct *ske = SkemaVinduesSke(w);
    Nulstil();
    Tast(w, 'Y', C | shift);
    EXPECT_TRUE(Tekster().empty());
    EXPECT_EQ(ske->Tilstand, 'R');
    EXPECT_EQ(ske->SygdomFlag, 1);
    EXPECT_STREQ(ske->Statustekst, shift ? "MLSRE" : "MRE");
    EXPECT_STREQ(ske->Ens.Titel, kTitelSygdom);
    DestroyWindow(w);
  }
  // Plain Y places nothing and marks nothing.
  HWND w = Vindue(SKE_ANFO, anfo[0]);
  Nulstil();
  Tast(w, 'Y', 0);
  EXPECT_TRUE(Tekster().empty());
  EXPECT_EQ(SkemaVinduesSke(w)->Tilstand, 'V');
}

// The moving corner may pass back over the start corner: the cells it left
// on the far side leave the block.
TEST_F(Opmaerkning, TheBlockFollowsItsCornerBackPastTheStart) {
  struct Sag {
    const char *navn;
    std::vector<UINT> taster;
    uint32_t kol;  // the moving corner's column at the end
    uint32_t ned;  // and its row below the start
  } sager[] = {
      {"two left, three right", {VK_LEFT, VK_LEFT, VK_RIGHT, VK_RIGHT, VK_RIGHT}, 4, 0},
      {"two up, three down", {VK_UP, VK_UP, VK_DOWN, VK_DOWN, VK_DOWN}, 3, 1},
      {"left and up, then right and down past", {VK_LEFT, VK_UP, VK_RIGHT, VK_RIGHT, VK_DOWN, VK_DOWN}, 4, 1},
  };
  for (const Sag &s : sager) {
    HWND w = EnAktivitet();
    SkeStruct *ske = SkemaVinduesSke(w);
    ske->TidPos.Aktuel = 3;
    const uint32_t r0 = ske->ObjPos.Aktuel;
    ASSERT_GT(r0, 2u);
    for (UINT t : s.taster) Tast(w, t, S);
    KunRektangel(ske, 3, r0, s.kol, r0 + s.ned, s.navn);
    DestroyWindow(w);
  }
}

// One lesson over two weeks has that lesson's times; a block that runs
// from one day into the next has none, and the label shows the cursor's
// cell again rather than the times of the block before.
TEST_F(Opmaerkning, ABlockOverTwoDaysHasNoTimes) {
  HWND w = EnAktivitet();
  SkeStruct *ske = SkemaVinduesSke(w);
  uint32_t start = 0, slut = 0;
  char etiket[32];
  Tast(w, VK_DOWN, S);
  ASSERT_TRUE(BlokTider(ske, &start, &slut));
  EXPECT_EQ(start, 800u);
  EXPECT_EQ(slut, 845u);
  Tast(w, VK_UP, 0);
  ASSERT_EQ(ske->BlokAktiv, 0);
  ske->TidPos.Aktuel = 7;  // Monday's lesson 7 of 8
  Tast(w, VK_RIGHT, S);
  ASSERT_TRUE(BlokTider(ske, &start, &slut));
  EXPECT_EQ(start, 1330u);
  EXPECT_EQ(slut, 1510u);
  Tast(w, VK_RIGHT, S);
  ASSERT_TRUE(BlokTider(ske, &start, &slut));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(slut, 0u);
  ASSERT_TRUE(TidsEtiketTekst(ske, etiket, sizeof etiket));
  EXPECT_STREQ(etiket, "08.00-08.45");
}

// Space on a minimised window only brings it back, and the block stays;
// asked about, the window neither restores itself nor offers the key. A
// block's refusal comes when Space is pressed, not when it is asked about.
TEST_F(Opmaerkning, SpaceOnAMinimisedWindowOnlyRestoresIt) {
  HWND w = EnAktivitet();
  SkeStruct *ske = SkemaVinduesSke(w);
  Tast(w, VK_RIGHT, S);
  ASSERT_EQ(ske->BlokAktiv, 1);
  ShowWindow(w, SW_MINIMIZE);
  ASSERT_TRUE(IsIconic(w));
  EXPECT_FALSE(Kan(w, VK_SPACE));
  EXPECT_TRUE(IsIconic(w));
  Tast(w, VK_SPACE, 0);
  EXPECT_FALSE(IsIconic(w));
  EXPECT_EQ(ske->BlokAktiv, 1);

  GlobalIndstillinger.skemalaast = 1;
  Nulstil();
  EXPECT_FALSE(Kan(w, VK_SPACE));
  EXPECT_TRUE(Tekster().empty());
  Tast(w, VK_SPACE, 0);
  EXPECT_EQ(Tekster(), std::vector<std::string>{"Opmærkning: Der kan ikke mærkes op i et låst skema"});
  EXPECT_EQ(ske->BlokAktiv, 1);
  // Taken, the block's cells are drawn again as chosen ones, and the tile
  // panel is told of the cell with the rest of the window.
  GlobalIndstillinger.skemalaast = 0;
  hwndBrikInfo = toolbar_;
  Nulstil();
  Tast(w, VK_SPACE, 0);
  hwndBrikInfo = 0;
  EXPECT_EQ(ske->BlokAktiv, 0);
  EXPECT_FALSE(HoertAf(toolbar_, BRIKINFO_VIS).empty());
}

// What stops a new block in the plain view does not stop one in a
// marking, where the block marks events rather than cells.
TEST_F(Opmaerkning, AMarkingTakesABlockTheViewsLimitsWouldStop) {
  struct Sag {
    const char *navn;
    std::function<void(SkeStruct *)> saet;
  } sager[] = {
      {"all objects", [](SkeStruct *) {}},
      {"layers", [](SkeStruct *s) { s->LagVis = 1; }},
      {"one status", [](SkeStruct *s) { s->SaerligVisning = 1; }},
      {"no ring system shown", [](SkeStruct *s) { s->RingSystem = 0; }},
      {"activity without ring", [this](SkeStruct *) { Rec<AktiRec>(tvakti, akti[0])->risy_id = 0; }},
  };
  Begivenhed({{.akti = akti[0]}});
  for (const Sag &s : sager) {
    HWND w = Vindue(SKE_AKTI, akti[0]);
    SendMessageA(w, RING_VALGT, ring, 0);
    SkeStruct *ske = SkemaVinduesSke(w);
    SletMarkering(w);
    ASSERT_EQ(ske->Tilstand, 'S') << s.navn;
    s.saet(ske);
    Nulstil();
    Tast(w, VK_RIGHT, S);
    EXPECT_TRUE(Tekster().empty()) << s.navn;
    EXPECT_EQ(ske->BlokAktiv, 1) << s.navn;
    DestroyWindow(w);
    Rec<AktiRec>(tvakti, akti[0])->risy_id = ring;
  }
}

// Only an activity's schedule by lessons needs the activity's ring: the
// employee's schedule and the time view take a block without one.
TEST_F(Opmaerkning, OnlyTheActivitysLessonViewAsksForItsRing) {
  for (uint32_t a : akti) Rec<AktiRec>(tvakti, a)->risy_id = 0;
  struct Sag {
    const char *navn;
    char art, visning;
  } sager[] = {{"employee by lessons", SKE_ANFO, 'L'}, {"activity by time", SKE_AKTI, 'T'}};
  for (const Sag &s : sager) {
    HWND w = Aabn(s.art, 'V', 0, s.visning);
    SendMessageA(w, RING_VALGT, ring, 0);
    SkeStruct *ske = SkemaVinduesSke(w);
    ske->TidPos.Aktuel = 1;
    Nulstil();
    Tast(w, VK_RIGHT, S);
    EXPECT_TRUE(Tekster().empty()) << s.navn;
    EXPECT_EQ(ske->BlokAktiv, 1) << s.navn;
    DestroyWindow(w);
  }
}

// In the deletion marking a block marks the found events it takes in and
// gives back those it lets go. It works from the cursor's event: from an
// unmarked one it marks, from a marked one it unmarks, and a mark made by
// a click before stays.
TEST_F(Opmaerkning, ABlockInTheDeletionMarkingMarksAndUnmarksEvents) {
  // Tuesday's lessons 1, 3 and 2 (the last written).
  const struct {
    uint8_t lektion;
    uint32_t start, slut;
  } lektioner[] = {{1, 800, 845}, {3, 950, 1035}, {2, 855, 940}};
  for (const auto &l : lektioner)
    SkrivRaekker({{.akti = akti[0]}},
                 {.id = 50u + l.lektion, .risy = ring, .dag = 2, .lektion = l.lektion, .start = l.start, .slut = l.slut});
  HWND w = Vindue(SKE_AKTI, akti[0]);
  SendMessageA(w, RING_VALGT, ring, 0);
  SkeStruct *ske = SkemaVinduesSke(w);
  const auto [k, r] = Celle(ske, akti[0]);
  SletMarkering(w);
  ASSERT_EQ(ske->Tilstand, 'S');
  ASSERT_EQ(TaelFundne(ske), 3u);
  const auto maerker = [&, k = k, r = r] {
    std::string m;
    for (uint32_t i = 0; i < 3; ++i) m += Maerket(ske, k + i, r) ? 'x' : '-';
    return m;
  };
  // A click marks lesson 2 first; then the blocks, Shift let go before
  // the one that starts from lesson 3.
  KlikCelle(w, ske, k + 1, r, true);
  AfslutTraek(ske);
  ASSERT_EQ(maerker(), "-x-");
  struct Trin {
    const char *navn;
    bool slip;
    std::vector<UINT> taster;
    const char *maerker;
  } trin[] = {
      {"two right", false, {VK_RIGHT, VK_RIGHT}, "-xx"},
      {"two back", false, {VK_LEFT, VK_LEFT}, "-x-"},
      {"two right again", false, {VK_RIGHT, VK_RIGHT}, "-xx"},
      {"from lesson 3, one left", true, {VK_LEFT}, "--x"},
      {"one more left", false, {VK_LEFT}, "--x"},
      {"two right", false, {VK_RIGHT, VK_RIGHT}, "-xx"},
  };
  for (const Trin &t : trin) {
    if (t.slip) SlipShift(w);
    for (UINT v : t.taster) Tast(w, v, S);
    EXPECT_EQ(maerker(), t.maerker) << t.navn;
  }
}

// The change marking marks by a block too, and so does the AutoSkema view
// of all activities, which otherwise takes no block.
TEST_F(Opmaerkning, TheChangeMarkingAndTheAutoSkemaViewMarkByABlock) {
  for (uint8_t l : {1, 2}) {
    const uint32_t start = l == 1 ? 800 : 855, slut = l == 1 ? 845 : 940;
    SkrivRaekker({{.akti = akti[0], .anfo = anfo[0], .rol = optager, .minut = 45}},
                 {.id = 60u + l, .risy = ring, .dag = 2, .lektion = l, .start = start, .slut = slut});
    SkrivRaekker({{.akti = akti[0]}},
                 {.id = 70u + l, .status = SKE_AUTOSKEMA, .risy = ring, .dag = 2, .lektion = l, .start = start,
                  .slut = slut},
                 kAar, kUge + 1);
  }
  HWND w = Vindue(SKE_AKTI, akti[0]);
  SendMessageA(w, RING_VALGT, ring, 0);
  SkeStruct *ske = SkemaVinduesSke(w);
  const auto [k, r] = Celle(ske, akti[0]);
  Nulstil();
  tavo::test::AnswerNextDialog([](const ShownDialog &d) {
    SendMessageA(d.hwnd, WM_COMMAND, IDOK, 0);
    return 0;
  });
  Tast(w, 'R', C);
  ASSERT_EQ(ske->Tilstand, 'R');
  Tast(w, VK_RIGHT, S);
  EXPECT_TRUE(Maerket(ske, k + 1, r));
  EXPECT_FALSE(Maerket(ske, k, r));
  SlipShift(w);
  Tast(w, VK_ESCAPE, 0);
  Tast(w, VK_LEFT, 0);
  ASSERT_EQ(ske->Tilstand, 'V');

  Tast(w, 'O', C);
  ASSERT_EQ(ske->Variant, 'A');
  ASSERT_EQ(ske->TidPos.Aktuel, k);
  Nulstil();
  Tast(w, VK_RIGHT, S);
  EXPECT_TRUE(Tekster().empty());
  EXPECT_TRUE(Maerket(ske, k + 1, r));
  EXPECT_FALSE(Maerket(ske, k, r));
}

// The entry window's lesson grid tells its window of each change of the
// block; an ordinary window with an owner tells nobody. Without a ring the
// grid points to the ring or an activity.
TEST_F(Opmaerkning, TheEntryGridTellsItsWindowOfTheBlock) {
  struct Sag {
    const char *navn;
    char variant;
    size_t beskeder;
  } sager[] = {{"the entry grid", 'B', 1}, {"an ordinary window", 'N', 0}};
  for (const Sag &s : sager) {
    HWND w = CreateSkemaWnd(0, foraelder_, nabo_, SKE_AKTI, 0, 0, 1100, 800, akti[0], nullptr, 'L', 'V', s.variant,
                            'S', 'V', 1, 0, 0, 40001);
    ASSERT_TRUE(w);
    vinduer_.push_back(w);
    SendMessageA(w, RING_VALGT, ring, 0);
    SkeStruct *ske = SkemaVinduesSke(w);
    ske->TidPos.Aktuel = 1;
    Nulstil();
    Tast(w, VK_RIGHT, S);
    ASSERT_EQ(ske->BlokAktiv, 1) << s.navn;
    const auto hoert = HoertAf(nabo_, SKE_BLOK_AENDRET);
    ASSERT_EQ(hoert.size(), s.beskeder) << s.navn;
    if (!hoert.empty()) {
      EXPECT_EQ(hoert[0].l, reinterpret_cast<LPARAM>(ske));
    }
    if (s.variant == 'B') {
      Tast(w, VK_LEFT, 0);
      ske->RingSystem = 0;
      Nulstil();
      Tast(w, VK_RIGHT, S);
      EXPECT_EQ(Tekster(), std::vector<std::string>{"Opmærkning: Der kan kun mærkes op til en ny blok, når skemaet vises i "
                                                    "en ringetid.\nVælg en ringetid eller en aktivitet før opmærkning."});
    }
    DestroyWindow(w);
  }
}

// What Delete and Ctrl+Delete refuse leaves the event; what they take
// removes it. Ctrl+Delete takes only the own installation's events, and
// only Delete spares a change mark the locked-week question.
TEST_F(Opmaerkning, WhatDeleteAndCtrlDeleteTakeAndLeave) {
  struct Sag {
    const char *navn;
    int mods;
    uint8_t ejer;
    char fejl;
    std::function<void()> saet;
    std::vector<std::string> tekster;
    bool vaek;
  } sager[] = {
      {"Delete, SuperTavo", 0, kEgen, 0, [] { GlobalIndstillinger.supertavo = 1; },
       {"Sletning: Der kan ikke slettes skema i et SuperTavoSkema"}, false},
      {"Ctrl+Delete, locked", C, kEgen, 0, [] { GlobalIndstillinger.skemalaast = 1; },
       {"Sletning: Der kan ikke slettes skema i et låst skema"}, false},
      {"Ctrl+Delete, another installation's", C, kEgen + 1, 0, [] {}, {}, false},
      {"Delete, another installation's", 0, kEgen + 1, 0, [] {}, {}, true},
      {"Ctrl+Delete, own", C, kEgen, 0, [] {}, {}, true},
      {"Ctrl+Delete, a change mark in a locked week", C, kEgen, '=',
       [] {
         SkemaPeriode.LaasDato = SkemaPeriode.TilDato;
         tavo::test::AnswerNextDialog([](const ShownDialog &) { return IDCANCEL; });
       },
       {"Låst periode: Vil du arbejde i LÅST periode?"}, false},
      {"Delete, a change mark in a locked week", 0, kEgen, '=',
       [] { SkemaPeriode.LaasDato = SkemaPeriode.TilDato; }, {}, true},
  };
  for (const Sag &s : sager) {
    const uint32_t f = SkrivRaekker({{.akti = akti[0]}}, {.ejer = s.ejer, .risy = ring, .dag = 2, .lektion = 1});
    Raekke(f)->Fejl = static_cast<uint8_t>(s.fejl);
    HWND w = Vindue(SKE_AKTI, akti[0]);
    Nulstil();
    s.saet();
    Tast(w, VK_DELETE, s.mods);
    EXPECT_EQ(Tekster(), s.tekster) << s.navn;
    EXPECT_EQ(Levende().empty(), s.vaek) << s.navn;
    EXPECT_TRUE(tavo::test::DialogFailures().empty()) << s.navn;
    DestroyWindow(w);
    GlobalIndstillinger.supertavo = GlobalIndstillinger.skemalaast = 0;
    SkemaPeriode.LaasDato = 0;
    for (uint32_t r = 1; Raekke(r); ++r) Raekke(r)->Status = 0;
  }
  // On an empty cell neither key is offered, and pressed they do nothing.
  CleanupAVSListe();
  HWND w = Vindue(SKE_AKTI, akti[2]);
  Nulstil();
  EXPECT_FALSE(Kan(w, VK_DELETE));
  EXPECT_FALSE(Kan(w, VK_DELETE, true));
  Tast(w, VK_DELETE, 0);
  Tast(w, VK_DELETE, C);
  EXPECT_TRUE(Tekster().empty());
  EXPECT_EQ(HuskUgeAVSAntal, 0u);
}

// The locked-week question is about the week of the cursor: the shown week
// in a window of all objects, the cursor's week row in a window of one.
TEST_F(Opmaerkning, TheLockedWeekQuestionIsAboutTheCursorsWeek) {
  const UgeIndeks denne = SkemaPeriode.AktuelUgeIndeks;
  const Dato foer = UgeDagTilDato(IndeksTilUge(denne - 1), 7), nu = UgeDagTilDato(IndeksTilUge(denne), 7);
  struct Sag {
    const char *navn;
    bool alle;
    Dato laas;
    bool spurgt;
  } sager[] = {
      {"all objects, the weeks before locked", true, foer, false},
      {"all objects, this week locked", true, nu, true},
      {"one object, this week locked", false, nu, true},
  };
  for (const Sag &s : sager) {
    // Friday's last lesson, far to the right of the week rows.
    const uint32_t f =
        SkrivRaekker({{.akti = akti[0]}}, {.risy = ring, .dag = 5, .lektion = 8, .start = 1425, .slut = 1510});
    HWND w = s.alle ? Vindue(SKE_AKTI, akti[0]) : EnAktivitet();
    SkeStruct *ske = SkemaVinduesSke(w);
    ske->TidPos.Aktuel = BegivenhedsKolonne(ske, ske->ObjPos.Aktuel);
    ASSERT_GT(ske->TidPos.Aktuel, 30u) << s.navn;
    SkemaPeriode.LaasDato = s.laas;
    Nulstil();
    tavo::test::AnswerNextDialog([](const ShownDialog &) { return IDCANCEL; });
    Tast(w, VK_DELETE, 0);
    EXPECT_EQ(Tekster().size(), s.spurgt ? 1u : 0u) << s.navn;
    EXPECT_EQ(Raekke(f)->Status != 0, s.spurgt) << s.navn;
    DestroyWindow(w);
    SkemaPeriode.LaasDato = 0;
    Raekke(f)->Status = 0;
  }
}

// An event deleted elsewhere while the locked-week question is open is not
// deleted again, and the copy buffer is left as it was.
TEST_F(Opmaerkning, AnEventGoneWhileTheQuestionIsOpenIsLeftAlone) {
  const uint32_t f = Begivenhed({{.akti = akti[0]}});
  HWND w = Vindue(SKE_AKTI, akti[0]);
  SkemaPeriode.LaasDato = SkemaPeriode.TilDato;
  Nulstil();
  tavo::test::AnswerNextDialog([&](const ShownDialog &) {
    SletBegivenhed(kAar, kUge, f);
    SendTilAlleVinduer(DATA_AENDRET, 0, 0, 0);
    return IDOK;
  });
  Tast(w, VK_DELETE, 0);
  EXPECT_EQ(Tekster(), std::vector<std::string>{"Låst periode: Vil du arbejde i LÅST periode?"});
  EXPECT_TRUE(Levende().empty());
  EXPECT_EQ(HuskUgeAVSAntal, 0u);
}

// After either delete the other windows and the tile information hear of
// it; the event Delete took lies in the cell copy, so Insert puts it on
// the cell of another activity.
TEST_F(Opmaerkning, DeleteTellsTheOtherWindowsAndFillsTheCellCopy) {
  hwndBrikInfo = toolbar_;
  for (int mods : {0, C}) {
    Begivenhed({{.akti = akti[0]}});
    HWND w = Vindue(SKE_AKTI, akti[0]);
    Nulstil();
    Tast(w, VK_DELETE, mods);
    EXPECT_FALSE(HoertAf(nabo_, DATA_AENDRET).empty()) << mods;
    EXPECT_EQ(HoertAf(toolbar_, BRIKINFO_OPDATER).size(), 1u) << mods;
    ASSERT_TRUE(Levende().empty()) << mods;
    if (!mods) {
      Tast(w, VK_DOWN, 0);
      Tast(w, VK_INSERT, 0);
      const auto alle = Levende();
      ASSERT_EQ(alle.size(), 1u);
      EXPECT_EQ(alle[0].akti, std::vector<uint32_t>{akti[1]});
      EXPECT_EQ(alle[0].dag, 2);
      for (uint32_t r = 1; Raekke(r); ++r) Raekke(r)->Status = 0;
    }
    DestroyWindow(w);
  }
  hwndBrikInfo = 0;
}

// Ctrl+Delete writes the event again without the row's participant, and
// with the rest of it: the subject too, with or without an activity left.
TEST_F(Opmaerkning, CtrlDeleteKeepsTheSubject) {
  struct Sag {
    const char *navn;
    char art;
    std::vector<Deltager> d;
  } sager[] = {
      {"activities", SKE_AKTI, {{.akti = akti[0]}, {.akti = akti[1]}}},
      {"employees without an activity", SKE_ANFO,
       {{.anfo = anfo[0], .rol = optager, .minut = 45}, {.anfo = anfo[1], .rol = optager, .minut = 45}}},
  };
  for (const Sag &s : sager) {
    SkrivRaekker(s.d, {.risy = ring, .skfa = skfa, .dag = 2, .lektion = 1});
    HWND w = Vindue(s.art, s.art == SKE_AKTI ? akti[0] : anfo[0]);
    Tast(w, VK_DELETE, C);
    EXPECT_EQ(Fag(), std::vector<uint32_t>{skfa}) << s.navn;
    DestroyWindow(w);
    for (uint32_t r = 1; Raekke(r); ++r) Raekke(r)->Status = 0;
  }
}

// Ctrl+S, Ctrl+R and Ctrl+Y start their marking only from the plain view.
// Asked about there, the window answers without a dialog or a change;
// during a marking the keys do nothing and are not offered.
TEST_F(Opmaerkning, TheMarkingKeysStartOnlyFromThePlainView) {
  Begivenhed({{.akti = akti[0], .anfo = anfo[0], .rol = optager, .minut = 45}});
  HWND w = Vindue(SKE_ANFO, anfo[0]);
  SkeStruct *ske = SkemaVinduesSke(w);
  struct Spm {
    UINT vk;
    bool ctrl, svar;
  } spm[] = {{'S', true, true}, {'R', true, true}, {'Y', true, true}, {'S', false, false}, {'R', false, false}};
  Nulstil();
  for (const Spm &q : spm) EXPECT_EQ(Kan(w, q.vk, q.ctrl), q.svar) << static_cast<char>(q.vk) << q.ctrl;
  EXPECT_TRUE(Tekster().empty());
  EXPECT_TRUE(tavo::test::DialogFailures().empty());
  EXPECT_EQ(ske->Tilstand, 'V');
  EXPECT_STREQ(ske->Statustekst, "");
  EXPECT_EQ(ske->SygdomFlag, 0);

  SletMarkering(w);
  ASSERT_EQ(ske->Tilstand, 'S');
  const std::string status = ske->Statustekst;
  Nulstil();
  for (UINT vk : {'S', 'R', 'Y'}) {
    EXPECT_FALSE(Kan(w, vk, true)) << static_cast<char>(vk);
    Tast(w, vk, C);
    EXPECT_EQ(ske->Tilstand, 'S') << static_cast<char>(vk);
    EXPECT_EQ(ske->Statustekst, status) << static_cast<char>(vk);
  }
  EXPECT_EQ(ske->SygdomFlag, 0);
  EXPECT_TRUE(Tekster().empty());
  EXPECT_TRUE(tavo::test::DialogFailures().empty());
}

// The change marking starts from letters of the event's kind. A sickness
// by the day, without lesson, goes straight to the marking; the others
// open the dialog with the letters on show, and its OK keeps the time or
// the role from them. Cancel leaves the plain view.
TEST_F(Opmaerkning, TheChangeMarkingsLettersFollowTheEventsKind) {
  const uint32_t syg = Rolle({"SYG", "", "S1"});
  struct Sag {
    const char *navn;
    uint32_t rol, risy;
    uint8_t lektion;
    const char *foer;   // the letters while the dialog is open ("" for none)
    const char *efter;  // how the letters end in the marking
  } sager[] = {
      {"a lesson by the ring", optager, ring, 1, "KMLRSEB", "RE"},
      {"a time without ring", optager, 0, 0, "KMLRSEBT", "RET"},
      {"sickness by the day", syg, 0, 0, "", "MEBT"},
      {"sickness at a lesson", syg, 0, 1, "KMLSEBO", "REO"},
  };
  for (const Sag &s : sager) {
    const uint32_t f = SkrivRaekker({{.akti = akti[0], .anfo = anfo[0], .rol = s.rol, .minut = 45}},
                                    {.risy = s.risy, .dag = 2, .lektion = s.lektion, .start = 800, .slut = 845});
    HWND w = Vindue(SKE_ANFO, anfo[0]);
    SkeStruct *ske = SkemaVinduesSke(w);
    ske->TidPos.Aktuel = BegivenhedsKolonne(ske, ske->ObjPos.Aktuel);
    ASSERT_NE(ske->TidPos.Aktuel, 0u) << s.navn;
    const std::string titel = ske->Ens.Titel;
    std::string under;
    const bool dialog = *s.foer != 0;
    if (dialog) {
      Nulstil();
      tavo::test::AnswerNextDialog([&](const ShownDialog &) {
        under = ske->Statustekst;
        return IDCANCEL;
      });
      Tast(w, 'R', C);
      EXPECT_EQ(under, s.foer) << s.navn;
      EXPECT_EQ(ske->Tilstand, 'V') << s.navn;
      EXPECT_STREQ(ske->Statustekst, "") << s.navn;
      EXPECT_EQ(ske->Ens.Titel, titel) << s.navn;
    }
    Nulstil();
    if (dialog) {
      tavo::test::AnswerNextDialog([](const ShownDialog &d) {
        SendMessageA(d.hwnd, WM_COMMAND, IDC_FIND_AKTI, 0);
        SendMessageA(d.hwnd, WM_COMMAND, IDOK, 0);
        return 0;
      });
    }
    tavo::test::ClearDrawnTexts();
    Tast(w, 'R', C);
    EXPECT_TRUE(Tekster().empty()) << s.navn;
    EXPECT_TRUE(tavo::test::DialogFailures().empty()) << s.navn;
    EXPECT_EQ(ske->Tilstand, 'R') << s.navn;
    const std::string status = ske->Statustekst;
    EXPECT_EQ(status.substr(status.size() - std::min(status.size(), std::strlen(s.efter))), s.efter) << s.navn;
    EXPECT_STREQ(ske->Ens.Titel, kTitelRet) << s.navn;
    bool tegnet = false;
    for (const tavo::test::DrawnText &t : tavo::test::DrawnTexts())
      tegnet |= t.text.find(kTitelRet + 1) != std::string::npos;
    EXPECT_TRUE(tegnet) << s.navn << ": the caption shows the marking";
    DestroyWindow(w);
    for (uint32_t r = f; Raekke(r) && Raekke(r)->Forste == f; ++r) Raekke(r)->Status = 0;
  }
}

// Enter in the change marking starts from the object the marking began at,
// wherever the cursor went meanwhile.
TEST_F(Opmaerkning, EnterInTheChangeMarkingReturnsToItsObject) {
  Begivenhed({{.akti = akti[0], .anfo = anfo[0], .rol = optager, .minut = 45}});
  HWND w = Vindue(SKE_AKTI, akti[0]);
  SkeStruct *ske = SkemaVinduesSke(w);
  const uint32_t raekke = ske->ObjPos.Aktuel;
  Nulstil();
  tavo::test::AnswerNextDialog([](const ShownDialog &d) {
    SendMessageA(d.hwnd, WM_COMMAND, IDOK, 0);
    return 0;
  });
  Tast(w, 'R', C);
  ASSERT_EQ(ske->Tilstand, 'R');
  Tast(w, VK_DOWN, 0);
  Tast(w, VK_DOWN, 0);
  ASSERT_NE(ske->ObjPos.Aktuel, raekke);
  Nulstil();
  Tast(w, VK_RETURN, 0);
  EXPECT_EQ(ske->ObjPos.Aktuel, raekke);
  EXPECT_EQ(HoertAf(hoved_, HOVED_INDTAST_LEKTION).size(), 1u);
}

// A sickness day placed with Shift+Y leaves its mark on the window; a
// change marked afterwards is an ordinary change, not a sickness.
TEST_F(Opmaerkning, AChangeAfterASicknessDayIsNoSickness) {
  Begivenhed({{.akti = akti[0], .anfo = anfo[0], .rol = optager, .minut = 45}});
  HWND w = Vindue(SKE_ANFO, anfo[0]);
  SkeStruct *ske = SkemaVinduesSke(w);
  ske->SygdomFlag = 1;  // as the sickness day's placing leaves it
  Nulstil();
  tavo::test::AnswerNextDialog([](const ShownDialog &d) {
    SendMessageA(d.hwnd, WM_COMMAND, IDC_FIND_AKTI, 0);
    SendMessageA(d.hwnd, WM_COMMAND, IDOK, 0);
    return 0;
  });
  Tast(w, 'R', C);
  ASSERT_EQ(ske->Tilstand, 'R');
  EXPECT_EQ(SendMessageA(w, SKE_EN_ROLLE, 0, 0), 0);
}

// The sickness key refuses as the change does, with one notice only and no
// dialog after it, and an employee on the event without a role is no role
// that occupies.
TEST_F(Opmaerkning, TheSicknessKeysRefusalsComeOneAtATime) {
  struct Sag {
    const char *navn;
    std::vector<Deltager> d;
    std::function<void()> saet;
    const char *tekst;
    bool ret;  // Ctrl+R refuses alike
  } sager[] = {
      {"locked", {{.akti = akti[1], .anfo = anfo[1], .rol = optager}}, [] { GlobalIndstillinger.skemalaast = 1; },
       "Rettelse: Der kan ikke rettes begivenheder i et låst skema", true},
      {"no event", {}, [] {}, "Rettelse: Der kan kun rettes/flyttes med udgangspunkt i en begivenhed", true},
      {"no role", {{.akti = akti[1], .anfo = anfo[1]}}, [] {},
       "Sygdom: Den automatiske sygdomsfunktion kan kun benyttes, når medarbejderen er tilknyttet med en rolle der "
       "optager. Benyt derfor ret funktionen",
       false},
  };
  for (const Sag &s : sager) {
    const uint32_t f = s.d.empty() ? 0 : SkrivRaekker(s.d, {.risy = ring, .dag = 2, .lektion = 1});
    HWND w = Vindue(SKE_ANFO, anfo[1]);
    SkeStruct *ske = SkemaVinduesSke(w);
    s.saet();
    Nulstil();
    EXPECT_FALSE(Kan(w, 'Y', true)) << s.navn;
    Tast(w, 'Y', C);
    EXPECT_EQ(Tekster(), std::vector<std::string>{s.tekst}) << s.navn;
    EXPECT_EQ(ske->Tilstand, 'V') << s.navn;
    EXPECT_EQ(ske->SygdomFlag, 0) << s.navn;
    if (s.ret) {
      Nulstil();
      EXPECT_FALSE(Kan(w, 'R', true)) << s.navn;
      Tast(w, 'R', C);
      EXPECT_EQ(Tekster(), std::vector<std::string>{s.tekst}) << s.navn;
      EXPECT_EQ(ske->Tilstand, 'V') << s.navn;
      EXPECT_TRUE(tavo::test::DialogFailures().empty()) << s.navn;
    }
    DestroyWindow(w);
    GlobalIndstillinger.skemalaast = 0;
    for (uint32_t r = f; f && Raekke(r) && Raekke(r)->Forste == f; ++r) Raekke(r)->Status = 0;
  }
}

// The keys free what they take: a marking's dialog record, the event read
// for the sickness check, the copy Delete replaces and the description of
// an event Ctrl+Delete deleted for good. Many presses hold no more memory
// than the window's own bookkeeping.
TEST_F(Opmaerkning, TheKeysHoldNoMemoryOverManyPresses) {
  Begivenhed({{.akti = akti[0], .anfo = anfo[0], .rol = optager, .minut = 45}});
  // An event of one activity on each of Monday's to Friday's lessons, one
  // for each deletion.
  for (uint8_t dag = 1; dag <= 5; ++dag)
    for (uint8_t l = 1; l <= 8; ++l)
      SkrivRaekker({{.akti = akti[1]}}, {.id = 100u + dag * 10u + l, .risy = ring, .dag = dag, .lektion = l});
  HWND w = Vindue(SKE_ANFO, anfo[0]);
  HWND a = Vindue(SKE_AKTI, akti[1]);
  SkeStruct *as = SkemaVinduesSke(a);
  const uint32_t raekke = as->ObjPos.Aktuel;
  const auto slet = [&](int mods) {
    as->TidPos.Aktuel = BegivenhedsKolonne(as, raekke);
    as->ObjPos.Aktuel = raekke;
    Tast(a, VK_DELETE, mods);
  };
  struct Sag {
    const char *navn;
    std::function<void()> goer;
    size_t graense;  // bytes a press may add on average
  } sager[] = {
      {"Ctrl+S, cancelled",
       [&] {
         tavo::test::AnswerNextDialog([](const ShownDialog &) { return IDCANCEL; });
         Tast(w, 'S', C);
       },
       240},
      {"Ctrl+R, cancelled",
       [&] {
         tavo::test::AnswerNextDialog([](const ShownDialog &) { return IDCANCEL; });
         Tast(w, 'R', C);
       },
       240},
      {"Ctrl+Y, then Esc",
       [&] {
         Tast(w, 'Y', C);
         Tast(w, VK_ESCAPE, 0);
       },
       64},
      {"Delete", [&] { slet(0); }, 120},
      {"Ctrl+Delete", [&] { slet(C); }, 16},
  };
  constexpr size_t kGange = 15;
  for (const Sag &s : sager) {
    const auto tryk = [&] {
      Nulstil();
      tavo::test::ClearDrawnTexts();
      s.goer();
    };
    tryk();
    tryk();
    const size_t foer = mallinfo2().uordblks;
    for (size_t i = 0; i < kGange; ++i) tryk();
    const size_t efter = mallinfo2().uordblks;
    EXPECT_LT(efter, foer + s.graense * kGange) << s.navn << " grew by " << efter - foer;
  }
  EXPECT_EQ(Levende().size(), 1u + 40u - 2 * (kGange + 2));
}

// At the edges of what a block's times can name: in the day view each cell
// names the first lesson shown, so a block of days has that lesson's
// times; and a ring's 48th lesson, the last it has, still has its times.
TEST_F(Opmaerkning, ABlocksTimesAtTheEdgesOfTheLessons) {
  struct Sag {
    const char *navn;
    uint32_t lektioner;  // shown a day, all of them the ring's
    char visning;
    uint32_t kolonne;    // where the block starts; it runs one to the right
    uint32_t start, slut;
  } sager[] = {
      {"day view, Monday and Tuesday", 8, 'D', 1, 800, 845},
      {"lessons 47 and 48 of 48", 48, 'L', 47, 1540, 1555},
  };
  for (const Sag &s : sager) {
    SaetVisningstider(800, s.lektioner, 7);
    // The school's ring of 8 lessons, or one of 48 five-minute lessons.
    const uint32_t r = s.lektioner == 8 ? ring : Ringesystem({.start = 800, .antal = 48, .laengde = 5, .pause = 5});
    HWND w = Aabn(SKE_AKTI, 'V', 0, s.visning);
    SendMessageA(w, RING_VALGT, r, 0);
    SkeStruct *ske = SkemaVinduesSke(w);
    ASSERT_GE(ske->TidPos.Antal, s.kolonne + 1) << s.navn;
    ske->TidPos.Aktuel = s.kolonne;
    Tast(w, VK_RIGHT, S);
    uint32_t start = 0, slut = 0;
    ASSERT_TRUE(BlokTider(ske, &start, &slut)) << s.navn;
    EXPECT_EQ(start, s.start) << s.navn;
    EXPECT_EQ(slut, s.slut) << s.navn;
    DestroyWindow(w);
  }
}

// A window of one activity whose class holds no activity has its week rows
// but no activity on them, and takes no block.
TEST_F(Opmaerkning, NoBlockWithoutAnActivityOfTheChosenClass) {
  HWND w = Aabn(SKE_AKTI, 'V', 0, 'T');
  SkeStruct *ske = SkemaVinduesSke(w);
  SendMessageA(w, GRUPPE_VALGT, 5, 0);
  ASSERT_GT(ske->ObjPos.Antal, 0u);
  ske->TidPos.Aktuel = 1;
  Nulstil();
  Tast(w, VK_RIGHT, S);
  EXPECT_EQ(Tekster(),
            std::vector<std::string>{"Opmærkning: Der kan kun mærkes op til en ny blok, når der er aktiviteter i ugen."});
  EXPECT_EQ(ske->BlokAktiv, 0);
  // All classes again; the choice holds for the activity windows to come.
  SendMessageA(w, GRUPPE_VALGT, 31, 0);
  EXPECT_GT(ske->Ens.ObjTabAntal, 0u);
}

// Ctrl+Delete whose event, written again, finds no room in the week: the
// failure goes to the log, and the count of new events counts the deleted
// event off without counting a new one that was never written.
TEST_F(Opmaerkning, CtrlDeleteWithoutRoomCountsNoNewEvent) {
  Begivenhed({{.akti = akti[0]}, {.akti = akti[1]}});
  HWND w = Vindue(SKE_AKTI, akti[0]);
  TabVar *b = BegBucket(kAar, kUge);
  const uint32_t brugt = b->wRecCnt;
  b->wRecCnt = b->AllocAntal;
  for (uint32_t r = brugt; r < b->wRecCnt; ++r) *Raekke(r) = SkeRec{};
  AendringsTaellere[AENDRING_NYE_BEGIVENHEDER] = 5;
  const TabAllokatorer gamle = TabAlloc;
  TabAlloc.Calloc = [](size_t, size_t) -> void * { return nullptr; };
  TabAlloc.Realloc = [](void *, size_t) -> void * { return nullptr; };
  Tast(w, VK_DELETE, C);
  TabAlloc = gamle;
  EXPECT_EQ(AendringsTaellere[AENDRING_NYE_BEGIVENHEDER], 4u);
  const auto fejl = FejlLinjer();
  ASSERT_EQ(fejl.size(), 1u);
  EXPECT_NE(fejl[0].find("AddBegivenhed()"), std::string::npos);
}

// A window of one object is no window of the list that hears of changes;
// it draws itself again after either delete.
TEST_F(Opmaerkning, AWindowOfOneObjectDrawsItselfAfterADelete) {
  hwndBrikInfo = toolbar_;
  for (int mods : {0, C}) {
    const uint32_t f = Begivenhed({{.akti = akti[0]}});
    HWND w = CreateSkemaWnd(0, foraelder_, hoved_, SKE_AKTI, 0, 0, 1100, 800, akti[0], nullptr, 'L', 'V', 'N', 'S', 'V',
                            1, 0, 0, 40001);
    ASSERT_TRUE(w);
    vinduer_.push_back(w);
    SendMessageA(w, RING_VALGT, ring, 0);
    SkeStruct *ske = SkemaVinduesSke(w);
    ske->TidPos.Aktuel = BegivenhedsKolonne(ske, ske->ObjPos.Aktuel);
    ASSERT_NE(ske->TidPos.Aktuel, 0u);
    Nulstil();
    Tast(w, VK_DELETE, mods);
    EXPECT_EQ(Raekke(f)->Status, 0u) << mods;
    EXPECT_FALSE(HoertAf(toolbar_, BRIKINFO_VIS).empty()) << mods;
    DestroyWindow(w);
  }
  hwndBrikInfo = 0;
}

}  // namespace
