// The plan follow-up report. Its figures are the plan follow-up's own
// (PlanOpfTal), which the staff figures of the plan use too, so the report
// and the plan window always agree.
#include "PlanOpf.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "BESKEDER.h"
#include "INDSTIL.h"
#include "KATALOG.h"
#include "MEDPER.h"
#include "PlanOpfTal.h"
#include "RECPRED.h"
#include "Udskrivning.h"
#include "planudskrivdlg.h"

namespace {

// The body starts this far below a page's top.
constexpr float kKropStart = 135;

void PlanOpfBoks(HPDF_Page side, float y, Dato d, uint32_t anfo, const PlanOpfSum &sum) {
  double justering = 0, sving = 0;
  // With the norm system on, justering and sving stay 0, so the adjusted norm is the plain period
  // norm.
  if (!GlobalIndstillinger.normsystem) {
    justering = SumNormJust(anfo, GetOpgPerFra(d, anfo), GetOpgPerTil(d, anfo));
    sving = GetBufTimSaldo(anfo, d);
  }
  MaanedIndeks foerste = 0, sidste = 0;
  int32_t norm = 0;
  GetOpgPerMonths(d, anfo, &foerste, &sidste, &norm);
  const double justeret = norm + justering + sving;
  // A negative rest does not lower the total, though its own line still shows the negative figure.
  const double ialt = sum.AktuelFoer + sum.AktuelEfter + std::max(0.0, sum.Rest);
  const struct {
    const char *tekst;
    double vaerdi;
  } linjer[] = {{"Justeret norm:", justeret},
                {"Faktiske før pr. dato:", sum.AktuelFoer},
                {"Faktiske efter pr. dato:", sum.AktuelEfter},
                {"Plan rest efter pr. dato:", sum.Rest},
                {"Ialt i perioden:", ialt},
                {"Over-/undertimer i perioden:", ialt - justeret}};
  for (const auto &l : linjer) {
    PdfTekst(side, 320, y, l.tekst);
    PdfHoejre(side, 495, y, PdfKomma(l.vaerdi).c_str());
    y -= 11;
  }
}

// The x of the level and of the description: their places in the table, or
// further right when the report's subject codes or levels need the room.
struct Kolonner {
  // PrintPlanOpfEmployee may move these right through PdfNaesteKolonne, level first and
  // description from the level's new place.
  float niveau = 170, betegnelse = 190;
};

// Draws the head of one page: logo, title, employee and period lines, the summary box in hour
// mode, and the column headers. It runs once per page after the body is laid out, so every page
// shows the same totals.
void PlanOpfHoved(PdfDokument &dok, HPDF_Page side, const PlanOpfValgRec &valg, uint32_t anfo, Dato fra, Dato til,
                  const PlanOpfSum &sum, const Kolonner &k) {
  float y = HPDF_Page_GetHeight(side) - 40;
  PdfLogo(dok, side, y);
  PdfSkriftstoerrelse(dok, side, 12);
  const std::string titel =
      std::string("TAVO planopfølgning for medarbejder") + (valg.Lektioner ? " (i Lektioner)" : " (i Timer)");
  PdfCentreret(side, y, titel.c_str());
  PdfSkriftstoerrelse(dok, side, 10);
  y -= 30;
  std::vector<std::string> linjer;
  const AnfoRec *a = TabRec<AnfoRec>(tvanfo, anfo);
  // The name lines need both the employment and its employee; if either is missing they are left
  // out and the period lines move up.
  const MedaRec *m = a && a->meda_id ? TabRec<MedaRec>(tvmeda, a->meda_id) : nullptr;
  if (anfo && a && m) {
    linjer.push_back("Ansættelsesforhold: " + FeltTekst(m->Initialer, sizeof m->Initialer) + " - " +
                     FeltTekst(a->Loebenummer, sizeof a->Loebenummer));
    linjer.push_back("Navn: " + FeltTekst(m->Navn, sizeof m->Navn));
  }
  // The empty entry is not drawn, but ly still steps 10, leaving a blank line.
  linjer.push_back("");
  linjer.push_back(std::string("Opgørelsesperiode: ") + DatoPeriodeTekst(fra, til));
  linjer.push_back("Pr. dato: " + PdfDato(valg.PerDato));
  // ly steps down separately so the box to the right starts level with the first text line.
  float ly = y;
  for (const std::string &l : linjer) {
    if (!l.empty()) PdfTekst(side, 40, ly, l.c_str());
    ly -= 10;
  }
  if (!valg.Lektioner) PlanOpfBoks(side, y, valg.PerDato, anfo, sum);
  y -= 85;
  // Each header is start x, two text lines and end x; a column ends 5 points before the next one
  // begins, following the measured level and description places.
  const PdfOverskrift overskrifter[] = {
      {40, "", "Aktivitet", 125},                      {130, "Skole-", "fag", k.niveau - 5},
      {k.niveau, "", "N", k.betegnelse - 5},           {k.betegnelse, "Kort", "betegnelse", 315},
      {320, "", "Plan Total", 375},        {380, "Faktiske før", "pr dato", 430},
      {435, "Faktiske efter", "pr dato", 495}, {500, "Plan rest", "efter pr dato", 555}};
  PdfOverskrifter(side, y, overskrifter);
}

// Zero and negative amounts are left blank unless altid is set, as it is for the total line.
void Beloeb(HPDF_Page side, float slut, float y, double v, bool altid) {
  if (altid || v > 0) PdfHoejre(side, slut, y, PdfKomma(v).c_str());
}

}  // namespace

// Builds and opens one PDF for one employment and returns 1 if the PDF fails. The steps run in
// this order: period, entries, lines, sums, column places, body, total line, footers, then a head
// on every page once all pages exist.
int PrintPlanOpfEmployee(uint32_t anfo, const PlanOpfValgRec &valg) {
  PdfDokument dok;
  if (!dok.Doc) {
    VisPdfFejl();
    return 1;
  }
  Dato fra = valg.Fra, til = valg.Til;
  // With no from date the whole period around the per date is used, and any to date from the
  // dialog is replaced as well.
  if (!fra) {
    fra = GetOpgPerFra(valg.PerDato, anfo);
    til = GetOpgPerTil(valg.PerDato, anfo);
  }
  std::vector<PlanOpfPost> poster = PlanOpfPoster(anfo, fra, til, valg.PerDato, valg.Lektioner);
  // PlanOpfLinjer merges only neighbouring entries with the same activity, subject and kind, so
  // this order decides which entries share a line.
  SorterPlanPoster(poster, true);
  const std::vector<PlanOpfLinje> linjer = PlanOpfLinjer(poster);
  const PlanOpfSum sum = PlanOpfSummer(linjer);

  Kolonner k;
  {
    // Only non-empty lines with a subject are measured, the same lines whose code and level the
    // body draws.
    std::vector<std::string> fag, niveauer;
    for (const PlanOpfLinje &l : linjer)
      if (const SkfaRec *s = !l.Tom() && l.skfa ? TabRec<SkfaRec>(tvskfa, l.skfa) : nullptr) {
        fag.push_back(FeltTekst(s->Skolefag, sizeof s->Skolefag));
        niveauer.push_back(std::string(1, s->Niveau));
      }
    k.niveau = PdfNaesteKolonne(dok, 130, k.niveau, fag);
    k.betegnelse = PdfNaesteKolonne(dok, k.niveau, k.betegnelse, niveauer);
  }
  float y = 0;
  NyPdfSide(dok, &y);
  y -= kKropStart;
  double total[4] = {0, 0, 0, 0};
  for (const PlanOpfLinje &l : linjer) {
    // Whenever a new page starts, y is moved below the space the head will take later.
    if (NyPdfSide(dok, &y)) y -= kKropStart;
    // On a PDF failure the body stops; the check after the heads reports it.
    if (dok.Fejlet()) break;
    // Empty lines take no space on the page.
    if (l.Tom()) continue;
    y -= 10;
    HPDF_Page side = dok.Side();
    const AktiRec *a = l.akti ? TabRec<AktiRec>(tvakti, l.akti) : nullptr;
    const SkfaRec *s = l.skfa ? TabRec<SkfaRec>(tvskfa, l.skfa) : nullptr;
    PdfKolonneTekst(side, 40, 130, y, a ? FeltTekst(a->Aktivitet, sizeof a->Aktivitet) : "");
    if (s) PdfTekst(side, 130, y, FeltTekst(s->Skolefag, sizeof s->Skolefag).c_str());
    // A one-character string holding the level, or an empty string when there is no subject.
    const char niveau[2] = {s ? s->Niveau : '\0', '\0'};
    PdfTekst(side, k.niveau, y, niveau);
    // Correction and exam lines show a fixed text instead of the subject's description.
    const std::string betegnelse = l.Art == 'R'   ? "(RETTE ARB)"
                                   : l.Art == 'E' ? "(EKSAMES ARB)"
                                   : s            ? FeltTekst(s->Betegnelse, sizeof s->Betegnelse)
                                                  : "";
    PdfKolonneTekst(side, k.betegnelse, 320, y, betegnelse);
    // Every value goes into the totals, including the zero and negative ones that Beloeb leaves
    // blank.
    const double v[4] = {l.PlanTotal, l.AktuelFoer, l.AktuelEfter, l.Rest()};
    const float slut[4] = {375, 430, 495, 555};
    for (int k = 0; k < 4; ++k) {
      Beloeb(side, slut[k], y, v[k], false);
      total[k] += v[k];
    }
  }
  // The total line needs 22 points above the bottom margin.
  if (y - 22 < kPdfBundY - 10) {
    // Same start as the first page: y reset, then placed below the head.
    y = 0;
    NyPdfSide(dok, &y);
    y -= kKropStart;
  }
  y -= 12;
  HPDF_Page side = dok.Side();
  const float fra_[4] = {320, 380, 435, 500}, slut[4] = {375, 430, 495, 555};
  for (int k = 0; k < 4; ++k) PdfLinje(side, fra_[k], slut[k], y);
  PdfTekst(side, 40, y - 10, "Total:");
  for (int k = 0; k < 4; ++k) Beloeb(side, slut[k], y - 10, total[k], true);

  // Footers and heads are drawn only after the body, when the page list is complete.
  PdfSidefod(dok, "TAVO planopfølgning");
  for (HPDF_Page p : dok.pageliste) PlanOpfHoved(dok, p, valg, anfo, fra, til, sum, k);
  if (dok.Fejlet()) {
    VisPdfFejl();
    return 1;
  }
  return GemOgAabnPdf(dok, anfo);
}

namespace {

// The brush is created on the first call and reused for every later paint.
HBRUSH GulPensel() {
  static HBRUSH pensel = CreateSolidBrush(RGB(255, 255, 0));
  return pensel;
}

}  // namespace

INT_PTR CALLBACK PlanOpfDlgProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG: {
      // Keeps the caller's choices for the later messages; they live in PrintPlanOpfolgning while
      // the modal dialog runs.
      SetWindowLongPtrA(hDlg, GWLP_USERDATA, lParam);
      auto *valg = reinterpret_cast<PlanOpfValgRec *>(lParam);
      FyldAnfoListe(GetDlgItem(hDlg, IDC_PLANUDSK_LISTE));
      SetDlgItemInt(hDlg, IDC_PLANUDSK_PERDATO, valg->PerDato, FALSE);
      CheckDlgButton(hDlg, IDC_PLANUDSK_LEKTIONER, valg->Lektioner ? BST_CHECKED : BST_UNCHECKED);
      return TRUE;
    }
    case WM_CTLCOLOREDIT:
      // Only the per-date field gets a yellow background; returning the brush makes the edit
      // control use it.
      if (static_cast<HWND>(lParam) == GetDlgItem(hDlg, IDC_PLANUDSK_PERDATO)) {
        SetBkColor(static_cast<HDC>(wParam), RGB(255, 255, 0));
        return static_cast<INT_PTR>(GulPensel());
      }
      break;
    case WM_COMMAND:
      // The per date must be valid. The from and to dates may be left at 0, but if given they must
      // be valid. The first bad field is marked, the dialog stays open and valg is left unchanged.
      if (LOWORD(wParam) == IDOK) {
        auto *valg = reinterpret_cast<PlanOpfValgRec *>(GetWindowLongPtrA(hDlg, GWLP_USERDATA));
        const Dato perDato = LaesDatoFelt(hDlg, IDC_PLANUDSK_PERDATO);
        const Dato fra = LaesDatoFelt(hDlg, IDC_PLANUDSK_FRA), til = LaesDatoFelt(hDlg, IDC_PLANUDSK_TIL);
        if (!GyldigDato(perDato)) {
          MarkerFelt(hDlg, IDC_PLANUDSK_PERDATO);
          return TRUE;
        }
        if (fra && !GyldigDato(fra)) {
          MarkerFelt(hDlg, IDC_PLANUDSK_FRA);
          return TRUE;
        }
        if (til && !GyldigDato(til)) {
          MarkerFelt(hDlg, IDC_PLANUDSK_TIL);
          return TRUE;
        }
        valg->PerDato = perDato;
        valg->Fra = fra;
        valg->Til = til;
        valg->Lektioner = IsDlgButtonChecked(hDlg, IDC_PLANUDSK_LEKTIONER) == BST_CHECKED;
        valg->Anfo = ValgteAnfo(GetDlgItem(hDlg, IDC_PLANUDSK_LISTE));
        // Result 1 tells PrintPlanOpfolgning to print.
        EndDialog(hDlg, 1);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        // The lesson choice is kept also when the dialog is cancelled.
        auto *valg = reinterpret_cast<PlanOpfValgRec *>(GetWindowLongPtrA(hDlg, GWLP_USERDATA));
        valg->Lektioner = IsDlgButtonChecked(hDlg, IDC_PLANUDSK_LEKTIONER) == BST_CHECKED;
        EndDialog(hDlg, 2);
        return TRUE;
      }
      break;
  }
  return FALSE;
}

// Waits for plan calculations, clears old PDFs, then opens the dialog with the schedule's current
// date and the saved lesson choice. After OK it prints one PDF per chosen employment. The lesson
// choice is saved after either button.
void PrintPlanOpfolgning(HWND hoved, bool opgPeriode) {
  VentPaaPlanBeregninger(hoved);
  DeleteOldPdfFiles();
  PlanOpfValgRec valg;
  valg.PerDato = SkemaPeriode.AktuelDato;
  valg.Lektioner = LaesLektionsvalg();
  RegistrerPlanUdskrivDialoger();
  // opgPeriode picks which dialog template is shown.
  const INT_PTR svar = DialogBoxParamA(0, MAKEINTRESOURCE(opgPeriode ? IDD_PLANOPF_OPG : IDD_PLANOPF), hoved,
                                       PlanOpfDlgProc, reinterpret_cast<LPARAM>(&valg));
  if (svar == 1)
    for (uint32_t anfo : valg.Anfo) PrintPlanOpfEmployee(anfo, valg);
  GemLektionsvalg(valg.Lektioner);
}

void PlanOpfKommando(HWND hoved, UINT id, LPARAM) { PrintPlanOpfolgning(hoved, id == kMenuPlanOpfPeriode); }
