// Writing events straight from a schedule window. A rewritten event is
// removed for good (SletBegivenhedEndeligt) before its new version goes in,
// so an event whose pending change was only withdrawn never exists twice.
#include "DIREKTE.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ADDBEG.h"
#include "AVSHJAELP.h"
#include "BRIKIND.h"
#include "DATO.h"
#include "INDSTIL.h"
#include "KATALOG.h"
#include "LOGFIL.h"
#include "OPTAGET.h"
#include "PLACER.h"
#include "PROGVINDUER.h"
#include "RECPRED.h"
#include "ROLLEFORSLAG.h"
#include "SKEBEG.h"
#include "SKEMAVIN.h"
#include "SKERAEKKE.h"
#include "SKEVIS.h"
#include "SLETBEG.h"
#include "TAVODATA.h"
#include "VEDLIGE.h"
#include "tavo/assert.h"

namespace {

// Id 0 stands for "no reference" and gives null without looking the table up; any other id is read
// with TabRec.
template <class R>
const R *Rec(const TabVar &tv, uint32_t n) {
  return n ? TabRec<R>(tv, n) : nullptr;
}

// Bumps the new-events change counter. When the export status window exists, it is repainted whole
// so the new count shows. Callers run this once per event they write.
void TaelOp() {
  ++AendringsTaellere[AENDRING_NYE_BEGIVENHEDER];
  if (hwndEksportStatus) InvalidateRect(hwndEksportStatus, nullptr, TRUE);
}

// Sent, not posted, so the main window has taken in the change before the caller goes on; a main
// window that is gone is passed over.
void TilHoved() {
  if (hwndHoved && IsWindow(hwndHoved)) SendMessageA(hwndHoved, HOVED_DATA_AENDRET, 0, 0);
}

// Frees a property set on every way out.
struct EgetAVS {
  AVS avs{};
  // The set is value-initialised and then put through CleanupAVS, so it starts in the form
  // CleanupAVS leaves. The destructor releases whatever tables were added since.
  EgetAVS() { CleanupAVS(&avs); }
  ~EgetAVS() { CleanupAVS(&avs); }
  // Copying is deleted so two owners never clean up the same tables.
  EgetAVS(const EgetAVS &) = delete;
  EgetAVS &operator=(const EgetAVS &) = delete;
};

// The lesson's times of the event's ring system; false without them.
bool RingTider(AVS *avs) {
  // The lesson indexes the ring system's arrays from 1, so only 1..48 is accepted. For example,
  // Lektion 3 takes element 2 of Starttid, Sluttid and Antal_std_lektioner. An event without a
  // ring system (risy_id 0) gets false and keeps its times.
  const RisyRec *r = Rec<RisyRec>(tvrisy, avs->risy_id);
  if (!r || avs->Lektion < 1 || avs->Lektion > 48) return false;
  avs->Starttid = r->Starttid[avs->Lektion - 1];
  avs->Sluttid = r->Sluttid[avs->Lektion - 1];
  avs->Antal_std_lektioner = r->Antal_std_lektioner[avs->Lektion - 1];
  return true;
}

// These split a week index into the year offset and week number that the bucket and AddBegivenhed
// calls address by.
uint8_t AarIdx(UgeIndeks i) { return IndeksTilAarOffset(i); }
uint8_t UgeNr(UgeIndeks i) { return static_cast<uint8_t>(IndeksTilUgeNr(i)); }

// Writes under the event's own id in the given week. Success is a nonzero result from
// AddBegivenhed.
bool Skriv(AVS *avs, UgeIndeks uge, uint32_t status) {
  return AddBegivenhed(avs, avs->id, AarIdx(uge), UgeNr(uge), status, true, "", 0.0, 0.0) != 0;
}

// Grows HuskUgeAVS by one slot per event and assigns the set into it. HuskCeller does not clean
// its local set afterwards, so what the set points to is left to the array's cleanup. A failed
// realloc goes to AssertFailed.
void HuskAVS(const AVS &avs) {
  auto *ny = static_cast<AVS *>(realloc(HuskUgeAVS, (HuskUgeAVSAntal + 1) * sizeof(AVS)));
  if (!ny) tavo::AssertFailed("HuskUgeAVS != NULL", "SKEMA", __LINE__);
  HuskUgeAVS = ny;
  HuskUgeAVS[HuskUgeAVSAntal++] = avs;
}

}  // namespace

// Visible entries count from 1, so 0 and anything past SkeVisAntal give 0. The status is that of
// the entry's first row, found by year index, week and first row.
uint32_t BegivenhedStatus(const SkeStruct *ske, uint32_t indeks) {
  if (!ske || !ske->lpSkeVisListe || indeks < 1 || indeks > ske->SkeVisAntal) return 0;
  const SkeVisListe &v = ske->lpSkeVisListe[indeks];
  return RaekkeStatus(v.AarIndeks, v.Uge, v.Forste);
}

// Counts only references whose record exists and whose name does not start with '*'. Employees are
// judged by the initials of the MedaRec their AnfoRec points to, and a missing table counts
// nothing. For example, activities {A, *X}, employee "AB" and room "*1" give 2.
uint32_t AntalRigtigeDeltagere(const AVS *avs) {
  if (!avs) return 0;
  uint32_t n = 0;
  for (uint32_t i = 0; avs->aktiTab && i < avs->aktiAntal; ++i)
    if (const AktiRec *a = Rec<AktiRec>(tvakti, avs->aktiTab[i]); a && a->Aktivitet[0] != '*') ++n;
  for (uint32_t i = 0; avs->anfoTab && i < avs->anfoAntal; ++i) {
    const AnfoRec *f = Rec<AnfoRec>(tvanfo, avs->anfoTab[i]);
    const MedaRec *m = f ? Rec<MedaRec>(tvmeda, f->meda_id) : nullptr;
    if (m && m->Initialer[0] != '*') ++n;
  }
  for (uint32_t i = 0; avs->lokaTab && i < avs->lokaAntal; ++i)
    if (const LokaRec *l = Rec<LokaRec>(tvloka, avs->lokaTab[i]); l && l->Lokalenr[0] != '*') ++n;
  return n;
}

namespace {

// The events of the cells of object positions oFra..oTil and time positions
// tFra..tTil into HuskUgeAVS, each event once, as HuskUge describes.
uint32_t HuskCeller(SkeStruct *ske, uint32_t oFra, uint32_t oTil, uint32_t tFra, uint32_t tTil, bool enDag) {
  // The array is emptied first, so it holds only this call's events; a null window leaves it empty
  // and returns 0.
  CleanupAVSListe();
  if (!ske) return 0;
  // In layout 'V' the grid's columns are time positions and its rows are object positions;
  // otherwise the other way round. The lookup below is given column and row accordingly.
  const bool v = ske->Layout == 'V';
  std::vector<uint64_t> set;
  // Both ranges are clamped to 1 and to the axis counts, so bounds outside the grid only shrink
  // the loop.
  for (uint32_t o = std::max<uint32_t>(oFra, 1); o <= oTil && o <= ske->ObjPos.Antal; ++o)
    for (uint32_t t = std::max<uint32_t>(tFra, 1); t <= tTil && t <= ske->TidPos.Antal; ++t) {
      const uint32_t i = FindBegivenhedICelle(ske, v ? t : o, v ? o : t, nullptr);
      if (!i) continue;
      const SkeVisListe &e = ske->lpSkeVisListe[i];
      // The key packs year index from bit 40, week from bit 32 and first row in the low 32 bits.
      // An event that covers several cells, such as a double lesson, is therefore taken once.
      const uint64_t noegle = (uint64_t{e.AarIndeks} << 40) | (uint64_t{e.Uge} << 32) | e.Forste;
      if (std::find(set.begin(), set.end(), noegle) != set.end()) continue;
      set.push_back(noegle);
      // The key stays recorded even when the first row cannot be read, so the event's other cells
      // are skipped too.
      const SkeRec *r = VisFoersteRaekke(e);
      if (!r) continue;
      // One event that is neither approved nor placed aborts the whole copy. The array is emptied
      // again and 0 is returned, even when events were already copied.
      if (!(r->Status & (SKE_KENDT | SKE_EGEN))) {
        MessageBoxA(hwndHoved,
                    "Der er begivenheder, som ikke er godkendt.\nGodkend begivenheder først inden der kopieres.",
                    "Skema", MB_OK | MB_ICONEXCLAMATION);
        CleanupAVSListe();
        return 0;
      }
      // Another installation's events and, with enDag, events on another weekday are dropped
      // without a message.
      if (r->Ejer != GlobalIndstillinger.insnr) continue;
      if (enDag && r->Dag != ske->Vis.Ugedag) continue;
      // Each copied event is loaded whole from its first row and handed to the array with HuskAVS.
      AVS a{};
      CleanupAVS(&a);
      HentAVS(e.AarIndeks, e.Uge, e.Forste, &a, false);
      HuskAVS(a);
    }
  // The array started empty, so its length is the number copied by this call.
  return HuskUgeAVSAntal;
}

}  // namespace

uint32_t HuskUge(SkeStruct *ske, uint32_t fra, uint32_t til, bool enDag) {
  // Reversed bounds are swapped; the whole time axis, 1..TidPos.Antal, is taken for each object
  // position.
  if (fra > til) std::swap(fra, til);
  return HuskCeller(ske, fra, til, 1, ske ? ske->TidPos.Antal : 0, enDag);
}

// Turns the grid column and row back into object and time positions for HuskCeller. For example,
// in layout 'V' column 3, row 5 is object 5, time 3, and HuskCeller looks up column 3, row 5
// again.
uint32_t HuskCelleBegivenheder(SkeStruct *ske, uint32_t kolonne, uint32_t raekke) {
  const bool v = ske && ske->Layout == 'V';
  const uint32_t o = v ? raekke : kolonne, t = v ? kolonne : raekke;
  return HuskCeller(ske, o, o, t, t, false);
}

void VisBrikInfo(SkeStruct *ske, uint32_t kolonne, uint32_t raekke, uint32_t flags) {
  if (!ske) return;
  // BrikInfoAVS is reloaded only for an approved or placed event of this installation; otherwise
  // it keeps its earlier contents. The information window is told to update either way.
  const uint32_t i = FindBegivenhedICelle(ske, kolonne, raekke, nullptr);
  const SkeRec *r = i ? VisFoersteRaekke(ske->lpSkeVisListe[i]) : nullptr;
  if (r && (r->Status & (SKE_KENDT | SKE_EGEN)) && r->Ejer == GlobalIndstillinger.insnr)
    HentVisAVS(ske, &BrikInfoAVS, i, true);
  if (hwndBrikInfo && IsWindow(hwndBrikInfo))
    SendMessageA(hwndBrikInfo, BRIKINFO_OPDATER, flags, reinterpret_cast<LPARAM>(ske));
}

bool PlacerDirekte(SkeStruct *ske, uint32_t kolonne, uint32_t raekke, AVS *avs) {
  if (!ske || !avs) return false;
  if (!AlleRollerSat()) {
    MessageBoxA(hwndHoved,
                "Alle rolleforslag skal være sat for at kunne indsætte en brik !\n\nDette gøres under System / Roller ",
                "Roller mangler", MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  SkeCelle c;
  // The cell must exist and lie on a weekday 1..7.
  if (!FindSkeCelle(ske, kolonne, raekke, &c) || c.dag < 1 || c.dag > 7) return false;
  const uint32_t objekt = SkeRaekkeObjekt(ske, ske->Layout == 'V' ? raekke : kolonne);
  avs->Ejer = GlobalIndstillinger.insnr;
  avs->Dag = c.dag;
  // In lesson view the lesson is the cell's slot, capped at 255 to fit the byte; in other views
  // avs keeps its own lesson.
  if (ske->Visning == 'L') avs->Lektion = static_cast<uint8_t>(std::min<uint32_t>(c.slot, 255));
  // The property letter follows the window's object kind: 'M' for employees, 'L' for rooms, 'K'
  // for anything else. The cell's object is taken out of the event under that letter.
  const char del = ske->ObjektArt == SKE_ANFO ? 'M' : ske->ObjektArt == SKE_LOKA ? 'L' : 'K';
  if (objekt) FjernAVSEgenskab(avs, del, objekt);
  // With no activity left, property 'U' goes as well.
  if (avs->aktiAntal == 0) FjernAVSEgenskab(avs, 'U', 0);
  const UgeIndeks uge = SkeAktuelUgeIndeks(ske);
  const Dato dato = UgeDagTilDato(IndeksTilUge(uge), c.dag);
  // Each check returns nonzero to refuse, and the checks run in order. The ring times are set
  // before the busy check, because that check reads Starttid and Sluttid.
  if (PeriodeCheck(avs, dato)) return false;
  if (ske->Visning == 'L' && !RingTider(avs)) return false;
  if (OptagetCheck(avs, c.dag, avs->Starttid, avs->Sluttid, dato, false)) return false;
  // The event is written in the week the window shows, with status SKE_EGEN and the event's own
  // id.
  if (!Skriv(avs, uge, SKE_EGEN)) return false;
  TaelOp();
  TilHoved();
  return true;
}

bool IndsaetBrik(SkeStruct *ske, HWND ejer, uint32_t kolonne, uint32_t raekke, AVS *avs, bool keepEvent) {
  if (!ske || !avs) return false;
  // Every tile check and its dialogs belong to CheckBrik; a refusal writes nothing.
  if (!CheckBrik(ske, ejer, kolonne, raekke, avs, keepEvent, false, nullptr, false)) return false;
  uint32_t status = SKE_EGEN;
  // A changed event (Forste set) keeps the AutoSkema and mark-1 bits of its old first row; a new
  // event gets SKE_EGEN alone.
  if (avs->Forste) status |= RaekkeStatus(avs->AarIndeks, avs->Uge, avs->Forste) & (SKE_AUTOSKEMA | SKE_MAERKE1);
  const UgeIndeks uge = SkeAktuelUgeIndeks(ske);
  // An 'P' event with two or more employees is split. Each copy keeps only employee i, with its
  // role (0 without a role table) and minutes (-1 without a minute table). Each successful copy is
  // counted on its own; a failed write is not counted, and the function still returns true.
  if (avs->Art == 'P' && avs->anfoAntal >= 2) {
    for (uint32_t i = 0; i < avs->anfoAntal; ++i) {
      EgetAVS en;
      KopierAVS(avs, &en.avs);
      CleanupAVSDel(&en.avs, 'M');
      AddAVSEgenskab(&en.avs, 'M', avs->anfoTab[i], avs->skemarolTab ? avs->skemarolTab[i] : 0,
                     avs->minutTab ? avs->minutTab[i] : -1.0f);
      if (Skriv(&en.avs, uge, status)) TaelOp();
    }
  } else if (Skriv(avs, uge, status)) {
    TaelOp();
  }
  // The id is cleared after writing, whether or not the writes succeeded.
  avs->id = 0;
  if (hwndBrikInfo && IsWindow(hwndBrikInfo)) SendMessageA(hwndBrikInfo, BRIKINFO_OPDATER, 0, 0);
  TilHoved();
  return true;
}

void FjernAktiFraSkema(uint32_t akti) {
  const AktiRec *a = Rec<AktiRec>(tvakti, akti);
  if (!a) return;
  const Dato aFra = a->Fradato, aTil = a->Tildato;
  // The activity's dates are cut to the schedule period. A zero start or an empty overlap touches
  // nothing.
  const Dato fra = std::max(aFra, SkemaPeriode.FraDato), til = std::min(aTil, SkemaPeriode.TilDato);
  if (fra == 0 || fra > til) return;
  Uge foerste = 0, sidste = 0;
  uint8_t d = 0;
  // Only the weeks of the two ends are wanted; the weekday output is discarded.
  DatoTilUge(fra, &foerste, &d);
  DatoTilUge(til, &sidste, &d);
  // Walks week indices from the first week to the last. The u >= 1 guard keeps the loop inside
  // valid indices.
  for (UgeIndeks u = UgeTilIndeks(foerste); u >= 1 && u <= UgeTilIndeks(sidste); ++u) {
    const Uge uge = IndeksTilUge(u);
    // Weeks up to and including the lock week are left as they are.
    if (SkemaPeriode.LaasUge && uge <= SkemaPeriode.LaasUge) continue;
    const uint8_t aarIdx = AarIdx(u), nr = UgeNr(u);
    const TabVar *b = BegBucketLaes(aarIdx, nr);
    if (!b || !b->pbTab) continue;
    // The events first: rewriting appends rows to the bucket being walked.
    std::vector<uint32_t> begivenheder;
    // Rows are read from 1. Only placed, undeleted rows whose activity field is akti are taken,
    // and each event is listed once, by its first row.
    for (uint32_t r = 1; r < b->wRecCnt; ++r) {
      const SkeRec *s = BegRaekkeLaes(aarIdx, nr, r);
      if (!s || !(s->Status & SKE_EGEN) || (s->Status & SKE_SLETTET) || s->akti_id != akti) continue;
      const uint32_t f = s->Forste;
      if (std::find(begivenheder.begin(), begivenheder.end(), f) == begivenheder.end()) begivenheder.push_back(f);
    }
    for (uint32_t f : begivenheder) {
      EgetAVS gammel;
      HentAVS(aarIdx, nr, f, &gammel.avs, false);
      uint32_t andre = 0;
      // Counts the activity entries other than akti; with none, the event consists only of this
      // activity and is deleted outright.
      for (uint32_t i = 0; gammel.avs.aktiTab && i < gammel.avs.aktiAntal; ++i) andre += gammel.avs.aktiTab[i] != akti;
      if (andre == 0) {
        SletBegivenhedEndeligt(aarIdx, nr, f);
        continue;
      }
      EgetAVS ny;
      KopierAVS(&gammel.avs, &ny.avs);
      while (FindAVSIndeks(&ny.avs, 'K', akti)) FjernAVSEgenskab(&ny.avs, 'K', akti);
      ny.avs.Ejer = GlobalIndstillinger.insnr;
      // The times are refreshed from the ring system for a lesson event. When that fails, the old
      // times stay.
      if (ny.avs.Lektion) RingTider(&ny.avs);
      // A day outside 1..7 gives date 0, which makes gaar false, so the event is kept and logged.
      const Dato dato = ny.avs.Dag >= 1 && ny.avs.Dag <= 7 ? UgeDagTilDato(uge, ny.avs.Dag) : 0;
      const bool gaar = AlleRollerSat() && dato && PeriodeCheck(&ny.avs, dato) == 0 &&
                        OptagetCheck(&ny.avs, ny.avs.Dag, ny.avs.Starttid, ny.avs.Sluttid, dato, false, f) == 0;
      if (!gaar) {
        LogPrintf("** Info: Begivenheden i uge %u, dag %u, lektion %u er bevaret med den aflyste aktivitet\n",
                  static_cast<unsigned>(uge % 100), static_cast<unsigned>(gammel.avs.Dag),
                  static_cast<unsigned>(gammel.avs.Lektion));
        continue;
      }
      // Deleted for good before the reduced event is added with id 0. The main window is told only
      // after such a rewrite; a plain deletion above does not notify it.
      SletBegivenhedEndeligt(aarIdx, nr, f);
      if (AddBegivenhed(&ny.avs, 0, aarIdx, nr, SKE_EGEN, true, "", 0.0, 0.0)) TaelOp();
      TilHoved();
    }
  }
}
