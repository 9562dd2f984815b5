// Fonts and text: faces found through fontconfig (system names mapped to
// the metric-compatible Liberation fonts) or added from font files with
// AddFontResource, glyphs rendered by FreeType without antialiasing and
// cached per font and byte, text drawn bit by bit onto the surface.

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_ADVANCES_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>

#include "fontint.h"
#include "pathmap.h"
#include "tavo/cp1252.h"
#include "win/kerror.h"

namespace tavo::gdi {

namespace {

// Unicode code points for bytes 0x80 to 0xFF, indexed by byte minus 0x80. Cp850ToUnicode reads it
// for the OEM character mode.
const char16_t kCp850High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8,
    0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2,
    0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1,
    0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD,
    0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2,
    0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514, 0x2534,
    0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560,
    0x2550, 0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580, 0x00D3, 0x00DF, 0x00D4,
    0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE, 0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD,
    0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8, 0x00B0,
    0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

// System face names and the installed faces that stand in for them.
struct Alias {
  // name is compared with the lower-cased requested face; family is what fontconfig is asked for
  // in its place.
  const char *name, *family;
  // Marks faces whose bytes are read through the OEM table rather than as Windows-1252 text.
  bool oem;
};
const Alias kAliases[] = {
    {"arial", "Liberation Sans", false},
    {"ms sans serif", "Liberation Sans", false},
    {"microsoft sans serif", "Liberation Sans", false},
    {"ms shell dlg", "Liberation Sans", false},
    {"ms shell dlg 2", "Liberation Sans", false},
    {"tahoma", "Liberation Sans", false},
    {"verdana", "Liberation Sans", false},
    {"system", "Liberation Sans", false},
    {"helv", "Liberation Sans", false},
    {"courier new", "Liberation Mono", false},
    {"courier", "Liberation Mono", false},
    {"lucida console", "Liberation Mono", false},
    {"fixedsys", "Liberation Mono", false},
    {"terminal", "Liberation Mono", true},
    {"times new roman", "Liberation Serif", false},
    {"times", "Liberation Serif", false},
    {"ms serif", "Liberation Serif", false},
};

// Lower-cases byte by byte with the Windows-1252 rules, so accented face names compare as Choose
// needs. A null pointer gives an empty string.
std::string Lower(const char *s) {
  std::string out;
  for (; s && *s; ++s) out += (char)Cp1252Lower((unsigned char)*s);
  return out;
}

struct AddedFace {
  std::string file;  // Linux path
  int index = 0;
  std::string family;  // lower case, Windows-1252
  bool bold = false, italic = false;
  bool priv = false;
  // The number of times the file has been added and not yet removed; the face is dropped when this
  // reaches 0.
  int refs = 1;
};

// Process-wide font data. insts holds each realised font weakly, keyed by everything that shapes
// its glyphs, so equal fonts share one FontInst only while some font object still holds it.
// fc_cache remembers fontconfig answers, with a miss stored as an empty file name. stock maps a
// stock font id to its handle.
struct FontState {
  FT_Library ft = nullptr;
  bool fc_ok = false;
  std::vector<AddedFace> added;
  std::map<std::string, std::weak_ptr<FontInst>> insts;
  std::map<std::string, std::pair<std::string, int>> fc_cache;
  std::map<int, HFONT> stock;
};

FontState &F() {
  // Allocated on first use and never deleted. FreeType and fontconfig are started here once,
  // before any other font call can use them.
  static FontState *s = [] {
    auto *st = new FontState;
    FT_Init_FreeType(&st->ft);
    st->fc_ok = FcInit();
    // fontconfig keeps its configuration until told to let go; without this
    // every process that drew text would end with it unreleased.
    if (st->fc_ok) std::atexit([] { FcFini(); });
    return st;
  }();
  return *s;
}

// fontconfig's best file for a family and style.
bool FcFind(const std::string &family, bool bold, bool italic, std::string &file, int &index,
            bool exact) {
  FontState &st = F();
  // Every query option is part of the key: "arial" asked for bold and exact is stored as
  // "arial|b!", and asked for regular italic, not exact, as "arial|i".
  std::string key = family + (bold ? "|b" : "|") + (italic ? "i" : "") + (exact ? "!" : "");
  auto it = st.fc_cache.find(key);
  // A repeated miss returns false here without asking fontconfig again.
  if (it != st.fc_cache.end()) {
    file = it->second.first;
    index = it->second.second;
    return !file.empty();
  }
  file.clear();
  index = 0;
  if (st.fc_ok) {
    std::string utf8 = ToUtf8(family);
    FcPattern *pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, (const FcChar8 *)utf8.c_str());
    FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // The pattern gets fontconfig's configured and default substitutions before matching, as
    // FcFontMatch expects.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res;
    FcPattern *m = FcFontMatch(nullptr, pat, &res);
    if (m) {
      FcChar8 *f = nullptr, *fam = nullptr;
      int idx = 0;
      bool same = true;
      // fontconfig returns its closest face, which may belong to another family. In exact mode a
      // face of another family is rejected, compared case-insensitively in Windows-1252.
      if (exact && FcPatternGetString(m, FC_FAMILY, 0, &fam) == FcResultMatch)
        same = Cp1252EqualNoCase(ToCp1252(std::string((const char *)fam)), family);
      if (same && FcPatternGetString(m, FC_FILE, 0, &f) == FcResultMatch) {
        file = (const char *)f;
        if (FcPatternGetInteger(m, FC_INDEX, 0, &idx) == FcResultMatch) index = idx;
      }
      FcPatternDestroy(m);
    }
    FcPatternDestroy(pat);
  }
  st.fc_cache[key] = {file, index};
  return !file.empty();
}

// Rounds up, but a value within a millionth above a whole number counts as that number, so
// floating error does not add a pixel: 11.0000004 gives 11, 11.2 gives 12.
int Ceil(double v) { return (int)std::ceil(v - 1e-6); }

// Weighted average width of the lower-case letters and the space, in font
// units: how the classic average character width is defined.
double AverageWidth(FT_Face face) {
  // Weights for 'a' to 'z', with the space's weight in the last entry.
  static const int weights[27] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3,  6,  35, 20, 56,
                                  56, 17, 4,  49, 56, 71,  31, 10, 18, 3,  18, 2,  166};
  double sum = 0;
  int wsum = 0;
  for (int i = 0; i < 27; ++i) {
    FT_ULong ch = i < 26 ? (FT_ULong)('a' + i) : (FT_ULong)' ';
    FT_UInt g = FT_Get_Char_Index(face, ch);
    // Letters the face lacks, or whose advance FreeType cannot read, drop out of both sums, so the
    // average covers only what exists. If none exist, the result is 0.
    if (!g) continue;
    FT_Fixed adv = 0;
    // FT_LOAD_NO_SCALE gives the advance in font units, independent of size.
    if (FT_Get_Advance(face, g, FT_LOAD_NO_SCALE, &adv)) continue;
    sum += (double)adv * weights[i];
    wsum += weights[i];
  }
  return wsum ? sum / wsum : 0;
}

}  // namespace

// Bytes below 0x80 are their own code points; the rest come from the table.
char32_t Cp850ToUnicode(unsigned char c) { return c < 0x80 ? c : (char32_t)kCp850High[c - 0x80]; }

FontInst::~FontInst() {
  if (face) FT_Done_Face(face);
}

// Rasterises the glyph for byte b at one bit per pixel into its slot. done is set first, so a
// glyph that fails to load or render keeps its earlier contents and is not tried again.
const Glyph &FontInst::Render(unsigned char b) {
  Glyph &g = glyphs[b];
  g.done = true;
  FT_UInt idx = 0;
  switch (mode) {
    // Faces the program added are first asked for the byte itself. If they have a Unicode map,
    // they are then asked for its Windows-1252 character.
    case CharMode::Bytes:
      idx = FT_Get_Char_Index(face, b);
      if (!idx && unicode_map) idx = FT_Get_Char_Index(face, Cp1252ToUnicode(b));
      break;
    case CharMode::Oem: idx = FT_Get_Char_Index(face, Cp850ToUnicode(b)); break;
    case CharMode::Symbol:
      // Read through FreeType's symbol map, symbol fonts hold their glyphs at 0xF000 plus the
      // byte; the plain byte is the fallback.
      idx = FT_Get_Char_Index(face, 0xF000 + b);
      if (!idx) idx = FT_Get_Char_Index(face, b);
      break;
    case CharMode::Ansi: idx = FT_Get_Char_Index(face, Cp1252ToUnicode(b)); break;
  }
  FT_Int32 flags = FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME;
  // An unknown character falls back to glyph 0. If that also fails, the glyph is returned without
  // a bitmap.
  if (FT_Load_Glyph(face, idx, flags) != 0 && FT_Load_Glyph(face, 0, flags) != 0) return g;
  FT_GlyphSlot slot = face->glyph;
  if (slot->format != FT_GLYPH_FORMAT_BITMAP &&
      FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0)
    return g;
  const FT_Bitmap &bm = slot->bitmap;
  // The advance is 26.6 fixed point, rounded to the nearest pixel: 448 (7.0) gives 7, and 480
  // (7.5) gives 8.
  g.advance = (int)((slot->advance.x + 32) >> 6);
  // Some bitmap strikes report no advance, so the bitmap width stands in.
  if (!scalable && slot->advance.x == 0) g.advance = (int)bm.width;
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  g.w = (int)bm.width;
  g.h = (int)bm.rows;
  g.bits.assign((size_t)g.w * g.h, 0);
  for (int y = 0; y < g.h; ++y) {
    const unsigned char *row = bm.buffer + (ptrdiff_t)y * bm.pitch;
    for (int x = 0; x < g.w; ++x) {
      // Monochrome rows pack eight pixels per byte, leftmost in the top bit. A grey bitmap is
      // thresholded at half intensity.
      bool on = bm.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x >> 3] >> (7 - (x & 7))) & 1
                : bm.pixel_mode == FT_PIXEL_MODE_GRAY ? row[x] >= 128
                                                      : false;
      g.bits[(size_t)y * g.w + x] = on;
    }
  }
  if (fake_bold) {
    // Bold made from a regular face: each row smeared one pixel right.
    std::vector<uint8_t> wide((size_t)(g.w + 1) * g.h, 0);
    for (int y = 0; y < g.h; ++y)
      for (int x = 0; x < g.w; ++x)
        if (g.bits[(size_t)y * g.w + x]) {
          wide[(size_t)y * (g.w + 1) + x] = 1;
          wide[(size_t)y * (g.w + 1) + x + 1] = 1;
        }
    g.bits.swap(wide);
    ++g.w;
    ++g.advance;
  }
  g.ink.clear();
  // Ink points are packed as y << 8 | x, which needs both coordinates under 256; larger glyphs get
  // an empty list.
  if (g.w < 256 && g.h < 256)
    for (int y = 0; y < g.h; ++y)
      for (int x = 0; x < g.w; ++x)
        if (g.bits[(size_t)y * g.w + x]) g.ink.push_back((uint16_t)(y << 8 | x));
  return g;
}

int FontInst::Width(const unsigned char *s, int n) {
  int w = 0;
  // Sums the bytes' advances with no kerning.
  for (int i = 0; i < n; ++i) w += Get(s[i]).advance;
  return w;
}

// Returns the cached ink image of a whole horizontal text, building it on a miss. The pointer
// belongs to this font and is freed when the cache refills in NytAftryk.
Aftryk *FontInst::FindAftryk(const unsigned char *s, int n) {
  // Longer text is rarely drawn twice alike. A text whose ink is wider or
  // taller than a cell's 16 bits hold is drawn glyph by glyph.
  constexpr int kLaengst = 48;
  // Rotated text, a negative length or text longer than kLaengst returns null, and the caller
  // draws glyph by glyph.
  if (escapement != 0 || n < 0 || n > kLaengst) return nullptr;
  uint64_t noegle = 0;
  // Up to eight bytes fit in the key exactly, so an equal key and length mean equal text and no
  // comparison is needed. Longer text is hashed by xoring and multiplying byte by byte, then
  // compared in full.
  if (n <= 8) {
    for (int i = 0; i < n; ++i) noegle |= (uint64_t)s[i] << (8 * i);
  } else {
    noegle = 14695981039346656037ull;
    for (int i = 0; i < n; ++i) noegle = (noegle ^ s[i]) * 1099511628211ull;
  }
  // The slot table is sized on first use.
  if (aftryk_tavle.empty()) aftryk_tavle.assign(kPladser, AftrykPlads{});
  size_t k = Plads(noegle, n);
  // Open addressing with linear probing; the & wrap requires kPladser to be a power of two. The
  // first empty slot ends the search, and on a miss k is left at that slot for NytAftryk to fill.
  for (; aftryk_tavle[k].a; k = (k + 1) & (kPladser - 1)) {
    const AftrykPlads &p = aftryk_tavle[k];
    if (p.noegle == noegle && p.n == (uint32_t)n &&
        (n <= 8 || std::memcmp(p.a->tekst.data(), s, (size_t)n) == 0))
      return p.a;
  }
  return NytAftryk(s, n, noegle, k);
}

// Builds the image by placing each glyph as drawing would and collecting lit cells, measured from
// the pen start and the top of the ascent.
Aftryk *FontInst::NytAftryk(const unsigned char *s, int n, uint64_t noegle, size_t k) {
  auto a = std::make_unique<Aftryk>();
  a->tekst.assign(reinterpret_cast<const char *>(s), (size_t)n);
  // The cells as drawn glyph by glyph: each glyph's bitmap at its pen
  // position, the pen moved on by its advance.
  struct Celle {
    int x, y;
  };
  std::vector<Celle> ink;
  int pen = 0;
  for (int i = 0; i < n; ++i) {
    const Glyph &g = Get(s[i]);
    // gy counts down from the top of the ascent: a glyph whose top is 9 above the baseline, in a
    // font of ascent 12, starts 3 rows down.
    const int gx = pen + g.left, gy = ascent - g.top;
    for (int y = 0; y < g.h; ++y)
      for (int x = 0; x < g.w; ++x)
        if (g.bits[(size_t)y * g.w + x]) ink.push_back(Celle{gx + x, gy + y});
    pen += g.advance;
  }
  // w is the text's full advance and is set even when the text has no ink.
  a->w = pen;
  if (!ink.empty()) {
    a->left = a->right = ink[0].x;
    a->top = a->bottom = ink[0].y;
    for (const Celle &c : ink) {
      a->left = std::min(a->left, c.x);
      a->right = std::max(a->right, c.x + 1);
      a->top = std::min(a->top, c.y);
      a->bottom = std::max(a->bottom, c.y + 1);
    }
    // Cells are packed into 16 bits of x and 16 of y, relative to the ink box, so a wider or
    // taller box cannot be stored. Such a text is not cached, and the caller draws it glyph by
    // glyph.
    if (a->right - a->left > 0xFFFF || a->bottom - a->top > 0xFFFF) return nullptr;
    a->celler.reserve(ink.size());
    for (const Celle &c : ink)
      a->celler.push_back((uint32_t)(c.y - a->top) << 16 | (uint32_t)(c.x - a->left));
    // Row by row, and a cell two glyphs share stored once.
    std::sort(a->celler.begin(), a->celler.end());
    a->celler.erase(std::unique(a->celler.begin(), a->celler.end()), a->celler.end());
  }
  // Once kFlest images are held, all of them are freed and the table is emptied, so any pointer
  // returned earlier is invalid from here on. k must be recomputed because the old slot belonged
  // to the discarded table.
  if (aftryk.size() >= kFlest) {
    // Full: start again with the texts drawn from now on.
    aftryk.clear();
    aftryk_tavle.assign(kPladser, AftrykPlads{});
    k = Plads(noegle, n);
  }
  aftryk_tavle[k] = AftrykPlads{noegle, (uint32_t)n, a.get()};
  aftryk.push_back(std::move(a));
  return aftryk.back().get();
}

// ------------------------------------------------------------ realising a LOGFONT

namespace {

struct Choice {
  // file and index identify the face for FreeType; an empty file means no face was found.
  std::string file;
  int index = 0;
  bool own = false;  // a face the program added: bytes map to glyphs one to one
  bool oem = false;
  bool bold_face = false;
};

Choice Choose(const LOGFONTA &lf) {
  FontState &st = F();
  // The face name field need not be terminated; the extra zero byte makes it a string.
  char name[LF_FACESIZE + 1] = {};
  std::memcpy(name, lf.lfFaceName, LF_FACESIZE);
  std::string want = Lower(name);
  // Weights from FW_SEMIBOLD up count as bold.
  bool bold = lf.lfWeight >= FW_SEMIBOLD, italic = lf.lfItalic != 0;
  Choice c;
  if (!want.empty()) {
    // The program's own faces first, the closest style of the family.
    const AddedFace *best = nullptr;
    int best_score = -1;
    for (const AddedFace &a : st.added) {
      if (a.family != want) continue;
      // A matching weight scores 2 and a matching slant 1, so the right weight beats the right
      // slant. On equal scores the face added first wins.
      int score = (a.bold == bold ? 2 : 0) + (a.italic == italic ? 1 : 0);
      if (score > best_score) {
        best = &a;
        best_score = score;
      }
    }
    if (best) {
      c.file = best->file;
      c.index = best->index;
      c.own = true;
      c.bold_face = best->bold;
      return c;
    }
    for (const Alias &a : kAliases)
      if (want == a.name) {
        c.oem = a.oem;
        if (FcFind(a.family, bold, italic, c.file, c.index, false)) {
          c.bold_face = bold;
          return c;
        }
      }
    // Any other name must match a face of exactly that family, so fontconfig's closest face of
    // another family is not taken.
    if (FcFind(name, bold, italic, c.file, c.index, true)) {
      c.bold_face = bold;
      return c;
    }
  }
  // No face of that name: the system's substitute by pitch and family.
  int pitch = lf.lfPitchAndFamily & 3, family = lf.lfPitchAndFamily & 0xF0;
  const char *sub = "Liberation Sans";
  if (pitch == FIXED_PITCH || family == FF_MODERN || lf.lfCharSet == OEM_CHARSET)
    sub = "Liberation Mono";
  else if (family == FF_ROMAN)
    sub = "Liberation Serif";
  // The result of the substitute's lookup is not checked; an empty file sends Realize to its
  // built-in fallback path.
  FcFind(sub, bold, italic, c.file, c.index, false);
  c.bold_face = bold;
  return c;
}

}  // namespace

// Turns a font object into a FontInst, loading the face and computing its metrics once. The result
// stays in fo.inst, so later additions or removals of font files do not change a font already
// realised.
std::shared_ptr<FontInst> Realize(FontObj &fo) {
  TAVO_GDI_LOCK;
  if (fo.inst) return fo.inst;
  FontState &st = F();
  const LOGFONTA &lf = fo.lf;
  Choice c = Choose(lf);
  // Added faces read bytes directly. Otherwise OEM aliases and the OEM character set use the OEM
  // table, the symbol set uses the symbol map, and everything else uses Windows-1252.
  CharMode mode = c.own                               ? CharMode::Bytes
                  : (c.oem || lf.lfCharSet == OEM_CHARSET) ? CharMode::Oem
                  : lf.lfCharSet == SYMBOL_CHARSET        ? CharMode::Symbol
                                                          : CharMode::Ansi;
  // Escapement is brought into 0..3599 tenths of a degree, then rounded to the nearest quarter
  // turn: -450 becomes 3150 and then 0, and 1300 becomes 900.
  int esc = ((lf.lfEscapement % 3600) + 3600) % 3600;
  esc = ((esc + 450) / 900 % 4) * 900;
  bool want_bold = lf.lfWeight >= FW_SEMIBOLD;
  char key[600];
  // Fonts with the same key share one FontInst while it is alive.
  std::snprintf(key, sizeof key, "%s|%d|%d|%d|%d|%d|%d|%d|%d|%d", c.file.c_str(), c.index,
                (int)lf.lfHeight, (int)lf.lfWidth, want_bold, lf.lfItalic != 0,
                lf.lfUnderline != 0, lf.lfStrikeOut != 0, esc, (int)mode);
  auto it = st.insts.find(key);
  // An expired entry falls through and is replaced below.
  if (it != st.insts.end())
    if (auto sp = it->second.lock()) return fo.inst = sp;

  auto fi = std::make_shared<FontInst>();
  fi->mode = mode;
  fi->escapement = esc;
  fi->underline = lf.lfUnderline != 0;
  fi->strike = lf.lfStrikeOut != 0;
  fi->weight = lf.lfWeight ? lf.lfWeight : FW_NORMAL;
  fi->italic = lf.lfItalic != 0;
  fi->charset = lf.lfCharSet;
  // A missing or unloadable face falls back to the fixed Liberation Sans path.
  if (c.file.empty() || FT_New_Face(st.ft, c.file.c_str(), c.index, &fi->face) != 0) {
    fi->face = nullptr;
    FT_New_Face(st.ft, "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf", 0,
                &fi->face);
  }
  FT_Face face = fi->face;
  // With no face at all, a FontInst of height 1 is returned. It is kept only in fo.inst, not in
  // the shared table.
  if (!face) {
    fi->height = 1;
    return fo.inst = fi;
  }
  if (face->family_name) fi->face_name = ToCp1252(std::string(face->family_name));
  if (fi->face_name.empty()) fi->face_name = "?";
  fi->scalable = FT_IS_SCALABLE(face);
  fi->unicode_map = false;
  // Symbol fonts prefer the symbol map. All others, and symbol fonts without one, take Unicode,
  // and a face with neither takes its first map.
  if (mode == CharMode::Symbol) FT_Select_Charmap(face, FT_ENCODING_MS_SYMBOL);
  if (mode != CharMode::Symbol || !face->charmap) FT_Select_Charmap(face, FT_ENCODING_UNICODE);
  if (!face->charmap && face->num_charmaps > 0) FT_Set_Charmap(face, face->charmaps[0]);
  fi->unicode_map = face->charmap && face->charmap->encoding == FT_ENCODING_UNICODE;
  // Bold asked of a face that is not bold is faked in Render, which also adds a pixel to the
  // average and maximum widths below.
  fi->fake_bold = want_bold && !(face->style_flags & FT_STYLE_FLAG_BOLD);
  fi->fixed_pitch = FT_IS_FIXED_WIDTH(face);

  if (fi->scalable) {
    TT_OS2 *os2 = (TT_OS2 *)FT_Get_Sfnt_Table(face, FT_SFNT_OS2);
    double upem = face->units_per_EM;
    // The OS/2 table's Windows ascent and descent are used when usWinAscent is non-zero; otherwise
    // FreeType's ascender and descender are used.
    double asc = os2 && os2->usWinAscent ? os2->usWinAscent : face->ascender;
    double desc = os2 && os2->usWinAscent ? os2->usWinDescent : -face->descender;
    int h = lf.lfHeight;
    // A negative lfHeight is the em size in pixels, a positive one the whole cell height, and zero
    // gives a default of 12. Trace h = 16, upem 2048, asc + desc = 2288: ppem = round(16 * 2048 /
    // 2288) = round(14.3) = 14.
    int ppem = h < 0 ? -h : h > 0 ? (int)std::lround(h * upem / (asc + desc)) : 12;
    if (ppem < 1) ppem = 1;
    if (ppem > 1000) ppem = 1000;
    double avg = AverageWidth(face);
    int xppem = ppem;
    // lfWidth asks for an average character width: solving avg * xppem / upem = lfWidth gives
    // xppem = lfWidth * upem / avg. With avg 1000, upem 2048 and lfWidth 7, xppem = round(14.336)
    // = 14.
    if (lf.lfWidth > 0 && avg > 0) xppem = std::max(1, (int)std::lround(lf.lfWidth * upem / avg));
    if (xppem > 1000) xppem = 1000;
    FT_Set_Pixel_Sizes(face, xppem, ppem);
    // With asc 1854 and desc 434 at ppem 14: ascent is Ceil(12.67) = 13, descent Ceil(2.97) = 3,
    // height 16 and internal leading 2.
    fi->ascent = Ceil(asc * ppem / upem);
    fi->descent = Ceil(desc * ppem / upem);
    fi->height = fi->ascent + fi->descent;
    fi->internal_leading = fi->height - ppem;
    TT_HoriHeader *hhea = (TT_HoriHeader *)FT_Get_Sfnt_Table(face, FT_SFNT_HHEA);
    if (hhea) {
      // External leading is the extra line spacing of the hhea metrics beyond the Windows ascent
      // and descent, scaled to pixels and never negative.
      double gap = (hhea->Ascender - hhea->Descender + hhea->Line_Gap) - (asc + desc);
      fi->external_leading = std::max(0, (int)std::lround(gap * ppem / upem));
    }
    fi->ave_width = std::max(1, (int)std::lround(avg * xppem / upem)) + (fi->fake_bold ? 1 : 0);
    fi->max_width = (int)((face->size->metrics.max_advance + 63) >> 6) + (fi->fake_bold ? 1 : 0);
    // FreeType gives the underline position as negative below the baseline, so negating it yields
    // pixels below the baseline, at least 1.
    fi->ul_pos = std::max(1, (int)std::lround(-face->underline_position * ppem / upem));
    fi->ul_thick = std::max(1, (int)std::lround(face->underline_thickness * ppem / upem));
  } else {
    // A bitmap face: the strike nearest the height asked for.
    int want = lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight;
    int best = 0, bestd = 1 << 30;
    for (int i = 0; i < face->num_fixed_sizes; ++i) {
      int hh = face->available_sizes[i].height;
      // With no height asked, every strike scores 0 and the first is taken; on ties the earlier
      // strike wins.
      int d = want ? std::abs(hh - want) : 0;
      if (d < bestd) {
        bestd = d;
        best = i;
      }
    }
    if (face->num_fixed_sizes > 0) FT_Select_Size(face, best);
    fi->ascent = (int)((face->size->metrics.ascender + 63) >> 6);
    fi->descent = (int)((-face->size->metrics.descender + 63) >> 6);
    fi->height = fi->ascent + fi->descent;
    // A strike whose size metrics give no height falls back to its nominal height, all of it above
    // the baseline.
    if (face->num_fixed_sizes > 0 && fi->height <= 0) {
      fi->height = face->available_sizes[best].height;
      fi->ascent = fi->height;
    }
    fi->internal_leading = 0;
    fi->external_leading = 0;
    // A bitmap face's average width is the advance of 'x', read through Get and so through the
    // font's character mode.
    fi->ave_width = std::max(1, fi->Get('x').advance);
    fi->max_width = std::max(fi->ave_width, (int)((face->size->metrics.max_advance + 63) >> 6) +
                                                (fi->fake_bold ? 1 : 0));
    fi->ul_pos = 1;
    fi->ul_thick = 1;
  }
  st.insts[key] = fi;
  return fo.inst = fi;
}

// Each stock font is created once and its handle kept, so every request for the same id returns
// the same handle.
HFONT StockFont(int which) {
  TAVO_GDI_LOCK;
  FontState &st = F();
  auto it = st.stock.find(which);
  if (it != st.stock.end()) return it->second;
  auto f = std::make_shared<FontObj>();
  f->stock = true;
  LOGFONTA &lf = f->lf;
  const char *face = "MS Sans Serif";
  switch (which) {
    case DEFAULT_GUI_FONT: lf.lfHeight = -11; face = "MS Shell Dlg"; break;
    case ANSI_VAR_FONT: lf.lfHeight = 12; lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS; break;
    case ANSI_FIXED_FONT:
      lf.lfHeight = 12;
      face = "Courier";
      lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
      break;
    case OEM_FIXED_FONT:
      lf.lfHeight = 12;
      face = "Terminal";
      lf.lfCharSet = OEM_CHARSET;
      lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
      break;
    case SYSTEM_FIXED_FONT:
      lf.lfHeight = 15;
      face = "Fixedsys";
      lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
      break;
    default:  // SYSTEM_FONT, DEVICE_DEFAULT_FONT
      lf.lfHeight = 16;
      lf.lfWeight = FW_BOLD;
      face = "System";
      lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
      break;
  }
  // Cases that set no weight get FW_NORMAL, while the default case keeps FW_BOLD.
  if (!lf.lfWeight) lf.lfWeight = FW_NORMAL;
  std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  HFONT h = AddObj(f);
  st.stock[which] = h;
  return h;
}

FontInst *DCFont(DCObj &dc) {
  FontObj *f = Get<FontObj>(dc.st.font, Kind::Font);
  if (!f) f = Get<FontObj>(StockFont(SYSTEM_FONT), Kind::Font);
  // The font is realised on first use, and the pointer stays owned by the font object's inst.
  if (f->inst) return f->inst.get();
  return Realize(*f).get();
}

}  // namespace tavo::gdi

using namespace tavo::gdi;

HFONT CreateFontIndirectA(const LOGFONTA *lf) {
  if (!lf) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  auto f = std::make_shared<FontObj>();
  f->lf = *lf;
  // The copied face name is forced to end within the field.
  f->lf.lfFaceName[LF_FACESIZE - 1] = 0;
  return AddObj(f);
}

HFONT CreateFontA(int height, int width, int esc, int orient, int weight, DWORD italic,
                  DWORD underline, DWORD strike, DWORD charset, DWORD outp, DWORD clipp,
                  DWORD quality, DWORD pitch, LPCSTR face) {
  LOGFONTA lf{};
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = esc;
  lf.lfOrientation = orient;
  lf.lfWeight = weight;
  lf.lfItalic = (BYTE)italic;
  lf.lfUnderline = (BYTE)underline;
  lf.lfStrikeOut = (BYTE)strike;
  lf.lfCharSet = (BYTE)charset;
  lf.lfOutPrecision = (BYTE)outp;
  lf.lfClipPrecision = (BYTE)clipp;
  lf.lfQuality = (BYTE)quality;
  lf.lfPitchAndFamily = (BYTE)pitch;
  // lf was zeroed, so copying at most LF_FACESIZE - 1 bytes leaves the name terminated, and a
  // longer name is cut.
  if (face) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return CreateFontIndirectA(&lf);
}

// ------------------------------------------------------------ font files

static bool LinuxPath(LPCSTR path, std::string &out) {
  // A null or empty path fails before MapPath is asked for the file path FreeType will open.
  if (!path || !*path) return false;
  return tavo::MapPath(path, out);
}

int AddFontResourceExA(LPCSTR path, DWORD flags, void *) {
  TAVO_GDI_LOCK;
  std::string file;
  if (!LinuxPath(path, file)) return 0;
  FontState &st = F();
  for (AddedFace &a : st.added)
    if (a.file == file) {
      // Adding a file again only counts; it is removed after as many removals.
      int n = 0;
      // Every face from the file gets one more reference, and the return is how many faces that
      // is.
      for (AddedFace &b : st.added)
        if (b.file == file) {
          ++b.refs;
          ++n;
        }
      return n;
    }
  FT_Face face;
  // Face index -1 makes FreeType check the file and report how many faces it holds, without
  // loading one.
  if (FT_New_Face(st.ft, file.c_str(), -1, &face) != 0) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return 0;
  }
  long n = face->num_faces;
  FT_Done_Face(face);
  int added = 0;
  // At most 64 faces are taken from one file. Faces without a family name are skipped, since
  // Choose matches by family.
  for (long i = 0; i < n && i < 64; ++i) {
    if (FT_New_Face(st.ft, file.c_str(), i, &face) != 0) continue;
    AddedFace a;
    a.file = file;
    a.index = (int)i;
    a.family = Lower(tavo::ToCp1252(std::string(face->family_name ? face->family_name : "")).c_str());
    a.bold = face->style_flags & FT_STYLE_FLAG_BOLD;
    a.italic = face->style_flags & FT_STYLE_FLAG_ITALIC;
    a.priv = flags & FR_PRIVATE;
    FT_Done_Face(face);
    if (a.family.empty()) continue;
    st.added.push_back(a);
    ++added;
  }
  // Shared instances are forgotten so later realisations can pick the new faces; fonts already
  // realised keep theirs.
  st.insts.clear();
  return added;
}

int AddFontResourceA(LPCSTR path) { return AddFontResourceExA(path, 0, nullptr); }

BOOL RemoveFontResourceExA(LPCSTR path, DWORD, void *) {
  TAVO_GDI_LOCK;
  std::string file;
  if (!LinuxPath(path, file)) return FALSE;
  FontState &st = F();
  bool found = false;
  for (auto it = st.added.begin(); it != st.added.end();) {
    if (it->file == file) {
      found = true;
      // Each face of the file loses one reference and is removed at zero. found is true even if
      // references remain.
      if (--it->refs <= 0) {
        it = st.added.erase(it);
        continue;
      }
    }
    ++it;
  }
  // Fonts already created keep the face they realised.
  if (found) st.insts.clear();
  return found ? TRUE : FALSE;
}

BOOL RemoveFontResourceA(LPCSTR path) { return RemoveFontResourceExA(path, 0, nullptr); }

// ------------------------------------------------------------ metrics

BOOL GetTextMetricsA(HDC hdc, LPTEXTMETRICA tm) {
  TAVO_GDI_LOCK;
  DCObj *dc = GetDC_(hdc);
  if (!dc || !tm) return FALSE;
  auto fi = DCFont(*dc);
  std::memset(tm, 0, sizeof *tm);
  tm->tmHeight = fi->height;
  tm->tmAscent = fi->ascent;
  tm->tmDescent = fi->descent;
  tm->tmInternalLeading = fi->internal_leading;
  tm->tmExternalLeading = fi->external_leading;
  tm->tmAveCharWidth = fi->ave_width;
  tm->tmMaxCharWidth = fi->max_width;
  tm->tmWeight = fi->weight;
  tm->tmOverhang = 0;
  tm->tmDigitizedAspectX = 96;
  tm->tmDigitizedAspectY = 96;
  tm->tmFirstChar = 0x1E;
  tm->tmLastChar = 0xFF;
  tm->tmDefaultChar = 0x1F;
  tm->tmBreakChar = 0x20;
  tm->tmItalic = fi->italic;
  tm->tmUnderlined = fi->underline;
  tm->tmStruckOut = fi->strike;
  // The "fixed pitch" bit is set for variable-pitch fonts, as Windows has it.
  tm->tmPitchAndFamily = (BYTE)((fi->fixed_pitch ? 0 : TMPF_FIXED_PITCH) |
                                (fi->scalable ? TMPF_VECTOR | TMPF_TRUETYPE : 0));
  // A font asked for with DEFAULT_CHARSET reports ANSI_CHARSET.
  tm->tmCharSet = fi->charset == DEFAULT_CHARSET ? ANSI_CHARSET : fi->charset;
  return TRUE;
}

BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR text, int n, LPSIZE size) {
  TAVO_GDI_LOCK;
  DCObj *dc = GetDC_(hdc);
  if (!dc || !size || n < 0 || (n > 0 && !text)) return FALSE;
  auto fi = DCFont(*dc);
  // Width is the sum of the bytes' advances and height is the cell height; n = 0 gives width 0.
  size->cx = fi->Width(reinterpret_cast<const unsigned char *>(text), n);
  size->cy = fi->height;
  return TRUE;
}

BOOL GetTextExtentExPointA(HDC hdc, LPCSTR text, int n, int max_extent, LPINT fit, LPINT dx,
                           LPSIZE size) {
  TAVO_GDI_LOCK;
  DCObj *dc = GetDC_(hdc);
  if (!dc || !size || n < 0 || (n > 0 && !text)) return FALSE;
  auto fi = DCFont(*dc);
  int w = 0, k = 0;
  // dx receives running totals, and fit counts the leading characters that stay within max_extent:
  // advances 5, 6 and 7 with max 12 give dx 5, 11, 18 and fit 2.
  for (int i = 0; i < n; ++i) {
    w += fi->Get((unsigned char)text[i]).advance;
    if (dx) dx[i] = w;
    if (w <= max_extent) k = i + 1;
  }
  if (fit) *fit = k;
  size->cx = w;
  size->cy = fi->height;
  return TRUE;
}

BOOL GetCharWidth32A(HDC hdc, UINT first, UINT last, LPINT widths) {
  TAVO_GDI_LOCK;
  DCObj *dc = GetDC_(hdc);
  // Only byte values 0 to 255 exist in this font model.
  if (!dc || !widths || first > last || last > 255) return FALSE;
  auto fi = DCFont(*dc);
  for (UINT c = first; c <= last; ++c) widths[c - first] = fi->Get((unsigned char)c).advance;
  return TRUE;
}

int GetTextFaceA(HDC hdc, int n, LPSTR out) {
  TAVO_GDI_LOCK;
  DCObj *dc = GetDC_(hdc);
  if (!dc) return 0;
  FontObj *f = Get<FontObj>(dc->st.font, Kind::Font);
  // Reports the face name asked for in the LOGFONT, not the face actually loaded.
  std::string name = f ? std::string(f->lf.lfFaceName) : std::string();
  // Without a buffer, the size needed, terminator included, is returned. Otherwise at most n - 1
  // bytes are copied and the count without the terminator is returned: "Arial" with n = 4 gives
  // "Ari" and 3.
  if (!out) return (int)name.size() + 1;
  if (n <= 0) return 0;
  size_t k = std::min(name.size(), (size_t)n - 1);
  std::memcpy(out, name.data(), k);
  out[k] = 0;
  return (int)k;
}
