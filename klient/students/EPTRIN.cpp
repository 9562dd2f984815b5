// The steps of the Elevplan exchange. Each step writes one request and
// waits for its answer; the import of the answer comes back here through
// EpEfterImport, which decides the next step.
#include "EPTRIN.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "DATO.h"
#include "EKSPKMD.h"
#include "ELEVPLANVIN.h"
#include "ELEVTAB.h"
#include "EPDLG.h"
#include "EPIMPORT.h"
#include "INDSTIL.h"
#include "PPLAPINI.h"
#include "PROGVINDUER.h"
#include "STITAB.h"
#include "TABOPER.h"
#include "VINDUER.h"
#include "elevdialoger.h"

// Counts the calls to EpNaesteTrin since an export whose period dialog was accepted reset it. It
// counts every call, even one that finds the exchange idle. Past EP_MAX_FORSOEG, no further
// request is written until the next reset.
uint32_t EpForsoeg = 0;

namespace {

// Groups whose id is at most this are never exchanged. UpdateTgLaast clears all their locks.
constexpr uint32_t SIDSTE_TESTGRUPPE = 10;
constexpr const char *kEksport = "Eksport";

// Gives year*10000 + month*100 + day, so comparing two of these values orders them by date. Gives
// 0 when localtime_r fails.
Dato LokalDato(time_t t) {
  struct tm tid {};
  if (!localtime_r(&t, &tid)) return 0;
  return static_cast<Dato>((tid.tm_year + 1900) * 10000 + (tid.tm_mon + 1) * 100 + tid.tm_mday);
}

// True for a folder as well as a file.
bool Findes(const char *sti) { return GetFileAttributesA(sti) != INVALID_FILE_ATTRIBUTES; }

// False also for a group number that has no record.
bool UdvekslingsGruppe(uint32_t tg) {
  const TgRec *t = TgRecNr(tg);
  return t != nullptr && t->id > SIDSTE_TESTGRUPPE;
}

// A field set and its record's block marked only when the value changes,
// so that a derivation that changes nothing leaves nothing to save. The
// records are packed: the field is reached through its record.
#define EP_SAET(rec, felt, vaerdi, td, tv, nr)      \
  do {                                              \
    const auto v_ = (vaerdi);                       \
    if ((rec)->felt != v_) {                        \
      (rec)->felt = v_;                             \
      MarkerElevRec(td, tv, nr);                    \
    }                                               \
  } while (0)

// SendMessageA waits until the planning window has handled the message. Nothing happens when no
// such window is open.
void TilPlanVindue(UINT besked) {
  if (HWND h = FindVindueType(kElevPlanType)) SendMessageA(h, besked, 0, 0);
}

// Answers sent in a run whose answers are never imported would act in
// Elevplan and be lost here.
bool LaasetSkemaAfvist() {
  if (!GlobalIndstillinger.skemalaast) return false;
  MessageBoxA(hwndHoved, "Der kan ikke eksporteres fra et låst skema.", kEksport, MB_OK | MB_ICONINFORMATION);
  return true;
}

// True means refused and the user told; the caller must stop.
bool SuperTavoAfvist(HWND hoved) {
  if (!GlobalIndstillinger.supertavo) return false;
  MessageBoxA(hoved, "Der kan ikke eksporteres fra et SuperTavo-skema", kEksport, MB_OK | MB_ICONEXCLAMATION);
  return true;
}

// The step ends after a fetch: the answers applied, the tables in order,
// the planning window rebuilt, the locks and the planning set-up renewed.
void EfterHentning() {
  LinkLaDubletter();
  SorterAlleTabeller();
  TilPlanVindue(WM_ELEVPLAN_NULSTIL);
  // SetTgEasyLaast clears Laast and UpdateTgLaast only ever sets it. Both lock setters must
  // therefore run before UpdateTgLaast, or Laast would rest on stale flags.
  SetTgEasyLaast();
  SetTgPlanlaegningsLaast();
  UpdateTgLaast();
  LoadPpIni();
  LoadLapIni();
  SetTgDefaults();
}

// Step 4's answer: who holds the group decides between reserving it (5),
// fetching it at once (6) and giving up (0).
uint8_t TrinEfterGruppeopslag() {
  const TgRec *t = EpTilstand.Tg != 0 ? TgRecNr(EpTilstand.Tg) : nullptr;
  if (t == nullptr) return 0;
  // Navn2 need not be terminated, so it is copied into a buffer one byte longer. No holder means
  // reserve (5); our own name means fetch (6); another holder leads to the question, where OK
  // reserves and Cancel gives up.
  char holder[sizeof t->Navn2 + 1] = {};
  memcpy(holder, t->Navn2, sizeof t->Navn2);
  if (holder[0] == '\0') return 5;
  char egen[32];
  EpSystemNavn(egen, sizeof egen);
  if (strcmp(holder, egen) == 0) return 6;
  char tekst[256];
  snprintf(tekst, sizeof tekst,
           "Tilmeldingsgruppen er spærret af %s.                     \nSkal tilmeldingsgruppen overtages af %s?",
           holder, egen);
  return MessageBoxA(hwndHoved, tekst, "Overtag tilmeldingsgruppe", MB_OKCANCEL | MB_ICONQUESTION) == IDOK ? 5 : 0;
}

// The number after the last '#' of a duplicate's name: digits only.
bool DubletNummer(const char *s, uint32_t *pNr) {
  // Rejects an empty string, any non-digit and any value above UINT32_MAX. For example "12" gives
  // 12, while "4294967296" fails and leaves *pNr untouched.
  if (*s == '\0') return false;
  uint64_t v = 0;
  for (; *s; ++s) {
    if (*s < '0' || *s > '9') return false;
    v = v * 10 + static_cast<uint64_t>(*s - '0');
    if (v > UINT32_MAX) return false;
  }
  *pNr = static_cast<uint32_t>(v);
  return true;
}

}  // namespace

// 7776000 s is 90 days back and 25920000 s is 300 days ahead. Both ends are then pulled inside the
// schedule's period.
void SetEpExportPeriode(EpTilstandData &t) {
  const time_t nu = time(nullptr);
  t.FraDato = LokalDato(nu - 7776000);
  t.TilDato = LokalDato(nu + 25920000);
  if (t.FraDato < SkemaPeriode.FraDato) t.FraDato = SkemaPeriode.FraDato;
  if (t.TilDato > SkemaPeriode.TilDato) t.TilDato = SkemaPeriode.TilDato;
}

// Trin and Tg are set before the checks, so a bad installation number or a cancelled dialog still
// leaves the exchange at step 1. The counters are reset only on an accepted dialog.
void ElevplanEksport() {
  if (LaasetSkemaAfvist()) return;
  TilPlanVindue(WM_ELEVPLAN_GENOPBYG);
  GemPpLapIni();
  EpTilstand.Trin = 1;
  EpTilstand.Tg = 0;
  if (GlobalIndstillinger.insnr < 1 || GlobalIndstillinger.insnr > 99) {
    MessageBoxA(hwndHoved, "Der kan ikke eksporteres, idet installationsnummeret ikke er korrekt.",
                "Elev plan eksport", MB_OK | MB_ICONINFORMATION);
  } else if (DialogBoxParamA(0, MAKEINTRESOURCEA(IDD_EP_PERIODE), hwndHoved, EpPeriodeDlgProc,
                             reinterpret_cast<LPARAM>(&EpTilstand)) == 1) {
    EpForsoeg = 0;
    EpFejlAntal = 0;
    EpNaesteTrin();
  }
  GentegnEpStatus();
}

void EpNaesteTrin() {
  if (++EpForsoeg > EP_MAX_FORSOEG) {
    MessageBoxA(0, "Der er konstateret fejl ved kontakt til Elevplan.\nSend data til support og kontakt TAVO support.",
                "Fejl ved export til Elevplan", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  uint8_t &trin = EpTilstand.Trin;
  // Steps 1 to 3 stay only while one of their writers returns a positive count; otherwise they
  // fall through, and step 3 skips to 7. For example, Trin 1 with only an accept pending goes
  // 1→2→3 and writes step 3's request. Steps 4 to 7 always write; 0 or above 7 is idle.
  for (;;) {
    switch (trin) {
      case 1:
        if (EpSkrivKopierAktivitet(nullptr, false) > 0) break;
        trin = 2;
        continue;
      case 2:
        if (EpSkrivRedigerAktivitet(nullptr, false) > 0 || EpSkrivNyTilmelding(nullptr, false) > 0) break;
        trin = 3;
        continue;
      case 3:
        if (EpSkrivAccepterTilmelding(nullptr, false) > 0 || EpSkrivAfvisTilmelding(nullptr, false) > 0 ||
            EpSkrivSletTilmelding(nullptr, false) > 0)
          break;
        trin = 7;
        continue;
      case 4:
      case 5:
      case 6:
      case 7:
        break;
      default:
        return;  // idle
    }
    SkrivEpExportFil();
    return;
  }
}

void EpEfterImport() {
  EpTilstandData &t = EpTilstand;
  switch (t.Trin) {
    // An import outside an exchange applies the accepts of every group and links the duplicates,
    // without starting a step.
    case 0:
      AnvendAccept();
      LinkLaDubletter();
      return;
    case 1:
      // The activities this answer copied are linked to their originals before the count is asked
      // again. Step 1 repeats while copies remain, bounded by EpForsoeg.
      LinkLaDubletter();
      if (EpSkrivKopierAktivitet(nullptr, false) == 0) t.Trin = 2;
      EpNaesteTrin();
      return;
    case 2:
      t.Trin = 3;
      EpNaesteTrin();
      return;
    case 3:
      t.Trin = 7;
      EpNaesteTrin();
      return;
    case 4:
      t.Trin = TrinEfterGruppeopslag();
      EpNaesteTrin();
      return;
    case 5:
      t.Trin = 6;
      EpNaesteTrin();
      return;
    case 6:
      t.Trin = 0;
      // Step 6 fetched a single group, so only that group's accepts are applied; step 7 applies
      // them for all groups.
      AnvendAcceptTg(t.Tg);
      EfterHentning();
      return;
    case 7:
      t.Trin = 0;
      AnvendAccept();
      EfterHentning();
      return;
    default:
      return;
  }
}

// For each active record of the group, one with no wish is deleted. Otherwise its placement
// becomes the wish when Accept is exactly "J", and 0 for anything else. A deletion sets fSorter so
// the table is re-sorted.
void AnvendAcceptTg(uint32_t tg) {
  if (!UdvekslingsGruppe(tg)) return;
  bool slettet = false;
  for (uint32_t r = 1; r < tvev.wRecCnt; ++r) {
    EvRec *ev = EvRecNr(r);
    if (ev->tg_id != tg || !ElevTabAktiv(ev->Status)) continue;
    if (ev->elevplan_onske_la_id == 0) {
      DelRec(&tdev, &tvev, r);
      slettet = true;
    } else {
      const bool accepteret = ev->Accept[0] == 'J' && ev->Accept[1] == '\0';
      EP_SAET(ev, placerings_la_id, accepteret ? ev->elevplan_onske_la_id : 0u, &tdev, &tvev, r);
    }
  }
  if (slettet) tvev.fSorter = 1;
}

void AnvendAccept() {
  // Passes each record number of the group table from 1, with record 0 never used.
  for (uint32_t g = 1; g < tvtg.wRecCnt; ++g) AnvendAcceptTg(g);
}

void LinkLaDubletter() {
  constexpr int kNavnBredde = 101;
  struct Post {
    std::string noegle;
    uint32_t rec;
  };
  std::vector<Post> liste;
  for (uint32_t r = 1; r < tvla.wRecCnt; ++r) {
    const LaRec *la = LaRecNr(r);
    if (!ElevTabAktiv(la->Status) || !UdvekslingsGruppe(la->tg_id)) continue;
    char noegle[16 + kNavnBredde + 1];
    // The key is the group id, zero-padded to five digits, then the name space-padded to 101
    // columns, so sorting groups each group's activities by name. For example, group 7 "Dansk"
    // becomes "00007Dansk" plus spaces, and it precedes "DanskA#3" because a space sorts below
    // 'A'.
    snprintf(noegle, sizeof noegle, "%05u%-*.*s", la->tg_id, kNavnBredde, static_cast<int>(sizeof la->Navn),
             la->Navn);
    liste.push_back({noegle, r});
  }
  // As unsigned bytes, which the string's own comparison is.
  std::stable_sort(liste.begin(), liste.end(), [](const Post &a, const Post &b) { return a.noegle < b.noegle; });

  // The last name without '#' becomes the base, and later duplicates are checked against it alone.
  // A stable sort keeps record order among equal keys.
  uint32_t baseTg = 0, baseId = 0;
  std::string baseNavn;
  for (const Post &p : liste) {
    LaRec *la = LaRecNr(p.rec);
    const std::string navn(la->Navn, strnlen(la->Navn, sizeof la->Navn));
    const size_t skel = navn.rfind('#');
    if (skel == std::string::npos) {
      baseTg = la->tg_id;
      baseNavn = navn;
      baseId = la->id;
      continue;
    }
    // "<base name><one character>#<n>"; a name that begins with '#' has no
    // base name at all.
    uint32_t nr;
    // A name that fails any check keeps its old kopi_id and dubletnr.
    if (skel == 0 || la->tg_id != baseTg || !DubletNummer(navn.c_str() + skel + 1, &nr)) continue;
    // Both the prefix and its length must match: "DanskA#3" has its '#' at 6, so its first five
    // characters must equal a base of exactly five. It then links to that base's id with dubletnr
    // 3.
    if (navn.compare(0, skel - 1, baseNavn) != 0 || skel - 1 != baseNavn.size()) continue;
    EP_SAET(la, kopi_id, baseId, &tdla, &tvla, p.rec);
    EP_SAET(la, dubletnr, nr, &tdla, &tvla, p.rec);
  }
}

void SetTgEasyLaast() {
  // A group is marked when any active record of it has a non-empty EASYAStatus. Records naming a
  // group beyond the table are ignored.
  std::vector<char> easy(tvtg.wRecCnt, 0);
  for (uint32_t r = 1; r < tvev.wRecCnt; ++r) {
    const EvRec *ev = EvRecNr(r);
    if (ElevTabAktiv(ev->Status) && ev->EASYAStatus[0] != '\0' && ev->tg_id < tvtg.wRecCnt) easy[ev->tg_id] = 1;
  }
  for (uint32_t g = 1; g < tvtg.wRecCnt; ++g) {
    TgRec *t = TgRecNr(g);
    EP_SAET(t, Laast, char{0}, &tdtg, &tvtg, g);
    EP_SAET(t, EasyLaast, easy[g], &tdtg, &tvtg, g);
  }
}

void SetTgPlanlaegningsLaast() {
  char egen[32];
  EpSystemNavn(egen, sizeof egen);
  for (uint32_t g = 1; g < tvtg.wRecCnt; ++g) {
    TgRec *t = TgRecNr(g);
    // Unlocked only where Navn2 equals our own system name byte for byte and in length; any other
    // holder, or none, locks planning.
    const bool egenGruppe = strnlen(t->Navn2, sizeof t->Navn2) == strlen(egen) &&
                            memcmp(t->Navn2, egen, strlen(egen)) == 0;
    EP_SAET(t, PlanlaegningsLaast, static_cast<char>(egenGruppe ? 0 : 1), &tdtg, &tvtg, g);
  }
}

void OpdaterTgLaase() {
  SetTgEasyLaast();
  UpdateTgLaast();
}

void UpdateTgLaast() {
  for (uint32_t g = 1; g < tvtg.wRecCnt; ++g) {
    TgRec *t = TgRecNr(g);
    if (t->id <= SIDSTE_TESTGRUPPE) {
      EP_SAET(t, Laast, char{0}, &tdtg, &tvtg, g);
      EP_SAET(t, EasyLaast, char{0}, &tdtg, &tvtg, g);
      EP_SAET(t, ExportLaast, char{0}, &tdtg, &tvtg, g);
      EP_SAET(t, PlanlaegningsLaast, char{0}, &tdtg, &tvtg, g);
    } else if (t->EasyLaast == 1 || t->ExportLaast == 1 || t->PlanlaegningsLaast == 1) {
      EP_SAET(t, Laast, char{1}, &tdtg, &tvtg, g);
    }
  }
}

void EpEksportKommando(HWND hoved) {
  if (!EksportTilladt(hoved)) return;
  if (!ElevplanSlaaetTil) {
    StartExport();
    return;
  }
  if (DialogBoxParamA(0, MAKEINTRESOURCEA(IDD_EP_EKSPORTVALG), hoved, ElevplanExportDlgProc, 0) != 1) return;
  // The [flag] elevplanexport entry, default 0, chooses between the Elevplan exchange and the
  // plain export.
  if (GetPrivateProfileIntA("flag", "elevplanexport", 0, StiTab.szini) == 1) {
    SetEpExportPeriode(EpTilstand);
    ElevplanEksport();
  } else {
    StartExport();
  }
}

bool EpGenvejEksport(HWND hoved) {
  // False only when Elevplan is off, leaving the shortcut to the caller. True means handled, even
  // when refused.
  if (!ElevplanSlaaetTil) return false;
  if (SuperTavoAfvist(hoved)) return true;
  SetEpExportPeriode(EpTilstand);
  ElevplanEksport();
  return true;
}

void EpImportBesked() {
  if (GlobalIndstillinger.skemalaast) return;
  if (!Findes(StiTab.szepimp) && !Findes(StiTab.szzipepimp)) return;
  // The handle is taken once so that both texts go to the same window.
  const HWND rude = hwndEpKontakt;
  if (rude) SetWindowTextA(rude, "Indlæser importfil...");
  ImportElevplan();
  if (rude) SetWindowTextA(rude, "Importfil indlæst");
  GentegnEpStatus();
}

