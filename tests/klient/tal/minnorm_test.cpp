// Minute-norm rules: the step that sets the calculation code and the norm it
// gives, the regulation by the terms of employment, and the clock helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <utility>
#include <vector>

#include "FINDREC.h"
#include "INDSTIL.h"
#include "MEDPER.h"
#include "MINNORM.h"
#include "RECPRED.h"
#include "TAVODATA.h"
#include "../data/pred_tabeller.h"

using namespace predtest;

namespace {

// The date most cases calculate for; it lies inside the terms' span 20230801–20240731 set in SetUp
// and inside each record span the helpers give by default, such as 20230801–20231231 for a
// distribution.
constexpr Dato kDato = 20231015;

// One employment under terms and an agreement, a subject, a plain activity
// and roles of each kind the steps read.
struct Verden {
  // Record numbers returned by Ny for the records SetUp makes; the case tables pick one of them
  // through a pointer to member, so each case reads the numbers of its own freshly built world.
  uint32_t anfo, ansk, araf, skfa, akti, plus, ovak, reserveret, udgr;
  // Five roles: rEks has the role type "Ekstern", rNej makes no hours ('N'), rFri has the text
  // "F", rAlm is a plain role making hours, and rSls is the role a payroll-code record names.
  uint32_t rEks, rNej, rFri, rAlm, rSls;
  uint32_t x;      // a record a case makes for itself
  uint32_t ingen;  // stays 0: no record
};

// The plan list the reader serves; the reader is built from free functions, so the list they read
// lives at namespace scope and Nulstil clears it between cases.
std::vector<PlanTabVaerdiPost> gPlan;
uint32_t PlanAntal() { return static_cast<uint32_t>(gPlan.size()); }
// Posts are numbered from 1: with one entry, n = 1 copies gPlan[0] and n = 0 or 2 returns false
// and leaves *p as it was.
bool PlanPost(uint32_t n, PlanTabVaerdiPost *p) {
  if (n < 1 || n > gPlan.size()) return false;
  *p = gPlan[n - 1];
  return true;
}

// Builds one small world of records before each test, and gives the helpers cases use to add the
// records of one step.
class MinNormTest : public ::testing::Test {
 public:
  // gtest runs this before each test; the table-driven tests also call it again after Nulstil, so
  // each case starts from a world without the previous case's records.
  void SetUp() override {
    TommeTabeller();
    // Rounding is off unless a case sets it; with afrunding 1, MinutterTilTimer rounds to
    // hundredths of an hour.
    GlobalIndstillinger.normsystem = 0;
    GlobalIndstillinger.afrunding = 0;
    Verden &w = v;
    MedaRec m{};
    m.id = 11;
    m.Status = 10;
    AnfoRec a{};
    a.id = 12;
    // AndenAnfo copies this meda_id, so a second employment record shares it.
    a.meda_id = Ny(tdmeda, tvmeda, m);
    a.Status = 10;
    w.anfo = Ny(tdanfo, tvanfo, a);
    ArafRec af{};
    af.id = 13;
    af.Status = 10;
    // With 'N' the agreement-rate step is skipped; AcNorm sets 'J' for the cases that need it.
    af.ac_minut_norm = 'N';
    w.araf = Ny(tdaraf, tvaraf, af);
    AnskRec k{};
    k.id = 14;
    k.anfo_id = w.anfo;
    k.Status = 10;
    k.araf_id = w.araf;
    // Terms hold from 20230801 to 20240731; the regulation test calls on 20240731, the last day,
    // and on 20240801, the first day without terms.
    k.Gyldig_fra = 20230801;
    k.Gyldig_til = 20240731;
    w.ansk = Ny(tdansk, tvansk, k);
    UdgrRec u{};
    u.id = 15;
    u.Status = 10;
    // Every activity NyAkti or AktiMedId makes points at this group through udgr_id, so a group
    // norm reaches it.
    w.udgr = Ny(tdudgr, tvudgr, u);
    SkfaRec s{};
    s.id = 16;
    s.Status = 10;
    w.skfa = Ny(tdskfa, tvskfa, s);
    // A plain activity, one whose name begins with '+', and one of type "OVAK"; the '+' activity
    // is expected to count a norm of 0 with code 9.
    w.akti = NyAkti("Dansk", "");
    w.plus = NyAkti("+Tillæg", "");
    w.ovak = NyAkti("Fri", "OVAK");
    AktiRec res{};
    // The record's id, not its record number, is set to the reserved value, which is what makes it
    // a placeholder the step treats like no activity.
    res.id = RESERVERET_ID_OMSORG;
    Tekst(res.Aktivitet, "Omsorg");
    res.Status = 10;
    w.reserveret = Ny(tdakti, tvakti, res);

    SkemrtypRec t{};
    t.id = 17;
    Tekst(t.Rolletype, "Ekstern");
    t.Status = 10;
    // A role type whose text begins with 'E'; a case with "Intern" shows that another text does
    // not stop the calculation at code 4.
    const uint32_t typE = Ny(tdskemrtyp, tvskemrtyp, t);
    w.rEks = NyRolle("U", typE, 'J');
    // A type of 0 means the role has no role type; only rEks gets one.
    w.rNej = NyRolle("U", 0, 'N');
    w.rFri = NyRolle("F", 0, 'J');
    w.rAlm = NyRolle("U", 0, 'J');
    w.rSls = NyRolle("X", 0, 'J');
    Sls_koderRec sls{};
    sls.id = 18;
    // The payroll code record links to rSls by its record number, which sends that role to code
    // 15.
    Tekst(sls.Sls_aarsagskode, "420");
    sls.Skemarolle_id = w.rSls;
    sls.Status = 10;
    Ny(tdsls_koder, tvsls_koder, sls);
    // Built from the terms as they stand; cases that change a terms record's agreement or empty a
    // table call it again, and Nulstil frees it.
    BuildMedPer();
  }
  // Undoes the state kept outside the fixture's fields: the plan reader, the plan list, the data
  // BuildMedPer made and the rounding setting; the table loops call it before SetUp, and TearDown
  // calls it before FrigivAlle.
  void Nulstil() {
    // Unhooked before the list is cleared, so no later calculation reads an earlier case's plan
    // list.
    SaetPlanTabLaeser(nullptr);
    gPlan.clear();
    FreeMedPer();
    GlobalIndstillinger.afrunding = 0;
  }
  void TearDown() override {
    Nulstil();
    FrigivAlle();
  }

  // Ids come from ++id, which starts at 100, so they are 101 and up and never clash with the fixed
  // ids 11 to 18 SetUp uses.
  uint32_t NyAkti(const char *navn, const char *type) {
    AktiRec a{};
    a.id = ++id;
    Tekst(a.Aktivitet, navn);
    Tekst(a.Type, type);
    a.Status = 10;
    a.udgr_id = v.udgr;
    return Ny(tdakti, tvakti, a);
  }
  // Genererer_timeposter 'N' gives code 4 with norm 0; rNej is the only role made with it.
  uint32_t NyRolle(const char *tekst, uint32_t typ, char timeposter) {
    SkemarolRec r{};
    r.id = ++id;
    Tekst(r.Rolle, tekst);
    r.Status = 10;
    r.skemrtyp_id = typ;
    r.Genererer_timeposter = timeposter;
    return Ny(tdskemarol, tvskemarol, r);
  }
  // A norm of -1 counts as not set and the step passes on; 0 is a set rate.
  uint32_t NyAcsa(float norm) {
    AcsaRec c{};
    c.id = ++id;
    c.Status = 10;
    c.Minutnorm = norm;
    return Ny(tdacsa, tvacsa, c);
  }
  void AcNorm() { Rec<ArafRec>(tvaraf, v.araf)->ac_minut_norm = 'J'; }
  // A placement of the activity in the subject with its rate; settlement 'L' gives the rate with
  // code 13, while 'A' ends the step and leaves the fallback, code 6 and 60.
  void Skph(uint32_t akti, uint32_t acsa, char afregning) {
    SkphRec p{};
    p.akti_id = akti;
    p.skfa_id = v.skfa;
    p.Status = 10;
    p.acsa_id = acsa;
    p.Afregningsform = afregning;
    Ny(tdskph, tvskph, p);
    // The table is sorted again after each insert, so it keeps SortTab's order whatever order a
    // case makes placements in.
    SortTab(&tdskph, &tvskph);
  }
  // A distribution of this employment and activity, in the subject's chain
  // (iAnfoKaede false) or the employment's.
  void Fagfordl(float norm, bool iAnfoKaede) {
    // Its span 20230801–20231231 covers kDato, so the distribution applies on the test date.
    FagfordlRec f{};
    f.Status = 10;
    f.Fradato = 20230801;
    f.Tildato = 20231231;
    f.anfo_id = v.anfo;
    f.akti_id = v.akti;
    f.Lektionsenheder = 1;
    f.Minutnorm = norm;
    const uint32_t n = Ny(tdfagfordl, tvfagfordl, f);
    // Sets the first link outright, which replaces any chain; FagfordlTil appends instead, for
    // cases with more than one record.
    if (iAnfoKaede)
      Rec<AnfoRec>(tvanfo, v.anfo)->forste_fagfordl = n;
    else
      Rec<SkfaRec>(tvskfa, v.skfa)->forste_fagfordl = n;
  }
  void Miak(uint32_t akti, float norm) {
    // The record's last field links to the next record in the chain; 0 ends it, so the record
    // stands alone for 20230101–20241231.
    const uint32_t n = Ny(tdmiak, tvmiak, MiakRec{++id, 10, akti, 20230101, 20241231, norm, 0});
    Rec<AktiRec>(tvakti, akti)->forste_miak = n;
  }
  // The group is a parameter, so a case can give the subject a norm for another group, which is
  // expected not to apply.
  void Minutfau(uint32_t udgr, float norm) {
    const uint32_t n =
        Ny(tdminutfau, tvminutfau, MinutfauRec{++id, 10, v.skfa, udgr, 20230101, 20241231, norm, 0});
    Rec<SkfaRec>(tvskfa, v.skfa)->forste_minutfau = n;
  }
  void Minutud(float norm) {
    const uint32_t n = Ny(tdminutud, tvminutud, MinutudRec{++id, 10, v.udgr, 20230101, 20241231, norm, 0});
    Rec<UdgrRec>(tvudgr, v.udgr)->forste_minutud = n;
  }
  void Plan(float vaerdi) {
    // Built once; each call only replaces gPlan's single entry for this employment, activity and
    // subject, and hooks the reader again after Nulstil unhooked it.
    static PlanTabLaeser l{0, PlanAntal, PlanPost};
    gPlan = {{v.anfo, v.akti, v.skfa, vaerdi, 0}};
    SaetPlanTabLaeser(&l);
  }
  // The regulation is added to the norm the steps found: 60 − 5 gives 55, 60 + 2.5 gives 62.5 and
  // 45 − 5 gives 40, each with code 14.
  void Regulering(float r) { Rec<AnskRec>(tvansk, v.ansk)->Minutnorm_regulering = r; }

  // Records put last in their chains, so a case builds the chain in date
  // order, as the chains are kept.
  static void Bagest(uint32_t *pForste, uint32_t n, const std::function<uint32_t *(uint32_t)> &neste) {
    // Follows the links until one is 0 and writes n there; with an empty chain that is *pForste
    // itself. Example: first link 5 whose next is 0 becomes 5 → n.
    uint32_t *p = pForste;
    while (*p) p = neste(*p);
    *p = n;
  }
  // The record's employment may differ from v.anfo, but it always joins v.anfo's or v.skfa's
  // chain, so a case can put another employment's record into this employment's chain.
  void FagfordlTil(bool iAnfoKaede, uint32_t anfo, uint32_t akti, Dato fra, Dato til, float norm) {
    FagfordlRec f{};
    f.Status = 10;
    f.Fradato = fra;
    f.Tildato = til;
    f.anfo_id = anfo;
    f.akti_id = akti;
    f.Lektionsenheder = 1;
    f.Minutnorm = norm;
    const uint32_t n = Ny(tdfagfordl, tvfagfordl, f);
    if (iAnfoKaede)
      Bagest(&Rec<AnfoRec>(tvanfo, v.anfo)->forste_fagfordl, n,
             [](uint32_t k) { return &Rec<FagfordlRec>(tvfagfordl, k)->neste_fagfordl_anfo; });
    else
      Bagest(&Rec<SkfaRec>(tvskfa, v.skfa)->forste_fagfordl, n,
             [](uint32_t k) { return &Rec<FagfordlRec>(tvfagfordl, k)->neste_fagfordl_fag; });
  }
  // Appends to the subject's chain instead of replacing it, so records of other groups or dates
  // can stand before the one that matches.
  void MinutfauTil(uint32_t udgr, Dato fra, Dato til, float norm) {
    const uint32_t n = Ny(tdminutfau, tvminutfau, MinutfauRec{++id, 10, v.skfa, udgr, fra, til, norm, 0});
    Bagest(&Rec<SkfaRec>(tvskfa, v.skfa)->forste_minutfau, n,
           [](uint32_t k) { return &Rec<MinutfauRec>(tvminutfau, k)->neste_minutfau; });
  }
  void MinutudTil(Dato fra, Dato til, float norm) {
    const uint32_t n = Ny(tdminutud, tvminutud, MinutudRec{++id, 10, v.udgr, fra, til, norm, 0});
    Bagest(&Rec<UdgrRec>(tvudgr, v.udgr)->forste_minutud, n,
           [](uint32_t k) { return &Rec<MinutudRec>(tvminutud, k)->neste_minutud; });
  }
  // An activity with the given record id, as the reserved placeholders have.
  uint32_t AktiMedId(uint32_t aktiId) {
    AktiRec a{};
    a.id = aktiId;
    Tekst(a.Aktivitet, "Pladsholder");
    a.Status = 10;
    a.udgr_id = v.udgr;
    return Ny(tdakti, tvakti, a);
  }
  // A second employment record sharing the first one's meda_id, used to put records in the chains
  // that belong to another employment.
  uint32_t AndenAnfo() {
    AnfoRec a{};
    a.id = ++id;
    a.meda_id = Rec<AnfoRec>(tvanfo, v.anfo)->meda_id;
    a.Status = 10;
    return Ny(tdanfo, tvanfo, a);
  }

  Verden v{};
  // Start of the ids the helpers hand out; each helper increments it before use.
  uint32_t id = 100;
};

TEST_F(MinNormTest, EachStepAndItsCode) {
  // Which employment, role, activity: selectors into the world.
  struct Tilfaelde {
    const char *navn;
    std::function<void(MinNormTest &)> opsaet;
    uint32_t Verden::*anfo;  // null: no employment
    uint32_t Verden::*rol;
    uint32_t Verden::*akti;  // null: no activity
    float fallback;
    float plan;
    uint8_t beregn;
    float norm;
  } tab[] = {
      {"0: external role type, even without employment", nullptr, nullptr, &Verden::rEks, &Verden::akti, 0, -1, 4, 0},
      {"0: external role type", nullptr, &Verden::anfo, &Verden::rEks, &Verden::akti, 0, -1, 4, 0},
      {"1: no employment, absence role", nullptr, nullptr, &Verden::rFri, &Verden::akti, 0, -1, 1, 0},
      {"2: role makes no hours", nullptr, &Verden::anfo, &Verden::rNej, &Verden::akti, 0, -1, 4, 0},
      {"3: no activity, absence role", nullptr, &Verden::anfo, &Verden::rFri, nullptr, 0, -1, 5, 60},
      {"3: reserved activity, absence role", nullptr, &Verden::anfo, &Verden::rFri, &Verden::reserveret, 0, -1, 5, 60},
      {"3: no activity, other role", nullptr, &Verden::anfo, &Verden::rAlm, nullptr, 0, -1, 2, 0},
      {"3: reserved activity, other role", nullptr, &Verden::anfo, &Verden::rAlm, &Verden::reserveret, 0, -1, 2, 0},
      {"4: plan value equal to the plan figure",
       [](MinNormTest &t) { t.Plan(45); }, &Verden::anfo, &Verden::rAlm, &Verden::akti, 0, 45, 16, 45},
      {"4: plan value other than the plan figure",
       [](MinNormTest &t) { t.Plan(45); }, &Verden::anfo, &Verden::rAlm, &Verden::akti, 0, 50, 12, 50},
      {"4: plan value without plan figures", nullptr, &Verden::anfo, &Verden::rAlm, &Verden::akti, 0, 0, 12, 0},
      {"5: agreement rate of the activity",
       [](MinNormTest &t) {
         t.AcNorm();
         Rec<AktiRec>(tvakti, t.v.akti)->acsa_id = t.NyAcsa(52);
       },
       &Verden::anfo, &Verden::rAlm, &Verden::akti, 0, -1, 13, 52},
      {"5: rate of the activity's subject placement",
       [](MinNormTest &t) {
         t.AcNorm();
         Rec<AktiRec>(tvakti, t.v.akti)->acsa_id = t.NyAcsa(52);
         // The placement's rate 48 wins over the activity's 52 because it is settled 'L'.
         t.Skph(t.v.akti, t.NyAcsa(48), 'L');
       },
       &Verden::anfo, &Verden::rAlm, &Verden::akti, 0, -1, 13, 48},
      {"5: placement settled by agreement 'A' ends the step",
       [](MinNormTest &t) {
         t.AcNorm();
         Rec<AktiRec>(tvakti, t.v.akti)->acsa_id = t.NyAcsa(52);
         // Settlement 'A' ends the step without a rate, so code 6 and the standard 60 are expected
         // even though both rates exist.
         t.Skph(t.v.akti, t.NyAcsa(48), 'A');
       },
       &Verden::anfo, &Verden::rAlm, &Verden::akti, 0, -1, 6, 60},
      {"5: not without 'J' on the agreement",
       [](MinNormTest &t) { Rec<AktiRec>(tvakti, t.v.akti)->acsa_id = t.NyAcsa(52); },
       &Verden::anfo, &Verden::rAlm, &Verden::akti, 0, -1, 6, 60},
      {"5: not for an OVAK activity",
       [](MinNormTest &t) {
         t.AcNorm();
         // The rate is put on the OVAK activity itself, so only the activity's type can be what
         // skips the step.
         Rec<AktiRec>(tvakti, t.v.ovak)->acsa_id = t.NyAcsa(52);
       },
       &Verden::anfo, &Verden::rAlm, &Verden::ovak, 0, -1, 6, 60},
      {"5: a rate not set", [](MinNormTest &t) {
         t.AcNorm();
         // A rate of −1 counts as not set, so the step passes on to the fallback.
         Rec<AktiRec>(tvakti, t.v.akti)->acsa_id = t.NyAcsa(-1);
       },
       &Verden::anfo, &Verden::rAlm, &Verden::akti, 0, -1, 6, 60},
      {"6: distribution in the subject's chain", [](MinNormTest &t) { t.Fagfordl(45, false); },
       &Verden::anfo, &Verden::rAlm, &Verden::akti, 0, -1, 11, 45},
      {"6: distribution in the employment's chain", [](MinNormTest &t) { t.Fagfordl(47, true); },
       &Verden::anfo, &Verden::rAlm, &Verden::akti, 0, -1, 11, 47},
      {"6: distribution norm not set", [](MinNormTest &t) { t.Fagfordl(-1, false); },
       &Verden::anfo, &Verden::rAlm, &Verden::akti, 0, -1, 6, 60},
      {"7: activity minute norm", [](MinNormTest &t) { t.Miak(t.v.akti, 50); },
       &Verden::anfo, &Verden::rAlm, &Verden::akti, 0, -1, 9, 50},
      {"7: '+' activity counts nothing", nullptr, &Verden::anfo, &Verden::rAlm, &Verden::plus, 0, -1, 9, 0},
      {"8: subject norm of the education group", [](MinNormTest &t) { t.Minutfau(t.v.udgr, 42); },
       &Verden::anfo, &Verden::rAlm, &Verden::akti, 0, -1, 8, 42},
      {"8: subject norm of another group", [](MinNormTest &t) { t.Minutfau(t.v.udgr + 1, 42); },
       &Verden::anfo, &Verden::rAlm, &Verden::akti, 0, -1, 6, 60},
      {"9: education group norm", [](MinNormTest &t) { t.Minutud(44); },
       &Verden::anfo, &Verden::rAlm, &Verden::akti, 0, -1, 7, 44},
      {"9: not for an OVAK activity", [](MinNormTest &t) { t.Minutud(44); },
       &Verden::anfo, &Verden::rAlm, &Verden::ovak, 0, -1, 6, 60},
      {"10: role with a payroll code", nullptr, &Verden::anfo, &Verden::rSls, &Verden::akti, 0, -1, 15, 60},
      {"11: nothing applies", nullptr, &Verden::anfo, &Verden::rAlm, &Verden::akti, 0, -1, 6, 60},
      {"11: the fallback norm", nullptr, &Verden::anfo, &Verden::rAlm, &Verden::akti, 40, -1, 6, 40},
      {"11: a negative fallback is no norm", nullptr, &Verden::anfo, &Verden::rAlm, &Verden::akti, -3, -1, 6, 60},
      {"14: terms regulate a step-6 norm",
       [](MinNormTest &t) {
         // A distribution gives 45; the terms' −5 then makes 40 and changes the code from 11 to
         // 14.
         t.Fagfordl(45, false);
         t.Regulering(-5);
       },
       &Verden::anfo, &Verden::rAlm, &Verden::akti, 0, -1, 14, 40},
      {"14: regulation of the standard norm", [](MinNormTest &t) { t.Regulering(2.5f); },
       &Verden::anfo, &Verden::rAlm, &Verden::akti, 0, -1, 14, 62.5f},
      {"14: no regulation of a zero norm", [](MinNormTest &t) { t.Regulering(-5); },
       &Verden::anfo, &Verden::rAlm, &Verden::plus, 0, -1, 9, 0},
      {"14: no regulation of code 4", [](MinNormTest &t) { t.Regulering(-5); },
       &Verden::anfo, &Verden::rNej, &Verden::akti, 0, -1, 4, 0},
  };
  // Each case runs in a fresh world: Nulstil frees what the previous case built, and SetUp makes
  // the records again.
  for (const Tilfaelde &c : tab) {
    Nulstil();
    SetUp();
    if (c.opsaet) c.opsaet(*this);
    // Values no row expects, so a call that leaves an output unwritten fails the checks.
    float norm = -7;
    uint8_t beregn = 99;
    // A null selector passes 0, meaning no employment or no activity.
    BeregnMinutnorm(kDato, c.anfo ? v.*c.anfo : 0, v.*c.rol, c.fallback, c.akti ? v.*c.akti : 0, v.skfa,
                    &norm, &beregn, c.plan);
    EXPECT_EQ(beregn, c.beregn) << c.navn;
    EXPECT_FLOAT_EQ(norm, c.norm) << c.navn;
  }
}

// The bounds of each step: a record's first and last day, the day before
// and after it, a norm of 0 (set, not missing), the first and last reserved
// placeholder, a matching record second in its chain.
TEST_F(MinNormTest, EachStepAtItsBounds) {
  constexpr Dato d = kDato;
  // The days just before and after kDato, for records that start or end next to the test date.
  constexpr Dato foer = 20231014, efter = 20231016;
  struct Tilfaelde {
    const char *navn;
    std::function<void(MinNormTest &)> opsaet;
    uint32_t Verden::*rol;
    uint32_t Verden::*akti;
    float plan;
    uint8_t beregn;
    float norm;
  } tab[] = {
      {"3: the first reserved placeholder, absence role",
       [](MinNormTest &t) { t.v.x = t.AktiMedId(RESERVERET_ID_MIN); }, &Verden::rFri, &Verden::x, -1, 5, 60},
      {"3: the last reserved placeholder, absence role",
       [](MinNormTest &t) { t.v.x = t.AktiMedId(RESERVERET_ID_UKENDT); }, &Verden::rFri, &Verden::x, -1, 5, 60},
      {"3: the id below the placeholders is an activity",
       [](MinNormTest &t) {
         // One id below the reserved range is an ordinary activity, so its activity norm gives
         // code 9 and 50 even for the absence role.
         t.v.x = t.AktiMedId(RESERVERET_ID_MIN - 1);
         t.Miak(t.v.x, 50);
       },
       &Verden::rFri, &Verden::x, -1, 9, 50},
      {"4: plan value 0 equal to the plan figure", [](MinNormTest &t) { t.Plan(0); }, &Verden::rAlm,
       &Verden::akti, 0, 16, 0},
      {"5: a rate of 0 is set",
       [](MinNormTest &t) {
         t.AcNorm();
         Rec<AktiRec>(tvakti, t.v.akti)->acsa_id = t.NyAcsa(0);
       },
       &Verden::rAlm, &Verden::akti, -1, 13, 0},
      {"5: a placement without a rate takes the activity's",
       [](MinNormTest &t) {
         t.AcNorm();
         Rec<AktiRec>(tvakti, t.v.akti)->acsa_id = t.NyAcsa(52);
         // A placement with rate 0 has no rate, so the activity's own 52 is used.
         t.Skph(t.v.akti, 0, 'L');
       },
       &Verden::rAlm, &Verden::akti, -1, 13, 52},
      {"5: a placement naming the rate one past the last takes the activity's",
       [](MinNormTest &t) {
         t.AcNorm();
         Rec<AktiRec>(tvakti, t.v.akti)->acsa_id = t.NyAcsa(52);
         // wRecCnt names the record one past the last rate; the placement is treated as having no
         // rate and the activity's 52 applies.
         t.Skph(t.v.akti, tvacsa.wRecCnt, 'L');
       },
       &Verden::rAlm, &Verden::akti, -1, 13, 52},
      {"5: a placement naming the last rate",
       [](MinNormTest &t) {
         t.AcNorm();
         Rec<AktiRec>(tvakti, t.v.akti)->acsa_id = t.NyAcsa(52);
         t.Skph(t.v.akti, t.NyAcsa(48), 'L');
       },
       &Verden::rAlm, &Verden::akti, -1, 13, 48},
      {"6: distribution from the date", [](MinNormTest &t) { t.FagfordlTil(false, t.v.anfo, t.v.akti, d, 20231231, 45); },
       &Verden::rAlm, &Verden::akti, -1, 11, 45},
      {"6: distribution from the day after",
       [](MinNormTest &t) { t.FagfordlTil(false, t.v.anfo, t.v.akti, efter, 20231231, 45); }, &Verden::rAlm,
       &Verden::akti, -1, 6, 60},
      {"6: distribution to the date", [](MinNormTest &t) { t.FagfordlTil(true, t.v.anfo, t.v.akti, 20230801, d, 45); },
       &Verden::rAlm, &Verden::akti, -1, 11, 45},
      {"6: distribution to the day before",
       [](MinNormTest &t) { t.FagfordlTil(true, t.v.anfo, t.v.akti, 20230801, foer, 45); }, &Verden::rAlm,
       &Verden::akti, -1, 6, 60},
      {"6: a distribution norm of 0 is set",
       [](MinNormTest &t) { t.FagfordlTil(false, t.v.anfo, t.v.akti, 20230801, 20231231, 0); }, &Verden::rAlm,
       &Verden::akti, -1, 11, 0},
      {"6: another employment's distribution",
       [](MinNormTest &t) { t.FagfordlTil(false, t.AndenAnfo(), t.v.akti, 20230801, 20231231, 45); },
       &Verden::rAlm, &Verden::akti, -1, 6, 60},
      {"6: another activity's distribution",
       [](MinNormTest &t) { t.FagfordlTil(true, t.v.anfo, t.v.plus, 20230801, 20231231, 45); }, &Verden::rAlm,
       &Verden::akti, -1, 6, 60},
      {"6: second in the subject's chain",
       [](MinNormTest &t) {
         // Another employment's record stands first in the subject's chain, so the walk must pass
         // it to reach the matching 45.
         t.FagfordlTil(false, t.AndenAnfo(), t.v.akti, 20230801, 20231231, 40);
         t.FagfordlTil(false, t.v.anfo, t.v.akti, 20230901, 20231231, 45);
       },
       &Verden::rAlm, &Verden::akti, -1, 11, 45},
      {"6: second in the employment's chain",
       [](MinNormTest &t) {
         t.FagfordlTil(true, t.v.anfo, t.v.plus, 20230801, 20231231, 40);
         t.FagfordlTil(true, t.v.anfo, t.v.akti, 20230901, 20231231, 47);
       },
       &Verden::rAlm, &Verden::akti, -1, 11, 47},
      {"6: the subject's chain ends at a later start, the employment's is still read",
       [](MinNormTest &t) {
         // The subject's chain starts after the date and yields nothing, yet the employment's
         // chain is still read and gives 47.
         t.FagfordlTil(false, t.v.anfo, t.v.akti, efter, 20231231, 45);
         t.FagfordlTil(true, t.v.anfo, t.v.akti, 20230801, 20231231, 47);
       },
       &Verden::rAlm, &Verden::akti, -1, 11, 47},
      {"8: subject norm from the date", [](MinNormTest &t) { t.MinutfauTil(t.v.udgr, d, 20241231, 42); },
       &Verden::rAlm, &Verden::akti, -1, 8, 42},
      {"8: subject norm from the day after", [](MinNormTest &t) { t.MinutfauTil(t.v.udgr, efter, 20241231, 42); },
       &Verden::rAlm, &Verden::akti, -1, 6, 60},
      {"8: subject norm to the date", [](MinNormTest &t) { t.MinutfauTil(t.v.udgr, 20230101, d, 42); },
       &Verden::rAlm, &Verden::akti, -1, 8, 42},
      {"8: subject norm to the day before", [](MinNormTest &t) { t.MinutfauTil(t.v.udgr, 20230101, foer, 42); },
       &Verden::rAlm, &Verden::akti, -1, 6, 60},
      {"8: a subject norm of 0 is set", [](MinNormTest &t) { t.MinutfauTil(t.v.udgr, 20230101, 20241231, 0); },
       &Verden::rAlm, &Verden::akti, -1, 8, 0},
      {"8: second in the subject's chain",
       [](MinNormTest &t) {
         // The first record ends the day before, the second is another group's, and only the
         // third, from the date on, matches, giving 42.
         t.MinutfauTil(t.v.udgr, 20230101, foer, 40);
         t.MinutfauTil(t.v.udgr + 1, 20230101, 20241231, 41);
         t.MinutfauTil(t.v.udgr, d, 20241231, 42);
       },
       &Verden::rAlm, &Verden::akti, -1, 8, 42},
      {"9: group norm from the date", [](MinNormTest &t) { t.MinutudTil(d, 20241231, 44); }, &Verden::rAlm,
       &Verden::akti, -1, 7, 44},
      {"9: group norm from the day after", [](MinNormTest &t) { t.MinutudTil(efter, 20241231, 44); },
       &Verden::rAlm, &Verden::akti, -1, 6, 60},
      {"9: group norm to the date", [](MinNormTest &t) { t.MinutudTil(20230101, d, 44); }, &Verden::rAlm,
       &Verden::akti, -1, 7, 44},
      {"9: group norm to the day before", [](MinNormTest &t) { t.MinutudTil(20230101, foer, 44); },
       &Verden::rAlm, &Verden::akti, -1, 6, 60},
      {"9: a group norm of 0 is set", [](MinNormTest &t) { t.MinutudTil(20230101, 20241231, 0); }, &Verden::rAlm,
       &Verden::akti, -1, 7, 0},
      {"9: second in the group's chain",
       [](MinNormTest &t) {
         t.MinutudTil(20230101, foer, 40);
         t.MinutudTil(d, 20241231, 44);
       },
       &Verden::rAlm, &Verden::akti, -1, 7, 44},
      {"9: an activity of no group",
       [](MinNormTest &t) {
         t.Minutud(44);
         // With group 0 on the activity, the group's norm of 44 no longer reaches it.
         Rec<AktiRec>(tvakti, t.v.akti)->udgr_id = 0;
       },
       &Verden::rAlm, &Verden::akti, -1, 6, 60},
      {"0: a role type not beginning with 'E' counts",
       [](MinNormTest &t) {
         SkemrtypRec typ{};
         typ.id = ++t.id;
         Tekst(typ.Rolletype, "Intern");
         typ.Status = 10;
         // The type "Intern" does not begin with 'E', so the role goes through the steps to the
         // fallback, code 6.
         t.v.x = t.NyRolle("U", Ny(tdskemrtyp, tvskemrtyp, typ), 'J');
       },
       &Verden::x, &Verden::akti, -1, 6, 60},
      {"8: a subject norm not set is passed over",
       [](MinNormTest &t) { t.MinutfauTil(t.v.udgr, 20230101, 20241231, -1); }, &Verden::rAlm, &Verden::akti, -1,
       6, 60},
      {"9: a group norm not set is passed over", [](MinNormTest &t) { t.MinutudTil(20230101, 20241231, -1); },
       &Verden::rAlm, &Verden::akti, -1, 6, 60},
      {"10: a role number past the table, though a payroll code names it",
       [](MinNormTest &t) {
         // Five past the role table's count; the payroll code naming it does not lead to code 15.
         t.v.x = tvskemarol.wRecCnt + 5;
         Sls_koderRec sls{};
         sls.id = ++t.id;
         Tekst(sls.Sls_aarsagskode, "421");
         sls.Skemarolle_id = t.v.x;
         sls.Status = 10;
         Ny(tdsls_koder, tvsls_koder, sls);
       },
       &Verden::x, &Verden::akti, -1, 6, 60},
      {"5: no rate on the placement nor the activity",
       [](MinNormTest &t) {
         t.AcNorm();
         // The rate exists but neither the activity nor any placement points at it, so the step
         // finds nothing.
         t.NyAcsa(52);
       },
       &Verden::rAlm, &Verden::akti, -1, 6, 60},
      {"5: terms naming an agreement past the table",
       [](MinNormTest &t) {
         Rec<AktiRec>(tvakti, t.v.akti)->acsa_id = t.NyAcsa(52);
         // The agreement is a number past the table, and BuildMedPer runs again so the changed
         // terms are seen; the agreement-rate step is then not taken.
         Rec<AnskRec>(tvansk, t.v.ansk)->araf_id = tvaraf.wRecCnt + 3;
         BuildMedPer();
       },
       &Verden::rAlm, &Verden::akti, -1, 6, 60},
      {"5: another activity's placement, found the other way round, gives its rate but does not end the step",
       [](MinNormTest &t) {
         t.AcNorm();
         // The activity's own rate is 52; the swapped placement's 48 is expected instead.
         Rec<AktiRec>(tvakti, t.v.plus)->acsa_id = t.NyAcsa(52);
         SkphRec p{};
         p.akti_id = t.v.skfa;  // the activity whose number is the subject's
         p.skfa_id = t.v.plus;
         p.Status = 10;
         p.acsa_id = t.NyAcsa(48);
         p.Afregningsform = 'A';
         Ny(tdskph, tvskph, p);
         SortTab(&tdskph, &tvskph);
       },
       &Verden::rAlm, &Verden::plus, -1, 13, 48},
      {"6: the subject's chain before the employment's",
       [](MinNormTest &t) {
         // The employment's record is made first, yet the subject's chain is read first and its 45
         // is expected.
         t.FagfordlTil(true, t.v.anfo, t.v.akti, 20230801, 20231231, 47);
         t.FagfordlTil(false, t.v.anfo, t.v.akti, 20230801, 20231231, 45);
       },
       &Verden::rAlm, &Verden::akti, -1, 11, 45},
      {"6: a link past the table ends the chain",
       [](MinNormTest &t) { Rec<SkfaRec>(tvskfa, t.v.skfa)->forste_fagfordl = tvfagfordl.wRecCnt + 3; },
       &Verden::rAlm, &Verden::akti, -1, 6, 60},
      {"8: a link past the table ends the chain",
       [](MinNormTest &t) { Rec<SkfaRec>(tvskfa, t.v.skfa)->forste_minutfau = tvminutfau.wRecCnt + 3; },
       &Verden::rAlm, &Verden::akti, -1, 6, 60},
      {"9: a link past the table ends the chain",
       [](MinNormTest &t) { Rec<UdgrRec>(tvudgr, t.v.udgr)->forste_minutud = tvminutud.wRecCnt + 3; },
       &Verden::rAlm, &Verden::akti, -1, 6, 60},
  };
  for (const Tilfaelde &c : tab) {
    Nulstil();
    SetUp();
    // Every row of this table has a setup function, so it is called without a check.
    c.opsaet(*this);
    float norm = -7;
    uint8_t beregn = 99;
    // A fallback of 0 leaves the standard 60 for cases where no step applies.
    BeregnMinutnorm(d, v.anfo, v.*c.rol, 0, v.*c.akti, v.skfa, &norm, &beregn, c.plan);
    EXPECT_EQ(beregn, c.beregn) << c.navn;
    EXPECT_FLOAT_EQ(norm, c.norm) << c.navn;
  }
}

// Only the type OVAK itself keeps the agreement's rate and the group's norm
// from an activity; a type one letter off, longer or shorter does not.
TEST_F(MinNormTest, OnlyTheTypeOvakSkipsTheAgreementAndTheGroup) {
  // Per type the expected codes: with an agreement rate, 13 means the rate was used and 6 that it
  // was skipped; with a group norm, 7 means used and 6 skipped.
  const struct {
    const char *type;
    uint8_t beregnAftale, beregnGruppe;
  } tab[] = {
      {"OVAK", 6, 6},  {"XVAK", 13, 7}, {"OXAK", 13, 7}, {"OVXK", 13, 7},
      {"OVAX", 13, 7}, {"OVAKX", 13, 7}, {"OVA", 13, 7},   {"", 13, 7},
  };
  for (const auto &c : tab) {
    // Each type is tried twice in a fresh world, once with only the agreement rate and once with
    // only the group norm, so one result cannot mask the other.
    for (bool aftale : {true, false}) {
      Nulstil();
      SetUp();
      Tekst(Rec<AktiRec>(tvakti, v.akti)->Type, c.type);
      if (aftale) {
        AcNorm();
        Rec<AktiRec>(tvakti, v.akti)->acsa_id = NyAcsa(52);
      } else {
        Minutud(44);
      }
      float norm = -7;
      uint8_t beregn = 99;
      BeregnMinutnorm(kDato, v.anfo, v.rAlm, 0, v.akti, v.skfa, &norm, &beregn, -1);
      EXPECT_EQ(beregn, aftale ? c.beregnAftale : c.beregnGruppe) << c.type << (aftale ? " agreement" : " group");
    }
  }
}

TEST_F(MinNormTest, RegulationFollowsTheTermsAtTheDate) {
  Regulering(-5);
  float norm = 0;
  uint8_t beregn = 0;
  // After the terms end the employment has no terms: no regulation.
  BeregnMinutnorm(20240801, v.anfo, v.rAlm, 0, v.akti, v.skfa, &norm, &beregn, -1);
  EXPECT_EQ(beregn, 6);
  EXPECT_FLOAT_EQ(norm, 60);
  // On the terms' last day, 60 − 5 gives 55 with code 14.
  BeregnMinutnorm(20240731, v.anfo, v.rAlm, 0, v.akti, v.skfa, &norm, &beregn, -1);
  EXPECT_EQ(beregn, 14);
  EXPECT_FLOAT_EQ(norm, 55);
}

// An employment without terms or agreement at the date reads neither from
// the table's placeholder record 0, whatever it holds; nor does it fail
// when the agreement or the terms table has no record at all.
TEST_F(MinNormTest, NoTermsAtTheDateReadNoPlaceholder) {
  // Record 0 of both tables holds values that would change the result if read: a regulation of 7
  // and the agreement flag 'J'.
  Rec<AnskRec>(tvansk, 0)->Minutnorm_regulering = 7;
  Rec<ArafRec>(tvaraf, 0)->ac_minut_norm = 'J';
  Rec<AktiRec>(tvakti, v.akti)->acsa_id = NyAcsa(52);
  float norm = 0;
  uint8_t beregn = 0;
  // The date lies after the terms, so neither record 0 nor the activity's rate of 52 may change
  // the standard 60.
  BeregnMinutnorm(20240801, v.anfo, v.rAlm, 0, v.akti, v.skfa, &norm, &beregn, -1);
  EXPECT_EQ(beregn, 6);
  EXPECT_FLOAT_EQ(norm, 60);
  // Terms without an agreement.
  Rec<AnskRec>(tvansk, v.ansk)->araf_id = 0;
  // Rebuilt because the terms record changed.
  BuildMedPer();
  BeregnMinutnorm(kDato, v.anfo, v.rAlm, 0, v.akti, v.skfa, &norm, &beregn, -1);
  EXPECT_EQ(beregn, 6);
  EXPECT_FLOAT_EQ(norm, 60);

  // No agreement record at all.
  Rec<AnskRec>(tvansk, v.ansk)->araf_id = v.araf;
  // The built data is freed before the agreement table is emptied and then built again from the
  // emptied table; the terms record itself still names v.araf.
  FreeMedPer();
  TomTabel(&tvaraf);
  BuildMedPer();
  BeregnMinutnorm(kDato, v.anfo, v.rAlm, 0, v.akti, v.skfa, &norm, &beregn, -1);
  EXPECT_EQ(beregn, 6);
  EXPECT_FLOAT_EQ(norm, 60);

  FreeMedPer();
  // With the terms table emptied too, the employment has no terms at all, and the result is still
  // 6 and 60.
  TomTabel(&tvansk);
  BuildMedPer();
  BeregnMinutnorm(kDato, v.anfo, v.rAlm, 0, v.akti, v.skfa, &norm, &beregn, -1);
  EXPECT_EQ(beregn, 6);
  EXPECT_FLOAT_EQ(norm, 60);
}

// A chain record that starts after the date ends the span before its
// start, so the answer of the date is not kept for the record's days.
TEST_F(MinNormTest, ARecordStartingLaterEndsTheSpanBeforeIt) {
  // Each row puts one record starting 20231101, after kDato, into one of four chains.
  const struct {
    const char *navn;
    std::function<void(MinNormTest &)> opsaet;
  } tab[] = {
      {"distribution in the subject's chain",
       [](MinNormTest &t) { t.FagfordlTil(false, t.v.anfo, t.v.akti, 20231101, 20231231, 45); }},
      {"distribution in the employment's chain",
       [](MinNormTest &t) { t.FagfordlTil(true, t.v.anfo, t.v.akti, 20231101, 20231231, 45); }},
      {"subject norm", [](MinNormTest &t) { t.MinutfauTil(t.v.udgr, 20231101, 20231231, 42); }},
      {"group norm", [](MinNormTest &t) { t.MinutudTil(20231101, 20231231, 44); }},
  };
  for (const auto &c : tab) {
    Nulstil();
    SetUp();
    c.opsaet(*this);
    float norm = -7;
    uint8_t beregn = 99;
    DatoSpan span;
    // The span is the range of dates on which the same answer holds; it must contain kDato and end
    // before the later record starts.
    BeregnMinutnorm(kDato, v.anfo, v.rAlm, 0, v.akti, v.skfa, &norm, &beregn, -1, &span);
    EXPECT_EQ(beregn, 6) << c.navn;
    EXPECT_TRUE(span.Holder(kDato)) << c.navn;
    EXPECT_LT(span.til, 20231101u) << c.navn;
  }
}

TEST_F(MinNormTest, AnAnswerHoldsOnEveryDateOfItsSpan) {
  // Chains whose records start and end inside two years: a distribution
  // for the autumn term, two activity norms with a gap between them, a
  // subject norm for the autumn, an education-group norm that ends, terms
  // with a regulation for one school year.
  Fagfordl(45, false);
  // The second activity norm is made first, so the first one can link to it; they leave a gap from
  // 20230701 to 20231231.
  const uint32_t m2 = Ny(tdmiak, tvmiak, MiakRec{++id, 10, v.ovak, 20240101, 20241231, 55, 0});
  Rec<AktiRec>(tvakti, v.ovak)->forste_miak =
      Ny(tdmiak, tvmiak, MiakRec{++id, 10, v.ovak, 20230101, 20230630, 50, m2});
  Rec<SkfaRec>(tvskfa, v.skfa)->forste_minutfau =
      Ny(tdminutfau, tvminutfau, MinutfauRec{++id, 10, v.skfa, v.udgr, 20230901, 20231130, 42, 0});
  Rec<UdgrRec>(tvudgr, v.udgr)->forste_minutud =
      Ny(tdminutud, tvminutud, MinutudRec{++id, 10, v.udgr, 20230301, 20240415, 44, 0});
  Regulering(-5);
  // Built again after the records above are in place.
  BuildMedPer();

  std::vector<Dato> dage;
  // Walks day numbers rather than date values, so month and year ends step correctly: 2023 and the
  // leap year 2024 give 731 dates.
  for (uint32_t n = DatoTilDagNr(20230101); n <= DatoTilDagNr(20241231); ++n) dage.push_back(DagNrTilDato(n));
  struct Tilfaelde {
    const char *navn;
    uint32_t akti, rol;
    float plan;
  } const tilfaelde[] = {
      {"distribution, then subject norm, then group norm", v.akti, v.rAlm, -1},
      {"activity norms with a gap", v.ovak, v.rAlm, -1},
      {"a plan value, regulated by the terms", v.akti, v.rAlm, 45},
      {"a payroll-code role", v.plus, v.rSls, -1},
  };
  for (const Tilfaelde &t : tilfaelde) {
    SCOPED_TRACE(t.navn);
    std::vector<std::pair<float, uint8_t>> svar;
    std::vector<DatoSpan> spans;
    for (Dato d : dage) {
      float norm = -7;
      uint8_t beregn = 99;
      DatoSpan span;
      // The span-taking call; its answer and span are kept per date for the checks after the loop.
      BeregnMinutnorm(d, v.anfo, t.rol, 0, t.akti, v.skfa, &norm, &beregn, t.plan, &span);
      svar.push_back({norm, beregn});
      spans.push_back(span);
      // The same answer without a span.
      float n2 = -7;
      uint8_t b2 = 99;
      // Without a span pointer, the norm and code must be the same as with one.
      BeregnMinutnorm(d, v.anfo, t.rol, 0, t.akti, v.skfa, &n2, &b2, t.plan);
      ASSERT_EQ(n2, norm) << d;
      ASSERT_EQ(b2, beregn) << d;
      // And without the code, which leaves the plan list unasked.
      float n3 = -7;
      DatoSpan span3;
      // Without a code pointer, the norm and span must still match the full call.
      BeregnMinutnorm(d, v.anfo, t.rol, 0, t.akti, v.skfa, &n3, nullptr, t.plan, &span3);
      ASSERT_EQ(n3, norm) << d;
      ASSERT_EQ(span3.fra, span.fra) << d;
      ASSERT_EQ(span3.til, span.til) << d;
    }
    std::set<std::pair<Dato, Dato>> forskellige;
    // For each date, every other date its span holds must give the same norm and code: 731 × 731
    // checks per case.
    for (size_t i = 0; i < dage.size(); ++i) {
      ASSERT_TRUE(spans[i].Holder(dage[i])) << dage[i];
      forskellige.insert({spans[i].fra, spans[i].til});
      for (size_t j = 0; j < dage.size(); ++j)
        if (spans[i].Holder(dage[j])) { ASSERT_EQ(svar[j], svar[i]) << dage[i] << " holds on " << dage[j]; }
    }
    // The spans follow the records' dates, not single days.
    EXPECT_LE(forskellige.size(), 12u);
  }
}

TEST_F(MinNormTest, PlannedLineHours) {
  // A norm of 45 makes 30 tenths, three lessons, 135 minutes or 2.25 hours; a plan value of 30
  // with 20 tenths makes two lessons of 30 minutes, 1 hour.
  Miak(v.akti, 45);
  // Three lessons (30 tenths) of 45 minutes.
  EXPECT_FLOAT_EQ(BeregnPlanTimer(v.akti, v.anfo, v.skfa, kDato, 30, -1), 2.25f);
  // A planned line has no role: a missing or reserved activity counts nothing.
  EXPECT_FLOAT_EQ(BeregnPlanTimer(0, v.anfo, v.skfa, kDato, 30, -1), 0.0f);
  // The reserved activity is treated like no activity here, since a planned line has no absence
  // role.
  EXPECT_FLOAT_EQ(BeregnPlanTimer(v.reserveret, v.anfo, v.skfa, kDato, 30, -1), 0.0f);
  // The plan value stands in for the norm.
  EXPECT_FLOAT_EQ(BeregnPlanTimer(v.akti, v.anfo, v.skfa, kDato, 20, 30), 1.0f);
}

// In every case shown, the result's sign follows the second argument's sign.
TEST(MinutterTilTimerTest, RoundsToHundredthsOnlyWhenSet) {
  GlobalIndstillinger.afrunding = 0;
  EXPECT_NEAR(MinutterTilTimer(50, 1), 50.0 / 60.0, 1e-6);
  GlobalIndstillinger.afrunding = 1;
  // 50 minutes are 0.8333 hours, rounded to 0.83; 45 minutes are exactly 0.75.
  EXPECT_NEAR(MinutterTilTimer(50, 1), 0.83, 1e-6);
  EXPECT_NEAR(MinutterTilTimer(45, 1), 0.75, 1e-6);
  EXPECT_NEAR(MinutterTilTimer(50, -1), -0.83, 1e-6);
  EXPECT_NEAR(MinutterTilTimer(55, 1), 0.92, 1e-6);  // 0.91666 up
  EXPECT_NEAR(MinutterTilTimer(7.5f, 1), 0.13, 1e-6);   // an exact half up
  EXPECT_NEAR(MinutterTilTimer(7.5f, -1), -0.13, 1e-6);  // and away from zero
  // Rounded to nothing, hours stay on their side of zero.
  EXPECT_GE(MinutterTilTimer(0.2f, 1), 0.0f);
  // Zero minutes with a factor of 3 must not round to a negative zero.
  EXPECT_GE(MinutterTilTimer(0, 3), 0.0f);
  EXPECT_LE(MinutterTilTimer(0.2f, -1), 0.0f);
  // Too large for hundredths in 64 bits: left as they are.
  EXPECT_FLOAT_EQ(MinutterTilTimer(6e18f, 1), 1e17f);
  EXPECT_FLOAT_EQ(MinutterTilTimer(6e18f, -1), -1e17f);
  // The setting is shared with other tests, and this test has no fixture to reset it.
  GlobalIndstillinger.afrunding = 0;
}

TEST(ClockTime, EndTimesMinutesAndHoursUntil) {
  struct {
    // Times are written hhmm: 950 is 09:50, and 2400 is midnight at the day's end.
    Klokkeslaet start;
    float varighed;
    Klokkeslaet slut;
    float rundet;
  } slut[] = {
      {2330, 1.0f, 2400, 1.0f},       // capped at midnight, not 2430
      {950, 0.5f, 1020, 0.5f},         // 09:50 + 30 minutes carries into the hour
      {800, 0.33f, 820, 20.0f / 60},   // 33 hundredths are 19.8, rounded 20 minutes
      {800, 0.334f, 820, 20.0f / 60},  // duration first rounded to hundredths
      {800, 1.76f, 946, 106.0f / 60},  // 60 + 45.6 -> 106 minutes
      {1200, 0.0f, 1200, 0.0f},
      {2200, 3.0f, 2400, 3.0f},
      {0, 24.0f, 2400, 24.0f},          // the whole day ends at midnight
      {1000, -0.5f, 930, -0.5f},        // a negative duration goes back
      {1000, -0.33f, 940, -20.0f / 60},  // rounded away from zero as a positive one
      {1000, -0.334f, 940, -20.0f / 60},
      {1000, -0.01f, 959, -1.0f / 60},   // 0.6 minutes back are one
      {1000, 0.01f, 1001, 1.0f / 60},
      {30, -1.0f, 0, -1.0f},            // not before midnight
      {1000, 0.125f, 1008, 8.0f / 60},   // 12.5 hundredths are 13, 7.8 minutes 8
      {1000, -0.125f, 952, -8.0f / 60},
  };
  for (const auto &t : slut) {
    float v = t.varighed;
    // The duration is passed by pointer and rewritten to whole minutes in hours: 1.76 h is 176
    // hundredths, 105.6 minutes, rounded to 106, so 08:00 ends at 09:46.
    EXPECT_EQ(BeregnSluttid(t.start, &v), t.slut) << t.start << " + " << t.varighed;
    EXPECT_NEAR(v, t.rundet, 1e-5) << t.start << " + " << t.varighed;
  }
  // No duration, or one that is no number or too large to count in
  // minutes, leaves the start (at most midnight) and the duration as given.
  EXPECT_EQ(BeregnSluttid(1000, nullptr), 1000u);
  for (float ugyldig : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1e10f,
                        -1e10f, 1e7f /* 1e9 hundredths: the first too many */}) {
    float v = ugyldig;
    EXPECT_EQ(BeregnSluttid(1000, &v), 1000u) << ugyldig;
    // Even with an unusable duration, a start past midnight is capped: 2500 gives 2400.
    EXPECT_EQ(BeregnSluttid(2500, &v), 2400u) << ugyldig;
    EXPECT_EQ(BeregnSluttid(2400, &v), 2400u) << ugyldig;
    // NaN never equals itself, so it is checked with isnan instead.
    EXPECT_TRUE(v == ugyldig || (std::isnan(v) && std::isnan(ugyldig))) << v;
  }

  struct {
    Klokkeslaet a, b;
    uint32_t min;
  } mellem[] = {{950, 1010, 20}, {1010, 950, 20}, {0, 2400, 1440}, {1230, 1230, 0}, {759, 800, 1}};
  for (const auto &t : mellem) EXPECT_EQ(MinutterMellem(t.a, t.b), t.min) << t.a << "-" << t.b;

  struct {
    int32_t start;
    float tid;
    // Hours from a start in minutes to a time in hours, rounded through hundredths to whole
    // minutes, with 0 when the time is not after the start: from 480 (08:00) to 9.5 h is 90
    // minutes, 1.5 hours.
    float timer;
  } til[] = {
      {480, 9.5f, 1.5f},        // 08:00 to 9.5 h
      {480, 8.0f, 0.0f},        // not after the start
      {480, 7.0f, 0.0f},
      {0, 0.29f, 17.0f / 60},   // 29 hundredths, not 28, give 17 minutes
      {480, 8.25f, 15.0f / 60},
      {480, 8.01f, 1.0f / 60},  // 0.6 minutes after the start are one
      {-120, -1.0f, 1.0f},      // a whole negative hour stays whole
      {-120, -1.01f, 59.0f / 60},
      {0, std::numeric_limits<float>::quiet_NaN(), 0.0f},
      {0, std::numeric_limits<float>::infinity(), 0.0f},
      {0, 1e8f, 0.0f},  // too far to count in minutes
      {0, 1e7f, 0.0f},  // 1e9 hundredths: the first too far
  };
  // Example: −1.01 h is −101 hundredths, −60.6 minutes, rounded to −61; from −120 that is 59
  // minutes.
  for (const auto &t : til) EXPECT_NEAR(BeregnTimerTil(t.start, t.tid), t.timer, 1e-5) << t.tid;
}

}  // namespace
