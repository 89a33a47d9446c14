// Drawing contexts on a window's client surface: GetDC/ReleaseDC for drawing between
// paints, BeginPaint/EndPaint for WM_PAINT (clipped to the invalid region, erased with the
// class brush when asked). Releasing one tells the platform which pixels changed.
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/surface.h"
#include "platform/win31.h"
#include "platform/gdi/gdi_internal.h"

using namespace platform::gdi;

namespace {

void Notify(HWND hwnd, const Box& b) {
    if (b.Empty()) return;
    RECT rc{int16_t(b.l), int16_t(b.t), int16_t(b.r), int16_t(b.b)};
    platform::SurfaceChanged(hwnd, rc);
}

}  // namespace

HDC GetDC(HWND hwnd) {
    platform::Surface* s = platform::GetWindowSurface(hwnd);
    if (!s) return 0;
    HDC h = NewDc(s);
    if (h) Dc(h)->hwnd = hwnd;
    return h;
}

int ReleaseDC(HWND hwnd, HDC hdc) {
    DcState* dc = Dc(hdc);
    if (!dc || dc->hwnd == 0 || dc->hwnd != hwnd) return 0;
    Notify(hwnd, dc->touched);
    ReleaseDcObject(hdc);
    return 1;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* lpps) {
    if (!lpps) return 0;
    *lpps = PAINTSTRUCT{};
    platform::Surface* s = platform::GetWindowSurface(hwnd);
    if (!s) return 0;
    RECT rc{};
    BOOL erase = FALSE;
    static thread_local std::vector<RECT> parts;
    if (!platform::TakeUpdateRegion(hwnd, &rc, &erase, &parts)) rc = RECT{};
    HDC h = NewDc(s);
    if (!h) return 0;
    DcState* dc = Dc(h);
    dc->hwnd = hwnd;
    dc->hasSysClip = true;
    dc->sysClip = Box{rc.left, rc.top, rc.right, rc.bottom};
    if (dc->sysClip.Empty()) dc->sysClip = Box{};
    if (parts.size() > 1) {  // the clip is the region; rcPaint stays its bounding box
        dc->sysParts = std::make_unique<std::vector<Box>>();
        for (const RECT& r : parts) dc->sysParts->push_back(Box{r.left, r.top, r.right, r.bottom});
    }
    lpps->hdc = h;
    lpps->rcPaint = rc;
    lpps->fErase = FALSE;
    if (erase) {
        GdiObject* brush = Object(platform::GetBackgroundBrush(hwnd), Kind::Brush);
        if (brush && !brush->null) {
            Painter p(dc, false);
            if (p.Ok())
                p.ForEachBox([&](const Box& c) {
                    for (int y = c.t; y < c.b; ++y) p.Span(c.l, c.r, y, brush->color);
                });
        } else {
            lpps->fErase = TRUE;  // no class brush: the window must erase it itself
        }
    }
    return h;
}

void EndPaint(HWND hwnd, const PAINTSTRUCT* lpps) {
    if (!lpps) return;
    DcState* dc = Dc(lpps->hdc);
    if (!dc || dc->hwnd != hwnd) return;
    Notify(hwnd, dc->touched);
    ReleaseDcObject(lpps->hdc);
}
