// The changed-events panes (line counts, headings and their marks) and the
// entry window's time line.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "BRIKIND.h"
#include "LISTBOX.h"
#include "RETINFO.h"
#include "SWITCH.h"
#include "beg_fixture.h"
#include "tavo/test_gdi.h"

namespace {

using namespace begtest;

// Copies the per-block line counts that RetInfoLinjer writes into a fixed array of kRetInfoBlokke
// entries into a vector, so a whole row can be compared with one EXPECT_EQ.
std::vector<uint32_t> Linjer(const AVS &a, const char *bogstaver) {
  uint32_t l[kRetInfoBlokke];
  RetInfoLinjer(&a, bogstaver, l);
  return std::vector<uint32_t>(l, l + kRetInfoBlokke);
}

// Value-initialises the AVS so only the four counts are non-zero; RetInfoLinjer is then fed counts
// alone, with no properties behind them.
AVS Begivenhed(uint32_t akti, uint32_t anfo, uint32_t loka, uint32_t bem) {
  AVS a{};
  a.aktiAntal = akti;
  a.anfoAntal = anfo;
  a.lokaAntal = loka;
  a.bemAntal = bem;
  return a;
}

// Each row gives an event's counts and the letters of the blocks shown, and expects twelve lines
// in all unless the remark alone needs more. In the first row, 8+1+5+1+2 comes to 17, and cuts
// bring it down to 4+1+4+1+2. A block whose letter is missing gets 0 lines. In the last row,
// twenty remark lines leave every other block at one line.
TEST(RetInfoLinjeTal, CutToTwelveFromTheLargestBlock) {
  struct {
    const char *navn;
    AVS avs;
    const char *bogstaver;
    std::vector<uint32_t> linjer;  // activities, subject, employees, rooms, remark
  } tab[] = {
      // 17 lines: activities give up to the tie with the employees, then the
      // employees lead and give one.
      {"8 activities, 5 employees, 1 room", Begivenhed(8, 5, 1, 0), "KSMLB", {4, 1, 4, 1, 2}},
      {"within 12", Begivenhed(2, 0, 0, 1), "KSMLB", {2, 1, 1, 1, 2}},
      {"rooms lead", Begivenhed(1, 2, 12, 0), "KSMLB", {1, 1, 2, 6, 2}},
      {"only the letters present", Begivenhed(9, 9, 9, 9), "KM", {6, 0, 6, 0, 0}},
      {"a long remark stops at one line each", Begivenhed(3, 3, 3, 20), "KSMLB", {1, 1, 1, 1, 20}},
  };
  // The row's name is streamed into the failure message, so a mismatch names its case.
  for (const auto &t : tab) EXPECT_EQ(Linjer(t.avs, t.bogstaver), t.linjer) << t.navn;
}

// The flags are long form, key and mark. The key only turns into an & prefix on the remark
// heading; the activities heading ignores it. The mark adds " *" to both the long and the short
// form.
TEST(RetInfoOverskrifter, LongShortMarkedAndTheRemarkKey) {
  char buf[32];
  EXPECT_STREQ(RetInfoOverskrift(RI_ANFO, true, false, true, buf, sizeof buf), "Medarbejdere *");
  EXPECT_STREQ(RetInfoOverskrift(RI_AKTI, false, true, false, buf, sizeof buf), "Akt");
  EXPECT_STREQ(RetInfoOverskrift(RI_BEM, true, true, false, buf, sizeof buf), "&Bemærkning");
  EXPECT_STREQ(RetInfoOverskrift(RI_BEM, false, true, true, buf, sizeof buf), "&Bem *");
  EXPECT_STREQ(RetInfoOverskrift(RI_BEM, true, false, false, buf, sizeof buf), "Bemærkning");
}

// Each test gets a visible 900x400 popup host and the fixture's avs filled with the activities,
// two employees with 45 and 30 minutes, one room and a subject. The window classes are registered
// before any pane is made.
class RetInfoRude : public BegMappe {
 protected:
  void SetUp() override {
    BegMappe::SetUp();
    RegistrerRetInfoKlasse(0);
    RegistrerListeKlasser(0);
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "RetInfoTestVaert";
    RegisterClassA(&wc);
    vaert = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP | WS_VISIBLE, 0, 0, 900, 400, 0, 0, 0, nullptr);
    for (uint32_t a : akti) AddAVSEgenskab(&avs, 'K', a, 0, 0);
    AddAVSEgenskab(&avs, 'M', anfo[0], laerer, 45);
    AddAVSEgenskab(&avs, 'M', anfo[1], laerer, 30);
    AddAVSEgenskab(&avs, 'L', loka[0], 0, 0);
    AddAVSEgenskab(&avs, 'U', skfa, 0, 0);
  }
  void TearDown() override {
    DestroyWindow(vaert);
    BegMappe::TearDown();
  }
  // The headings drawn by the pane's paint.
  std::set<std::string> Tegnet(HWND rude) {
    // Clears the recorded texts, then invalidates with erase and forces a synchronous paint. Only
    // text drawn into this very window is kept, so children and the host don't leak in.
    tavo::test::ClearDrawnTexts();
    InvalidateRect(rude, nullptr, TRUE);
    UpdateWindow(rude);
    std::set<std::string> s;
    for (const auto &d : tavo::test::DrawnTexts())
      if (d.hwnd == rude) s.insert(d.text);
    return s;
  }
  HWND vaert = 0;
};

TEST_F(RetInfoRude, MinutesMarkOnlyTheEmployeesAndTheChangedPaneKeysTheRemark) {
  // All five letters are shown, so each block gets a heading; the last argument is the pane's
  // title, which is checked among the drawn texts.
  HWND rude = CreateRetInfoWnd(0, vaert, 0, 0, 599, 299, &avs, 0, "KSMLB", "INDHOLD RETTET TIL");
  ASSERT_TRUE(rude);
  ShowWindow(rude, SW_SHOW);
  EXPECT_TRUE(RetInfoLangeOverskrifter(rude));
  auto tekster = Tegnet(rude);
  EXPECT_TRUE(tekster.count("INDHOLD RETTET TIL"));
  for (const char *o : {"Aktiviteter", "Skolefag", "Medarbejdere", "Lokaler", "Bemærkning"})
    EXPECT_TRUE(tekster.count(o)) << o;

  // Changes only the second employee's minutes (30 to 40). DATA_AENDRET2 makes the pane take the
  // change, so only the employees' mark is set.
  avs.minutTab[1] = 40;
  SendMessageA(rude, DATA_AENDRET2, 0, 0);
  bool m[kRetInfoBlokke];
  RetInfoMaerker(rude, m);
  EXPECT_EQ(std::vector<bool>(m, m + kRetInfoBlokke), (std::vector<bool>{false, false, true, false, false}));
  tekster = Tegnet(rude);
  EXPECT_TRUE(tekster.count("Medarbejdere *"));
  EXPECT_TRUE(tekster.count("Aktiviteter"));
  EXPECT_FALSE(tekster.count("Aktiviteter *"));

  // A changed room role marks the rooms; going back unmarks the employees.
  avs.minutTab[1] = 30;
  avs.lokrolleTab[0] = 5;
  // No DATA_AENDRET2 is sent here, so the marks are expected to follow the avs as it stands now.
  // Undoing the minutes clears the employees' mark, and the room role sets the rooms' mark.
  RetInfoMaerker(rude, m);
  EXPECT_EQ(std::vector<bool>(m, m + kRetInfoBlokke), (std::vector<bool>{false, false, false, true, false}));
  DestroyWindow(rude);
}

// The staff layout of the shipped layout file: initials and number, name.
void LaesPersonaleLayout() {
  // Passes an in-memory copy of the layout text to the switch reader as if it were read from
  // TavoSwt.ini. The size minus one leaves out the string's terminating NUL.
  const char layout48[] = "[ObjectSwitchField]\n48,M,0,224,0,2,0,0,9,0,1,T,0\n48,M,0,210,0,2,0,0,15,0,0,T,0\n";
  FILE *f = fmemopen(const_cast<char *>(layout48), sizeof layout48 - 1, "r");
  int sektion = 0;
  switch_intern::LaesLayoutFil(f, "TavoSwt.ini", &sektion);
  fclose(f);
}

// Each employee of a pane shows its minutes right of the list's layout and
// its source's mark 51 pixels on, as the other staff panels do; a changed
// minute figure is shown, not only marked in the heading.
TEST_F(RetInfoRude, EachEmployeeShowsItsMinutesAndItsSourcesMark) {
  LaesPersonaleLayout();
  avs.hvorfraTab[0] = 6;  // F
  avs.hvorfraTab[1] = 0;  // no mark
  // The employees alone: the value column is the staff list's own.
  HWND rude = CreateRetInfoWnd(0, vaert, 0, 0, 599, 299, &avs, 0, "M", "INDHOLD RETTET TIL");
  ASSERT_TRUE(rude);
  ShowWindow(rude, SW_SHOW);
  // With only "M" shown, the pane's first child is the employee list. Its ListeInfo is kept in
  // GWLP_USERDATA.
  HWND med = GetWindow(rude, GW_CHILD);
  auto *li = med ? reinterpret_cast<ListeInfo *>(GetWindowLongPtrA(med, GWLP_USERDATA)) : nullptr;
  ASSERT_TRUE(li && li->kind == 'M') << "no employee list in the pane";
  const int layout = li->layoutWidth;
  ASSERT_GT(layout, 0);
  // What is drawn right of the layout: "x,y text".
  auto hoejreForLayout = [&] {
    tavo::test::ClearDrawnTexts();
    InvalidateRect(med, nullptr, TRUE);
    UpdateWindow(med);
    std::vector<std::string> v;
    for (const auto &d : tavo::test::DrawnTexts())
      if (d.hwnd == med && d.x >= layout)
        v.push_back(std::to_string(d.x - layout) + "," + std::to_string(d.y) + " " + d.text);
    return v;
  };
  const std::string r = std::to_string(kListeRaekke);
  // The first row shows 45,00 and its mark F 51 pixels on. The second row sits one kListeRaekke
  // lower and shows 30,00 with no mark text, since its source is 0.
  EXPECT_EQ(hoejreForLayout(), (std::vector<std::string>{"0,0  45,00", "51,0 F", "0," + r + "  30,00"}));
  avs.minutTab[1] = 40;
  SendMessageA(rude, DATA_AENDRET2, 0, 0);
  // After the update, the second row shows the new figure 40,00 and not the old one.
  EXPECT_EQ(hoejreForLayout(), (std::vector<std::string>{"0,0  45,00", "51,0 F", "0," + r + "  40,00"}));
  DestroyWindow(rude);
}

// A pane that cuts its staff list to fewer lines than it holds gives the list
// its scroll bar; the value column is wider by the bar, so the minutes stay
// right of the names as in a list that is whole.
TEST_F(RetInfoRude, ACutStaffListHasRoomForItsScrollBar) {
  LaesPersonaleLayout();
  const struct {
    const char *navn;
    uint32_t flere;  // employees added to the fixture's two
    bool skaaret;
  } tab[] = {{"two employees, whole", 0, false}, {"fourteen, cut to twelve lines", 12, true}};
  for (const auto &t : tab) {
    SCOPED_TRACE(t.navn);
    // The additions pile up in the fixture's avs. The first row adds none, and the second brings
    // it to fourteen employees.
    for (uint32_t i = 0; i < t.flere; ++i) AddAVSEgenskab(&avs, 'M', anfo[2], laerer, 45);
    HWND rude = CreateRetInfoWnd(0, vaert, 0, 0, 599, 299, &avs, 0, "M", "INDHOLD RETTET TIL");
    ASSERT_TRUE(rude);
    ShowWindow(rude, SW_SHOW);
    HWND med = GetWindow(rude, GW_CHILD);
    auto *li = med ? reinterpret_cast<ListeInfo *>(GetWindowLongPtrA(med, GWLP_USERDATA)) : nullptr;
    ASSERT_TRUE(li && li->kind == 'M') << "no employee list in the pane";
    tavo::test::ClearDrawnTexts();
    InvalidateRect(med, nullptr, TRUE);
    UpdateWindow(med);
    EXPECT_EQ(li->scrollBar != 0, t.skaaret);
    RECT k{};
    GetClientRect(med, &k);
    // The client width is the layout, plus the staff list's extra column, plus the scroll bar's
    // width only when the list is cut.
    EXPECT_EQ(k.right, li->layoutWidth + MedaListeEkstra() + (t.skaaret ? ListeSkrollBredde() : 0));
    int figurer = 0;
    // Only the minute figures hold a comma (the decimal comma), so they are the texts checked
    // against the name column.
    for (const auto &d : tavo::test::DrawnTexts())
      if (d.hwnd == med && std::strchr(d.text.c_str(), ',')) {
        ++figurer;
        EXPECT_GE(d.x, li->layoutWidth) << "\"" << d.text << "\" at row " << d.y << " covers the name";
      }
    EXPECT_GT(figurer, 0) << "no minutes drawn";
    DestroyWindow(rude);
  }
}

// Every list of the pane cut to fewer lines than it holds has room for its
// scroll bar right of its layout: made so, or grown so by a change.
TEST_F(RetInfoRude, EveryCutListHasRoomForItsScrollBar) {
  LaesPersonaleLayout();
  const struct {
    char bogstav;
    bool voksede;  // cut by a change after the pane was made
  } sager[] = {{'K', false}, {'L', false}, {'K', true}, {'L', true}, {'M', true}};
  for (const auto &s : sager) {
    SCOPED_TRACE(std::string(1, s.bogstav) + (s.voksede ? ", grown" : ", made cut"));
    AVS a{};
    // Adds n entries of the case's kind only. Activities alternate between two ids and employees
    // between three.
    auto tilfoej = [&](uint32_t n) {
      for (uint32_t i = 0; i < n; ++i) {
        if (s.bogstav == 'K') AddAVSEgenskab(&a, 'K', akti[i % 2], 0, 0);
        if (s.bogstav == 'L') AddAVSEgenskab(&a, 'L', loka[0], 0, 0);
        if (s.bogstav == 'M') AddAVSEgenskab(&a, 'M', anfo[i % 3], laerer, 45);
      }
    };
    // Made-cut cases begin with fifteen entries. Grown cases begin whole with two and reach
    // fifteen after the later thirteen.
    tilfoej(s.voksede ? 2 : 15);
    const char bogstaver[2] = {s.bogstav, '\0'};
    HWND rude = CreateRetInfoWnd(0, vaert, 0, 0, 599, 299, &a, 0, bogstaver, "INDHOLD RETTET TIL");
    ASSERT_TRUE(rude);
    ShowWindow(rude, SW_SHOW);
    HWND liste = GetWindow(rude, GW_CHILD);
    auto *li = liste ? reinterpret_cast<ListeInfo *>(GetWindowLongPtrA(liste, GWLP_USERDATA)) : nullptr;
    ASSERT_TRUE(li && li->kind == s.bogstav) << "no list of its kind in the pane";
    // Only the staff list has the extra column beyond its layout.
    const int32_t ekstra = s.bogstav == 'M' ? MedaListeEkstra() : 0;
    RECT k{};
    if (s.voksede) {
      GetClientRect(liste, &k);
      // Before growing, the list holds all its lines, so no room is kept for a scroll bar.
      EXPECT_EQ(k.right, li->layoutWidth + ekstra) << "whole";
      tilfoej(13);
      SendMessageA(rude, DATA_AENDRET2, 0, 0);
    }
    UpdateWindow(liste);
    GetClientRect(liste, &k);
    EXPECT_EQ(k.right, li->layoutWidth + ekstra + ListeSkrollBredde());
    DestroyWindow(rude);
    // The local AVS is freed on each pass, since every case builds its own.
    CleanupAVS(&a);
  }
}

TEST_F(RetInfoRude, ANarrowPaneTakesTheShortHeadings) {
  // RetInfoBredde is asked for the width within a limit. With 2000 the pane gets its full width;
  // one pixel less gives a smaller width, and a limit of 20 is returned as it stands.
  const int32_t bred = RetInfoBredde("KSMLB", 2000);
  const int32_t smal = RetInfoBredde("KSMLB", bred - 1);
  EXPECT_LT(smal, bred);
  EXPECT_EQ(RetInfoBredde("KSMLB", 20), 20);
  HWND rude = CreateRetInfoWnd(0, vaert, 0, 0, 60, 200, &avs, 0, "KSMLB", "OPRINDELIGT INDHOLD");
  ASSERT_TRUE(rude);
  ShowWindow(rude, SW_SHOW);
  // At 60 pixels the pane takes the short headings.
  EXPECT_FALSE(RetInfoLangeOverskrifter(rude));
  // The subject is changed after the pane was made and before painting, so the short subject
  // heading comes out marked.
  avs.skfa_id = 0;
  const auto tekster = Tegnet(rude);
  EXPECT_TRUE(tekster.count("Fag *"));
  EXPECT_TRUE(tekster.count("Akt"));
  EXPECT_FALSE(tekster.count("Aktiviteter"));
  DestroyWindow(rude);
}

// ==================================================================== time line

TEST_F(RetInfoRude, TimeLineTextsAndLabels) {
  // The standard lesson length is set to 45 minutes, and each row's figures rest on it.
  GlobalIndstillinger.standardlektionslengde = 45;
  const uint32_t saerlig = Rolle({"SP", "", "810"});
  struct {
    const char *navn;
    char visning, mode, art;
    uint32_t start, slut;
    float std;
    uint32_t rolle;
    const char *tid, *lekt;
    bool tidEtiket;
  } tab[] = {
      {"lesson mode", 'L', 'B', 'S', 800, 845, 1.0f, 0, "08:00-08:45", "1,00", false},
      {"day mode", 'D', 'B', 'S', 800, 1530, 8.333f, 0, "08:00-15:30", "8,33", true},
      {"time mode, new event", 'T', 'B', 'S', 905, 1000, 1.25f, 0, "09:05-10:00", "1,25", false},
      {"time mode, changing", 'T', 'R', 'S', 905, 1000, 1.25f, 0, "09:05-10:00", "1,25", true},
      {"hundredths rounded with the whole part", 'D', 'R', 'S', 800, 1000, 1.996f, 0, "08:00-10:00", "2,00",
       true},
      {"special schedule with a special role", 'D', 'B', 'P', 800, 1200, 4.0f, saerlig, "10:30-12:00", "2,00",
       true},
      {"special schedule with an ordinary role", 'D', 'B', 'P', 800, 1200, 4.0f, laerer, "08:00-12:00", "4,00",
       true},
  };
  // One BrikIndStruct is reused for every row. Only Visning and Mode change between rows, and the
  // time line is drawn into the host.
  BrikIndStruct b{};
  b.hwnd = vaert;
  b.TidLinjeRekt = {10, 10, 400, 30};
  for (const auto &t : tab) {
    SCOPED_TRACE(t.navn);
    // The global AktuelAVS is emptied on every row, so an employee from a special-role row doesn't
    // carry over into the next one.
    CleanupAVS(&AktuelAVS);
    AktuelAVS.Art = t.art;
    AktuelAVS.Starttid = t.start;
    AktuelAVS.Sluttid = t.slut;
    AktuelAVS.Antal_std_lektioner = t.std;
    if (t.rolle) AddAVSEgenskab(&AktuelAVS, 'M', anfo[0], t.rolle, 0);
    AktuelAVS.Antal_std_lektioner = t.std;
    b.Visning = t.visning;
    b.Mode = t.mode;
    tavo::test::ClearDrawnTexts();
    TegnTidLinje(&b);
    std::set<std::string> s;
    // Texts are collected whatever window they land in, since the time line is drawn straight
    // through the struct's hwnd.
    for (const auto &d : tavo::test::DrawnTexts()) s.insert(d.text);
    EXPECT_TRUE(s.count(t.tid));
    EXPECT_TRUE(s.count(t.lekt));
    EXPECT_TRUE(s.count("Lekt:"));
    // "Tid:" is expected in day mode and in time mode while changing ('R'), but not in lesson mode
    // or in time mode for a new event.
    EXPECT_EQ(s.count("Tid:"), t.tidEtiket ? 1u : 0u);
  }
  // Leaves the global AktuelAVS empty for the tests that follow.
  CleanupAVS(&AktuelAVS);
}

}  // namespace
