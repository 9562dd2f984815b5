// Copy and paste by keys in an activity week window: the events of a day
// copied and pasted on another activity, a copied cell refused on a busy
// room, the summary of a paste that cannot place everything, the refusals
// of the paste check, and the report of events that collide with each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "KOPIBEG.h"
#include "ROLLEFORSLAG.h"
#include "SKOLEDATA.h"
#include "SKETEGN.h"
#include "skole_fixture.h"

namespace {

using namespace sketest;
using tavo::test::ShownDialog;

constexpr int S = tavo::test::ModShift, C = tavo::test::ModCtrl, A = tavo::test::ModAlt;

class KopiIndsaet : public SkoleVindue {
 protected:
  void SetUp() override {
    SkoleVindue::SetUp();
    LokrolleRec l{};
    l.id = 800;
    l.Status = 10;
    l.Check_sammenfald = 'J';
    lokOptager = Ny(tdlokrolle, tvlokrolle, l);
  }
  void Nulstil() {
    Hoerte().clear();
    tavo::test::StopDialogScript();
    tavo::test::StartDialogScript();
  }
  // An event of one row on Tuesday's lesson.
  uint32_t Lektion(uint8_t lektion, Deltager d, uint8_t dag = 2) {
    const Klokkeslaet start[] = {0, 800, 855, 950};
    return SkrivRaekker({d}, {.risy = ring, .dag = dag, .lektion = lektion, .start = start[lektion],
                              .slut = LaegMinutterTil(start[lektion], 45)});
  }
  std::vector<std::string> Tekster() const {
    std::vector<std::string> ud;
    for (const auto &m : tavo::test::MessageBoxesShown()) ud.push_back(m.caption + ": " + m.text);
    return ud;
  }
  // The live events of an activity as (day, start, rooms).
  std::vector<std::tuple<uint8_t, uint32_t, size_t>> Af(uint32_t a) const {
    std::vector<std::tuple<uint8_t, uint32_t, size_t>> ud;
    for (const Begiv &b : Levende())
      if (b.akti == std::vector<uint32_t>{a}) {
        size_t lokaler = 0;
        for (uint32_t r = b.forste; Raekke(r) && Raekke(r)->Forste == b.forste; ++r) lokaler += Raekke(r)->loka_id != 0;
        ud.push_back({b.dag, b.start, lokaler});
      }
    return ud;
  }
  static uint32_t ObjektRaekke(const SkeStruct *ske, uint32_t objekt) {
    for (uint32_t r = 1; r <= ske->Ens.ObjTabAntal; ++r)
      if (ske->Ens.ObjTab[r] == objekt) return r;
    return 0;
  }
  uint32_t lokOptager = 0;
};

TEST_F(KopiIndsaet, ACellCopiedWithCtrlPlusIsPastedOnAnotherActivity) {
  Lektion(1, {.akti = akti[0]});
  HWND w = Vindue(SKE_AKTI, akti[0]);
  SkeStruct *ske = SkemaVinduesSke(w);
  Tast(w, VK_ADD, C);
  ASSERT_EQ(HuskUgeAVSAntal, 1u);
  const uint32_t raekke = +ske->ObjPos.Aktuel;
  Tast(w, VK_DOWN, 0);
  ASSERT_EQ(SkeRaekkeObjekt(ske, ske->ObjPos.Aktuel), akti[1]);
  Nulstil();
  Tast(w, VK_INSERT, C);
  EXPECT_TRUE(tavo::test::MessageBoxesShown().empty());
  using T = std::tuple<uint8_t, uint32_t, size_t>;
  EXPECT_EQ(Af(akti[1]), std::vector<T>{T(2, 800, 0)});
  EXPECT_FALSE(HoertAf(hoved_, HOVED_DATA_AENDRET).empty());
  // The window shows it and the cursor stepped on.
  EXPECT_EQ(ske->SkeVisAntal, 2u);
  IndgangsOptager o;
  OpdaterCeller(ske, &o, SKE_TEGN_ALT, 100000);
  bool tegnet = false;
  for (uint32_t i : o.indgange) tegnet |= VisFoersteRaekke(ske->lpSkeVisListe[i])->akti_id == akti[1];
  EXPECT_TRUE(tegnet);
  EXPECT_EQ(+ske->ObjPos.Aktuel, raekke + 2);
}

// A user who copies one lesson of a day with several gets one copy: the
// cell's event, not its day's. In the tile grid and in the dot schedule.
TEST_F(KopiIndsaet, CtrlPlusCopiesTheLessonOfTheCellNotTheRestOfItsDay) {
  using T = std::tuple<uint8_t, uint32_t, size_t>;
  struct {
    const char *navn;
    char layout;
  } const tab[] = {{"tile grid", 'L'}, {"dot schedule", 'V'}};
  for (const auto &t : tab) {
    SCOPED_TRACE(t.navn);
    ForfraIgen();
    for (uint8_t l = 1; l <= 3; ++l) Lektion(l, {.akti = akti[0]});
    HWND w = Aabn(SKE_AKTI, t.layout, 1);
    SkeStruct *ske = SkemaVinduesSke(w);
    const uint32_t prDag = ske->Vis.SidsteSlot - ske->Vis.FoersteSlot + 1;
    auto gaa = [&](uint32_t objekt, uint32_t dag, uint32_t lektion) {
      ske->ObjPos.Aktuel = ske->AktuelObjRaekke = ObjektRaekke(ske, objekt);
      ske->TidPos.Aktuel = (dag - 1) * prDag + lektion;
      ASSERT_NE(ske->ObjPos.Aktuel, 0u);
    };
    gaa(akti[0], 2, 2);
    Tast(w, VK_ADD, C);
    ASSERT_EQ(HuskUgeAVSAntal, 1u);
    EXPECT_EQ(+HuskUgeAVS[0].Lektion, 2);
    gaa(akti[1], 3, 1);
    Nulstil();
    Tast(w, VK_INSERT, C);
    EXPECT_TRUE(Tekster().empty());
    EXPECT_EQ(Af(akti[1]), std::vector<T>{T(3, 855, 0)});
  }
}

TEST_F(KopiIndsaet, ACopiedCellIsRefusedOnABusyRoom) {
  Lektion(1, {.akti = akti[0], .loka = loka[0], .lokrolle = lokOptager});
  Lektion(2, {.akti = akti[2], .loka = loka[0], .lokrolle = lokOptager});
  HWND w = Vindue(SKE_AKTI, akti[0]);
  Tast(w, VK_ADD, 0);
  ASSERT_EQ(+KopiCelleAVS.lokaAntal, 1u);
  Tast(w, VK_RIGHT, 0);
  const size_t foer = Levende().size();
  const uint32_t kolonne = SkemaVinduesSke(w)->TidPos.Aktuel, objRaekke = SkemaVinduesSke(w)->ObjPos.Aktuel;
  Nulstil();
  Tast(w, VK_INSERT, 0);
  EXPECT_EQ(Tekster(), std::vector<std::string>{"Indsættelse: Lokalet er optaget"});
  EXPECT_EQ(Levende().size(), foer);
  // The cursor stays on the refused cell.
  EXPECT_EQ(+SkemaVinduesSke(w)->TidPos.Aktuel, kolonne);
  EXPECT_EQ(+SkemaVinduesSke(w)->ObjPos.Aktuel, objRaekke);
  // A free lesson takes it.
  Tast(w, VK_RIGHT, 0);
  Nulstil();
  Tast(w, VK_INSERT, 0);
  EXPECT_TRUE(Tekster().empty());
  EXPECT_EQ(Levende().size(), foer + 1);
}

TEST_F(KopiIndsaet, ThePasteSummaryCountsTheBusyAndDropsTheBusyRooms) {
  Lektion(1, {.akti = akti[0]});
  Lektion(2, {.akti = akti[0]});
  Lektion(3, {.akti = akti[0], .loka = loka[0], .lokrolle = lokOptager});
  Lektion(2, {.akti = akti[1]});  // the target's second lesson is taken
  HWND w = Vindue(SKE_AKTI, akti[0]);
  Tast(w, VK_ADD, A);  // the week: the three lessons of Tuesday
  ASSERT_EQ(HuskUgeAVSAntal, 3u);
  Tast(w, VK_DOWN, 0);
  Nulstil();
  std::string spurgt;
  tavo::test::AnswerNextDialog([&](const ShownDialog &d) {
    spurgt = d.caption + ": " + d.text;
    return IDOK;
  });
  Tast(w, VK_INSERT, C);
  EXPECT_EQ(spurgt,
            "Indsæt begivenheder: Kun 1 af 3 kan indsættes.\nAntal hvor aktiviteten er optaget: 1.\nAntal hvor lokalet "
            "er optaget: 1.\n\nØnsker du at fortsætte ?\nSå indsættes de begivenheder uden fejl\nog dem, hvor "
            "medarbejder eller lokale fejlede,\nindsættes begivenhederne uden medarbejder og lokale!");
  EXPECT_EQ(tavo::test::MessageBoxesShown().size(), 1u);
  using T = std::tuple<uint8_t, uint32_t, size_t>;
  EXPECT_EQ(Af(akti[1]), (std::vector<T>{T(2, 855, 0), T(2, 800, 0), T(2, 950, 0)}));
}

TEST_F(KopiIndsaet, TheRefusalsOfAPaste) {
  Lektion(1, {.akti = akti[0]});
  Lektion(1, {.akti = akti[1]});
  HWND w = Vindue(SKE_AKTI, akti[0]);
  SkeStruct *ske = SkemaVinduesSke(w);
  // Nothing copied.
  CleanupAVSListe();
  Nulstil();
  Tast(w, VK_INSERT, C);
  EXPECT_EQ(Tekster(), std::vector<std::string>{"Indsæt begivenheder: Ingen begivenheder at indsætte. Kopier først."});
  // None of them: the target activity is busy in that lesson. (Every paste
  // steps the cursor on.)
  Tast(w, VK_UP, 0);
  Tast(w, VK_ADD, C);
  Tast(w, VK_DOWN, 0);
  Nulstil();
  Tast(w, VK_INSERT, C);
  EXPECT_EQ(Tekster(), std::vector<std::string>{"Indsæt begivenheder: Ingen af de 1 kunne indsættes"});
  // Outside the shown lessons: asked, and Cancel writes nothing.
  Tast(w, VK_DOWN, 0);
  Tast(w, VK_NEXT, C);
  ASSERT_EQ(+ske->Vis.FoersteSlot, 2u);
  const size_t foer = Levende().size();
  Nulstil();
  tavo::test::AnswerNextDialog([](const ShownDialog &) { return IDCANCEL; });
  Tast(w, VK_INSERT, C);
  EXPECT_EQ(Tekster(), std::vector<std::string>{"Indsæt begivenheder: Nogle af begivenhederne kan ikke indsættes. De "
                                                "ligger uden for de viste lektioner og dage. Fortsæt ?"});
  EXPECT_EQ(Levende().size(), foer);
  // SuperTavo and locked schedules.
  for (int i = 0; i < 2; ++i) {
    GlobalIndstillinger.supertavo = i == 0;
    GlobalIndstillinger.skemalaast = i == 1;
    Nulstil();
    Tast(w, VK_INSERT, C);
    EXPECT_EQ(Tekster(), std::vector<std::string>{i == 0 ? "Sletning: Der kan ikke slettes skema i et SuperTavoSkema!"
                                                         : "Sletning: Der kan ikke slettes skema i et låst skema!"});
  }
}

TEST_F(KopiIndsaet, EventsThatCollideWithEachOtherAtTheTargetAreReported) {
  Lektion(1, {.akti = akti[0]}, 2);
  Lektion(1, {.akti = akti[0]}, 3);
  HWND w = Vindue(SKE_AKTI, akti[0]);
  Tast(w, VK_ADD, A);
  ASSERT_EQ(HuskUgeAVSAntal, 2u);
  Tast(w, VK_DOWN, 0);
  // Both on Thursday's first lesson of the next activity.
  for (int i = 0; i < 2 * 8; ++i) Tast(w, VK_RIGHT, 0);
  Nulstil();
  Tast(w, VK_INSERT, C);
  EXPECT_EQ(Tekster(), std::vector<std::string>{"Indsæt begivenheder: Der blev kun indsat 1 af 2 begivenheder."});
  EXPECT_EQ(Af(akti[1]).size(), 1u);
}

TEST_F(KopiIndsaet, AnotherWindowOfTheSameObjectCopiesAndPastesAWeek) {
  Lektion(1, {.akti = akti[0]}, 2);
  Lektion(2, {.akti = akti[0]}, 4);
  HWND en = Aabn(SKE_AKTI, 'V', 0), to = Aabn(SKE_AKTI, 'V', 0), andet = Aabn(SKE_LOKA, 'V', 0);
  SkeStruct *ske = SkemaVinduesSke(to);
  ASSERT_EQ(SkeAktuelUgeIndeks(ske), UgeTilIndeks(202400 + kUge));
  // A window of another kind asks in vain.
  CleanupAVSListe();
  SendMessageA(to, KOPIER_UGE, 0, reinterpret_cast<LPARAM>(SkemaVinduesSke(andet)));
  EXPECT_EQ(HuskUgeAVSAntal, 0u);
  // Nor does the window itself, nor one of every object.
  SendMessageA(to, KOPIER_UGE, 0, reinterpret_cast<LPARAM>(ske));
  EXPECT_EQ(HuskUgeAVSAntal, 0u);
  HWND alle = Aabn(SKE_AKTI, 'V', 1);
  SendMessageA(alle, KOPIER_UGE, 0, reinterpret_cast<LPARAM>(SkemaVinduesSke(en)));
  EXPECT_EQ(HuskUgeAVSAntal, 0u);
  SendMessageA(to, KOPIER_UGE, 0, 0);
  EXPECT_EQ(HuskUgeAVSAntal, 0u);
  // A room window on a room of the activity's record number (as a larger
  // school has) is still of another kind.
  SkeStruct *rum = SkemaVinduesSke(andet);
  const uint32_t aktiNr = SkeRaekkeObjekt(ske, 0);
  const uint32_t gemtRum = rum->Ens.ObjTab[rum->AktuelObjRaekke];
  rum->Ens.ObjTab[rum->AktuelObjRaekke] = aktiNr;
  ASSERT_EQ(SkeRaekkeObjekt(rum, 0), aktiNr);
  SendMessageA(to, KOPIER_UGE, 0, reinterpret_cast<LPARAM>(rum));
  EXPECT_EQ(HuskUgeAVSAntal, 0u);
  rum->Ens.ObjTab[rum->AktuelObjRaekke] = gemtRum;
  // A window of every object offers the week of the object at its cursor.
  SkeStruct *alleSke = SkemaVinduesSke(alle);
  const uint32_t objekt = SkeRaekkeObjekt(ske, 0);
  uint32_t raekke = 0;
  for (uint32_t r = 1; r <= alleSke->ObjPos.Antal; ++r)
    if (SkeRaekkeObjekt(alleSke, r) == objekt) raekke = r;
  ASSERT_GT(raekke, 0u);
  const uint32_t anden = raekke == 1 ? 2 : 1;
  alleSke->ObjPos.Aktuel = anden;
  alleSke->TidPos.Aktuel = raekke;
  SendMessageA(to, KOPIER_UGE, 0, reinterpret_cast<LPARAM>(alleSke));
  EXPECT_EQ(HuskUgeAVSAntal, 0u);
  alleSke->ObjPos.Aktuel = raekke;
  alleSke->TidPos.Aktuel = anden;
  SendMessageA(to, KOPIER_UGE, 0, reinterpret_cast<LPARAM>(alleSke));
  EXPECT_EQ(HuskUgeAVSAntal, 2u);
  CleanupAVSListe();
  SendMessageA(to, KOPIER_UGE, 0, reinterpret_cast<LPARAM>(SkemaVinduesSke(en)));
  ASSERT_EQ(HuskUgeAVSAntal, 2u);
  Tast(to, VK_DOWN, 0);
  Nulstil();
  // Pasting is offered by the same object's window only.
  SendMessageA(to, INDSAET_UGE, 0, reinterpret_cast<LPARAM>(SkemaVinduesSke(andet)));
  EXPECT_EQ(BegBucket(kAar, kUge + 1)->wRecCnt, 0u);
  SendMessageA(to, INDSAET_UGE, 0, reinterpret_cast<LPARAM>(SkemaVinduesSke(en)));
  EXPECT_TRUE(Tekster().empty());
  // Every listed window hears that the current data changed.
  EXPECT_FALSE(HoertAf(nabo_, AKTUEL_AENDRET).empty());
  std::vector<std::pair<uint8_t, uint8_t>> naeste;
  const TabVar *b = BegBucket(kAar, kUge + 1);
  for (uint32_t r = 1; b && r < b->wRecCnt; ++r)
    if (const SkeRec *x = Raekke(r, kAar, kUge + 1); x->Status) naeste.push_back({x->Dag, x->Lektion});
  EXPECT_EQ(naeste, (std::vector<std::pair<uint8_t, uint8_t>>{{2, 1}, {4, 2}}));
  EXPECT_FALSE(HoertAf(hoved_, HOVED_DATA_AENDRET).empty());
}

// The live events of the week that hold the object (an activity, employee
// or room by the window's kind) on the day.
size_t Holder(char art, uint32_t objekt, uint8_t dag) {
  size_t n = 0;
  const TabVar *b = BegBucket(kAar, kUge);
  for (uint32_t r = 1; r < b->wRecCnt; ++r) {
    const SkeRec *f = Raekke(r);
    if (f->Forste != r || f->Status == 0 || (f->Status & SKE_SLETTET) || f->Dag != dag) continue;
    bool har = false;
    for (uint32_t k = r; k < b->wRecCnt && Raekke(k)->Forste == r; ++k) {
      const SkeRec *s = Raekke(k);
      har |= (art == SKE_AKTI ? s->akti_id : art == SKE_ANFO ? s->anfo_id : s->loka_id) == objekt;
    }
    n += har;
  }
  return n;
}

TEST_F(KopiIndsaet, ACellCopiedIsOnlyAnOwnEventWithAParticipant) {
  struct {
    const char *navn;
    char art;
    Deltager d;
    uint8_t ejer;
    bool kopieret;
  } const tab[] = {
      {"an event of an activity alone", SKE_AKTI, {.akti = akti[0]}, kEgen, true},
      {"an event of an employee alone", SKE_ANFO, {.anfo = anfo[0], .rol = optager}, kEgen, true},
      {"an event of a room alone", SKE_LOKA, {.loka = loka[0], .lokrolle = lokOptager}, kEgen, true},
      // After the copies above, a copy that takes nothing leaves nothing.
      {"another installation's event", SKE_AKTI, {.akti = akti[1]}, 9, false},
  };
  for (const auto &t : tab) {
    SCOPED_TRACE(t.navn);
    const uint32_t objekt = t.art == SKE_AKTI ? t.d.akti : t.art == SKE_ANFO ? t.d.anfo : t.d.loka;
    SkrivRaekker({t.d}, {.ejer = t.ejer, .risy = ring, .dag = 2, .lektion = 1, .start = 800, .slut = 845});
    HWND w = Vindue(t.art, objekt);
    Tast(w, VK_ADD, 0);
    Tast(w, VK_RIGHT, 0);
    Nulstil();
    Tast(w, VK_INSERT, 0);
    EXPECT_TRUE(Tekster().empty());
    EXPECT_EQ(Holder(t.art, objekt, 2), t.kopieret ? 2u : 1u);
  }
  // An empty cell copied leaves nothing to paste either. (On the first
  // row, so that a step on would show.)
  const uint32_t foerste = SkeRaekkeObjekt(SkemaVinduesSke(Aabn(SKE_AKTI, 'V', 1)), 1);
  Lektion(1, {.akti = foerste}, 4);
  HWND w = Vindue(SKE_AKTI, foerste);
  SkemaVinduesSke(w)->TidPos.Aktuel += 2 * 8;
  Tast(w, VK_ADD, 0);
  Tast(w, VK_RIGHT, 0);
  Tast(w, VK_ADD, 0);
  Tast(w, VK_RIGHT, 0);
  const uint32_t raekke = SkemaVinduesSke(w)->ObjPos.Aktuel;
  Tast(w, VK_INSERT, 0);
  EXPECT_EQ(Holder(SKE_AKTI, foerste, 4), 1u);
  // Nor does the cursor step on.
  EXPECT_EQ(+SkemaVinduesSke(w)->ObjPos.Aktuel, raekke);
}

TEST_F(KopiIndsaet, WhereTheKeysPasteACopiedWeek) {
  // The week of the last object row is copied; the cursor then stands on
  // the first row's Wednesday. Shift+Ctrl+Alt puts each event on the rows
  // of its own objects of the window's kind; Ctrl alone moves it to the
  // cursor's day; Alt alone keeps its day.
  struct {
    const char *navn;
    char art;
    int mods;
    bool egenRaekke;
    uint8_t dag;
  } const tab[] = {
      {"Ctrl", SKE_AKTI, C, false, 3},
      {"Shift+Ctrl", SKE_AKTI, S | C, false, 3},
      {"Ctrl+Alt", SKE_AKTI, C | A, false, 3},
      {"Alt", SKE_AKTI, A, false, 2},
      {"Shift+Ctrl+Alt, activities", SKE_AKTI, S | C | A, true, 3},
      {"Shift+Ctrl+Alt, employees", SKE_ANFO, S | C | A, true, 3},
      {"Shift+Ctrl+Alt, rooms", SKE_LOKA, S | C | A, true, 3},
  };
  for (const auto &t : tab) {
    SCOPED_TRACE(t.navn);
    ForfraIgen();
    SkeStruct *proeve = SkemaVinduesSke(Aabn(t.art, 'V', 1));
    const uint32_t foerste = SkeRaekkeObjekt(proeve, 1), sidste = SkeRaekkeObjekt(proeve, proeve->ObjPos.Antal);
    ASSERT_NE(foerste, sidste);
    const Deltager d = t.art == SKE_AKTI   ? Deltager{.akti = sidste}
                       : t.art == SKE_ANFO ? Deltager{.anfo = sidste, .rol = optager}
                                           : Deltager{.loka = sidste, .lokrolle = lokOptager};
    Lektion(1, d);
    HWND w = Vindue(t.art, sidste);
    SkeStruct *ske = SkemaVinduesSke(w);
    Tast(w, VK_ADD, A);
    ASSERT_EQ(HuskUgeAVSAntal, 1u);
    ske->ObjPos.Aktuel = ske->AktuelObjRaekke = 1;
    ske->TidPos.Aktuel += 8;
    Nulstil();
    Tast(w, VK_INSERT, t.mods);
    EXPECT_TRUE(Tekster().empty());
    const uint32_t maal = t.egenRaekke ? sidste : foerste;
    EXPECT_EQ(Holder(t.art, maal, t.dag), maal == sidste && t.dag == 2 ? 2u : 1u);
    EXPECT_EQ(Holder(t.art, maal == sidste ? foerste : sidste, 3), 0u);
  }
}

TEST_F(KopiIndsaet, AnEventOfTwoRowsOfTheWindowIsPastedAndCountedOnce) {
  // The first employee's week: a lesson-1 event together with the second
  // employee, and a lesson-2 event alone. Shift+Ctrl+Alt pastes it on
  // Wednesday in the week of all employees, where each event is tried on
  // the rows of its own employees; the second employee may be busy there.
  const std::string kun = "Indsæt begivenheder: Kun 1 af 2 kan indsættes.\nAntal hvor medarbejderen er optaget: "
                          "1.\n\nØnsker du at fortsætte ?\nSå indsættes de begivenheder uden fejl\nog dem, hvor "
                          "medarbejder eller lokale fejlede,\nindsættes begivenhederne uden medarbejder og lokale!";
  using Hold = std::vector<std::vector<uint32_t>>;  // the employees of each of Wednesday's events
  struct {
    const char *navn;
    bool optaget;
    std::vector<int> svar;
    std::vector<std::string> tekster;
    size_t nye;  // Wednesday's events of the first employee
  } const tab[] = {
      {"both free", false, {}, {}, 2},
      {"the second busy, the summary cancelled", true, {IDCANCEL}, {kun}, 0},
      {"the second busy, pasted without him", true, {IDOK}, {kun}, 2},
  };
  for (const auto &t : tab) {
    SCOPED_TRACE(t.navn);
    ForfraIgen();
    const Deltager a{.anfo = anfo[0], .rol = optager}, b{.anfo = anfo[1], .rol = optager};
    SkrivRaekker({a, b}, {.risy = ring, .dag = 2, .lektion = 1, .start = 800, .slut = 845});
    Lektion(2, a);
    if (t.optaget) Lektion(1, b, 3);
    HWND w = Vindue(SKE_ANFO, anfo[0]);
    SkeStruct *ske = SkemaVinduesSke(w);
    Tast(w, VK_ADD, A);
    ASSERT_EQ(HuskUgeAVSAntal, 2u);
    ske->TidPos.Aktuel += 8;
    Nulstil();
    for (int s : t.svar) tavo::test::AnswerNextDialog([s](const ShownDialog &) { return INT_PTR{s}; });
    Tast(w, VK_INSERT, S | C | A);
    EXPECT_EQ(Tekster(), t.tekster);
    Hold onsdag;
    for (const Begiv &e : Levende())
      if (e.dag == 3) onsdag.push_back(e.anfo);
    std::sort(onsdag.begin(), onsdag.end());
    Hold ventet;
    if (t.optaget) ventet.push_back({anfo[1]});
    if (t.nye) {
      ventet.push_back({anfo[0]});
      ventet.push_back(t.optaget ? std::vector<uint32_t>{anfo[0]} : std::vector<uint32_t>{anfo[0], anfo[1]});
    }
    std::sort(ventet.begin(), ventet.end());
    EXPECT_EQ(onsdag, ventet);
    EXPECT_EQ(Holder(SKE_ANFO, anfo[0], 3), t.nye);
  }
}

TEST_F(KopiIndsaet, AnEmployeeWithoutARowInTheWindowLendsTheEventNoOtherRow) {
  // The last employee's lesson, shared with an employee whose employment
  // ended before the week and who is named first, is pasted with
  // Shift+Ctrl+Alt on Wednesday in the week of all employees: it goes on
  // the last employee's row only, and the first row gets nothing.
  SkeStruct *proeve = SkemaVinduesSke(Aabn(SKE_ANFO, 'V', 1));
  const uint32_t foerste = SkeRaekkeObjekt(proeve, 1), sidste = SkeRaekkeObjekt(proeve, proeve->ObjPos.Antal);
  uint32_t uden = 0;
  for (uint32_t a : anfo)
    if (a != foerste && a != sidste) uden = a;
  ASSERT_NE(uden, 0u);
  Rec<AnfoRec>(tvanfo, uden)->StartUge = 202410;
  Rec<AnfoRec>(tvanfo, uden)->SlutUge = 202420;
  SkrivRaekker({{.anfo = uden, .rol = optager}, {.anfo = sidste, .rol = optager}},
               {.risy = ring, .dag = 2, .lektion = 1, .start = 800, .slut = 845});
  HWND w = Vindue(SKE_ANFO, sidste);
  SkeStruct *ske = SkemaVinduesSke(w);
  for (uint32_t r = 1; r <= ske->ObjPos.Antal; ++r) ASSERT_NE(SkeRaekkeObjekt(ske, r), uden);
  Tast(w, VK_ADD, A);
  ASSERT_EQ(HuskUgeAVSAntal, 1u);
  ASSERT_EQ(HuskUgeAVS[0].anfoAntal, 2u);
  ske->ObjPos.Aktuel = ske->AktuelObjRaekke = 1;
  ske->TidPos.Aktuel += 8;
  Nulstil();
  Tast(w, VK_INSERT, S | C | A);
  EXPECT_TRUE(Tekster().empty());
  EXPECT_EQ(Holder(SKE_ANFO, sidste, 3), 1u);
  EXPECT_EQ(Holder(SKE_ANFO, foerste, 3), 0u);
}

TEST_F(KopiIndsaet, TheKeysOfAWindowWithoutRowsKeepTheCopyAndWriteNothing) {
  // A week is copied; then every room is closed in the week, so the week
  // of all rooms has no row under its cursor.
  Lektion(1, {.akti = akti[0]});
  HWND kilde = Vindue(SKE_AKTI, akti[0]);
  Tast(kilde, VK_ADD, A);
  ASSERT_EQ(HuskUgeAVSAntal, 1u);
  for (uint32_t l : loka) {
    Rec<LokaRec>(tvloka, l)->StartUge = 202410;
    Rec<LokaRec>(tvloka, l)->SlutUge = 202420;
  }
  HWND w = Aabn(SKE_LOKA, 'V', 1);
  SkeStruct *ske = SkemaVinduesSke(w);
  ASSERT_EQ(SkeRaekkeNoegle(ske, ske->ObjPos.Aktuel), 0u);
  const size_t foer = Levende().size();
  const uint32_t kolonne = ske->TidPos.Aktuel;
  for (int mods : {C, A}) {
    SCOPED_TRACE(mods == C ? "Ctrl" : "Alt");
    Nulstil();
    Tast(w, VK_ADD, mods);
    EXPECT_EQ(HuskUgeAVSAntal, 1u);
    Tast(w, VK_INSERT, mods);
    EXPECT_EQ(Levende().size(), foer);
    EXPECT_TRUE(HoertAf(nabo_, DATA_AENDRET).empty());
    EXPECT_TRUE(HoertAf(hoved_, HOVED_DATA_AENDRET).empty());
    EXPECT_EQ(+ske->TidPos.Aktuel, kolonne);
  }
}

TEST_F(KopiIndsaet, APasteAnswersHowManyItPlacedAfterBothQuestions) {
  // A week of three lessons on one day copied; at the target, lesson 1 is
  // not shown and lesson 2 is busy.
  Lektion(1, {.akti = akti[0]});
  Lektion(2, {.akti = akti[0]});
  Lektion(3, {.akti = akti[0]});
  HWND w = Vindue(SKE_AKTI, akti[0]);
  SkeStruct *ske = SkemaVinduesSke(w);
  Tast(w, VK_ADD, A);
  ASSERT_EQ(HuskUgeAVSAntal, 3u);
  const std::vector<AVS> kopi(HuskUgeAVS, HuskUgeAVS + 3);
  const std::string udenfor = "Indsæt begivenheder: Nogle af begivenhederne kan ikke indsættes. De ligger uden for de "
                              "viste lektioner og dage. Fortsæt ?",
                    kun = "Indsæt begivenheder: Kun 1 af 3 kan indsættes.\nAntal hvor aktiviteten er optaget: "
                          "1.\n\nØnsker du at fortsætte ?";
  TastInfo ctrl{};
  ctrl.ctrl = -1;
  ctrl.wParam = VK_INSERT;
  struct {
    const char *navn;
    std::vector<int> svar;
    uint32_t indsat;
    std::vector<std::string> tekster;
  } const tab[] = {
      {"both answered OK", {IDOK, IDOK}, 1, {udenfor, kun}},
      {"Cancel to the summary", {IDOK, IDCANCEL}, 0, {udenfor, kun}},
      {"Cancel to the lessons not shown", {IDCANCEL}, 0, {udenfor}},
  };
  for (const auto &t : tab) {
    SCOPED_TRACE(t.navn);
    ForfraIgen();
    for (uint8_t l = 1; l <= 3; ++l) Lektion(l, {.akti = akti[0]});
    Lektion(2, {.akti = akti[1]});
    w = Vindue(SKE_AKTI, akti[0]);
    ske = SkemaVinduesSke(w);
    Tast(w, VK_ADD, A);
    Tast(w, VK_DOWN, 0);
    Tast(w, VK_NEXT, C);
    ASSERT_EQ(+ske->Vis.FoersteSlot, 2u);
    Nulstil();
    for (int s : t.svar) tavo::test::AnswerNextDialog([s](const ShownDialog &) { return INT_PTR{s}; });
    const size_t foer = Holder(SKE_AKTI, akti[1], 2);
    EXPECT_EQ(IndsaetBegivenheder(w, ske, ske->Ens.StyrX->Aktuel, ske->Ens.StyrY->Aktuel, ctrl), t.indsat);
    EXPECT_EQ(Tekster(), t.tekster);
    EXPECT_EQ(Holder(SKE_AKTI, akti[1], 2), foer + t.indsat);
  }
  // Nothing copied, no cell, or none placeable: 0.
  Nulstil();
  EXPECT_EQ(IndsaetBegivenheder(w, ske, 0, 0, ctrl), 0u);
  EXPECT_TRUE(Tekster().empty());
  // On the copied activity's own row each one meets itself.
  Tast(w, VK_PRIOR, C);
  Tast(w, VK_UP, 0);
  ASSERT_EQ(SkeRaekkeObjekt(ske, ske->ObjPos.Aktuel), akti[0]);
  Nulstil();
  EXPECT_EQ(IndsaetBegivenheder(w, ske, ske->Ens.StyrX->Aktuel, ske->Ens.StyrY->Aktuel, ctrl), 0u);
  EXPECT_EQ(Tekster(), std::vector<std::string>{"Indsæt begivenheder: Ingen af de 3 kunne indsættes"});
  CleanupAVSListe();
  Nulstil();
  EXPECT_EQ(IndsaetBegivenheder(w, ske, ske->Ens.StyrX->Aktuel, ske->Ens.StyrY->Aktuel, ctrl), 0u);
  EXPECT_EQ(Tekster(), std::vector<std::string>{"Indsæt begivenheder: Ingen begivenheder at indsætte. Kopier først."});
}

TEST_F(KopiIndsaet, APasteIsRefusedWhileBlocksAreMarkedOrOneStatusIsShown) {
  Lektion(1, {.akti = akti[0]});
  HWND w = Vindue(SKE_AKTI, akti[0]);
  SkeStruct *ske = SkemaVinduesSke(w);
  Tast(w, VK_ADD, 0);
  Tast(w, VK_RIGHT, 0);
  const std::string enStatus = std::string("Fejl: ") + kSkemaEnStatus;
  struct {
    const char *navn;
    uint8_t blok, saerlig;
    std::vector<std::string> tekster;
  } const tab[] = {
      {"blocks being marked", 1, 0,
       {"Fejl: Der kan ikke indsættes begivenheder, sålænge, der opmærkes til en eller flere nye blokke !"}},
      {"one status shown", 0, 1, {enStatus}},
  };
  const size_t foer = Levende().size();
  for (const auto &t : tab) {
    SCOPED_TRACE(t.navn);
    ske->BlokAktiv = t.blok;
    ske->SaerligVisning = t.saerlig;
    Nulstil();
    Tast(w, VK_INSERT, 0);
    EXPECT_EQ(Tekster(), t.tekster);
    EXPECT_EQ(Levende().size(), foer);
  }
  ske->BlokAktiv = ske->SaerligVisning = 0;
}

TEST_F(KopiIndsaet, ACopiedWeekMeetsTheShownDaysAndStepsOfEachView) {
  // Events of the first activity by (day, lesson or 0 for a time event,
  // start); the week is copied and pasted with Alt on the next activity, in
  // the lesson, the time and the day view.
  struct Kilde {
    uint8_t dag, lektion;
    Klokkeslaet start;
  };
  using T = std::tuple<uint8_t, uint32_t, size_t>;
  struct {
    const char *navn;
    char visning;
    uint32_t dage;  // shown days from Monday
    std::vector<Kilde> kilder;
    bool udenfor;
    std::vector<T> ventet;  // (day, start, rooms) of the pasted events
    int skift = 0;          // Ctrl+End before the paste: the shown days one on
  } const tab[] = {
      // A lesson event goes to its own lesson, even where its time is
      // another lesson's.
      {"lesson view, Monday to Friday shown",
       'L',
       5,
       {{1, 1, 800}, {5, 1, 800}, {6, 1, 800}, {3, 2, 800}},
       true,
       {T(1, 800, 0), T(5, 800, 0), T(3, 855, 0)}},
      // The time view shows 08:00 to 16:00 (its last slot).
      {"time view", 'T', 7, {{2, 0, 800}, {2, 0, 1600}, {3, 0, 1605}}, true, {T(2, 800, 0), T(2, 1600, 0)}},
      // Tuesday to Saturday shown: Monday lies before the first shown day.
      {"lesson view, Tuesday to Saturday shown",
       'L',
       5,
       {{1, 1, 800}, {2, 1, 800}, {5, 2, 855}},
       true,
       {T(2, 800, 0), T(5, 855, 0)},
       1},
      {"day view, Tuesday to Saturday shown", 'D', 5, {{1, 1, 800}, {3, 1, 800}}, true, {T(3, 800, 0)}, 1},
  };
  for (const auto &t : tab) {
    SCOPED_TRACE(t.navn);
    ForfraIgen();
    for (const Kilde &k : t.kilder)
      SkrivRaekker({{.akti = akti[0]}}, {.risy = k.lektion ? ring : 0u, .dag = k.dag, .lektion = k.lektion,
                                         .start = k.start, .slut = LaegMinutterTil(k.start, 45)});
    // Copied in a window of the whole week and one hour more, pasted in
    // one of the days and eight hours shown.
    SaetVisningstider(800, 9, 7);
    auto aabn = [&] {
      HWND h = Aabn(SKE_AKTI, 'V', 1, t.visning);
      SkeStruct *s = SkemaVinduesSke(h);
      for (uint32_t r = 1; r <= s->ObjPos.Antal; ++r)
        if (SkeRaekkeObjekt(s, r) == akti[0]) s->ObjPos.Aktuel = s->AktuelObjRaekke = r;
      s->TidPos.Aktuel = 1;
      return h;
    };
    Tast(aabn(), VK_ADD, A);
    ASSERT_EQ(HuskUgeAVSAntal, t.kilder.size());
    // Alt+Insert of a copied week needs no copied cell.
    CleanupAVS(&KopiCelleAVS);
    SaetVisningstider(800, 8, t.dage);
    HWND w = aabn();
    SkeStruct *ske = SkemaVinduesSke(w);
    for (int i = 0; i < t.skift; ++i) Tast(w, VK_END, C);
    ASSERT_EQ(+ske->Vis.FoersteUgedag, 1 + t.skift);
    ASSERT_EQ(SkeRaekkeObjekt(ske, ske->ObjPos.Aktuel), akti[0]);
    ASSERT_LT(+ske->ObjPos.Aktuel, +ske->ObjPos.Antal);
    Tast(w, VK_DOWN, 0);
    const uint32_t maal = SkeRaekkeObjekt(ske, ske->ObjPos.Aktuel);
    Nulstil();
    for (int i = 0; i < 2; ++i) tavo::test::AnswerNextDialog([](const ShownDialog &) { return IDOK; });
    Tast(w, VK_INSERT, A);
    // Asked about those outside, then told how many can go.
    EXPECT_EQ(Tekster().size(), t.udenfor ? 2u : 0u);
    std::vector<T> faet = Af(maal);
    std::sort(faet.begin(), faet.end());
    std::vector<T> ventet = t.ventet;
    std::sort(ventet.begin(), ventet.end());
    EXPECT_EQ(faet, ventet);
  }
}

TEST_F(KopiIndsaet, TheDayViewCopiesAndPastesAWeekByItsLessons) {
  // The display settings as the program reads them at start-up; the day
  // view then shows Monday to Friday, one column a day. Tuesday's first
  // lesson of the first activity is copied with its week (Alt+plus) and
  // pasted with Alt+Insert on the next activity.
  SaetVisningstider(800, 8, 5);
  Lektion(1, {.akti = akti[0]});
  HWND w = Aabn(SKE_AKTI, 'V', 1, 'D');
  SkeStruct *ske = SkemaVinduesSke(w);
  ASSERT_EQ(ske->Visning, 'D');
  auto gaaTil = [&](uint32_t objekt) {
    for (uint32_t r = 1; r <= ske->ObjPos.Antal; ++r)
      if (SkeRaekkeObjekt(ske, r) == objekt) ske->ObjPos.Aktuel = ske->AktuelObjRaekke = r;
    ske->TidPos.Aktuel = 2;  // Tuesday
  };
  gaaTil(akti[0]);
  Tast(w, VK_ADD, A);
  ASSERT_EQ(HuskUgeAVSAntal, 1u);
  EXPECT_EQ(+HuskUgeAVS[0].Lektion, 1);
  CleanupAVS(&KopiCelleAVS);
  gaaTil(akti[1]);
  Nulstil();
  Tast(w, VK_INSERT, A);
  EXPECT_TRUE(Tekster().empty());
  EXPECT_EQ(Af(akti[1]), (std::vector<std::tuple<uint8_t, uint32_t, size_t>>{{2, 800, 0}}));
}

TEST_F(KopiIndsaet, CtrlPastesACopiedCellOnTheCursorsDayAndACopiedWeekWhole) {
  using T = std::tuple<uint8_t, uint32_t, size_t>;
  struct {
    const char *navn;
    int kopi;  // the modifier of the copy key
    std::vector<std::pair<uint8_t, uint8_t>> kilder;  // (day, lesson) of the first activity
    std::vector<T> ventet;                            // on Wednesday of the next
  } const tab[] = {
      {"a cell", C, {{2, 1}}, {T(3, 800, 0)}},
      {"a week with a Wednesday", A, {{2, 1}, {3, 2}}, {T(3, 800, 0), T(3, 855, 0)}},
  };
  for (const auto &t : tab) {
    SCOPED_TRACE(t.navn);
    ForfraIgen();
    for (auto [dag, lektion] : t.kilder) Lektion(lektion, {.akti = akti[0]}, dag);
    HWND w = Vindue(SKE_AKTI, akti[0]);
    SkeStruct *ske = SkemaVinduesSke(w);
    // A cut before marks its copy as one day; the copy that follows says
    // again what it holds.
    KopiEnDag = 1;
    Tast(w, VK_ADD, t.kopi);
    ASSERT_EQ(HuskUgeAVSAntal, t.kilder.size());
    Tast(w, VK_DOWN, 0);
    ske->TidPos.Aktuel += 8;
    const uint32_t maal = SkeRaekkeObjekt(ske, ske->ObjPos.Aktuel);
    Nulstil();
    Tast(w, VK_INSERT, C);
    EXPECT_TRUE(Tekster().empty());
    std::vector<T> faet = Af(maal);
    std::sort(faet.begin(), faet.end());
    EXPECT_EQ(faet, t.ventet);
  }
}

TEST_F(KopiIndsaet, CtrlVPastesTheCopiedCellAndALockedWeekAsksFirst) {
  Lektion(1, {.akti = akti[0]});
  HWND w = Vindue(SKE_AKTI, akti[0]);
  Tast(w, VK_ADD, 0);
  Tast(w, VK_RIGHT, 0);
  Nulstil();
  TastInfo ctrlV{};
  ctrlV.ctrl = -1;
  ctrlV.wParam = 'V';
  // The window is drawn anew after a paste.
  EXPECT_EQ(IndsaetUdfoer(w, SkemaVinduesSke(w), ctrlV).tegn, uint32_t{SKE_TEGN_ALT});
  EXPECT_TRUE(Tekster().empty());
  using T = std::tuple<uint8_t, uint32_t, size_t>;
  EXPECT_EQ(Af(akti[0]), (std::vector<T>{T(2, 800, 0), T(2, 855, 0)}));
  // In the locked period the user is asked; Cancel writes nothing.
  // (The paste stepped the cursor down a row.)
  SkemaPeriode.LaasDato = SkemaPeriode.TilDato;
  Tast(w, VK_RIGHT, 0);
  const size_t foer = Levende().size();
  Nulstil();
  tavo::test::AnswerNextDialog([](const ShownDialog &) { return IDCANCEL; });
  Tast(w, VK_INSERT, 0);
  EXPECT_EQ(Tekster(), std::vector<std::string>{"Låst periode: Vil du arbejde i LÅST periode?"});
  EXPECT_EQ(Levende().size(), foer);
  // The cursor's week decides, in a window that shows every week of the
  // period: week 40 runs from Monday 30 September to Sunday 6 October.
  struct {
    const char *navn;
    Dato laas;
    bool spurgt;
  } const tab[] = {
      {"locked to the end of the cursor's week", 20241006, true},
      {"locked to the end of the week before", 20240929, false},
  };
  for (const auto &t : tab) {
    SCOPED_TRACE(t.navn);
    SkemaPeriode.LaasDato = t.laas;
    Tast(w, VK_RIGHT, 0);
    const size_t foer = Levende().size();
    Nulstil();
    if (t.spurgt) tavo::test::AnswerNextDialog([](const ShownDialog &) { return IDCANCEL; });
    Tast(w, VK_INSERT, 0);
    EXPECT_EQ(Tekster().size(), t.spurgt ? 1u : 0u);
    EXPECT_EQ(Levende().size(), foer + (t.spurgt ? 0 : 1));
  }
}

// A window's shown day lags its cursor until it is drawn again; the copy of
// a week takes the cursor's day as the window's, so a paste straight after
// asks about the locked period by that day. Week 40 runs from Monday
// 30 September; the period is locked to its Wednesday.
TEST_F(KopiIndsaet, AWeekCopyTakesTheCursorsDayForTheLockedPeriodQuestion) {
  using T = std::tuple<uint8_t, uint32_t, size_t>;
  Lektion(1, {.akti = akti[0]}, 4);
  Lektion(2, {.akti = akti[0]}, 5);
  HWND w = Vindue(SKE_AKTI, akti[0]);
  SkeStruct *ske = SkemaVinduesSke(w);
  const uint32_t prDag = ske->Vis.SidsteSlot - ske->Vis.FoersteSlot + 1;
  ske->TidPos.Aktuel = 3 * prDag + 1;
  ske->Vis.Ugedag = 1;
  SkemaPeriode.LaasDato = 20241002;
  Tast(w, VK_ADD, A);
  ASSERT_EQ(HuskUgeAVSAntal, 2u);
  ske->ObjPos.Aktuel = ske->AktuelObjRaekke = ObjektRaekke(ske, akti[1]);
  Nulstil();
  Tast(w, VK_INSERT, A);
  EXPECT_TRUE(Tekster().empty());
  EXPECT_EQ(Af(akti[1]), (std::vector<T>{T(4, 800, 0), T(5, 855, 0)}));
}

// ---- On the small school of tools/mkdata.

class SkoleKopi : public SkemaVindueTest {
 protected:
  void SetUp() override {
    SkemaVindueTest::SetUp();
    std::string skabelon = "/tmp/skolekopi_XXXXXX";
    ASSERT_NE(mkdtemp(skabelon.data()), nullptr);
    mappe = skabelon;
    SkoleStoerrelse st;
    ASSERT_TRUE(SkoleStoerrelseFraNavn("small", &st));
    std::string fejl;
    ASSERT_EQ(LavSkoleData(mappe.c_str(), st, 1, &fejl), 0) << fejl;
    // The made school has no role proposals; its first roles serve.
    for (auto &r : RolleForslagene) r = 1;
    SkemaPeriode.AktuelUgeIndeks = UgeTilIndeks(202634);
  }
  void TearDown() override {
    for (auto &r : RolleForslagene) r = 0;
    CleanupAVSListe();
    SkemaVindueTest::TearDown();
    std::filesystem::remove_all(mappe);
  }
  static uint32_t Raekke(const SkeStruct *ske, uint32_t akti) {
    for (uint32_t r = 1; r <= ske->ObjPos.Antal; ++r)
      if (SkeRaekkeObjekt(ske, r) == akti) return r;
    return 0;
  }
  std::filesystem::path mappe;
};

TEST_F(SkoleKopi, ACellCopiedAndPastedOnTheNextActivityAndDay) {
  HWND w = Aabn(SKE_AKTI, 'V', 1);
  SkeStruct *ske = SkemaVinduesSke(w);
  // The school's first activity event of the week: Tuesday's fifth lesson.
  const UgeIndeks u = SkemaPeriode.AktuelUgeIndeks;
  const uint8_t aarIdx = IndeksTilAarOffset(u), uge = static_cast<uint8_t>(IndeksTilUgeNr(u));
  const SkeRec *kilde = BegRaekke(aarIdx, uge, 5);
  ASSERT_TRUE(kilde);
  ASSERT_EQ(+kilde->Dag, 2);
  ASSERT_EQ(+kilde->Lektion, 5);
  const uint32_t fra = Raekke(ske, kilde->akti_id);
  ASSERT_GT(fra, 0u);
  ASSERT_LT(fra, +ske->ObjPos.Antal);
  const uint32_t prDag = ske->Vis.SidsteSlot - ske->Vis.FoersteSlot + 1;
  ske->ObjPos.Aktuel = fra;
  ske->TidPos.Aktuel = prDag + 5;
  tavo::test::StartDialogScript();
  TastInfo t{};
  t.message = WM_KEYDOWN;
  auto tast = [&](UINT vk, bool ctrl) {
    t.wParam = vk;
    t.ctrl = ctrl ? -1 : 0;
    SendMessageA(w, TAST_MODTAG, 0, reinterpret_cast<LPARAM>(&t));
  };
  tast(VK_ADD, true);
  ASSERT_GE(HuskUgeAVSAntal, 1u);
  tast(VK_DOWN, false);
  for (uint32_t i = 0; i < prDag; ++i) tast(VK_RIGHT, false);
  const uint32_t maal = SkeRaekkeObjekt(ske, ske->ObjPos.Aktuel);
  // Busy employees or rooms are dropped if it comes to that.
  for (int i = 0; i < 3; ++i) tavo::test::AnswerNextDialog([](const ShownDialog &) { return IDOK; });
  tast(VK_INSERT, true);
  bool skrevet = false;
  const TabVar *b = BegBucket(aarIdx, uge);
  for (uint32_t r = 1; r < b->wRecCnt; ++r) {
    const SkeRec *s = BegRaekke(aarIdx, uge, r);
    skrevet |= s->Status && s->akti_id == maal && s->Dag == 3 && s->Lektion == 5;
  }
  EXPECT_TRUE(skrevet);
  IndgangsOptager o;
  OpdaterCeller(ske, &o, SKE_TEGN_ALT, 100000);
  bool tegnet = false;
  for (uint32_t i : o.indgange) {
    const SkeRec *s = VisFoersteRaekke(ske->lpSkeVisListe[i]);
    tegnet |= s && s->akti_id == maal && s->Dag == 3;
  }
  EXPECT_TRUE(tegnet);
}

}  // namespace
