// Dialog controls: their model records and their default window procedures.
#include "platform/controls.h"

#include <algorithm>
#include <memory>

#include "platform/figure_grid.h"
#include "platform/surface.h"
#include "platform/window_table.h"

namespace platform {
namespace {

constexpr uint32_t kWhite = 0x00FFFFFFu;
constexpr uint32_t kBlack = 0x00000000u;

// Redraws the whole surface whatever part was invalid. The first and last row are black
// throughout, other rows only at both ends; a surface 1 pixel wide or high comes out all black.
void PaintBlackFrame(HWND hwnd) {
    Surface* s = GetWindowSurface(hwnd);
    if (!s || s->width <= 0 || s->height <= 0) return;
    for (int y = 0; y < s->height; ++y) {
        uint32_t* row = s->Row(y);
        bool edgeRow = y == 0 || y == s->height - 1;
        for (int x = 0; x < s->width; ++x) row[x] = (edgeRow || x == 0 || x == s->width - 1) ? kBlack : kWhite;
    }
    SurfaceChanged(hwnd, RECT{0, 0, int16_t(s->width), int16_t(s->height)});
}

// Only Frame controls have pixels to paint here. For the other kinds WM_PAINT just takes the
// update region and draws nothing.
LRESULT ControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT) {
        RECT rc;
        BOOL erase;
        TakeUpdateRegion(hwnd, &rc, &erase);
        const Window* w = FindWindowRecord(hwnd);
        if (w && w->control == ControlKind::Frame) PaintBlackFrame(hwnd);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Class names are matched first. For STATIC the low five style bits select the kind, so flags such
// as WS_CHILD don't disturb the switch, and a static type not listed becomes Text.
ControlKind KindOf(const std::string& className, DWORD style) {
    if (SameName(className, "BUTTON")) return ControlKind::PushButton;
    if (SameName(className, "EDIT")) return ControlKind::Edit;
    if (SameName(className, "FIGUREGRID")) return ControlKind::FigureGrid;
    if (SameName(className, "STATIC")) {
        switch (style & 0x1F) {
        case SS_ICON: return ControlKind::Icon;
        case SS_BLACKFRAME: return ControlKind::Frame;
        default: return ControlKind::Text;
        }
    }
    return ControlKind::None;
}

}  // namespace

HWND CreateControl(HWND hdlg, const std::string& className, const std::string& text, int id, const RECT& rc,
                   DWORD style) {
    ControlKind kind = KindOf(className, style);
    // Both checks come before anything is allocated, so a failed call leaves no record behind.
    if (kind == ControlKind::None || !FindWindowRecord(hdlg)) return 0;
    auto c = std::make_unique<Window>();
    c->kind = WindowKind::Control;
    c->className = className;
    c->proc = ControlProc;
    c->parent = hdlg;
    c->style = style | WS_CHILD;
    c->id = id;
    c->control = kind;
    c->text = text;
    c->rect = rc;
    // A reversed rectangle gives size 0 rather than a negative one: left 10 and right 6 make
    // max(0, -4) = 0. The Frame surface below is created with these sizes.
    c->clientWidth = std::max(0, rc.right - rc.left);
    c->clientHeight = std::max(0, rc.bottom - rc.top);
    if (kind == ControlKind::FigureGrid) c->grid = std::make_shared<GridModel>();
    if (kind == ControlKind::Frame) c->surface = std::make_unique<Surface>(c->clientWidth, c->clientHeight, kWhite);
    HWND h = AddWindowRecord(std::move(c));
    // Invalidating the new control asks for its first WM_PAINT, which is where a Frame gets its
    // black border; until then its surface is plain white.
    if (h) InvalidateWhole(h, true);
    return h;
}

}  // namespace platform
