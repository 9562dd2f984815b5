// The main program's menus: the menu bar "MAIN", the planning popup of
// "FF_PLAN" that the start-up adds for the planning module, and the popup of
// "ELEVPLAN" for the Elevplan exchange. An entry that stands for a key
// shows the key after a tab.

#include <string>
#include <vector>

#include "BESKEDER.h"
#include "win/dlg.h"

#include "win/menu.h"

using tavo::res::MenuItem;

namespace {

// A plain command. The id is what choosing the entry sends, and it is also the key
// RegistrerMenuHjaelp files the entry's help line under.
MenuItem Punkt(const char *tekst, UINT id) { return MenuItem{tekst, id, 0, {}}; }
// A separator has id 0 and no MF_POPUP flag, so RegistrerMenuHjaelp passes over it without adding
// a help line.
MenuItem Streg() { return MenuItem{"", 0, MF_SEPARATOR, {}}; }
// A popup carries id 0. Its entries are moved into the item, and the menu system opens them as a
// submenu.
MenuItem Popup(const char *tekst, std::vector<MenuItem> punkter) {
  return MenuItem{tekst, 0, MF_POPUP, std::move(punkter)};
}

// The raw table viewer, one entry a table.
std::vector<MenuItem> DataViewPunkter() {
  // Each row pairs a command with its text. The order of the rows is the order of the entries in
  // the DataView popup.
  static const struct {
    UINT id;
    const char *tekst;
  } tabeller[] = {
      {kDataViewAnom, "anom-Ansvarsområder"},
      {kDataViewHontity, "hontity-Honorerede timetyper"},
      {kDataViewKaldag, "kaldag-Kalenderdage"},
      {kDataViewLektregl, "lektregl-Lektionsregler"},
      {kDataViewNojt, "nojt-Normjusteringstyper"},
      {kDataViewEakt, "eakt-Esa aktivitetstyper"},
      {kDataViewLoty, "loty-Lokale aktivitetstyper"},
      {kDataViewAldtil, "aldtil-Alderstillæg"},
      {kDataViewAfsp, "afsp-Afspadsering"},
      {kDataViewBeltil, "beltil-Belastningstillæg"},
      {kDataViewOmsdag, "omsdag-Omsorgsdage"},
      {kDataViewOpgkal, "opgkal-Opgørelseskalendere"},
      {kDataViewOpgper, "opgper-Opgørelsesperioder"},
      {kDataViewAraf, "araf-Arbejdstidsaftaler"},
      {kDataViewAftalop, "aftalop-Aftaleoplysninger"},
      {kDataViewAfme, "afme-Afdelinger for medarbejdere"},
      {kDataViewMeda, "meda-Medarbejdere"},
      {kDataViewAnfo, "anfo-Ansættelsesforhold"},
      {kDataViewAcsa, "acsa-AC satser"},
      {kDataViewUdgr, "udgr-Uddannelsesgrupper"},
      {kDataViewLoka, "loka-Lokaler"},
      {kDataViewRisy, "risy-Ringesystemer"},
      {kDataViewSkka, "skka-Skoledagskalendere"},
      {kDataViewKdagrel, "kdagrel-LOKAL-Kalenderdagerelationer"},
      {kDataViewAkti, "akti-Aktiviteter"},
      {kDataViewSkfa, "skfa-Skolefag"},
      {kDataViewSkph, "skph-Skolefag på hold"},
      {kDataViewLokrotyp, "lokrotyp-Lokalerolletyper"},
      {kDataViewLokrolle, "lokrolle-Lokaleroller"},
      {kDataViewSkemrtyp, "skemrtyp-Skemarolletyper"},
      {kDataViewSkemarol, "skemarol-Skemaroller"},
      {kDataViewAakrel, "anfo/akti relationer"},
      {kDataViewMiak, "miak-minutnormer_aktiviteter"},
      {kDataViewMinutfau, "minutfau-minutnormer_fag_udd"},
      {kDataViewMinutud, "minutud-minutnormer_uddannelsesgruppe"},
      {kDataViewAnsk, "ansk-skoleopl. ans."},
      {kDataViewPlanakt, "planakt-planaktiviteter"},
      {kDataViewMipl, "mipl-minutnormer_planaktiviteter"},
      {kDataViewFagfordl, "fagfordl-Fagfordelinger"},
      {kDataViewUdlplan, "udlplan-Udleverede planer"},
      {kDataViewAnsc, "ansc-Ansættelsesoplysninger"},
      {kDataViewBudt, "budt-Budgettimer"},
      {kDataViewBuftim, "buftim-Buffertimer"},
      {kDataViewNormjust, "normjust-Normjusteringer"},
      {kDataViewRet, "ret-Rettigheder"},
      {kDataViewIns, "ins-Instalationer"},
      {kDataViewPom, "pom-Projektområder"},
      {kDataViewBygn, "bygn-Bygninger"},
      {kDataViewAmm, "amm-Amu moduler"},
      {kDataViewAkpl, "Personer / Elever"},
      {kDataViewEpsh, "Elever På Skolefag på Hold"},
      {kDataViewFfpp, "Aktivitetsplaceringer"},
      {kDataViewUvfo, "Elev fritagelser"},
      {kDataViewSlsKoder, "sls_koder"},
  };
  std::vector<MenuItem> p;
  for (const auto &t : tabeller) p.push_back(Punkt(t.tekst, t.id));
  return p;
}

// An entry's text as a line of the status bar: without its '&' marks, the
// key it stands for in brackets.
std::string HjaelpeLinje(const std::string &tekst) {
  // Example: "Medarbejderopgørelse &2\tShift+F2" gives navn "Medarbejderopgørelse 2" and tast
  // "Shift+F2", so the result is "Medarbejderopgørelse 2 (Shift+F2)".
  std::string navn, tast;
  // With no tab, find returns npos, so the substr below keeps the whole text and tast stays empty;
  // the result is then the name alone, with no brackets.
  const size_t tab = tekst.find('\t');
  for (char c : tekst.substr(0, tab))
    if (c != '&') navn += c;
  // If the tab is the last character, tab + 1 equals the length, and substr returns an empty
  // string rather than throwing, so no brackets are added.
  if (tab != std::string::npos) tast = tekst.substr(tab + 1);
  return tast.empty() ? navn : navn + " (" + tast + ")";
}

// The help line of every command, keyed by the command, and of the first
// seven popups of the menu bar under the string bases 10 to 70 that the
// status bar's menu-help table names.
void RegistrerMenuHjaelp(const std::vector<MenuItem> &punkter, bool menuLinje) {
  // Lines are gathered per call and registered in one batch after the loop. Because a popup's
  // entries are handled by the recursive call inside the loop, a submenu's batch is registered
  // before its parent's.
  std::vector<std::pair<UINT, std::string>> linjer;
  for (size_t i = 0; i < punkter.size(); ++i) {
    const MenuItem &p = punkter[i];
    if (p.flags & MF_POPUP) {
      // The index is the popup's place in the menu bar, counting separators or commands if there
      // were any. Aktiviteter gets 10, Medarbejder 20 and so on up to Slet at index 6 with 70,
      // while Se&rver at index 7 and later popups get no base. The text reads, for example,
      // "Menuen Aktiviteter".
      if (menuLinje && i < 7) linjer.emplace_back(static_cast<UINT>(10 * (i + 1)), "Menuen " + HjaelpeLinje(p.text));
      // Passing false means popups nested deeper, such as those under Diverse, get no string base
      // themselves. Their commands still get help lines.
      RegistrerMenuHjaelp(p.items, false);
    } else if (p.id) {
      // A zero id is skipped, which covers separators and any entry without a command.
      linjer.emplace_back(p.id, HjaelpeLinje(p.text));
    }
  }
  tavo::res::RegisterStrings(linjer);
}

}  // namespace

// Builds the three menus and registers each one, then registers the help lines of its commands
// straight after.
void RegistrerOrvaneMenuer() {
  tavo::res::MenuTemplate hoved;
  hoved.name = "MAIN";
  // The order of these popups fixes the string bases: the first seven get 10 to 70 in turn.
  // Inserting or moving a popup ahead of Slet shifts the bases of those after it. Text after a tab
  // is only shown right-aligned in the menu and does not itself bind the key.
  hoved.items = {
      Popup("&Aktiviteter",
            {Punkt("Alle aktiviteter i en uge\tF5", kMenuAktiUge),
             Punkt("En aktivitet i alle uger\tShift+F5", kMenuAktiAlleUger),
             Punkt("Prikskema alle aktiviteter\tCtrl+F5", kMenuPrikAktiAlle),
             Punkt("Prikskema en aktivitet\tAlt+F5", kMenuPrikAktiEn),
             Punkt("Aktuel uge aktiviteter\tCtrl+Shift+F5", kMenuAktuelUgeAkti), Streg(),
             Punkt("Stamoplysning på aktivitet", kMenuStamAkti),
             Punkt("A&ktivitet / Lokale relation\tAlt+F10", kAktiLokaRelType),
             Punkt("Prioritering af skema\tF4", kAktiSkePriorType), Punkt("Elev &sammenfald\tAlt+F9", kElvRelType)}),
      Popup("&Medarbejder", {Punkt("Alle medarbejdere i en uge\tF6", kMenuMedaUge),
                             Punkt("En medarbejder i alle uger\tShift+F6", kMenuMedaAlleUger),
                             Punkt("Prikskema alle medarbejdere\tCtrl+F6", kMenuPrikMedaAlle),
                             Punkt("Prikskema en medarbejder\tAlt+F6", kMenuPrikMedaEn),
                             Punkt("Aktuel uge medarbejder\tCtrl+Shift+F6", kMenuAktuelUgeMeda), Streg(),
                             Punkt("Stamoplysning på medarbejder", kMenuStamMeda),
                             Punkt("Medarbejderopgørelse &2\tShift+F2", kMedTimeVindue),
                             Punkt("P&rioritering af medarbejders arbejdstid", kMedaSkePriorType)}),
      Popup("&Lokaler",
            {Punkt("Alle lokaler i en uge\tF7", kMenuLokaUge),
             Punkt("Et lokale i alle uger\tShift+F7", kMenuLokaAlleUger),
             Punkt("Prikskema alle lokaler\tCtrl+F7", kMenuPrikLokaAlle),
             Punkt("Prikskema et lokale\tAlt+F7", kMenuPrikLokaEn),
             Punkt("Aktuel uge lokaler\tCtrl+Shift+F7", kMenuAktuelUgeLoka), Streg(),
             Punkt("Stamoplysning på lokale", kMenuStamLoka), Punkt("&Skolefag / Lokale relation", kSkfaLokaRelType)}),
      Popup("&Postering", {Punkt("Aktivitets postering\tF12", kMenuPostAkti),
                           Punkt("Medarbejder postering\tShift+F12", kMenuPostMeda)}),
      Popup("&Gantkort",
            {Punkt("Aktivitets gantkort\tF9", kMenuGantAkti), Punkt("Medarbejder gantkort\tShift+F9", kMenuGantMeda),
             Punkt("Lokale gantkort\tCtrl+F9", kMenuGantLoka)}),
      Popup("Gr&uppe", {Punkt("&Aktivitets gruppering\tF8", kMenuGrupperingAkti),
                        Punkt("&Medarbejder gruppering\tShift+F8", kMenuGrupperingMeda),
                        Punkt("&Lokale gruppering\tCtrl+F8", kMenuGrupperingLoka),
                        Punkt("&Navngivning af grupper\tAlt+F8", kMenuGruppeNavne)}),
      Popup("&Slet",
            {Punkt("&Aktivitets sletning", kSletAkti), Punkt("&Medarbejder sletning", kSletMeda),
             Punkt("&Lokale sletning", kSletLoka), Streg(), Punkt("&Slet 'gamle' aktiviteter", kMenuSletGamle)}),
      Popup("Se&rver", {Punkt("&Eksport\tF11", kMenuEksport), Punkt("&Kontakt server\tShift+F11", kMenuKontaktServer),
                        Punkt("&Indlæs import\tCtrl+F11", kMenuIndlaesImport), Streg(),
                        Punkt("Fortryd eksport", kMenuFortrydEksport), Punkt("Se import log", kMenuImportLog), Streg(),
                        Punkt("Gensend skema fra dato.", kMenuGensendFraDato),
                        Punkt("Gensend skema fra ændringsdato", kMenuGensendFraAendring), Streg(),
                        Punkt("Eksport af skemabegivenheder", kMenuEksportSkema)}),
      Popup("S&ystem", {Punkt("&Installations oplysning", kMenuInstallation), Punkt("&Roller", kMenuRoller),
                        Punkt("&Fejl-Liste", kMenuFejlListe), Punkt("Vis byt/flyt log", kMenuBytFlytLog), Streg(),
                        Punkt("&Gem data", kMenuGemData), Punkt("Gem data automatisk", kMenuAutoGem),
                        Punkt("Afslut uden at gemme", kMenuAfslutUdenGem), Streg(),
                        Punkt("Reetabler låst periode.", kMenuReetablerLaast),
                        Punkt("Reetabler sletninger med fraværsregistrering.", kMenuReetablerFravaer),
                        Punkt("Slet begivenheder med egen konflikt.", kMenuSletEgenKonflikt),
                        Punkt("Slet begivenheder med fejl 72 (Delete fejl i Oracle)", kMenuSletFejl72),
                        Punkt("Slet begivenheder, som ikke ejes af inst. (Fejl 62)", kMenuSletIkkeEjede),
                        Punkt("Komprimer skemabegivenheder/posteringer.", kMenuKomprimer),
                        Punkt("Gendan anfo/akti relationer", kMenuGendanAakrel)}),
      Popup("&DataView", DataViewPunkter()),
      Popup("&Support", {Punkt("Send data til support", kMenuSupport)}),
      Popup("Import", {Punkt("&Untis import", kMenuUntisImport), Punkt("&Tabulex import", kMenuTabulexImport)}),
      Popup("&Diverse",
            {Popup("&Status-/fejloversigt", {Punkt("&Status skema\tF10", kStatusBegivenheder),
                                             Punkt("Status/fejl &posteringer\tShift+F10", kStatusPosteringer),
                                             Punkt("&Fejl skema\tCtrl+F10", kStatusFejl)}),
             // One window alone, without the function key's screen.
             Popup("Spe&cial vinduer", {Punkt("Alle aktiviteter i en &uge (Single)", kSkemaAktiUge),
                                        Punkt("Alle medarbejdere i en uge (Single)", kSkemaMedaUge),
                                        Punkt("Alle lokaler i en uge (Single)", kSkemaLokaUge),
                                        Punkt("&En aktivitet i alle uger (Single)", kSkemaAktiAlleUger),
                                        Punkt("En medarbejder i alle uger (Single)", kSkemaMedaAlleUger),
                                        Punkt("Et lokale i alle uger (Single)", kSkemaLokaAlleUger),
                                        Streg(),
                                        Punkt("&Prikskema alle aktiviteter (Single)", kPrikAktiAlle),
                                        Punkt("Prikskema alle medarbejdere (Single)", kPrikMedaAlle),
                                        Punkt("Prikskema alle lokaler (Single)", kPrikLokaAlle),
                                        Punkt("P&rikskema en aktivitet (Single)", kPrikAktiEn),
                                        Punkt("Prikskema en medarbejder (Single)", kPrikMedaEn),
                                        Punkt("Prikskema et lokale (Single)", kPrikLokaEn),
                                        Streg(),
                                        Punkt("&Aktivitets Gantkort (Single)", kGantAkti),
                                        Punkt("&Medarbejder Gantkort (Single)", kGantMeda),
                                        Punkt("&Lokale Gantkort (Single)", kGantLoka),
                                        Streg(),
                                        Punkt("&Aktivitets postering (Single)", kBogAktiType),
                                        Punkt("&Medarbejder postering (Single)", kBogMedaType),
                                        Streg(),
                                        Punkt("&Aktivitetsskema", kElementAktiSkema),
                                        Punkt("&Medarbejderskema", kElementMedaSkema),
                                        Punkt("&Lokaleskema", kElementLokaSkema),
                                        Punkt("&Kalender", kElementKalender),
                                        Punkt("B&egivenhed (kant)", kBegInfoKant),
                                        Punkt("&HuskBegivenhed (kant)", kHuskBrikKant),
                                        Punkt("&Begivenhed (bund)", kBegInfoBund),
                                        Punkt("&HuskBegivenhed (bund)", kHuskBrikBund),
                                        Punkt("Medarbejderopgørelse &1", kMedOpgArt),
                                        Punkt("Medarbejder&opgørelse (Bund)", kMedTimeBund)}),
             Popup("&Egne vinduer", {Punkt("Tilføj &Egen Vinduesopsætning", kMenuGemSkaerm),
                                     Punkt("&Redigér Eget opsætningsnavn", kMenuOmdoebSkaerm),
                                     Punkt("&Slet Egen vinduesopsætning", kMenuSletSkaerm)}),
             Popup("&Arranger vinduer", {Punkt("Arranger vindue med &fokus", kMenuArrangerFokus),
                                         Punkt("Arranger i &kaskade", kMenuArrangerKaskade),
                                         Punkt("Arranger vinduer &horisontalt", kMenuArrangerRaekker),
                                         Punkt("Arranger vinduer &vertikalt", kMenuArrangerKolonner)})}),
      Popup("&Hjælp", {Punkt("&Indhold", kMenuHjaelp), Punkt("&Nyheder", kMenuNyheder), Punkt("Pelago+", kMenuPortal),
                       Punkt("Tjek for opdatering", kMenuOpdatering), Streg(), Punkt("&Om", kMenuOm)}),
  };
  tavo::res::RegisterMenu(hoved);
  // Only the menu bar gets string bases. The Planlægning popup of FF_PLAN is also at index 0, so
  // passing true there would register a second line under 10 for a different menu.
  RegistrerMenuHjaelp(hoved.items, true);

  tavo::res::MenuTemplate plan;
  // This template is registered on its own here; adding it to the menu bar is left to the start-up
  // code.
  plan.name = "FF_PLAN";
  plan.items = {
      Popup("Pla&nlægning",
            {Punkt("&Plan gruppe\tCtrl+F2", kPlanGrupperType), Punkt("P&lan vindue\tAlt+F2", kPlanVindueType), Streg(),
             Punkt("TAVO &plan", kMenuMedaPlan), Punkt("TAVO planop&følgning", kMenuPlanOpf),
             Punkt("TAVO plan&opfølgning (Opg. Periode)", kMenuPlanOpfPeriode),
             Punkt("TAVO plan-/&norm opfølgning", kMenuPlanNorm), Punkt("TAVO plan til CSV", kPlanCsvKommando), Streg(),
             Punkt("&Eksport til AutoSkema", kEksportAutoSkemaKommando),
             Punkt("&Import fra AutoSkema", kImportAutoSkemaKommando),
             Punkt("&Åbn Autoske log for ikke placerede brikker", kMenuAutoSkemaLog)})};
  tavo::res::RegisterMenu(plan);
  // This registers help lines for the planning commands only, with no base for the Planlægning
  // popup itself.
  RegistrerMenuHjaelp(plan.items, false);

  tavo::res::MenuTemplate elevplan;
  elevplan.name = "ELEVPLAN";
  // A single command; its help line comes out as "Elevplan (Ctrl+F12)".
  elevplan.items = {Popup("&Elevplan", {Punkt("Elevplan\tCtrl+F12", kMenuElevplanSkift)})};
  tavo::res::RegisterMenu(elevplan);
  // Like FF_PLAN, this passes false, so the Elevplan popup gets no string base of its own.
  RegistrerMenuHjaelp(elevplan.items, false);
}
