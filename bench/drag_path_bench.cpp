// One drag step inside the game, through the path a real move takes: DragShape with its
// own GetDC and ReleaseDC, and the notice of the changed pixels that the platform hands
// to the desktop back end (which only marks the view for repainting; the paint itself is
// screen_drag_bench's). Against the bare drawing of the same step on a memory surface.
// Run: build/drag_path_bench   (QT_QPA_PLATFORM=offscreen is set when no platform is given)
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "QUILTORA.h"
#include "platform/backend.h"
#include "platform/desktop/qt_backend.h"
#include "platform/gdi/gdi.h"
#include "platform/surface.h"
#include "platform/win31.h"

namespace pd = platform::desktop;

namespace {

LRESULT QuietProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) { return DefWindowProc(hwnd, msg, wParam, lParam); }

QApplication& App() {
    static int argc = 1;
    static char name[] = "drag_path_bench";
    static char* argv[] = {name, nullptr};
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// The piece being dragged: the square on the board, the drag begun.
void SetUpPiece() {
    static bool done = false;
    if (!done) {
        done = true;
        DefineTangShapes();
        TakeStockPensAndBrushes();
        ShapeBrushPen();
        hEntireRgn = CreateRectRgn(0, 0, 640, 480);
        nLevel = 3;
    }
    // Each benchmark starts with the square at the same place on the board.
    for (int k = 0; k < 6; ++k) SHAPE[3].ptcurr[k] = SHAPE[3].ptorg[k];
    OffsetShapePoints(3, 150, 200);
    SHAPE[3].nShapeOnBoard = 1;
}

void BM_DragStepBare(benchmark::State& state) {
    SetUpPiece();
    platform::Surface screen(640, 480, RGB(255, 255, 255));
    int dx = 1;
    for (auto _ : state) {
        HDC hdc = platform::gdi::CreateSurfaceDC(&screen);
        SelectObject(hdc, hBrush[2]);
        SetROP2(hdc, R2_NOT);
        Polygon(hdc, SHAPE[3].ptcurr, 4);
        OffsetShapePoints(3, dx, dx);  // back and forth: the piece stays where it is drawn
        dx = -dx;
        Polygon(hdc, SHAPE[3].ptcurr, 4);
        DeleteDC(hdc);
        benchmark::DoNotOptimize(screen.pixels.data());
    }
}
BENCHMARK(BM_DragStepBare);

void BM_DragStepThroughTheWindow(benchmark::State& state) {
    App();
    SetUpPiece();
    pd::QtBackend backend;
    platform::SetBackend(&backend);
    WNDCLASS wc{};
    wc.lpfnWndProc = QuietProc;
    wc.lpszClassName = "DragBench";
    wc.hbrBackground = GetStockObject(WHITE_BRUSH);
    RegisterClass(&wc);
    HWND hwnd = CreateWindow("DragBench", "", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, 0, 0, 1, nullptr);
    if (!hwnd) {
        state.SkipWithError("no window");
        return;
    }
    ShowWindow(hwnd, SW_SHOWMAXIMIZED);
    UpdateWindow(hwnd);
    QApplication::processEvents();
    nWhich = 3;
    nDragOn = 0;
    ptMouseStart = SHAPE[3].ptcurr[5];
    POINT a = ptMouseStart, b{int16_t(a.x + 1), int16_t(a.y + 1)};  // the same steps as the bare drawing
    DragShape(hwnd, a);  // the first step erases the piece; the steps measured move the outline
    // The step really draws: the outline moves on the window's surface.
    std::vector<uint32_t> before = platform::GetWindowSurface(hwnd)->pixels;
    DragShape(hwnd, b);
    ptMouseStart = b;
    DragShape(hwnd, a);
    ptMouseStart = a;
    DragShape(hwnd, b);
    ptMouseStart = b;
    size_t changed = 0;
    const std::vector<uint32_t>& after = platform::GetWindowSurface(hwnd)->pixels;
    for (size_t i = 0; i < after.size(); ++i) changed += after[i] != before[i];
    if (changed == 0) state.SkipWithError("the drag step drew nothing");
    state.counters["pixels_changed"] = double(changed);
    bool toB = false;
    for (auto _ : state) {
        POINT to = toB ? b : a;
        DragShape(hwnd, to);
        ptMouseStart = to;
        toB = !toB;
    }
    nDragOn = 0;
    nWhich = 7;
    platform::SetBackend(nullptr);
}
BENCHMARK(BM_DragStepThroughTheWindow);

}  // namespace

BENCHMARK_MAIN();
