// The invalid area of each window (kept as one bounding rectangle), and the window side
// of the drawing surface: surfaces, update regions, background brushes.
#include <algorithm>

#include "platform/backend.h"
#include "platform/surface.h"
#include "platform/window_table.h"

using platform::FindWindowRecord;
using platform::Window;

namespace {

// Right and bottom are exclusive, so a rectangle whose edges meet has no pixels and counts as
// empty.
bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

RECT ClientOf(const Window& w) { return RECT{0, 0, int16_t(w.clientWidth), int16_t(w.clientHeight)}; }

// Rectangles that don't overlap give an inverted result, so the caller has to test it with
// IsEmpty.
RECT Intersect(const RECT& a, const RECT& b) {
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

// The bounding box may take in pixels that neither rectangle covers, so a window can be asked to
// repaint more than was invalidated.
RECT Union(const RECT& a, const RECT& b) {
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

// A null lprc means the whole client area. The erase request is sticky: a later call without it
// doesn't withdraw an earlier one.
void AddInvalid(Window& w, const RECT* lprc, bool erase) {
    RECT rc = lprc ? Intersect(*lprc, ClientOf(w)) : ClientOf(w);
    if (IsEmpty(rc)) return;
    w.invalidRect = w.invalid ? Union(w.invalidRect, rc) : rc;
    w.invalid = true;
    if (erase) w.erase = true;
}

// The counter lets DispatchMessage and UpdateWindow see whether a paint validated anything, by
// comparing it before and after.
void ClearInvalid(Window& w) {
    w.invalid = false;
    w.invalidRect = RECT{0, 0, 0, 0};
    w.erase = false;
    ++w.validations;
}

}  // namespace

namespace platform {

void InvalidateWhole(HWND hwnd, bool erase) {
    if (Window* w = FindWindowRecord(hwnd)) AddInvalid(*w, nullptr, erase);
}

// The area stays invalid here, so the same window is found again until something validates it.
HWND FindWindowToPaint() {
    for (HWND h : AllWindows()) {
        const Window* w = FindWindowRecord(h);
        if (w && w->invalid && IsWindowVisible(h)) return h;
    }
    return 0;
}

Surface* GetWindowSurface(HWND hwnd) {
    Window* w = FindWindowRecord(hwnd);
    return w ? w->surface.get() : nullptr;
}

bool TakeUpdateRegion(HWND hwnd, RECT* rc, BOOL* erase) {
    Window* w = FindWindowRecord(hwnd);
    bool had = w && w->invalid;
    if (rc) *rc = had ? w->invalidRect : RECT{0, 0, 0, 0};
    if (erase) *erase = had && w->erase ? TRUE : FALSE;
    // This must come after both outputs are filled in, because it zeroes the rectangle and the
    // erase flag.
    if (w) ClearInvalid(*w);
    return had;
}

HBRUSH GetBackgroundBrush(HWND hwnd) { return GetClassWord(hwnd, GCW_HBRBACKGROUND); }

void SurfaceChanged(HWND hwnd, const RECT& rc) {
    if (!FindWindowRecord(hwnd)) return;
    if (auto* b = GetBackend()) b->SurfaceChanged(hwnd, rc);
}

}  // namespace platform

void InvalidateRect(HWND hwnd, const RECT* lprc, BOOL fErase) {
    if (Window* w = FindWindowRecord(hwnd)) AddInvalid(*w, lprc, fErase != FALSE);
}

void ValidateRect(HWND hwnd, const RECT* lprc) {
    Window* w = FindWindowRecord(hwnd);
    if (!w || !w->invalid) return;
    if (!lprc) {
        ClearInvalid(*w);
        return;
    }
    RECT& inv = w->invalidRect;
    const RECT& v = *lprc;
    // Counted even when no band can be cut off, so the paint still registers as having validated
    // something.
    ++w->validations;
    // For example, with 0,0,100,50 invalid, validating 0,0,100,20 leaves 0,20,100,50, while
    // validating a hole in the middle leaves the area unchanged.
    bool coversX = v.left <= inv.left && v.right >= inv.right;
    bool coversY = v.top <= inv.top && v.bottom >= inv.bottom;
    if (coversX && coversY) {
        ClearInvalid(*w);
        return;
    }
    // The area stays one rectangle: cut off a band only when what is left is a rectangle.
    if (coversX && v.top <= inv.top && v.bottom > inv.top) inv.top = v.bottom;
    else if (coversX && v.bottom >= inv.bottom && v.top < inv.bottom) inv.bottom = v.top;
    else if (coversY && v.left <= inv.left && v.right > inv.left) inv.left = v.right;
    else if (coversY && v.right >= inv.right && v.left < inv.right) inv.right = v.left;
    if (IsEmpty(inv)) ClearInvalid(*w);
}
