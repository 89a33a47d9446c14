// The invalid area of each window (a region: rectangles that do not overlap), and the
// window side of the drawing surface: surfaces, update regions, background brushes.
#include <algorithm>
#include <vector>

#include "platform/backend.h"
#include "platform/surface.h"
#include "platform/window_table.h"

using platform::FindWindowRecord;
using platform::Window;

namespace {

// Past this many rectangles the area becomes its bounding rectangle: a paint then covers
// more than was asked, never less, and the region stays cheap to keep.
constexpr size_t kMaxParts = 32;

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

bool Contains(const RECT& outer, const RECT& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

// What of a lies outside b, as up to four rectangles appended to out: the bands above and
// below b, then the pieces left and right of it.
void AppendDifference(const RECT& a, const RECT& b, std::vector<RECT>& out) {
    const RECT cut = Intersect(a, b);
    if (IsEmpty(cut)) {
        out.push_back(a);
        return;
    }
    if (a.top < cut.top) out.push_back(RECT{a.left, a.top, a.right, cut.top});
    if (cut.bottom < a.bottom) out.push_back(RECT{a.left, cut.bottom, a.right, a.bottom});
    if (a.left < cut.left) out.push_back(RECT{a.left, cut.top, cut.left, cut.bottom});
    if (cut.right < a.right) out.push_back(RECT{cut.right, cut.top, a.right, cut.bottom});
}

void SetBounds(Window& w) {
    w.invalidRect = w.invalidParts.front();
    for (const RECT& r : w.invalidParts) w.invalidRect = Union(w.invalidRect, r);
}

void AddInvalid(Window& w, const RECT* lprc, bool erase) {
    RECT rc = lprc ? Intersect(*lprc, ClientOf(w)) : ClientOf(w);
    if (IsEmpty(rc)) return;
    if (erase) w.erase = true;
    std::vector<RECT>& parts = w.invalidParts;
    if (!w.invalid) {
        parts.assign(1, rc);
    } else if (std::any_of(parts.begin(), parts.end(), [&](const RECT& r) { return Contains(r, rc); })) {
        return;  // already invalid
    } else {
        // What it covers wholly goes; of the new rectangle, only what no part holds is added.
        parts.erase(std::remove_if(parts.begin(), parts.end(), [&](const RECT& r) { return Contains(rc, r); }),
                    parts.end());
        std::vector<RECT> fresh{rc}, next;
        for (const RECT& r : parts) {
            next.clear();
            for (const RECT& f : fresh) AppendDifference(f, r, next);
            fresh.swap(next);
        }
        parts.insert(parts.end(), fresh.begin(), fresh.end());
    }
    w.invalid = true;
    SetBounds(w);
    if (parts.size() > kMaxParts) parts.assign(1, w.invalidRect);
}

void ClearInvalid(Window& w) {
    w.invalid = false;
    w.invalidParts.clear();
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

bool TakeUpdateRegion(HWND hwnd, RECT* rc, BOOL* erase, std::vector<RECT>* parts) {
    Window* w = FindWindowRecord(hwnd);
    bool had = w && w->invalid;
    if (rc) *rc = had ? w->invalidRect : RECT{0, 0, 0, 0};
    if (parts) {
        parts->clear();
        if (had) parts->swap(w->invalidParts);
    }
    if (erase) *erase = had && w->erase ? TRUE : FALSE;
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
    ++w->validations;
    std::vector<RECT> left;
    for (const RECT& r : w->invalidParts) AppendDifference(r, *lprc, left);
    if (left.empty()) {
        ClearInvalid(*w);
        return;
    }
    w->invalidParts.swap(left);
    SetBounds(*w);
    if (w->invalidParts.size() > kMaxParts) w->invalidParts.assign(1, w->invalidRect);
}
