// The master-data window's tests over a small school made for the cases:
// roles, subjects with their relations to activities, employments with
// their statement periods, and events of the schedule, built in the tables
// the window's figures read.
#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

#include "FINDREC.h"
#include "INDSTIL.h"
#include "MEDPER.h"
#include "OPTAEL.h"
#include "RECPRED.h"
#include "SIDEFIL.h"
#include "STAMOPL.h"
#include "TALTAB.h"
#include "../perioder/opg_aftale.h"
#include "relmatrix_support.h"

namespace reltest {

using predtest::Ny;
using predtest::Rec;
using predtest::Tekst;

// SetUp stores this as the installation number in the global settings, so records carrying 4
// belong to the running installation.
constexpr uint8_t kEgenIns = 4;

// Each test starts from a registered master-data class and an empty schedule. TearDown frees the
// plan, count tables, basis records, events and employee periods before the base class runs.
class StamSkoleTest : public RelTest {
 protected:
  void SetUp() override {
    RelTest::SetUp();
    ASSERT_TRUE(RegistrerStamKlasse(0));
    // Events are emptied in both SetUp and TearDown, so no test sees another test's rows.
    TomSkemabeg();
    GlobalIndstillinger.insnr = kEgenIns;
  }
  void TearDown() override {
    FreePlanTab();
    FreeAlleTalTabeller();
    FreeAnfoAktiGrund(&AnfoAktiGrund);
    TomSkemabeg();
    FreeMedPer();
    RelTest::TearDown();
  }

 public:
  static uint32_t Rolle(const char *navn) {
    SkemarolRec r{};
    // Ids run from 100 plus the current record count, so repeated names still make distinct roles.
    r.id = 100 + tvskemarol.wRecCnt;
    r.Status = 10;
    r.Genererer_timeposter = 'J';
    Tekst(r.Rolle, navn);
    return Ny(tdskemarol, tvskemarol, r);
  }
  static uint32_t LokRolle(char bogstav) {
    LokrolleRec r{};
    r.id = 200 + tvlokrolle.wRecCnt;
    r.Status = 10;
    r.Lokalerolle = bogstav;
    return Ny(tdlokrolle, tvlokrolle, r);
  }
  // The name fills both the subject and its description, and the table is sorted again after each
  // insert.
  static uint32_t Fag(const char *navn) {
    SkfaRec s{};
    s.id = 300 + tvskfa.wRecCnt;
    s.Status = 10;
    Tekst(s.Skolefag, navn);
    Tekst(s.Betegnelse, navn);
    const uint32_t n = Ny(tdskfa, tvskfa, s);
    SortTab(&tdskfa, &tvskfa);
    return n;
  }
  // The ids are stored in the order given, so swapping akti and skfa stores a swapped relation.
  static uint32_t Skph(uint32_t akti, uint32_t skfa, uint32_t lektioner) {
    SkphRec p{};
    p.akti_id = akti;
    p.skfa_id = skfa;
    p.Status = 10;
    p.AntalLektioner = lektioner;
    const uint32_t n = Ny(tdskph, tvskph, p);
    SortTab(&tdskph, &tvskph);
    return n;
  }
  // An employment whose statement periods are the given spans.
  static uint32_t Ansat(uint32_t id, const char *initialer, std::vector<std::pair<Dato, Dato>> perioder) {
    // The employment record gets id + 100 (501 gives 601) and covers 1 Aug 2024 to 31 Jul 2025.
    // Its statement periods come from an assignment calendar linked through an agreement record
    // with the same validity.
    MedaRec m{};
    m.id = id;
    m.Status = 20;
    Tekst(m.Initialer, initialer);
    Tekst(m.Navn, initialer);
    AnfoRec a{};
    a.id = id + 100;
    a.meda_id = Ny(tdmeda, tvmeda, m);
    a.Status = 10;
    a.Gruppe = 1;
    a.Fradato = 20240801;
    a.Tildato = 20250731;
    const uint32_t anfo = Ny(tdanfo, tvanfo, a);
    std::vector<OpgperRec> ops;
    for (const auto &[fra, til] : perioder) ops.push_back(predtest::Opg(fra, til, 0));
    const uint32_t k = predtest::OpgKalender(ops);
    ArafRec r{};
    r.Status = 10;
    r.opgkal_id = k;
    Tekst(r.kode, "OK");
    AnskRec s{};
    s.Status = 10;
    s.anfo_id = anfo;
    s.araf_id = Ny(tdaraf, tvaraf, r);
    s.Gyldig_fra = 20240801;
    s.Gyldig_til = 20250731;
    Ny(tdansk, tvansk, s);
    SortTab(&tdanfo, &tvanfo);
    return anfo;
  }
  static void Fagfordl(uint32_t anfo, uint32_t akti, uint32_t skfa, Dato fra, Dato til, float enheder) {
    FagfordlRec f{};
    f.Status = 10;
    f.anfo_id = anfo;
    f.akti_id = akti;
    f.skfa_id = skfa;
    f.Fradato = fra;
    f.Tildato = til;
    f.Lektionsenheder = enheder;
    // The subject keeps only the newest record as its first distribution, so a second call for one
    // subject replaces the link.
    Rec<SkfaRec>(tvskfa, skfa)->forste_fagfordl = Ny(tdfagfordl, tvfagfordl, f);
  }

  // A zero field leaves that part of the row unset.
  struct Del {
    uint32_t akti, anfo, rol, loka, lokrol;
  };
  // One event; its rows carry the subject, 60 minutes to the hour.
  static void Beg(Uge uge, uint8_t dag, uint8_t lektion, float std, uint32_t skfa, std::initializer_list<Del> dele,
                  Klokkeslaet start = 800, Klokkeslaet slut = 845) {
    TabVar *b = SkemabegBucket(uge);
    ASSERT_NE(b, nullptr);
    uint32_t forste = 0;
    for (const Del &d : dele) {
      b->FoersteLedige = b->wRecCnt;
      const uint32_t n = NewRec(&tdske, b);
      SkeRec *s = reinterpret_cast<SkeRec *>(GetRec(&tdske, b, n));
      // Every row of one event shares the first row's number, both in Forste and in its id.
      if (!forste) forste = n;
      // Week 202441 with first row 5 gives 900000 + 41 * 1000 + 5 = 941005.
      s->id = 900000 + uge % 100 * 1000 + forste;
      s->Status = SKE_EGEN;
      s->akti_id = d.akti;
      s->anfo_id = d.anfo;
      s->skemarol_id = d.rol;
      // Only rows that name an employee carry minutes.
      s->Minutnorm = d.anfo ? 60.0f : 0.0f;
      s->loka_id = d.loka;
      s->lokrolle_id = d.lokrol;
      s->skfa_id = skfa;
      s->Dag = dag;
      s->Lektion = lektion;
      s->Starttid = start;
      s->Sluttid = slut;
      s->Antal_std_lektioner = std;
      s->Forste = forste;
    }
  }
};

}  // namespace reltest
