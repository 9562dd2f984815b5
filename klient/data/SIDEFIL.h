// The schedule side files: the event rows by week (data/skemabeg.dat) and
// the three kinds of dated postings by month (data/timoak.dat,
// data/udplatim.dat, data/hontim.dat), each kept in memory as one small
// table per week or month of the schedule period; and the activities' local
// schedule priorities (data/aktiprioriteter.dat).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "DATO.h"
#include "GEMNING.h"
#include "SKEREC.h"
#include "TABREG.h"

#pragma pack(push, 1)
struct TimoakRaekke {
  uint32_t id;
  uint8_t Status;
  uint8_t PlanStatus;
  uint32_t Tid;          // change time
  char Type;             // posting kind letter
  uint32_t akti_id;      // akti record
  uint32_t anfo_id;      // anfo record
  uint32_t Dato;         // YYYYMMDD
  int32_t Timer;         // hours x 100
  uint8_t Maaneddag;     // Måneddag: day of month
  uint8_t Ejer;          // owning installation
  uint8_t Fejl;
  uint8_t Konflikt;
};

struct UdplatimRaekke {
  uint32_t id;
  uint8_t Status;
  char Type;
  uint32_t akti_id;
  uint32_t planakt_id;
  uint32_t anfo_id;
  uint32_t skfa_id;
  uint32_t Dato;
  int32_t Timer;         // hours x 100
  uint8_t mnddag;
};

struct HontimRaekke {
  uint32_t id;
  uint8_t Status;
  uint32_t hontity_id;
  uint32_t anfo_id;
  uint32_t Dato;
  int32_t Enheder;       // units x 100
  uint8_t mnddag;
};
#pragma pack(pop)

static_assert(sizeof(TimoakRaekke) == 31);
static_assert(offsetof(TimoakRaekke, Tid) == 6);
static_assert(offsetof(TimoakRaekke, akti_id) == 11);
static_assert(offsetof(TimoakRaekke, Timer) == 23);
static_assert(offsetof(TimoakRaekke, Konflikt) == 30);
static_assert(sizeof(UdplatimRaekke) == 31);
static_assert(offsetof(UdplatimRaekke, akti_id) == 6);
static_assert(offsetof(UdplatimRaekke, Timer) == 26);
static_assert(offsetof(UdplatimRaekke, mnddag) == 30);
static_assert(sizeof(HontimRaekke) == 22);
static_assert(offsetof(HontimRaekke, hontity_id) == 5);
static_assert(offsetof(HontimRaekke, Enheder) == 17);
static_assert(offsetof(HontimRaekke, mnddag) == 21);

// Row descriptors (not in the registry).
extern const TabDesc tdske;
extern const TabDesc tdtimoak;
extern const TabDesc tdudplatim;
extern const TabDesc tdhontim;

// Buckets: week buckets at year index x 54 + ISO week (1..53), month buckets
// at year index x 13 + month (1..12); the year index is the year minus the
// period's first year, as a byte.
constexpr uint32_t UGE_SLOTS = 54;
constexpr uint32_t MND_SLOTS = 13;
constexpr uint32_t ANTAL_UGEBUCKETS = kMaxAarIPeriode * UGE_SLOTS;
constexpr uint32_t ANTAL_MNDBUCKETS = kMaxAarIPeriode * MND_SLOTS;

// The buckets by slot, for reading: a bucket whose rows may change is
// reached through an accessor that marks it (below), so that a save knows
// what changed.
extern const TabVar (&SkemabegUgeTab)[ANTAL_UGEBUCKETS];
extern const TabVar (&TimoakMndTab)[ANTAL_MNDBUCKETS];
extern const TabVar (&UdplatimMndTab)[ANTAL_MNDBUCKETS];
extern const TabVar (&HontimMndTab)[ANTAL_MNDBUCKETS];

// The bucket of a week (YYYYWW) or a month (YYYYMM); null when the week or
// month number is outside 1..53 or 1..12 or the year lies before the
// period's first year or too far after it. The bucket is marked changed
// (BucketAendret): these are for code that may change its rows.
TabVar *SkemabegBucket(Uge uge);
TabVar *TimoakBucket(Maaned maaned);
TabVar *UdplatimBucket(Maaned maaned);
TabVar *HontimBucket(Maaned maaned);
// The same for reading: no mark. Nothing may change a row of a bucket
// reached through these.
const TabVar *SkemabegBucketLaes(Uge uge);
const TabVar *TimoakBucketLaes(Maaned maaned);
const TabVar *UdplatimBucketLaes(Maaned maaned);
const TabVar *HontimBucketLaes(Maaned maaned);

// ---- What changed since the file on disk was written ----
//
// A bucket changed since its side file was last loaded or saved carries a
// mark, as a table's changed block does (pfSave): the accessors above mark
// the bucket they give, and code that reaches a bucket otherwise (the
// arrays, a TabVar kept from before) marks it here. A save writes the
// marked buckets from memory and takes the others from the file on disk,
// which holds them as they are; a side file with no marked bucket, which
// is still the file the program last loaded or saved, is left as it is
// without being read. The mark is taken when the bucket is reached, so a
// bucket reached for writing is written before the main thread returns to
// its messages (where a background save may take it), never kept for a
// later write. pTd: tdske, tdtimoak, tdudplatim or tdhontim.
void BucketAendret(const TabDesc *pTd, const TabVar *pTv);
// A bucket reached for reading (the arrays above), marked and given for
// writing.
TabVar *SkrivbarBucket(const TabDesc *pTd, const TabVar *pTv);

// A bucket's rows in parts of this many, each known by its hash: the
// snapshot of a changed bucket copies the parts that differ from what the
// file on disk holds, and takes the others from the file.
constexpr uint32_t BUCKET_DEL_RAEKKER = 1024;

// A side file as a save writes it, taken on the main thread: per week or
// month index of the period (1..n) its rows, from memory or from the file
// on disk.
struct SideFilUdtag {
  struct Bucket {
    const uint8_t *Raekker = nullptr;  // all in memory; null: see Dele
    uint32_t Antal = 0;
    uint64_t FilPos = 0;  // the rows in the file on disk, when not in memory
    uint64_t Gen = 0;     // the bucket's mark when taken
    // Per part of BUCKET_DEL_RAEKKER rows, when the bucket is taken by
    // parts: its copy, or null for the part the file holds at its place
    // from FilPos. Empty with Raekker null: the whole bucket from the file.
    std::vector<const uint8_t *> Dele;
    std::vector<uint64_t> Hash;  // of the rows, per part, once known
    bool HashKendt = false;
  };
  const TabDesc *pTd = nullptr;
  std::vector<Bucket> Buckets;  // by index; 0 unused
  // The rows a background save copied, freed with the take.
  std::vector<std::unique_ptr<uint8_t[]>> Kopier;
  // The file on disk is what the save would write: it is left alone.
  bool Uaendret = false;
  // Set by SkrivSideFil: where each bucket's rows went, and the file.
  std::vector<uint64_t> NyPos;
  bool Skrevet = false;
  FilId NyId;
  // How many buckets the take copied rows of, and the bytes it copied.
  uint32_t KopieredeBuckets = 0;
  uint64_t KopieredeBytes = 0;
};
// kopier: the background save's snapshot, whose marked buckets are copied
// (the main thread goes on changing them), each but for the parts the file
// on disk holds as they are; else the marked buckets are
// referred to where they are, and every unmarked one is checked against
// what the file holds (a change that missed its mark is written too, and
// logged).
SideFilUdtag TagSideFil(const TabDesc *pTd, bool kopier);
// Writes it into the running save (or a save of its own): 0, or -1 when
// the file cannot be written.
int SkrivSideFil(SideFilUdtag &u);
// The save that wrote it was decided: the file on disk now holds the
// buckets as they were taken.
void SideFilGemt(const SideFilUdtag &u);

// 0; -1 on a read error, a failed allocation or a header whose row size
// differs and cannot be converted. A missing file gives empty buckets. The
// buckets are emptied first.
int LoadSkemabeg();
int LoadTimoak();
int LoadUdplatim();
int LoadHontim();
// 0, or -1 when the file cannot be written; the old file is then left as
// it was (the file is replaced through the crash-safe save: part of the
// running save, or a save of its own).
int SaveSkemabeg();
int SaveTimoak();
int SaveUdplatim();
int SaveHontim();
// The side file of tdske, tdtimoak, tdudplatim or tdhontim written whole
// from the buckets that bucket() gives per week or month index of the
// period (null: none), which need not be the program's own (a new period's).
int SkrivSideFil(const TabDesc *pTd, const std::function<TabVar *(uint32_t indeks)> &bucket);
// Each row of the side file of pTd at sti that a load would take in (the
// rows of the weeks or months of the schedule period), with its number in
// its week or month (from 1), read from the file and not from the buckets.
// 0; -1 for a file a load refuses (its header, or a section with more rows
// than the file holds); or the errno of a file that is there and cannot be
// read. A missing file holds no rows.
int ForHverRaekkeIFil(const TabDesc *pTd, const char *sti,
                      const std::function<void(uint32_t r, const uint8_t *raekke)> &f);
// Frees every bucket of a kind.
void TomSkemabeg();
void TomTimoak();
void TomUdplatim();
void TomHontim();

// The activities' local schedule priorities: one byte per akti record,
// 254 = no local priority. Null until first needed; it grows with the akti
// table (SikrAktiPrioritetMinde).
constexpr uint8_t INGEN_AKTI_PRIORITET = 254;
extern uint8_t *AktiPrioritetMinde;
extern uint32_t AktiPrioritetAntal;
// Makes room for n activities; false when the memory cannot be had.
bool SikrAktiPrioritetMinde(uint32_t n);
void FrigivAktiPrioritetMinde();
// Gives activity r the schedule priority ny in its record and marks its
// block for the save; the first change remembers the priority the record
// had, which is what the export compares with. False for a record outside
// the table or when the memory cannot be had.
bool SaetAktiSkemaPrioritet(uint32_t r, uint8_t ny);
// Reads data/aktiprioriteter.dat with the rest of the data set, under the
// load's one share of the folder's lock; LoadAktiPrioriteter applies what
// it read once the tables are complete (the import step comes between).
// Without a read before, LoadAktiPrioriteter reads the file itself.
void LaesAktiPrioriteter();
void LoadAktiPrioriteter();
// Writes data/aktiprioriteter.dat when the memory exists: "id;priority" for
// every activity whose local priority is set, differs from its
// Skema_prioritet, whose status is not 30 and which is not reserved.
// 0, or -1 when the file cannot be written (the old one is then kept).
int GemAktiPrioriteter();
