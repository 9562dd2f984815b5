// Group names, group memberships and remembered group masks of activities, employments and rooms.
#include "GRUPPER.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "DATO.h"
#include "FINDREC.h"
#include "GEMNING.h"
#include "GRUPPE.h"
#include "HENTGEM.h"
#include "INDSTIL.h"
#include "KATALOG.h"
#include "LOGFIL.h"
#include "RECPRED.h"
#include "STITAB.h"
#include "TABOPER.h"

namespace {

// The files this module writes in the save.
const GemNavn kGemNavne{"ini\\group.ini", "ini\\grupper.ini", "ini\\huskgrp.ini"};

}  // namespace

// Shown names per kind, each entry holding " n : name". The extra last entry per kind holds the
// name of all groups, which is filled by StandardGruppeNavne or by an "A" line of group.ini.
char GruppeNavne[kGruppeArter][kGrupper + 1][kGruppeNavnLaengde];
// Plain names without the " n : " prefix, kept in step with GruppeNavne by SaetNavn and
// RenFraVist. There is no slot here for the name of all groups.
char GruppeNavneRen[kGruppeArter][kGrupper][kGruppeNavnLaengde];
// The remembered mask per kind. HentGruppeValg resets it to kAlleGrupper before reading
// huskgrp.ini, so a kind without a line keeps all groups.
uint32_t HuskGruppe[kGruppeArter] = {kAlleGrupper, kAlleGrupper, kAlleGrupper};
GrupperKroge GrupperKrog = {};

namespace {

// Activities are written 'A' in group.ini but 'K' in grupper.ini and huskgrp.ini. These arrays and
// Tabel's are all indexed in the same kind order.
constexpr char kNavneBogstav[kGruppeArter] = {'A', 'M', 'L'};
constexpr char kValgBogstav[kGruppeArter] = {'K', 'M', 'L'};
const char *const kAlleNavn[kGruppeArter] = {"Alle Aktiviteter", "Alle Medarbejdere", "Alle Lokaler"};

// False when snprintf fails or the path would be cut, so callers never open a truncated path.
bool IniSti(char *buf, size_t n, const char *navn) {
  int r = snprintf(buf, n, "%sini/%s", StiTab.szdata, navn);
  return r > 0 && static_cast<size_t>(r) < n;
}

// 'A' and 'K' both mean activities, because group.ini and old grupper.ini lines use 'A' and newer
// lines use 'K'. Callers must test for -1.
int ArtFraBogstav(char c) {
  switch (c) {
    case 'A':
    case 'K': return GRP_AKTI;
    case 'M': return GRP_ANFO;
    case 'L': return GRP_LOKA;
    default: return -1;
  }
}

// art must already be a kind index below kGruppeArter, since nothing here checks it.
void Tabel(int art, const TabDesc *&pTd, TabVar *&pTv) {
  static const TabDesc *const td[kGruppeArter] = {&tdakti, &tdanfo, &tdloka};
  static TabVar *const tv[kGruppeArter] = {&tvakti, &tvanfo, &tvloka};
  pTd = td[art];
  pTv = tv[art];
}

// Live means 10 through 29 inclusive, so for example 9 and 30 are not live.
bool AktivtStatus(uint8_t s) { return s >= 10 && s <= 29; }

// The record's group word, status and key, whatever the kind.
struct Objekt {
  uint8_t *gruppe = nullptr;  // the packed record's group word
  uint8_t status = 0;
  uint32_t id = 0;
  uint8_t *rec = nullptr;
};

// Record 0 or a number at or past wRecCnt gives an Objekt with null gruppe, which every caller
// tests. gruppe points into the table's record, so SkrivOrd changes the record in place. Status is
// not checked here.
Objekt HentObjekt(int art, uint32_t recnr) {
  Objekt o;
  const TabDesc *pTd;
  TabVar *pTv;
  Tabel(art, pTd, pTv);
  if (recnr == 0 || recnr >= pTv->wRecCnt) return o;
  o.rec = GetRec(pTd, pTv, recnr);
  switch (art) {
    case GRP_AKTI: {
      auto *r = reinterpret_cast<AktiRec *>(o.rec);
      o.gruppe = o.rec + offsetof(AktiRec, Gruppe);
      o.status = r->Status;
      o.id = r->id;
      break;
    }
    case GRP_ANFO: {
      auto *r = reinterpret_cast<AnfoRec *>(o.rec);
      o.gruppe = o.rec + offsetof(AnfoRec, Gruppe);
      o.status = r->Status;
      o.id = r->id;
      break;
    }
    default: {
      auto *r = reinterpret_cast<LokaRec *>(o.rec);
      o.gruppe = o.rec + offsetof(LokaRec, Gruppe);
      o.status = r->Status;
      o.id = r->id;
      break;
    }
  }
  return o;
}

// Copied with memcpy because the word sits in a packed record and may be unaligned; native byte
// order.
uint32_t LaesOrd(const uint8_t *p) {
  uint32_t v;
  memcpy(&v, p, 4);
  return v;
}
void SkrivOrd(uint8_t *p, uint32_t v) { memcpy(p, &v, 4); }

void SaetNavn(int art, int n, const char *ren) {
  snprintf(GruppeNavneRen[art][n], kGruppeNavnLaengde, "%s", ren);
  // The shown name is cut to the field like the plain one: the number
  // first, then as much of the name as fits.
  char *vist = GruppeNavne[art][n];
  // Example: n = 3 and "UVFO-hold" give " 3 : UVFO-hold". plads leaves room for the terminator, so
  // a long name is cut rather than overrunning the field.
  const int foran = snprintf(vist, kGruppeNavnLaengde, " %i : ", n);
  if (foran > 0 && foran < kGruppeNavnLaengde) {
    const size_t plads = static_cast<size_t>(kGruppeNavnLaengde - foran - 1);
    const size_t len = strnlen(GruppeNavneRen[art][n], plads);
    memcpy(vist + foran, GruppeNavneRen[art][n], len);
    vist[foran + static_cast<int>(len)] = '\0';
  }
}

// The plain name of a shown name: the text after its " n : ".
void RenFraVist(int art, int n) {
  const char *v = GruppeNavne[art][n];
  // strstr finds the first " : ", so " 3 : A : B" yields "A : B". Without a separator the whole
  // text becomes the plain name.
  const char *p = strstr(v, " : ");
  snprintf(GruppeNavneRen[art][n], kGruppeNavnLaengde, "%s", p ? p + 3 : v);
}

// Only trailing CR and LF are removed, for example "Hold\r\n" becomes "Hold"; other whitespace
// stays.
void Nulstil(char *tekst) {
  size_t n = strlen(tekst);
  while (n > 0 && (tekst[n - 1] == '\r' || tekst[n - 1] == '\n')) tekst[--n] = 0;
}

// A whole text file of the ini folder through the crash-safe save, so a
// failed or interrupted write never leaves half a file. A file still as it
// was read (LaesHel), holding these bytes, is left without being read.
bool SkrivHel(const char *navn, const std::string &tekst) {
  char sti[kStiLaengde];
  if (!IniSti(sti, sizeof sti, navn)) return false;
  KendtFil k;
  // The compare with the remembered bytes lets an unchanged file count as written without opening
  // it. Otherwise success needs the open, the write and the close all to succeed, in that order.
  if (FilKendt(sti, &k) && k.Hel() && k.Begyndelse == tekst) return true;
  GemFil f;
  return f.Aabn(sti) && f.Skriv(tekst.data(), tekst.size()) && f.Luk();
}

// The bytes of a file of the ini folder, remembered with its identity for
// the save (SkrivHel) and the next read. False when it is not there or
// cannot be read.
bool LaesHel(const char *sti, std::string *pRaa) {
  // A remembered whole file is returned without reading the disk again.
  KendtFil k;
  if (FilKendt(sti, &k) && k.Hel()) {
    *pRaa = std::move(k.Begyndelse);
    return true;
  }
  FilId id;
  // The identity is taken before the read, and the bytes are remembered only when it was obtained.
  const bool harId = HentFilId(sti, &id);
  FILE *f = fopen(sti, "rb");
  if (!f) return false;
  std::string raa;
  char buf[16384];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) raa.append(buf, n);
  const bool ok = !ferror(f);
  fclose(f);
  // On a read error *pRaa is left as it was and the caller sees false.
  if (!ok) return false;
  if (harId) HuskFil(sti, id, raa);
  *pRaa = std::move(raa);
  return true;
}

// The file's lines as a text-mode read gives them: from its bytes where no
// CR or end-of-file mark could read otherwise. Null when it has none.
FILE *Linjer(const char *sti, std::string &raa) {
  // CR or 0x1A bytes make the file reopen in text mode so the library's translation applies.
  // Otherwise lines are read from raa's own buffer, so raa must outlive the FILE. An empty file
  // gives null and nothing is read.
  if (raa.find_first_of("\r\x1a") != std::string::npos) return fopen(sti, "r");
  return raa.empty() ? nullptr : fmemopen(raa.data(), raa.size(), "r");
}

bool IniJa(const char *sektion, const char *noegle, const char *standard) {
  char buf[32];
  // At most 31 characters are read from the program's ini; standard is used when the key is
  // missing.
  GetPrivateProfileStringA(sektion, noegle, standard, buf, sizeof buf, StiTab.szini);
  return ErJa(buf) != 0;
}

}  // namespace

bool GemGruppeNavne() {
  std::string t = "[Group Names]\n";
  char linje[128];
  for (int art = 0; art < kGruppeArter; ++art) {
    for (int n = 0; n < kGrupper; ++n) {
      // The shown names, prefix included, are what the file stores. HentGruppeNavne recovers the
      // plain ones from them.
      snprintf(linje, sizeof linje, "%c,%i,%s\n", kNavneBogstav[art], n, GruppeNavne[art][n]);
      t += linje;
    }
    // The "A" line always carries the fixed name from kAlleNavn, not the name in
    // GruppeNavne[art][kGrupper].
    snprintf(linje, sizeof linje, "%c,A,%s\n", kNavneBogstav[art], kAlleNavn[art]);
    t += linje;
  }
  return SkrivHel("group.ini", t);
}

void StandardGruppeNavne() {
  static const char *const akti[] = {"Ikke i gruppe", "Alle hold", "Hold (ex. AMU/IV)", "UVFO-hold",
                                     "IV-hold", "Øvrige aktiviteter"};
  for (int art = 0; art < kGruppeArter; ++art) {
    for (int n = 0; n < kGrupper; ++n) {
      // Group 0 is "Ikke i gruppe" and the rest "Ikke navngivet". Activities 0 to 5 take their
      // names from akti instead.
      const char *navn = n == 0 ? "Ikke i gruppe" : "Ikke navngivet";
      if (art == GRP_AKTI && n < 6) navn = akti[n];
      SaetNavn(art, n, navn);
    }
    snprintf(GruppeNavne[art][kGrupper], kGruppeNavnLaengde, "%s", kAlleNavn[art]);
  }
  GemGruppeNavne();
}

void HentGruppeNavne() {
  char sti[600];
  // A missing group.ini, or a path too long to build, yields the default names and writes them
  // out.
  FILE *f = IniSti(sti, sizeof sti, "group.ini") ? fopen(sti, "r") : nullptr;
  if (!f) {
    StandardGruppeNavne();
    return;
  }
  // Names are cleared first so groups without a line stay empty. The slot for all groups is not
  // cleared and keeps its old text unless an "A" line comes.
  for (int art = 0; art < kGruppeArter; ++art)
    for (int n = 0; n < kGrupper; ++n) {
      GruppeNavne[art][n][0] = 0;
      GruppeNavneRen[art][n][0] = 0;
    }
  bool omskriv = false;
  char linje[512];
  while (fgets(linje, sizeof linje, f)) {
    // Lines of any other first letter, such as the "[Group Names]" header, are skipped.
    int art = linje[0] == 'A' ? GRP_AKTI : linje[0] == 'M' ? GRP_ANFO : linje[0] == 'L' ? GRP_LOKA : -1;
    if (art < 0) continue;
    // The name may hold commas: only the first two split the line.
    char *k1 = strchr(linje, ',');
    if (!k1) continue;
    char *k2 = strchr(k1 + 1, ',');
    if (!k2) continue;
    *k2 = 0;
    char *navn = k2 + 1;
    Nulstil(navn);
    int n;
    if (k1[1] == 'A') {
      n = kGrupper;
    } else {
      char *slut;
      // Lines with no digits or a number outside 0..kGrupper-1 are ignored.
      long v = strtol(k1 + 1, &slut, 10);
      if (slut == k1 + 1 || v < 0 || v >= kGrupper) continue;
      n = static_cast<int>(v);
    }
    snprintf(GruppeNavne[art][n], kGruppeNavnLaengde, "%s", navn);
    if (n < kGrupper) RenFraVist(art, n);
    // The old name "AMU-hold" of activity group 3 is replaced by "UVFO-hold", and the file is
    // rewritten once after the whole read.
    if (art == GRP_AKTI && n == 3 && strstr(GruppeNavne[art][n], "AMU-hold")) {
      SaetNavn(art, 3, "UVFO-hold");
      omskriv = true;
    }
  }
  fclose(f);
  if (omskriv) GemGruppeNavne();
}

// Applies the kind's rules to the record's group word, stores the result and returns it; 0 for an
// unknown letter or a missing record. tving forces the default, and stjerne lets a leading '*' in
// the record's name give kStjerneMaerke.
uint32_t GruppeMaske(uint32_t recnr, char bogstav, bool tving, bool stjerne) {
  int art = ArtFraBogstav(bogstav);
  if (art < 0) return 0;
  Objekt o = HentObjekt(art, recnr);
  if (!o.gruppe) return 0;
  uint32_t ord = LaesOrd(o.gruppe);
  switch (art) {
    case GRP_LOKA: {
      // A room that is not live returns its word unchanged and nothing is stored. A live room with
      // word 0 gets 1, so it is never in no group.
      if (!AktivtStatus(o.status)) return ord;
      auto *r = reinterpret_cast<LokaRec *>(o.rec);
      if (stjerne && r->Lokalenr[0] == '*') ord = kStjerneMaerke;
      else if (tving) ord = 1;
      else if (ord == 0) ord = 1;
      break;
    }
    case GRP_ANFO: {
      auto *r = reinterpret_cast<AnfoRec *>(o.rec);
      // With supertavo set, an employment ending before the schedule period gets the star mark
      // whatever its status or tving.
      if (GlobalIndstillinger.supertavo && r->Tildato < SkemaPeriode.FraDato) {
        ord = kStjerneMaerke;
        break;
      }
      if (!AktivtStatus(o.status)) return ord;
      if (stjerne && r->Initialer_red[0] == '*') ord = kStjerneMaerke;
      else if (tving) ord = 1;
      else if (ord == 0) ord = 1;
      break;
    }
    default: {
      // Unlike rooms and employments, an activity that is not live returns 0 and its word is not
      // touched.
      if (!AktivtStatus(o.status)) return 0;
      auto *r = reinterpret_cast<AktiRec *>(o.rec);
      if (GlobalIndstillinger.supertavo && r->Tildato < SkemaPeriode.FraDato) ord = kStjerneMaerke;
      if (stjerne && r->Aktivitet[0] == '*') ord = kStjerneMaerke;
      // Without tving a star-marked activity keeps the mark as it is; with tving the type rules
      // below rewrite it too.
      if (!tving && ord == kStjerneMaerke) break;
      // Only the low six bits are replaced: HOLD gives 7 (bits 0-2), IVAK 19 (bits 0, 1, 4) and
      // OVAK 33 (bits 0, 5). Example: 0x100 for HOLD becomes 0x107, and 0x10F once uvfo_id adds
      // bit 3.
      if (strncmp(r->Type, "HOLD", 4) == 0) ord = (ord & ~0x3Fu) | 7u;
      else if (strncmp(r->Type, "IVAK", 4) == 0) ord = (ord & ~0x3Fu) | 19u;
      else if (IsOvakAkti(recnr)) ord = (ord & ~0x3Fu) | 33u;
      if (r->uvfo_id) ord |= 8u;
      break;
    }
  }
  SkrivOrd(o.gruppe, ord);
  return ord;
}

void HentGruppeValg() {
  char sti[600];
  std::string raa;
  FILE *f = IniSti(sti, sizeof sti, "grupper.ini") && LaesHel(sti, &raa) ? Linjer(sti, raa) : nullptr;
  if (f) {
    char linje[512];
    while (fgets(linje, sizeof linje, f)) {
      int art = ArtFraBogstav(linje[0]);
      if (art < 0) continue;
      char bogstav = kValgBogstav[art];
      char *slut;
      // A line needs digits right after its letter followed by a comma. The word itself is not
      // validated, so garbage there reads as 0.
      unsigned long noegle = strtoul(linje + 1, &slut, 10);
      if (slut == linje + 1 || *slut != ',') continue;
      uint32_t ord = static_cast<uint32_t>(strtoul(slut + 1, nullptr, 10));
      const TabDesc *pTd;
      TabVar *pTv;
      Tabel(art, pTd, pTv);
      uint32_t key = static_cast<uint32_t>(noegle);
      uint32_t recnr = FindRec(pTd, pTv, &key, KLASSE_AKTUEL);
      Objekt o = HentObjekt(art, recnr);
      // Only lines whose found record lies in the table and is live are applied.
      if (!o.gruppe || !AktivtStatus(o.status)) continue;
      // kAlleGrupper for any kind, or for activities any word from 0x7FFFFFC0 up to kAlleGrupper,
      // is logged and rebuilt with tving and stjerne.
      if ((art == GRP_AKTI && ord >= 0x7FFFFFC0u && ord <= kAlleGrupper) || ord == kAlleGrupper) {
        LogPrintf("HentGruppeValg: Obj= %c, RecNo= %u, Gruppeværdi=%u\n", bogstav, recnr, ord);
        // The rules start from the record's own word, not the bogus one.
        ord = GruppeMaske(recnr, bogstav, true, true);
      }
      SkrivOrd(o.gruppe, ord);
    }
    fclose(f);
  }
  // Reset happens even when grupper.ini was missing, before huskgrp.ini is read.
  for (uint32_t &m : HuskGruppe) m = kAlleGrupper;
  std::string husk;
  f = IniSti(sti, sizeof sti, "huskgrp.ini") && LaesHel(sti, &husk) ? Linjer(sti, husk) : nullptr;
  if (!f) return;
  char linje[512];
  while (fgets(linje, sizeof linje, f)) {
    int art = linje[0] == 'K' ? GRP_AKTI : linje[0] == 'M' ? GRP_ANFO : linje[0] == 'L' ? GRP_LOKA : -1;
    if (art >= 0) HuskGruppe[art] = static_cast<uint32_t>(strtoul(linje + 1, nullptr, 10));
  }
  fclose(f);
}

void HentGruppeValgStjerne() {
  HentGruppeValg();
  const bool stjerne[kGruppeArter] = {IniJa("global", "autostjerneakti", "ja"),
                                      IniJa("global", "autostjerneanfo", "ja"),
                                      IniJa("global", "autostjerneloka", "ja")};
  for (int art = 0; art < kGruppeArter; ++art) {
    const TabDesc *pTd;
    TabVar *pTv;
    Tabel(art, pTd, pTv);
    // Every record passes through GruppeMaske without tving. The star flags default to "ja" when
    // the ini lacks them.
    for (uint32_t r = 1; r < pTv->wRecCnt; ++r) GruppeMaske(r, kValgBogstav[art], false, stjerne[art]);
  }
}

bool GemGruppeValg(HWND hDlg) {
  if (hDlg) SetDlgItemTextA(hDlg, IDC_VENTE_TEKST, "GEMMER GRUPPER - ET ØJEBLIK");
  // Both files in one commit (or in the save they are part of).
  Gemning gemning;
  // One mark per table record, so each record is written once, at the place of its first line in
  // the old file.
  std::vector<uint8_t> skrevet[kGruppeArter];
  for (int art = 0; art < kGruppeArter; ++art) {
    const TabDesc *pTd;
    TabVar *pTv;
    Tabel(art, pTd, pTv);
    skrevet[art].assign(pTv->wRecCnt, 0);
  }
  std::string ny;
  bool droppet = false;
  char ud[128];
  char sti[600];
  std::string raa;
  FILE *f = IniSti(sti, sizeof sti, "grupper.ini") && LaesHel(sti, &raa) ? Linjer(sti, raa) : nullptr;
  if (f) {
    char linje[512];
    while (fgets(linje, sizeof linje, f)) {
      // Old 'A' lines come back as 'K'. Lines of other letters keep art -1 and so age like
      // vanished records.
      char bogstav = linje[0] == 'A' ? 'K' : linje[0];
      int art = (bogstav == 'K' || bogstav == 'M' || bogstav == 'L') ? ArtFraBogstav(bogstav) : -1;
      int noegle = 0, alder = 0;
      unsigned ord = 0;
      if (sscanf(linje + 1, "%d,%u,%d", &noegle, &ord, &alder) < 2) continue;
      // Key 0 and lines without at least a key and a word are dropped without raising the export
      // flag.
      if (noegle == 0) continue;
      if (art >= 0) {
        const TabDesc *pTd;
        TabVar *pTv;
        Tabel(art, pTd, pTv);
        uint32_t key = static_cast<uint32_t>(noegle);
        uint32_t recnr = FindRec(pTd, pTv, &key, KLASSE_AKTUEL);
        Objekt o = HentObjekt(art, recnr);
        // A record is found regardless of status, so a record that is not live keeps its line with
        // its current word and age 0.
        if (o.gruppe) {
          if (skrevet[art][recnr]) continue;  // a second line of the same record
          skrevet[art][recnr] = 1;
          snprintf(ud, sizeof ud, "%c%d,%u,0\n", bogstav, static_cast<int>(o.id), LaesOrd(o.gruppe));
          ny += ud;
          continue;
        }
      }
      // A vanished record keeps its line for a few saves, in case it returns.
      // (Compared before adding: an age near INT_MAX read from the file must
      // not overflow.)
      if (alder < 6) {
        snprintf(ud, sizeof ud, "%c%d,%u,%d\n", bogstav, noegle, ord, alder + 1);
        ny += ud;
      } else {
        droppet = true;
      }
    }
    fclose(f);
  }
  // Records with no line yet are appended by kind: employments, then activities, then rooms.
  static const int orden[kGruppeArter] = {GRP_ANFO, GRP_AKTI, GRP_LOKA};
  for (int art : orden) {
    const TabDesc *pTd;
    TabVar *pTv;
    Tabel(art, pTd, pTv);
    for (uint32_t r = 1; r < pTv->wRecCnt; ++r) {
      if (skrevet[art][r]) continue;
      Objekt o = HentObjekt(art, r);
      // Status 0 or id 0 leaves a record out, while any other status is written.
      if (!o.gruppe || o.status == 0 || o.id == 0) continue;
      snprintf(ud, sizeof ud, "%c%d,%u,0\n", kValgBogstav[art], static_cast<int>(o.id), LaesOrd(o.gruppe));
      ny += ud;
    }
  }
  // The new version is written beside ini\grupper.ini (the crash-safe
  // save's temporary file takes the place of ini\kopi.ini); only a complete
  // one replaces the old.
  if (SkrivHel("grupper.ini", ny) && (droppet || GrupperingAendret()))
    WritePrivateProfileStringA("flag", "exportergrupper", "1", StiTab.szini);
  snprintf(ud, sizeof ud, "K%u\nM%u\nL%u\n", HuskGruppe[GRP_AKTI], HuskGruppe[GRP_ANFO], HuskGruppe[GRP_LOKA]);
  // The remembered masks are always rewritten and their result is not checked; the function's
  // result is the commit's.
  SkrivHel("huskgrp.ini", ud);
  return gemning.Fuldfoer();
}

bool GruppeHarMedlemmer(int gruppe, char bogstav) {
  if (bogstav != 'K' && bogstav != 'M' && bogstav != 'L') return false;
  // For activities, an event kind 'P' or 'F' from the hook means no members.
  if (bogstav == 'K' && GrupperKrog.BegivenhedsArt) {
    const char a = GrupperKrog.BegivenhedsArt();
    if (a == 'P' || a == 'F') return false;
  }
  // The slot for all groups always counts as having members. Any other group outside 0..kGrupper-1
  // has none.
  if (gruppe == kGrupper) return true;
  if (gruppe < 0 || gruppe > kGrupper) return false;
  int art = ArtFraBogstav(bogstav);
  const TabDesc *pTd;
  TabVar *pTv;
  Tabel(art, pTd, pTv);
  for (uint32_t r = 1; r < pTv->wRecCnt; ++r) {
    Objekt o = HentObjekt(art, r);
    // Only live records count. Group g tests bit g, so group 3 tests value 8.
    if (o.gruppe && AktivtStatus(o.status) && (LaesOrd(o.gruppe) >> gruppe & 1u)) return true;
  }
  return false;
}
