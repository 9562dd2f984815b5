/*
 * Tests how the program's colour table (FarveTab), its GDI palette and its brushes are built from
 * system colours and from a tavo.pal file in the test data folder, and how the frame and rectangle
 * fill helpers paint. Each test writes its files with SkrivIni first and then calls Init, because
 * the files are read during Init. Results are checked through the shared globals (FarveTab,
 * TavoPalette, FaaFarver, FarveBrush, FarveSolidBrush) and through pixels painted into memory DCs.
 * Some tests also start the dialog script, which records message boxes so a complaint can be
 * checked without a window showing.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FARVER.h"
#include "palette_fixture.h"
#include "tavo/test_dialog.h"

namespace {

using ui_test::MemDC;

// Init rebuilds every colour global at the given screen depth, so one test can call it several
// times, for example at 32 and then 8 bits.
class Palette : public ui_test::DataMappe {
 protected:
  // The default of 32 bits is above 8, so the low-colour path (FaaFarver) stays off unless a test
  // asks for it.
  void Init(int bpp = 32) { farver_intern::InitPaletteDybde(bpp); }
};

// Listed system slots take GetSysColor values; slots a file would set (3, 12, 20, 45, 59) stay 0
// when no file exists.
TEST_F(Palette, DefaultsWithoutAFile) {
  Init();
  const struct {
    int slot;
    COLORREF farve;
  } forventet[] = {
      {0, GetSysColor(COLOR_WINDOW)},
      {1, GetSysColor(COLOR_ACTIVECAPTION)},
      {2, GetSysColor(COLOR_INACTIVECAPTION)},
      {16, GetSysColor(COLOR_BTNTEXT)},
      {17, GetSysColor(COLOR_CAPTIONTEXT)},
      {19, GetSysColor(COLOR_INACTIVECAPTIONTEXT)},
      {30, GetSysColor(COLOR_WINDOW)},
      {31, GetSysColor(COLOR_WINDOWTEXT)},
      {50, RGB(79, 98, 40)},
      {54, RGB(242, 220, 219)},
      {58, RGB(250, 230, 230)},
      {3, 0},
      {12, 0},
      {20, 0},
      {45, 0},
      {59, 0},
  };
  for (const auto &f : forventet) EXPECT_EQ(FarveTab[f.slot], f.farve) << "slot " << f.slot;

  // Every palette entry mirrors its table slot and is marked PC_RESERVED.
  ASSERT_NE(TavoPalette, 0u);
  PALETTEENTRY e[kAntalFarver];
  ASSERT_EQ(GetPaletteEntries(TavoPalette, 0, kAntalFarver, e), static_cast<UINT>(kAntalFarver));
  for (int i = 0; i < kAntalFarver; ++i) {
    EXPECT_EQ(RGB(e[i].peRed, e[i].peGreen, e[i].peBlue), FarveTab[i]) << i;
    EXPECT_EQ(e[i].peFlags, PC_RESERVED) << i;
  }
  EXPECT_FALSE(FaaFarver);
}

// Every entry of a palette file lands in its slot, in the table and in the
// program palette alike.
TEST_F(Palette, FileEntriesRoundTripToTheirSlots) {
  // slot[i] is the table slot that file entry i sets, with -1 where the entry sets none here.
  // Entry i carries (i+10, i+100, 200+i), so entry 0 puts (10,100,200) into slot 3.
  const int slot[32] = {3,  6,  9,  12, 15, 18, 21, 24, 27, 4,  5,  7,  8,  10, 11, 13,
                        14, -1, -1, -1, -1, 33, 36, 32, 20, 22, 39, 45, 46, 47, 48, 42};
  std::string fil = "TAVO Palette\n";
  for (int i = 0; i < 32; ++i)
    fil += std::to_string(i) + " (" + std::to_string(i + 10) + "," + std::to_string(i + 100) +
           "," + std::to_string(200 + i) + ")\n";
  SkrivIni("tavo.pal", fil);
  Init();
  PALETTEENTRY e[kAntalFarver];
  GetPaletteEntries(TavoPalette, 0, kAntalFarver, e);
  for (int i = 0; i < 32; ++i) {
    if (slot[i] < 0) continue;
    const COLORREF c = RGB(i + 10, i + 100, 200 + i);
    EXPECT_EQ(FarveTab[slot[i]], c) << "entry " << i;
    EXPECT_EQ(RGB(e[slot[i]].peRed, e[slot[i]].peGreen, e[slot[i]].peBlue), c) << "entry " << i;
  }
  // Entries 17, 19 and 20 have no slot; 18 needs temafarver "nej".
  EXPECT_EQ(FarveTab[0], GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(FarveTab[16], GetSysColor(COLOR_BTNTEXT));
}

// Each line is judged on its own, so a bad line leaves its slot at its default and later lines
// still apply. Stray text, a leading blank, a missing value, missing brackets and an entry number
// outside the map are all rejected, but "9(7,8,9)" without a blank is accepted. The empty-line
// case checks slot 24, entry 7's slot, which also proves that the "7 (9,9,9)" in the second
// 29-character piece of the long line was not taken.
TEST_F(Palette, BadLinesAreSkippedOneByOne) {
  const struct {
    const char *linie;
    int slot;        // slot the line would set
    COLORREF farve;  // what the slot holds afterwards
  } tilfaelde[] = {
      {"3 (255,0,0)", 12, RGB(255, 0, 0)},
      {"17 (1,2,3)", 17, GetSysColor(COLOR_CAPTIONTEXT)},
      {"40 (1,2,3)", 40, 0},
      {"0 (1,2,3) // note", 3, 0},
      {"1 no. (1,2,3)", 6, 0},
      {" 2 (1,2,3)", 9, 0},
      {"4 (1,2)", 15, 0},
      {"5 1,2,3", 18, 0},
      {"9(7,8,9)", 4, RGB(7, 8, 9)},
      // 29 characters at a time: the second piece starts with a blank.
      {"6 (1,1,1)                         7 (9,9,9)", 21, RGB(1, 1, 1)},
      {"", 24, 0},
  };
  std::string fil = "Palette\n";
  for (const auto &t : tilfaelde) fil += std::string(t.linie) + "\n";
  SkrivIni("tavo.pal", fil);
  Init();
  for (const auto &t : tilfaelde) EXPECT_EQ(FarveTab[t.slot], t.farve) << t.linie;
}

// The palette a new installation gets: read without a complaint, it gives
// every slot a file can set a colour, and the slots that panes fill stand
// apart from the text drawn on them, as the kind colours drawn as text stand
// apart from the list background.
TEST_F(Palette, TheShippedPaletteKeepsTextReadable) {
  // The file is copied byte for byte into the test folder, so the check covers exactly what ships.
  std::ifstream i(TAVO_SOURCE_DIR "/resources/orvane/tavo.pal", std::ios::binary);
  ASSERT_TRUE(i) << "the shipped palette";
  SkrivIni("tavo.pal", std::string(std::istreambuf_iterator<char>(i), std::istreambuf_iterator<char>()));
  // With the script running, any message box is recorded instead of shown, so an empty list means
  // the file loaded without a complaint.
  tavo::test::StartDialogScript();
  Init();
  EXPECT_TRUE(tavo::test::MessageBoxesShown().empty());
  tavo::test::StopDialogScript();
  // Perceived brightness from 0 to 255 using 299/587/114 per mille weights, for example white
  // gives 255 and black gives 0. A gap above 128 demands strong contrast.
  auto lys = [](COLORREF c) { return (299 * GetRValue(c) + 587 * GetGValue(c) + 114 * GetBValue(c)) / 1000; };
  // Pane slots are compared with slot 16, the text colour, and the text slots are compared with
  // slot 0, the background. Slots 45–48 default to 0, so a non-zero value shows the file set them.
  const int grunde[] = {3, 6, 9, 12, 15, 18, 21, 24, 27, 20, 22, 32, 33, 36, 39, 42};
  for (int slot : grunde) EXPECT_GT(lys(FarveTab[slot]) - lys(FarveTab[16]), 128) << "slot " << slot;
  const int tekster[] = {4, 5, 7, 8, 10, 11, 13, 14};
  for (int slot : tekster) EXPECT_GT(lys(FarveTab[0]) - lys(FarveTab[slot]), 128) << "slot " << slot;
  for (int slot : {45, 46, 47, 48}) EXPECT_NE(FarveTab[slot], 0u) << "slot " << slot;
}

// A first line other than the expected header rejects the whole file. Entry 3 is not applied, and
// exactly one information box reports the problem.
TEST_F(Palette, AFileOfTheWrongTypeChangesNothing) {
  SkrivIni("tavo.pal", "Farver\n3 (255,0,0)\n");
  tavo::test::StartDialogScript();
  Init();
  EXPECT_EQ(FarveTab[12], 0u);
  const auto bokse = tavo::test::MessageBoxesShown();
  tavo::test::StopDialogScript();
  ASSERT_EQ(bokse.size(), 1u);
  EXPECT_EQ(bokse[0].caption, "Fejl");
  EXPECT_EQ(bokse[0].text, "Filen 'tavo.pal' er ikke af den forventede type.");
  EXPECT_EQ(bokse[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));
}

// Entry 18 reaches slot 0 only when temafarver is "nej" in any case and the depth is above 8; 16
// bits counts. A "ja", a missing key or 8 bits keeps COLOR_WINDOW.
TEST_F(Palette, Entry18SetsTheBackgroundOnlyWithoutThemeColoursOnARichScreen) {
  const struct {
    const char *tema;
    int bpp;
    bool fraFil;
  } tilfaelde[] = {{"nej", 32, true}, {"NEJ", 16, true}, {"ja", 32, false},
                   {nullptr, 32, false}, {"nej", 8, false}};
  for (const auto &t : tilfaelde) {
    SkrivIni("tavo.pal", "Palette\n18 (1,2,3)\n");
    // A null tema writes an empty tavo.ini, so the key is absent.
    SkrivIni("tavo.ini", t.tema ? std::string("[farver]\ntemafarver=") + t.tema + "\n" : "");
    Init(t.bpp);
    EXPECT_EQ(FarveTab[0], t.fraFil ? RGB(1, 2, 3) : GetSysColor(COLOR_WINDOW))
        << (t.tema ? t.tema : "-") << " " << t.bpp;
  }
}

// At 8 bits brushes 0–2 are the system's own; a second Init at 32 bits replaces them.
TEST_F(Palette, LowColourScreenUsesSystemBrushesForTheFirstThree) {
  Init(8);
  EXPECT_TRUE(FaaFarver);
  EXPECT_EQ(FarveBrush[0], GetSysColorBrush(COLOR_BTNFACE));
  EXPECT_EQ(FarveBrush[1], GetSysColorBrush(COLOR_ACTIVECAPTION));
  EXPECT_EQ(FarveBrush[2], GetSysColorBrush(COLOR_INACTIVECAPTION));
  Init(32);
  EXPECT_NE(FarveBrush[0], GetSysColorBrush(COLOR_BTNFACE));
}

// Pixels of an 8 x 8 fill with a brush, the palette selected.
std::vector<COLORREF> Fyld(HBRUSH brush) {
  // Pixels are collected row by row, so pixel (x, y) sits at index y * 8 + x.
  MemDC m(8, 8);
  SelectPalette(m.dc, TavoPalette, FALSE);
  RealizePalette(m.dc);
  const RECT rc = {0, 0, 8, 8};
  FillRect(m.dc, &rc, brush);
  std::vector<COLORREF> px;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) px.push_back(m.Px(x, y));
  return px;
}

// A brush of two colours paints their mix: on a screen of more than 8 bits
// the colour half way between them, on a screen of few colours a
// checkerboard of the two.
TEST_F(Palette, BrushesPaintTheirColours) {
  // Distinct colours for the slots the brushes mix.
  SkrivIni("tavo.pal",
           "Palette\n0 (200,0,0)\n3 (0,200,0)\n9 (0,0,200)\n24 (10,20,30)\n28 (40,50,60)\n");
  // The file's entries 0, 3, 9, 24 and 28 land in slots 3, 12, 4, 20 and 46, the slots the brushes
  // below read.
  for (const int bpp : {32, 8}) {
    SCOPED_TRACE(bpp);
    Init(bpp);
    ASSERT_EQ(FarveTab[3], RGB(200, 0, 0));
    ASSERT_EQ(FarveTab[20], RGB(10, 20, 30));
    const struct {
      int brush;
      COLORREF a, b;  // the two colours mixed
    } tilfaelde[] = {
        {3, FarveTab[3], FarveTab[3]},     {12, FarveTab[12], FarveTab[12]},
        {4, FarveTab[1], FarveTab[3]},     {5, FarveTab[2], FarveTab[3]},
        {13, FarveTab[1], FarveTab[12]},   {37, FarveTab[1], FarveTab[36]},
        {59, FarveTab[2], FarveTab[57]},   {30, FarveTab[30], FarveTab[30]},
        {32, FarveTab[32], FarveTab[32]},  {49, FarveTab[20], FarveTab[20]},
        {46, FarveTab[46], FarveTab[46]},  {33, FarveTab[33], FarveTab[33]},
    };
    for (const auto &t : tilfaelde) {
      const auto px = Fyld(FarveBrush[t.brush]);
      if (bpp > 8) {
        // The midpoint rounds halves up: channels 200 and 0 give (200 + 0 + 1) / 2 = 100.
        const COLORREF midt = RGB((GetRValue(t.a) + GetRValue(t.b) + 1) / 2, (GetGValue(t.a) + GetGValue(t.b) + 1) / 2,
                                  (GetBValue(t.a) + GetBValue(t.b) + 1) / 2);
        for (size_t i = 0; i < px.size(); ++i) ASSERT_EQ(px[i], midt) << "brush " << t.brush << " at " << i;
        continue;
      }
      // Each pixel must be one of the two colours, and it is colour a exactly when its left and
      // upper neighbours are b. This describes a checkerboard; when a equals b it simply requires
      // a solid fill.
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
          const COLORREF c = px[y * 8 + x];
          ASSERT_TRUE(c == t.a || c == t.b) << "brush " << t.brush << " at " << x << "," << y;
          if (x > 0) {
            ASSERT_EQ(c == t.a, px[y * 8 + x - 1] == t.b) << "brush " << t.brush;
          }
          if (y > 0) {
            ASSERT_EQ(c == t.a, px[(y - 1) * 8 + x] == t.b) << "brush " << t.brush;
          }
        }
    }
    // Brush 0 of a screen of few colours is the system's own.
    EXPECT_EQ(Fyld(FarveBrush[0])[0], bpp > 8 ? FarveTab[0] : GetSysColor(COLOR_BTNFACE));
    // Solid brushes paint the plain slot colour at both depths; slots 3 and 49 have no solid
    // brush.
    EXPECT_EQ(Fyld(FarveSolidBrush[4])[0], FarveTab[4]);
    EXPECT_EQ(Fyld(FarveSolidBrush[20])[9], FarveTab[20]);
    EXPECT_EQ(FarveSolidBrush[3], 0u);
    EXPECT_EQ(FarveSolidBrush[49], 0u);
  }
}

TEST_F(Palette, FrameAndRectFillsCoverOnlyTheBand) {
  // A fresh MemDC is white, so white marks every pixel the fill left alone.
  MemDC m(10, 10);
  const COLORREF hvid = RGB(255, 255, 255);
  // Outer 1,1..9,9 around inner 3,4..6,7 (right and bottom exclusive).
  FillFrameSys(m.dc, COLOR_BTNSHADOW, 1, 1, 3, 4, 6, 7, 9, 9);
  const COLORREF s = GetSysColor(COLOR_BTNSHADOW);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) {
      const bool ydre = x >= 1 && x < 9 && y >= 1 && y < 9;
      const bool indre = x >= 3 && x < 6 && y >= 4 && y < 7;
      EXPECT_EQ(m.Px(x, y), ydre && !indre ? s : hvid) << x << "," << y;
    }
  MemDC r(4, 4);
  FillRectSys(r.dc, COLOR_BTNSHADOW, 2, 1, 2, 3);  // empty: nothing
  // The coordinates act as left, top, right, bottom with right and bottom exclusive. This call
  // covers column 1, rows 1–2, and the call above, with equal left and right, covers nothing.
  FillRectSys(r.dc, COLOR_BTNSHADOW, 1, 1, 2, 3);
  EXPECT_EQ(r.Px(1, 1), s);
  EXPECT_EQ(r.Px(1, 2), s);
  EXPECT_EQ(r.Px(2, 1), hvid);
  EXPECT_EQ(r.Px(1, 3), hvid);
}

}  // namespace
