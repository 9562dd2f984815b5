// The plan model's record writers, the save pass and the duplicate removal,
// checked against the record files read back from the data folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <iterator>
#include <string>

#include "../data/pred_tabeller.h"
#include "../data/store_fixture.h"
#include "FF_GRUPPE.h"
#include "FF_PlanFyld.h"
#include "FF_PlanRec.h"
#include "INDSTIL.h"
#include "KATALOG.h"
#include "LOGFIL.h"
#include "MINNORM.h"
#include "PLAN.h"
#include "TAVODATA.h"
#include "tavo/test_dialog.h"
#include "tavo/test_file.h"

namespace {

using predtest::Ny;
using predtest::Rec;

// kEgen is the installation number that SetUp puts in GlobalIndstillinger.insnr, so records with
// Ejer kEgen are this installation's own. kAnden is any other owner, as the row table's "another
// installation's" case shows.
constexpr uint8_t kEgen = 7;
constexpr uint8_t kAnden = 9;

// A data folder holds six activity and six employment records, all live over 20240801-20250731. It
// also holds one own plan group with status 64 and two periods of that group, and a plan model
// whose StyrZ lists that single group. The two global settings changed here are saved first and
// put back in TearDown, so later tests see them unchanged.
class PlanModelMappe : public storetest::DataMappe {
 protected:
  uint8_t gemtInsnr = 0, gemtLaast = 0;
  Plan plan{};
  uint32_t gruppe = 0, periode1 = 0, periode2 = 0;
  // StyrZ.ObjTab is read from entry 1 up, so entry 0 stays unused. It is a member rather than a
  // local so that plan.StyrZ.ObjTab points at live memory for the whole test.
  uint32_t styrZ[2] = {0, 0};

  void SetUp() override {
    storetest::DataMappe::SetUp();
    gemtInsnr = GlobalIndstillinger.insnr;
    gemtLaast = GlobalIndstillinger.skemalaast;
    GlobalIndstillinger.insnr = kEgen;
    GlobalIndstillinger.skemalaast = 0;
    // All tables start empty, so whatever a test counts in them was made by this fixture or the
    // test itself.
    predtest::TommeTabeller();
    for (int i = 0; i < 6; ++i) {
      AktiRec a{};
      a.Status = 10;
      a.Fradato = 20240801;
      a.Tildato = 20250731;
      Ny(tdakti, tvakti, a);
      AnfoRec m{};
      m.Status = 10;
      m.Fradato = 20240801;
      m.Tildato = 20250731;
      Ny(tdanfo, tvanfo, m);
    }
    FfpgRec g{};
    g.id = 1;
    g.Fradato = 20240801;
    g.Tildato = 20250731;
    g.Ejer = kEgen;
    // Status 64 is the status the save functions give the live records they write, as the row and
    // week tests check.
    g.Status = 64;
    gruppe = Ny(tdffpg, tvffpg, g);
    // periode1 spans weeks 202431-202452 and periode2 spans 202501-202531. The overlap test
    // depends on periode1's exact first and last weeks.
    periode1 = Periode(202431, 202452);
    periode2 = Periode(202501, 202531);
    // KopiRaekkeOgTomModel shows the result of this call: UgeAntal equals SkemaPeriode.AntalUger,
    // and PlanAnfoTab reaches the last employment record with its SumTalTab set.
    AllokerPlanTabeller(&plan);
    plan.AktPlanGruppe = gruppe;
    styrZ[1] = gruppe;
    plan.StyrZ.ObjTab = styrZ;
    plan.StyrZ.Pos.Antal = 1;
  }
  void TearDown() override {
    // The rows are emptied and the tables released before the data folder goes. PeriodeTab and
    // PeriodeSort are freed here on their own, apart from TomPlanTabeller.
    TomPlan(&plan);
    TomPlanTabeller(&plan);
    free(plan.PeriodeTab);
    free(plan.PeriodeSort);
    GlobalIndstillinger.insnr = gemtInsnr;
    GlobalIndstillinger.skemalaast = gemtLaast;
    storetest::DataMappe::TearDown();
  }
  // Adds an own, live period to the fixture's group. The returned record number is what period
  // entries store as ffpp_id.
  uint32_t Periode(Uge fra, Uge til) {
    FfppRec p{};
    p.ffpg_id = gruppe;
    p.Frauge = fra;
    p.Tiluge = til;
    p.Ejer = kEgen;
    p.Status = 64;
    return Ny(tdffpp, tvffpp, p);
  }
  // Builds a ground record for the group and adds it as a plan row with no source row (0). Every
  // such record has employee 2, 40 lessons and minute norms of -1. With gem set, the row is also
  // stored at once, unless it is a copy. The return value is the row's number in GrundTab.
  uint32_t Raekke(uint32_t art, uint32_t akti, uint32_t skfa, uint8_t ejer = kEgen, bool gem = false) {
    FfgrundRec r{};
    r.ffpg_id = gruppe;
    r.ObjType = art;
    r.Aktivitet = akti;
    r.Skolefag = skfa;
    r.Medarbejder1 = 2;
    r.Minutnorm1 = -1.0f;
    r.Minutnorm2 = -1.0f;
    r.Lektioner = 40;
    r.Ejer = ejer;
    return NyPlanRaekke(&plan, &r, 0, gem);
  }
  // Every plan table dropped from memory and read again from its file.
  void GenindlaesPlanTabeller() {
    // The six tables are, in order: rows, week entries, period entries, group memberships, groups
    // and group periods. Each is emptied first so that only its file is read. An ASSERT here
    // returns from this helper alone and does not end the test. The failure message names the
    // table that did not load.
    for (auto [td, tv] : {std::pair{&tdffgrund, &tvffgrund}, {&tdfftaltab, &tvfftaltab}, {&tdffpertab, &tvffpertab},
                          {&tdffpgrel, &tvffpgrel}, {&tdffpg, &tvffpg}, {&tdffpp, &tvffpp}}) {
      predtest::TomTabel(tv);
      ASSERT_EQ(LoadTab(td, tv), 0) << td->Navn;
    }
  }
};

// ---- Rows ----

class PlanModelRaekker : public PlanModelMappe {};

// Only own subject rows, activity headings and hours rows that are not copies get a record. Every
// other kind returns 0, leaves GrundRec 0 and adds no record to the table.
TEST_F(PlanModelRaekker, HvilkeRaekkerGemmesOgHvordan) {
  struct Tilfaelde {
    const char *navn;
    uint32_t art;
    uint8_t ejer;
    bool kopi;
    bool gemmes;
  };
  const Tilfaelde tabel[] = {
      {"subject row", PLAN_FAG, kEgen, false, true},
      {"activity heading", PLAN_AKTI, kEgen, false, true},
      {"hours row", PLAN_OPG_TIMER, kEgen, false, true},
      {"copy", PLAN_FAG, kEgen, true, false},
      {"another installation's", PLAN_FAG, kAnden, false, false},
      {"foreign kind", PLAN_FREMMED_FAG, kEgen, false, false},
      {"scheduled lessons", PLAN_SKEMA, kEgen, false, false},
      {"posted hours", PLAN_POST, kEgen, false, false},
  };
  for (const auto &t : tabel) {
    SCOPED_TRACE(t.navn);
    const uint32_t r = Raekke(t.art, 3, 4, t.ejer);
    // KopiAf points at row 1, which is the first row made in this loop, so the copy has a real
    // source.
    if (t.kopi) plan.GrundTab[r].KopiAf = 1;
    // The record count is taken before the call so a refused row can be shown to add nothing.
    const uint32_t antal = tvffgrund.wRecCnt;
    const uint32_t rec = GemRaekke(&plan, r, false);
    EXPECT_EQ(rec != 0, t.gemmes);
    EXPECT_EQ(plan.GrundTab[r].GrundRec, rec);
    if (!t.gemmes) {
      EXPECT_EQ(tvffgrund.wRecCnt, antal);
      continue;
    }
    const FfgrundRec *p = Rec<FfgrundRec>(tvffgrund, rec);
    // The unary plus prints the uint8_t as a number rather than as a character.
    EXPECT_EQ(+p->Status, 64);
    EXPECT_EQ(p->ObjType, t.art);
    EXPECT_EQ(p->Aktivitet, 3u);
    EXPECT_EQ(p->Lektioner, 40);
    EXPECT_EQ(+p->Ejer, kEgen);
  }
}

TEST_F(PlanModelRaekker, OmskrevetRaekkeBeholderIdOgStatusOgGemAltTagerNy) {
  const uint32_t r = Raekke(PLAN_FAG, 3, 4);
  const uint32_t rec = GemRaekke(&plan, r, false);
  // The Id and Status set here stand for what another system wrote into the record. The rewrite
  // below must keep both.
  Rec<FfgrundRec>(tvffgrund, rec)->Id = 55;
  Rec<FfgrundRec>(tvffgrund, rec)->Status = 32;  // confirmed by the central system
  plan.GrundTab[r].Medarbejder2 = 5;
  EXPECT_EQ(GemRaekke(&plan, r, false), rec);
  EXPECT_EQ(Rec<FfgrundRec>(tvffgrund, rec)->Id, 55u);
  EXPECT_EQ(+Rec<FfgrundRec>(tvffgrund, rec)->Status, 32);
  EXPECT_EQ(Rec<FfgrundRec>(tvffgrund, rec)->Medarbejder2, 5u);
  // Saved at once: the file holds the change.
  const FfgrundRec skrevet = *Rec<FfgrundRec>(tvffgrund, rec);
  // The table is dropped and loaded from its file, so a byte-for-byte match proves that GemRaekke
  // wrote through to disk. The ASSERT_LT keeps Rec inside the loaded table.
  predtest::TomTabel(&tvffgrund);
  ASSERT_EQ(LoadTab(&tdffgrund, &tvffgrund), 0);
  ASSERT_LT(rec, tvffgrund.wRecCnt);
  EXPECT_EQ(memcmp(Rec<FfgrundRec>(tvffgrund, rec), &skrevet, sizeof skrevet), 0);
  // A record that has been freed under the row is not written over: the row
  // takes a new one.
  DelRec(&tdffgrund, &tvffgrund, rec);
  const uint32_t igen = GemRaekke(&plan, r, false);
  EXPECT_NE(igen, 0u);
  EXPECT_EQ(+Rec<FfgrundRec>(tvffgrund, igen)->Status, 64);
  // With GemAlt set, even a row whose record is live takes a fresh one, and that record starts
  // with Id 0.
  plan.GemAlt = 1;
  const uint32_t ny = GemRaekke(&plan, r, false);
  EXPECT_NE(ny, igen);
  EXPECT_EQ(+Rec<FfgrundRec>(tvffgrund, ny)->Status, 64);
  EXPECT_EQ(Rec<FfgrundRec>(tvffgrund, ny)->Id, 0u);
}

TEST_F(PlanModelRaekker, BeggeMedarbejdereOgMinutnormerOverleverGemOgIndlaesning) {
  const uint32_t r = Raekke(PLAN_FAG, 3, 4);
  plan.GrundTab[r].Medarbejder2 = 5;
  plan.GrundTab[r].Minutnorm1 = 45.0f;
  plan.GrundTab[r].Minutnorm2 = 30.0f;
  const uint32_t rec = GemRaekke(&plan, r, false);
  ASSERT_NE(rec, 0u);
  // Read from the file into a fresh model, as the load does it.
  GenindlaesPlanTabeller();
  // The rows are emptied so that the row built below comes only from the record read back from the
  // file.
  TomPlan(&plan);
  const uint32_t igen = NyPlanRaekke(&plan, Rec<FfgrundRec>(tvffgrund, rec), 0, false);
  const GrundRaekke &g = plan.GrundTab[igen];
  EXPECT_EQ(g.Medarbejder1, 2u);
  EXPECT_EQ(g.Medarbejder2, 5u);
  EXPECT_EQ(g.Minutnorm1, 45.0f);
  EXPECT_EQ(g.Minutnorm2, 30.0f);
}

// A table with no room for one more record: the row stays unsaved, and the
// writer says it saved nothing.
TEST_F(PlanModelRaekker, EnFuldTabelGemmerIngenRaekke) {
  const uint32_t r = Raekke(PLAN_FAG, 3, 4);
  const uint32_t antal = tvffgrund.wRecCnt, ledige = tvffgrund.FoersteLedige;
  // With both counters at UINT32_MAX, the table cannot hand out another record. The counters are
  // put back straight after the call, before any EXPECT can fail, so TearDown always finds a sane
  // table.
  tvffgrund.wRecCnt = tvffgrund.FoersteLedige = UINT32_MAX;
  const uint32_t rec = GemRaekke(&plan, r, false);
  tvffgrund.wRecCnt = antal;
  tvffgrund.FoersteLedige = ledige;
  EXPECT_EQ(rec, 0u);
  EXPECT_EQ(plan.GrundTab[r].GrundRec, 0u);
}

// ---- Week and period entries ----

class PlanModelTal : public PlanModelMappe {
 protected:
  // r is a subject row saved in SetUp, so its GrundRec exists for the ffgrund_id of every week and
  // period entry.
  uint32_t r = 0;
  void SetUp() override {
    PlanModelMappe::SetUp();
    r = Raekke(PLAN_FAG, 3, 4);
    GemRaekke(&plan, r, false);
  }
  // T and P give references into row r's week table and period table. They take a week index or a
  // period position, and any change is seen by the next save.
  TalPost &T(uint32_t u) { return plan.GrundTab[r].TalTab[u]; }
  PerPost &P(uint32_t p) { return plan.GrundTab[r].PerTab[p]; }
};

TEST_F(PlanModelTal, UgeposterSkrivesOgSlettes) {
  T(5) = TalPost{};
  T(5).PlanStatus = PS_UGE;
  T(5).Lektioner = 30;
  T(5).Timer = 1.5f;
  T(5).ElevAntal = 23;
  T(5).Rettearbejd = 2.0f;
  T(5).RetStatus = PS_UGE;
  GemUge(&plan, 5, r, true);
  const uint32_t rec = T(5).TalRec;
  ASSERT_NE(rec, 0u);
  {
    const FftaltabRec *p = Rec<FftaltabRec>(tvfftaltab, rec);
    EXPECT_EQ(+p->Status, 64);
    EXPECT_EQ(p->ffgrund_id, plan.GrundTab[r].GrundRec);
    // The entry keeps the week index and the record keeps the week itself. Index 5 is stored as
    // IndeksTilUge(5).
    EXPECT_EQ(p->Uge, IndeksTilUge(5));
    EXPECT_EQ(p->Lektioner, 30u);
    EXPECT_EQ(p->ElevAntal, 23u);  // the student count is kept
    EXPECT_EQ(p->Rettearbejd, 2.0f);
    EXPECT_EQ(p->ElevtidStatus, 0u);
  }
  // Read back from the file.
  predtest::TomTabel(&tvfftaltab);
  ASSERT_EQ(LoadTab(&tdfftaltab, &tvfftaltab), 0);
  EXPECT_EQ(Rec<FftaltabRec>(tvfftaltab, rec)->ElevAntal, 23u);
  EXPECT_EQ(Rec<FftaltabRec>(tvfftaltab, rec)->Timer, 1.5f);
  // ElevtidStatus is written 0 whatever stood in the record.
  Rec<FftaltabRec>(tvfftaltab, rec)->ElevtidStatus = 9;
  GemUge(&plan, 5, r, false);
  EXPECT_EQ(Rec<FftaltabRec>(tvfftaltab, rec)->ElevtidStatus, 0u);
  // All three status words 0: no record left.
  T(5).PlanStatus = T(5).RetStatus = T(5).EksStatus = 0;
  GemUge(&plan, 5, r, true);
  EXPECT_EQ(T(5).TalRec, 0u);
  EXPECT_EQ(+Rec<FftaltabRec>(tvfftaltab, rec)->Status, 0);
}

TEST_F(PlanModelTal, FremmedeOgIkkeLevendeUgeposter) {
  // A new entry with numbers of another installation gets status 30.
  T(6).PlanStatus = PS_FREMMED | PS_UGE;
  T(6).Lektioner = 20;
  GemUge(&plan, 6, r, false);
  ASSERT_NE(T(6).TalRec, 0u);
  EXPECT_EQ(+Rec<FftaltabRec>(tvfftaltab, T(6).TalRec)->Status, 30);
  // An existing record that is not live is left as it is.
  T(6).Lektioner = 90;
  GemUge(&plan, 6, r, false);
  EXPECT_EQ(Rec<FftaltabRec>(tvfftaltab, T(6).TalRec)->Lektioner, 20u);
  // A row of another installation makes no new records.
  const uint32_t fremmed = Raekke(PLAN_FREMMED_FAG, 3, 4, kAnden);
  plan.GrundTab[fremmed].TalTab[7].PlanStatus = PS_UGE;
  GemUge(&plan, 7, fremmed, false);
  EXPECT_EQ(plan.GrundTab[fremmed].TalTab[7].TalRec, 0u);
}

// The first and last weeks of the group and the last entry of the row's
// tables are written like any other.
TEST_F(PlanModelTal, YderugerOgSidstePladsGemmes) {
  const FfpgRec *g = Rec<FfpgRec>(tvffpg, gruppe);
  // fra and til are the group's first and last week indexes. til is capped at UgeAntal + 1, the
  // last index of a row's tables, which therefore hold UgeAntal + 2 entries from index 0.
  const uint32_t fra = PlanUgeIndeks(g->Fradato), til = std::min(PlanUgeIndeks(g->Tildato), plan.UgeAntal + 1);
  for (uint32_t u : {fra, til}) {
    T(u).PlanStatus = PS_UGE;
    T(u).Lektioner = 25;
  }
  GemRaekkeTal(&plan, r);
  for (uint32_t u : {fra, til}) EXPECT_NE(T(u).TalRec, 0u) << u;
  const uint32_t sidste = plan.UgeAntal + 1;
  T(sidste).PlanStatus = PS_UGE;
  GemUge(&plan, sidste, r, false);
  EXPECT_NE(T(sidste).TalRec, 0u);
  // The period table has the same last index. Its entry is written against periode1.
  P(sidste).PlanStatus = PS_PERIODE;
  GemPeriode(&plan, sidste, periode1, r, false);
  EXPECT_NE(P(sidste).PerRec, 0u);
  // No such row: nothing is written.
  const uint32_t antal = tvffgrund.wRecCnt;
  // Rows are numbered from 1 to GrundTabAntal. Both 0 and one past the end return 0 and add no
  // record.
  EXPECT_EQ(GemRaekke(&plan, 0, false), 0u);
  EXPECT_EQ(GemRaekke(&plan, plan.GrundTabAntal + 1, false), 0u);
  EXPECT_EQ(tvffgrund.wRecCnt, antal);
}

// A group from before the school year has week 0 as its first week: a
// rewrite of everything makes one record of it, not two.
TEST_F(PlanModelTal, UgeNulFaarEnPostNaarGruppenStarterFoerSkoleaaret) {
  // A Fradato before the school year gives week index 0, the same as PlanUgeIndeks(20240101) in
  // the lookup test. Week 0 is then both the group's first week and an ordinary entry.
  Rec<FfpgRec>(tvffpg, gruppe)->Fradato = 20000101;
  T(0).PlanStatus = PS_UGE;
  T(0).Lektioner = 12;
  plan.GemAlt = 1;
  GemRaekkeTal(&plan, r);
  uint32_t poster = 0;
  // Records are counted from number 1, and only those with a status other than 0. Exactly one live
  // week record means week 0 was written once.
  for (uint32_t n = 1; n < tvfftaltab.wRecCnt; ++n) poster += Rec<FftaltabRec>(tvfftaltab, n)->Status != 0;
  EXPECT_EQ(poster, 1u);
  EXPECT_NE(T(0).TalRec, 0u);
}

// A period for every place of the row's table: the last one is written too.
TEST_F(PlanModelTal, DenSidstePeriodePaaRaekkensSidstePladsGemmes) {
  const uint32_t sidste = plan.UgeAntal + 1;
  uint32_t periode = 0;
  // SetUp made two periods, and this loop adds sidste - 2 more, so the group ends with sidste
  // periods. For example, with UgeAntal 40, sidste is 41 and the loop adds 39, for 41 in all. Each
  // new one starts at week 202530, after both of SetUp's periods.
  for (uint32_t i = 2; i < sidste; ++i) periode = Periode(202530, 202530);
  ASSERT_EQ(PlanPerioder(gruppe).size(), sidste);
  P(sidste).PlanStatus = PS_PERIODE;
  P(sidste).Lektioner = 8;
  GemRaekkeTal(&plan, r);
  ASSERT_NE(P(sidste).PerRec, 0u);
  // The entry at the last position is tied to the last period made, so the last place of the table
  // counts too.
  EXPECT_EQ(Rec<FfpertabRec>(tvffpertab, P(sidste).PerRec)->ffpp_id, periode);
}

// PlanStatus 0, or PS_NULSTIL alone, leaves no record. PS_NULSTIL with PS_PERIODE keeps a record
// but stores the marking and student-time fields as 0 and keeps only PS_PERIODE. PS_FREMMED keeps
// both flags and gives the record status 30.
TEST_F(PlanModelTal, PeriodeposterEfterPlanStatus) {
  struct Tilfaelde {
    uint32_t planStatus;
    bool post;           // a record is left
    uint32_t gemtStatus;
    bool nulstillet;     // marking and student time stored as 0
    uint8_t recStatus;
  };
  const Tilfaelde tabel[] = {
      {0, false, 0, false, 0},
      {PS_NULSTIL, false, 0, false, 0},
      {PS_NULSTIL | PS_PERIODE, true, PS_PERIODE, true, 64},
      {PS_PERIODE, true, PS_PERIODE, false, 64},
      {PS_PERIODE | PS_FREMMED, true, PS_PERIODE | PS_FREMMED, false, 30},
  };
  // Each case uses its own position, 1 to 5, so no case finds the record of the case before it.
  uint32_t pos = 1;
  for (const auto &t : tabel) {
    SCOPED_TRACE(t.planStatus);
    PerPost &e = P(pos);
    e = PerPost{};
    e.PlanStatus = t.planStatus;
    e.Lektioner = 50;
    e.Timer = 3.0f;
    e.Eksametid = 1.25f;
    e.Opgave_antal = 4.0f;
    e.Minutter_per_opgave = 10.0f;
    e.Elevtid_per_elev = 0.5f;
    e.Rettearbejd = 2.0f;
    e.Elevtid = 1.0f;
    GemPeriode(&plan, pos, periode1, r, true);
    EXPECT_EQ(e.PerRec != 0, t.post);
    if (t.post) {
      const FfpertabRec *p = Rec<FfpertabRec>(tvffpertab, e.PerRec);
      EXPECT_EQ(+p->Status, +t.recStatus);
      EXPECT_EQ(p->PlanStatus, t.gemtStatus);
      EXPECT_EQ(p->ffpp_id, periode1);
      EXPECT_EQ(p->Lektioner, 50u);
      EXPECT_EQ(p->Timer, 3.0f);
      EXPECT_EQ(p->Eksametid, 1.25f);
      // m is 0 where the fields are zeroed and 1 where they are kept. For example, Opgave_antal
      // 4.0 is expected as 0.0 in the PS_NULSTIL case and as 4.0 otherwise.
      const float m = t.nulstillet ? 0.0f : 1.0f;
      EXPECT_EQ(p->Opgave_antal, 4.0f * m);
      EXPECT_EQ(p->Minutter_per_opgave, 10.0f * m);
      EXPECT_EQ(p->Elevtid_per_elev, 0.5f * m);
      EXPECT_EQ(p->Rettearbejd, 2.0f * m);
      EXPECT_EQ(p->Elevtid, 1.0f * m);
      // Emptied again: the record goes.
      const uint32_t rec = e.PerRec;
      // Only the cases with status 64 are emptied again. For those, PS_NULSTIL alone must clear
      // PerRec and free the record.
      if (t.recStatus == 64) {
        e.PlanStatus = PS_NULSTIL;
        GemPeriode(&plan, pos, periode1, r, false);
        EXPECT_EQ(e.PerRec, 0u);
        EXPECT_EQ(+Rec<FfpertabRec>(tvffpertab, rec)->Status, 0);
      }
    }
    ++pos;
  }
}

// FindPerRec can find a period entry of the same row number that sits in another group. It does so
// when that group's period shares at least one week with the period asked about, and a shared end
// week is enough. The same group, a period a week short, and another row's entry all give 0.
TEST_F(PlanModelMappe, PeriodepostIEnAndenGruppeDerOverlapper) {
  FfpgRec g{};
  g.id = 2;
  g.Ejer = kEgen;
  g.Status = 64;
  const uint32_t anden = Ny(tdffpg, tvffpg, g);
  auto PeriodeI = [](uint32_t grp, Uge fra, Uge til) {
    FfppRec p{};
    p.ffpg_id = grp;
    p.Frauge = fra;
    p.Tiluge = til;
    p.Ejer = kEgen;
    p.Status = 64;
    return Ny(tdffpp, tvffpp, p);
  };
  // kGrund is only a row record number. The lookup below needs no ffgrund record behind it.
  constexpr uint32_t kGrund = 5;
  struct Tilfaelde {
    const char *navn;
    uint32_t gruppe;  // the period's group; 0 the row's own
    Uge fra, til;
    uint32_t grund;
    bool fundet;
  };
  // The given period is periode1, weeks 202431-202452.
  const Tilfaelde tabel[] = {
      {"ends in its first week", anden, 202420, 202431, kGrund, true},
      {"starts in its last week", anden, 202452, 202510, kGrund, true},
      {"ends the week before", anden, 202420, 202430, kGrund, false},
      {"starts the week after", anden, 202501, 202510, kGrund, false},
      {"the same group", 0, 202440, 202445, kGrund, false},
      {"another row's", anden, 202440, 202445, kGrund + 1, false},
  };
  for (const Tilfaelde &t : tabel) {
    SCOPED_TRACE(t.navn);
    FfpertabRec p{};
    p.ffgrund_id = t.grund;
    p.ffpp_id = PeriodeI(t.gruppe ? t.gruppe : gruppe, t.fra, t.til);
    p.PlanStatus = PS_PERIODE;
    p.Ejer = kEgen;
    p.Status = 64;
    const uint32_t n = Ny(tdffpertab, tvffpertab, p);
    EXPECT_EQ(FindPerRec(kGrund, periode1), t.fundet ? n : 0u);
    // Each case's record is cleared after the lookup, so the next case can only find its own.
    Rec<FfpertabRec>(tvffpertab, n)->Status = 0;
  }
  // No row or no period: nothing.
  FfpertabRec p{};
  p.ffgrund_id = kGrund;
  p.ffpp_id = PeriodeI(anden, 202440, 202445);
  p.Status = 64;
  Ny(tdffpertab, tvffpertab, p);
  ASSERT_NE(FindPerRec(kGrund, periode1), 0u);
  EXPECT_EQ(FindPerRec(0, periode1), 0u);
  EXPECT_EQ(FindPerRec(kGrund, 0), 0u);
}

// ---- Duplicates ----

class PlanModelDubletter : public PlanModelMappe {
 protected:
  // These helpers write records straight into the tables, without the model. Grund records differ
  // only in Id, owner, activity and status, so records with the same activity form duplicate
  // pairs.
  uint32_t Grund(uint32_t id, uint8_t ejer, uint32_t akti, uint8_t status = 64) {
    FfgrundRec g{};
    g.Id = id;
    g.ffpg_id = gruppe;
    g.Aktivitet = akti;
    g.Skolefag = 4;
    g.Medarbejder1 = 2;
    g.ObjType = PLAN_FAG;
    g.Ejer = ejer;
    g.Status = status;
    return Ny(tdffgrund, tvffgrund, g);
  }
  uint32_t Tal(uint32_t id, uint32_t grund, Uge uge, uint8_t ejer = kEgen) {
    FftaltabRec t{};
    t.Id = id;
    t.ffgrund_id = grund;
    t.Uge = uge;
    t.PlanStatus = PS_UGE;
    t.Ejer = ejer;
    t.Status = 64;
    return Ny(tdfftaltab, tvfftaltab, t);
  }
  uint32_t Per(uint32_t id, uint32_t grund, uint32_t ffpp, uint8_t ejer = kEgen) {
    FfpertabRec p{};
    p.Id = id;
    p.ffgrund_id = grund;
    p.ffpp_id = ffpp;
    p.PlanStatus = PS_PERIODE;
    p.Ejer = ejer;
    p.Status = 64;
    return Ny(tdffpertab, tvffpertab, p);
  }
  // Reads the whole log file. It is called only after LukLog has closed it.
  std::string Log() {
    std::ifstream i(rod / "log" / "tavo.log", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(i), std::istreambuf_iterator<char>());
  }
  static size_t Antal(const std::string &s, const std::string &del) {
    size_t n = 0;
    // The search goes on from p + 1, so overlapping matches count: "aa" occurs twice in "aaa".
    for (size_t p = s.find(del); p != std::string::npos; p = s.find(del, p + 1)) ++n;
    return n;
  }
};

// Of two own live rows with the same activity, the later one is removed. A removed record with an
// Id gets status 72, and one with Id 0 gets status 0. This holds for the row's week and period
// records too: t1 with Id 0 goes to 0, t2 with Id 31 goes to 72.
TEST_F(PlanModelDubletter, GrundDubletTagerSineUgerOgPerioderMed) {
  ASSERT_EQ(AabnLog(), 1);
  const uint32_t foerste = Grund(11, kEgen, 3);
  Grund(0, kEgen, 4);                                   // another activity
  const uint32_t anden = Grund(12, kEgen, 3);           // the duplicate, sorting later
  const uint32_t fremmed1 = Grund(21, kAnden, 3, 30);   // another installation's pair
  const uint32_t fremmed2 = Grund(22, kAnden, 3, 30);
  const uint32_t slettet = Grund(13, kEgen, 3, 0x48);   // already deleted
  const uint32_t t1 = Tal(0, anden, 202440), t2 = Tal(31, anden, 202441), t0 = Tal(0, foerste, 202440);
  const uint32_t p1 = Per(0, anden, periode1), p0 = Per(0, foerste, periode1);
  // The load's quick check of the three tables does not pass it by.
  EXPECT_FALSE(IngenPlanDubletter());
  EXPECT_EQ(FjernGrundDubletter(), 1u);
  EXPECT_EQ(+Rec<FfgrundRec>(tvffgrund, foerste)->Status, 64);
  EXPECT_EQ(+Rec<FfgrundRec>(tvffgrund, anden)->Status, 72);  // known centrally: marked
  EXPECT_EQ(+Rec<FfgrundRec>(tvffgrund, fremmed1)->Status, 30);
  EXPECT_EQ(+Rec<FfgrundRec>(tvffgrund, fremmed2)->Status, 30);
  EXPECT_EQ(+Rec<FfgrundRec>(tvffgrund, slettet)->Status, 0x48);
  // Its week and period records go with it; the kept row's stay.
  EXPECT_EQ(+Rec<FftaltabRec>(tvfftaltab, t1)->Status, 0);
  EXPECT_EQ(+Rec<FftaltabRec>(tvfftaltab, t2)->Status, 72);
  EXPECT_EQ(+Rec<FftaltabRec>(tvfftaltab, t0)->Status, 64);
  EXPECT_EQ(+Rec<FfpertabRec>(tvffpertab, p1)->Status, 0);
  EXPECT_EQ(+Rec<FfpertabRec>(tvffpertab, p0)->Status, 64);
  // A second run finds nothing, so the records marked 72 no longer count as duplicates.
  EXPECT_EQ(FjernGrundDubletter(), 0u);
  LukLog();
  const std::string log = Log();
  EXPECT_EQ(Antal(log, "Plan dubletter slettet (ffgrund): 1 records"), 1u) << log;
  // The table's name occurs only once in the log: one line, carrying the count 1.
  EXPECT_EQ(Antal(log, "Plan dubletter slettet (ffgrund)"), 1u);
  // The tables went to their files.
  predtest::TomTabel(&tvffgrund);
  ASSERT_EQ(LoadTab(&tdffgrund, &tvffgrund), 0);
  EXPECT_EQ(+Rec<FfgrundRec>(tvffgrund, anden)->Status, 72);
}

TEST_F(PlanModelDubletter, UgeOgPeriodeDubletter) {
  ASSERT_EQ(AabnLog(), 1);
  const uint32_t g = Grund(11, kEgen, 3);
  // a and b share a row and a week, so b, the later one, is cleared. c has another week and stays.
  // f1 and f2 belong to another installation and are not live, so both keep status 30.
  const uint32_t a = Tal(0, g, 202440), b = Tal(0, g, 202440), c = Tal(0, g, 202441);
  const uint32_t f1 = Tal(0, g, 202442, kAnden), f2 = Tal(0, g, 202442, kAnden);
  Rec<FftaltabRec>(tvfftaltab, f1)->Status = 30;
  Rec<FftaltabRec>(tvfftaltab, f2)->Status = 30;
  EXPECT_EQ(FjernTalTabDubletter(), 1u);
  EXPECT_EQ(+Rec<FftaltabRec>(tvfftaltab, a)->Status, 64);
  EXPECT_EQ(+Rec<FftaltabRec>(tvfftaltab, b)->Status, 0);
  EXPECT_EQ(+Rec<FftaltabRec>(tvfftaltab, c)->Status, 64);
  EXPECT_EQ(+Rec<FftaltabRec>(tvfftaltab, f2)->Status, 30);
  EXPECT_EQ(FjernTalTabDubletter(), 0u);
  const uint32_t p = Per(0, g, periode1), q = Per(0, g, periode1), o = Per(0, g, periode2);
  EXPECT_EQ(FjernPerTabDubletter(), 1u);
  EXPECT_EQ(+Rec<FfpertabRec>(tvffpertab, p)->Status, 64);
  EXPECT_EQ(+Rec<FfpertabRec>(tvffpertab, q)->Status, 0);
  EXPECT_EQ(+Rec<FfpertabRec>(tvffpertab, o)->Status, 64);
  EXPECT_EQ(FjernPerTabDubletter(), 0u);
  LukLog();
  const std::string log = Log();
  EXPECT_EQ(Antal(log, "Plan dubletter slettet (taltab): 1 records"), 1u) << log;
  EXPECT_EQ(Antal(log, "Plan dubletter slettet (pertab): 1 records"), 1u) << log;
}

// ---- The save pass ----

class PlanModelGem : public PlanModelMappe {
 protected:
  std::string Ini(const char *sektion, const char *noegle) {
    char buf[64] = "";
    // Returns an empty string when the key is missing. The 64-byte buffer cuts off longer values.
    GetPrivateProfileStringA(sektion, noegle, "", buf, sizeof buf, StiTab.szini);
    return buf;
  }
};

TEST_F(PlanModelGem, GemAltSkriverAltPaanyOgDetLaesesTilbage) {
  // planexport starts at 0 so that the save can be seen setting it to 1.
  SkrivIni("[flag]\r\nplanexport=0\r\n");
  // Two stored rows with weeks and a period, one row of another installation.
  const uint32_t a = Raekke(PLAN_AKTI, 3, 0, kEgen, true);
  const uint32_t b = Raekke(PLAN_FAG, 3, 4, kEgen, true);
  const uint32_t c = Raekke(PLAN_FAG, 3, 5, kEgen, true);
  const uint32_t f = Raekke(PLAN_FREMMED_FAG, 3, 6, kAnden);
  for (uint32_t u : {3u, 4u, 20u}) {
    plan.GrundTab[b].TalTab[u].PlanStatus = PS_UGE;
    // Weeks 3, 4 and 20 get 30, 40 and 200 lessons, and a student count equal to the week.
    plan.GrundTab[b].TalTab[u].Lektioner = static_cast<int32_t>(10 * u);
    plan.GrundTab[b].TalTab[u].ElevAntal = u;
  }
  plan.GrundTab[c].TalTab[9].EksStatus = PS_UGE;
  plan.GrundTab[c].TalTab[9].Eksametid = 2.5f;
  plan.GrundTab[b].PerTab[1].PlanStatus = PS_PERIODE;
  plan.GrundTab[b].PerTab[1].Lektioner = 120;
  GemRaekkeTal(&plan, b);
  GemRaekkeTal(&plan, c);
  const uint32_t gammelB = plan.GrundTab[b].GrundRec;
  // The old record of b carries Id 77. After the rewrite b must sit in a record with Id 0.
  Rec<FfgrundRec>(tvffgrund, gammelB)->Id = 77;  // sent once; the rewrite starts over
  // A membership naming no activity record, to be tidied.
  FfpgrelRec rel{};
  rel.Plangruppe_id = gruppe;
  // No activity record 900 exists among the six made in SetUp, so the save clears this membership
  // to status 0.
  rel.akti_id = 900;
  rel.Ejer = kEgen;
  rel.Status = 64;
  const uint32_t relNr = Ny(tdffpgrel, tvffpgrel, rel);
  plan.GemAlt = 1;
  plan.VisSkeLekt = 1;
  ASSERT_TRUE(GemPlan(0, &plan));
  // GemAlt is reset after a full save. The ini file then carries planexport 1 and the group's
  // number under ffplangruppe.
  EXPECT_EQ(plan.GemAlt, 0u);
  EXPECT_EQ(Ini("flag", "planexport"), "1");
  EXPECT_EQ(Ini("ffplan", "ffplangruppe"), std::to_string(gruppe));
  EXPECT_EQ(plan.GrundTab[f].GrundRec, 0u);
  EXPECT_EQ(+Rec<FfpgrelRec>(tvffpgrel, relNr)->Status, 0);

  // Read back: the rows, weeks and periods equal what the model holds.
  GenindlaesPlanTabeller();
  EXPECT_EQ(Rec<FfpgRec>(tvffpg, gruppe)->VisSkeLekt, 1);
  uint32_t levende = 0;
  // Three live rows, a, b and c, mean the records the rows had before the rewrite no longer count
  // as live.
  for (uint32_t n = 1; n < tvffgrund.wRecCnt; ++n) levende += PlanRecLever(Rec<FfgrundRec>(tvffgrund, n)->Status);
  EXPECT_EQ(levende, 3u);
  for (uint32_t r : {a, b, c}) {
    SCOPED_TRACE(r);
    const GrundRaekke &g = plan.GrundTab[r];
    ASSERT_NE(g.GrundRec, 0u);
    const FfgrundRec *p = Rec<FfgrundRec>(tvffgrund, g.GrundRec);
    EXPECT_EQ(+p->Status, 64);
    EXPECT_EQ(p->Id, 0u);
    EXPECT_EQ(p->ObjType, plan.ObjTypeTab[r]);
    EXPECT_EQ(p->Aktivitet, g.Aktivitet);
    EXPECT_EQ(p->Skolefag, g.Skolefag);
    EXPECT_EQ(p->Lektioner, g.Lektioner);
    // Every week index from 0 to UgeAntal + 1 is checked. Entries with no status word set must
    // have no record, and each other entry must have one that matches it field by field.
    for (uint32_t u = 0; u <= plan.UgeAntal + 1; ++u) {
      const TalPost &t = g.TalTab[u];
      if (t.PlanStatus == 0 && t.RetStatus == 0 && t.EksStatus == 0) {
        EXPECT_EQ(t.TalRec, 0u) << u;
        continue;
      }
      ASSERT_NE(t.TalRec, 0u) << u;
      const FftaltabRec *w = Rec<FftaltabRec>(tvfftaltab, t.TalRec);
      EXPECT_EQ(w->ffgrund_id, g.GrundRec);
      EXPECT_EQ(w->Uge, IndeksTilUge(u));
      EXPECT_EQ(w->Lektioner, static_cast<uint32_t>(t.Lektioner));
      EXPECT_EQ(w->ElevAntal, t.ElevAntal);
      EXPECT_EQ(w->Eksametid, t.Eksametid);
      EXPECT_EQ(w->PlanStatus, t.PlanStatus);
      EXPECT_EQ(w->EksStatus, t.EksStatus);
    }
  }
  uint32_t uger = 0, perioder = 0;
  for (uint32_t n = 1; n < tvfftaltab.wRecCnt; ++n) uger += Rec<FftaltabRec>(tvfftaltab, n)->Status != 0;
  for (uint32_t n = 1; n < tvffpertab.wRecCnt; ++n) perioder += Rec<FfpertabRec>(tvffpertab, n)->Status != 0;
  // b's three weeks plus c's week 9 make 4 live week records. b's single period makes 1.
  EXPECT_EQ(uger, 4u);
  EXPECT_EQ(perioder, 1u);
  const FfpertabRec *per = Rec<FfpertabRec>(tvffpertab, plan.GrundTab[b].PerTab[1].PerRec);
  EXPECT_EQ(per->Lektioner, 120u);
  EXPECT_EQ(per->ffpp_id, periode1);
}

TEST_F(PlanModelGem, UdenGemAltFjernesDubletterOgIntetAndet) {
  const uint32_t b = Raekke(PLAN_FAG, 3, 4, kEgen, true);
  const uint32_t rec = plan.GrundTab[b].GrundRec;
  // kopi is a byte copy of the saved record added as a second record, so it is an exact duplicate
  // of row b's record.
  FfgrundRec kopi = *Rec<FfgrundRec>(tvffgrund, rec);
  const uint32_t dublet = Ny(tdffgrund, tvffgrund, kopi);
  ASSERT_TRUE(GemPlan(0, &plan));
  EXPECT_EQ(plan.GrundTab[b].GrundRec, rec);
  GenindlaesPlanTabeller();
  EXPECT_EQ(+Rec<FfgrundRec>(tvffgrund, rec)->Status, 64);
  // After the reload, the duplicate either lies past the end of the table or has status 0. Both
  // count as removed.
  EXPECT_TRUE(dublet >= tvffgrund.wRecCnt || Rec<FfgrundRec>(tvffgrund, dublet)->Status == 0);
  EXPECT_EQ(Ini("flag", "planexport"), "");
}

TEST_F(PlanModelGem, EnMislykketGemningEfterladerMappenSomFoerOgSigerDet) {
  const uint32_t b = Raekke(PLAN_FAG, 3, 4, kEgen, true);
  plan.GrundTab[b].TalTab[3].PlanStatus = PS_UGE;
  plan.GrundTab[b].TalTab[3].Lektioner = 30;
  GemRaekkeTal(&plan, b);
  ASSERT_TRUE(GemPlan(0, &plan));
  // Maps each file name in the data folder to its full bytes, so two snapshots can be compared
  // directly.
  auto Mappe = [&] {
    std::map<std::string, std::string> m;
    for (const auto &e : std::filesystem::directory_iterator(rod / "data")) {
      std::ifstream i(e.path(), std::ios::binary);
      m[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(i), std::istreambuf_iterator<char>());
    }
    return m;
  };
  const auto foer = Mappe();
  // Every record rewritten, and a write of the save fails as on a full disk.
  plan.GemAlt = 1;
  // Week 4 is given a status so that the full rewrite has something new to write.
  plan.GrundTab[b].TalTab[4].PlanStatus = PS_UGE;
  tavo::test::FileFault fejl;
  fejl.kinds = tavo::test::kFileWrite;
  // The second file write of the save fails with ERROR_DISK_FULL. The failed save must show a
  // dialog titled "Gem", answered here with IDOK.
  fejl.nth = 2;
  fejl.error = ERROR_DISK_FULL;
  fejl.profiles = false;
  tavo::test::SetFileFault(fejl);
  tavo::test::StartDialogScript();
  std::string titel;
  tavo::test::AnswerNextDialog([&](const tavo::test::ShownDialog &d) {
    titel = d.caption;
    return INT_PTR{IDOK};
  });
  EXPECT_FALSE(GemPlan(0, &plan));
  EXPECT_TRUE(tavo::test::FileFaultHappened());
  tavo::test::ClearFileFault();
  // No dialog failures means the one shown dialog was the one the script expected and answered.
  EXPECT_TRUE(tavo::test::DialogFailures().empty());
  tavo::test::StopDialogScript();
  EXPECT_EQ(titel, "Gem");
  // The folder must match the snapshot taken after the good save, byte for byte.
  EXPECT_EQ(Mappe(), foer);
}

// ---- The model ----

// Only a subject row takes the weeks of the row it is made from, and only
// from a row that exists before it.
TEST_F(PlanModelMappe, KunFagraekkerKopieresFraEnTidligereRaekke) {
  const uint32_t kilde = Raekke(PLAN_FAG, 3, 4);
  const uint32_t sidste = plan.UgeAntal + 1;
  // The source's week 0 gets 30 lessons and its last week gets 30 + sidste, so each copied value
  // can be told apart.
  for (uint32_t u : {0u, sidste}) {
    plan.GrundTab[kilde].TalTab[u].Lektioner = 30 + u;
    plan.GrundTab[kilde].TalTab[u].PlanStatus = PS_UGE;
  }
  struct Tilfaelde {
    const char *navn;
    uint32_t art;
    bool senere;  // the source given is the new row's own number
    bool kopi;
  };
  const Tilfaelde tabel[] = {
      {"subject row", PLAN_FAG, false, true},
      {"another installation's subject row", PLAN_FREMMED_FAG, false, true},
      {"activity heading", PLAN_AKTI, false, false},
      {"hours row", PLAN_OPG_TIMER, false, false},
      {"its own number", PLAN_FAG, true, false},
  };
  for (const Tilfaelde &t : tabel) {
    SCOPED_TRACE(t.navn);
    FfgrundRec rec{};
    rec.ffpg_id = gruppe;
    rec.ObjType = t.art;
    rec.Aktivitet = 3;
    rec.Skolefag = 4;
    rec.Minutnorm1 = rec.Minutnorm2 = -1.0f;
    rec.Ejer = kEgen;
    // GrundTabAntal + 1 is the number the new row itself will get. Given as the source, it names
    // no earlier row, so nothing is copied.
    const uint32_t k = t.senere ? plan.GrundTabAntal + 1 : kilde;
    const uint32_t ny = NyPlanRaekke(&plan, &rec, k, false);
    EXPECT_EQ(plan.GrundTab[ny].KopiAf, t.kopi ? kilde : 0u);
    for (uint32_t u : {0u, sidste}) EXPECT_EQ(plan.GrundTab[ny].TalTab[u].Lektioner, t.kopi ? int32_t(30 + u) : 0) << u;
  }
}


TEST_F(PlanModelMappe, KopiRaekkeOgTomModel) {
  EXPECT_EQ(plan.UgeAntal, SkemaPeriode.AntalUger);
  ASSERT_NE(plan.PlanAnfoTab, nullptr);
  EXPECT_NE(plan.PlanAnfoTab[tvanfo.wRecCnt - 1].SumTalTab, nullptr);
  // With no rows yet, the lookup finds nothing and returns 0.
  EXPECT_EQ(FindAktiRaekke(&plan, gruppe, 3), 0u);  // no rows: every pass does nothing
  const uint32_t kilde = Raekke(PLAN_FAG, 3, 4);
  plan.GrundTab[kilde].TalTab[5].Lektioner = 30;
  plan.GrundTab[kilde].TalTab[5].PlanStatus = PS_UGE;
  FfgrundRec rec{};
  rec.ffpg_id = gruppe;
  rec.ObjType = PLAN_FAG;
  rec.Aktivitet = 3;
  rec.Skolefag = 4;
  rec.Medarbejder1 = 2;
  rec.Minutnorm1 = 45.0f;
  rec.Minutnorm2 = -1.0f;
  rec.Ejer = kEgen;
  // The copy is made with gem set, and still no record is written for it.
  const uint32_t kopi = NyPlanRaekke(&plan, &rec, kilde, true);
  EXPECT_EQ(plan.GrundTab[kopi].KopiAf, kilde);
  EXPECT_EQ(plan.GrundTab[kopi].GrundRec, 0u);  // a copy is never stored
  const TalPost &t = plan.GrundTab[kopi].TalTab[5];
  EXPECT_EQ(t.Lektioner, 30);
  EXPECT_EQ(t.PlanStatus, PS_UGE);
  // Timer1 is computed again for the copy from its own values: activity 3, employee 2, subject 4,
  // the date of week 5, 30 lessons and its minute norm of 45. The source's -1 is not used.
  EXPECT_EQ(t.Timer1, BeregnPlanTimer(3, 2, 4, UgeDagTilDato(IndeksTilUge(5), 3), 30, 45.0f));
  EXPECT_EQ(plan.GrundTab[kopi].ErSum, 0u);
  const uint32_t meda = Raekke(PLAN_MEDA, 0, 0);
  // A row of kind PLAN_MEDA is marked as a sum row. A subject row, copy or not, is not.
  EXPECT_EQ(plan.GrundTab[meda].ErSum, 1u);
  // Rows keep their numbers while the model grows past its step.
  for (int i = 0; i < 250; ++i) Raekke(PLAN_FAG, 3, 5);
  EXPECT_EQ(plan.GrundTab[kopi].TalTab[5].Lektioner, 30);
  EXPECT_EQ(plan.GrundTabAntal, 253u);
  TomPlan(&plan);
  EXPECT_EQ(plan.GrundTabAntal, 0u);
  // TomPlan sets the step back to kGrundTabStep, and the next row is numbered 1 again.
  EXPECT_EQ(plan.GrundTabStep, kGrundTabStep);
  EXPECT_EQ(Raekke(PLAN_FAG, 3, 4), 1u);
}

// ---- Lookups ----

TEST_F(PlanModelMappe, OpslagIRaekkerOgPerioder) {
  const uint32_t a = Raekke(PLAN_AKTI, 3, 0);
  const uint32_t b = Raekke(PLAN_FAG, 3, 4);
  const uint32_t d = Raekke(PLAN_FAG, 3, 4);
  // d matches the same activity and subject as b, but is marked Dublet.
  plan.GrundTab[d].Dublet = 1;
  EXPECT_EQ(FindAktiRaekke(&plan, gruppe, 3), a);
  EXPECT_EQ(FindAktiRaekke(&plan, gruppe, 5), 0u);
  EXPECT_EQ(FindFagRaekke(&plan, gruppe, 3, 4), b);
  // In display order the first match wins.
  uint32_t orden[4] = {0, d, b, a};
  plan.Ens.ObjTab = orden;
  plan.Ens.ObjTabAntal = 3;
  EXPECT_EQ(FindAktiRaekke(&plan, gruppe, 3), d);
  EXPECT_EQ(FindFagRaekke(&plan, gruppe, 3, 4), b);  // Dublet 0 only
  // orden is local to this test, so the pointer is cleared before the model outlives it.
  plan.Ens.ObjTab = nullptr;
  plan.Ens.ObjTabAntal = 0;
  // The group's periods, by first week.
  const uint32_t tidlig = Periode(202433, 202435);
  const std::vector<PeriodePost> v = PlanPerioder(gruppe);
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[0].ffpp, periode1);
  EXPECT_EQ(v[1].ffpp, tidlig);
  EXPECT_EQ(v[2].ffpp, periode2);
  EXPECT_EQ(v[1].AntalUger, 3u);
  // Status 0x48 takes tidlig out of its group, even though ffpg_id still names the group.
  Rec<FfppRec>(tvffpp, tidlig)->Status = 0x48;
  EXPECT_FALSE(PeriodeIGruppe(tidlig, gruppe));
  EXPECT_TRUE(PeriodeIGruppe(periode2, gruppe));
  // A date before the school year gives index 0, and a date after it gives AntalUger + 1. The
  // first day of the school year, 20240801, gives index 1.
  EXPECT_EQ(PlanUgeIndeks(20240101), 0u);
  EXPECT_EQ(PlanUgeIndeks(20260101), SkemaPeriode.AntalUger + 1);
  EXPECT_EQ(PlanUgeIndeks(20240801), 1u);
}

}  // namespace
