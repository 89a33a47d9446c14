// Drawing contexts on a window: GetDC/ReleaseDC and BeginPaint/EndPaint over the
// window's surface, the paint area as the clip, the erase with the class brush, the
// changed pixels reported to the back end, and the colour calibration on the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "QUILTORA.h"
#include "platform/headless/headless_backend.h"
#include "platform/surface.h"

namespace {

using platform::headless::Event;

// These tests draw through window device contexts and check the outcome in two places: the pixels
// of the window's surface, read directly, and the SurfaceChanged events the headless back end
// records. Before each test the window is validated, its surface filled with RGB(1, 2, 3) and the
// record cleared, so another colour or an event comes from the test itself. Events are collected
// after the context is given back, by ReleaseDC or EndPaint. The last test also fills the game's
// global shapes and bitmaps, in the order its board painting is set up here.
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
        // SetUp runs for each test, but a class name can be registered once, so the static keeps
        // the first result. The class also keeps the brush of that first SetUp, which must
        // therefore outlive its test.
        static const bool registered = RegisterClass(&wc);  // once per process
        ASSERT_TRUE(registered);
        hwnd = CreateWindow("RENDERTEST", "test", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, 0, 0, 0, nullptr);
        ASSERT_NE(hwnd, 0);
        ASSERT_NE(platform::GetWindowSurface(hwnd), nullptr);
        // Start from a known surface and no pending paint.
        ValidateRect(hwnd, nullptr);
        platform::Surface* s = platform::GetWindowSurface(hwnd);
        // This colour differs from the grey class brush and from black and white, so an untouched
        // pixel can be told from an erased or drawn one.
        std::fill(s->pixels.begin(), s->pixels.end(), RGB(1, 2, 3));
        // Comes last, so that events from creating the window are not counted as the test's.
        backend.ClearRecord();
    }
    void TearDown() override { DestroyWindow(hwnd); }
    // Reads the surface without a context, so no clip applies; GetPixel gives CLR_INVALID outside
    // the clip.
    uint32_t At(int x, int y) { return platform::GetWindowSurface(hwnd)->At(x, y); }
    std::vector<RECT> Changes() {
        std::vector<RECT> v;
        for (const Event& e : backend.EventsOf(Event::Kind::SurfaceChanged)) v.push_back(e.rect);
        return v;
    }
};

TEST_F(WindowDc, GetDcDrawsOnTheWindowAndReleaseReportsTheChangedPixels) {
    int before = platform::gdi::LiveGdiObjects();
    HDC hdc = GetDC(hwnd);
    ASSERT_NE(hdc, 0);
    EXPECT_EQ(GetROP2(hdc), R2_COPYPEN);
    Rectangle(hdc, 10, 20, 30, 40);
    // The default black pen draws the corner (10, 20); the default white brush fills (15, 25).
    EXPECT_EQ(At(10, 20), RGB(0, 0, 0));
    EXPECT_EQ(At(15, 25), RGB(255, 255, 255));
    // Drawing alone sends no event; the release does.
    EXPECT_TRUE(Changes().empty());
    EXPECT_EQ(ReleaseDC(hwnd, hdc), 1);
    std::vector<RECT> changes = Changes();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].left, 10);
    EXPECT_EQ(changes[0].top, 20);
    // Right and bottom are exclusive: the last column drawn is 29, so the box ends at 30.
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
    // The last two cases have a corner off the 640 x 480 surface (x 700, y -40), so their boxes
    // must stop at its edge.
    const Case cases[] = {{"inside", {{100, 50}, {160, 200}, {40, 130}}},
                          {"steep and shallow", {{300, 10}, {303, 300}, {500, 302}}},
                          {"across the right edge", {{600, 100}, {700, 160}, {610, 240}}},
                          {"across the top edge", {{200, -40}, {260, 30}, {150, 60}}}};
    platform::Surface* s = platform::GetWindowSurface(hwnd);
    for (const Case& c : cases) {
        std::fill(s->pixels.begin(), s->pixels.end(), RGB(1, 2, 3));
        backend.ClearRecord();
        HDC hdc = GetDC(hwnd);
        // Inverting turns RGB(1, 2, 3) into RGB(254, 253, 252), so a pixel inverted once shows as
        // changed, while one inverted twice would look untouched.
        SetROP2(hdc, R2_NOT);
        SelectObject(hdc, GetStockObject(NULL_BRUSH));
        Polygon(hdc, c.pts, 3);
        ReleaseDC(hwnd, hdc);
        // Starts inside out, so the first changed pixel sets all four sides: (100, 50) alone gives
        // 100, 50, 101, 51.
        RECT box{640, 480, 0, 0};
        for (int y = 0; y < s->height; ++y)
            for (int x = 0; x < s->width; ++x)
                if (s->At(x, y) != RGB(1, 2, 3)) {
                    box.left = std::min<int>(box.left, x), box.top = std::min<int>(box.top, y);
                    box.right = std::max<int>(box.right, x + 1), box.bottom = std::max<int>(box.bottom, y + 1);
                }
        std::vector<RECT> changes = Changes();
        // The three sides must arrive as one joined box, not as an event each.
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
    Rectangle(hdc, 0, 0, 640, 480);
    EXPECT_EQ(At(150, 100), RGB(0, 0, 0));
    EXPECT_EQ(At(99, 100), RGB(1, 2, 3));
    // Column 200 is the exclusive right side of the paint area, so it stays untouched.
    EXPECT_EQ(At(200, 100), RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(hdc, 10, 10), CLR_INVALID);
    // A clip region of the game narrows it further; the whole-window region lifts only that.
    HRGN small = CreateRectRgn(0, 0, 120, 120);
    HRGN entire = CreateRectRgn(0, 0, 640, 480);
    SelectObject(hdc, small);
    SelectObject(hdc, GetStockObject(WHITE_BRUSH));
    Rectangle(hdc, 0, 0, 640, 480);
    // (110, 60) is within 120 x 120 and the paint area; (150, 100) is past column 120 and keeps
    // its black.
    EXPECT_EQ(At(110, 60), RGB(255, 255, 255));  // inside both
    EXPECT_EQ(At(150, 100), RGB(0, 0, 0));        // inside the paint area only
    SelectObject(hdc, entire);
    EXPECT_EQ(GetPixel(hdc, 10, 10), CLR_INVALID);
    DeleteObject(small);
    DeleteObject(entire);
    SelectObject(hdc, GetStockObject(WHITE_BRUSH));
    EndPaint(hwnd, &ps);
    std::vector<RECT> changes = Changes();
    ASSERT_FALSE(changes.empty());
    EXPECT_GE(changes.back().left, 100);
    EXPECT_LE(changes.back().right, 200);
    // Validated: a second paint has nothing to draw.
    PAINTSTRUCT again{};
    HDC h2 = BeginPaint(hwnd, &again);
    SelectObject(h2, GetStockObject(BLACK_BRUSH));
    Rectangle(h2, 0, 0, 640, 480);
    EXPECT_EQ(At(10, 10), RGB(1, 2, 3));
    SelectObject(h2, GetStockObject(WHITE_BRUSH));
    EndPaint(hwnd, &again);
}

TEST_F(WindowDc, PaintWithoutEraseKeepsThePixels) {
    RECT rc{0, 0, 50, 50};
    // FALSE asks for no erase, so BeginPaint must leave the old colour even inside the invalid
    // area.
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
    PaintBoard(hdc);
    ReleaseDC(hwnd, hdc);
    // Counted after the set-up, so only objects that SetShapeColor itself leaves behind would
    // change it.
    int before = platform::gdi::LiveGdiObjects();
    SetShapeColor(hwnd);
    EXPECT_EQ(platform::gdi::LiveGdiObjects(), before);
    ShapeBrushPen();
    for (int i = 0; i < 7; ++i) {
        // The unsigned cast makes the shift bring in zeros. The next check masks this high byte
        // off, since it is not part of the surface's colour.
        EXPECT_EQ(uint32_t(SHAPE[i].lShapeColor) >> 24, 0x02u);
        EXPECT_EQ(At(ptToolShape[i].x, ptToolShape[i].y), uint32_t(SHAPE[i].lShapeColor) & 0xFFFFFF);
    }
}

}  // namespace
