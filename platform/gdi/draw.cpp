// Lines, rectangles, fills, raster operations and blits, done on the pixels
// with GDI's rules: a line leaves out its end point, a rectangle's right and
// bottom edges are outside it, nothing is antialiased.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>

#include "gdiint.h"

namespace tavo::gdi {

// Turns a binary raster-operation code into the four-bit table Op4 reads, where bit (p << 1 | d)
// holds the result for pattern bit p and destination bit d. R2_COPYPEN, 13, becomes 0xC, which Op4
// returns as the pattern. Codes outside 1 to 16 wrap into the same 0 to 15 range.
unsigned Rop2Table(int rop2) { return (unsigned)(rop2 - 1) & 0xF; }

// The four-entry table over (pattern, destination) of a ternary raster
// operation that does not use its source.
static unsigned PatRop(DWORD rop) {
  // Bit (p << 2 | s << 1 | d) of the rop's third byte is its result for pattern p, source s and
  // destination d. This reads the bits with s = 0 and packs them as Op4's (p << 1 | d). PATCOPY's
  // byte 0xF0 has bits 4 and 5 set at s = 0, so out becomes 0xC. DSTINVERT's 0x55 gives 0x5.
  unsigned t = (rop >> 16) & 0xFF, out = 0;
  for (unsigned p = 0; p < 2; ++p)
    for (unsigned d = 0; d < 2; ++d)
      if (t & (1u << (p << 2 | d))) out |= 1u << (p << 1 | d);
  return out;
}

static bool RopUsesSource(DWORD rop) {
  unsigned t = (rop >> 16) & 0xFF;
  // Shifting by two lines each s = 1 bit up with its s = 0 partner, and the mask 0x33 keeps only
  // the s = 0 positions. If both halves agree, the source cannot change any result. 0xF0 gives
  // 0x30 on both sides, while SRCCOPY's 0xCC gives 0x33 against 0x00.
  return ((t >> 2) & 0x33) != (t & 0x33);
}

static inline uint32_t Op4(unsigned t, uint32_t p, uint32_t d) {
  // The common tables are answered directly, and any other table takes the general sum of products
  // below. Pixels carry their colour in the low 24 bits, so complemented results are masked to
  // keep the top byte clear.
  switch (t) {
    case 0xC: return p;
    case 0xA: return d;
    case 0x5: return ~d & 0xFFFFFF;
    case 0x6: return (p ^ d) & 0xFFFFFF;
    case 0x9: return ~(p ^ d) & 0xFFFFFF;
    case 0x0: return 0;
    case 0xF: return 0xFFFFFF;
  }
  // Each set bit adds one product: bit 3 where pattern and destination are both set, bit 0 where
  // both are clear. The operands are whole pixels, so each of the 24 colour bits is worked out on
  // its own.
  uint32_t r = 0;
  if (t & 8) r |= p & d;
  if (t & 4) r |= p & ~d;
  if (t & 2) r |= ~p & d;
  if (t & 1) r |= ~p & ~d;
  return r & 0xFFFFFF;
}

// Same scheme with eight products. Bit i stands for pattern (i & 4), source (i & 2) and
// destination (i & 1). The cases listed first are common copy, mask and invert codes.
static inline uint32_t Op8(unsigned t, uint32_t p, uint32_t s, uint32_t d) {
  switch (t) {
    case 0xCC: return s;
    case 0x88: return s & d;
    case 0xEE: return (s | d) & 0xFFFFFF;
    case 0x66: return (s ^ d) & 0xFFFFFF;
    case 0x33: return ~s & 0xFFFFFF;
    case 0xF0: return p;
    case 0x55: return ~d & 0xFFFFFF;
  }
  uint32_t r = 0;
  for (unsigned i = 0; i < 8; ++i)
    if (t & (1u << i)) r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
  return r & 0xFFFFFF;
}

// Unlike %, the remainder always lies in 0..m-1, so a pixel left of or above the pattern's origin
// still finds its cell: Mod(-3, 8) is 5, not -3. m must be positive.
static inline int Mod(int a, int m) {
  int r = a % m;
  return r < 0 ? r + m : r;
}

// Gives the brush colour at device pixel (x, y). A solid fill ignores the position. A pattern
// repeats every pw by ph pixels from (org_x, org_y), so with an 8 by 8 pattern at origin 0 the
// pixel (10, -1) reads row 7, column 2.
static inline uint32_t PatAt(const Fill &f, int x, int y) {
  if (f.pat.empty()) return f.solid;
  return f.pat[(size_t)Mod(y - f.org_y, f.ph) * f.pw + Mod(x - f.org_x, f.pw)];
}

namespace {

// A run of one pixel value. A long run goes to the C library's wide fill,
// which stores many pixels at a time; a short one (a row of a grid's cell,
// a line one pixel wide) is stored here four pixels at a time, the last
// four overlapping the ones before: a call per row cost more than the row.
static_assert(sizeof(wchar_t) == sizeof(uint32_t));
// Holds four 32-bit pixels in one 16-byte GCC vector. Copying it with memcpy stores four pixels at
// once with no alignment requirement.
typedef uint32_t Fire __attribute__((vector_size(16)));

// 4 <= n: eight pixels a turn, then what is left in at most three stores.
inline void FyldKort(uint32_t *p, int n, Fire q) {
  // Trace n = 13: sidste is 9, the loop stores 0..7, the first extra store covers 8..11, the
  // second is skipped, and the last covers 9..12. For n = 4 only the final store at 0 runs, so any
  // n below 4 would write before p.
  const int sidste = n - 4;
  int i = 0;
  for (; i + 8 <= sidste; i += 8) {
    std::memcpy(p + i, &q, sizeof q);
    std::memcpy(p + i + 4, &q, sizeof q);
  }
  if (i < sidste) std::memcpy(p + i, &q, sizeof q);
  if (i + 4 < sidste) std::memcpy(p + i + 4, &q, sizeof q);
  std::memcpy(p + sidste, &q, sizeof q);
}

inline void FyldPixels(uint32_t *p, int n, uint32_t v) {
  // wmemset can fill pixels because wchar_t has the pixel's size, as the static_assert requires.
  // Below 64 pixels its call costs more than the stores below.
  if (n >= 64) {
    wmemset(reinterpret_cast<wchar_t *>(p), static_cast<wchar_t>(v), static_cast<size_t>(n));
    return;
  }
  // Too short for a four-pixel store that stays within the run.
  if (n < 4) {
    for (int i = 0; i < n; ++i) p[i] = v;
    return;
  }
  FyldKort(p, n, Fire{v, v, v, v});
}

// Rows of n >= B pixels each, `stride` pixels apart, B pixels a store and
// the last B overlapping the ones before. Called from functions built for
// the vector width, where the stores are single instructions.
template <class V, int B>
inline void FyldRaekkerMed(uint32_t *row, size_t stride, int n, int rows, uint32_t v) {
  // Adding v to a zero vector copies it into every lane. Trace n = 20, B = 16: sidste is 4, the
  // loop stores 0..15, and the last store covers 4..19. Any n below B would write before the row.
  const V q = V{} + v;
  const int sidste = n - B;
  for (; rows > 0; --rows, row += stride) {
    for (int i = 0; i < sidste; i += B) std::memcpy(row + i, &q, sizeof q);
    std::memcpy(row + sidste, &q, sizeof q);
  }
}

typedef uint32_t Otte __attribute__((vector_size(32)));
typedef uint32_t Seksten __attribute__((vector_size(64)));

// The target attribute compiles the eight-lane stores to AVX2 instructions in this function alone.
// It may only be called when VektorBredde reports 8 or more.
__attribute__((target("avx2"))) void FyldRaekkerAvx2(uint32_t *row, size_t stride, int n,
                                                     int rows, uint32_t v) {
  FyldRaekkerMed<Otte, 8>(row, stride, n, rows, v);
}

__attribute__((target("avx512f"))) void FyldRaekkerAvx512(uint32_t *row, size_t stride, int n,
                                                          int rows, uint32_t v) {
  FyldRaekkerMed<Seksten, 16>(row, stride, n, rows, v);
}

// The widest stores the processor (and the system's saving of its
// registers) offers: 16 pixels, 8, or the 4 every x86-64 has.
int VektorBredde() {
  // The processor is asked only once. The function-local static makes later calls a plain load,
  // and C++ runs its initialiser only once even when threads race.
  static const int bredde = [] {
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f")) return 16;
    if (__builtin_cpu_supports("avx2")) return 8;
    return 4;
  }();
  return bredde;
}

// Rows of one run each, `stride` pixels apart.
inline void FyldRaekker(uint32_t *row, size_t stride, int n, int rows, uint32_t v) {
  // Dispatches on run length n. Each branch meets its callee's precondition: the 16-wide and
  // 8-wide stores are chosen only once n reaches 16 or 8, and FyldKort only for n of 4 or more.
  if (n == 1) {
    // A vertical line.
    for (; rows > 0; --rows, row += stride) *row = v;
  } else if (n >= 4 && n < 64) {
    // A grid's cell: a few stores a row.
    const int bredde = VektorBredde();
    if (bredde >= 16 && n >= 16) return FyldRaekkerAvx512(row, stride, n, rows, v);
    if (bredde >= 8 && n >= 8) return FyldRaekkerAvx2(row, stride, n, rows, v);
    const Fire q = {v, v, v, v};
    for (; rows > 0; --rows, row += stride) FyldKort(row, n, q);
  } else {
    // Runs of 2 or 3 pixels, and of 64 or more, go through FyldPixels row by row.
    for (; rows > 0; --rows, row += stride) FyldPixels(row, n, v);
  }
}

}  // namespace

// Fills r, in device pixels, within each rectangle of the DC's effective clip. The fill is
// combined with the destination through op4, in Op4's layout. A fill marked none, or a DC without
// a surface, draws nothing.
void FillDev(DCObj &dc, RECT r, const Fill &f, unsigned op4) {
  if (f.none || !dc.surf) return;
  Surface &s = *dc.surf;
  for (const RECT &c : dc.Effective().rects) {
    int l = std::max(r.left, c.left), t = std::max(r.top, c.top);
    int rr = std::min(r.right, c.right), b = std::min(r.bottom, c.bottom);
    // The intersection with this clip rectangle is empty, which includes the case where r itself
    // is empty or inverted.
    if (l >= rr || t >= b) continue;
    if (f.pat.empty() && op4 == 0xC) {
      // The common fill, one colour stored: each row one run.
      FyldRaekker(s.Row(t) + l, (size_t)s.stride, rr - l, b - t, f.solid);
      continue;
    }
    for (int y = t; y < b; ++y) {
      uint32_t *row = s.Row(y);
      if (f.pat.empty()) {
        if (op4 == 0xC)
          FyldPixels(row + l, rr - l, f.solid);
        else
          for (int x = l; x < rr; ++x) row[x] = Op4(op4, f.solid, row[x]);
      } else {
        // The pattern's column steps along the row: no division per pixel.
        const uint32_t *prow = &f.pat[(size_t)Mod(y - f.org_y, f.ph) * f.pw];
        // The pattern column for pixel l. px then wraps at pw, so Mod is not called for each
        // pixel.
        int px = Mod(l - f.org_x, f.pw);
        for (int x = l; x < rr; ++x) {
          row[x] = op4 == 0xC ? prow[px] : Op4(op4, prow[px], row[x]);
          if (++px == f.pw) px = 0;
        }
      }
    }
  }
  // Runs after all drawing, over the same clipped area, so on a 1-bit surface every pixel just
  // written ends as pure white or black. For example, 0xFEFEFE becomes 0.
  if (s.mono)
    for (const RECT &c : dc.Effective().rects)
      for (int y = std::max(r.top, c.top); y < std::min(r.bottom, c.bottom); ++y)
        for (int x = std::max(r.left, c.left); x < std::min(r.right, c.right); ++x) {
          uint32_t &p = s.Row(y)[x];
          // A 1-bit bitmap keeps white only where the colour is the brightest.
          p = p == 0xFFFFFF ? 0xFFFFFF : 0;
        }
}

// Sends one device pixel through Op4, and does nothing outside the clip or without a surface.
// Unlike FillDev, it does not round pixels for 1-bit surfaces.
void PlotDev(DCObj &dc, int x, int y, uint32_t p, unsigned op4) {
  if (!dc.surf || !dc.Effective().Contains(x, y)) return;
  uint32_t &d = dc.surf->Row(y)[x];
  d = Op4(op4, p, d);
}

}  // namespace tavo::gdi

using namespace tavo::gdi;

// Orders each pair so left <= right and top <= bottom: (10, 5, 2, 1) becomes {2, 1, 10, 5}.
static RECT Norm(int l, int t, int r, int b) {
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  return RECT{l, t, r, b};
}

// Going from logical to device coordinates is a plain shift by the DC's Dx and Dy.
static RECT ToDev(DCObj &dc, const RECT &rc) {
  return RECT{rc.left + dc.Dx(), rc.top + dc.Dy(), rc.right + dc.Dx(), rc.bottom + dc.Dy()};
}

// ------------------------------------------------------------ fills

int FillRect(HDC hdc, const RECT *rc, HBRUSH brush) {
  TAVO_GDI_LOCK;
  DCObj *dc = GetDC_(hdc);
  if (!dc || !rc) return 0;
  // Windows accepts a system colour index + 1 in place of a brush.
  if (brush >= 1 && brush <= 31) brush = SysColorBrush((int)brush - 1);
  // An empty or inverted rectangle draws nothing but still reports success. Unlike InvertRect's
  // rectangle, it is not normalised.
  if (rc->left >= rc->right || rc->top >= rc->bottom) return 1;
  // Always a plain copy of the brush (0xC); the DC's mix mode is not consulted.
  FillDev(*dc, ToDev(*dc, *rc), BrushFill(*dc, brush), 0xC);
  return 1;
}

int FrameRect(HDC hdc, const RECT *rc, HBRUSH brush) {
  TAVO_GDI_LOCK;
  DCObj *dc = GetDC_(hdc);
  if (!dc || !rc) return 0;
  if (rc->left >= rc->right || rc->top >= rc->bottom) return 1;
  RECT d = ToDev(*dc, *rc);
  Fill f = BrushFill(*dc, brush);
  // Draws four one-pixel bands. Top and bottom span the full width, and the sides cover only the
  // rows between them, so no corner is drawn twice. For {0, 0, 4, 3} that is rows 0 and 2 plus the
  // two side pixels of row 1. A rectangle two rows high or less gets empty side bands, which
  // FillDev skips.
  FillDev(*dc, RECT{d.left, d.top, d.right, d.top + 1}, f, 0xC);
  FillDev(*dc, RECT{d.left, d.bottom - 1, d.right, d.bottom}, f, 0xC);
  FillDev(*dc, RECT{d.left, d.top + 1, d.left + 1, d.bottom - 1}, f, 0xC);
  FillDev(*dc, RECT{d.right - 1, d.top + 1, d.right, d.bottom - 1}, f, 0xC);
  return 1;
}

BOOL InvertRect(HDC hdc, const RECT *rc) {
  TAVO_GDI_LOCK;
  DCObj *dc = GetDC_(hdc);
  if (!dc || !rc) return FALSE;
  Fill f;
  // Op 0x5 is the inverse of the destination, so the fill's colour never enters the result.
  FillDev(*dc, ToDev(*dc, Norm(rc->left, rc->top, rc->right, rc->bottom)), f, 0x5);
  return TRUE;
}

BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop) {
  TAVO_GDI_LOCK;
  DCObj *dc = GetDC_(hdc);
  // Operations that read a source are refused, as PatBlt has none.
  if (!dc || RopUsesSource(rop)) return FALSE;
  RECT r = Norm(x, y, x + w, y + h);
  Fill f = BrushFill(*dc, dc->st.brush);
  unsigned op = PatRop(rop);
  if (f.none) {
    // A null brush leaves the pattern out: only the destination part counts.
    if (op == 0xC || op == 0x6 || op == 0x9) return TRUE;
    f.none = false;
    f.solid = 0;
  }
  FillDev(*dc, ToDev(*dc, r), f, op);
  return TRUE;
}

BOOL FillRgn(HDC hdc, HRGN rgn, HBRUSH brush) {
  TAVO_GDI_LOCK;
  DCObj *dc = GetDC_(hdc);
  RegionObj *g = Get<RegionObj>(rgn, Kind::Region);
  if (!dc || !g) return FALSE;
  Fill f = BrushFill(*dc, brush);
  // Region rectangles are in logical coordinates. Each one is shifted and filled on its own, and
  // clipped by the DC as usual.
  for (const RECT &r : g->r.rects) FillDev(*dc, ToDev(*dc, r), f, 0xC);
  return TRUE;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
  TAVO_GDI_LOCK;
  DCObj *dc = GetDC_(hdc);
  if (!dc) return CLR_INVALID;
  int dx = x + dc->Dx(), dy = y + dc->Dy();
  if (!dc->surf || !dc->Effective().Contains(dx, dy)) return CLR_INVALID;
  uint32_t p = Resolve(*dc, color);
  // On a 1-bit surface anything but pure white is stored as black. The returned colour is the one
  // actually stored, not the one asked for.
  if (dc->surf->mono) p = p == 0xFFFFFF ? p : 0;
  dc->surf->Row(dy)[dx] = p;
  return ToColorRef(p);
}

COLORREF GetPixel(HDC hdc, int x, int y) {
  TAVO_GDI_LOCK;
  DCObj *dc = GetDC_(hdc);
  if (!dc) return CLR_INVALID;
  int dx = x + dc->Dx(), dy = y + dc->Dy();
  if (!dc->surf || !dc->Effective().Contains(dx, dy)) return CLR_INVALID;
  // Masks off the top byte so only the 24 colour bits are reported.
  return ToColorRef(dc->surf->Row(dy)[dx] & 0xFFFFFF);
}

// ------------------------------------------------------------ lines

namespace {

// Holds the current pen, resolved once per drawing call. Line sends every pixel through Point.
// Because step is kept across calls, a dash pattern runs on unbroken from one segment to the next
// when the same PenDraw is reused.
struct PenDraw {
  DCObj *dc;
  bool none = false;
  int width = 1;
  uint32_t color = 0, bk = 0;
  // When set, the off parts of a dash are drawn in bk instead of being skipped.
  bool opaque_gaps = false;
  const uint8_t *dashes = nullptr;  // on, off, on, off ... lengths; 0 ends
  int dash_len = 0;
  unsigned op = 0xC;
  int step = 0;  // position within the dash pattern

  void Point(int x, int y) {
    bool on = true;
    if (dashes) {
      // Walks the pattern to the entry holding this pixel, toggling on and off per entry. With
      // kDash the period is 24, and step 20 leaves pos 2 in the second entry, an off gap. pos is
      // always below dash_len, so the walk stops before the terminating 0.
      int pos = step % dash_len, k = 0;
      while (pos >= dashes[k]) {
        pos -= dashes[k];
        ++k;
        on = !on;
      }
      ++step;
    }
    if (!on && !opaque_gaps) return;
    uint32_t c = on ? color : bk;
    if (width <= 1) {
      PlotDev(*dc, x, y, c, op);
    } else {
      Fill f;
      f.solid = c;
      // A wide pen stamps a width-by-width square roughly centred on the point: width 3 covers
      // x-1..x+1, width 4 covers x-2..x+1.
      int h = width / 2;
      FillDev(*dc, RECT{x - h, y - h, x - h + width, y - h + width}, f, op);
    }
  }
};

// On and off lengths in pixels, each list ending at 0. MakePen sums the entries before the 0 into
// dash_len, which Point relies on.
const uint8_t kDash[] = {18, 6, 0};
const uint8_t kDot[] = {3, 3, 0};
const uint8_t kDashDot[] = {9, 6, 3, 6, 0};
const uint8_t kDashDotDot[] = {9, 3, 3, 3, 3, 3, 0};

PenDraw MakePen(DCObj &dc) {
  PenDraw pd;
  pd.dc = &dc;
  PenObj *p = Get<PenObj>(dc.st.pen, Kind::Pen);
  // A missing pen object is treated like PS_NULL: nothing is drawn.
  if (!p || (p->lp.lopnStyle & PS_STYLE_MASK) == PS_NULL) {
    pd.none = true;
    return pd;
  }
  // The stock DC pen takes its colour from the DC's own setting, so that one object can draw in
  // any colour.
  COLORREF c = dc.st.pen == GetStockObject(DC_PEN) ? dc.st.dc_pen : p->lp.lopnColor;
  pd.color = Resolve(dc, c);
  pd.bk = Resolve(dc, dc.st.bk);
  pd.width = std::max<int>(1, p->lp.lopnWidth.x);
  pd.op = Rop2Table(dc.st.rop2);
  pd.opaque_gaps = dc.st.bk_mode == OPAQUE;
  switch (p->lp.lopnStyle & PS_STYLE_MASK) {
    case PS_DASH: pd.dashes = kDash; break;
    case PS_DOT: pd.dashes = kDot; break;
    case PS_DASHDOT: pd.dashes = kDashDot; break;
    case PS_DASHDOTDOT: pd.dashes = kDashDotDot; break;
  }
  if (pd.dashes)
    for (int k = 0; pd.dashes[k]; ++k) pd.dash_len += pd.dashes[k];
  return pd;
}

// Bresenham from (x0, y0) towards (x1, y1), leaving out (x1, y1).
void Line(PenDraw &pd, int x0, int y0, int x1, int y1) {
  if (pd.none) return;
  // A solid, one-pixel-wide, axis-parallel line is drawn as a one-pixel rectangle. The min and max
  // leave out the end point in either direction: (5, 2) to (5, 9) fills rows 2..8, while (5, 9) to
  // (5, 2) fills rows 3..9.
  if (!pd.dashes && pd.width <= 1 && (x0 == x1 || y0 == y1)) {
    // Straight lines are rectangles one pixel wide.
    Fill f;
    f.solid = pd.color;
    RECT r = x0 == x1 ? RECT{x0, std::min(y0, y1 + 1), x0 + 1, std::max(y0 + 1, y1)}
                      : RECT{std::min(x0, x1 + 1), y0, std::max(x0 + 1, x1), y0 + 1};
    FillDev(*pd.dc, r, f, pd.op);
    return;
  }
  long long len = std::max(std::llabs((long long)x1 - x0), std::llabs((long long)y1 - y0));
  // For lines longer than 65536 steps, the segment is clipped in t (0 at the start, 1 at the end)
  // to the clip box grown by two pixels, so the step loop only walks near the surface. For each
  // axis, the range of t inside the box narrows the running [t0, t1].
  if (len > (1 << 16)) {
    // An absurdly long line: only the part near the surface can show.
    RECT b = pd.dc->Effective().Box();
    double t0 = 0, t1 = 1, dx = (double)x1 - x0, dy = (double)y1 - y0;
    double lo[2] = {b.left - 2.0 - x0, b.top - 2.0 - y0}, hi[2] = {b.right + 2.0 - x0, b.bottom + 2.0 - y0};
    double d[2] = {dx, dy};
    for (int k = 0; k < 2; ++k) {
      // A line parallel to this axis is either wholly inside its slab or wholly outside it, and
      // outside means there is nothing to draw.
      if (d[k] == 0) {
        if (lo[k] > 0 || hi[k] < 0) return;
        continue;
      }
      double a = lo[k] / d[k], c = hi[k] / d[k];
      if (a > c) std::swap(a, c);
      t0 = std::max(t0, a);
      t1 = std::min(t1, c);
    }
    if (t0 >= t1) return;
    // The new end points are rounded back to whole pixels, measured from the original start.
    int nx0 = x0 + (int)std::lround(dx * t0), ny0 = y0 + (int)std::lround(dy * t0);
    int nx1 = x0 + (int)std::lround(dx * t1), ny1 = y0 + (int)std::lround(dy * t1);
    x0 = nx0;
    y0 = ny0;
    x1 = nx1;
    y1 = ny1;
  }
  // All-octant integer Bresenham. dy is kept negative so that err = dx + dy tracks the signed
  // distance from the ideal line, and either or both coordinates advance each step. Point is
  // called before each step and the loop stops on reaching (x1, y1), so the end pixel is never
  // drawn.
  int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  while (x0 != x1 || y0 != y1) {
    pd.Point(x0, y0);
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

}  // namespace

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT old) {
  TAVO_GDI_LOCK;
  DCObj *dc = GetDC_(hdc);
  if (!dc) return FALSE;
  // The position is kept in logical coordinates; the device offset is added only when a line is
  // drawn.
  if (old) *old = dc->st.cur;
  dc->st.cur = POINT{x, y};
  return TRUE;
}

BOOL GetCurrentPositionEx(HDC hdc, LPPOINT out) {
  TAVO_GDI_LOCK;
  DCObj *dc = GetDC_(hdc);
  if (!dc || !out) return FALSE;
  *out = dc->st.cur;
  return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
  TAVO_GDI_LOCK;
  DCObj *dc = GetDC_(hdc);
  if (!dc) return FALSE;
  PenDraw pd = MakePen(*dc);
  int ox = dc->Dx(), oy = dc->Dy();
  // The line runs from the current position, and the position is updated even when the pen draws
  // nothing.
  Line(pd, dc->st.cur.x + ox, dc->st.cur.y + oy, x + ox, y + oy);
  dc->st.cur = POINT{x, y};
  return TRUE;
}

BOOL Polyline(HDC hdc, const POINT *pts, int n) {
  TAVO_GDI_LOCK;
  DCObj *dc = GetDC_(hdc);
  if (!dc || !pts || n < 2) return FALSE;
  PenDraw pd = MakePen(*dc);
  int ox = dc->Dx(), oy = dc->Dy();
  // All segments share one PenDraw, so dashes continue around corners. Each inner point is drawn
  // once, as the start of the next segment. The current position is left unchanged.
  for (int i = 0; i + 1 < n; ++i)
    Line(pd, pts[i].x + ox, pts[i].y + oy, pts[i + 1].x + ox, pts[i + 1].y + oy);
  return TRUE;
}

BOOL Rectangle(HDC hdc, int l, int t, int r, int b) {
  TAVO_GDI_LOCK;
  DCObj *dc = GetDC_(hdc);
  if (!dc) return FALSE;
  RECT d = ToDev(*dc, Norm(l, t, r, b));
  PenDraw pd = MakePen(*dc);
  // The brush interior is combined using the DC's mix mode, unlike in FillRect.
  unsigned op = Rop2Table(dc->st.rop2);
  Fill brush = BrushFill(*dc, dc->st.brush);
  if (pd.none) {
    // Without a pen the fill is one pixel smaller on the right and bottom.
    FillDev(*dc, RECT{d.left, d.top, d.right - 1, d.bottom - 1}, brush, op);
    return TRUE;
  }
  int w = pd.width;
  // p cannot be null here, because MakePen returns none for a missing pen.
  PenObj *p = Get<PenObj>(dc->st.pen, Kind::Pen);
  RECT outer = d;
  // A wide pen other than PS_INSIDEFRAME is centred on the outline through pixels d.left to
  // d.right - 1. Trace w = 3, d = {10, 10, 20, 20}: outer becomes {9, 9, 21, 21} and inner {12,
  // 12, 18, 18}. With w = 1, outer stays d.
  if (w > 1 && (p->lp.lopnStyle & PS_STYLE_MASK) != PS_INSIDEFRAME) {
    outer.left -= w / 2;
    outer.top -= w / 2;
    outer.right = d.right - 1 - w / 2 + w;
    outer.bottom = d.bottom - 1 - w / 2 + w;
  }
  RECT inner{outer.left + w, outer.top + w, outer.right - w, outer.bottom - w};
  // inner is empty when the pen covers the whole rectangle, and then no brush is drawn.
  if (inner.left < inner.right && inner.top < inner.bottom) FillDev(*dc, inner, brush, op);
  if (!pd.dashes) {
    Fill f;
    f.solid = pd.color;
    // The top band is cut short if the rectangle is less than w high. The bottom band is drawn
    // whole only when it cannot overlap the top; otherwise only the rows below the top band are
    // drawn. Either way no pixel is combined twice under a non-copy mix mode.
    FillDev(*dc, RECT{outer.left, outer.top, outer.right, std::min(outer.top + w, outer.bottom)},
            f, op);
    if (outer.bottom - w > outer.top + w)
      FillDev(*dc, RECT{outer.left, outer.bottom - w, outer.right, outer.bottom}, f, op);
    else if (outer.bottom > outer.top + w)
      FillDev(*dc, RECT{outer.left, outer.top + w, outer.right, outer.bottom}, f, op);
    // The side bands span only inner's rows, between the top and bottom bands. The right band is
    // skipped when it would start before the left band ends.
    FillDev(*dc, RECT{outer.left, inner.top, std::min(outer.left + w, outer.right), inner.bottom},
            f, op);
    if (outer.right - w >= outer.left + w)
      FillDev(*dc, RECT{outer.right - w, inner.top, outer.right, inner.bottom}, f, op);
  } else {
    // A dashed pen traces the outline's pixel centres with Line, which leaves out each end point.
    // Each corner is therefore drawn once, and the pattern runs on around the rectangle.
    int x0 = d.left, y0 = d.top, x1 = d.right - 1, y1 = d.bottom - 1;
    Line(pd, x0, y0, x1, y0);
    Line(pd, x1, y0, x1, y1);
    Line(pd, x1, y1, x0, y1);
    Line(pd, x0, y1, x0, y0);
  }
  return TRUE;
}

// ------------------------------------------------------------ 3-D edges and focus

static void Band(DCObj &dc, int l, int t, int r, int b, COLORREF c) {
  // Empty bands are skipped. Bands are a plain copy, whatever the DC's mix mode.
  if (l >= r || t >= b) return;
  Fill f;
  f.solid = ToPixel(c);
  FillDev(dc, RECT{l, t, r, b}, f, 0xC);
}

BOOL DrawEdge(HDC hdc, LPRECT rc, UINT edge, UINT flags) {
  TAVO_GDI_LOCK;
  DCObj *dc = GetDC_(hdc);
  if (!dc || !rc) return FALSE;
  RECT d = ToDev(*dc, *rc);
  auto sys = ClassicSysColor;
  enum { kLight = 22, kDark = 21, kHigh = 20, kShadow = 16, kFace = 15, kFrame = 6, kWin = 5 };
  struct Ring {
    bool on;
    COLORREF tl, br;
  } rings[2] = {};
  // outer ring, then inner ring
  if (edge & BDR_RAISEDOUTER) rings[0] = {true, sys(kLight), sys(kDark)};
  else if (edge & BDR_SUNKENOUTER) rings[0] = {true, sys(kShadow), sys(kHigh)};
  if (edge & BDR_RAISEDINNER) rings[1] = {true, sys(kHigh), sys(kShadow)};
  else if (edge & BDR_SUNKENINNER) rings[1] = {true, sys(kDark), sys(kLight)};
  if (flags & BF_SOFT) {
    if (edge & BDR_RAISEDOUTER) rings[0].tl = sys(kHigh);
    if (edge & BDR_SUNKENINNER) rings[1].tl = sys(kShadow);
  }
  // Mono and flat replace the colours of both rings, giving the inner ring a colour of its own.
  // BF_MONO wins over BF_FLAT.
  if (flags & BF_MONO) {
    for (Ring &g : rings) g.tl = g.br = sys(kFrame);
    rings[1].tl = rings[1].br = sys(kWin);
  } else if (flags & BF_FLAT) {
    for (Ring &g : rings) g.tl = g.br = sys(kShadow);
    rings[1].tl = rings[1].br = sys(kFace);
  }
  // Each ring is a one-pixel band on each requested side, after which the rectangle shrinks on
  // those sides so the next ring and the middle fill sit inside it. Top and left stop one pixel
  // short, so the bottom and right bands own the bottom-left and top-right corners. Example: {0,
  // 0, 10, 10} with both rings and all four sides ends as {2, 2, 8, 8}.
  for (const Ring &g : rings) {
    if (!g.on) continue;
    if (flags & BF_TOP) Band(*dc, d.left, d.top, d.right - 1, d.top + 1, g.tl);
    if (flags & BF_LEFT) Band(*dc, d.left, d.top, d.left + 1, d.bottom - 1, g.tl);
    if (flags & BF_BOTTOM) Band(*dc, d.left, d.bottom - 1, d.right, d.bottom, g.br);
    if (flags & BF_RIGHT) Band(*dc, d.right - 1, d.top, d.right, d.bottom, g.br);
    if (flags & BF_LEFT) ++d.left;
    if (flags & BF_TOP) ++d.top;
    if (flags & BF_RIGHT) --d.right;
    if (flags & BF_BOTTOM) --d.bottom;
  }
  if (flags & BF_MIDDLE)
    Band(*dc, d.left, d.top, d.right, d.bottom, sys((flags & BF_MONO) ? kWin : kFace));
  if (flags & BF_ADJUST) {
    // BF_ADJUST hands back the shrunk rectangle in the caller's logical coordinates.
    rc->left = d.left - dc->Dx();
    rc->top = d.top - dc->Dy();
    rc->right = d.right - dc->Dx();
    rc->bottom = d.bottom - dc->Dy();
  }
  return TRUE;
}

BOOL DrawFocusRect(HDC hdc, const RECT *rc) {
  TAVO_GDI_LOCK;
  DCObj *dc = GetDC_(hdc);
  if (!dc || !rc) return FALSE;
  RECT d = ToDev(*dc, *rc);
  if (d.left >= d.right || d.top >= d.bottom) return TRUE;
  // Every other pixel of the one-pixel frame, inverted: a second call undoes it.
  auto dot = [&](int x, int y) {
    // Parity is taken on device coordinates, so neighbouring focus rectangles share one
    // checkerboard. XOR with white (0x6) inverts the chosen pixels, and a second identical call
    // restores them.
    if (((x + y) & 1) == 0) PlotDev(*dc, x, y, 0xFFFFFF, 0x6);
  };
  for (int x = d.left; x < d.right; ++x) {
    dot(x, d.top);
    // In a one-row rectangle the bottom row is the top row, which would be inverted twice and so
    // left unchanged; it is skipped. The right column below is handled the same way.
    if (d.bottom - 1 > d.top) dot(x, d.bottom - 1);
  }
  for (int y = d.top + 1; y < d.bottom - 1; ++y) {
    dot(d.left, y);
    if (d.right - 1 > d.left) dot(d.right - 1, y);
  }
  return TRUE;
}

// ------------------------------------------------------------ blits

namespace {

// Copies the source pixels (surface coordinates) so that a blit within one
// surface reads what was there before it started.
struct SourceCopy {
  // Corner of the copied block in surface coordinates, and its size.
  int x0 = 0, y0 = 0, w = 0, h = 0;
  std::vector<uint32_t> px;
  bool mono = false;
  // Clips the requested rectangle to the surface and copies it row by row, 4 bytes per pixel.
  // Returns false when no part of it lies on the surface.
  bool Take(Surface &s, int x, int y, int cw, int ch) {
    x0 = std::max(0, x);
    y0 = std::max(0, y);
    int x1 = std::min(s.w, x + cw), y1 = std::min(s.h, y + ch);
    if (x0 >= x1 || y0 >= y1) return false;
    w = x1 - x0;
    h = y1 - y0;
    px.resize((size_t)w * h);
    for (int r = 0; r < h; ++r)
      std::memcpy(&px[(size_t)r * w], s.Row(y0 + r) + x0, (size_t)w * 4);
    mono = s.mono;
    return true;
  }
  bool At(int x, int y, uint32_t &out) const {
    x -= x0;
    y -= y0;
    // The point is outside the copied block; the caller then leaves that destination pixel as it
    // was.
    if (x < 0 || y < 0 || x >= w || y >= h) return false;
    out = px[(size_t)y * w + x];
    return true;
  }
};

BOOL Blit(DCObj &dst, int x, int y, int w, int h, DCObj *src, int sx, int sy, int sw, int sh,
          DWORD rop) {
  if (!dst.surf) return FALSE;
  // The rop's third byte is its eight-bit table in Op8's layout.
  unsigned t = (rop >> 16) & 0xFF;
  bool use_src = RopUsesSource(rop);
  if (use_src && (!src || !src->surf)) return FALSE;
  Fill pat = BrushFill(dst, dst.st.brush);
  // A null brush is swapped for a default Fill so that PatAt still has something to read.
  if (pat.none) pat = Fill{};
  int dx0 = x + dst.Dx(), dy0 = y + dst.Dy();
  SourceCopy sc;
  int ssx = 0, ssy = 0;
  uint32_t text = 0, bk = 0xFFFFFF, src_bk = 0xFFFFFF;
  if (use_src) {
    ssx = sx + src->Dx();
    ssy = sy + src->Dy();
    // sw or sh is negative for a mirrored source; lx, ly is then the low corner of the block to
    // copy.
    int lx = std::min(ssx, ssx + sw), ly = std::min(ssy, ssy + sh);
    // No source pixel lies on the surface, so nothing is drawn, yet the call succeeds.
    if (!sc.Take(*src->surf, lx, ly, std::abs(sw), std::abs(sh))) return TRUE;
    text = Resolve(dst, dst.st.text);
    bk = Resolve(dst, dst.st.bk);
    src_bk = Resolve(*src, src->st.bk);
  }
  // Conversions between bit depths follow the DC colours. From a 1-bit source, white becomes the
  // destination's background colour and black its text colour. To a 1-bit destination, pixels
  // equal to the source DC's background colour become white and all others black.
  bool mono_to_colour = use_src && sc.mono && !dst.surf->mono;
  bool colour_to_mono = use_src && !sc.mono && dst.surf->mono;
  RECT dr = Norm(dx0, dy0, dx0 + w, dy0 + h);
  for (const RECT &c : dst.Effective().rects) {
    int l = std::max(dr.left, c.left), tp = std::max(dr.top, c.top);
    int r = std::min(dr.right, c.right), b = std::min(dr.bottom, c.bottom);
    for (int py = tp; py < b; ++py) {
      uint32_t *row = dst.surf->Row(py);
      int sy_ = 0;
      if (use_src) {
        // Unscaled blits map rows one to one. Scaled ones sample the source row under each
        // destination row's centre: with h = 4 and sh = 8, rows 0 and 1 read source rows 1 and 3.
        // A negative sh from StretchBlt's mirroring walks backwards: with sh = -4, row 0 reads ssy
        // - 1 and row 3 reads ssy - 4.
        if (sh == h)
          sy_ = ssy + (py - dy0);
        else
          sy_ = ssy + (int)std::floor(((py - dr.top) + 0.5) * sh / (double)std::abs(h));
      }
      for (int px = l; px < r; ++px) {
        uint32_t s = 0;
        if (use_src) {
          int sx_ = sw == w ? ssx + (px - dx0)
                            : ssx + (int)std::floor(((px - dr.left) + 0.5) * sw /
                                                    (double)std::abs(w));
          // A source pixel off the source surface leaves the destination pixel untouched.
          if (!sc.At(sx_, sy_, s)) continue;
          if (mono_to_colour) s = s == 0xFFFFFF ? bk : text;
          else if (colour_to_mono) s = s == src_bk ? 0xFFFFFF : 0;
        }
        uint32_t v = Op8(t, PatAt(pat, px, py), s, row[px]);
        // On a 1-bit destination, results are rounded to pure white or black.
        if (dst.surf->mono) v = v == 0xFFFFFF ? v : 0;
        row[px] = v;
      }
    }
  }
  return TRUE;
}

}  // namespace

BOOL BitBlt(HDC hdst, int x, int y, int w, int h, HDC hsrc, int sx, int sy, DWORD rop) {
  TAVO_GDI_LOCK;
  DCObj *dst = GetDC_(hdst);
  DCObj *src = hsrc ? GetDC_(hsrc) : nullptr;
  if (!dst) return FALSE;
  // The source size equals the destination's, so Blit takes its unscaled path. hsrc may be 0 when
  // the rop reads no source.
  return Blit(*dst, x, y, w, h, src, sx, sy, w, h, rop);
}

BOOL StretchBlt(HDC hdst, int x, int y, int w, int h, HDC hsrc, int sx, int sy, int sw, int sh,
                DWORD rop) {
  TAVO_GDI_LOCK;
  DCObj *dst = GetDC_(hdst);
  DCObj *src = hsrc ? GetDC_(hsrc) : nullptr;
  if (!dst || w == 0 || h == 0) return FALSE;
  // A mirrored destination becomes a mirrored source.
  if (w < 0) {
    x += w;
    w = -w;
    sx += sw;
    sw = -sw;
  }
  if (h < 0) {
    y += h;
    h = -h;
    sy += sh;
    sh = -sh;
  }
  return Blit(*dst, x, y, w, h, src, sx, sy, sw, sh, rop);
}
