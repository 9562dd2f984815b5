// The hours statement window: every run of FyldMedOpg computes and writes all
// figures anew, and each run first gives the plan and difference panes the
// background of the plan source it found, so nothing of an employment shown
// before (figures or colour 39) survives into the next.

#include "MEDOPGVIN.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "BESKEDER.h"
#include "DATO.h"
#include "ELEMENT.h"
#include "ENSMUS.h"
#include "FARVER.h"
#include "FONTE.h"
#include "INDSTIL.h"
#include "KATALOG.h"
#include "LOGFIL.h"
#include "MEDOPG.h"
#include "MEDPER.h"
#include "PROGVINDUER.h"
#include "RAMME.h"
#include "RECPRED.h"
#include "RELAY.h"
#include "SWITCH.h"
#include "SWITCHTEGN.h"
#include "TABREG.h"
#include "TALTAB.h"

// Shows one employment's hours statement in a fixed grid of child panes. CreateMedOpgWnd allocates
// the workspace, and WM_CREATE creates one pane for each cell of the grid that CalcMedOpgLayout
// computes. On WM_PAINT, TegnMedOpg draws the frame, lines and captions and blanks the panes, then
// FyldMedOpg reads the month and period figures and writes them into the panes. AKTUEL_AENDRET and
// DATA_AENDRET only refill. MedOpgPlanKilde is set by FyldMedOpg to 1 when the plan came from the
// planning module's cells rather than from MedTal. It picks colour 39 for plan panes in
// RydMedOpgRuder, and TegnMedOpg reads the value the previous fill left.
uint32_t MedOpgPlanKilde = 0;

namespace {

constexpr int kKolonne = 43;     // a figure column, its line included
constexpr int kRudeBredde = 40;  // the pane inside it: five characters of 8 pixels
// Rows in each rows pane and in each caption array; the norm form fills five of them, and four in
// the account column.
constexpr int kRaekker = 7;
// Height in pixels of the identification strip pane, also the height RydMedOpgRuder clears for it.
constexpr int kTopHoejde = 11;
// Indexes into FarveBrush: text colour for figures, and the ordinary background.
constexpr uint8_t kTalFarve = 16;
constexpr uint8_t kGrund = 0;
// Background of plan panes while MedOpgPlanKilde is nonzero, that is, while the plan came from the
// planning module.
constexpr uint8_t kPlanGrund = 39;
constexpr uint32_t kIdLinjeArt = 51;  // the field layout of the identification line
constexpr uint8_t kAnfoBogstav = 'M';
// Cursor resource for the class; RegistrerMedOpgKlasse falls back to the arrow when it cannot be
// loaded.
constexpr int kMarkoerTavo = 104;

// What the panes relay to the window; it answers none of them.
const char *const kMaanedsNavne[12] = {"Jan", "Feb", "Mar", "Apr", "Maj",  "Juni",
                                       "Juli", "Aug", "Sep", "Okt", "Nov", "Dec"};

// Captions by form: [0] without, [1] with the norm system.
const char *const kKategorier[2][kRaekker] = {
    {"Undervis.", "Rettearb.", "Eksamen", "Ferie m.m.", "Pæd.pulje", "Øv. tim.", "Forventet"},
    {"Undervist til dato", "Planlagt undervis.", "Tidsreg.", "Særligt skema", "Øvrig timer", nullptr, nullptr}};
// Account captions with the same form index; TegnMedOpg skips null entries, so the norm form
// leaves rows 4 to 6 without a caption.
const char *const kRegnskab[2][kRaekker] = {
    {"Norm", "Sving", "Just.", "Norm ialt", "Læst", "Udb.", "Læst ialt"},
    {"Norm", "Registreret", "Afvigelse", "Indbetalt", nullptr, nullptr, nullptr}};

// Chooses the form everywhere: captions, caption widths, and which figures FyldMedOpg computes and
// where.
bool NormSystem() { return GlobalIndstillinger.normsystem != 0; }

// Uses the stock GUI font while StdFont is not set.
HFONT ProgramFont() { return StdFont ? StdFont : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }
HFONT RudeFont() { return TxtFont ? TxtFont : ProgramFont(); }

// The size of a text in the program font, measured on the screen.
SIZE Maal(const char *tekst) {
  // Without a screen DC the size stays 0 by 0, which makes every width from Bredeste 0.
  SIZE sz{0, 0};
  HDC dc = GetDC(0);
  if (!dc) return sz;
  // The old font is put back before the screen DC is released, so the shared DC is returned as it
  // was found.
  HGDIOBJ gammel = SelectObject(dc, ProgramFont());
  GetTextExtentPoint32A(dc, tekst, static_cast<int>(std::strlen(tekst)), &sz);
  SelectObject(dc, gammel);
  ReleaseDC(0, dc);
  return sz;
}

// Returns the width in pixels of the widest text in the list, or 0 for an empty list.
int32_t Bredeste(std::initializer_list<const char *> tekster) {
  int32_t b = 0;
  for (const char *t : tekster) b = std::max<int32_t>(b, Maal(t).cx);
  return b;
}

// Returns the workspace stored at WM_CREATE; null before that and after WM_DESTROY.
MedOpgWS *WS(HWND h) { return reinterpret_cast<MedOpgWS *>(GetWindowLongPtrA(h, GWLP_USERDATA)); }

// Takes the row pitch from the total band: CalcMedOpgLayout makes Y[5] - Y[4] equal to h + 1, so
// this returns the text height h, and never less than 1.
int RaekkeHoejde(const MedOpgWS *ws) { return std::max(1, ws->Y[5] - ws->Y[4] - 1); }

// True only for the two plan columns, rows and totals, not for the difference columns; these four
// are the ones that can take colour 39.
bool ErPlanRude(int r) {
  return r == OPG_MND_PLAN || r == OPG_MND_PLAN_IALT || r == OPG_PER_PLAN || r == OPG_PER_PLAN_IALT;
}

// Paints the pane's whole client area; a pane that was not created, or has no DC, is skipped.
void FyldRude(MedOpgWS *ws, int r, uint8_t farve) {
  if (!ws->hwndRude[r] || !ws->RudeDC[r].hdc) return;
  RECT rc;
  GetClientRect(ws->hwndRude[r], &rc);
  FillRectIfAny(ws->RudeDC[r].hdc, FarveBrush[farve], 0, 0, rc.right, rc.bottom);
}

// The four plan and difference columns, rows and totals, on one background.
void FyldPlanDiff(MedOpgWS *ws, uint8_t farve) {
  for (int r : {OPG_MND_PLAN, OPG_MND_PLAN_IALT, OPG_MND_DIFF, OPG_MND_DIFF_IALT, OPG_PER_PLAN,
                OPG_PER_PLAN_IALT, OPG_PER_DIFF, OPG_PER_DIFF_IALT})
    FyldRude(ws, r, farve);
}

// Writes one figure in row raekke. y is the text offset plus raekke times the row pitch, so row 3
// with offset 1 and pitch 13 lands at y 40. The value is passed on as MedOpgTusindedele of the
// hours.
void Tal(MedOpgWS *ws, int rude, int raekke, uint8_t grund, float timer) {
  TegnMedOpgTal(&ws->RudeDC[rude], kTalFarve, grund, ws->TekstOffset + raekke * RaekkeHoejde(ws),
                MedOpgTusindedele(timer));
}

// One column of up to seven rows; a row without a value is left as it is.
struct Kolonne {
  // v of a row that was never set stays 0, so FyldMedOpg's month total can add all seven rows
  // without checking har.
  float v[kRaekker] = {};
  bool har[kRaekker] = {};
  void Saet(int r, float x) {
    v[r] = x;
    har[r] = true;
  }
};

void SkrivKolonne(MedOpgWS *ws, int rude, const Kolonne &k, uint8_t grund) {
  for (int r = 0; r < kRaekker; ++r)
    if (k.har[r]) Tal(ws, rude, r, grund, k.v[r]);
}

// The month's name over the first figure column.
void TegnMaanedsNavn(MedOpgWS *ws, Dato d) {
  // Draws straight on the window DC, between grid lines X[1]..X[2] and Y[1]..Y[2].
  HDC dc = ws->dc.hdc;
  const int x1 = ws->X[1], x2 = ws->X[2], y1 = ws->Y[1], y2 = ws->Y[2];
  // The cell is cleared first, so a shorter name never leaves characters of a longer one.
  FillRectIfAny(dc, FarveBrush[kGrund], x1 + 1, y1 + 1, x2, y2);
  // The month is the pair of digits just above the last two of the Dato, so month 3 picks
  // kMaanedsNavne[2].
  const uint32_t m = d / 100 % 100;
  // An out-of-range month leaves the cell blank.
  if (m < 1 || m > 12) return;
  SetBkMode(dc, TRANSPARENT);
  TextOutA(dc, x1 + 2, y1 + 1, kMaanedsNavne[m - 1], static_cast<int>(std::strlen(kMaanedsNavne[m - 1])));
}

// The employment's row of the identification layout, the rest of the strip
// filled with colour 0.
void TegnIdLinje(MedOpgWS *ws, uint32_t anfo) {
  // Without a layout for this kind and letter the strip is only cleared.
  if (!ObjSwitchLayout(kIdLinjeArt, kAnfoBogstav, 0)) {
    RydMedOpgRuder(ws, OPG_RYD_TOP);
    return;
  }
  SwitchRaekkeValg v;
  v.hwnd = ws->hwnd;
  v.Hoejde = kTopHoejde;
  const uint32_t layout = ObjSwitchBredde(kIdLinjeArt, kAnfoBogstav, 0);
  // RestBredde is what the window width leaves after the layout's own width, and 0 when the layout
  // is wider. For example, a width of 500 and a layout of 420 leave 80.
  const uint32_t bredde = ws->Bredde > 0 ? static_cast<uint32_t>(ws->Bredde) : 0;
  v.RestBredde = bredde > layout ? bredde - layout : 0;
  TegnObjSwitchRaekke(&ws->RudeDC[OPG_TOP], 0, 0, kGrund, kIdLinjeArt, kAnfoBogstav, 0, &tdanfo, &tvanfo, anfo,
                      &v);
}

}  // namespace

// Height of a line in the program font, measured on a sample text; every row, the layout and the
// default window height follow from it.
int32_t MedOpgTekstHoejde() { return Maal("Dummy").cy; }

// Width of the left caption column: the widest of a list of caption texts for the current form.
int32_t CalcMedOpgCol1Width() {
  if (NormSystem())
    return Bredeste({"Planlagt undervis.", "Tidsreg.", "Undervist til dato", "Særligt skema", "Øvrig timer"});
  return Bredeste({"Undervis.", "Rettearb.", "Eksamen", "Ferie m.m."});
}

// Width of the account caption column, found the same way.
int32_t CalcMedOpgCol2Width() {
  if (NormSystem()) return Bredeste({"Norm ialt", "Indbetalt", "Udbetalt", "Registreret"});
  return Bredeste({"Norm ialt", "Faktisk", "Undertid", "Overtid"});
}

// Natural width: both caption columns plus 312 pixels, capped at graense.
int32_t CalcMedOpgWidth(int32_t graense) {
  return std::min(graense, CalcMedOpgCol1Width() + CalcMedOpgCol2Width() + 312);
}

// Nine text lines plus 20 pixels, capped at graense.
int32_t CalcMedOpgHeight(int32_t graense) { return std::min(graense, 9 * MedOpgTekstHoejde() + 20); }

// X[0..9] are the vertical grid lines and Y[0..5] the horizontal ones. X[1] closes the caption
// column, X[2] to X[7] step one figure column each, X[8] closes the account captions and X[9] the
// account figures. With h 13: Y[2] is 28, Y[3] and Y[4] are 28 + 91 + 1 = 120, and Y[5] is 134.
void CalcMedOpgLayout(MedOpgWS *ws) {
  const int32_t h = MedOpgTekstHoejde();
  int32_t *X = ws->X, *Y = ws->Y;
  X[0] = 2;
  X[1] = CalcMedOpgCol1Width() + X[0] + 3;
  // X[k] = X[1] + 43 * (k - 1), so with X[1] at 80, X[7] lies at 338.
  for (int k = 2; k <= 7; ++k) X[k] = X[1] + kKolonne * (k - 1);
  X[8] = CalcMedOpgCol2Width() + X[7] + 3;
  X[9] = X[8] + kKolonne;
  Y[0] = 2;
  Y[1] = 14;
  Y[2] = Y[1] + h + 1;
  Y[3] = Y[4] = Y[2] + kRaekker * h + 1;
  Y[5] = Y[4] + h + 1;
}

// Blanks each part whose bit is set in dele. The top strip is cleared in colour 0, plan panes in
// colour 39 while MedOpgPlanKilde is nonzero, and every other pane in colour 0.
void RydMedOpgRuder(MedOpgWS *ws, uint32_t dele) {
  if (!ws) return;
  // Read once, so a caller that resets MedOpgPlanKilde before calling gets colour 0 for the plan
  // panes too.
  const uint8_t plan = MedOpgPlanKilde ? kPlanGrund : kGrund;
  if ((dele & OPG_RYD_TOP) && ws->RudeDC[OPG_TOP].hdc)
    FillRectIfAny(ws->RudeDC[OPG_TOP].hdc, FarveBrush[kGrund], 0, 0, ws->Bredde, kTopHoejde);
  struct Del {
    uint32_t bit;
    // -1 pads the parts that have only two panes; the loop skips it.
    int ruder[4];
  };
  static const Del dele_[] = {
      {OPG_RYD_MND, {OPG_MND, OPG_MND_IALT, -1, -1}},
      {OPG_RYD_MND_PLAN_DIFF, {OPG_MND_PLAN, OPG_MND_PLAN_IALT, OPG_MND_DIFF, OPG_MND_DIFF_IALT}},
      {OPG_RYD_PER, {OPG_PER, OPG_PER_IALT, -1, -1}},
      {OPG_RYD_PER_PLAN_DIFF, {OPG_PER_PLAN, OPG_PER_PLAN_IALT, OPG_PER_DIFF, OPG_PER_DIFF_IALT}},
      {OPG_RYD_REGNSKAB, {OPG_REGNSKAB, OPG_RESULTAT, -1, -1}},
  };
  for (const Del &d : dele_)
    if (dele & d.bit)
      for (int r : d.ruder)
        if (r >= 0) FyldRude(ws, r, ErPlanRude(r) ? plan : kGrund);
}

// Prints the integer from RoundMilli right-aligned in at least five characters and draws it at x 0
// of the pane; nothing is drawn for a missing pane or DC.
void TegnMedOpgTal(EnsDC *rude, uint8_t tekstFarve, uint8_t bkFarve, int y, int32_t vaerdi) {
  if (!rude || !rude->hdc) return;
  char tekst[16];
  const int n = std::snprintf(tekst, sizeof tekst, "%*d", 5, RoundMilli(vaerdi));
  TegnFarvetTekst(rude, 0, y, tekstFarve, bkFarve, tekst, n, 2);
}

// Builds the month column from the current month's MedTal slots and working-time cell. Then, if
// the employment's period lies inside the schedule period, it builds the period sums, the plans,
// the differences and the account. The plan comes from MedTal slots 8 to 13 when any of them is
// nonzero over the period, and otherwise from the planning module's cells.
void FyldMedOpg(MedOpgWS *ws) {
  if (!ws) return;
  const bool norm = NormSystem();
  const Dato d = SkemaPeriode.AktuelDato;
  const uint32_t anfo = ws->Anfo;
  // The employment's period around d, and below it its first and last month index and its norm
  // hours.
  const Dato fra = GetOpgPerFra(d, anfo), til = GetOpgPerTil(d, anfo);
  TegnMaanedsNavn(ws, d);
  MaanedIndeks foerste = 0, sidste = 0;
  int32_t normTimer = 0;
  GetOpgPerMonths(d, anfo, &foerste, &sidste, &normTimer);

  if (anfo == 0 || anfo >= tvanfo.wRecCnt) {
    // No employment: the plan panes go back to colour 0 as well, rather
    // than keep the plan source of the one shown before.
    MedOpgPlanKilde = 0;
    // OPG_RYD_ALT clears the strip as well, so no identification of the previous employment stays.
    RydMedOpgRuder(ws, OPG_RYD_ALT);
    return;
  }
  // Month index of the current date; it selects the month row of mt and the plan row Mc.
  const MaanedIndeks c = MaanedTilIndeks(d / 100);
  // Cleared before the checks below, so a rejected employment also gets colour 0 in its plan
  // panes.
  MedOpgPlanKilde = 0;
  const AnfoRec *a = TabRec<AnfoRec>(tvanfo, anfo);
  MedTalMaaned *mt = MedTalFor(anfo);
  // Only records with status 10 or 30 that have MedTal figures get a statement; any other record
  // blanks everything.
  if (!a || (a->Status != 10 && a->Status != 30) || !mt) {
    RydMedOpgRuder(ws, OPG_RYD_ALT);
    return;
  }
  const uint32_t meda = a->meda_id;

  // The current month's figures; a month the tables do not hold is empty.
  float mc[MEDTAL_SLOTS] = {};
  // A month index beyond MedTalM leaves mc all zero.
  if (c <= MedTalM) std::memcpy(mc, mt[c], sizeof mc);
  MedTalArbejdstidCelle ac{};
  // A missing working-time cell counts as all zeros.
  if (const MedTalArbejdstidCelle *p = MedOpgArbejdstidCelle(meda, c)) ac = *p;

  Kolonne mnd;
  if (norm) {
    // Norm rows: slot 0, future hours, Bidrag minutes as hours (90 become 1.5), absence, and slot
    // 4; rows 5 and 6 stay unset.
    const float v[5] = {mc[0], ac.Fremtid, ac.Bidrag / 60.0f, ac.Fravaer, mc[4]};
    for (int r = 0; r < 5; ++r) mnd.Saet(r, v[r]);
  } else {
    // Rows take slots 0, 1, 2, 3, 5, 4, 7 in that order, so slot 5 shows above slot 4.
    const float v[kRaekker] = {mc[0], mc[1], mc[2], mc[3], mc[5], mc[4], mc[7]};
    for (int r = 0; r < kRaekker; ++r) mnd.Saet(r, v[r]);
  }
  float mndIalt = 0;
  for (int r = 0; r < kRaekker; ++r) mndIalt += mnd.v[r];
  SkrivKolonne(ws, OPG_MND, mnd, kGrund);
  Tal(ws, OPG_MND_IALT, 0, kGrund, mndIalt);

  // A period that reaches outside the schedule period gets only the month column; every other part
  // is blanked and the strip redrawn.
  if (fra < SkemaPeriode.FraDato || til > SkemaPeriode.TilDato) {
    RydMedOpgRuder(ws, OPG_RYD_MND_PLAN_DIFF | OPG_RYD_PER | OPG_RYD_PER_PLAN_DIFF | OPG_RYD_REGNSKAB);
    TegnIdLinje(ws, anfo);
    return;
  }

  // The period sums P, the differences D and the month plans M.
  float P[MEDTAL_SLOTS] = {}, D[MEDTAL_SLOTS] = {};
  // Sized past every month index used (c, and each m up to MedTalM), so M[c] and M[m] stay in
  // range; rows that are not filled stay 0.
  std::vector<std::array<float, MEDTAL_SLOTS>> M(std::max<size_t>({SkemaPeriode.AntalMaaneder, MedTalM, c}) + 1,
                                                  std::array<float, MEDTAL_SLOTS>{});
  float arb[5] = {};  // working-time fields 1..4 summed
  float test = 0;
  // Months past MedTalM are not read, even when the period runs longer.
  for (MaanedIndeks m = foerste; m <= sidste && m <= MedTalM; ++m) {
    // Slots 0 to 13 are summed over the period; slots 8 to 13 are also kept per month as that
    // month's plan.
    for (int s = 0; s <= 13; ++s) P[s] += mt[m][s];
    for (int s = 8; s <= 13; ++s) M[m][s] = mt[m][s];
    if (const MedTalArbejdstidCelle *p = MedOpgArbejdstidCelle(meda, m)) {
      arb[1] += p->Bidrag;
      arb[2] += p->Fravaer;
      arb[3] += p->Indbetalt;
      arb[4] += p->Fremtid;
    }
    // test adds the running plan sums after each month, so it stays 0 when every plan slot in the
    // period is 0.
    for (int s = 8; s <= 13; ++s) test += P[s];
  }
  const bool planFraMedTal = test != 0;
  if (!planFraMedTal) {
    // Planning-module cells fill plan slots 8, 9, 10 and 12. The first month without a cell ends
    // the loop, so later months add nothing.
    for (MaanedIndeks m = foerste; m <= sidste && m <= MedTalM; ++m) {
      const PlanTalMndCelle *p = MedOpgPlanCelle(anfo, m);
      if (!p) break;
      P[8] += p->Undervisning;
      P[9] += p->Rettearbejde;
      P[10] += p->Eksamen;
      P[12] += p->Timer;
      M[m][8] = p->Undervisning;
      M[m][9] = p->Rettearbejde;
      M[m][10] = p->Eksamen;
      M[m][12] = p->Timer;
    }
    // Stays 0 when the planning module has no plan either, and then the plan panes get colour 0.
    MedOpgPlanKilde = (P[8] + P[9] + P[10] + P[12] != 0) ? 1 : 0;
  }
  const bool planModul = MedOpgPlanKilde != 0;
  // The current month's plan row, which is 0 when c was not among the loop's months.
  const float *Mc = M[c].data();

  // Month differences: actual minus plan per slot, where slot 8 also counts future hours. For
  // example, 2 future plus 20 taught against 24 planned gives -2.
  D[8] = ac.Fremtid + mc[0] - Mc[8];
  for (int k = 1; k <= 5; ++k) D[8 + k] = mc[k] - Mc[8 + k];
  // Period differences 0 to 5 are set against plan slots 8 to 13; D[0] adds the period's future
  // hours arb[4].
  D[0] = arb[4] + P[0] - P[8];
  for (int k = 1; k <= 5; ++k) D[k] = P[k] - P[8 + k];
  D[7] = P[7];
  // A module plan has no counterpart for slots 3, 5, 7, 11 and 13, so their differences are 0.
  // D[4] and D[12] set plan slot 12 against slot 4 alone under the norm system, and against slots
  // 3, 4 and 5 together without it.
  if (planModul) {
    D[3] = D[5] = D[7] = D[11] = D[13] = 0;
    if (norm) {
      D[4] = P[4] - P[12];
      D[12] = mc[4] - Mc[12];
    } else {
      D[4] = P[5] + P[3] + P[4] - P[12];
      D[12] = mc[5] + mc[3] + mc[4] - Mc[12];
    }
  }

  // Bidrag is summed in minutes, so 600 give 10 hours.
  const float tidsreg = arb[1] / 60.0f;
  Kolonne per, mndPlan, mndDiff, perPlan, perDiff, regnskab;
  float mndPlanIalt, mndDiffIalt, perIalt, perPlanIalt, perDiffIalt, resultat;
  if (norm) {
    // Registered hours over the period: future, taught, time registration, absence and slot 4.
    const float registreret = arb[4] + P[0] + tidsreg + arb[2] + P[4];
    const float v[5] = {P[0], arb[4], tidsreg, arb[2], P[4]};
    for (int r = 0; r < 5; ++r) per.Saet(r, v[r]);
    // Rows 1 to 3 of the plan columns are set to 0 and so are drawn as 0, not left as they were.
    const float mp[5] = {Mc[8], 0, 0, 0, Mc[12]};
    const float pp[5] = {P[8], 0, 0, 0, P[12]};
    const float md[5] = {D[8], 0, ac.Bidrag / 60.0f, ac.Fravaer, D[12]};
    const float pd[5] = {D[0], 0, tidsreg, arb[2], D[4]};
    for (int r = 0; r < 5; ++r) {
      mndPlan.Saet(r, mp[r]);
      perPlan.Saet(r, pp[r]);
      mndDiff.Saet(r, md[r]);
      perDiff.Saet(r, pd[r]);
    }
    mndPlanIalt = Mc[8] + Mc[12];
    mndDiffIalt = D[8] + ac.Bidrag / 60.0f + ac.Fravaer + D[12];
    perIalt = registreret;
    perPlanIalt = P[8] + P[12];
    perDiffIalt = D[0] + tidsreg + arb[2] + D[4];
    const float n = static_cast<float>(normTimer);
    const float indbetalt = arb[3] / 60.0f;
    // Account rows: norm, registered, registered minus norm, and paid in.
    const float r4[4] = {n, registreret, registreret - n, indbetalt};
    for (int r = 0; r < 4; ++r) regnskab.Saet(r, r4[r]);
    // For example, 800 registered plus 20 paid in against a norm of 810 gives 10.
    resultat = registreret + indbetalt - n;
  } else {
    const float laest = P[0] + P[1] + P[2] + P[3] + P[5] + P[4] + P[7];
    const float v[kRaekker] = {P[0], P[1], P[2], P[3], P[5], P[4], P[7]};
    for (int r = 0; r < kRaekker; ++r) per.Saet(r, v[r]);
    // Rows 0, 1, 2 and "Øv. tim." always; "Ferie m.m." and "Pæd.pulje" only
    // with a plan of MedTal's own.
    const int raekker[] = {0, 1, 2, 5};
    // These three arrays run in step: row 5 shows plan slot 12 and period difference D[4].
    const int slots[] = {8, 9, 10, 12};
    const int perDiffSlots[] = {0, 1, 2, 4};
    for (int i = 0; i < 4; ++i) {
      mndPlan.Saet(raekker[i], Mc[slots[i]]);
      mndDiff.Saet(raekker[i], D[slots[i]]);
      perPlan.Saet(raekker[i], P[slots[i]]);
      perDiff.Saet(raekker[i], D[perDiffSlots[i]]);
    }
    if (planFraMedTal) {
      // Row 3 takes slot 11 and D[3]; row 4 takes slot 13 and D[5].
      mndPlan.Saet(3, Mc[11]);
      mndPlan.Saet(4, Mc[13]);
      mndDiff.Saet(3, D[11]);
      mndDiff.Saet(4, D[13]);
      perPlan.Saet(3, P[11]);
      perPlan.Saet(4, P[13]);
      perDiff.Saet(3, D[3]);
      perDiff.Saet(4, D[5]);
    }
    mndPlanIalt = Mc[8] + Mc[9] + Mc[10] + Mc[11] + Mc[12] + Mc[13];
    mndDiffIalt = D[8] + D[9] + D[10] + D[11] + D[12] + D[13];
    perIalt = laest;
    perPlanIalt = P[8] + P[9] + P[10] + P[11] + P[12] + P[13];
    perDiffIalt = D[0] + D[1] + D[2] + D[3] + D[5] + D[4] + D[7];
    const float n = static_cast<float>(normTimer);
    // sving and just come from GetBufTimSaldo for the date and from SumNormJust over the period.
    const float sving = GetBufTimSaldo(anfo, d);
    const float just = SumNormJust(anfo, fra, til);
    // Summed as the account does, so "Resultat" is its figure to the bit.
    const float normIalt = n + sving + just;
    // Slot 6 is shown on its own row and then taken off: 900 read with 30 in slot 6 gives 870.
    const float laestIalt = laest - P[6];
    const float r7[kRaekker] = {n, sving, just, normIalt, laest, P[6], laestIalt};
    for (int r = 0; r < kRaekker; ++r) regnskab.Saet(r, r7[r]);
    resultat = laestIalt - normIalt;
  }

  SkrivKolonne(ws, OPG_PER, per, kGrund);
  Tal(ws, OPG_PER_IALT, 0, kGrund, perIalt);
  // A plan total of zero or less blanks the plan and difference panes; plan panes still take
  // colour 39 if a module plan was found.
  if (perPlanIalt <= 0) {
    RydMedOpgRuder(ws, OPG_RYD_MND_PLAN_DIFF | OPG_RYD_PER_PLAN_DIFF);
  } else {
    // The rows this run leaves unwritten (row 6, and rows 3 and 4 of a plan
    // from the planning module) and the panes' margins take this source's
    // background too.
    const uint8_t grund = planModul ? kPlanGrund : kGrund;
    // Every pane of the plan and difference columns is filled before anything is written, so rows
    // left unset show only this background.
    FyldPlanDiff(ws, grund);
    SkrivKolonne(ws, OPG_MND_PLAN, mndPlan, grund);
    SkrivKolonne(ws, OPG_MND_DIFF, mndDiff, grund);
    SkrivKolonne(ws, OPG_PER_PLAN, perPlan, grund);
    SkrivKolonne(ws, OPG_PER_DIFF, perDiff, grund);
    Tal(ws, OPG_MND_PLAN_IALT, 0, grund, mndPlanIalt);
    Tal(ws, OPG_MND_DIFF_IALT, 0, grund, mndDiffIalt);
    Tal(ws, OPG_PER_PLAN_IALT, 0, grund, perPlanIalt);
    Tal(ws, OPG_PER_DIFF_IALT, 0, grund, perDiffIalt);
  }
  // The norm form has four account rows; rows 4 to 6 are painted over from y 4h to 7h, so no
  // figures from a non-norm run remain there.
  if (norm && ws->RudeDC[OPG_REGNSKAB].hdc) {
    const int h = RaekkeHoejde(ws);
    FillRectIfAny(ws->RudeDC[OPG_REGNSKAB].hdc, FarveBrush[kGrund], 0, 4 * h, kRudeBredde, kRaekker * h);
  }
  SkrivKolonne(ws, OPG_REGNSKAB, regnskab, kGrund);
  Tal(ws, OPG_RESULTAT, 0, kGrund, resultat);
  // The strip is drawn last, after all figures.
  TegnIdLinje(ws, anfo);
}

// Draws what does not depend on the employment: it recomputes the layout, fills the window inside
// the frame, draws the frame and grid, writes heads and captions, and blanks every figure pane.
// The figures are left to FyldMedOpg.
void TegnMedOpg(MedOpgWS *ws) {
  if (!ws || !ws->dc.hdc) return;
  CalcMedOpgLayout(ws);
  HDC dc = ws->dc.hdc;
  RECT rc;
  GetClientRect(ws->hwnd, &rc);
  const int W = rc.right, H = rc.bottom;
  const int32_t *X = ws->X, *Y = ws->Y;
  const int h = RaekkeHoejde(ws);
  const int form = NormSystem() ? 1 : 0;

  // The window takes no background erase: its painting covers every pixel.
  FillRectIfAny(dc, FarveBrush[kGrund], 2, 2, W - 2, H - 2);
  DrawFrame3D(dc, 0, 0, W - 1, H - 1, 1);
  FillFrameSys(dc, COLOR_BTNFACE, 1, 1, 2, 2, W - 2, H - 2, W - 1, H - 1);

  // The pen is created and deleted on each paint.
  HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DDKSHADOW));
  HGDIOBJ gammel = SelectObject(dc, pen);
  auto Linje = [dc](int x0, int y0, int x1, int y1) {
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
  };
  // Lines across the full width at the top, under the heading strip, under the caption row and
  // above the total row.
  for (int y : {Y[0], Y[1], Y[2], Y[4]}) Linje(X[0], y, X[9], y);
  Linje(X[5], Y[3], X[9], Y[3]);
  // LineTo leaves out its end point, so X[9] + 1 makes the bottom line reach the last vertical
  // line.
  Linje(X[0], Y[5], X[9] + 1, Y[5]);
  Linje(X[0], Y[0], X[0], Y[5]);
  // The vertical lines start at Y[1], so the top strip Y[0]..Y[1] is only closed at X[0] and X[9].
  for (int k = 1; k <= 7; ++k) Linje(X[k], Y[1], X[k], Y[5]);
  Linje(X[8], Y[2], X[8], Y[5]);
  Linje(X[9], Y[0], X[9], Y[5]);
  SelectObject(dc, gammel);
  DeleteObject(pen);

  SetBkMode(dc, TRANSPARENT);
  auto Tekst = [dc](int x, int y, const char *t) {
    if (t) TextOutA(dc, x, y, t, static_cast<int>(std::strlen(t)));
  };
  SIZE periode{0, 0};
  // Measured in the window DC's font; a width of a full column or more switches to the short
  // "Per.".
  GetTextExtentPoint32A(dc, "Periode", 7, &periode);
  const char *const hoved[] = {"Plan", "Diff.", periode.cx >= kKolonne ? "Per." : "Periode", "Plan", "Diff.",
                               "Regnskab"};
  for (int k = 2; k <= 7; ++k) Tekst(X[k] + 2, Y[1] + 1, hoved[k - 2]);
  for (int r = 0; r < kRaekker; ++r) {
    Tekst(X[7] + 2, Y[2] + 1 + r * h, kRegnskab[form][r]);
    Tekst(X[0] + 2, Y[2] + 1 + r * h, kKategorier[form][r]);
  }
  Tekst(X[7] + 2, Y[4] + 1, "Resultat");
  Tekst(X[0] + 2, Y[4] + 1, "Ialt");

  for (int r = OPG_MND; r <= OPG_RESULTAT; ++r) {
    if (!ws->RudeDC[r].hdc) continue;
    // Odd panes hold the rows, even ones a total.
    const bool raekker = r % 2 == 1;
    // Only the total panes of the plan columns can take colour 39 here; the row panes wait for
    // FyldMedOpg.
    const uint8_t farve = (!raekker && ErPlanRude(r) && MedOpgPlanKilde) ? kPlanGrund : kGrund;
    // Row panes are cleared seven rows high and total panes one row high.
    FillRectIfAny(ws->RudeDC[r].hdc, FarveBrush[farve], 0, 0, kRudeBredde, raekker ? kRaekker * h : h);
  }
}

LRESULT CALLBACK MedOpgWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  MedOpgWS *ws = WS(hwnd);
  switch (msg) {
    case WM_CREATE: {
      auto *cs = reinterpret_cast<CREATESTRUCTA *>(lParam);
      // The workspace is the last argument that CreateMedOpgWnd passed to CreateWindowEx.
      ws = static_cast<MedOpgWS *>(cs->lpCreateParams);
      // Creation still succeeds without a workspace; every later message then goes to
      // DefWindowProc.
      if (!ws) return 0;
      SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(ws));
      ws->hwnd = hwnd;
      ws->hwndParent = cs->hwndParent;
      // CS_OWNDC keeps this DC with its palette and font for the window's lifetime.
      SelectDCPalette(hwnd, &ws->dc, ProgramFont());
      SetBkColor(ws->dc.hdc, FarveTab[kGrund]);
      SetTextColor(ws->dc.hdc, GetSysColor(COLOR_3DDKSHADOW));
      const int32_t h = MedOpgTekstHoejde();
      // Offset of the text within a row: (h - 10) / 2, so h 16 gives 3, and any h under 12 gives
      // 0.
      ws->TekstOffset = h >= 12 ? (h - 10) / 2 : 0;
      CalcMedOpgLayout(ws);
      const int32_t *X = ws->X, *Y = ws->Y;
      // Each pane's cell: columns and rows of the layout.
      struct Celle {
        // A cell is given by grid-line indexes: columns X[xl]..X[xr] and rows Y[yt]..Y[yb].
        int xl, xr, yt, yb;
      };
      Celle celler[kMedOpgRuder];
      celler[OPG_TOP] = {0, 9, 0, 1};
      for (int k = 0; k < 6; ++k) {
        // Figure column k has a rows pane from Y[2] to Y[3] and a total pane from Y[4] to Y[5];
        // the result pane spans Y[3]..Y[5], which is one row because Y[3] equals Y[4].
        celler[1 + 2 * k] = {1 + k, 2 + k, 2, 3};
        celler[2 + 2 * k] = {1 + k, 2 + k, 4, 5};
      }
      celler[OPG_REGNSKAB] = {8, 9, 2, 3};
      celler[OPG_RESULTAT] = {8, 9, 3, 5};
      for (int r = 0; r < kMedOpgRuder; ++r) {
        const Celle &c = celler[r];
        // Each pane gets a zeroed DummyInfo naming this window and the messages it sends for mouse
        // events and drawing; it is freed here only when creating the pane fails.
        auto *info = static_cast<DummyInfo *>(std::calloc(1, sizeof(DummyInfo)));
        if (!info) continue;
        *info = DummyInfo{nullptr, hwnd, ENS_RAEKKEHOVED_NED, ENS_MUS_FLYT, ENS_MUS_FORLAD, ENS_MUS_HVIL,
                          ENS_RAEKKEHOVED_DBL, ENS_RAEKKEHOVED_TEGN};
        // A pane sits 2 pixels right of its left line and 1 below its top line; X from 80 to 123
        // gives x 82 and width 123 - 1 - 82 = 40.
        const int x = X[c.xl] + 2, y = Y[c.yt] + 1;
        HWND rude = CreateWindowExA(0, "DummyWndClass", "", WS_CHILD | WS_CLIPSIBLINGS, x, y, X[c.xr] - 1 - x,
                                    Y[c.yb] - y, hwnd, 0, ws->hInstance, info);
        if (!rude) {
          std::free(info);
          continue;
        }
        ws->hwndRude[r] = rude;
        ShowWindow(rude, SW_SHOW);
        SelectDCPalette(rude, &ws->RudeDC[r], RudeFont());
      }
      // Sidst values of 0 make the first AKTUEL_AENDRET see a change of employment.
      ws->Anfo = ws->SidstAnfo = 0;
      ws->Maaned = ws->SidstMaaned = 0;
      SendMessageA(ws->hwndParent, ENS_MAA_AKTIVERES, 0, static_cast<LPARAM>(hwnd));
      ws->Aktiv = SendMessageA(ws->hwndParent, ENS_MAA_AKTIVERES, 0, static_cast<LPARAM>(hwnd)) ? 1 : 0;
      ws->IgnorerDato = 0;
      // ENS_BLEV_AKTIV is sent only when the parent agreed to the activation.
      if (ws->Aktiv) SendMessageA(ws->hwndParent, ENS_BLEV_AKTIV, 1, static_cast<LPARAM>(hwnd));
      ws->Anfo = tvanfo.AktuelRec;
      return 0;
    }
    // The pointer is detached before the workspace is freed, so later messages see none.
    case WM_DESTROY:
      SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
      std::free(ws);
      return 0;
  }
  if (!ws) return DefWindowProcA(hwnd, msg, wParam, lParam);

  switch (msg) {
    case WM_SIZE:
      // The width is read by TegnIdLinje for the rest of the strip.
      ws->Bredde = LOWORD(lParam);
      ws->Hoejde = HIWORD(lParam);
      break;
    case WM_SETFOCUS:
      // The statement takes no keys of its own: the main window keeps them.
      if (hwndHoved) SetFocus(hwndHoved);
      return 0;
    case WM_ERASEBKGND:
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // BeginPaint and EndPaint only validate the update region; drawing then goes through the own
      // DCs and covers the whole window.
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      TegnMedOpg(ws);
      FyldMedOpg(ws);
      // What the panes now show, so a later change of the day alone does
      // not fill them again.
      ws->SidstMaaned = ws->Maaned = MaanedTilIndeks(SkemaPeriode.AktuelDato / 100);
      ws->SidstAnfo = ws->Anfo;
      return 0;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (wParam == VK_F4 && GetKeyState(VK_CONTROL) < 0) {
        SendMessageA(ws->hwndParent, ELEMENT_LUK, 0, static_cast<LPARAM>(hwnd));
        return 0;
      }
      break;
    case AKTUEL_AENDRET: {
      // While the window is active only an insisting message, with wParam nonzero, is taken;
      // IgnorerDato blocks every one.
      if ((ws->Aktiv && wParam == 0) || ws->IgnorerDato) break;
      ws->Maaned = MaanedTilIndeks(SkemaPeriode.AktuelDato / 100);
      ws->Anfo = tvanfo.AktuelRec;
      // The window refills only for a new month or a new employment.
      if (ws->Maaned != ws->SidstMaaned || ws->Anfo != ws->SidstAnfo) {
        ws->SidstMaaned = ws->Maaned;
        ws->SidstAnfo = ws->Anfo;
        FyldMedOpg(ws);
      }
      break;
    }
    // The parent is told only when the window was inactive.
    case VINDUE_AKTIVER:
      if (!ws->Aktiv) {
        ws->Aktiv = 1;
        SendMessageA(ws->hwndParent, ENS_BLEV_AKTIV, wParam, static_cast<LPARAM>(hwnd));
      }
      break;
    case VINDUE_DEAKTIVER:
      ws->Aktiv = 0;
      SendMessageA(ws->hwndParent, ENS_BLEV_INAKTIV, 0, static_cast<LPARAM>(hwnd));
      break;
    // Activation without telling the parent.
    case VINDUE_SAET_AKTIV:
    case VINDUE_AKTIVER_STILLE:
      ws->Aktiv = 1;
      break;
    // A data change always refills and records the month and employment it shows.
    case DATA_AENDRET:
      ws->SidstMaaned = ws->Maaned = MaanedTilIndeks(SkemaPeriode.AktuelDato / 100);
      ws->SidstAnfo = ws->Anfo = tvanfo.AktuelRec;
      FyldMedOpg(ws);
      break;
    case VINDUE_ART:
      return ws->Art;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// CS_OWNDC keeps the font and colours set at WM_CREATE in the window's DC.
bool RegistrerMedOpgKlasse(HINSTANCE inst) {
  WNDCLASSA wc{};
  wc.style = CS_OWNDC;
  wc.lpfnWndProc = MedOpgWndProc;
  wc.hInstance = inst;
  wc.hCursor = LoadCursorA(inst, MAKEINTRESOURCE(kMarkoerTavo));
  if (!wc.hCursor) wc.hCursor = LoadCursorA(0, IDC_ARROW);
  wc.hbrBackground = FarveBrush[kGrund];
  wc.lpszClassName = "MedOpgWndClass";
  // On failure the error number from GetLastError is logged.
  if (RegisterClassA(&wc)) return true;
  LogPrintf("** Fejl: RegistrerMedOpgKlasse(): MedOpgWndClass kunne ikke registreres: Fejlnr: %lu\n",
            static_cast<unsigned long>(GetLastError()));
  return false;
}

// The workspace is zeroed by calloc; its size is the natural one from the caption widths and text
// height, without a cap, and the child id is kMedOpgArt.
HWND CreateMedOpgWnd(HINSTANCE inst, HWND parent, int x, int y) {
  auto *ws = static_cast<MedOpgWS *>(std::calloc(1, sizeof(MedOpgWS)));
  if (!ws) return 0;
  ws->hInstance = inst;
  ws->x = x;
  ws->y = y;
  ws->Bredde = CalcMedOpgCol1Width() + CalcMedOpgCol2Width() + 312;
  ws->Hoejde = 9 * MedOpgTekstHoejde() + 20;
  ws->Art = kMedOpgArt;
  HWND h = CreateWindowExA(0, "MedOpgWndClass", "", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, x, y, ws->Bredde,
                           ws->Hoejde, parent, static_cast<HMENU>(kMedOpgArt), inst, ws);
  // WM_CREATE never fails, so a window that was not made never took the
  // workspace.
  if (!h) std::free(ws);
  return h;
}
