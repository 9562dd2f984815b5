// The Gantt window: views, rows, the bar table and its characters, the
// period check, the sort buttons, the status bar and the window's life.
// Everything sized by a table's record count is sized at every rebuild.

#include "GANT.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ARRANGER.h"
#include "DATO.h"
#include "ENSMUS.h"
#include "FARVER.h"
#include "FONTE.h"
#include "GRUPPE.h"
#include "GRUPPEKNAP.h"
#include "GRUPPER.h"
#include "INDSTIL.h"
#include "KALENDER.h"
#include "NYBUTTON.h"
#include "PROGVINDUER.h"
#include "RAMME.h"
#include "SIDEFIL.h"
#include "STATUSBAR.h"
#include "STATUSFILTER.h"
#include "SWITCH.h"
#include "SWITCHTEGN.h"
#include "TABREG.h"
#include "TAVOTB.h"
#include "VINDUER.h"
#include "VISFELT.h"
#include "tavo/assert.h"

namespace {

// Ids 0 to 99 belong to the row-header sort buttons and ids from 100 to the statement's sort
// buttons. Knap routes a click by these ranges, and OpretSortKnapper makes at most 100 buttons of
// each kind, so the two ranges never overlap.
constexpr uint32_t kSortKnapId = 0;       // 0..99: row-header sort buttons
constexpr uint32_t kOpgSortKnapId = 100;  // 100 + i: statement sort buttons
// The band width handed to the toolbar as the seventh entry of the array that OnCreate passes to
// EnsCreateChildren.
constexpr int kBaandBredde = 400;
// The help topic that the window answers with for HJAELP_EMNE.
constexpr LRESULT kGantHjaelpEmne = 112;

// Returns the GANTWS that OnCreate stored in the window's user data. OnDestroy sets it back to 0,
// so after a SendMessage the callers compare Ws(h) with their pointer to learn whether the window
// was destroyed meanwhile.
GANTWS *Ws(HWND h) { return reinterpret_cast<GANTWS *>(GetWindowLongPtrA(h, GWLP_USERDATA)); }

// Reads four bytes in host order through memcpy, so a field at any offset can be read without an
// aligned load.
uint32_t LaesU32(const uint8_t *p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// Record r starts RecSize bytes times r from the table start. Record 0 is the table's first slot,
// and every loop here starts at 1, so record 0 never becomes a row.
const uint8_t *Rec(const GANTWS *ws, uint32_t r) { return ws->pTv->pbTab + size_t{r} * ws->pTd->RecSize; }

// Returns 0 when the descriptor, the table variable or its data is missing, so every builder that
// is sized by it allocates nothing and draws nothing.
uint32_t RecAntal(const GANTWS *ws) {
  return ws->pTd && ws->pTv && ws->pTv->pbTab ? ws->pTv->wRecCnt : 0;
}

// Gives the status byte of record r; GantByggRaekker and GantByggUvfoRaekker keep only the values
// 10 to 29.
uint8_t StatusAf(const GANTWS *ws, uint32_t r) { return RecStatus(ws->pTd, Rec(ws, r)); }

// A field of the descriptor by name; -1 when the table has none.
int FeltAfNavn(const TabDesc *pTd, const char *navn) {
  // Stops at the smaller of AntalFelter and MAXFELT, and a null descriptor gives -1 at once.
  for (int i = 0; pTd && i < pTd->AntalFelter && i < MAXFELT; ++i)
    if (std::strcmp(pTd->FeltTab[i].Navn, navn) == 0) return i;
  return -1;
}

// A field index below 0 reads as 0. A table without the named field therefore adds nothing to sums
// and compares as 0; GantStatusAntal relies on this for the lesson counts.
uint32_t FeltU32(const GANTWS *ws, uint32_t r, int felt) {
  return felt < 0 ? 0 : LaesU32(Rec(ws, r) + ws->pTd->FeltTab[felt].Offset);
}

// An entry of 0 in PeriodeFelter means that the table has no such period field, and the value then
// reads as 0.
uint32_t PeriodeFelt(const GANTWS *ws, uint32_t r, int pf) {
  const uint8_t f = ws->pTd->PeriodeFelter[pf];
  return f ? LaesU32(Rec(ws, r) + ws->pTd->FeltTab[f].Offset) : 0;
}

// Maps the object letter to its slot in HuskGruppe. Any other letter gives -1, and the caller then
// shows every group.
int GruppeIndeks(uint8_t bogstav) {
  switch (bogstav) {
    case 'K': return GRP_AKTI;
    case 'M': return GRP_ANFO;
    case 'L': return GRP_LOKA;
  }
  return -1;
}

// The possessive word used in the period warning. Every letter other than K and M gives the room's
// form.
const char *ObjektNavn(uint8_t bogstav) {
  switch (bogstav) {
    case 'K': return "aktivitetens";
    case 'M': return "medarbejderens";
    default: return "lokalets";
  }
}

// Gives the sort field remembered in layout 0 of the row kind, or 0 when there is no layout.
// GantByggRaekker skips sorting when this is 0.
uint32_t SortFelt(uint8_t bogstav) {
  const SwitchLayout *l = ObjSwitchLayout(kGantRaekkeArt, bogstav, 0);
  return l ? l->SortFelt : 0;
}

// Looks up rec among rows 1..ObjTabAntal. When rec is 0, is absent, or the table is missing, row 1
// becomes current if there are rows, and 0 if there are none. The first visible row is reset only
// when it is 0 or lies past the row count. For example, with 5 rows and Foerste at 8, Foerste
// becomes the current row.
void SaetAktuelRaekke(GANTWS *ws, uint32_t rec) {
  Ens &e = ws->ens;
  uint32_t r = rec && e.ObjTab ? FindObjIdx(e.ObjTab, e.ObjTabAntal, rec) : 0;
  if (r == 0 && e.ObjTabAntal > 0) r = 1;
  ws->RaekkePos.Antal = e.ObjTabAntal;
  ws->RaekkePos.Aktuel = r;
  if (ws->RaekkePos.Foerste == 0 || ws->RaekkePos.Foerste > std::max<uint32_t>(uint32_t{e.ObjTabAntal}, 1))
    ws->RaekkePos.Foerste = r ? r : 1;
}

// Allocates antal+1 zeroed slots, because slot 0 is unused and rows live at 1..n. The old table is
// freed first, so a caller that still needs the old order must copy it before calling, as
// GantByggRaekker does. The count stays 0 until the caller sets it.
uint32_t *NyObjTab(GANTWS *ws, uint32_t antal) {
  Ens &e = ws->ens;
  std::free(e.ObjTab);
  e.ObjTabAntal = 0;
  e.ObjTab = static_cast<uint32_t *>(std::calloc(size_t{antal} + 1, sizeof(uint32_t)));
  if (!e.ObjTab) tavo::AssertFailed("GANTWS->Ens.ObjTab != NULL", "GANT", __LINE__);
  return e.ObjTab;
}

// Reorders ObjTab entries 1..ObjTabAntal by the given fields; SORT_FALDENDE in option makes the
// order descending.
void SorterRaekker(GANTWS *ws, const uint32_t *felter, uint32_t antalFelter, uint32_t option) {
  Ens &e = ws->ens;
  const VisFeltKontekst kontekst{ws->hwnd, 0, 0, 0};
  SorterPaaFelter(static_cast<char>(ws->Bogstav), e.ObjTab, e.ObjTabAntal, ws->pTd, ws->pTv, &kontekst, option, 1,
                  felter, antalFelter);
}

}  // namespace

// ==================================================================== filter

bool VisKunFilter(const SkeRec *r) {
  // Tilstand 1 keeps only events with SKE_KENDT set, 2 keeps those with neither SKE_UROERT nor
  // SKE_KENDT, and 3 keeps those with SKE_UROERT but without SKE_KENDT. Any other value makes no
  // status test. Fremmed then hides events owned by this installation's insnr, and a non-zero
  // FejlKode keeps only events with that error code.
  const StatusFilter &f = BegivenhedsFilter;
  const uint32_t s = r->Status;
  switch (f.Tilstand) {
    case 1:
      if (!(s & SKE_KENDT)) return false;
      break;
    case 2:
      if (s & (SKE_UROERT | SKE_KENDT)) return false;
      break;
    case 3:
      if (!(s & SKE_UROERT) || (s & SKE_KENDT)) return false;
      break;
  }
  if (f.Fremmed && r->Ejer == GlobalIndstillinger.insnr) return false;
  if (f.FejlKode && r->Fejl != f.FejlKode) return false;
  return true;
}

// ==================================================================== view

const char *GantTitel(uint8_t bogstav, uint32_t sw) {
  // Letter M and every letter other than K and L take the default branch. There, switches 3 and 4
  // are the statement, 6 is the holiday statement, and any other switch is the chart.
  switch (bogstav) {
    case 'K': return sw == 5 ? "Aktivitets opgørelse" : "Aktivitets gantkort";
    case 'L': return "Lokale gantkort";
    default:
      if (sw == 3 || sw == 4) return "Medarbejder opgørelse";
      if (sw == 6) return "Medarbejder ferieopgørelse";
      return "Medarbejder gantkort";
  }
}

// Derives the whole view from the remembered switch: the number of switch buttons, the switch
// itself, whether it is a statement and with which layout kind, whether any row field depends on
// the week, the header and corner layouts, the titles and both column axes. GantSkiftVisning calls
// this again after a new switch has been chosen.
void GantVaelgVisning(GANTWS *ws) {
  const uint8_t b = ws->Bogstav;
  ws->SwitchArt = kGantRaekkeArt;
  uint32_t sw = ObjSwitchValgt(kGantRaekkeArt, b);
  // Capped at 100 so that the value fits the byte field.
  ws->SwitchAntal = static_cast<uint8_t>(std::min<uint32_t>(ObjSwitchAntal(kGantRaekkeArt, b), 100));
  // For M, a switch whose first field passes ObjSwitchFoersteFeltErI falls back to switch 0 when
  // medopg is off, so the view opens as a chart.
  if (b == 'M' && ObjSwitchFoersteFeltErI(kGantRaekkeArt, b, sw) && !GlobalIndstillinger.medopg) sw = 0;
  ws->Switch = static_cast<uint8_t>(std::min<uint32_t>(sw, 255));
  ws->Opgoerelse = ObjSwitchFoersteFeltErI(kGantRaekkeArt, b, sw) ? 1 : 0;
  ws->OpgSwitch = ws->OpgFeltAntal = ws->OpgArt = 0;
  if (ws->Opgoerelse) {
    ws->OpgSwitch = ws->Switch;
    // Switches 3 and 4 use the norm statement layout when normsystem is on; every other statement
    // uses kGantOpgArt.
    ws->OpgArt = GlobalIndstillinger.normsystem && (sw == 3 || sw == 4) ? kGantOpgNormArt : kGantOpgArt;
    ws->OpgFeltAntal =
        static_cast<uint8_t>(std::min<uint32_t>(ObjSwitchFeltAntal(ws->OpgArt, b, ws->OpgSwitch), 255));
  }
  ws->UgeAfhaengig = 0;
  const uint32_t n = ObjSwitchFeltAntal(kGantRaekkeArt, b, sw);
  // UgeAfhaengig is set when any field of the row layout has one of the three numbers checked
  // here.
  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t f = ObjSwitchFeltNr(kGantRaekkeArt, b, sw, i);
    if (f == 246 || f == 323 || f == 324) ws->UgeAfhaengig = 1;
  }
  ws->UgeHovedArt = kGantUgeHovedArt;
  ws->UgeHovedSwitch = static_cast<uint8_t>(std::min<uint32_t>(ObjSwitchValgt(kGantUgeHovedArt, b), 255));
  ws->HjoerneArt = kGantHjoerneArt;
  ws->HjoerneSwitch = static_cast<uint8_t>(std::min<uint32_t>(ObjSwitchValgt(kGantHjoerneArt, b), 255));
  // Copied into both titles with snprintf, so a long title is cut to fit the buffer and still ends
  // in a terminator.
  std::snprintf(ws->Titel, sizeof ws->Titel, "%s", GantTitel(b, sw));
  std::snprintf(ws->ens.Titel, sizeof ws->ens.Titel, "%s", ws->Titel);
  ws->UgeAkse = GridAkse{0, kGantUgeBredde, 1, 0, 0};
  const uint32_t opgBredde = ws->Opgoerelse ? ObjSwitchBredde(ws->OpgArt, b, ws->OpgSwitch) : 0;
  // The statement axis is kept at least 1 wide, even when there is no statement layout.
  ws->OpgAkse = GridAkse{0, std::max<uint32_t>(opgBredde, 1), 1, 0, 0};
}

// ==================================================================== bars

uint32_t GantUgeIndeks(uint32_t uge) { return UgeTilIndeks(uge); }

// Returns 0 when there is no table, when rec lies past the bars or when w is outside 1..UgeAntal.
// The table is row-major by record number, with UgeAntal bytes per record. For example, rec 3,
// UgeAntal 52 and w 10 read byte 3*52+9 = 165.
uint8_t GantTegn(const GANTWS *ws, uint32_t rec, uint32_t w) {
  if (!ws->Tegn || rec >= ws->BjaelkeAntal || w < 1 || w > ws->UgeAntal) return 0;
  return ws->Tegn[size_t{rec} * ws->UgeAntal + (w - 1)];
}

// Empties the old bars before anything else, so a failed build leaves zero counts and GantTegn
// answers 0 for every cell.
void GantByggBjaelker(GANTWS *ws) {
  std::free(ws->Bjaelker);
  std::free(ws->Tegn);
  ws->Bjaelker = nullptr;
  ws->Tegn = nullptr;
  ws->BjaelkeAntal = ws->UgeAntal = 0;
  const uint32_t antal = RecAntal(ws);
  const uint32_t N = SkemaPeriode.AntalUger;
  // An empty table leaves both arrays null.
  if (antal == 0) return;
  ws->Bjaelker = static_cast<GantBjaelke *>(std::calloc(antal, sizeof(GantBjaelke)));
  // At least one byte per record is allocated, even when the period has no weeks.
  ws->Tegn = static_cast<uint8_t *>(std::calloc(size_t{antal} * std::max<uint32_t>(N, 1), 1));
  // If either allocation failed, both are released together, so the two arrays are always present
  // or absent as a pair.
  if (!ws->Bjaelker || !ws->Tegn) {
    std::free(ws->Bjaelker);
    std::free(ws->Tegn);
    ws->Bjaelker = nullptr;
    ws->Tegn = nullptr;
    return;
  }
  ws->BjaelkeAntal = antal;
  ws->UgeAntal = N;
  // Every record asks for four indexes: the index of each year's week 1 is
  // worked out once.
  const SkemaPeriodeData &p = SkemaPeriode;
  const uint32_t foersteAar = p.FoersteUge / 100, sidsteAar = p.SidsteUge / 100;
  std::vector<int64_t> aarStart;
  // start is chosen so that the period's first week maps to index 1. For example, with a first
  // week of 33, start is -31, week 33 gives -31+33-1 = 1 and week 40 gives 8. The next year's week
  // 1 then starts at -31 plus the first year's week count, which is 21 for a 52-week year.
  int64_t start = 2 - static_cast<int64_t>(p.FoersteUge % 100);
  // The second test stops the loop if aar wraps past the largest unsigned value.
  for (uint32_t aar = foersteAar; aar <= sidsteAar && aar >= foersteAar; ++aar) {
    aarStart.push_back(start);
    start += UgerIAar(aar);
  }
  // A week before the period maps to 0 and a week after it maps to N+1. The bar loops below
  // compare with these two values, so a bar that runs off either end gets no start or end
  // character.
  const auto indeks = [&](Uge u) -> uint32_t {
    if (u < p.FoersteUge) return 0;
    if (u > p.SidsteUge || aarStart.empty()) return N + 1;
    // The bounds tests above keep u's year within foersteAar..sidsteAar, so the aarStart index
    // stays in range.
    const int64_t i = aarStart[u / 100 - foersteAar] + u % 100 - 1;
    return i < 1 ? 0 : i > N ? N + 1 : static_cast<uint32_t>(i);
  };
  for (uint32_t r = 0; r < antal; ++r) {
    GantBjaelke &b = ws->Bjaelker[r];
    b.MinStart = indeks(PeriodeFelt(ws, r, PF_MINSTARTUGE));
    b.MaxSlut = indeks(PeriodeFelt(ws, r, PF_MAXSLUTUGE));
    b.Start = indeks(PeriodeFelt(ws, r, PF_STARTUGE));
    b.Slut = indeks(PeriodeFelt(ws, r, PF_SLUTUGE));
    uint8_t *t = ws->Tegn + size_t{r} * N;
    // The span is clipped to 1..N. For example, MinStart 0 and MaxSlut N+1 fill the whole row with
    // GANT_MELLEM, because no w in the loop equals 0 or N+1.
    const uint32_t fra = std::max<uint32_t>(b.MinStart, 1), til = std::min<uint32_t>(b.MaxSlut, N);
    for (uint32_t w = fra; w <= til; ++w) {
      const bool start = w == b.MinStart, slut = w == b.MaxSlut;
      // A span of exactly one week gets GANT_EN_UGE; otherwise the first week gets GANT_START, the
      // last GANT_SLUT and the rest GANT_MELLEM.
      t[w - 1] = start && slut ? GANT_EN_UGE : start ? GANT_START : slut ? GANT_SLUT : GANT_MELLEM;
    }
  }
  // The scheduled weeks: the event rows of each week's bucket that name a
  // record of the table.
  const uint32_t objOffset = ws->pTd->ObjektOffset;
  // The table's object field must lie wholly inside an event row to be read there. When it does
  // not, no scheduled weeks are marked.
  if (objOffset + 4 > sizeof(SkeRec)) return;
  const StatusFilter &f = BegivenhedsFilter;
  // The filter runs only when at least one of its settings is non-zero.
  const bool filter = f.Tilstand || f.FejlKode || f.Fremmed;
  for (uint32_t w = 1; w <= N; ++w) {
    const TabVar *bucket = SkemabegBucketLaes(IndeksTilUge(w));
    if (!bucket || !bucket->pbTab) continue;
    // Row 0 of each bucket is skipped, as with table records.
    for (uint32_t i = 1; i < bucket->wRecCnt; ++i) {
      const auto *s = reinterpret_cast<const SkeRec *>(bucket->pbTab + size_t{i} * sizeof(SkeRec));
      if (s->Status == 0 || (s->Status & SKE_SLETTET) || (filter && !VisKunFilter(s))) continue;
      const uint32_t rec = LaesU32(reinterpret_cast<const uint8_t *>(s) + objOffset);
      // An object number of 0 or one past the table is skipped, so the Tegn index below stays in
      // bounds.
      if (rec == 0 || rec >= antal) continue;
      const GantBjaelke &b = ws->Bjaelker[rec];
      // Scheduled characters overwrite the plain ones. A scheduled week outside MinStart..MaxSlut
      // is still marked, as GANT_SKE.
      const bool start = w == b.MinStart, slut = w == b.MaxSlut;
      ws->Tegn[size_t{rec} * N + (w - 1)] =
          start && slut ? GANT_SKE_EN_UGE : start ? GANT_SKE_START : slut ? GANT_SKE_SLUT : GANT_SKE;
    }
  }
}

// Allocates kGruppeKolonner bytes per record and at least one record's worth. A failed allocation
// leaves the count at 0, so HentGruppeBits gets a zero count.
void GantByggGruppeFlag(GANTWS *ws) {
  std::free(ws->GruppeFlag);
  const uint32_t antal = RecAntal(ws);
  ws->GruppeFlag = static_cast<uint8_t *>(std::calloc(std::max<uint32_t>(antal, 1), kGruppeKolonner));
  ws->GruppeFlagAntal = ws->GruppeFlag ? antal : 0;
  HentGruppeBits(static_cast<char>(ws->Bogstav), ws->GruppeFlag, ws->GruppeFlagAntal);
}

// ==================================================================== rows

uint32_t GantAktuelRec(const GANTWS *ws) {
  // Translates the current row into a record number. The result is 0 when there are no rows or the
  // row lies out of range.
  const uint32_t r = ws->RaekkePos.Aktuel;
  return ws->ens.ObjTab && r >= 1 && r <= ws->ens.ObjTabAntal ? ws->ens.ObjTab[r] : 0;
}

// Builds ObjTab from the records whose status is 10 to 29, that fall within the period and match
// the group mask, with one row per employee in the holiday statement. It then sorts the rows,
// keeps the cursor on a record the user saw, works out the totals and marks how much must be
// repainted.
void GantByggRaekker(GANTWS *ws) {
  // While the course filter is on, the rows come from GantByggUvfoRaekker instead.
  if (ws->UvfoFilter) return GantByggUvfoRaekker(ws);
  const uint32_t antal = RecAntal(ws);
  // Copies the old row order before NyObjTab frees it. The copy is used both for the row-before
  // fallback and for the test of whether the order changed.
  const std::vector<uint32_t> foer(ws->ens.ObjTab ? ws->ens.ObjTab + 1 : nullptr,
                                   ws->ens.ObjTab ? ws->ens.ObjTab + 1 + ws->ens.ObjTabAntal : nullptr);
  uint32_t *tab = NyObjTab(ws, antal);
  const int fra = FeltAfNavn(ws->pTd, "Fradato"), til = FeltAfNavn(ws->pTd, "Tildato");
  const int meda = ws->Bogstav == 'M' && ws->Switch == 6 ? FeltAfNavn(ws->pTd, "meda_id") : -1;
  const uint8_t gruppeFelt = ws->pTd ? ws->pTd->PeriodeFelter[PF_GRUPPE] : 0;
  std::vector<uint32_t> medaSet;
  uint32_t n = 0;
  for (uint32_t r = 1; r < antal; ++r) {
    const uint8_t s = StatusAf(ws, r);
    if (s < 10 || s > 29) continue;
    // A record whose Fradato is after the period's end, or whose Tildato is before its start, is
    // left out. When the table lacks either field, that test is skipped.
    if (fra >= 0 && FeltU32(ws, r, fra) > SkemaPeriode.TilDato) continue;
    if (til >= 0 && FeltU32(ws, r, til) < SkemaPeriode.FraDato) continue;
    // A period-field entry of 0 means no group test. Otherwise the record's group field must share
    // a bit with GruppeMaske.
    if (gruppeFelt && !(LaesU32(Rec(ws, r) + ws->pTd->FeltTab[gruppeFelt].Offset) & ws->GruppeMaske)) continue;
    // Only in the holiday statement (M with switch 6): the first record in table order with a
    // given meda_id wins, and later records with the same value are dropped.
    if (meda >= 0) {
      const uint32_t m = FeltU32(ws, r, meda);
      if (std::find(medaSet.begin(), medaSet.end(), m) != medaSet.end()) continue;
      medaSet.push_back(m);
    }
    tab[++n] = r;
  }
  ws->ens.ObjTabAntal = n;
  const uint32_t felt = SortFelt(ws->Bogstav);
  if (felt) SorterRaekker(ws, &felt, 1, 0);
  // A current row that left the chart (archived, or out of the period)
  // gives its place to the row before it, as the user saw them, and not to
  // the first row.
  uint32_t aktuel = ws->pTv ? ws->pTv->AktuelRec : 0;
  if (aktuel && !FindObjIdx(tab, n, aktuel)) {
    const auto i = std::find(foer.begin(), foer.end(), aktuel);
    for (auto j = i; i != foer.end() && j != foer.begin();)
      if (FindObjIdx(tab, n, *--j)) {
        aktuel = *j;
        break;
      }
  }
  SaetAktuelRaekke(ws, aktuel);
  // The totals are worked out only once the new rows are in place.
  GantBeregnSummer(ws);
  // An unchanged order needs no full repaint, but a statement still redraws its figures.
  const bool samme = foer.size() == n && std::equal(foer.begin(), foer.end(), tab + 1);
  if (!samme)
    ws->TegnFlag |= GANT_TEGN_ALT;
  else if (ws->Opgoerelse)
    ws->TegnFlag |= GANT_TEGN_TAL;
}

// Shows only the rows with status 10 to 29 whose uvfo_id equals that of the current record. The
// result is empty when the field is missing or there is no current record. The rows are sorted by
// the layout's sort field and then by Aktivitet when that field exists, and the whole window is
// always repainted.
void GantByggUvfoRaekker(GANTWS *ws) {
  const int uvfo = FeltAfNavn(ws->pTd, "uvfo_id");
  // Read before NyObjTab frees the old ObjTab, because GantAktuelRec indexes that table.
  const uint32_t aktuel = GantAktuelRec(ws);
  const uint32_t kursus = uvfo >= 0 && aktuel ? FeltU32(ws, aktuel, uvfo) : 0;
  const uint32_t antal = RecAntal(ws);
  uint32_t *tab = NyObjTab(ws, antal);
  uint32_t n = 0;
  for (uint32_t r = 1; kursus && r < antal; ++r) {
    const uint8_t s = StatusAf(ws, r);
    if (s >= 10 && s <= 29 && FeltU32(ws, r, uvfo) == kursus) tab[++n] = r;
  }
  ws->ens.ObjTabAntal = n;
  const int navn = FeltAfNavn(ws->pTd, "Aktivitet");
  const uint32_t felter[2] = {SortFelt(ws->Bogstav), static_cast<uint32_t>(std::max(navn, 0))};
  SorterRaekker(ws, felter, navn >= 0 ? 2 : 1, 0);
  SaetAktuelRaekke(ws, aktuel);
  ws->TegnFlag |= GANT_TEGN_ALT;
}

// UgeTab maps every column to the week index of the same number. The current column is the
// program's current week, or 1 when that week lies outside 1..N, or 0 when there are no weeks. A
// statement has a single fixed column, 1.
void GantByggKolonner(GANTWS *ws) {
  Ens &e = ws->ens;
  const uint32_t N = SkemaPeriode.AntalUger;
  std::free(e.UgeTab);
  e.UgeTab = static_cast<uint32_t *>(std::calloc(size_t{N} + 1, sizeof(uint32_t)));
  if (!e.UgeTab) tavo::AssertFailed("GANTWS->Ens.UgeTab != NULL", "GANT", __LINE__);
  for (uint32_t w = 1; w <= N; ++w) e.UgeTab[w] = w;
  uint32_t k = SkemaPeriode.AktuelUgeIndeks;
  if (k == 0 || k > N) k = N ? 1 : 0;
  if (ws->Opgoerelse) {
    ws->KolPos = GridPos{1, 1, 1, 1};
  } else {
    ws->KolPos.Antal = N;
    ws->KolPos.Aktuel = k;
    // The first visible column is kept unless it is 0 or past the new week count.
    if (ws->KolPos.Foerste == 0 || ws->KolPos.Foerste > std::max<uint32_t>(N, 1)) ws->KolPos.Foerste = 1;
  }
  ws->ForrigeKol = k;
  ws->SidePos = GridPos{1, 1, 1, 1};
}

// ==================================================================== period check

bool GantPeriodeTjek(GANTWS *ws, int mode) {
  // Returns true when the current week lies within the record's Start..Slut. When the span only
  // overlaps the period, the program's week, and in a chart the column, move to Start (or to 1
  // when Start is 0) and the result is still true. For example, Start 0 and Slut 5 move to week 1,
  // while Start N+1 fails.
  const uint32_t rec = GantAktuelRec(ws);
  // A record past the bar table counts as outside, like a missing one.
  if (!rec || rec >= ws->BjaelkeAntal) return false;
  const GantBjaelke &b = ws->Bjaelker[rec];
  const uint32_t N = SkemaPeriode.AntalUger;
  // In a statement the week is the program's current one.
  const uint32_t w = ws->Opgoerelse ? SkemaPeriode.AktuelUgeIndeks : ws->KolPos.Aktuel;
  if (w >= b.Start && w <= b.Slut) return true;
  if (b.Start <= N && b.Slut >= 1) {
    const uint32_t ny = b.Start >= 1 ? b.Start : 1;
    SkemaPeriode.AktuelUgeIndeks = ny;
    if (!ws->Opgoerelse) ws->KolPos.Aktuel = ny;
    return true;
  }
  // The warning is shown only in the acting mode; the asking mode only returns false.
  if (mode == KMD_UDFOER) {
    char tekst[200];
    const char *navn = ObjektNavn(ws->Bogstav);
    std::snprintf(tekst, sizeof tekst,
                  "Du står uden for %s periode. \nPlacér markøren indenfor %s periodestreg og prøv igen!", navn,
                  navn);
    MessageBoxA(ws->hwnd, tekst, "Advarsel", MB_OK | MB_ICONEXCLAMATION);
  }
  return false;
}

// ==================================================================== sorting

void GantSorterFelt(GANTWS *ws, uint32_t i) {
  // Saves the chosen field as the layout's sort field, which SortFelt reads on later rebuilds.
  // Resetting SortMaerke and DatoFaldende makes the next date click sort ascending, and
  // SaetAktuelRaekke keeps the same record current at its new row.
  const uint32_t felt = ObjSwitchFeltNr(kGantRaekkeArt, ws->Bogstav, ws->Switch, i);
  if (i >= ObjSwitchFeltAntal(kGantRaekkeArt, ws->Bogstav, ws->Switch)) return;
  const uint32_t rec = GantAktuelRec(ws);
  ObjSwitchSaetSortFelt(kGantRaekkeArt, ws->Bogstav, felt);
  SorterRaekker(ws, &felt, 1, 0);
  ws->SortMaerke = 0;
  ws->DatoFaldende = 0;
  SaetAktuelRaekke(ws, rec);
  ws->TegnFlag |= GANT_TEGN_ALT;
}

// Sorts the rows by the number shown in statement column i. Each row's cell text is made with the
// drawing's current week and sum mode, cut to the field's character count (at most
// kSwitchMaksTegn), and turned into a number by GantTekstTal. The sort is ascending and stable, so
// rows with equal values keep their previous order.
void GantSorterOpg(GANTWS *ws, uint32_t i) {
  Ens &e = ws->ens;
  if (!ws->Opgoerelse || i >= ws->OpgFeltAntal || !e.ObjTab) return;
  const uint32_t rec = GantAktuelRec(ws);
  SwitchRaekkeValg v;
  v.hwnd = ws->hwnd;
  v.Valg1 = static_cast<int32_t>(SkemaPeriode.AktuelUgeIndeks);
  v.Valg2 = GantSumMode();
  std::vector<std::pair<float, uint32_t>> noegler;
  char tekst[kSwitchTekstLen];
  for (uint32_t r = 1; r <= e.ObjTabAntal; ++r) {
    ObjSwitchCelleTekst(ws->OpgArt, ws->Bogstav, ws->OpgSwitch, i, ws->pTd, ws->pTv, e.ObjTab[r], &v, tekst, nullptr);
    tekst[std::min<uint32_t>(ObjSwitchFeltTegn(ws->OpgArt, ws->Bogstav, ws->OpgSwitch, i), kSwitchMaksTegn)] = '\0';
    noegler.emplace_back(GantTekstTal(tekst), e.ObjTab[r]);
  }
  std::stable_sort(noegler.begin(), noegler.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
  for (uint32_t r = 1; r <= e.ObjTabAntal; ++r) e.ObjTab[r] = noegler[r - 1].second;
  ws->SortMaerke = 0;
  SaetAktuelRaekke(ws, rec);
  ws->TegnFlag |= GANT_TEGN_ALT;
}

// SortMaerke 255 marks the date as the last sort. Clicks then alternate: the first after a field
// sort is ascending and sets DatoFaldende, the second is descending and clears it, the third is
// ascending again. A table without Fradato ignores the click.
void GantSorterDato(GANTWS *ws) {
  const int fra = FeltAfNavn(ws->pTd, "Fradato");
  if (fra < 0) return;
  const uint32_t rec = GantAktuelRec(ws);
  const uint32_t felt = static_cast<uint32_t>(fra);
  // The first click after a sort button sorts ascending.
  const bool faldende = ws->SortMaerke == 255 && ws->DatoFaldende;
  SorterRaekker(ws, &felt, 1, faldende ? SORT_FALDENDE : 0);
  ws->DatoFaldende = faldende ? 0 : 1;
  ws->SortMaerke = 255;
  SaetAktuelRaekke(ws, rec);
  ws->TegnFlag |= GANT_TEGN_ALT;
}

// ==================================================================== status bar

uint32_t GantStatusAntal(const GANTWS *ws) {
  // For K, the last two status panes are dropped when every record's Elevlektioner plus
  // Kursistlektioner totals 0. The sum is kept in 64 bits so that many large counts cannot wrap.
  // OpretStatusBar sizes its arrays by this count.
  uint32_t n = ObjSwitchFeltAntal(kGantStatusArt, ws->Bogstav, 0);
  if (ws->Bogstav == 'K' && n >= 2) {
    const int elev = FeltAfNavn(ws->pTd, "Elevlektioner"), kursist = FeltAfNavn(ws->pTd, "Kursistlektioner");
    uint64_t sum = 0;
    for (uint32_t r = 1; r < RecAntal(ws); ++r) sum += uint64_t{FeltU32(ws, r, elev)} + FeltU32(ws, r, kursist);
    if (sum == 0) n -= 2;
  }
  return n;
}

// The text starts as spaces and is always terminated. With no current record it is empty and the
// colours stay 16 on 0. Otherwise the layout's text is cut at the field's character count, but
// never past the buffer.
void GantStatusTekst(const GANTWS *ws, uint32_t i, char *tekst, uint8_t *tekstFarve, uint8_t *bkFarve) {
  std::memset(tekst, ' ', kSwitchTekstLen - 1);
  tekst[kSwitchTekstLen - 1] = '\0';
  *tekstFarve = 16;
  *bkFarve = 0;
  const uint32_t rec = GantAktuelRec(ws);
  if (!rec) {
    tekst[0] = '\0';
    return;
  }
  SwitchRaekkeValg v;
  v.hwnd = ws->hwnd;
  v.Valg1 = static_cast<int32_t>(SkemaPeriode.AktuelUgeIndeks);
  uint8_t farve = 16;
  ObjSwitchCelleTekst(kGantStatusArt, ws->Bogstav, 0, i, ws->pTd, ws->pTv, rec, &v, tekst, &farve);
  const uint32_t tegn = ObjSwitchFeltTegn(kGantStatusArt, ws->Bogstav, 0, i);
  tekst[std::min<uint32_t>(tegn, kSwitchTekstLen - 1)] = '\0';
  *tekstFarve = farve;
}

// ==================================================================== sizes

int GantBredde(const GANTWS *ws, int plads) {
  // Adds two frame widths, the scrollbar, the row header, 6 pixels and the content, which is
  // either the statement layout's width or every week's column. The result is at least 150 and at
  // most the space given, except that a space below 150 still yields 150. For example, a wanted
  // 900 in a space of 600 gives 600.
  const uint32_t indhold = ws->Opgoerelse ? ObjSwitchBredde(ws->OpgArt, ws->Bogstav, ws->OpgSwitch)
                                          : uint32_t{kGantUgeBredde} * SkemaPeriode.AntalUger;
  // Summed in 64 bits so that a long period cannot overflow int.
  const int64_t b = int64_t{2} * GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CXVSCROLL) +
                    ObjSwitchBredde(kGantRaekkeArt, ws->Bogstav, ws->Switch) + 6 + indhold;
  return static_cast<int>(std::min<int64_t>(std::max<int64_t>(b, 150), std::max(plads, 150)));
}

// Allows the header, 63 pixels and every row. The minimum is room for 6 rows of 20 pixels, or 5
// for M without medopg. For example, a header of 100 with 10 rows of 13 wants 293; given 250 it
// gets 250, and given 200 it still gets the minimum of 220.
int GantHoejde(const GANTWS *ws, int plads) {
  const int hoved = kGantKolHovedHoejde + GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYFRAME) +
                    kGantStatusHoejde;
  const int raekke = ws->Opgoerelse ? kGantOpgRaekkeHoejde : kGantRaekkeHoejde;
  const int64_t h = int64_t{hoved} + 63 + int64_t{ws->ens.ObjTabAntal} * raekke;
  const int min = hoved + (ws->Bogstav == 'M' && !GlobalIndstillinger.medopg ? 5 : 6) * 20;
  return static_cast<int>(std::min<int64_t>(std::max<int64_t>(h, min), std::max(plads, min)));
}

// ==================================================================== rebuild

void GantGenopbyg(GANTWS *ws) {
  // Bars and group flags come first, then the rows, whose totals are worked out at the end of
  // GantByggRaekker. The columns are rebuilt only when they are missing or the week count changed,
  // so the column cursor and scroll survive a data change.
  GantByggBjaelker(ws);
  GantByggGruppeFlag(ws);
  GantByggRaekker(ws);
  if (ws->ens.UgeTab == nullptr || ws->KolPos.Antal != SkemaPeriode.AntalUger) GantByggKolonner(ws);
  // The bars may have changed under rows that stayed.
  ws->TegnFlag |= GANT_TEGN_ALT;
}

// The fixed-pitch font is made on first use and kept in a static for the program's life. Every
// Gantt window shares it and none frees it.
HFONT GantBjaelkeFont() {
  static HFONT f = 0;
  if (!f)
    f = CreateFontA(11, 8, 0, 0, FW_NORMAL, 0, 0, 0, OEM_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, "Terminal");
  return f;
}

// ==================================================================== drawing

namespace {

int RaekkeHoejde(const GANTWS *ws) { return ws->Opgoerelse ? kGantOpgRaekkeHoejde : kGantRaekkeHoejde; }

// A pane that is not laid out yet has a negative width, which is taken as 0.
int Bredde(const Ens &e, int rude) { return std::max(int{e.RudeB[rude]}, 0); }

// Scrolls each axis so that the current cell is in view; 8 and 16 for the
// axes that moved.
uint32_t ScrollTilAktuel(GANTWS *ws) {
  // The row count is refreshed first because a rebuild may have changed it. A statement never
  // scrolls sideways to a column.
  Ens &e = ws->ens;
  uint32_t y = e.ScrollY, x = e.ScrollX;
  ws->RaekkePos.Antal = e.ObjTabAntal;
  if (ws->RaekkePos.Aktuel)
    GridScrollTilAktuel(&ws->RaekkePos, &y, static_cast<uint32_t>(std::max(int{e.RudeH[ENS_CELLER]}, 0)),
                        &e.AkseY);
  if (!ws->Opgoerelse && ws->KolPos.Aktuel)
    GridScrollTilAktuel(&ws->KolPos, &x, static_cast<uint32_t>(Bredde(e, ENS_CELLER)), &e.AkseX);
  // Returns GANT_TEGN_SCROLL when x moved and GANT_TEGN_SCROLL_Y when y moved, so the caller
  // repaints only the affected panes.
  const uint32_t flag = (x != e.ScrollX ? uint32_t{GANT_TEGN_SCROLL} : 0u) | (y != e.ScrollY ? uint32_t{GANT_TEGN_SCROLL_Y} : 0u);
  e.ScrollY = y;
  e.ScrollX = x;
  return flag;
}

// The horizontal range is the statement layout's width, or the end of the last week column on the
// axis. The vertical range is the end of the last row.
void SaetScrollBars(GANTWS *ws) {
  Ens &e = ws->ens;
  const uint32_t bredde = ws->Opgoerelse ? ObjSwitchBredde(ws->OpgArt, ws->Bogstav, ws->OpgSwitch)
                                         : GridCelleSlut(&e.AkseX, ws->KolPos.Antal);
  if (e.hwndHScroll)
    SetScrollCtl(e.hwndHScroll, e.RudeB[ENS_CELLER], static_cast<int>(bredde), static_cast<int>(e.ScrollX));
  if (e.hwndVScroll)
    SetScrollCtl(e.hwndVScroll, e.RudeH[ENS_CELLER], static_cast<int>(GridCelleSlut(&e.AkseY, e.ObjTabAntal)),
                 static_cast<int>(e.ScrollY));
}

// The y of row r in the row panes; false when it is not in view.
bool RaekkeY(const GANTWS *ws, uint32_t r, int *y) {
  // For example, with a row height of 13, ScrollY 20 and row 3, y is 26-20 = 6. A row that is
  // partly visible counts as in view.
  const Ens &e = ws->ens;
  if (!e.ObjTab || r < 1 || r > e.ObjTabAntal) return false;
  const int rh = RaekkeHoejde(ws);
  *y = static_cast<int>(int64_t{r - 1} * rh - e.ScrollY);
  return *y + rh > 0 && *y < e.RudeH[ENS_CELLER];
}

// The visible rows of a pane: fn(row, y). The y below the last row drawn.
template <typename Fn>
int ForSynligeRaekker(GANTWS *ws, Fn fn) {
  Ens &e = ws->ens;
  const int hoejde = std::max(int{e.RudeH[ENS_CELLER]}, 0), rh = RaekkeHoejde(ws);
  // For example, ScrollY 30 and a row height of 13 start at row 3 with y = -4, a row whose top is
  // cut off. The result is 0 when no row is drawn.
  const uint32_t foerste = e.ScrollY / static_cast<uint32_t>(rh) + 1;
  int bund = 0;
  for (uint32_t r = foerste; e.ObjTab && r <= e.ObjTabAntal; ++r) {
    const int y = static_cast<int>((r - 1) * rh) - static_cast<int>(e.ScrollY);
    if (y >= hoejde) break;
    fn(r, y);
    bund = y + rh;
  }
  return bund;
}

// The rows to repaint: every visible one, or by bit 4 the previous and the
// current row only.
template <typename Fn>
void ForRaekker(GANTWS *ws, bool alle, Fn fn) {
  if (alle) {
    const int bund = ForSynligeRaekker(ws, fn);
    // Row 0 passes no record: the callbacks take it as the order to fill the pane below y.
    fn(0, bund);  // row 0: fill below the last row
    return;
  }
  int y = 0;
  const uint32_t forrige = ws->TegnetRaekke, aktuel = ws->RaekkePos.Aktuel;
  // The row that had the cursor is redrawn without its highlight only when it differs from the
  // current row.
  if (forrige != aktuel && RaekkeY(ws, forrige, &y)) fn(forrige, y);
  if (RaekkeY(ws, aktuel, &y)) fn(aktuel, y);
}

// The cursor is drawn in colours 17 on 1 in the active window and 19 on 2 in an inactive one.
uint8_t AktuelBk(const GANTWS *ws) { return ws->ens.Aktiv ? 1 : 2; }
uint8_t AktuelTekst(const GANTWS *ws) { return ws->ens.Aktiv ? 17 : 19; }

SwitchRaekkeValg RaekkeValg(const GANTWS *ws) {
  SwitchRaekkeValg v;
  v.hwnd = ws->hwnd;
  v.Valg1 = static_cast<int32_t>(SkemaPeriode.AktuelUgeIndeks);
  v.Hoejde = static_cast<uint32_t>(RaekkeHoejde(ws));
  // In a statement the rows' text starts 2 pixels down.
  v.TopMargen = ws->Opgoerelse ? 2 : 0;
  return v;
}

void FyldUnder(EnsDC *dc, int bund, int bredde, int hoejde) {
  // Fills with colour 0 from the last row's bottom to the pane's height, and nothing when the rows
  // reach the bottom.
  if (bund < hoejde) FillRectIfAny(dc->hdc, FarveBrush[0], 0, std::max(bund, 0), bredde, hoejde);
}

// Step 1: the active window makes the program's current record, week and
// date its own, and the date pane shows the date.
void StyrAktuel(GANTWS *ws) {
  // Only the active window pushes its cursor out; inactive ones follow through FoelgAktuel
  // instead.
  if (!ws->ens.Aktiv) return;
  if (const uint32_t rec = GantAktuelRec(ws); rec && ws->pTv) ws->pTv->AktuelRec = rec;
  const uint32_t w = ws->Opgoerelse ? SkemaPeriode.AktuelUgeIndeks : ws->KolPos.Aktuel;
  // A week outside the period leaves the date untouched.
  if (w < 1 || w > SkemaPeriode.AntalUger) return;
  const Dato d = GantKolonneDato(w);
  if (StatusFelter.Dato && IsWindow(StatusFelter.Dato))
    SendMessageA(StatusFelter.Dato, STATUS_DATO_SAET, 0, static_cast<LPARAM>(d));
  // SaetAktuelDato runs only when the date really changes.
  if (d != SkemaPeriode.AktuelDato) SaetAktuelDato(d);
  SkemaPeriode.AktuelUgeIndeks = w;
}

// Step 2: the corner layout for the current record and week in the
// toolbar's pane, widened to the pane, and a statement's caption after it.
void TegnHjoerne(GANTWS *ws) {
  Ens &e = ws->ens;
  // The corner band above the sort buttons is cleared.
  if (EnsDC *dc = &e.dc[ENSDC_HJOERNE_V]; dc->hdc)
    FillRectIfAny(dc->hdc, FarveBrush[0], 0, 0, Bredde(e, ENS_RAEKKEHOVED), kGantKolHovedHoejde - kGantKnapHoejde);
  EnsDC *dc = &e.dc[ENSDC_TOOLBAR];
  if (!dc->hdc || !e.hwndToolbar) return;
  // The toolbar reports its pane's width, and nothing is drawn while it is 0 or less.
  const int B = static_cast<int>(SendMessageA(e.hwndToolbar, TB_RUDEBREDDE, 0, 0));
  if (B <= 0) return;
  const int lb = static_cast<int>(ObjSwitchBredde(kGantHjoerneArt, ws->Bogstav, ws->HjoerneSwitch));
  SwitchRaekkeValg v;
  v.hwnd = ws->hwnd;
  v.Valg1 = static_cast<int32_t>(SkemaPeriode.AktuelUgeIndeks);
  // RestBredde is the room left after the corner layout, so the layout can stretch to the pane's
  // width.
  v.RestBredde = static_cast<uint32_t>(std::max(B - lb, 0));
  v.Skrift = TxtFont;
  if (const uint32_t rec = GantAktuelRec(ws))
    TegnObjSwitchRaekke(dc, 0, 0, 0, kGantHjoerneArt, ws->Bogstav, ws->HjoerneSwitch, ws->pTd, ws->pTv, rec, &v);
  else
    FillRectIfAny(dc->hdc, FarveBrush[0], 0, 0, B, kToolbarHoejde);
  if (!ws->Opgoerelse) return;
  char tekst[100];
  // The statement's caption follows the corner layout, 10 pixels after it.
  GantOpgTekst(ws, GantAktuelDato(), tekst, sizeof tekst);
  TegnFarvetTekst(dc, lb + 10, 0, 16, 6, tekst, static_cast<int>(std::strlen(tekst)), 2);
}

// A line of the week header for week index w when the table has no kind-35
// layout for it: the month's letter where a month begins, then the week
// number's two digits.
char UgeHovedTegn(uint32_t linje, uint32_t w) {
  const Uge uge = IndeksTilUge(w);
  if (linje == 1) return static_cast<char>('0' + uge % 100 / 10);
  if (linje == 2) return static_cast<char>('0' + uge % 10);
  const Dato mandag = UgeDagTilDato(uge, 1);
  const Dato forrige = w > 1 ? UgeDagTilDato(IndeksTilUge(w - 1), 1) : 0;
  // The month letter appears only where the Monday's year and month differ from the previous
  // week's. The first column always compares with 0.
  if (mandag / 100 == forrige / 100) return ' ';
  // Month m picks entry (m+11) % 12 of the letters, so month 1 picks entry 0 and month 3 picks
  // entry 2.
  return "JFMAMJJASOND"[(mandag / 100 % 100 + 11) % 12];
}

void TegnUgeKolonne(GANTWS *ws, EnsDC *dc, uint32_t w) {
  Ens &e = ws->ens;
  const int x = static_cast<int>(int64_t{w - 1} * kGantUgeBredde - e.ScrollX);
  // Weeks scrolled wholly out of the header pane are not drawn.
  if (w < 1 || w > ws->UgeAntal || x + kGantUgeBredde <= 0 || x >= Bredde(e, ENS_KOLHOVED)) return;
  SwitchRaekkeValg v;
  v.hwnd = ws->hwnd;
  v.Valg1 = static_cast<int32_t>(w);
  char tekst[kSwitchTekstLen];
  for (uint32_t linje = 0; linje < 3; ++linje) {
    uint8_t farve = 16;
    if (ObjSwitchLayout(kGantUgeHovedArt, ws->Bogstav, linje))
      ObjSwitchCelleTekst(kGantUgeHovedArt, ws->Bogstav, linje, 0, ws->pTd, ws->pTv, 0, &v, tekst, &farve);
    else
      tekst[0] = UgeHovedTegn(linje, w);
    const bool fremhaev = linje > 0 && w == ws->KolPos.Aktuel;
    TegnFarvetTekst(dc, x, 1 + 11 * static_cast<int>(linje), fremhaev ? AktuelTekst(ws) : 16,
                    fremhaev ? AktuelBk(ws) : 0, tekst, 1, 2);
  }
}

// Step 3 in a chart: the three lines of every visible week, or by bit 2
// the previous and the current week only.
void TegnUgeHoved(GANTWS *ws, uint32_t flag) {
  Ens &e = ws->ens;
  EnsDC *dc = &e.dc[ENSDC_KOLHOVED];
  if (!dc->hdc || ws->Opgoerelse) return;
  if (flag & (GANT_TEGN_ALT | GANT_TEGN_SCROLL)) {
    const int bredde = Bredde(e, ENS_KOLHOVED);
    FillRectIfAny(dc->hdc, FarveBrush[0], 0, 0, bredde, kGantKolHovedHoejde);
    // Drawing starts at the week under the left edge and stops at the first week past the pane.
    for (uint32_t w = e.ScrollX / kGantUgeBredde + 1; w <= ws->UgeAntal; ++w) {
      if (static_cast<int64_t>(w - 1) * kGantUgeBredde - e.ScrollX >= bredde) break;
      TegnUgeKolonne(ws, dc, w);
    }
  } else if (flag & GANT_TEGN_KOLONNE) {
    // The old column is redrawn without its highlight before the new one is drawn with it.
    if (ws->TegnetKol != ws->KolPos.Aktuel) TegnUgeKolonne(ws, dc, ws->TegnetKol);
    TegnUgeKolonne(ws, dc, ws->KolPos.Aktuel);
  }
}

// Step 3 in a statement: the holiday statement's band over its columns,
// and the statement's sort buttons moved with the horizontal scroll.
void TegnOpgHoved(GANTWS *ws) {
  Ens &e = ws->ens;
  EnsDC *dc = &e.dc[ENSDC_KOLHOVED];
  if (!ws->Opgoerelse || !dc->hdc) return;
  const int bredde = Bredde(e, ENS_KOLHOVED);
  const int baand = kGantKolHovedHoejde - kGantKnapHoejde;
  FillRectIfAny(dc->hdc, FarveBrush[0], 0, 0, bredde, kGantKolHovedHoejde);
  // Only in the holiday statement is a band over the two groups of columns drawn, split at the
  // start of field 5, with a line in colour 21 at the split.
  if (ws->Bogstav == 'M' && ws->OpgSwitch == 6) {
    const int skel = static_cast<int>(ObjSwitchFeltStart(ws->OpgArt, ws->Bogstav, ws->OpgSwitch, 5)) -
                     static_cast<int>(e.ScrollX);
    const int y = std::max((kGantKolHovedHoejde - 27) / 2, 0);
    const auto centrer = [&](const char *t, int fra, int til) {
      const int n = static_cast<int>(std::strlen(t));
      // Falls back to 8 pixels per character when the text cannot be measured.
      SIZE s{n * 8, 11};
      GetTextExtentPoint32A(dc->hdc, t, n, &s);
      TegnFarvetTekst(dc, fra + (til - fra - static_cast<int>(s.cx)) / 2, y, 16, 0, t, n, 2);
    };
    centrer("Ferie", -static_cast<int>(e.ScrollX), skel);
    centrer("Særlig feriedage", skel, bredde);
    FillSysColRect(dc->hdc, 21, skel, 0, skel, baand - 1);
  }
  for (uint32_t i = 0; ws->OpgSortKnapper && i < ws->OpgSortKnapAntal; ++i) {
    const int x = static_cast<int>(ObjSwitchFeltStart(ws->OpgArt, ws->Bogstav, ws->OpgSwitch, i)) -
                  static_cast<int>(e.ScrollX);
    const int b = static_cast<int>(ObjSwitchFeltBredde(ws->OpgArt, ws->Bogstav, ws->OpgSwitch, i));
    // A button scrolled out of view shrinks to size 0 rather than being hidden.
    if (x + b <= 0 || x >= bredde)
      MoveWindow(ws->OpgSortKnapper[i], 0, 0, 0, 0, TRUE);
    else
      MoveWindow(ws->OpgSortKnapper[i], x, baand, b, kGantKnapHoejde, TRUE);
    // The pane was painted over its buttons: they paint themselves again.
    InvalidateRect(ws->OpgSortKnapper[i], nullptr, FALSE);
  }
}

// Step 4: the row headers; a cancelled activity is struck through in
// colour 14 across the whole header at the row's middle.
void TegnRaekkeHoveder(GANTWS *ws, uint32_t flag) {
  Ens &e = ws->ens;
  EnsDC *dc = &e.dc[ENSDC_RAEKKEHOVED];
  if (!dc->hdc) return;
  // Every visible row is repainted on a full repaint, a vertical scroll or the row-header bit. The
  // row bit alone repaints only the old and the new cursor row.
  const bool alle = flag & (GANT_TEGN_ALT | GANT_TEGN_SCROLL_Y | GANT_TEGN_RAEKKEHOVEDER);
  if (!alle && !(flag & GANT_TEGN_RAEKKER)) return;
  const SwitchRaekkeValg v = RaekkeValg(ws);
  const int bredde = Bredde(e, ENS_RAEKKEHOVED), rh = RaekkeHoejde(ws);
  // Only activities have an Aflyst field. The test reads one byte at the field's offset and
  // strikes the row when it is 'J'.
  const int aflyst = ws->Bogstav == 'K' ? FeltAfNavn(ws->pTd, "Aflyst") : -1;
  // The solid brush is preferred when it exists.
  HBRUSH streg = FarveSolidBrush[14] ? FarveSolidBrush[14] : FarveBrush[14];
  ForRaekker(ws, alle, [&](uint32_t r, int y) {
    if (r == 0) return FyldUnder(dc, y, bredde, e.RudeH[ENS_CELLER]);
    const uint32_t rec = e.ObjTab[r];
    TegnObjSwitchRaekke(dc, 0, y, r == ws->RaekkePos.Aktuel ? AktuelBk(ws) : 0, kGantRaekkeArt, ws->Bogstav,
                        ws->Switch, ws->pTd, ws->pTv, rec, &v);
    if (aflyst >= 0 && Rec(ws, rec)[ws->pTd->FeltTab[aflyst].Offset] == 'J')
      FillRectIfAny(dc->hdc, streg, 0, y + rh / 2, bredde, y + rh / 2 + 1);
  });
}

// One week cell of a bar row: highlighted in the current row and column.
void TegnBjaelkeCelle(GANTWS *ws, EnsDC *dc, uint32_t r, int y, uint32_t w) {
  const Ens &e = ws->ens;
  const int x = static_cast<int>(int64_t{w - 1} * kGantUgeBredde - e.ScrollX);
  if (w < 1 || w > ws->UgeAntal || x + kGantUgeBredde <= 0 || x >= Bredde(e, ENS_CELLER)) return;
  // GantTegn answers 0 for a week without a bar, and that week is drawn as a space.
  const uint8_t t = GantTegn(ws, e.ObjTab[r], w);
  const char c = static_cast<char>(t ? t : ' ');
  const bool fremhaev = r == ws->RaekkePos.Aktuel || w == ws->KolPos.Aktuel;
  TegnFarvetTekst(dc, x, y, fremhaev ? AktuelTekst(ws) : 16, fremhaev ? AktuelBk(ws) : 0, &c, 1, 2);
}

// A whole bar row: one run of characters, then the current column's.
void TegnBjaelkeRaekke(GANTWS *ws, EnsDC *dc, uint32_t r, int y) {
  const Ens &e = ws->ens;
  const int bredde = Bredde(e, ENS_CELLER);
  // The run starts at the first week under the left edge. x0 is 0 or negative when that week is
  // partly scrolled away.
  const uint32_t foersteUge = e.ScrollX / kGantUgeBredde + 1;
  const int x0 = static_cast<int>((foersteUge - 1) * kGantUgeBredde) - static_cast<int>(e.ScrollX);
  std::string linje;
  for (uint32_t w = foersteUge; w <= ws->UgeAntal; ++w) {
    if (x0 + static_cast<int>((w - foersteUge) * kGantUgeBredde) >= bredde) break;
    const uint8_t t = GantTegn(ws, e.ObjTab[r], w);
    linje.push_back(static_cast<char>(t ? t : ' '));
  }
  const bool aktuel = r == ws->RaekkePos.Aktuel;
  TegnFarvetTekst(dc, x0, y, aktuel ? AktuelTekst(ws) : 16, aktuel ? AktuelBk(ws) : 0, linje.c_str(),
                  static_cast<int>(linje.size()), 2);
  // The current row is already highlighted whole. In the other rows only the current column's cell
  // is redrawn highlighted.
  if (!aktuel) TegnBjaelkeCelle(ws, dc, r, y, ws->KolPos.Aktuel);
  const int slut = x0 + static_cast<int>(linje.size()) * kGantUgeBredde;
  // The part of the row to the right of the last week is filled with colour 0.
  if (slut < bredde) FillRectIfAny(dc->hdc, FarveBrush[0], std::max(slut, 0), y, bredde, y + kGantRaekkeHoejde);
}

// Step 5: the cells. A chart by bit 2 repaints the previous and the
// current column, by bit 4 the previous and the current row; a statement
// line does not change with the column, only with its figures (64).
void TegnCeller(GANTWS *ws, uint32_t flag) {
  Ens &e = ws->ens;
  EnsDC *dc = &e.dc[ENSDC_CELLER];
  if (!dc->hdc) return;
  const int bredde = Bredde(e, ENS_CELLER), hoejde = std::max(int{e.RudeH[ENS_CELLER]}, 0);
  // GANT_TEGN_TAL forces a full repaint only in a statement; in a chart it has no effect here.
  const bool alle = flag & (GANT_TEGN_ALT | GANT_TEGN_SCROLL | GANT_TEGN_SCROLL_Y |
                            (ws->Opgoerelse ? uint32_t{GANT_TEGN_TAL} : 0u));
  if (ws->Opgoerelse) {
    if (!alle && !(flag & GANT_TEGN_RAEKKER)) return;
    SwitchRaekkeValg v = RaekkeValg(ws);
    // The same sum mode and current week as GantSorterOpg uses, so the figures shown match the
    // sort keys.
    v.Valg2 = GantSumMode();
    v.RestBredde = static_cast<uint32_t>(bredde);
    ForRaekker(ws, alle, [&](uint32_t r, int y) {
      if (r == 0) return FyldUnder(dc, y, bredde, hoejde);
      TegnObjSwitchRaekke(dc, -static_cast<int>(e.ScrollX), y, r == ws->RaekkePos.Aktuel ? AktuelBk(ws) : 0,
                          ws->OpgArt, ws->Bogstav, ws->OpgSwitch, ws->pTd, ws->pTv, e.ObjTab[r], &v);
    });
    return;
  }
  // The bar font is selected only for the chart's characters, and the old font is put back at the
  // end.
  HGDIOBJ gl = SelectObject(dc->hdc, GantBjaelkeFont());
  if (alle || (flag & GANT_TEGN_RAEKKER)) {
    ForRaekker(ws, alle, [&](uint32_t r, int y) {
      if (r == 0) return FyldUnder(dc, y, bredde, hoejde);
      TegnBjaelkeRaekke(ws, dc, r, y);
    });
  }
  if (!alle && (flag & GANT_TEGN_KOLONNE)) {
    const uint32_t forrige = ws->TegnetKol, aktuel = ws->KolPos.Aktuel;
    ForSynligeRaekker(ws, [&](uint32_t r, int y) {
      // A row repainted whole above needs no cells again.
      if ((flag & GANT_TEGN_RAEKKER) && (r == ws->TegnetRaekke || r == ws->RaekkePos.Aktuel)) return;
      if (forrige != aktuel) TegnBjaelkeCelle(ws, dc, r, y, forrige);
      TegnBjaelkeCelle(ws, dc, r, y, aktuel);
    });
  }
  SelectObject(dc->hdc, gl);
}

// Step 6: the window's own status bar along its bottom edge.
void TegnStatusBar(GANTWS *ws) {
  Ens &e = ws->ens;
  if (!e.hdc) return;
  RECT klient;
  GetClientRect(ws->hwnd, &klient);
  // The frame keeps the strip free (Ens.StatusBar) above the bottom edge.
  const int y = klient.bottom - GetSystemMetrics(SM_CYFRAME) - kGantStatusHoejde + 1;
  int x = GetSystemMetrics(SM_CXFRAME);
  RECT rc{x, y, klient.right - x, y + kGantStatusHoejde};
  FillRect(e.hdc, &rc, GetSysColorBrush(COLOR_BTNFACE));
  HGDIOBJ gl = SelectObject(e.hdc, TxtFont ? TxtFont : GetStockObject(ANSI_FIXED_FONT));
  EnsDC dc{e.hdc, kIngenFarve, kIngenFarve};
  const uint32_t n = GantStatusAntal(ws);
  char tekst[kSwitchTekstLen];
  // The panes are laid out from the left, each as wide as its field plus 4 and 2 pixels apart.
  // Drawing stops once x passes the right edge.
  for (uint32_t i = 0; i < n && x < klient.right; ++i) {
    uint8_t tf, bf;
    GantStatusTekst(ws, i, tekst, &tf, &bf);
    const int b = static_cast<int>(ObjSwitchFeltBredde(kGantStatusArt, ws->Bogstav, 0, i)) + 4;
    RECT pane{x, y + 1, x + b, y + kGantStatusHoejde - 1};
    DrawEdge(e.hdc, &pane, BDR_SUNKENOUTER, BF_RECT);
    TegnFarvetTekst(&dc, x + 2, y + 4, tf, bf, tekst, static_cast<int>(std::strlen(tekst)), 2);
    x += b + 2;
  }
  SelectObject(e.hdc, gl);
}

// Step 7: "Ialt" under the row header.
void TegnIalt(GANTWS *ws) {
  Ens &e = ws->ens;
  EnsDC *dc = &e.FodDC[0];
  if (!ws->Opgoerelse || !e.FodHoejde || !dc->hdc) return;
  const int h = static_cast<int>(e.FodHoejde);
  // The Ialt pane is filled 10 pixels wider than the row header.
  FillRectIfAny(dc->hdc, FarveBrush[32], 0, 0, static_cast<int>(e.RaekkeHovedBredde) + 10, h);
  TegnFarvetTekst(dc, 1, (h - 11) / 2, 16, 32, "Ialt", 4, 1);
}

// Step 7: the totals line under the statement's columns.
void TegnSummer(GANTWS *ws) {
  Ens &e = ws->ens;
  EnsDC *dc = &e.FodDC[1];
  if (!ws->Opgoerelse || !e.FodHoejde || !dc->hdc || !ws->OpgSummer) return;
  // ty centres text 11 pixels high in the footer.
  const int h = static_cast<int>(e.FodHoejde), ty = (h - 11) / 2;
  const int bredde = Bredde(e, ENS_CELLER);
  FillRectIfAny(dc->hdc, FarveBrush[32], 0, 0, bredde, h);
  for (uint32_t i = 0; i < ws->OpgFeltAntal; ++i) {
    const SwitchFelt *f = ObjSwitchFelt(ws->OpgArt, ws->Bogstav, ws->OpgSwitch, i);
    if (!f) continue;
    const int x = static_cast<int>(ObjSwitchFeltStart(ws->OpgArt, ws->Bogstav, ws->OpgSwitch, i)) -
                  static_cast<int>(e.ScrollX);
    const int b = static_cast<int>(SwitchFeltBredde(f));
    // A column wholly outside the pane is skipped.
    if (x + b < 0 || x >= bredde) continue;
    if (f->StregVenstre) FillSysColRect(dc->hdc, COLOR_BTNTEXT, x, 0, x, h - 1);
    if (f->StregHoejre) FillSysColRect(dc->hdc, COLOR_BTNTEXT, x + b - 1, 0, x + b - 1, h - 1);
    const char *t = ws->OpgSummer[i];
    // The total starts at the field's left line and padding, less 5 pixels, and at most
    // kGantSumLaengde characters are drawn.
    TegnFarvetTekst(dc, x + static_cast<int>(f->StregVenstre + f->LuftVenstre) - 5, ty, 16, 32, t,
                    static_cast<int>(strnlen(t, kGantSumLaengde)), 1);
  }
}

// Step 8: what the picture now shows, for the next repaint to compare.
void HuskTegnet(GANTWS *ws) {
  // GantOpfrisk and TegnRude compare these values with the live ones to decide which parts to
  // repaint next time.
  const Ens &e = ws->ens;
  ws->Tegnet = 1;
  ws->TegnetAktiv = e.Aktiv;
  ws->TegnetKol = ws->KolPos.Aktuel;
  ws->TegnetRaekke = ws->RaekkePos.Aktuel;
  ws->TegnetUge = SkemaPeriode.AktuelUgeIndeks;
  ws->TegnetScrollX = e.ScrollX;
  ws->TegnetScrollY = e.ScrollY;
}

// The parts a pane's own repaint message asks for. A pane painted with a
// cursor or scroll the rest of the picture does not show yet leaves the
// next repaint to do everything.
void TegnRude(GANTWS *ws, UINT msg, LPARAM rude) {
  Ens &e = ws->ens;
  // A pane that asks to be painted after the cursor or the scroll has moved forces a full repaint
  // on the next refresh, so its neighbours catch up.
  if (ws->Tegnet && (ws->KolPos.Aktuel != ws->TegnetKol || ws->RaekkePos.Aktuel != ws->TegnetRaekke ||
                     e.ScrollX != ws->TegnetScrollX || e.ScrollY != ws->TegnetScrollY))
    ws->TegnFlag |= GANT_TEGN_ALT;
  switch (msg) {
    case TB_RUDE_TEGN:
      return TegnHjoerne(ws);
    case ENS_KOLHOVED_TEGN:
      // A column-header request from any window other than the header pane, such as the corner,
      // draws the corner.
      if (static_cast<HWND>(rude) != e.hwndKolHoved) return TegnHjoerne(ws);
      if (ws->Opgoerelse) TegnOpgHoved(ws);
      // In a statement TegnUgeHoved returns at once, so only the statement header is drawn.
      TegnUgeHoved(ws, GANT_TEGN_ALT);
      return TegnStatusBar(ws);
    case ENS_RAEKKEHOVED_TEGN:
      return TegnRaekkeHoveder(ws, GANT_TEGN_ALT);
    case ENS_CELLER_TEGN:
      return TegnCeller(ws, GANT_TEGN_ALT);
    case ENS_FODVENSTRE_TEGN:
      return TegnIalt(ws);
    case ELEMENT_DOKKET_AKTIV:
      return TegnSummer(ws);
  }
}

}  // namespace

// StyrAktuel runs first so that the corner, the status bar and the other windows see the new
// current record and week. The frame is repainted only on a full repaint. The totals are redrawn
// on a full repaint, on either scroll, or when the figures change.
void TegnGantVindue(GANTWS *ws, uint32_t flag) {
  if (!flag) return;
  Ens &e = ws->ens;
  StyrAktuel(ws);
  if (flag & GANT_TEGN_ALT) EnsPaintFrame(&e);
  TegnHjoerne(ws);
  if (ws->Opgoerelse) {
    if (flag & (GANT_TEGN_ALT | GANT_TEGN_SCROLL)) TegnOpgHoved(ws);
  } else {
    TegnUgeHoved(ws, flag);
  }
  TegnRaekkeHoveder(ws, flag);
  TegnCeller(ws, flag);
  TegnStatusBar(ws);
  TegnIalt(ws);
  if (flag & (GANT_TEGN_ALT | GANT_TEGN_SCROLL | GANT_TEGN_SCROLL_Y | GANT_TEGN_TAL)) TegnSummer(ws);
  HuskTegnet(ws);
}

void GantOpfrisk(GANTWS *ws, uint32_t byg, uint32_t flag) {
  Ens &e = ws->ens;
  // GANT_BYG_NAESTE moves the table's current record to the next row before the rebuild, or to the
  // previous row when the cursor is on the last. This lets a neighbour take over when the current
  // record leaves the chart. For example, with 5 rows, row 5 moves to 4 and row 2 moves to 3; a
  // single row moves nowhere.
  if ((byg & GANT_BYG_NAESTE) && e.ObjTab && ws->pTv) {
    const uint32_t r = ws->RaekkePos.Aktuel;
    const uint32_t ny = r < e.ObjTabAntal ? r + 1 : r > 1 ? r - 1 : 0;
    if (r && ny) ws->pTv->AktuelRec = e.ObjTab[ny];
  }
  if (byg) GantByggRaekker(ws);
  // Collects the pending flags together with whatever the scroll to the cursor moved, then clears
  // the pending flags.
  flag |= ws->TegnFlag | ScrollTilAktuel(ws);
  ws->TegnFlag = 0;
  // A window never painted, or one whose activation changed since, is repainted whole.
  if (!ws->Tegnet || e.Aktiv != ws->TegnetAktiv) flag |= GANT_TEGN_ALT;
  if (ws->KolPos.Aktuel != ws->TegnetKol || (ws->Opgoerelse && SkemaPeriode.AktuelUgeIndeks != ws->TegnetUge))
    flag |= GantKolonneTegnFlag(ws);
  if (ws->RaekkePos.Aktuel != ws->TegnetRaekke) flag |= GANT_TEGN_RAEKKER;
  if (e.ScrollX != ws->TegnetScrollX) flag |= GANT_TEGN_SCROLL;
  if (e.ScrollY != ws->TegnetScrollY) flag |= GANT_TEGN_SCROLL_Y;
  SaetScrollBars(ws);
  TegnGantVindue(ws, flag);
}

// ==================================================================== window

namespace {

// Destroys the sort buttons while their arrays still exist, then frees every array and, last of
// all, the GANTWS itself. The pointer must not be used after this call.
void Frigiv(GANTWS *ws) {
  Ens &e = ws->ens;
  for (HWND *tab : {ws->SortKnapper, ws->OpgSortKnapper})
    for (uint32_t i = 0; tab && i < (tab == ws->SortKnapper ? ws->SortKnapAntal : ws->OpgSortKnapAntal); ++i)
      if (tab[i] && IsWindow(tab[i])) DestroyWindow(tab[i]);
  std::free(ws->SortKnapper);
  std::free(ws->OpgSortKnapper);
  std::free(ws->GruppeFlag);
  std::free(ws->Bjaelker);
  std::free(ws->Tegn);
  std::free(e.ObjTab);
  std::free(e.UgeTab);
  std::free(e.hwndSwitchButtons);
  std::free(ws->OpgSummer);
  std::free(ws->StatBar.hwndStatBar);
  std::free(ws->StatBar.StatHDC);
  std::free(ws->StatBar.statbarWindowNr);
  std::free(ws);
}

// Both kinds of sort button are destroyed and made again from the current switch. The row-header
// buttons sit side by side and are clipped to the header's width. For example, a header 200 wide
// with three fields of 80 gets buttons of 80, 80 and 40.
void OpretSortKnapper(GANTWS *ws) {
  Ens &e = ws->ens;
  for (uint32_t i = 0; ws->SortKnapper && i < ws->SortKnapAntal; ++i)
    if (ws->SortKnapper[i] && IsWindow(ws->SortKnapper[i])) DestroyWindow(ws->SortKnapper[i]);
  std::free(ws->SortKnapper);
  ws->SortKnapper = nullptr;
  ws->SortKnapAntal = 0;
  const uint32_t antal = std::min<uint32_t>(ObjSwitchFeltAntal(kGantRaekkeArt, ws->Bogstav, ws->Switch), 100);
  ws->SortKnapper = static_cast<HWND *>(std::calloc(std::max<uint32_t>(antal, 1), sizeof(HWND)));
  if (!ws->SortKnapper) tavo::AssertFailed("GANTWS->SortKnapper != NULL", "GANT", __LINE__);
  // The buttons go into the left corner pane when it exists, otherwise into the window itself.
  const HWND hjoerne = e.hwndHjoerneV ? e.hwndHjoerneV : ws->hwnd;
  const int rudeBredde = static_cast<int>(e.RaekkeHovedBredde);
  int x = 0;
  for (uint32_t i = 0; i < antal; ++i) {
    const char *navn = SwitchFeltNavn(ws->pTd, ObjSwitchFeltNr(kGantRaekkeArt, ws->Bogstav, ws->Switch, i));
    const std::string tip = std::string("Sorter efter ") + navn;
    int b = static_cast<int>(ObjSwitchFeltBredde(kGantRaekkeArt, ws->Bogstav, ws->Switch, i));
    b = std::max(0, std::min(b, rudeBredde - x));
    ws->SortKnapper[i] = CreateNyButtonWnd(e.hInstance, hjoerne, ws->hwnd, kSortKnapId + i, 0, 0, x,
                                           kGantKolHovedHoejde - kGantKnapHoejde, b, kGantKnapHoejde, tip.c_str(),
                                           navn);
    if (ws->SortKnapper[i]) ShowWindow(ws->SortKnapper[i], SW_SHOW);
    x += b;
  }
  ws->SortKnapAntal = antal;

  for (uint32_t i = 0; ws->OpgSortKnapper && i < ws->OpgSortKnapAntal; ++i)
    if (ws->OpgSortKnapper[i] && IsWindow(ws->OpgSortKnapper[i])) DestroyWindow(ws->OpgSortKnapper[i]);
  std::free(ws->OpgSortKnapper);
  ws->OpgSortKnapper = nullptr;
  ws->OpgSortKnapAntal = 0;
  // Outside a statement the statement's buttons are left empty.
  if (!ws->Opgoerelse) return;
  const uint32_t n = std::min<uint32_t>(ws->OpgFeltAntal, 100);
  ws->OpgSortKnapper = static_cast<HWND *>(std::calloc(std::max<uint32_t>(n, 1), sizeof(HWND)));
  if (!ws->OpgSortKnapper) tavo::AssertFailed("GANTWS->OpgSortKnapper != NULL", "GANT", __LINE__);
  const HWND hoved = e.hwndKolHoved ? e.hwndKolHoved : ws->hwnd;
  x = 0;
  for (uint32_t i = 0; i < n; ++i) {
    const char *navn = SwitchFeltNavn(ws->pTd, ObjSwitchFeltNr(ws->OpgArt, ws->Bogstav, ws->OpgSwitch, i));
    const std::string tip = std::string("Sorter efter ") + navn;
    const int b = static_cast<int>(ObjSwitchFeltBredde(ws->OpgArt, ws->Bogstav, ws->OpgSwitch, i));
    ws->OpgSortKnapper[i] = CreateNyButtonWnd(e.hInstance, hoved, ws->hwnd, kOpgSortKnapId + i, 0, 0, x,
                                              kGantKolHovedHoejde - kGantKnapHoejde, b, kGantKnapHoejde,
                                              tip.c_str(), navn);
    if (ws->OpgSortKnapper[i]) ShowWindow(ws->OpgSortKnapper[i], SW_SHOW);
    x += b;
  }
  ws->OpgSortKnapAntal = n;
}

// Each status pane gets the window itself and its own DC. The arrays hold at least one entry, even
// when there are no panes.
void OpretStatusBar(GANTWS *ws) {
  GantStatBar &s = ws->StatBar;
  s.Antal = GantStatusAntal(ws);
  const size_t n = std::max<uint32_t>(s.Antal, 1);
  s.hwndStatBar = static_cast<HWND *>(std::calloc(n, sizeof(HWND)));
  if (!s.hwndStatBar) tavo::AssertFailed("GANTWS->StatBar.hwndStatBar != NULL", "GANT", __LINE__);
  s.StatHDC = static_cast<HDC *>(std::calloc(n, sizeof(HDC)));
  if (!s.StatHDC) tavo::AssertFailed("GANTWS->StatBar.StatHDC!= NULL", "GANT", __LINE__);
  s.statbarWindowNr = static_cast<uint32_t *>(std::calloc(n, sizeof(uint32_t)));
  if (!s.statbarWindowNr) tavo::AssertFailed("GANTWS->StatBar.statbarWindowNr != NULL", "GANT", __LINE__);
  // The panes are painted into the window's own DC along its bottom edge.
  for (uint32_t i = 0; i < s.Antal; ++i) {
    s.hwndStatBar[i] = ws->hwnd;
    s.StatHDC[i] = ws->ens.hdc;
    s.statbarWindowNr[i] = i;
  }
}

void SaetAreal(GANTWS *ws) {
  Ens &e = ws->ens;
  const int cxf = GetSystemMetrics(SM_CXFRAME), cyf = GetSystemMetrics(SM_CYFRAME);
  RECT rc;
  GetClientRect(ws->hwnd, &rc);
  e.Areal[0] = cxf;
  // The area starts 22 pixels below the caption.
  e.Areal[1] = cyf + GetSystemMetrics(SM_CYCAPTION) + 22;
  e.Areal[2] = rc.right - 1 - cxf;
  e.Areal[3] = rc.bottom - 1 - cyf;
}

void SaetAkser(GANTWS *ws) {
  Ens &e = ws->ens;
  // A statement scrolls over its layout's axis; a chart scrolls over the weeks.
  e.AkseX = ws->Opgoerelse ? ws->OpgAkse : ws->UgeAkse;
  e.AkseY = ws->Opgoerelse ? GridAkse{2, kGantRaekkeHoejde, 1, 2, 0} : GridAkse{0, kGantRaekkeHoejde, 1, 0, 0};
  e.KolHovedHoejde = kGantKolHovedHoejde;
  e.RaekkeHovedBredde = ObjSwitchBredde(kGantRaekkeArt, ws->Bogstav, ws->Switch);
  e.SkiftBredde = static_cast<uint32_t>(ws->SwitchAntal * GetSystemMetrics(SM_CXVSCROLL));
  e.StyrX = &ws->KolPos;
  e.StyrY = &ws->RaekkePos;
}

// The GANTWS is stored in the user data first, because messages sent during creation look it up
// through Ws. The layout is worked out twice: once before the child panes exist, and again after
// StatusBar and Fod have their final values.
void OnCreate(HWND h, GANTWS *ws) {
  SetWindowLongPtrA(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(ws));
  ws->hwnd = h;
  Ens &e = ws->ens;
  e.hwndParent = GetParent(h);
  e.EgenRamme = 1;
  e.ScrollFlag = ENS_SCROLL_H | ENS_SCROLL_V;
  e.hdc = GetDC(h);
  SaetAreal(ws);
  SaetAkser(ws);
  EnsCalcLayout(&e);

  // One slot more than there are switch buttons.
  e.hwndSwitchButtons = static_cast<HWND *>(std::calloc(ws->SwitchAntal + 1u, sizeof(HWND)));
  const uint32_t toolbar[7] = {ws->Bogstav, 0, ws->GruppeMaske, 0, 1, 0, kBaandBredde};
  // The totals' footer panes exist in every view; only a statement shows them.
  e.Fod = 1;
  EnsCreateChildren(&e, h, ws->SwitchAntal, toolbar, TxtFont, true, true,
                    ws->Bogstav == 'K' ? "Sorter efter dato" : nullptr);
  // The window paints its own panes in the strip, so the frame makes no
  // status bar of its own but keeps the room for it.
  e.StatusBar = 1;
  e.Fod = ws->Opgoerelse;
  EnsCalcLayout(&e);
  // The current switch's button is locked down to show the view in use.
  if (e.hwndSwitchButtons && ws->Switch < ws->SwitchAntal && e.hwndSwitchButtons[ws->Switch])
    SendMessageA(e.hwndSwitchButtons[ws->Switch], NYB_LAAS_NED, 0, 0);

  OpretSortKnapper(ws);
  // One total string of kGantSumLaengde characters per statement field, and at least one.
  ws->OpgSummer = static_cast<char(*)[kGantSumLaengde]>(
      std::calloc(std::max<uint32_t>(ws->OpgFeltAntal, 1), kGantSumLaengde));
  GantByggBjaelker(ws);
  GantByggGruppeFlag(ws);
  GantByggKolonner(ws);
  GantByggRaekker(ws);
  // The window becomes active only when the parent agrees, and the parent is told when it does.
  if (SendMessageA(e.hwndParent, ENS_MAA_AKTIVERES, 0, (LPARAM)h)) {
    e.Aktiv = e.CaptionAktiv = 1;
    ws->Aktiv = 1;
    SendMessageA(e.hwndParent, ENS_BLEV_AKTIV, 1, (LPARAM)h);
  }
  VinduesListeTilfoej(h);
  OpretStatusBar(ws);
  ScrollTilAktuel(ws);
  SaetScrollBars(ws);
}

// Returns true when the window's parent has the ElementWndClass class. Such a window is neither in
// the window list nor reported to the main window when it closes.
bool IEnCelle(HWND h) {
  char klasse[64] = "";
  const HWND p = GetParent(h);
  return p && GetClassNameA(p, klasse, sizeof klasse) > 0 && std::strcmp(klasse, "ElementWndClass") == 0;
}

void OnDestroy(HWND h, GANTWS *ws) {
  if (GetCapture() == h) ReleaseCapture();
  // Cleared before anything is freed, so every later message goes to DefWindowProcA.
  SetWindowLongPtrA(h, GWLP_USERDATA, 0);
  if (!IEnCelle(h)) {
    VinduesListeFjern(h);
    if (!LukkerAlleVinduer && hwndHoved && hwndHoved != h && IsWindow(hwndHoved))
      SendMessageA(hwndHoved, HOVED_VINDUE_LUKKET, 0, (LPARAM)h);
  }
  // The group bits are saved while GruppeFlag still exists; Frigiv frees it.
  GemGruppeBits(static_cast<char>(ws->Bogstav), ws->GruppeFlag, ws->GruppeFlagAntal);
  Frigiv(ws);
}

void Tegn(GANTWS *ws, uint32_t flag = 0) {
  // Does nothing once the window no longer holds ws.
  if (Ws(ws->hwnd) == ws) GantOpfrisk(ws, 0, flag);
}

void Knap(HWND h, GANTWS *ws, WPARAM id) {
  // The switch button range is tested before the other ids.
  if (id >= ENS_SKIFT_ID && id < ENS_SKIFT_ID + 100) return GantSkiftVisning(ws, static_cast<uint32_t>(id - ENS_SKIFT_ID));
  switch (id) {
    case NYB_LUK: DestroyWindow(h); return;
    case NYB_MAKSIMER: EnsMaximize(h, &ws->ens); return;
    case NYB_MINIMER: EnsMinimize(h, &ws->ens); return;
  }
  // Ids below 100 are row-header sort buttons; ids from 100 up to ENS_SKIFT_ID are statement sort
  // buttons.
  if (id < kOpgSortKnapId)
    GantSorterFelt(ws, static_cast<uint32_t>(id - kSortKnapId));
  else if (id < ENS_SKIFT_ID)
    GantSorterOpg(ws, static_cast<uint32_t>(id - kOpgSortKnapId));
  Tegn(ws);
}

// Activation first; then the clicked row and week become current.
void Klik(GANTWS *ws, UINT msg, LPARAM lParam) {
  Ens &e = ws->ens;
  const HWND h = ws->hwnd;
  if (!e.Aktiv) {
    // Activation may be refused, and the click is then ignored. It may also destroy the window,
    // which is why Ws is checked afterwards.
    if (!SendMessageA(e.hwndParent, ENS_MAA_AKTIVERES, 0, (LPARAM)h)) return;
    SendMessageA(h, VINDUE_AKTIVER, 1, 0);
    if (Ws(h) != ws) return;
  }
  if (msg == ENS_KOLHOVED_NED) {
    // A column-header click sorts by date only in an activity chart; elsewhere it only repaints.
    if (ws->Bogstav == 'K' && !ws->Opgoerelse) GantSorterDato(ws);
    Tegn(ws);
    return;
  }
  const uint32_t forrigeRec = GantAktuelRec(ws);
  if (msg == ENS_CELLER_NED && !ws->Opgoerelse) {
    // The coordinates are signed 16-bit values, and negatives count as 0. A click outside the rows
    // or weeks leaves the cursor where it was.
    const int x = std::max<int>(static_cast<short>(LOWORD(lParam)), 0);
    const uint32_t w = GridPixelTilCelle(&e.AkseX, static_cast<uint32_t>(x) + e.ScrollX);
    if (w >= 1 && w <= ws->KolPos.Antal) ws->KolPos.Aktuel = w;
  }
  const int y = std::max<int>(static_cast<short>(HIWORD(lParam)), 0);
  const uint32_t r = GridPixelTilCelle(&e.AkseY, static_cast<uint32_t>(y) + e.ScrollY);
  if (r >= 1 && r <= e.ObjTabAntal) ws->RaekkePos.Aktuel = r;
  GantEfterTast(ws, forrigeRec);
  if (Ws(h) != ws) return;
  // The other windows follow the object and the week.
  if (const uint32_t rec = GantAktuelRec(ws)) SendTilAlleVinduer(AKTUEL_AENDRET, ws->Bogstav, rec, h);
  Tegn(ws);
}

// Another window moved the current object or week. The figures are worked
// out again as a column move here would: a statement's totals only change
// with its rows.
void FoelgAktuel(GANTWS *ws, WPARAM bogstav) {
  // The active window is the source of the change and is left alone.
  if (ws->ens.Aktiv) return;
  const uint32_t foer = ws->Opgoerelse ? ws->TegnetUge : ws->KolPos.Aktuel;
  if (bogstav == ws->Bogstav && ws->pTv) SaetAktuelRaekke(ws, ws->pTv->AktuelRec);
  const uint32_t uge = SkemaPeriode.AktuelUgeIndeks;
  // A week outside the columns puts the column cursor on 1, or on 0 when there are no columns.
  if (!ws->Opgoerelse) ws->KolPos.Aktuel = uge >= 1 && uge <= ws->KolPos.Antal ? uge : ws->KolPos.Antal ? 1 : 0;
  const uint32_t ny = ws->Opgoerelse ? uge : ws->KolPos.Aktuel;
  // A column-change flag is asked for only when both the old and the new week are non-zero.
  Tegn(ws, foer && ny ? GantKolonneSkift(ws, foer, ny) : 0);
}

bool TastNed(GANTWS *ws, UINT msg, WPARAM wParam, LPARAM lParam) {
  const HWND h = ws->hwnd;
  const uint32_t forrigeRec = GantAktuelRec(ws);
  // Saved before the key is handled, so the column move can later be compared with it.
  ws->ForrigeKol = ws->Opgoerelse ? SkemaPeriode.AktuelUgeIndeks : ws->KolPos.Aktuel;
  // Returns false when the key was not handled, so the window procedure can pass WM_SYSKEYDOWN on
  // to DefWindowProcA.
  if (!GantTastNed(ws, msg, wParam, lParam)) return false;
  if (Ws(h) != ws) return true;
  GantEfterTast(ws, forrigeRec);
  Tegn(ws);
  return true;
}

}  // namespace

void GantSkiftVisning(GANTWS *ws, uint32_t n) {
  // Choosing the current switch, or one past the last, does nothing.
  if (n == ws->Switch || n >= ws->SwitchAntal) return;
  const HWND h = ws->hwnd;
  Ens &e = ws->ens;
  RECT skrivebord{0, 0, 0, 0};
  if (hwndDesktop && IsWindow(hwndDesktop)) GetClientRect(hwndDesktop, &skrivebord);
  const bool udenMedopg =
      ws->Bogstav == 'M' && !GlobalIndstillinger.medopg && ObjSwitchFoersteFeltErI(kGantRaekkeArt, 'M', n);
  const bool forBred =
      skrivebord.right > 0 && ObjSwitchBredde(kGantRaekkeArt, ws->Bogstav, n) > static_cast<uint32_t>(skrivebord.right);
  // A refused switch re-raises its own button and presses down the current one again, so the
  // buttons keep showing the view in use. A switch too wide for the desktop also gets a message;
  // the M statement without medopg is refused without one.
  if (udenMedopg || forBred) {
    if (forBred)
      MessageBoxA(h, "Denne 'switch' kan ikke vises, da den er for bred til denne skærmopløsning!", "OBS!",
                  MB_OK | MB_ICONEXCLAMATION);
    if (e.hwndSwitchButtons && e.hwndSwitchButtons[n]) SendMessageA(e.hwndSwitchButtons[n], NYB_LAAS_OP, 0, 0);
    if (e.hwndSwitchButtons && ws->Switch < ws->SwitchAntal && e.hwndSwitchButtons[ws->Switch])
      SendMessageA(e.hwndSwitchButtons[ws->Switch], NYB_LAAS_NED, 0, 0);
    return;
  }
  if (e.hwndSwitchButtons) {
    if (ws->Switch < ws->SwitchAntal && e.hwndSwitchButtons[ws->Switch])
      SendMessageA(e.hwndSwitchButtons[ws->Switch], NYB_LAAS_OP, 0, 0);
    if (e.hwndSwitchButtons[n]) SendMessageA(e.hwndSwitchButtons[n], NYB_LAAS_NED, 0, 0);
  }
  ObjSwitchVaelg(kGantRaekkeArt, ws->Bogstav, n);
  GantVaelgVisning(ws);
  SaetAkser(ws);
  // The totals array is made again, because the new view may have a different field count.
  std::free(ws->OpgSummer);
  ws->OpgSummer = static_cast<char(*)[kGantSumLaengde]>(
      std::calloc(std::max<uint32_t>(ws->OpgFeltAntal, 1), kGantSumLaengde));
  // The horizontal scroll starts from 0 in the new view.
  e.ScrollX = 0;
  GantByggKolonner(ws);
  GantByggRaekker(ws);
  e.Fod = ws->Opgoerelse;
  RECT rc;
  GetClientRect(h, &rc);
  // Laid out again with the new footer setting, before the sort buttons are placed in the new
  // header.
  EnsOnSize(&e, h, rc.right, rc.bottom, ws->SwitchAntal);
  OpretSortKnapper(ws);
  if (Ws(h) == ws) {
    GantOpfrisk(ws, 0, GANT_TEGN_ALT);
    GantTilpasVindue();
  }
}

// Accepts only K, L and M with a descriptor and a table. The rows are built beforehand only so
// that the height counts them; they are then discarded, and OnCreate builds them again.
HWND CreateGantWnd(char bogstav, int venstre, int top, int hoejre, int bund, const TabDesc *pTd, TabVar *pTv,
                   uint32_t identitet, HWND parent) {
  if ((bogstav != 'K' && bogstav != 'L' && bogstav != 'M') || !pTd || !pTv) return 0;
  auto *ws = static_cast<GANTWS *>(std::calloc(1, sizeof(GANTWS)));
  if (!ws) return 0;
  ws->Bogstav = static_cast<uint8_t>(bogstav);
  ws->pTd = ws->ens.pTd = pTd;
  ws->pTv = ws->ens.pTv = pTv;
  ws->Identitet = identitet;
  const int gi = GruppeIndeks(ws->Bogstav);
  ws->GruppeMaske = gi >= 0 ? HuskGruppe[gi] : kAlleGrupper;
  GantVaelgVisning(ws);
  // The height counts the rows that pass the filter.
  GantByggRaekker(ws);
  const int b = GantBredde(ws, std::max(hoejre - venstre, 0));
  const int h = GantHoejde(ws, std::max(bund - top, 0));
  std::free(ws->ens.ObjTab);
  ws->ens.ObjTab = nullptr;
  ws->ens.ObjTabAntal = 0;
  // Without a parent, the desktop window is used, or else the main window.
  if (!parent) parent = hwndDesktop ? hwndDesktop : hwndHoved;
  // The frame is painted through the window's own drawing context: without
  // clipping its children it would wipe the switch and caption buttons.
  HWND hwnd = CreateWindowExA(0, "GantWndClass", ws->Titel, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                              venstre, top, b, h, parent, (HMENU)(uintptr_t)identitet, 0, ws);
  if (!hwnd) {
    // ws->hwnd is set only in OnCreate. Once it is set, the destroy path owns the freeing of ws.
    if (!ws->hwnd) std::free(ws);
    return 0;
  }
  UpdateWindow(hwnd);
  BringWindowToTop(hwnd);
  return hwnd;
}

LRESULT CALLBACK GantWndProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  // WM_CREATE stores the GANTWS passed through lpCreateParams before any other message needs it.
  if (msg == WM_CREATE) {
    OnCreate(h, static_cast<GANTWS *>(reinterpret_cast<CREATESTRUCTA *>(lParam)->lpCreateParams));
    return 0;
  }
  GANTWS *ws = Ws(h);
  // Messages that arrive before creation or after destruction go straight to DefWindowProcA.
  if (!ws) return DefWindowProcA(h, msg, wParam, lParam);
  Ens &e = ws->ens;
  switch (msg) {
    case WM_DESTROY:
      OnDestroy(h, ws);
      return 0;
    case WM_ERASEBKGND:
      // Returning 0 leaves the background to the panes' own painting.
      return 0;
    case WM_PAINT: {
      // The frame and the status bar; each pane asks for its own part.
      PAINTSTRUCT ps;
      // The paint request is validated at once. The frame and the status bar are then drawn
      // through the window's own DC, not the paint context.
      BeginPaint(h, &ps);
      EndPaint(h, &ps);
      // The first paint pushes out the cursor and records what is shown, as a full repaint would.
      if (!ws->Tegnet) StyrAktuel(ws);
      EnsPaintFrame(&e);
      TegnStatusBar(ws);
      if (!ws->Tegnet) HuskTegnet(ws);
      return 0;
    }
    case WM_SIZE:
      // A minimized window keeps its layout.
      if (wParam != SIZE_MINIMIZED) {
        EnsOnSize(&e, h, LOWORD(lParam), HIWORD(lParam), ws->SwitchAntal);
        SaetAreal(ws);
        Tegn(ws);
      }
      return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
      // EnsOnScroll returns the parts that moved, and 0 when nothing did.
      if (const int flag = EnsOnScroll(&e, msg, wParam)) {
        SaetScrollBars(ws);
        TegnGantVindue(ws, static_cast<uint32_t>(flag));
      }
      return 0;
    case ENS_HJUL:
      EnsWheelScroll(h, &e, wParam);
      return 0;
    case ENS_BREDDE:
      return GantBredde(ws, static_cast<int>(wParam));
    case ENS_HOEJDE:
      return GantHoejde(ws, static_cast<int>(wParam));
    case GANT_AKTUEL_REC:
      return GantAktuelRec(ws);
    case OBJEKT_ART:
      return ws->Bogstav;
    case VINDUE_ART:
      return ws->Identitet;
    case HJAELP_EMNE:
      return kGantHjaelpEmne;
    case DATA_AENDRET:
    case EFTER_IMPORT:
      GantGenopbyg(ws);
      Tegn(ws);
      return 0;
    case AKTUEL_AENDRET:
      FoelgAktuel(ws, wParam);
      return 0;
    case GRUPPE_VALGT: {
      // A value of 31 or more selects every group; any lower n selects the single bit 1 << n, so 3
      // gives 8. The choice is remembered per object kind, and the course filter is switched off.
      ws->GruppeMaske = wParam >= 31 ? kAlleGrupper : (1u << wParam);
      const int gi = GruppeIndeks(ws->Bogstav);
      if (gi >= 0) HuskGruppe[gi] = ws->GruppeMaske;
      ws->UvfoFilter = 0;
      GantByggRaekker(ws);
      Tegn(ws);
      return 0;
    }

    // ---- the panes' relays
    case TB_RUDE_TEGN:
    case ENS_KOLHOVED_TEGN:
    case ENS_RAEKKEHOVED_TEGN:
    case ENS_CELLER_TEGN:
    case ENS_FODVENSTRE_TEGN:
    case ELEMENT_DOKKET_AKTIV:
      TegnRude(ws, msg, lParam);
      return 0;
    case ENS_KOLHOVED_NED:
    case ENS_RAEKKEHOVED_NED:
    case ENS_CELLER_NED:
      Klik(ws, msg, lParam);
      return 0;

    // ---- the frame's mouse and protocol
    case WM_MOUSEMOVE:
      EnsSetSizeCursor(h, &e, lParam);
      return 0;
    case WM_LBUTTONDOWN:
      EnsOnLButtonDown(h, e.hwndParent, e.Aktiv, e.Tilstand, e.TraekOffset, lParam);
      return 0;
    case WM_MOVING:
      EnsSnapMove(&e, reinterpret_cast<RECT *>(lParam));
      // Returns TRUE after EnsSnapMove has adjusted the rectangle.
      return TRUE;
    case ENS_MINSLOT:
      return e.MinSlot;
    case ENS_TILSTAND:
      return e.Tilstand;
    case VINDUE_AKTIVER:
      e.CaptionAktiv = 1;
      if (!e.Aktiv) {
        e.Aktiv = ws->Aktiv = 1;
        SendMessageA(e.hwndParent, ENS_BLEV_AKTIV, wParam, (LPARAM)h);
        if (Ws(h) == ws) Tegn(ws);
      }
      return 0;
    case VINDUE_DEAKTIVER:
      e.Aktiv = e.CaptionAktiv = ws->Aktiv = 0;
      Tegn(ws);
      return 0;
    case NYB_KLIK:
      Knap(h, ws, wParam);
      return 0;

    // ---- keys
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case TAST_MODTAG:
      // A handled key, and any unhandled key other than WM_SYSKEYDOWN, stops here. An unhandled
      // WM_SYSKEYDOWN goes on to DefWindowProcA.
      if (TastNed(ws, msg, wParam, lParam) || msg != WM_SYSKEYDOWN) return 0;
      break;
    case TAST_SPOERG: {
      return GantTastSpoerg(ws, reinterpret_cast<const TastInfo *>(lParam));
    }
  }
  return DefWindowProcA(h, msg, wParam, lParam);
}

bool RegistrerGantKlasse(HINSTANCE inst) {
  WNDCLASSA wc;
  std::memset(&wc, 0, sizeof wc);
  // CS_OWNDC lets the DC fetched once in OnCreate stay the window's own for its whole life, and
  // the status bar and frame paint through it.
  wc.style = CS_OWNDC | CS_DBLCLKS;
  wc.lpfnWndProc = GantWndProc;
  wc.hInstance = inst;
  wc.hCursor = LoadCursorA(0, IDC_ARROW);
  wc.lpszClassName = "GantWndClass";
  return RegisterClassA(&wc) != 0;
}
