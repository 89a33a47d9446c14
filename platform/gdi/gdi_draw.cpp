// The drawing calls: rectangles, polygons (alternate rule, pixel centres on the grid
// points, right and bottom edges excluded), lines (end point excluded),
// flood fill, pixel read-back. Every write is clipped to the surface, the paint area and
// the clip region first, so any coordinate is safe.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/gdi/gdi_internal.h"

namespace platform::gdi {
namespace {

std::vector<uint32_t> gStamps;
uint32_t gStampGen = 0;

// Coordinates beyond this cannot reach a surface; keeping them small keeps the
// arithmetic exact and every loop short.
constexpr int kFar = 1 << 20;
int Near(int v) { return v < -kFar ? -kFar : (v > kFar ? kFar : v); }

bool ReadsDestination(int rop) {
    return rop != R2_BLACK && rop != R2_WHITE && rop != R2_COPYPEN && rop != 4 /* R2_NOTCOPYPEN */;
}

long long FloorDiv(long long a, long long b) {
    long long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}
long long CeilDiv(long long a, long long b) { return -FloorDiv(-a, b); }

GdiObject* PenOf(DcState* dc) {
    GdiObject* p = Object(dc->pen, Kind::Pen, true);
    return (p && !p->null) ? p : nullptr;
}
GdiObject* BrushOf(DcState* dc) {
    GdiObject* b = Object(dc->brush, Kind::Brush, true);
    return (b && !b->null) ? b : nullptr;
}

// Fills n pixels with one colour: a few plain stores, then the filled part copied onto
// the rest in doubling chunks, which the C library does with its widest moves.
void FillPixels(uint32_t* p, int n, uint32_t c) {
    if (n <= 32) {
        for (int i = 0; i < n; ++i) p[i] = c;
        return;
    }
    for (int i = 0; i < 16; ++i) p[i] = c;
    int done = 16;
    while (done < n) {
        int chunk = done < n - done ? done : n - done;
        std::memcpy(p + done, p, size_t(chunk) * sizeof(uint32_t));
        done += chunk;
    }
}

}  // namespace

uint32_t NextStamp(int width, int height) {
    size_t need = size_t(width) * size_t(height);
    if (gStamps.size() < need) gStamps.resize(need, 0);
    if (++gStampGen == 0) {
        std::fill(gStamps.begin(), gStamps.end(), 0);
        gStampGen = 1;
    }
    return gStampGen;
}

uint32_t* StampRow(int width, int y) { return gStamps.data() + size_t(y) * size_t(width); }

Box ClipBox(const DcState* dc) {
    if (!dc || !dc->surface || dc->surface->pixels.empty()) return Box{};
    Box b{0, 0, dc->surface->width, dc->surface->height};
    if (dc->hasSysClip) b = b.Intersect(dc->sysClip);
    if (dc->hasRgnClip) b = b.Intersect(dc->rgnClip);
    return b;
}

bool InClip(const DcState* dc, int x, int y) {
    const Box c = ClipBox(dc);
    if (x < c.l || x >= c.r || y < c.t || y >= c.b) return false;
    if (!dc->sysParts) return true;
    for (const Box& p : *dc->sysParts)
        if (x >= p.l && x < p.r && y >= p.t && y < p.b) return true;
    return false;
}

Painter::Painter(DcState* dc, bool useRop)
    : dc_(dc), surface_(dc ? dc->surface : nullptr), clip_(ClipBox(dc)) {
    if (dc && dc->sysParts) parts_ = dc->sysParts.get();
    rop_ = (useRop && dc) ? dc->rop2 : R2_COPYPEN;
    plain_ = rop_ == R2_COPYPEN;
    stamped_ = ReadsDestination(rop_) && rop_ != 11 /* R2_NOP writes nothing */;
    if (stamped_ && Ok()) gen_ = NextStamp(surface_->width, surface_->height);
}

Painter::~Painter() {
    if (dc_ && tl_ < tr_) dc_->touched.Unite(Box{tl_, tt_, tr_, tb_});
}

uint32_t Painter::MixAny(uint32_t d, uint32_t p) const {
    // Bit k of (rop - 1) gives the result for pen bit P and destination bit D at k = 2P + D.
    unsigned t = unsigned(rop_ - 1);
    uint32_t r = 0;
    if (t & 1) r |= ~p & ~d;
    if (t & 2) r |= ~p & d;
    if (t & 4) r |= p & ~d;
    if (t & 8) r |= p & d;
    return r & 0x00FFFFFFu;
}

void Painter::Span(int x0, int x1, int y, uint32_t color) {
    if (y < clip_.t || y >= clip_.b) return;
    if (__builtin_expect(parts_ != nullptr, 0)) {
        SpanParts(x0, x1, y, color);
        return;
    }
    if (x0 < clip_.l) x0 = clip_.l;
    if (x1 > clip_.r) x1 = clip_.r;
    if (x1 <= x0 || rop_ == 11) return;
    uint32_t* row = surface_->Row(y);
    if (plain_) {
        FillPixels(row + x0, x1 - x0, color);
    } else if (stamped_) {
        uint32_t* s = StampRow(surface_->width, y);
        int x = x0;
#if defined(__SSE2__)
        if (rop_ == R2_NOT) {
            // Inverting, four at a time: pixels already stamped by this call keep their colour.
            const __m128i gen = _mm_set1_epi32(int(gen_)), colours = _mm_set1_epi32(0x00FFFFFF);
            for (; x + 4 <= x1; x += 4) {
                auto* sp = reinterpret_cast<__m128i*>(s + x);
                auto* pp = reinterpret_cast<__m128i*>(row + x);
                const __m128i done = _mm_cmpeq_epi32(_mm_loadu_si128(sp), gen);
                const __m128i px = _mm_loadu_si128(pp);
                const __m128i inverted = _mm_andnot_si128(px, colours);
                _mm_storeu_si128(pp, _mm_or_si128(_mm_and_si128(done, px), _mm_andnot_si128(done, inverted)));
                _mm_storeu_si128(sp, gen);
            }
        }
#endif
        for (; x < x1; ++x) {
            if (s[x] == gen_) continue;
            s[x] = gen_;
            row[x] = Mix(row[x], color);
        }
    } else {
        for (int x = x0; x < x1; ++x) row[x] = Mix(row[x], color);
    }
    Touch(x0, y, x1);
}

void Painter::SpanParts(int x0, int x1, int y, uint32_t color) {
    // The boxes do not overlap, so each pixel is written once.
    const std::vector<Box>* parts = parts_;
    const Box clip = clip_;
    parts_ = nullptr;
    for (const Box& p : *parts) {
        if (y < p.t || y >= p.b) continue;
        clip_ = p.Intersect(clip);
        if (!clip_.Empty()) Span(x0, x1, y, color);
    }
    parts_ = parts;
    clip_ = clip;
}

void Painter::LineParts(int x0, int y0, int x1, int y1, uint32_t color) {
    // The same walk in each box, so the pixels are the line's own, each written once.
    const std::vector<Box>* parts = parts_;
    const Box clip = clip_;
    parts_ = nullptr;
    for (const Box& p : *parts) {
        clip_ = p.Intersect(clip);
        if (!clip_.Empty()) Line(x0, y0, x1, y1, color);
    }
    parts_ = parts;
    clip_ = clip;
}

void Painter::Line(int x0, int y0, int x1, int y1, uint32_t color) {
    x0 = Near(x0), y0 = Near(y0), x1 = Near(x1), y1 = Near(y1);
    if (x0 == x1 && y0 == y1) return;
    if (__builtin_expect(parts_ != nullptr, 0)) {
        LineParts(x0, y0, x1, y1, color);
        return;
    }
    // Nothing to do when the line's box misses the clip box.
    if (std::max(x0, x1) < clip_.l || std::min(x0, x1) >= clip_.r || std::max(y0, y1) < clip_.t ||
        std::min(y0, y1) >= clip_.b)
        return;
    if (y0 == y1) {
        if (x1 > x0)
            Span(x0, x1, y0, color);
        else
            Span(x1 + 1, x0 + 1, y0, color);
        return;
    }
    // A mixed line wholly inside the clip box (every drag outline but one that leaves the
    // window): walked pixel by pixel without testing the box at each.
    if (!plain_ && rop_ != 11 && std::min(x0, x1) >= clip_.l && std::max(x0, x1) < clip_.r &&
        std::min(y0, y1) >= clip_.t && std::max(y0, y1) < clip_.b) {
        MixedLineInside(x0, y0, x1, y1, color);
        return;
    }
    if (x0 == x1) {
        int step = y1 > y0 ? 1 : -1;
        int from = y0, to = y1;
        // Only the rows inside the clip box.
        if (step > 0) {
            from = std::max(from, clip_.t);
            to = std::min(to, clip_.b);
            for (int y = from; y < to; ++y) Plot(x0, y, color);
        } else {
            from = std::min(from, clip_.b - 1);
            to = std::max(to, clip_.t - 1);
            for (int y = from; y > to; --y) Plot(x0, y, color);
        }
        return;
    }
    long long dx = std::llabs((long long)x1 - x0), dy = -std::llabs((long long)y1 - y0);
    int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    long long err = dx + dy;
    int x = x0, y = y0;
    while (x != x1 || y != y1) {
        Plot(x, y, color);
        long long e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

template <bool kStamped, bool kInvert, bool kSteep>
void Painter::WalkInside(int x0, int y0, int x1, int y1, uint32_t color) {
    // The same pixels as the general line, from (x0, y0) to (x1, y1) with the end left
    // out: each step goes one pixel along the longer direction (rows when steep), and
    // along the other when the error says so, exactly as the general loop decides.
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int width = surface_->width;
    const ptrdiff_t across = x0 < x1 ? 1 : -1, down = y0 < y1 ? width : -width;
    uint32_t* const pixels = surface_->pixels.data();
    uint32_t* const stamps = kStamped ? StampRow(width, 0) : nullptr;
    const uint32_t gen = gen_;
    ptrdiff_t at = ptrdiff_t(y0) * width + x0, last = at;
    int err = dx + dy;
    for (int n = std::max(dx, -dy); n > 0; --n) {
        if (!kStamped || stamps[at] != gen) {
            if constexpr (kStamped) stamps[at] = gen;
            pixels[at] = kInvert ? ~pixels[at] & 0x00FFFFFFu : MixAny(pixels[at], color);
        }
        last = at;
        const int e2 = 2 * err;
        if constexpr (kSteep) {
            if (e2 >= dy) {
                err += dy;
                at += across;
            }
            err += dx;
            at += down;
        } else {
            if (e2 <= dx) {
                err += dx;
                at += down;
            }
            err += dy;
            at += across;
        }
    }
    // The line runs one way in each direction: its pixels lie between its ends.
    const int lastX = int(last % width), lastY = int(last / width);
    Touch(std::min(x0, lastX), std::min(y0, lastY), std::max(x0, lastX) + 1);
    Touch(std::min(x0, lastX), std::max(y0, lastY), std::max(x0, lastX) + 1);
}

void Painter::MixedLineInside(int x0, int y0, int x1, int y1, uint32_t color) {
    const bool steep = std::abs(y1 - y0) >= std::abs(x1 - x0);
    if (rop_ == R2_NOT)
        steep ? WalkInside<true, true, true>(x0, y0, x1, y1, color) : WalkInside<true, true, false>(x0, y0, x1, y1, color);
    else if (stamped_)
        steep ? WalkInside<true, false, true>(x0, y0, x1, y1, color) : WalkInside<true, false, false>(x0, y0, x1, y1, color);
    else
        steep ? WalkInside<false, false, true>(x0, y0, x1, y1, color)
              : WalkInside<false, false, false>(x0, y0, x1, y1, color);
}

}  // namespace platform::gdi

using namespace platform::gdi;

BOOL Rectangle(HDC hdc, int l, int t, int r, int b) {
    DcState* dc = Dc(hdc);
    if (!dc) return FALSE;
    l = Near(l), t = Near(t), r = Near(r), b = Near(b);
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    if (l == r || t == b) return TRUE;
    Painter p(dc);
    if (!p.Ok()) return TRUE;
    GdiObject* pen = PenOf(dc);
    GdiObject* brush = BrushOf(dc);
    if (!pen) {
        if (brush)
            for (int y = std::max(t, p.Clip().t); y < std::min(b, p.Clip().b); ++y) p.Span(l, r, y, brush->color);
        return TRUE;
    }
    uint32_t pc = pen->color;
    p.Span(l, r, t, pc);
    if (b - 1 > t) p.Span(l, r, b - 1, pc);
    for (int y = std::max(t + 1, p.Clip().t); y < std::min(b - 1, p.Clip().b); ++y) {
        p.PlotChecked(l, y, pc);
        if (r - 1 > l) p.PlotChecked(r - 1, y, pc);
        if (brush) p.Span(l + 1, r - 1, y, brush->color);
    }
    return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* lppt, int cPoints) {
    DcState* dc = Dc(hdc);
    if (!dc || !lppt || cPoints < 2) return FALSE;
    Painter p(dc);
    if (!p.Ok()) return TRUE;
    GdiObject* pen = PenOf(dc);
    GdiObject* brush = BrushOf(dc);

    if (brush && cPoints >= 3) {
        struct Edge {
            long long x0, y0, x1, y1;
        };
        static thread_local std::vector<Edge> edges;
        static thread_local std::vector<long long> xs;
        edges.clear();
        int ymin = kFar, ymax = -kFar;
        for (int i = 0; i < cPoints; ++i) {
            const POINT& a = lppt[i];
            const POINT& c = lppt[(i + 1) % cPoints];
            if (a.y == c.y) continue;  // horizontal edges cross no sample row
            Edge e = a.y < c.y ? Edge{a.x, a.y, c.x, c.y} : Edge{c.x, c.y, a.x, a.y};
            edges.push_back(e);
            ymin = std::min<int>(ymin, int(e.y0));
            ymax = std::max<int>(ymax, int(e.y1));
        }
        int y0 = std::max(ymin, p.Clip().t), y1 = std::min(ymax, p.Clip().b);
        for (int y = y0; y < y1; ++y) {
            xs.clear();
            for (const Edge& e : edges) {
                if (y < e.y0 || y >= e.y1) continue;
                // A pixel is the grid point at its centre, as in GDI: the first pixel at or
                // right of the edge's crossing of row y. Spans are [left, right): a pixel on a
                // right edge is left to the outline, which then meets the fill without a gap.
                long long d = e.y1 - e.y0;
                xs.push_back(CeilDiv(e.x0 * d + (y - e.y0) * (e.x1 - e.x0), d));
            }
            std::sort(xs.begin(), xs.end());
            for (size_t i = 0; i + 1 < xs.size(); i += 2)
                p.Span(int(std::max<long long>(xs[i], -kFar)), int(std::min<long long>(xs[i + 1], kFar)), y,
                       brush->color);
        }
    }
    if (pen) {
        for (int i = 0; i < cPoints; ++i) {
            const POINT& a = lppt[i];
            const POINT& c = lppt[(i + 1) % cPoints];
            p.Line(a.x, a.y, c.x, c.y, pen->color);
        }
    }
    return TRUE;
}

DWORD MoveTo(HDC hdc, int nXPos, int nYPos) {
    DcState* dc = Dc(hdc);
    if (!dc) return 0;
    DWORD old = MAKELONG(dc->curX, dc->curY);
    dc->curX = Near(nXPos);
    dc->curY = Near(nYPos);
    return old;
}

BOOL LineTo(HDC hdc, int nXEnd, int nYEnd) {
    DcState* dc = Dc(hdc);
    if (!dc) return FALSE;
    nXEnd = Near(nXEnd), nYEnd = Near(nYEnd);
    if (GdiObject* pen = PenOf(dc)) {
        Painter p(dc);
        if (p.Ok()) p.Line(dc->curX, dc->curY, nXEnd, nYEnd, pen->color);
    }
    dc->curX = nXEnd;
    dc->curY = nYEnd;
    return TRUE;
}

BOOL FloodFill(HDC hdc, int nXStart, int nYStart, COLORREF clrref) {
    DcState* dc = Dc(hdc);
    if (!dc) return FALSE;
    GdiObject* brush = BrushOf(dc);
    Painter p(dc, false);
    if (!brush || !p.Ok()) return FALSE;
    // The fill spreads within the clip's bounding box; only the paint area is written.
    const Box c = p.Clip();
    if (!p.Contains(nXStart, nYStart)) return FALSE;
    platform::Surface* s = p.surface();
    const uint32_t border = Resolve(clrref);
    const uint32_t fill = brush->color;
    if ((s->At(nXStart, nYStart) & 0xFFFFFF) == border) return FALSE;

    const uint32_t gen = NextStamp(s->width, s->height);
    const size_t W = size_t(s->width);
    uint32_t* const stamps = StampRow(s->width, 0);
    const uint32_t* const pix = s->pixels.data();
    auto open = [&](int x, int y) {
        size_t i = size_t(y) * W + size_t(x);
        return stamps[i] != gen && (pix[i] & 0xFFFFFF) != border;
    };
    struct Seed {
        int x, y;
    };
    static thread_local std::vector<Seed> stack;
    stack.clear();
    stack.push_back({nXStart, nYStart});
    while (!stack.empty()) {
        Seed sd = stack.back();
        stack.pop_back();
        if (!open(sd.x, sd.y)) continue;
        int xl = sd.x, xr = sd.x;
        while (xl - 1 >= c.l && open(xl - 1, sd.y)) --xl;
        while (xr + 1 < c.r && open(xr + 1, sd.y)) ++xr;
        uint32_t* st = stamps + size_t(sd.y) * W;
        for (int x = xl; x <= xr; ++x) st[x] = gen;
        p.Span(xl, xr + 1, sd.y, fill);
        for (int ny : {sd.y - 1, sd.y + 1}) {
            if (ny < c.t || ny >= c.b) continue;
            bool inRun = false;
            for (int x = xl; x <= xr; ++x) {
                bool o = open(x, ny);
                if (o && !inRun) stack.push_back({x, ny});
                inRun = o;
            }
        }
    }
    return TRUE;
}

COLORREF GetPixel(HDC hdc, int nXPos, int nYPos) {
    DcState* dc = Dc(hdc);
    if (!InClip(dc, nXPos, nYPos)) return CLR_INVALID;
    return dc->surface->At(nXPos, nYPos) & 0x00FFFFFFu;
}

COLORREF SetPixel(HDC hdc, int nXPos, int nYPos, COLORREF clrref) {
    DcState* dc = Dc(hdc);
    if (!dc) return CLR_INVALID;
    Painter p(dc, false);
    if (!p.Contains(nXPos, nYPos)) return CLR_INVALID;
    uint32_t color = Resolve(clrref);
    p.Plot(nXPos, nYPos, color);
    return color;
}
