#pragma once
// A realised font: one FreeType face at one size, with its metrics and the
// glyph bitmaps of the 256 byte values, made on first use.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <string>
#include <vector>

#include "gdiint.h"

namespace tavo::gdi {

// How a byte of text finds its glyph.
enum class CharMode {
  Ansi,    // Windows-1252 -> Unicode
  Oem,     // code page 850 -> Unicode
  Symbol,  // the symbol range of the face
  Bytes,   // a face the program added: the byte is the glyph's code
};

struct Glyph {
  bool done = false;
  int w = 0, h = 0, left = 0, top = 0, advance = 0;
  std::vector<uint8_t> bits;  // w x h, 1 = ink
  // The same ink as a list of its cells, row << 8 | column, for a glyph of
  // fewer than 256 rows and columns: a glyph that lies inside the clip is
  // drawn by storing these alone, not by testing every cell of the bitmap.
  std::vector<uint16_t> ink;
};

// A short text's ink as one list, for text drawn at escapement 0 with each
// glyph at its own advance: a grid paints the same names and marks in every
// cell, and one walk of the text's cells replaces a walk per glyph.
struct Aftryk {
  std::string tekst;
  int w = 0;  // the advances' sum
  // The box round the ink, from the text's top-left.
  int left = 0, top = 0, right = 0, bottom = 0;
  // Each ink cell, row << 16 | column, from the box's top-left, row by row.
  std::vector<uint32_t> celler;
  // The same cells as offsets in pixels on rows `stride` pixels apart,
  // made again when the text is drawn on rows of another length.
  int stride = 0;
  std::vector<int32_t> steder;
};

struct FontInst {
  ~FontInst();
  FT_Face face = nullptr;
  CharMode mode = CharMode::Ansi;
  bool scalable = true, unicode_map = true, fake_bold = false, fixed_pitch = false;
  bool underline = false, strike = false, italic = false;
  int escapement = 0;  // 0, 900, 1800 or 2700
  int weight = FW_NORMAL;
  BYTE charset = 0;
  int height = 0, ascent = 0, descent = 0, internal_leading = 0, external_leading = 0;
  int ave_width = 0, max_width = 0;
  int ul_pos = 1, ul_thick = 1;  // underline below the baseline
  std::string face_name;         // the face actually used (Windows-1252)
  Glyph glyphs[256];

  // The kept texts, and a table of them by key: open addressing over a
  // power of two, as the lookup is made for every text drawn. A text of up
  // to 8 bytes is its own key; a longer one's key is its hash, and its
  // bytes are compared.
  struct AftrykPlads {
    uint64_t noegle = 0;
    uint32_t n = 0;
    Aftryk *a = nullptr;
  };
  static constexpr size_t kFlest = 4096, kPladser = 2 * kFlest;
  static size_t Plads(uint64_t noegle, int n) {
    return (size_t)(((noegle + (uint64_t)n) * 0x9E3779B97F4A7C15ull) >> 40) & (kPladser - 1);
  }
  std::vector<std::unique_ptr<Aftryk>> aftryk;
  std::vector<AftrykPlads> aftryk_tavle;

  const Glyph &Get(unsigned char b) {
    const Glyph &g = glyphs[b];
    return g.done ? g : Render(b);
  }
  const Glyph &Render(unsigned char b);
  int Width(const unsigned char *s, int n);
  // The ink of n bytes, kept from the first time they were drawn; null for
  // text too long or too wide to keep, and for rotated fonts.
  Aftryk *FindAftryk(const unsigned char *s, int n);
  Aftryk *NytAftryk(const unsigned char *s, int n, uint64_t noegle, size_t plads);
};

// The DC's font, realised; the caller holds the drawing lock, and the font
// object (which keeps its realisation) lives while it is selected.
FontInst *DCFont(DCObj &dc);
char32_t Cp850ToUnicode(unsigned char c);

}  // namespace tavo::gdi
