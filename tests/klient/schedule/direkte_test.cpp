// Events written straight from a schedule window and taken out for a
// cancelled activity, on a school week with a ring system, a calendar of
// weekdays and every role proposal set; the rows of the week bucket are
// read back to see what was written.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "KROGE.h"
#include "BEGKROGE.h"
#include "BRIKIND.h"
#include "DIREKTE.h"
#include "INDSTIL.h"
#include "MARKBEG.h"
#include "OPTAGET.h"
#include "ROLLEFORSLAG.h"
#include "SKERAEKKE.h"
#include "skole_fixture.h"

namespace {

using namespace sketest;

class Direkte : public SkoleVindue {};

TEST_F(Direkte, TheStatusOfAnEntryWhoseRowIsGoneIsZero) {
  HWND w = Aabn(SKE_AKTI, 'V', 1);
  SkeStruct *ske = SkemaVinduesSke(w);
  const uint32_t f = Begivenhed({{.akti = akti[0]}}, SKE_EGEN | SKE_AUTOSKEMA);
  SendMessageA(w, DATA_AENDRET, 0, 0);
  ASSERT_EQ(ske->SkeVisAntal, 1u);
  EXPECT_EQ(BegivenhedStatus(ske, 1), uint32_t{SKE_EGEN | SKE_AUTOSKEMA});
  EXPECT_EQ(BegivenhedStatus(ske, 2), 0u);
  Raekke(f)->Status = 0;
  BegBucket(kAar, kUge)->wRecCnt = f;
  EXPECT_EQ(BegivenhedStatus(ske, 1), 0u);
}

TEST_F(Direkte, CopyingAWeekWithAnUnapprovedEventCopiesNothing) {
  HWND w = Aabn(SKE_AKTI, 'V', 1);
  SkeStruct *ske = SkemaVinduesSke(w);
  // Two lessons long, so found in two cells.
  SkrivRaekker({{.akti = akti[0]}}, {.id = 11, .risy = ring, .dag = 2, .lektion = 1, .start = 800, .slut = 940});
  SkrivRaekker({{.akti = akti[0]}}, {.id = 12, .risy = ring, .dag = 3, .lektion = 2, .start = 855, .slut = 940});
  SkrivRaekker({{.akti = akti[0]}}, {.id = 13, .ejer = kEgen + 1, .risy = ring, .dag = 4, .lektion = 1});
  SendMessageA(w, DATA_AENDRET, 0, 0);
  const auto [kol, raekke] = Celle(ske, akti[0]);
  ASSERT_NE(raekke, 0u);
  // Another installation's event stays behind; the same event twice is one.
  EXPECT_EQ(HuskUge(ske, raekke, raekke, false), 2u);
  ske->Vis.Ugedag = 3;
  EXPECT_EQ(HuskUge(ske, raekke, raekke, true), 1u);
  EXPECT_EQ(+HuskUgeAVS[0].Dag, 3);
  EXPECT_EQ(+HuskUgeAVS[0].id, 0u);
  EXPECT_TRUE(tavo::test::MessageBoxesShown().empty());

  SkrivRaekker({{.akti = akti[0]}}, {.id = 14, .status = SKE_AUTOSKEMA, .risy = ring, .dag = 5, .lektion = 1});
  SendMessageA(w, DATA_AENDRET, 0, 0);
  EXPECT_EQ(HuskUge(ske, raekke, raekke, false), 0u);
  EXPECT_EQ(HuskUgeAVSAntal, 0u);
  EXPECT_EQ(HuskUgeAVS, nullptr);
  const auto vist = tavo::test::MessageBoxesShown();
  ASSERT_EQ(vist.size(), 1u);
  EXPECT_EQ(vist[0].text, "Der er begivenheder, som ikke er godkendt.\nGodkend begivenheder først inden der kopieres.");
  EXPECT_EQ(vist[0].caption, "Skema");
  EXPECT_TRUE(vist[0].type & MB_ICONEXCLAMATION);
  (void)kol;
}

TEST_F(Direkte, ASpecialScheduleEventIsWrittenOncePerEmployee) {
  HWND w = Aabn(SKE_ANFO, 'V', 1);
  SkeStruct *ske = SkemaVinduesSke(w);
  const auto [kol, raekke] = Celle(ske, anfo[0]);
  ASSERT_NE(raekke, 0u);
  AddAVSEgenskab(&avs, 'K', akti[0], 0, 0);
  AddAVSEgenskab(&avs, 'M', anfo[0], optager, 30);
  AddAVSEgenskab(&avs, 'M', anfo[1], optager, 45);
  avs.Art = 'P';
  avs.id = 77;
  avs.risy_id = ring;
  avs.Lektion = 1;
  AendringsTaellere[AENDRING_NYE_BEGIVENHEDER] = 0;
  ASSERT_TRUE(IndsaetBrik(ske, hoved_, kol, raekke, &avs, false));
  const auto alle = Levende();
  ASSERT_EQ(alle.size(), 2u);
  EXPECT_EQ(alle[0].anfo, std::vector<uint32_t>{anfo[0]});
  EXPECT_EQ(alle[1].anfo, std::vector<uint32_t>{anfo[1]});
  for (const Begiv &b : alle) {
    EXPECT_EQ(b.akti, std::vector<uint32_t>{akti[0]});
    EXPECT_EQ(b.status, uint32_t{SKE_EGEN});
    EXPECT_EQ(b.dag, 2);
    EXPECT_EQ(b.start, 800u);
  }
  EXPECT_EQ(+avs.id, 0u);
  EXPECT_EQ(AendringsTaellere[AENDRING_NYE_BEGIVENHEDER], 2u);
  EXPECT_EQ(HoertAf(hoved_, HOVED_DATA_AENDRET).size(), 1u);
}

TEST_F(Direkte, KeepingTheEventWritesItsOwnDayAndTimesWithItsAutoSkemaBits) {
  HWND w = Aabn(SKE_AKTI, 'V', 1);
  SkeStruct *ske = SkemaVinduesSke(w);
  const uint32_t gammel = SkrivRaekker({{.akti = akti[0]}}, {.status = SKE_AUTOSKEMA | SKE_MAERKE1, .risy = ring,
                                                            .dag = 4, .lektion = 3, .start = 950, .slut = 1035});
  HentAVS(kAar, kUge, gammel, &avs, false);
  const auto [kol, raekke] = Celle(ske, akti[0]);
  ASSERT_TRUE(IndsaetBrik(ske, hoved_, kol, raekke, &avs, true));
  const auto alle = Levende();
  ASSERT_EQ(alle.size(), 2u);
  EXPECT_EQ(alle[1].dag, 4);
  EXPECT_EQ(alle[1].start, 950u);
  EXPECT_EQ(alle[1].status, uint32_t{SKE_EGEN | SKE_AUTOSKEMA | SKE_MAERKE1});
  // Without keepEvent the cell decides.
  HentAVS(kAar, kUge, gammel, &avs, false);
  const auto [kol1, raekke1] = Celle(ske, akti[1]);
  ASSERT_TRUE(IndsaetBrik(ske, hoved_, kol1, raekke1, &avs, false));
  const auto efter = Levende();
  ASSERT_EQ(efter.size(), 3u);
  EXPECT_EQ(efter[2].dag, 2);
  EXPECT_EQ(efter[2].start, 800u);
  EXPECT_EQ(efter[2].akti, std::vector<uint32_t>{akti[1]});
}

TEST_F(Direkte, PlacingDirectlyNeedsTheRolesAndAFreeParticipant) {
  HWND w = Aabn(SKE_LOKA, 'V', 1);
  SkeStruct *ske = SkemaVinduesSke(w);
  const auto [kol, raekke] = Celle(ske, loka[0]);
  auto Byg = [&] {
    CleanupAVS(&avs);
    AddAVSEgenskab(&avs, 'K', akti[0], 0, 0);
    AddAVSEgenskab(&avs, 'M', anfo[0], optager, 45);
    AddAVSEgenskab(&avs, 'L', loka[0], 0, 0);
    avs.risy_id = ring;
  };
  RolleForslagene[RF_SYG] = 0;
  Byg();
  EXPECT_FALSE(PlacerDirekte(ske, kol, raekke, &avs));
  auto vist = tavo::test::MessageBoxesShown();
  ASSERT_EQ(vist.size(), 1u);
  EXPECT_EQ(vist[0].caption, "Roller mangler");
  RolleForslagene[RF_SYG] = optager;
  // The employee is busy in the lesson.
  Begivenhed({{.anfo = anfo[0], .rol = optager}});
  Byg();
  EXPECT_FALSE(PlacerDirekte(ske, kol, raekke, &avs));
  EXPECT_EQ(Levende().size(), 1u);
  // Free in the second lesson: written without the cell's room, with the
  // ring system's times.
  Byg();
  ASSERT_TRUE(PlacerDirekte(ske, kol + 1, raekke, &avs));
  const auto alle = Levende();
  ASSERT_EQ(alle.size(), 2u);
  EXPECT_EQ(alle[1].start, 855u);
  EXPECT_EQ(alle[1].anfo, std::vector<uint32_t>{anfo[0]});
  EXPECT_EQ(+avs.lokaAntal, 0u);
  EXPECT_EQ(HoertAf(hoved_, HOVED_DATA_AENDRET).size(), 1u);
}

TEST_F(Direkte, ACancelledActivityLeavesItsFutureEvents) {
  const uint32_t alene = Begivenhed({{.akti = akti[0]}}, SKE_EGEN, 21);
  const uint32_t delt = SkrivRaekker({{.akti = akti[0]}, {.akti = akti[1]}},
                                     {.id = 22, .risy = ring, .dag = 3, .lektion = 2, .start = 855, .slut = 940});
  // The employee of this one is busy elsewhere at the time: it stays whole.
  const uint32_t optaget = SkrivRaekker({{.akti = akti[0]}, {.akti = akti[2], .anfo = anfo[0], .rol = optager}},
                                        {.id = 23, .risy = ring, .dag = 4, .lektion = 3, .start = 950, .slut = 1035});
  SkrivRaekker({{.anfo = anfo[0], .rol = optager}}, {.id = 24, .risy = ring, .dag = 4, .lektion = 3, .start = 950, .slut = 1035});
  // A pending change: withdrawn, then gone, so the lesson exists once.
  const uint32_t aendret = SkrivRaekker({{.akti = akti[0]}, {.akti = akti[1]}},
                                        {.id = 25, .status = SKE_EGEN | SKE_AENDRING, .risy = ring, .dag = 5,
                                         .lektion = 1, .start = 800, .slut = 845});
  Raekke(aendret)->Fejl = '=';
  Raekke(aendret + 1)->Fejl = '=';
  (void)alene;
  (void)delt;
  (void)optaget;
  FjernAktiFraSkema(akti[0]);
  std::vector<std::pair<uint8_t, std::vector<uint32_t>>> ventet = {
      {4, {akti[0], akti[2]}}, {4, {}}, {3, {akti[1]}}, {5, {akti[1]}}};
  std::vector<std::pair<uint8_t, std::vector<uint32_t>>> fik;
  for (const Begiv &b : Levende()) fik.push_back({b.dag, b.akti});
  EXPECT_EQ(fik, ventet);
  const auto info = InfoLinjer();
  ASSERT_EQ(info.size(), 1u);
  EXPECT_NE(info[0].find("uge 40, dag 4, lektion 3"), std::string::npos) << info[0];
  EXPECT_EQ(HoertAf(hoved_, HOVED_DATA_AENDRET).size(), 2u);
  // The data store's question after an import reaches it through its slot.
  InstallerBegivenhedsKroge();
  EXPECT_EQ(VedligeKrog.FjernAktiFraSkema, &FjernAktiFraSkema);
}

TEST_F(Direkte, EventsInOrBeforeTheLockWeekStay) {
  Begivenhed({{.akti = akti[0]}});
  SkrivRaekker({{.akti = akti[0]}}, {.risy = ring, .dag = 2, .lektion = 1}, kAar, kUge + 1);
  SkemaPeriode.LaasUge = 202400 + kUge;
  FjernAktiFraSkema(akti[0]);
  EXPECT_EQ(Levende().size(), 1u);
  EXPECT_EQ(+Raekke(1, kAar, kUge + 1)->Status, 0u);
}

TEST_F(Direkte, RealParticipantsLeaveOutNamesBeginningWithAStar) {
  Tekst(Rec<AktiRec>(tvakti, akti[1])->Aktivitet, "*Pause");
  Tekst(Rec<MedaRec>(tvmeda, Rec<AnfoRec>(tvanfo, anfo[1])->meda_id)->Initialer, "*NN");
  Tekst(Rec<LokaRec>(tvloka, loka[1])->Lokalenr, "*Hal");
  struct {
    const char *navn;
    std::vector<uint32_t> akti, anfo, loka;
    uint32_t ventet;
  } const tab[] = {
      {"none", {}, {}, {}, 0},
      {"one of each kind", {akti[0]}, {anfo[0]}, {loka[0]}, 3},
      {"a starred activity", {akti[0], akti[1]}, {}, {}, 1},
      {"a starred employee", {}, {anfo[0], anfo[1]}, {}, 1},
      {"a room alone", {}, {}, {loka[0]}, 1},
      {"a starred room", {}, {}, {loka[1], loka[0]}, 1},
      {"only starred ones", {akti[1]}, {anfo[1]}, {loka[1]}, 0},
  };
  for (const auto &t : tab) {
    SCOPED_TRACE(t.navn);
    CleanupAVS(&avs);
    for (uint32_t a : t.akti) AddAVSEgenskab(&avs, 'K', a, 0, 0);
    for (uint32_t m : t.anfo) AddAVSEgenskab(&avs, 'M', m, optager, 45);
    for (uint32_t l : t.loka) AddAVSEgenskab(&avs, 'L', l, 0, 0);
    EXPECT_EQ(AntalRigtigeDeltagere(&avs), t.ventet);
  }
  EXPECT_EQ(AntalRigtigeDeltagere(nullptr), 0u);
}

// A window of one activity in every week of the period: the copy of rows
// fra..til takes the events of those weeks, the period's first and last
// week alike, though both are week 31 and each event is the first row of
// its bucket; the week's last lesson is copied with the rest, and a range
// given backwards copies the same.
TEST_F(Direkte, CopyingWeeksReachesThePeriodsEndsAndTheWeeksLastLesson) {
  HWND w = Aabn(SKE_AKTI, 'V', 0);
  SkeStruct *ske = SkemaVinduesSke(w);
  const uint32_t sidsteRaekke = ske->ObjPos.Antal;
  ASSERT_GT(sidsteRaekke, 2u);
  const auto uge = [&](uint32_t raekke) {
    const UgeIndeks u = ske->Ens.UgeTab[raekke];
    return std::pair<uint8_t, uint8_t>(IndeksTilAarOffset(u), static_cast<uint8_t>(IndeksTilUgeNr(u)));
  };
  const auto [aar1, uge1] = uge(1);
  const auto [aarN, ugeN] = uge(sidsteRaekke);
  ASSERT_EQ(uge1, ugeN);
  ASSERT_NE(aar1, aarN);
  const uint32_t objekt = SkeRaekkeObjekt(ske, 1);
  // Friday of the first week, Tuesday of the last, and Sunday's eighth
  // lesson of week 40: the last cell of the week's time axis.
  ASSERT_EQ(SkrivRaekker({{.akti = objekt}}, {.risy = ring, .dag = 5, .lektion = 1, .start = 800, .slut = 845}, aar1,
                         uge1),
            1u);
  ASSERT_EQ(SkrivRaekker({{.akti = objekt}}, {.risy = ring, .dag = 2, .lektion = 1, .start = 800, .slut = 845}, aarN,
                         ugeN),
            1u);
  SkrivRaekker({{.akti = objekt}}, {.risy = ring, .dag = 7, .lektion = 8, .start = 1425, .slut = 1510});
  SendMessageA(w, DATA_AENDRET, 0, 0);
  uint32_t raekke40 = 0;
  for (uint32_t r = 1; r <= sidsteRaekke; ++r)
    if (uge(r) == std::pair<uint8_t, uint8_t>(kAar, kUge)) raekke40 = r;
  ASSERT_NE(raekke40, 0u);
  ASSERT_NE(FindBegivenhedICelle(ske, ske->TidPos.Antal, raekke40, nullptr), 0u);
  using U = std::tuple<uint8_t, uint8_t, uint8_t, uint8_t>;  // year, week, day, lesson
  const auto kopi = [] {
    std::vector<U> ud;
    for (uint32_t i = 0; i < HuskUgeAVSAntal; ++i) {
      const AVS &a = HuskUgeAVS[i];
      ud.push_back({a.AarIndeks, a.Uge, a.Dag, a.Lektion});
    }
    std::sort(ud.begin(), ud.end());
    return ud;
  };
  const std::vector<U> alle = {U(aar1, uge1, 5, 1), U(kAar, kUge, 7, 8), U(aarN, ugeN, 2, 1)};
  struct {
    const char *navn;
    uint32_t fra, til;
    std::vector<U> ventet;
  } const tab[] = {
      {"every week", 1, sidsteRaekke, alle},
      {"every week, given backwards", sidsteRaekke, 1, alle},
      {"the first week", 1, 1, {U(aar1, uge1, 5, 1)}},
      {"the last week", sidsteRaekke, sidsteRaekke, {U(aarN, ugeN, 2, 1)}},
      {"week 40", raekke40, raekke40, {U(kAar, kUge, 7, 8)}},
      {"the weeks after week 40, given backwards", sidsteRaekke, raekke40 + 1, {U(aarN, ugeN, 2, 1)}},
  };
  for (const auto &t : tab) {
    SCOPED_TRACE(t.navn);
    EXPECT_EQ(HuskUge(ske, t.fra, t.til, false), t.ventet.size());
    std::vector<U> ventet = t.ventet;
    std::sort(ventet.begin(), ventet.end());
    EXPECT_EQ(kopi(), ventet);
  }
}

// Without a window nothing is copied, and an earlier copy is let go; an
// event whose rows left its bucket since the window was drawn is passed
// over, the others copied.
TEST_F(Direkte, NoWindowOrAVanishedEventCopiesNothingOfIt) {
  HWND w = Aabn(SKE_AKTI, 'V', 1);
  SkeStruct *ske = SkemaVinduesSke(w);
  const auto [kol, raekke] = Celle(ske, akti[0]);
  ASSERT_NE(raekke, 0u);
  Begivenhed({{.akti = akti[0]}});
  const uint32_t sidst =
      SkrivRaekker({{.akti = akti[0]}}, {.id = 12, .risy = ring, .dag = 3, .lektion = 2, .start = 855, .slut = 940});
  SendMessageA(w, DATA_AENDRET, 0, 0);
  ASSERT_EQ(HuskUge(ske, raekke, raekke, false), 2u);
  EXPECT_EQ(HuskUge(nullptr, 1, 1, false), 0u);
  EXPECT_EQ(HuskUgeAVSAntal, 0u);
  ASSERT_EQ(HuskCelleBegivenheder(ske, kol, raekke), 1u);
  EXPECT_EQ(HuskCelleBegivenheder(nullptr, kol, raekke), 0u);
  EXPECT_EQ(HuskUgeAVSAntal, 0u);
  BegBucket(kAar, kUge)->wRecCnt = sidst;
  EXPECT_EQ(HuskUge(ske, raekke, raekke, false), 1u);
  ASSERT_EQ(HuskUgeAVSAntal, 1u);
  EXPECT_EQ(+HuskUgeAVS[0].Dag, 2);
}

// The tile information panel gets the event of the cell, an approved or
// placed one of this installation only, and is told of the cell with the
// caller's flags and the window.
TEST_F(Direkte, TheTileInformationGetsTheCellsOwnEvent) {
  HWND w = Aabn(SKE_AKTI, 'V', 1);
  SkeStruct *ske = SkemaVinduesSke(w);
  const auto [kol, raekke] = Celle(ske, akti[0]);
  const auto [kol1, raekke1] = Celle(ske, akti[1]);
  const auto [kol2, raekke2] = Celle(ske, akti[2]);
  Begivenhed({{.akti = akti[0]}}, SKE_EGEN, 31);
  Begivenhed({{.akti = akti[1]}}, SKE_AUTOSKEMA, 32);
  SkrivRaekker({{.akti = akti[2]}}, {.id = 33, .ejer = kEgen + 1, .risy = ring, .dag = 2, .lektion = 1});
  SendMessageA(w, DATA_AENDRET, 0, 0);
  struct Ur {
    ~Ur() { hwndBrikInfo = 0; }
  } ur;
  hwndBrikInfo = toolbar_;
  struct {
    const char *navn;
    uint32_t kol, raekke;
    uint32_t id;  // of the event loaded, 0: none (the earlier one is kept)
  } const tab[] = {
      {"an own placed event", kol, raekke, 31},
      {"an unapproved event", kol1, raekke1, 0},
      {"another installation's", kol2, raekke2, 0},
      {"an empty cell", kol + 1, raekke, 0},
  };
  for (const auto &t : tab) {
    SCOPED_TRACE(t.navn);
    CleanupAVS(&BrikInfoAVS);
    BrikInfoAVS.id = 99;
    Hoerte().clear();
    VisBrikInfo(ske, t.kol, t.raekke, 5);
    EXPECT_EQ(+BrikInfoAVS.id, t.id ? t.id : 99u);
    if (t.id) {
      EXPECT_EQ(BrikInfoAVS.aktiTab && BrikInfoAVS.aktiAntal == 1 ? BrikInfoAVS.aktiTab[0] : 0u, akti[0]);
    }
    const auto hoert = HoertAf(toolbar_, BRIKINFO_OPDATER);
    ASSERT_EQ(hoert.size(), 1u);
    EXPECT_EQ(hoert[0].w, 5u);
    EXPECT_EQ(hoert[0].l, reinterpret_cast<LPARAM>(ske));
  }
  Hoerte().clear();
  VisBrikInfo(nullptr, kol, raekke, 5);
  EXPECT_TRUE(HoertAf(toolbar_, BRIKINFO_OPDATER).empty());
  CleanupAVS(&BrikInfoAVS);
}

}  // namespace
