// GDI objects behind 32-bit handles: the table, stock objects, regions,
// pens, brushes, palettes, and SelectObject/DeleteObject/GetObject.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <thread>
#include <unordered_map>

#include <linux/membarrier.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "gdiint.h"
#include "gdiwin.h"
#include "win/kerror.h"

namespace tavo::gdi {

// Every drawing call shares this one lock; as a function-local static it is built on the first
// call, whichever thread or static initialiser makes it.
TegneLaas &Lock() {
  static TegneLaas m;
  return m;
}

namespace {

// Issues membarrier with no flags; as with any raw syscall the result is 0 on success and -1 when
// the kernel lacks or refuses the command.
int Membarrier(int cmd) { return (int)syscall(__NR_membarrier, cmd, 0, 0); }

// A drawing call holds the lock for microseconds, a window's paint for a
// few milliseconds: first a few looks at once, then sleeps of 20 to 200 us.
void Vaent(int forsoeg) {
  // Attempts 0 to 15 only yield, 16 to 63 sleep 20 us each, and from 64 on each sleep is 200 us,
  // so a caller passing a growing count backs off in those three steps.
  if (forsoeg < 16)
    std::this_thread::yield();
  else
    std::this_thread::sleep_for(std::chrono::microseconds(forsoeg < 64 ? 20 : 200));
}

}  // namespace

TegneLaas::TegneLaas() {
  // asymmetrisk_ is true only when the kernel accepted the registration; without it AndenTag falls
  // back to an ordinary sequentially consistent fence.
  asymmetrisk_ = Membarrier(MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED) == 0;
}

// On Linux the initial thread's id equals the process id, so this is true on exactly that thread.
bool TegneLaas::HovedTraad() { return gettid() == getpid(); }

// The initial thread's entry: it announces itself in hoved_, passes Barriere, and enters only if
// no other thread's anden_ is set by then; otherwise it withdraws and waits, giving way to a
// thread that has announced.
void TegneLaas::HovedVent() {
  for (int forsoeg = 0;; ++forsoeg) {
    // Another thread is in or on its way: step back until it is out.
    hoved_.store(0, std::memory_order_release);
    while (anden_.load(std::memory_order_acquire) != 0) Vaent(forsoeg++);
    // Announced with a relaxed store: ordering it against the check of anden_ below is left to
    // Barriere on this side and to the heavier barrier AndenTag issues on the other.
    hoved_.store(1, std::memory_order_relaxed);
    Barriere();
    // Still clear after the announcement: the initial thread holds the lock, and a thread arriving
    // now waits in AndenTag until hoved_ is 0 again.
    if (anden_.load(std::memory_order_acquire) == 0) return;
  }
}

void TegneLaas::AndenTag() {
  // Other threads queue on andre_ first, so at most one of them at a time contends with the
  // initial thread through the two flags.
  andre_.lock();
  anden_.store(1, std::memory_order_relaxed);
  // The expedited membarrier makes every running thread of the process pass a full memory barrier,
  // which lets the initial thread's side do without a fence of its own.
  if (asymmetrisk_)
    Membarrier(MEMBARRIER_CMD_PRIVATE_EXPEDITED);
  else
    std::atomic_thread_fence(std::memory_order_seq_cst);
  // Waits until the initial thread is neither inside nor announced; since it withdraws whenever it
  // sees anden_, this ends once its current hold is over.
  for (int forsoeg = 0; hoved_.load(std::memory_order_acquire) != 0; ++forsoeg) Vaent(forsoeg);
}

void TegneLaas::AndenSlip() {
  // anden_ is cleared with release before andre_ is unlocked, so the initial thread's acquire load
  // in HovedVent also sees the writes made under the lock, and the next queued thread starts from
  // a clear flag.
  anden_.store(0, std::memory_order_release);
  andre_.unlock();
}

// ------------------------------------------------------------ surfaces

Surface::~Surface() {
  // The cairo surface was created over own's pixels, so it is destroyed first; after an allocation
  // failure in NewSurface cs is still null and only the free runs.
  if (cs) cairo_surface_destroy(cs);
  std::free(own);
}

SurfacePtr NewSurface(int w, int h) {
  auto s = std::make_shared<Surface>();
  // Zero or negative sizes become 1, so NewSurface(0, 0) makes a 1 by 1 surface rather than an
  // empty one.
  w = std::max(w, 1);
  h = std::max(h, 1);
  // Each row starts on a cache line and the rows lie an odd number of lines
  // apart. Rows of 1024 or 1280 pixels are a multiple of 16 lines apart, so
  // the pixels of one column fall into a few of the cache's sets: a vertical
  // line, or a narrow fill or text down the surface, then waits on its
  // stores as those sets overflow.
  const size_t lines = (((size_t)w * 4 + 63) / 64) | 1;
  // Worked through: w = 1024 gives 4096 bytes, 64 lines, made 65 by the |1, so a row is 4160 bytes
  // or 1040 pixels; w = 100 gives 7 lines, already odd. The total is a multiple of 64, as
  // aligned_alloc requires of its size.
  const size_t bytes = lines * 64 * (size_t)h;
  s->own = static_cast<uint32_t *>(std::aligned_alloc(64, bytes));
  if (!s->own) return nullptr;
  s->cs = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char *>(s->own),
                                              CAIRO_FORMAT_RGB24, w, h, (int)(lines * 64));
  if (cairo_surface_status(s->cs) != CAIRO_STATUS_SUCCESS) return nullptr;
  s->w = w;
  s->h = h;
  // Stride is read back from cairo and turned into pixels: RGB24 uses 4 bytes a pixel, so here it
  // is lines * 16.
  s->stride = cairo_image_surface_get_stride(s->cs) / 4;
  s->px = reinterpret_cast<uint32_t *>(cairo_image_surface_get_data(s->cs));
  // Starts black; mark_dirty tells cairo the pixels were written behind its back.
  std::fill(s->px, s->px + (size_t)s->stride * h, 0u);
  cairo_surface_mark_dirty(s->cs);
  return s;
}

// ------------------------------------------------------------ regions

RECT Region::Box() const {
  // An empty region's box is all zero; otherwise each edge is the outermost of that edge over all
  // rectangles.
  if (rects.empty()) return RECT{0, 0, 0, 0};
  RECT b = rects[0];
  for (const RECT &r : rects) {
    b.left = std::min(b.left, r.left);
    b.top = std::min(b.top, r.top);
    b.right = std::max(b.right, r.right);
    b.bottom = std::max(b.bottom, r.bottom);
  }
  return b;
}

// Half-open: a point on a rectangle's right or bottom edge is outside it.
bool Region::Contains(int x, int y) const {
  for (const RECT &r : rects)
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
  return false;
}

void Region::Offset(int dx, int dy) {
  for (RECT &r : rects) {
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
  }
}

int Region::Kind() const {
  // Counts rectangles, not shape; Combine joins touching spans and equal stacked bands, so a
  // result of Combine that forms one rectangle comes out as one.
  return rects.empty() ? NULLREGION : rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

Region Region::FromRect(int l, int t, int r, int b) {
  Region g;
  // Swapped corners are put in order, so (10, 5, 2, 8) becomes (2, 5, 10, 8); a zero width or
  // height leaves the region empty.
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  if (l < r && t < b) g.rects.push_back(RECT{l, t, r, b});
  return g;
}

namespace {

// The x-intervals a region covers within the band [y0, y1).
void BandSpans(const Region &g, int y0, int y1, std::vector<std::pair<int, int>> &out) {
  out.clear();
  // Only rectangles covering the whole band count: Combine cuts bands at every top and bottom of
  // both regions, so no rectangle covers part of one.
  for (const RECT &r : g.rects)
    if (r.top <= y0 && r.bottom >= y1) out.push_back({r.left, r.right});
  std::sort(out.begin(), out.end());
  // merge touching intervals
  size_t k = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    // Sorted by left edge, an interval starting at or before the previous one's end joins it:
    // (0,5), (5,9), (12,14) become (0,9), (12,14).
    if (k > 0 && out[i].first <= out[k - 1].second)
      out[k - 1].second = std::max(out[k - 1].second, out[i].second);
    else
      out[k++] = out[i];
  }
  out.resize(k);
}

bool InSpans(const std::vector<std::pair<int, int>> &s, int x) {
  for (auto &p : s)
    if (x >= p.first && x < p.second) return true;
  return false;
}

}  // namespace

Region Combine(const Region &a, const Region &b, int mode) {
  // RGN_COPY ignores b; every other mode sweeps the bands between consecutive distinct edges of
  // both regions, and any mode other than AND, OR and XOR takes the last branch below, a without
  // b.
  if (mode == RGN_COPY) return a;
  std::vector<int> ys;
  for (const RECT &r : a.rects) ys.insert(ys.end(), {(int)r.top, (int)r.bottom});
  for (const RECT &r : b.rects) ys.insert(ys.end(), {(int)r.top, (int)r.bottom});
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  Region out;
  std::vector<std::pair<int, int>> sa, sb, res, prev;
  size_t prev_start = 0;
  int prev_bottom = INT32_MIN;
  // Worked: a = (0,0,10,10) and b = (5,5,15,15) with RGN_AND give edges 0, 5, 10, 15; only the
  // band [5,10) has columns in both, [5,10), so the result is the one rectangle (5,5,10,10).
  for (size_t i = 0; i + 1 < ys.size(); ++i) {
    int y0 = ys[i], y1 = ys[i + 1];
    BandSpans(a, y0, y1, sa);
    BandSpans(b, y0, y1, sb);
    std::vector<int> xs;
    for (auto &p : sa) xs.insert(xs.end(), {p.first, p.second});
    for (auto &p : sb) xs.insert(xs.end(), {p.first, p.second});
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    res.clear();
    for (size_t j = 0; j + 1 < xs.size(); ++j) {
      // Membership is tested at each piece's left end only: pieces lie between consecutive span
      // edges, so no span starts or ends inside one.
      bool ia = InSpans(sa, xs[j]), ib = InSpans(sb, xs[j]);
      bool in = mode == RGN_AND ? (ia && ib)
                : mode == RGN_OR ? (ia || ib)
                : mode == RGN_XOR ? (ia != ib)
                                  : (ia && !ib);
      if (!in) continue;
      if (!res.empty() && res.back().second == xs[j])
        res.back().second = xs[j + 1];
      else
        res.push_back({xs[j], xs[j + 1]});
    }
    if (res.empty()) {
      // An empty band breaks the run: clearing prev stops a later equal band from stretching
      // rectangles across the gap.
      prev.clear();
      continue;
    }
    // A band equal to the one just above it extends those rectangles.
    if (prev_bottom == y0 && res == prev) {
      // prev_start marks where the band above began in out.rects; stretching just those keeps one
      // rectangle per span however many equal bands follow.
      for (size_t k = prev_start; k < out.rects.size(); ++k) out.rects[k].bottom = y1;
    } else {
      prev_start = out.rects.size();
      for (auto &p : res) out.rects.push_back(RECT{p.first, y0, p.second, y1});
      prev = res;
    }
    prev_bottom = y1;
  }
  return out;
}

// ------------------------------------------------------------ handle table
//
// The map owns the objects and is changed under the drawing lock. Beside
// it, every handle's object is reachable without the lock through a
// two-level table (the handle's high 16 bits pick a page of 65536 slots),
// as painting looks up its DC, pens, brushes and fonts on every call: the
// objects a thread paints with are its own, so a lookup needs no more than
// the slot. Pages are never freed while the process runs.

std::atomic<ObjSide *> g_sider[1u << (32 - kSideBits)];

namespace {

// The map holds the table's owning references; each entry's raw pointer is also published in its
// slot for lookups without the lock.
struct Table {
  std::unordered_map<uint32_t, std::shared_ptr<Obj>> objs;
  uint32_t next = 0x00A10000;
};

Table &T() {
  static Table *t = new Table;  // outlives static destructors of callers
  return *t;
}

// Returns the slot of h, making its page only when opret is set, which AddObj does under the
// drawing lock, so two threads never make the same page; the release store lets readers see the
// page complete.
std::atomic<Obj *> *Slot(uint32_t h, bool opret) {
  std::atomic<ObjSide *> &s = g_sider[h >> kSideBits];
  ObjSide *side = s.load(std::memory_order_acquire);
  if (!side) {
    if (!opret) return nullptr;
    side = new ObjSide;
    s.store(side, std::memory_order_release);
  }
  return &side->slot[h & (kSideSlots - 1)];
}

}  // namespace

// Takes a number from the running counter, skipping 0 and any handle still live, stores the object
// in the map and only then publishes its raw pointer in the slot.
HGDIOBJ AddObj(std::shared_ptr<Obj> obj) {
  TAVO_GDI_LOCK;
  Table &t = T();
  for (;;) {
    uint32_t h = t.next++;
    // Near the top of the 32-bit range the counter goes back to 0x00A10000; the live-handle check
    // then keeps a reused number from replacing an object in use.
    if (t.next == 0xFFFFFFF0u) t.next = 0x00A10000;
    if (h == 0 || t.objs.count(h)) continue;
    Obj *raw = obj.get();
    t.objs.emplace(h, std::move(obj));
    Slot(h, true)->store(raw, std::memory_order_release);
    return h;
  }
}

std::shared_ptr<Obj> FindObj(HGDIOBJ h) {
  // The returned shared pointer keeps the object alive for the caller even if it is deleted after
  // the lock is let go.
  TAVO_GDI_LOCK;
  auto &m = T().objs;
  auto it = m.find(h);
  return it == m.end() ? nullptr : it->second;
}


bool RemoveObj(HGDIOBJ h) {
  TAVO_GDI_LOCK;
  Table &t = T();
  // The slot is cleared before the map drops its reference, and no page is made just to clear it;
  // the result says whether the handle was known.
  if (std::atomic<Obj *> *s = Slot(h, false)) s->store(nullptr, std::memory_order_release);
  return t.objs.erase(h) > 0;
}

std::atomic<uint64_t> g_window_draws{0};
std::atomic<void (*)()> g_window_drawn{nullptr};

// A DC with refresh set is brought up to date on every call and the call counted as drawing; one
// without refresh is returned as it is, uncounted.
DCObj *GetDC_(HDC h) {
  Obj *o = LookObj(h);
  if (!o || o->kind != Kind::DC) return nullptr;
  DCObj *dc = static_cast<DCObj *>(o);
  if (dc->refresh) {
    dc->refresh(*dc);
    // Every drawing call comes here first and draws only inside the DC's
    // visible part: that part is what the display has to look at again.
    if (dc->surf) {
      dc->Effective();
      dc->surf->Touch(dc->eff_box);
    }
    // Relaxed: the counter orders nothing, a display only compares it with its last look.
    g_window_draws.fetch_add(1, std::memory_order_relaxed);
    if (void (*drawn)() = g_window_drawn.load(std::memory_order_relaxed)) drawn();
  }
  return dc;
}

// ------------------------------------------------------------ system colours

COLORREF ClassicSysColor(int index) { return GetSysColor(index); }

// Indices 0 to 30 each get one stock brush, made on first request and handed out ever after; being
// stock it survives DeleteObject, and it keeps the colour the index had when made.
HBRUSH SysColorBrush(int index) {
  TAVO_GDI_LOCK;
  static std::map<int, HBRUSH> brushes;
  if (index < 0 || index > 30) return 0;
  auto it = brushes.find(index);
  if (it != brushes.end()) return it->second;
  auto b = std::make_shared<BrushObj>();
  b->stock = true;
  b->color = ClassicSysColor(index);
  HBRUSH h = AddObj(b);
  brushes[index] = h;
  return h;
}

// ------------------------------------------------------------ stock objects

namespace {

// The 20 entries of the stock default palette in palette-index order; DCPalette falls back to it
// when a DC has no palette selected.
const PALETTEENTRY kDefaultPalette[20] = {
    {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},
    {0, 0, 128, 0},     {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0},
    {192, 220, 192, 0}, {166, 202, 240, 0}, {255, 251, 240, 0}, {160, 160, 164, 0},
    {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},     {255, 255, 0, 0},
    {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
};

struct Stock {
  // Indexed by stock-object number; slots S() does not fill stay 0, which GetStockObject then
  // returns.
  HGDIOBJ obj[20] = {};
  HBITMAP default_bitmap = 0;
};

HBRUSH MakeStockBrush(UINT style, COLORREF c) {
  auto b = std::make_shared<BrushObj>();
  b->stock = true;
  b->style = style;
  b->color = c;
  return AddObj(b);
}

HPEN MakeStockPen(UINT style, COLORREF c) {
  auto p = std::make_shared<PenObj>();
  p->stock = true;
  p->lp.lopnStyle = style;
  p->lp.lopnWidth.x = 1;
  p->lp.lopnColor = c;
  return AddObj(p);
}

Stock &S() {
  // Built once, on the first call, under C++'s thread-safe static initialisation, and never freed,
  // so stock handles stay valid for the whole process.
  static Stock *s = [] {
    auto *st = new Stock;
    st->obj[WHITE_BRUSH] = MakeStockBrush(BS_SOLID, RGB(255, 255, 255));
    st->obj[LTGRAY_BRUSH] = MakeStockBrush(BS_SOLID, RGB(192, 192, 192));
    st->obj[GRAY_BRUSH] = MakeStockBrush(BS_SOLID, RGB(128, 128, 128));
    st->obj[DKGRAY_BRUSH] = MakeStockBrush(BS_SOLID, RGB(64, 64, 64));
    st->obj[BLACK_BRUSH] = MakeStockBrush(BS_SOLID, RGB(0, 0, 0));
    st->obj[NULL_BRUSH] = MakeStockBrush(BS_NULL, 0);
    st->obj[WHITE_PEN] = MakeStockPen(PS_SOLID, RGB(255, 255, 255));
    st->obj[BLACK_PEN] = MakeStockPen(PS_SOLID, RGB(0, 0, 0));
    st->obj[NULL_PEN] = MakeStockPen(PS_NULL, 0);
    auto pal = std::make_shared<PaletteObj>();
    pal->stock = true;
    pal->e.assign(kDefaultPalette, kDefaultPalette + 20);
    st->obj[DEFAULT_PALETTE] = AddObj(pal);
    // BrushFill recognises DC_BRUSH by its handle and paints with the DC's own dc_brush colour
    // instead of this object's white.
    st->obj[DC_BRUSH] = MakeStockBrush(BS_SOLID, RGB(255, 255, 255));
    st->obj[DC_PEN] = MakeStockPen(PS_SOLID, 0);
    auto bm = std::make_shared<BitmapObj>();
    bm->stock = true;
    bm->surf = NewSurface(1, 1);
    bm->surf->mono = true;
    bm->bpp = 1;
    st->default_bitmap = AddObj(bm);
    return st;
  }();
  return *s;
}

}  // namespace

HBITMAP DefaultBitmap() { return S().default_bitmap; }

const PaletteObj &DCPalette(DCObj &dc) {
  if (auto *p = Get<PaletteObj>(dc.st.palette, Kind::Palette)) return *p;
  return *Get<PaletteObj>(S().obj[DEFAULT_PALETTE], Kind::Palette);
}

uint32_t Resolve(DCObj &dc, COLORREF c) {
  // A top byte of 1 marks a palette index in the low 16 bits: 0x01000013 reads entry 19 of the
  // DC's palette, and an index past the end reads entry 0. Any other top byte is treated as RGB.
  switch (c >> 24) {
    case 0x01: {
      const PaletteObj &p = DCPalette(dc);
      unsigned i = c & 0xFFFF;
      if (i >= p.e.size()) i = 0;
      // An empty palette yields black instead of reading entry 0.
      if (p.e.empty()) return 0;
      const PALETTEENTRY &e = p.e[i];
      return ((uint32_t)e.peRed << 16) | ((uint32_t)e.peGreen << 8) | e.peBlue;
    }
    default:  // plain RGB, and PALETTERGB, which on a true-colour surface is the colour itself
      return ToPixel(c & 0xFFFFFF);
  }
}

// Decides in order: a missing or BS_NULL brush fills nothing; the DC_BRUSH handle fills with the
// DC's brush colour; no pattern, or a pattern of one colour, fills solid; only then a tiled
// pattern.
Fill BrushFill(DCObj &dc, HBRUSH brush) {
  Fill f;
  BrushObj *b = Get<BrushObj>(brush, Kind::Brush);
  if (!b || b->style == BS_NULL) {
    f.none = true;
    return f;
  }
  if (brush == S().obj[DC_BRUSH]) {
    f.solid = Resolve(dc, dc.st.dc_brush);
    return f;
  }
  if (b->pattern.empty()) {
    f.solid = Resolve(dc, b->color);
    return f;
  }
  // A pattern of one colour fills as that colour does, and the solid path
  // stores whole runs at once.
  if (std::all_of(b->pattern.begin(), b->pattern.end(), [&](auto v) { return v == b->pattern.front(); })) {
    f.solid = Resolve(dc, b->pattern.front());
    return f;
  }
  f.pw = b->pw;
  f.ph = b->ph;
  f.pat.resize(b->pattern.size());
  for (size_t i = 0; i < b->pattern.size(); ++i) f.pat[i] = Resolve(dc, b->pattern[i]);
  // The tile origin is the brush origin moved by the DC's origin, so patterns line up in surface
  // coordinates.
  f.org_x = dc.origin.x + dc.st.brush_org.x;
  f.org_y = dc.origin.y + dc.st.brush_org.y;
  return f;
}

}  // namespace tavo::gdi

using namespace tavo::gdi;

HGDIOBJ GetStockObject(int which) {
  TAVO_GDI_LOCK;
  // Numbers outside 0 to 19 give 0; the font numbers are answered by StockFont, the rest from the
  // table S() built.
  if (which < 0 || which >= 20) return 0;
  if (which == OEM_FIXED_FONT || which == ANSI_FIXED_FONT || which == ANSI_VAR_FONT ||
      which == SYSTEM_FONT || which == DEVICE_DEFAULT_FONT || which == SYSTEM_FIXED_FONT ||
      which == DEFAULT_GUI_FONT)
    return StockFont(which);
  return S().obj[which];
}

DWORD GetObjectType(HGDIOBJ h) {
  auto o = FindObj(h);
  if (!o) return 0;
  // Handles not in the table and icons give 0; a DC gives OBJ_MEMDC or OBJ_DC by its memory flag.
  switch (o->kind) {
    case Kind::Pen: return OBJ_PEN;
    case Kind::Brush: return OBJ_BRUSH;
    case Kind::Font: return OBJ_FONT;
    case Kind::Bitmap: return OBJ_BITMAP;
    case Kind::Palette: return OBJ_PAL;
    case Kind::Region: return OBJ_REGION;
    case Kind::DC: return static_cast<DCObj *>(o.get())->memory ? OBJ_MEMDC : OBJ_DC;
    case Kind::Icon: return 0;
  }
  return 0;
}

// ------------------------------------------------------------ pens and brushes

HPEN CreatePenIndirect(const LOGPEN *lp) {
  if (!lp) return 0;
  auto p = std::make_shared<PenObj>();
  p->lp = *lp;
  // Styles above PS_INSIDEFRAME become plain PS_SOLID, dropping any bits outside the style mask
  // too; widths below 1 become 1.
  if ((p->lp.lopnStyle & PS_STYLE_MASK) > PS_INSIDEFRAME) p->lp.lopnStyle = PS_SOLID;
  if (p->lp.lopnWidth.x < 1) p->lp.lopnWidth.x = 1;
  // Wide pens are always solid.
  if (p->lp.lopnWidth.x > 1 && (p->lp.lopnStyle & PS_STYLE_MASK) >= PS_DASH &&
      (p->lp.lopnStyle & PS_STYLE_MASK) <= PS_DASHDOTDOT)
    p->lp.lopnStyle = PS_SOLID;
  // So CreatePen(PS_DASH, 3, c) makes a solid pen 3 wide, while PS_DASH at width 0 becomes a
  // dashed pen 1 wide.
  return AddObj(p);
}

HPEN CreatePen(int style, int width, COLORREF color) {
  LOGPEN lp{};
  lp.lopnStyle = (UINT)style;
  lp.lopnWidth.x = width;
  lp.lopnColor = color;
  return CreatePenIndirect(&lp);
}

HBRUSH CreateSolidBrush(COLORREF color) {
  auto b = std::make_shared<BrushObj>();
  b->color = color;
  return AddObj(b);
}

HBRUSH CreateBrushIndirect(const LOGBRUSH *lb) {
  if (!lb) return 0;
  // Only four styles are taken: BS_NULL hands back the shared stock null brush, and any other
  // style, hatched included, fails with ERROR_INVALID_PARAMETER.
  if (lb->lbStyle == BS_SOLID) return CreateSolidBrush(lb->lbColor);
  if (lb->lbStyle == BS_NULL) return GetStockObject(NULL_BRUSH);
  if (lb->lbStyle == BS_PATTERN) return CreatePatternBrush((HBITMAP)lb->lbHatch);
  if (lb->lbStyle == BS_DIBPATTERNPT)
    return CreateDIBPatternBrushPt((const void *)lb->lbHatch, LOWORD(lb->lbColor));
  SetLastError(ERROR_INVALID_PARAMETER);
  return 0;
}

HBRUSH CreatePatternBrush(HBITMAP bitmap) {
  // The bitmap's pixels are copied into the brush as colours, row by row, under the lock; the
  // brush keeps no link to the bitmap, so later drawing on it or deleting it leaves the brush as
  // it was.
  TAVO_GDI_LOCK;
  BitmapObj *bm = Get<BitmapObj>(bitmap, Kind::Bitmap);
  if (!bm || !bm->surf) return 0;
  auto b = std::make_shared<BrushObj>();
  b->style = BS_PATTERN;
  b->pw = bm->surf->w;
  b->ph = bm->surf->h;
  for (int y = 0; y < b->ph; ++y)
    for (int x = 0; x < b->pw; ++x) b->pattern.push_back(ToColorRef(bm->surf->Row(y)[x]));
  return AddObj(b);
}

HBRUSH CreateDIBPatternBrushPt(const void *packed, UINT usage) {
  if (!packed) return 0;
  const BITMAPINFO *bmi = static_cast<const BITMAPINFO *>(packed);
  auto b = std::make_shared<BrushObj>();
  b->style = BS_DIBPATTERNPT;
  int w = 0, h = 0;
  // DecodeDib fills the pattern and its size from the packed DIB; on failure no handle is made.
  if (!DecodeDib(bmi, nullptr, usage, b->pattern, w, h)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  b->pw = w;
  b->ph = h;
  return AddObj(b);
}

// ------------------------------------------------------------ palettes

HPALETTE CreatePalette(const LOGPALETTE *lp) {
  // A palette needs at least one entry.
  if (!lp || lp->palNumEntries == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  auto p = std::make_shared<PaletteObj>();
  p->e.assign(lp->palPalEntry, lp->palPalEntry + lp->palNumEntries);
  return AddObj(p);
}

UINT SetPaletteEntries(HPALETTE pal, UINT start, UINT n, const PALETTEENTRY *entries) {
  TAVO_GDI_LOCK;
  PaletteObj *p = Get<PaletteObj>(pal, Kind::Palette);
  if (!p || p->stock || !entries || start >= p->e.size()) return 0;
  // n is cut to the entries left: a 20-entry palette with start 18 and n 5 changes 2 and returns
  // 2. Stock palettes are never changed.
  n = std::min<UINT>(n, (UINT)p->e.size() - start);
  std::copy(entries, entries + n, p->e.begin() + start);
  return n;
}

UINT GetPaletteEntries(HPALETTE pal, UINT start, UINT n, LPPALETTEENTRY out) {
  TAVO_GDI_LOCK;
  PaletteObj *p = Get<PaletteObj>(pal, Kind::Palette);
  if (!p) return 0;
  // A null buffer asks for the number of entries, whatever start and n are.
  if (!out) return (UINT)p->e.size();
  if (start >= p->e.size()) return 0;
  n = std::min<UINT>(n, (UINT)p->e.size() - start);
  std::copy(p->e.begin() + start, p->e.begin() + start + n, out);
  return n;
}

BOOL AnimatePalette(HPALETTE pal, UINT start, UINT n, const PALETTEENTRY *entries) {
  TAVO_GDI_LOCK;
  PaletteObj *p = Get<PaletteObj>(pal, Kind::Palette);
  if (!p || p->stock || !entries) return FALSE;
  // Only PC_RESERVED entries may be animated.
  for (UINT i = 0; i < n && start + i < p->e.size(); ++i)
    if (p->e[start + i].peFlags & PC_RESERVED) {
      BYTE flags = p->e[start + i].peFlags;
      p->e[start + i] = entries[i];
      p->e[start + i].peFlags = flags;
    }
  // Entries without PC_RESERVED are skipped but still use up their place in entries, changed ones
  // keep their own flags, and the call succeeds even when nothing changed.
  return TRUE;
}

// Squared distance in RGB; the strict less-than keeps the lowest index among equally near entries,
// and an empty palette gives 0. A bad handle gives CLR_INVALID as the index.
UINT GetNearestPaletteIndex(HPALETTE pal, COLORREF c) {
  TAVO_GDI_LOCK;
  PaletteObj *p = Get<PaletteObj>(pal, Kind::Palette);
  if (!p) return CLR_INVALID;
  UINT best = 0;
  long bestd = -1;
  for (UINT i = 0; i < p->e.size(); ++i) {
    long dr = (long)p->e[i].peRed - GetRValue(c), dg = (long)p->e[i].peGreen - GetGValue(c),
         db = (long)p->e[i].peBlue - GetBValue(c);
    long d = dr * dr + dg * dg + db * db;
    if (bestd < 0 || d < bestd) {
      bestd = d;
      best = i;
    }
  }
  return best;
}

// ------------------------------------------------------------ regions

static RegionObj *Rgn(HRGN h) { return Get<RegionObj>(h, Kind::Region); }

HRGN CreateRectRgn(int l, int t, int r, int b) {
  auto g = std::make_shared<RegionObj>();
  g->r = Region::FromRect(l, t, r, b);
  return AddObj(g);
}

HRGN CreateRectRgnIndirect(const RECT *rc) {
  if (!rc) return 0;
  return CreateRectRgn(rc->left, rc->top, rc->right, rc->bottom);
}

BOOL SetRectRgn(HRGN h, int l, int t, int r, int b) {
  TAVO_GDI_LOCK;
  RegionObj *g = Rgn(h);
  if (!g) return FALSE;
  g->r = Region::FromRect(l, t, r, b);
  return TRUE;
}

int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode) {
  TAVO_GDI_LOCK;
  RegionObj *d = Rgn(dest), *ra = Rgn(a), *rb = Rgn(b);
  if (!d || !ra || (mode != RGN_COPY && !rb) || mode < RGN_AND || mode > RGN_COPY) return ERROR;
  // RGN_COPY needs no b; Combine builds its result before it is assigned, so dest may be the same
  // region as a or b.
  d->r = Combine(ra->r, mode == RGN_COPY ? ra->r : rb->r, mode);
  return d->r.Kind();
}

int OffsetRgn(HRGN h, int dx, int dy) {
  TAVO_GDI_LOCK;
  RegionObj *g = Rgn(h);
  if (!g) return ERROR;
  g->r.Offset(dx, dy);
  return g->r.Kind();
}

BOOL PtInRegion(HRGN h, int x, int y) {
  TAVO_GDI_LOCK;
  RegionObj *g = Rgn(h);
  return g && g->r.Contains(x, y);
}

BOOL RectInRegion(HRGN h, const RECT *rc) {
  TAVO_GDI_LOCK;
  RegionObj *g = Rgn(h);
  if (!g || !rc) return FALSE;
  // True when the rectangle and the region share at least one pixel; a rectangle of zero width or
  // height never does.
  return !Combine(g->r, Region::FromRect(rc->left, rc->top, rc->right, rc->bottom), RGN_AND)
              .Empty();
}

int GetRgnBox(HRGN h, LPRECT out) {
  TAVO_GDI_LOCK;
  RegionObj *g = Rgn(h);
  if (!g || !out) return ERROR;
  *out = g->r.Box();
  return g->r.Kind();
}

BOOL EqualRgn(HRGN a, HRGN b) {
  TAVO_GDI_LOCK;
  RegionObj *ra = Rgn(a), *rb = Rgn(b);
  if (!ra || !rb) return FALSE;
  // XOR is empty exactly when both cover the same pixels, so two regions cut into different
  // rectangles still compare equal.
  return Combine(ra->r, rb->r, RGN_XOR).Empty();
}

// ------------------------------------------------------------ select / delete / get

namespace tavo::gdi {
void SelectBitmapInto(DCObj &dc, HBITMAP h);  // dc.cpp
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj) {
  TAVO_GDI_LOCK;
  // GetDC_ brings a window DC up to date and counts this call as drawing, like any other call on
  // it.
  DCObj *dc = GetDC_(hdc);
  auto o = FindObj(obj);
  if (!dc || !o) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  HGDIOBJ old = 0;
  switch (o->kind) {
    case Kind::Pen: old = dc->st.pen; dc->st.pen = obj; break;
    case Kind::Brush: old = dc->st.brush; dc->st.brush = obj; break;
    case Kind::Font: old = dc->st.font; dc->st.font = obj; break;
    case Kind::Bitmap: {
      // Bitmaps go only into memory DCs. A non-stock bitmap already selected into another DC is
      // refused; stock bitmaps may be in several at once and never record where.
      if (!dc->memory) return 0;
      BitmapObj *bm = static_cast<BitmapObj *>(o.get());
      if (bm->selected_in && bm->selected_in != hdc && !bm->stock) return 0;
      old = dc->st.bitmap;
      SelectBitmapInto(*dc, obj);
      if (!bm->stock) bm->selected_in = hdc;
      break;
    }
    case Kind::Region: {
      RegionObj *g = static_cast<RegionObj *>(o.get());
      // The region is copied into the DC's clip, so later changes to the region handle do not
      // reach the DC; the result is the new clip's kind cast to a handle, not an old object.
      dc->st.has_clip = true;
      dc->st.clip = g->r;
      dc->Invalidate();
      return (HGDIOBJ)(uintptr_t)g->r.Kind();
    }
    default: return 0;
  }
  return old;
}

namespace tavo::gdi {
// Whether a pen, brush or font is the current object of any device context
// or of a state saved in one (RestoreDC would bring it back).
static bool ValgtIEnDC(HGDIOBJ h) {
  // Walks every object in the table, so the cost grows with all live objects, not just DCs;
  // DeleteObject holds the drawing lock meanwhile, keeping the map still.
  for (const auto &[handle, obj] : T().objs) {
    if (obj->kind != Kind::DC) continue;
    const DCObj *dc = static_cast<const DCObj *>(obj.get());
    auto bruger = [h](const DCState &st) { return st.pen == h || st.brush == h || st.font == h; };
    if (bruger(dc->st)) return true;
    for (const DCState &st : dc->saved)
      if (bruger(st)) return true;
  }
  return false;
}
}  // namespace tavo::gdi

// An object still selected into a device context is not deleted: the call
// fails and the object keeps working, so a window's own DC never draws with
// a dead pen or font.
BOOL DeleteObject(HGDIOBJ h) {
  TAVO_GDI_LOCK;
  auto o = FindObj(h);
  // Unknown handles, DCs and icons fail; a stock object reports success below but stays in the
  // table.
  if (!o || o->kind == Kind::DC || o->kind == Kind::Icon) return FALSE;
  if (o->stock) return TRUE;  // deleting a stock object is harmless
  if (o->kind == Kind::Bitmap && static_cast<BitmapObj *>(o.get())->selected_in) return FALSE;
  if ((o->kind == Kind::Pen || o->kind == Kind::Brush || o->kind == Kind::Font) && ValgtIEnDC(h))
    return FALSE;
  RemoveObj(h);
  return TRUE;
}

int GetObjectA(HGDIOBJ h, int size, LPVOID out) {
  TAVO_GDI_LOCK;
  // With a null buffer each kind returns the size it would write. Pens, brushes and bitmaps fail
  // when size is too small; a font copies as much of its LOGFONTA as fits.
  auto o = FindObj(h);
  if (!o) return 0;
  switch (o->kind) {
    case Kind::Pen: {
      if (!out) return sizeof(LOGPEN);
      if (size < (int)sizeof(LOGPEN)) return 0;
      std::memcpy(out, &static_cast<PenObj *>(o.get())->lp, sizeof(LOGPEN));
      return sizeof(LOGPEN);
    }
    case Kind::Brush: {
      if (!out) return sizeof(LOGBRUSH);
      if (size < (int)sizeof(LOGBRUSH)) return 0;
      BrushObj *b = static_cast<BrushObj *>(o.get());
      LOGBRUSH lb{};
      // A brush reports only its style and colour; lbHatch stays 0, patterns included.
      lb.lbStyle = b->style;
      lb.lbColor = b->color;
      std::memcpy(out, &lb, sizeof lb);
      return sizeof lb;
    }
    case Kind::Font: {
      if (!out) return sizeof(LOGFONTA);
      int n = std::min<int>(size, sizeof(LOGFONTA));
      std::memcpy(out, &static_cast<FontObj *>(o.get())->lf, n);
      return n;
    }
    case Kind::Bitmap: {
      if (!out) return sizeof(BITMAP);
      if (size < (int)sizeof(BITMAP)) return 0;
      BitmapObj *bm = static_cast<BitmapObj *>(o.get());
      BITMAP b{};
      b.bmWidth = bm->surf->w;
      b.bmHeight = bm->surf->h;
      b.bmBitsPixel = (WORD)bm->bpp;
      b.bmPlanes = 1;
      // Rows are rounded up to whole 16-bit words: 10 pixels at 1 bit take 2 bytes, at 24 bits 30
      // bytes.
      b.bmWidthBytes = ((bm->surf->w * bm->bpp + 15) / 16) * 2;
      std::memcpy(out, &b, sizeof b);
      return sizeof b;
    }
    case Kind::Palette: {
      // A palette writes its entry count as one WORD; a null buffer asks for that size, and a
      // buffer under 2 bytes gets 0.
      if (!out || size < (int)sizeof(WORD)) return out ? 0 : (int)sizeof(WORD);
      WORD n = (WORD)static_cast<PaletteObj *>(o.get())->e.size();
      std::memcpy(out, &n, sizeof n);
      return sizeof n;
    }
    default: return 0;
  }
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
  TAVO_GDI_LOCK;
  DCObj *dc = GetDC_(hdc);
  if (!dc) return 0;
  switch (type) {
    case OBJ_PEN: return dc->st.pen;
    case OBJ_BRUSH: return dc->st.brush;
    case OBJ_FONT: return dc->st.font;
    case OBJ_BITMAP: return dc->st.bitmap;
    // With no palette selected the stock default palette is reported, matching what DCPalette
    // draws with.
    case OBJ_PAL: return dc->st.palette ? dc->st.palette : S().obj[DEFAULT_PALETTE];
  }
  return 0;
}
