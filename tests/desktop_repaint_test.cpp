// The real program on Qt's offscreen platform: what a closed message box or dialog
// uncovered reaches the game as a paint (which ends a choice made in the shape bar), a
// new window size repaints the whole window, and the dialogs whose templates have no
// caption have no title bar while staying modal.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "QUILTORA.h"
#include "tests/support/desktop_app.h"
#include "tests/support/private_config.h"
#include "platform/backend.h"
#include "platform/desktop/game_window.h"
#include "platform/desktop/surface_view.h"
#include "platform/desktop/dialog_window.h"
#include "platform/desktop/qt_backend.h"
#include "platform/surface.h"
#include "platform/window_table.h"
#include "shell/run_game.h"
#include "tests/play_scenarios.h"

namespace pd = platform::desktop;
using namespace play_test;

namespace {

using quiltora_test::App;
using quiltora_test::RunProgram;
using quiltora_test::SendMouse;

using Step = std::pair<const char*, std::function<bool()>>;

// Runs the program with the About box dismissed and then the steps, one a tick (a step
// returns false to be tried again), and exits.
void RunSteps(pd::QtBackend& backend, const std::vector<Step>& steps) {
    // A QTimer needs the application object, so that must exist before anything else here.
    App();
    platform::SetBackend(&backend);
    std::vector<Step> all;
    all.push_back({"dismiss the About box", [&] {
                       // False until both the window and the box exist, so the first test step
                       // never meets the start-up state.
                       if (!backend.mainWindow() || !backend.dialog()) return false;
                       backend.dialog()->reject();
                       return true;
                   }});
    all.insert(all.end(), steps.begin(), steps.end());
    all.push_back({"exit", [&] {
                       // A message box is found only as the active modal widget, a dialog of the
                       // game through the backend, so both are asked. Exit waits until neither is
                       // open.
                       if (backend.dialog() || QApplication::activeModalWidget()) return false;
                       backend.mainWindow()->ActionFor(10)->trigger();
                       return true;
                   }});
    size_t next = 0;
    int ticks = 0;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        // One budget for the whole run and not for each step: 3000 ticks of 10 ms, about 30
        // seconds.
        if (++ticks > 3000) {
            std::fprintf(stderr, "stuck at: %s\n", next < all.size() ? all[next].first : "the end");
            // RunProgram would not return while a step is stuck, so the process ends here, after
            // naming the step.
            std::_Exit(1);
        }
        if (next >= all.size()) {
            timer.stop();
            return;
        }
        // At most one step is taken on each tick, which gives the event loop a chance to deliver
        // paints and close boxes between two steps. A false result leaves `next` where it is.
        if (all[next].second()) ++next;
    });
    timer.start();
    EXPECT_EQ(RunProgram(), 0);
    platform::SetBackend(nullptr);
    // Proves that every step, Exit included, reported success, and that the program did not end
    // early by itself.
    EXPECT_EQ(next, all.size());
}

// Real colours are masked to 24 bits, so the value for a missing surface, 0xFFFFFFFF, can never
// equal one.
COLORREF SurfaceAt(int x, int y) {
    platform::Surface* s = platform::GetWindowSurface(platform::MainWindow());
    return s ? s->At(x, y) & 0xFFFFFF : 0xFFFFFFFF;
}

// The piece a player staged, and the state a paint of the bar resets.
struct Staged {
    // Both numbers start at -1, which no test expects, so a state that was never read cannot pass.
    int shape = -1;
    int didPaint = -1;
    COLORREF inStagingBox = 0;
};

// Takes the game's globals and one pixel from inside the staging box at the same moment. It has to
// run within a step, while the window still has its surface.
Staged Read() { return Staged{nShape, nDidPaint, SurfaceAt(HomeInterior(3).x, HomeInterior(3).y)}; }

// A step that clicks button 3 of the shape bar. It holds back while something modal is open, since
// the main window would not get the click. The tests then expect nShape 3, nDidPaint 0 and that
// shape's colour in the staging box.
Step StageTheSquare(pd::QtBackend& backend) {
    return {"stage the square", [&backend] {
                if (backend.dialog() || QApplication::activeModalWidget()) return false;
                pd::SurfaceView* v = backend.mainWindow()->view();
                QPoint at = v->ClientToView(ButtonX(3), kBarY);
                SendMouse(v, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
                SendMouse(v, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
                return true;
            }};
}

TEST(Uncovering, AClosedMessageBoxPaintsWhatItCoveredAndEndsTheChoice) {
    App();
    pd::QtBackend backend;
    Staged staged, after;
    QRect box;
    // Starts at the failing value, so the last check is reached only if the overlap was really
    // worked out.
    bool boxOverStaging = true;
    RunSteps(backend, {StageTheSquare(backend),
                  {"ask for a picture with no file open",
                   [&] {
                       // Read one tick after the click and before the box opens, as the state to
                       // compare with.
                       staged = Read();
                       backend.mainWindow()->ActionFor(40)->trigger();
                       return true;
                   }},
                  {"close the message box",
                   [&] {
                       // The cast gives null both when nothing modal is open and when it is some
                       // other widget; either way the step is tried again.
                       auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                       if (!m || !m->isVisible()) return false;
                       // The frame is included, because the title bar and borders cover the board
                       // as well.
                       box = m->frameGeometry();
                       pd::SurfaceView* v = backend.mainWindow()->view();
                       // The staging box in global coordinates, the same ones as the message box's
                       // frame, so that the two can be tested for overlap.
                       QRect staging(v->mapToGlobal(v->ClientToView(rectSmall.left, rectSmall.top)),
                                     v->mapToGlobal(v->ClientToView(rectSmall.right, rectSmall.bottom)));
                       boxOverStaging = box.intersects(staging);
                       m->button(QMessageBox::Ok)->click();
                       return true;
                   }},
                  {"read the state once idle", [&] {
                       if (QApplication::activeModalWidget()) return false;
                       after = Read();
                       // Repeats until the paint has come. If it never does, the run stops at the
                       // tick limit under this step's name.
                       return after.didPaint == 1;
                   }}});
    EXPECT_EQ(staged.shape, 3);
    EXPECT_EQ(staged.didPaint, 0);
    EXPECT_EQ(staged.inStagingBox, ShownColour(3));
    EXPECT_FALSE(box.isEmpty());
    EXPECT_EQ(after.didPaint, 1) << "no paint came after the box closed";
    EXPECT_EQ(after.shape, 7) << "the paint ends the choice made in the bar";
    // A paint of the board alone leaves the staged piece drawn in its box.
    ASSERT_FALSE(boxOverStaging);
    EXPECT_EQ(after.inStagingBox, ShownColour(3));
}

TEST(Uncovering, AClosedAboutBoxPaintsWhatItCoveredAndEndsTheChoice) {
    App();
    pd::QtBackend backend;
    Staged staged, after;
    bool frameless = false, modal = false;
    RunSteps(backend, {StageTheSquare(backend),
                  {"open the About box",
                   [&] {
                       staged = Read();
                       // Opens the About box a second time; the one from the start was dismissed
                       // by RunSteps.
                       backend.mainWindow()->ActionFor(25)->trigger();
                       return true;
                   }},
                  {"close it",
                   [&] {
                       pd::DialogWindow* d = backend.dialog();
                       if (!d || !d->isVisible()) return false;
                       // The window's properties are read while it is open, before reject() closes
                       // it.
                       frameless = d->windowFlags().testFlag(Qt::FramelessWindowHint);
                       modal = d->isModal();
                       d->reject();
                       return true;
                   }},
                  {"read the state once idle", [&] {
                       if (backend.dialog()) return false;
                       after = Read();
                       return after.didPaint == 1;
                   }}});
    EXPECT_EQ(staged.shape, 3);
    EXPECT_EQ(staged.didPaint, 0);
    EXPECT_TRUE(frameless) << "the About box's template has no caption";
    EXPECT_TRUE(modal);
    EXPECT_EQ(after.didPaint, 1);
    // Nothing was clicked between the two readings, so the change from 3 to 7 comes from the paint
    // after the box closed.
    EXPECT_EQ(after.shape, 7);
}

TEST(Resizing, ANewWindowSizeRepaintsTheWholeWindow) {
    App();
    pd::QtBackend backend;
    Staged staged, after;
    QSize before, now;
    RunSteps(backend, {StageTheSquare(backend),
                  {"make the window smaller",
                   [&] {
                       staged = Read();
                       pd::GameWindow* w = backend.mainWindow();
                       before = w->view()->size();
                       // The window opens maximised, so it is made normal before a size of its own
                       // is asked for.
                       w->showNormal();
                       w->resize(500, 420);
                       return true;
                   }},
                  {"read the state once idle", [&] {
                       after = Read();
                       // Read on each try together with the state, so the size kept is the one at
                       // the time the paint had arrived.
                       now = backend.mainWindow()->view()->size();
                       return after.didPaint == 1;
                   }}});
    EXPECT_EQ(staged.shape, 3);
    EXPECT_EQ(staged.inStagingBox, ShownColour(3));
    // Shows that the view really changed size, without which the repaint would prove nothing about
    // resizing.
    EXPECT_NE(now, before);
    EXPECT_EQ(after.shape, 7);
    // The whole window was painted: the staging box is empty again.
    EXPECT_EQ(after.inStagingBox, kWhite);
}

TEST(Dialogs, TheSelectPictureDialogHasNoTitleBarAndIsModal) {
    App();
    pd::QtBackend backend;
    // Each flag starts opposite to what is expected below, so none can pass unless the dialog was
    // looked at.
    bool frameless = false, modal = false, framed = false, captioned = true;
    RunSteps(backend, {{"open the bundled pictures",
                   [&] {
                       std::string file = std::string(QUILTORA_SOURCE_DATA_DIR) + "/pictures/SHAPES.QUI";
                       // Puts the path straight into the game's global file name, in place of
                       // choosing a file. The same command that brings up a message box with no
                       // file open now opens the picture dialog.
                       std::snprintf(szFile, sizeof szFile, "%s", file.c_str());
                       backend.mainWindow()->ActionFor(40)->trigger();
                       return true;
                   }},
                  {"look at the dialog and cancel it", [&] {
                       pd::DialogWindow* d = backend.dialog();
                       if (!d || !d->isVisible()) return false;
                       frameless = d->windowFlags().testFlag(Qt::FramelessWindowHint);
                       modal = d->isModal();
                       framed = d->framed();
                       captioned = d->captioned();
                       // Cancelled, as RunSteps does not trigger Exit while a dialog is open.
                       d->reject();
                       return true;
                   }}});
    EXPECT_TRUE(frameless);
    EXPECT_TRUE(modal);
    EXPECT_TRUE(framed) << "it draws its own black frame";
    EXPECT_FALSE(captioned);
}

}  // namespace
