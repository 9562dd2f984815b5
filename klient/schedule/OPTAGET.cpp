// Cell occupation and the student-overlap list. Rows and pairs come from
// files as they are: an activity outside its table, a lesson above 48 or a
// time beyond 2400 is passed over, never used as an index or a time.

#include "OPTAGET.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "AVSHJAELP.h"
#include "DATO.h"
#include "KATALOG.h"
#include "RECPRED.h"
#include "REGNING.h"
#include "SIDEFIL.h"
#include "SKEBEG.h"
#include "SKEVIS.h"
#include "STITAB.h"
#include "VALG.h"
#include "tavo/assert.h"

namespace {

constexpr Klokkeslaet kDoegnSlut = 2400;

using Celle = SkeCelle;

// The events of the cell's row key and weekday, as the visible-event layer
// lays them out; the caller frees the table.
Begivenhed *CelleBegivenheder(SkeStruct *ske, const Celle &c, uint32_t *antal) {
  *antal = 0;
  // KaedeHoveder holds eight chain heads per row key, one per day index, so key 3 on day 2 reads
  // entry 3*8+2 = 26. With no table, or a key at or beyond KaedeRaekker, the count stays 0 and no
  // table is returned.
  if (!ske->KaedeHoveder || c.noegle >= ske->KaedeRaekker) return nullptr;
  const uint32_t hoved = ske->KaedeHoveder[static_cast<size_t>(c.noegle) * 8 + c.dag];
  // A zero head means the row key has no events on that day.
  if (hoved == 0) return nullptr;
  Begivenhed *tab = nullptr;
  uint32_t kapacitet = 0, spor = 0;
  // kapacitet starts at 0, so the callee builds the table from nothing; spor is scratch state for
  // the call.
  FindCelleBegivenheder(ske, &tab, antal, hoved, &spor, nullptr, &kapacitet);
  return tab;
}

// Minutes from start to end of a clock time span; 0 when it ends first.
uint32_t Minutter(Klokkeslaet start, Klokkeslaet slut) {
  // The check keeps the unsigned difference from wrapping: 1000 to 930 gives 0 minutes.
  if (slut < start) return 0;
  return KlokMinutter(slut) - KlokMinutter(start);
}

// Linear search of the activity ids; a description without an activity table has none.
bool HarAkti(const AVS &avs, uint32_t akti) {
  for (uint32_t i = 0; avs.aktiTab && i < avs.aktiAntal; ++i)
    if (avs.aktiTab[i] == akti) return true;
  return false;
}

// The day's working hours, [tider] starttid and sluttid.
void Arbejdstider(Klokkeslaet *start, Klokkeslaet *slut) {
  *start = static_cast<Klokkeslaet>(GetPrivateProfileIntA("tider", "starttid", 800, StiTab.szini));
  *slut = static_cast<Klokkeslaet>(GetPrivateProfileIntA("tider", "sluttid", 1600, StiTab.szini));
}

// Id 0 and ids at or beyond the activity record count are refused, which keeps them inside tables
// sized by that count.
bool GyldigAkti(uint32_t akti) { return akti != 0 && akti < tvakti.wRecCnt; }

// Appends the students of liste with the related activity to slut.
void TilfoejElever(ValgListe *slut, const ValgListe *liste, uint32_t relateret) {
  // An empty or tableless source leaves slut untouched.
  if (!liste->ObjTab || liste->Antal == 0) return;
  // Lists are 1-based with slot 0 as a header, hence the extra slot: slut holding 3 and liste
  // holding 2 grows to 6 slots, and the new students go to slots 4 and 5.
  const size_t ny = static_cast<size_t>(slut->Antal) + liste->Antal + 1;
  auto *obj = static_cast<uint32_t *>(realloc(slut->ObjTab, ny * sizeof(uint32_t)));
  // An allocation failure is reported through AssertFailed with the list's own expression text.
  if (!obj) tavo::AssertFailed("SlutList->ListTab != NULL", "OPTAGET", __LINE__);
  slut->ObjTab = obj;
  auto *vaerdier = static_cast<uint32_t *>(realloc(slut->Vaerdier, ny * sizeof(uint32_t)));
  if (!vaerdier) tavo::AssertFailed("SlutList->EkstraListTab != NULL", "OPTAGET", __LINE__);
  slut->Vaerdier = vaerdier;
  // The header slot of both parallel tables is zeroed on every append.
  obj[0] = vaerdier[0] = 0;
  for (uint32_t i = 1; i <= liste->Antal; ++i) {
    obj[slut->Antal + i] = liste->ObjTab[i];
    // Vaerdier runs parallel to ObjTab and records, for each appended student, the related
    // activity that brought them in.
    vaerdier[slut->Antal + i] = relateret;
  }
  slut->Antal += liste->Antal;
}

template <class T>
T *Alloker(size_t antal, const char *udtryk, int linje) {
  // At least one element is allocated, so a zero count still yields a pointer; calloc zero-fills,
  // which the marker tables rely on. Failure goes to AssertFailed with the caller's expression and
  // line.
  auto *p = static_cast<T *>(calloc(std::max<size_t>(antal, 1), sizeof(T)));
  if (!p) tavo::AssertFailed(udtryk, "OPTAGET", linje);
  return p;
}

}  // namespace

// With layout 'V' the row number picks the object axis and the column the day and lesson index;
// otherwise the roles swap. A zero row key returns false before the day, slot and layer are set.
bool FindSkeCelle(const SkeStruct *ske, uint32_t kolonne, uint32_t raekke, SkeCelle *c) {
  const bool v = ske->Layout == 'V';
  const uint32_t akse = v ? raekke : kolonne, indeks = v ? kolonne : raekke;
  c->noegle = SkeRaekkeNoegle(ske, akse);
  if (c->noegle == 0) return false;
  c->dag = KolonneUgedag(ske->Visning, indeks);
  c->slot = KolonneLektion(ske->Visning, ske->Vis.FoersteSlot, indeks);
  // A key was found, so the row lies on the axis the layers parallel.
  c->lag = ske->LagTabNo ? ske->LagTabNo[akse] : 1;
  return true;
}

// Scans the cell's events for the first whose cells FoersteCelle..SidsteCelle cover the cell's
// slot on the same track as the row's layer, and returns its entry, or 0. For an event over slots
// 4..6, slot 4 sets *foersteCelle to 1 and slot 5 sets it to 0.
uint32_t FindBegivenhedICelle(SkeStruct *ske, uint32_t kolonne, uint32_t raekke, uint8_t *foersteCelle) {
  if (foersteCelle) *foersteCelle = 0;
  Celle c;
  if (!FindSkeCelle(ske, kolonne, raekke, &c)) return 0;
  uint32_t antal = 0;
  Begivenhed *tab = CelleBegivenheder(ske, c, &antal);
  uint32_t fundet = 0;
  for (uint32_t i = 0; i < antal; ++i) {
    const Begivenhed &b = tab[i];
    if (b.FoersteCelle <= c.slot && c.slot <= b.SidsteCelle && b.Spor == c.lag) {
      fundet = b.Indgang;
      if (foersteCelle) *foersteCelle = c.slot == b.FoersteCelle;
      break;
    }
  }
  // The table is freed even when no event matched; with no events it is null.
  free(tab);
  return fundet;
}

// Minutes and the latest end are summed over every event in the cell, whether or not it carries
// akti. The return value says only whether any of them does.
bool CelleSummer(SkeStruct *ske, uint32_t kolonne, uint32_t raekke, uint32_t akti, uint32_t *sidsteSlut,
                 uint32_t *minutter) {
  *sidsteSlut = 0;
  *minutter = 0;
  Celle c;
  if (!FindSkeCelle(ske, kolonne, raekke, &c)) return false;
  uint32_t antal = 0;
  Begivenhed *tab = CelleBegivenheder(ske, c, &antal);
  bool har = false;
  AVS avs{};
  // The set is put into its empty state before the first load and released again after the loop,
  // since HentVisAVS reloads the same set for each event.
  CleanupAVS(&avs);
  for (uint32_t i = 0; i < antal; ++i) {
    HentVisAVS(ske, &avs, tab[i].Indgang, false);
    if (HarAkti(avs, akti)) har = true;
    // Copies: the set is packed.
    const Klokkeslaet start = avs.Starttid, slut = avs.Sluttid;
    // The activity test above runs first, so an event with a time beyond 24:00 still counts for
    // the return value while adding no minutes and no end.
    if (start > kDoegnSlut || slut > kDoegnSlut) continue;
    *minutter += Minutter(start, slut);
    *sidsteSlut = std::max(*sidsteSlut, slut);
  }
  CleanupAVS(&avs);
  free(tab);
  return har;
}

void MarkerSkemalagte(const SkeStruct *ske, const uint32_t *aktiviteter, uint32_t antal, uint8_t *skemalagt) {
  if (!skemalagt || !aktiviteter) return;
  // The marks are cleared before the early returns, so a missing week bucket leaves every activity
  // unmarked; skemalagt must hold at least antal bytes.
  memset(skemalagt, 0, antal);
  const VisningsTilstandRec &v = VisningsTilstandFor(ske->Visning);
  // Rows come from the bucket of the window's current week.
  const TabVar *b = SkemabegBucketLaes(IndeksTilUge(SkeAktuelUgeIndeks(ske)));
  if (antal == 0 || !b || !b->pbTab) return;
  const bool dage = ske->Visning == 'D';
  Klokkeslaet dagStart = 0, dagSlut = 0;
  if (dage) Arbejdstider(&dagStart, &dagSlut);
  // Record 0 is not a row; the scan starts at 1.
  for (uint32_t r = 1; r < b->wRecCnt; ++r) {
    const SkeRec &s = *reinterpret_cast<const SkeRec *>(b->pbTab + static_cast<size_t>(r) * sizeof(SkeRec));
    // Skips free and deleted rows, rows on another weekday and rows without an activity.
    if (s.Status == 0 || (s.Status & SKE_SLETTET) || s.Dag != v.Ugedag || s.akti_id == 0) continue;
    if (s.Lektion > kLektionerPrDag || s.Starttid > kDoegnSlut || s.Sluttid > kDoegnSlut) continue;
    bool paa;
    if (dage) {
      // Day view: the row counts when it overlaps the working hours. Both ends are widened by the
      // overlap interval, and ends that only touch do not count.
      paa = s.Starttid < MedSammenfaldsinterval(dagSlut) && dagStart < MedSammenfaldsinterval(s.Sluttid);
    } else {
      uint32_t foerste = 0, sidste = 0;
      uint8_t startNaer = 0, slutNaer = 0;
      // Other views map the row's times to a cell range. The window's ring system is used when
      // set, else the row's own, and the row counts when the view's current slot lies inside that
      // range.
      FindCeller(ske, &foerste, &sidste, &startNaer, &slutNaer, s.Starttid, s.Sluttid,
                 ske->RingSystem ? ske->RingSystem : s.risy_id);
      paa = foerste <= v.AktuelSlot && v.AktuelSlot <= sidste;
    }
    if (!paa) continue;
    // Every matching position is marked, so a duplicated activity is marked at each place.
    for (uint32_t i = 0; i < antal; ++i)
      if (aktiviteter[i] == s.akti_id) skemalagt[i] = 1;
  }
}

HWND VisElevsammenfald(HWND ejer, SkeStruct *ske) {
  auto *liste = Alloker<ValgListe>(1, "List != NULL", __LINE__);
  auto *slut = Alloker<ValgListe>(1, "SlutList != NULL", __LINE__);
  const uint32_t antalAkti = tvakti.wRecCnt;
  // Indexed by activity id, and ids below wRecCnt fit.
  auto *aktiTab = Alloker<uint32_t>(antalAkti + 1, "AktiTab != NULL", __LINE__);
  auto *relateret = Alloker<uint8_t>(antalAkti + 1, "AktiAktivTab != NULL", __LINE__);
  auto *skemalagt = Alloker<uint8_t>(antalAkti + 1, "AktiSkemalagtTab != NULL", __LINE__);

  // The date for the common-student lookup is the view's weekday in the window's current week.
  const Dato dato =
      UgeDagTilDato(IndeksTilUge(SkeAktuelUgeIndeks(ske)), VisningsTilstandFor(ske->Visning).Ugedag);
  const uint32_t *egne = AktuelAVS.aktiTab;
  const uint32_t antalEgne = egne ? AktuelAVS.aktiAntal : 0;

  // The partners of the event's activities, then not the activities
  // themselves. A free record is no pair.
  for (uint32_t i = 0; i < antalEgne; ++i)
    if (GyldigAkti(egne[i])) relateret[egne[i]] = 2;
  // relateret holds 2 for the event's own activities and 1 for their partners through a live pair.
  // An own activity is never lowered to 1. Own 5 with pair (5,9) marks 9 as 1; with pair (5,7) and
  // 7 also own, both stay 2.
  for (uint32_t r = 1; r < tvelvrel2.wRecCnt; ++r) {
    const Elvrel2Rec &e = *TabRec<Elvrel2Rec>(tvelvrel2, r);
    if (e.Status == 0 || !GyldigAkti(e.akti1_id) || !GyldigAkti(e.akti2_id)) continue;
    if (relateret[e.akti1_id] == 2 && relateret[e.akti2_id] != 2) relateret[e.akti2_id] = 1;
    if (relateret[e.akti2_id] == 2 && relateret[e.akti1_id] != 2) relateret[e.akti1_id] = 1;
  }
  uint32_t antal = 0;
  // Partners are gathered in ascending id order.
  for (uint32_t a = 1; a < antalAkti; ++a)
    if (relateret[a] == 1) aktiTab[antal++] = a;

  // Only partners with a row in the current cell are kept for the student lookup.
  MarkerSkemalagte(ske, aktiTab, antal, skemalagt);
  for (uint32_t i = 0; i < antal; ++i) {
    if (!skemalagt[i]) continue;
    for (uint32_t j = 0; j < antalEgne; ++j) {
      // For each scheduled partner and each own activity, the common students on the date are
      // appended under the partner's id. liste is then emptied so the next lookup starts from
      // nothing.
      FindFaellesElever(liste, aktiTab[i], egne[j], dato);
      TilfoejElever(slut, liste, aktiTab[i]);
      free(liste->ObjTab);
      free(liste->Vaerdier);
      liste->ObjTab = liste->Vaerdier = nullptr;
      liste->Antal = 0;
    }
  }
  // Taken before aktiTab is freed. It is the lowest partner id, whether or not that partner was
  // scheduled.
  const uint32_t foersteRelateret = antal ? aktiTab[0] : 0;
  FrigivValgListe(liste);
  free(aktiTab);
  free(relateret);
  free(skemalagt);

  // With no overlap the user is told, the result list is freed and a null window is returned.
  if (slut->Antal == 0) {
    MessageBoxA(ejer,
                "Ingen elevsammenfald på relaterede aktiviteter på aktuel dato.\n"
                "Start skemalægningen og klik på knappen 'Check fra' for at fjerne den grønne bundfarve.",
                "Ingen elevsammenfald", MB_OK | MB_ICONINFORMATION);
    FrigivValgListe(slut);
    return 0;
  }
  // The first own activity becomes the list's source, 0 when the event has none.
  slut->KildeRec = antalEgne ? egne[0] : 0;
  slut->Ubrugt[0] = foersteRelateret;
  slut->ListeArt = kSkemaSammenfaldArt;
  slut->TitelArt = kSammenfaldTitelArt;
  slut->Bogstav = 'K';
  slut->Caption = " Elevsammenfald på hold";
  return AabnElevListe(ejer, slut);
}
