// The GDI object table: 16-bit handles (0 none) for pens, brushes, regions, bitmaps,
// icons and drawing contexts; the stock objects; selecting and releasing objects.
#include <algorithm>

#include "platform/gdi/gdi_internal.h"

namespace platform::gdi {
namespace {

// Hands out handles that index one shared table, and counts the contexts holding an object so that
// it outlives its use. A create call takes a slot through Allocate and then fills it; SelectObject
// stores the handle in a context's DcState and raises selectedIn; DeleteObject frees the slot at
// once, or marks it deletePending until the last holder lets go. A GdiObject pointer or reference
// is good only until the next Allocate, which may grow the vector and move the entries. The
// DcState and Surface that an entry owns stay at their address.
struct Table {
    std::vector<GdiObject> objects;  // index = handle; slot 0 unused
    // Used as a stack: the handle freed last is given out first, so a stale handle may soon name a
    // new object.
    std::vector<HANDLE> freeList;
    HGDIOBJ stock[SYSTEM_FONT + 1] = {};
    HBITMAP defaultBitmap = 0;  // what a fresh memory context holds
    platform::Surface defaultBitmapPixels{1, 1, 0};
    int live = 0;

    // The order of the calls fixes the handles: the ten stock objects get 1 to 10 and the default
    // bitmap 11, the same after every reset.
    Table() {
        objects.resize(1);
        auto make = [this](int index, Kind kind, COLORREF color, bool null) {
            HGDIOBJ h = Allocate(kind);
            GdiObject& o = objects[h];
            o.stock = true;
            o.color = color;
            o.null = null;
            stock[index] = h;
        };
        make(WHITE_BRUSH, Kind::Brush, 0xFFFFFF, false);
        make(LTGRAY_BRUSH, Kind::Brush, 0xC0C0C0, false);
        make(GRAY_BRUSH, Kind::Brush, 0x808080, false);
        make(DKGRAY_BRUSH, Kind::Brush, 0x404040, false);
        make(BLACK_BRUSH, Kind::Brush, 0x000000, false);
        make(NULL_BRUSH, Kind::Brush, 0, true);
        make(WHITE_PEN, Kind::Pen, 0xFFFFFF, false);
        make(BLACK_PEN, Kind::Pen, 0x000000, false);
        make(NULL_PEN, Kind::Pen, 0, true);
        make(SYSTEM_FONT, Kind::Font, 0, false);
        defaultBitmap = Allocate(Kind::Bitmap);
        // Marked stock so that DeleteObject leaves it alone. Its entry has no pixels of its own;
        // they are in defaultBitmapPixels.
        objects[defaultBitmap].stock = true;
        objects[defaultBitmap].bitsPixel = 1;
        // Allocate counted the objects made above; starting again from 0 leaves them out of
        // LiveGdiObjects.
        live = 0;
    }

    HGDIOBJ Allocate(Kind kind) {
        HANDLE h = 0;
        if (!freeList.empty()) {
            h = freeList.back();
            freeList.pop_back();
        } else if (objects.size() < 0x10000) {
            h = HANDLE(objects.size());
            objects.emplace_back();
        } else {
            return 0;  // every handle is in use
        }
        // A reused slot starts from defaults, so no flag, count or owned memory of its last object
        // carries over.
        objects[h] = GdiObject{};
        objects[h].kind = kind;
        if (kind != Kind::Icon) ++live;
        return h;
    }

    // Does not look at selectedIn or stock; the caller must have settled both. Clearing the entry
    // also destroys the pixels or DcState it owns.
    void Free(HANDLE h) {
        GdiObject& o = objects[h];
        if (o.kind != Kind::Icon && o.kind != Kind::Free) --live;
        o = GdiObject{};
        freeList.push_back(h);
    }
};

Table& T() {
    static Table table;
    return table;
}

// Drops one context's hold on an object; a pending deletion then takes place.
void Unhold(HGDIOBJ h) {
    // Handle 0 is normal here: a context that is not a memory context has no bitmap to let go.
    if (h == 0 || h >= T().objects.size()) return;
    GdiObject& o = T().objects[h];
    if (o.selectedIn > 0) --o.selectedIn;
    if (o.selectedIn == 0 && o.deletePending) T().Free(h);
}

void Hold(HGDIOBJ h) {
    if (h == 0 || h >= T().objects.size()) return;
    ++T().objects[h].selectedIn;
}

}  // namespace

GdiObject* Object(HGDIOBJ h, Kind kind, bool withPending) {
    Table& t = T();
    if (h == 0 || h >= t.objects.size()) return nullptr;
    GdiObject& o = t.objects[h];
    // The kind check also turns away freed slots and handles reused for another kind of object.
    if (o.kind != kind || (o.deletePending && !withPending)) return nullptr;
    return &o;
}

DcState* Dc(HDC hdc) {
    GdiObject* o = Object(hdc, Kind::DC);
    return o ? o->dc.get() : nullptr;
}

HGDIOBJ NewObject(Kind kind) { return T().Allocate(kind); }

// The surface is borrowed, not owned, so it must outlive the context or be replaced in it. The
// stock pen and brush are held like any others, which lets release treat them all alike.
HDC NewDc(platform::Surface* surface) {
    HDC h = T().Allocate(Kind::DC);
    if (h == 0) return 0;
    auto dc = std::make_unique<DcState>();
    dc->surface = surface;
    dc->pen = T().stock[BLACK_PEN];
    dc->brush = T().stock[WHITE_BRUSH];
    Hold(dc->pen);
    Hold(dc->brush);
    T().objects[h].dc = std::move(dc);
    return h;
}

void ReleaseDcObject(HDC hdc) {
    DcState* dc = Dc(hdc);
    if (!dc) return;
    // Copied out first, because Free destroys the DcState that dc points to.
    HGDIOBJ pen = dc->pen, brush = dc->brush, bitmap = dc->bitmap;
    T().Free(hdc);
    Unhold(pen);
    Unhold(brush);
    Unhold(bitmap);
}

uint32_t Resolve(COLORREF c) {
    // Only the low four bits choose the entry: 0x01000012 gives kVgaPalette[2].
    if ((c >> 24) == 0x01) return kVgaPalette[c & 15];  // a palette index
    return c & 0x00FFFFFFu;
}

HDC CreateSurfaceDC(platform::Surface* surface) {
    if (!surface) return 0;
    return NewDc(surface);
}

// Contexts count, and so do objects whose deletion is pending; icons and the table's own stock
// objects do not.
int LiveGdiObjects() { return T().live; }

void ResetGdiObjects() {
    T() = Table();
    ForgetLoadedIcons();
}

// Null also for a bitmap without pixels of its own, such as the default one, and for one whose
// deletion is pending.
const platform::Surface* BitmapSurface(HBITMAP hbm) {
    GdiObject* o = Object(hbm, Kind::Bitmap);
    return o ? o->pixels.get() : nullptr;
}

const platform::Surface* IconSurface(HICON hicon) {
    GdiObject* o = Object(hicon, Kind::Icon);
    return o ? o->pixels.get() : nullptr;
}

HBITMAP CreateBitmapFromSurface(const platform::Surface& pixels) {
    HBITMAP h = NewObject(Kind::Bitmap);
    if (h == 0) return 0;
    GdiObject* o = Object(h, Kind::Bitmap);
    o->pixels = std::make_unique<platform::Surface>(pixels);
    return h;
}

HBITMAP DefaultBitmapHandle() { return T().defaultBitmap; }
platform::Surface* DefaultBitmapPixels() { return &T().defaultBitmapPixels; }

}  // namespace platform::gdi

using namespace platform::gdi;

HGDIOBJ GetStockObject(int fnObject) {
    // An index in range for which the table made nothing gives 0 as well.
    if (fnObject < 0 || fnObject > SYSTEM_FONT) return 0;
    return T().stock[fnObject];
}

HPEN CreatePen(int fnPenStyle, int /*nWidth: every pen is one pixel wide*/, COLORREF clrref) {
    HPEN h = NewObject(Kind::Pen);
    if (h == 0) return 0;
    GdiObject* o = Object(h, Kind::Pen);
    o->color = Resolve(clrref);
    // PS_NULL is the one style that is recorded; the others all give the same pen.
    o->null = fnPenStyle == PS_NULL;
    return h;
}

HBRUSH CreateSolidBrush(COLORREF clrref) {
    HBRUSH h = NewObject(Kind::Brush);
    if (h == 0) return 0;
    Object(h, Kind::Brush)->color = Resolve(clrref);
    return h;
}

HRGN CreateRectRgn(int nLeftRect, int nTopRect, int nRightRect, int nBottomRect) {
    HRGN h = NewObject(Kind::Region);
    if (h == 0) return 0;
    // Corners may come in any order: (10, 20, 4, 8) becomes [4, 10) x [8, 20). With no width or
    // height the box is reset to zeros, yet the region is still created.
    Box b{std::min(nLeftRect, nRightRect), std::min(nTopRect, nBottomRect), std::max(nLeftRect, nRightRect),
          std::max(nTopRect, nBottomRect)};
    if (b.Empty()) b = Box{};
    Object(h, Kind::Region)->rect = b;
    return h;
}

HRGN CreateRectRgnIndirect(const RECT* lprc) {
    if (!lprc) return 0;
    return CreateRectRgn(lprc->left, lprc->top, lprc->right, lprc->bottom);
}

BOOL DeleteObject(HGDIOBJ hgdiobj) {
    Table& t = T();
    if (hgdiobj == 0 || hgdiobj >= t.objects.size()) return FALSE;
    GdiObject& o = t.objects[hgdiobj];
    switch (o.kind) {
        case Kind::Pen:
        case Kind::Brush:
        case Kind::Region:
        case Kind::Bitmap:
        case Kind::Font:
            break;
        default:
            return FALSE;  // contexts go with DeleteDC/ReleaseDC; icons stay loaded
    }
    if (o.stock) return TRUE;  // stock objects are shared and never released
    // To its callers the object is already gone, so a second delete fails.
    if (o.deletePending) return FALSE;
    if (o.selectedIn > 0) {
        o.deletePending = true;  // still held by a context: goes when it lets go
        return TRUE;
    }
    t.Free(hgdiobj);
    return TRUE;
}

int SelectClipRgn(HDC hdc, HRGN hrgn) {
    DcState* dc = Dc(hdc);
    if (!dc) return ERROR;
    // Handle 0 removes the clip, whereas an empty region stays in force as a clip with no pixels
    // in it.
    if (hrgn == 0) {
        dc->hasRgnClip = false;
        return SIMPLEREGION;
    }
    GdiObject* r = Object(hrgn, Kind::Region);
    if (!r) return ERROR;
    dc->hasRgnClip = true;
    dc->rgnClip = r->rect;  // the context keeps a copy
    return r->rect.Empty() ? NULLREGION : SIMPLEREGION;
}

// Returns the handle replaced for pens, brushes and bitmaps, but the SelectClipRgn result for a
// region and the same handle for a font. Neither of those two is held, so it can be deleted at
// once.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ hgdiobj) {
    DcState* dc = Dc(hdc);
    if (!dc || hgdiobj == 0 || hgdiobj >= T().objects.size()) return 0;
    GdiObject& o = T().objects[hgdiobj];
    if (o.deletePending) return 0;
    HGDIOBJ old = 0;
    switch (o.kind) {
        case Kind::Pen:
            old = dc->pen;
            dc->pen = hgdiobj;
            break;
        case Kind::Brush:
            old = dc->brush;
            dc->brush = hgdiobj;
            break;
        case Kind::Region:
            return HGDIOBJ(SelectClipRgn(hdc, hgdiobj));
        case Kind::Bitmap:
            if (!dc->memoryDc) return 0;  // only memory contexts draw on bitmaps
            old = dc->bitmap;
            dc->bitmap = hgdiobj;
            // The context draws straight into the bitmap's own pixels; the hold taken below keeps
            // DeleteObject from destroying them meanwhile.
            dc->surface = o.pixels ? o.pixels.get() : DefaultBitmapPixels();
            break;
        case Kind::Font:
            return hgdiobj;  // one font only
        default:
            return 0;
    }
    // Held before the old one is let go, so selecting the current object again takes its count
    // from 1 to 2 and back, never through 0.
    Hold(hgdiobj);
    // The returned object is still valid for the caller to select back or release.
    if (old != 0 && old < T().objects.size()) {
        GdiObject& prev = T().objects[old];
        if (prev.selectedIn > 0) --prev.selectedIn;
        // Unhold's steps are repeated here because the result matters: once the old object is
        // freed its handle names nothing, so 0 is returned.
        if (prev.selectedIn == 0 && prev.deletePending) {
            T().Free(old);
            return 0;
        }
    }
    return old;
}

int SetROP2(HDC hdc, int fnDrawMode) {
    DcState* dc = Dc(hdc);
    if (!dc || fnDrawMode < R2_BLACK || fnDrawMode > R2_WHITE) return 0;
    int old = dc->rop2;
    dc->rop2 = fnDrawMode;
    return old;
}

int GetROP2(HDC hdc) {
    DcState* dc = Dc(hdc);
    return dc ? dc->rop2 : 0;
}

COLORREF SetBkColor(HDC hdc, COLORREF clrref) {
    DcState* dc = Dc(hdc);
    if (!dc) return CLR_INVALID;
    COLORREF old = dc->bkColor;
    // Stored as resolved, so a palette colour comes back from the next call as plain rgb, not as
    // the index passed in.
    dc->bkColor = Resolve(clrref);
    return old;
}

COLORREF SetTextColor(HDC hdc, COLORREF clrref) {
    DcState* dc = Dc(hdc);
    if (!dc) return CLR_INVALID;
    COLORREF old = dc->textColor;
    dc->textColor = Resolve(clrref);
    return old;
}

int SetBkMode(HDC hdc, int fnBkMode) {
    DcState* dc = Dc(hdc);
    // Any other mode is refused with 0 and leaves the current one in place.
    if (!dc || (fnBkMode != OPAQUE && fnBkMode != TRANSPARENT)) return 0;
    int old = dc->bkMode;
    dc->bkMode = fnBkMode;
    return old;
}

int GetMapMode(HDC hdc) {
    DcState* dc = Dc(hdc);
    return dc ? dc->mapMode : 0;
}

int SetMapMode(HDC hdc, int fnMapMode) {
    DcState* dc = Dc(hdc);
    if (!dc || fnMapMode <= 0) return 0;
    int old = dc->mapMode;
    dc->mapMode = fnMapMode;  // kept for GetMapMode; units stay pixels
    return old;
}

// The points need no change, so they are not touched; a null list is accepted only with a count of
// 0.
BOOL DPtoLP(HDC hdc, POINT* lppt, int cPoints) {
    // One logical unit is one pixel and the origin is the top-left corner.
    return Dc(hdc) && (lppt || cPoints == 0) ? TRUE : FALSE;
}

HDC CreateCompatibleDC(HDC /*hdc*/) {
    // Until a bitmap is selected, every memory context shares this one 1 x 1 surface.
    HDC h = NewDc(DefaultBitmapPixels());
    if (h == 0) return 0;
    DcState* dc = Dc(h);
    dc->memoryDc = true;
    dc->bitmap = DefaultBitmapHandle();
    // Matches the count that SelectObject or ReleaseDcObject later takes off.
    Hold(dc->bitmap);
    return h;
}

BOOL DeleteDC(HDC hdc) {
    DcState* dc = Dc(hdc);
    if (!dc || dc->hwnd != 0) return FALSE;  // window contexts go with ReleaseDC/EndPaint
    ReleaseDcObject(hdc);
    return TRUE;
}
