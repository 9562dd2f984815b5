// The placement checks on a small week: the period and busy checks as one
// table, the tile check in the three views, its messages, and the question
// before work in the locked period.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "BRIKIND.h"
#include "FINDREC.h"
#include "INDSTIL.h"
#include "PLACER.h"
#include "PROGVINDUER.h"
#include "ROLLEFORSLAG.h"
#include "SIDEFIL.h"
#include "ske_fixture.h"
#include "tavo/test_dialog.h"

namespace {

using namespace sketest;
using tavo::test::ShownDialog;

// Dates are yyyymmdd numbers; that week runs from Monday 20240930 to Sunday 20241006, which the
// weekday cases below rely on.
constexpr Dato kTirsdag = 20241001;  // in week 40 of 2024, the fixture's

// Fixture over SkeMappe for the placement checks. SetUp points the period at the fixture's week
// and gives every activity a Monday-to-Friday calendar and one ring system. It also gives the
// rooms a school-year period and sets up the special activities and roles the cases need. TearDown
// restores the week, clears the role proposals and stops the dialog script.
class Placering : public SkeMappe {
 protected:
  void SetUp() override {
    SkeMappe::SetUp();
    // SkemaPeriode is global, so the week is saved here and put back in TearDown.
    gemtUge = SkemaPeriode.AktuelUgeIndeks;
    SkemaPeriode.AktuelUgeIndeks = UgeTilIndeks(2024 * 100 + kUge);
    // School Monday to Friday.
    kalender = Skolekalender(2024, 2, [](uint32_t, uint32_t, uint8_t d) { return d <= 5; });
    ring = Ringesystem({});
    for (uint32_t a : akti) {
      Rec<AktiRec>(tvakti, a)->skka_id = kalender;
      Rec<AktiRec>(tvakti, a)->risy_id = ring;
    }
    for (uint32_t l : loka) {
      Rec<LokaRec>(tvloka, l)->Fradato = 20240801;
      Rec<LokaRec>(tvloka, l)->Tildato = 20250731;
    }
    // akti[1], named with a leading '*', and akti[2], of type OVAK, are the two activities the
    // busy table treats as busy with nobody while they still count for student overlap.
    Tekst(Rec<AktiRec>(tvakti, akti[1])->Aktivitet, "*fri");
    Tekst(Rec<AktiRec>(tvakti, akti[2])->Type, "OVAK");
    // fri is an ordinary extra activity with id 2000; reserveret takes id 999999995, which the
    // table treats as a reserved activity.
    fri = NyAkti("fri", 2000);
    reserveret = NyAkti("res", 999999995);
    // Roles come in pairs: 'J' occupies its holder and 'N' does not, for employees and rooms
    // alike.
    optager = RolleMed('J', "U");
    ikkeOptager = RolleMed('N', "N");
    lokOptager = LokrolleMed('J');
    lokIkke = LokrolleMed('N');
    // Every role proposal starts set, the room ones to the room role; a case that zeroes one gets
    // the "roles missing" refusal.
    for (auto &r : RolleForslagene) r = optager;
    RolleForslagene[RF_LOKA] = RolleForslagene[RF_STJERNE_LOKA] = lokOptager;
    // Student overlap is checked, there is no gap between lessons and holidays are marked; the
    // busy table overrides all three per case.
    GlobalIndstillinger.checkelevsammenfald = 1;
    GlobalIndstillinger.sammenfaldsinterval = 0;
    GlobalIndstillinger.markerhellig = 1;
    tavo::test::StartDialogScript();
  }
  // Undoes SetUp's global changes before the base TearDown.
  void TearDown() override {
    tavo::test::StopDialogScript();
    SkemaPeriode.AktuelUgeIndeks = gemtUge;
    for (auto &r : RolleForslagene) r = 0;
    SkeMappe::TearDown();
  }

  // A copy of akti[0], so the new activity keeps its calendar, ring system and dates; only the id
  // and the name differ.
  uint32_t NyAkti(const char *navn, uint32_t id) {
    AktiRec a = *Rec<AktiRec>(tvakti, akti[0]);
    a.id = id;
    Tekst(a.Aktivitet, navn);
    return Ny(tdakti, tvakti, a);
  }
  uint32_t RolleMed(char optag, const char *tekst) {
    const uint32_t r = Rolle({tekst});
    Rec<SkemarolRec>(tvskemarol, r)->Check_skemasammenfald = optag;
    return r;
  }
  // Ids count up from 800 with the table's record count, so two calls never share an id.
  static uint32_t LokrolleMed(char optag) {
    LokrolleRec l{};
    l.id = 800 + tvlokrolle.wRecCnt;
    l.Status = 10;
    l.Check_sammenfald = optag;
    return Ny(tdlokrolle, tvlokrolle, l);
  }
  // A student pair of two activities over a date range; status 10 makes it count and status 0
  // makes it a deleted pair, as the table's cases show.
  static void Par(uint32_t a, uint32_t b, Dato fra = 20240801, Dato til = 20250731, uint8_t status = 10) {
    Elvrel2Rec p{};
    p.akti1_id = a;
    p.akti2_id = b;
    p.Startdato = fra;
    p.Slutdato = til;
    p.Status = status;
    Ny(tdelvrel2, tvelvrel2, p);
  }

  // A row of one participant on a weekday and time of the fixture's week.
  struct Raekke {
    Deltager d;
    // Times are hhmm numbers; the default row is 08:00–08:45 on weekday 2, Tuesday, with status
    // SKE_EGEN.
    Klokkeslaet start = 800, slut = 845;
    uint32_t status = SKE_EGEN;
    uint8_t dag = 2;
  };
  // Writes each entry as its own row, with ids counting up from 51.
  static void Skriv(const std::vector<Raekke> &raekker) {
    uint32_t id = 50;
    for (const Raekke &r : raekker) {
      Faelles f;
      f.id = ++id;
      f.status = r.status;
      f.dag = r.dag;
      f.start = r.start;
      f.slut = r.slut;
      SkrivRaekker({r.d}, f);
    }
  }

  struct Begiv {
    std::vector<uint32_t> akti;
    std::vector<std::pair<uint32_t, uint32_t>> anfo, loka;  // with role
  };
  // Rebuilds the event from nothing: activities as 'K', employees as 'M' with their role and 45
  // minutes, and rooms as 'L' with their role, in that order.
  static void Byg(AVS *a, const Begiv &b) {
    CleanupAVS(a);
    for (uint32_t x : b.akti) AddAVSEgenskab(a, 'K', x, 0, 0);
    for (auto [x, r] : b.anfo) AddAVSEgenskab(a, 'M', x, r, 45);
    for (auto [x, r] : b.loka) AddAVSEgenskab(a, 'L', x, r, 0);
  }

  // Role and calendar ids made in SetUp; they are zero until then.
  UgeIndeks gemtUge = 0;
  uint32_t kalender = 0, ring = 0, fri = 0, reserveret = 0;
  uint32_t optager = 0, ikkeOptager = 0, lokOptager = 0, lokIkke = 0;
};

// ==================================================================== period and busy

TEST_F(Placering, PeriodAndBusyTable) {
  // Runs PeriodeCheck and OptagetCheck over one table; each case asks one or both and leaves the
  // other at -1.
  const uint32_t a0 = akti[0], stjerne = akti[1], ovak = akti[2], m0 = anfo[0], l0 = loka[0];
  // Participants whose period ends, or starts, on the fixture's Tuesday.
  const uint32_t mSlut = anfo[1], mStart = anfo[2], lSlut = loka[1], lStart = loka[2];
  // These participants end or start exactly on kTirsdag, so the boundary cases show that a period
  // holds on its first and its last day.
  Rec<AnfoRec>(tvanfo, mSlut)->Tildato = kTirsdag;
  Rec<AnfoRec>(tvanfo, mStart)->Fradato = kTirsdag;
  Rec<LokaRec>(tvloka, lSlut)->Tildato = kTirsdag;
  Rec<LokaRec>(tvloka, lStart)->Fradato = kTirsdag;
  const uint32_t aSlut = NyAkti("slut", 3000), aStart = NyAkti("start", 3001);
  Rec<AktiRec>(tvakti, aSlut)->Tildato = kTirsdag;
  Rec<AktiRec>(tvakti, aStart)->Fradato = kTirsdag;
  // The reserved activities are the ids from RESERVERET_ID_MIN to
  // RESERVERET_ID_UKENDT, both included.
  const uint32_t resMin = NyAkti("rmin", RESERVERET_ID_MIN), resMax = NyAkti("rmax", RESERVERET_ID_UKENDT),
                 underRes = NyAkti("under", RESERVERET_ID_MIN - 1), overRes = NyAkti("over", RESERVERET_ID_UKENDT + 1);
  // An activity whose module starts the day after the fixture's Tuesday.
  const uint32_t aModul = NyAkti("modul", 3002);
  // A module record of aModul that starts the day after kTirsdag: on kTirsdag the activity is
  // outside its period, on kOnsdag inside it.
  AmmRec modul{};
  modul.akti_id = aModul;
  modul.Status = 10;
  modul.Startdato = 20241002;
  modul.Slutdato = 20241231;
  Ny(tdamm, tvamm, modul);
  // Numbers past their tables, as a damaged row may hold them.
  const uint32_t aUde = tvakti.wRecCnt, mUde = tvanfo.wRecCnt, lUde = tvloka.wRecCnt;
  constexpr Dato kMandag = 20240930, kOnsdag = 20241002, kLoerdag = 20241005;
  // One case. optaget and periode are the expected results, -1 to skip that check. gap is the
  // minutes set as sammenfaldsinterval, and elev and hellig switch the student and holiday checks.
  // drop is the dropBusy argument. par, with parStatus, parFra and parTil, gives the student pairs
  // written before the rows.
  struct Tilfaelde {
    const char *navn;
    std::vector<Raekke> raekker;
    Begiv begiv;
    Klokkeslaet start, slut;
    int optaget;  // -1: not asked
    int periode;  // -1: not asked
    Dato dato = kTirsdag;
    uint8_t gap = 0;
    bool elev = true, hellig = true, drop = false;
    std::vector<std::pair<uint32_t, uint32_t>> par = {};
    uint8_t parStatus = 10;
    Dato parFra = 20240801, parTil = 20250731;
  };
  // Worked times, all hhmm. With gap 5 a row ending 1000 meets an event starting 1000 and is busy;
  // with gap 0 it is not. With gap 10 the room row ending 855 is held until 905, past the hour, so
  // the event at 900 is busy. A row of 844–930 overlaps 800–845 by a minute, while 845–930 only
  // touches it.
  const Tilfaelde tab[] = {
      {"an empty week without lesson times", {}, {{a0}}, 800, 0, OPTAGET_INGEN_TIDER, 0},
      {"a conflict before the missing times", {{{.akti = a0}, 0, 0}}, {{a0}}, 0, 0, OPTAGET_AKTI, -1, kTirsdag, 5},
      {"a deleted row", {{{.akti = a0}, 800, 845, SKE_EGEN | SKE_SLETTET}}, {{a0}}, 800, 845, 0, -1},
      {"a free row", {{{.akti = a0}, 800, 845, 0}}, {{a0}}, 800, 845, 0, -1},
      {"another weekday", {{{.akti = a0}, 800, 845, SKE_EGEN, 3}}, {{a0}}, 800, 845, 0, -1},
      {"touching times, gap 0", {{{.akti = a0}, 900, 1000}}, {{a0}}, 1000, 1045, 0, -1},
      {"touching times, gap 5", {{{.akti = a0}, 900, 1000}}, {{a0}}, 1000, 1045, OPTAGET_AKTI, -1, kTirsdag, 5},
      {"the gap carries into the hour", {{{.loka = l0, .lokrolle = lokOptager}, 810, 855}},
       {{}, {}, {{l0, lokOptager}}}, 900, 945, OPTAGET_LOKA, -1, kTirsdag, 10},
      {"a * activity is busy with nobody", {{{.akti = stjerne}}}, {{stjerne}}, 800, 845, 0, -1},
      {"an absence activity is busy with nobody", {{{.akti = ovak}}}, {{ovak}}, 800, 845, 0, -1},
      {"a reserved activity is busy with nobody", {{{.akti = reserveret}}}, {{reserveret}}, 800, 845, 0, -1},
      {"a * activity gives student overlap", {{{.akti = stjerne}}}, {{a0}}, 800, 845, OPTAGET_ELEVSAMMENFALD, -1,
       kTirsdag, 0, true, true, false, {{stjerne, a0}}},
      {"an absence activity gives student overlap", {{{.akti = ovak}}}, {{a0}}, 800, 845, OPTAGET_ELEVSAMMENFALD,
       -1, kTirsdag, 0, true, true, false, {{a0, ovak}}},
      {"a pair outside its dates", {{{.akti = stjerne}}}, {{a0}}, 800, 845, 0, -1, kTirsdag, 0, true, true, false,
       {{stjerne, a0}}, 10, 20250101, 20250201},
      {"a deleted pair", {{{.akti = stjerne}}}, {{a0}}, 800, 845, 0, -1, kTirsdag, 0, true, true, false,
       {{stjerne, a0}}, 0},
      {"the student check switched off", {{{.akti = stjerne}}}, {{a0}}, 800, 845, 0, -1, kTirsdag, 0, false, true,
       false, {{stjerne, a0}}},
      {"an employee busy", {{{.anfo = m0, .rol = optager}}}, {{}, {{m0, optager}}}, 800, 845, OPTAGET_ANFO, -1},
      {"the row's role does not occupy", {{{.anfo = m0, .rol = ikkeOptager}}}, {{}, {{m0, optager}}}, 800, 845, 0,
       -1},
      {"the event's role does not occupy", {{{.anfo = m0, .rol = optager}}}, {{}, {{m0, ikkeOptager}}}, 800, 845,
       0, -1},
      {"a role outside its table does not occupy", {{{.anfo = m0, .rol = 9999}}}, {{}, {{m0, optager}}}, 800, 845,
       0, -1},
      {"a room in a non-occupying room role", {{{.loka = l0, .lokrolle = lokIkke}}}, {{}, {}, {{l0, lokOptager}}},
       800, 845, 0, -1},
      {"dropBusy empties the busy parts", {{{.anfo = m0, .rol = optager}}, {{.loka = l0, .lokrolle = lokOptager}}},
       {{a0}, {{m0, optager}}, {{l0, lokOptager}}}, 800, 845, 0, -1, kTirsdag, 0, true, true, true},
      // One row holding all three: the first of activity, student overlap,
      // employee, room.
      {"one row: the activity first", {{{.akti = a0, .anfo = m0, .rol = optager, .loka = l0, .lokrolle = lokOptager}}},
       {{a0}, {{m0, optager}}, {{l0, lokOptager}}}, 800, 845, OPTAGET_AKTI, -1},
      {"one row: student overlap before the employee",
       {{{.akti = a0, .anfo = m0, .rol = optager, .loka = l0, .lokrolle = lokOptager}}},
       {{fri}, {{m0, optager}}, {{l0, lokOptager}}}, 800, 845, OPTAGET_ELEVSAMMENFALD, -1, kTirsdag, 0, true, true,
       false, {{fri, a0}}},
      {"one row: the employee before the room",
       {{{.akti = a0, .anfo = m0, .rol = optager, .loka = l0, .lokrolle = lokOptager}}},
       {{fri}, {{m0, optager}}, {{l0, lokOptager}}}, 800, 845, OPTAGET_ANFO, -1},
      {"one row: the room", {{{.akti = a0, .anfo = m0, .rol = optager, .loka = l0, .lokrolle = lokOptager}}},
       {{fri}, {}, {{l0, lokOptager}}}, 800, 845, OPTAGET_LOKA, -1},
      {"another employee at the same time", {{{.anfo = anfo[1], .rol = optager}}}, {{}, {{m0, optager}}}, 800, 845,
       0, -1},
      {"the first reserved id is busy with nobody", {{{.akti = resMin}}}, {{resMin}}, 800, 845, 0, -1},
      {"the last reserved id is busy with nobody", {{{.akti = resMax}}}, {{resMax}}, 800, 845, 0, -1},
      {"the id below the reserved ones is busy", {{{.akti = underRes}}}, {{underRes}}, 800, 845, OPTAGET_AKTI, -1},
      {"the id above the reserved ones is busy", {{{.akti = overRes}}}, {{overRes}}, 800, 845, OPTAGET_AKTI, -1},
      {"an employment past its table is nobody", {{{.anfo = mUde, .rol = optager}}}, {{}, {{mUde, optager}}}, 800, 845,
       0, 0},
      {"a room past its table is nobody", {{{.loka = lUde, .lokrolle = lokOptager}}}, {{}, {}, {{lUde, lokOptager}}},
       800, 845, 0, 0},
      {"an activity past its table has no period", {}, {{aUde}}, 800, 845, -1, 0},
      {"an activity past its table ends the activity scan", {{{.akti = a0}}}, {{aUde, a0}}, 800, 845, 0, -1},
      // Student overlap: a pair holds on its first and last day, between
      // its own two activities only; a row of the event's own activity
      // meets any pair of that activity.
      {"a pair on its first day", {{{.akti = stjerne}}}, {{a0}}, 800, 845, OPTAGET_ELEVSAMMENFALD, -1, kTirsdag, 0,
       true, true, false, {{stjerne, a0}}, 10, kTirsdag, 20250731},
      {"a pair on its last day", {{{.akti = stjerne}}}, {{a0}}, 800, 845, OPTAGET_ELEVSAMMENFALD, -1, kTirsdag, 0,
       true, true, false, {{a0, stjerne}}, 10, 20240801, kTirsdag},
      {"a pair ended the day before", {{{.akti = stjerne}}}, {{a0}}, 800, 845, 0, -1, kTirsdag, 0, true, true, false,
       {{a0, stjerne}}, 10, 20240801, kMandag},
      {"a pair of two other activities", {{{.akti = stjerne}}}, {{a0}}, 800, 845, 0, -1, kTirsdag, 0, true, true,
       false, {{stjerne, ovak}}},
      {"a pair with another activity than the row's", {{{.akti = stjerne}}}, {{a0}}, 800, 845, 0, -1, kTirsdag, 0,
       true, true, false, {{a0, ovak}}},
      {"a pair of no second activity and a row without one", {{{.anfo = m0, .rol = ikkeOptager}}}, {{a0}}, 800, 845,
       0, -1, kTirsdag, 0, true, true, false, {{a0, 0}}},
      {"a row of the event's own activity with a pair of it", {{{.akti = stjerne}}}, {{stjerne}}, 800, 845,
       OPTAGET_ELEVSAMMENFALD, -1, kTirsdag, 0, true, true, false, {{ovak, stjerne}}},
      {"a row of the event's own activity, the pair of its other", {{{.akti = stjerne}}}, {{stjerne, fri}}, 800, 845,
       0, -1, kTirsdag, 0, true, true, false, {{fri, ovak}}},
      // The period check.
      {"inside everything", {}, {{a0}, {{m0, optager}}, {{l0, lokOptager}}}, 800, 845, -1, 0},
      {"a holiday", {}, {{a0}}, 800, 845, -1, PERIODE_HELLIGDAG, 20241225},
      {"a holiday with the marking off", {}, {{a0}}, 800, 845, -1, 0, 20241225, 0, true, false},
      {"a school-free day", {}, {{a0}}, 800, 845, -1, PERIODE_SKOLEFRI, 20241005},
      {"the activity's period before a later school-free day", {}, {{akti[0], 0}}, 800, 845, -1, PERIODE_AKTI,
       20240730},
      {"before the schedule period", {}, {}, 800, 845, -1, PERIODE_FOER, 20240729},
      {"after the schedule period", {}, {}, 800, 845, -1, PERIODE_EFTER, 20250801},
      {"outside the employment", {}, {{}, {{m0, optager}}}, 800, 845, -1, PERIODE_ANFO, 20240730},
      {"outside the room", {}, {{}, {}, {{l0, lokOptager}}}, 800, 845, -1, PERIODE_LOKA, 20240730},
      // Each period holds on its first and its last day, and not a day
      // beyond.
      {"the employment's last day", {}, {{}, {{mSlut, optager}}}, 800, 845, -1, 0},
      {"the day after the employment", {}, {{}, {{mSlut, optager}}}, 800, 845, -1, PERIODE_ANFO, kOnsdag},
      {"the employment's first day", {}, {{}, {{mStart, optager}}}, 800, 845, -1, 0},
      {"the day before the employment", {}, {{}, {{mStart, optager}}}, 800, 845, -1, PERIODE_ANFO, kMandag},
      {"the room's last day", {}, {{}, {}, {{lSlut, lokOptager}}}, 800, 845, -1, 0},
      {"the day after the room", {}, {{}, {}, {{lSlut, lokOptager}}}, 800, 845, -1, PERIODE_LOKA, kOnsdag},
      {"the room's first day", {}, {{}, {}, {{lStart, lokOptager}}}, 800, 845, -1, 0},
      {"the day before the room", {}, {{}, {}, {{lStart, lokOptager}}}, 800, 845, -1, PERIODE_LOKA, kMandag},
      {"the activity's last day", {}, {{aSlut}}, 800, 845, -1, 0},
      {"the day after the activity", {}, {{aSlut}}, 800, 845, -1, PERIODE_AKTI, kOnsdag},
      {"the activity's first day", {}, {{aStart}}, 800, 845, -1, 0},
      {"the day before the activity", {}, {{aStart}}, 800, 845, -1, PERIODE_AKTI, kMandag},
      {"the schedule period's first day", {}, {}, 800, 845, -1, 0, 20240801},
      {"the first reserved id on a school-free day", {}, {{resMin}}, 800, 845, -1, 0, kLoerdag},
      {"the last reserved id on a school-free day", {}, {{resMax}}, 800, 845, -1, 0, kLoerdag},
      {"the id below the reserved ones on a school-free day", {}, {{underRes}}, 800, 845, -1, PERIODE_SKOLEFRI,
       kLoerdag},
      {"the day before the activity's module", {}, {{aModul}}, 800, 845, -1, PERIODE_AKTI},
      {"the module's first day", {}, {{aModul}}, 800, 845, -1, 0, kOnsdag},
      {"the schedule period's last day", {}, {}, 800, 845, -1, 0, 20250731},
      // Back-to-back lessons, before and after, for each kind: no clash; a
      // minute more is one.
      {"back to back after, the activity", {{{.akti = a0}, 845, 930}}, {{a0}}, 800, 845, 0, -1},
      {"a minute into the next, the activity", {{{.akti = a0}, 844, 930}}, {{a0}}, 800, 845, OPTAGET_AKTI, -1},
      {"back to back before, the employee", {{{.anfo = m0, .rol = optager}, 715, 800}}, {{}, {{m0, optager}}}, 800,
       845, 0, -1},
      {"back to back after, the employee", {{{.anfo = m0, .rol = optager}, 845, 930}}, {{}, {{m0, optager}}}, 800,
       845, 0, -1},
      {"a minute over, the employee", {{{.anfo = m0, .rol = optager}, 715, 801}}, {{}, {{m0, optager}}}, 800, 845,
       OPTAGET_ANFO, -1},
      {"a minute into the next, the employee", {{{.anfo = m0, .rol = optager}, 844, 930}}, {{}, {{m0, optager}}},
       800, 845, OPTAGET_ANFO, -1},
      {"back to back before, the room", {{{.loka = l0, .lokrolle = lokOptager}, 715, 800}},
       {{}, {}, {{l0, lokOptager}}}, 800, 845, 0, -1},
      {"back to back after, the room", {{{.loka = l0, .lokrolle = lokOptager}, 845, 930}},
       {{}, {}, {{l0, lokOptager}}}, 800, 845, 0, -1},
      {"a minute into the next, the room", {{{.loka = l0, .lokrolle = lokOptager}, 844, 930}},
       {{}, {}, {{l0, lokOptager}}}, 800, 845, OPTAGET_LOKA, -1},
      {"back to back, student overlap", {{{.akti = stjerne}, 845, 930}}, {{a0}}, 800, 845, 0, -1, kTirsdag, 0, true,
       true, false, {{stjerne, a0}}},
      {"a minute over, student overlap", {{{.akti = stjerne}, 715, 801}}, {{a0}}, 800, 845, OPTAGET_ELEVSAMMENFALD,
       -1, kTirsdag, 0, true, true, false, {{stjerne, a0}}},
  };
  // Each case starts from no events and no pairs and sets all three settings, so nothing carries
  // over from the case before.
  for (const auto &t : tab) {
    SCOPED_TRACE(t.navn);
    TomSkemabeg();
    predtest::TomTabel(&tvelvrel2);
    for (auto [a, b] : t.par) Par(a, b, t.parFra, t.parTil, t.parStatus);
    Skriv(t.raekker);
    GlobalIndstillinger.sammenfaldsinterval = t.gap;
    GlobalIndstillinger.checkelevsammenfald = t.elev;
    GlobalIndstillinger.markerhellig = t.hellig;
    Byg(&avs, t.begiv);
    // Each check runs only when its expected value is not -1.
    if (t.periode >= 0) { EXPECT_EQ(PeriodeCheck(&avs, t.dato), t.periode); }
    if (t.optaget >= 0) {
      Uge uge = 0;
      uint8_t dag = 0;
      // Only the weekday is used; OptagetCheck gets it together with the date itself.
      DatoTilUge(t.dato, &uge, &dag);
      EXPECT_EQ(OptagetCheck(&avs, dag, t.start, t.slut, t.dato, t.drop), t.optaget);
    }
    // With dropBusy the busy employee and room are taken off the event, which keeps its activity
    // only.
    if (t.drop) {
      EXPECT_EQ(avs.anfoAntal, 0u);
      EXPECT_EQ(avs.lokaAntal, 0u);
      EXPECT_EQ(avs.aktiAntal, 1u);
    }
  }
}

// ==================================================================== the tile check

TEST_F(Placering, TileCheckInTheThreeViews) {
  // Lesson 3 of a Tuesday, 09:50-10:35.
  Byg(&avs, {{akti[0]}});
  // Lesson 1 and placing 'L' make the event one placed by lesson; the empty ring system must be
  // filled in from the activity.
  avs.Lektion = 1;
  avs.Placering = 'L';
  avs.risy_id = 0;
  struct {
    const char *navn;
    char layout;
    bool alle;
  } tab[] = {{"all objects, layout V", 'V', true}, {"all objects, layout L", 'L', true}, {"one object", 'V', false}};
  for (const auto &t : tab) {
    SCOPED_TRACE(t.navn);
    // With alle true the window's rows are objects; with false they are weeks of one object.
    SkeVindue w(SKE_AKTI, 'L', t.alle);
    w->Layout = t.layout;
    if (t.alle) {
      // akti[0] is the second row, object 2.
      w.Raekker({akti[1], akti[0]});
    } else {
      // One object: the rows are weeks, and the object table is filled by hand. It is counted from
      // 1 with index 0 unused, and the current object and week rows point at its only entries.
      w.Raekker({SkemaPeriode.AktuelUgeIndeks});
      w->Ens.ObjTab = static_cast<uint32_t *>(calloc(2, sizeof(uint32_t)));
      w->Ens.ObjTab[1] = akti[0];
      w->Ens.ObjTabAntal = 1;
      w->AktuelObjRaekke = 1;
      w->AktuelUgeRaekke = 1;
    }
    // Each day has 8 lesson columns, so column 8 + 3 = 11 is lesson 3 of day 2, Tuesday. Layout
    // 'V' puts these cells across and the objects down, and 'L' the other way round, so layout 'L'
    // with all objects calls with column 2 and row 11.
    const uint32_t celle = 8 + 3, objekt = t.alle ? 2 : 1;
    const uint32_t kolonne = t.layout == 'V' ? celle : objekt, raekke = t.layout == 'V' ? objekt : celle;
    // A fresh copy per view, so each call starts from the same event; it is cleaned up after the
    // checks.
    AVS a{};
    KopierAVS(&avs, &a);
    // Not check-only and with messages on; the call fills the day, lesson, ring times, ring system
    // and owner from the cell and the activity.
    EXPECT_TRUE(CheckBrik(w.get(), 0, kolonne, raekke, &a, false, true, nullptr, false));
    EXPECT_EQ(+a.Dag, 2);
    EXPECT_EQ(+a.Lektion, 3);
    // Lesson 3 of the fixture's ring system runs 09:50–10:35.
    EXPECT_EQ(+a.Starttid, 950u);
    EXPECT_EQ(+a.Sluttid, 1035u);
    EXPECT_EQ(+a.risy_id, ring);
    EXPECT_EQ(+a.Ejer, GlobalIndstillinger.insnr);
    CleanupAVS(&a);
  }
  EXPECT_TRUE(tavo::test::MessageBoxesShown().empty());
}

// Employee view with the employees anfo[0] and anfo[1]; the event comes with anfo[2] in a
// non-occupying role.
TEST_F(Placering, TileCheckAdaptsTheEventToTheCell) {
  SkeVindue w(SKE_ANFO, 'L', true);
  w.Raekker({anfo[0], anfo[1]});
  const uint32_t tirsdag3 = 8 + 3;
  Byg(&avs, {{akti[0]}, {{anfo[2], ikkeOptager}}});
  avs.Lektion = 1;
  // The target employee replaces the event's employee, with its proposal.
  uint32_t taellere[kOptagetTaellere] = {};
  AVS a{};
  KopierAVS(&avs, &a);
  // Placed on row 1, the event's employee becomes anfo[0] alone, with the employee role proposal
  // and -1 minutes.
  EXPECT_TRUE(CheckBrik(w.get(), 0, tirsdag3, 1, &a, false, false, taellere, false));
  EXPECT_EQ(std::vector<uint32_t>(a.anfoTab, a.anfoTab + a.anfoAntal), std::vector<uint32_t>{anfo[0]});
  EXPECT_EQ(a.skemarolTab[0], RolleForslagene[RF_ANFO]);
  EXPECT_EQ(a.minutTab[0], -1.0f);

  // Check only: the event stays as it was.
  CleanupAVS(&a);
  KopierAVS(&avs, &a);
  EXPECT_TRUE(CheckBrik(w.get(), 0, tirsdag3, 1, &a, true, false, taellere, false));
  EXPECT_EQ(a.anfoTab[0], anfo[2]);
  EXPECT_EQ(+a.Dag, 0);

  // Busy: counted by code, nothing written back.
  Skriv({{{.akti = akti[0]}, 950, 1035}, {{.anfo = anfo[0], .rol = optager}, 950, 1035}});
  // With fri as the activity only the employee row clashes: the call fails and anfoTab keeps
  // anfo[2].
  Byg(&avs, {{fri}, {{anfo[2], ikkeOptager}}});
  avs.Lektion = 1;
  EXPECT_FALSE(CheckBrik(w.get(), 0, tirsdag3, 1, &avs, false, false, taellere, false));
  EXPECT_EQ(avs.anfoTab[0], anfo[2]);
  Byg(&avs, {{akti[0]}, {{anfo[2], ikkeOptager}}});
  avs.Lektion = 1;
  // taellere is not reset between calls. The first failing call counted the employee; this one,
  // where the activity clashes too, counts only the activity, so each code ends at 1.
  EXPECT_FALSE(CheckBrik(w.get(), 0, tirsdag3, 1, &avs, false, false, taellere, false));
  EXPECT_EQ(taellere[OPTAGET_ANFO], 1u);
  EXPECT_EQ(taellere[OPTAGET_AKTI], 1u);
  // dropBusy: placed with the busy employee part emptied.
  Byg(&avs, {{fri}, {{anfo[2], ikkeOptager}}});
  avs.Lektion = 1;
  // With dropBusy the same clash still places, and only the employee part is emptied.
  EXPECT_TRUE(CheckBrik(w.get(), 0, tirsdag3, 1, &avs, false, false, taellere, true));
  EXPECT_EQ(avs.anfoAntal, 0u);
  EXPECT_EQ(avs.aktiAntal, 1u);
  CleanupAVS(&a);
  EXPECT_TRUE(tavo::test::MessageBoxesShown().empty());
}

// The link between akti[0] and skfa decides. Statuses 10 through 29 count, 9 and 30 do not, and
// row 1, akti[1], has no link at all.
TEST_F(Placering, TileCheckNeedsALiveSubjectLinkOfTheTargetActivity) {
  SkeVindue w(SKE_AKTI, 'L', true);
  w.Raekker({akti[1], akti[0]});
  SkphRec p{};
  p.akti_id = akti[0];
  p.skfa_id = skfa;
  p.Status = 10;
  const uint32_t link = Ny(tdskph, tvskph, p);
  SortTab(&tdskph, &tvskph);
  struct {
    const char *navn;
    uint8_t status;
    uint32_t raekke;  // the target activity's row
    bool ok;
  } tab[] = {
      {"a live link", 10, 2, true},
      {"the last live status", 29, 2, true},
      {"a status below the live ones", 9, 2, false},
      {"a deleted link", 30, 2, false},
      {"another activity without a link", 10, 1, false},
  };
  for (const auto &t : tab) {
    SCOPED_TRACE(t.navn);
    // Only the status changes between cases; the link stays the same record.
    Rec<SkphRec>(tvskph, link)->Status = t.status;
    // akti[2] has no link of its own, so success depends only on the target's link.
    Byg(&avs, {{akti[2]}});
    avs.skfa_id = skfa;
    avs.Lektion = 1;
    EXPECT_EQ(CheckBrik(w.get(), 0, 8 + 3, t.raekke, &avs, false, false, nullptr, false), t.ok);
    // The target replaces the event's activity.
    if (t.ok) {
      EXPECT_EQ(std::vector<uint32_t>(avs.aktiTab, avs.aktiTab + avs.aktiAntal), std::vector<uint32_t>{akti[0]});
    }
  }
}

TEST_F(Placering, TileCheckKeepsTheTargetTheEventAlreadyHasWithItsRole) {
  const uint32_t a0 = akti[0], a1 = akti[1], m0 = anfo[0], m1 = anfo[1], l0 = loka[0], l1 = loka[1];
  // The second activity rings an hour later: an event placed on it takes
  // its lesson times.
  const uint32_t senere = Ringesystem({.start = 900});
  Rec<AktiRec>(tvakti, a1)->risy_id = senere;
  using Par = std::vector<std::pair<uint32_t, uint32_t>>;
  // Expected rule. A target the event already has with a role keeps that role, and the rest stay.
  // If the target's role is 0, the target stays alone with the proposal. An activity the event
  // lacks replaces its activities.
  struct {
    const char *navn;
    char art;
    std::vector<uint32_t> raekker;  // the window's objects; the target is the second
    Begiv begiv;
    char begivArt;
    std::vector<uint32_t> aktiVentet;
    Par anfoVentet, lokaVentet;
  } tab[] = {
      {"an activity the event has", SKE_AKTI, {a0, a1}, {{a0, a1}}, ' ', {a0, a1}, {}, {}},
      {"an activity the event lacks", SKE_AKTI, {a0, a1}, {{a0}}, ' ', {a1}, {}, {}},
      {"an employee the event has with a role", SKE_ANFO, {m0, m1}, {{a0}, {{m0, optager}, {m1, ikkeOptager}}}, ' ',
       {a0}, {{m0, optager}, {m1, ikkeOptager}}, {}},
      {"an employee the event has without a role", SKE_ANFO, {m0, m1}, {{a0}, {{m0, optager}, {m1, 0}}}, ' ', {a0},
       {{m1, optager}}, {}},
      {"a room the event has with a role", SKE_LOKA, {l0, l1}, {{a0}, {}, {{l0, lokOptager}, {l1, lokIkke}}}, ' ',
       {a0}, {}, {{l0, lokOptager}, {l1, lokIkke}}},
      {"a room the event has without a role", SKE_LOKA, {l0, l1}, {{a0}, {}, {{l0, lokOptager}, {l1, 0}}}, ' ', {a0},
       {}, {{l1, lokOptager}}},
      // A special schedule finds no role proposal for an employee, but a
      // room has its own.
      {"a special schedule's room", SKE_LOKA, {l0, l1}, {{a0}}, 'P', {a0}, {}, {{l1, lokOptager}}},
  };
  for (const auto &t : tab) {
    SCOPED_TRACE(t.navn);
    SkeVindue w(t.art, 'L', true);
    w.Raekker(t.raekker);
    Byg(&avs, t.begiv);
    avs.Lektion = 1;
    avs.Art = t.begivArt;
    // Target is always row 2, lesson 3 of Tuesday, not check-only and with messages on.
    ASSERT_TRUE(CheckBrik(w.get(), 0, 8 + 3, 2, &avs, false, true, nullptr, false));
    EXPECT_EQ(std::vector<uint32_t>(avs.aktiTab, avs.aktiTab + avs.aktiAntal), t.aktiVentet);
    Par anfo, loka;
    for (uint32_t i = 0; i < avs.anfoAntal; ++i) anfo.push_back({avs.anfoTab[i], avs.skemarolTab[i]});
    for (uint32_t i = 0; i < avs.lokaAntal; ++i) loka.push_back({avs.lokaTab[i], avs.lokrolleTab[i]});
    EXPECT_EQ(anfo, t.anfoVentet);
    EXPECT_EQ(loka, t.lokaVentet);
    // The event's ring system is that of its first activity; lesson 3 starts 09:50 on the
    // fixture's ring and 10:50 on the one starting an hour later.
    const uint32_t risy = Rec<AktiRec>(tvakti, avs.aktiTab[0])->risy_id;
    EXPECT_EQ(+avs.risy_id, risy);
    EXPECT_EQ(+avs.Starttid, risy == senere ? 1050u : 950u);
  }
  EXPECT_TRUE(tavo::test::MessageBoxesShown().empty());
}

TEST_F(Placering, AParticipantTakenOffTheEventIsNoLongerItsOwn) {
  // The last activity, employee and room taken off; each is busy at the
  // event's time.
  Skriv({{{.akti = akti[0]}}, {{.anfo = anfo[1], .rol = optager}}, {{.loka = loka[1], .lokrolle = lokOptager}}});
  Byg(&avs, {{fri, akti[0]}, {{anfo[0], optager}, {anfo[1], optager}}, {{loka[0], lokOptager}, {loka[1], lokOptager}}});
  FjernAVSEgenskab(&avs, 'K', akti[0]);
  FjernAVSEgenskab(&avs, 'M', anfo[1]);
  FjernAVSEgenskab(&avs, 'L', loka[1]);
  ASSERT_EQ(avs.aktiAntal, 1u);
  ASSERT_EQ(avs.anfoAntal, 1u);
  ASSERT_EQ(avs.lokaAntal, 1u);
  // None of the three removed participants counts as busy any more, though each has a row at
  // 08:00–08:45 on Tuesday.
  EXPECT_EQ(OptagetCheck(&avs, 2, 800, 845, kTirsdag, false), 0);
  // Placed on the removed activity's row, the event takes it anew.
  SkeVindue w(SKE_AKTI, 'L', true);
  w.Raekker({fri, akti[0]});
  // The event keeps only fri once akti[0] is taken off; placed on akti[0]'s row, akti[0] replaces
  // it.
  Byg(&avs, {{fri, akti[0]}});
  FjernAVSEgenskab(&avs, 'K', akti[0]);
  avs.Lektion = 1;
  ASSERT_TRUE(CheckBrik(w.get(), 0, 8 + 3, 2, &avs, false, false, nullptr, false));
  EXPECT_EQ(std::vector<uint32_t>(avs.aktiTab, avs.aktiTab + avs.aktiAntal), std::vector<uint32_t>{akti[0]});
}

TEST_F(Placering, NoWindowNoEventOrNoObjectIsRefusedQuietly) {
  SkeVindue w(SKE_AKTI, 'L', true);
  w.Raekker({akti[0]});
  Byg(&avs, {{akti[0]}});
  avs.Lektion = 1;
  avs.Starttid = 800;
  avs.Sluttid = 845;
  // The row past the window's last object holds none.
  EXPECT_FALSE(CheckBrik(w.get(), 0, 8 + 3, 2, &avs, false, true, nullptr, false));
  EXPECT_EQ(+avs.Starttid, 800u);
  // A null window or event fails with no box. For a null argument the two checks answer 0, even
  // with a busy row written, and the locked question answers -1.
  EXPECT_FALSE(CheckBrik(nullptr, 0, 8 + 3, 1, &avs, false, true, nullptr, false));
  EXPECT_FALSE(CheckBrik(w.get(), 0, 8 + 3, 1, nullptr, false, true, nullptr, false));
  EXPECT_EQ(PeriodeCheck(nullptr, kTirsdag), 0);
  Skriv({{{.akti = akti[0]}}});
  EXPECT_EQ(OptagetCheck(nullptr, 2, 800, 845, kTirsdag, false), 0);
  EXPECT_EQ(LaastPeriodeSpm(nullptr, 1, false), -1);
  EXPECT_TRUE(tavo::test::MessageBoxesShown().empty());
}

TEST_F(Placering, TileCheckTakesTheRingTimesUpToLesson48) {
  // Fifty lessons shown; a ring system of 48, each lesson its own count of
  // standard lessons.
  SaetVisningstider(800, 50, 7);
  // The ring system starts at 01:00 with 20-minute lessons and 5-minute pauses, so lesson n starts
  // 25·(n−1) minutes after 01:00. Lesson 2 starts at 01:25, and lesson 48 at 01:00 + 1175 minutes
  // = 20:35, ending 20:55.
  const uint32_t r48 = Ringesystem({.start = 100, .antal = 48, .laengde = 20, .pause = 5});
  RisyRec *r = Rec<RisyRec>(tvrisy, r48);
  // Lesson l+1 counts 0.5·(l+1) standard lessons, so lesson 48 counts 24.
  for (int l = 0; l < 48; ++l) r->Antal_std_lektioner[l] = 0.5f * static_cast<float>(l + 1);
  Rec<AktiRec>(tvakti, akti[0])->risy_id = r48;
  struct {
    uint32_t lektion;
    bool ok;
    Klokkeslaet start, slut;
    float antal;
  } tab[] = {
      {1, true, 100, 120, 0.5f},
      {2, true, 125, 145, 1.0f},
      {48, true, 2035, 2055, 24.0f},
      {49, false, 0, 0, 0},
      {50, false, 0, 0, 0},
  };
  for (const auto &t : tab) {
    SCOPED_TRACE(t.lektion);
    SkeVindue w(SKE_AKTI, 'L', true);
    w.Raekker({akti[0]});
    Byg(&avs, {{akti[0]}});
    avs.Lektion = 1;
    avs.Starttid = 800;
    avs.Sluttid = 845;
    // Seven standard lessons before the call, so the value read afterwards comes from the ring
    // system.
    avs.Antal_std_lektioner = 7;
    uint32_t taellere[kOptagetTaellere] = {};
    // With fifty columns a day, column 50 + lesson is that lesson on the second day.
    EXPECT_EQ(CheckBrik(w.get(), 0, 50 + t.lektion, 1, &avs, false, true, taellere, false), t.ok);
    if (t.ok) {
      EXPECT_EQ(+avs.Lektion, t.lektion);
      EXPECT_EQ(+avs.Starttid, t.start);
      EXPECT_EQ(+avs.Sluttid, t.slut);
      EXPECT_EQ(+avs.Antal_std_lektioner, t.antal);
    } else {
      // A lesson past the ring system has no times.
      EXPECT_EQ(taellere[OPTAGET_INGEN_TIDER], 1u);
      EXPECT_EQ(+avs.Starttid, 800u);
    }
  }
  auto bokse = tavo::test::MessageBoxesShown();
  // Messages are on, so lessons 49 and 50 each show the no-times box.
  ASSERT_EQ(bokse.size(), 2u);
  EXPECT_EQ(bokse[0].text, "Der er ikke defineret tider i ringetidssystemet for denne lektion");
}

// A time cell sets the start to its slot and keeps the length, while a day cell keeps the times;
// both leave lesson 0.
TEST_F(Placering, TileCheckTimesByMode) {
  struct {
    const char *navn;
    char visning;
    Klokkeslaet visStart;
    uint8_t dag;
    uint32_t slot;  // the cell's slot (time mode)
    Klokkeslaet start, slut;
    bool ok;
    Klokkeslaet nyStart, nySlut;
    bool medRing = false;  // the event has a ring system, but no lesson
  } tab[] = {
      {"time mode keeps the length at the new slot", 'T', 800, 2, 121, 900, 1015, true, 1000, 1115},
      {"ending at midnight", 'T', 1400, 2, 277, 2200, 2300, true, 2300, 2400},
      {"a late placement past midnight fails", 'T', 1400, 2, 283, 900, 1000, false, 0, 0},
      {"day mode keeps the times", 'D', 800, 4, 0, 815, 1430, true, 815, 1430},
      {"a moment keeps its length of nothing", 'T', 800, 2, 121, 900, 900, true, 1000, 1000},
      {"time mode with a ring system but no lesson", 'T', 800, 2, 121, 900, 1015, true, 1000, 1115, true},
      {"day mode with a ring system but no lesson", 'D', 800, 4, 0, 815, 1430, true, 815, 1430, true},
  };
  // Slot 121 is 10:00, so 900–1015 moves to 1000–1115. Slot 277 is 23:00, so a one-hour event ends
  // at 2400. From slot 283, 23:30, the same hour would run past midnight and fails.
  for (const auto &t : tab) {
    SCOPED_TRACE(t.navn);
    SaetVisningstider(t.visStart, 10, 7);
    SkeVindue w(SKE_AKTI, t.visning, true);
    w.Raekker({akti[0]});
    const VisningsTilstandRec &v = w->Vis;
    // Columns run day by day, perDag slots each, so a slot's column is its offset from FoersteSlot
    // plus one within its day's block; day mode uses the day itself as the column.
    const uint32_t perDag = v.SidsteSlot - v.FoersteSlot + 1;
    const uint32_t kolonne = t.visning == 'D' ? t.dag : (t.dag - 1) * perDag + (t.slot - v.FoersteSlot) + 1;
    Byg(&avs, {{akti[0]}});
    // The placing is set to the view's mode, 'T' or 'D'.
    avs.Placering = t.visning;
    avs.Starttid = t.start;
    avs.Sluttid = t.slut;
    avs.risy_id = t.medRing ? ring : 0;
    EXPECT_EQ(CheckBrik(w.get(), 0, kolonne, 1, &avs, false, true, nullptr, false), t.ok);
    if (t.ok) {
      EXPECT_EQ(+avs.Dag, t.dag);
      EXPECT_EQ(+avs.Starttid, t.nyStart);
      EXPECT_EQ(+avs.Sluttid, t.nySlut);
      // An event placed by time takes no ring system from its activity.
      EXPECT_EQ(+avs.risy_id, t.medRing ? ring : 0u);
      EXPECT_EQ(+avs.Lektion, 0);
    } else {
      EXPECT_EQ(+avs.Starttid, t.start);  // left alone
    }
  }
  EXPECT_TRUE(tavo::test::MessageBoxesShown().empty());
  // Slots are five minutes long from slot 1 at 00:00: slot 97 is 480 minutes, 08:00, slot 288 is
  // 23:55, and slot 0 also gives 0.
  EXPECT_EQ(SlotTid(97), 800u);
  EXPECT_EQ(SlotTid(1), 0u);
  EXPECT_EQ(SlotTid(0), 0u);
  EXPECT_EQ(SlotTid(288), 2355u);
}

// ==================================================================== messages

TEST_F(Placering, EveryMessageOfTheTileCheck) {
  struct Tilfaelde {
    const char *navn;
    char art;  // window kind
    std::function<void(AVS *)> forbered;
    uint32_t dag;
    const char *tekst, *titel;
    UINT ikon = MB_ICONEXCLAMATION;
  };
  const uint32_t a0 = akti[0];
  auto lektion = [&](AVS *a, std::vector<uint32_t> k) {
    Byg(a, {k});
    a->Lektion = 1;
  };
  const std::vector<Tilfaelde> tab = {
      {"roles missing", 'K', [&](AVS *a) { lektion(a, {a0}); RolleForslagene[RF_SYG] = 0; }, 2,
       "Alle rolleforslag skal være sat for at kunne indsætte en brik !\n\nDette gøres under System / Roller ",
       "Roller mangler"},
      {"subject not linked", 'K', [&](AVS *a) { lektion(a, {a0}); a->skfa_id = skfa; }, 2,
       "Skolefag er ikke tilknyttet aktiviteten", "Skolefags fejl"},
      {"special schedule without a role", 'M', [&](AVS *a) { lektion(a, {}); a->Art = 'P'; }, 2,
       "Der er ingen hjælpeaktivitet tilknyttet den valgte medarbejder.\nFå tilknyttet de nødvendige "
       "hjælpeaktiviteter i easy, før du kan skemalægge særlig skema.",
       "Særlig skema oplysning", MB_ICONINFORMATION},
      {"period 1", 'K', [&](AVS *a) { lektion(a, {a0}); Rec<AktiRec>(tvakti, a0)->Tildato = 20240901; }, 2,
       "Begivenheden ligger udenfor aktivitetens periode", "Indsættelse"},
      {"period 2", 'M', [&](AVS *a) { lektion(a, {}); Rec<AnfoRec>(tvanfo, anfo[0])->Tildato = 20240901; }, 2,
       "Begivenheden ligger udenfor medarbejderens periode", "Indsættelse"},
      {"period 4", 'L', [&](AVS *a) { lektion(a, {}); Rec<LokaRec>(tvloka, loka[0])->Tildato = 20240901; }, 2,
       "Begivenheden ligger udenfor lokalets periode", "Indsættelse"},
      {"period 8", 'K', [&](AVS *a) { lektion(a, {a0}); }, 6,
       "Der kan ikke placeres begivenheder på en skolefridag", "Indsættelse"},
      {"period 16", 'M',
       [&](AVS *a) {
         lektion(a, {});
         Rec<AnfoRec>(tvanfo, anfo[0])->Fradato = 20240101;
         // Week index 1 with the employment open from January, so the employment's own period does
         // not refuse first.
         SkemaPeriode.AktuelUgeIndeks = 1;
       },
       1, "Der kan ikke placeres begivenheder før skemaets periode starter", "Indsættelse"},
      {"period 32", 'M',
       [&](AVS *a) {
         lektion(a, {});
         Rec<AnfoRec>(tvanfo, anfo[0])->Tildato = 20251231;
         // The last week, with the employment running past it, for the same reason.
         SkemaPeriode.AktuelUgeIndeks = SkemaPeriode.AntalUger;
       },
       5, "Der kan ikke placeres begivenheder efter skemaets periode slutter", "Indsættelse"},
      {"period 64", 'K',
       [&](AVS *a) {
         lektion(a, {a0});
         SkemaPeriode.AktuelUgeIndeks = UgeTilIndeks(202452);
       },
       3,
       "Hvis der skal placeres begivenheder på en helligdag skal\n 'Marker helligdage' slåes fra under "
       "menupunktet 'System/Installationsoplysninger/Diverse",
       "Indsættelse"},
      {"busy 1", 'K', [&](AVS *a) { lektion(a, {a0}); Skriv({{{.akti = a0}, 950, 1035}}); }, 2,
       "Aktiviteten er optaget", "Indsættelse"},
      {"busy 2", 'M',
       [&](AVS *a) { lektion(a, {a0}); Skriv({{{.anfo = anfo[0], .rol = optager}, 950, 1035}}); }, 2,
       "Medarbejderen er optaget", "Indsættelse"},
      {"busy 4", 'L',
       [&](AVS *a) { lektion(a, {a0}); Skriv({{{.loka = loka[0], .lokrolle = lokOptager}, 950, 1035}}); }, 2,
       "Lokalet er optaget", "Indsættelse"},
      {"busy 8", 'K',
       [&](AVS *a) {
         lektion(a, {a0});
         // Zeroing every end time leaves lesson 3 with no ring times.
         for (int l = 0; l < 48; ++l) Rec<RisyRec>(tvrisy, ring)->Sluttid[l] = 0;
       },
       2, "Der er ikke defineret tider i ringetidssystemet for denne lektion", "Indsættelse"},
      {"busy 16", 'K',
       [&](AVS *a) {
         lektion(a, {a0});
         // A pair of a0 and fri, with fri busy in lesson 3, gives student overlap.
         Par(a0, fri);
         Skriv({{{.akti = fri}, 950, 1035}});
       },
       2,
       "Der er elevsammenfald på denne aktivitet.\nDu kan slå checket fra i under menupunktet:\n  "
       "'System/Installations oplysninger/Diverse'.\n\nDu kan se hold med risiko for elevsammenfald ved "
       "'Alt + F9'.",
       "Indsættelse"},
  };
  for (const auto &t : tab) {
    SCOPED_TRACE(t.navn);
    ForfraIgen();
    SkeVindue w(t.art, 'L', true);
    // The window's single object matches its kind.
    const uint32_t obj = t.art == 'K' ? akti[0] : t.art == 'M' ? anfo[0] : loka[0];
    w.Raekker({obj});
    t.forbered(&avs);
    // Lesson 3 of weekday dag with 8 columns a day: day 6 is the school-free Saturday, and day 3
    // of week 52 of 2024 is 25 December.
    const uint32_t kolonne = (t.dag - 1) * 8 + 3;
    EXPECT_FALSE(CheckBrik(w.get(), 0, kolonne, 1, &avs, false, true, nullptr, false));
    auto bokse = tavo::test::MessageBoxesShown();
    ASSERT_EQ(bokse.size(), 1u);
    EXPECT_EQ(bokse[0].text, t.tekst);
    EXPECT_EQ(bokse[0].caption, t.titel);
    EXPECT_EQ(bokse[0].type & MB_ICONMASK, t.ikon);
    EXPECT_EQ(bokse[0].type & MB_TYPEMASK, static_cast<UINT>(MB_OK));
    // Without messages nothing is shown, but the special-schedule box.
    tavo::test::StopDialogScript();
    tavo::test::StartDialogScript();
    // Only the seventh argument changes; false shows no message box.
    EXPECT_FALSE(CheckBrik(w.get(), 0, kolonne, 1, &avs, false, false, nullptr, false));
    EXPECT_EQ(tavo::test::MessageBoxesShown().size(), t.ikon == MB_ICONINFORMATION ? 1u : 0u);
  }
}

// ==================================================================== locked period

TEST_F(Placering, LockedPeriodQuestion) {
  SkeVindue w(SKE_AKTI, 'L', false);
  const UgeIndeks uge = SkemaPeriode.AktuelUgeIndeks;
  w.Raekker({uge});
  w->Vis.Ugedag = 2;  // Tuesday, 1 October
  const Dato gemt = SkemaPeriode.LaasDato;
  // Locked through Tuesday itself, the day asked about.
  SkemaPeriode.LaasDato = 20241001;
  // Cancel is the default: a box answered with it refuses.
  EXPECT_EQ(LaastPeriodeSpm(w.get(), 1, false), -1);
  auto bokse = tavo::test::MessageBoxesShown();
  ASSERT_EQ(bokse.size(), 1u);
  EXPECT_EQ(bokse[0].text, "Vil du arbejde i LÅST periode?");
  EXPECT_EQ(bokse[0].caption, "Låst periode");
  // Cancel is the second button and the default, shown with the exclamation icon.
  EXPECT_EQ(bokse[0].type, static_cast<UINT>(MB_OKCANCEL | MB_DEFBUTTON2 | MB_ICONEXCLAMATION));
  EXPECT_EQ(bokse[0].result, IDCANCEL);
  tavo::test::AnswerNextDialog([](const ShownDialog &) { return INT_PTR{IDOK}; });
  EXPECT_EQ(LaastPeriodeSpm(w.get(), 1, false), 0);
  EXPECT_EQ(tavo::test::MessageBoxesShown().size(), 2u);
  // With the last argument true there is no box, straight -1, even though OK was answered before.
  EXPECT_EQ(LaastPeriodeSpm(w.get(), 1, true), -1);
  EXPECT_EQ(tavo::test::MessageBoxesShown().size(), 2u);
  // A lock ending Monday leaves Tuesday open: 0 and no box.
  SkemaPeriode.LaasDato = 20240930;
  EXPECT_EQ(LaastPeriodeSpm(w.get(), 1, false), 0);
  EXPECT_EQ(tavo::test::MessageBoxesShown().size(), 2u);

  // The day asked about is the view's weekday; outside 1..7 it is Monday.
  // A window of every object takes the index as the period's week.
  SkeVindue alle(SKE_AKTI, 'L', true);
  alle.Raekker({akti[0]});
  // Worked days. Weekdays 0 and 8 both mean Monday 20240930, so a lock to 20240929 passes and one
  // to 20240930 refuses. Weekday 7 is Sunday 20241006.
  struct {
    const SkeStruct *ske;
    UgeIndeks indeks;
    uint8_t ugedag;
    Dato laas;
    int8_t svar;
  } const tab[] = {
      {w.get(), 1, 0, 20240929, 0},     {w.get(), 1, 0, 20240930, -1}, {w.get(), 1, 8, 20240929, 0},
      {w.get(), 1, 7, 20241005, 0},     {w.get(), 1, 7, 20241006, -1}, {w.get(), 1, 1, 20240930, -1},
      {alle.get(), uge, 2, 20240930, 0}, {alle.get(), uge, 2, 20241001, -1},
  };
  for (const auto &t : tab) {
    SCOPED_TRACE(testing::Message() << "weekday " << int{t.ugedag} << ", locked until " << t.laas);
    // The const pointer is cast back to set the weekday this case asks about.
    const_cast<SkeStruct *>(t.ske)->Vis.Ugedag = t.ugedag;
    SkemaPeriode.LaasDato = t.laas;
    // With the last argument true a refused day answers -1 without a box, so only the day rule is
    // checked.
    EXPECT_EQ(LaastPeriodeSpm(t.ske, t.indeks, true), t.svar);
  }
  SkemaPeriode.LaasDato = gemt;
}

}  // namespace
