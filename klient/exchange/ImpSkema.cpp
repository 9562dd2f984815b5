// Event lines are read into LkAVS part by part and written by the
// schedule's own writer, so an imported event has exactly the rows an event
// entered in the schedule would have.
#include "ImpSkema.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ADDBEG.h"
#include "AVSHJAELP.h"
#include "FINDREC.h"
#include "GEMNING.h"
#include "IMPORT.h"
#include "INDSTIL.h"
#include "ImpData.h"
#include "ImpTabel.h"
#include "KATALOG.h"
#include "LOGFIL.h"
#include "SKEBEG.h"
#include "STITAB.h"
#include "TABOPER.h"
#include "TAVODATA.h"
#include "TEKST.h"

namespace {

// The files this module writes in the save.
const GemNavn kGemNavne{"log\\AndretSkema.log"};

}  // namespace

// The one event being assembled from a section's lines. LaesAfsnit empties it before and after
// each section, and each line kind empties its own part first, so no part carries over from a line
// of the same kind or from another section.
AVS LkAVS = {};
// Set to 1 by ImporterAndretSkema as soon as an andretskema section is met, whether or not any
// event is replaced; nothing here clears it.
int AendredeBegivenhederModtaget = 0;

namespace {

// The status passed to AddBegivenhed while no X line has a nonzero item. Such a line replaces it
// with SKE_EGEN alone, and each new X line first restores this value.
constexpr uint32_t kStatusNy = SKE_EGEN | SKE_KENDT;  // 96: no X line, or X 0

// A ','- or ';'-separated part of a text, cut to n - 1 characters.
const char *NaesteDel(const char *p, char skille, char *del, size_t n) {
  // Returns the text after the separator, or null once the last part is taken, so a caller loops
  // until null. A part longer than n - 1 is cut, but the scan still resumes after its separator.
  // For example, "12;ab" with ';' gives "12" and then "ab" with a null return. n must be at least
  // 1.
  const char *slut = strchr(p, skille);
  const size_t laengde = slut ? static_cast<size_t>(slut - p) : strlen(p);
  const size_t kopi = std::min(laengde, n - 1);
  memcpy(del, p, kopi);
  del[kopi] = 0;
  return slut ? slut + 1 : nullptr;
}

// The first eight parts of a ','-list of at most 511 characters (a longer
// one is cut), without an allocation: the readers split millions of them.
class Dele {
 public:
  // Copies at most kSkemaFeltLaengde characters and turns each ',' into a terminator. Parts after
  // the eighth are still split but not recorded. The first part is always recorded, so d[0] exists
  // even for an empty text, and "a,,b" gives three parts with an empty middle one.
  explicit Dele(const char *tekst) {
    const size_t n = strnlen(tekst, kSkemaFeltLaengde);
    memcpy(buf_, tekst, n);
    buf_[n] = 0;
    for (char *p = buf_;;) {
      if (antal_ < kMaks) del_[antal_++] = p;
      char *k = strchr(p, ',');
      if (!k) break;
      *k = 0;
      p = k + 1;
    }
  }
  size_t size() const { return antal_; }
  // No bounds check. An index from size() up to 7 yields null, because del_ starts zeroed, and
  // callers check size() before any part but the first.
  const char *operator[](size_t i) const { return del_[i]; }

 private:
  static constexpr size_t kMaks = 8;
  char buf_[kSkemaFeltLaengde + 1];
  const char *del_[kMaks] = {};
  size_t antal_ = 0;
};

// Text that is not a number gives 0.
uint32_t Tal(const char *s) { return static_cast<uint32_t>(strtoul(s, nullptr, 10)); }

// Appends to a list of antal entries; false when it cannot grow.
template <class T>
bool Tilfoej(T *&liste, uint32_t antal, T v) {
  // On failure realloc leaves the old block in place, so the list is untouched. The caller raises
  // the count itself, which lets parallel lists that share one count all grow before it is raised.
  // size_t{antal} keeps the product from wrapping at 32 bits.
  T *ny = static_cast<T *>(realloc(liste, (size_t{antal} + 1) * sizeof(T)));
  if (!ny) return false;
  ny[antal] = v;
  liste = ny;
  return true;
}

// Record 0 and references at or past the count are never live. A live record has 10 in its status
// byte.
bool LevendeRec(const TabDesc &td, const TabVar &tv, uint32_t r) {
  if (r == 0 || r >= tv.wRecCnt) return false;
  const uint8_t *rec = GetRec(&td, &tv, r);
  return rec && rec[td.FeltTab[td.StatusFelt].Offset] == 10;
}

// The four event sections share LaesAfsnit; the kind decides what Felt and Tidslinje do with each
// line.
enum class Sektion { Skemabeg, Extprogske, Forandringske, AndretSkema };

// What the lines of one section have set so far besides LkAVS.
struct Laeser {
  Sektion art;
  FILE *fil;
  char *linje;
  // The status for the events of the following T and + lines, set by X lines.
  uint32_t status = kStatusNy;
  bool iPeriode = false;  // the D line's date lies in the schedule period
  Dato dato = 0;
  // Meaningful only while iPeriode is set; Tidslinje writes nothing otherwise.
  uint8_t aarIdx = 0, uge = 0;
  // Null except in andretskema, where each replaced event adds a line to it.
  std::string *rapport = nullptr;  // andretskema's report of this import
};

// D: a date inside the period places the event; one outside is kept but
// makes the following T and + lines write nothing.
void SaetDato(Laeser &l, const char *felt) {
  // An invalid date leaves u at 0, and a date outside FraDato..TilDato clears iPeriode; either way
  // Dag is left unchanged. Within the period the week value is split as year * 100 + week. For
  // example, u = 202352 with BaseAar 2023 gives aarIdx 0 and uge 52. Weeks before FoersteUge take
  // year index 0.
  l.dato = static_cast<Dato>(strtoul(felt, nullptr, 10));
  Uge u = 0;
  uint8_t dag = 0;
  if (GyldigDato(l.dato)) DatoTilUge(l.dato, &u, &dag);
  l.iPeriode = u != 0 && l.dato >= SkemaPeriode.FraDato && l.dato <= SkemaPeriode.TilDato;
  if (!l.iPeriode) return;
  l.aarIdx = u < SkemaPeriode.FoersteUge ? 0 : static_cast<uint8_t>(u / 100 - SkemaPeriode.BaseAar);
  l.uge = static_cast<uint8_t>(u % 100);
  LkAVS.Dag = dag;
}

// Copies the time fields of a T or + line into LkAVS just before the event is written.
void SaetTider(const TidsFelter &t) {
  LkAVS.Starttid = t.Starttid;
  LkAVS.Sluttid = t.Sluttid;
  LkAVS.Lektion = t.Lektion;
  LkAVS.Antal_std_lektioner = t.Antal_std_lektioner;
}

// The rows of the event that begins with the first live row of the bucket
// with this id, bit 64 and the owner, get status 0.
void SletFremmed(uint8_t aarIdx, uint8_t uge, uint32_t id, uint8_t ejer) {
  // Only the first row carrying the id, SKE_EGEN and the owner is matched. The rows after it whose
  // Forste equals that row's index are then cleared, and the search stops. Id 0 clears nothing.
  TabVar *b = BegBucket(aarIdx, uge);
  if (!b || id == 0) return;
  for (uint32_t r = 1; r < b->wRecCnt; ++r) {
    SkeRec *s = BegRaekke(aarIdx, uge, r);
    if (!s || s->id != id || !(s->Status & SKE_EGEN) || s->Ejer != ejer) continue;
    for (uint32_t k = r; k < b->wRecCnt; ++k) {
      SkeRec *f = BegRaekke(aarIdx, uge, k);
      if (f->Forste == r && f->id == id && (f->Status & SKE_EGEN)) f->Status = 0;
    }
    return;
  }
}

// ---- The report of andretskema ----

// YYYYMMDDHHMMSS as the date and HHMM.
void DelTid(double t, uint32_t *dato, uint32_t *hhmm) {
  *dato = *hhmm = 0;
  // A non-positive value, NaN, or a value of 15 or more digits gives 0 and 0. For example,
  // 12345678123456 gives dato 12345678 and hhmm 1234.
  if (!(t > 0) || t >= 1e14) return;
  *dato = static_cast<uint32_t>(std::floor(t / 1e6));
  *hhmm = static_cast<uint32_t>(std::fmod(std::floor(t / 100), 1e4));
}

std::string DatoTekst(Dato d) {
  char b[16];
  // Prints a YYYYMMDD value day first, so 12345678 becomes "78-56-1234".
  snprintf(b, sizeof b, "%02u-%02u-%04u", d % 100, d / 100 % 100, d / 10000);
  return b;
}

std::string MedaTekst(const AVS &a, uint32_t k) {
  // The k-th staff entry of the event leads to its employee record, whose initials are returned. A
  // missing entry, a zero reference, or a reference out of range gives "Ingen". The buffer is one
  // byte longer than the field, so the text ends even when the field is full, and memcpy reads the
  // id without needing alignment.
  if (k >= a.anfoAntal || !a.anfoTab[k]) return "Ingen";
  const uint8_t *anfo = GetRec(&tdanfo, &tvanfo, a.anfoTab[k]);
  if (!anfo || a.anfoTab[k] >= tvanfo.wRecCnt) return "Ingen";
  uint32_t meda;
  memcpy(&meda, anfo + offsetof(AnfoRec, meda_id), 4);
  const uint8_t *m = meda && meda < tvmeda.wRecCnt ? GetRec(&tdmeda, &tvmeda, meda) : nullptr;
  if (!m) return "Ingen";
  char ini[sizeof(MedaRec::Initialer) + 1] = {};
  memcpy(ini, m + offsetof(MedaRec, Initialer), sizeof(MedaRec::Initialer));
  return ini;
}

std::string LokaTekst(const AVS &a, uint32_t k) {
  // The k-th room's number, or "Intet" when there is none.
  if (k >= a.lokaAntal || !a.lokaTab[k] || a.lokaTab[k] >= tvloka.wRecCnt) return "Intet";
  char nr[sizeof(LokaRec::Lokalenr) + 1] = {};
  memcpy(nr, GetRec(&tdloka, &tvloka, a.lokaTab[k]) + offsetof(LokaRec, Lokalenr), sizeof(LokaRec::Lokalenr));
  return nr;
}

// The format attribute lets the compiler check each call's arguments against its format.
void Printf(std::string &ud, const char *format, ...) __attribute__((format(printf, 2, 3)));
void Printf(std::string &ud, const char *format, ...) {
  char linje[512];
  va_list ap;
  va_start(ap, format);
  // vsnprintf returns the full length even when it cut the text, so the append is capped at 511
  // characters. A longer line is shortened, not lost.
  const int n = vsnprintf(linje, sizeof linje, format, ap);
  va_end(ap);
  if (n > 0) ud.append(linje, std::min(static_cast<size_t>(n), sizeof linje - 1));
}

// The first line sets the old event (who changed it, date, lesson, first staff, first room) beside
// the new one and the change time. Further lines pair the remaining staff and rooms up to the
// longest of the four lists; a side without an entry prints Ingen or Intet. For example, an old
// event with 1 staff member and a new one with 3 gives two extra lines.
void Rapport(std::string &f, const AVS &gl, Dato glDato, const TidsFelter &t, Dato nyDato) {
  uint32_t dato, hhmm;
  DelTid(t.AEndret_tid, &dato, &hhmm);
  char aendretAf[sizeof t.AEndret_af];
  snprintf(aendretAf, sizeof aendretAf, "%s", t.AEndret_af);
  Printf(f, "%-12s%-10s%4u      %-10s%4u      %-12s%-12s%-14s%-14s%u %u\n", aendretAf, DatoTekst(glDato).c_str(),
           unsigned{gl.Lektion}, DatoTekst(nyDato).c_str(), unsigned{t.Lektion}, MedaTekst(gl, 0).c_str(),
           MedaTekst(LkAVS, 0).c_str(), LokaTekst(gl, 0).c_str(), LokaTekst(LkAVS, 0).c_str(), dato, hhmm);
  const uint32_t antal = std::max({gl.anfoAntal, LkAVS.anfoAntal, gl.lokaAntal, LkAVS.lokaAntal});
  for (uint32_t k = 1; k < antal; ++k)
    Printf(f, "\t\t\t\t\t\t    %-12s%-12s%-14s%-14s\n", MedaTekst(gl, k).c_str(), MedaTekst(LkAVS, k).c_str(),
             LokaTekst(gl, k).c_str(), LokaTekst(LkAVS, k).c_str());
}

// The first event of the period with the id is replaced by the line's, and
// set beside it in the report.
void ErstatAendret(Laeser &l, const TidsFelter &t) {
  // Weeks are scanned from 1 and rows in order, and the first live row with the id wins. The old
  // event is loaded from its first row and reported before its rows are cleared. The new one is
  // then written in the D line's week with SKE_MAERKE2 added and the old owner. If no row matches,
  // nothing is written.
  if (t.id == 0) return;
  for (UgeIndeks w = 1; w <= SkemaPeriode.AntalUger; ++w) {
    const uint8_t aarIdx = IndeksTilAarOffset(w), uge = static_cast<uint8_t>(IndeksTilUgeNr(w));
    TabVar *b = BegBucket(aarIdx, uge);
    if (!b) continue;
    for (uint32_t r = 1; r < b->wRecCnt; ++r) {
      const SkeRec *s = BegRaekkeLaes(aarIdx, uge, r);
      if (!s || s->Status == 0 || s->id != t.id) continue;
      const uint32_t forste = s->Forste;
      AVS gl = {};
      // gl is emptied before HentAVS and again after the write, as LaesAfsnit does for LkAVS.
      CleanupAVS(&gl);
      HentAVS(aarIdx, uge, forste, &gl, true);
      if (l.rapport)
        Rapport(*l.rapport, gl, UgeDagTilDato(IndeksTilUge(w), gl.Dag), t, l.dato);
      for (uint32_t k = forste; k < b->wRecCnt; ++k) {
        SkeRec *f = BegRaekke(aarIdx, uge, k);
        if (f->Forste == forste && f->id == t.id) f->Status = 0;
      }
      const uint8_t ejer = LkAVS.Ejer;
      LkAVS.Ejer = gl.Ejer;
      SaetTider(t);
      AddBegivenhed(&LkAVS, t.id, l.aarIdx, l.uge, l.status | SKE_MAERKE2, false, t.AEndret_af, t.opdtid,
                    t.AEndret_tid);
      // Restores the owner the section's F line set, so later events of the section keep it.
      LkAVS.Ejer = ejer;
      CleanupAVS(&gl);
      return;
    }
  }
}

// The time items of a T or + line. False stops the section as broken.
bool Tidslinje(Laeser &l, const char *felt, char kind) {
  // Outside the period the line is accepted but writes nothing, and the section goes on.
  if (!l.iPeriode) return true;
  TidsFelter t;
  // Extprogske lines carry 6 items, so their AEndret_af and AEndret_tid stay zero.
  const bool ext = l.art == Sektion::Extprogske;
  LaesTidsfelter(felt, &t, ext ? 6 : 8);
  switch (l.art) {
    case Sektion::Skemabeg:
      if (kind != 'T') return true;
      // Another installation's event is written only if it has a live activity, room or staff
      // member. A failed write is the one case here that breaks the section.
      if (LkAVS.Ejer != GlobalIndstillinger.insnr && !HarAktivDeltager(&LkAVS)) return true;
      SaetTider(t);
      return AddBegivenhed(&LkAVS, t.id, l.aarIdx, l.uge, l.status, false, t.AEndret_af, t.opdtid,
                           t.AEndret_tid) != 0;
    case Sektion::Extprogske:
      if (kind != '+') return true;
      // Extprogske events always belong to this installation and get SKE_EGEN, and their write
      // result is ignored.
      LkAVS.Ejer = GlobalIndstillinger.insnr;
      if (!HarAktivDeltager(&LkAVS)) return true;
      SaetTider(t);
      AddBegivenhed(&LkAVS, t.id, l.aarIdx, l.uge, SKE_EGEN, true, nullptr, t.opdtid, 0);
      return true;
    case Sektion::Forandringske:
      // Only another installation's events, and only by a confirmed id:
      // id 0 is every event the central system has not numbered yet.
      if ((kind != '+' && kind != '-') || LkAVS.Ejer == GlobalIndstillinger.insnr || t.id == 0) return true;
      SletFremmed(l.aarIdx, l.uge, t.id, LkAVS.Ejer);
      // A '-' line only removes the matched event; a '+' line writes its replacement.
      if (kind == '-' || !HarAktivDeltager(&LkAVS)) return true;
      SaetTider(t);
      AddBegivenhed(&LkAVS, t.id, l.aarIdx, l.uge, l.status, false, t.AEndret_af, t.opdtid, t.AEndret_tid);
      return true;
    case Sektion::AndretSkema:
      if (kind == 'T') ErstatAendret(l, t);
      return true;
  }
  return true;
}

// One ';'-item of a line of the kind. False stops the section as broken.
bool Felt(Laeser &l, char kind, const char *felt) {
  switch (kind) {
    case 'A': {
      // In extprogske an unknown key takes the reserved unknown record; elsewhere it is stored as
      // 0. Either way the list grows, unless the append fails, in which case the item is dropped.
      const uint32_t r =
          l.art == Sektion::Extprogske ? FindEllerReserveret(tdakti, tvakti, felt) : FindNoegle(tdakti, tvakti, felt);
      if (Tilfoej(LkAVS.aktiTab, LkAVS.aktiAntal, r)) ++LkAVS.aktiAntal;
      return true;
    }
    case 'B':
      // A zero result from AddBemTekst leaves bem_id as the line's StartLinje left it.
      if (l.art != Sektion::Extprogske)
        if (const uint32_t r = AddBemTekst(&tvbem, felt)) LkAVS.bem_id = r;
      return true;
    case 'D':
      SaetDato(l, felt);
      return true;
    case 'F':
      // The owner number is cut to 8 bits.
      if (l.art != Sektion::Extprogske) LkAVS.Ejer = static_cast<uint8_t>(strtoul(felt, nullptr, 10));
      return true;
    case 'L':
      LaesLokaleFelt(felt, &LkAVS);
      return true;
    case 'M':
      LaesMedarbejderFelt(felt, &LkAVS);
      return true;
    case 'R':
      LkAVS.risy_id = FindNoegle(tdrisy, tvrisy, felt);
      // In extprogske an unknown ring system falls back to the installation's standard one.
      if (!LkAVS.risy_id && l.art == Sektion::Extprogske) LkAVS.risy_id = GlobalIndstillinger.standardRingSystem;
      return true;
    case 'U':
      LkAVS.skfa_id =
          l.art == Sektion::Extprogske ? FindEllerReserveret(tdskfa, tvskfa, felt) : FindNoegle(tdskfa, tvskfa, felt);
      return true;
    case 'X':
      // An item of "0" never gets here, as LaesAfsnit skips it, so "X 0" leaves the kStatusNy that
      // StartLinje set.
      if (strtol(felt, nullptr, 10) != 0) l.status = SKE_EGEN;
      return true;
    case 'T':
    case '+':
    case '-':
      return Tidslinje(l, felt, kind);
    default:
      return true;
  }
}

// Empties the part of LkAVS the line kind describes, before its items.
void StartLinje(Laeser &l, char kind) {
  // Each line replaces its part of the event rather than adding to the previous line of its kind.
  // F in extprogske resets to this installation, and Felt ignores F items there. D, T, + and -
  // lines clear nothing.
  switch (kind) {
    case 'A': CleanupAVSDel(&LkAVS, 'K'); break;
    case 'B': CleanupAVSDel(&LkAVS, '-'); break;
    case 'F': LkAVS.Ejer = l.art == Sektion::Extprogske ? GlobalIndstillinger.insnr : 0; break;
    case 'L': CleanupAVSDel(&LkAVS, 'L'); break;
    case 'M': CleanupAVSDel(&LkAVS, 'M'); break;
    case 'R': CleanupAVSDel(&LkAVS, 'R'); break;
    case 'U': CleanupAVSDel(&LkAVS, 'U'); break;
    case 'X': l.status = kStatusNy; break;
    default: break;
  }
}

// Returns the header line that ends the section, null at the end of the file, or the buffer
// rewritten as "!FEJL" when an item fails. The NoegleHukommelse caches key lookups for this
// section, unless an outer one is already active.
char *LaesAfsnit(Laeser &l) {
  NoegleHukommelse hukommelse;
  CleanupAVS(&LkAVS);
  if (l.art == Sektion::Extprogske) LkAVS.Ejer = GlobalIndstillinger.insnr;
  char *naeste = nullptr;
  bool brudt = false;
  while (LaesImportLinje(l.fil, l.linje, IMPORT_LINJE_LEN)) {
    // Tested before trimming, so a header must start in the first column.
    if (l.linje[0] == '@' || l.linje[0] == '#') {
      naeste = l.linje;
      break;
    }
    TrimStr(l.linje);
    // A line of fewer than 2 characters has no items after its kind letter.
    if (strlen(l.linje) < 2) continue;
    const char kind = l.linje[0];
    StartLinje(l, kind);
    char felt[kSkemaFeltLaengde + 1];
    for (const char *p = l.linje + 1; p && !brudt;) {
      p = NaesteDel(p, ';', felt, sizeof felt);
      // Any item whose first character is '0' is skipped along with empty ones, so a lone "0"
      // means "none".
      if (felt[0] == '0' || felt[0] == 0) continue;
      if (!Felt(l, kind, felt)) brudt = true;
    }
    if (brudt) {
      LogPrintf("** Fejl: En skemabegivenhed fra importfilen kunne ikke skrives\n");
      // The caller gets "!FEJL" back like a following line.
      strcpy(l.linje, "!FEJL");
      naeste = l.linje;
      break;
    }
  }
  CleanupAVS(&LkAVS);
  return naeste;
}

}  // namespace

namespace {

// What a table's lookups depend on besides its keys.
struct TabelTilstand {
  // Everything FindRec's answer depends on besides the key. A change in any of these (a moved
  // table, a new count, a resort) makes earlier answers stale.
  const uint8_t *pbTab;
  const uint32_t *pwSort;
  uint32_t wRecCnt, IdxAntal, KlasseAntal, SoegeSkridt;
  uint8_t fSorter;
  bool operator==(const TabelTilstand &) const = default;
};

// Only the current class's count and search step are compared.
TabelTilstand Tilstand(const TabVar &tv) {
  return {tv.pbTab,           tv.pwSort, tv.wRecCnt, tv.IdxAntal, tv.KlasseAntal[KLASSE_AKTUEL],
          tv.SoegeSkridt[KLASSE_AKTUEL], tv.fSorter};
}

// With is_transparent and equal_to<>, find accepts a string_view, so a cache hit builds no
// std::string.
struct TekstHash {
  using is_transparent = void;
  size_t operator()(std::string_view v) const { return std::hash<std::string_view>{}(v); }
};

// One cache of answers per table, keyed by the table's TabVar address.
struct Hukommelse {
  struct Tabel {
    TabelTilstand tilstand{};
    std::unordered_map<std::string, uint32_t, TekstHash, std::equal_to<>> svar;
  };
  std::unordered_map<const TabVar *, Tabel> tabeller;
};

// Null outside any NoegleHukommelse; FindNoegle then goes straight to FindRec.
Hukommelse *AktivHukommelse = nullptr;

}  // namespace

// Guards nest: only the outermost creates the cache and owns it, and inner guards use the same
// one.
NoegleHukommelse::NoegleHukommelse() {
  if (AktivHukommelse) return;
  AktivHukommelse = new Hukommelse;
  ejer_ = true;
}

// Only the owner deletes it, so an inner guard's end leaves the outer cache in place.
NoegleHukommelse::~NoegleHukommelse() {
  if (!ejer_) return;
  delete AktivHukommelse;
  AktivHukommelse = nullptr;
}

// An empty key gives 0 without a lookup. When the table's state differs from the one stored, all
// of that table's answers are dropped before the lookup. Misses are cached too, so a key not found
// stays 0 until the table changes. For example, after NewRec raises wRecCnt, the next call clears
// the map and asks FindRec again.
uint32_t FindNoegle(const TabDesc &td, TabVar &tv, const char *noegle) {
  if (!noegle[0]) return 0;
  if (!AktivHukommelse) return FindRec(&td, &tv, ParseFeltVaerdi(&td, noegle), KLASSE_AKTUEL);
  Hukommelse::Tabel &t = AktivHukommelse->tabeller[&tv];
  if (!(t.tilstand == Tilstand(tv))) t.svar.clear();
  const auto fundet = t.svar.find(std::string_view(noegle));
  if (fundet != t.svar.end()) return fundet->second;
  const uint32_t r = FindRec(&td, &tv, ParseFeltVaerdi(&td, noegle), KLASSE_AKTUEL);
  // The lookup may have sorted the table first.
  t.tilstand = Tilstand(tv);
  t.svar.emplace(noegle, r);
  return r;
}

// An unknown key gives the record whose key is RESERVERET_ID_UKENDT. If that record is missing,
// the reserved records of the table's letter are created and the lookup is repeated, which may
// still give 0. These lookups bypass the cache, and the table change they cause empties it on the
// next FindNoegle.
uint32_t FindEllerReserveret(const TabDesc &td, TabVar &tv, const char *noegle) {
  if (const uint32_t r = FindNoegle(td, tv, noegle)) return r;
  uint32_t id = RESERVERET_ID_UKENDT;
  uint32_t r = FindRec(&td, &tv, &id, KLASSE_AKTUEL);
  if (r == 0) {
    CreateReservedRecs(td.TypeBogstav);
    r = FindRec(&td, &tv, &id, KLASSE_AKTUEL);
  }
  return r;
}

// The items are id, start, end, lesson, standard lessons, opdtid, AEndret_af and AEndret_tid.
// Those past antalDele or past the list stay zero. A lesson above 255 gives 0 rather than
// wrapping, so 300 becomes 0.
void LaesTidsfelter(const char *tekst, TidsFelter *t, int antalDele) {
  memset(t, 0, sizeof *t);
  const Dele d(tekst);
  const auto del = [&](int i) -> const char * {
    return i < antalDele && i < static_cast<int>(d.size()) ? d[i] : nullptr;
  };
  if (auto *s = del(0)) t->id = Tal(s);
  if (auto *s = del(1)) t->Starttid = Tal(s);
  if (auto *s = del(2)) t->Sluttid = Tal(s);
  if (auto *s = del(3)) {
    const uint32_t v = Tal(s);
    t->Lektion = v <= UINT8_MAX ? static_cast<uint8_t>(v) : 0;
  }
  if (auto *s = del(4)) t->Antal_std_lektioner = strtof(s, nullptr);
  if (auto *s = del(5)) t->opdtid = strtod(s, nullptr);
  if (auto *s = del(6)) snprintf(t->AEndret_af, sizeof t->AEndret_af, "%s", s);
  if (auto *s = del(7)) t->AEndret_tid = strtod(s, nullptr);
}

// The room key first, then an optional role. An unknown room takes the reserved record.
void LaesLokaleFelt(const char *tekst, AVS *avs) {
  const Dele d(tekst);
  const uint32_t loka = FindEllerReserveret(tdloka, tvloka, d[0]);
  const uint32_t rolle = d.size() > 1 ? FindNoegle(tdlokrolle, tvlokrolle, d[1]) : 0;
  // The role list always grows with the room list: the event writer reads
  // both by the room count.
  if (!Tilfoej(avs->lokaTab, avs->lokaAntal, loka)) return;
  // If this append fails, the room list already holds one extra entry, but the count is not
  // raised, so that entry is ignored and overwritten by the next append.
  if (!Tilfoej(avs->lokrolleTab, avs->lokaAntal, rolle)) return;
  ++avs->lokaAntal;
}

// Five lists share anfoAntal and the count is raised only when all five grew, as with rooms.
// Minutes are -1 when the third part is absent or empty.
void LaesMedarbejderFelt(const char *tekst, AVS *avs) {
  const Dele d(tekst);
  const uint32_t anfo = FindEllerReserveret(tdanfo, tvanfo, d[0]);
  const uint32_t rolle = d.size() > 1 ? FindNoegle(tdskemarol, tvskemarol, d[1]) : 0;
  const float minut = d.size() > 2 && d[2][0] ? strtof(d[2], nullptr) : -1.0f;
  const uint32_t n = avs->anfoAntal;
  if (!Tilfoej(avs->anfoTab, n, anfo) || !Tilfoej(avs->skemarolTab, n, rolle) ||
      !Tilfoej(avs->minutTab, n, minut) || !Tilfoej(avs->beregnTab, n, 0.0f) ||
      !Tilfoej(avs->hvorfraTab, n, uint8_t{0}))
    return;
  ++avs->anfoAntal;
}

// Mode 0 reads a character and then 3 numbers, mode 1 reads 3 numbers, and mode 2 reads 2. The
// count includes the character if it is non-empty, and each number part present even if it does
// not parse. For example, mode 0 on "x,5,7" sets 'x' and {5,7,0} and returns 3.
int LaesKommaFelter(const char *tekst, int mode, char *tegn, int32_t tal[3]) {
  if (tegn) *tegn = 0;
  tal[0] = tal[1] = tal[2] = 0;
  const Dele d(tekst);
  const size_t foerste = mode == 0 ? 1 : 0, antalTal = mode == 2 ? 2 : 3;
  int laest = 0;
  if (mode == 0 && d[0][0]) {
    if (tegn) *tegn = d[0][0];
    ++laest;
  }
  for (size_t i = 0; i < antalTal && foerste + i < d.size(); ++i, ++laest)
    tal[i] = static_cast<int32_t>(strtol(d[foerste + i], nullptr, 10));
  return laest;
}

// Activities, rooms and staff are checked in that order; any one live record is enough.
bool HarAktivDeltager(const AVS *avs) {
  for (uint32_t k = 0; k < avs->aktiAntal; ++k)
    if (LevendeRec(tdakti, tvakti, avs->aktiTab[k])) return true;
  for (uint32_t k = 0; k < avs->lokaAntal; ++k)
    if (LevendeRec(tdloka, tvloka, avs->lokaTab[k])) return true;
  for (uint32_t k = 0; k < avs->anfoAntal; ++k)
    if (LevendeRec(tdanfo, tvanfo, avs->anfoTab[k])) return true;
  return false;
}

// Each section reader returns the next header, "!FEJL", or null at the end of the file.
char *ImporterSkemabeg(FILE *fil, char *linje) {
  Laeser l{Sektion::Skemabeg, fil, linje};
  return LaesAfsnit(l);
}

char *ImporterExtprogske(FILE *fil, char *linje) {
  Laeser l{Sektion::Extprogske, fil, linje};
  return LaesAfsnit(l);
}

char *ImporterForandringske(FILE *fil, char *linje) {
  Laeser l{Sektion::Forandringske, fil, linje};
  return LaesAfsnit(l);
}

// The report is built in memory: a title and column header, one line per replaced event during the
// read, and a row of 78 asterisks. It is then put before the old content of log\AndretSkema.log.
char *ImporterAndretSkema(FILE *fil, char *linje) {
  char sti[kStiLaengde];
  snprintf(sti, sizeof sti, "%slog\\AndretSkema.log", StiTab.szdata);
  std::string rapport = "Ændrede skemabegivenheder!\n\n";
  Printf(rapport, "%-*s%-*s%-*s%-*s%-*s%-*s%-*s%-*s%-*s%s", 12, "Ændret af", 10, "Fra", 10, "Lektion", 10, "Til", 10,
         "Lektion", 12, "Fra Meda", 12, "Til Meda", 14, "Fra lokale", 14, "Til lokale", "Ændret tid\n");
  Laeser l{Sektion::AndretSkema, fil, linje};
  l.rapport = &rapport;
  AendredeBegivenhederModtaget = 1;
  char *naeste = LaesAfsnit(l);
  rapport += "\n" + std::string(78, '*') + "\n";

  // The new reports as a text file's lines, then the old reports, at most
  // the limit of them, as they stood. The file is rewritten whole beside
  // the old one and renamed over it, so a stop half-way keeps the old ones.
  std::vector<char> gammel;
  if (FILE *f = AabnDataFil(sti, "rb")) {
    // Taking the first bytes of the old file keeps the newest reports, since each import puts its
    // own first. The cut may fall inside a line.
    const long n = std::min(DataFilStoerrelse(f), kAndretSkemaGraense);
    if (n > 0) {
      gammel.resize(static_cast<size_t>(n));
      // Shrinking to what fread returned keeps a short read from writing zero bytes.
      gammel.resize(fread(gammel.data(), 1, gammel.size(), f));
    }
    fclose(f);
  }
  std::string crlf;
  // Only the new text is converted to CRLF; the old part is copied byte for byte.
  for (char c : rapport) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  GemFil ud;
  // AndretSkemaSkrevet is set only if opening, both writes and closing all succeed. On failure the
  // events stay imported.
  if (ud.Aabn(sti) && ud.Skriv(crlf.data(), crlf.size()) && ud.Skriv(gammel.data(), gammel.size()) && ud.Luk())
    AndretSkemaSkrevet = 1;
  else
    LogPrintf("** Fejl: %s kan ikke skrives; de ændrede skemabegivenheder er indlæst uden rapport\n", sti);
  return naeste;
}
