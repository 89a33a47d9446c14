// Mouse capture: where mouse messages go with and without it, and a capture taken away
// in the middle of a drag, which ends the drag as a release where the mouse was last.
#include <gtest/gtest.h>

#include <vector>

#include "QUILTORA.h"
#include "platform/headless/headless_backend.h"
#include "platform/input.h"
#include "platform/window_table.h"
#include "tests/support/headless_game.h"

using platform::headless::Event;
using platform::headless::HeadlessBackend;

namespace {

// One mouse message as the window procedure received it. The coordinates are signed client pixels,
// so a point left of or above the window stays negative.
struct Mouse {
    HWND hwnd;
    UINT msg;
    WPARAM keys;
    int x, y;
};
// Filled by MouseProc when a message is dispatched, not when it is posted, so a test has to call
// Drain before it looks here.
std::vector<Mouse> g_mouse;

LRESULT MouseProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The range test relies on the Windows mouse message numbers being consecutive from
    // WM_MOUSEMOVE to WM_MBUTTONUP; left and right double clicks fall inside it. LOWORD and HIWORD
    // are unsigned, so the cast restores the sign: x = -40 travels as 65496 and is recorded as
    // -40.
    if (msg >= WM_MOUSEMOVE && msg <= WM_MBUTTONUP)
        g_mouse.push_back({hwnd, msg, wParam, int16_t(LOWORD(lParam)), int16_t(HIWORD(lParam))});
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

class CaptureTest : public testing::Test {
protected:
    void SetUp() override {
        quiltora_test::StartAsAFreshProcess();
        g_mouse.clear();
        backend.Install();
        WNDCLASS wc{};
        wc.lpfnWndProc = MouseProc;
        wc.lpszClassName = "Mousy";
        RegisterClass(&wc);
        // The window is 640 by 480 and its client area has the same size, as the LastPixel case at
        // 639, 479 shows. The edge cases below depend on these numbers.
        hwnd = CreateWindow("Mousy", "", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, 0, 0, 1, nullptr);
        ShowWindow(hwnd, SW_SHOW);
        UpdateWindow(hwnd);
    }

    // Dispatches until GetMessage returns 0. With this back end that happens once there is nothing
    // left to deliver, without a quit message from the test, so a test can drain several times.
    void Drain() {
        MSG m;
        while (GetMessage(&m, 0, 0, 0)) DispatchMessage(&m);
    }

    HeadlessBackend backend;
    HWND hwnd = 0;
};

}  // namespace

// A point and whether it should arrive. WindowPointTest does not read delivered, since it expects
// each of its points to arrive.
struct PointCase {
    const char* name;
    int x, y;
    bool delivered;
};

class UncapturedPointTest : public CaptureTest, public testing::WithParamInterface<PointCase> {};

TEST_P(UncapturedPointTest, OnlyPointsInTheClientAreaArrive) {
    // The return value and the recorded messages must agree: a refused point returns false and
    // leaves nothing in the queue.
    EXPECT_EQ(platform::PostMouseInput(hwnd, WM_MOUSEMOVE, 0, GetParam().x, GetParam().y), GetParam().delivered);
    Drain();
    EXPECT_EQ(g_mouse.size(), GetParam().delivered ? 1u : 0u);
}

// The client area runs from 0 to 639 and 0 to 479. Each refused case is outside on one axis alone,
// so each of the four edges is tested separately.
INSTANTIATE_TEST_SUITE_P(Points, UncapturedPointTest,
                         testing::Values(PointCase{"Origin", 0, 0, true}, PointCase{"LastPixel", 639, 479, true},
                                         PointCase{"Right", 640, 10, false}, PointCase{"Below", 10, 480, false},
                                         PointCase{"Left", -1, 10, false}, PointCase{"Above", 10, -1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

class WindowPointTest : public CaptureTest, public testing::WithParamInterface<PointCase> {};

// A pointer inside the window on the screen reaches it wherever it falls on the drawing.
TEST_P(WindowPointTest, ArriveInClientPixelsEvenBesideTheDrawing) {
    // No capture is set, so delivery here comes from the different entry point. PostMouseInput
    // refuses 640, 10, while this call passes it on with its coordinates unclipped.
    EXPECT_TRUE(platform::PostWindowMouseInput(hwnd, WM_RBUTTONDOWN, MK_RBUTTON | MK_CONTROL, GetParam().x, GetParam().y));
    Drain();
    ASSERT_EQ(g_mouse.size(), 1u);
    EXPECT_EQ(g_mouse[0].x, GetParam().x);
    EXPECT_EQ(g_mouse[0].y, GetParam().y);
}

INSTANTIATE_TEST_SUITE_P(Points, WindowPointTest,
                         testing::Values(PointCase{"Origin", 0, 0, true}, PointCase{"Right", 640, 10, true},
                                         PointCase{"Below", 10, 480, true}, PointCase{"Left", -1, 10, true},
                                         PointCase{"FarAboveLeft", -300, -200, true}, PointCase{"FarRight", 1500, 300, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// One point lies beside the drawing and one on it, because the disabled state must stop both.
TEST_F(CaptureTest, WindowPointsDoNotReachADisabledWindow) {
    EnableWindow(hwnd, FALSE);
    EXPECT_FALSE(platform::PostWindowMouseInput(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, 700, 10));
    EXPECT_FALSE(platform::PostWindowMouseInput(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, 10, 10));
    Drain();
    EXPECT_TRUE(g_mouse.empty());
}

TEST_F(CaptureTest, WhileCapturedEverythingGoesToTheCapturingWindow) {
    // SetCapture returns the window that held the capture before: none the first time, then the
    // window itself.
    EXPECT_EQ(SetCapture(hwnd), 0);
    EXPECT_EQ(GetCapture(), hwnd);
    EXPECT_EQ(SetCapture(hwnd), hwnd);
    EXPECT_TRUE(platform::PostMouseInput(hwnd, WM_MOUSEMOVE, MK_LBUTTON, 700, 500));
    Drain();
    EXPECT_TRUE(platform::PostMouseInput(hwnd, WM_MOUSEMOVE, MK_LBUTTON, -40, -3));
    Drain();
    // A point the back end reports for no window at all still reaches the capture.
    EXPECT_TRUE(platform::PostMouseInput(0, WM_LBUTTONUP, 0, 2000, -2000));
    Drain();
    ASSERT_EQ(g_mouse.size(), 3u);
    EXPECT_EQ(g_mouse[0].x, 700);
    EXPECT_EQ(g_mouse[0].y, 500);
    EXPECT_EQ(g_mouse[1].x, -40);
    EXPECT_EQ(g_mouse[1].y, -3);
    EXPECT_EQ(g_mouse[2].hwnd, hwnd);
    EXPECT_EQ(g_mouse[2].x, 2000);
    EXPECT_EQ(g_mouse[2].y, -2000);

    ReleaseCapture();
    EXPECT_EQ(GetCapture(), 0);
    EXPECT_FALSE(platform::PostMouseInput(hwnd, WM_MOUSEMOVE, 0, 700, 500));
    auto captures = backend.EventsOf(Event::Kind::Capture);
    // Two events for three calls: taking the capture again for the same window is not reported to
    // the back end. The release is reported as window 0.
    ASSERT_EQ(captures.size(), 2u);
    EXPECT_EQ(captures[0].hwnd, hwnd);
    EXPECT_EQ(captures[1].hwnd, 0);
}

TEST_F(CaptureTest, FarPointsAreKeptInSixteenBits) {
    SetCapture(hwnd);
    // Each coordinate has 16 bits in lParam. Plain truncation would turn 100000 into -31072, on
    // the wrong side of the window, so the value is held at the nearest limit instead.
    platform::PostMouseInput(hwnd, WM_MOUSEMOVE, 0, 100000, -100000);
    Drain();
    ASSERT_EQ(g_mouse.size(), 1u);
    EXPECT_EQ(g_mouse[0].x, 32767);
    EXPECT_EQ(g_mouse[0].y, -32768);
}

TEST_F(CaptureTest, LostCaptureEndsTheDragAsAReleaseWhereTheMouseWasLast) {
    platform::PostMouseInput(hwnd, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, 50, 60);
    Drain();
    SetCapture(hwnd);
    platform::PostMouseInput(hwnd, WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, 650, -5);
    Drain();
    g_mouse.clear();
    // The log was just cleared, so whatever arrives now was made by CaptureLost. The capture is
    // gone as soon as it returns, but the release waits in the queue until Drain.
    platform::CaptureLost();
    EXPECT_EQ(GetCapture(), 0);
    Drain();
    ASSERT_EQ(g_mouse.size(), 1u);
    EXPECT_EQ(g_mouse[0].msg, UINT(WM_LBUTTONUP));
    EXPECT_EQ(g_mouse[0].x, 650);
    EXPECT_EQ(g_mouse[0].y, -5);
    EXPECT_EQ(g_mouse[0].keys, WPARAM(MK_SHIFT));  // the left button is up now
    EXPECT_EQ(backend.EventsOf(Event::Kind::Capture).back().hwnd, 0);
}

// Covers a capture that was never taken and one already given back. A release made up in either
// case would end a drag that does not exist.
TEST_F(CaptureTest, LosingNoCaptureDoesNothing) {
    platform::CaptureLost();
    Drain();
    EXPECT_TRUE(g_mouse.empty());
    SetCapture(hwnd);
    ReleaseCapture();
    platform::CaptureLost();
    Drain();
    EXPECT_TRUE(g_mouse.empty());
}

TEST_F(CaptureTest, DestroyingTheCapturingWindowReleasesIt) {
    SetCapture(hwnd);
    DestroyWindow(hwnd);
    EXPECT_EQ(GetCapture(), 0);
    EXPECT_FALSE(platform::PostMouseInput(hwnd, WM_MOUSEMOVE, 0, 10, 10));
    // SetCapture returns 0 here because nobody held the capture before, which does not prove that
    // it failed; the GetCapture check after it does.
    EXPECT_EQ(SetCapture(hwnd), 0);  // a dead window cannot take it
    EXPECT_EQ(GetCapture(), 0);
}

TEST_F(CaptureTest, DoubleClickIsASecondPressUnlessTheClassAsksForIt) {
    // Mousy has no CS_DBLCLKS, so its double clicks must arrive as button presses. Otherwise the
    // second of two quick clicks would be lost on a window that handles just the press.
    platform::PostMouseInput(hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, 5, 5);
    platform::PostMouseInput(hwnd, WM_RBUTTONDBLCLK, MK_RBUTTON, 5, 5);
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = MouseProc;
    wc.lpszClassName = "Clicky";
    RegisterClass(&wc);
    HWND clicky = CreateWindow("Clicky", "", 0, 0, 0, 640, 480, 0, 0, 1, nullptr);
    ShowWindow(clicky, SW_SHOW);
    platform::PostMouseInput(clicky, WM_LBUTTONDBLCLK, MK_LBUTTON, 5, 5);
    Drain();
    ASSERT_EQ(g_mouse.size(), 3u);
    EXPECT_EQ(g_mouse[0].msg, UINT(WM_LBUTTONDOWN));
    EXPECT_EQ(g_mouse[1].msg, UINT(WM_RBUTTONDOWN));
    EXPECT_EQ(g_mouse[2].msg, UINT(WM_LBUTTONDBLCLK));
}

// ---- In the game --------------------------------------------------------------------------

TEST(GameCaptureTest, DragWhoseCaptureIsLostEndsAsADrop) {
    quiltora_test::HeadlessGame game;
    game.DismissAbout();
    // Take the first piece from the shape bar: it waits in the staging box.
    game.Script().LeftClick(150, 60);
    bool capturedDuringDrag = false;
    // These steps are queued here and played inside Run. The piece's position is therefore read
    // when its step runs, after the click on the shape bar has taken effect.
    game.Script().Do([&] {
        POINT c = SHAPE[0].ptcurr[5];
        platform::PostMouseInput(game.Main(), WM_LBUTTONDOWN, MK_LBUTTON, c.x, c.y);
    });
    game.Script().Do([&] {
        POINT c = SHAPE[0].ptcurr[5];
        platform::PostMouseInput(game.Main(), WM_MOUSEMOVE, MK_LBUTTON, c.x + 60, c.y + 150);
    });
    // Sampled in a step of its own, after the one that posts the move, so that the game can handle
    // the move first.
    game.Script().Do([&] { capturedDuringDrag = GetCapture() == game.Main() && nDragOn == 1; });
    game.Script().LoseCapture();
    game.Run();

    EXPECT_TRUE(capturedDuringDrag);
    EXPECT_EQ(GetCapture(), 0);
    EXPECT_EQ(nDragOn, 0);
    // Pieces are numbered 0 to 6, so 7 names none of them.
    EXPECT_EQ(nWhich, 7);
    EXPECT_EQ(SHAPE[0].nShapeOnBoard, 1);
    // The piece was drawn where it was dropped: its centre shows its colour.
    POINT c = SHAPE[0].ptcurr[5];
    // The stored colour has an extra bit set in its high byte. The same bit is added to the pixel
    // read back so that the two can be compared.
    EXPECT_EQ(game.Pixel(c.x, c.y) | 0x02000000u, COLORREF(SHAPE[0].lShapeColor));
    EXPECT_TRUE(game.Record().ScriptErrors().empty());
}
