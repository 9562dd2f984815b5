// The side files: the schedule events and the dated postings by week or month.
#include "SIDEFIL.h"

#include <sys/types.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "FINDREC.h"
#include "GEMNING.h"
#include "INDSTIL.h"
#include "KATALOG.h"
#include "LOGFIL.h"
#include "STITAB.h"
#include "TABOPER.h"
#include "TAVODATA.h"
#include "TEKST.h"

namespace {

// The files this module writes in the save.
const GemNavn kGemNavne{"data\\skemabeg.dat", "data\\timoak.dat", "data\\udplatim.dat", "data\\hontim.dat",
                        "data\\aktiprioriteter.dat"};

}  // namespace

// ---- Row descriptors ----

namespace {

struct FeltSpec {
  uint8_t Type, Size, Ref, Bredde, Decimaler;
  uint32_t Offset;
  uint8_t VisArt;
  const char *Navn;
};

constexpr FeltDef LavFelt(const FeltSpec &s) {
  FeltDef f{};
  f.Type = s.Type;
  f.Size = s.Size;
  f.Antal = 1;
  f.Ref = s.Ref;
  f.Bredde = s.Bredde;
  f.Decimaler = s.Decimaler;
  f.Offset = s.Offset;
  f.VisArt = s.VisArt;
  for (int i = 0; i < FELTNAVN_LEN - 1 && s.Navn[i]; ++i) f.Navn[i] = s.Navn[i];
  return f;
}

template <size_t N>
constexpr TabDesc LavDesc(const char *navn, uint8_t type, uint32_t recSize, uint32_t prBlok,
                          uint8_t tidFelt, const FeltSpec (&felter)[N]) {
  TabDesc d{};
  d.Navn = navn;
  for (size_t i = 0; i < N; ++i) d.FeltTab[i] = LavFelt(felter[i]);
  d.StatusFelt = 1;
  d.PeriodeFelter[PF_TID] = tidFelt;
  d.KeyLen = 4;
  d.RecSize = recSize;
  d.AntalFelter = static_cast<uint8_t>(N);
  d.VisKlasse = 10;
  d.TabArt = 'R';
  for (int i = 0; i < KORTNAVN_LEN - 1 && navn[i]; ++i) d.KortNavn[i] = navn[i];
  d.TypeBogstav = type;
  d.RecPrBlok = prBlok;
  return d;
}

constexpr uint8_t kAkti = 130, kAnfo = 135, kHontity = 140, kLoka = 142, kRisy = 149,
                  kSkfa = 150, kSkemarol = 156, kLokrolle = 158, kPlanakt = 166, kBem = 189;

constexpr FeltSpec kSkeFelter[] = {
    {FT_ID, 4, 0, 6, 0, 0, 0, "id"},
    {FT_ID, 4, REF_STATUS, 3, 0, 4, 0, "Status"},
    {FT_ID, 4, REF_AENDRTID, 10, 0, 8, 0, "Tid"},
    {FT_ID, 4, kAkti, 6, 0, 12, 0, "akti_id"},
    {FT_ID, 4, kAnfo, 6, 0, 16, 0, "anfo_id"},
    {FT_ID, 4, kSkemarol, 6, 0, 20, 0, "skemarol_id"},
    {FT_FLOAT, 4, REF_MINUTNORM, 6, 2, 24, 0, "Minutnorm"},
    {FT_ID, 4, kLoka, 6, 0, 28, 0, "loka_id"},
    {FT_ID, 4, kLokrolle, 6, 0, 32, 0, "lokrolle_id"},
    {FT_ID, 4, kSkfa, 6, 0, 36, 0, "skfa_id"},
    {FT_ID, 4, kBem, 6, 0, 40, 0, "bem_id"},
    {FT_ID, 4, kRisy, 6, 0, 44, 0, "risy_id"},
    {FT_U8, 1, 0, 1, 0, 48, 0, "Dag"},
    {FT_U8, 1, 0, 2, 0, 49, 0, "Lektion"},
    {FT_ID, 4, 0, 4, 0, 50, 0, "Starttid"},
    {FT_ID, 4, 0, 4, 0, 54, 0, "Sluttid"},
    {FT_FLOAT, 4, 0, 6, 2, 58, 0, "Antal_std_lektioner"},
    {FT_U8, 1, 0, 3, 0, 62, 0, "Ejer"},
    {FT_JANEJ, 1, 0, 1, 0, 63, 0, "Fejl"},
    {FT_U8, 1, 0, 3, 0, 64, 0, "Konflikt"},
    {FT_FLOAT, 4, 0, 6, 2, 65, 0, "Beregn"},
    {FT_JANEJ, 1, 0, 1, 0, 69, 0, "Hvorfra"},
    {FT_ID, 4, 0, 6, 0, 70, 0, "Forste"},
    {FT_DOUBLE, 8, 0, 8, 0, 74, 0, "opdtid"},
    {FT_TEKST, 9, 0, 8, 0, 82, 0, "Ændret_af"},
    {FT_DOUBLE, 8, 0, 8, 0, 91, 0, "Ændret_tid"},
};

constexpr FeltSpec kTimoakFelter[] = {
    {FT_ID, 4, 0, 6, 0, 0, 0, "id"},
    {FT_U8, 1, REF_STATUS, 3, 0, 4, 0, "Status"},
    {FT_U8, 1, 0, 3, 0, 5, 0, "PlanStatus"},
    {FT_ID, 4, REF_AENDRTID, 10, 0, 6, 0, "Tid"},
    {FT_JANEJ, 1, 0, 1, 0, 10, 0, "Type"},
    {FT_ID, 4, kAkti, 6, 0, 11, 0, "akti_id"},
    {FT_ID, 4, kAnfo, 6, 0, 15, 0, "anfo_id"},
    {FT_ID, 4, 0, 8, 0, 19, VA_DATO, "Dato"},
    {FT_INT, 4, 0, 6, 2, 23, 0, "Timer"},
    {FT_U8, 1, 0, 2, 0, 27, 0, "Måneddag"},
    {FT_U8, 1, 0, 3, 0, 28, 0, "Ejer"},
    {FT_U8, 1, 0, 1, 0, 29, 0, "Fejl"},
    {FT_U8, 1, 0, 3, 0, 30, 0, "Konflikt"},
};

constexpr FeltSpec kUdplatimFelter[] = {
    {FT_ID, 4, 0, 6, 0, 0, 0, "id"},
    {FT_U8, 1, REF_STATUS, 3, 0, 4, 0, "Status"},
    {FT_JANEJ, 1, 0, 1, 0, 5, 0, "Type"},
    {FT_ID, 4, kAkti, 6, 0, 6, 0, "akti_id"},
    {FT_ID, 4, kPlanakt, 6, 0, 10, 0, "planakt_id"},
    {FT_ID, 4, kAnfo, 6, 0, 14, 0, "anfo_id"},
    {FT_ID, 4, kSkfa, 6, 0, 18, 0, "skfa_id"},
    {FT_ID, 4, 0, 8, 0, 22, VA_DATO, "Dato"},
    {FT_INT, 4, 0, 6, 2, 26, 0, "Timer"},
    {FT_U8, 1, 0, 2, 0, 30, 0, "mnddag"},
};

constexpr FeltSpec kHontimFelter[] = {
    {FT_ID, 4, 0, 6, 0, 0, 0, "id"},
    {FT_U8, 1, REF_STATUS, 3, 0, 4, 0, "Status"},
    {FT_ID, 4, kHontity, 6, 0, 5, 0, "hontity_id"},
    {FT_ID, 4, kAnfo, 6, 0, 9, 0, "anfo_id"},
    {FT_ID, 4, 0, 8, 0, 13, VA_DATO, "Dato"},
    {FT_INT, 4, 0, 6, 2, 17, 0, "Enheder"},
    {FT_U8, 1, 0, 2, 0, 21, 0, "mnddag"},
};

}  // namespace

const TabDesc tdske = LavDesc("ske", 'S', sizeof(SkeRec), 5000, 2, kSkeFelter);
const TabDesc tdtimoak = LavDesc("timoak", 'B', sizeof(TimoakRaekke), 10000, 3, kTimoakFelter);
const TabDesc tdudplatim = LavDesc("udplatim", 'H', sizeof(UdplatimRaekke), 10000, 0, kUdplatimFelter);
const TabDesc tdhontim = LavDesc("hontim", 'I', sizeof(HontimRaekke), 1000, 0, kHontimFelter);

namespace {
// Reached for writing only through the accessors that mark (Maerk).
TabVar UgeTab[ANTAL_UGEBUCKETS];
TabVar TimoakTab[ANTAL_MNDBUCKETS];
TabVar UdplatimTab[ANTAL_MNDBUCKETS];
TabVar HontimTab[ANTAL_MNDBUCKETS];
}  // namespace

const TabVar (&SkemabegUgeTab)[ANTAL_UGEBUCKETS] = UgeTab;
const TabVar (&TimoakMndTab)[ANTAL_MNDBUCKETS] = TimoakTab;
const TabVar (&UdplatimMndTab)[ANTAL_MNDBUCKETS] = UdplatimTab;
const TabVar (&HontimMndTab)[ANTAL_MNDBUCKETS] = HontimTab;

uint8_t *AktiPrioritetMinde = nullptr;
uint32_t AktiPrioritetAntal = 0;

// ---- Buckets ----

namespace {

// One side file: its rows, buckets and texts.
struct SideFil {
  const TabDesc *pTd;
  TabVar *Buckets;
  bool Uger;                  // weeks (54 slots a year), else months (13)
  const char *FilNavn;        // in data/
  const char *LoadNavn;       // the loader's name in its log lines
  const char *MaerkeligtFmt;  // odd week or month number
  const char *AfsnitFejl;     // a section line that cannot be read (or null)
  const char *AllokFejl;      // a bucket that cannot grow
  bool AllokTilStdErr;
  const char *LaesFejl;       // rows that cannot be read
  const char *LaesFejlStdErr; // the same to the error log (or null)
};

const SideFil kSkemabeg = {
    &tdske, UgeTab, true, "skemabeg.dat", "LoadSkemabeg",
    "** Info: LoadSkemabeg(): mærkeligt ugenummer (%u)\n", nullptr,
    "** Fejl: LoadSkemabeg(): allokerng af %u records fejlede\n", false,
    "** Fejl: LoadSkemabeg(): læsning af data fejlede\n",
    "LoadSkemabeg: læsning af data fejlede\n"};
const SideFil kTimoak = {
    &tdtimoak, TimoakTab, false, "timoak.dat", "LoadTimoak",
    "** Info: LoadTimoak(): mærkeligt MånedNummer (%u)\n",
    "** Fejl: LoadTimoak(): læsning af afsnit fejlede\n",
    "** Fejl: LoadTimoak(): allokering af %u records fejlede\n", true,
    "** Fejl: LoadTimoak(): læsning data fejlede\n", nullptr};
const SideFil kUdplatim = {
    &tdudplatim, UdplatimTab, false, "udplatim.dat", "LoadUdplatim",
    "** Info: LoadUdplatim(): mærkeligt MånedNummer (%u)\n",
    "** Fejl: LoadUdplatim(): læsning af afsnit fejlede\n",
    "** Fejl: LoadUdplatim(): allokerng af %u records fejlede", false,
    "** Fejl: LoadUdplatim(): læsning data fejlede\n", nullptr};
const SideFil kHontim = {
    &tdhontim, HontimTab, false, "hontim.dat", "LoadHontim",
    "** Info: LoadHontim: mærkeligt MånedNummer (%u)\n",
    "** Fejl: LoadHontim(): læsning af afsnit fejlede\n",
    "** Fejl: LoadHontim(): allokering af %u records fejlede", false,
    "** Fejl: LoadHontim(): læsning data fejlede\n", nullptr};

uint32_t Slots(const SideFil &s) { return s.Uger ? UGE_SLOTS : MND_SLOTS; }

// The bucket of YYYYWW or YYYYMM, or null.
TabVar *Bucket(const SideFil &s, uint32_t vaerdi) {
  uint32_t aar = vaerdi / 100, nr = vaerdi % 100;
  uint32_t max = s.Uger ? 53 : 12;
  if (nr < 1 || nr > max || aar < SkemaPeriode.BaseAar) return nullptr;
  uint32_t aarIdx = aar - SkemaPeriode.BaseAar;
  if (aarIdx >= kMaxAarIPeriode) return nullptr;
  return &s.Buckets[aarIdx * Slots(s) + nr];
}

// ---- What the file on disk holds of the buckets ----

// Per side file, by slot (a bucket's place in its array, grown as slots are
// met): each bucket's last mark, the mark the file on disk holds it at, and
// where that file holds its rows. All of it under one lock: the background
// save's thread tells what it wrote.
struct Spor {
  struct Slot {
    uint64_t Gen = 0;      // the last mark; 0: as loaded
    uint64_t GemtGen = 0;  // the mark the file holds the bucket at
    uint64_t Pos = 0;      // its rows there
    uint32_t Antal = 0;
    std::vector<uint64_t> Hash;  // of those rows, per part (DelHashes)
  };
  std::vector<Slot> Slots;
  // The file on disk (Id) holds every bucket whose mark it holds, as
  // Slots say.
  bool Kendt = false;
  // And it is byte for byte what a save of those buckets would write.
  bool Kanonisk = false;
  FilId Id;
  Slot &Af(size_t slot) {
    if (slot >= Slots.size()) Slots.resize(slot + 1);
    return Slots[slot];
  }
};

std::mutex SporLaas;
Spor SporTab[4];
uint64_t NaesteGen = 0;

Spor &SporAf(const SideFil &s) {
  return SporTab[&s == &kSkemabeg ? 0 : &s == &kTimoak ? 1 : &s == &kUdplatim ? 2 : 3];
}

size_t SlotAf(const SideFil &s, const TabVar *pTv) { return static_cast<size_t>(pTv - s.Buckets); }

uint32_t AntalSlots(const SideFil &s) { return s.Uger ? ANTAL_UGEBUCKETS : ANTAL_MNDBUCKETS; }

void Maerk(const SideFil &s, const TabVar *pTv) {
  // Only the program's own buckets: a TabVar of a caller's own (a new
  // period's) has no file behind it.
  if (!pTv || pTv < s.Buckets || pTv >= s.Buckets + AntalSlots(s)) return;
  std::lock_guard<std::mutex> l(SporLaas);
  SporAf(s).Af(SlotAf(s, pTv)).Gen = ++NaesteGen;
}

// A hash of a bucket's rows, to find a change that missed its mark: four
// lanes of 64-bit words, so that it runs at the speed of memory.
uint64_t RaekkeHash(const uint8_t *p, size_t n) {
  constexpr uint64_t k1 = 0x9E3779B97F4A7C15ull, k2 = 0xC2B2AE3D27D4EB4Full;
  uint64_t h[4] = {k1 ^ n, k2, k1 * 3, k2 * 5};
  const auto bland = [](uint64_t a, uint64_t v) {
    a ^= v * k2;
    a = (a << 31) | (a >> 33);
    return a * k1;
  };
  for (; n >= 32; p += 32, n -= 32)
    for (int i = 0; i < 4; ++i) {
      uint64_t v;
      memcpy(&v, p + 8 * i, 8);
      h[i] = bland(h[i], v);
    }
  uint8_t rest[32] = {};
  memcpy(rest, p, n);
  for (int i = 0; i < 4; ++i) {
    uint64_t v;
    memcpy(&v, rest + 8 * i, 8);
    h[i] = bland(h[i], v ^ n);
  }
  return bland(bland(h[0], h[1]), bland(h[2], h[3]));
}

// The hashes of a bucket's rows, part by part.
std::vector<uint64_t> DelHashes(const uint8_t *p, uint32_t antal, uint32_t recSize) {
  std::vector<uint64_t> h((antal + BUCKET_DEL_RAEKKER - 1) / BUCKET_DEL_RAEKKER);
  for (size_t d = 0; d < h.size(); ++d) {
    const size_t foerste = d * BUCKET_DEL_RAEKKER;
    const size_t n = std::min<size_t>(BUCKET_DEL_RAEKKER, antal - foerste);
    h[d] = RaekkeHash(p + foerste * recSize, n * recSize);
  }
  return h;
}

void Tom(const SideFil &s) {
  const uint32_t n = AntalSlots(s);
  for (uint32_t i = 0; i < n; ++i)
    if (s.Buckets[i].pbTab || s.Buckets[i].wRecCnt) ResetTab(s.pTd, &s.Buckets[i], 0);
  // Whatever the file holds, the buckets now hold none of it.
  std::lock_guard<std::mutex> l(SporLaas);
  Spor &sp = SporAf(s);
  sp.Kendt = sp.Kanonisk = false;
  for (auto &slot : sp.Slots) slot.Gen = ++NaesteGen;
}

// The header a save writes.
DatHeader Hoved(const SideFil &s) {
  DatHeader hdr{};
  hdr.Version = version;
  hdr.FilOrd = 0;
  memcpy(hdr.RecSizeTekst, "RecSize", 8);
  hdr.RecSize = s.pTd->RecSize;
  return hdr;
}

// One section line "<week or month> <count>\n". 1 read, 0 end of file,
// -1 not a section line. *pKanonisk: the line is written as a save writes
// it.
int LaesAfsnitLinje(FILE *f, long *vaerdi, unsigned long *antal, bool *pKanonisk) {
  char linje[64];
  size_t n = 0;
  int c;
  while ((c = fgetc(f)) != EOF && c != '\n') {
    if (n + 1 >= sizeof linje) return -1;
    linje[n++] = static_cast<char>(c);
  }
  if (c == EOF && n == 0) return 0;
  linje[n] = 0;
  *pKanonisk = c == '\n';
  const std::string raa = linje;
  char *p = linje;
  while (*p == ' ' || *p == '\t') ++p;
  if (*p < '0' || *p > '9') return -1;
  char *slut;
  errno = 0;
  *vaerdi = strtol(p, &slut, 10);
  if (errno || slut == p || (*slut != ' ' && *slut != '\t')) return -1;
  p = slut;
  while (*p == ' ' || *p == '\t') ++p;
  if (*p < '0' || *p > '9') return -1;
  *antal = strtoul(p, &slut, 10);
  if (errno || slut == p) return -1;
  while (*slut == ' ' || *slut == '\t' || *slut == '\r') ++slut;
  if (*slut != 0) return -1;
  char kanon[64];
  snprintf(kanon, sizeof kanon, "%ld %u", *vaerdi, static_cast<unsigned>(*antal));
  *pKanonisk = *pKanonisk && raa == kanon;
  return 1;
}

bool Spring(FILE *f, uint64_t bytes) {
  return fseeko(f, static_cast<off_t>(bytes), SEEK_CUR) == 0;
}

// 0, -1 for a file of the wrong structure, or the errno of a file that is
// there and cannot be read (a file that is not there holds no rows).
int Laes(const SideFil &s) {
  Tom(s);
  {
    std::lock_guard<std::mutex> l(SporLaas);
    SporAf(s).Slots.clear();
  }
  char sti[kStiLaengde];
  if (!DataFilSti(sti, sizeof sti, s.FilNavn, "")) return 0;
  int h = ProbeDatHeaderFil(s.pTd, sti);
  if (h == -1) return -1;
  const auto ulaeselig = [&sti](int fejl) {
    if (fejl == 0) fejl = EIO;
    LogPrintf("** Fejl: Load(%s): %s (%d)\n", sti, DataFejlTekst(fejl), fejl);
    return fejl;
  };
  FILE *f = AabnDataFil(sti, "rb");
  if (!f) return errno == ENOENT ? 0 : ulaeselig(errno);
  const long size = DataFilStoerrelse(f);
  if (size < 0) {
    fclose(f);
    return -1;
  }
  if (h <= 0 || fseek(f, h, SEEK_SET) != 0) {
    // The probe could not open what opens now, or the rows cannot be reached.
    const int fejl = h > 0 ? errno : EIO;
    fclose(f);
    return ulaeselig(fejl);
  }
  const uint32_t raekke = s.pTd->RecSize;
  // The rows go straight into their buckets; the stream reads the section
  // lines and is moved past each bucket's rows.
  DirekteLaesning direkte(sti);
  const uint32_t foerste = s.Uger ? SkemaPeriode.FoersteUge : SkemaPeriode.FoersteMaaned;
  const uint32_t sidste = s.Uger ? SkemaPeriode.SidsteUge : SkemaPeriode.SidsteMaaned;
  // Whether the file is what a save of the buckets read would write: the
  // header a save writes, then each section of the period in its order, as
  // a save writes its line, up to the end.
  const DatHeader hdr = Hoved(s);
  uint8_t filHoved[sizeof hdr] = {};
  bool kanonisk = h == DATHEADER_NY && direkte.Laes(0, filHoved, sizeof filHoved) == sizeof filHoved &&
                  memcmp(filHoved, &hdr, sizeof hdr) == 0;
  long sidsteVaerdi = 0;
  std::vector<std::pair<size_t, Spor::Slot>> steder;
  int res = 0;
  for (;;) {
    long vaerdi;
    unsigned long antal;
    bool linjeKanonisk = false;
    int l = LaesAfsnitLinje(f, &vaerdi, &antal, &linjeKanonisk);
    if (l == 0) break;
    if (l < 0) {
      if (s.AfsnitFejl) LogPrintf("%s", s.AfsnitFejl);
      kanonisk = false;
      break;
    }
    kanonisk = kanonisk && linjeKanonisk && antal > 0 && vaerdi > sidsteVaerdi;
    sidsteVaerdi = vaerdi;
    const uint64_t bytes = static_cast<uint64_t>(antal) * raekke;
    if (vaerdi < static_cast<long>(foerste) || vaerdi > static_cast<long>(sidste)) {
      kanonisk = false;
      if (!Spring(f, bytes)) {
        res = ulaeselig(errno);
        break;
      }
      continue;
    }
    TabVar *pTv = Bucket(s, static_cast<uint32_t>(vaerdi));
    if (!pTv) {
      kanonisk = false;
      LogPrintf(s.MaerkeligtFmt, static_cast<unsigned>(vaerdi % 100));
      // Its rows are passed over, so the next section is read from its line.
      if (!Spring(f, bytes)) {
        res = ulaeselig(errno);
        break;
      }
      continue;
    }
    if (antal == 0) continue;
    long pos = ftell(f);
    if (pos < 0 || bytes > static_cast<uint64_t>(size - pos)) {
      // The section claims more rows than the file holds.
      if (s.LaesFejlStdErr) StdErrPrintf("%s", s.LaesFejlStdErr);
      LogPrintf("%s", s.LaesFejl);
      res = -1;
      break;
    }
    if (AddTabBlock(s.pTd, pTv, static_cast<uint32_t>(antal), false) != 0) {
      if (s.AllokTilStdErr)
        StdErrPrintf(s.AllokFejl, static_cast<unsigned>(antal));
      else
        LogPrintf(s.AllokFejl, static_cast<unsigned>(antal));
      // A save would write back only what was read: stop as for a bad file.
      res = -1;
      break;
    }
    const size_t laest = direkte.Laes(static_cast<uint64_t>(pos), pTv->pbTab, static_cast<size_t>(bytes));
    if (laest != bytes || fseeko(f, static_cast<off_t>(pos + bytes), SEEK_SET) != 0) {
      // What could not be read stays zero, as in a bucket grown empty.
      memset(pTv->pbTab + laest, 0, static_cast<size_t>(bytes) - laest);
      if (s.LaesFejlStdErr) StdErrPrintf("%s", s.LaesFejlStdErr);
      LogPrintf("%s", s.LaesFejl);
      res = -1;
      break;
    }
    pTv->wRecCnt = static_cast<uint32_t>(antal);
    Spor::Slot st;
    st.Pos = static_cast<uint64_t>(pos);
    st.Antal = pTv->wRecCnt;
    st.Hash = DelHashes(pTv->pbTab, st.Antal, raekke);
    // Empty rows at the end, which a save trims: the bucket is not as the
    // file holds it.
    if (RecStatus(s.pTd, GetRec(s.pTd, pTv, pTv->wRecCnt - 1)) == 0) {
      st.Gen = 1;
      kanonisk = false;
    }
    steder.push_back({SlotAf(s, pTv), st});
  }
  // A read that failed ends the sections as the file's end would: the
  // rows after it are not there, and a save would write the file without
  // them.
  if (res == 0 && ferror(f)) res = ulaeselig(errno);
  FilId id;
  if (res == 0 && HentFilId(sti, &id)) {
    std::lock_guard<std::mutex> l(SporLaas);
    Spor &sp = SporAf(s);
    sp.Slots.clear();
    // A week that came twice is held by its last section, as in memory.
    for (auto &[slot, st] : steder) {
      Spor::Slot &ny = sp.Af(slot);
      ny = st;
      // A mark of its own (1 above) is none the file holds.
      ny.Gen = st.Gen ? ++NaesteGen : 0;
      ny.GemtGen = 0;
    }
    sp.Id = id;
    sp.Kendt = true;
    sp.Kanonisk = kanonisk;
  }
  fclose(f);
  return res;
}

const SideFil *SideFilAf(const TabDesc *pTd) {
  for (const SideFil *s : {&kSkemabeg, &kTimoak, &kUdplatim, &kHontim})
    if (s->pTd == pTd) return s;
  return nullptr;
}

// The header, then per week or month of the period that has rows its line
// "<value> <rows>\n" and the rows; written whole through the crash-safe save.
// What the program knows of the file on disk goes with it.
int Skriv(const SideFil &s, const std::function<TabVar *(uint32_t)> &bucket) {
  {
    std::lock_guard<std::mutex> l(SporLaas);
    SporAf(s).Kendt = false;
  }
  char sti[kStiLaengde];
  if (!DataFilSti(sti, sizeof sti, s.FilNavn, "")) return -1;
  GemFil f;
  if (!f.Aabn(sti)) return -1;
  const DatHeader hdr = Hoved(s);
  bool ok = f.Skriv(&hdr, sizeof hdr);
  const uint32_t antalIdx = s.Uger ? SkemaPeriode.AntalUger : SkemaPeriode.AntalMaaneder;
  for (uint32_t i = 1; i <= antalIdx && ok; ++i) {
    TabVar *pTv = bucket(i);
    if (!pTv || !pTv->pbTab) continue;
    TrimTab(s.pTd, pTv);
    if (pTv->wRecCnt == 0) continue;
    const uint32_t vaerdi = s.Uger ? IndeksTilUge(i) : IndeksTilMaaned(i);
    const size_t bytes = static_cast<size_t>(pTv->wRecCnt) * s.pTd->RecSize;
    ok = f.Printf("%ld %u\n", static_cast<long>(vaerdi), pTv->wRecCnt) && f.Skriv(pTv->pbTab, bytes);
  }
  return ok && f.Luk() ? 0 : -1;
}

uint32_t AntalIndeks(const SideFil &s) { return s.Uger ? SkemaPeriode.AntalUger : SkemaPeriode.AntalMaaneder; }

TabVar *IndeksBucket(const SideFil &s, uint32_t i) { return Bucket(s, s.Uger ? IndeksTilUge(i) : IndeksTilMaaned(i)); }

SideFilUdtag Tag(const SideFil &s, bool kopier) {
  SideFilUdtag u;
  u.pTd = s.pTd;
  const uint32_t n = AntalIndeks(s);
  u.Buckets.resize(n + 1);
  char sti[kStiLaengde];
  FilId id;
  std::lock_guard<std::mutex> l(SporLaas);
  Spor &sp = SporAf(s);
  // The unmarked buckets come from the file only while it is the one the
  // program last loaded or saved: a save of another program, or of this
  // one outside save all, may have written it since.
  const bool fraFil = sp.Kendt && DataFilSti(sti, sizeof sti, s.FilNavn, "") && HentFilId(sti, &id) && id == sp.Id;
  bool aendret = false;
  bool fejlLogget = false;
  for (uint32_t i = 1; i <= n; ++i) {
    TabVar *pTv = IndeksBucket(s, i);
    if (!pTv) continue;
    SideFilUdtag::Bucket &b = u.Buckets[i];
    const Spor::Slot &slot = sp.Af(SlotAf(s, pTv));
    b.Gen = slot.Gen;
    if (fraFil && slot.Gen == slot.GemtGen) {
      // As the file holds it; the live save checks that it still is.
      if (pTv->pbTab) TrimTab(s.pTd, pTv);
      const uint32_t antal = pTv->pbTab ? pTv->wRecCnt : 0;
      bool somFilen = antal == slot.Antal;
      if (somFilen && !kopier && antal > 0)
        somFilen = DelHashes(pTv->pbTab, antal, s.pTd->RecSize) == slot.Hash;
      if (somFilen) {
        b.Antal = slot.Antal;
        b.FilPos = slot.Pos;
        b.Hash = slot.Hash;
        b.HashKendt = true;
        continue;
      }
      if (!fejlLogget)
        LogPrintf("** Fejl: Gem(%s): rækker ændret uden mærke (%u); de gemmes fra hukommelsen\n", s.FilNavn,
                  static_cast<unsigned>(s.Uger ? IndeksTilUge(i) : IndeksTilMaaned(i)));
      fejlLogget = true;
    }
    aendret = true;
    if (!pTv->pbTab) continue;
    TrimTab(s.pTd, pTv);
    if (pTv->wRecCnt == 0) continue;
    b.Antal = pTv->wRecCnt;
    if (!kopier) {
      b.Raekker = pTv->pbTab;
      continue;
    }
    // By parts: a part the file holds at its place, the same rows by its
    // hash, is taken from the file; the others are copied.
    const uint32_t rs = s.pTd->RecSize;
    b.Hash = DelHashes(pTv->pbTab, b.Antal, rs);
    b.HashKendt = true;
    b.FilPos = slot.Pos;
    b.Dele.assign(b.Hash.size(), nullptr);
    bool kopieret = false;
    for (size_t d = 0; d < b.Dele.size(); ++d) {
      const size_t foerste = d * BUCKET_DEL_RAEKKER;
      const size_t n = std::min<size_t>(BUCKET_DEL_RAEKKER, b.Antal - foerste);
      // The file's part of the same rows: as many, and the last of its
      // bucket when this one is.
      const bool iFilen = fraFil && d < slot.Hash.size() && foerste + n <= slot.Antal &&
                          (n == BUCKET_DEL_RAEKKER || foerste + n == slot.Antal) && slot.Hash[d] == b.Hash[d];
      if (iFilen) continue;
      std::unique_ptr<uint8_t[]> k(new uint8_t[n * rs]);
      memcpy(k.get(), pTv->pbTab + foerste * rs, n * rs);
      b.Dele[d] = k.get();
      u.Kopier.push_back(std::move(k));
      u.KopieredeBytes += n * rs;
      kopieret = true;
    }
    if (kopieret) ++u.KopieredeBuckets;
  }
  u.Uaendret = fraFil && sp.Kanonisk && !aendret;
  return u;
}

int SkrivUdtag(const SideFil &s, SideFilUdtag &u) {
  u.NyPos.assign(u.Buckets.size(), 0);
  u.Skrevet = false;
  if (u.Uaendret) return 0;
  char sti[kStiLaengde];
  if (!DataFilSti(sti, sizeof sti, s.FilNavn, "")) return -1;
  GemFil f;
  if (!f.Aabn(sti)) return -1;
  const DatHeader hdr = Hoved(s);
  bool ok = f.Skriv(&hdr, sizeof hdr);
  for (uint32_t i = 1; i < u.Buckets.size() && ok; ++i) {
    SideFilUdtag::Bucket &b = u.Buckets[i];
    if (b.Antal == 0) continue;
    const uint32_t vaerdi = s.Uger ? IndeksTilUge(i) : IndeksTilMaaned(i);
    const uint64_t bytes = static_cast<uint64_t>(b.Antal) * s.pTd->RecSize;
    ok = f.Printf("%ld %u\n", static_cast<long>(vaerdi), b.Antal);
    u.NyPos[i] = f.Position();
    if (!ok) break;
    if (b.Raekker) {
      ok = f.Skriv(b.Raekker, static_cast<size_t>(bytes));
      b.Hash = DelHashes(b.Raekker, b.Antal, s.pTd->RecSize);
      b.HashKendt = true;
    } else if (b.Dele.empty()) {
      ok = f.KopierGammel(b.FilPos, bytes);
    }
    for (size_t d = 0; d < b.Dele.size() && ok; ++d) {
      const uint64_t fra = d * uint64_t{BUCKET_DEL_RAEKKER} * s.pTd->RecSize;
      const uint64_t n = std::min<uint64_t>(uint64_t{BUCKET_DEL_RAEKKER} * s.pTd->RecSize, bytes - fra);
      ok = b.Dele[d] ? f.Skriv(b.Dele[d], static_cast<size_t>(n)) : f.KopierGammel(b.FilPos + fra, n);
    }
  }
  ok = ok && f.Luk();
  u.Skrevet = ok;
  u.NyId = f.NyId();
  return ok ? 0 : -1;
}

void Gemt(const SideFil &s, const SideFilUdtag &u) {
  std::lock_guard<std::mutex> l(SporLaas);
  Spor &sp = SporAf(s);
  if (u.Uaendret) return;
  if (!u.Skrevet || u.NyId.Indeks == 0) {
    sp.Kendt = false;
    return;
  }
  for (uint32_t i = 1; i < u.Buckets.size(); ++i) {
    TabVar *pTv = IndeksBucket(s, i);
    if (!pTv) continue;
    const SideFilUdtag::Bucket &b = u.Buckets[i];
    Spor::Slot &slot = sp.Af(SlotAf(s, pTv));
    slot.GemtGen = b.Gen;
    slot.Antal = b.Antal;
    slot.Pos = u.NyPos[i];
    slot.Hash = b.Hash;
  }
  sp.Id = u.NyId;
  sp.Kendt = sp.Kanonisk = true;
}

// The live side file through a take of its own: saved with the running
// save, or as a save of its own (whose end this knows).
int SkrivLevende(const SideFil &s) {
  const bool egen = !GemningKoerer();
  SideFilUdtag u = Tag(s, false);
  const int r = SkrivUdtag(s, u);
  if (egen && r == 0) {
    Gemt(s, u);
  } else if (!u.Uaendret) {
    // Whether the save that holds it is decided is its owner's to know.
    std::lock_guard<std::mutex> l(SporLaas);
    SporAf(s).Kendt = false;
  }
  return r;
}

// A bucket handed out for writing is taken to be changed.
TabVar *BucketTilSkrivning(const SideFil &s, uint32_t vaerdi) {
  TabVar *b = Bucket(s, vaerdi);
  Maerk(s, b);
  return b;
}

}  // namespace

TabVar *SkemabegBucket(Uge uge) { return BucketTilSkrivning(kSkemabeg, uge); }
TabVar *TimoakBucket(Maaned m) { return BucketTilSkrivning(kTimoak, m); }
TabVar *UdplatimBucket(Maaned m) { return BucketTilSkrivning(kUdplatim, m); }
TabVar *HontimBucket(Maaned m) { return BucketTilSkrivning(kHontim, m); }
const TabVar *SkemabegBucketLaes(Uge uge) { return Bucket(kSkemabeg, uge); }
const TabVar *TimoakBucketLaes(Maaned m) { return Bucket(kTimoak, m); }
const TabVar *UdplatimBucketLaes(Maaned m) { return Bucket(kUdplatim, m); }
const TabVar *HontimBucketLaes(Maaned m) { return Bucket(kHontim, m); }

void BucketAendret(const TabDesc *pTd, const TabVar *pTv) {
  if (const SideFil *s = SideFilAf(pTd)) Maerk(*s, pTv);
}

TabVar *SkrivbarBucket(const TabDesc *pTd, const TabVar *pTv) {
  BucketAendret(pTd, pTv);
  return const_cast<TabVar *>(pTv);
}

int LoadSkemabeg() { return Laes(kSkemabeg); }
int LoadTimoak() { return Laes(kTimoak); }
int LoadUdplatim() { return Laes(kUdplatim); }
int LoadHontim() { return Laes(kHontim); }
int SaveSkemabeg() { return SkrivLevende(kSkemabeg); }
int SaveTimoak() { return SkrivLevende(kTimoak); }
int SaveUdplatim() { return SkrivLevende(kUdplatim); }
int SaveHontim() { return SkrivLevende(kHontim); }
void TomSkemabeg() { Tom(kSkemabeg); }
void TomTimoak() { Tom(kTimoak); }
void TomUdplatim() { Tom(kUdplatim); }
void TomHontim() { Tom(kHontim); }

int SkrivSideFil(const TabDesc *pTd, const std::function<TabVar *(uint32_t indeks)> &bucket) {
  const SideFil *s = SideFilAf(pTd);
  return s ? Skriv(*s, bucket) : -1;
}

SideFilUdtag TagSideFil(const TabDesc *pTd, bool kopier) {
  const SideFil *s = SideFilAf(pTd);
  if (!s) return {};
  return Tag(*s, kopier);
}

int SkrivSideFil(SideFilUdtag &u) {
  const SideFil *s = SideFilAf(u.pTd);
  return s ? SkrivUdtag(*s, u) : -1;
}

void SideFilGemt(const SideFilUdtag &u) {
  if (const SideFil *s = SideFilAf(u.pTd)) Gemt(*s, u);
}

int ForHverRaekkeIFil(const TabDesc *pTd, const char *sti,
                      const std::function<void(uint32_t r, const uint8_t *raekke)> &f) {
  const SideFil *s = SideFilAf(pTd);
  if (!s) return -1;
  FILE *fil = AabnDataFil(sti, "rb");
  if (!fil) return errno == ENOENT ? 0 : errno ? errno : EIO;
  const auto fejl = [] { return errno ? errno : EIO; };
  const int h = DatHeaderStoerrelse(pTd, sti);
  int res = h < 0 ? -1 : h == 0 || fseek(fil, h, SEEK_SET) != 0 ? fejl() : 0;
  const uint32_t foerste = s->Uger ? SkemaPeriode.FoersteUge : SkemaPeriode.FoersteMaaned;
  const uint32_t sidste = s->Uger ? SkemaPeriode.SidsteUge : SkemaPeriode.SidsteMaaned;
  std::vector<uint8_t> raekke(pTd->RecSize);
  while (res == 0) {
    long vaerdi;
    unsigned long antal;
    bool kanonisk;  // rows are counted whatever the line ends with
    // The load stops at a line that is no section line as at the end.
    if (LaesAfsnitLinje(fil, &vaerdi, &antal, &kanonisk) <= 0) break;
    if (vaerdi < static_cast<long>(foerste) || vaerdi > static_cast<long>(sidste) ||
        !Bucket(*s, static_cast<uint32_t>(vaerdi))) {
      if (!Spring(fil, static_cast<uint64_t>(antal) * pTd->RecSize)) res = fejl();
      continue;
    }
    for (unsigned long r = 0; r < antal && res == 0; ++r) {
      if (fread(raekke.data(), 1, raekke.size(), fil) != raekke.size())
        res = ferror(fil) ? fejl() : -1;
      else if (r > 0)
        f(static_cast<uint32_t>(r), raekke.data());
    }
  }
  if (res == 0 && ferror(fil)) res = fejl();
  fclose(fil);
  return res;
}

// ---- Activity priorities ----

bool SikrAktiPrioritetMinde(uint32_t n) {
  if (n <= AktiPrioritetAntal && AktiPrioritetMinde) return true;
  if (n == 0) n = 1;
  uint8_t *p = static_cast<uint8_t *>(realloc(AktiPrioritetMinde, n));
  if (!p) return false;
  memset(p + AktiPrioritetAntal, INGEN_AKTI_PRIORITET, n - AktiPrioritetAntal);
  AktiPrioritetMinde = p;
  AktiPrioritetAntal = n;
  return true;
}

void FrigivAktiPrioritetMinde() {
  free(AktiPrioritetMinde);
  AktiPrioritetMinde = nullptr;
  AktiPrioritetAntal = 0;
}

namespace {

// The file's text as the load read it; empty while nothing was read, a
// missing file read as nothing.
std::optional<std::string> AktiPrioritetTekst;

}  // namespace

void LaesAktiPrioriteter() {
  AktiPrioritetTekst = std::string();
  char sti[kStiLaengde];
  if (!DataFilSti(sti, sizeof sti, "aktiprioriteter.dat", "")) return;
  FILE *f = AabnDataFil(sti, "r");
  if (!f) return;
  char blok[4096];
  size_t n;
  while ((n = fread(blok, 1, sizeof blok, f)) > 0) AktiPrioritetTekst->append(blok, n);
  fclose(f);
}

void LoadAktiPrioriteter() {
  if (!AktiPrioritetTekst) LaesAktiPrioriteter();
  std::string tekst = std::move(*AktiPrioritetTekst);
  AktiPrioritetTekst.reset();
  if (tekst.empty()) return;
  FILE *f = fmemopen(tekst.data(), tekst.size(), "r");
  if (!f) return;
  const TabDesc *pTd;
  TabVar *pTv;
  if (TabFromType('K', &pTd, &pTv) != 0 || !SikrAktiPrioritetMinde(pTv->wRecCnt)) {
    fclose(f);
    return;
  }
  char linje[512];
  while (fgets(linje, sizeof linje, f)) {
    TrimStr(linje);
    if (strlen(linje) <= 1) continue;
    char *sep = strpbrk(linje, ";,");
    if (!sep) continue;
    *sep = 0;
    char *felt2 = sep + 1;
    char *sep2 = strpbrk(felt2, ";,");
    if (sep2) *sep2 = 0;
    TrimStr(linje);
    TrimStr(felt2);
    uint32_t id = static_cast<uint32_t>(strtoul(linje, nullptr, 10));
    uint32_t r = FindRec(pTd, pTv, &id, KLASSE_AKTUEL);
    if (r == 0 || r >= pTv->wRecCnt) continue;
    if (!SikrAktiPrioritetMinde(pTv->wRecCnt)) break;
    AktiPrioritetMinde[r] = static_cast<uint8_t>(atoi(felt2));
  }
  fclose(f);
}

bool SaetAktiSkemaPrioritet(uint32_t r, uint8_t ny) {
  const TabDesc *pTd;
  TabVar *pTv;
  if (TabFromType('K', &pTd, &pTv) != 0 || r == 0 || r >= pTv->wRecCnt) return false;
  AktiRec *a = reinterpret_cast<AktiRec *>(GetRec(pTd, pTv, r));
  if (ny == a->Skema_prioritet) return true;
  if (!SikrAktiPrioritetMinde(pTv->wRecCnt)) return false;
  if (AktiPrioritetMinde[r] == INGEN_AKTI_PRIORITET) AktiPrioritetMinde[r] = a->Skema_prioritet;
  a->Skema_prioritet = ny;
  SetRecStatus(pTd, pTv, r, a->Status);
  return true;
}

int GemAktiPrioriteter() {
  if (!AktiPrioritetMinde) return 0;
  const TabDesc *pTd;
  TabVar *pTv;
  if (TabFromType('K', &pTd, &pTv) != 0) return 0;
  char sti[kStiLaengde];
  if (!DataFilSti(sti, sizeof sti, "aktiprioriteter.dat", "")) return -1;
  // Text mode, as the file has always been written.
  GemFil f;
  bool ok = f.Aabn(sti, true);
  for (uint32_t r = 1; ok && r < pTv->wRecCnt && r < AktiPrioritetAntal; ++r) {
    const AktiRec *a = reinterpret_cast<const AktiRec *>(GetRec(pTd, pTv, r));
    uint8_t p = AktiPrioritetMinde[r];
    if (p == INGEN_AKTI_PRIORITET || p == a->Skema_prioritet || a->Status == 30 ||
        IsReservedRec('K', r))
      continue;
    ok = f.Printf("%lu;%d\n", static_cast<unsigned long>(a->id), p);
  }
  return ok && f.Luk() ? 0 : -1;
}
