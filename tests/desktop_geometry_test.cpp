// Where the game's window and the help window open: a sensible size to come back to from
// maximised, the help window sized for its screen, and both remembered between runs in
// the player's configuration folder (a private one here).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "platform/backend.h"
#include "platform/desktop/help_viewer.h"
#include "platform/desktop/qt_backend.h"
#include "platform/desktop/window_geometry.h"
#include "shell/run_game.h"
#include "tests/support/headless_game.h"
#include "tests/support/child_process.h"
#include "tests/support/desktop_app.h"
#include "tests/support/private_config.h"

namespace pd = platform::desktop;

namespace {

using quiltora_test::App;
using quiltora_test::RunProgram;

struct NormalCase {
    const char* name;
    QRect available;
    int menu;
    QRect expected;
};

class NormalSize : public ::testing::TestWithParam<NormalCase> {};

TEST_P(NormalSize, ThreeQuartersOfTheScreenAndNoLessThanTheBoard) {
    const NormalCase& c = GetParam();
    QRect r = pd::NormalGameGeometry(c.available, c.menu);
    EXPECT_EQ(r, c.expected);
    EXPECT_TRUE(c.available.contains(r));
}

// The height is three quarters of the free height, and the part below the menu is 4:3. Laptop: 738
// * 3/4 = 553, less the menu 523, times 4/3 = 697 wide, centred at (1366 - 697) / 2 = 334, all
// rounded down. Small would get a height of 427, less than 480 + 30, so it takes 640 x 510. An
// even smaller screen is filled whole. SecondScreen adds the screen's own corner: 100 + (1280 -
// 968) / 2 = 256.
INSTANTIATE_TEST_SUITE_P(
    Screens, NormalSize,
    ::testing::Values(NormalCase{"Laptop", QRect(0, 0, 1366, 738), 30, QRect(334, 92, 697, 553)},
                      NormalCase{"FullHd", QRect(0, 0, 1920, 1050), 30, QRect(455, 131, 1009, 787)},
                      NormalCase{"Small", QRect(0, 0, 800, 570), 30, QRect(80, 30, 640, 510)},
                      NormalCase{"SmallerThanTheBoard", QRect(0, 0, 600, 400), 30, QRect(0, 0, 600, 400)},
                      NormalCase{"SecondScreen", QRect(100, 50, 1280, 1000), 24, QRect(256, 175, 968, 750)}),
    [](const auto& info) { return std::string(info.param.name); });

struct HelpCase {
    const char* name;
    QRect available;
    int top;
    QRect expected;
};

class HelpSize : public ::testing::TestWithParam<HelpCase> {};

TEST_P(HelpSize, AColumnAtTheRightBelowTheMenu) {
    const HelpCase& c = GetParam();
    QRect r = pd::HelpGeometry(c.available, c.top);
    EXPECT_EQ(r, c.expected);
    EXPECT_TRUE(c.available.contains(r));
}

// A gap of 8 is kept at the right, at the bottom and below `top`. Laptop: 1366 * 3/8 = 512 wide,
// ending at 846 + 512 = 1366 - 8, from y = 52 + 8 = 60. Three eighths of 800 and 1920 would be 300
// and 720; the widths expected there are 360 and 640. Tiny has no room for a column and is filled
// whole.
INSTANTIATE_TEST_SUITE_P(
    Screens, HelpSize,
    ::testing::Values(HelpCase{"EightHundredBySixHundred", QRect(0, 0, 800, 600), 30, QRect(432, 38, 360, 554)},
                      HelpCase{"FullHd", QRect(0, 0, 1920, 1050), 60, QRect(1272, 68, 640, 974)},
                      HelpCase{"Laptop", QRect(0, 0, 1366, 738), 52, QRect(846, 60, 512, 670)},
                      HelpCase{"Tiny", QRect(0, 0, 300, 200), 20, QRect(0, 0, 300, 200)}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The real program -----------------------------------------------------------------

// Runs the program: dismisses the About box, then calls `step` once a tick until it
// returns true, and exits. Returns whether it got there.
bool Play(pd::QtBackend& backend, const std::function<bool(pd::GameWindow*)>& step) {
    // The back end is the caller's, so it is installed for this run only and taken out again
    // before returning.
    platform::SetBackend(&backend);
    // Stage 0 waits for the About box, 1 calls `step`, and 2 means that the step is done and the
    // exit asked for.
    int stage = 0, ticks = 0;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (++ticks > 3000) {
            std::fprintf(stderr, "stuck at stage %d\n", stage);
            // A stuck run would never leave its event loop, so the process ends on the spot. At 10
            // ms a tick, 3000 ticks are about 30 seconds.
            std::_Exit(1);
        }
        pd::GameWindow* w = backend.mainWindow();
        if (!w) return;
        if (stage == 0) {
            if (!backend.dialog()) return;
            backend.dialog()->reject();
            stage = 1;
        } else if (stage == 1 && !backend.dialog() && step(w)) {
            stage = 2;
            timer.stop();
            w->ActionFor(10)->trigger();
        }
    });
    timer.start();
    int result = RunProgram();
    platform::SetBackend(nullptr);
    // An exit code of 0 is not enough: the program could have ended before `step` was done.
    return result == 0 && stage == 2;
}

TEST(GameWindow, OpensMaximisedTheFirstTimeAndComesBackToASensibleSize) {
    App();
    pd::QtBackend backend;
    bool maximised = false;
    QRect normal, available;
    int menu = 0;
    int tick = 0;
    ASSERT_TRUE(Play(backend, [&](pd::GameWindow* w) {
        // The state is changed in one tick and the size read in the next, so the event loop can
        // handle showNormal in between.
        if (tick++ == 0) {
            maximised = w->isMaximized();
            available = w->screen()->availableGeometry();
            menu = w->menuBar()->sizeHint().height();
            w->showNormal();
            return false;
        }
        normal = w->geometry();
        return true;
    }));
    EXPECT_TRUE(maximised);
    EXPECT_EQ(normal, pd::NormalGameGeometry(available, menu));
    EXPECT_LT(normal.height(), available.height()) << "not the size of the screen";
}

struct RememberCase {
    const char* name;
    bool maximised;
};

class Remembered : public ::testing::TestWithParam<RememberCase> {};

// The first run is in a child process, so only what it saved can reach the second, which runs
// here. The private folder is set before the child starts so that both runs use it.
TEST_P(Remembered, TheNextRunOpensTheWindowAsThePlayerLeftIt) {
    quiltora_test::UsePrivateConfigHome();
    const QRect placed(60, 40, 700, 560);
    const bool maximise = GetParam().maximised;
    int child = child_test::RunInChild([&] {
        App();
        pd::QtBackend backend;
        int tick = 0;
        bool ok = Play(backend, [&](pd::GameWindow* w) {
            if (tick++ == 0) {
                w->showNormal();
                w->setGeometry(placed);
                return false;
            }
            // The rectangle is set while the window is normal and maximising waits for the next
            // tick, so there is a normal size to come back to. `tick` is already 2 in this second
            // call; the third call ends the run.
            if (maximise && tick == 2) {
                w->showMaximized();
                return false;
            }
            return true;
        });
        return ok ? 0 : 1;
    });
    ASSERT_EQ(child, 0) << "the first run failed";

    App();
    pd::QtBackend backend;
    bool maximised = !maximise;
    QRect shown, normal;
    int tick = 0;
    ASSERT_TRUE(Play(backend, [&](pd::GameWindow* w) {
        if (tick++ == 0) {
            maximised = w->isMaximized();
            shown = w->geometry();
            w->showNormal();
            return false;
        }
        normal = w->geometry();
        return true;
    }));
    EXPECT_EQ(maximised, maximise);
    // A maximised window takes its size from the screen, so only the size after showNormal can be
    // compared with `placed` in that case.
    if (!maximise) {
        EXPECT_EQ(shown, placed);
    }
    EXPECT_EQ(normal, placed);
}

INSTANTIATE_TEST_SUITE_P(States, Remembered,
                         ::testing::Values(RememberCase{"Normal", false}, RememberCase{"Maximised", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Opens Help > Index and hands the help window to `use` once it shows.
bool WithHelp(const std::function<void(pd::GameWindow*, pd::HelpViewer*)>& use) {
    App();
    pd::QtBackend backend;
    // Keeps the menu item from being triggered again while later ticks wait for the window to
    // show.
    bool asked = false;
    return Play(backend, [&](pd::GameWindow* w) {
        if (!asked) {
            asked = true;
            w->ActionFor(20)->trigger();
            return false;
        }
        pd::HelpViewer* v = backend.helpViewer();
        if (!v || !v->isVisible()) return false;
        // The help window comes from the back end local to this function, so `use` must copy what
        // it needs and keep no pointer.
        use(w, v);
        return true;
    });
}

TEST(HelpWindow, IsSizedForItsScreen) {
    QRect help, expected;
    ASSERT_TRUE(WithHelp([&](pd::GameWindow* w, pd::HelpViewer* v) {
        help = v->geometry();
        // The lower edge of the menu bar in screen coordinates: with the window's contents
        // starting at y = 0 and a menu 30 high this is 30, and the help window starts at 38.
        expected = pd::HelpGeometry(v->screen()->availableGeometry(),
                                    w->mapToGlobal(QPoint(0, w->menuBar()->height())).y());
    }));
    EXPECT_EQ(help, expected);
}

TEST(HelpWindow, TheNextRunOpensItWhereThePlayerLeftIt) {
    quiltora_test::UsePrivateConfigHome();
    const QRect placed(30, 80, 420, 380);
    int child = child_test::RunInChild([&] {
        bool ok = WithHelp([&](pd::GameWindow*, pd::HelpViewer* v) { v->setGeometry(placed); });
        return ok ? 0 : 1;
    });
    ASSERT_EQ(child, 0) << "the first run failed";
    QRect help;
    ASSERT_TRUE(WithHelp([&](pd::GameWindow*, pd::HelpViewer* v) { help = v->geometry(); }));
    EXPECT_EQ(help, placed);
}

}  // namespace
