// The plan model and its record writers. Every writer keeps the rules of the
// plan records: only own rows of the stored kinds are written, a record that
// is not live is never rewritten, and a removed record goes through the
// export-safe delete.
#include "FF_PlanFyld.h"
#include "FF_PlanFyldIntern.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "FF_GRUPPE.h"
#include "FF_PlanRec.h"
#include "FF_PlanUtil.h"
#include "GEMNING.h"
#include "INDSTIL.h"
#include "KATALOG.h"
#include "LOGFIL.h"
#include "MEDPER.h"
#include "MINNORM.h"
#include "PLANAKSER.h"
#include "PLANIDX.h"
#include "PlanOpfTal.h"
#include "PlanPostRaekker.h"
#include "PlanTraad.h"
#include "PROGVINDUER.h"
#include "BESKEDER.h"
#include "RECPRED.h"
#include "ROLLER.h"
#include "SIDEFIL.h"
#include "SKEREC.h"
#include "SKPHIDX.h"
#include "STITAB.h"
#include "TALTAB.h"
#include "TABOPER.h"
#include "TAVODATA.h"
#include "VISFELT.h"
#include "tavo/assert.h"
#include "tavo/prefetch.h"
#include "win/controls.h"

#include <sanitizer/asan_interface.h>

using namespace planfyld;

namespace {

// Set while the per-row saves are held back (UdsatGem).
thread_local bool gUdsatGem = false;
// The tables written while the saves were held back, for UdsatPlanGem::Gem.
thread_local std::vector<std::pair<const TabDesc *, TabVar *>> gUdsatte;

// Sets the save flag of the block that holds record n, the blocks being RecPrBlok records each:
// with 100 records a block, record 250 flags pfSave[2]. Every writer below calls it on each record
// it changes.
void MarkerBlok(const TabDesc &td, TabVar &tv, uint32_t n) { tv.pfSave[n / td.RecPrBlok] = 1; }

// Saves the table at once. While saves are held back it only notes the table, so UdsatPlanGem::Gem
// can save it later.
void Gem(const TabDesc &td, TabVar &tv) {
  if (!gUdsatGem) {
    SaveTab(&td, &tv, nullptr);
    return;
  }
  // A table already noted is not added again, so UdsatPlanGem::Gem saves each table once however
  // many rows were written to it.
  for (const auto &[d, v] : gUdsatte)
    if (d == &td) return;
  gUdsatte.push_back({&td, &tv});
}

// Inclusive overlap of a date span with the group's dates: a span that ends on the group's Fradato
// still counts.
bool Overlapper(Dato fra, Dato til, const FfpgRec *g) { return fra <= g->Tildato && til >= g->Fradato; }

// A row's record and figures are written only for a group in use: a plan
// window may still hold the rows of a group deleted meanwhile, and a row
// written then would bring the deleted group back.
bool GruppeIBrug(uint32_t gruppe) { return gruppe < tvffpg.wRecCnt && Gruppe(gruppe); }

// Linear lookup of a field by name, looking at no more than MAXFELT fields. An unknown name trips
// the assertion and then gives field 0.
uint32_t FeltNr(const TabDesc &td, const char *navn) {
  for (uint32_t i = 0; i < td.AntalFelter && i < MAXFELT; ++i)
    if (strcmp(td.FeltTab[i].Navn, navn) == 0) return i;
  TAVO_ASSERT(!"plan field in the catalogue");
  return 0;
}

// The record a plan entry is written to: the entry's own while it is in use
// (with `kunLevende`, only while it is live: another's or a deleted-mark
// record is left as it is), else a new one, taken only for an entry of this
// installation (`egen`). The record comes back emptied with its id and
// status kept (a new one gets `nyStatus`) and its block marked changed, for
// the caller to fill; null when nothing is to be written.
template <class Rec>
Rec *PlanRecTilSkrivning(const TabDesc &td, TabVar &tv, uint32_t &nr, const Plan *plan, bool kunLevende, bool egen,
                         uint8_t nyStatus, const char *fuldtLog) {
  // With GemAlt every entry is written to a new record, whatever number it held before.
  if (plan->GemAlt) nr = 0;
  bool ny = true;
  // A number of 0 or past the table's count is taken as no record, and the entry gets a new one.
  if (nr && nr < tv.wRecCnt) {
    const uint8_t s = RecStatus(&td, GetRec(&td, &tv, nr));
    if (PlanRecIBrug(s)) {
      // An existing record that is in use but not live is left alone and nothing is written.
      if (kunLevende && !PlanRecLever(s)) return nullptr;
      ny = false;
    }
  }
  if (ny) {
    // An entry of another installation with no usable record gets no new one.
    if (!egen) return nullptr;
    nr = NewRec(&td, &tv);
    // NewRec gives 0 when it cannot provide a record. The given text is logged and nothing is
    // written.
    if (nr == 0) {
      LogPrintf("%s", fuldtLog);
      return nullptr;
    }
  }
  Rec *p = TabRec<Rec>(tv, nr);
  // A new record starts with Id 0. A rewritten one keeps its Id and status, so the record stays
  // the same entry after it is zeroed below.
  const uint32_t id = ny ? 0 : p->Id;
  const uint8_t status = ny ? nyStatus : p->Status;
  *p = Rec{};
  p->Id = id;
  p->Status = status;
  MarkerBlok(td, tv, nr);
  return p;
}

}  // namespace

// ---- The model ----

uint32_t PlanUgeIndeks(Dato dato) {
  // Dates before the schedule period map to index 0 and dates after it to AntalUger + 1. These are
  // the two extra entries of every week table of UgeAntal + 2 entries: with 40 weeks the indices
  // run 0..41.
  if (dato < SkemaPeriode.FraDato) return 0;
  if (dato > SkemaPeriode.TilDato) return SkemaPeriode.AntalUger + 1;
  Uge u = 0;
  DatoTilUge(dato, &u, nullptr);
  return UgeTilIndeks(u);
}

// Ensures that index `raekke` lies inside GrundTab and ObjTypeTab. Nothing changes while raekke <
// GrundTabAlloc.
void SikrGrundTab(Plan *plan, uint32_t raekker) {
  if (raekker < plan->GrundTabAlloc) return;
  if (plan->GrundTabStep == 0) plan->GrundTabStep = kGrundTabStep;
  // Grows by the step, or by half of what it holds when that is more: a
  // load adds rows one at a time, tens of thousands on a large school.
  const uint32_t vaekst = std::max(plan->GrundTabStep, plan->GrundTabAlloc / 2);
  // The first allocation is raekke + 2 entries, row 0 being unused. After that the table grows by
  // the larger of the step and half its size: with a step of 500 and 4000 entries it grows to
  // 6000, or to raekke + 1 if that is more.
  const uint32_t ny = plan->GrundTab ? std::max(raekker + 1, plan->GrundTabAlloc + vaekst) : raekker + 2;
  auto *g = static_cast<GrundRaekke *>(realloc(plan->GrundTab, size_t(ny) * sizeof(GrundRaekke)));
  // Each failed realloc only trips the assertion; the old pointers are replaced only after both
  // calls.
  TAVO_ASSERT(g != NULL && "Plan->GrundTab != NULL");
  auto *k = static_cast<uint32_t *>(realloc(plan->ObjTypeTab, size_t(ny) * sizeof(uint32_t)));
  TAVO_ASSERT(k != NULL && "Plan->ObjTypeTab != NULL");
  // Only the added tail is zeroed. Rows already held keep their contents and their table pointers.
  memset(g + plan->GrundTabAlloc, 0, size_t(ny - plan->GrundTabAlloc) * sizeof(GrundRaekke));
  memset(k + plan->GrundTabAlloc, 0, size_t(ny - plan->GrundTabAlloc) * sizeof(uint32_t));
  plan->GrundTab = g;
  plan->ObjTypeTab = k;
  plan->GrundTabAlloc = ny;
}

namespace planfyld {

// The hours of every week of a row whose lessons are not 0.
void BeregnRaekkensUgeTimer(Plan *plan, uint32_t raekke, const Onsdage &onsdage) {
  // Sum rows and rows without week tables are skipped. Weeks 0..UgeAntal+1 are all visited, and
  // each week with lessons gets its hours from RaekkeNormer, using the Wednesday given for that
  // week index.
  GrundRaekke &r = plan->GrundTab[raekke];
  if (r.ErSum || !r.TalTab) return;
  RaekkeNormer normer;
  for (uint32_t u = 0; u <= plan->UgeAntal + 1; ++u) {
    TalPost &t = r.TalTab[u];
    if (t.Lektioner) normer.Timer(r, t, onsdage[u]);
  }
}

bool UdsatGem() { return gUdsatGem; }
void SaetUdsatGem(bool udsat) { gUdsatGem = udsat; }

}  // namespace planfyld

void BeregnUgeTimer(Plan *plan, uint32_t uge, uint32_t raekke, int32_t lektioner) {
  GrundRaekke &r = plan->GrundTab[raekke];
  // Week indices up to UgeAntal + 1 are accepted, so the before and after entries of the table can
  // be recomputed too.
  if (r.ErSum || !r.TalTab || uge > plan->UgeAntal + 1) return;
  // The hours are valued at day 3 (Wednesday) of the week the index stands for.
  const Dato onsdag = UgeDagTilDato(IndeksUge(uge), 3);
  TalPost &t = r.TalTab[uge];
  // Both employee slots are computed the same way, each with its own employee and minute norm. A
  // row with no second employee still gets Timer2 from BeregnPlanTimer.
  t.Timer1 = BeregnPlanTimer(r.Aktivitet, r.Medarbejder1, r.Skolefag, onsdag, lektioner, r.Minutnorm1);
  t.Timer2 = BeregnPlanTimer(r.Aktivitet, r.Medarbejder2, r.Skolefag, onsdag, lektioner, r.Minutnorm2);
}

// The week and period tables of the rows come from blocks of many rows:
// a load makes tens of thousands of rows, and a table of their own for each
// cost an allocation, zeroing by the kernel and a free per row on every
// reload. The blocks stay from one load to the next, so a reload only
// zeroes the tables it hands out again.
namespace {
// Set while an UdsatRaekkeNulstilling lives on the thread.
thread_local bool tUdsatNulstilling = false;
}  // namespace

// Each row slot in a block is laid out as its week table, a guard gap, its period table and a
// second guard gap. Every size is kept in bytes so that slot i lies at i * raekkeBytes from the
// block's start.
struct PlanRaekkeLager {
  static constexpr uint32_t kBlokRaekker = 256;
#if defined(__SANITIZE_ADDRESS__)
  // A poisoned gap after each table keeps an overrun caught as it was
  // while every table was an allocation of its own.
  static constexpr size_t kVagt = 64;
#else
  // Without the address sanitizer the gaps take no room, and the slots are the two tables back to
  // back.
  static constexpr size_t kVagt = 0;
#endif
  uint32_t poster = 0;  // entries of each table: UgeAntal + 2
  size_t talBytes = 0, perBytes = 0, raekkeBytes = 0;
  std::vector<unsigned char *> blokke;
  std::vector<std::pair<unsigned char *, size_t>> gamle;  // blocks of an earlier schedule period, with their size
  uint32_t udleveret = 0;  // rows handed out since the last emptying
  uint32_t brugt = 0;      // rows of the blocks that may hold figures

  ~PlanRaekkeLager() { Frigiv(); }
  // Current blocks join the old ones with the present slot size before all of them are freed. An
  // old block keeps the size it was cut with, because raekkeBytes may have changed since then.
  void Frigiv() {
    for (unsigned char *b : blokke) gamle.push_back({b, raekkeBytes});
    blokke.clear();
    for (const auto &[b, bytes] : gamle) {
      // Each block is unpoisoned before free, so the sanitizer does not report the guard gaps when
      // the block is released.
      if (kVagt) ASAN_UNPOISON_MEMORY_REGION(b, kBlokRaekker * bytes);
      free(b);
    }
    gamle.clear();
    udleveret = brugt = 0;
  }
  // Every table handed out is given back at once; the blocks stay.
  void Toem() {
    // brugt keeps the highest count of slots ever handed out. Slots below it may still hold
    // figures from the last load and are zeroed when handed out again; slots above it come
    // straight from calloc and are already zero.
    brugt = std::max(brugt, udleveret);
    udleveret = 0;
  }
  void Udlever(uint32_t antalPoster, TalPost **tal, PerPost **per) {
    if (antalPoster != poster) {
      // The schedule period changed: the blocks were cut for other weeks.
      // Rows still out keep theirs until the plan is emptied.
      if (udleveret == 0) {
        Frigiv();
      } else {
        // Rows still hold tables in these blocks, so they are only moved to the old list and freed
        // when the store itself is freed.
        for (unsigned char *b : blokke) gamle.push_back({b, raekkeBytes});
        blokke.clear();
        udleveret = brugt = 0;
      }
      poster = antalPoster;
      // Each table is rounded up to a multiple of 16 bytes, so every slot and the period table
      // inside it start on a 16-byte boundary: 840 bytes become 848.
      talBytes = (size_t(poster) * sizeof(TalPost) + 15) / 16 * 16;
      perBytes = (size_t(poster) * sizeof(PerPost) + 15) / 16 * 16;
      raekkeBytes = talBytes + kVagt + perBytes + kVagt;
    }
    const uint32_t i = udleveret++;
    // Slot i lies in block i / 256 at position i % 256: slot 256 is the first of block 1. Blocks
    // are filled in order, so b can exceed the block count by at most one.
    const uint32_t b = i / kBlokRaekker;
    if (b == blokke.size()) {
      auto *ny = static_cast<unsigned char *>(calloc(kBlokRaekker, raekkeBytes));
      TAVO_ASSERT(ny != NULL && "Plan->GrundTab[].TalTab != NULL");
      if (kVagt)
        for (uint32_t r = 0; r < kBlokRaekker; ++r) {
          // Only the two gaps are poisoned. The tables themselves stay open to use.
          ASAN_POISON_MEMORY_REGION(ny + r * raekkeBytes + talBytes, kVagt);
          ASAN_POISON_MEMORY_REGION(ny + r * raekkeBytes + talBytes + kVagt + perBytes, kVagt);
        }
      blokke.push_back(ny);
    }
    unsigned char *p = blokke[b] + size_t(i % kBlokRaekker) * raekkeBytes;
    // A reused slot is zeroed unless an UdsatRaekkeNulstilling is alive on this thread. In that
    // case the old figures stay until NulstilRaekkeTabeller or the caller clears them. The guard
    // gaps are never written.
    if (i < brugt && !tUdsatNulstilling) {
      memset(p, 0, talBytes);
      memset(p + talBytes + kVagt, 0, perBytes);
    }
    *tal = reinterpret_cast<TalPost *>(p);
    *per = reinterpret_cast<PerPost *>(p + talBytes + kVagt);
  }
};

// Appends a row at GrundTabAntal + 1, so rows are numbered from 1. It copies the stored row's
// fields, takes the row's tables from the store and, with `gem`, writes the row record without its
// figures. It returns the new row's number.
uint32_t NyPlanRaekke(Plan *plan, const FfgrundRec *rec, uint32_t kilde, bool gem) {
  const uint32_t raekke = plan->GrundTabAntal + 1;
  SikrGrundTab(plan, raekke);
  plan->GrundTabAntal = raekke;
  GrundRaekke &r = plan->GrundTab[raekke];
  r = GrundRaekke{};
  r.ffpg_id = rec->ffpg_id;
  r.Aktivitet = rec->Aktivitet;
  r.Skolefag = rec->Skolefag;
  r.Medarbejder1 = rec->Medarbejder1;
  r.Minutnorm1 = rec->Minutnorm1;
  r.Medarbejder2 = rec->Medarbejder2;
  r.Minutnorm2 = rec->Minutnorm2;
  r.Dublet = rec->Dublet;
  r.Udfoldet = rec->Udfoldet;
  r.Skjult = rec->Skjult;
  r.Budget = rec->Budget;
  r.LektionsBlok = rec->LektionsBlok;
  r.Lektioner = rec->Lektioner;
  r.Timer = rec->Timer;
  r.Ejer = rec->Ejer;
  // Whether the row is a sum row follows from its object type alone.
  r.ErSum = ErSumArt(rec->ObjType) ? 1 : 0;
  plan->ObjTypeTab[raekke] = rec->ObjType;
  if (!plan->RaekkeLager) plan->RaekkeLager = new PlanRaekkeLager;
  // Each table gets UgeAntal + 2 entries. A change of UgeAntal since the last row makes the store
  // cut new blocks.
  plan->RaekkeLager->Udlever(plan->UgeAntal + 2, &r.TalTab, &r.PerTab);
  const bool fag = rec->ObjType == PLAN_FAG || rec->ObjType == PLAN_FREMMED_FAG;
  // Only subject rows copy from a source row, and only from an earlier row that has a week table.
  // Just the lessons and plan status of each week are copied, and the hours are computed anew for
  // the new row's own employees.
  if (fag && kilde && kilde < raekke && plan->GrundTab[kilde].TalTab) {
    r.KopiAf = kilde;
    for (uint32_t u = 0; u <= plan->UgeAntal + 1; ++u) {
      const TalPost &k = plan->GrundTab[kilde].TalTab[u];
      r.TalTab[u].Lektioner = k.Lektioner;
      r.TalTab[u].PlanStatus = k.PlanStatus;
    }
    BeregnRaekkensUgeTimer(plan, raekke);
  }
  if (gem) GemRaekke(plan, raekke, false);
  return raekke;
}

// The constructor saves the thread's earlier setting and the destructor puts it back, so nested
// instances restore correctly.
UdsatRaekkeNulstilling::UdsatRaekkeNulstilling() : foer_(tUdsatNulstilling) { tUdsatNulstilling = true; }
UdsatRaekkeNulstilling::~UdsatRaekkeNulstilling() { tUdsatNulstilling = foer_; }

// Zeroes one row's week and period tables with the store's present sizes. Without a store or a
// table it does nothing.
void NulstilRaekkeTabeller(Plan *plan, uint32_t raekke) {
  const PlanRaekkeLager *lager = plan->RaekkeLager;
  GrundRaekke &r = plan->GrundTab[raekke];
  if (!lager || !r.TalTab) return;
  memset(r.TalTab, 0, lager->talBytes);
  memset(r.PerTab, 0, lager->perBytes);
}

// Releases the whole row model. Deleting the store frees every block, so all rows' TalTab and
// PerTab pointers die with it, and GrundTab is freed in the same step.
void TomPlan(Plan *plan) {
  delete plan->RaekkeLager;
  plan->RaekkeLager = nullptr;
  free(plan->GrundTab);
  free(plan->ObjTypeTab);
  free(plan->Ens.ObjTab);
  plan->GrundTab = nullptr;
  plan->ObjTypeTab = nullptr;
  plan->Ens.ObjTab = nullptr;
  plan->Ens.ObjTabAntal = 0;
  plan->GrundTabAlloc = 0;
  plan->GrundTabAntal = 0;
  plan->GrundTabStep = kGrundTabStep;
}

// Empties the plan but keeps the row arrays and the store's blocks for the next load. Without
// either it falls back to releasing everything.
void TomPlanTilGenbrug(Plan *plan) {
  if (!plan->GrundTab || !plan->RaekkeLager) {
    TomPlan(plan);
    return;
  }
  plan->RaekkeLager->Toem();
  // Rows 0..GrundTabAntal are cleared, no more than the allocation holds: 500 rows clear 501
  // entries. Rows beyond were zeroed when the array grew.
  const uint32_t brugt = std::min(plan->GrundTabAntal + 1, plan->GrundTabAlloc);
  memset(plan->GrundTab, 0, size_t(brugt) * sizeof(GrundRaekke));
  memset(plan->ObjTypeTab, 0, size_t(brugt) * sizeof(uint32_t));
  // The list of shown rows names row numbers that no longer exist, so it goes.
  free(plan->Ens.ObjTab);
  plan->Ens.ObjTab = nullptr;
  plan->Ens.ObjTabAntal = 0;
  plan->GrundTabAntal = 0;
  plan->GrundTabStep = kGrundTabStep;
}

void TomPlanTabeller(Plan *plan) {
  // The tables have entries 0..Antal inclusive, so each loop stops at <= Antal. Each employment
  // entry owns five tables of its own.
  for (uint32_t i = 0; plan->PlanAktiTab && i <= plan->PlanAktiAntal; ++i) free(plan->PlanAktiTab[i].SkphTab);
  for (uint32_t i = 0; plan->PlanAnfoTab && i <= plan->PlanAnfoAntal; ++i) {
    PlanAnfoPost &a = plan->PlanAnfoTab[i];
    free(a.SumTalTab);
    free(a.PlanOverUnderTimer);
    free(a.PlanMedTal);
    free(a.PlanOpgMedTal);
    free(a.MedTal);
  }
  free(plan->PlanAktiTab);
  free(plan->PlanAnfoTab);
  free(plan->PlanSkphTab);
  free(plan->AnfoSkfaKrydsTab);
  plan->AnfoSkfaKrydsTab = nullptr;
  plan->KrydsAnfoAntal = plan->KrydsFagAntal = 0;
  plan->PlanAktiTab = nullptr;
  plan->PlanAnfoTab = nullptr;
  plan->PlanSkphTab = nullptr;
  plan->PlanAktiAntal = plan->PlanAnfoAntal = plan->PlanSkphAntal = 0;
}

namespace {

// Both week tables get UgeAntal + 2 entries like the row tables. The three figure arrays get
// kPlanMedTalAntal slots each.
void AllokerAnfoPost(Plan *plan, PlanAnfoPost &a) {
  a.SumTalTab = Alloker<TalPost>(plan->UgeAntal + 2);
  TAVO_ASSERT(a.SumTalTab != NULL && "Plan->PlanAnfoTab[Idx].SumTalTab != NULL");
  a.PlanOverUnderTimer = Alloker<int32_t>(plan->UgeAntal + 2);
  TAVO_ASSERT(a.PlanOverUnderTimer != NULL && "Plan->PlanAnfoTab[Idx].PlanOverUnderTimer != NULL");
  a.PlanMedTal = Alloker<float>(kPlanMedTalAntal);
  a.PlanOpgMedTal = Alloker<float>(kPlanMedTalAntal);
  a.MedTal = Alloker<float>(kPlanMedTalAntal);
  TAVO_ASSERT(a.PlanMedTal && a.PlanOpgMedTal && a.MedTal && "Plan->PlanAnfoTab[Idx].MedTal != NULL");
}

// The table of entries 0..antal longer to entries 0..ny, the new ones zeroed.
template <class T>
T *Forlaeng(T *tab, uint32_t antal, uint32_t ny) {
  // Grows the table to entries 0..ny and zeroes the new ones: antal 10 and ny 15 give 16 entries
  // with 11..15 zeroed. On failure it gives null, leaves the old table allocated, and the caller's
  // assertion trips.
  T *t = static_cast<T *>(realloc(tab, (size_t(ny) + 1) * sizeof(T)));
  if (t) memset(static_cast<void *>(t + antal + 1), 0, size_t(ny - antal) * sizeof(T));
  return t;
}

}  // namespace

// Sizes every table from the present record counts, with one entry per record number 0..wRecCnt.
// It always starts from a release of the earlier tables.
void AllokerPlanTabeller(Plan *plan) {
  TomPlanTabeller(plan);
  // UgeAntal is taken from the schedule period here. Rows made before this call still carry tables
  // cut for the earlier count.
  plan->UgeAntal = SkemaPeriode.AntalUger;
  plan->PlanAktiAntal = tvakti.wRecCnt;
  plan->PlanAnfoAntal = tvanfo.wRecCnt;
  plan->PlanSkphAntal = tvskph.wRecCnt;
  plan->PlanAktiTab = Alloker<PlanAktiPost>(plan->PlanAktiAntal + 1);
  TAVO_ASSERT(plan->PlanAktiTab != NULL && "Plan->PlanAktiTab != NULL");
  plan->PlanAnfoTab = Alloker<PlanAnfoPost>(plan->PlanAnfoAntal + 1);
  TAVO_ASSERT(plan->PlanAnfoTab != NULL && "Plan->PlanAnfoTab != NULL");
  plan->PlanSkphTab = Alloker<PlanSkphPost>(plan->PlanSkphAntal + 1);
  TAVO_ASSERT(plan->PlanSkphTab != NULL && "Plan->PlanSkphTab != NULL");
  for (uint32_t i = 0; i <= plan->PlanAnfoAntal; ++i) AllokerAnfoPost(plan, plan->PlanAnfoTab[i]);
}

// Grows the tables to record counts that have risen since they were allocated, and never shrinks
// them. Without the tables it does nothing.
void UdvidPlanTabeller(Plan *plan) {
  if (!plan->PlanAktiTab || !plan->PlanAnfoTab || !plan->PlanSkphTab) return;
  if (tvakti.wRecCnt > plan->PlanAktiAntal) {
    plan->PlanAktiTab = Forlaeng(plan->PlanAktiTab, plan->PlanAktiAntal, tvakti.wRecCnt);
    TAVO_ASSERT(plan->PlanAktiTab != NULL && "Plan->PlanAktiTab != NULL");
    plan->PlanAktiAntal = tvakti.wRecCnt;
  }
  if (tvanfo.wRecCnt > plan->PlanAnfoAntal) {
    const uint32_t foer = plan->PlanAnfoAntal;
    plan->PlanAnfoTab = Forlaeng(plan->PlanAnfoTab, foer, tvanfo.wRecCnt);
    TAVO_ASSERT(plan->PlanAnfoTab != NULL && "Plan->PlanAnfoTab != NULL");
    plan->PlanAnfoAntal = tvanfo.wRecCnt;
    // Only the added employment entries get their tables; earlier entries keep theirs and their
    // figures.
    for (uint32_t i = foer + 1; i <= plan->PlanAnfoAntal; ++i) AllokerAnfoPost(plan, plan->PlanAnfoTab[i]);
  }
  if (tvskph.wRecCnt > plan->PlanSkphAntal) {
    plan->PlanSkphTab = Forlaeng(plan->PlanSkphTab, plan->PlanSkphAntal, tvskph.wRecCnt);
    TAVO_ASSERT(plan->PlanSkphTab != NULL && "Plan->PlanSkphTab != NULL");
    plan->PlanSkphAntal = tvskph.wRecCnt;
  }
}

namespace {

template <class Test>
uint32_t FindRaekke(const Plan *plan, Test test) {
  if (!plan->GrundTab) return 0;
  if (plan->Ens.ObjTab) {
    for (uint32_t i = 1; i <= plan->Ens.ObjTabAntal; ++i) {
      const uint32_t r = plan->Ens.ObjTab[i];
      if (r >= 1 && r <= plan->GrundTabAntal && test(plan->GrundTab[r])) return r;
    }
    return 0;
  }
  for (uint32_t r = 1; r <= plan->GrundTabAntal; ++r)
    if (plan->ObjTypeTab[r] != 0 && test(plan->GrundTab[r])) return r;
  return 0;
}

}  // namespace

uint32_t FindAktiRaekke(const Plan *plan, uint32_t gruppe, uint32_t akti) {
  return FindRaekke(plan, [&](const GrundRaekke &r) { return r.ffpg_id == gruppe && r.Aktivitet == akti; });
}

uint32_t FindFagRaekke(const Plan *plan, uint32_t gruppe, uint32_t akti, uint32_t skfa) {
  return FindRaekke(plan, [&](const GrundRaekke &r) {
    // Only a row with Dublet 0 matches.
    return r.ffpg_id == gruppe && r.Aktivitet == akti && r.Skolefag == skfa && r.Dublet == 0;
  });
}

uint32_t FindSkph(uint32_t akti, uint32_t skfa) {
  // A plain walk: plan threads call this, and the keyed lookup may re-sort.
  for (uint32_t n = 1; n < tvskph.wRecCnt; ++n) {
    const SkphRec *p = TabRec<SkphRec>(tvskph, n);
    // Status 0 marks a free record. A match must also be of the current status class; the first
    // such record wins.
    if (p->akti_id == akti && p->skfa_id == skfa && p->Status != 0 && StatusKlasse(p->Status) == KLASSE_AKTUEL)
      return n;
  }
  return 0;
}

bool AktiLeverIGruppe(uint32_t akti, const FfpgRec *gruppe) {
  const AktiRec *a = akti ? TabRec<AktiRec>(tvakti, akti) : nullptr;
  // Live means status 10..29, the high bit of Gruppe clear, Aflyst 'N', Slettet_i_EASY 0 and dates
  // overlapping the group.
  return a && gruppe && a->Status >= 10 && a->Status <= 29 && !(a->Gruppe & 0x80000000u) && a->Aflyst == 'N' &&
         a->Slettet_i_EASY == 0 && Overlapper(a->Fradato, a->Tildato, gruppe);
}

bool AnfoLever(uint32_t anfo, const FfpgRec *gruppe) {
  const AnfoRec *m = anfo ? TabRec<AnfoRec>(tvanfo, anfo) : nullptr;
  // Same live test as for activities. A null group skips the date test.
  return m && m->Status >= 10 && m->Status <= 29 && !(m->Gruppe & 0x80000000u) &&
         (!gruppe || Overlapper(m->Fradato, m->Tildato, gruppe));
}

bool AktiBrugbarIGruppe(uint32_t akti, uint32_t gruppe) {
  // Usable also needs a team activity and a 'K' membership in the group.
  return AktiLeverIGruppe(akti, Gruppe(gruppe)) && IsHoldAkti(akti) && FindPgRel(gruppe, akti, 'K') != 0;
}

bool AnfoBrugbarIGruppe(uint32_t anfo, uint32_t gruppe) {
  const FfpgRec *g = Gruppe(gruppe);
  // Usable also needs an 'M' membership in the group.
  return g && AnfoLever(anfo, g) && FindPgRel(gruppe, anfo, 'M') != 0;
}

bool PeriodeIGruppe(uint32_t ffpp, uint32_t gruppe) {
  const FfpgRec *g = Gruppe(gruppe);
  const FfppRec *p = ffpp ? TabRec<FfppRec>(tvffpp, ffpp) : nullptr;
  // Status bit 0x08 marks a deleted record, and the period must belong to this group.
  if (!g || !p || p->Status == 0 || (p->Status & 0x08) || p->ffpg_id != gruppe) return false;
  // The period's first week must end on or after the group's first date, and its last week must
  // start on or before the group's last date. A period may therefore reach past the group at
  // either end.
  return UgeDagTilDato(p->Frauge, 7) >= g->Fradato && UgeDagTilDato(p->Tiluge, 1) <= g->Tildato;
}

std::vector<PeriodePost> PlanPerioder(uint32_t gruppe) {
  std::vector<PeriodePost> v;
  for (uint32_t n = 1; n < tvffpp.wRecCnt; ++n) {
    if (!PeriodeIGruppe(n, gruppe)) continue;
    const FfppRec *p = TabRec<FfppRec>(tvffpp, n);
    PeriodePost e{};
    const Uge fra = p->Frauge, til = p->Tiluge;
    // Weeks are clipped to the schedule period. AntalUger counts the clipped weeks.
    e.Frauge = std::max(fra, SkemaPeriode.FoersteUge);
    e.Tiluge = std::min(til, SkemaPeriode.SidsteUge);
    e.AntalUger = AntalUger(e.Frauge, e.Tiluge);
    e.Udfold = p->Udfold;
    e.ffpp = n;
    v.push_back(e);
  }
  // Sorted by first week. The stable sort keeps record order for periods that start in the same
  // week.
  std::stable_sort(v.begin(), v.end(), [](const PeriodePost &a, const PeriodePost &b) { return a.Frauge < b.Frauge; });
  return v;
}

void LavPeriodeTab(Plan *plan, uint32_t gruppe) {
  const std::vector<PeriodePost> v = PlanPerioder(gruppe);
  free(plan->PeriodeTab);
  free(plan->PeriodeSort);
  // Entries run from 1, with entry 0 unused. PeriodeSort starts as 1, 2, 3, … in the same order.
  plan->PeriodeTab = Alloker<PeriodePost>(v.size() + 1);
  plan->PeriodeSort = Alloker<uint32_t>(v.size() + 1);
  TAVO_ASSERT(plan->PeriodeTab && plan->PeriodeSort && "Plan->PeriodeTab != NULL");
  for (size_t i = 0; i < v.size(); ++i) {
    plan->PeriodeTab[i + 1] = v[i];
    plan->PeriodeSort[i + 1] = static_cast<uint32_t>(i + 1);
  }
  plan->PeriodeAntal = static_cast<uint32_t>(v.size());
}

// ---- Writers ----

uint32_t GemRaekke(Plan *plan, uint32_t raekke, bool medTal) {
  // Writes row `raekke` to its row record and, with `medTal`, its weeks and periods too. It
  // returns the record number, or 0 when nothing is written.
  if (raekke == 0 || raekke > plan->GrundTabAntal) return 0;
  GrundRaekke &r = plan->GrundTab[raekke];
  const uint32_t art = plan->ObjTypeTab[raekke];
  if (!PlanRaekkeGemmes(art, r.Ejer, r.KopiAf) || !GruppeIBrug(r.ffpg_id)) return 0;
  // The row's record is rewritten whatever its live status, and a missing one is always taken new.
  // r.GrundRec is passed by reference, so a new record's number lands in the row.
  FfgrundRec *p = PlanRecTilSkrivning<FfgrundRec>(tdffgrund, tvffgrund, r.GrundRec, plan, false, true, PLANREC_LEVER,
                                                  "** Fejl: GemRaekke(): ingen plads til en plan r\xE6kke\n");
  if (!p) return 0;
  p->ffpg_id = r.ffpg_id;
  p->Aktivitet = r.Aktivitet;
  p->Skolefag = r.Skolefag;
  p->Medarbejder1 = r.Medarbejder1;
  p->Medarbejder2 = r.Medarbejder2;
  p->Skjult = static_cast<uint8_t>(r.Skjult);
  p->Dublet = r.Dublet;
  p->Udfoldet = static_cast<uint8_t>(r.Udfoldet);
  p->ObjType = art;
  p->Budget = r.Budget;
  p->LektionsBlok = r.LektionsBlok;
  p->Timer = r.Timer;
  p->Lektioner = r.Lektioner;
  p->SumLektioner = r.SumLektioner;
  p->Minutnorm1 = r.Minutnorm1;
  p->Minutnorm2 = r.Minutnorm2;
  p->Ejer = r.Ejer;
  Gem(tdffgrund, tvffgrund);
  // The figures come after the row, so their records take the row's record number from GrundRec.
  if (medTal) GemRaekkeTal(plan, raekke);
  return r.GrundRec;
}

void GemRaekkeTal(Plan *plan, uint32_t raekke) {
  if (raekke == 0 || raekke > plan->GrundTabAntal) return;
  const GrundRaekke &r = plan->GrundTab[raekke];
  const FfpgRec *g = Gruppe(r.ffpg_id);
  // Only non-sum rows of this installation with a week table in a group that exists write figures.
  if (r.ErSum || r.Ejer != PlanEgenInst() || !r.TalTab || !g) return;
  const std::vector<PeriodePost> perioder = PlanPerioder(r.ffpg_id);
  // Period position i + 1 holds the group's i-th period in PlanPerioder's order. Positions past
  // UgeAntal + 1 have no entry in PerTab and are not written.
  for (size_t i = 0; i < perioder.size() && i + 1 <= plan->UgeAntal + 1; ++i)
    GemPeriode(plan, static_cast<uint32_t>(i + 1), perioder[i].ffpp, raekke, false);
  // A group starting at week index 5 and ending after the schedule period writes weeks
  // 5..UgeAntal+1.
  const uint32_t fra = PlanUgeIndeks(g->Fradato), til = std::min(PlanUgeIndeks(g->Tildato), plan->UgeAntal + 1);
  // Entry 0 marks a total typed for the whole group; the load reads it back
  // (week 0), so it goes with the group's weeks even when they start later.
  if (fra > 0) GemUge(plan, 0, raekke, false);
  for (uint32_t u = fra; u <= til; ++u) GemUge(plan, u, raekke, false);
  // Each entry was written with gem false, so both tables are saved once here.
  Gem(tdffpertab, tvffpertab);
  Gem(tdfftaltab, tvfftaltab);
}

void GemUge(Plan *plan, uint32_t uge, uint32_t raekke, bool gem) {
  if (raekke == 0 || raekke > plan->GrundTabAntal || uge > plan->UgeAntal + 1) return;
  GrundRaekke &r = plan->GrundTab[raekke];
  if (!r.TalTab || !GruppeIBrug(r.ffpg_id)) return;
  TalPost &t = r.TalTab[uge];
  // A week with no plan, marking or exam status keeps no record. An existing one goes through
  // SletEllerMaerkRec, and the row keeps the number it gives back.
  if (t.PlanStatus == 0 && t.RetStatus == 0 && t.EksStatus == 0) {
    if (t.TalRec) t.TalRec = SletEllerMaerkRec(&tdfftaltab, &tvfftaltab, t.TalRec);
  } else {
    FftaltabRec *p = PlanRecTilSkrivning<FftaltabRec>(
        tdfftaltab, tvfftaltab, t.TalRec, plan, true, r.Ejer == PlanEgenInst(),
        (t.PlanStatus & PS_FREMMED) ? PLANREC_FREMMED : PLANREC_LEVER, "** Fejl: GemUge(): ingen plads til en uge post\n");
    if (!p) return;
    p->ffgrund_id = r.GrundRec;
    p->PlanStatus = t.PlanStatus;
    p->Uge = IndeksUge(uge);
    p->Timer = t.Timer;
    p->Lektioner = static_cast<uint32_t>(t.Lektioner);
    // The marking-work dialog keeps the student count here; the load reads it.
    p->ElevAntal = t.ElevAntal;
    p->Eksametid = t.Eksametid;
    p->Elevtid = t.Elevtid;
    p->Elevtid_per_elev = t.Elevtid_per_elev;
    p->Opgave_antal = t.Opgave_antal;
    p->Minutter_per_opgave = t.Minutter_per_opgave;
    p->Rettearbejd = t.Rettearbejd;
    p->RetStatus = t.RetStatus;
    p->EksStatus = t.EksStatus;
    // ElevtidStatus is written as 0 every time.
    p->ElevtidStatus = 0;
    p->Ejer = r.Ejer;
  }
  if (gem) Gem(tdfftaltab, tvfftaltab);
}

void GemPeriode(Plan *plan, uint32_t pos, uint32_t ffpp, uint32_t raekke, bool gem) {
  if (raekke == 0 || raekke > plan->GrundTabAntal || pos > plan->UgeAntal + 1) return;
  GrundRaekke &r = plan->GrundTab[raekke];
  if (!r.PerTab || !GruppeIBrug(r.ffpg_id)) return;
  PerPost &e = r.PerTab[pos];
  // Status 0, or PS_NULSTIL alone, removes the period record.
  if (e.PlanStatus == 0 || e.PlanStatus == PS_NULSTIL) {
    if (e.PerRec) e.PerRec = SletEllerMaerkRec(&tdffpertab, &tvffpertab, e.PerRec);
  } else {
    FfpertabRec *p = PlanRecTilSkrivning<FfpertabRec>(
        tdffpertab, tvffpertab, e.PerRec, plan, true, r.Ejer == PlanEgenInst(),
        (e.PlanStatus & PS_FREMMED) ? PLANREC_FREMMED : PLANREC_LEVER,
        "** Fejl: GemPeriode(): ingen plads til en periode post\n");
    if (!p) return;
    // The record was zeroed when it was fetched. With PS_NULSTIL set, the five marking fields are
    // therefore written as 0, and the stored status drops the PS_NULSTIL bit.
    const bool nulstil = (e.PlanStatus & PS_NULSTIL) != 0;
    p->ffgrund_id = r.GrundRec;
    p->ffpp_id = ffpp;
    p->Timer = e.Timer;
    p->Lektioner = static_cast<uint32_t>(e.Lektioner);
    p->Eksametid = e.Eksametid;
    if (!nulstil) {
      p->Opgave_antal = e.Opgave_antal;
      p->Minutter_per_opgave = e.Minutter_per_opgave;
      p->Elevtid_per_elev = e.Elevtid_per_elev;
      p->Rettearbejd = e.Rettearbejd;
      p->Elevtid = e.Elevtid;
    }
    p->PlanStatus = e.PlanStatus & ~PS_NULSTIL;
    p->Ejer = r.Ejer;
  }
  if (gem) Gem(tdffpertab, tvffpertab);
}

// Finds a period record of row record `grund` whose period belongs to another group and overlaps
// the weeks of period `ffpp`. It gives 0 when there is none, or when grund or ffpp is 0.
uint32_t FindPerRec(uint32_t grund, uint32_t ffpp) {
  const FfppRec *givet = ffpp ? TabRec<FfppRec>(tvffpp, ffpp) : nullptr;
  if (!givet || grund == 0) return 0;
  for (uint32_t n = 1; n < tvffpertab.wRecCnt; ++n) {
    const FfpertabRec *p = TabRec<FfpertabRec>(tvffpertab, n);
    if (!PlanRecIBrug(p->Status) || p->ffgrund_id != grund) continue;
    const FfppRec *egen = p->ffpp_id ? TabRec<FfppRec>(tvffpp, p->ffpp_id) : nullptr;
    if (!egen || egen->ffpg_id == givet->ffpg_id) continue;
    if (egen->Frauge <= givet->Tiluge && egen->Tiluge >= givet->Frauge) return n;
  }
  return 0;
}

// ---- Duplicates ----

namespace {

// How one table is cleared of duplicates: its sort fields by name, of which the first `sammenlign`
// decide equality, and whether the table's rows take their week and period records along.
struct DublerSpec {
  const TabDesc *td;
  TabVar *tv;
  const char *logNavn;
  std::vector<const char *> sortFelter;
  size_t sammenlign;  // the first fields of sortFelter that are compared
  bool medBoern;      // ffgrund: the week and period records go with a row
};

// No two records in use share the compared fields, so the pass below would
// delete nothing. Told from one sort of the compared fields packed into one
// number per record, when their values fit in 64 bits; false when they do
// not, or when a pair does share them.
bool IngenDubletter(const TabDesc &td, const TabVar &tv, const std::vector<uint32_t> &felter, size_t sammenlign) {
  const uint32_t statusOff = td.FeltTab[td.StatusFelt].Offset;
  std::vector<const FeltDef *> f;
  for (size_t j = 0; j < sammenlign && j < felter.size(); ++j) {
    const FeltDef &d = td.FeltTab[felter[j]];
    // Only 1-byte U8 and 4-byte U32 or ID fields can be packed. Any other compared field sends the
    // table to the full pass.
    if (!((d.Size == 1 && d.Type == FT_U8) || (d.Size == 4 && (d.Type == FT_U32 || d.Type == FT_ID)))) return false;
    f.push_back(&d);
  }
  auto felt = [](const uint8_t *rec, const FeltDef *d) {
    uint32_t v = 0;
    if (d->Size == 1)
      v = rec[d->Offset];
    else
      memcpy(&v, rec + d->Offset, 4);
    return v;
  };
  // In use means a nonzero status without the 0x08 deleted bit.
  auto iBrug = [&](const uint8_t *rec) { return rec[statusOff] != 0 && !(rec[statusOff] & 0x08); };
  std::vector<uint32_t> stoerst(f.size(), 0);
  for (uint32_t n = 1; n < tv.wRecCnt; ++n) {
    const uint8_t *rec = GetRec(&td, &tv, n);
    if (!iBrug(rec)) continue;
    for (size_t j = 0; j < f.size(); ++j) stoerst[j] = std::max(stoerst[j], felt(rec, f[j]));
  }
  std::vector<uint32_t> bits(f.size());
  uint32_t alle = 0;
  for (size_t j = 0; j < f.size(); ++j) {
    // Each field gets the bit width of its largest value: 1000 needs 10 bits. A field that is 0
    // everywhere gets 0 bits and adds nothing.
    bits[j] = stoerst[j] ? 32 - static_cast<uint32_t>(__builtin_clz(stoerst[j])) : 0;
    alle += bits[j];
  }
  // Fields of 20, 20 and 24 bits fit in 64. Any wider total gives up and leaves the check to the
  // pass.
  if (alle > 64) return false;
  std::vector<uint64_t> noegler;
  noegler.reserve(tv.wRecCnt);
  for (uint32_t n = 1; n < tv.wRecCnt; ++n) {
    const uint8_t *rec = GetRec(&td, &tv, n);
    if (!iBrug(rec)) continue;
    uint64_t k = 0;
    // Each value is shifted in at its own width. Every value fits its width, so different field
    // tuples give different keys: widths 1, 10 and 6 make a 17-bit key.
    for (size_t j = 0; j < f.size(); ++j) k = bits[j] ? (k << bits[j]) | felt(rec, f[j]) : k;
    noegler.push_back(k);
  }
  // Records that already lie in key order skip the sort.
  if (!std::is_sorted(noegler.begin(), noegler.end())) std::sort(noegler.begin(), noegler.end());
  // Equal neighbours in the sorted keys mean a shared tuple.
  return std::adjacent_find(noegler.begin(), noegler.end()) == noegler.end();
}

uint32_t FjernDubletter(const DublerSpec &s) {
  const TabDesc &td = *s.td;
  TabVar &tv = *s.tv;
  // With fewer than two records besides entry 0 nothing can be duplicated.
  if (tv.wRecCnt < 3) return 0;
  std::vector<uint32_t> felter;
  for (const char *navn : s.sortFelter) felter.push_back(FeltNr(td, navn));
  if (IngenDubletter(td, tv, felter, s.sammenlign)) return 0;
  // The whole table in one sort: records 1..count-1 at positions 1..n.
  const uint32_t antal = tv.wRecCnt - 1;
  uint32_t *plkTab = static_cast<uint32_t *>(calloc(size_t(antal) + 1, sizeof(uint32_t)));
  TAVO_ASSERT(plkTab != NULL);
  // Every sort field is a number of one or four bytes: the records are
  // sorted on their field values read once, in the order the field sort
  // gives them, ties by record number. The generic field sort compares
  // through the catalogue for every pair, which over the week records of a
  // large school took most of the load of the plan.
  struct Noegle {
    uint32_t v[8];
    uint32_t n;
  };
  const size_t nf = std::min<size_t>(felter.size(), 8);
  // The fast sort needs at most eight fields, all of them numbers that can be read directly.
  bool tal = nf == felter.size();
  for (size_t j = 0; j < nf; ++j) {
    const FeltDef &f = td.FeltTab[felter[j]];
    tal = tal && ((f.Size == 1 && f.Type == FT_U8) || (f.Size == 4 && (f.Type == FT_U32 || f.Type == FT_ID)));
  }
  if (tal) {
    std::vector<Noegle> noegler(antal);
    for (uint32_t i = 1; i <= antal; ++i) {
      const uint8_t *rec = GetRec(&td, &tv, i);
      Noegle &k = noegler[i - 1];
      k.n = i;
      for (size_t j = 0; j < nf; ++j) {
        const FeltDef &f = td.FeltTab[felter[j]];
        uint32_t v = 0;
        if (f.Size == 1)
          v = rec[f.Offset];
        else
          memcpy(&v, rec + f.Offset, 4);
        k.v[j] = v;
      }
    }
    // Records are sorted by their field values, then by record number, so each run of equal fields
    // is in a fixed order.
    std::sort(noegler.begin(), noegler.end(), [nf](const Noegle &a, const Noegle &b) {
      for (size_t j = 0; j < nf; ++j)
        if (a.v[j] != b.v[j]) return a.v[j] < b.v[j];
      return a.n < b.n;
    });
    for (uint32_t i = 1; i <= antal; ++i) plkTab[i] = noegler[i - 1].n;
  } else {
    for (uint32_t i = 1; i <= antal; ++i) plkTab[i] = i;
    // Any other field set goes through the catalogue's field sort on the same list.
    SorterPaaFeltListe(plkTab, antal, &td, &tv, felter.data(), static_cast<uint32_t>(felter.size()));
  }
  const uint8_t egen = PlanEgenInst();
  const uint32_t statusOff = td.FeltTab[td.StatusFelt].Offset;
  const uint32_t ejerOff = td.FeltTab[FeltNr(td, "Ejer")].Offset;
  // Equality is byte equality of the compared fields only. The fields after them only order the
  // run.
  auto ens = [&](uint32_t a, uint32_t b) {
    const uint8_t *ra = GetRec(&td, &tv, a), *rb = GetRec(&td, &tv, b);
    for (size_t j = 0; j < s.sammenlign; ++j) {
      const FeltDef &f = td.FeltTab[felter[j]];
      if (memcmp(ra + f.Offset, rb + f.Offset, f.Size) != 0) return false;
    }
    return true;
  };
  uint32_t slettet = 0;
  std::vector<uint8_t> fjernet;
  if (s.medBoern) fjernet.assign(tv.wRecCnt, 0);
  // `holdt` is the record a run is kept at. Each later equal record that is in use and of this
  // installation is deleted, while `holdt` stays.
  uint32_t holdt = plkTab[1];
  for (uint32_t i = 2; i <= antal; ++i) {
    const uint32_t n = plkTab[i];
    const uint8_t *rec = GetRec(&td, &tv, n);
    const uint8_t status = rec[statusOff];
    const uint8_t *rh = GetRec(&td, &tv, holdt);
    // Free records and deleted ones are no part of a run.
    const bool holdtIBrug = rh[statusOff] != 0 && !(rh[statusOff] & 0x08);
    // Ejer is the first compared field, so a run of another installation's records deletes
    // nothing.
    if (holdtIBrug && status != 0 && !(status & 0x08) && rec[ejerOff] == egen && ens(holdt, n)) {
      SletEllerMaerkRec(&td, &tv, n);
      if (s.medBoern) fjernet[n] = 1;
      ++slettet;
      continue;
    }
    holdt = n;
  }
  free(plkTab);
  // Nothing removed: the table is as its file holds it.
  if (slettet == 0) return 0;
  // A removed row takes its week and period records with it, or they would
  // stay behind naming a row that is gone.
  if (s.medBoern && slettet) {
    // Week and period records in use that point at a deleted row record are deleted too.
    for (uint32_t n = 1; n < tvfftaltab.wRecCnt; ++n) {
      const FftaltabRec *t = TabRec<FftaltabRec>(tvfftaltab, n);
      if (PlanRecIBrug(t->Status) && t->ffgrund_id < fjernet.size() && fjernet[t->ffgrund_id])
        SletEllerMaerkRec(&tdfftaltab, &tvfftaltab, n);
    }
    for (uint32_t n = 1; n < tvffpertab.wRecCnt; ++n) {
      const FfpertabRec *p = TabRec<FfpertabRec>(tvffpertab, n);
      if (PlanRecIBrug(p->Status) && p->ffgrund_id < fjernet.size() && fjernet[p->ffgrund_id])
        SletEllerMaerkRec(&tdffpertab, &tvffpertab, n);
    }
    Gem(tdfftaltab, tvfftaltab);
    Gem(tdffpertab, tvffpertab);
  }
  // The table itself is saved only when something was deleted.
  Gem(td, tv);
  if (slettet) LogPrintf("Plan dubletter slettet (%s): %i records\n", s.logNavn, static_cast<int>(slettet));
  return slettet;
}

}  // namespace

namespace {

// Rows compare on owner, group, activity, subject, both employees and Dublet. Id only orders a
// run, so the record with the lowest Id of a run is kept.
DublerSpec GrundDubletSpec() {
  return {&tdffgrund, &tvffgrund, "ffgrund",
          {"Ejer", "ffpg_id", "Aktivitet", "Skolefag", "Medarbejder1", "Medarbejder2", "Dublet", "Id"},
          7, true};
}

DublerSpec PerTabDubletSpec() {
  // Period records compare on owner, row and period. Id decides which one of a run is kept.
  return {&tdffpertab, &tvffpertab, "pertab", {"Ejer", "ffgrund_id", "ffpp_id", "Id"}, 3, false};
}

DublerSpec TalTabDubletSpec() {
  // Week records compare on owner, row and week. Within a run the lowest PlanStatus, then the
  // lowest Id, is kept.
  return {&tdfftaltab, &tvfftaltab, "taltab", {"Ejer", "ffgrund_id", "Uge", "PlanStatus", "Id"}, 3, false};
}

// FjernDubletter's own finding that there is nothing to delete, without
// deleting: it reads the table only.
bool UdenDubletter(const DublerSpec &s) {
  // Same short cut as FjernDubletter: with fewer than three entries there is nothing to find.
  if (s.tv->wRecCnt < 3) return true;
  std::vector<uint32_t> felter;
  for (const char *navn : s.sortFelter) felter.push_back(FeltNr(*s.td, navn));
  return IngenDubletter(*s.td, *s.tv, felter, s.sammenlign);
}

}  // namespace

uint32_t FjernGrundDubletter() { return FjernDubletter(GrundDubletSpec()); }

uint32_t FjernPerTabDubletter() { return FjernDubletter(PerTabDubletSpec()); }

namespace {

// The week records mostly lie in the order of their keys (owner, row,
// week): one pass that finds the keys of the records in use strictly
// rising shows that no two share one, without the key table and its sort.
bool TalTabStigende() {
  bool foerste = true;
  uint8_t ejer = 0;
  uint32_t grund = 0, uge = 0;
  // Records are compared as (owner, row, week) tuples. A tuple equal to or below the last one in
  // use gives false: (1, 7, 12) after (1, 7, 12), or (1, 6, 40) after (1, 7, 12).
  for (uint32_t n = 1; n < tvfftaltab.wRecCnt; ++n) {
    const FftaltabRec *t = TabRec<FftaltabRec>(tvfftaltab, n);
    // In use as the duplicate pass counts it: neither free nor deleted.
    if (t->Status == 0 || (t->Status & 0x08)) continue;
    const uint8_t e = t->Ejer;
    const uint32_t g = t->ffgrund_id, u = t->Uge;
    if (!foerste && std::tie(e, g, u) <= std::tie(ejer, grund, uge)) return false;
    foerste = false;
    ejer = e;
    grund = g;
    uge = u;
  }
  return true;
}

}  // namespace

uint32_t FjernTalTabDubletter() {
  // A strictly rising table has no duplicates, so the pass is not run.
  if (TalTabStigende()) return 0;
  return FjernDubletter(TalTabDubletSpec());
}

bool IngenPlanDubletter() {
  // Each check only reads its own table.
  bool ingen[3] = {false, false, false};
  // The three checks run on three plan threads, each writing its own slot. The result is true only
  // when every table is free of duplicates.
  PaaPlanTraade(3, [&ingen](size_t t) {
    if (t == 0) ingen[0] = UdenDubletter(GrundDubletSpec());
    if (t == 1) ingen[1] = UdenDubletter(PerTabDubletSpec());
    if (t == 2) ingen[2] = TalTabStigende() || UdenDubletter(TalTabDubletSpec());
  });
  return ingen[0] && ingen[1] && ingen[2];
}

// ---- The save pass ----

namespace {

void Trin(HWND hDlg) {
  // The progress bar advances one step, and only when a dialog is given.
  if (hDlg) SendDlgItemMessageA(hDlg, IDC_VENTE_BAR, PBM_STEPIT, 0, 0);
}

bool ValgtGruppe(const Plan *plan, uint32_t gruppe) {
  // Linear search of the selected groups, entries 1..Antal.
  for (uint32_t i = 1; plan->StyrZ.ObjTab && i <= plan->StyrZ.Pos.Antal; ++i)
    if (plan->StyrZ.ObjTab[i] == gruppe) return true;
  return false;
}

}  // namespace

bool GemPlan(HWND hDlg, Plan *plan) {
  char gruppeTekst[16];
  snprintf(gruppeTekst, sizeof gruppeTekst, "%i", static_cast<int>(plan->AktPlanGruppe));
  // The whole pass is one save: a stop half-way leaves every plan table as
  // the last save left it.
  Gemning gemning;
  // Each pass runs again until it deletes nothing. The rows go first, so their week and period
  // records are gone before those tables are checked.
  while (FjernGrundDubletter() != 0) {
  }
  Trin(hDlg);
  while (FjernPerTabDubletter() != 0) {
  }
  Trin(hDlg);
  while (FjernTalTabDubletter() != 0) {
  }
  Trin(hDlg);
  if (plan->GemAlt) {
    // With GemAlt the three plan tables are reset and every row that is not a copy is written anew
    // with its figures. The row saves are held back, so only the SaveTab calls below write them.
    ResetTab(&tdffgrund, &tvffgrund, 1);
    ResetTab(&tdfftaltab, &tvfftaltab, 1);
    ResetTab(&tdffpertab, &tvffpertab, 1);
    // The planexport flag is set in the settings file unless the schedule is locked.
    if (!GlobalIndstillinger.skemalaast) WritePrivateProfileStringA("flag", "planexport", "1", StiTab.szini);
    gUdsatGem = true;
    for (uint32_t r = 1; r <= plan->GrundTabAntal; ++r)
      if (plan->GrundTab[r].KopiAf == 0) GemRaekke(plan, r, true);
    gUdsatGem = false;
  }
  Trin(hDlg);
  // The group's setting and the membership tidy change ffpg and ffpgrel: done
  // before the tables are written, so that this save holds them.
  if (ValgtGruppe(plan, plan->AktPlanGruppe)) {
    FfpgRec *g = TabRec<FfpgRec>(tvffpg, plan->AktPlanGruppe);
    // The group's flag is stored as 0 or 1, and its block is flagged only when the value differs.
    if (g && g->VisSkeLekt != static_cast<uint8_t>(plan->VisSkeLekt ? 1 : 0)) {
      g->VisSkeLekt = plan->VisSkeLekt ? 1 : 0;
      MarkerBlok(tdffpg, tvffpg, plan->AktPlanGruppe);
    }
  }
  RydFfpgrel();
  const TabDesc *tabeller[] = {&tdffpg, &tdffpgrel, &tdffpp, &tdffgrund, &tdffpertab, &tdfftaltab};
  TabVar *vars[] = {&tvffpg, &tvffpgrel, &tvffpp, &tvffgrund, &tvffpertab, &tvfftaltab};
  // All six plan tables are saved in this order, one progress step each.
  for (size_t i = 0; i < 6; ++i) {
    SaveTab(tabeller[i], vars[i], nullptr);
    Trin(hDlg);
  }
  // The current group is remembered in the settings file unless the schedule is locked.
  if (!GlobalIndstillinger.skemalaast) WritePrivateProfileStringA("ffplan", "ffplangruppe", gruppeTekst, StiTab.szini);
  plan->GemAlt = 0;
  // Ends the save. On failure the recorded error, if there is one, is shown in the dialog.
  const bool ok = gemning.Fuldfoer();
  if (!ok) {
    GemFejl fejl{};
    if (SidsteGemFejl(&fejl)) VisGemFejl(hDlg, fejl);
  }
  return ok;
}

void SletPlanRaekke(uint32_t grund) { SletPlanRaekker({grund}); }

// Deletes the given row records with their week and period records. Numbers 0 or beyond the table
// are ignored, and a number given twice counts once.
void SletPlanRaekker(const std::vector<uint32_t> &grund) {
  std::vector<uint8_t> slet(tvffgrund.wRecCnt, 0);
  bool nogen = false;
  for (uint32_t g : grund)
    if (g != 0 && g < tvffgrund.wRecCnt) slet[g] = 1, nogen = true;
  if (!nogen) return;
  // The week and period records go first, then each flagged row record still in use. All three
  // tables are saved at the end.
  for (uint32_t n = 1; n < tvfftaltab.wRecCnt; ++n) {
    const FftaltabRec *t = TabRec<FftaltabRec>(tvfftaltab, n);
    if (PlanRecIBrug(t->Status) && t->ffgrund_id < slet.size() && slet[t->ffgrund_id])
      SletEllerMaerkRec(&tdfftaltab, &tvfftaltab, n);
  }
  for (uint32_t n = 1; n < tvffpertab.wRecCnt; ++n) {
    const FfpertabRec *p = TabRec<FfpertabRec>(tvffpertab, n);
    if (PlanRecIBrug(p->Status) && p->ffgrund_id < slet.size() && slet[p->ffgrund_id])
      SletEllerMaerkRec(&tdffpertab, &tvffpertab, n);
  }
  for (uint32_t g = 1; g < slet.size(); ++g)
    if (slet[g] && PlanRecIBrug(TabRec<FfgrundRec>(tvffgrund, g)->Status)) SletEllerMaerkRec(&tdffgrund, &tvffgrund, g);
  Gem(tdfftaltab, tvfftaltab);
  Gem(tdffpertab, tvffpertab);
  Gem(tdffgrund, tvffgrund);
}

void FjernAktivitetFraGruppe(uint32_t akti, uint32_t gruppe) {
  // The rows of the pair go in one pass over the week and period records.
  std::vector<uint32_t> raekker;
  // Every row record in use for the activity in the group is removed in one call, then the group's
  // 'K' membership if there is one.
  for (uint32_t n = 1; n < tvffgrund.wRecCnt; ++n) {
    const FfgrundRec *g = TabRec<FfgrundRec>(tvffgrund, n);
    if (PlanRecIBrug(g->Status) && g->ffpg_id == gruppe && g->Aktivitet == akti) raekker.push_back(n);
  }
  SletPlanRaekker(raekker);
  if (FindPgRel(gruppe, akti, 'K')) RemovePgRel(gruppe, akti, 'K');
}

void RydRaekke(Plan *plan, uint32_t raekke) {
  // Clears one row of the model but keeps its tables for the row number's next use. The pointers
  // belong to the store and are not freed.
  if (!plan || !plan->GrundTab || raekke == 0 || raekke > plan->GrundTabAntal) return;
  GrundRaekke &r = plan->GrundTab[raekke];
  for (uint32_t u = 0; u <= plan->UgeAntal + 1; ++u) {
    if (r.TalTab) r.TalTab[u] = TalPost{};
    if (r.PerTab) r.PerTab[u] = PerPost{};
  }
  TalPost *tal = r.TalTab;
  PerPost *per = r.PerTab;
  r = GrundRaekke{};
  r.TalTab = tal;
  r.PerTab = per;
  // Object type 0 makes FindRaekke's plain walk pass the row by.
  if (plan->ObjTypeTab) plan->ObjTypeTab[raekke] = 0;
}

// Only the outermost instance empties the list of held tables. A nested one adds to the same list.
UdsatPlanGem::UdsatPlanGem() : foer_(gUdsatGem) {
  if (!foer_) gUdsatte.clear();
  gUdsatGem = true;
}
// The destructor only restores the earlier setting. Tables not saved through Gem stay unsaved.
UdsatPlanGem::~UdsatPlanGem() { gUdsatGem = foer_; }

void UdsatPlanGem::Gem() {
  // Saves each held table once, in the order it was first written, and empties the list.
  for (const auto &[td, tv] : gUdsatte) SaveTab(td, tv, nullptr);
  gUdsatte.clear();
}

// ---- Staff figures ----

bool AnfoIPlanGruppe(const Plan *plan, uint32_t anfo) {
  const AnfoRec *a = anfo ? TabRec<AnfoRec>(tvanfo, anfo) : nullptr;
  // A member means live, unarchived, overlapping the plan's dates, and with an 'M' membership in
  // the current group.
  return a && a->Status >= 10 && a->Status <= 29 && !(a->Gruppe & 0x80000000u) && a->Fradato <= plan->Tildato &&
         a->Tildato >= plan->Fradato && FindPgRel(plan->AktPlanGruppe, anfo, 'M') != 0;
}

void BeregnMedarbejderTal(Plan *plan, uint32_t anfo) {
  const AnfoRec *a = anfo ? TabRec<AnfoRec>(tvanfo, anfo) : nullptr;
  // Status 10 and 30 are both accepted. Without employment tables, or without the month figures,
  // nothing is computed.
  if (!a || (a->Status != 10 && a->Status != 30) || !plan->PlanAnfoTab || anfo > plan->PlanAnfoAntal) return;
  const MedTalMaaned *mt = MedTalFor(anfo);
  if (!mt) return;
  PlanAnfoPost &e = plan->PlanAnfoTab[anfo];
  const uint32_t gFra = PlanUgeIndeks(plan->Fradato), gTil = PlanUgeIndeks(plan->Tildato);
  // The reference date is pulled into the plan's weeks: one before them becomes the plan's first
  // date, one after them its last.
  Dato ref = PlanRefDato();
  if (PlanUgeIndeks(ref) < gFra) ref = plan->Fradato;
  else if (PlanUgeIndeks(ref) > gTil) ref = plan->Tildato;
  MaanedIndeks mf = 0, ms = 0;
  int32_t norm = 0;
  GetOpgPerMonths(ref, anfo, &mf, &ms, &norm);
  const Dato opgFra = GetOpgPerFra(ref, anfo), opgTil = GetOpgPerTil(ref, anfo);
  e.PlanSaldo = 0;
  for (uint32_t s = 0; s < kPlanMedTalAntal; ++s) e.PlanMedTal[s] = e.PlanOpgMedTal[s] = e.MedTal[s] = 0.0f;
  int64_t g[4] = {}, o[4] = {};  // Timer1, Timer, Rettearbejd, Eksametid in thousandths
  const std::vector<MaanedIndeks> &onsdag = OnsdagsMaaneder();
  // Each week's totals are added in thousandths. `g` holds the plan's weeks, and `o` the weeks
  // whose Wednesday falls in a month of the accounting period.
  for (uint32_t u = 1; u <= plan->UgeAntal && u < onsdag.size() && e.SumTalTab; ++u) {
    const TalPost &t = e.SumTalTab[u];
    const int64_t v[4] = {static_cast<int64_t>(t.Timer1 * 1000.0f), static_cast<int64_t>(t.Timer * 1000.0f),
                          static_cast<int64_t>(t.Rettearbejd * 1000.0f), static_cast<int64_t>(t.Eksametid * 1000.0f)};
    const bool iGruppe = u >= gFra && u <= gTil;
    const MaanedIndeks m = onsdag[u];
    const bool iOpg = m >= 1 && m <= SkemaPeriode.AntalMaaneder && m >= mf && m <= ms;
    for (int k = 0; k < 4; ++k) {
      if (iGruppe) g[k] += v[k];
      if (iOpg) o[k] += v[k];
    }
  }
  // A schedule period that does not cover the plan's dates ends the work here. The figures stay as
  // zeroed above, with PlanSaldo 0.
  if (SkemaPeriode.FraDato > plan->Fradato || SkemaPeriode.TilDato < plan->Tildato) return;
  int64_t justering = 0, buffer = 0;
  // Without the norm system, the norm adjustments over the accounting period and the buffer hours
  // at the reference date also count, in thousandths.
  if (!GlobalIndstillinger.normsystem) {
    justering = static_cast<int64_t>(SumNormJust(anfo, opgFra, opgTil) * 1000.0f);
    buffer = static_cast<int64_t>(GetBufTimSaldo(anfo, ref) * 1000.0f);
  }
  // The plan's months are clipped to 1..MedTalM. All eight slots of each month are summed for the
  // plan figures.
  const MaanedIndeks gmf = std::max<MaanedIndeks>(MaanedTilIndeks(MaanedAf(plan->Fradato)), 1);
  const MaanedIndeks gms = std::min<MaanedIndeks>(MaanedTilIndeks(MaanedAf(plan->Tildato)), MedTalM);
  double planMed[8] = {}, med[8] = {};
  for (MaanedIndeks m = gmf; m <= gms; ++m)
    for (int s = 0; s < 8; ++s) planMed[s] += mt[m][s];
  int64_t w = 0;
  const uint32_t meda = a->meda_id;
  // The employment's figures are summed over the accounting period's months. Worked time adds each
  // month's Fremtid value, and only when the record and month lie inside the working-time table.
  for (MaanedIndeks m = std::max<MaanedIndeks>(mf, 1); m <= ms && m <= MedTalM; ++m) {
    for (int s = 0; s < 8; ++s) med[s] += mt[m][s];
    if (MedTalArbejdstidTab && meda < TalDim.E && m <= TalDim.M)
      w = static_cast<int64_t>(static_cast<double>(w) + MedTalArbejdstidTab[size_t(meda) * (TalDim.M + 1) + m].Fremtid);
  }
  int64_t medRund[8];
  for (int s = 0; s < 8; ++s) {
    e.PlanMedTal[s] = static_cast<float>(RundTilHeleTimer(static_cast<int64_t>(planMed[s])));
    medRund[s] = RundTilHeleTimer(static_cast<int64_t>(med[s]));
    e.MedTal[s] = static_cast<float>(medRund[s]);
  }
  const int64_t plus = medRund[0] + medRund[1] + medRund[2] + medRund[3] + medRund[4] + medRund[5] + medRund[7];
  // In thousandths: worked 1 600 000, with 50 000 from the other slots, 10 000 from slot 6 and a
  // norm of 1620 hours, gives 1600000 + 50000 − 10000 − 1620000 = 20 000, that is 20 hours over.
  e.PlanSaldo = static_cast<int32_t>(RundTilHeleTimer(w) + plus - medRund[6] - buffer - justering -
                                     static_cast<int64_t>(norm) * 1000);
  // Slots 8, 12, 9 and 10 take the rounded totals of Timer1, Timer, Rettearbejd and Eksametid,
  // over the plan's weeks and over the accounting period.
  const int slots[4] = {8, 12, 9, 10};  // Timer1, Timer, Rettearbejd, Eksametid
  for (int k = 0; k < 4; ++k) {
    e.PlanMedTal[slots[k]] = static_cast<float>(RundTilHeleTimer(g[k]));
    e.PlanOpgMedTal[slots[k]] = static_cast<float>(RundTilHeleTimer(o[k]));
  }
}

namespace {

// The plan follow-up's totals of one employment over one accounting period,
// moved on date by date: the entries up to the date count as held, the
// rest of each line (planned after less held after, at least 0) as still
// to come.
class OpfoelgningsSum {
 public:
  // Entries are grouped into lines by (activity, subject, kind), numbered in first-seen order.
  // Every entry starts as lying after the date, so the starting total is the held hours plus each
  // line's planned hours beyond its held ones.
  OpfoelgningsSum(uint32_t anfo, Dato fra, Dato til) : fra_(fra), til_(til) {
    // The follow-up's own entries in hours; no per dato yet: all lie after.
    std::map<std::tuple<uint32_t, uint32_t, uint8_t>, uint32_t> linjeNr;
    for (const PlanOpfPost &p : PlanOpfPoster(anfo, fra, til, 0, false)) {
      const auto [it, ny] = linjeNr.try_emplace({p.akti, p.skfa, p.Art}, static_cast<uint32_t>(linjer_.size()));
      if (ny) linjer_.push_back({});
      poster_.push_back({p.UgeIdx, p.Ugedag, it->second, p.Plan, p.Aktuel});
      linjer_[it->second].planEfter += p.Plan;
      linjer_[it->second].aktuelEfter += p.Aktuel;
      aktuelEfter_ += p.Aktuel;
    }
    // Sorted by week index and then day. Ialt walks forward through this order.
    std::stable_sort(poster_.begin(), poster_.end(),
                     [](const Post &a, const Post &b) { return a.uge != b.uge ? a.uge < b.uge : a.dag < b.dag; });
    for (const Linje &l : linjer_) rest_ += std::max(0.0, l.planEfter - l.aktuelEfter);
  }
  // The same accounting period can be answered by this sum. Any other one needs a new sum.
  bool Daekker(Dato fra, Dato til) const { return fra == fra_ && til == til_; }
  // The total at date d (never earlier than the last date asked).
  double Ialt(Dato d) {
    // Ialt only moves forward: it carries over the entries up to date d, compared by week index
    // and then day, from after to before. A date earlier than one already asked cannot undo them.
    const UgeIndeks ud = PlanUgeIndeks(d);
    uint8_t dd = 0;
    Uge u = 0;
    DatoTilUge(d, &u, &dd);
    for (; naeste_ < poster_.size(); ++naeste_) {
      const Post &p = poster_[naeste_];
      if (p.uge > ud || (p.uge == ud && p.dag > dd)) break;
      Linje &l = linjer_[p.linje];
      // Each line's share of the rest is taken out and put back after the entry moves, so rest_
      // always equals the sum of the lines' non-negative remainders.
      rest_ -= std::max(0.0, l.planEfter - l.aktuelEfter);
      l.planEfter -= p.plan;
      l.aktuelEfter -= p.aktuel;
      rest_ += std::max(0.0, l.planEfter - l.aktuelEfter);
      aktuelFoer_ += p.aktuel;
      aktuelEfter_ -= p.aktuel;
    }
    // Line with plan 5 / held 6 in week 3 and plan 5 / held 0 in week 8: 0 + 6 + 4 = 10 at the
    // start. After week 3 it is 6 + 0 + 5 = 11, because the extra hour held no longer cancels
    // planned time.
    return aktuelFoer_ + aktuelEfter_ + std::max(0.0, rest_);
  }

 private:
  struct Post {
    uint32_t uge;
    uint8_t dag;
    uint32_t linje;
    double plan, aktuel;
  };
  struct Linje {
    double planEfter = 0.0, aktuelEfter = 0.0;
  };
  Dato fra_, til_;
  std::vector<Post> poster_;
  std::vector<Linje> linjer_;
  size_t naeste_ = 0;
  double aktuelFoer_ = 0.0, aktuelEfter_ = 0.0, rest_ = 0.0;
};

}  // namespace

void BeregnOverUnder(Plan *plan, uint32_t anfo) {
  const AnfoRec *a = anfo ? TabRec<AnfoRec>(tvanfo, anfo) : nullptr;
  // Only status 10 is computed here, and only with an over/under table.
  if (!a || a->Status != 10 || !plan->PlanAnfoTab || anfo > plan->PlanAnfoAntal) return;
  int32_t *ou = plan->PlanAnfoTab[anfo].PlanOverUnderTimer;
  if (!ou) return;
  const Dato spanFra = std::max(plan->Fradato, SkemaPeriode.FraDato);
  const Dato spanTil = std::min(plan->Tildato, SkemaPeriode.TilDato);
  if (spanFra > spanTil) return;
  // The weeks are those of the plan's dates clipped to the schedule period, and never beyond
  // UgeAntal.
  const uint32_t uf = PlanUgeIndeks(spanFra), ut = std::min(PlanUgeIndeks(spanTil), plan->UgeAntal);
  // The plan list is the count module's, under its mutex (after the plan
  // mutex, never before it).
  TagTalMutex();
  std::unique_ptr<OpfoelgningsSum> sum;
  for (uint32_t u = std::max(uf, 1u); u <= ut; ++u) {
    // The first week uses the span's first date, the last week its last date, and the weeks
    // between use their Wednesday. When uf is 0 the loop starts at week 1 with that week's
    // Wednesday.
    const Dato d = u == uf ? spanFra : u == ut ? spanTil : UgeDagTilDato(IndeksTilUge(u), 3);
    const Dato opgFra = GetOpgPerFra(d, anfo), opgTil = GetOpgPerTil(d, anfo);
    int32_t norm = 0;
    GetOpgPerMonths(d, anfo, nullptr, nullptr, &norm);
    int64_t n = static_cast<int64_t>(norm) * 1000;
    if (!GlobalIndstillinger.normsystem)
      n = static_cast<int64_t>(static_cast<double>(n) + SumNormJust(anfo, opgFra, opgTil) * 1000.0 +
                               GetBufTimSaldo(anfo, d) * 1000.0);
    // A new sum is built whenever the accounting period changes. Within one sum the dates rise
    // week by week, which Ialt's forward-only walk needs.
    if (!sum || !sum->Daekker(opgFra, opgTil)) sum = std::make_unique<OpfoelgningsSum>(anfo, opgFra, opgTil);
    const double p = sum->Ialt(d);
    // The norm is rounded to whole hours before it is subtracted: a norm of 1 600 400 counts as
    // 1600 hours.
    double x = p - static_cast<double>(RundTilHeleTimer(n) / 1000);
    // Rounds half away from zero. The small margin lets 20.5 become 21 and −3.5 become −4; the
    // result is stored in thousandths, as 21 000.
    x = x >= 0 ? std::floor(x + 0.5 + 1e-12) : std::ceil(x - 0.5 - 1e-12);
    ou[u] = static_cast<int32_t>(x) * 1000;
  }
  SlipTalMutex();
}

namespace {

// The employments of the current group, by record number: one walk of the
// memberships for the whole pass instead of one per employment.
std::vector<uint8_t> GruppensAnsaettelser(const Plan *plan) {
  // One flag per employment record. Memberships in use of the current group set it, and the second
  // pass keeps only live, unarchived employments overlapping the plan's dates.
  std::vector<uint8_t> medlem(tvanfo.wRecCnt, 0);
  for (uint32_t n = 1; n < tvffpgrel.wRecCnt; ++n) {
    const FfpgrelRec *r = TabRec<FfpgrelRec>(tvffpgrel, n);
    const uint32_t anfo = r->anfo_id;
    if (PlanRecIBrug(r->Status) && r->Plangruppe_id == plan->AktPlanGruppe && anfo < medlem.size()) medlem[anfo] = 1;
  }
  for (uint32_t anfo = 1; anfo < medlem.size(); ++anfo) {
    if (!medlem[anfo]) continue;
    const AnfoRec *a = TabRec<AnfoRec>(tvanfo, anfo);
    medlem[anfo] = a->Status >= 10 && a->Status <= 29 && !(a->Gruppe & 0x80000000u) && a->Fradato <= plan->Tildato &&
                   a->Tildato >= plan->Fradato;
  }
  return medlem;
}

}  // namespace

bool OpdaterMedarbejdere(Plan *plan) {
  // The lock is asked for with `true`. When it is not taken, nothing is computed and false comes
  // back.
  PlanLaas laas(true);
  if (!laas.Taget()) return false;
  const std::vector<uint8_t> medlem = GruppensAnsaettelser(plan);
  for (uint32_t anfo = 1; anfo < medlem.size() && anfo <= plan->PlanAnfoAntal; ++anfo)
    if (medlem[anfo]) BeregnMedarbejderTal(plan, anfo);
  // In employee view the shown rows are computed again too, sharing one cache.
  if (plan->Visning == 'M') {
    OpgUdsnitCache cache;
    for (uint32_t i = 1; plan->Ens.ObjTab && i <= plan->Ens.ObjTabAntal; ++i)
      BeregnRaekke(plan, plan->Ens.ObjTab[i], &cache);
  }
  return true;
}

void OpdaterOverUnder(Plan *plan) {
  // This lock is taken without the check OpdaterMedarbejdere makes.
  PlanLaas laas;
  const std::vector<uint8_t> medlem = GruppensAnsaettelser(plan);
  for (uint32_t anfo = 1; anfo < medlem.size() && anfo <= plan->PlanAnfoAntal; ++anfo)
    if (medlem[anfo]) BeregnOverUnder(plan, anfo);
}

void OpdaterAlt(Plan *plan) {
  {
    // The lock covers the schedule hours and the row computations. It is released before
    // OpdaterMedarbejdere, which takes its own.
    PlanLaas laas;
    HentSkemaTimer(plan);
    OpgUdsnitCache cache;
    for (uint32_t r = 1; r <= plan->GrundTabAntal; ++r) {
      const uint32_t art = plan->ObjTypeTab[r];
      // Schedule rows are computed only when the plan shows scheduled lessons.
      if (art == PLAN_FAG || art == PLAN_OPG_TIMER || art == PLAN_POST || art == PLAN_FREMMED_FAG ||
          art == PLAN_FREMMED_OPG_TIMER || (art == PLAN_SKEMA && plan->VisSkeLekt))
        BeregnRaekke(plan, r, &cache);
    }
  }
  OpdaterMedarbejdere(plan);
}

// ---- Student lessons and the subject distribution ----

namespace {

// Packs two record numbers into one key, the first in the high half: (3, 7) gives 3 << 32 | 7.
uint64_t Par(uint32_t a, uint32_t b) { return (static_cast<uint64_t>(a) << 32) | b; }

// A group's subject rows (kinds 2 and 23) and the activities of its heading
// rows (kinds 1 and 22).
bool ErFagArt(uint32_t art) { return art == PLAN_FAG || art == PLAN_FREMMED_FAG; }
bool ErAktiArt(uint32_t art) { return art == PLAN_AKTI || art == PLAN_FREMMED_AKTI; }

bool AnfoLevende(uint32_t anfo) {
  // Numbers 0 and past the table are not live.
  if (anfo == 0 || anfo >= tvanfo.wRecCnt) return false;
  const AnfoRec *a = TabRec<AnfoRec>(tvanfo, anfo);
  return a->Status >= 10 && a->Status <= 29 && !(a->Gruppe & 0x80000000u);
}

// Live, unarchived and of the group's dates; membership is not asked, as
// assigning makes the employment a member.
bool AnfoIGruppensDatoer(uint32_t anfo, const FfpgRec *g) {
  if (!AnfoLevende(anfo) || !g) return false;
  const AnfoRec *a = TabRec<AnfoRec>(tvanfo, anfo);
  return Overlapper(a->Fradato, a->Tildato, g);
}

// Whether the row has planned lessons in a week that lies wholly outside
// the employment's dates.
bool PlanUdenforAnfo(const Plan *plan, uint32_t raekke, uint32_t anfo) {
  const GrundRaekke &r = plan->GrundTab[raekke];
  const AnfoRec *a = TabRec<AnfoRec>(tvanfo, anfo);
  const Dato fra = a->Fradato, til = a->Tildato;
  // Only weeks 1..UgeAntal are looked at, not the before and after entries. A week lies outside
  // when its Sunday is before the first date or its Monday after the last.
  for (uint32_t u = 1; r.TalTab && u <= plan->UgeAntal; ++u) {
    if (r.TalTab[u].Lektioner == 0) continue;
    const Uge uge = IndeksTilUge(u);
    if (UgeDagTilDato(uge, 7) < fra || UgeDagTilDato(uge, 1) > til) return true;
  }
  return false;
}

}  // namespace

void BeregnElevLektioner(Plan *plan, uint32_t gruppe, BruttoTabel *tab) {
  PlanLaas laas;
  free(tab->Poster);
  // The table gets one entry per row number 0..GrundTabAntal, and each subject row's result lands
  // at its own number.
  tab->Antal = plan->GrundTabAntal + 1;
  tab->Poster = Alloker<BruttoPost>(tab->Antal);
  TAVO_ASSERT(tab->Poster != NULL && "Brutto != NULL");
  const FfpgRec *g = Gruppe(gruppe);
  if (!g) return;
  // 1. The group's subjects and its heading rows' activities, numbered in
  // row order from 1.
  std::unordered_map<uint32_t, uint32_t> fagNr, planAktiNr;
  std::vector<uint32_t> fagRaekker;
  for (uint32_t r = 1; r <= plan->GrundTabAntal; ++r) {
    const GrundRaekke &gr = plan->GrundTab[r];
    if (gr.ffpg_id != gruppe) continue;
    const uint32_t art = plan->ObjTypeTab[r];
    // Numbers are handed out in row order from 1, the first row of a subject or activity fixing
    // it.
    if (ErAktiArt(art)) planAktiNr.try_emplace(gr.Aktivitet, static_cast<uint32_t>(planAktiNr.size() + 1));
    if (ErFagArt(art)) {
      fagNr.try_emplace(gr.Skolefag, static_cast<uint32_t>(fagNr.size() + 1));
      fagRaekker.push_back(r);
    }
  }
  if (fagRaekker.empty()) return;
  // 2.-5. The weeks before the group's first week: the scheduled activities
  // and employments numbered by first appearance, and the lessons per
  // (scheduled activity, subject, employment), kept for the triples that
  // occur only.
  const uint32_t sidsteUge = std::min(PlanUgeIndeks(g->Fradato), SkemaPeriode.AntalUger);
  std::vector<uint32_t> aktiNr(tvakti.wRecCnt, 0), anfoNr(tvanfo.wRecCnt, 0);
  uint32_t aktiAntal = 0, anfoAntal = 0;
  std::vector<uint8_t> levende(tvanfo.wRecCnt, 0);
  // Each employment's live test is made once: 1 for live, 2 for not.
  for (uint32_t n = 1; n < tvanfo.wRecCnt; ++n) levende[n] = AnfoLevende(n) ? 1 : 2;
  struct Noegle {
    uint32_t b, f, e;
    bool operator==(const Noegle &o) const { return b == o.b && f == o.f && e == o.e; }
  };
  struct NoegleHash {
    size_t operator()(const Noegle &k) const {
      return std::hash<uint64_t>()((static_cast<uint64_t>(k.b) << 40) ^ (static_cast<uint64_t>(k.f) << 20) ^ k.e);
    }
  };
  std::unordered_map<Noegle, uint32_t, NoegleHash> lektioner;
  for (uint32_t u = 1; u <= sidsteUge; ++u) {
    const TabVar *tv = SkemabegBucketLaes(IndeksTilUge(u));
    if (!tv || !tv->pbTab) continue;
    const SkeRec *rk = reinterpret_cast<const SkeRec *>(tv->pbTab);
    for (uint32_t i = 1; i < tv->wRecCnt; ++i) {
      const SkeRec &x = rk[i];
      const uint32_t akti = x.akti_id, anfo = x.anfo_id, skfa = x.skfa_id;
      // Only entries with bit 0x40 set and the 0x08 bit clear, with activity, employment and
      // subject set, within the tables and of a live employment, count.
      if ((x.Status & 0x48) != 0x40 || !akti || !anfo || !skfa || akti >= aktiNr.size() || anfo >= anfoNr.size() ||
          levende[anfo] != 1)
        continue;
      const auto f = fagNr.find(skfa);
      if (f == fagNr.end()) continue;
      if (!aktiNr[akti]) aktiNr[akti] = ++aktiAntal;
      if (!anfoNr[anfo]) anfoNr[anfo] = ++anfoAntal;
      // Lessons are counted per (scheduled activity, subject, employment) triple, by the numbers
      // handed out above.
      ++lektioner[{aktiNr[akti], f->second, anfoNr[anfo]}];
    }
  }
  if (lektioner.empty()) return;
  // 4. The common students of a plan activity and a scheduled activity,
  // for the pairs fagelv names: per plan activity its partners.
  std::unordered_map<uint32_t, std::vector<std::pair<uint32_t, uint32_t>>> partnere;  // plan akti -> (b, s)
  std::unordered_map<uint64_t, uint32_t> faelles;
  // Only a plan heading activity paired with a scheduled activity that has a number counts. A pair
  // named again takes the later count but gets one partner entry.
  auto Saet = [&](uint32_t a, uint32_t b, uint32_t s) {
    if (!planAktiNr.count(a) || b >= aktiNr.size() || !aktiNr[b]) return;
    const auto [it, ny] = faelles.insert_or_assign(Par(a, aktiNr[b]), s);
    (void)it;
    if (ny) partnere[a].push_back({aktiNr[b], 0});
  };
  for (uint32_t n = 1; n < tvfagelv.wRecCnt; ++n) {
    const FagelvRec *f = TabRec<FagelvRec>(tvfagelv, n);
    if (f->Status == 0) continue;
    const uint32_t a1 = f->akti1_id, a2 = f->akti2_id, s = f->Faelles_Elever;
    // Each fagelv record counts both ways, for either activity as the plan activity.
    Saet(a1, a2, s);
    Saet(a2, a1, s);
  }
  for (auto &[a, v] : partnere) {
    // The common counts go in once all fagelv records are read. Each list is then ordered by
    // scheduled activity number.
    for (auto &p : v) p.second = faelles[Par(a, p.first)];
    std::sort(v.begin(), v.end());
  }
  // The employments and lessons of each (scheduled activity, subject), in
  // employment order.
  std::unordered_map<uint64_t, std::vector<std::pair<uint32_t, uint32_t>>> efterAktiFag;  // (b, f) -> (e, c)
  // Turns the employment numbers back into record numbers.
  std::vector<uint32_t> anfoAf(anfoAntal + 1, 0);
  for (uint32_t n = 1; n < anfoNr.size(); ++n)
    if (anfoNr[n]) anfoAf[anfoNr[n]] = n;
  for (const auto &[k, c] : lektioner) efterAktiFag[Par(k.b, k.f)].push_back({k.e, c});
  // Within each (scheduled activity, subject) the employments are in the order of their numbers.
  for (auto &[k, v] : efterAktiFag) std::sort(v.begin(), v.end());
  // 6. Each subject row: s x c for its activity's partners b and the
  // employments of (b, its subject), in the order of b and then of the
  // employment; an eleventh employment is dropped.
  for (uint32_t r : fagRaekker) {
    const GrundRaekke &gr = plan->GrundTab[r];
    const auto p = partnere.find(gr.Aktivitet);
    if (p == partnere.end()) continue;
    const uint32_t f = fagNr[gr.Skolefag];
    BruttoPost &post = tab->Poster[r];
    for (const auto &[b, s] : p->second) {
      // Pairs with no common students add nothing.
      if (s == 0) continue;
      const auto l = efterAktiFag.find(Par(b, f));
      if (l == efterAktiFag.end()) continue;
      for (const auto &[e, c] : l->second) {
        // 12 common students times 3 lessons add 36 to the employment's two values.
        const uint32_t anfo = anfoAf[e], v = s * c;
        uint32_t i = 0;
        while (i < post.Antal && post.Anfo[i] != anfo) ++i;
        if (i == post.Antal) {
          // A row holds at most kBruttoAnfo employments. One past that is left out, while those
          // already listed keep adding.
          if (post.Antal >= kBruttoAnfo) continue;
          post.Anfo[post.Antal++] = anfo;
        }
        post.Vaerdi[i] += v;
        post.Vaerdi2[i] += v;
      }
    }
  }
}

void ByggFagfordl(Plan *plan) {
  PlanLaas laas;
  // The subject distribution is rebuilt from nothing on each call.
  ResetTab(&tdfffagfordl, &tvfffagfordl, 1);
  BruttoTabel tab{};
  for (uint32_t i = 1; plan->StyrZ.ObjTab && i <= plan->StyrZ.Pos.Antal; ++i) {
    const uint32_t gruppe = plan->StyrZ.ObjTab[i];
    const FfpgRec *g = Gruppe(gruppe);
    if (!g) continue;
    const Dato fra = g->Fradato, til = g->Tildato;
    // One result table serves every group. Each call frees the previous group's entries.
    BeregnElevLektioner(plan, gruppe, &tab);
    for (uint32_t r = 1; r <= plan->GrundTabAntal; ++r) {
      const GrundRaekke &gr = plan->GrundTab[r];
      if (gr.ffpg_id != gruppe || !ErFagArt(plan->ObjTypeTab[r]) || !gr.Medarbejder1) continue;
      const BruttoPost &p = tab.Poster[r];
      uint32_t anfo = gr.Medarbejder1, vaerdi = 0;
      bool fundet = false;
      // The value is taken from the first employee's entry, or failing that the second's. When
      // neither is listed the record names the first employee with value 0.
      for (uint32_t hvem : {gr.Medarbejder1, gr.Medarbejder2}) {
        for (uint32_t k = 0; hvem && k < p.Antal && k < kBruttoAnfo && !fundet; ++k)
          if (p.Anfo[k] == hvem) anfo = hvem, vaerdi = p.Vaerdi[k], fundet = true;
      }
      const uint32_t n = NewRec(&tdfffagfordl, &tvfffagfordl);
      // With no record to be had the build stops. Records already written stay.
      if (n == 0) {
        LogPrintf("** Fejl: ByggFagfordl(): ingen plads til en fagfordeling\n");
        free(tab.Poster);
        return;
      }
      FffagfordlRec *f = TabRec<FffagfordlRec>(tvfffagfordl, n);
      *f = FffagfordlRec{};
      f->ffpg_id = gruppe;
      f->Fradato = fra;
      f->Tildato = til;
      f->anfo_id = anfo;
      f->akti_id = gr.Aktivitet;
      f->skfa_id = gr.Skolefag;
      f->Elevlektioner = vaerdi;
      f->Ejer = gr.Ejer;
      f->Status = PLANREC_LEVER;
      MarkerBlok(tdfffagfordl, tvfffagfordl, n);
    }
  }
  free(tab.Poster);
}

bool TilknytMedarbejder(Plan *plan, uint32_t anfo, uint32_t raekke) {
  // Only plain subject rows (PLAN_FAG) take an employee, and only a live employment within the
  // group's dates.
  if (raekke == 0 || raekke > plan->GrundTabAntal || plan->ObjTypeTab[raekke] != PLAN_FAG) return false;
  const FfpgRec *g = Gruppe(plan->AktPlanGruppe);
  if (!AnfoIGruppensDatoer(anfo, g)) return false;
  PlanLaas laas;
  GrundRaekke &r = plan->GrundTab[raekke];
  const uint32_t gruppe = r.ffpg_id;
  if (plan->AnfoSkfaKrydsTab && anfo < plan->KrydsAnfoAntal && r.Skolefag < plan->KrydsFagAntal) {
    uint16_t &c = plan->AnfoSkfaKrydsTab[size_t(anfo) * plan->KrydsFagAntal + r.Skolefag];
    // A zero count in the employment-subject cross table becomes 1. A higher count is left as it
    // is.
    if (c == 0) c = 1;
  }
  if (plan->PlanAnfoTab && anfo <= plan->PlanAnfoAntal) plan->PlanAnfoTab[anfo].IPlan = 1;
  bool ingenRaekke = true;
  // Whether the employment held no non-sum row in this group before the assignment. This decides
  // the membership added below and the return value.
  for (uint32_t k = 1; k <= plan->GrundTabAntal && ingenRaekke; ++k) {
    const GrundRaekke &o = plan->GrundTab[k];
    if (o.ffpg_id == gruppe && !o.ErSum && (o.Medarbejder1 == anfo || o.Medarbejder2 == anfo)) ingenRaekke = false;
  }
  const uint32_t overskrift = FindOverskrift(plan, raekke);
  bool sat = false;
  // An employee already in either slot is not set again. Otherwise the first slot is filled if
  // empty, else the second slot is taken, replacing whoever held it.
  if (r.Medarbejder1 == 0 || r.Medarbejder2 != anfo) {
    if (r.Medarbejder1 != anfo) {
      // Out of the heading's and the employees' sums while it changes.
      FlytTal(plan, overskrift, raekke, -1);
      AddPlanRaekkeTilSum(plan, raekke, -1, 3);
      if (r.Medarbejder1 == 0) {
        r.Medarbejder1 = anfo;
        r.Minutnorm1 = -1.0f;
      } else {
        r.Medarbejder2 = anfo;
        r.Minutnorm2 = -1.0f;
      }
      sat = true;
    }
  }
  // The 'M' membership is added only for an employment new to the group's rows that is not already
  // a member.
  if (ingenRaekke && FindPgRel(gruppe, anfo, 'M') == 0) AddPgRel(gruppe, anfo, 'M');
  if (sat) {
    // Hours are recomputed for every week with lessons before the row goes back into its heading
    // and the employees' sums.
    for (uint32_t u = 0; r.TalTab && u <= plan->UgeAntal + 1; ++u)
      if (r.TalTab[u].Lektioner) BeregnUgeTimer(plan, u, raekke, r.TalTab[u].Lektioner);
    FlytTal(plan, overskrift, raekke, +1);
    AddPlanRaekkeTilSum(plan, raekke, +1, 3);
  }
  if (GemRaekke(plan, raekke, false) && r.GrundRec < tvffgrund.wRecCnt) {
    FfgrundRec *rec = TabRec<FfgrundRec>(tvffgrund, r.GrundRec);
    // A row record that was written but is not live is set live and saved.
    if (rec->Status != PLANREC_LEVER) {
      rec->Status = PLANREC_LEVER;
      MarkerBlok(tdffgrund, tvffgrund, r.GrundRec);
      Gem(tdffgrund, tvffgrund);
    }
  }
  if (hwndHoved && IsWindow(hwndHoved)) SendMessageA(hwndHoved, HOVED_DATA_AENDRET, 0, 0);
  // True when the employment had no row in the group before.
  return ingenRaekke;
}

bool Vip(Plan *plan, const uint32_t valg[3]) {
  // With valg[0] set nothing is assigned.
  if (valg[0]) return false;
  const uint32_t gruppe = plan->AktPlanGruppe;
  const FfpgRec *g = Gruppe(gruppe);
  if (!g) return false;
  bool udenfor = false, nogen = false;
  {
    PlanLaas laas;
    BruttoTabel tab{};
    BeregnElevLektioner(plan, gruppe, &tab);
    const uint32_t aktuel = PlanAktuelRaekke(plan);
    const GrundRaekke *cur = aktuel ? &plan->GrundTab[aktuel] : nullptr;
    std::set<uint32_t> overskrifter;
    // Only subject rows under a plain heading row of this group are considered.
    for (uint32_t r = 1; r <= plan->GrundTabAntal; ++r)
      if (plan->ObjTypeTab[r] == PLAN_AKTI && plan->GrundTab[r].ffpg_id == gruppe)
        overskrifter.insert(plan->GrundTab[r].Aktivitet);
    for (uint32_t r = 1; r <= plan->GrundTabAntal; ++r) {
      const GrundRaekke &gr = plan->GrundTab[r];
      if (plan->ObjTypeTab[r] != PLAN_FAG || gr.ffpg_id != gruppe || !overskrifter.count(gr.Aktivitet)) continue;
      // Without valg[2], only rows of the current row's activity are taken, and without valg[1]
      // only its subject as well.
      if (!valg[2]) {
        if (!cur || gr.Aktivitet != cur->Aktivitet) continue;
        if (!valg[1] && gr.Skolefag != cur->Skolefag) continue;
      }
      const BruttoPost &p = tab.Poster[r];
      const uint32_t antal = std::min(p.Antal, kBruttoAnfo);
      if (antal == 0) continue;
      uint32_t vinder = 0, bedst = 0;
      // The winner is the listed employment within the group's dates with the highest value. Ties
      // keep the earlier one, and with none in range the last one listed wins.
      for (uint32_t k = 0; k < antal; ++k)
        if (AnfoIGruppensDatoer(p.Anfo[k], g) && (vinder == 0 || p.Vaerdi[k] > bedst)) vinder = p.Anfo[k], bedst = p.Vaerdi[k];
      if (vinder == 0) vinder = p.Anfo[antal - 1];
      if (!gr.Skolefag) continue;
      // A winner beyond the table is skipped without notice. One with planned weeks outside their
      // dates is skipped and reported once, after the lock is released.
      if (vinder >= tvanfo.wRecCnt || PlanUdenforAnfo(plan, r, vinder)) {
        udenfor = udenfor || vinder < tvanfo.wRecCnt;
        continue;
      }
      const uint32_t m1 = gr.Medarbejder1, m2 = gr.Medarbejder2;
      TilknytMedarbejder(plan, vinder, r);
      // A change in either employee slot counts, and it rebuilds the headings once at the end.
      nogen = nogen || gr.Medarbejder1 != m1 || gr.Medarbejder2 != m2;
    }
    free(tab.Poster);
    if (nogen) OpretOverskrifter(plan);
  }
  if (udenfor)
    MessageBoxA(plan->hwndPlan, "Der er lagt plan lektioner/timer udenfor medarbejderens periode!\nDe medarbejdere blev ikke vippet!",
                "Planer udenfor periode!", MB_OK | MB_ICONINFORMATION);
  return nogen;
}
