// The focus order of the entry window's lists (ini\return.ini), which lists
// are open and which already hold a choice.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "BESKEDER.h"
#include "BRIKIND.h"
#include "FOKUSKAEDE.h"
#include "KATALOG.h"
#include "RECPRED.h"
#include "SKEMA.h"
#include "STITAB.h"

namespace {

// Pairs a lowercase line prefix of the order text with the focus kind it names.
struct FokusOrd {
  const char *ord;
  uint8_t art;
};
// A line is tried against these in turn and the first prefix that fits wins; "hjpakt" names
// FOCUS_SPESKE.
constexpr FokusOrd kOrd[] = {{"akti", FOCUS_AKTI}, {"skfa", FOCUS_SKFA},   {"anfo", FOCUS_ANFO},
                             {"loka", FOCUS_LOKA}, {"risy", FOCUS_RISY},   {"hjpakt", FOCUS_SPESKE},
                             {"lektion", FOKUS_LEKTION}, {"bem", FOKUS_BEM}};

// Only the line is lowered, so each word here must already be lowercase. A line shorter than the
// word never matches; "Loka=2" matches "loka".
bool BegynderMed(const char *linje, size_t n, const char *ord) {
  const size_t l = std::strlen(ord);
  if (n < l) return false;
  for (size_t i = 0; i < l; ++i)
    if (std::tolower(static_cast<unsigned char>(linje[i])) != ord[i]) return false;
  return true;
}

// Builds the default chain akti, skfa, anfo, loka, risy, speske, lektion, tid1, tid2, then the
// end. bem and every kind left unset point to FOKUS_SLUT, and the chain starts at akti.
void StandardKaede(uint8_t naeste[kAntalFokus], uint8_t *foerste) {
  std::memset(naeste, FOKUS_UDEN, kAntalFokus);
  const uint8_t orden[] = {FOCUS_AKTI, FOCUS_SKFA,    FOCUS_ANFO, FOCUS_LOKA, FOCUS_RISY,
                           FOCUS_SPESKE, FOKUS_LEKTION, FOKUS_TID1, FOKUS_TID2};
  for (size_t i = 0; i + 1 < std::size(orden); ++i) naeste[orden[i]] = orden[i + 1];
  naeste[FOKUS_TID2] = FOKUS_SLUT;
  naeste[FOKUS_BEM] = FOKUS_SLUT;
  for (int k = 0; k < kAntalFokus; ++k)
    if (naeste[k] == FOKUS_UDEN) naeste[k] = FOKUS_SLUT;
  *foerste = FOCUS_AKTI;
}

}  // namespace

// Each line that names a kind links the kind named before it to this one. A kind that already has
// a successor keeps its first link. For lines akti, loka, akti, anfo: akti goes to loka and loka
// goes to akti, while akti does not also go to anfo.
void FokusKaedeAfTekst(const char *tekst, size_t n, uint8_t naeste[kAntalFokus], uint8_t *foerste) {
  std::memset(naeste, FOKUS_UDEN, kAntalFokus);
  *foerste = FOKUS_UDEN;
  bool navngivet[kAntalFokus] = {};
  int forrige = -1;
  size_t i = 0;
  while (tekst && i < n) {
    size_t slut = i;
    while (slut < n && tekst[slut] != '\n') ++slut;
    // Only the first 512 characters of a line are read; the rest of the line
    // is not a line of its own.
    const size_t laengde = std::min<size_t>(slut - i, kFokusLinjeMaks);
    for (const FokusOrd &o : kOrd) {
      if (!BegynderMed(tekst + i, laengde, o.ord)) continue;
      navngivet[o.art] = true;
      if (forrige < 0)
        *foerste = o.art;
      else if (naeste[forrige] == FOKUS_UDEN)
        naeste[forrige] = o.art;
      forrige = o.art;
      break;
    }
    // Skips the newline. A last line without one ends the loop, because slut has reached n.
    i = slut + 1;
  }
  if (forrige >= 0 && naeste[forrige] == FOKUS_UDEN) naeste[forrige] = FOKUS_SLUT;
  // If any of these five kinds is never named, everything read is thrown away for the default
  // chain. An empty or unread file takes the same path.
  const uint8_t kraevet[] = {FOCUS_AKTI, FOCUS_SKFA, FOCUS_ANFO, FOCUS_LOKA, FOKUS_LEKTION};
  for (uint8_t k : kraevet) {
    if (!navngivet[k]) {
      StandardKaede(naeste, foerste);
      return;
    }
  }
  // A risy that the text did not name points to itself. The walk stops at a kind it has already
  // met, so it ends there.
  if (naeste[FOCUS_RISY] == FOKUS_UDEN) naeste[FOCUS_RISY] = FOCUS_RISY;
  // Lesson, time and time always form this loop, whatever the text linked after lektion.
  naeste[FOKUS_LEKTION] = FOKUS_TID1;
  naeste[FOKUS_TID1] = FOKUS_TID2;
  naeste[FOKUS_TID2] = FOKUS_LEKTION;
  // Every kind still unlinked ends the chain.
  for (int k = 0; k < kAntalFokus; ++k)
    if (naeste[k] == FOKUS_UDEN) naeste[k] = FOKUS_SLUT;
}

// The file is read whole from the data folder. If it is missing, the text stays empty and the
// default chain is used.
void LaesFokusRaekkefoelge(BrikIndStruct *b) {
  if (!b) return;
  std::string tekst;
  const std::string sti = std::string(StiTab.szdata) + "ini\\return.ini";
  if (FILE *f = std::fopen(sti.c_str(), "rb")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) tekst.append(buf, n);
    std::fclose(f);
  }
  FokusKaedeAfTekst(tekst.data(), tekst.size(), b->FokusNaeste, &b->FoersteFokusArt);
}

namespace {

// Walks the chain from the first kind. The chain comes from a file the
// school edits and holds the fixed loop lesson -> time -> time -> lesson, so
// the walk takes at most one step per kind and stops at a kind it has met,
// as at the end.
uint8_t Gaa(const BrikIndStruct *b, bool kunAabne) {
  bool moedt[kAntalFokus] = {};
  uint8_t k = b->FoersteFokusArt;
  // The step count and the met flags both end the walk. Any successor outside the kind range also
  // ends it.
  for (int skridt = 0; skridt < kAntalFokus && k < kAntalFokus && !moedt[k]; ++skridt) {
    moedt[k] = true;
    // A first walk (kunAabne false) needs a kind that is open and not yet filled. A second walk
    // accepts any open kind.
    const bool aaben = b->Aaben[k] && (kunAabne || !b->Udfyldt[k]);
    // In mode 'R' an unfilled risy still takes focus, even though AabneLister closes risy in that
    // mode.
    const bool ringStop = b->Mode == 'R' && k == FOCUS_RISY && !b->Udfyldt[FOCUS_RISY];
    if (aaben || ringStop) {
      // TidFelt, when nonzero, picks which of the three time fields gets the focus.
      if (k >= FOKUS_LEKTION && k <= FOKUS_TID2) return b->TidFelt ? b->TidFelt : k;
      return k;
    }
    k = b->FokusNaeste[k];
  }
  return FOKUS_SLUT;
}

}  // namespace

// Prefers the first open kind that is not filled, then the first open kind, and otherwise returns
// FOKUS_SLUT.
uint8_t FoersteFokus(BrikIndStruct *b) {
  if (!b) return FOKUS_SLUT;
  const uint8_t k = Gaa(b, false);
  return k != FOKUS_SLUT ? k : Gaa(b, true);
}

// Walks again from the start, so kinds filled in the meantime are passed over.
uint8_t NaesteFokus(BrikIndStruct *b) { return FoersteFokus(b); }

namespace {

bool CelleMarkeret(const BrikIndStruct *b) {
  if (!b->BlokTab) return false;
  // til is clamped to the day's last cell. A FoersteLektion above til leaves no cell to scan.
  const uint32_t fra = b->FoersteLektion, til = std::min<uint32_t>(b->SidsteLektion, kBlokDagCeller - 1);
  for (uint32_t u = 0; u < b->BlokUger; ++u)
    for (uint32_t d = 0; d < 7; ++d) {
      // Days are laid out week by week, seven per week, with kBlokDagCeller bytes each.
      const uint8_t *dag = b->BlokTab + (static_cast<size_t>(u) * 7 + d) * kBlokDagCeller;
      for (uint32_t c = fra; c <= til; ++c)
        if (dag[c] & BLOK_VALGT) return true;
    }
  return false;
}

void SaetTidFlag(const BrikIndStruct *b, uint8_t flag[kAntalFokus]) {
  const uint8_t v = CelleMarkeret(b) ? 1 : 0;
  // The three time kinds share one flag: whether any cell is marked.
  flag[FOKUS_LEKTION] = flag[FOKUS_TID1] = flag[FOKUS_TID2] = v;
}

}  // namespace

void AabneLister(BrikIndStruct *b) {
  if (!b) return;
  uint8_t *a = b->Aaben;
  // Everything starts open and the rules below only close kinds, so the order of the rules does
  // not change the result.
  std::memset(a, 1, kAntalFokus);
  const AVS &e = AktuelAVS;
  // Once activities are chosen, risy closes. skfa stays open only when the first activity's Type
  // is HOLD or IVAK.
  if (e.aktiAntal && e.aktiTab) {
    a[FOCUS_RISY] = 0;
    const AktiRec *akti = TabRec<AktiRec>(tvakti, e.aktiTab[0]);
    const bool hold = akti && e.aktiTab[0] &&
                      (FeltErTekst(akti->Type, sizeof akti->Type, "HOLD") ||
                       FeltErTekst(akti->Type, sizeof akti->Type, "IVAK"));
    if (!hold) a[FOCUS_SKFA] = 0;
  }
  if (b->Visning == 'L') {
    a[FOKUS_TID1] = a[FOKUS_TID2] = 0;
  } else if (b->Visning == 'D' || b->Visning == 'T') {
    a[FOCUS_RISY] = 0;
    a[FOKUS_LEKTION] = 0;
  }
  switch (e.Art) {
    case 'O':
    case 'A':
    case 'P':
      a[FOCUS_AKTI] = a[FOCUS_SKFA] = a[FOCUS_LOKA] = 0;
      break;
    case 'F':
    case 'H':
    case 'Y':
      a[FOCUS_SKFA] = a[FOCUS_LOKA] = 0;
      break;
    default:
      break;
  }
  if (e.Art != 'P') a[FOCUS_SPESKE] = 0;
  // In edit mode each of the four kinds stays open only if its letter is in Dele. A null Dele
  // closes all four.
  if (b->Mode == 'R') {
    a[FOCUS_RISY] = 0;
    const char *dele = b->Dele ? b->Dele : "";
    const struct {
      uint8_t art;
      char bogstav;
    } ret[] = {{FOCUS_AKTI, 'K'}, {FOCUS_SKFA, 'S'}, {FOCUS_ANFO, 'M'}, {FOCUS_LOKA, 'L'}};
    for (const auto &r : ret)
      if (!std::strchr(dele, r.bogstav)) a[r.art] = 0;
  }
  const uint8_t tid[] = {FOKUS_LEKTION, FOKUS_TID1, FOKUS_TID2};
  // Each time button is enabled or disabled to match its kind's flag. Buttons with no window are
  // skipped.
  for (int i = 0; i < 3; ++i)
    if (b->hwndTidKnapper[i]) SendMessageA(b->hwndTidKnapper[i], a[tid[i]] ? TAB_ENABLE : TAB_DISABLE, 0, 0);
}

void UdfyldteLister(BrikIndStruct *b) {
  if (!b) return;
  const AVS &e = AktuelAVS;
  uint8_t *u = b->Udfyldt;
  u[FOCUS_AKTI] = e.aktiAntal != 0;
  u[FOCUS_SKFA] = e.skfa_id != 0;
  u[FOCUS_ANFO] = e.anfoAntal != 0;
  u[FOCUS_LOKA] = e.lokaAntal != 0;
  u[FOCUS_RISY] = e.risy_id != 0;
  u[FOKUS_BEM] = e.bem_id != 0;
  SaetTidFlag(b, u);
}

void MarkerValgteCeller(BrikIndStruct *b) {
  if (b) SaetTidFlag(b, b->Udfyldt2);
}

// '/' is always on, and an unknown letter is always off.
bool ValgAktiv(char bogstav, uint8_t k, uint8_t l, uint8_t m, uint8_t r, uint8_t u) {
  switch (bogstav) {
    case '/':
      return true;
    case 'K':
      return k;
    case 'L':
      return l;
    case 'M':
      return m;
    case 'R':
      return r;
    case 'U':
      return u;
    default:
      return false;
  }
}

void NulstilValg(BrikIndStruct *b, uint8_t fokus) {
  // A fokus at or past kAntalDifValg is ignored.
  if (!b || fokus >= kAntalDifValg) return;
  DifValg &v = b->Valg[fokus];
  v.Valg = 1;
  v.Antal = v.AntalValgte = 0;
  v.Aktuel = v.ForrigeAktuel = 0;
  v.FoersteSynlige = v.AntalSynlige = 0;
  v.DetaljeKolonner = 1;
  std::free(v.ObjTab);
  // Setting ObjTab to null after the free lets a second reset free nothing.
  v.ObjTab = nullptr;
}
