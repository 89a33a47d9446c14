// The desktop back end at the idle point: what the game drew is painted and put on the
// screen before the program's idle work (the writes of its files) begins.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>

#include "platform/desktop/game_window.h"
#include "platform/desktop/qt_backend.h"
#include "platform/desktop/surface_view.h"
#include "platform/window_table.h"
#include "tests/support/desktop_app.h"

namespace pd = platform::desktop;

namespace {

// Counts the Paint events that reach the object it is installed on. It answers false for each
// event, so the view still handles the event and really paints.
class PaintCounter : public QObject {
public:
    int n = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) n++;
        return false;
    }
};

LRESULT PlainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) { return DefWindowProc(hwnd, msg, wParam, lParam); }

}  // namespace

TEST(DesktopIdle, WhatWasDrawnIsPaintedWhenTheProgramGoesIdle) {
    quiltora_test::App();
    pd::QtBackend backend;
    platform::SetBackend(&backend);
    WNDCLASS wc{};
    wc.lpfnWndProc = PlainProc;
    wc.hInstance = 3;
    wc.lpszClassName = "IdleWindow";
    RegisterClass(&wc);
    HWND hwnd = CreateWindow("IdleWindow", "Idle", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, 0, 0, 3, nullptr);
    ShowWindow(hwnd, SW_SHOW);
    // With a null rectangle the whole client area counts as valid, so the rectangle drawn further
    // down is the test's own reason for a new paint.
    ValidateRect(hwnd, nullptr);
    ASSERT_NE(backend.mainWindow(), nullptr);
    pd::SurfaceView* view = backend.mainWindow()->view();
    PaintCounter paints;
    view->installEventFilter(&paints);
    QElapsedTimer waited;
    waited.start();
    while (paints.n == 0 && waited.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_GT(paints.n, 0) << "the window was never painted";

    HDC hdc = GetDC(hwnd);
    Rectangle(hdc, 100, 100, 300, 200);
    ReleaseDC(hwnd, hdc);
    // The baseline is read before any event is delivered, so a paint during the next call would
    // show as a difference.
    const int nDrawn = paints.n;
    // The filter on MetaCall delivers queued calls and leaves other kinds of posted events, such
    // as update requests, in the queue.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);  // other posted work paints nothing
    EXPECT_EQ(paints.n, nDrawn) << "the view painted before it was asked to";
    backend.ShowPaintedNow();
    // No event loop runs in between, so the one extra paint must have happened inside
    // ShowPaintedNow itself.
    EXPECT_EQ(paints.n, nDrawn + 1);

    view->removeEventFilter(&paints);
    DestroyWindow(hwnd);
    platform::SetBackend(nullptr);
}
