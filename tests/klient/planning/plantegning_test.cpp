// The plan window's painting on a window of the plan's five panes: what is
// drawn where (the draw log) and in which colours (the pixels).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "FARVER.h"
#include "FF_PlanUtil.h"
#include "PLANGITTER.h"
#include "PlanTegn.h"
#include "plantegning_fixtur.h"

using namespace plantest;
using tavo::test::DrawnText;

namespace {

// Fixture helpers read the draw log by geometry: a text belongs to a cell or column by where it
// was drawn, not by its content. They also measure text widths in a given face, so the tests can
// compute expected positions. Every helper reads the fixture's `plan` and takes its pane layout
// from `E()`.
class PlanTegning : public PlanTegningFixtur {
 protected:
  // The texts drawn in one cell of a pane.
  std::vector<DrawnText> CelleTekster(HWND rude, uint32_t omraade, uint32_t kol, uint32_t raekke) {
    // A text counts as in the cell when its left edge lies inside the column and its bottom edge
    // falls in the row's band (y, y + row height]. With a row at y 28 and height 14, a text at y
    // 30 with height 12 ends at 42 and is kept; one ending at 28 belongs to the row above.
    const int x = PlanKolonneX(&plan, kol, omraade), y = PlanRaekkeY(&plan, raekke);
    const int b = static_cast<int>(KolonneBreddeIOmraade(&plan, kol, omraade));
    std::vector<DrawnText> v;
    for (const DrawnText &t : Tekster(rude))
      if (t.x >= x && t.x < x + b && t.y + t.height > y && t.y + t.height <= y + PlanRaekkeHoejde(&plan))
        v.push_back(t);
    return v;
  }
  // Filters by x only, so every line stacked in a column header (or any row of a column) is
  // returned together.
  std::vector<DrawnText> KolonneTekster(HWND rude, uint32_t omraade, uint32_t kol) {
    const int x = PlanKolonneX(&plan, kol, omraade);
    const int b = static_cast<int>(KolonneBreddeIOmraade(&plan, kol, omraade));
    std::vector<DrawnText> v;
    for (const DrawnText &t : Tekster(rude))
      if (t.x >= x && t.x < x + b) v.push_back(t);
    return v;
  }
  // What a text takes in a face.
  static int TekstBredde(const char *t, HFONT f) {
    // Measures on a memory DC compatible with the screen and puts the old object back before
    // deleting the DC, so the caller's font is never left selected in a deleted DC.
    HDC dc = CreateCompatibleDC(0);
    HGDIOBJ gammel = SelectObject(dc, f);
    SIZE str{0, 0};
    GetTextExtentPoint32A(dc, t, static_cast<int>(strlen(t)), &str);
    SelectObject(dc, gammel);
    DeleteDC(dc);
    return static_cast<int>(str.cx);
  }
  // What a text takes in the status line's font.
  static int Bredde(const char *t, HFONT f) { return std::max(8 * static_cast<int>(strlen(t)), TekstBredde(t, f)); }
  // The status pane belongs to the toolbar and is only reachable by asking it with
  // ENS_TOOLBAR_RUDE; the LRESULT is the pane's handle.
  HWND StatusRude() { return static_cast<HWND>(SendMessageA(E().hwndToolbar, ENS_TOOLBAR_RUDE, 0, 0)); }
};

TEST_F(PlanTegning, WithoutARowTableNothingIsPaintedNotEvenTheCaption) {
  Aabn();
  // Taking the row table away leaves the panes with no rows to lay out.
  free(E().ObjTab);
  E().ObjTab = nullptr;
  // A marker title that the paint must leave alone proves that even the caption was not rebuilt.
  snprintf(E().Titel, sizeof E().Titel, "%s", "uændret");
  TegnPlan(&plan, PLAN_TEGN_ALT);
  EXPECT_TRUE(tavo::test::DrawnTexts().empty());
  EXPECT_STREQ(E().Titel, "uændret");
  // With the row table back, all of it.
  Orden({hoved, fag1});
  TegnPlan(&plan, PLAN_TEGN_ALT);
  EXPECT_NE(Tekst(Tekster(vindue), "Planlægning - TAVO  [LEKTION-MODE]"), nullptr);
  EXPECT_FALSE(Tekster(E().hwndRaekkeHoved).empty());
}

TEST_F(PlanTegning, AWindowUpdateRepaintsOnlyAfterARelayout) {
  Aabn();
  E().ScrollY = 3 * 14;  // further down than four rows need
  // Without a relayout nothing is drawn and the scroll offset stays as set; with one the offset is
  // pulled back to 0, because four rows fit without scrolling.
  OpdaterPlanVindue(&plan, false);
  EXPECT_TRUE(tavo::test::DrawnTexts().empty());
  EXPECT_EQ(E().ScrollY, 3u * 14u);
  OpdaterPlanVindue(&plan, true);
  EXPECT_EQ(E().ScrollY, 0u);
  EXPECT_NE(Tekst(Tekster(E().hwndRaekkeHoved), "1a Da, Dansk"), nullptr);
}

TEST_F(PlanTegning, TheRowCursorIsKeptWithinTheRows) {
  Aabn();
  const struct {
    uint32_t aktuel, vist;
  } tilfaelde[] = {{0, 1}, {5, 4}, {99, 4}, {3, 3}};
  for (const auto &t : tilfaelde) {
    SCOPED_TRACE(testing::Message() << "cursor " << t.aktuel);
    plan.StyrY.Pos.Aktuel = t.aktuel;
    TegnPlan(&plan, PLAN_TEGN_ALT);
    EXPECT_EQ(plan.StyrY.Pos.Aktuel, t.vist);
    EXPECT_EQ(plan.StyrY.Forrige, t.vist);
    // The cursor row's summary cells.
    for (uint32_t r = 1; r <= 4; ++r)
      EXPECT_EQ(CellePixel(E().hwndHoejre, PLAN_OMR_HOEJRE, 2, r, 1, 1) == FarveTab[2], r == t.vist) << "row " << r;
  }
}

TEST_F(PlanTegning, TheCaptionByHourModeAndSubView) {
  Aabn();
  const struct {
    uint32_t timer;
    uint8_t under;
    const char *titel;
  } tilfaelde[] = {
      {0, 0, "Planlægning - TAVO  [LEKTION-MODE]"},
      {1, 0, "Planlægning - TAVO  [TIME-MODE]"},
      {1, 1, "Planlægning - TAVO - Rettearbejde"},
      {1, 2, "Planlægning - TAVO - Eksametid"},
  };
  for (const auto &t : tilfaelde) {
    SCOPED_TRACE(t.titel);
    plan.MedaVisning = t.timer;
    plan.UnderVisning = t.under;
    // Clearing the log each round keeps an earlier caption from satisfying the lookup.
    tavo::test::ClearDrawnTexts();
    TegnPlan(&plan, PLAN_TEGN_ALT);
    EXPECT_STREQ(E().Titel, t.titel);
    EXPECT_NE(Tekst(Tekster(vindue), t.titel), nullptr);
  }
}

TEST_F(PlanTegning, WeekHeadersShowTheYearOverWeek01AndAfterAPeriodColumn) {
  Aabn();
  TegnPlan(&plan, PLAN_TEGN_ALT);
  // Header lines are placed from the bottom of the column header pane: the upper line at H - 24
  // and the lower at H - 13.
  const int H = E().RudeH[ENS_KOLHOVED];
  struct Linje {
    std::string tekst;
    int y;
  };
  const struct {
    uint32_t kol;
    std::vector<Linje> linjer;
  } tilfaelde[] = {
      {3, {{"24", H - 24}, {"51", H - 13}}},  // right after the period column
      {4, {{"52", H - 13}}},
      {5, {{"25", H - 24}, {"01", H - 13}}},  // week 01
      {6, {{"46", H - 13}}},
      {2, {{"32-", H - 24}, {"04", H - 13}}},  // the period itself
  };
  for (const auto &t : tilfaelde) {
    SCOPED_TRACE(testing::Message() << "column " << t.kol);
    const std::vector<DrawnText> v = KolonneTekster(E().hwndKolHoved, PLAN_OMR_UGER, t.kol);
    std::vector<std::string> skrevet;
    for (const DrawnText &d : v)
      if (d.text.size() > 1) skrevet.push_back(d.text);  // the fold mark's glyphs are single bytes
    // The count is checked first, so a column with an extra or missing line fails here rather than
    // passing the per-line lookups.
    ASSERT_EQ(skrevet.size(), t.linjer.size()) << testing::PrintToString(skrevet);
    for (const Linje &l : t.linjer) {
      const DrawnText *d = Tekst(v, l.tekst);
      ASSERT_NE(d, nullptr) << l.tekst;
      EXPECT_EQ(d->y, l.y) << l.tekst;
    }
  }
}

// Each line of a summary header lies inside its column ("Skema" is a
// character wider than its four), in whichever face it is drawn.
TEST_F(PlanTegning, SummaryHeadersLieInsideTheirColumns) {
  const struct {
    char visning;
    std::vector<std::string> hoveder;  // every line drawn
  } tilfaelde[] = {
      {'A', {"M", "A", "X", "Sum", "Plan", "Bud", "Bud", "Dif", "Skema", "Plan", "Dif"}},
      {'M', {"M", "A", "X", "Sum", "Plan", "Sum", "Læst", "Sum", "Plan", "Opg", "Over/", "under"}},
  };
  for (const auto &t : tilfaelde) {
    SCOPED_TRACE(t.visning);
    // Each case needs a fresh window, because VisningM must change the fixture before Aabn builds
    // the panes.
    if (vindue) DestroyWindow(vindue);
    if (t.visning == 'M') VisningM();
    Aabn();
    TegnPlan(&plan, PLAN_TEGN_ALT);
    const std::vector<DrawnText> v = Tekster(E().hwndHjoerneH);
    std::vector<std::string> skrevet;
    for (const DrawnText &d : v) {
      skrevet.push_back(d.text);
      // The column is the one the line is centred on.
      const int bredde = TekstBredde(d.text.c_str(), d.face == "Microsoft Sans Serif" ? SansFont : TxtFont);
      uint32_t kol = 0;
      // Takes the last column whose left edge is at or before the text's midpoint, that is, the
      // column the centred line sits over.
      for (uint32_t k = 1; k <= plan.HoejreAntal; ++k)
        if (d.x + bredde / 2 >= PlanKolonneX(&plan, k, PLAN_OMR_HOEJRE)) kol = k;
      ASSERT_NE(kol, 0u) << d.text;
      const int x = PlanKolonneX(&plan, kol, PLAN_OMR_HOEJRE),
                b = static_cast<int>(KolonneBreddeIOmraade(&plan, kol, PLAN_OMR_HOEJRE));
      EXPECT_GE(d.x, x) << d.text << " in " << d.face;
      EXPECT_LE(d.x + bredde, x + b) << d.text << " in " << d.face;
    }
    EXPECT_EQ(skrevet, t.hoveder);
  }
}

TEST_F(PlanTegning, TheStatusLineNamesTheGroupAndItsDates) {
  const struct {
    uint8_t egen;
    char visning;
    const char *navn;
    uint8_t navnFyld;
    bool opg;
  } tilfaelde[] = {
      {kEgen, 'A', "Fag 24/25 ", 0, false},
      {kAnden, 'A', "7-Fag 24/25 ", 36, false},  // a group of installation 7 seen from installation 3
      {kEgen, 'M', "Fag 24/25 ", 0, true},
  };
  Aabn();
  for (const auto &t : tilfaelde) {
    SCOPED_TRACE(t.navn);
    // Setting the program's installation number decides whether the group is the program's own. In
    // the kAnden case the name is drawn with the "7-" prefix and a different fill.
    GlobalIndstillinger.insnr = t.egen;
    plan.Visning = static_cast<uint8_t>(t.visning);
    tavo::test::ClearDrawnTexts();
    TegnPlan(&plan, PLAN_TEGN_ALT);
    const std::vector<DrawnText> v = Tekster(StatusRude());
    // Each piece takes 8 pixels a character, or more where the bold face
    // runs wider; a label 3 more.
    const int etiket = Bredde("Plan gruppe: ", TxtFontFed) + 3, navn = Bredde(t.navn, TxtFont),
              periode = Bredde("Periode: ", TxtFontFed) + 3;
    const struct {
      const char *tekst;
      int x;
    } dele[] = {{"Plan gruppe: ", 0},
                {t.navn, etiket},
                {"Periode: ", etiket + navn},
                {"20240801-20250731", etiket + navn + periode}};
    for (const auto &d : dele) {
      const DrawnText *s = Tekst(v, d.tekst);
      ASSERT_NE(s, nullptr) << d.tekst;
      EXPECT_EQ(s->x, d.x) << d.tekst;
      EXPECT_EQ(s->text_color, FarveTab[16]) << d.tekst;
    }
    // One pixel in from the name's start checks the fill behind the group name.
    EXPECT_EQ(tavo::test::WindowPixel(StatusRude(), etiket + 1, 1), FarveTab[t.navnFyld]);
    const DrawnText *opg = Tekst(v, "Opg. periode");
    ASSERT_EQ(opg != nullptr, t.opg);
    if (opg) {
      RECT rc;
      GetClientRect(StatusRude(), &rc);
      // In view 'M', "Opg. periode" is placed so that it ends 5 pixels short of the pane's right
      // edge.
      EXPECT_EQ(opg->x + Bredde("Opg. periode", TxtFontFed), rc.right - 5);
    }
  }
}

// A group name longer than the status line has room for gives way: it is
// cut where "Periode: " and the dates still follow it in full, and a name
// that fits is left whole.
TEST_F(PlanTegning, ALongGroupNameLeavesRoomForThePeriod) {
  const std::string navn = "Fagplan 2026/27 for alle erhvervsuddannelser i Nord";
  predtest::Tekst(TabRec<FfpgRec>(tvffpg, gruppe)->Navn, navn.c_str());
  // The expectation uses the name as stored in the record's 50-byte field, not the literal above.
  const std::string fuld(TabRec<FfpgRec>(tvffpg, gruppe)->Navn, 50);
  const struct {
    int bredde;
    bool hel;  // the whole name fits
  } tilfaelde[] = {{1000, true}, {700, false}, {560, false}};
  for (const auto &t : tilfaelde) {
    SCOPED_TRACE(t.bredde);
    if (vindue) DestroyWindow(vindue);
    // The window width has to be set before Aabn creates the window.
    bredde = t.bredde;
    Aabn();
    // What the line showed before (a longer name) goes.
    RECT rc;
    GetClientRect(StatusRude(), &rc);
    // Painting the pane magenta first lets the scan below prove that the plan's paint covers the
    // old content in the top 11 rows.
    const COLORREF gammel = RGB(255, 0, 255);
    HDC sdc = GetDC(StatusRude());
    HBRUSH b = CreateSolidBrush(gammel);
    FillRect(sdc, &rc, b);
    DeleteObject(b);
    ReleaseDC(StatusRude(), sdc);
    TegnPlan(&plan, PLAN_TEGN_ALT);
    const std::vector<DrawnText> v = Tekster(StatusRude());
    const int etiket = Bredde("Plan gruppe: ", TxtFontFed) + 3;
    const DrawnText *periode = Tekst(v, "Periode: "), *datoer = Tekst(v, "20240801-20250731");
    ASSERT_NE(periode, nullptr);
    ASSERT_NE(datoer, nullptr);
    const DrawnText *skrevet = nullptr;
    // The name is whichever text starts exactly at the label's end; if several do, the last one in
    // the log wins.
    for (const DrawnText &d : v)
      if (d.x == etiket) skrevet = &d;
    ASSERT_NE(skrevet, nullptr);
    // The name as far as it goes, and a blank before the label.
    const std::string vist = skrevet->text.substr(0, skrevet->text.size() - 1);
    EXPECT_EQ(skrevet->text.back(), ' ');
    EXPECT_EQ(fuld.compare(0, vist.size(), vist), 0) << vist;
    EXPECT_EQ(vist.size() == fuld.size(), t.hel) << vist;
    // "Periode: " follows the shown name's own width, so a cut name moves the label left with it.
    EXPECT_EQ(periode->x, etiket + Bredde(skrevet->text.c_str(), TxtFont));
    EXPECT_LE(datoer->x + Bredde(datoer->text.c_str(), TxtFont), rc.right);
    for (int y = 0; y < 11; ++y)
      for (int x = 0; x < rc.right; ++x)
        ASSERT_NE(tavo::test::WindowPixel(StatusRude(), x, y), gammel) << x << "," << y;
  }
}

TEST_F(PlanTegning, ColoursByCase) {
  enum Rude { RAEKKER, CELLER, SUM };
  struct Tilfaelde {
    const char *navn;
    std::function<void()> saet;
    Rude rude;
    uint32_t kol, raekke;
    // Both checks take an index into FarveTab; -1 skips the check.
    int fyld;   // -1: not checked
    int tekst;  // -1: not checked
  };
  const Tilfaelde tilfaelde[] = {
      {"the cursor cell of an active window",
       [this] { E().Aktiv = 1, plan.StyrX.Pos.Aktuel = 6, plan.StyrY.Pos.Aktuel = 2; }, CELLER, 6, 2,
       1, 17},
      {"the cursor cell of an inactive window", [this] { plan.StyrX.Pos.Aktuel = 6, plan.StyrY.Pos.Aktuel = 2; },
       CELLER, 6, 2, 2, 19},
      {"a hidden subject row's caption", [this] { R(fag2).Skjult = 1; }, RAEKKER, 2, 3, 36, -1},
      {"a kind-14 row of a team activity",
       [this] {
         plan.Visning = 'M';
         plan.ObjTypeTab[fag2] = PLAN_OPG_TIMER;
       },
       RAEKKER, 2, 3, 45, 5},
      {"a week cell spread from the group", [this] { T(fag1, kUge).PlanStatus = 8; }, CELLER, 6, 2, 30,
       16},
      {"a week cell spread from a period", [this] { T(fag1, kUge).PlanStatus = 16; }, CELLER, 6, 2, 30,
       10},
      {"a week cell rounded on load", [this] { T(fag1, kUge).PlanStatus = 256 | 8; }, CELLER, 6, 2, 30,
       8},
      {"a week cell of another installation", [this] { T(fag1, kUge).PlanStatus = 1 | 8; }, CELLER, 6,
       2, 46, 16},
      {"a week cell with posted hours", [this] { T(fag1, kUge).PlanStatus = 2 | 8; }, CELLER, 6, 2, 46,
       16},
      {"Bud over the budget", [this] { R(fag1).Budget = 5; }, SUM, 3, 2, 30, 8},
      {"Bud within the budget", [this] { R(fag1).Budget = 8; }, SUM, 3, 2, 30, 16},
      {"Bud with the derived-value bit", [this] { R(fag1).Budget = FFGRUND_AFLEDT | 5; }, SUM, 3, 2,
       30, 8},
      {"MAX of 29 lessons", [this] { R(fag1).MaxLektioner = 290; }, SUM, 1, 2, 48, 8},
      {"MAX of 28 lessons", [this] { R(fag1).MaxLektioner = 280; }, SUM, 1, 2, 48, 16},
      {"a period of the marking-work view whose activity the group cannot plan",
       [this] { plan.UnderVisning = 1; }, CELLER, 2, 2, 9, -1},
      {"a period of the marking-work view whose activity the group can plan",
       [this] {
         plan.UnderVisning = 1;
         // A live membership record (status 64) of the activity in the group is what changes this
         // case from the one before it.
         Ny(tdffpgrel, tvffpgrel, FfpgrelRec{0, gruppe, akti, 0, kEgen, 0, 64});
       },
       CELLER, 2, 2, 30, -1},
  };
  Aabn();
  for (const Tilfaelde &t : tilfaelde) {
    SCOPED_TRACE(t.navn);
    // Each case starts with the cursor at column 2, row 1, away from the cells under test, unless
    // its setup moves it there.
    plan.StyrX.Pos.Aktuel = 2;
    plan.StyrY.Pos.Aktuel = 1;
    t.saet();
    tavo::test::ClearDrawnTexts();
    TegnPlan(&plan, PLAN_TEGN_ALT);
    // Each logical pane maps to its window handle and to the area PlanKolonneX needs for column
    // positions.
    const HWND rude = t.rude == RAEKKER ? E().hwndRaekkeHoved : t.rude == CELLER ? E().hwndCeller : E().hwndHoejre;
    const uint32_t omraade = t.rude == RAEKKER ? PLAN_OMR_VENSTRE : t.rude == CELLER ? PLAN_OMR_UGER : PLAN_OMR_HOEJRE;
    if (t.fyld >= 0) {
      // Pixel (1, 0) of the cell lies inside the fill, clear of the text and of the border on the
      // left.
      EXPECT_EQ(CellePixel(rude, omraade, t.kol, t.raekke, 1, 0), Fylder(t.fyld));
    }
    if (t.tekst >= 0) {
      const std::vector<DrawnText> v = CelleTekster(rude, omraade, t.kol, t.raekke);
      ASSERT_FALSE(v.empty());
      for (const DrawnText &d : v) EXPECT_EQ(d.text_color, FarveTab[t.tekst]) << d.text << " at " << d.x << "," << d.y << " bk " << d.bk_color;
    }
    // Back to the fixture's plan.
    E().Aktiv = 0;
    plan.Visning = 'A';
    plan.UnderVisning = 0;
    plan.ObjTypeTab[fag2] = PLAN_FAG;
    R(fag1).Budget = R(fag1).MaxLektioner = 0;
    R(fag2).Skjult = 0;
    T(fag1, kUge).PlanStatus = 0;
  }
}

TEST_F(PlanTegning, DayStripesOfAWeekCell) {
  // Ends on the Tuesday of the schedule period's first week, which begins
  // on a Thursday.
  const uint32_t kort = NyAkti("3c Hi", "Historie", 20240701, 20240730);
  // Gives the new activity the same skka_id as the fixture's first activity.
  TabRec<AktiRec>(tvakti, kort)->skka_id = TabRec<AktiRec>(tvakti, akti)->skka_id;
  const uint32_t hoved3 = Raekke(PLAN_AKTI, kort, 0, 0);
  Orden({hoved, fag1, fag2, hoved2, hoved3});
  // The column layout is a group total (31), two period columns (32) and three week columns (33),
  // including the Christmas week and kUge.
  Kolonner({{31}, {32, 1}, {33, 1, 202431}, {33, 1, 202452}, {33, 1, kUge}, {32, 2}});
  Aabn();
  const struct {
    const char *navn;
    uint32_t kol, raekke;
    bool cursor;
    int dage[5];
  } tilfaelde[] = {
      {"outside the schedule period, then outside the activity", 3, 5, false, {36, 36, 9, 9, 9}},
      {"no school in the Christmas week", 4, 1, false, {49, 49, 49, 49, 49}},
      {"all masks empty", 5, 1, false, {45, 45, 45, 45, 45}},
      {"a subject row, all masks empty", 5, 2, false, {30, 30, 30, 30, 30}},
      {"the cursor cell", 3, 5, true, {2, 2, 2, 2, 2}},
  };
  for (const auto &t : tilfaelde) {
    SCOPED_TRACE(t.navn);
    // Cases that do not test the cursor park it on column 1, row 4, clear of the cells they
    // sample.
    plan.StyrX.Pos.Aktuel = t.cursor ? t.kol : 1;
    plan.StyrY.Pos.Aktuel = t.cursor ? t.raekke : 4;
    TegnPlan(&plan, PLAN_TEGN_ALT);
    const int b = static_cast<int>(KolonneBreddeIOmraade(&plan, t.kol, PLAN_OMR_UGER));
    for (int d = 0; d < 5; ++d) {
      // Samples one pixel per weekday: days 1 to 4 at d × (b/5) + 2, and day 5 at b - 3. With b =
      // 40 that gives x 2, 10, 18, 26 and 37.
      const int dx = d < 4 ? d * (b / 5) + 2 : b - 3;
      EXPECT_EQ(CellePixel(E().hwndCeller, PLAN_OMR_UGER, t.kol, t.raekke, dx, 0), Fylder(t.dage[d]))
          << "day " << d + 1;
    }
  }
}

TEST_F(PlanTegning, FoldMarksOfRowsAndPeriods) {
  R(hoved2).Udfoldet = 0;  // folded: a click unfolds it
  Aabn();
  TegnPlan(&plan, PLAN_TEGN_ALT);
  // Collects only the two one-byte fold glyphs. Row 0 means the whole column, which is how header
  // panes are read.
  auto Glyf = [&](HWND rude, uint32_t omraade, uint32_t kol, int raekke) -> std::string {
    std::string g;
    const std::vector<DrawnText> v =
        raekke ? CelleTekster(rude, omraade, kol, static_cast<uint32_t>(raekke)) : KolonneTekster(rude, omraade, kol);
    for (const DrawnText &d : v)
      if (d.text.size() == 1 && (d.text[0] == '\x83' || d.text[0] == '\x84')) g += d.text;
    return g;
  };
  EXPECT_EQ(Glyf(E().hwndRaekkeHoved, PLAN_OMR_VENSTRE, 1, 1), "\x84");  // unfolded
  EXPECT_EQ(Glyf(E().hwndRaekkeHoved, PLAN_OMR_VENSTRE, 1, 2), "");      // a subject row has none
  EXPECT_EQ(Glyf(E().hwndRaekkeHoved, PLAN_OMR_VENSTRE, 1, 4), "\x83");  // folded
  EXPECT_EQ(Glyf(E().hwndKolHoved, PLAN_OMR_UGER, 2, 0), "\x84");       // period 1 is unfolded
  EXPECT_EQ(Glyf(E().hwndKolHoved, PLAN_OMR_UGER, 7, 0), "\x83");
  EXPECT_EQ(Glyf(E().hwndKolHoved, PLAN_OMR_UGER, 1, 0), "\x84");  // the columns disagree
  // The caption header: folded only when every row would unfold.
  EXPECT_EQ(Glyf(E().hwndHjoerneV, PLAN_OMR_VENSTRE, 1, 0), "\x84");
  // With both activity headings folded and only those rows shown, the caption header's mark flips
  // and the first row shows the folded glyph.
  R(hoved).Udfoldet = 0;
  Orden({hoved, hoved2});
  tavo::test::ClearDrawnTexts();
  TegnPlan(&plan, PLAN_TEGN_ALT);
  EXPECT_EQ(Glyf(E().hwndHjoerneV, PLAN_OMR_VENSTRE, 1, 0), "\x83");
  EXPECT_EQ(Glyf(E().hwndRaekkeHoved, PLAN_OMR_VENSTRE, 1, 1), "\x83");
}

TEST_F(PlanTegning, ADownKeyRepaintsOnlyThePreviousAndTheNewRow) {
  R(fag1).PerTab[1].Lektioner = 80;
  R(fag2).PerTab[1].Lektioner = 50;
  Aabn();
  plan.StyrY.Pos.Aktuel = 2;
  TegnPlan(&plan, PLAN_TEGN_ALT);
  plan.StyrY.Pos.Aktuel = 3;
  tavo::test::ClearDrawnTexts();
  // A row repaint after the cursor moved from row 2 to row 3.
  TegnPlan(&plan, PLAN_TEGN_RAEKKE);
  // The band runs from row 2's top to row 3's bottom. Every text's bottom edge must fall in it,
  // and each of the two rows must get at least one text.
  const int top = PlanRaekkeY(&plan, 2), bund = PlanRaekkeY(&plan, 3) + PlanRaekkeHoejde(&plan);
  for (HWND rude : {E().hwndRaekkeHoved, E().hwndCeller, E().hwndHoejre}) {
    const std::vector<DrawnText> v = Tekster(rude);
    int i2 = 0, i3 = 0;
    for (const DrawnText &d : v) {
      EXPECT_GT(d.y + d.height, top) << d.text;
      EXPECT_LE(d.y + d.height, bund) << d.text;
      (d.y + d.height <= PlanRaekkeY(&plan, 3) ? i2 : i3)++;
    }
    EXPECT_GT(i2, 0);
    EXPECT_GT(i3, 0);
  }
  // The header and corner panes draw nothing on a row repaint.
  for (HWND rude : {E().hwndKolHoved, E().hwndHjoerneV, E().hwndHjoerneH}) EXPECT_TRUE(Tekster(rude).empty());
  // The old cursor cell and the new one, as a whole repaint shows them.
  EXPECT_EQ(CellePixel(E().hwndCeller, PLAN_OMR_UGER, 2, 2, 1, 0), FarveTab[0]);
  EXPECT_EQ(CellePixel(E().hwndCeller, PLAN_OMR_UGER, 2, 3, 1, 0), FarveTab[2]);
  EXPECT_EQ(CellePixel(E().hwndHoejre, PLAN_OMR_HOEJRE, 2, 2, 1, 0), FarveTab[30]);
  EXPECT_EQ(CellePixel(E().hwndHoejre, PLAN_OMR_HOEJRE, 2, 3, 1, 0), FarveTab[2]);
}

TEST_F(PlanTegning, AnActiveWindowMakesTheCursorRowsObjectsCurrent) {
  Aabn();
  E().Aktiv = 1;
  // The program's date follows the cursor's column into the plan's period.
  const SkemaPeriodeData periode = SkemaPeriode;
  // A row that names no employee leaves the one remembered before it, so a
  // round of views comes back to the employee it left.
  const struct {
    char visning;
    uint32_t lx;  // the caption column under the cursor
    uint32_t foer;  // the current employee before the paint
    uint32_t akti, anfo, objekt;
  } tilfaelde[] = {
      {'A', 0, bo, akti, anne, akti},
      {'A', 4, anne, akti, bo, akti},  // on the M2 column
      {'M', 4, anne, akti, anne, anne},
      {'M', 4, bo, akti, bo, anne},
  };
  for (const auto &t : tilfaelde) {
    SCOPED_TRACE(testing::Message() << t.visning << " column " << t.lx << " after " << t.foer);
    // The employee remembered before the paint; a row with no employee under the cursor must leave
    // it as it is.
    tvanfo.AktuelRec = t.foer;
    plan.Visning = static_cast<uint8_t>(t.visning);
    plan.StyrLX.Pos.Aktuel = t.lx;
    plan.StyrY.Pos.Aktuel = 2;
    // Zeroing the date first proves that the paint itself moved it into the plan's period.
    SkemaPeriode.AktuelDato = 0;
    TegnPlan(&plan, PLAN_TEGN_ALT);
    EXPECT_EQ(tvakti.AktuelRec, t.akti);
    EXPECT_EQ(tvanfo.AktuelRec, t.anfo);
    EXPECT_EQ(plan.ValgtObjekt, t.objekt);
    EXPECT_GE(SkemaPeriode.AktuelDato, plan.Fradato);
    EXPECT_LE(SkemaPeriode.AktuelDato, plan.Tildato);
  }
  // An inactive window leaves them.
  E().Aktiv = 0;
  tvakti.AktuelRec = 0;
  SkemaPeriode.AktuelDato = 0;
  TegnPlan(&plan, PLAN_TEGN_ALT);
  EXPECT_EQ(tvakti.AktuelRec, 0u);
  EXPECT_EQ(SkemaPeriode.AktuelDato, 0u);
  // Restores the global schedule period so other tests see it unchanged.
  SkemaPeriode = periode;
}

TEST_F(PlanTegning, AnActivityCanBePlannedInTheGroupBetweenTwoDates) {
  // A live membership of the activity in the group, the starting point that each case changes one
  // thing away from.
  const uint32_t medlem = Ny(tdffpgrel, tvffpgrel, FfpgrelRec{0, gruppe, akti, 0, kEgen, 0, 64});
  AktiRec &a = *TabRec<AktiRec>(tvakti, akti);
  const struct {
    const char *navn;
    std::function<void()> saet;
    Dato fra, til;
    bool kan;
  } tilfaelde[] = {
      {"a live team activity of the group", [] {}, 20241111, 20241115, true},
      {"dates before the activity's", [] {}, 20240722, 20240726, false},
      {"the last day overlaps", [] {}, 20240729, 20240801, true},
      {"not a member of the group", [&] { TabRec<FfpgrelRec>(tvffpgrel, medlem)->Status = 0; }, 20241111, 20241115,
       false},
      {"no team", [&] { memcpy(a.Type, "OVAK", 5); }, 20241111, 20241115, false},
      {"cancelled", [&] { a.Aflyst = 'J'; }, 20241111, 20241115, false},
      {"deleted in EASY", [&] { a.Slettet_i_EASY = 1; }, 20241111, 20241115, false},
      {"not live", [&] { a.Status = 30; }, 20241111, 20241115, false},
      {"archived", [&] { a.Gruppe = 0x80000000u; }, 20241111, 20241115, false},
  };
  for (const auto &t : tilfaelde) {
    SCOPED_TRACE(t.navn);
    // The activity record is copied before the case and written back after it, so each case
    // changes only one field.
    const AktiRec gemt = a;
    t.saet();
    EXPECT_EQ(AktiKanPlanlaegges(akti, gruppe, t.fra, t.til), t.kan);
    a = gemt;
    // The membership is set live again here because one case cleared its status.
    TabRec<FfpgrelRec>(tvffpgrel, medlem)->Status = 64;
  }
  // Group 0 never allows planning.
  EXPECT_FALSE(AktiKanPlanlaegges(akti, 0, 20241111, 20241115));
}

TEST_F(PlanTegning, ANumberCellIsFilledWrittenAndClosed) {
  Aabn();
  EnsDC *dc = &E().dc[ENSDC_CELLER];
  // The draw log and pixels checked below bear out 42 written at (10, 100), padded to "  42" with
  // text colour FarveTab[8]. The fill FarveTab[46] reaches x 10 to 49 at y 113, and x 50 has the
  // dark 3D shadow colour.
  PlanTegnTal(dc, 42, 4, 10, 100, 40, 14, 46, 8);
  const std::vector<DrawnText> v = Tekster(E().hwndCeller);
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].text, "  42");
  EXPECT_EQ(v[0].x, 10);
  EXPECT_EQ(v[0].y, 100);
  EXPECT_EQ(v[0].text_color, FarveTab[8]);
  EXPECT_EQ(tavo::test::WindowPixel(E().hwndCeller, 10, 113), FarveTab[46]);
  EXPECT_EQ(tavo::test::WindowPixel(E().hwndCeller, 49, 113), FarveTab[46]);
  EXPECT_EQ(tavo::test::WindowPixel(E().hwndCeller, 50, 105), GetSysColor(COLOR_3DDKSHADOW));
}

TEST(PlanTegningRegler, TheBudgetIsExceededWhenTheWholeLessonsPassIt) {
  // A plan built in memory with one row, which is enough to test the budget rule without a window.
  Plan plan{};
  GrundRaekke raekker[2]{};
  plan.GrundTab = raekker;
  plan.GrundTabAntal = 1;
  const struct {
    uint32_t budget, tiendedele;
    bool over;
  } tilfaelde[] = {
      {0, 500, false}, {5, 50, false}, {5, 54, false}, {5, 55, true},  // 5.5 lessons round to 6
      {FFGRUND_AFLEDT | 5, 60, true}, {FFGRUND_AFLEDT, 60, false},
  };
  for (const auto &t : tilfaelde) {
    raekker[1].Budget = t.budget;
    raekker[1].SumLektioner = t.tiendedele;
    EXPECT_EQ(PlanBudgetOverskredet(&plan, 1), t.over) << t.budget << " / " << t.tiendedele;
  }
  // Row 2 lies past GrundTabAntal, and the function answers false for it.
  EXPECT_FALSE(PlanBudgetOverskredet(&plan, 2));
}

}  // namespace
