#pragma once
// What the files of the recount share (OPTAEL.cpp and the Optael*.cpp
// beside it): the readers of rows and cells every counter uses, a running
// recount's working copies and kept answers, and the calls from one file
// to another. Only those files include it; which thread writes which
// table is said at the top of OPTAEL.h.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <thread>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "INDSTIL.h"
#include "KATALOG.h"
#include "MEDPER.h"
#include "MINNORM.h"
#include "OPTAEL.h"
#include "RECPRED.h"
#include "ROLLER.h"
#include "tavo/assert.h"
#include "tavo/prefetch.h"

namespace optael {

[[noreturn]] inline void GrundFejl(const char *udtryk, int linje) { tavo::AssertFailed(udtryk, "TavoTal", linje); }

inline const GlobalIndstillingerData &Ind() { return GlobalIndstillinger; }

inline Uge UgeAf(uint8_t aarIdx, uint8_t uge) { return (SkemaPeriode.BaseAar + aarIdx) * 100 + uge; }

inline SkeRec *Raekke(const TabVar *b, uint32_t r) {
  if (!b || !b->pbTab || r == 0 || r >= b->wRecCnt) return nullptr;
  return reinterpret_cast<SkeRec *>(b->pbTab + static_cast<size_t>(r) * sizeof(SkeRec));
}

// The rows of a week bucket read in a walk: the base and count are taken
// once, as the walks write through the rows and the compiler would
// otherwise read them again for every row.
struct UgeRaekker {
  SkeRec *base;
  uint32_t n;  // rows 1..n-1 exist
  explicit UgeRaekker(const TabVar *b)
      : base(b && b->pbTab ? reinterpret_cast<SkeRec *>(b->pbTab) : nullptr), n(base ? b->wRecCnt : 0) {}
  SkeRec *operator()(uint32_t r) const { return r != 0 && r < n ? base + r : nullptr; }
};

template <class R>
R *Post(const TabVar *b, uint32_t r) {
  if (!b || !b->pbTab || r >= b->wRecCnt) return nullptr;
  return reinterpret_cast<R *>(b->pbTab + static_cast<size_t>(r) * sizeof(R));
}

// A row's lesson value: its own when set, else its length in standard
// lessons when the school counts that way, else one lesson.
inline float Lektionsvaerdi(float antalStd, double minutter) {
  if (antalStd > 0) return antalStd;
  if (Ind().standardlektion && Ind().standardlektionslengde != 0)
    return static_cast<float>(minutter / Ind().standardlektionslengde);
  return 1.0f;
}

inline int32_t DagOffset(Dato dato) { return DatoTilAbsDag(dato) - DatoTilAbsDag(SkemaPeriode.FraDato); }

inline bool Levende(uint32_t status) { return (status & 0x40) != 0 && (status & 0x08) == 0; }

// Plan groups and plan rows: counted unless empty or deleted-and-written.
inline bool PlanStatusTaeller(uint8_t status) { return status != 0 && (status & 0x48) != 0x48; }

// The three tables of the figures grow to hold their counts.
template <class T>
void SikrPlads(T *&tab, uint32_t &alloc, uint32_t antal, const char *udtryk) {
  if (alloc < antal || !tab) {
    T *ny = static_cast<T *>(realloc(tab, (static_cast<size_t>(antal) + 11) * sizeof(T)));
    if (!ny) GrundFejl(udtryk, __LINE__);
    tab = ny;
    alloc = antal + 10;
  }
}

inline MedTalArbejdstidCelle *ArbCelle(uint32_t meda, MaanedIndeks m) {
  if (!MedTalArbejdstidTab || meda >= TalDim.E || m > TalDim.M) return nullptr;
  return &MedTalArbejdstidTab[static_cast<size_t>(meda) * (TalDim.M + 1) + m];
}

inline MedTalFerieCelle *FerieCelle(uint32_t meda, uint32_t aar) {
  if (!MedTalFerieTab || meda >= TalDim.E || aar > TalDim.Y1) return nullptr;
  return &MedTalFerieTab[static_cast<size_t>(meda) * (TalDim.Y1 + 1) + aar];
}

// Packed record fields cannot be bound by reference: the sum is assigned.
template <class T>
T Plus(T felt, int sign, int64_t v) {
  return static_cast<T>(static_cast<int64_t>(felt) + sign * v);
}
#define LAEG_TIL(felt, sign, v) ((felt) = Plus((felt), (sign), (v)))

// One question of a recount to the plan list, with its answer: the entry
// found, or, with PLAN_NY, the entry it made. tredje is the subject of an
// event's question and the kind of a posting's.
struct PlanSvar {
  uint32_t akti, anfo, tredje, uge, post;
};
constexpr uint32_t PLAN_NY = 0x80000000u;

// A list the walk appends to for every event, read only after the walk,
// mostly by another thread. vector's append is made out of line, and a call
// per event is a cost the walk feels; and each entry is written past the
// cache, so the walk's own data stay in it. The memory is kept from one
// recount to the next (SamlerLager), grown only past the most a recount has
// needed.
template <class T>
struct Tilfoejelser {
  static_assert(sizeof(T) % 4 == 0 && std::is_trivially_copyable_v<T>);
  std::unique_ptr<T[]> lager;
  size_t pladser = 0;
  T *nu = nullptr, *slut = nullptr;

  [[gnu::always_inline]] void Tilfoej(const T &x) {
    if (nu == slut) [[unlikely]]
      Voks();
    uint32_t ord[sizeof(T) / 4];
    std::memcpy(ord, &x, sizeof x);
    for (size_t i = 0; i < sizeof(T) / 4; ++i) tavo::StreamStore(reinterpret_cast<uint32_t *>(nu) + i, ord[i]);
    ++nu;
  }
  // Room for n in all before the first addition, in one store: a store
  // grown step by step writes fresh memory over and over.
  void Reserver(size_t n) {
    if (size() == 0 && n > pladser) {
      lager.reset(new T[n]);
      pladser = n;
      clear();
    }
  }
  size_t size() const { return nu ? static_cast<size_t>(nu - lager.get()) : 0; }
  const T *data() const { return lager.get(); }
  void clear() {
    nu = lager.get();
    slut = nu + pladser;
  }
  void swap(Tilfoejelser &o) {
    lager.swap(o.lager);
    std::swap(pladser, o.pladser);
    std::swap(nu, o.nu);
    std::swap(slut, o.slut);
  }

 private:
  // The additions so far copied into a store twice the size; the rest of
  // it is left as it comes, to be written once by the stores above.
  [[gnu::noinline]] void Voks() {
    const size_t n = size(), ny = std::max<size_t>(4096, pladser * 2);
    std::unique_ptr<T[]> stoerre(new T[ny]);
    if (n) std::memcpy(stoerre.get(), lager.get(), n * sizeof(T));
    lager = std::move(stoerre);
    pladser = ny;
    nu = lager.get() + n;
    slut = lager.get() + ny;
  }
};

// ---- The recount's own working copies (OptaelKopier.cpp) ----
//
// The tables are laid out record by record, but the recount walks the
// period week by week: each event would land on a far row of every table.
// While a recount runs, the activity-month and employment-week cells are
// gathered in copies laid out period by period, the room slots of the week
// in a small block, and the persons per activity and day are read from a
// copy laid out day by day. Each cell receives the same additions in the
// same order as it would in the table, from the same zero, so the copies
// are put in place unchanged when the walk ends.
struct Samler {
  uint32_t A = 0, M = 0, F = 0, W = 0, R = 0, D = 0;
  std::vector<AktiTalCelle> aktiMnd;    // m x A + akti
  std::vector<MedTalUgeCelle> medUge;   // w x F + anfo
  // day x A + akti; laid out at the first question, as only events with
  // more than one activity ask, and many schools have none.
  std::vector<uint16_t> dagElever;
  bool dagEleverKlar = false;
  // The room slots of the week being walked: loka x 336 + slot.
  std::vector<uint8_t> lokaUge;
  // The rooms with a slot set this week, the first nLokaRoert of one
  // place per room: whether a room is new to the week is seldom the same
  // from one event to the next, so it is counted without a branch.
  std::vector<uint32_t> lokaRoert;
  uint32_t nLokaRoert = 0;
  std::vector<uint8_t> lokaErRoert;
  bool lokaAktiv = false;
  uint8_t lokaAar = 0, lokaUgeNr = 0;
  // The days of the week being walked, worked out once for its events.
  struct Dag {
    Dato dato;
    int32_t dagOff;
    MaanedIndeks m;
    uint32_t y;
  };
  bool ugeAktiv = false;
  uint8_t ugeAar = 0, ugeNr = 0;
  UgeIndeks w = 0;
  Dag dage[8];
  Dato idag = 0;
  Maaned sidsteMnd = 0;
  MaanedIndeks sidsteMndIdx = 0;
  static constexpr size_t AAR_HUSK = 64;
  Dato aarDato[AAR_HUSK];
  uint32_t aarIdx[AAR_HUSK];
  // The week index and weekday of the postings' dates.
  Dato ugeDato[AAR_HUSK];
  UgeIndeks ugeIdx[AAR_HUSK];
  uint8_t ugeDag[AAR_HUSK];
  // The last posting's date and its week and weekday: a month's postings
  // come in runs of one date.
  Dato postDato = UINT32_MAX;
  UgeIndeks postW = 0;
  MaanedIndeks postM = 0;
  uint8_t postDag = 0;
  Samler() {
    for (Dato &d : aarDato) d = UINT32_MAX;
    for (Dato &d : ugeDato) d = UINT32_MAX;
  }
  // Each employment's monthly figures: m x F + anfo.
  uint32_t MedM = 0;
  std::vector<float> medTal;            // MEDTAL_SLOTS floats per cell
  std::vector<uint8_t> harMedTal;
  std::vector<uint32_t> meda;           // each employment's employee
  // The activities' stored counters, summed beside them (whole numbers, so
  // one addition at the end gives what the additions one by one gave), and
  // their cancellation marks, read once.
  struct AktiSum {
    int64_t lererTimer, elev, lerer;
  };
  std::vector<AktiSum> aktiSum;
  std::vector<char> aflyst;
  // The subject placements' lessons of the week being walked, per weekday
  // (skph x 7 + weekday - 1), put in skphAkkTab when the week ends; and
  // their stored counters, summed beside them.
  uint32_t S = 0;
  std::vector<uint32_t> skphUge;
  std::vector<uint32_t> skphRoert;      // as lokaRoert
  uint32_t nSkphRoert = 0;
  std::vector<uint8_t> skphErRoert;
  std::vector<int64_t> skphSum;
  bool skphAktiv = false;
  UgeIndeks skphW = 0;
  // The actual figures for plan-list entries that exist, in the order they
  // came: added to the entries when the recount ends, each entry's in the
  // same order as one by one.
  struct PlanTilvaekst {
    uint32_t post;
    float vaerdi;
    uint32_t lektioner;
  };
  Tilfoejelser<PlanTilvaekst> plan;
  // The weeks' additions, put into their entries by a thread of their own
  // while the months are walked (BegyndPlanUd).
  Tilfoejelser<PlanTilvaekst> planUge;
  std::thread planUd;
  // The months' plan questions, asked on a thread of their own while the
  // months are counted (BegyndPlanMaaneder), and what stopped it.
  std::thread planMaaneder;
  std::exception_ptr planMaanederFejl;
  // The calls that add actual figures to the plan list, held until the
  // week or month is counted: art 0 an event's, else a posting's kind.
  struct PlanKald {
    uint8_t art;
    uint32_t akti, anfo, skfa;
    MaanedIndeks m;
    UgeIndeks w;
    uint8_t ugedag;
    float minutnorm, vaerdi;
    uint32_t lektioner;
  };
  std::vector<PlanKald> planKald;
  // The plan questions answered from the answers kept by the recount
  // before (PlanSvarHusk): whether this recount asks at all, whether the
  // kept answers hold for the list's first planGraense entries, and
  // whether every question so far came as it came then. The questions of
  // the bucket being walked are kept in planLog, the next at planPos.
  bool planAktiv = false, planHusk = false, planEns = false;
  uint32_t planGraense = 0, planN0 = 0;
  std::vector<PlanSvar> *planLog = nullptr;
  size_t planPos = 0;
  ~Samler();
};
// The recount's own thread only, and the thread of its months' plan
// questions (BegyndPlanMaaneder), which works on the recount's.
extern constinit thread_local Samler *gSamler;

constexpr uint32_t LOKA_SLOTS_PR_UGE = 7 * 48;

inline AktiTalCelle *AktiCelle(uint32_t akti, MaanedIndeks m) {
  if (!AktiTalTab || akti >= TalDim.A || m > TalDim.M) return nullptr;
  if (gSamler && !gSamler->aktiMnd.empty()) return &gSamler->aktiMnd[static_cast<size_t>(m) * gSamler->A + akti];
  return &AktiTalTab[static_cast<size_t>(akti) * (TalDim.M + 1) + m];
}

inline MedTalUgeCelle *MedUgeCelle(uint32_t anfo, UgeIndeks w) {
  if (!MedTalUgeTab || anfo >= TalDim.F || w > TalDim.W) return nullptr;
  if (gSamler && !gSamler->medUge.empty()) return &gSamler->medUge[static_cast<size_t>(w) * gSamler->F + anfo];
  return &MedTalUgeTab[static_cast<size_t>(anfo) * (TalDim.W + 1) + w];
}

[[gnu::noinline]] void LaegDagEleverUd(Samler &s);

inline uint32_t DagElever(uint32_t akti, int32_t dagOffset) {
  Samler *s = gSamler;
  if (s && !s->dagEleverKlar) LaegDagEleverUd(*s);
  if (!s || s->dagElever.empty()) return AktiDagElever(akti, dagOffset);
  if (akti == 0 || akti >= s->A || dagOffset < 0 || dagOffset > static_cast<int32_t>(s->D)) return 0;
  return s->dagElever[static_cast<size_t>(dagOffset) * s->A + akti];
}

// The room slot of an event; in the week's block while the recount walks
// that week.
inline uint8_t *LokaSlot(uint32_t loka, uint8_t aarIdx, uint8_t uge, uint8_t dag, uint8_t lektion) {
  const uint32_t iUge = static_cast<uint32_t>(dag - 1) * 48u + (lektion - 1);
  if (Samler *s = gSamler; s && s->lokaAktiv && s->lokaAar == aarIdx && s->lokaUgeNr == uge && loka < s->R) {
    s->lokaRoert[s->nLokaRoert] = loka;
    s->nLokaRoert += !s->lokaErRoert[loka];
    s->lokaErRoert[loka] = 1;
    return &s->lokaUge[static_cast<size_t>(loka) * LOKA_SLOTS_PR_UGE + iUge];
  }
  return &LokaOptalt[static_cast<size_t>(loka) * TalDim.Y * LOKA_SLOTS_PR_AAR +
                     static_cast<size_t>(aarIdx) * LOKA_SLOTS_PR_AAR + (uge - 1) * 336u + iUge];
}

// Puts the week's room slots in the table.
void LaegLokaUgeUd();
// Adds a subject placement's lessons of one weekday of week w.
void LaegTilSkph(uint32_t p, UgeIndeks w, uint8_t dag, int sign, int64_t L);
// Puts the week's subject-placement lessons in the table.
void LaegSkphUgeUd();

// An actual figure for an existing entry of the plan list: to the entry,
// or while a recount runs, to its list of additions. Entry numbers stay
// right when the list grows, so the additions find their entries after it.
// A recount that answers from kept answers asks each question as it
// comes: the entries it made itself are in the cache then, and take their
// figures at once. Each entry takes all of its figures one way, so in the
// same order.
inline void LaegTilPlanPost(uint32_t n, float vaerdi, uint32_t lektioner) {
  if (Samler *s = gSamler; s && !(s->planHusk && n > s->planN0)) {
    s->plan.Tilfoej({n, vaerdi, lektioner});
    return;
  }
  PlanTabPost &e = PlanTal.PlanTab[n];
  e.Aktuel += vaerdi;
  e.SkemaLektioner += lektioner;
}

// Less plan work than this is done on the recount's own thread.
extern size_t gPlanUdTraadFra;
bool FlereProcessorer();
// The weeks' additions into their entries on a thread of their own.
void BegyndPlanUd(Samler &s);
// Before the list takes an entry where it may move.
[[gnu::noinline]] void VentFoerFlyt();

// A new entry of the plan list as the recount makes it. Only a step of the
// list's growth can move it (PlanTabKanFlytte); between steps nothing is
// asked.
inline PlanTabPost *NyPlanPost() {
  if ((PlanTal.Antal + 1) % PLANTAB_SKRIDT < 2) VentFoerFlyt();
  return NyPlanTabPost();
}

// The weeks' thread joined and the held additions in.
void LaegPlanUd(Samler &s);

inline Samler::AktiSum *AktiSumFor(uint32_t akti) {
  Samler *s = gSamler;
  return s && akti < s->aktiSum.size() ? &s->aktiSum[akti] : nullptr;
}

inline char AktiAflyst(const AktiRec *ar, uint32_t akti) {
  const Samler *s = gSamler;
  return s && akti < s->aflyst.size() ? s->aflyst[akti] : ar->Aflyst;
}

// The facts of a weekday of the week being walked; null outside it.
inline const Samler::Dag *UgeDag(uint8_t aarIdx, uint8_t uge, uint8_t dag) {
  const Samler *s = gSamler;
  if (!s || !s->ugeAktiv || s->ugeAar != aarIdx || s->ugeNr != uge || dag < 1 || dag > 7) return nullptr;
  return &s->dage[dag];
}

// The index of a month; the postings of a month bucket ask for the same
// month over and over.
inline MaanedIndeks MaanedIndeksAf(Maaned mnd) {
  Samler *s = gSamler;
  if (!s) return MaanedTilIndeks(mnd);
  if (s->sidsteMnd != mnd || s->sidsteMnd == 0) {
    s->sidsteMnd = mnd;
    s->sidsteMndIdx = MaanedTilIndeks(mnd);
  }
  return s->sidsteMndIdx;
}

// The school year of a date; the postings of a month share a few dozen
// dates, each worked out once.
inline uint32_t SkoleAar(Dato d) {
  Samler *s = gSamler;
  if (!s) return SkoleAarIndeks(d);
  const size_t i = d % Samler::AAR_HUSK;
  if (s->aarDato[i] != d) {
    s->aarDato[i] = d;
    s->aarIdx[i] = SkoleAarIndeks(d);
  }
  return s->aarIdx[i];
}

// The week index and weekday of a date.
inline UgeIndeks UgeOgDag(Dato d, uint8_t *pDag) {
  Samler *s = gSamler;
  const size_t i = d % Samler::AAR_HUSK;
  if (!s || s->ugeDato[i] != d) {
    Uge uge = 0;
    uint8_t dag = 0;
    DatoTilUge(d, &uge, &dag);
    const UgeIndeks w = UgeTilIndeks(uge);
    if (!s) {
      *pDag = dag;
      return w;
    }
    s->ugeDato[i] = d;
    s->ugeIdx[i] = w;
    s->ugeDag[i] = dag;
  }
  *pDag = s->ugeDag[i];
  return s->ugeIdx[i];
}

// Today, asked once for the whole recount.
inline Dato Idag() { return gSamler ? gSamler->idag : TalDagsDato(); }

void BegyndUge(uint8_t aarIdx, uint8_t uge);
// Made for one recount: sizes from the tables as they were just allocated.
void BegyndSamler(Samler &s);
// The gathered cells into the tables, which held zeros until now.
void AfslutSamler(Samler &s);

inline bool HarMedTal(uint32_t anfo) {
  if (const Samler *s = gSamler; s && !s->medTal.empty())
    return anfo < s->harMedTal.size() && s->harMedTal[anfo];
  return MedTalFor(anfo) != nullptr;
}

inline float *MedTalSlots(uint32_t anfo, MaanedIndeks m) {
  if (Samler *s = gSamler; s && !s->medTal.empty()) {
    if (anfo >= s->harMedTal.size() || !s->harMedTal[anfo] || m > s->MedM) return nullptr;
    return &s->medTal[(static_cast<size_t>(m) * s->F + anfo) * MEDTAL_SLOTS];
  }
  MedTalMaaned *mt = MedTalFor(anfo);
  if (!mt || m > MedTalM) return nullptr;
  return mt[m];
}

inline uint32_t MedaAf(uint32_t anfo) {
  if (const Samler *s = gSamler; s && anfo < s->meda.size()) return s->meda[anfo];
  const AnfoRec *a = TabRec<AnfoRec>(tvanfo, anfo);
  return a ? a->meda_id : 0;
}

inline bool KodeEr(const char *kode, const char *s) { return strncmp(kode, s, AKTTYPE_LEN) == 0; }

// A month YYYYMM inside the period.
inline bool MaanedIPerioden(Maaned mnd) {
  return mnd >= SkemaPeriode.FoersteMaaned && mnd <= SkemaPeriode.SidsteMaaned && SkemaPeriode.AntalMaaneder;
}

// Which postings count: live, with its employment and activity, in one of
// the period's months (the recount visits only those; a posting outside
// them has no place in the tables). The single count (OptaelTimoak), the
// recount's count and the recount's plan questions walk the postings
// apart, and all three ask this one check.
inline bool PostTaelles(const TimoakRaekke *row) {
  return row && Levende(row->Status) && row->anfo_id && row->akti_id && row->anfo_id < tvanfo.wRecCnt &&
         row->akti_id < tvakti.wRecCnt && MaanedIPerioden(row->Dato / 100);
}

// ---- Answers about single records (OptaelSvar.cpp) ----
//
// While a full recount runs nothing changes the stored tables, so what the
// counters ask about one role, activity, employee or subject placement is
// asked once and kept until the recount ends. Outside a recount every
// question goes to the tables.

struct RolSvar {
  char kode[AKTTYPE_LEN];
  bool kodeAfsp, kodeOmsorg, kodeSyg, kodeFerieSh;
  bool syg, bs1, bs2, fravaer, sls, ferie, saerlig;
};

struct AktiSvar {
  bool plus, ovak;
  char type[AKTITYPE_LEN];
  char kode[AKTTYPE_LEN];
  bool kodeAfsp, kodeOmsorg, kodeFerie;  // of a non-empty code
};

// A small open-addressing map from 64-bit keys: the recount asks it once
// per event, and std::unordered_map's division and node chase were most of
// the cost of a subject-placement question.
class TalKort {
 public:
  // Null when the key is not held.
  const uint32_t *Find(uint64_t k) const {
    if (antal_ == 0) return nullptr;
    for (size_t i = Plads(k);; i = (i + 1) & maske_) {
      const Post &p = poster_[i];
      if (!p.brugt) return nullptr;
      if (p.noegle == k) return &p.vaerdi;
    }
  }
  void Forhaand(uint64_t k) const {
    if (antal_) tavo::Prefetch(&poster_[Plads(k)]);
  }
  void Saet(uint64_t k, uint32_t v) {
    if ((antal_ + 1) * 2 > poster_.size()) Voks();
    for (size_t i = Plads(k);; i = (i + 1) & maske_) {
      Post &p = poster_[i];
      if (!p.brugt) {
        p = {k, v, 1};
        ++antal_;
        return;
      }
      if (p.noegle == k) {
        p.vaerdi = v;
        return;
      }
    }
  }

 private:
  // Key, value and mark side by side: one cache line answers a question.
  struct Post {
    uint64_t noegle;
    uint32_t vaerdi;
    uint32_t brugt;
  };
  size_t Plads(uint64_t k) const { return static_cast<size_t>((k * 0x9E3779B97F4A7C15ull) >> skift_) & maske_; }
  void Voks() {
    std::vector<Post> gamle = std::move(poster_);
    const size_t stoerrelse = gamle.empty() ? 64 : gamle.size() * 2;
    poster_.assign(stoerrelse, Post{});
    maske_ = stoerrelse - 1;
    skift_ = 64;
    for (size_t s = stoerrelse; s > 1; s >>= 1) --skift_;
    antal_ = 0;
    for (const Post &p : gamle)
      if (p.brugt) Saet(p.noegle, p.vaerdi);
  }
  std::vector<Post> poster_;
  size_t maske_ = 0;
  int skift_ = 64;
  size_t antal_ = 0;
};

// The minute norms of the recount, per employment, role, activity,
// subject, fallback and plan value, each with the dates around the one it
// was worked out for on which the rules give the same: an employment's
// lessons of one activity ask the same rules week after week.
class NormHusk {
 public:
  struct Svar {
    DatoSpan span;
    float norm;
    uint8_t kode;
  };
  struct Noegle {
    uint32_t anfo, rol, akti, skfa, fallback, plan;  // the two floats as bits
    bool operator==(const Noegle &) const = default;
  };
  // The kept answer for the date, or null: the newest first, as they were
  // kept.
  const Svar *Find(const Noegle &k, Dato dato) const { return Find(k, Blanding(k), dato); }
  // The same with the key's mix worked out before: the table may have
  // grown since, as the mix is taken before the table's size.
  const Svar *Find(const Noegle &k, uint64_t blanding, Dato dato) const {
    if (antal_ == 0) return nullptr;
    for (size_t i = blanding & maske_;; i = (i + 1) & maske_) {
      const Post &p = poster_[i];
      if (!p.brugt) return nullptr;
      if (!(p.k == k)) continue;
      if (p.nyeste.span.Holder(dato)) return &p.nyeste;
      for (uint32_t n = p.aeldre; n; n = svar_[n].naeste)
        if (svar_[n].s.span.Holder(dato)) return &svar_[n].s;
      return nullptr;
    }
  }
  // Brings the key's slot toward the cache; answers nothing.
  void Forhaand(uint64_t blanding) const {
    if (antal_) tavo::Prefetch(&poster_[blanding & maske_]);
  }
  static uint64_t Blanding(const Noegle &k) {
    uint64_t h = k.anfo * 0x9E3779B97F4A7C15ull ^ k.rol * 0xC2B2AE3D27D4EB4Full ^ k.akti * 0x165667B19E3779F9ull ^
                 k.skfa * 0xD6E8FEB86659FD93ull ^ k.fallback * 0xFF51AFD7ED558CCDull ^ k.plan * 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 32;
    return h * 0x94D049BB133111EBull >> 40;
  }
  void Gem(const Noegle &k, const Svar &s) {
    if ((antal_ + 1) * 2 > poster_.size()) Voks();
    for (size_t i = Plads(k);; i = (i + 1) & maske_) {
      Post &p = poster_[i];
      if (!p.brugt) {
        p.k = k;
        p.nyeste = s;
        p.aeldre = 0;
        p.brugt = 1;
        ++antal_;
        return;
      }
      if (p.k == k) {
        if (svar_.empty()) svar_.push_back({});  // answer 0 ends a list
        svar_.push_back({p.nyeste, p.aeldre});
        p.aeldre = static_cast<uint32_t>(svar_.size() - 1);
        p.nyeste = s;
        return;
      }
    }
  }

 private:
  // The key with its newest answer in one cache line: most keys have one
  // answer for the whole period, and a question then reads nothing else.
  struct alignas(64) Post {
    Noegle k;
    Svar nyeste;
    uint32_t aeldre;  // into svar_, the older answers newest first
    uint32_t brugt;
  };
  struct Kaedet {
    Svar s;
    uint32_t naeste;
  };
  size_t Plads(const Noegle &k) const { return static_cast<size_t>(Blanding(k)) & maske_; }
  void Voks() {
    std::vector<Post> gamle = std::move(poster_);
    poster_.assign(gamle.empty() ? 256 : gamle.size() * 2, Post{});
    maske_ = poster_.size() - 1;
    for (const Post &p : gamle) {
      if (!p.brugt) continue;
      size_t i = Plads(p.k);
      while (poster_[i].brugt) i = (i + 1) & maske_;
      poster_[i] = p;
    }
  }
  std::vector<Post> poster_;
  std::vector<Kaedet> svar_;
  size_t antal_ = 0;
  size_t maske_ = 0;
};

// The time off that hontim rows register, per employment, day and
// thousandths of an hour, read once per month bucket while a recount runs.
struct HontimNoegle {
  uint32_t anfo;
  Dato dato;
  int64_t v;
  bool operator==(const HontimNoegle &) const = default;
};
struct HontimHash {
  size_t operator()(const HontimNoegle &k) const {
    const uint64_t h = (static_cast<uint64_t>(k.anfo) * 0x9E3779B97F4A7C15ull ^ k.dato * 0xC2B2AE3D27D4EB4Full) +
                       static_cast<uint64_t>(k.v) * 0x165667B19E3779F9ull;
    return static_cast<size_t>(h ^ (h >> 29));
  }
};

struct Huske {
  NormHusk normer;
  std::unordered_set<HontimNoegle, HontimHash> hontim;
  std::vector<Maaned> hontimLaest;
  std::vector<RolSvar> rol;
  std::vector<uint8_t> rolKlar;
  std::vector<AktiSvar> akti;
  std::vector<uint8_t> aktiKlar;
  std::vector<int8_t> stjerne;
  TalKort skph;
  // Each activity's last few subjects and their placements, the newest
  // first: an activity's events mostly share one subject or a few, and the
  // answer is then one load from a small array, early enough for the
  // placement's cells to be fetched ahead.
  static constexpr uint32_t SKPH_VED = 4;
  struct alignas(32) SkphVed {
    uint32_t skfa[SKPH_VED];  // 0: nothing kept
    uint32_t p[SKPH_VED];
    // The placement kept for the subject, or -1.
    int64_t Find(uint32_t fag) const {
      for (uint32_t i = 0; i < SKPH_VED; ++i)
        if (skfa[i] == fag) return p[i];
      return -1;
    }
    void Gem(uint32_t fag, uint32_t placering) {
      for (uint32_t i = SKPH_VED - 1; i > 0; --i) skfa[i] = skfa[i - 1], p[i] = p[i - 1];
      skfa[0] = fag;
      p[0] = placering;
    }
  };
  std::vector<SkphVed> skphVed;
  // The 8-byte keys the subject placements hold, built at the first
  // question: a pair found in neither order is answered 0 without a search.
  TalKort skphNoegler;
  bool skphNoeglerKlar = false;
  bool skphNoeglerBrugbar = false;
  // The activities' own minute norms for the postings, each with the dates
  // around the one it was worked out for that give the same answer.
  struct AktiNorm {
    DatoSpan span;
    float norm;
    uint8_t plus;
    bool fundet, klar;
  };
  std::vector<AktiNorm> aktiNorm;
};
extern constinit thread_local Huske *gHuske;  // the recount's own thread only

// The kept answer is read in place; working one out, or answering outside
// a recount, stays out of line so the common path is a few loads.
[[gnu::noinline]] const RolSvar &RolLangsomt(uint32_t rol);
[[gnu::noinline]] const AktiSvar &AktiLangsomt(uint32_t akti);

inline const RolSvar &Rol(uint32_t rol) {
  if (const Huske *h = gHuske; h && rol < h->rol.size() && h->rolKlar[rol]) return h->rol[rol];
  return RolLangsomt(rol);
}

inline const AktiSvar &Akti(uint32_t akti) {
  if (const Huske *h = gHuske; h && akti < h->akti.size() && h->aktiKlar[akti]) return h->akti[akti];
  return AktiLangsomt(akti);
}

inline bool StjerneMeda(uint32_t anfo) {
  if (!gHuske || anfo >= gHuske->stjerne.size()) return IsStjerneMeda(anfo);
  int8_t &v = gHuske->stjerne[anfo];
  if (v < 0) v = IsStjerneMeda(anfo) ? 1 : 0;
  return v != 0;
}

// The subject placement of (activity, subject) that counts the activity's
// lessons: found by key, and only when it is the activity's own; else 0.
uint32_t SkphFor(uint32_t akti, uint32_t skfa);

// What the look-ahead worked out for the event it fetched for, handed on to
// its count: the event's minutes, and the mix of the minute-norm keys of its
// first valid employments and activities, keyed as the count will ask them.
// A mix that no longer fits its key (a role mended since) only sends the
// question the long way round: the table compares whole keys.
constexpr uint32_t NORM_FORUD = 4;
struct Forud {
  uint32_t forste = 0;
  float minutter = 0;
  uint32_t nAnfo = 0, nAkti = 0;
  uint64_t blanding[NORM_FORUD][NORM_FORUD];
};

// The working copies and kept answers as plain arrays, taken once when the
// recount has laid them out: none of them changes its size while the weeks
// are walked. A null array is one the recount does without.
struct Genveje {
  AktiTalCelle *aktiMnd = nullptr;
  MedTalUgeCelle *medUge = nullptr;
  float *medTal = nullptr;
  const uint8_t *harMedTal = nullptr;
  const uint32_t *meda = nullptr;
  Samler::AktiSum *aktiSum = nullptr;
  const char *aflyst = nullptr;
  uint8_t *lokaUge = nullptr;
  uint32_t nHarMedTal = 0, nMeda = 0, nAktiSum = 0, nAflyst = 0;
  const RolSvar *rol = nullptr;
  const uint8_t *rolKlar = nullptr;
  const AktiSvar *akti = nullptr;
  const uint8_t *aktiKlar = nullptr;
  Huske::SkphVed *skphVed = nullptr;
  Huske::AktiNorm *aktiNorm = nullptr;
  uint32_t nRol = 0, nAkti = 0, nSkphVed = 0, nAktiNorm = 0;

  Genveje(Samler &s, Huske &h) {
    if (!s.aktiMnd.empty()) aktiMnd = s.aktiMnd.data();
    if (!s.medUge.empty()) medUge = s.medUge.data();
    if (!s.medTal.empty()) medTal = s.medTal.data();
    harMedTal = s.harMedTal.data();
    nHarMedTal = static_cast<uint32_t>(s.harMedTal.size());
    meda = s.meda.data();
    nMeda = static_cast<uint32_t>(s.meda.size());
    aktiSum = s.aktiSum.data();
    nAktiSum = static_cast<uint32_t>(s.aktiSum.size());
    aflyst = s.aflyst.data();
    nAflyst = static_cast<uint32_t>(s.aflyst.size());
    if (!s.lokaUge.empty()) lokaUge = s.lokaUge.data();
    rol = h.rol.data();
    rolKlar = h.rolKlar.data();
    nRol = static_cast<uint32_t>(h.rol.size());
    akti = h.akti.data();
    aktiKlar = h.aktiKlar.data();
    nAkti = static_cast<uint32_t>(h.akti.size());
    skphVed = h.skphVed.data();
    nSkphVed = static_cast<uint32_t>(h.skphVed.size());
    aktiNorm = h.aktiNorm.data();
    nAktiNorm = static_cast<uint32_t>(h.aktiNorm.size());
  }
  // As Rol and Akti, with the kept answer read in place.
  const RolSvar &Rol_(uint32_t r) const { return r < nRol && rolKlar[r] ? rol[r] : Rol(r); }
  const AktiSvar &Akti_(uint32_t a) const { return a < nAkti && aktiKlar[a] ? akti[a] : Akti(a); }
};

// Fetches into the cache what the next event of a recount will read.
void ForhaandHent(const Genveje &gv, const Samler &s, const Huske &h, const UgeRaekker &rk, uint32_t forste,
                  Forud *pFu);
// The same for a posting of month m a few rows ahead.
void ForhaandHentPost(const TimoakRaekke *row, MaanedIndeks m);

// Keeps the answers for the length of one recount.
struct HuskUnderOptaelling {
  Huske h;
  HuskUnderOptaelling() {
    h.rol.resize(tvskemarol.wRecCnt);
    h.rolKlar.assign(tvskemarol.wRecCnt, 0);
    h.akti.resize(tvakti.wRecCnt);
    h.aktiKlar.assign(tvakti.wRecCnt, 0);
    h.stjerne.assign(tvanfo.wRecCnt, -1);
    h.aktiNorm.assign(tvakti.wRecCnt, Huske::AktiNorm{});
    h.skphVed.assign(tvakti.wRecCnt, Huske::SkphVed{});
    gHuske = &h;
  }
  ~HuskUnderOptaelling() { gHuske = foer; }
  Huske *const foer = gHuske;
};

// AktiMinutnorm, from the kept answer while a recount runs.
bool AktiNormFor(Dato dato, uint32_t akti, float *pNorm, uint8_t *pPlus);

// Thousandths of the values the counters meet over and over (a lesson of
// 1.0, three quarters of an hour), kept by the value's bits.
inline int32_t TusindedeleAf(float v) {
  struct Husket {
    uint32_t bits;
    int32_t t;
  };
  // All zero to begin with: the bits of 0.0, whose thousandths are 0.
  thread_local Husket husk[64] = {};
  uint32_t b;
  memcpy(&b, &v, sizeof b);
  Husket &h = husk[(b * 0x9E3779B1u) >> 26];
  if (h.bits != b) h = {b, Tusindedele(v)};
  return h.t;
}

// ---- The figures of one event (OptaelBeg.cpp) ----

// BeregnPlanTimer through the kept answers.
float PlanTimer(uint32_t akti, uint32_t anfo, uint32_t skfa, Dato dato, int32_t tiendeLektioner, float planVaerdi);

// What the count of each event of a week asks of the week, the settings
// and the tables: the same for every event of the week, so worked out when
// the week begins.
struct UgeFakta {
  uint8_t aarIdx = 0, uge = 0;
  bool aktiv = false;  // the week the working copies walk
  UgeIndeks w = 0;
  bool wOk = false;    // a week of the period
  Uge U = 0;
  uint32_t antalAkti = 0, antalAnfo = 0, antalLoka = 0, antalRol = 0;
  bool taelStjerne = false, norm = false, egenPlan = false, taelBooking = false;
  bool medUgeHer = false, aktiTab = false, skphHer = false, lokaHer = false, aflystUge = false, lokaTal = false;
  uint8_t insnr = 0;

  UgeFakta(const Samler &s, const Genveje &gv, uint8_t aar, uint8_t nr) : aarIdx(aar), uge(nr) {
    aktiv = s.ugeAktiv && s.ugeAar == aar && s.ugeNr == nr;
    w = s.w;
    wOk = w != 0 && w <= SkemaPeriode.AntalUger;
    U = UgeAf(aar, nr);
    antalAkti = tvakti.wRecCnt;
    antalAnfo = tvanfo.wRecCnt;
    antalLoka = tvloka.wRecCnt;
    antalRol = tvskemarol.wRecCnt;
    taelStjerne = Ind().taelstjerneakti != 0;
    norm = Ind().normsystem != 0;
    egenPlan = PlanAktuelTaelles();
    taelBooking = Ind().taelaktibooking != 0;
    medUgeHer = MedTalUgeTab && w <= TalDim.W && gv.medUge;
    aktiTab = AktiTalTab && gv.aktiMnd;
    skphHer = !s.skphSum.empty() && s.skphAktiv && s.skphW == w;
    lokaHer = s.lokaAktiv && s.lokaAar == aar && s.lokaUgeNr == nr;
    aflystUge = !Ind().supertavo && !Ind().skemalaast && U > SkemaPeriode.LaasUge;
    lokaTal = LokaSumTab && LokaOptalt && aar < TalDim.Y;
    insnr = Ind().insnr;
  }
};

// The recount's own count of one event.
void OptaelIOptaelling(Samler &s, Huske &hu, const Genveje &gv, const UgeFakta &uf, const UgeRaekker &rk,
                       uint32_t forste, const Forud &fu);

// ---- The plan list (OptaelPlan.cpp) ----

// The entry an event's or a posting's actual figures make when none has
// their key; its number with PLAN_NY.
uint32_t NySkemaPost(uint32_t akti, uint32_t anfo, uint32_t skfa, MaanedIndeks m, UgeIndeks w, uint8_t ugedag,
                     float minutnorm, float vaerdi, uint32_t lektioner);
uint32_t NyTimoakPost(uint32_t akti, uint32_t anfo, MaanedIndeks m, UgeIndeks w, uint8_t ugedag, uint8_t art,
                      float timer);
// The entry found for the figures, or the one made for them, outside a
// recount: each takes TalMutex.
uint32_t PlanTabSkemaNu(uint32_t akti, uint32_t anfo, uint32_t skfa, MaanedIndeks m, UgeIndeks w, uint8_t ugedag,
                        float minutnorm, float vaerdi, uint32_t lektioner);
uint32_t PlanTabTimoakNu(uint32_t akti, uint32_t anfo, MaanedIndeks m, UgeIndeks w, uint8_t ugedag, uint8_t art,
                         float timer);

inline uint32_t Tredje(const Samler::PlanKald &c) { return c.art ? c.art : c.skfa; }

// A recount's question, with TalMutex held by the recount.
uint32_t UdfoerEt(const Samler::PlanKald &c);

// ---- The answers kept from one recount to the next (OptaelHusk.cpp) ----

void BegyndPlanSvar(Samler &s);
// The questions of a week (skema) or a month (timoak) come next.
void PlanSvarSpand(Samler &s, bool skema, uint32_t idx);
// The recount's held calls to the plan list, run.
void UdfoerPlanKald();
// The months' plan questions on a thread of their own.
void BegyndPlanMaaneder(Samler &s);
// The months' plan questions asked, and the plan list's additions in.
void AfslutPlan(Samler &s);

}  // namespace optael
