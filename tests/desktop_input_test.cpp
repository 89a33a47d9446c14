// The real program on Qt's offscreen platform, played through its window with the mouse:
// a click that wobbles a little still turns the piece, a move beyond the desktop's drag
// distance drags it, and a press beside the drawing still reaches the game.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWheelEvent>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "QUILTORA.h"
#include "tests/support/desktop_app.h"
#include "tests/support/private_config.h"
#include "platform/backend.h"
#include "platform/desktop/game_window.h"
#include "platform/desktop/surface_view.h"
#include "platform/desktop/dialog_window.h"
#include "platform/desktop/qt_backend.h"
#include "shell/run_game.h"
#include "tests/support/headless_game.h"
#include "tests/play_scenarios.h"

namespace pd = platform::desktop;
using namespace play_test;

namespace {

using quiltora_test::App;
using quiltora_test::RunProgram;
using quiltora_test::SendMouse;

// Runs the program, dismisses the About box, puts the square on the board at (182, 229)
// with a drag through the view, then plays `gesture` on the view and, once the game has
// answered, hands the window to `check` and exits.
void PlayWithSquareOnBoard(const std::function<void(pd::SurfaceView*)>& gesture,
                           const std::function<void(pd::GameWindow*)>& check) {
    App();
    pd::QtBackend backend;
    platform::SetBackend(&backend);
    int stage = 0;
    QTimer timer;
    quiltora_test::Poll(timer, 3000, [&] { return "the program got stuck at stage " + std::to_string(stage); }, [&] {
        pd::GameWindow* w = backend.mainWindow();
        if (!w) return;
        pd::SurfaceView* v = w->view();
        switch (stage) {
            case 0:
                if (!backend.dialog()) return;
                backend.dialog()->reject();
                stage = 1;
                return;
            case 1: {
                if (backend.dialog()) return;
                QPoint bar = v->ClientToView(ButtonX(3), kBarY);
                SendMouse(v, QEvent::MouseButtonPress, bar, Qt::LeftButton, Qt::LeftButton);
                SendMouse(v, QEvent::MouseButtonRelease, bar, Qt::LeftButton, Qt::NoButton);
                QPoint from = v->ClientToView(32, 29), to = v->ClientToView(182, 229);
                SendMouse(v, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
                for (int i = 1; i <= 4; ++i)
                    SendMouse(v, QEvent::MouseMove, from + (to - from) * i / 4, Qt::NoButton, Qt::LeftButton);
                SendMouse(v, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
                stage = 2;
                return;
            }
            case 2:
                if (SHAPE[3].nShapeOnBoard != 1 || nDragOn != 0) return;
                gesture(v);
                stage = 3;
                return;
            case 3:
                check(w);
                stage = 4;
                timer.stop();
                w->ActionFor(10)->trigger();
                return;
        }
    });
    EXPECT_EQ(RunProgram(), 0);
    platform::SetBackend(nullptr);
    EXPECT_EQ(stage, 4);
}

struct WobbleCase {
    const char* name;
    int dx, dy;      // screen pixels between press and release, in single-pixel moves (dy only
                     // checked for staying put when it is 0)
    bool beyond;     // plus the desktop's whole drag distance
    bool turns;      // the piece turns (else it is dragged)
};

class Wobble : public ::testing::TestWithParam<WobbleCase> {};

TEST_P(Wobble, AClickTurnsThePieceAndOnlyAMoveBeyondTheDragDistanceDrags) {
    const WobbleCase& c = GetParam();
    POINT before[6], after[6];
    int dragDistance = 0;
    QPoint pressAt, releaseAt;
    int rotations = 0;
    PlayWithSquareOnBoard(
        [&](pd::SurfaceView* v) {
            std::copy(SHAPE[3].ptcurr, SHAPE[3].ptcurr + 6, before);
            dragDistance = QGuiApplication::styleHints()->startDragDistance();
            int dx = c.dx + (c.beyond ? dragDistance : 0);
            pressAt = v->ClientToView(182, 229);
            releaseAt = pressAt + QPoint(dx, c.dy);
            SendMouse(v, QEvent::MouseButtonPress, pressAt, Qt::LeftButton, Qt::LeftButton);
            // Single screen pixels, the way a hand wobbles.
            int steps = std::max(std::abs(dx), std::abs(c.dy));
            for (int i = 1; i <= steps; ++i)
                SendMouse(v, QEvent::MouseMove, pressAt + QPoint(dx * i / steps, c.dy * i / steps), Qt::NoButton,
                          Qt::LeftButton);
            SendMouse(v, QEvent::MouseButtonRelease, releaseAt, Qt::LeftButton, Qt::NoButton);
        },
        [&](pd::GameWindow*) {
            std::copy(SHAPE[3].ptcurr, SHAPE[3].ptcurr + 6, after);
            rotations = nDragOn;
        });
    EXPECT_EQ(rotations, 0) << "no drag is left open";
    // The centre (point 5) stays put when the piece turns; a drag moves every point alike.
    if (c.turns) {
        EXPECT_EQ(after[5].x, before[5].x);
        EXPECT_EQ(after[5].y, before[5].y);
        EXPECT_FALSE(SamePoints(after, before)) << "the piece did not turn";
    } else {
        int moved = after[5].x - before[5].x;
        EXPECT_GT(moved, 0) << "the piece was not dragged";
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(after[i].x - before[i].x, moved) << i;
            EXPECT_EQ(after[i].y, before[i].y) << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Moves, Wobble,
                         ::testing::Values(WobbleCase{"Still", 0, 0, false, true},
                                           WobbleCase{"OnePixel", 1, 0, false, true},
                                           WobbleCase{"TwoPixels", 2, 0, false, true},
                                           WobbleCase{"ThreePixelsDiagonal", 2, 1, false, true},
                                           WobbleCase{"ThreePixelsBack", -3, 0, false, true},
                                           WobbleCase{"FourPixelsDrag", 4, 0, false, false},
                                           WobbleCase{"SixPixelsDrag", 6, 0, false, false},
                                           WobbleCase{"NinePixelsDrag", 9, 0, false, false},
                                           WobbleCase{"BeyondTheDragDistance", 2, 0, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A mouse event with the window system's time stamp.
void SendTimedMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
                    ulong timestamp) {
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    e.setTimestamp(timestamp);
    QApplication::sendEvent(w, &e);
}

struct HeldCase {
    const char* name;
    int dragTimeMs;  // set on the desktop's style hints
    int heldMs;      // the press held still this long, then moved two screen pixels
    bool drags;
};

class HeldPress : public ::testing::TestWithParam<HeldCase> {};

TEST_P(HeldPress, DragsOnceHeldForTheDesktopsDragTime) {
    const HeldCase& c = GetParam();
    POINT before[6], after[6];
    PlayWithSquareOnBoard(
        [&](pd::SurfaceView* v) {
            std::copy(SHAPE[3].ptcurr, SHAPE[3].ptcurr + 6, before);
            QGuiApplication::styleHints()->setStartDragTime(c.dragTimeMs);
            QPoint at = v->ClientToView(182, 229);
            SendTimedMouse(v, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, 10000);
            SendTimedMouse(v, QEvent::MouseMove, at + QPoint(1, 0), Qt::NoButton, Qt::LeftButton, 10000 + c.heldMs);
            SendTimedMouse(v, QEvent::MouseMove, at + QPoint(2, 0), Qt::NoButton, Qt::LeftButton, 10010 + c.heldMs);
            SendTimedMouse(v, QEvent::MouseButtonRelease, at + QPoint(2, 0), Qt::LeftButton, Qt::NoButton,
                           10020 + c.heldMs);
        },
        [&](pd::GameWindow*) { std::copy(SHAPE[3].ptcurr, SHAPE[3].ptcurr + 6, after); });
    if (c.drags) {
        EXPECT_GT(after[5].x, before[5].x) << "the piece was not dragged";
        EXPECT_EQ(after[0].x - before[0].x, after[5].x - before[5].x) << "moved, not turned";
    } else {
        EXPECT_EQ(after[5].x, before[5].x);
        EXPECT_FALSE(SamePoints(after, before)) << "the piece did not turn";
    }
}

INSTANTIATE_TEST_SUITE_P(Times, HeldPress,
                         ::testing::Values(HeldCase{"PastAShortDragTime", 300, 400, true},
                                           HeldCase{"ShortOfALongDragTime", 1000, 400, false},
                                           HeldCase{"QuickClick", 500, 50, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct WheelViewCase {
    const char* name;
    std::vector<int> deltas;  // angleDelta().y() of each event
    int ccw, cw;              // turns as the left click, as the right click
};

class WheelOnTheView : public ::testing::TestWithParam<WheelViewCase> {};

TEST_P(WheelOnTheView, TurnsThePieceUnderThePointerANotchAStep) {
    const WheelViewCase& c = GetParam();
    POINT before[6], after[6];
    PlayWithSquareOnBoard(
        [&](pd::SurfaceView* v) {
            std::copy(SHAPE[3].ptcurr, SHAPE[3].ptcurr + 6, before);
            QPoint at = v->ClientToView(182, 229);
            for (int d : c.deltas) {
                QWheelEvent e(QPointF(at), v->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, d), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(v, &e);
            }
        },
        [&](pd::GameWindow*) { std::copy(SHAPE[3].ptcurr, SHAPE[3].ptcurr + 6, after); });
    POINT want[6];
    std::copy(before, before + 6, SHAPE[3].ptcurr);
    for (int i = 0; i < c.ccw; i++) RotateShapePoints(3, 1), OutOfBounds(3);
    for (int i = 0; i < c.cw; i++) RotateShapePoints(3, 0), OutOfBounds(3);
    std::copy(SHAPE[3].ptcurr, SHAPE[3].ptcurr + 6, want);
    EXPECT_TRUE(SamePoints(after, want)) << PointsText(after) << " want " << PointsText(want);
}

INSTANTIATE_TEST_SUITE_P(Notches, WheelOnTheView,
                         ::testing::Values(WheelViewCase{"OneNotchAway", {120}, 1, 0},
                                           WheelViewCase{"OneNotchTowards", {-120}, 0, 1},
                                           WheelViewCase{"FineStepsAddUpToANotch", {40, 40, 40}, 1, 0},
                                           WheelViewCase{"HalfANotchTurnsNothing", {60}, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Qt reports the second press of a double click as a double click of its own; the game's
// window class asks for none, so it reaches the game as a press: the piece turns twice.
TEST(DoubleClickOnTheView, TurnsThePieceTwice) {
    POINT before[6], after[6];
    PlayWithSquareOnBoard(
        [&](pd::SurfaceView* v) {
            std::copy(SHAPE[3].ptcurr, SHAPE[3].ptcurr + 6, before);
            QPoint at = v->ClientToView(182, 229);
            SendMouse(v, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
            SendMouse(v, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
            SendMouse(v, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
            SendMouse(v, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        },
        [&](pd::GameWindow*) {
            std::copy(SHAPE[3].ptcurr, SHAPE[3].ptcurr + 6, after);
            // Two counter-clockwise steps from where it lay.
            std::copy(before, before + 6, SHAPE[3].ptcurr);
            RotateShapePoints(3, 1);
            RotateShapePoints(3, 1);
            std::copy(SHAPE[3].ptcurr, SHAPE[3].ptcurr + 6, before);
            std::copy(after, after + 6, SHAPE[3].ptcurr);
        });
    EXPECT_TRUE(SamePoints(after, before)) << "turned to " << PointsText(after) << ", twice is " << PointsText(before);
}

TEST(PressBesideTheDrawing, CtrlRightThereReturnsEveryPiece) {
    QPoint at;
    bool beside = false;
    int onBoard = -1;
    PlayWithSquareOnBoard(
        [&](pd::SurfaceView* v) {
            // Beside the drawing: in the margin left of it, or below it.
            QPoint first = v->ClientToView(0, 0), last = v->ClientToView(639, 479);
            at = first.x() > 1 ? QPoint(0, v->height() / 2) : QPoint(v->width() / 2, v->height() - 1);
            beside = at.x() < first.x() || at.y() > last.y();
            SendMouse(v, QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton, Qt::ControlModifier);
            SendMouse(v, QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton, Qt::ControlModifier);
        },
        [&](pd::GameWindow*) { onBoard = SHAPE[3].nShapeOnBoard; });
    ASSERT_TRUE(beside) << "the view leaves no margin to press in";
    EXPECT_EQ(onBoard, 0);
}

}  // namespace
