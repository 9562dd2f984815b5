// Maintenance commands on the installation's own events and postings, and the export count.
#include "VEDLIGE.h"

#include <cstdio>
#include <cstring>

#include "BESKEDER.h"
#include "INDSTIL.h"
#include "KATALOG.h"
#include "SIDEFIL.h"
#include "STITAB.h"
#include "TABOPER.h"
#include "TALTAB.h"

// Ten counters filled by CountExportChanges: slots 0..4 for event heads and 5..9 for postings,
// each chosen by TaellerAf.
uint32_t EksportTaellere[kAntalEksportTaellere];
uint32_t EksportPlanTal;
// Only lowered in this file, by SletIkkeEjedeBegivenheder, which never takes it below 0.
uint32_t Fejl62Raekker;
// Zero-initialised, so every hook slot starts empty; each caller below tests its pointer before
// the call.
VedligeKroge VedligeKrog = {};
HWND hwndEksportStatus = 0;

namespace {

// Status bits of event and posting rows: 0x40 live, 0x08 deleted, 0x10 sent, 0x20 exported.
constexpr uint32_t kLever = 0x40, kSlettet = 0x08, kSendt = 0x10, kEksporteret = 0x20;
// 96 is 0x60, live plus the exported bit with sent and deleted clear. Without a mark TaellerAf
// gives such a row -1, so a revived row is not counted as a change to send.
constexpr uint32_t kGendannet = 96;
// 55000 relations: GendanAnfoAktiRel runs a cleanup each time the count passes it while
// rebuilding.
constexpr uint32_t kAakrelGraense = 65000 - 10000;

uint8_t EgenInst() { return GlobalIndstillinger.insnr; }

// Each read copies the row out of the bucket's record memory into a local struct.
SkeRec LaesSke(const TabVar *pTv, uint32_t r) {
  SkeRec s;
  memcpy(&s, GetRec(&tdske, pTv, r), sizeof s);
  return s;
}
// The write goes to the bucket that SkrivbarBucket returns for pTv, not to pTv directly.
void SkrivSke(const TabVar *pTv, uint32_t r, const SkeRec &s) {
  memcpy(GetRec(&tdske, SkrivbarBucket(&tdske, pTv), r), &s, sizeof s);
}
TimoakRaekke LaesTim(const TabVar *pTv, uint32_t r) {
  TimoakRaekke t;
  memcpy(&t, GetRec(&tdtimoak, pTv, r), sizeof t);
  return t;
}
void SkrivTim(const TabVar *pTv, uint32_t r, const TimoakRaekke &t) {
  memcpy(GetRec(&tdtimoak, SkrivbarBucket(&tdtimoak, pTv), r), &t, sizeof t);
}

// Walks rows 1.. of every week bucket, skipping row 0. f gets a copy of the row and its number,
// and the changed copy is written back only when f returns true, so a read-only pass returns false
// and never writes.
template <typename F>
void ForHverSkeRaekke(F f) {
  for (const TabVar &b : SkemabegUgeTab)
    for (uint32_t r = 1; r < b.wRecCnt; ++r) {
      SkeRec s = LaesSke(&b, r);
      if (f(s, r)) SkrivSke(&b, r, s);
    }
}

// The same walk over the month buckets of postings, without the row number.
template <typename F>
void ForHverTimRaekke(F f) {
  for (const TabVar &b : TimoakMndTab)
    for (uint32_t r = 1; r < b.wRecCnt; ++r) {
      TimoakRaekke t = LaesTim(&b, r);
      if (f(t)) SkrivTim(&b, r, t);
    }
}

// Which of the five counters of its kind a row adds to, or -1.
int TaellerAf(uint32_t status, uint8_t ejer, uint8_t maerke) {
  // Rows of other installations and rows that are not live count nowhere. Own rows: status 0x48
  // gives 2, 0x58 gives 3, 0x40 with a mark gives 4, 0x40 without one gives 0, and 0x60 without a
  // mark gives -1.
  if (ejer != EgenInst() || !(status & kLever)) return -1;
  const bool sendt = status & kSendt;
  // Deletion is tested before the mark, so a deleted row that also has a mark counts as deleted.
  if (status & kSlettet) return sendt ? 3 : 2;
  if (maerke) return 4;
  if (!(status & kEksporteret)) return sendt ? 1 : 0;
  return -1;
}

// The five counters of one row kind (events from 0, postings from 5).
void Tael(uint32_t status, uint8_t ejer, uint8_t maerke, int basis) {
  const int i = TaellerAf(status, ejer, maerke);
  // Events use basis 0 and postings basis 5, so a posting that is deleted and sent lands in slot
  // 8.
  if (i >= 0) ++EksportTaellere[basis + i];
}

// New, deleted or changed, and not sent: what the next export carries.
bool IkkeSendt(uint32_t status, uint8_t ejer, uint8_t maerke) {
  const int i = TaellerAf(status, ejer, maerke);
  // Slots 1 and 3 are already sent. Slot 4 counts whether or not the sent bit is set.
  return i == 0 || i == 2 || i == 4;
}

// Keeps the rows that pass, in order, at the front; one empty row stays
// after them when any row was dropped.
template <typename Behold, typename Flyttet>
void Komprimer(const TabDesc *pTd, const TabVar *laes, Behold behold, Flyttet flyttet) {
  // A bucket with only row 0 has nothing to move. w is the next place to fill, and a kept row at r
  // > w is copied down with its old place zeroed. Example: rows 1..4 with row 2 dropped: 3 moves
  // to 2 and 4 moves to 3, w ends at 4, the count becomes 5, and row 4 is zeroed and made the
  // first free row.
  if (laes->wRecCnt < 2) return;
  TabVar *pTv = SkrivbarBucket(pTd, laes);
  uint32_t w = 1;
  for (uint32_t r = 1; r < pTv->wRecCnt; ++r) {
    if (!behold(GetRec(pTd, pTv, r))) continue;
    if (w < r) {
      memcpy(GetRec(pTd, pTv, w), GetRec(pTd, pTv, r), pTd->RecSize);
      memset(GetRec(pTd, pTv, r), 0, pTd->RecSize);
    }
    // Called for every kept row, moved or not, after the copy, so the callback sees the row at its
    // new place w.
    flyttet(w, r);
    ++w;
  }
  // When nothing was dropped, w equals the count and the bucket keeps its size and its free
  // pointer.
  if (w < pTv->wRecCnt) {
    pTv->wRecCnt = w + 1;
    memset(GetRec(pTd, pTv, w), 0, pTd->RecSize);
    pTv->FoersteLedige = w;
  }
}

// True at the first own row that is live and not yet sent. Status and owner are read as single
// bytes at the given offsets.
bool PlanRaekkeVenter(const TabDesc *pTd, TabVar *pTv, size_t statusOff, size_t ejerOff) {
  for (uint32_t r = 1; r < pTv->wRecCnt; ++r) {
    const uint8_t *p = GetRec(pTd, pTv, r);
    if ((p[statusOff] & kLever) && p[ejerOff] == EgenInst() && !(p[statusOff] & kSendt)) return true;
  }
  return false;
}

// True only on OK; Cancel or closing the box counts as no.
bool Spoerg(HWND hwnd, const char *tekst, const char *titel) {
  return MessageBoxA(hwnd, tekst, titel, MB_OKCANCEL | MB_ICONEXCLAMATION) == IDOK;
}

}  // namespace

// Own live rows marked '<' are taken out (status 0, mark left). Rows marked '=' get status 96 and
// lose the mark. Rows with any other mark are not written. Events and postings follow the same
// rule.
void ReetablerLaastPeriode() {
  ForHverSkeRaekke([](SkeRec &s, uint32_t) {
    if (!(s.Status & kLever) || s.Ejer != EgenInst()) return false;
    if (s.Fejl == '<') s.Status = 0;
    else if (s.Fejl == '=') s.Status = kGendannet, s.Fejl = 0;
    else return false;
    return true;
  });
  ForHverTimRaekke([](TimoakRaekke &t) {
    if (!(t.Status & kLever) || t.Ejer != EgenInst()) return false;
    if (t.Fejl == '<') t.Status = 0;
    else if (t.Fejl == '=') t.Status = kGendannet, t.Fejl = 0;
    else return false;
    return true;
  });
}

void ReetablerFravaersSletninger() {
  ForHverSkeRaekke([](SkeRec &s, uint32_t) {
    if (!(s.Status & kLever) || s.Ejer != EgenInst() || s.Fejl != '?') return false;
    // Same status 96 as ReetablerLaastPeriode gives, so the revived row does not count as a change
    // to send.
    s.Status = kGendannet;
    s.Fejl = 0;
    return true;
  });
}

// Only event rows are touched, and both status and mark are cleared.
void SletFejl72Begivenheder() {
  ForHverSkeRaekke([](SkeRec &s, uint32_t) {
    if (!(s.Status & kLever) || s.Ejer != EgenInst() || s.Fejl != 'H') return false;
    s.Status = 0;
    s.Fejl = 0;
    return true;
  });
}

void SletIkkeEjedeBegivenheder() {
  ForHverSkeRaekke([](SkeRec &s, uint32_t) {
    // The owner is not checked here, unlike the other passes.
    if (!(s.Status & kLever) || s.Fejl != '>') return false;
    s.Status = 0;
    s.Fejl = 0;
    // The guard keeps the unsigned count from wrapping when more rows are taken out than it holds.
    if (Fejl62Raekker) --Fejl62Raekker;
    return true;
  });
}

void SletEgenKonflikt() {
  ForHverSkeRaekke([](SkeRec &s, uint32_t) {
    // An own live row whose conflict field names this installation is taken out by status 0, with
    // its mark left as it is.
    if (!(s.Status & kLever) || s.Ejer != EgenInst() || s.Konflikt != EgenInst()) return false;
    s.Status = 0;
    return true;
  });
  ForHverTimRaekke([](TimoakRaekke &t) {
    if (!(t.Status & kLever) || t.Ejer != EgenInst() || t.Konflikt != EgenInst()) return false;
    t.Status = 0;
    return true;
  });
}

void KomprimerSkemabeg() {
  for (const TabVar &b : SkemabegUgeTab) {
    // f carries the new place of the current event's head from one callback call to the next,
    // within one bucket.
    uint32_t f = 0;
    Komprimer(
        &tdske, &b,
        [](const uint8_t *p) {
          uint32_t st;
          // Read with memcpy because the record bytes need not be aligned for a 4-byte read. Only
          // status 0 drops a row.
          memcpy(&st, p + offsetof(SkeRec, Status), 4);
          return st != 0;
        },
        [&b, &f](uint32_t w, uint32_t r) {
          uint8_t *p = GetRec(&tdske, &b, w);
          uint32_t forste;
          memcpy(&forste, p + offsetof(SkeRec, Forste), 4);
          if (forste == r) f = w;
          memcpy(p + offsetof(SkeRec, Forste), &f, 4);
        });
  }
}

void KomprimerTimoak() {
  // Postings have no head field, so the move callback is empty. A row stays when its status byte
  // is nonzero.
  for (const TabVar &b : TimoakMndTab)
    Komprimer(
        &tdtimoak, &b, [](const uint8_t *p) { return p[offsetof(TimoakRaekke, Status)] != 0; },
        [](uint32_t, uint32_t) {});
}

void GendanAnfoAktiRel() {
  // All relations are freed first and rebuilt only from live posting rows, so a relation without a
  // posting is gone afterwards.
  if (VedligeKrog.FrigivAakrel) VedligeKrog.FrigivAakrel();
  ForHverTimRaekke([](TimoakRaekke &t) {
    if (!(t.Status & kLever)) return false;
    // Status 10 for pairs from own postings and 30 for others. The same pair may be added once per
    // posting.
    if (VedligeKrog.AddAakrel) VedligeKrog.AddAakrel(t.akti_id, t.anfo_id, t.Ejer == EgenInst() ? 10 : 30);
    // The count is checked after each add. Above 55000 a cleanup runs during the walk, and once
    // more after it.
    if (VedligeKrog.AakrelAntal && VedligeKrog.CleanupAakrel && VedligeKrog.AakrelAntal() > kAakrelGraense)
      VedligeKrog.CleanupAakrel();
    return false;
  });
  if (VedligeKrog.CleanupAakrel) VedligeKrog.CleanupAakrel();
}

void CountExportChanges() {
  // Counters restart at zero on every call, so they describe the tables as they stand now.
  memset(EksportTaellere, 0, sizeof EksportTaellere);
  EksportPlanTal = 0;
  ForHverSkeRaekke([](SkeRec &s, uint32_t r) {
    // Only head rows count, so an event spread over several rows counts once.
    if (s.Forste == r) Tael(s.Status, s.Ejer, s.Fejl, 0);
    return false;
  });
  ForHverTimRaekke([](TimoakRaekke &t) {
    Tael(t.Status, t.Ejer, t.Fejl, 5);
    return false;
  });
  // Example: planning rows waiting and exportermedaskeprior = 1 in the ini give 2.
  EksportPlanTal = (HasPlanExport() ? 1 : 0) +
                   GetPrivateProfileIntA("flag", "exportermedaskeprior", 0, StiTab.szini);
  // The pane is repainted at once, but only when it exists.
  if (hwndEksportStatus) SendMessageA(hwndEksportStatus, WM_PAINT, 0, 0);
}

// Slots 0, 2 and 4 are new, deleted and changed, not yet sent: the same rule as IkkeSendt.
uint32_t IkkeSendteBegivenheder() { return EksportTaellere[0] + EksportTaellere[2] + EksportTaellere[4]; }

uint32_t IkkeSendtePosteringer() { return EksportTaellere[5] + EksportTaellere[7] + EksportTaellere[9]; }

int TaelIkkeSendteBegivenheder(const char *sti, uint32_t *pAntal) {
  *pAntal = 0;
  // Reads the file through ForHverRaekkeIFil, not the loaded tables, so the result does not depend
  // on the last CountExportChanges. Only head rows count here too.
  return ForHverRaekkeIFil(&tdske, sti, [pAntal](uint32_t r, const uint8_t *p) {
    SkeRec s;
    memcpy(&s, p, sizeof s);
    if (s.Forste == r && IkkeSendt(s.Status, s.Ejer, s.Fejl)) ++*pAntal;
  });
}

int TaelIkkeSendtePosteringer(const char *sti, uint32_t *pAntal) {
  *pAntal = 0;
  return ForHverRaekkeIFil(&tdtimoak, sti, [pAntal](uint32_t, const uint8_t *p) {
    TimoakRaekke t;
    memcpy(&t, p, sizeof t);
    if (IkkeSendt(t.Status, t.Ejer, t.Fejl)) ++*pAntal;
  });
}

bool HasPlanExport() {
  // Stops at the first table, in the order listed, that has a waiting record.
  return PlanRaekkeVenter(&tdffpg, &tvffpg, offsetof(FfpgRec, Status), offsetof(FfpgRec, Ejer)) ||
         PlanRaekkeVenter(&tdffpgrel, &tvffpgrel, offsetof(FfpgrelRec, Status), offsetof(FfpgrelRec, Ejer)) ||
         PlanRaekkeVenter(&tdffpp, &tvffpp, offsetof(FfppRec, Status), offsetof(FfppRec, Ejer)) ||
         PlanRaekkeVenter(&tdffgrund, &tvffgrund, offsetof(FfgrundRec, Status), offsetof(FfgrundRec, Ejer)) ||
         PlanRaekkeVenter(&tdffpertab, &tvffpertab, offsetof(FfpertabRec, Status),
                          offsetof(FfpertabRec, Ejer)) ||
         PlanRaekkeVenter(&tdfftaltab, &tvfftaltab, offsetof(FftaltabRec, Status),
                          offsetof(FftaltabRec, Ejer));
}

bool HasUnexportedRows() {
  // Once true it stays true, but the walk still visits every row of both tables.
  bool fundet = false;
  ForHverSkeRaekke([&fundet](SkeRec &s, uint32_t) {
    fundet = fundet || ((s.Status & kLever) && (s.Status & kSendt));
    return false;
  });
  ForHverTimRaekke([&fundet](TimoakRaekke &t) {
    fundet = fundet || ((t.Status & kLever) && (t.Status & kSendt));
    return false;
  });
  return fundet;
}

void AflystAktiSkemaCheck(HWND hwnd) {
  // There is nothing to ask without a count or without the table of cancel marks.
  if (AflystBegAntal == 0 || !AktiAflystTab) return;
  uint32_t a = 0;
  // Slots 0 to TalDim.A inclusive. a counts the activities with a nonzero cancel mark.
  for (uint32_t r = 0; r <= TalDim.A; ++r) a += AktiAflystTab[r] != 0;
  const uint32_t n = AflystBegAntal;
  char tekst[200];
  // The wording follows n and a. Example: n=3, a=2 gives the plural sentence, and n=3, a=1 the
  // second one. Every other pair, such as n=1, takes the singular text.
  if (n >= 2 && a >= 2)
    snprintf(tekst, sizeof tekst,
             "Der er %0i skemabegivenheder på %0i aflyste aktiviteter!\nVil du slette disse begivenheder?",
             static_cast<int>(n), static_cast<int>(a));
  else if (n >= 2 && a == 1)
    snprintf(tekst, sizeof tekst,
             "Der er %0i skemabegivenheder på %0i aflyst aktivitet!\nVil du slette disse begivenheder?",
             static_cast<int>(n), static_cast<int>(a));
  else
    snprintf(tekst, sizeof tekst, "Der er %0i skemabegivenhed på %0i aflyst aktivitet!\nVil du slette begivenheden?",
             static_cast<int>(n), static_cast<int>(a));
  if (!Spoerg(hwnd, tekst, "Skema på aflyst aktivitet")) return;
  // The count is reset before the removals. Removal runs only through the hook, and only when the
  // hook is set.
  AflystBegAntal = 0;
  for (uint32_t r = 0; r <= TalDim.A; ++r)
    if (AktiAflystTab[r] && VedligeKrog.FjernAktiFraSkema) VedligeKrog.FjernAktiFraSkema(r);
}

// An id outside the five commands returns false and leaves *udfoert alone. A refused or cancelled
// command still returns true.
bool VedligeholdKommando(HWND hwnd, int id, bool *udfoert) {
  bool ud = false;
  switch (id) {
    case kMenuReetablerLaast:
      if ((ud = Spoerg(hwnd, "Vil du reetablere låst periode ?", "Låst periode"))) {
        ReetablerLaastPeriode();
        // Only the two revive commands recount the export counters afterwards.
        CountExportChanges();
      }
      break;
    case kMenuReetablerFravaer:
      if ((ud = Spoerg(hwnd, "Vil du reetablere sletninger med fraværsregistreringer ?", "Fravær"))) {
        ReetablerFravaersSletninger();
        CountExportChanges();
      }
      break;
    case kMenuSletEgenKonflikt:
      if ((ud = Spoerg(hwnd, "Vil du slette begivenheder og posteringer hvor du har konflikt med dig selv ?",
                       "Egen konflikt")))
        SletEgenKonflikt();
      break;
    case kMenuKomprimer:
      // Compacting is refused while any live row has the sent bit. ud then stays false, and a box
      // says why.
      if (HasUnexportedRows()) {
        MessageBoxA(hwnd, "Du kan ikke komprimere når du har udestående begivenheder eller posteringer !",
                    "Fejl", MB_OK | MB_ICONEXCLAMATION);
        break;
      }
      if ((ud = Spoerg(hwnd, "Vil du komprimere begivenheder og posteringer ?", "Komprimering"))) {
        KomprimerSkemabeg();
        KomprimerTimoak();
      }
      break;
    case kMenuGendanAakrel:
      if ((ud = Spoerg(hwnd,
                       "Vil du gendanne alle medarbejder/aktivitets relationerne?\nBemærk at kun de relationer der "
                       "findes timer på vil blive gendannet !",
                       "Gendan anfo/akti")))
        GendanAnfoAktiRel();
      break;
    default:
      return false;
  }
  if (udfoert) *udfoert = ud;
  return true;
}
