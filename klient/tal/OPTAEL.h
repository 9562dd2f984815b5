#pragma once
// Filling the count tables: the plan list from the plan lines with the
// actual figures of events and postings beside them, the plan sums per week
// and month, the full recount, and the counters that add one event or one
// posting (sign +1) or take it away again (sign -1), so that the tables
// equal a full recount between rebuilds.
//
// Events whose first row has a weekday outside 1..7 or a lesson above the
// ring system's 48 are left out by every counter, as are events and
// postings outside the period's weeks and months: the tables have no cell
// for them and the recount never visits them.
//
// Which thread writes which table:
// - The count tables (TALTAB.h), the activities' and subject placements'
//   stored counters and the computed norms of the event rows: the thread
//   that counts, which in the program is the main thread, for the single
//   counts of an edit and for the recount (AllokerTalTab). The recount
//   holds TalMutex from start to end. The planning worker's pass over the
//   events (CountSkemaTal) writes none of them, only the role number of a
//   row whose role is past the roles table, which every counter mends.
// - The plan list (PlanTal) and its index: the planning worker rebuilds it
//   (ByggPlanAktuel), and so does the first window that asks for the
//   actuals (SikrPlanAktuel), on whichever thread, under TalMutex; the main
//   thread's counters add to it under TalMutex too. Within a recount two
//   threads of its own share the work under the recount's hold: the
//   weeks' additions thread (BegyndPlanUd) adds the weeks' actual figures
//   to entries the list held before the months are walked, and writes
//   nothing else; the months' questions thread (BegyndPlanMaaneder) asks
//   and adds the months' postings and makes their new entries, keeps the
//   answers for the next recount (gPlanSvar) and counts them
//   (SidstePlanSvar). Meanwhile the recount's own thread counts the months
//   into the count tables and touches no plan state until it has joined
//   both (AfslutPlan).
// - The plan sums per month (PlanTalMndTab): the planning worker and the
//   import's rebuild (CountPlanTalMnd); per week (PlanTalUgeTab): the main
//   thread (SumPlanTalUge); both under TalMutex.
// - A recount's working copies and kept answers (gSamler, gHuske) are the
//   counting thread's own; only the months' questions thread is handed the
//   recount's.

#include <cstdint>

#include "DATO.h"
#include "SIDEFIL.h"
#include "TALTAB.h"

constexpr uint8_t MAX_LEKTION = 48;

#pragma pack(push, 1)
struct AnfoGrundPost {
  uint32_t anfo;
  char Aktivitetstype[5];   // of the employment's schedule role
  uint32_t skemarol;
  float Minutnorm;          // stored in the row
  float Faktor;
  float Beregn;             // computed minute norm
  float Timer;
  uint8_t Hvorfra;          // rule code; 3 when the activities disagree
};

struct AktiGrundPost {
  uint32_t akti;
  float Timer;              // sum over the employments, sickness roles left out
  float Skrab;              // one employment's hours for this activity
  char Aktivitetstype[5];
  char Type[11];
  float Andel;              // share of the event
  float Lektionsvaerdi;
};

struct LokaGrundPost {
  uint32_t loka;
  uint32_t lokrolle;
  float Lektionsvaerdi;
};
#pragma pack(pop)

// The figures of one event.
struct AnfoAktiGrundRec {
  Dato Dato_;
  uint32_t AntalAkti, AntalAnfo, AntalLoka;
  uint32_t skfa;
  uint32_t AntalLaerere;
  uint32_t AntalSyge;
  float Lektionsvaerdi;     // of the first row
  float Minutter;
  AnfoGrundPost *AnfoGrundTab;
  AktiGrundPost *AktiGrundTab;
  LokaGrundPost *LokaGrundTab;
  uint32_t AllokAnfo, AllokAkti, AllokLoka;
};

// The counter's own figures, reused by every event it counts.
extern AnfoAktiGrundRec AnfoAktiGrund;

// 1 when a live plan group of this installation exists; without it postings
// and events add nothing to the plan list.
extern uint32_t HarEgenPlan;

// Today's date for the counters; tests put a fixed day here.
extern Dato (*TalDagsDato)();

void AllokerAnfoAktiGrund(AnfoAktiGrundRec *g);
void FreeAnfoAktiGrund(AnfoAktiGrundRec *g);
// The head of an event's figures; false when the address holds no row, or
// the event has a weekday or lesson the tables cannot hold.
bool SaetAnfoAktiGrundHoved(uint8_t aarIdx, uint8_t uge, uint32_t forste, AnfoAktiGrundRec *g);
void FyldAnfoAktiGrund(uint8_t aarIdx, uint8_t uge, uint32_t forste, AnfoAktiGrundRec *g);
void BeregnAnfoTimer(AnfoAktiGrundRec *g);

// The week bucket of an event address, or null.
TabVar *UgeBucket(uint8_t aarIdx, uint8_t uge);

// Adds (+1) or removes (-1) one event's figures.
void OptaelSkemabeg(uint8_t aarIdx, uint8_t uge, uint32_t forste, int sign);
// True when a live hontim row already registers the same time off (H in
// thousandths of an hour) for the employment on that day.
bool HontimFindes(uint32_t anfo, Dato dato, int32_t H);

// The lists of an event not yet placed; the counter writes each
// employment's computed minute norm and rule code into beregnTab and
// hvorfraTab.
struct AVSLister {
  const uint32_t *aktiTab;
  uint32_t AntalAkti;
  const uint32_t *anfoTab;
  const uint32_t *skemarolTab;
  const float *minutTab;
  float *beregnTab;
  uint8_t *hvorfraTab;
  uint32_t AntalAnfo;
  uint32_t AntalLoka;
  uint32_t skfa_id;
  uint8_t Dag;
  Klokkeslaet Starttid;
  Klokkeslaet Sluttid;
};
void FyldAnfoAktiGrundFraAVS(Dato dato, const AVSLister *avs, AnfoAktiGrundRec *g);
void OptaelAVS(Dato dato, AVSLister *avs, float lektionsvaerdi);

// ---- The plan list ----
// Every operation on the list holds TalMutex while it works (the adders
// too: the planning worker may be rebuilding the list meanwhile).
//
// The data step builds the list from the plan lines only. The actual
// figures of every event and posting beside them are a pass over all rows
// as dear as the recount itself, and only the planning windows read them:
// they are counted in when one first asks (SikrPlanAktuel) and kept up from
// then on by the recount and the counters, until the next data step.
void CountPlanTal();
// The list with the actuals, counted in now if they were not yet.
void SikrPlanAktuel();
// The list made anew from the plan lines with every actual figure: the
// planning worker's rebuild, and the first ask's.
void ByggPlanAktuel();
void AddPlanTabSkema(uint32_t akti, uint32_t anfo, uint32_t skfa, MaanedIndeks m, UgeIndeks w, uint8_t ugedag,
                     float minutnorm, float vaerdi, uint32_t lektioner);
void AddPlanTabTimoak(uint32_t akti, uint32_t anfo, MaanedIndeks m, UgeIndeks w, uint8_t ugedag, uint8_t type,
                      float timer);
// Both with TalMutex held by the caller.
void CountSkemaTal();
void CountTimoakTal();
void SumPlanTalUge(uint32_t akti, uint32_t skfa);
void FillPlanTalMnd(uint32_t anfo);
void CountPlanTalMnd();

// ---- The recount and the row counters ----
void AllokerMedTalArbejdstid();
void AllokerTalTab();
// The recount part of AllokerTalTab, on the tables AllokerTalTabeller has
// just made (zeroed, the stored counters reset). Where the actuals go into
// the plan list, it makes the list anew from the plan lines first.
void GenoptaelTalTab();
// The events' and postings' actuals go into the plan list: a plan group of
// this installation's own, outside the central installation, whose actuals
// a window has asked for since the data step (SikrPlanAktuel).
bool PlanAktuelTaelles();
void OptaelTimoak(const TimoakRaekke *row, int sign);
void OptaelUdplatim(const UdplatimRaekke *row, MaanedIndeks m);
void OptaelHontim(const HontimRaekke *row, MaanedIndeks m);

// The plan-list questions of the last full recount, and how many of them
// the answers kept from the recount before it answered.
struct PlanSvarTal {
  uint32_t spurgt, husket;
};
PlanSvarTal SidstePlanSvar();
// From how much plan work a recount does it on threads of its own while it
// counts the months: the weeks' plan-list additions to put into their
// entries, and the months' postings to ask the list for (the tests lower it
// to reach those paths on a small school). Gives the number it replaces.
size_t SaetPlanUdTraadFra(size_t n);

// A value to 2 decimals in thousandths, as the tables hold lessons and hours.
int32_t Tusindedele(double v);
