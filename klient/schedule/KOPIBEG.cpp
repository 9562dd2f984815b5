// Copy and paste. Nothing is written before the user has accepted what
// cannot be placed; the second pass counts what it wrote, so a collision
// among the pasted events themselves is reported instead of lost.
#include "KOPIBEG.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ARRANGER.h"
#include "AVSHJAELP.h"
#include "DIREKTE.h"
#include "INDSTIL.h"
#include "SKETEGN.h"
#include "OPTAGET.h"
#include "PLACER.h"
#include "PROGVINDUER.h"
#include "SKEBEG.h"
#include "SKEVIS.h"
#include "VINDUER.h"

AVS KopiCelleAVS = [] {
  AVS a{};
  a.Placering = a.Kode2 = a.Kode3 = a.Art = a.Kode5 = ' ';
  return a;
}();
// Set to 1 by HuskCellensBegivenheder and to 0 by HuskObjekt. A Ctrl paste keeps only the buffer's
// events of the cursor's day, and only while this is 1.
uint8_t KopiEnDag = 0;

namespace {

constexpr const char *kIndsaet = "Indsæt begivenheder";

// Every paste message uses the caption kIndsaet, belongs to hwndHoved and shows the exclamation
// icon. It returns MessageBoxA's button id, so callers compare the result with IDOK.
int Boks(const char *tekst, UINT knapper = MB_OK) {
  return MessageBoxA(hwndHoved, tekst, kIndsaet, knapper | MB_ICONEXCLAMATION);
}

// Always returns false, so a check can end with return Afvis(...). The box is shown only when vis
// is set; in the other phases the refusal is silent.
bool Afvis(bool vis, const char *tekst, const char *titel) {
  if (vis) MessageBoxA(hwndHoved, tekst, titel, MB_OK | MB_ICONEXCLAMATION);
  return false;
}

// The cursor's grid column and row and the cell found there. ok stays false when the window lacks
// a column or row steering, or when FindSkeCelle finds no cell.
struct Markoer {
  uint32_t kol = 0, raekke = 0;
  SkeCelle c;
  bool ok = false;
};

Markoer FindMarkoer(const SkeStruct *ske) {
  Markoer m;
  if (!ske->Ens.StyrX || !ske->Ens.StyrY) return m;
  m.kol = ske->Ens.StyrX->Aktuel;
  m.raekke = ske->Ens.StyrY->Aktuel;
  m.ok = FindSkeCelle(ske, m.kol, m.raekke, &m.c);
  return m;
}

// The events of the object row of the cursor, the whole week.
void HuskObjekt(SkeStruct *ske) {
  // The row is read through the cursor's cell. Ugedag is set to that cell's day before HuskUge
  // reads the week, with the current object row as both of its row bounds.
  const Markoer m = FindMarkoer(ske);
  if (!m.ok) return;
  ske->Vis.Ugedag = m.c.dag;
  HuskUge(ske, ske->ObjPos.Aktuel, ske->ObjPos.Aktuel, false);
  KopiEnDag = 0;
}

// The events of the cursor cell: a lesson copied is that lesson, not its
// day, so a paste of it makes one copy.
void HuskCellensBegivenheder(SkeStruct *ske) {
  const Markoer m = FindMarkoer(ske);
  if (!m.ok) return;
  HuskCelleBegivenheder(ske, m.kol, m.raekke);
  // Marks the buffer as one cell's day, so a later Ctrl paste can keep only that day.
  KopiEnDag = 1;
}

void HuskCelle(SkeStruct *ske) {
  const Markoer m = FindMarkoer(ske);
  // 0 when the cursor cell was not found or holds no event.
  const uint32_t i = m.ok ? FindBegivenhedICelle(ske, m.kol, m.raekke, nullptr) : 0;
  // The copied cell is emptied first. A plus key on an empty cell, or on an event whose first row
  // has another owner than GlobalIndstillinger.insnr, therefore leaves nothing to paste.
  CleanupAVS(&KopiCelleAVS);
  const SkeRec *r = i ? VisFoersteRaekke(ske->lpSkeVisListe[i]) : nullptr;
  if (r && r->Ejer == GlobalIndstillinger.insnr) HentVisAVS(ske, &KopiCelleAVS, i, false);
}

bool CelleKopieret() { return KopiCelleAVS.aktiAntal || KopiCelleAVS.anfoAntal || KopiCelleAVS.lokaAntal; }

// The row of an object of the window's kind, 0 when it has none.
uint32_t ObjektRaekke(const SkeStruct *ske, uint32_t objekt) {
  // Rows are 1-based up to ObjPos.Antal; the first row showing the object wins.
  for (uint32_t r = 1; r <= ske->ObjPos.Antal; ++r)
    if (SkeRaekkeObjekt(ske, r) == objekt) return r;
  return 0;
}

// The grid cell of an event's day and step on an object row, 0 when it is
// outside the shown days and steps.
bool MaalCelle(const SkeStruct *ske, const AVS &a, uint8_t dag, uint32_t objRaekke, uint32_t *kol, uint32_t *raekke) {
  // Example for the non-day views: FoersteUgedag 1, slots 2..6 (prDag 5), dag 3, trin 4 gives
  // (3-1)*5 - 2 + 1 + 4 = 13. Day 1 takes indexes 1..5, day 2 takes 6..10, and day 3's slot 2 is
  // 11. In the day view the index is just the day's place, so dag 3 with FoersteUgedag 1 gives 3.
  const VisningsTilstandRec &v = ske->Vis;
  if (dag < v.FoersteUgedag || dag > v.SidsteUgedag) return false;
  uint32_t indeks;
  if (ske->Visning == 'D') {
    indeks = dag - v.FoersteUgedag + 1u;
  } else {
    uint32_t trin = ske->Visning == 'L' ? a.Lektion : 0;
    // Outside the lesson view, or for an event without a lesson, the step comes from the start
    // time. The time is looked up in the event's own ring system, or in the standard one when the
    // event has none.
    if (trin == 0) {
      uint8_t naer = 0;
      FindLektionForTid(ske->Visning, &trin, &naer, a.Starttid,
                        a.risy_id ? a.risy_id : GlobalIndstillinger.standardRingSystem);
    }
    // A start time with no matching step leaves trin 0, and the event is refused like one outside
    // the shown slots.
    if (trin < v.FoersteSlot || trin > v.SidsteSlot || trin == 0) return false;
    const uint32_t prDag = v.SidsteSlot - v.FoersteSlot + 1;
    indeks = (dag - v.FoersteUgedag) * prDag - v.FoersteSlot + 1 + trin;
  }
  // In layout 'V' the day/step index is the column and the object row is the row; any other layout
  // swaps them.
  const bool prik = ske->Layout == 'V';
  *kol = prik ? indeks : objRaekke;
  *raekke = prik ? objRaekke : indeks;
  return true;
}

// One test of the first pass: a copied event at one object row.
struct Forsoeg {
  uint32_t begivenhed;
  uint32_t kol, raekke;
  uint8_t dag;
  bool gaar;
  // When CheckBrik fills several counters, the highest-numbered one is kept, because the loop that
  // sets this overwrites it.
  uint8_t kode;  // the busy code that stopped it, 0 for none or another reason
};

}  // namespace

uint32_t IndsaetBegivenheder(HWND hwnd, SkeStruct *ske, uint32_t kolonne, uint32_t raekke, const TastInfo &t) {
  (void)hwnd;
  if (!HuskUgeAVS || HuskUgeAVSAntal == 0) {
    Boks("Ingen begivenheder at indsætte. Kopier først.");
    return 0;
  }
  SkeCelle c;
  if (!FindSkeCelle(ske, kolonne, raekke, &c)) return 0;
  // Ctrl puts every event on the cursor's day. Rows per participant need a window of all objects
  // together with both Shift and Alt.
  const bool ctrl = t.ctrl != 0, alle = ske->AlleObjekter && t.shift && t.alt;
  std::vector<uint32_t> taget;
  for (uint32_t i = 0; i < HuskUgeAVSAntal; ++i)
    if (!ctrl || !KopiEnDag || HuskUgeAVS[i].Dag == c.dag) taget.push_back(i);
  // When a Ctrl paste finds no event of the cursor's day, the whole buffer is taken instead.
  if (taget.empty())
    for (uint32_t i = 0; i < HuskUgeAVSAntal; ++i) taget.push_back(i);
  // total is the denominator of every message below, including the final one.
  const uint32_t total = static_cast<uint32_t>(taget.size());
  const uint32_t objRaekke = ske->ObjPos.Aktuel;
  // Picks which participant table gives the rows: 'M' employees, 'L' rooms, 'K' activities.
  const char art = ske->ObjektArt == SKE_ANFO ? 'M' : ske->ObjektArt == SKE_LOKA ? 'L' : 'K';

  // Per busy code, summed only over events that failed at every row they were tried.
  uint32_t taellere[kOptagetTaellere] = {};
  uint32_t udenfor = 0, fejlet = 0;
  // The tries of one event lie next to each other. An event with several
  // participants of the window's kind is tried at each of their rows, but
  // it is one event: placed once, it stands on all of them, so it fails
  // only when no row takes it, and counts once.
  std::vector<Forsoeg> forsoeg;
  for (uint32_t i : taget) {
    const AVS &a = HuskUgeAVS[i];
    const uint8_t dag = ctrl ? c.dag : a.Dag;
    std::vector<uint32_t> raekker;
    if (alle) {
      // Participants not shown on any row of this window are skipped. An event with none of the
      // window's kind gets no try at all.
      const uint32_t *tab = art == 'M' ? a.anfoTab : art == 'L' ? a.lokaTab : a.aktiTab;
      const uint32_t n = art == 'M' ? a.anfoAntal : art == 'L' ? a.lokaAntal : a.aktiAntal;
      for (uint32_t k = 0; tab && k < n; ++k)
        if (const uint32_t r = ObjektRaekke(ske, tab[k])) raekker.push_back(r);
    } else {
      raekker.push_back(objRaekke);
    }
    const size_t foersteForsoeg = forsoeg.size();
    uint32_t egne[kOptagetTaellere] = {};
    bool gaar = false, ude = false;
    for (uint32_t r : raekker) {
      Forsoeg f{i, 0, 0, dag, false, 0};
      // One try outside the shown days or steps counts the event once as outside and stops its
      // remaining rows. Tries already recorded for earlier rows stay in the list.
      if (!MaalCelle(ske, a, dag, r, &f.kol, &f.raekke)) {
        ++udenfor;
        ude = true;
        break;
      }
      AVS kopi{};
      KopierAVS(&a, &kopi);
      uint32_t dette[kOptagetTaellere] = {};
      // Checked on a copy made by KopierAVS and released right after, so the buffer entry itself
      // is never handed to CheckBrik.
      f.gaar = CheckBrik(ske, hwndHoved, f.kol, f.raekke, &kopi, true, false, dette, false);
      CleanupAVS(&kopi);
      for (int k = 0; k < kOptagetTaellere; ++k)
        if (dette[k]) f.kode = static_cast<uint8_t>(k);
      // Only the first row's counters are kept. An event that fails on three rows therefore adds
      // to the totals once.
      if (forsoeg.size() == foersteForsoeg) std::memcpy(egne, dette, sizeof egne);
      gaar = gaar || f.gaar;
      forsoeg.push_back(f);
    }
    // An event without a row of its own in the window goes nowhere.
    if (!ude && !gaar) {
      ++fejlet;
      for (int k = 0; k < kOptagetTaellere; ++k) taellere[k] += egne[k];
    }
  }
  // The question comes only when something lies outside; Cancel leaves the schedule untouched.
  if (udenfor &&
      Boks("Nogle af begivenhederne kan ikke indsættes. De ligger uden for de viste lektioner og dage. Fortsæt ?",
           MB_OKCANCEL) != IDOK)
    return 0;
  // Example: total 4, with 1 outside and 3 failed, gives "Ingen af de 4", and nothing is written.
  if (udenfor + fejlet >= total) {
    char tekst[80];
    std::snprintf(tekst, sizeof tekst, "Ingen af de %u kunne indsættes", static_cast<unsigned>(total));
    Boks(tekst);
    return 0;
  }
  bool slip = false;
  if (udenfor + fejlet > 0) {
    char linje[120];
    std::snprintf(linje, sizeof linje, "Kun %u af %u kan indsættes.\n", static_cast<unsigned>(total - udenfor - fejlet),
                  static_cast<unsigned>(total));
    std::string tekst = linje;
    static const struct {
      int kode;
      const char *fmt;
    } kLinjer[] = {
        {OPTAGET_AKTI, "Antal hvor aktiviteten er optaget: %u.\n"},
        {OPTAGET_ANFO, "Antal hvor medarbejderen er optaget: %u.\n"},
        {OPTAGET_LOKA, "Antal hvor lokalet er optaget: %u.\n"},
        {OPTAGET_INGEN_TIDER, "Antal hvor tider i ringetidssystemet mangler: %u.\n"},
        {OPTAGET_ELEVSAMMENFALD, "Antal med elevsammenfald på aktivitet: %u.\n"},
    };
    for (const auto &l : kLinjer)
      if (taellere[l.kode]) {
        std::snprintf(linje, sizeof linje, l.fmt, static_cast<unsigned>(taellere[l.kode]));
        tekst += linje;
      }
    // slip is set when a failed event was stopped by a busy employee or room. In the second pass,
    // tries with such a code are then taken too, checked once more with CheckBrik before
    // insertion.
    slip = taellere[OPTAGET_ANFO] || taellere[OPTAGET_LOKA];
    tekst += slip ? "\nØnsker du at fortsætte ?\nSå indsættes de begivenheder uden fejl\nog dem, hvor medarbejder eller "
                    "lokale fejlede,\nindsættes begivenhederne uden medarbejder og lokale!"
                  : "\nØnsker du at fortsætte ?";
    // Cancel returns before anything has been written.
    if (Boks(tekst.c_str(), MB_OKCANCEL) != IDOK) return 0;
  }
  uint32_t ventet = 0, indsat = 0;
  // Tries of one event are adjacent, so the inner loop consumes one event at a time. Once a try is
  // written, placeret skips the event's later rows.
  for (size_t n = 0; n < forsoeg.size();) {
    const uint32_t begivenhed = forsoeg[n].begivenhed;
    bool medtaget = false, placeret = false;
    for (; n < forsoeg.size() && forsoeg[n].begivenhed == begivenhed; ++n) {
      const Forsoeg &f = forsoeg[n];
      const bool med = f.gaar || (slip && (f.kode == OPTAGET_ANFO || f.kode == OPTAGET_LOKA));
      if (placeret || !med) continue;
      medtaget = true;
      AVS kopi{};
      KopierAVS(&HuskUgeAVS[f.begivenhed], &kopi);
      bool ok = true;
      if (slip) ok = CheckBrik(ske, hwndHoved, f.kol, f.raekke, &kopi, false, false, nullptr, true);
      // With Ctrl the copy's day is set to the cursor's day, and only after a passed check.
      if (ok && ctrl) kopi.Dag = f.dag;
      placeret = ok && IndsaetBrik(ske, hwndHoved, f.kol, f.raekke, &kopi, false);
      CleanupAVS(&kopi);
    }
    // ventet counts the events with at least one try taken; indsat counts those actually written.
    // Example: 5 taken and 4 written gives the message, which states 4 against total.
    ventet += medtaget;
    indsat += placeret;
  }
  if (indsat < ventet) {
    char tekst[120];
    std::snprintf(tekst, sizeof tekst, "Der blev kun indsat %u af %u begivenheder.", static_cast<unsigned>(indsat),
                  static_cast<unsigned>(total));
    Boks(tekst);
  }
  return indsat;
}

// Ctrl copies the cursor cell's events into the buffer, Alt copies the cursor's week, and no
// modifier copies the single event into the copied cell. The reply is the default one, with no
// redraw requested.
SkemaTastSvar KopierUdfoer(HWND, SkeStruct *ske, const TastInfo &t) {
  SkemaTastSvar svar;
  if (t.ctrl)
    HuskCellensBegivenheder(ske);
  else if (t.alt)
    HuskObjekt(ske);
  else
    HuskCelle(ske);
  return svar;
}

bool IndsaetTjek(HWND, SkeStruct *ske, const TastInfo &t, int mode) {
  // Messages appear only in the KMD_UDFOER phase; the other phases check silently.
  const bool vis = mode == KMD_UDFOER;
  if (GlobalIndstillinger.supertavo) return Afvis(vis, "Der kan ikke slettes skema i et SuperTavoSkema!", "Sletning");
  if (GlobalIndstillinger.skemalaast) return Afvis(vis, "Der kan ikke slettes skema i et låst skema!", "Sletning");
  if (ske->BlokAktiv)
    return Afvis(vis, "Der kan ikke indsættes begivenheder, sålænge, der opmærkes til en eller flere nye blokke !",
                 "Fejl");
  if (ske->SaerligVisning) return Afvis(vis, kSkemaEnStatus, "Fejl");
  // A negative answer from LaastPeriodeSpm stops the paste; with vis false it is asked silently.
  if (LaastPeriodeSpm(ske, ske->AktuelUgeRaekke, !vis) < 0) return false;
  // A plain paste (no Ctrl, and either no Alt or an empty buffer) needs a copied cell that
  // CheckBrik accepts at the cursor. Buffer pastes pass here, and IndsaetBegivenheder runs its own
  // checks.
  if (!t.ctrl && (!t.alt || !HuskUgeAVSAntal)) {
    if (!CelleKopieret()) return false;
    const Markoer m = FindMarkoer(ske);
    AVS kopi{};
    KopierAVS(&KopiCelleAVS, &kopi);
    const bool gaar = m.ok && CheckBrik(ske, hwndHoved, m.kol, m.raekke, &kopi, true, vis, nullptr, false);
    CleanupAVS(&kopi);
    return gaar;
  }
  return true;
}

SkemaTastSvar IndsaetUdfoer(HWND hwnd, SkeStruct *ske, const TastInfo &t) {
  SkemaTastSvar svar;
  const Markoer m = FindMarkoer(ske);
  if (!m.ok) return svar;
  // Insert with Ctrl or Alt pastes the buffer. Insert alone, or any other key with Ctrl, pastes
  // the copied cell. Every other key returns before the cursor moves.
  if (t.wParam == VK_INSERT && (t.ctrl || t.alt)) {
    IndsaetBegivenheder(hwnd, ske, m.kol, m.raekke, t);
    // The buffer paste notifies the other windows whether or not anything was written. The
    // copied-cell paste below notifies only after IndsaetBrik succeeds.
    SendTilAlleVinduer(DATA_AENDRET, 0, 0, 0);
    if (hwndHoved && IsWindow(hwndHoved)) SendMessageA(hwndHoved, HOVED_DATA_AENDRET, 0, 0);
  } else if (t.wParam == VK_INSERT || t.ctrl) {
    AVS kopi{};
    KopierAVS(&KopiCelleAVS, &kopi);
    if (IndsaetBrik(ske, hwndHoved, m.kol, m.raekke, &kopi, false)) SendTilAlleVinduer(DATA_AENDRET, 0, 0, 0);
    CleanupAVS(&kopi);
  } else {
    return svar;
  }
  // After either paste the cursor moves one step: down in layout 'V', right otherwise. The whole
  // window is then redrawn.
  if (IsWindow(hwnd)) SendMessageA(hwnd, SKE_FLYT_EFTER_INDSAET, ske->Layout == 'V' ? VK_DOWN : VK_RIGHT, 0);
  svar.tegn = SKE_TEGN_ALT;
  return svar;
}

namespace {

// Matches another window of the same object kind whose current row shows the same object. A window
// of all objects never matches, and neither does the window itself.
bool SammeObjekt(const SkeStruct *ske, const SkeStruct *fra) {
  return fra && fra != ske && !ske->AlleObjekter && ske->ObjektArt == fra->ObjektArt &&
         SkeRaekkeObjekt(ske, ske->ObjPos.Aktuel) == SkeRaekkeObjekt(fra, fra->ObjPos.Aktuel);
}

}  // namespace

void HuskUgeFraAnden(HWND, SkeStruct *ske, const SkeStruct *fra) {
  if (SammeObjekt(ske, fra)) HuskObjekt(ske);
}

// Pastes as if Alt+Insert were pressed: the buffer on each event's own day, at this window's
// current object row.
void IndsaetUgeFraAnden(HWND hwnd, SkeStruct *ske, const SkeStruct *fra) {
  if (!SammeObjekt(ske, fra)) return;
  const Markoer m = FindMarkoer(ske);
  if (!m.ok) return;
  TastInfo t{};
  t.alt = 1;
  t.wParam = VK_INSERT;
  IndsaetBegivenheder(hwnd, ske, m.kol, m.raekke, t);
  SendTilAlleVinduer(AKTUEL_AENDRET, 0, 0, 0);
  if (hwndHoved && IsWindow(hwndHoved)) SendMessageA(hwndHoved, HOVED_DATA_AENDRET, 0, 0);
}
