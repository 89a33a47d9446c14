// Inside the drawing surface: the object table behind the 16-bit handles, the state of a
// drawing context and the pixel writer every drawing call goes through.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/surface.h"
#include "platform/gdi/gdi.h"

namespace platform::gdi {

enum class Kind : uint8_t { Free, Pen, Brush, Region, Bitmap, DC, Icon, Font };

// A box [l, r) x [t, b) in surface pixels.
struct Box {
    int l = 0, t = 0, r = 0, b = 0;
    bool Empty() const { return r <= l || b <= t; }
    Box Intersect(const Box& o) const {
        Box x{l > o.l ? l : o.l, t > o.t ? t : o.t, r < o.r ? r : o.r, b < o.b ? b : o.b};
        if (x.Empty()) x = Box{};
        return x;
    }
    void Unite(const Box& o) {
        if (o.Empty()) return;
        if (Empty()) {
            *this = o;
            return;
        }
        if (o.l < l) l = o.l;
        if (o.t < t) t = o.t;
        if (o.r > r) r = o.r;
        if (o.b > b) b = o.b;
    }
};

struct DcState {
    platform::Surface* surface = nullptr;
    HWND hwnd = 0;          // window contexts only
    bool memoryDc = false;  // made by CreateCompatibleDC
    HPEN pen = 0;
    HBRUSH brush = 0;
    HBITMAP bitmap = 0;  // memory contexts: the selected bitmap
    int rop2 = R2_COPYPEN;
    bool hasSysClip = false;  // the paint area of BeginPaint: its bounding box,
    Box sysClip;
    std::unique_ptr<std::vector<Box>> sysParts;  // and its boxes when more than one (not overlapping)
    bool hasRgnClip = false;  // the selected clip region (a copy)
    Box rgnClip;
    COLORREF bkColor = 0x00FFFFFF;
    COLORREF textColor = 0x00000000;
    int bkMode = OPAQUE;
    int curX = 0, curY = 0;
    int mapMode = MM_TEXT;
    Box touched;  // pixels written since the context was made
};

struct GdiObject {
    Kind kind = Kind::Free;
    bool stock = false;
    bool deletePending = false;  // deleted while selected: goes when deselected
    int selectedIn = 0;          // number of contexts that hold it
    COLORREF color = 0;          // pens and brushes, as resolved rgb
    bool null = false;           // null pen or null brush
    Box rect;                    // regions
    int bitsPixel = 32;          // bitmaps: depth of the file it came from
    std::unique_ptr<platform::Surface> pixels;  // bitmaps and icons
    std::unique_ptr<DcState> dc;
};

// The live object behind a handle; one released while selected is found only by the
// contexts that still hold it (withPending).
GdiObject* Object(HGDIOBJ h, Kind kind, bool withPending = false);
DcState* Dc(HDC hdc);
HDC NewDc(platform::Surface* surface);  // a fresh context: white brush, black pen
HGDIOBJ NewObject(Kind kind);
void ReleaseDcObject(HDC hdc);
// Drops LoadIcon's names of the icons it loaded (gdi_bitmap.cpp), when the table is reset.
void ForgetLoadedIcons();
HBITMAP DefaultBitmapHandle();            // the 1 x 1 bitmap of a fresh memory context
platform::Surface* DefaultBitmapPixels();

// The rgb a COLORREF paints: palette-relative 0x02bbggrr paints its rgb.
uint32_t Resolve(COLORREF c);

// Per-pixel generation stamps, so a call changes each pixel once (mix modes, flood fill).
uint32_t NextStamp(int width, int height);
uint32_t* StampRow(int width, int y);

// Everything a drawing call may write: the surface, clipped by the surface, the paint
// area and the clip region. The mix mode applies to pens and brushes; for modes that
// read the destination (R2_NOT and the like) each pixel is changed once per call.
class Painter {
public:
    explicit Painter(DcState* dc, bool useRop = true);
    ~Painter();
    bool Ok() const { return surface_ != nullptr && !clip_.Empty(); }
    // The bounding box of what may be written; when the paint area is several boxes, only
    // the pixels inside one of them (Contains) are.
    const Box& Clip() const { return clip_; }
    bool Contains(int x, int y) const {
        if (x < clip_.l || x >= clip_.r || y < clip_.t || y >= clip_.b) return false;
        return !parts_ || InParts(x, y);
    }
    // Calls f with each box that may be written, clipped: Clip() alone, or the parts of it.
    template <class F>
    void ForEachBox(F f) const {
        if (!parts_) {
            f(clip_);
            return;
        }
        for (const Box& p : *parts_) {
            const Box c = p.Intersect(clip_);
            if (!c.Empty()) f(c);
        }
    }
    void Plot(int x, int y, uint32_t color) {
        if (x < clip_.l || x >= clip_.r || y < clip_.t || y >= clip_.b) return;
        if (plain_) {
            surface_->Row(y)[x] = color;
            Touch(x, y, x + 1);
        } else {
            PlotMixed(x, y, color);
        }
    }
    // Plot for callers that do not go box by box: it leaves out what lies outside a paint
    // area of several boxes. (Span and Line go box by box themselves.)
    void PlotChecked(int x, int y, uint32_t color) {
        if (parts_ && !InParts(x, y)) return;
        Plot(x, y, color);
    }
    void Span(int x0, int x1, int y, uint32_t color);  // [x0, x1) on row y, clipped
    void Line(int x0, int y0, int x1, int y1, uint32_t color);  // end point excluded
    platform::Surface* surface() const { return surface_; }

private:
    bool InParts(int x, int y) const {
        for (const Box& p : *parts_)
            if (x >= p.l && x < p.r && y >= p.t && y < p.b) return true;
        return false;
    }
    // Span and Line over a paint area of several boxes: each box in turn as the whole clip.
    // Out of the way of the drawing loops, which see one box only.
    [[gnu::cold, gnu::noinline]] void SpanParts(int x0, int x1, int y, uint32_t color);
    [[gnu::cold, gnu::noinline]] void LineParts(int x0, int y0, int x1, int y1, uint32_t color);
    void Touch(int x0, int y, int x1) {
        if (x0 < tl_) tl_ = x0;
        if (x1 > tr_) tr_ = x1;
        if (y < tt_) tt_ = y;
        if (y + 1 > tb_) tb_ = y + 1;
    }
    // A line of a mode other than R2_COPYPEN whose ends lie inside the clip box.
    void MixedLineInside(int x0, int y0, int x1, int y1, uint32_t color);
    template <bool kStamped, bool kInvert, bool kSteep>
    void WalkInside(int x0, int y0, int x1, int y1, uint32_t color);
    void PlotMixed(int x, int y, uint32_t color) {
        if (rop_ == 11) return;  // R2_NOP writes nothing
        uint32_t* px = surface_->Row(y) + x;
        if (stamped_) {
            uint32_t& s = StampRow(surface_->width, y)[x];
            if (s == gen_) return;
            s = gen_;
        }
        *px = Mix(*px, color);
        Touch(x, y, x + 1);
    }
    // The mix of destination and pen colours; inverting, the mode of every drag step,
    // directly.
    uint32_t Mix(uint32_t dst, uint32_t pen) const {
        if (rop_ == R2_NOT) return ~dst & 0x00FFFFFFu;
        return MixAny(dst, pen);
    }
    uint32_t MixAny(uint32_t dst, uint32_t pen) const;
    DcState* dc_;
    platform::Surface* surface_;
    Box clip_;
    const std::vector<Box>* parts_ = nullptr;  // the paint area's boxes, when more than one
    int rop_;
    bool stamped_;  // modes that read the destination
    bool plain_;    // R2_COPYPEN: a plain write
    uint32_t gen_ = 0;
    int tl_ = 1 << 30, tt_ = 1 << 30, tr_ = -(1 << 30), tb_ = -(1 << 30);  // pixels written
};

// The effective clip box of a context (empty when it has no surface): the bounding box
// when the paint area is several boxes.
Box ClipBox(const DcState* dc);
// Whether a drawing call of the context may write pixel (x, y).
bool InClip(const DcState* dc, int x, int y);


}  // namespace platform::gdi
