// The employee plan report and the kladdeplan. The kladdeplan gets each
// employee's table appended, a report's tables all at its end; the file is
// rewritten whole through the crash-safe save, so a failed write never
// leaves half a table.
#include "MedaPlan.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "CSVCELLE.h"
#include "FF_PlanFyld.h"
#include "GEMNING.h"
#include "INDSTIL.h"
#include "KATALOG.h"
#include "MEDPER.h"
#include "PROGVINDUER.h"
#include "RECPRED.h"
#include "Udskrivning.h"
#include "UdskrivValg.h"
#include "planudskrivdlg.h"

namespace {

// The files this module writes in the save.
const GemNavn kGemNavne{"log\\kladdeplan.csv"};

}  // namespace

// The path is chosen at most once per run: VaelgKladdeplanFil sets it to the dialog's choice or,
// on Cancel, to log\kladdeplan.csv under the data folder, so it is not left empty after the first
// choice.
char KladdeplanSti[kStiLaengde] = "";

namespace {

// X positions of the table columns, indexed 0 to 10: activity, short name, subject code, level,
// description, type, valid from, valid to, then 470, 520 and 570. Amounts are right-aligned 5
// points left of kKol[9] and kKol[10], which gives 515 and 565 as in the headings.
const float kKol[] = {40, 130, 200, 240, 255, 330, 350, 410, 470, 520, 570};

void KladdeTekstCelle(std::string &csv, const std::string &tekst) { CsvCelle(csv, tekst.c_str(), false); }

constexpr const char *kNy = "\r\n";

float PostTimer(const PlanTabPost &p) { return p.PlanUndervisning + p.PlanTimer + p.PlanRettearbejde + p.PlanEksamen; }
// Adds the lessons value to the hours as they stand; it serves only as the non-zero filter for
// entries.
double PostTotal(const PlanTabPost &p) { return static_cast<double>(p.PlanLektioner) + PostTimer(p); }

// The running sums of one printed line. Foerste is the entry that opened the line and is what
// SammeLinje compares the following entries against.
struct Linje {
  PlanTabPost Foerste;
  // 125 tenths are printed as 12, because the division by 10 truncates.
  int64_t Lektioner = 0;  // tenths
  double Timer[4] = {0, 0, 0, 0};
  double TimerIalt() const { return Timer[0] + Timer[1] + Timer[2] + Timer[3]; }
};

void LaegTil(Linje &l, const PlanTabPost &p) {
  l.Lektioner += p.PlanLektioner;
  l.Timer[0] += p.PlanUndervisning;
  l.Timer[1] += p.PlanTimer;
  l.Timer[2] += p.PlanRettearbejde;
  l.Timer[3] += p.PlanEksamen;
}

// State shared by the page functions of one report. csv collects this report's kladde table row by
// row, and kol starts as a copy of kKol for each report.
struct Rapport {
  PdfDokument dok;
  // The columns: the table's, with the level and the description moved
  // right when the report's subject codes or levels need the room.
  float kol[std::size(kKol)] = {};
  std::string csv;
  uint32_t anfo = 0;
  Dato fra = 0, til = 0;
};

// The page head; y for the first line less 10.
float MedaPlanHoved(Rapport &r, bool medCsv) {
  float y = 0;
  NyPdfSide(r.dok, &y);
  HPDF_Page side = r.dok.Side();
  std::string csv;
  PdfSkriftstoerrelse(r.dok, side, 14);
  PdfLogo(r.dok, side, y);
  PdfCentreret(side, y, "TAVO plan for medarbejder");
  KladdeTekstCelle(csv, "TAVO plan for medarbejder");
  csv += kNy;
  PdfSkriftstoerrelse(r.dok, side, 10);
  // Leading and line width are set only when there is a page.
  if (side) {
    HPDF_Page_SetTextLeading(side, 10);
    HPDF_Page_SetLineWidth(side, 0.8f);
  }
  y -= 30;
  // Each line holds its text and whether it also goes into the CSV; the empty spacer line is
  // printed only.
  std::vector<std::pair<std::string, bool>> linjer;
  linjer.push_back({std::string("Periode: ") + DatoPeriodeTekst(r.fra, r.til), true});
  const AnfoRec *a = TabRec<AnfoRec>(tvanfo, r.anfo);
  // The employee is reached only through the employment's meda_id. When anfo is 0 or either record
  // is missing, both the employment and the name lines are left out.
  const MedaRec *m = a && a->meda_id ? TabRec<MedaRec>(tvmeda, a->meda_id) : nullptr;
  if (r.anfo && a && m) {
    linjer.push_back({"Ansættelsesforhold: " + FeltTekst(m->Initialer, sizeof m->Initialer) + " - " +
                          FeltTekst(a->Loebenummer, sizeof a->Loebenummer),
                      true});
    linjer.push_back({"Navn: " + FeltTekst(m->Navn, sizeof m->Navn), true});
  }
  linjer.push_back({"", false});
  // The accounting period is taken from r.fra, not from r.til.
  linjer.push_back({std::string("Opgørelsesperiode: ") +
                        DatoPeriodeTekst(GetOpgPerFra(r.fra, r.anfo), GetOpgPerTil(r.fra, r.anfo)),
                    true});
  float ly = y;
  for (const auto &l : linjer) {
    if (!l.first.empty()) PdfTekst(side, 40, ly, l.first.c_str());
    if (l.second) {
      KladdeTekstCelle(csv, l.first);
      csv += kNy;
    }
    ly -= 10;
  }
  csv += kNy;
  // The drop is fixed at 65 whatever number of head lines was printed.
  y -= 65;
  // The level heading starts at r.kol[3], so it follows a subject column that has been widened.
  const PdfOverskrift overskrifter[] = {
      {40, "Aktiviteter/", "planaktiviteter", 195}, {200, "Skole-", "fag", 325}, {r.kol[3], "", "N", 0},
      {330, "Ty-", "pe", 345}, {350, "Gyldig", "fra", 405}, {410, "Gyldig", "til", 465},
      {470, "Lek-", "tioner", 515}, {520, "Arbejds-", "timer", 565}};
  PdfOverskrifter(side, y, overskrifter);
  // Ten CSV headings against eight printed ones: the two Betegnelse cells have no heading of their
  // own. This matches the eight text cells of LinjeTekster plus the two amount cells.
  const char *celler[] = {"Aktiviteter/planaktiviteter", "Betegnelse", "Skolefag", "Niveau", "Betegnelse",
                          "Type", "Gyldig fra", "Gyldig til", "Lektioner", "Arbejdstimer"};
  for (size_t i = 0; i < std::size(celler); ++i) {
    if (i) csv += '\t';
    KladdeTekstCelle(csv, celler[i]);
  }
  csv += kNy;
  // Continuation pages pass true and so repeat the CSV head; the page opened only for the totals
  // passes false.
  if (medCsv) r.csv += csv;
  return y - 20;
}

// Closes a CSV row with its last two cells. The lessons cell stays empty when it is 0 and the
// hours cell when they are not positive, but both tabs and the line end are always written.
void MedaPlanBeloeb(Rapport &r, const Linje &l, float y) {
  HPDF_Page side = r.dok.Side();
  if (l.Lektioner != 0) {
    char b[32];
    std::snprintf(b, sizeof b, "%ld", static_cast<long>(l.Lektioner / 10));
    PdfHoejre(side, kKol[9] - 5, y, b);
    r.csv += b;
  }
  r.csv += '\t';
  if (l.TimerIalt() > 0) {
    const std::string t = PdfKomma(l.TimerIalt());
    PdfHoejre(side, kKol[10] - 5, y, t.c_str());
    r.csv += t;
  }
  r.csv += kNy;
}

// Writes the first eight cells of a row, each followed by a tab. Cells marked altid are always
// written; the others are skipped when empty, which leaves only the tab.
void LinjeTekster(Rapport &r, const PlanTabPost &p, float y) {
  HPDF_Page side = r.dok.Side();
  const AktiRec *a = p.akti ? TabRec<AktiRec>(tvakti, p.akti) : nullptr;
  const SkfaRec *s = p.skfa ? TabRec<SkfaRec>(tvskfa, p.skfa) : nullptr;
  const std::string aktivitet = a ? FeltTekst(a->Aktivitet, sizeof a->Aktivitet) : "";
  const std::string kort = a ? FeltTekst(a->Kort_betegnelse, 15) : "";
  const std::string fag = s ? FeltTekst(s->Skolefag, sizeof s->Skolefag) : "";
  const std::string niveau = s && s->Niveau ? std::string(1, s->Niveau) : "";
  const std::string betegnelse = s ? FeltTekst(s->Betegnelse, 14) : "";
  const std::string art = p.Art ? std::string(1, static_cast<char>(p.Art)) : "";
  const std::string fradato = a ? PdfDato(a->Fradato) : "";
  const std::string tildato = a ? PdfDato(a->Tildato) : "";
  struct Celle {
    // These are references to the locals above and are valid only inside this function.
    const std::string &tekst;
    bool altid;
  } const celler[] = {{aktivitet, true}, {kort, true}, {fag, false},    {niveau, false},
                      {betegnelse, false}, {art, false}, {fradato, true}, {tildato, true}};
  for (size_t i = 0; i < std::size(celler); ++i) {
    // The subject code and its level are printed whole.
    if (i == 2 || i == 3)
      PdfTekst(side, r.kol[i], y, celler[i].tekst.c_str());
    else
      PdfKolonneTekst(side, r.kol[i], r.kol[i + 1], y, celler[i].tekst);
    if (celler[i].altid || !celler[i].tekst.empty()) KladdeTekstCelle(r.csv, celler[i].tekst);
    r.csv += '\t';
  }
}

// Underlines the lessons and hours columns and prints the report totals 10 points below the rule.
void MedaPlanTotal(Rapport &r, int64_t lektioner, double timer, float y) {
  HPDF_Page side = r.dok.Side();
  PdfLinje(side, 470, 515, y);
  PdfLinje(side, 520, 565, y);
  PdfTekst(side, 40, y - 10, "Total:");
  if (lektioner > 0) {
    char b[32];
    std::snprintf(b, sizeof b, "%ld", static_cast<long>(lektioner / 10));
    PdfHoejre(side, 515, y - 10, b);
  }
  if (timer > 0) PdfHoejre(side, 565, y - 10, PdfKomma(timer).c_str());
}

// The actual annual norm is the norm plus the adjustment plus the swing. Adjustment and swing are
// read only when normsystem is off; otherwise they stay 0. Norm 1680, adjustment 10 and swing -5
// give 1685, and 1700 hours worked then print 15 over.
void MedaPlanOpgoerelse(Rapport &r, Dato d, double timer, float y) {
  HPDF_Page side = r.dok.Side();
  double justering = 0, sving = 0;
  if (!GlobalIndstillinger.normsystem) {
    justering = SumNormJust(r.anfo, GetOpgPerFra(d, r.anfo), GetOpgPerTil(d, r.anfo));
    sving = GetBufTimSaldo(r.anfo, d);
  }
  MaanedIndeks foerste = 0, sidste = 0;
  int32_t norm = 0;
  GetOpgPerMonths(d, r.anfo, &foerste, &sidste, &norm);
  const double faktisk = norm + justering + sving;
  y -= 25;
  PdfTekst(side, 40, y, "Opgørelse");
  PdfTekst(side, 255, y, "Timer");
  PdfLinje(side, 40, 250, y - 5);
  PdfLinje(side, 255, 325, y - 5);
  y -= 20;
  PdfTekst(side, 40, y, "Arbejdstimer i alt");
  PdfHoejre(side, 325, y, PdfKomma(timer).c_str());
  const struct {
    const char *tekst;
    double vaerdi;
  } norminger[] = {{"Årsnorm", static_cast<double>(norm)}, {"Normjustering", justering}, {"Sving", sving}};
  for (const auto &n : norminger) {
    y -= 11;
    PdfTekst(side, 40, y, n.tekst);
    PdfHoejre(side, 235, y, PdfKomma(n.vaerdi).c_str());
  }
  y -= 11;
  PdfTekst(side, 40, y, "Faktisk årsnorm");
  PdfHoejre(side, 325, y, PdfKomma(faktisk).c_str());
  PdfLinje(side, 255, 325, y - 3);
  y -= 14;
  PdfTekst(side, 40, y, "Over-/undertimer i perioden");
  PdfHoejre(side, 325, y, PdfKomma(timer - faktisk).c_str());
}

// The total line and the statement take this much below the last line.
constexpr float kTotalHoejde = 12 + 10 + 12 + 25 + 20 + 4 * 11 + 14;

// The kladdeplan as it was with the tables appended, in one save: a report
// of many employees that saved per employee rewrote the growing file whole
// each time.
void SkrivKladde(const std::string &tilfoej) {
  const char *sti = KladdeplanSti;
  // Nothing is written when there is no path or nothing to add.
  if (!*sti || tilfoej.empty()) return;
  std::string indhold;
  // A file that cannot be opened is treated as empty. The existing text is read whole, the tables
  // are appended, and the file is rewritten whole through GemFil.
  if (FILE *f = fopen(sti, "rb")) {
    char buf[8192];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) indhold.append(buf, n);
    std::fclose(f);
  }
  indhold += tilfoej;
  GemFil fil;
  // A failed save is only printed to the console; the caller is not told.
  if (!fil.Aabn(sti) || !fil.Skriv(indhold.data(), indhold.size()) || !fil.Luk())
    std::printf("** Fejl: kladdeplanen %s kunne ikke skrives\n", sti);
}

}  // namespace

void VaelgKladdeplanFil(HWND ejer) {
  char dokumenter[MAX_PATH] = "";
  std::string mappe;
  // The default folder is the user's Documents folder, or the data folder's log when that cannot
  // be found.
  if (SUCCEEDED(SHGetFolderPathA(ejer, CSIDL_PERSONAL, 0, 0, dokumenter)) && *dokumenter)
    mappe = dokumenter;
  else
    mappe = std::string(StiTab.szdata) + "log";
  char fil[kStiLaengde];
  std::snprintf(fil, sizeof fil, "%s\\kladdeplan.csv", mappe.c_str());
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = ejer;
  ofn.lpstrFilter = "Kladdeplan Csv fil (*.csv)\0*.csv\0";
  ofn.lpstrFile = fil;
  ofn.nMaxFile = sizeof fil;
  ofn.lpstrInitialDir = mappe.c_str();
  ofn.lpstrTitle = "Gem kladdeplan csv fil";
  ofn.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;
  ofn.lpstrDefExt = "csv";
  if (GetSaveFileNameA(&ofn))
    std::snprintf(KladdeplanSti, sizeof KladdeplanSti, "%s", fil);
  else
    std::snprintf(KladdeplanSti, sizeof KladdeplanSti, "%slog\\kladdeplan.csv", StiTab.szdata);
}

const char *KladdeplanFilNavn(HWND ejer) {
  if (!*KladdeplanSti) VaelgKladdeplanFil(ejer);
  return KladdeplanSti;
}

// Returns 1 when the document cannot be created or has failed, and otherwise what GemOgAabnPdf
// returns. The CSV is added only after the PDF has been made without failure.
int PrintMedaPlan(uint32_t anfo, Dato fra, Dato til, std::string *kladde) {
  Rapport r;
  if (!r.dok.Doc) {
    VisPdfFejl();
    return 1;
  }
  r.anfo = anfo;
  r.fra = fra;
  r.til = til;
  // Makes sure the kladde path is chosen, which may open the save dialog, before any report is
  // built.
  KladdeplanFilNavn(hwndHoved);
  const Dato opgTil = GetOpgPerTil(fra, anfo);
  // The end is clipped to the end of the accounting period when one is known, so the report never
  // runs past it.
  const Dato slut = opgTil ? std::min(til, opgTil) : til;
  const uint32_t fraUge = PlanUgeIndeks(fra), tilUge = PlanUgeIndeks(slut);

  std::vector<PlanTabPost> poster;
  for (const PlanTabPost &p : AnfoPlanPoster(anfo))
    if (p.UgeIdx >= fraUge && p.UgeIdx <= tilUge && PostTotal(p) != 0) poster.push_back(p);
  // The grouping below merges only adjacent entries, so those of one line must come together here.
  SorterPlanPoster(poster, false);
  std::copy(std::begin(kKol), std::end(kKol), r.kol);
  {
    std::vector<std::string> fag, niveauer;
    for (const PlanTabPost &p : poster)
      if (const SkfaRec *s = p.skfa ? TabRec<SkfaRec>(tvskfa, p.skfa) : nullptr) {
        fag.push_back(FeltTekst(s->Skolefag, sizeof s->Skolefag));
        if (s->Niveau) niveauer.push_back(std::string(1, s->Niveau));
      }
    // The level column and then the description column are placed from the measured subject codes
    // and levels, starting from the table's own positions.
    r.kol[3] = PdfNaesteKolonne(r.dok, r.kol[2], kKol[3], fag);
    r.kol[4] = PdfNaesteKolonne(r.dok, r.kol[3], kKol[4], niveauer);
  }
  float y = MedaPlanHoved(r, true);

  int64_t lektionerIalt = 0;
  double timerIalt = 0;
  bool foerste = true;
  Linje linje;
  // Stops as soon as the document has failed.
  for (size_t i = 0; i < poster.size() && !r.dok.Fejlet(); ++i) {
    const PlanTabPost &p = poster[i];
    if (foerste || !SammeLinje(p, linje.Foerste)) {
      if (!foerste) {
        // Closes the previous line, with its amounts or with just the empty cells.
        if (linje.Lektioner + linje.TimerIalt() > 0)
          MedaPlanBeloeb(r, linje, y);
        else
          r.csv += std::string("\t") + kNy;
      }
      // The line's sum decides whether it gets texts; all its entries count.
      Linje ny;
      ny.Foerste = p;
      // Looks ahead over all entries of the new line. Entries of +20 and -20 tenths sum to 0, so
      // that line gets no texts.
      for (size_t j = i; j < poster.size() && SammeLinje(poster[j], p); ++j) LaegTil(ny, poster[j]);
      const bool tekster = static_cast<double>(ny.Lektioner) + ny.TimerIalt() != 0;
      linje = Linje();
      linje.Foerste = p;
      foerste = false;
      y -= 10;
      // Below 50 a new page is started, and its head also repeats the CSV head.
      if (y < 50) y = MedaPlanHoved(r, true) - 10;
      if (tekster) LinjeTekster(r, p, y);
    }
    LaegTil(linje, p);
    lektionerIalt += p.PlanLektioner;
    timerIalt += PostTimer(p);
  }
  if (!foerste) MedaPlanBeloeb(r, linje, y);
  // When the totals and the statement do not fit, they go on a new page; adding 10 offsets the 20
  // that the head leaves for table rows.
  if (y - kTotalHoejde < 50) y = MedaPlanHoved(r, false) + 10;
  y -= 12;
  MedaPlanTotal(r, lektionerIalt, timerIalt, y);
  y -= 12;
  // The statement's accounting period is taken from the clipped end.
  MedaPlanOpgoerelse(r, slut, timerIalt, y);
  PdfSidefod(r.dok, "TAVO-plan", "Pelago+");
  if (r.dok.Fejlet()) {
    VisPdfFejl();
    return 1;
  }
  const int udfald = GemOgAabnPdf(r.dok, anfo);
  // Two empty lines separate this report's table from the next one.
  r.csv += kNy;
  r.csv += kNy;
  if (kladde)
    *kladde += r.csv;
  else
    SkrivKladde(r.csv);
  return udfald;
}

INT_PTR CALLBACK MedaPlanDlgProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG: {
      // Keeps the caller's UdskrivValgRec so that WM_COMMAND can fill it in.
      SetWindowLongPtrA(hDlg, GWLP_USERDATA, lParam);
      auto *valg = reinterpret_cast<UdskrivValgRec *>(lParam);
      FyldAnfoListe(GetDlgItem(hDlg, IDC_PLANUDSK_LISTE));
      SetDlgItemInt(hDlg, IDC_PLANUDSK_FRA, valg->Fra, FALSE);
      SetDlgItemInt(hDlg, IDC_PLANUDSK_TIL, valg->Til, FALSE);
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        auto *valg = reinterpret_cast<UdskrivValgRec *>(GetWindowLongPtrA(hDlg, GWLP_USERDATA));
        const Dato fra = LaesDatoFelt(hDlg, IDC_PLANUDSK_FRA), til = LaesDatoFelt(hDlg, IDC_PLANUDSK_TIL);
        // An invalid date marks its field and keeps the dialog open.
        if (!GyldigDato(fra)) {
          MarkerFelt(hDlg, IDC_PLANUDSK_FRA);
          return TRUE;
        }
        if (!GyldigDato(til)) {
          MarkerFelt(hDlg, IDC_PLANUDSK_TIL);
          return TRUE;
        }
        valg->Fra = fra;
        valg->Til = til;
        valg->Anfo = ValgteAnfo(GetDlgItem(hDlg, IDC_PLANUDSK_LISTE));
        // Chooses the kladde path here if it is still empty and passes it to GemSlet before the
        // reports run.
        GemSlet(KladdeplanFilNavn(hDlg));
        // 1 means OK; MedaPlanKommando prints only on 1, and Cancel ends with 2.
        EndDialog(hDlg, 1);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(hDlg, 2);
        return TRUE;
      }
      break;
  }
  return FALSE;
}

void MedaPlanKommando(HWND hoved, UINT, LPARAM) {
  DeleteOldPdfFiles();
  VentPaaPlanBeregninger(hoved);
  UdskrivValgRec valg;
  // Without a plan window period, the whole year of AktuelDato is used, read as yyyymmdd: 101 and
  // 1231 give the first and last day of that year.
  if (!PlanVinduePeriode(&valg.Fra, &valg.Til)) {
    const uint32_t aar = SkemaPeriode.AktuelDato / 10000;
    valg.Fra = aar * 10000 + 101;
    valg.Til = aar * 10000 + 1231;
  }
  RegistrerPlanUdskrivDialoger();
  if (DialogBoxParamA(0, MAKEINTRESOURCE(IDD_MEDAPLAN), hoved, MedaPlanDlgProc, reinterpret_cast<LPARAM>(&valg)) !=
      1)
    return;
  std::string kladde;
  // Every selected employment adds to one string, so the kladdeplan is read and rewritten only
  // once.
  for (uint32_t anfo : valg.Anfo) PrintMedaPlan(anfo, valg.Fra, valg.Til, &kladde);
  SkrivKladde(kladde);
}
