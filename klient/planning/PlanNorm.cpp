// The plan/norm follow-up report, over the plan follow-up's entries and
// lines from the start of each employee's accounting period to a month end.
#include "PlanNorm.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "INDSTIL.h"
#include "KATALOG.h"
#include "MEDPER.h"
#include "PlanOpfTal.h"
#include "RECPRED.h"
#include "Udskrivning.h"
#include "planudskrivdlg.h"

namespace {

// The report body starts 100 points below each page's starting y. This leaves room for the head,
// which is drawn on every page after all lines are written.
constexpr float kKropStart = 100;

// Padded to 9 characters, as the head prints them.
const char *const kMaanedNavne[13] = {"",          "Januar   ", "Februar  ", "Marts    ", "April    ",
                                      "Maj      ", "Juni     ", "Juli     ", "August   ", "September",
                                      "Oktober  ", "November ", "December "};

// The x of the run number and of the name: their places in the table, or
// further right when the report's initials or run numbers need the room.
struct Kolonner {
  // These defaults are the table positions that PlanNormKolonner may push to the right.
  float loebenr = 70, navn = 130;
};

void PlanNormHoved(PdfDokument &dok, HPDF_Page side, Dato d, const Kolonner &k) {
  float y = HPDF_Page_GetHeight(side) - 40;
  PdfLogo(dok, side, y);
  PdfSkriftstoerrelse(dok, side, 12);
  PdfCentreret(side, y, "TAVO plan-/normopfølgning for medarbejdere");
  PdfSkriftstoerrelse(dok, side, 10);
  y -= 30;
  // Reads d as yyyymmdd. For a value ending in 0531, d/100%100 gives month 5, and d/10000 gives
  // the year.
  const unsigned long maaned = d / 100 % 100, aar = d / 10000;
  char linje[120];
  if (maaned >= 1 && maaned <= 12)
    std::snprintf(linje, sizeof linje, "Periode: medarbejder opgørelsesperiode start - %s %04lu", kMaanedNavne[maaned],
                  aar);
  else
    std::snprintf(linje, sizeof linje, "Pr. måned: %02lu.%04lu", maaned, aar);
  PdfTekst(side, 40, y - 10, linje);
  y -= 55;
  // Each heading has a left x, two text lines and a right edge. The initials heading ends 5 points
  // before the name column, wherever that lands.
  const PdfOverskrift overskrifter[] = {
      {40, "Initialer/", "Løbenr.", k.navn - 5}, {k.navn, "", "Navn", 265}, {270, "Norm", "pr. dato", 325},
      {330, "Plan", "timer", 385},       {390, "Faktiske", "timer", 445}, {450, "Plan rest i", "Perioden", 505},
      {510, "", "Resultat", 555}};
  PdfOverskrifter(side, y, overskrifter);
}

// Gives null for a null record or a worker id of 0.
const MedaRec *AnfoMeda(const AnfoRec *a) { return a && a->meda_id ? TabRec<MedaRec>(tvmeda, a->meda_id) : nullptr; }

Kolonner PlanNormKolonner(const PdfDokument &dok, const std::vector<uint32_t> &anfoListe) {
  std::vector<std::string> initialer, loebenumre;
  // Only employments with a worker are measured, the same ones PlanNormLinie can print.
  for (uint32_t anfo : anfoListe) {
    const AnfoRec *a = anfo ? TabRec<AnfoRec>(tvanfo, anfo) : nullptr;
    const MedaRec *m = AnfoMeda(a);
    if (!m) continue;
    initialer.push_back(FeltTekst(m->Initialer, sizeof m->Initialer));
    loebenumre.push_back("- " + FeltTekst(a->Loebenummer, sizeof a->Loebenummer));
  }
  Kolonner k;
  k.loebenr = PdfNaesteKolonne(dok, 40, k.loebenr, initialer);
  // The name column is placed from the run-number column's result, so long run numbers push the
  // names right as well.
  k.navn = PdfNaesteKolonne(dok, k.loebenr, k.navn, loebenumre);
  return k;
}

void PlanNormLinie(HPDF_Page side, float *y, Dato d, uint32_t anfo, double plan, double aktuel, double rest,
                   const Kolonner &k) {
  const AnfoRec *a = anfo ? TabRec<AnfoRec>(tvanfo, anfo) : nullptr;
  const MedaRec *m = AnfoMeda(a);
  // An employment whose plan, actual and remaining sums add up to 0 gets no line.
  if (plan + aktuel + rest == 0 || !a || !m) return;
  double justering = 0, sving = 0;
  // Adjustment and fluctuation balance count only when normsystem is 0.
  if (!GlobalIndstillinger.normsystem) {
    justering = SumNormJust(anfo, GetOpgPerFra(d, anfo), GetOpgPerTil(d, anfo));
    sving = GetBufTimSaldo(anfo, d);
  }
  MaanedIndeks foerste = 0, sidste = 0;
  int32_t norm = 0;
  GetOpgPerMonths(d, anfo, &foerste, &sidste, &norm);
  const double justeret = norm + justering + sving;
  const int64_t maaneder = std::max<int64_t>(1, int64_t(sidste) - int64_t(foerste) + 1);
  const int64_t gaaet = std::max<int64_t>(1, int64_t(MaanedTilIndeks(d / 100)) - int64_t(foerste) + 1);
  // The period's norm is spread evenly over its months and taken up to the report's month. For
  // example, norm 1200 over 12 months with 3 months gone gives 300. Both counts are at least 1.
  const double normD = justeret / static_cast<double>(maaneder) * static_cast<double>(gaaet);
  const double resultat = aktuel + rest - normD;
  *y -= 10;
  PdfTekst(side, 40, *y, FeltTekst(m->Initialer, sizeof m->Initialer).c_str());
  PdfTekst(side, k.loebenr, *y, ("- " + FeltTekst(a->Loebenummer, sizeof a->Loebenummer)).c_str());
  PdfKolonneTekst(side, k.navn, 270, *y, FeltTekst(m->Navn, sizeof m->Navn));
  char b[64];
  std::snprintf(b, sizeof b, "%0.2f", normD);
  PdfTekst(side, 270, *y, b);
  // Plan, actual and remaining figures are printed only when above 0. Norm and result are always
  // printed.
  if (plan > 0) PdfHoejre(side, 385, *y, PdfKomma(plan).c_str());
  if (aktuel > 0) PdfHoejre(side, 445, *y, PdfKomma(aktuel).c_str());
  if (rest > 0) PdfHoejre(side, 505, *y, PdfKomma(rest).c_str());
  PdfHoejre(side, 555, *y, PdfKomma(resultat).c_str());
}

}  // namespace

Dato PlanNormMaanedsSlut(uint32_t indtastet) {
  // A valid full date moves to its month's last day. Otherwise the value is read as yyyymm with a
  // month from 1 to 12. Anything else gives 0.
  const Dato d = GyldigDato(indtastet) ? SidsteDatoIMaaned(indtastet / 100)
                 : indtastet % 100 >= 1 && indtastet % 100 <= 12 && indtastet >= 100 && indtastet <= 999912
                     ? SidsteDatoIMaaned(indtastet)
                     : 0;
  // A month end that is not a valid date also gives 0, which the dialog treats as a bad entry.
  return GyldigDato(d) ? d : 0;
}

int PrintPlanNormOpfolgning(const std::vector<uint32_t> &anfoListe, Dato d) {
  PdfDokument dok;
  if (!dok.Doc) {
    VisPdfFejl();
    return 1;
  }
  // Columns are measured over the whole list before any page is made, so every page uses the same
  // positions.
  const Kolonner k = PlanNormKolonner(dok, anfoListe);
  float y = 0;
  NyPdfSide(dok, &y);
  y -= kKropStart;
  for (uint32_t anfo : anfoListe) {
    // When a new page starts, the body offset is applied again.
    if (NyPdfSide(dok, &y)) y -= kKropStart;
    if (dok.Fejlet()) break;
    // The entries run from the start of the employee's accounting period up to the month end.
    std::vector<PlanOpfPost> poster = PlanOpfPoster(anfo, GetOpgPerFra(d, anfo), d, d, false);
    SorterPlanPoster(poster, true);
    double plan = 0, aktuel = 0, rest = 0;
    for (const PlanOpfLinje &l : PlanOpfLinjer(poster)) {
      const double held = l.AktuelFoer + l.AktuelEfter;
      plan += l.PlanTotal;
      aktuel += held;
      // The remaining figure adds only shortfalls, so one line's overshoot does not reduce
      // another's. For example, plan 10 with 4 done adds 6, while plan 10 with 12 done adds 0.
      if (l.PlanTotal - held > 0) rest += l.PlanTotal - held;
    }
    PlanNormLinie(dok.Side(), &y, d, anfo, plan, aktuel, rest, k);
  }
  PdfSidefod(dok, "TAVO plan-/norm opfølgning");
  // Heads are drawn after the footer, once per page in the list.
  for (HPDF_Page p : dok.pageliste) PlanNormHoved(dok, p, d, k);
  if (dok.Fejlet()) {
    VisPdfFejl();
    return 1;
  }
  return GemOgAabnPdf(dok, 0);
}

INT_PTR CALLBACK PlanNormDlgProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG: {
      // The choice record is stored on the dialog so IDOK can write the month end and the
      // employments back into it.
      SetWindowLongPtrA(hDlg, GWLP_USERDATA, lParam);
      auto *valg = reinterpret_cast<UdskrivValgRec *>(lParam);
      HWND liste = GetDlgItem(hDlg, IDC_PLANUDSK_LISTE);
      FyldAnfoListe(liste);
      SetDlgItemInt(hDlg, IDC_PLANUDSK_PERDATO, valg->Fra, FALSE);
      const int antal = static_cast<int>(SendMessageA(liste, LB_GETCOUNT, 0, 0));
      for (int i = 0; i < antal; ++i) {
        char b[400] = "";
        // An entry whose text would not fit the buffer is skipped and stays unselected.
        if (SendMessageA(liste, LB_GETTEXTLEN, i, 0) >= static_cast<LRESULT>(sizeof b)) continue;
        SendMessageA(liste, LB_GETTEXT, i, reinterpret_cast<LPARAM>(b));
        const char *p = std::strrchr(b, ' ');
        // The number after the last space is taken as the employment. Those in the plan window's
        // group start out selected.
        if (p && PlanVindueGruppensAnfo(static_cast<uint32_t>(std::strtoul(p + 1, nullptr, 10))))
          SendMessageA(liste, LB_SETSEL, TRUE, i);
      }
      VaelgAnfoIListe(liste, tvanfo.AktuelRec);
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == IDC_PLANUDSK_LISTE && HIWORD(wParam) == LBN_SELCHANGE) {
        // Without Ctrl a click chooses one employment; with it the choice grows.
        if (GetKeyState(VK_CONTROL) >= 0) {
          HWND liste = GetDlgItem(hDlg, IDC_PLANUDSK_LISTE);
          const LRESULT caret = SendMessageA(liste, LB_GETCARETINDEX, 0, 0);
          // Index -1 clears every selection before the caret entry is selected again.
          SendMessageA(liste, LB_SETSEL, FALSE, -1);
          if (caret >= 0) SendMessageA(liste, LB_SETSEL, TRUE, caret);
        }
        return TRUE;
      }
      if (LOWORD(wParam) == IDOK) {
        auto *valg = reinterpret_cast<UdskrivValgRec *>(GetWindowLongPtrA(hDlg, GWLP_USERDATA));
        const Dato d = PlanNormMaanedsSlut(LaesDatoFelt(hDlg, IDC_PLANUDSK_PERDATO));
        // A bad period marks the field and keeps the dialog open.
        if (!d) {
          MarkerFelt(hDlg, IDC_PLANUDSK_PERDATO);
          return TRUE;
        }
        valg->Til = d;
        valg->Anfo = ValgteAnfo(GetDlgItem(hDlg, IDC_PLANUDSK_LISTE));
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

void PlanNormKommando(HWND hoved, UINT, LPARAM) {
  UdskrivValgRec valg;
  // The period field starts as the current date's year and month.
  valg.Fra = SkemaPeriode.AktuelDato / 100;
  // Plan calculations finish before the dialog opens. The report is printed only when the dialog
  // ends with 1.
  VentPaaPlanBeregninger(hoved);
  DeleteOldPdfFiles();
  RegistrerPlanUdskrivDialoger();
  if (DialogBoxParamA(0, MAKEINTRESOURCE(IDD_PLANNORM), hoved, PlanNormDlgProc, reinterpret_cast<LPARAM>(&valg)) != 1)
    return;
  PrintPlanNormOpfolgning(valg.Anfo, valg.Til);
}
