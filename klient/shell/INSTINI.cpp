// The settings sheet's ini files: read into the edit copies, written back
// on OK. The reader of the settings (INDSTIL) owns the live values; this
// writes only the keys the sheet shows.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "BESKEDER.h"
#include "INDSTIL.h"
#include "INSTARK.h"
#include "PROGVINDUER.h"
#include "STATUSBAR.h"
#include "STITAB.h"
#include "TEKST.h"
#include "WCSERVER.h"
#include "windows.h"

namespace {

// Where one number of the auto file lives, and the default used when the key is missing.
struct AutoTal {
  const char *sektion, *noegle;
  int standard;
};
// Index i matches k.straf[i] and the i-th slider of the Auto Skema page.
const AutoTal kStraf[8] = {
    {"straffaktorer", "mellemtime_elev", 6},
    {"straffaktorer", "mellemtime_medarbejder", 3},
    {"straffaktorer", "lektioner_med_for_faa_dages_mellemrum", 3},
    {"straffaktorer", "usammenhaengende_blok", 4},
    {"straffaktorer", "sene_lektioner", 6},
    {"straffaktorer", "undervisning_uden_for_stamlokale", 1},
    {"straffaktorer", "undervisning_i_sene_lektioner", 1},
    {"straffaktorer", "daarlige_lektioner_medarbejder", 3},
};

// Passes the array's size, so the value is cut to fit.
template <size_t N>
void Laes(const char *sektion, const char *noegle, const char *standard, char (&ud)[N], const char *fil) {
  GetPrivateProfileStringA(sektion, noegle, standard, ud, N, fil);
}

// Reads at most 15 characters and lets ErJa decide. A missing key uses the given default text.
bool Ja(const char *sektion, const char *noegle, const char *standard, const char *fil) {
  char v[16];
  Laes(sektion, noegle, standard, v, fil);
  return ErJa(v) != 0;
}

// Stores the number as decimal text, the form the copy uses for its edit fields.
template <size_t N>
void Tal(const char *sektion, const char *noegle, int standard, char (&ud)[N], const char *fil) {
  std::snprintf(ud, N, "%d", static_cast<int>(GetPrivateProfileIntA(sektion, noegle, standard, fil)));
}

void Skriv(const char *sektion, const char *noegle, const char *vaerdi, const char *fil) {
  WritePrivateProfileStringA(sektion, noegle, vaerdi, fil);
}
// Booleans are written as "ja" or "nej".
void SkrivJa(const char *sektion, const char *noegle, bool ja, const char *fil) {
  Skriv(sektion, noegle, ja ? "ja" : "nej", fil);
}
// Texts longer than 127 characters are cut before the blanks are stripped.
void SkrivUdenBlanke(const char *sektion, const char *noegle, const char *tekst, const char *fil) {
  char t[128];
  std::snprintf(t, sizeof t, "%s", tekst);
  StripBlanks(t);
  Skriv(sektion, noegle, t, fil);
}
void SkrivTal(const char *sektion, const char *noegle, int tal, const char *fil) {
  char t[16];
  std::snprintf(t, sizeof t, "%d", tal);
  Skriv(sektion, noegle, t, fil);
}
// Uses at most 31 characters, without blanks. Text that is not a number gives 0.
int TalAf(const char *tekst) {
  char t[32];
  std::snprintf(t, sizeof t, "%s", tekst);
  StripBlanks(t);
  return std::atoi(t);
}

// The popup that holds a command, searched through the whole menu tree.
HMENU MenuMed(HMENU menu, UINT id) {
  // Searches depth first and returns the first popup holding the command, or 0 when none does.
  const int n = GetMenuItemCount(menu);
  for (int i = 0; i < n; ++i) {
    if (GetMenuItemID(menu, i) == id) return menu;
    if (HMENU under = GetSubMenu(menu, i))
      if (HMENU fundet = MenuMed(under, id)) return fundet;
  }
  return 0;
}

// Adds the command under the popup that holds kMenuUntisImport when it is wanted but absent, and
// deletes it when it is present but not wanted. Otherwise it does nothing, so repeated saves add
// no duplicates.
void SaetPunkt(HMENU bar, UINT id, const char *tekst, bool med) {
  HMENU her = MenuMed(bar, id);
  if (med && !her) {
    if (HMENU import = MenuMed(bar, kMenuUntisImport)) AppendMenuA(import, MF_STRING, id, tekst);
  } else if (!med && her) {
    DeleteMenu(her, id, MF_BYCOMMAND);
  }
}

}  // namespace

// Resets the copy, then fills it from three sources. The number, flag, times, lesson count and
// most booleans come from the live settings; the contact data, period, day counts and some flags
// come from the main ini file; the auto numbers come from the auto file.
void LaesInstallationsoplysninger(InstallationsKopi *k) {
  *k = InstallationsKopi{};
  const char *ini = StiTab.szini, *auto_ = StiTab.szautoske;
  const GlobalIndstillingerData &g = GlobalIndstillinger;
  std::snprintf(k->insnr, sizeof k->insnr, "%u", static_cast<unsigned>(g.insnr));
  k->supertavo = g.supertavo != 0;
  Laes("kontakt", "bruger", "", k->bruger, ini);
  Laes("kontakt", "database", "", k->database, ini);
  Laes("kontakt", "server", "", k->server, ini);
  Laes("global", "skolenr", "", k->skolenr, ini);
  char lt[8];
  Laes("kontakt", "logintype", "u", lt, ini);
  // A missing key gives 'u'. Any value not starting with 'u' is taken as Oracle.
  k->logintype = lt[0] == 'u' ? 'u' : 'o';
  Laes("global", "fradato", "", k->fradato, ini);
  Laes("global", "tildato", "", k->tildato, ini);
  Laes("global", "antaldage", "5", k->antaldage, ini);
  Laes("global", "antaltimer", "10", k->antaltimer, ini);
  // The times and the standard lessons the program runs on: an ini value
  // the reader refused (a standard-lesson count below one) shows as the
  // value put in its place, and OK writes that, not the refused one.
  const long start = g.starttid, slut = g.sluttid;
  // A start of 815 shows as "8:15" here.
  std::snprintf(k->starttid, sizeof k->starttid, "%ld:%02ld", start / 100, start % 100);
  std::snprintf(k->sluttid, sizeof k->sluttid, "%ld:%02ld", slut / 100, slut % 100);
  // A count of 7.4 gives 740 and then "7,40". The clamp keeps the value between 0 and 999,99.
  const int hundrededele = static_cast<int>(std::clamp(std::lround(g.lektionerprdag * 100.0), 0L, 99999L));
  std::snprintf(k->lektionerprdag, sizeof k->lektionerprdag, "%d,%02d", hundrededele / 100, hundrededele % 100);
  k->standardlektion = Ja("tider", "standardlektion", "nej", ini);
  k->taelaktibooking = g.taelaktibooking;
  k->taelstjerneakti = g.taelstjerneakti;
  k->aktisumperaar = g.aktisumperaar;
  k->taelmedabooking = g.taelmedabooking;
  k->taelstjernemeda = g.taelstjernemeda;
  k->anfosumperaar = g.anfosumperaar;
  k->fremmedarkivfarve = g.fremmedarkivfarve;
  k->springgant = g.SpringGant;
  k->markerhellig = g.markerhellig;
  k->checkelevsammenfald = g.checkelevsammenfald;
  k->kalender = g.kalender;
  k->untis = Ja("menu", "untis", "nej", ini);
  k->extpostimport = Ja("flag", "extpostimport", "nej", ini);
  k->extskemaimport = Ja("flag", "extskemaimport", "nej", ini);
  // Read as an integer, matching the "1" or "0" written on save.
  k->normsystem = GetPrivateProfileIntA("flag", "normsystem", 0, ini) != 0;
  k->hentstam = Ja("global", "hentstam", "nej", ini);
  Tal("global", "antalkoersler", 3, k->antalkoersler, auto_);
  Tal("global", "lektionsblokke", 2, k->lektionsblokke, auto_);
  Tal("global", "lektionsafstand", 0, k->lektionsafstand, auto_);
  Tal("global", "antal_minutter_der_ikke_giver_mellemtid", 35, k->mellemtid, auto_);
  Tal("global", "sene_lektioner_for_undervisning", 7, k->seneLektioner, auto_);
  for (int i = 0; i < 8; ++i)
    k->straf[i] = static_cast<int>(GetPrivateProfileIntA(kStraf[i].sektion, kStraf[i].noegle, kStraf[i].standard, auto_));
  // Not shown on any page; it is written back as it was read.
  k->regnIMinutter = static_cast<int>(GetPrivateProfileIntA("global", "regn_i_minutter", 1, auto_));
}

bool GemInstallationsoplysninger(const InstallationsKopi &k) {
  // A run that does not hold the data folder may only look.
  if (StiTab.laastOenske || GlobalIndstillinger.skemalaast) return false;
  const char *ini = StiTab.szini, *auto_ = StiTab.szautoske;
  SkrivUdenBlanke("global", "insnr", k.insnr, ini);
  SkrivJa("global", "supertavo", k.supertavo, ini);
  SkrivJa("global", "hentstam", k.hentstam, ini);
  SkrivUdenBlanke("kontakt", "server", k.server, ini);
  SkrivUdenBlanke("kontakt", "database", k.database, ini);
  SkrivUdenBlanke("kontakt", "bruger", k.bruger, ini);
  Skriv("kontakt", "logintype", k.logintype == 'u' ? "u" : "o", ini);
  SkrivUdenBlanke("global", "skolenr", k.skolenr, ini);
  // After the contact keys change, the server pane, if it exists, gets a logoff message.
  if (StatusFelter.Server && IsWindow(StatusFelter.Server)) SendMessageA(StatusFelter.Server, WM_KONTAKT_LOGOFF, 0, 0);

  SkrivUdenBlanke("global", "fradato", k.fradato, ini);
  SkrivUdenBlanke("global", "tildato", k.tildato, ini);

  SkrivUdenBlanke("global", "antaltimer", k.antaltimer, ini);
  SkrivUdenBlanke("global", "antaldage", k.antaldage, ini);
  char t[64];
  // "08:15" keeps its digits as "0815" and is written as 815. Cutting at nine digits keeps atoi
  // within the range of int.
  for (auto [noegle, tekst] : {std::pair{"starttid", k.starttid}, std::pair{"sluttid", k.sluttid}}) {
    std::snprintf(t, sizeof t, "%s", tekst);
    KeepDigits(t);
    t[9] = 0;
    SkrivTal("tider", noegle, std::atoi(t), ini);
  }
  // "7,4" becomes "7.4", then "7.40", then "740". The count is stored in hundredths without a
  // point.
  std::snprintf(t, sizeof t, "%s", k.lektionerprdag);
  StripBlanks(t);
  CommaToPoint(t);
  KeepDigitsPoint(t);
  std::snprintf(t, sizeof t, "%.02f", std::atof(t));
  KeepDigits(t);
  Skriv("tider", "lektionerprdag", t, ini);
  SkrivJa("tider", "standardlektion", k.standardlektion, ini);

  SkrivJa("global", "tælaktibooking", k.taelaktibooking, ini);
  SkrivJa("global", "tælmedabooking", k.taelmedabooking, ini);
  SkrivJa("global", "tælstjerneakti", k.taelstjerneakti, ini);
  SkrivJa("global", "tælstjernemeda", k.taelstjernemeda, ini);
  SkrivJa("global", "aktisumperaar", k.aktisumperaar, ini);
  SkrivJa("global", "anfosumperaar", k.anfosumperaar, ini);
  SkrivJa("global", "springgant", k.springgant, ini);
  SkrivJa("global", "checkelevsammenfald", k.checkelevsammenfald, ini);
  SkrivJa("global", "kalender", k.kalender, ini);
  SkrivJa("farver", "fremmedarkivfarve", k.fremmedarkivfarve, ini);
  SkrivJa("farver", "markerhellig", k.markerhellig, ini);
  // Written as "1" or "0", the form it is read as.
  Skriv("flag", "normsystem", k.normsystem ? "1" : "0", ini);
  SkrivJa("menu", "untis", k.untis, ini);
  SkrivJa("flag", "extpostimport", k.extpostimport, ini);
  SkrivJa("flag", "extskemaimport", k.extskemaimport, ini);

  SkrivTal("global", "antalkoersler", TalAf(k.antalkoersler), auto_);
  SkrivTal("global", "lektionsblokke", TalAf(k.lektionsblokke), auto_);
  SkrivTal("global", "lektionsafstand", TalAf(k.lektionsafstand), auto_);
  SkrivTal("global", "regn_i_minutter", k.regnIMinutter, auto_);
  SkrivTal("global", "antal_minutter_der_ikke_giver_mellemtid", TalAf(k.mellemtid), auto_);
  SkrivTal("global", "sene_lektioner_for_undervisning", TalAf(k.seneLektioner), auto_);
  for (int i = 0; i < 8; ++i) SkrivTal(kStraf[i].sektion, kStraf[i].noegle, k.straf[i], auto_);

  // The menu is brought in line with the new Untis and external import flags when the main window
  // has a menu.
  if (HMENU bar = hwndHoved ? GetMenu(hwndHoved) : 0) {
    EnableMenuItem(bar, kMenuUntisImport, MF_BYCOMMAND | (k.untis ? MF_ENABLED : MF_GRAYED));
    SaetPunkt(bar, kMenuEksternPostImport, "Ekstern post import", k.extpostimport);
    SaetPunkt(bar, kMenuEksternImport, "Ekstern skema import", k.extskemaimport);
    DrawMenuBar(hwndHoved);
  }
  return true;
}
