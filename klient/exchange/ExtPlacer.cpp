// Placing the lessons of an external timetable import as schedule events, and undoing it.
#include "ExtPlacer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "AVSHJAELP.h"
#include "ADDBEG.h"
#include "BESKEDER.h"
#include "BRIKIND.h"
#include "ExtSkemaImp.h"
#include "INDSTIL.h"
#include "KATALOG.h"
#include "PROGVINDUER.h"
#include "RECPRED.h"
#include "SIDEFIL.h"
#include "SKEBEG.h"
#include "SKEMARK.h"
#include "SKEREC.h"
#include "SLETBEG.h"
#include "STITAB.h"
#include "TEKST.h"
#include "VINDUER.h"
#include "win/dlg.h"

namespace {


// A span of dates as period week indexes and weekdays. An index of 0 lies
// before the period, AntalUger + 1 after it; the loops below only visit the
// weeks inside it, and a bound weekday only applies in a week that was not
// cut off by the period's edge.
struct UgeSpan {
  // fra/til are week indexes (0 before the period, AntalUger + 1 after it); the day bounds default
  // to the whole week 1..7.
  UgeIndeks fra = 0, til = 0;
  uint8_t fraDag = 1, tilDag = 7;

  // Together these clip the span to the period; a span wholly outside it gives Foerste greater
  // than Sidste, so the loops do not run.
  UgeIndeks Foerste() const { return std::max<UgeIndeks>(fra, 1); }
  UgeIndeks Sidste() const { return std::min<UgeIndeks>(til, SkemaPeriode.AntalUger); }
  // With fra at index 3 and fraDag 3, day 2 of week 3 is outside the span while day 2 of week 4 is
  // inside it.
  bool Indenfor(UgeIndeks w, uint8_t dag) const {
    if (w == fra && dag < fraDag) return false;
    if (w == til && dag > tilDag) return false;
    return true;
  }
};

UgeSpan SpanAfUger(Uge fra, uint8_t fraDag, Uge til, uint8_t tilDag) {
  UgeSpan s;
  // A week of 0 stays index 0 rather than being converted.
  s.fra = fra ? UgeTilIndeks(fra) : 0;
  s.til = til ? UgeTilIndeks(til) : 0;
  s.fraDag = fraDag;
  s.tilDag = tilDag;
  return s;
}

UgeSpan SpanAfDatoer(Dato fra, Dato til) {
  Uge uf = 0, ut = 0;
  uint8_t df = 0, dt = 0;
  DatoTilUge(fra, &uf, &df);
  DatoTilUge(til, &ut, &dt);
  return SpanAfUger(uf, df, ut, dt);
}

// Answers 0 when the date gives no week.
UgeIndeks UgeIndeksAf(Dato d) {
  Uge u = 0;
  DatoTilUge(d, &u, nullptr);
  return u ? UgeTilIndeks(u) : 0;
}

uint8_t UgedagAf(Dato d) {
  Uge u = 0;
  uint8_t dag = 0;
  DatoTilUge(d, &u, &dag);
  return dag;
}

// Convert a period index into the year offset and week number that the bucket calls take.
uint8_t Aar(UgeIndeks w) { return IndeksTilAarOffset(w); }
uint8_t UgeNr(UgeIndeks w) { return static_cast<uint8_t>(IndeksTilUgeNr(w)); }

// Calls f(row number, row) for every row of a period week's bucket; the row
// is a copy, so f may delete the event.
template <class F>
void ForHverRaekke(UgeIndeks w, F f) {
  // A week with no bucket is skipped; rows the bucket cannot return are skipped too.
  const TabVar *b = BegBucketLaes(Aar(w), UgeNr(w));
  if (!b) return;
  for (uint32_t r = 1; r < b->wRecCnt; ++r) {
    const SkeRec *p = BegRaekkeLaes(Aar(w), UgeNr(w), r);
    if (!p) continue;
    const SkeRec s = *p;
    f(r, s);
  }
}

bool ErSlettet(uint32_t status) { return (status & 0x48) == 0x48; }
bool ErImporteret(uint32_t status) { return (status & 0x240) == 0x240; }
// The intervals are half-open, so 8-9 and 9-10 do not overlap, but 8-10 and 9-11 do.
bool Overlapper(uint32_t start1, uint32_t slut1, uint32_t start2, uint32_t slut2) {
  return start1 < slut2 && start2 < slut1;
}

// The marks of the objects the lessons name.
std::vector<uint8_t> AktiMaerke, AnfoMaerke, LokaMaerke;

// A record number beyond the vector counts as unmarked.
bool Maerket(const std::vector<uint8_t> &m, uint32_t r) { return r < m.size() && m[r]; }
// Marks a valid record not marked yet; true when it was marked now.
bool Maerk(std::vector<uint8_t> &m, const TabVar &tv, uint32_t r) {
  if (!GyldigRef(&tv, r)) return false;
  // The vector grows to the table's current record count if the table has grown since the marks
  // were reset.
  if (m.size() < tv.wRecCnt) m.resize(tv.wRecCnt, 0);
  if (m[r]) return false;
  m[r] = 1;
  return true;
}

// A flat grid of flags, one row of KonfliktUger weeks per lesson index. With 40 weeks, lesson 2 in
// week 5 is element 2 * 40 + 4 = 84.
std::vector<uint8_t> KonfliktTab;
uint32_t KonfliktUger = 0;

void SaetKonflikt(uint32_t lektion, UgeIndeks w) {
  if (w < 1 || w > KonfliktUger) return;
  const size_t i = static_cast<size_t>(lektion) * KonfliktUger + (w - 1);
  if (i < KonfliktTab.size()) KonfliktTab[i] = 1;
}

bool ErUntisMedDato(uint32_t kilde) { return kilde == KILDE_UNTIS_DATO || kilde == KILDE_EXTERN; }

// A Tabulex day number 1.. as the weekday 1..5 and the week of its cycle.
uint8_t TabulexUgedag(uint32_t dag) { return static_cast<uint8_t>(dag % 5 == 0 ? 5 : dag % 5); }
// Day 7 is weekday 2 of cycle week 1 (the second week); days 1..5 are week 0, and day 0 also gives
// week 0.
uint32_t TabulexCyklusUge(uint32_t dag) { return dag ? (dag - 1) / 5 : 0; }

Dato PlusDage(Dato d, uint32_t dage) { return DagNrTilDato(DatoTilDagNr(d) + dage); }

// Art 3 keys on the lesson id alone, zero-padded to 10 digits so text order equals number order.
// Arts 1 and 2 key on day or date, lesson and times first, then subject and the padded class and
// teacher fields. Art 1 puts class before teacher; art 2 puts teacher before class. Only arts 1
// and 2 pass through DanskSortTegn.
std::string SorteringsNoegle(const ImportLektion &l, const TavoSkemaPost &m, int art) {
  char noegle[4 * 10 + 3 * kImportTekstLaengde + 1];
  const uint32_t dagEllerDato = ErUntisMedDato(ImportKilde) ? m.Dato : m.Dag;
  if (art == 3) {
    snprintf(noegle, sizeof noegle, "%010u", l.LektionsId);
    return noegle;
  }
  const int n = kImportTekstLaengde;
  if (art == 1)
    snprintf(noegle, sizeof noegle, "%010u%010u%010u%010u%-*s%-*s%-*s", dagEllerDato, m.Lektion, m.Starttid, m.Sluttid,
             n, l.Fag, n, l.Klasse, n, l.Laerer);
  else
    snprintf(noegle, sizeof noegle, "%010u%010u%010u%010u%-*s%-*s%-*s", dagEllerDato, m.Lektion, m.Starttid, m.Sluttid,
             n, l.Fag, n, l.Laerer, n, l.Klasse);
  DanskSortTegn(noegle, static_cast<int>(strlen(noegle)));
  return noegle;
}

// Both Dag and Dato are compared, so the test holds for dated and undated sources alike.
bool SammeTid(const ImportLektion &a, const TavoSkemaPost &ma, const ImportLektion &b, const TavoSkemaPost &mb) {
  return strcmp(a.Fag, b.Fag) == 0 && ma.Dag == mb.Dag && ma.Dato == mb.Dato && ma.Lektion == mb.Lektion &&
         ma.Starttid == mb.Starttid && ma.Sluttid == mb.Sluttid;
}

bool SammeAnsatte(const AVS &a, const AVS &b) {
  // Two descriptions with no employments never count as the same, so art 2 never merges them.
  if (a.anfoAntal == 0 || a.anfoAntal != b.anfoAntal) return false;
  for (uint32_t i = 0; i < a.anfoAntal; ++i)
    if (!FindAVSIndeks(&b, 'M', a.anfoTab[i])) return false;
  return true;
}

// Skips id 0 and an id already present; activities get role 0, other kinds get RolleForslag's
// role.
void TilfoejEn(AVS *til, char bogstav, uint32_t id) {
  if (id == 0 || FindAVSIndeks(til, bogstav, id)) return;
  AddAVSEgenskab(til, bogstav, id, bogstav == 'K' ? 0 : RolleForslag(til, bogstav, id), 0.0f);
}

// Copies the chosen kinds of objects from fra into hoved, ORs in fra's star bits, then cleans up
// fra's AVS and clears its star bits.
void Fold(ImportBeskrivelse &hoved, ImportBeskrivelse &fra, bool akti, bool anfo, bool loka) {
  for (uint32_t i = 0; akti && i < fra.avs.aktiAntal; ++i) TilfoejEn(&hoved.avs, 'K', fra.avs.aktiTab[i]);
  for (uint32_t i = 0; anfo && i < fra.avs.anfoAntal; ++i) TilfoejEn(&hoved.avs, 'M', fra.avs.anfoTab[i]);
  for (uint32_t i = 0; loka && i < fra.avs.lokaAntal; ++i) TilfoejEn(&hoved.avs, 'L', fra.avs.lokaTab[i]);
  hoved.Stjerne |= fra.Stjerne;
  CleanupAVS(&fra.avs);
  fra.Stjerne = 0;
}

// The live own row of the activity on the date's weekday whose time meets
// the lesson's, in the date's week.
bool AktiHarSkema(const AVS &avs, Dato d) {
  // A date whose week lies outside the period never has a schedule here.
  const UgeIndeks w = UgeIndeksAf(d);
  if (w < 1 || w > SkemaPeriode.AntalUger) return false;
  bool fundet = false;
  ForHverRaekke(w, [&](uint32_t, const SkeRec &s) {
    // Only rows with bit 0x40 set, not deleted, on the lesson's weekday and holding an activity
    // count.
    if (!(s.Status & 0x40) || ErSlettet(s.Status) || s.Dag != avs.Dag || s.akti_id == 0) return;
    if (!FindAVSIndeks(&avs, 'K', s.akti_id)) return;
    if (Overlapper(s.Starttid, s.Sluttid, avs.Starttid, avs.Sluttid)) fundet = true;
  });
  return fundet;
}

// Art 1 merges same-time lessons of one activity, gathering their employments and rooms. Art 2
// then merges same-time lessons with the same employments, gathering activities and rooms.
void SorterOgFlet(ImportBeskrivelser &besk, const ImportLektioner &lektioner, const TavoSkemaListe &match) {
  FletImportAVS(besk, lektioner, match, SorterImportLektioner(lektioner, match, 1), 1);
  FletImportAVS(besk, lektioner, match, SorterImportLektioner(lektioner, match, 2), 2);
}

// Index 0 of both lists is unused; 11 lessons and 11 matches give lessons 1..10.
uint32_t Antal(const ImportLektioner &lektioner, const TavoSkemaListe &match) {
  if (lektioner.empty()) return 0;
  return static_cast<uint32_t>(std::min(lektioner.size(), match.size()) - 1);
}

}  // namespace

// After this, ImportKonflikt answers false for every lesson, since KonfliktUger is 0.
void FrigivImportKonflikter() {
  KonfliktTab.clear();
  KonfliktTab.shrink_to_fit();
  KonfliktUger = 0;
}

bool ImportKonflikt(uint32_t lektion, UgeIndeks w) {
  if (w < 1 || w > KonfliktUger) return false;
  const size_t i = static_cast<size_t>(lektion) * KonfliktUger + (w - 1);
  return i < KonfliktTab.size() && KonfliktTab[i] != 0;
}

// These answer whether the last HuskImportObj marked the record.
bool HuskAktiObj(uint32_t akti) { return Maerket(AktiMaerke, akti); }
bool HuskAnfoObj(uint32_t anfo) { return Maerket(AnfoMaerke, anfo); }
bool HuskLokaObj(uint32_t loka) { return Maerket(LokaMaerke, loka); }

// Resets the marks, then marks each lesson's activity, employment and room. Maerk is true only the
// first time an object is seen, so each object's events in the span are cleared once. Only the own
// institution's rows are removed, and only those with 0x40 set and 0x20 clear, or those carrying
// the import mark. The whole event is removed through its first row.
void HuskImportObj(const ImportLektioner &lektioner, const TavoSkemaListe &match, Dato fra, Dato til) {
  AktiMaerke.assign(tvakti.wRecCnt, 0);
  AnfoMaerke.assign(tvanfo.wRecCnt, 0);
  LokaMaerke.assign(tvloka.wRecCnt, 0);
  const UgeSpan span = SpanAfDatoer(fra, til);
  const uint8_t egen = GlobalIndstillinger.insnr;
  const uint32_t n = Antal(lektioner, match);
  for (uint32_t i = 1; i <= n; ++i) {
    const TavoSkemaPost &m = match[i];
    const uint32_t akti = Maerk(AktiMaerke, tvakti, m.akti_id) ? m.akti_id : 0;
    const uint32_t anfo = Maerk(AnfoMaerke, tvanfo, m.anfo_id) ? m.anfo_id : 0;
    const uint32_t loka = Maerk(LokaMaerke, tvloka, m.loka_id) ? m.loka_id : 0;
    // A lesson that brings no newly marked object needs no week scan.
    if (!akti && !anfo && !loka) continue;
    for (UgeIndeks w = span.Foerste(); w <= span.Sidste(); ++w)
      ForHverRaekke(w, [&](uint32_t, const SkeRec &s) {
        if (s.Ejer != egen || ErSlettet(s.Status) || !span.Indenfor(w, s.Dag)) return;
        const bool ubekraeftet = (s.Status & 0x40) && !(s.Status & 0x20);
        if (!ubekraeftet && !ErImporteret(s.Status)) return;
        // Only the events of the objects just marked: the rest of the
        // school's schedule is none of this import's business.
        if ((akti && s.akti_id == akti) || (anfo && s.anfo_id == anfo) || (loka && s.loka_id == loka))
          SletBegivenhed(Aar(w), UgeNr(w), s.Forste);
      });
  }
}

// Rebuilds the conflict grid for lessons 1..n. Dated sources look only at the week of each
// lesson's date; other sources look at every week of the span. Any row in a week that holds the
// lesson's activity, employment or room, on the same weekday, with an overlapping time, is handled
// in one of two ways. With overskriv, an own row's event is deleted; otherwise, unless double
// schedules are allowed, the lesson is flagged for that week.
void LoesKonflikter(const ImportLektioner &lektioner, const TavoSkemaListe &match, Dato fra, Dato til,
                    bool overskriv) {
  const uint32_t n = Antal(lektioner, match);
  KonfliktUger = SkemaPeriode.AntalUger;
  KonfliktTab.assign(static_cast<size_t>(n + 1) * KonfliktUger, 0);
  const UgeSpan span = SpanAfDatoer(fra, til);
  Uge fraUge = 0;
  DatoTilUge(fra, &fraUge, nullptr);
  // The cycle is at least 1 so the modulo never divides by zero.
  const uint32_t cyklus = std::max<uint32_t>(TabulexAntalUger, 1);
  const bool dobbelt = ImportMetode.Dobbeltskema != 0;
  const uint8_t egen = GlobalIndstillinger.insnr;
  for (uint32_t i = 1; i <= n; ++i) {
    const TavoSkemaPost &m = match[i];
    UgeIndeks foerste = span.Foerste(), sidste = span.Sidste();
    uint8_t ugedag = static_cast<uint8_t>(m.Dag);
    if (ErUntisMedDato(ImportKilde)) {
      foerste = sidste = UgeIndeksAf(m.Dato);
      ugedag = UgedagAf(m.Dato);
      if (foerste < 1 || foerste > SkemaPeriode.AntalUger) continue;
    } else if (ImportKilde == KILDE_TABULEX) {
      ugedag = TabulexUgedag(m.Dag);
    }
    for (UgeIndeks w = foerste; w <= sidste; ++w) {
      // The -1 gives the import's first week position 0. With a 2-week cycle, a lesson of day 7
      // (cycle week 1) is looked at only in the second, fourth and later weeks.
      if (ImportKilde == KILDE_TABULEX && fraUge &&
          (AntalUger(fraUge, IndeksTilUge(w)) - 1) % cyklus != TabulexCyklusUge(m.Dag) % cyklus)
        continue;
      // The pointer-to-member loop lets one lambda test the activity, employment and room fields
      // in turn.
      for (const uint32_t TavoSkemaPost::*felt : {&TavoSkemaPost::akti_id, &TavoSkemaPost::anfo_id,
                                                   &TavoSkemaPost::loka_id}) {
        const uint32_t obj = m.*felt;
        if (obj == 0) continue;
        ForHverRaekke(w, [&](uint32_t, const SkeRec &s) {
          const uint32_t raekkens = felt == &TavoSkemaPost::akti_id   ? s.akti_id
                                    : felt == &TavoSkemaPost::anfo_id ? s.anfo_id
                                                                      : s.loka_id;
          if (raekkens != obj || s.Status == 0 || ErSlettet(s.Status)) return;
          if (s.Dag != ugedag || !span.Indenfor(w, s.Dag)) return;
          if (!Overlapper(s.Starttid, s.Sluttid, m.Starttid, m.Sluttid)) return;
          if (overskriv && s.Ejer == egen)
            SletBegivenhed(Aar(w), UgeNr(w), s.Forste);
          else if (!dobbelt)
            SaetKonflikt(i, w);
        });
      }
    }
  }
}

// Answers the lesson indexes 1..n ordered by key; the stable sort keeps input order for equal
// keys.
std::vector<uint32_t> SorterImportLektioner(const ImportLektioner &lektioner, const TavoSkemaListe &match, int art) {
  const uint32_t n = Antal(lektioner, match);
  std::vector<std::string> noegler(n + 1);
  std::vector<uint32_t> orden;
  for (uint32_t i = 1; i <= n; ++i) {
    noegler[i] = SorteringsNoegle(lektioner[i], match[i], art);
    orden.push_back(i);
  }
  std::stable_sort(orden.begin(), orden.end(), [&](uint32_t a, uint32_t b) { return noegler[a] < noegler[b]; });
  return orden;
}

bool BeskrivelseTom(const AVS &avs) {
  return avs.Dag == 0 || (avs.aktiAntal == 0 && avs.anfoAntal == 0 && avs.lokaAntal == 0);
}

// Entry 0 stays zeroed. Each other entry becomes a lesson description owned by the own
// institution. A day above 255 or a lesson above 48 becomes 0, and a day of 0 leaves the
// description empty. The standard-lesson count defaults to 1 and is replaced by the ring system's
// positive value for that lesson; lesson 3 reads entry 2. Star bits 1, 2 and 4 are set only for an
// activity, employment or room that was actually added.
ImportBeskrivelser::ImportBeskrivelser(const ImportLektioner &lektioner, const TavoSkemaListe &match) {
  const uint32_t n = Antal(lektioner, match);
  b_.resize(n + 1);
  for (ImportBeskrivelse &b : b_) {
    memset(&b, 0, sizeof b);
    CleanupAVS(&b.avs);
  }
  for (uint32_t i = 1; i <= n; ++i) {
    const TavoSkemaPost &m = match[i];
    AVS &a = b_[i].avs;
    a.Placering = 'L';
    a.Art = 'S';
    a.Ejer = GlobalIndstillinger.insnr;
    a.Dag = static_cast<uint8_t>(m.Dag <= 0xFF ? m.Dag : 0);
    a.Lektion = static_cast<uint8_t>(m.Lektion <= 48 ? m.Lektion : 0);
    a.Starttid = m.Starttid;
    a.Sluttid = m.Sluttid;
    a.Antal_std_lektioner = 1.0f;
    if (GyldigRef(&tvakti, m.akti_id)) AddAVSEgenskab(&a, 'K', m.akti_id, 0, 0.0f);
    if (GyldigRef(&tvrisy, m.risy_id)) a.risy_id = m.risy_id;
    if (const RisyRec *r = TabRec<RisyRec>(tvrisy, a.risy_id); r && a.Lektion >= 1 && r->Antal_std_lektioner[a.Lektion - 1] > 0)
      a.Antal_std_lektioner = r->Antal_std_lektioner[a.Lektion - 1];
    if (GyldigRef(&tvskfa, m.skfa_id)) AddAVSEgenskab(&a, 'U', m.skfa_id, 0, 0.0f);
    if (GyldigRef(&tvanfo, m.anfo_id)) TilfoejEn(&a, 'M', m.anfo_id);
    if (GyldigRef(&tvloka, m.loka_id)) TilfoejEn(&a, 'L', m.loka_id);
    uint8_t &stjerne = b_[i].Stjerne;
    if (a.aktiAntal && IsStjerneAkti(m.akti_id)) stjerne |= 1;
    if (a.anfoAntal && IsStjerneMeda(m.anfo_id)) stjerne |= 2;
    if (a.lokaAntal && IsStjerneLoka(m.loka_id)) stjerne |= 4;
  }
}

ImportBeskrivelser::~ImportBeskrivelser() {
  for (ImportBeskrivelse &b : b_) CleanupAVS(&b.avs);
}

// Walks the descriptions in sorted order, keeping a current head. Each one is either folded into
// the head or becomes the new head. Because the key starts with the fields the test compares,
// merge candidates lie next to each other. Empty descriptions are skipped and leave the head
// unchanged.
void FletImportAVS(ImportBeskrivelser &besk, const ImportLektioner &lektioner, const TavoSkemaListe &match,
                   const std::vector<uint32_t> &orden, int art) {
  uint32_t hoved = 0;
  for (const uint32_t i : orden) {
    if (i == 0 || i >= besk.size() || i >= lektioner.size() || i >= match.size()) continue;
    if (BeskrivelseTom(besk[i].avs)) continue;
    bool flet = false;
    if (hoved) {
      const ImportLektion &a = lektioner[hoved], &b = lektioner[i];
      const TavoSkemaPost &ma = match[hoved], &mb = match[i];
      if (art == 3)
        flet = a.LektionsId != 0 && a.LektionsId == b.LektionsId;
      else if (art == 1)
        flet = SammeTid(a, ma, b, mb) && ma.akti_id == mb.akti_id;
      else
        flet = SammeTid(a, ma, b, mb) && SammeAnsatte(besk[hoved].avs, besk[i].avs);
    }
    if (!flet) {
      hoved = i;
      continue;
    }
    // Art 1 gathers employments and rooms, art 2 gathers activities and rooms, and art 3 gathers
    // all three.
    Fold(besk[hoved], besk[i], art != 1, art != 2, true);
  }
}

// Answers how many events were added. A week is skipped unless every activity of the description
// exists on that date. The activity also has to have started, must not have ended (an end date of
// 0 is open), and the date must be a school day in its calendar.
uint32_t PlacerUgevis(AVS *avs, Dato fra, Dato til) {
  if (!avs || avs->Dag < 1 || avs->Dag > 7) return 0;
  if (avs->aktiAntal == 0 && avs->anfoAntal == 0 && avs->lokaAntal == 0) return 0;
  const UgeSpan span = SpanAfDatoer(fra, til);
  // A reversed range places nothing.
  if (span.fra > span.til) return 0;
  uint32_t skrevet = 0;
  for (UgeIndeks w = span.Foerste(); w <= span.Sidste(); ++w) {
    if (!span.Indenfor(w, avs->Dag)) continue;
    const Dato d = UgeDagTilDato(IndeksTilUge(w), avs->Dag);
    bool skolen = true;
    for (uint32_t k = 0; k < avs->aktiAntal && skolen; ++k) {
      const AktiRec *a = TabRec<AktiRec>(tvakti, avs->aktiTab[k]);
      skolen = a && d >= a->Fradato && (a->Tildato == 0 || d <= a->Tildato) && IsSkoledag(d, a->skka_id);
    }
    if (!skolen) continue;
    if (AddBegivenhed(avs, 0, Aar(w), UgeNr(w), kImportStatus, true, nullptr, 0, 0)) ++skrevet;
  }
  return skrevet;
}

void PlacerUntis(const ImportLektioner &lektioner, const TavoSkemaListe &match, Dato fra, Dato til, uint32_t kilde,
                 bool dobbelt) {
  ImportBeskrivelser besk(lektioner, match);
  SorterOgFlet(besk, lektioner, match);
  for (uint32_t i = 1; i < besk.size(); ++i) {
    AVS &a = besk[i].avs;
    if (BeskrivelseTom(a)) continue;
    // Plain Untis lessons repeat weekly over the whole range; dated lessons are placed on their
    // own date only.
    if (kilde == KILDE_UNTIS) {
      PlacerUgevis(&a, fra, til);
      continue;
    }
    const Dato d = match[i].Dato;
    // A lesson flagged by LoesKonflikter for its date's week is left out unless double schedules
    // are allowed.
    if (!dobbelt && ImportKonflikt(i, UgeIndeksAf(d))) continue;
    a.Dag = UgedagAf(d);
    PlacerUgevis(&a, d, d);
  }
}

void PlacerTabulex(const ImportLektioner &lektioner, const TavoSkemaListe &match, Dato fra, Dato til,
                   uint32_t ugerICyklus, bool dobbelt) {
  Uge fraUge = 0, tilUge = 0;
  DatoTilUge(fra, &fraUge, nullptr);
  DatoTilUge(til, &tilUge, nullptr);
  const uint32_t uger = fraUge && tilUge ? AntalUger(fraUge, tilUge) : 0;
  if (uger == 0) return;
  const uint32_t cyklus = std::max<uint32_t>(ugerICyklus, 1);
  // The merge does not depend on the week, so it is done once; only the
  // weekday is set per week from the running day number.
  ImportBeskrivelser besk(lektioner, match);
  SorterOgFlet(besk, lektioner, match);
  // Steps through the range one cycle at a time. In cycle week w, lessons of day numbers
  // 5w+1..5w+5 are placed in the five days from that week's start, cut at til. With a 2-week
  // cycle, day 8 goes to weekday 3 of the second, fourth and later weeks.
  for (uint32_t c = 0; c < uger; c += cyklus)
    for (uint32_t w = 0; w < cyklus; ++w) {
      const Dato start = PlusDage(fra, 7 * (c + w));
      // Reaching past til ends the current cycle early.
      if (start > til) break;
      const Dato slut = std::min(PlusDage(start, 4), til);
      const UgeIndeks ugeIdx = UgeIndeksAf(start);
      for (uint32_t i = 1; i < besk.size(); ++i) {
        AVS &a = besk[i].avs;
        const uint32_t dagNr = match[i].Dag;
        if (BeskrivelseTom(a) || dagNr < 5 * w + 1 || dagNr > 5 * w + 5) continue;
        if (!dobbelt && ImportKonflikt(i, ugeIdx)) continue;
        a.Dag = TabulexUgedag(dagNr);
        PlacerUgevis(&a, start, slut);
        // Dag goes back to the day number, so the emptiness test gives the same answer in later
        // weeks.
        a.Dag = static_cast<uint8_t>(dagNr <= 0xFF ? dagNr : 0);
      }
    }
}

void PlacerLectio(const ImportLektioner &lektioner, const TavoSkemaListe &match, Dato fra) {
  ImportBeskrivelser besk(lektioner, match);
  FletImportAVS(besk, lektioner, match, SorterImportLektioner(lektioner, match, 3), 3);
  Uge fraUge = 0;
  DatoTilUge(fra, &fraUge, nullptr);
  for (uint32_t i = 1; i < besk.size(); ++i) {
    AVS &a = besk[i].avs;
    if (BeskrivelseTom(a)) continue;
    const ImportLektion &l = lektioner[i];
    Uge uge = l.Uge;
    if (uge < 100) {
      // The week of the year: its year is that of the lesson's own date, so
      // a lesson after New Year lands in the new year; without a date the
      // first week after the import's start that has this number.
      Uge egen = 0;
      if (GyldigDato(l.Dato)) DatoTilUge(l.Dato, &egen, nullptr);
      // With fraUge 100·A + 34, a lesson of week 2 with no date becomes week 100·(A+1) + 2.
      uint32_t aar = egen ? egen / 100 : fraUge / 100;
      if (!egen && uge < fraUge % 100) ++aar;
      uge = aar * 100 + uge;
    }
    const Dato d = UgeDagTilDato(uge, a.Dag);
    // A week and weekday that give no date place nothing.
    if (d) PlacerUgevis(&a, d, d);
  }
}

void PlacerExtSkema(const ImportLektioner &lektioner, const TavoSkemaListe &match, bool ignorer) {
  ImportBeskrivelser besk(lektioner, match);
  SorterOgFlet(besk, lektioner, match);
  for (uint32_t i = 1; i < besk.size(); ++i) {
    AVS &a = besk[i].avs;
    if (BeskrivelseTom(a)) continue;
    const Dato d = match[i].Dato;
    a.Dag = UgedagAf(d);
    // With ignorer, a lesson whose activity already has a live, overlapping row that day is not
    // placed.
    if (ignorer && AktiHarSkema(a, d)) continue;
    PlacerUgevis(&a, d, d);
  }
}

void FortrydExtImport(HWND hovedvindue) {
  char fraTekst[10] = "", tilTekst[10] = "";
  GetPrivateProfileStringA("untis", "fradato", "", fraTekst, sizeof fraTekst, StiTab.szini);
  GetPrivateProfileStringA("untis", "tildato", "", tilTekst, sizeof tilTekst, StiTab.szini);
  const uint32_t fra = static_cast<uint32_t>(strtoul(fraTekst, nullptr, 10));
  const uint32_t til = static_cast<uint32_t>(strtoul(tilTekst, nullptr, 10));
  // A stored value longer than six characters is read as a date; otherwise it is read as a week
  // code spanning Monday to Friday.
  UgeSpan span = strlen(fraTekst) > 6 ? SpanAfDatoer(fra, til) : SpanAfUger(fra, 1, til, 5);

  char tekst[160];
  snprintf(tekst, sizeof tekst, "Vil du fortryde extern import af skemadata for perioden: %s - %s?\n", fraTekst,
           tilTekst);
  // Before any import of this run the source is not known; the undo covers
  // every source alike.
  const std::string titel = ImportKildeNavn[0] ? ImportFilSti("-import") : std::string("Extern-import");
  // The default button is No, so Enter does not start the undo.
  if (MessageBoxA(hovedvindue, tekst, titel.c_str(), MB_YESNO | MB_DEFBUTTON2 | MB_ICONINFORMATION) != IDYES) return;

  const uint8_t egen = GlobalIndstillinger.insnr;
  for (UgeIndeks w = span.Foerste(); w <= span.Sidste(); ++w)
    ForHverRaekke(w, [&](uint32_t r, const SkeRec &s) {
      // Only the own institution's rows inside the span are touched. Imported events are deleted;
      // other rows with bit 0x08 set keep their row and lose only that bit, in place.
      if (s.Status == 0 || s.Ejer != egen || !span.Indenfor(w, s.Dag)) return;
      if (ErImporteret(s.Status))
        SletBegivenhed(Aar(w), UgeNr(w), s.Forste);
      else if (s.Status & 0x08)
        if (SkeRec *p = BegRaekke(Aar(w), UgeNr(w), r)) p->Status &= ~uint32_t{0x08};
    });
  // All windows and the main window are told the data changed so they redraw from the buckets.
  SendTilAlleVinduer(DATA_AENDRET, 0, 0, 0);
  if (hwndHoved) SendMessageA(hwndHoved, HOVED_DATA_AENDRET, 0, 0);
}
