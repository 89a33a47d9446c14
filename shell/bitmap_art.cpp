#include "shell/bitmap_art.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/gdi.h"
#include "shell/icon_art.h"

namespace shell {

using namespace platform::gdi;

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr COLORREF kFace = RGB(192, 192, 192);

// The piece colours, in bar order.
constexpr COLORREF kPieceColour[7] = {RGB(0, 0, 255), RGB(255, 0, 0),   RGB(128, 0, 128), RGB(128, 128, 0),
                                      RGB(128, 0, 0), RGB(0, 128, 0), RGB(255, 0, 255)};

// The standard piece outlines (home points 0 to 3) with the shared corner at (10, 7).
constexpr POINT kStandard[7][4] = {
    {{10, 7}, {98, 7}, {10, 95}, {10, 7}}, {{10, 7}, {98, 7}, {10, 95}, {10, 7}},
    {{10, 7}, {72, 7}, {10, 69}, {10, 7}}, {{10, 7}, {54, 7}, {54, 51}, {10, 51}},
    {{10, 7}, {54, 7}, {10, 51}, {10, 7}}, {{10, 7}, {54, 7}, {10, 51}, {10, 7}},
    {{54, 7}, {98, 7}, {54, 51}, {10, 51}},
};

// The bar's piece images at about 0.6 of their size, in the button's own pixels (from its
// separator column and the bitmap's top row), and their fill seeds: the ptToolShape
// points less the bar's place (116, 28) and the button's offset.
constexpr POINT kBarImage[7][4] = {
    {{10, 10}, {62, 10}, {10, 62}, {10, 10}}, {{10, 10}, {62, 10}, {10, 62}, {10, 10}},
    {{18, 18}, {55, 18}, {18, 55}, {18, 18}}, {{24, 23}, {50, 23}, {50, 49}, {24, 49}},
    {{24, 23}, {50, 23}, {24, 49}, {24, 23}}, {{24, 23}, {50, 23}, {24, 49}, {24, 23}},
    {{36, 23}, {62, 23}, {36, 49}, {10, 49}},
};
constexpr POINT kBarSeed[7] = {{24, 27}, {26, 27}, {28, 27}, {37, 32}, {32, 32}, {34, 32}, {36, 37}};

class Canvas {
public:
    Canvas(int w, int h) : surface(w, h, kFace), hdc(CreateSurfaceDC(&surface)) {}
    ~Canvas() { DeleteDC(hdc); }
    platform::Surface surface;
    HDC hdc;

    void Pen(COLORREF c) {
        HPEN p = CreatePen(PS_SOLID, 0, c);
        DeleteObject(SelectObject(hdc, p));
    }
    void Brush(COLORREF c) {
        HBRUSH b = CreateSolidBrush(c);
        DeleteObject(SelectObject(hdc, b));
    }
    void NoBrush() { DeleteObject(SelectObject(hdc, GetStockObject(NULL_BRUSH))); }
    void Polyline3(int x0, int y0, int x1, int y1, int x2, int y2) {
        MoveTo(hdc, x0, y0);
        LineTo(hdc, x1, y1);
        LineTo(hdc, x2, y2);
    }
    // A black outline filled, 4-connected from the seed, with the colour: the same fill
    // that raises a bar button, so sinking and raising repeat this look.
    void Image(const POINT* pts, int n, POINT seed, COLORREF colour) {
        Pen(kBlack);
        NoBrush();
        Polygon(hdc, pts, n);
        Brush(colour);
        FloodFill(hdc, seed.x, seed.y, kBlack);
    }
    void Finish() {
        DeleteObject(SelectObject(hdc, GetStockObject(BLACK_PEN)));
        DeleteObject(SelectObject(hdc, GetStockObject(WHITE_BRUSH)));
    }
};

platform::Surface ShapeBar() {
    Canvas c(512, 73);
    c.Pen(kBlack);
    for (int y : {0, 72}) {
        MoveTo(c.hdc, 0, y);
        LineTo(c.hdc, 512, y);
    }
    for (int k = 0; k <= 7; ++k) {
        MoveTo(c.hdc, 73 * k, 0);
        LineTo(c.hdc, 73 * k, 73);
    }
    for (int k = 0; k < 7; ++k) {
        // The bevel lines as InvertTool draws them raised, with the bar at (116, 28):
        // x0 = xToolCoord[k] - 116, y0 = yStart - 28, h = 73.
        const int x0 = 1 + 73 * k, y0 = -26, h = 73;
        c.Pen(kWhite);
        c.Polyline3(x0 + 71, y0 + 27, x0, y0 + 27, x0, y0 + h + 26);
        c.Polyline3(x0 + 70, y0 + 28, x0 + 1, y0 + 28, x0 + 1, y0 + h + 25);
        c.Polyline3(x0 + 69, y0 + 29, x0 + 2, y0 + 29, x0 + 2, y0 + h + 24);
        c.Pen(kGrey);
        c.Polyline3(x0 + 71, y0 + 28, x0 + 71, y0 + h + 24, x0, y0 + h + 24);
        c.Polyline3(x0 + 70, y0 + 29, x0 + 70, y0 + h + 23, x0 + 1, y0 + h + 23);
        c.Polyline3(x0 + 69, y0 + 30, x0 + 69, y0 + h + 22, x0 + 2, y0 + h + 22);
        POINT pts[4];
        for (int i = 0; i < 4; ++i) pts[i] = POINT{int16_t(kBarImage[k][i].x + 73 * k), kBarImage[k][i].y};
        c.Image(pts, 4, POINT{int16_t(kBarSeed[k].x + 73 * k), kBarSeed[k].y}, kPieceColour[k]);
    }
    c.Finish();
    return c.surface;
}

platform::Surface LabelPanel(int w, const char* text) {
    Canvas c(w, 20);
    c.Pen(kBlack);
    c.Brush(kFace);
    Rectangle(c.hdc, 0, 0, w, 20);
    c.Pen(kWhite);
    c.Polyline3(1, 18, 1, 1, w - 1, 1);
    c.Pen(kGrey);
    c.Polyline3(w - 2, 1, w - 2, 18, 1, 18);
    // Same row as the value text the board writes beside it (y 6 on the screen).
    SetBkColor(c.hdc, kFace);
    TextOut(c.hdc, 4, 2, text, int(std::strlen(text)));
    c.Finish();
    return c.surface;
}

// The vertical bar: seven cells of 50 rows with black separator rows.
platform::Surface VerticalBar() {
    Canvas c(50, 351);
    c.Pen(kBlack);
    for (int k = 0; k <= 7; ++k) {
        MoveTo(c.hdc, 0, 50 * k);
        LineTo(c.hdc, 50, 50 * k);
    }
    for (int x : {0, 49}) {
        MoveTo(c.hdc, x, 0);
        LineTo(c.hdc, x, 351);
    }
    for (int k = 0; k < 7; ++k) {
        const int top = 50 * k + 1;
        c.Pen(kWhite);
        for (int i = 0; i < 3; ++i) c.Polyline3(1 + i, top + 48 - i, 1 + i, top + i, 48 - i, top + i);
        c.Pen(kGrey);
        for (int i = 0; i < 3; ++i) c.Polyline3(48 - i, top + i, 48 - i, top + 48 - i, 1 + i, top + 48 - i);
        // The piece at 0.4 of its size, centred in the cell.
        int minX = 1000, minY = 1000, maxX = -1000, maxY = -1000;
        for (const POINT& p : kStandard[k]) {
            minX = std::min<int>(minX, p.x), maxX = std::max<int>(maxX, p.x);
            minY = std::min<int>(minY, p.y), maxY = std::max<int>(maxY, p.y);
        }
        const int w = (maxX - minX) * 2 / 5, h = (maxY - minY) * 2 / 5;
        const int ox = 1 + (48 - w) / 2, oy = top + (48 - h) / 2;
        POINT pts[4];
        int sx = 0, sy = 0;
        for (int i = 0; i < 4; ++i) {
            pts[i] = POINT{int16_t(ox + (kStandard[k][i].x - minX) * 2 / 5),
                           int16_t(oy + (kStandard[k][i].y - minY) * 2 / 5)};
        }
        // A seed well inside: the centre of the first three corners.
        sx = (pts[0].x + pts[1].x + pts[2].x) / 3;
        sy = (pts[0].y + pts[1].y + pts[2].y) / 3;
        c.Image(pts, 4, POINT{int16_t(sx), int16_t(sy)}, kPieceColour[k]);
    }
    c.Finish();
    return c.surface;
}

}  // namespace

const std::vector<std::string>& ResourceArtNames() {
    static const std::vector<std::string> names = {"HORZPALLET", "SAVEMODE", "SKILLLEVEL", "SHAPEPALLET",
                                                   "QUILTORAS"};
    return names;
}

platform::Surface MakeResourceArt(const std::string& name) {
    if (name == "HORZPALLET") return ShapeBar();
    if (name == "SAVEMODE") return LabelPanel(117, "Save Mode:");
    if (name == "SKILLLEVEL") return LabelPanel(170, "Skill Level:");
    if (name == "SHAPEPALLET") return VerticalBar();
    if (name == "QUILTORAS") return MakeIcon(32);
    return platform::Surface();
}

}  // namespace shell
