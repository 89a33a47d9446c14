// Drawing contexts on a window: GetDC/ReleaseDC and BeginPaint/EndPaint over the
// window's surface, the paint area as the clip, the erase with the class brush, the
// changed pixels reported to the back end, and the colour calibration on the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "QUILTORA.h"
#include "platform/headless/headless_backend.h"
#include "platform/surface.h"

namespace {

using platform::headless::Event;

// Runs each test against a fresh 640 x 480 window on the headless back end, whose surface is
// flooded with RGB(1, 2, 3), so a pixel still holding that colour shows where nothing was drawn. A
// test gets a context from GetDC or BeginPaint, draws through it and hands it back. It then checks
// two separate records: the surface's own pixels and the SurfaceChanged rectangles the back end
// kept. Those rectangles are read after the context is handed back, since drawing alone is
// expected to report nothing. The window procedure only forwards to DefWindowProc, so the pixels
// under test come from the test's own calls.
LRESULT TestProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) { return DefWindowProc(hwnd, msg, wParam, lParam); }

class WindowDc : public ::testing::Test {
protected:
    platform::headless::HeadlessBackend backend;
    HWND hwnd = 0;
    HBRUSH background = 0;
    void SetUp() override {
        backend.Install();
        background = CreateSolidBrush(RGB(224, 224, 224));
        WNDCLASS wc{};
        wc.lpfnWndProc = TestProc;
        wc.hbrBackground = background;
        wc.lpszClassName = "RENDERTEST";
        // The initializer of a static runs once, so the class carries the brush made in the first
        // test's SetUp. Brushes made by later tests have the same colour but are not registered.
        static const bool registered = RegisterClass(&wc);  // once per process
        ASSERT_TRUE(registered);
        hwnd = CreateWindow("RENDERTEST", "test", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, 0, 0, 0, nullptr);
        ASSERT_NE(hwnd, 0);
        ASSERT_NE(platform::GetWindowSurface(hwnd), nullptr);
        // Start from a known surface and no pending paint.
        ValidateRect(hwnd, nullptr);
        platform::Surface* s = platform::GetWindowSurface(hwnd);
        // This colour differs from the erase colour, black, white and the other colours drawn
        // below. Writing to the surface directly needs no context, so no paint clip applies.
        std::fill(s->pixels.begin(), s->pixels.end(), RGB(1, 2, 3));
        // Drops what window creation recorded, so that Changes() holds only what the test itself
        // causes.
        backend.ClearRecord();
    }
    void TearDown() override { DestroyWindow(hwnd); }
    // Reads the surface itself, past any clip. GetPixel on a paint context answers CLR_INVALID
    // outside the clip, so it cannot show whether a pixel there was kept.
    uint32_t At(int x, int y) { return platform::GetWindowSurface(hwnd)->At(x, y); }
    // The reported rectangles in the order recorded since the last ClearRecord, with right and
    // bottom exclusive.
    std::vector<RECT> Changes() {
        std::vector<RECT> v;
        for (const Event& e : backend.EventsOf(Event::Kind::SurfaceChanged)) v.push_back(e.rect);
        return v;
    }
};

TEST_F(WindowDc, GetDcDrawsOnTheWindowAndReleaseReportsTheChangedPixels) {
    // Counted before GetDC, so the equal count after ReleaseDC shows that the context left no
    // object behind.
    int before = platform::gdi::LiveGdiObjects();
    HDC hdc = GetDC(hwnd);
    ASSERT_NE(hdc, 0);
    EXPECT_EQ(GetROP2(hdc), R2_COPYPEN);
    // Right and bottom are exclusive: columns 10 to 29 and rows 20 to 39 are drawn, which as a
    // half-open box is again 10, 20, 30, 40.
    Rectangle(hdc, 10, 20, 30, 40);
    EXPECT_EQ(At(10, 20), RGB(0, 0, 0));
    EXPECT_EQ(At(15, 25), RGB(255, 255, 255));
    EXPECT_TRUE(Changes().empty());
    EXPECT_EQ(ReleaseDC(hwnd, hdc), 1);
    std::vector<RECT> changes = Changes();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].left, 10);
    EXPECT_EQ(changes[0].top, 20);
    EXPECT_EQ(changes[0].right, 30);
    EXPECT_EQ(changes[0].bottom, 40);
    EXPECT_EQ(platform::gdi::LiveGdiObjects(), before);
    EXPECT_EQ(ReleaseDC(hwnd, hdc), 0);  // released once
}

// An inverted outline reports the box of the pixels it changed, to the pixel: lines
// leave out their end point, wherever the outline lies.
TEST_F(WindowDc, AnInvertedOutlineReportsExactlyTheBoxOfItsPixels) {
    struct Case {
        const char* what;
        POINT pts[3];
    };
    // The last two shapes have corners off the surface (x = 700, y = -40), so their reported box
    // must end at the surface's edge and not at the corner.
    const Case cases[] = {{"inside", {{100, 50}, {160, 200}, {40, 130}}},
                          {"steep and shallow", {{300, 10}, {303, 300}, {500, 302}}},
                          {"across the right edge", {{600, 100}, {700, 160}, {610, 240}}},
                          {"across the top edge", {{200, -40}, {260, 30}, {150, 60}}}};
    platform::Surface* s = platform::GetWindowSurface(hwnd);
    for (const Case& c : cases) {
        std::fill(s->pixels.begin(), s->pixels.end(), RGB(1, 2, 3));
        backend.ClearRecord();
        HDC hdc = GetDC(hwnd);
        // R2_NOT inverts what is there, and the null brush leaves the inside alone, so only
        // outline pixels change. A pixel drawn twice would return to the fill and count as
        // unchanged; a corner shared by two sides is drawn once because each line omits its end
        // point.
        SetROP2(hdc, R2_NOT);
        SelectObject(hdc, GetStockObject(NULL_BRUSH));
        Polygon(hdc, c.pts, 3);
        ReleaseDC(hwnd, hdc);
        // Starts inside out, so the first changed pixel sets all four sides. The + 1 makes right
        // and bottom exclusive: a lone pixel at (5, 7) gives 5, 7, 6, 8.
        RECT box{640, 480, 0, 0};
        for (int y = 0; y < s->height; ++y)
            for (int x = 0; x < s->width; ++x)
                if (s->At(x, y) != RGB(1, 2, 3)) {
                    box.left = std::min<int>(box.left, x), box.top = std::min<int>(box.top, y);
                    box.right = std::max<int>(box.right, x + 1), box.bottom = std::max<int>(box.bottom, y + 1);
                }
        std::vector<RECT> changes = Changes();
        ASSERT_EQ(changes.size(), 1u) << c.what;
        EXPECT_EQ(changes[0].left, box.left) << c.what;
        EXPECT_EQ(changes[0].top, box.top) << c.what;
        EXPECT_EQ(changes[0].right, box.right) << c.what;
        EXPECT_EQ(changes[0].bottom, box.bottom) << c.what;
    }
}

TEST_F(WindowDc, AContextThatDrewNothingReportsNothing) {
    HDC hdc = GetDC(hwnd);
    ReleaseDC(hwnd, hdc);
    EXPECT_TRUE(Changes().empty());
}

TEST_F(WindowDc, BeginPaintClipsToTheInvalidAreaAndErasesItWithTheClassBrush) {
    RECT rc{100, 50, 200, 150};
    InvalidateRect(hwnd, &rc, TRUE);
    PAINTSTRUCT ps{};
    HDC hdc = BeginPaint(hwnd, &ps);
    ASSERT_NE(hdc, 0);
    EXPECT_EQ(ps.hdc, hdc);
    EXPECT_EQ(ps.rcPaint.left, 100);
    EXPECT_EQ(ps.rcPaint.bottom, 150);
    EXPECT_FALSE(ps.fErase);  // erased already
    EXPECT_EQ(At(150, 100), RGB(224, 224, 224));
    EXPECT_EQ(At(99, 100), RGB(1, 2, 3));
    SelectObject(hdc, GetStockObject(BLACK_BRUSH));
    // Covers the whole window on purpose, so that only the clip can keep pixels outside the paint
    // area. Columns 99 and 200 are the nearest ones outside, as right is exclusive.
    Rectangle(hdc, 0, 0, 640, 480);
    EXPECT_EQ(At(150, 100), RGB(0, 0, 0));
    EXPECT_EQ(At(99, 100), RGB(1, 2, 3));
    EXPECT_EQ(At(200, 100), RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(hdc, 10, 10), CLR_INVALID);
    // A clip region of the game narrows it further; the whole-window region lifts only that.
    HRGN small = CreateRectRgn(0, 0, 120, 120);
    HRGN entire = CreateRectRgn(0, 0, 640, 480);
    SelectObject(hdc, small);
    SelectObject(hdc, GetStockObject(WHITE_BRUSH));
    Rectangle(hdc, 0, 0, 640, 480);
    EXPECT_EQ(At(110, 60), RGB(255, 255, 255));  // inside both
    EXPECT_EQ(At(150, 100), RGB(0, 0, 0));        // inside the paint area only
    // A region selected by the caller is combined with the paint area and cannot replace it, so
    // (10, 10) stays outside the clip even with the whole window selected.
    SelectObject(hdc, entire);
    EXPECT_EQ(GetPixel(hdc, 10, 10), CLR_INVALID);
    DeleteObject(small);
    DeleteObject(entire);
    SelectObject(hdc, GetStockObject(WHITE_BRUSH));
    EndPaint(hwnd, &ps);
    std::vector<RECT> changes = Changes();
    // The erase may be reported separately from the drawing, so the number of events is left open
    // and only the last one is checked.
    ASSERT_FALSE(changes.empty());
    EXPECT_GE(changes.back().left, 100);
    EXPECT_LE(changes.back().right, 200);
    // Validated: a second paint has nothing to draw.
    PAINTSTRUCT again{};
    // With nothing invalid the clip is empty, so even a rectangle over the whole window leaves
    // (10, 10) as it was.
    HDC h2 = BeginPaint(hwnd, &again);
    SelectObject(h2, GetStockObject(BLACK_BRUSH));
    Rectangle(h2, 0, 0, 640, 480);
    EXPECT_EQ(At(10, 10), RGB(1, 2, 3));
    SelectObject(h2, GetStockObject(WHITE_BRUSH));
    EndPaint(hwnd, &again);
}

// Two separate areas made invalid are painted as two: the paint's clip is the pair, its
// rcPaint their bounding box, and every drawing call leaves what lies between them as it
// was.
struct TwoAreaCall {
    const char* name;
    bool reachesSecond;  // the call draws over the second area too
    void (*draw)(HDC);
};
// Found by GoogleTest through argument lookup, so a failing case prints its name and not the bytes
// of the struct.
void PrintTo(const TwoAreaCall& c, std::ostream* os) { *os << c.name; }

const RECT kFirst{20, 20, 80, 60}, kSecond{300, 200, 360, 260};

// The erase entry must stay first, because the test recognises it by comparing with element 0. The
// names become test names, so they must be unique and alphanumeric.
const TwoAreaCall kTwoAreaCalls[] = {
    {"Erase", true, [](HDC) {}},
    {"Rectangle", true,
     [](HDC hdc) {
         SelectObject(hdc, GetStockObject(BLACK_BRUSH));
         Rectangle(hdc, -5, -5, 700, 500);
         SelectObject(hdc, GetStockObject(WHITE_BRUSH));
     }},
    {"Polygon", true,
     [](HDC hdc) {
         const POINT pts[4] = {{0, 0}, {639, 0}, {639, 479}, {0, 479}};
         SelectObject(hdc, GetStockObject(BLACK_BRUSH));
         Polygon(hdc, pts, 4);
         SelectObject(hdc, GetStockObject(WHITE_BRUSH));
     }},
    {"InvertedPolygon", true,
     [](HDC hdc) {
         const POINT pts[4] = {{0, 0}, {639, 0}, {639, 479}, {0, 479}};
         SelectObject(hdc, GetStockObject(NULL_BRUSH));
         SetROP2(hdc, R2_NOT);
         // The polygon's outline runs along the window's edge and misses both areas, so these
         // lines on every second row are what changes pixels inside them.
         for (int i = 0; i < 480; i += 2) {
             MoveTo(hdc, 0, i);
             LineTo(hdc, 640, i);
         }
         Polygon(hdc, pts, 4);
         SetROP2(hdc, R2_COPYPEN);
         SelectObject(hdc, GetStockObject(WHITE_BRUSH));
     }},
    {"Lines", true,
     [](HDC hdc) {
         // Starting at -480 lets the diagonals reach the lower left corner too: the one from x =
         // -480 arrives at x = 0 in row 480.
         for (int i = -480; i < 640; i += 3) {  // slanted and steep, every kind of walk
             MoveTo(hdc, i, 0);
             LineTo(hdc, i + 480, 480);
             MoveTo(hdc, i, 0);
             LineTo(hdc, i + 100, 480);
         }
     }},
    {"Text", false, [](HDC hdc) { TextOut(hdc, 0, 30, "MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM", 52); }},
    {"BitBlt", true,
     [](HDC hdc) {
         platform::Surface art(640, 480, RGB(9, 9, 9));
         HBITMAP bm = platform::gdi::CreateBitmapFromSurface(art);
         HDC mem = CreateCompatibleDC(hdc);
         HGDIOBJ old = SelectObject(mem, bm);
         BitBlt(hdc, 0, 0, 640, 480, mem, 0, 0, SRCCOPY);
         // Win32 does not delete a bitmap that is still selected into a context, so the old one
         // goes back first.
         SelectObject(mem, old);
         DeleteDC(mem);
         DeleteObject(bm);
     }},
    {"FloodFill", false,
     [](HDC hdc) {
         SelectObject(hdc, GetStockObject(BLACK_BRUSH));
         // The colour given is the border to stop at, and no pixel is red, so only the clip bounds
         // the fill. It spreads through the first area but cannot cross the gap to the second.
         FloodFill(hdc, 30, 30, RGB(255, 0, 0));
         SelectObject(hdc, GetStockObject(WHITE_BRUSH));
     }},
    {"SetPixel", true,
     [](HDC hdc) {
         // A step of 7 is small enough to hit both areas: 9 x 6 points fall in the first and 9 x 9
         // in the second.
         for (int y = 0; y < 480; y += 7)
             for (int x = 0; x < 640; x += 7) SetPixel(hdc, x, y, RGB(0, 0, 0));
     }},
};

class PaintOfTwoAreas : public WindowDc, public ::testing::WithParamInterface<TwoAreaCall> {};

bool Inside(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

TEST_P(PaintOfTwoAreas, LeavesWhatLiesBetweenThemUntouched) {
    InvalidateRect(hwnd, &kFirst, TRUE);
    // Asks for no erase, yet this area is expected to be erased as well: one request for an erase
    // holds for the whole pending paint.
    InvalidateRect(hwnd, &kSecond, FALSE);
    PAINTSTRUCT ps{};
    HDC hdc = BeginPaint(hwnd, &ps);
    ASSERT_NE(hdc, 0);
    EXPECT_EQ(ps.rcPaint.left, kFirst.left);
    EXPECT_EQ(ps.rcPaint.top, kFirst.top);
    EXPECT_EQ(ps.rcPaint.right, kSecond.right);
    EXPECT_EQ(ps.rcPaint.bottom, kSecond.bottom);
    EXPECT_EQ(At(50, 40), RGB(224, 224, 224)) << "the first area erased";
    EXPECT_EQ(At(330, 230), RGB(224, 224, 224)) << "the second area erased";
    // A copy taken after BeginPaint, so the counts below cover the call alone and not the erase.
    const platform::Surface before = *platform::GetWindowSurface(hwnd);
    GetParam().draw(hdc);
    EXPECT_EQ(GetPixel(hdc, 200, 100), CLR_INVALID) << "between the areas is outside the clip";
    EXPECT_EQ(GetPixel(hdc, 50, 40) != CLR_INVALID, true);
    EndPaint(hwnd, &ps);
    int nFirst = 0, nSecond = 0, nBetween = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            if (At(x, y) == before.At(x, y)) continue;
            if (Inside(kFirst, x, y)) ++nFirst;
            else if (Inside(kSecond, x, y)) ++nSecond;
            else ++nBetween;
        }
    EXPECT_EQ(nBetween, 0);
    const bool draws = GetParam().draw != kTwoAreaCalls[0].draw;  // beyond the erase
    if (draws) {
        EXPECT_GT(nFirst, 0) << "the call drew in the first area";
    }
    if (draws && GetParam().reachesSecond) {
        EXPECT_GT(nSecond, 0) << "the call drew in the second area";
    }
    // Between the areas, the surface is still the fill of SetUp.
    EXPECT_EQ(At(200, 100), RGB(1, 2, 3));
    EXPECT_EQ(At(50, 150), RGB(1, 2, 3));
    EXPECT_EQ(At(330, 100), RGB(1, 2, 3));
}

INSTANTIATE_TEST_SUITE_P(Calls, PaintOfTwoAreas, ::testing::ValuesIn(kTwoAreaCalls),
                         [](const ::testing::TestParamInfo<TwoAreaCall>& info) { return std::string(info.param.name); });

// Invalid areas that overlap or touch are painted once each pixel, and a validated part
// stays out of the next paint.
TEST_F(WindowDc, OverlappingAreasAreInvertedOnceAndAValidatedPartIsLeftOut) {
    // The three areas overlap in pairs and all together, while the hole lies in b alone.
    const RECT a{10, 10, 60, 60}, b{40, 40, 100, 100}, c{50, 0, 70, 120}, hole{80, 80, 90, 90};
    InvalidateRect(hwnd, &a, FALSE);
    InvalidateRect(hwnd, &b, FALSE);
    InvalidateRect(hwnd, &c, FALSE);
    ValidateRect(hwnd, &hole);
    PAINTSTRUCT ps{};
    HDC hdc = BeginPaint(hwnd, &ps);
    EXPECT_EQ(ps.rcPaint.left, 10);
    EXPECT_EQ(ps.rcPaint.top, 0);
    EXPECT_EQ(ps.rcPaint.right, 100);
    EXPECT_EQ(ps.rcPaint.bottom, 120);
    // Inverting twice restores a pixel, so overlap painted twice shows up: (45, 45) lies in a and
    // b and would be back at RGB(1, 2, 3).
    SetROP2(hdc, R2_NOT);
    SelectObject(hdc, GetStockObject(NULL_PEN));
    SelectObject(hdc, GetStockObject(BLACK_BRUSH));
    Rectangle(hdc, 0, 0, 640, 480);
    SelectObject(hdc, GetStockObject(BLACK_PEN));
    SelectObject(hdc, GetStockObject(WHITE_BRUSH));
    EndPaint(hwnd, &ps);
    // Surface pixels keep their top byte zero, so the complement of 0x030201 is masked to
    // 0xFCFDFE.
    const uint32_t inverted = ~uint32_t(RGB(1, 2, 3)) & 0xFFFFFF;
    // Goes 10 pixels past the bounding box to the right and below, to catch drawing that spills
    // over.
    for (int y = 0; y < 130; ++y)
        for (int x = 0; x < 110; ++x) {
            const bool in = (Inside(a, x, y) || Inside(b, x, y) || Inside(c, x, y)) && !Inside(hole, x, y);
            ASSERT_EQ(At(x, y), in ? inverted : RGB(1, 2, 3)) << x << "," << y;
        }
}

TEST_F(WindowDc, PaintWithoutEraseKeepsThePixels) {
    RECT rc{0, 0, 50, 50};
    InvalidateRect(hwnd, &rc, FALSE);
    PAINTSTRUCT ps{};
    BeginPaint(hwnd, &ps);
    EXPECT_EQ(At(10, 10), RGB(1, 2, 3));
    EndPaint(hwnd, &ps);
}

TEST_F(WindowDc, TheCalibrationReadsThePieceColoursFromTheWindowsBar) {
    DefineTangShapes();
    hBitmap = LoadBitmap(0, "HORZPALLET");
    hBitmapSave = LoadBitmap(0, "SAVEMODE");
    hBitmapSkill = LoadBitmap(0, "SKILLLEVEL");
    ShapeBrushPen();
    HDC hdc = GetDC(hwnd);
    // The board must be on the window before SetShapeColor runs, because the colours are read back
    // from its pixels.
    PaintBoard(hdc);
    ReleaseDC(hwnd, hdc);
    // Taken after the bitmaps are loaded and the context is released, so it measures SetShapeColor
    // alone.
    int before = platform::gdi::LiveGdiObjects();
    SetShapeColor(hwnd);
    EXPECT_EQ(platform::gdi::LiveGdiObjects(), before);
    ShapeBrushPen();
    for (int i = 0; i < 7; ++i) {
        // A top byte of 2 marks a Win32 PALETTERGB colour. It is masked off below, as surface
        // pixels do not carry it.
        EXPECT_EQ(uint32_t(SHAPE[i].lShapeColor) >> 24, 0x02u);
        EXPECT_EQ(At(ptToolShape[i].x, ptToolShape[i].y), uint32_t(SHAPE[i].lShapeColor) & 0xFFFFFF);
    }
}

}  // namespace
