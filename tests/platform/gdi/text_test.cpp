// Fonts and text: face mapping, character sets, the program's own bitmap
// fonts, extents against drawn pixels, DrawText layout and the text log.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tavo/test_gdi.h"
#include "win/gdi.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// Every canvas starts white with a transparent background, so only glyph ink changes pixels.
struct Canvas {
  HDC dc;
  HBITMAP bm, old;
  int w, h;
  Canvas(int w_, int h_) : w(w_), h(h_) {
    dc = CreateCompatibleDC(0);
    bm = CreateCompatibleBitmap(dc, w, h);
    old = SelectObject(dc, bm);
    RECT r{0, 0, w, h};
    FillRect(dc, &r, (HBRUSH)GetStockObject(WHITE_BRUSH));
    SetBkMode(dc, TRANSPARENT);
  }
  ~Canvas() {
    SelectObject(dc, old);
    DeleteObject(bm);
    DeleteDC(dc);
  }
  // Only exact black counts, so grey edge pixels of smoothed glyphs are not ink.
  bool Ink(int x, int y) const { return tavo::test::SurfacePixel(dc, x, y) == kBlack; }
  // The bounding box of the black pixels; empty when there are none.
  RECT InkBox() const {
    // The box starts inverted at {w,h,0,0}, so with no ink right stays 0 and left exceeds right.
    // The DT_CALCRECT check relies on right being 0.
    RECT b{w, h, 0, 0};
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (Ink(x, y)) {
          b.left = std::min<LONG>(b.left, x);
          b.top = std::min<LONG>(b.top, y);
          b.right = std::max<LONG>(b.right, x + 1);
          b.bottom = std::max<LONG>(b.bottom, y + 1);
        }
    return b;
  }
  std::string Pixels(int x0, int y0, int x1, int y1) const {
    std::string s;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) s += Ink(x, y) ? '#' : '.';
      s += '\n';
    }
    return s;
  }
};

// esc is passed as both escapement and orientation. A negative height asks for character height, a
// positive one for cell height.
HFONT Font(int height, const char *face, int charset = DEFAULT_CHARSET, int esc = 0,
           int weight = 0) {
  return CreateFont(height, 0, esc, esc, weight, 0, 0, 0, charset, 0, 0, 0, 0, face);
}

TEST(Fonts, DanishLettersInArialAndExtentMatchesPixels) {
  Canvas c(160, 30);
  HFONT f = Font(-16, "Arial");
  SelectObject(c.dc, f);
  char face[64];
  GetTextFace(c.dc, sizeof face, face);
  EXPECT_STREQ(face, "Arial");
  const char *text = "æøåÆØÅ";
  ASSERT_EQ(std::string(text).size(), 6u);  // Windows-1252 bytes
  SIZE sz;
  ASSERT_TRUE(GetTextExtentPoint32(c.dc, text, 6, &sz));
  TEXTMETRIC tm;
  GetTextMetrics(c.dc, &tm);
  // The extent height equals the font's cell height.
  EXPECT_EQ(sz.cy, tm.tmHeight);
  // An opaque background covers exactly the measured box.
  SetBkMode(c.dc, OPAQUE);
  SetBkColor(c.dc, RGB(255, 255, 0));
  TextOut(c.dc, 2, 2, text, 6);
  // The count covers the cell's last row across the whole canvas, so any background beyond the
  // measured width would push it above sz.cx.
  int yellow_cols = 0;
  for (int x = 0; x < c.w; ++x) {
    COLORREF p = tavo::test::SurfacePixel(c.dc, x, 2 + tm.tmHeight - 1);
    if (p == RGB(255, 255, 0) || p == kBlack) ++yellow_cols;
  }
  EXPECT_EQ(yellow_cols, sz.cx);
  // The pixel just past the right of the box and the one just below it must stay white.
  EXPECT_EQ(tavo::test::SurfacePixel(c.dc, 2 + sz.cx, 3), kWhite);
  EXPECT_EQ(tavo::test::SurfacePixel(c.dc, 2, 2 + tm.tmHeight), kWhite);
  // TAVO_BINARY_DIR places the picture in the build directory.
  tavo::test::SavePng(c.dc, TAVO_BINARY_DIR "/gdi_danish.png");

  // Each letter has its own glyph, none of them the missing-glyph box.
  Canvas g(40, 30);
  SelectObject(g.dc, f);
  // The canvas is cleared before each letter, and only the first byte of s is drawn, so each
  // result is one glyph's 20 x 22 pattern.
  auto glyph = [&](const char *s) {
    RECT r{0, 0, 40, 30};
    FillRect(g.dc, &r, (HBRUSH)GetStockObject(WHITE_BRUSH));
    TextOut(g.dc, 0, 0, s, 1);
    return g.Pixels(0, 0, 20, 22);
  };
  std::string missing = glyph("\x81");
  for (int i = 0; i < 6; ++i) {
    std::string one = glyph(text + i);
    EXPECT_NE(one, missing) << i;
    EXPECT_NE(one.find('#'), std::string::npos) << i;
    // Every pair of the six letters is compared, so no two may share a glyph.
    for (int j = 0; j < i; ++j) EXPECT_NE(one, glyph(text + j)) << i << " " << j;
  }
  SelectObject(g.dc, GetStockObject(SYSTEM_FONT));
  SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(f);
}

TEST(Fonts, OemFontShowsByte196AsABoxLine) {
  Canvas c(60, 20);
  HFONT f = Font(-12, "Terminal", OEM_CHARSET);
  SelectObject(c.dc, f);
  SIZE sz;
  GetTextExtentPoint32(c.dc, "\xC4\xC4\xC4", 3, &sz);
  TextOut(c.dc, 0, 0, "\xC4\xC4\xC4", 3);
  // A row counts as full when every column of the three-cell extent is inked. At most two inked
  // rows means a thin line.
  int full_rows = 0, ink_rows = 0;
  for (int y = 0; y < c.h; ++y) {
    int n = 0;
    for (int x = 0; x < sz.cx; ++x) n += c.Ink(x, y);
    if (n) ++ink_rows;
    if (n == sz.cx) ++full_rows;
  }
  EXPECT_GE(full_rows, 1);  // one unbroken line through the three cells
  EXPECT_LE(ink_rows, 2);
  // In an ANSI font the same byte is the letter Ä.
  HFONT a = Font(-12, "Courier New", ANSI_CHARSET);
  SelectObject(c.dc, a);
  RECT r{0, 0, 60, 20};
  FillRect(c.dc, &r, (HBRUSH)GetStockObject(WHITE_BRUSH));
  TextOut(c.dc, 0, 0, "\xC4", 1);
  RECT box = c.InkBox();
  // At least 8 rows of ink tells the letter apart from the one- or two-row line above.
  EXPECT_GE(box.bottom - box.top, 8);
  SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(f);
  DeleteObject(a);
}

TEST(Fonts, AddedBitmapFontIsFoundByFamilyAndMapsBytesOneToOne) {
  std::string path = TAVO_FIXTURES "/gdi/tavotest.bdf";
  // The return is the number of fonts added, one for this file.
  ASSERT_EQ(AddFontResourceEx(path.c_str(), FR_PRIVATE, nullptr), 1);
  Canvas c(30, 12);
  HFONT f = Font(8, "TavoTest");
  SelectObject(c.dc, f);
  TEXTMETRIC tm;
  GetTextMetrics(c.dc, &tm);
  EXPECT_EQ(tm.tmHeight, 8);
  EXPECT_EQ(tm.tmAscent, 6);
  TextOut(c.dc, 1, 1, "\x83" "A", 2);
  // The extent below gives cells of 18 / 3 = 6 columns: byte 0x83 fills x 0..5 and 'A' x 6..11.
  // Rows 6 and 7 are below the 6-pixel ascent and stay blank.
  EXPECT_EQ(c.Pixels(1, 1, 13, 9),
            "####....#...\n"
            "####...#.#..\n"
            "#..#..#...#.\n"
            "#..#..#####.\n"
            "####..#...#.\n"
            "####..#...#.\n"
            "............\n"
            "............\n");
  SIZE sz;
  GetTextExtentPoint32(c.dc, "\x83\x83\x83", 3, &sz);
  EXPECT_EQ(sz.cx, 18);
  SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(f);

  // Gone after removal: the name falls back to a system face.
  EXPECT_TRUE(RemoveFontResourceEx(path.c_str(), FR_PRIVATE, nullptr));
  HFONT g = Font(8, "TavoTest");
  SelectObject(c.dc, g);
  GetTextMetrics(c.dc, &tm);
  // After removal the same face name maps to a TrueType face.
  EXPECT_TRUE(tm.tmPitchAndFamily & TMPF_TRUETYPE);
  SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(g);
  // The file is already removed, so a second removal fails.
  EXPECT_FALSE(RemoveFontResource(path.c_str()));
  EXPECT_EQ(AddFontResource(TAVO_FIXTURES "/gdi/no-such-font.ttf"), 0);
}

TEST(Fonts, MetricsOfTheStandardFonts) {
  HDC dc = CreateCompatibleDC(0);
  TEXTMETRIC tm;
  SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  GetTextMetrics(dc, &tm);
  EXPECT_EQ(tm.tmHeight, 13);  // the classic 8-point dialog font
  // lfHeight -11 asks for 11-pixel characters. With tmHeight 13, that leaves 2 pixels of internal
  // leading.
  EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
  EXPECT_GT(tm.tmAveCharWidth, 3);
  EXPECT_LE(tm.tmAveCharWidth, 6);
  LOGFONT lf;
  GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
  EXPECT_EQ(lf.lfHeight, -11);

  // A positive height is the cell height, a negative one the character height.
  struct Case {
    int height;
    const char *face;
    int cell;
  } cases[] = {{20, "Arial", 20}, {-11, "Lucida Console", 0}, {16, "Times New Roman", 16}};
  for (const Case &k : cases) {
    HFONT f = Font(k.height, k.face);
    SelectObject(dc, f);
    GetTextMetrics(dc, &tm);
    // cell 0 marks the negative-height case, checked through the internal leading instead.
    if (k.cell) {
      EXPECT_NEAR(tm.tmHeight, k.cell, 1) << k.face;
    }
    else
      EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, -k.height) << k.face;
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(f);
  }
  // A fixed-pitch face measures every byte alike; weight 600 is wider.
  HFONT mono = Font(-10, "Lucida Console");
  SelectObject(dc, mono);
  SIZE a, b;
  GetTextExtentPoint32(dc, "iiii", 4, &a);
  GetTextExtentPoint32(dc, "WWWW", 4, &b);
  // In a fixed-pitch face, four narrow and four wide letters measure the same.
  EXPECT_EQ(a.cx, b.cx);
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(mono);
  DeleteDC(dc);
}

TEST(Text, AlignmentOpaqueBoxAndLog) {
  Canvas c(100, 40);
  HFONT f = Font(-12, "Arial");
  SelectObject(c.dc, f);
  TEXTMETRIC tm;
  GetTextMetrics(c.dc, &tm);
  SIZE sz;
  GetTextExtentPoint32(c.dc, "Hej", 3, &sz);
  SetBkMode(c.dc, OPAQUE);
  // Background and text are both black, so the opaque cell and the glyphs are all ink, and InkBox
  // gives the whole cell.
  SetBkColor(c.dc, kBlack);
  SetTextColor(c.dc, kBlack);
  SetTextAlign(c.dc, TA_RIGHT | TA_BASELINE);
  tavo::test::ClearDrawnTexts();
  TextOut(c.dc, 80, 30, "Hej", 3);
  RECT box = c.InkBox();
  // With TA_RIGHT | TA_BASELINE, (80,30) is the right end on the baseline, so the cell runs from
  // 80 - sz.cx to 80 and from 30 - ascent down tmHeight rows.
  EXPECT_EQ(box.right, 80);
  EXPECT_EQ(box.left, 80 - sz.cx);
  EXPECT_EQ(box.top, 30 - tm.tmAscent);
  EXPECT_EQ(box.bottom, 30 - tm.tmAscent + tm.tmHeight);
  auto log = tavo::test::DrawnTexts();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].text, "Hej");
  EXPECT_EQ(log[0].x, 80);
  EXPECT_EQ(log[0].face, "Arial");
  EXPECT_EQ(log[0].height, tm.tmHeight);
  EXPECT_EQ(log[0].bk_mode, OPAQUE);

  // Updating the current position moves it along the text.
  SetTextAlign(c.dc, TA_UPDATECP);
  MoveToEx(c.dc, 5, 0, nullptr);
  // TA_UPDATECP ignores the (0,0) given and starts at the current x 5, leaving the position 5 +
  // the extent of "ab".
  TextOut(c.dc, 0, 0, "ab", 2);
  POINT cur;
  GetCurrentPositionEx(c.dc, &cur);
  GetTextExtentPoint32(c.dc, "ab", 2, &sz);
  EXPECT_EQ(cur.x, 5 + sz.cx);
  SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(f);
}

// The log is kept only while asked for; the drawing is the same either way.
TEST(Text, LogOnlyWhenKept) {
  Canvas c(100, 40);
  HFONT f = Font(-12, "Arial");
  SelectObject(c.dc, f);
  tavo::test::KeepDrawnTexts(false);
  TextOut(c.dc, 10, 10, "Uden", 4);
  RECT r{0, 20, 100, 40};
  // Both the TextOut and the DrawText draw ink here, though neither is logged.
  DrawText(c.dc, "Uden", 4, &r, DT_LEFT);
  EXPECT_TRUE(tavo::test::DrawnTexts().empty());
  const RECT uden = c.InkBox();
  EXPECT_LT(uden.left, uden.right);
  tavo::test::KeepDrawnTexts(true);
  TextOut(c.dc, 10, 10, "Med", 3);
  DrawText(c.dc, "Med", 3, &r, DT_LEFT);
  auto log = tavo::test::DrawnTexts();
  // One entry for the TextOut and one for the DrawText, in call order.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].text, "Med");
  EXPECT_EQ(log[1].text, "Med");
  SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(f);
}

TEST(Text, ExtTextOutOpaqueClippedAndSpacing) {
  Canvas c(60, 20);
  HFONT f = Font(-12, "Arial");
  SelectObject(c.dc, f);
  SetBkColor(c.dc, RGB(0, 0, 255));
  RECT r{10, 2, 20, 18};
  ExtTextOut(c.dc, 10, 2, ETO_OPAQUE | ETO_CLIPPED, &r, "WWWWWW", 6, nullptr);
  // ETO_OPAQUE fills the rectangle blue down to its last row, y 17.
  EXPECT_EQ(tavo::test::SurfacePixel(c.dc, 10, 17), RGB(0, 0, 255));
  for (int y = 0; y < c.h; ++y) {
    // x 20 is the exclusive right edge and x 9 lies left of the rectangle, so neither may hold
    // ink.
    EXPECT_FALSE(c.Ink(20, y));
    EXPECT_FALSE(c.Ink(9, y));
  }
  // Only n bytes are drawn, each at its own advance.
  Canvas d(60, 20);
  SelectObject(d.dc, f);
  INT dx[2] = {20, 20};
  // Only "ll" is drawn. The second l starts 20 pixels on, so the ink must end between 21 and 26,
  // and no 'x' appears.
  ExtTextOut(d.dc, 0, 0, 0, nullptr, "llxxx", 2, dx);
  RECT box = d.InkBox();
  EXPECT_GE(box.left, 0);
  EXPECT_LT(box.left, 5);
  EXPECT_GE(box.right, 21);
  EXPECT_LE(box.right, 26);
  SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
  SelectObject(d.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(f);
}

// Text through a clip of several rectangles, with glyphs wholly inside a
// rectangle, cut by an edge and wholly outside: every pixel is the one the
// unclipped text has inside the clip, and the background outside it.
TEST(Text, ClippedTextIsTheUnclippedTextInsideTheClip) {
  const char *tekst = "Mat Dan Eng Kemi gjqW";
  HFONT f = Font(-13, "Arial");
  Canvas fri(160, 24), klippet(160, 24);
  for (Canvas *c : {&fri, &klippet}) SelectObject(c->dc, f);
  // The clip is the union of three rectangles: top left, upper middle, and lower right to the
  // canvas edge.
  HRGN rgn = CreateRectRgn(3, 2, 41, 20), del = CreateRectRgn(60, 0, 97, 9), tredje = CreateRectRgn(110, 7, 160, 24);
  CombineRgn(rgn, rgn, del, RGN_OR);
  CombineRgn(rgn, rgn, tredje, RGN_OR);
  SelectClipRgn(klippet.dc, rgn);
  for (Canvas *c : {&fri, &klippet}) TextOut(c->dc, 1, 3, tekst, (int)strlen(tekst));
  int inde = 0;
  for (int y = 0; y < fri.h; ++y)
    for (int x = 0; x < fri.w; ++x) {
      const bool iKlip = PtInRegion(rgn, x, y);
      inde += iKlip && fri.Ink(x, y);
      // The expected pixel is ink only where the point is inside the clip and the unclipped copy
      // has ink there.
      EXPECT_EQ(klippet.Ink(x, y), iKlip && fri.Ink(x, y)) << x << "," << y;
    }
  // More than 40 inked pixels inside the clip ensures the comparison is not made on an almost
  // empty picture.
  EXPECT_GT(inde, 40);
  SelectClipRgn(klippet.dc, 0);
  for (HRGN r : {rgn, del, tredje}) DeleteObject(r);
  for (Canvas *c : {&fri, &klippet}) SelectObject(c->dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(f);
}

// Text drawn again and again is drawn from its kept ink; text with its own
// spacing glyph by glyph. With each glyph at its advance both give the same
// pixels: through clips of several parts cutting glyphs, off the surface's
// edges, on surfaces of other widths, opaque, and after more texts than are
// kept at once.
TEST(Text, KeptTextHasTheGlyphsOwnPixels) {
  struct Skrift {
    int height, weight;
    BOOL italic;
    const char *face;
  } skrifter[] = {{-11, 0, FALSE, "Arial"}, {-16, FW_BOLD, FALSE, "Arial"},
                  {-15, 0, TRUE, "Times New Roman"}, {-13, 0, FALSE, "Courier New"}};
  const char *tekster[] = {"Mat", "Kemi", "fjæld ÆØÅ", "W.W/|j", "gjqW ffi"};
  constexpr int kW = 97, kH = 26;
  for (const Skrift &k : skrifter) {
    HFONT f = CreateFont(k.height, 0, 0, 0, k.weight, k.italic, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                         k.face);
    for (const char *t : tekster) {
      const int n = (int)strlen(t);
      // x, y, clipped, opaque
      const int steder[][4] = {
          {2, 3, 0, 0}, {2, 3, 1, 0}, {-4, -5, 0, 0}, {kW - 20, kH - 12, 0, 1}, {1, 2, 1, 1}};
      for (const auto &st : steder) {
        // kept draws the text twice, bred is a 211-pixel wider surface, and glyffer places each
        // glyph by its own width through ExtTextOut.
        Canvas kept(kW, kH), glyffer(kW, kH), bred(kW + 211, kH);
        HRGN rgn = CreateRectRgn(0, 0, 0, 0);
        if (st[2]) {
          // Edges across the glyphs, in both directions.
          HRGN a = CreateRectRgn(4, 0, 11, kH), b = CreateRectRgn(14, 6, 40, 12),
               c = CreateRectRgn(23, 14, kW, kH);
          CombineRgn(rgn, a, b, RGN_OR);
          CombineRgn(rgn, rgn, c, RGN_OR);
          for (HRGN h : {a, b, c}) DeleteObject(h);
        }
        INT dx[32];
        for (Canvas *c : {&kept, &glyffer, &bred}) {
          SelectObject(c->dc, f);
          if (st[2]) SelectClipRgn(c->dc, rgn);
          if (st[3]) {
            SetBkMode(c->dc, OPAQUE);
            SetBkColor(c->dc, RGB(255, 0, 0));
          }
        }
        for (int i = 0; i < n; ++i)
          GetCharWidth32(glyffer.dc, (unsigned char)t[i], (unsigned char)t[i], &dx[i]);
        TextOut(kept.dc, st[0], st[1], t, n);
        TextOut(bred.dc, st[0], st[1], t, n);
        // The second TextOut at the same place must leave exactly the pixels glyffer gets.
        TextOut(kept.dc, st[0], st[1], t, n);
        ExtTextOut(glyffer.dc, st[0], st[1], 0, nullptr, t, (UINT)n, dx);
        for (int y = 0; y < kH; ++y)
          for (int x = 0; x < kW; ++x) {
            const COLORREF g = tavo::test::SurfacePixel(glyffer.dc, x, y);
            // Each position gets a fresh set of canvases and its own region.
            ASSERT_EQ(tavo::test::SurfacePixel(kept.dc, x, y), g)
                << k.face << " " << t << " " << x << "," << y << " at " << st[0] << "," << st[1];
            ASSERT_EQ(tavo::test::SurfacePixel(bred.dc, x, y), g)
                << k.face << " " << t << " " << x << "," << y << " at " << st[0] << "," << st[1];
          }
        for (Canvas *c : {&kept, &glyffer, &bred}) {
          SelectClipRgn(c->dc, 0);
          SelectObject(c->dc, GetStockObject(SYSTEM_FONT));
        }
        DeleteObject(rgn);
      }
    }
    DeleteObject(f);
  }
  // Many texts in one font, then a text drawn before them again.
  HFONT f = CreateFont(-11, 0, 0, 0, 0, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
  Canvas mange(60, 20), kept(60, 20), glyffer(60, 20);
  for (Canvas *c : {&mange, &kept, &glyffer}) SelectObject(c->dc, f);
  // "Dan 7b" is drawn once before the 9000 other texts, then again after them on a cleared canvas.
  TextOut(kept.dc, 1, 1, "Dan 7b", 6);
  for (int i = 0; i < 9000; ++i) {
    // Each i gives a different number string. The largest, 8999 * 7919 = 71,263,081, fits in an
    // int.
    const std::string t = std::to_string(i * 7919);
    TextOut(mange.dc, 0, 0, t.c_str(), (int)t.size());
  }
  RECT all{0, 0, 60, 20};
  FillRect(kept.dc, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
  TextOut(kept.dc, 1, 1, "Dan 7b", 6);
  INT dx[6];
  for (int i = 0; i < 6; ++i) {
    const unsigned char b = (unsigned char)"Dan 7b"[i];
    GetCharWidth32(glyffer.dc, b, b, &dx[i]);
  }
  ExtTextOut(glyffer.dc, 1, 1, 0, nullptr, "Dan 7b", 6, dx);
  EXPECT_EQ(kept.Pixels(0, 0, 60, 20), glyffer.Pixels(0, 0, 60, 20));
  // The check for some '#' keeps two empty pictures from passing as equal.
  EXPECT_NE(kept.Pixels(0, 0, 60, 20).find('#'), std::string::npos);
  for (Canvas *c : {&mange, &kept, &glyffer}) SelectObject(c->dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(f);
}

TEST(Text, VerticalText) {
  struct Case {
    int esc;
  } cases[] = {{900}, {2700}};
  for (const Case &k : cases) {
    Canvas c(60, 80);
    HFONT f = Font(-12, "Arial", DEFAULT_CHARSET, k.esc);
    SelectObject(c.dc, f);
    SIZE sz;
    GetTextExtentPoint32(c.dc, "Tavo", 4, &sz);
    TextOut(c.dc, 30, 40, "Tavo", 4);
    RECT b = c.InkBox();
    // At 900 the text runs upward from (30,40), so the ink lies above y 40 within sz.cx and right
    // of x 30 within sz.cy.
    if (k.esc == 900) {  // upward from the point, the tops to the left
      EXPECT_GE(b.left, 30);
      EXPECT_LE(b.right, 30 + sz.cy);
      EXPECT_LE(b.bottom, 40);
      EXPECT_GE(b.top, 40 - sz.cx);
    } else {  // downward, the tops to the right
      EXPECT_LE(b.right, 30);
      EXPECT_GE(b.left, 30 - sz.cy);
      EXPECT_GE(b.top, 40);
      EXPECT_LE(b.bottom, 40 + sz.cx);
    }
    // Either way the ink is taller than it is wide.
    EXPECT_GT(b.bottom - b.top, b.right - b.left) << k.esc;
    SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(f);
  }
}

TEST(Text, DrawTextLayout) {
  Canvas c(200, 100);
  HFONT f = Font(-12, "Arial");
  SelectObject(c.dc, f);
  TEXTMETRIC tm;
  GetTextMetrics(c.dc, &tm);
  int h = tm.tmHeight;
  auto width = [&](const char *s) {
    SIZE sz;
    GetTextExtentPoint32(c.dc, s, (int)strlen(s), &sz);
    return (int)sz.cx;
  };

  // DT_CALCRECT measures without drawing.
  RECT r{10, 10, 10, 10};
  // DT_CALCRECT returns the line height and widens the rectangle to fit. InkBox().right of 0 shows
  // nothing was drawn.
  EXPECT_EQ(DrawText(c.dc, "Skema", -1, &r, DT_CALCRECT | DT_SINGLELINE), h);
  EXPECT_EQ(r.right, 10 + width("Skema"));
  EXPECT_EQ(r.bottom, 10 + h);
  EXPECT_EQ(c.InkBox().right, 0);

  // Word break, centring and vertical centring are where the log says.
  struct Case {
    const char *text;
    UINT fmt;
    std::vector<std::string> lines;
  } cases[] = {
      {"aaa bbb ccc", DT_WORDBREAK, {"aaa bbb", "ccc"}},
      {"&Filer og a&&b", DT_SINGLELINE, {"Filer og a&b"}},
      {"&Filer", DT_SINGLELINE | DT_NOPREFIX, {"&Filer"}},
      {"en\r\nto", 0, {"en", "to"}},
  };
  for (const Case &k : cases) {
    tavo::test::ClearDrawnTexts();
    // The width fits "aaa bbb" plus 2 pixels, so "aaa bbb ccc" must break before "ccc".
    RECT box{0, 0, width("aaa bbb") + 2, 100};
    int got = DrawText(c.dc, k.text, -1, &box, k.fmt);
    auto log = tavo::test::DrawnTexts();
    ASSERT_EQ(log.size(), k.lines.size()) << k.text;
    for (size_t i = 0; i < log.size(); ++i) {
      EXPECT_EQ(log[i].text, k.lines[i]);
      // Line i starts at y i * h, and the return is the total height of all lines.
      EXPECT_EQ(log[i].y, (int)i * h);
    }
    EXPECT_EQ(got, (int)k.lines.size() * h);
  }

  tavo::test::ClearDrawnTexts();
  RECT mid{0, 0, 100, 40};
  int got = DrawText(c.dc, "Uge", 3, &mid, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  auto log = tavo::test::DrawnTexts();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].x, (100 - width("Uge")) / 2);
  // The text is centred in both directions, and the return is its bottom. With h of 15, it would
  // be y 12 and a return of 27.
  EXPECT_EQ(log[0].y, (40 - h) / 2);
  EXPECT_EQ(got, (40 - h) / 2 + h);

  // An ending ellipsis keeps the line inside the rectangle.
  tavo::test::ClearDrawnTexts();
  RECT narrow{0, 0, 40, 20};
  DrawText(c.dc, "Lokaleoversigt for uge 12", -1, &narrow, DT_SINGLELINE | DT_END_ELLIPSIS);
  log = tavo::test::DrawnTexts();
  ASSERT_EQ(log.size(), 1u);
  // The shortened line ends in "..." and still measures at most 40 pixels.
  EXPECT_EQ(log[0].text.substr(log[0].text.size() - 3), "...");
  EXPECT_LE(width(log[0].text.c_str()), 40);

  // Clipped to the rectangle unless DT_NOCLIP.
  RECT all{0, 0, 200, 100};
  FillRect(c.dc, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
  RECT small{0, 0, 12, 20};
  DrawText(c.dc, "WWWW", -1, &small, DT_SINGLELINE);
  // Without DT_NOCLIP, ink stops at the rectangle's right edge, 12. With it, the four W's go past.
  EXPECT_LE(c.InkBox().right, 12);
  DrawText(c.dc, "WWWW", -1, &small, DT_SINGLELINE | DT_NOCLIP);
  EXPECT_GT(c.InkBox().right, 12);

  // The mnemonic letter is underlined: ink just under the baseline below it
  // and none below the next letter.
  FillRect(c.dc, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
  RECT pr{0, 0, 100, 30};
  DrawText(c.dc, "o&o", -1, &pr, DT_SINGLELINE);
  // The & marks the second o. The row just under the baseline has ink under it at ow + 1 and none
  // under the first o at x 1.
  int uy = tm.tmAscent + 1, ow = width("o");
  EXPECT_TRUE(c.Ink(ow + 1, uy));
  EXPECT_FALSE(c.Ink(1, uy));

  // Tabs expand to eight average characters.
  tavo::test::ClearDrawnTexts();
  FillRect(c.dc, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
  RECT tr{0, 0, 200, 30};
  DrawText(c.dc, "\tl", -1, &tr, DT_SINGLELINE | DT_EXPANDTABS);
  RECT ink = c.InkBox();
  // A tab is 8 average widths. The 2-pixel slack allows for the l's own left bearing.
  EXPECT_GE(ink.left, 8 * tm.tmAveCharWidth);
  EXPECT_LE(ink.left, 8 * tm.tmAveCharWidth + 2);

  SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(f);
}

}  // namespace

namespace {

// The program's own fonts, added from their files as at start-up, give the
// fixed cells the grids are laid out on.
TEST(Fonts, ProgramFontsGiveTheirFixedCells) {
  struct Case {
    const char *file, *face;
    int height, width;
  } cases[] = {
      {"Tvo11x8Txt.ttf", "Tvo11x8Txt", 11, 8},
      {"Tvo9x6.ttf", "Tvo9x6", 9, 6},
      {"BS11x3.ttf", "TavoFont BS11x3", 11, 3},
      {"Blk14x12.ttf", "Blk14x12", 14, 12},
  };
  Canvas c(80, 40);
  for (const Case &k : cases) {
    std::string path = std::string(TAVO_SOURCE_DIR "/resources/fonts/") + k.file;
    ASSERT_EQ(AddFontResourceEx(path.c_str(), FR_PRIVATE, nullptr), 1) << k.file;
    // DRAFT_QUALITY is used for these fonts.
    HFONT f = CreateFont(k.height, 0, 0, 0, 0, 0, 0, 0, DEFAULT_CHARSET, 0, 0, DRAFT_QUALITY, 0,
                         k.face);
    SelectObject(c.dc, f);
    TEXTMETRIC tm;
    GetTextMetrics(c.dc, &tm);
    EXPECT_EQ(tm.tmHeight, k.height) << k.face;
    EXPECT_EQ(tm.tmAveCharWidth, k.width) << k.face;
    SIZE sz;
    // Each of the four bytes takes one fixed cell, so Tvo9x6 must measure 24.
    GetTextExtentPoint32(c.dc, "\x83\xE6Wi", 4, &sz);
    EXPECT_EQ(sz.cx, 4 * k.width) << k.face;
    SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(f);
  }
  // The bold text font is one pixel wider per cell; the upright one draws
  // its check mark (byte 131) as its own glyph.
  HFONT bold = CreateFont(11, 0, 0, 0, 600, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Tvo11x8Txt");
  SelectObject(c.dc, bold);
  SIZE sz;
  GetTextExtentPoint32(c.dc, "ab", 2, &sz);
  // At weight 600 each cell is 9 wide, so two letters measure 18.
  EXPECT_EQ(sz.cx, 18);
  HFONT txt = CreateFont(11, 8, 0, 0, 0, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 1, 0, "Tvo11x8Txt");
  SelectObject(c.dc, txt);
  TextOut(c.dc, 0, 0, "\x83", 1);
  RECT ink = c.InkBox();
  EXPECT_LT(ink.left, ink.right);
  // The glyph must have ink and keep it inside the first 8-pixel cell.
  EXPECT_LE(ink.right, 8);
  SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(bold);
  DeleteObject(txt);
  // All four files are removed again, each removal reporting success.
  for (const Case &k : cases) {
    std::string path = std::string(TAVO_SOURCE_DIR "/resources/fonts/") + k.file;
    EXPECT_TRUE(RemoveFontResourceEx(path.c_str(), FR_PRIVATE, nullptr));
  }
}

}  // namespace
