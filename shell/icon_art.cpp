/*
 * Turns one table of coloured polygons into a picture in two ways: as pixels, through GDI calls
 * into a surface of the wanted size, and as SVG text in grid units. On the pixel path the corners
 * are scaled as doubles, moved in or out to make room for the outline, and rounded to whole pixels
 * only when drawn. The SVG path leaves scaling to the viewer. Both share the table, the bevel
 * width and the colours, so a change there alters both.
 */
#include "shell/icon_art.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/gdi/gdi.h"

namespace shell {

using namespace platform::gdi;

namespace {

// The art on its own 32-pixel grid: corners are pixel indices, as the GDI calls take them.
constexpr int kGrid = 32;
constexpr int kBevel = 2;  // white at the top and left, grey at the bottom and right

// Only the first count corners are used; the triangle leaves its fourth at zero.
struct IconPiece {
    COLORREF colour;
    int count;
    POINT corner[4];
};
constexpr IconPiece kPieces[] = {
    {RGB(255, 0, 0), 3, {{4, 4}, {19, 4}, {4, 19}}},
    {RGB(0, 0, 255), 4, {{19, 8}, {27, 8}, {27, 16}, {19, 16}}},
    {RGB(255, 0, 255), 4, {{15, 20}, {27, 20}, {20, 27}, {8, 27}}},
};

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr COLORREF kFace = RGB(192, 192, 192);

struct Point2 {
    double x, y;
};

// A pixel index of the grid at the given scale: pixel centres map onto pixel centres.
double Scaled(int v, double scale) { return (v + 0.5) * scale - 0.5; }

// Rounds to the nearest pixel. At 16 pixels the scale is 0.5, so grid corner 4 becomes 4.5 * 0.5 -
// 0.5 = 1.75 and lands on pixel 2.
int16_t Pixel(double v) { return int16_t(std::lround(v)); }

// The corners of a convex polygon moved inwards by d pixels (outwards for a negative d),
// its edges staying parallel.
std::vector<Point2> Inset(const std::vector<Point2>& p, double d) {
    // Neighbouring corners must differ and neighbouring edges must not be parallel, since len and
    // cross are divisors below.
    const size_t n = p.size();
    Point2 centre{0, 0};
    for (const Point2& q : p) centre.x += q.x / double(n), centre.y += q.y / double(n);
    struct Line {
        Point2 at, dir;
    };
    std::vector<Line> lines;
    for (size_t i = 0; i < n; ++i) {
        const Point2& a = p[i];
        const Point2& b = p[(i + 1) % n];
        double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
        Point2 normal{-dy / len, dx / len};
        double mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
        // The centre lies inside a convex polygon, so a normal pointing away from it is turned
        // round; the corners may be listed in either direction.
        if (normal.x * (centre.x - mx) + normal.y * (centre.y - my) < 0) normal = {-normal.x, -normal.y};
        lines.push_back(Line{{a.x + normal.x * d, a.y + normal.y * d}, {dx, dy}});
    }
    std::vector<Point2> out;
    for (size_t i = 0; i < n; ++i) {
        const Line& l0 = lines[(i + n - 1) % n];
        const Line& l1 = lines[i];
        double cross = l0.dir.x * l1.dir.y - l0.dir.y * l1.dir.x;
        // Corner i is where the moved edge before it meets the moved edge after it, so the corners
        // keep their order.
        double t = ((l1.at.x - l0.at.x) * l1.dir.y - (l1.at.y - l0.at.y) * l1.dir.x) / cross;
        out.push_back(Point2{l0.at.x + l0.dir.x * t, l0.at.y + l0.dir.y * t});
    }
    return out;
}

void DrawPolygon(HDC hdc, const std::vector<Point2>& p, COLORREF pen, COLORREF brush) {
    POINT pts[4];
    for (size_t i = 0; i < p.size(); ++i) pts[i] = POINT{Pixel(p[i].x), Pixel(p[i].y)};
    // SelectObject returns the pen it replaces, so the previous drawing's pen is deleted once it
    // is out of the context.
    DeleteObject(SelectObject(hdc, CreatePen(PS_SOLID, 0, pen)));
    DeleteObject(SelectObject(hdc, CreateSolidBrush(brush)));
    Polygon(hdc, pts, int(p.size()));
}

}  // namespace

const std::vector<int>& IconSizes() {
    static const std::vector<int> sizes = {16, 22, 24, 32, 48, 64, 128, 256};
    return sizes;
}

platform::Surface MakeIcon(int size) {
    if (size <= 0) return platform::Surface();
    const double scale = double(size) / kGrid;
    platform::Surface surface(size, size, kFace);
    HDC hdc = CreateSurfaceDC(&surface);

    // 24 pixels give 1.5, rounded to 2; 16 pixels give 1.
    const int bevel = std::max(1, int(std::lround(kBevel * scale)));
    DeleteObject(SelectObject(hdc, CreatePen(PS_SOLID, 0, kWhite)));
    // LineTo leaves out its end point, so the top line's last pixel is at x = size - 1 - i.
    for (int i = 0; i < bevel; ++i) {
        MoveTo(hdc, i, size - 1 - i);
        LineTo(hdc, i, i);
        LineTo(hdc, size - i, i);
    }
    DeleteObject(SelectObject(hdc, CreatePen(PS_SOLID, 0, kGrey)));
    // Starting one row lower and stopping one column short leaves the two shared corner pixels of
    // each ring white.
    for (int i = 0; i < bevel; ++i) {
        MoveTo(hdc, size - 1 - i, i + 1);
        LineTo(hdc, size - 1 - i, size - 1 - i);
        LineTo(hdc, i, size - 1 - i);
    }

    // One grid pixel of black outline, as many pixels thick as a grid pixel is wide and
    // centred on the edge, as the SVG's stroke is.
    const int outline = std::max(1, int(std::lround(scale)));
    // With an outline of 3, the black shape grows by 1 and the coloured one shrinks by 2, which
    // leaves black at offsets -1, 0 and 1 from the edge.
    const double outside = (outline - 1) / 2.0;
    for (const IconPiece& piece : kPieces) {
        std::vector<Point2> corners;
        for (int i = 0; i < piece.count; ++i)
            corners.push_back(Point2{Scaled(piece.corner[i].x, scale), Scaled(piece.corner[i].y, scale)});
        if (outline == 1) {
            DrawPolygon(hdc, corners, kBlack, piece.colour);
        } else {
            DrawPolygon(hdc, Inset(corners, -outside), kBlack, kBlack);
            DrawPolygon(hdc, Inset(corners, outline - outside), piece.colour, piece.colour);
        }
    }
    // Stock objects take the place of the last pen and brush, so that these can be deleted before
    // the context goes.
    DeleteObject(SelectObject(hdc, GetStockObject(BLACK_PEN)));
    DeleteObject(SelectObject(hdc, GetStockObject(WHITE_BRUSH)));
    DeleteDC(hdc);
    return surface;
}

std::string MakeIconSvg() {
    auto hex = [](COLORREF c) {
        // Holds "#", six hex digits and the terminator.
        char buf[8];
        std::snprintf(buf, sizeof buf, "#%02x%02x%02x", unsigned(GetRValue(c)), unsigned(GetGValue(c)),
                      unsigned(GetBValue(c)));
        return std::string(buf);
    };
    auto num = [](double v) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%g", v);
        return std::string(buf);
    };
    const std::string n = std::to_string(kGrid), b = std::to_string(kBevel), nb = std::to_string(kGrid - kBevel);
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + n + "\" height=\"" + n +
                      "\" viewBox=\"0 0 " + n + " " + n + "\">\n";
    svg += "  <rect width=\"" + n + "\" height=\"" + n + "\" fill=\"" + hex(kFace) + "\"/>\n";
    // The slanted ends, from 32,0 to 30,2 and from 2,30 to 0,32, are shared with the grey path, so
    // the two meet in mitred corners.
    svg += "  <path d=\"M0 0H" + n + "L" + nb + " " + b + "H" + b + "V" + nb + "L0 " + n + "Z\" fill=\"" +
           hex(kWhite) + "\"/>\n";
    svg += "  <path d=\"M" + n + " 0V" + n + "H0L" + b + " " + nb + "H" + nb + "V" + b + "Z\" fill=\"" +
           hex(kGrey) + "\"/>\n";
    // A pixel's centre lies half a unit into it; the one-unit outline is centred on the edge.
    for (const IconPiece& piece : kPieces) {
        svg += "  <polygon points=\"";
        for (int i = 0; i < piece.count; ++i) {
            if (i) svg += " ";
            svg += num(piece.corner[i].x + 0.5) + "," + num(piece.corner[i].y + 0.5);
        }
        svg += "\" fill=\"" + hex(piece.colour) + "\" stroke=\"" + hex(kBlack) +
               "\" stroke-width=\"1\" stroke-linejoin=\"miter\"/>\n";
    }
    svg += "</svg>\n";
    return svg;
}

}  // namespace shell
