// The readers of the import sections named after tables.
#include "ImpTabel.h"

#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "BESKEDER.h"
#include "DATO.h"
#include "INDSTIL.h"
#include "KATALOG.h"
#include "LOGFIL.h"
#include "SIDEFIL.h"
#include "SKEREC.h"
#include "STITAB.h"
#include "TABOPER.h"
#include "TEKST.h"
#include "VINDUER.h"

namespace {

// Status bit 64 marks a live row in the week and month buckets.
constexpr uint32_t kLever = 64;
// The plan windows closed before a '@' plan section resets its table.
constexpr int kPlanVinduer[] = {kPlanGrupperType, kPlanPerioderType, kPlanVindueType, kTildelType};

// Reads into a buffer of the full IMPORT_LINJE_LEN.
bool LaesLinje(FILE *fil, char *linje) { return LaesImportLinje(fil, linje, IMPORT_LINJE_LEN); }

// A section begins with '@' or '#' in the first column.
bool ErHoved(const char *linje) { return linje[0] == '@' || linje[0] == '#'; }

// Reads up to the next header without using the lines.
char *SpringOver(FILE *fil, char *linje, size_t n = IMPORT_LINJE_LEN) {
  while (LaesImportLinje(fil, linje, n))
    if (ErHoved(linje)) return linje;
  return nullptr;
}

// All records but record 0 zeroed, the memory kept. Record 0 stays so that
// the table is saved with no records rather than not saved at all.
void TomTabel(const TabDesc *pTd, TabVar *pTv) {
  // An empty or unallocated table is left alone. Every block that held records is flagged for
  // saving, so with RecPrBlok 32 and 70 records blocks 0 to 2 are flagged. fSorter is set so that
  // the next lookup sorts again.
  if (pTv->wRecCnt == 0 || pTv->pbTab == nullptr) return;
  const uint32_t gammelAntal = pTv->wRecCnt;
  memset(pTv->pbTab + pTd->RecSize, 0, size_t(gammelAntal - 1) * pTd->RecSize);
  pTv->wRecCnt = 1;
  pTv->FoersteLedige = 1;
  pTv->fSorter = 1;
  for (uint32_t b = 0; b <= gammelAntal / pTd->RecPrBlok; ++b) pTv->pfSave[b] = 1;
}

// An unknown table name empties nothing.
void TomTabel(const char *navn) {
  const TabDesc *pTd;
  TabVar *pTv;
  if (TabFromName(navn, &pTd, &pTv) == 0) TomTabel(pTd, pTv);
}

// A table without a name never matches.
bool Navn(const TabDesc *pTd, const char *navn) { return pTd->Navn && strcmp(pTd->Navn, navn) == 0; }

// What a table section empties before its first line is read.
void TomForSektion(const TabDesc *pTd, TabVar *pTv) {
  if (Navn(pTd, "skka"))
    TomTabel("kdagrel");
  else if (Navn(pTd, "ret") || Navn(pTd, "alrel") || Navn(pTd, "skfalokarel"))
    TomTabel(pTd, pTv);
  else if (Navn(pTd, "arbejdstid"))
    ResetTab(pTd, pTv, 1);
}

void LukPlanVinduer() {
  for (int type : kPlanVinduer)
    while (HWND h = FindVindueType(type)) {
      DestroyWindow(h);
      VinduesListeFjern(h);
    }
}

// Zeroes the records the test picks (status and owner bytes at the offsets).
template <typename Test>
void SletPlanRec(const TabDesc *pTd, TabVar *pTv, size_t statusOff, size_t ejerOff, Test test) {
  // Free records (status 0) are skipped; the test sees the status and owner of the rest.
  for (uint32_t r = 1; r < pTv->wRecCnt; ++r) {
    const uint8_t *p = GetRec(pTd, pTv, r);
    if (p[statusOff] != 0 && test(p[statusOff], p[ejerOff])) DelRec(pTd, pTv, r);
  }
}

// Live rows of other installations in the buckets 1..antal become free.
template <class R, class Bucket>
void FrigivFremmedeRaekker(const TabDesc &td, uint32_t antal, Bucket bucket) {
  // Own rows and rows without bit 64 are untouched. A freed row's block is flagged, so row 40 with
  // RecPrBlok 32 flags block 1.
  const uint8_t egen = GlobalIndstillinger.insnr;
  for (uint32_t i = 1; i <= antal; ++i) {
    TabVar *b = bucket(i);
    if (b == nullptr) continue;
    for (uint32_t r = 1; r < b->wRecCnt; ++r) {
      auto *x = reinterpret_cast<R *>(GetRec(&td, b, r));
      if (!(x->Status & kLever) || x->Ejer == egen) continue;
      x->Status = 0;
      b->pfSave[r / td.RecPrBlok] = 1;
    }
  }
}

// An invalid reference or a deleted activity gives 0, which OpbygElvrel2 treats as no activity.
uint32_t AktiNoegle(uint32_t akti) {
  if (!GyldigRef(&tvakti, akti)) return 0;
  AktiRec a;
  memcpy(&a, GetRec(&tdakti, &tvakti, akti), sizeof a);
  return a.Status != 0 ? a.id : 0;
}

}  // namespace

// ---- Sections ----

bool LaesImportLinje(FILE *fil, char *linje, size_t n) {
  // n of 0 writes nothing, and n of 1 only empties the buffer. At the end of the file or on an
  // error the buffer is emptied and false is returned.
  if (n == 0) return false;
  linje[0] = 0;
  if (fil == nullptr || n < 2) return false;
  const int kapacitet = n > INT_MAX ? INT_MAX : static_cast<int>(n);
  // A full buffer is told by its last byte, which fgets zeroes only then;
  // the length of the text cannot tell it, as the line may hold zero bytes.
  linje[kapacitet - 1] = 1;
  if (fgets(linje, kapacitet, fil) == nullptr) {
    linje[0] = 0;
    return false;
  }
  // An overlong line keeps its first n - 1 bytes, and the rest up to its newline is discarded, so
  // the next call starts on the next line. For example, with n 8 and "abcdefghij", "hij" is
  // dropped.
  if (linje[kapacitet - 1] == 0 && linje[kapacitet - 2] != '\n')
    for (int c = getc(fil); c != EOF && c != '\n'; c = getc(fil)) {
    }
  return true;
}

char *ImportTabelSektion(FILE *fil, FILE *log, char *linje, char bogstav, const TabDesc *pTd,
                         TabVar *pTv, ImportStatus *pStatus, int fKomma, size_t linjeLen) {
  // A section without a table is skipped to its end.
  if (pTd == nullptr || pTv == nullptr) return SpringOver(fil, linje, linjeLen);
  // The header is copied before the buffer is reused, for the error messages.
  std::string hoved(linje);
  TrimStr(hoved.data());
  hoved.resize(strlen(hoved.c_str()));
  TomForSektion(pTd, pTv);
  // Errors in arbejdstid lines are not reported.
  const bool logFejl = !Navn(pTd, "arbejdstid");

  uint32_t nr = 0;
  bool fejlBlok = false;
  while (LaesImportLinje(fil, linje, linjeLen)) {
    ++nr;
    // A header ends the section, also inside an error block whose closing
    // line never came.
    if (ErHoved(linje)) return linje;
    TrimStr(linje);
    // A line starting with "** Fej" opens a block whose lines go to the log, the opener included,
    // until a line starting with "**" closes it. The closing line is not logged, and no line of
    // the block is imported.
    if (fejlBlok || strncmp(linje, "** Fej", 6) == 0) {
      fejlBlok = !fejlBlok || strncmp(linje, "**", 2) != 0;
      if (fejlBlok && log) fprintf(log, "%s\n", linje);
      continue;
    }
    const int fejl = ImportRecordLine(linje, bogstav, pTd, pTv, pStatus, fKomma);
    if (fejl != 0 && logFejl) ImportFejlTekst(log, nr, hoved.c_str(), linje, fejl, pTd);
  }
  return nullptr;
}

// A '@' header closes the plan windows, resets the table and reads lines with letter 'P'; '#' adds
// to the table with 'F'. A record is made for each line and deleted if the line fails to parse,
// and a line with no free record is dropped.
char *ImporterFfpg(FILE *fil, char *linje) {
  const char marker = linje[0];
  std::string navn(linje[0] ? linje + 1 : linje);
  TrimStr(navn.data());
  const TabDesc *pTd;
  TabVar *pTv;
  if (TabFromName(navn.c_str(), &pTd, &pTv) != 0) return SpringOver(fil, linje);
  if (marker == '@') {
    LukPlanVinduer();
    ResetTab(pTd, pTv, 1);
  }
  const char bogstav = marker == '@' ? 'P' : 'F';
  while (LaesLinje(fil, linje)) {
    if (ErHoved(linje)) return linje;
    TrimStr(linje);
    const uint32_t r = NewRec(pTd, pTv);
    if (r != 0 && ParseRecordLine(pTd, pTv, linje, bogstav, r, nullptr, 0) != 0) DelRec(pTd, pTv, r);
  }
  return nullptr;
}

// The section's lines overwrite log/logsrv.txt. If the path is too long or the file cannot be
// opened, the lines are still read past.
char *ImporterLogfil(FILE *fil, char *linje) {
  char sti[kStiLaengde];
  FILE *ud = nullptr;
  if (snprintf(sti, sizeof sti, "%slog/logsrv.txt", StiTab.szdata) < static_cast<int>(sizeof sti))
    ud = fopen(sti, "w");
  if (ud == nullptr) LogPrintf("** Fejl: %slog/logsrv.txt kan ikke oprettes\n", StiTab.szdata);
  char *svar = nullptr;
  while (LaesLinje(fil, linje)) {
    if (ErHoved(linje)) {
      svar = linje;
      break;
    }
    TrimStr(linje);
    if (ud) fprintf(ud, "%s\n", linje);
  }
  if (ud) fclose(ud);
  return svar;
}

// ---- Other installations' data ----

void SletFremmedePlandata() {
  const uint8_t egen = GlobalIndstillinger.insnr;
  // Status 30 counts as foreign even for this installation's own records.
  auto fremmed = [egen](uint8_t status, uint8_t ejer) { return status == 30 || ejer != egen; };
  SletPlanRec(&tdffpertab, &tvffpertab, offsetof(FfpertabRec, Status), offsetof(FfpertabRec, Ejer), fremmed);
  SletPlanRec(&tdfftaltab, &tvfftaltab, offsetof(FftaltabRec, Status), offsetof(FftaltabRec, Ejer), fremmed);
  SletPlanRec(&tdffgrund, &tvffgrund, offsetof(FfgrundRec, Status), offsetof(FfgrundRec, Ejer), fremmed);
  SletPlanRec(&tdffpp, &tvffpp, offsetof(FfppRec, Status), offsetof(FfppRec, Ejer), fremmed);
  SletPlanRec(&tdffpgrel, &tvffpgrel, offsetof(FfpgrelRec, Status), offsetof(FfpgrelRec, Ejer), fremmed);
  SletPlanRec(&tdffpg, &tvffpg, offsetof(FfpgRec, Status), offsetof(FfpgRec, Ejer), fremmed);
}

void SletFremmedeSkemaraekker() {
  // Weeks 1 to AntalUger of the schedule period.
  FrigivFremmedeRaekker<SkeRec>(tdske, SkemaPeriode.AntalUger,
                                [](UgeIndeks i) { return SkemabegBucket(IndeksTilUge(i)); });
}

void SletFremmedeTimoak() {
  FrigivFremmedeRaekker<TimoakRaekke>(tdtimoak, SkemaPeriode.AntalMaaneder,
                                      [](MaanedIndeks i) { return TimoakBucket(IndeksTilMaaned(i)); });
  // After freeing the month rows, every aakrel record with status 30 is deleted.
  for (uint32_t r = 1; r < tvaakrel.wRecCnt; ++r)
    if (GetRec(&tdaakrel, &tvaakrel, r)[offsetof(AakrelRec, Status)] == 30) DelRec(&tdaakrel, &tvaakrel, r);
}

// ---- Student-overlap relations ----

void OpbygElvrel2() {
  // Only rows with status 10 are removed before the rebuild; rows of any other status stay.
  for (uint32_t r = 1; r < tvelvrel2.wRecCnt; ++r)
    if (GetRec(&tdelvrel2, &tvelvrel2, r)[offsetof(Elvrel2Rec, Status)] == 10)
      DelRec(&tdelvrel2, &tvelvrel2, r);

  std::vector<AkplRec> planer;
  for (uint32_t r = 1; r < tvakpl.wRecCnt; ++r) {
    AkplRec p;
    memcpy(&p, GetRec(&tdakpl, &tvakpl, r), sizeof p);
    // Plans with status 1 to 99 take part.
    if (p.Status != 0 && p.Status < 100) planer.push_back(p);
  }
  // Sorting by person puts each person's plans next to each other, so only those pairs are
  // compared.
  std::stable_sort(planer.begin(), planer.end(),
                   [](const AkplRec &a, const AkplRec &b) { return a.pers_id < b.pers_id; });

  for (size_t i = 0; i < planer.size(); ++i) {
    const AkplRec &a = planer[i];
    const uint32_t ka = AktiNoegle(a.akti_id);
    for (size_t j = i + 1; j < planer.size() && planer[j].pers_id == a.pers_id; ++j) {
      const AkplRec &b = planer[j];
      const uint32_t aFra = a.Startdato, aTil = a.Slutdato, bFra = b.Startdato, bTil = b.Slutdato;
      // The ranges are inclusive, so plans that share a single day overlap. For example, 10..20
      // and 15..30 give the relation period 15;20.
      if (aFra > bTil || aTil < bFra) continue;
      const uint32_t kb = AktiNoegle(b.akti_id);
      // A plan whose activity is gone relates nothing.
      if (ka == 0 || kb == 0 || ka == kb) continue;
      char tekst[64];
      snprintf(tekst, sizeof tekst, "%u;%u;%u;%u", std::min(ka, kb), std::max(ka, kb),
               std::max(aFra, bFra), std::min(aTil, bTil));
      // The line holds the lower activity key, the higher one, then the overlap's start and end.
      AddRecordFromLine(&tdelvrel2, &tvelvrel2, tekst, 'C');
    }
  }
}
