// Where the game's window and the help window open: a sensible size to come back to from
// maximised, the help window sized for its screen, and both remembered between runs in
// the player's configuration folder (a private one here).
#include <gtest/gtest.h>

#include <chrono>

#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QDataStream>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/backend.h"
#include "platform/desktop/help_viewer.h"
#include "platform/desktop/game_window.h"
#include "platform/desktop/dialog_window.h"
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

// ---- What the settings file remembers ------------------------------------------------

std::filesystem::path SettingsFile() { return quiltora_test::UsePrivateConfigHome() / "quiltoras" / "quiltoras.ini"; }

// A geometry as QWidget::saveGeometry writes it (version 3.0), with any rectangles: what a
// settings file edited by hand, or written on another set of screens, may hold.
QByteArray SavedGeometry(const QRect& frame, const QRect& normal, bool maximised, bool fullScreen) {
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s.setVersion(QDataStream::Qt_4_0);
    s << quint32(0x1D9D0CB) << quint16(3) << quint16(0) << frame << normal << qint32(0) << quint8(maximised)
      << quint8(fullScreen) << qint32(QGuiApplication::primaryScreen()->geometry().width()) << normal;
    return out;
}

void RememberInSettings(const QByteArray& geometry) {
    std::filesystem::create_directories(SettingsFile().parent_path());
    QSettings settings(QString::fromStdString(SettingsFile().string()), QSettings::IniFormat);
    settings.setValue("window/geometry", geometry);
}

struct SavedCase {
    const char* name;
    QRect normal;
    bool maximised, fullScreen;
    bool taken;  // whether RestoreGeometry takes it at all
    bool asSaved;  // whether the window gets the saved rectangle unchanged
};

void PrintTo(const SavedCase& c, std::ostream* os) { *os << c.name; }

class RememberedGeometry : public ::testing::TestWithParam<SavedCase> {};

// Whatever the file says, the window comes back on a screen, no larger than its free
// area, with a size; nonsense is ignored (the window then opens as the first time).
TEST_P(RememberedGeometry, PutsTheWindowOnAScreenOrIsIgnored) {
    const SavedCase& c = GetParam();
    App();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    RememberInSettings(SavedGeometry(c.normal, c.normal, c.maximised, c.fullScreen));
    QWidget w;
    ASSERT_EQ(pd::RestoreGeometry(&w, QStringLiteral("window")), c.taken);
    if (!c.taken) {
        EXPECT_FALSE(w.isMaximized());
        return;
    }
    EXPECT_EQ(w.isMaximized(), c.maximised);
    EXPECT_FALSE(w.isFullScreen());
    QRect normal = w.isMaximized() ? w.normalGeometry() : w.geometry();
    EXPECT_TRUE(available.contains(normal)) << normal.x() << "," << normal.y() << " " << normal.width() << "x"
                                            << normal.height();
    EXPECT_GT(normal.width(), 0);
    EXPECT_GT(normal.height(), 0);
    if (c.asSaved) {
        EXPECT_EQ(normal, c.normal);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, RememberedGeometry,
    ::testing::Values(SavedCase{"Ordinary", QRect(60, 40, 500, 400), false, false, true, true},
                      SavedCase{"OrdinaryMaximised", QRect(60, 40, 500, 400), true, false, true, true},
                      SavedCase{"HundredThousandSquare", QRect(0, 0, 100000, 100000), false, false, true, false},
                      SavedCase{"HundredThousandSquareMaximised", QRect(0, 0, 100000, 100000), true, false, true, false},
                      SavedCase{"FarOffEveryScreen", QRect(-2000000, 5000000, 400, 300), false, false, true, false},
                      SavedCase{"FullScreen", QRect(60, 40, 500, 400), false, true, true, true},
                      SavedCase{"NegativeSize", QRect(QPoint(10, 10), QSize(-500, -400)), false, false, false, false},
                      SavedCase{"NegativeSizeMaximised", QRect(QPoint(10, 10), QSize(-500, -400)), true, false, false,
                                false},
                      SavedCase{"NoHeight", QRect(10, 10, 500, 0), false, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct OddFileCase {
    const char* name;
    enum Kind { Fifo, LinkToFifo, LockIsFifo, Oversized } kind;
};

void PrintTo(const OddFileCase& c, std::ostream* os) { *os << c.name; }

class OddSettingsFile : public ::testing::TestWithParam<OddFileCase> {};

// A settings file that is no regular file of ours is neither read nor written, and
// nothing waits on it: the window opens as the first time.
TEST_P(OddSettingsFile, IsLeftAloneAndNothingWaits) {
    const OddFileCase& c = GetParam();
    const std::filesystem::path file = SettingsFile();
    std::filesystem::create_directories(file.parent_path());
    const std::filesystem::path fifo = file.parent_path() / "pipe";
    switch (c.kind) {
        case OddFileCase::Fifo: ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); break;
        case OddFileCase::LinkToFifo:
            ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
            std::filesystem::create_symlink(fifo, file);
            break;
        case OddFileCase::LockIsFifo: {
            ASSERT_EQ(::mkfifo((file.string() + ".lock").c_str(), 0644), 0);
            break;
        }
        case OddFileCase::Oversized: {
            std::ofstream out(file);
            out << "[window]\n";
            for (int i = 0; i < 20000; ++i) out << "key" << i << "=value\n";
            break;
        }
    }
    const auto sizeBefore = c.kind == OddFileCase::Oversized ? std::filesystem::file_size(file) : 0;
    int code = child_test::RunInChild(
        [&] {
            App();
            QWidget w;
            w.setGeometry(50, 50, 300, 200);
            if (pd::RestoreGeometry(&w, QStringLiteral("window"))) return 1;
            pd::SaveGeometry(&w, QStringLiteral("window"));
            return 0;
        },
        10);
    ASSERT_NE(code, 128 + SIGALRM) << "the settings file held the program";
    EXPECT_EQ(code, 0) << "a geometry was taken from it";
    if (c.kind == OddFileCase::Oversized) {
        EXPECT_EQ(std::filesystem::file_size(file), sizeBefore) << "the file was replaced";
    } else if (c.kind != OddFileCase::LockIsFifo) {
        EXPECT_TRUE(std::filesystem::is_fifo(file)) << "the FIFO was replaced";
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, OddSettingsFile,
                         ::testing::Values(OddFileCase{"Fifo", OddFileCase::Fifo},
                                           OddFileCase{"LinkToAFifo", OddFileCase::LinkToFifo},
                                           OddFileCase{"LockFileIsAFifo", OddFileCase::LockIsFifo},
                                           OddFileCase{"Oversized", OddFileCase::Oversized}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The real program -----------------------------------------------------------------

// Runs the program: dismisses the About box, then calls `step` once a tick until it
// returns true, and exits. Returns whether it got there. What the window system does to
// the window (a new place, maximised, normal again) arrives in its own time: a step
// waits for it (returns false) rather than counting ticks.
bool Play(pd::QtBackend& backend, const std::function<bool(pd::GameWindow*)>& step) {
    platform::SetBackend(&backend);
    int stage = 0;
    QTimer timer;
    quiltora_test::Poll(timer, 3000, [&] { return "stuck at stage " + std::to_string(stage); }, [&] {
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
    int result = RunProgram();
    platform::SetBackend(nullptr);
    return result == 0 && stage == 2;
}

TEST(GameWindow, OpensMaximisedTheFirstTimeAndComesBackToASensibleSize) {
    App();
    pd::QtBackend backend;
    bool maximised = false;
    QRect normal, available;
    int menu = 0;
    bool asked = false;
    ASSERT_TRUE(Play(backend, [&](pd::GameWindow* w) {
        if (!asked) {
            asked = true;
            maximised = w->isMaximized();
            available = w->screen()->availableGeometry();
            menu = w->menuBar()->sizeHint().height();
            w->showNormal();
            return false;
        }
        if (w->isMaximized() || w->geometry().height() >= available.height()) return false;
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

TEST_P(Remembered, TheNextRunOpensTheWindowAsThePlayerLeftIt) {
    quiltora_test::UsePrivateConfigHome();
    const QRect placed(60, 40, 700, 560);
    const bool maximise = GetParam().maximised;
    int child = child_test::RunInChild([&] {
        App();
        pd::QtBackend backend;
        enum { Place, Placed, Maximised } stage = Place;
        // The window system answers the start's own maximising at its leisure: on a busy
        // machine its late resize can land after the window took its place. Only a place that
        // held for a while is the player's.
        std::chrono::steady_clock::time_point placedSince;
        bool settled = false;
        bool ok = Play(backend, [&](pd::GameWindow* w) {
            switch (stage) {
                case Place:
                    w->showNormal();
                    w->setGeometry(placed);
                    stage = Placed;
                    return false;
                case Placed:
                    // The window must have its normal place before it is maximised, or
                    // that place is not the one it comes back to.
                    if (w->isMaximized() || w->geometry() != placed) {
                        // A late resize took it away: place it again.
                        if (w->isMaximized()) w->showNormal();
                        w->setGeometry(placed);
                        settled = false;
                        return false;
                    }
                    if (!settled) {
                        settled = true;
                        placedSince = std::chrono::steady_clock::now();
                        return false;
                    }
                    if (std::chrono::steady_clock::now() - placedSince < std::chrono::milliseconds(500)) return false;
                    if (!maximise) return true;
                    w->showMaximized();
                    stage = Maximised;
                    return false;
                case Maximised: return w->isMaximized();
            }
            return false;
        });
        return ok ? 0 : 1;
    });
    ASSERT_EQ(child, 0) << "the first run failed";

    App();
    pd::QtBackend backend;
    bool maximised = !maximise;
    QRect shown, normal;
    bool asked = false;
    int waited = 0;
    std::chrono::steady_clock::time_point since;
    ASSERT_TRUE(Play(backend, [&](pd::GameWindow* w) {
        if (!asked) {
            asked = true;
            maximised = w->isMaximized();
            shown = w->geometry();
            w->showNormal();
            return false;
        }
        if (w->isMaximized()) return false;
        // Normal again; its place may come a moment later, later still on a busy machine.
        // Fifteen seconds are enough for any window system: a place still wrong then is wrong.
        normal = w->geometry();
        if (waited++ == 0) since = std::chrono::steady_clock::now();
        return normal == placed || std::chrono::steady_clock::now() - since > std::chrono::seconds(15);
    }));
    EXPECT_EQ(maximised, maximise);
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
