// The plan group assignment: which activities or employments belong to which
// of this installation's plan groups, changed one cell or one group at a time.
#include "TildelGruppe.h"

#include <algorithm>
#include <cstring>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>

#include "ARRANGER.h"
#include "BESKEDER.h"
#include "FF_GRUPPE.h"
#include "FF_PlanFyld.h"
#include "FF_PlanRec.h"
#include "KATALOG.h"
#include "PLANAKSER.h"
#include "PROGVINDUER.h"
#include "RECPRED.h"
#include "RELMATRIX.h"
#include "ENSMUS.h"
#include "FONTE.h"
#include "TABOPER.h"
#include "TEKST.h"
#include "NYBUTTON.h"
#include "SWITCH.h"
#include "SWITCHTEGN.h"
#include "VINDUER.h"
#include "VISFELT.h"
#include "tavo/assert.h"

namespace {

constexpr const char *kObsTitel = "OBS!";
// The warning SpoergObs shows for kind 'K': the activity still has lessons or hours registered,
// and going on removes them.
constexpr const char *kObsAkti =
    "Der er registreret lektioner eller timer på aktiviteten.\nDu bør fjerne dem først. Hvis du fortsætter fjernes de "
    "automatisk!\nØnsker du at fortsætte?";
// The same warning for any other kind, worded for an employee.
constexpr const char *kObsAnfo =
    "Der er registreret lektioner eller timer på medarbejderen.\nDu bør fjerne dem først. Hvis du fortsætter fjernes "
    "de automatisk!\nØnsker du at fortsætte?";

// Bit 16 with bit 64: a record the passes leave alone.
bool Bevaret(uint8_t s) { return (s & 0x50) == 0x50; }
// A plan record of this installation that the search and the removal read.
bool EgenAktiv(uint8_t status, uint8_t ejer) {
  // A zero status never counts. The owner must equal PlanEgenInst(), so records of other
  // installations are never read as registered figures.
  return status != 0 && !PlanRecSlettet(status) && !Bevaret(status) && ejer == PlanEgenInst();
}

// Only 'K' matches the activity field; any other letter matches either employee slot.
bool RaekkeAf(const FfgrundRec *g, uint32_t rec, char art) {
  return art == 'K' ? g->Aktivitet == rec : (g->Medarbejder1 == rec || g->Medarbejder2 == rec);
}

// The plan window takes the kind letter raised by 6.
WPARAM PlanBogstav(char art) { return static_cast<WPARAM>(art + 6); }

// Looked up anew at each use, so a plan window that closed in the meantime gives null.
HWND PlanVindue() { return FindVindueType(kPlanVindueType); }

// No is the default button, so Enter declines; only Yes gives true.
bool SpoergObs(HWND ejer, char art) {
  return MessageBoxA(ejer, art == 'K' ? kObsAkti : kObsAnfo, kObsTitel,
                     MB_YESNO | MB_DEFBUTTON2 | MB_ICONINFORMATION) == IDYES;
}

// Flags the block that holds record n for saving, e.g. with 32 records a block, record 70 flags
// block 2.
void MarkerGrund(uint32_t n) { tvffgrund.pfSave[n / tdffgrund.RecPrBlok] = 1; }

// One membership: the group record, the activity or employment record, and its kind letter.
struct Medlem {
  uint32_t gruppe, rec;
  char art;
};

// The memberships of the groups in own carriers, activities before
// employments, each once.
std::vector<Medlem> Medlemmer(const std::vector<uint32_t> &grupper) {
  // Ordered by group as given, and within each group 'K' before 'M'.
  std::vector<Medlem> ud;
  const uint8_t egen = PlanEgenInst();
  for (uint32_t g : grupper) {
    // A zero group is skipped, as if it had no members.
    if (g == 0) continue;
    // Each relation record is read in both passes; its akti_id feeds the 'K' pass and its anfo_id
    // the 'M' pass.
    for (char art : {'K', 'M'}) {
      std::vector<uint32_t> recs;
      const uint32_t antal = art == 'K' ? tvakti.wRecCnt : tvanfo.wRecCnt;
      // Every relation record from 1 up is read once per group and kind.
      for (uint32_t n = 1; n < tvffpgrel.wRecCnt; ++n) {
        const FfpgrelRec *r = TabRec<FfpgrelRec>(tvffpgrel, n);
        // Only relations in use, of this installation and of this group.
        if (!PlanRecIBrug(r->Status) || r->Ejer != egen || r->Plangruppe_id != g) continue;
        const uint32_t id = art == 'K' ? r->akti_id : r->anfo_id;
        // A zero id or one at or above the kind's record count is dropped.
        if (id && id < antal) recs.push_back(id);
      }
      // Sorting then erasing neighbours collapses repeats, e.g. ids 7, 3, 7 become 3, 7.
      std::sort(recs.begin(), recs.end());
      recs.erase(std::unique(recs.begin(), recs.end()), recs.end());
      for (uint32_t id : recs) ud.push_back({g, id, art});
    }
  }
  return ud;
}

}  // namespace

// Returns a 1-based list of group records, so column c is kol[c].
std::vector<uint32_t> TildelKolonner() {
  // The leading 0 fills slot 0, which stays unused.
  std::vector<uint32_t> kol(1, 0);
  const uint8_t egen = PlanEgenInst();
  for (uint32_t n = 1; n < tvffpg.wRecCnt; ++n) {
    const FfpgRec *g = TabRec<FfpgRec>(tvffpg, n);
    // A group is taken when it belongs to this installation and its status, masked with 0x78, is
    // one of the four values listed.
    const uint8_t s = g->Status & 0x78;
    if (g->Ejer == egen && (s == 0x20 || s == 0x40 || s == 0x60 || s == 0x70)) kol.push_back(n);
  }
  // Handed the count without the leading slot.
  SorterPlanGrupper(kol.data(), static_cast<uint32_t>(kol.size() - 1));
  return kol;
}

// Gives the current column's date span, or for column 0 or one out of range the union of every
// column's span; with no readable group both stay 0.
void TildelSpaend(const std::vector<uint32_t> &kolonner, uint32_t aktuel, uint32_t *fra, uint32_t *til) {
  *fra = *til = 0;
  // A current column whose record cannot be read leaves 0..0 and does not fall back to the union.
  if (aktuel != 0 && aktuel < kolonner.size()) {
    if (const FfpgRec *g = TabRec<FfpgRec>(tvffpg, kolonner[aktuel])) {
      *fra = g->Fradato;
      *til = g->Tildato;
    }
    return;
  }
  // The first readable group seeds the span, so the zeros set above never win the min, e.g. spans
  // 10..20 and 5..15 give 5..20.
  bool foerste = true;
  for (size_t c = 1; c < kolonner.size(); ++c) {
    const FfpgRec *g = TabRec<FfpgRec>(tvffpg, kolonner[c]);
    if (!g) continue;
    const uint32_t f = g->Fradato, t = g->Tildato;
    *fra = foerste ? f : std::min(*fra, f);
    *til = foerste ? t : std::max(*til, t);
    foerste = false;
  }
}

// Keeps a record whose own dates overlap fra..til: from-date no later than til and to-date no
// earlier than fra; with the span 0..0 only records with from-date 0 pass.
bool ErTildelRaekke(char art, uint32_t rec, uint32_t fra, uint32_t til) {
  if (art == 'K') {
    const AktiRec *a = rec ? TabRec<AktiRec>(tvakti, rec) : nullptr;
    // Only statuses 10 to 29 qualify, for both kinds.
    if (!a || a->Status < 10 || a->Status > 29) return false;
    const uint32_t f = a->Fradato, t = a->Tildato;
    // Gruppe is read as signed, so a value with its top bit set excludes the record.
    return FeltErTekst(a->Type, sizeof a->Type, "HOLD") && f <= til && t >= fra && a->Aflyst == 'N' &&
           a->Slettet_i_EASY == 0 && static_cast<int32_t>(a->Gruppe) >= 0;
  }
  if (art == 'M') {
    const AnfoRec *m = rec ? TabRec<AnfoRec>(tvanfo, rec) : nullptr;
    if (!m || m->Status < 10 || m->Status > 29) return false;
    const uint32_t f = m->Fradato, t = m->Tildato;
    return f <= til && t >= fra && static_cast<int32_t>(m->Gruppe) >= 0;
  }
  return false;
}

// Returns a 1-based list with slot 0 unused; a kind other than 'K' or 'M' gives only the leading
// 0.
std::vector<uint32_t> TildelRaekker(char art, uint32_t fra, uint32_t til) {
  std::vector<uint32_t> ud(1, 0);
  const uint32_t antal = art == 'K' ? tvakti.wRecCnt : art == 'M' ? tvanfo.wRecCnt : 0;
  for (uint32_t n = 1; n < antal; ++n)
    if (ErTildelRaekke(art, n, fra, til)) ud.push_back(n);
  return ud;
}

// Works in two passes. It first flags this group's rows that hold the record, then looks for a
// figure record on a flagged row with lessons or hours other than zero.
bool HarRegistreredeTal(uint32_t gruppe, uint32_t rec, char art) {
  // Indexed by row record number, so the second pass tests a row in one step.
  std::vector<uint8_t> raekke(tvffgrund.wRecCnt, 0);
  bool nogen = false;
  for (uint32_t n = 1; n < tvffgrund.wRecCnt; ++n) {
    const FfgrundRec *g = TabRec<FfgrundRec>(tvffgrund, n);
    if (EgenAktiv(g->Status, g->Ejer) && g->ffpg_id == gruppe && RaekkeAf(g, rec, art)) raekke[n] = 1, nogen = true;
  }
  // Without a flagged row no figure can belong to it, so the figure table is not read.
  if (!nogen) return false;
  for (uint32_t n = 1; n < tvfftaltab.wRecCnt; ++n) {
    const FftaltabRec *t = TabRec<FftaltabRec>(tvfftaltab, n);
    const uint32_t grund = t->ffgrund_id;
    // A row id at or beyond the row table's count is skipped, which keeps the index in range.
    if (!EgenAktiv(t->Status, t->Ejer) || grund >= raekke.size() || !raekke[grund]) continue;
    const float timer = t->Timer;
    if (t->Lektioner != 0 || timer != 0.0f) return true;
  }
  return false;
}

// Activities go to FjernAktivitetFraGruppe. An employee is taken out of this group's rows, and
// rows that hold only it are deleted; any other kind does nothing.
void FjernPlanData(uint32_t gruppe, uint32_t rec, char art) {
  if (art == 'K') {
    FjernAktivitetFraGruppe(rec, gruppe);
    return;
  }
  if (art != 'M') return;
  std::vector<uint32_t> slet;
  bool fjernMedlem = false;
  for (uint32_t n = 1; n < tvffgrund.wRecCnt; ++n) {
    FfgrundRec *g = TabRec<FfgrundRec>(tvffgrund, n);
    if (!PlanRecIBrug(g->Status) || g->Ejer != PlanEgenInst() || g->ffpg_id != gruppe) continue;
    const uint32_t type = g->ObjType;
    // A type-2 row has two employee slots; the other slot is kept.
    if (type == 2) {
      if (g->Medarbejder1 == rec) {
        // The second employee moves up so the first slot stays filled, e.g. (rec, 12) becomes (12,
        // 0).
        g->Medarbejder1 = g->Medarbejder2;
        g->Medarbejder2 = 0;
        MarkerGrund(n);
      } else if (g->Medarbejder2 == rec) {
        g->Medarbejder2 = 0;
        MarkerGrund(n);
      }
    } else if ((type == 9 || type == 14 || type == 200) && g->Medarbejder1 == rec) {
      // Deleted after the scan, in one SletPlanRaekker call.
      slet.push_back(n);
      // A type-14 row alone leaves the membership relation in place; rows of type 9 or 200 also
      // remove it.
      if (type != 14) fjernMedlem = true;
    }
  }
  SletPlanRaekker(slet);
  if (fjernMedlem) RemovePgRel(gruppe, rec, 'M');
}

// medlem true removes the record from the group and false adds it; true means done, false means
// refused or cancelled.
bool SkiftTildeling(HWND ejer, uint32_t gruppe, uint32_t rec, char art, bool medlem) {
  // A zero record or an unknown kind is refused before anything is asked.
  if (rec == 0 || (art != 'K' && art != 'M')) return false;
  const HWND plan = PlanVindue();
  const WPARAM bogstav = PlanBogstav(art);
  if (medlem) {
    // With no plan window the figures are checked here and the user is asked; an open plan window
    // is instead told of the removal, and its reply 0 cancels.
    if (!plan) {
      if (HarRegistreredeTal(gruppe, rec, art)) {
        if (!SpoergObs(ejer, art)) return false;
        FjernPlanData(gruppe, rec, art);
      }
    } else if (SendMessageA(plan, VALG_AFMARKERET, bogstav, static_cast<LPARAM>(rec)) == 0) {
      return false;
    }
    // Tested again because FjernPlanData may already have removed the relation.
    if (gruppe != 0 && FindPgRel(gruppe, rec, art)) {
      RemovePgRel(gruppe, rec, art);
      // The open plan window hears again once the relation is gone.
      if (const HWND p = PlanVindue()) SendMessageA(p, VALG_AFMARKERET, bogstav, static_cast<LPARAM>(rec));
    }
    return true;
  }
  // Group 0 adds nothing but still counts as done; an existing relation is not added twice.
  if (gruppe != 0 && !FindPgRel(gruppe, rec, art)) {
    AddPgRel(gruppe, rec, art);
    if (plan) SendMessageA(plan, VALG_MARKERET, bogstav, static_cast<LPARAM>(rec));
  }
  return true;
}

// Removes every member of the given groups; true when some relation or figure went. No members
// gives false at once.
bool FjernTildelinger(HWND ejer, const std::vector<uint32_t> &grupper) {
  const std::vector<Medlem> medlemmer = Medlemmer(grupper);
  if (medlemmer.empty()) return false;
  bool fjernet = false;
  // With a plan window open, each member is offered to it in turn and no question is asked here.
  if (const HWND plan = PlanVindue()) {
    for (const Medlem &m : medlemmer) {
      // A member the plan window refuses is skipped and the rest go on.
      if (SendMessageA(plan, VALG_AFMARKERET, PlanBogstav(m.art), static_cast<LPARAM>(m.rec)) == 0) continue;
      if (!FindPgRel(m.gruppe, m.rec, m.art)) continue;
      fjernet |= RemovePgRel(m.gruppe, m.rec, m.art) != 0;
      if (const HWND p = PlanVindue()) SendMessageA(p, VALG_AFMARKERET, PlanBogstav(m.art), static_cast<LPARAM>(m.rec));
    }
    return fjernet;
  }
  // Without a plan window, the members with registered figures are gathered so that one question
  // covers them all.
  std::vector<Medlem> medTal;
  for (const Medlem &m : medlemmer)
    if (HarRegistreredeTal(m.gruppe, m.rec, m.art)) medTal.push_back(m);
  if (!medTal.empty()) {
    // The text follows the first member with figures, in Medlemmer's order; No cancels the whole
    // removal.
    if (!SpoergObs(ejer, medTal.front().art)) return false;
    for (const Medlem &m : medTal) FjernPlanData(m.gruppe, m.rec, m.art);
  }
  // Every member loses its relation, not only those with figures.
  for (const Medlem &m : medlemmer) fjernet |= RemovePgRel(m.gruppe, m.rec, m.art) != 0;
  // True also when only figures were removed.
  return fjernet || !medTal.empty();
}

// ==================================================================== window

namespace {

constexpr const char *kModul = "FF_GRUPPE";
constexpr const char *kKlasse = "TildelPlanGruppeWndClass";
// Smallest window width and height that WM_SIZING lets through.
constexpr int kMindsteBredde = 150;
constexpr int kMindsteHoejde = 100;
constexpr uint32_t kGruppeHoved = 16;  // the column captions: the groups' position numbers

// What the matrix does not keep: the changed mark and whether the last
// click moved the column cursor (a double click then toggles nothing).
// The group whose members were last put on top (a 1-based column, 0:
// none) orders the rows again after every rebuild.
struct TPGWS {
  uint8_t Aendret;
  uint8_t KolFlyttet;
  uint32_t SortGruppe;
  // The last sort button pressed: 1 a field's (SortFelt, descending when
  // Faldende), 2 a group's (SortGruppe); 0 none. The rows are ordered by it
  // after every rebuild.
  uint8_t SortArt;
  // A 0-based index into the chosen layout's fields, the same index as its button.
  uint32_t SortFelt;
  uint8_t Faldende;
  // The field buttons over the row captions, made for this kind and layout;
  // the group buttons over the columns, the current one held down.
  uint8_t KnapBogstav, KnapSwitch;
  // Field button i has id 300 + i; group button c - 1 belongs to column c and has id 600 + c.
  std::vector<HWND> FeltKnapper, GruppeKnapper;
  // Where each button was last put, empty while hidden; Placer compares against it.
  std::vector<RECT> FeltSted, GruppeSted;
  // The column whose group button is held down, 0 for none.
  uint32_t NedeKolonne;
  // Set while SynkKnapper runs; a call made meanwhile returns at once.
  uint8_t Synker;
};
// One entry per open window, keyed by its handle; made in CreateTildelPlanGruppeWnd and erased on
// WM_DESTROY.
std::map<HWND, TPGWS> &Vinduer() {
  static std::map<HWND, TPGWS> v;
  return v;
}

// Null for a window with no entry.
TPGWS *Tilstand(HWND h) {
  auto it = Vinduer().find(h);
  return it != Vinduer().end() ? &it->second : nullptr;
}

// The text a group button sorts by after membership: the activity's name or
// the employee's initials, upper-cased with the Danish letters after Z.
std::string SortTekst(char art, uint32_t rec) {
  std::string t;
  if (art == 'K') {
    // strnlen keeps the copy within the field when it has no terminator.
    if (const AktiRec *a = TabRec<AktiRec>(tvakti, rec)) t.assign(a->Aktivitet, strnlen(a->Aktivitet, sizeof a->Aktivitet));
  } else if (const AnfoRec *m = TabRec<AnfoRec>(tvanfo, rec)) {
    // An employment sorts by the initials of the person record it points at.
    if (const MedaRec *d = TabRec<MedaRec>(tvmeda, m->meda_id)) t.assign(d->Initialer, strnlen(d->Initialer, sizeof d->Initialer));
  }
  // Only ASCII letters are upper-cased here.
  for (char &c : t)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (!t.empty()) DanskSortTegn(t.data(), static_cast<int>(t.size()));
  return t;
}

// Members of the column's group first ('A' before 'B'), then by text; the
// row cursor stays on its record.
void SorterEfterGruppe(RelWS *ws) {
  // No handle or no entry means no group sort.
  const TPGWS *t = ws->hwnd ? Tilstand(ws->hwnd) : nullptr;
  const uint32_t c = t && t->SortArt == 2 ? t->SortGruppe : 0;
  const uint32_t antal = ws->Raekke.ObjTabAntal;
  // Nothing to order with fewer than two rows or a sort column outside the columns.
  if (c == 0 || c > ws->Kol.ObjTabAntal || antal < 2 || !ws->Raekke.ObjTab) return;
  const uint32_t g = ws->Kol.ObjTab[c];
  const char art = static_cast<char>(ws->RaekkeBogstav);
  const uint32_t r = ws->PosY.Aktuel;
  // The record at the row cursor, so the cursor can follow it to its new place.
  const uint32_t aktuel = r && r <= antal ? ws->Raekke.ObjTab[r] : 0;
  std::vector<std::pair<std::string, uint32_t>> noegler;
  for (uint32_t i = 1; i <= antal; ++i) {
    const uint32_t n = ws->Raekke.ObjTab[i];
    // The prefix puts members first, e.g. member "KEM" becomes "AKEM" and non-member "BIO" becomes
    // "BBIO", so KEM sorts first.
    noegler.emplace_back((FindPgRel(g, n, art) ? "A" : "B") + SortTekst(art, n), n);
  }
  // Stable, so rows with equal keys keep the order the earlier sorts gave.
  std::stable_sort(noegler.begin(), noegler.end(),
                   [](const auto &x, const auto &y) { return x.first < y.first; });
  // The list stays 1-based; the cursor moves to wherever the remembered record landed.
  for (uint32_t i = 1; i <= antal; ++i) {
    ws->Raekke.ObjTab[i] = noegler[i - 1].second;
    if (aktuel && noegler[i - 1].second == aktuel) ws->PosY.Aktuel = i;
  }
}

// By the chosen field button's field, in its direction; the row cursor
// stays on its record.
void SorterEfterFelt(RelWS *ws) {
  const TPGWS *t = ws->hwnd ? Tilstand(ws->hwnd) : nullptr;
  const uint32_t antal = ws->Raekke.ObjTabAntal;
  // Runs only when the last sort came from a field button.
  if (!t || t->SortArt != 1 || antal < 2 || !ws->Raekke.ObjTab) return;
  const char art = static_cast<char>(ws->RaekkeBogstav);
  // An index beyond the current layout's fields is ignored rather than read.
  if (t->SortFelt >= ObjSwitchFeltAntal(kRelRaekkeArt, ws->RaekkeBogstav, ws->RaekkeSwitch)) return;
  // Turns the button's index in the layout into the field number the sort uses.
  const uint32_t felt = ObjSwitchFeltNr(kRelRaekkeArt, ws->RaekkeBogstav, ws->RaekkeSwitch, t->SortFelt);
  const uint32_t r = ws->PosY.Aktuel;
  const uint32_t aktuel = r && r <= antal ? ws->Raekke.ObjTab[r] : 0;
  const VisFeltKontekst kontekst{ws->hwnd, 0, 0, 0};
  SorterPaaFelter(art, ws->Raekke.ObjTab, antal, ws->Raekke.pTd, ws->Raekke.pTv, &kontekst,
                  t->Faldende ? SORT_FALDENDE : 0, 1, &felt, 1);
  // Finds the remembered record's new position for the cursor.
  if (aktuel) ws->PosY.Aktuel = FindObjIdx(ws->Raekke.ObjTab, antal, aktuel);
}

// Allocates at least one element, so an empty list still yields a pointer. A failed allocation is
// reported through AssertFailed. The caller owns the block and frees it with std::free.
uint32_t *NyListe(const std::vector<uint32_t> &v) {
  auto *tab = static_cast<uint32_t *>(std::calloc(v.size() ? v.size() : 1, sizeof(uint32_t)));
  if (!tab) tavo::AssertFailed("Ens->ObjTab != NULL", kModul, __LINE__);
  if (!v.empty()) std::memcpy(tab, v.data(), v.size() * sizeof(uint32_t));
  return tab;
}

// The columns, the current column kept where it still exists (else 1), the
// rows of its dates, the row cursor kept within them.
void ByggLister(RelWS *ws) {
  const std::vector<uint32_t> kol = TildelKolonner();
  uint32_t ak = ws->PosX.Aktuel;
  const uint32_t antalKol = static_cast<uint32_t>(kol.size() - 1);
  // A cursor out of range goes to column 1, or to 0 when there are no columns.
  if (ak == 0 || ak > antalKol) ak = antalKol ? 1 : 0;
  uint32_t fra = 0, til = 0;
  // Rows are chosen by the current column's dates only; with no columns the span is 0..0.
  TildelSpaend(kol, ak, &fra, &til);
  const std::vector<uint32_t> raekker = TildelRaekker(static_cast<char>(ws->RaekkeBogstav), fra, til);
  // The old lists are freed before new ones replace them.
  std::free(ws->Kol.ObjTab);
  std::free(ws->Raekke.ObjTab);
  ws->Kol.ObjTab = NyListe(kol);
  ws->Kol.ObjTabAntal = antalKol;
  ws->Raekke.ObjTab = NyListe(raekker);
  ws->Raekke.ObjTabAntal = static_cast<uint32_t>(raekker.size() - 1);
  // The default order first; then whichever of the field sort and the group sort SortArt names
  // reorders it.
  SorterRelListe(&ws->Raekke, kRelRaekkeArt);
  SorterEfterFelt(ws);
  SorterEfterGruppe(ws);
  ws->PosX.Antal = antalKol;
  ws->PosY.Antal = ws->Raekke.ObjTabAntal;
  ws->PosX.Aktuel = ak;
  // A row cursor past the end goes to 1, not to the last row, e.g. cursor 12 over 8 rows becomes
  // 1.
  if (ws->PosY.Aktuel > ws->PosY.Antal || (ws->PosY.Aktuel == 0 && ws->PosY.Antal)) ws->PosY.Aktuel = ws->PosY.Antal ? 1 : 0;
}

// The matrix passes row then column, and FindPgRel takes the group first.
uint32_t FindMedlem(RelWS *ws, uint32_t raekkeRec, uint32_t kolRec) {
  return FindPgRel(kolRec, raekkeRec, static_cast<char>(ws->RaekkeBogstav));
}

void MarkerAendret(RelWS *ws) {
  auto it = Vinduer().find(ws->hwnd);
  if (it != Vinduer().end()) it->second.Aendret = 1;
}

// A mode other than KMD_UDFOER only asks whether the current cell can be toggled.
bool Skift(RelWS *ws, int mode) {
  const uint32_t c = ws->PosX.Aktuel, r = ws->PosY.Aktuel;
  if (c == 0 || r == 0 || c > ws->Kol.ObjTabAntal || r > ws->Raekke.ObjTabAntal) return false;
  if (mode != KMD_UDFOER) return true;
  const uint32_t g = ws->Kol.ObjTab[c], n = ws->Raekke.ObjTab[r];
  const char art = static_cast<char>(ws->RaekkeBogstav);
  const HWND h = ws->hwnd;
  // The current membership decides the direction: a member is removed and a non-member added.
  if (!SkiftTildeling(h, g, n, art, FindPgRel(g, n, art) != 0)) return false;
  // SkiftTildeling may show a box and send messages. If the window no longer has this state
  // afterwards, the result stands but nothing is marked or painted.
  if (RelVinduesWS(h) != ws) return true;
  MarkerAendret(ws);
  TegnRelCelle(ws, c, r);
  return true;
}

// alle takes every column's group; otherwise only the current column's, and none when there is no
// current column.
bool FjernMange(RelWS *ws, bool alle) {
  const uint32_t c = ws->PosX.Aktuel;
  std::vector<uint32_t> grupper;
  if (alle) {
    for (uint32_t i = 1; i <= ws->Kol.ObjTabAntal; ++i) grupper.push_back(ws->Kol.ObjTab[i]);
  } else if (c && c <= ws->Kol.ObjTabAntal) {
    grupper.push_back(ws->Kol.ObjTab[c]);
  }
  if (grupper.empty()) return false;
  const HWND h = ws->hwnd;
  // Nothing removed still reports the key as handled.
  if (!FjernTildelinger(h, grupper)) return true;
  if (RelVinduesWS(h) != ws) return true;
  MarkerAendret(ws);
  OpdaterRelVindue(ws, false, REL_TEGN_ALT);
  return true;
}

bool EgenTast(RelWS *ws, const TastInfo &t, int mode) {
  // Only Delete together with Shift or Ctrl; plain Delete goes elsewhere.
  if (t.message != WM_KEYDOWN || t.wParam != VK_DELETE || (!t.shift && !t.ctrl)) return false;
  // When asked, it is offered only while there are columns.
  if (mode != KMD_UDFOER) return ws->Kol.ObjTabAntal != 0;
  // Ctrl clears all groups and Shift the current group, as the shortcut table lists.
  return FjernMange(ws, t.ctrl != 0);
}

// The matrix paints a member cell as a dark square inside the cell's colour.
void TegnCelle(RelWS *ws, EnsDC *dc, uint32_t c, uint32_t r, int x, int y, int b, int h) {
  // The whole cell first takes the colour RelCelleFarve gives it.
  RECT rc{x, y, x + b, y + h};
  FillRect(dc->hdc, &rc, RelBrush(RelCelleFarve(ws, c, r)));
  if (!FindMedlem(ws, ws->Raekke.ObjTab[r], ws->Kol.ObjTab[c])) return;
  // Inset 3 pixels on each side, e.g. a 20 x 16 cell gets a 14 x 10 square.
  RECT m{x + 3, y + 3, x + b - 3, y + h - 3};
  FillRect(dc->hdc, &m, GetSysColorBrush(COLOR_WINDOWTEXT));
}

TastInfo Tast(uint32_t tast, int32_t shift = 0, int32_t ctrl = 0) {
  return TastInfo{shift, ctrl, 0, WM_KEYDOWN, tast, 0, 0, 0};
}

// The empty entry at the end ends the table.
const ShortCutPost kGenvejPoster[] = {
    {Tast(VK_SPACE), "<Mellemrum>", "Tildel / fjern aktivitet eller medarbejder i plangruppen."},
    {Tast(VK_PRIOR), "<Pgup>", "Skift mellem aktiviteter og medarbejdere."},
    {Tast(VK_NEXT), "<Pgdn>", "Skift mellem aktiviteter og medarbejdere."},
    {Tast(VK_DELETE, 1), "<Shift+Delete>", "Fjern alle fra plangruppen."},
    {Tast(VK_DELETE, 0, 1), "<Ctrl+Delete>", "Fjern alle fra alle plangrupper."},
    {Tast(VK_F4), "<F4>", "Luk vindue."},
    {TastInfo{}, "", ""},
};
ShortCutTabel Genveje{0, kGenvejPoster};

}  // namespace

// Hands the generic relation window its callbacks. Rows start as activities ('K'), FindMedlem
// reports membership, Skift and EgenTast act on keys, ByggLister fills the lists and TegnCelle
// paints the cells.
const RelArt TildelPlanGruppeArt = {
    kModul,
    kKlasse,
    "Tildel til plangrupper",
    kTildelType,  // the window factory's row and child id
    static_cast<uint8_t>('\xF8'),
    '+',
    'K',
    nullptr,
    nullptr,
    FindMedlem,
    Skift,
    EgenTast,
    &Genveje,
    ByggLister,
    TegnCelle,
    nullptr,
};

namespace {

constexpr uint32_t kFeltKnapId = 300;    // field sort button i: 300 + i
constexpr uint32_t kGruppeKnapId = 600;  // group button of column c: 600 + c
// Caps the group buttons; NYB_KLIK accepts ids only up to 600 plus this cap.
constexpr uint32_t kMaksGruppeKnapper = 4000;
// Image resources for the ascending and descending arrows on a field button.
constexpr int kBilledeStigende = 111, kBilledeFaldende = 112;

// The switch buttons of the row kind's layouts, made again for a kind that
// has another number of them, the chosen one held down.
void GenopbygSkiftKnapper(RelWS *ws) {
  Ens &e = ws->Matrix;
  // The old buttons are destroyed before the array that holds them is freed.
  for (uint32_t i = 0; e.hwndSwitchButtons && i < ws->AntalSwitch; ++i)
    if (e.hwndSwitchButtons[i] && IsWindow(e.hwndSwitchButtons[i])) DestroyWindow(e.hwndSwitchButtons[i]);
  std::free(e.hwndSwitchButtons);
  e.hwndSwitchButtons = nullptr;
  // At most 9 buttons, one per layout of the row kind.
  ws->AntalSwitch = static_cast<uint8_t>(std::min<uint32_t>(ObjSwitchAntal(kRelRaekkeArt, ws->RaekkeBogstav), 9));
  e.SkiftBredde = static_cast<uint32_t>(ws->AntalSwitch * GetSystemMetrics(SM_CXVSCROLL));
  // One extra slot, so a kind with no layouts still gets an array.
  e.hwndSwitchButtons = static_cast<HWND *>(std::calloc(ws->AntalSwitch + 1u, sizeof(HWND)));
  if (!e.hwndSwitchButtons) tavo::AssertFailed("Ens->hwndSwitchButtons != NULL", kModul, __LINE__);
  const int b = GetSystemMetrics(SM_CXVSCROLL), h = GetSystemMetrics(SM_CYHSCROLL);
  for (uint32_t i = 0; i < ws->AntalSwitch; ++i) {
    char tekst[8];
    // Labels run 1 to 9, one above the layout index.
    std::snprintf(tekst, sizeof tekst, "%1u", i + 1);
    const HWND k = CreateNyButtonWnd(e.hInstance, ws->hwnd, ws->hwnd, ENS_SKIFT_ID + i, ENS_SKIFT_ID + i, 0,
                                     e.Areal[0] + 2 + static_cast<int>(i) * b, e.RudeY[ENS_HSCROLL], b, h, "", tekst);
    e.hwndSwitchButtons[i] = k;
    if (k) ShowWindow(k, SW_SHOW);
  }
  // The chosen layout's button is held down when it exists.
  if (ws->RaekkeSwitch < ws->AntalSwitch && e.hwndSwitchButtons[ws->RaekkeSwitch])
    SendMessageA(e.hwndSwitchButtons[ws->RaekkeSwitch], NYB_LAAS_NED, 0, 0);
}

// A button's place in the window, moved only when it changed; hidden
// where it would stand outside its pane.
void Placer(HWND k, RECT *sted, int x, int y, int b, int h, int venstre, int hoejre) {
  if (!k) return;
  // Hidden with its rect emptied, so the next fitting placement shows it again.
  if (b <= 0 || h <= 0 || x < venstre || x + b > hoejre) {
    if (IsWindowVisible(k)) ShowWindow(k, SW_HIDE);
    *sted = RECT{};
    return;
  }
  const RECT ny{x, y, x + b, y + h};
  // Over the panes they stand on, which were made before them.
  if (ny.left != sted->left || ny.top != sted->top || ny.right != sted->right || ny.bottom != sted->bottom ||
      !IsWindowVisible(k)) {
    SetWindowPos(k, HWND_TOP, x, y, b, h, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    *sted = ny;
  }
}

// The field buttons over the row captions (one per field of the chosen
// layout, named by the field, as wide as it) and the group buttons over
// the columns ("%d", with the tooltip naming what they do), made when the
// kind, the layout or the columns changed, and placed where their fields
// and columns stand.
void SynkKnapper(RelWS *ws) {
  TPGWS *t = Tilstand(ws->hwnd);
  // Guards against re-entry while buttons are made and placed.
  if (!t || t->Synker) return;
  t->Synker = 1;
  Ens &e = ws->Matrix;
  const uint32_t felter = ObjSwitchFeltAntal(kRelRaekkeArt, ws->RaekkeBogstav, ws->RaekkeSwitch);
  // Field buttons are rebuilt when the kind, the layout or the field count changed.
  if (t->KnapBogstav != ws->RaekkeBogstav || t->KnapSwitch != ws->RaekkeSwitch || t->FeltKnapper.size() != felter) {
    for (HWND k : t->FeltKnapper)
      if (k && IsWindow(k)) DestroyWindow(k);
    t->FeltKnapper.clear();
    // Another layout's fields: no field is sorted by.
    if (t->SortArt == 1) t->SortArt = 0;
    t->KnapBogstav = ws->RaekkeBogstav;
    t->KnapSwitch = ws->RaekkeSwitch;
    for (uint32_t i = 0; i < felter; ++i) {
      // Each button carries its field's name and a tooltip saying it sorts by that field.
      const char *navn = SwitchFeltNavn(ws->Raekke.pTd, ObjSwitchFeltNr(kRelRaekkeArt, ws->RaekkeBogstav, ws->RaekkeSwitch, i));
      const std::string tip = std::string("Sorter efter ") + navn;
      t->FeltKnapper.push_back(CreateNyButtonWnd(e.hInstance, ws->hwnd, ws->hwnd, kFeltKnapId + i, kFeltKnapId + i,
                                                 NYB_BILLEDE_HOEJRE, 0, 0, 0, 0, tip.c_str(), navn));
    }
    t->FeltSted.assign(felter, RECT{});
  }
  // Rebuilt only when the number of group buttons changes, capped at kMaksGruppeKnapper.
  const uint32_t kolonner = std::min(ws->PosX.Antal, kMaksGruppeKnapper);
  if (t->GruppeKnapper.size() != kolonner) {
    for (HWND k : t->GruppeKnapper)
      if (k && IsWindow(k)) DestroyWindow(k);
    t->GruppeKnapper.clear();
    for (uint32_t c = 1; c <= kolonner; ++c) {
      char tekst[12], tip[40];
      std::snprintf(tekst, sizeof tekst, "%u", c);
      std::snprintf(tip, sizeof tip, "Vis gruppe %u øverst", c);
      t->GruppeKnapper.push_back(
          CreateNyButtonWnd(e.hInstance, ws->hwnd, ws->hwnd, kGruppeKnapId + c, kGruppeKnapId + c, 0, 0, 0, 0, 0, tip, tekst));
    }
    t->GruppeSted.assign(kolonner, RECT{});
    // New buttons start raised, so the held-down one is pressed again below.
    t->NedeKolonne = 0;
  }
  // Field buttons stand in the top-left corner pane and are hidden where they would run past its
  // width.
  const int hx = e.HjoerneX[0], hy = e.HjoerneY[0], hb = e.HjoerneB[0], hh = e.HjoerneH[0];
  for (uint32_t i = 0; i < t->FeltKnapper.size(); ++i)
    Placer(t->FeltKnapper[i], &t->FeltSted[i],
           hx + static_cast<int>(ObjSwitchFeltStart(kRelRaekkeArt, ws->RaekkeBogstav, ws->RaekkeSwitch, i)), hy,
           static_cast<int>(ObjSwitchFeltBredde(kRelRaekkeArt, ws->RaekkeBogstav, ws->RaekkeSwitch, i)), hh, hx, hx + hb);
  const int kx = e.RudeX[ENS_KOLHOVED], ky = e.RudeY[ENS_KOLHOVED], kb = e.RudeB[ENS_KOLHOVED];
  const int kh = e.RudeH[ENS_KOLHOVED];
  const GridAkse akse = e.AkseX;
  for (uint32_t c = 1; c <= t->GruppeKnapper.size(); ++c) {
    // Pane coordinates: the column's start less the horizontal scroll, worked out in 64 bits so a
    // column scrolled off the left stays negative.
    const int x = kx + static_cast<int>(int64_t{GridCelleStart(&akse, c)} - e.ScrollX);
    // Over the column and the line after it: room for a digit.
    const int b = static_cast<int>(GridCelleStart(&akse, c + 1) - GridCelleStart(&akse, c));
    // No taller than 16 pixels or the caption pane.
    Placer(t->GruppeKnapper[c - 1], &t->GruppeSted[c - 1], x, ky, b, std::min<int>(kh, kGruppeHoved), kx, kx + kb);
  }
  // The current column's button stays down.
  const uint32_t nede = ws->PosX.Aktuel <= t->GruppeKnapper.size() ? ws->PosX.Aktuel : 0;
  // Only a change of column raises the old button and presses the new one.
  if (nede != t->NedeKolonne) {
    if (t->NedeKolonne && t->GruppeKnapper[t->NedeKolonne - 1])
      SendMessageA(t->GruppeKnapper[t->NedeKolonne - 1], NYB_LAAS_OP, 0, 0);
    if (nede && t->GruppeKnapper[nede - 1]) SendMessageA(t->GruppeKnapper[nede - 1], NYB_LAAS_NED, 0, 0);
    t->NedeKolonne = nede;
  }
  t->Synker = 0;
}

// A field button: ascending first, then descending and ascending in turn;
// the picture shows which, and the button pressed before loses its own.
void FeltKnap(RelWS *ws, uint32_t i) {
  TPGWS *t = Tilstand(ws->hwnd);
  if (!t || i >= t->FeltKnapper.size()) return;
  // Pressing the sorted field again flips the direction, e.g. ascending, descending, ascending.
  if (t->SortArt == 1 && t->SortFelt == i) {
    t->Faldende = t->Faldende ? 0 : 1;
  } else {
    // Another field's button first loses its arrow.
    if (t->SortArt == 1 && t->SortFelt < t->FeltKnapper.size() && t->FeltKnapper[t->SortFelt])
      SendMessageA(t->FeltKnapper[t->SortFelt], NYB_BILLEDE, NYB_BILLEDE_HOEJRE, 0);
    t->SortArt = 1;
    t->SortFelt = i;
    t->Faldende = 0;
  }
  // The arrow shows the direction now in force.
  if (t->FeltKnapper[i])
    SendMessageA(t->FeltKnapper[i], NYB_BILLEDE, NYB_BILLEDE_HOEJRE,
                 reinterpret_cast<LPARAM>(MAKEINTRESOURCE(t->Faldende ? kBilledeFaldende : kBilledeStigende)));
  // The current list is reordered in place; the window is repainted without building the lists
  // again.
  SorterEfterFelt(ws);
  OpdaterRelVindue(ws, false, REL_TEGN_ALT);
}

// Page Up and Page Down: activities become employments and back, with the
// new kind's layout, its rows and the width they want.
void SkiftArt(RelWS *ws) {
  const uint8_t ny = ws->RaekkeBogstav == 'K' ? 'M' : 'K';
  const TabDesc *pTd = nullptr;
  TabVar *pTv = nullptr;
  // A kind whose table cannot be resolved leaves everything as it was.
  if (TabFromType(ny, &pTd, &pTv) != 0) return;
  ws->RaekkeBogstav = ny;
  ws->Raekke.pTd = pTd;
  ws->Raekke.pTv = pTv;
  ws->RaekkeSwitch = static_cast<uint8_t>(ObjSwitchValgt(kRelRaekkeArt, ny));
  // A layout index out of range falls back to 0.
  if (ws->AntalSwitch && ws->RaekkeSwitch >= ws->AntalSwitch) ws->RaekkeSwitch = 0;
  ws->Matrix.RaekkeHovedBredde = ObjSwitchBredde(kRelRaekkeArt, ny, ws->RaekkeSwitch);
  // Row cursor 0 lets ByggLister put it on row 1 of the new kind.
  ws->PosY.Aktuel = 0;
  GenopbygSkiftKnapper(ws);
  // true rebuilds the lists for the new kind.
  OpdaterRelVindue(ws, true, REL_TEGN_ALT);
}

void Genopbyg(RelWS *ws) {
  // Both cursors at 0, so the rebuild starts on column 1 and row 1.
  ws->PosX.Aktuel = 0;
  ws->PosY.Aktuel = 0;
  OpdaterRelVindue(ws, true, REL_TEGN_ALT);
}

// The column captions: each group's position number, the current column's
// in the cursor's colour.
void TegnGruppeHoveder(RelWS *ws) {
  // The buttons are brought up to date first, so they stand over the captions painted now.
  SynkKnapper(ws);
  Ens &e = ws->Matrix;
  const HDC hdc = e.dc[ENSDC_KOLHOVED].hdc;
  const int B = e.RudeB[ENS_KOLHOVED], H = e.RudeH[ENS_KOLHOVED];
  if (!hdc || B <= 0 || H <= 0) return;
  const HGDIOBJ gammel = TxtFont ? SelectObject(hdc, TxtFont) : 0;
  SetBkMode(hdc, TRANSPARENT);
  RECT alt{0, 0, B, H};
  FillRect(hdc, &alt, RelBrush(0));
  for (uint32_t c = 1; c <= ws->PosX.Antal; ++c) {
    const int x = static_cast<int>(int64_t{GridCelleStart(&e.AkseX, c)} - e.ScrollX);
    // GridCelleSlut is the last pixel of the cell, hence the + 1.
    const int b = static_cast<int>(GridCelleSlut(&e.AkseX, c) - GridCelleStart(&e.AkseX, c) + 1);
    // Columns wholly outside the pane are skipped.
    if (x >= B || x + b <= 0) continue;
    RECT rc{x, 0, x + b, H};
    const bool aktuel = c == ws->PosX.Aktuel;
    // Brush 1 while the matrix is active and brush 2 otherwise.
    if (aktuel) FillRect(hdc, &rc, RelBrush(ws->Matrix.Aktiv ? 1 : 2));
    SetTextColor(hdc, aktuel ? GetSysColor(COLOR_HIGHLIGHTTEXT) : GetSysColor(COLOR_BTNTEXT));
    // A 1-pixel dark line right of each column.
    RECT linje{x + b, 0, x + b + 1, H};
    FillRect(hdc, &linje, GetSysColorBrush(COLOR_3DDKSHADOW));
    char tekst[12];
    const int n = std::snprintf(tekst, sizeof tekst, "%u", c);
    DrawTextA(hdc, tekst, n, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
  }
  if (gammel) SelectObject(hdc, gammel);
}

// A group's button: its members on top, and it becomes the current column.
void GruppeKnap(RelWS *ws, uint32_t c) {
  TPGWS *t = Tilstand(ws->hwnd);
  if (!t || c == 0 || c > ws->Kol.ObjTabAntal) return;
  // A field button that was sorting loses its arrow.
  if (t->SortArt == 1 && t->SortFelt < t->FeltKnapper.size() && t->FeltKnapper[t->SortFelt])
    SendMessageA(t->FeltKnapper[t->SortFelt], NYB_BILLEDE, NYB_BILLEDE_HOEJRE, 0);
  t->SortArt = 2;
  t->SortGruppe = c;
  ws->PosX.Aktuel = c;
  // true builds the lists again, since the new column has other dates and so other rows.
  OpdaterRelVindue(ws, true, REL_TEGN_ALT);
}

bool ErSideTast(const TastInfo &t) {
  return t.message == WM_KEYDOWN && (t.wParam == VK_PRIOR || t.wParam == VK_NEXT);
}

}  // namespace

HWND CreateTildelPlanGruppeWnd(int) {
  const HWND desktop = hwndDesktop;
  RECT rc{0, 0, 0, 0};
  if (desktop) GetClientRect(desktop, &rc);
  // Made as large as the desktop's client area, then moved.
  HWND h = CreateRelVindue(&TildelPlanGruppeArt, desktop, 0, 0, rc.right, rc.bottom);
  if (!h) return 0;
  // State is registered at once, before any button is made.
  Vinduer()[h] = TPGWS{};
  // Centred across the work area when it fits, at the top of the desktop.
  RECT vr{0, 0, 0, 0};
  GetWindowRect(h, &vr);
  const int b = vr.right - vr.left;
  RECT arbejd{0, 0, rc.right, rc.bottom};
  // The desktop rect set above remains in use if the work area cannot be read.
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &arbejd, 0);
  const int plads = arbejd.right - arbejd.left;
  // E.g. an 800-pixel window in a 1920-pixel work area goes to x = 560; a window wider than the
  // work area goes to 0.
  const int x = b < plads ? (plads - b) / 2 : 0;
  SetWindowPos(h, 0, x, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  return h;
}

std::vector<HWND> TildelFeltKnapper(HWND hwnd) {
  const TPGWS *t = Tilstand(hwnd);
  // Copies of the handles; an unknown window gives an empty list.
  return t ? t->FeltKnapper : std::vector<HWND>{};
}

std::vector<HWND> TildelGruppeKnapper(HWND hwnd) {
  const TPGWS *t = Tilstand(hwnd);
  return t ? t->GruppeKnapper : std::vector<HWND>{};
}

LRESULT CALLBACK TildelPlanGruppeWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  RelWS *ws = RelVinduesWS(hwnd);
  // Until the generic window has its state, every message goes straight to it.
  if (!ws) return RelVindueProc(&TildelPlanGruppeArt, hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_DESTROY: {
      auto it = Vinduer().find(hwnd);
      // The changed mark is read before the entry is erased.
      const bool aendret = it != Vinduer().end() && it->second.Aendret;
      if (it != Vinduer().end()) Vinduer().erase(it);
      const LRESULT l = RelVindueProc(&TildelPlanGruppeArt, hwnd, msg, wParam, lParam);
      // Opened as an input window, it tells the main window it went, or the
      // main window goes on handing the keys to a closed window.
      if (!LukkerAlleVinduer && hwndHoved && IsWindow(hwndHoved))
        SendMessageA(hwndHoved, HOVED_INPUT_LUKKET, 0, static_cast<LPARAM>(hwnd));
      // Other windows rebuild their groups only when this window changed a membership.
      if (aendret) SendTilAlleVinduer(PLAN_GENOPBYG_GRUPPE, 0, 0, hwnd);
      return l;
    }
    case DATA_AENDRET:
    case EFTER_IMPORT:
      Genopbyg(ws);
      return 0;
    case WM_SIZING: {
      auto *r = reinterpret_cast<RECT *>(lParam);
      // The generic handler runs first, so the minimum set below holds, e.g. a drag to 90 pixels
      // wide ends at 150.
      const LRESULT l = RelVindueProc(&TildelPlanGruppeArt, hwnd, msg, wParam, lParam);
      if (r->right - r->left < kMindsteBredde) r->right = r->left + kMindsteBredde;
      if (r->bottom - r->top < kMindsteHoejde) r->bottom = r->top + kMindsteHoejde;
      return l;
    }
    case ENS_KOLHOVED_NED: {
      // A click on an inactive matrix asks its parent first; a reply of 0 ignores the click.
      if (!ws->Matrix.Aktiv && !SendMessageA(ws->Matrix.hwndParent, ENS_MAA_AKTIVERES, 0, static_cast<LPARAM>(hwnd)))
        return 0;
      // Read as a signed short, then moved into scrolled pixel space.
      const int x = static_cast<short>(LOWORD(lParam));
      const int64_t p = int64_t{x} + ws->Matrix.ScrollX;
      if (p < 0 || ws->PosX.Antal == 0) return 0;
      // The pixel is turned into a 1-based column; anything outside 1..Antal does nothing.
      const uint32_t c = GridPixelTilCelle(&ws->Matrix.AkseX, static_cast<uint32_t>(p));
      if (c >= 1 && c <= ws->PosX.Antal) GruppeKnap(ws, c);
      // State is checked again before painting, since GruppeKnap rebuilt the window.
      if (RelVinduesWS(hwnd) == ws) TegnGruppeHoveder(ws);
      return 0;
    }
    case NYB_KLIK:
      // Field buttons have ids 300 to 399.
      if (wParam >= kFeltKnapId && wParam < kFeltKnapId + 100) {
        FeltKnap(ws, static_cast<uint32_t>(wParam - kFeltKnapId));
        if (RelVinduesWS(hwnd) == ws) TegnGruppeHoveder(ws);
        return 0;
      }
      // Group buttons have ids 601 to 4600, one per column.
      if (wParam > kGruppeKnapId && wParam <= kGruppeKnapId + kMaksGruppeKnapper) {
        if (!ws->Matrix.Aktiv && !SendMessageA(ws->Matrix.hwndParent, ENS_MAA_AKTIVERES, 0, static_cast<LPARAM>(hwnd)))
          return 0;
        GruppeKnap(ws, static_cast<uint32_t>(wParam - kGruppeKnapId));
        if (RelVinduesWS(hwnd) == ws) TegnGruppeHoveder(ws);
        return 0;
      }
      break;
    case ENS_CELLER_DBL: {
      auto it = Vinduer().find(hwnd);
      // A double click whose first click moved the column cursor toggles nothing.
      if (it != Vinduer().end() && it->second.KolFlyttet) return 0;
      // After a toggle only the scroll-X part is redrawn, and only while the state stands.
      if (Skift(ws, KMD_UDFOER) && RelVinduesWS(hwnd) == ws) OpdaterRelVindue(ws, false, REL_TEGN_SCROLL_X);
      return 0;
    }
    case TAST_SPOERG: {
      const auto *t = reinterpret_cast<const TastInfo *>(lParam);
      // Answering 1 claims Page Up and Page Down for this window.
      if (t && ErSideTast(*t)) return 1;
      break;
    }
    case WM_KEYDOWN:
    case TAST_MODTAG: {
      TastInfo t;
      MakeTastInfo(&t, msg, wParam, lParam);
      // Either page key switches between activities and employments.
      if (ErSideTast(t)) {
        SkiftArt(ws);
        return 0;
      }
      // Minimised, the window shows no cell to toggle: Space restores it.
      if (t.message == WM_KEYDOWN && t.wParam == VK_SPACE && ws->Matrix.Tilstand == 2) {
        EnsMinimize(hwnd, &ws->Matrix);
        return 0;
      }
      break;
    }
  }
  // A new current column has other dates: its rows are listed.
  const uint32_t kolFoer = ws->PosX.Aktuel;
  // Every message not handled above goes through the generic window; the column before it is kept
  // for comparison.
  const LRESULT l = RelVindueProc(&TildelPlanGruppeArt, hwnd, msg, wParam, lParam);
  // If the window lost its state during handling, nothing more is done.
  if (RelVinduesWS(hwnd) != ws) return l;
  const bool flyttet = ws->PosX.Aktuel != kolFoer;
  // Whether the column moved is remembered only for presses on cells and column captions, which a
  // double click follows.
  if (msg == ENS_CELLER_NED || msg == ENS_KOLHOVED_NED) {
    auto it = Vinduer().find(hwnd);
    if (it != Vinduer().end()) it->second.KolFlyttet = flyttet ? 1 : 0;
  }
  // A new current column rebuilds the rows for its dates.
  if (flyttet && ws->PosX.Aktuel != 0) OpdaterRelVindue(ws, true, REL_TEGN_ALT);
  // A layout choice sets the captions' height from the layouts again, which
  // hold none for the groups.
  if (ws->Matrix.KolHovedHoejde != kGruppeHoved) {
    ws->Matrix.KolHovedHoejde = kGruppeHoved;
    OpdaterRelVindue(ws, true, REL_TEGN_ALT);
  }
  // Frequent pointer, hit-test and size queries skip the repaint; every other message repaints the
  // captions.
  switch (msg) {
    case WM_MOUSEMOVE:
    case WM_SETCURSOR:
    case WM_NCHITTEST:
    case WM_GETMINMAXINFO:
      break;
    default:
      TegnGruppeHoveder(ws);
  }
  return l;
}
