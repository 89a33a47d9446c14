// The real program on Qt's offscreen platform, Sound switched through its menu: with an
// audio driver that works (SDL's dummy) the mark stays on and nothing is said; with one
// that fails, switching Sound on tells the player once, in a message box over the window,
// and the mark goes off with the setting, so that the menu never shows sound that cannot
// play. Switching it on again tries the audio again.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "QUILTORA.h"
#include "platform/backend.h"
#include "platform/desktop/dialog_window.h"
#include "platform/desktop/game_window.h"
#include "platform/desktop/qt_backend.h"
#include "platform/desktop/sdl_audio.h"
#include "platform/desktop/surface_view.h"
#include "platform/menu.h"
#include "shell/run_game.h"
#include "tests/play_scenarios.h"
#include "tests/support/desktop_app.h"
#include "tests/support/private_config.h"

namespace pd = platform::desktop;
using namespace play_test;

namespace {

using quiltora_test::App;
using quiltora_test::RunProgram;

void Click(pd::SurfaceView* v, int x, int y) {
    QPoint at = v->ClientToView(x, y);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), v->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), v->mapToGlobal(QPointF(at)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(v, &press);
    QApplication::sendEvent(v, &release);
}

// What is seen after a step.
struct Seen {
    size_t lines;   // lines from the audio about sound being unavailable
    size_t boxes;   // message boxes shown to the player
    bool checked;   // Sound's check mark, in the window's menu
    int16_t flag;   // the game's setting
    bool operator==(const Seen& o) const {
        return lines == o.lines && boxes == o.boxes && checked == o.checked && flag == o.flag;
    }
};

void PrintTo(const Seen& s, std::ostream* os) {
    *os << "{lines " << s.lines << ", boxes " << s.boxes << ", " << (s.checked ? "checked" : "unchecked") << ", flag "
        << s.flag << "}";
}

struct SoundCase {
    const char* name;
    const char* driver;
    std::vector<int> steps;  // 75: Options, Sound; -k: a pick from the bar (button k-1), a cue
    std::vector<Seen> seen;  // after each step
};

void PrintTo(const SoundCase& c, std::ostream* os) { *os << c.name; }

class SoundSwitch : public ::testing::TestWithParam<SoundCase> {};

TEST_P(SoundSwitch, TheMarkShowsWhetherSoundCanPlayAndAFailureIsToldOnce) {
    const SoundCase& c = GetParam();
    setenv("SDL_AUDIODRIVER", c.driver, 1);
    App();
    std::vector<std::string> lines;
    pd::SdlAudio audio([&](const std::string& line) { lines.push_back(line); });
    pd::QtBackend backend(&audio);
    backend.setSoundSwitch(75);  // Options, Sound
    platform::SetBackend(&backend);
    std::vector<Seen> seen;
    std::vector<std::string> boxTexts;
    size_t next = 0;
    int ticks = 0;
    bool aboutClosed = false, boxBeforeAbout = false;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (++ticks > 3000) {
            std::fprintf(stderr, "stuck at step %zu\n", next);
            std::_Exit(1);
        }
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            if (!aboutClosed) boxBeforeAbout = true;
            boxTexts.push_back(box->text().toStdString());
            box->accept();
            return;
        }
        pd::GameWindow* w = backend.mainWindow();
        if (!w) return;
        if (!aboutClosed) {
            if (!backend.dialog()) return;
            backend.dialog()->reject();
            aboutClosed = true;
            return;
        }
        if (backend.dialog()) return;
        if (next > 0) {
            const platform::MenuItem* item = platform::FindMenuItem(GetMenu(w->hwnd()), 75);
            const bool model = item && item->checked;
            EXPECT_EQ(w->ActionFor(75)->isChecked(), model) << "the window's menu shows the model, step " << next;
            seen.push_back({lines.size(), boxTexts.size(), model, nSoundFlag});
        }
        if (next == c.steps.size()) {
            timer.stop();
            w->ActionFor(10)->trigger();
            return;
        }
        int s = c.steps[next++];
        if (s > 0)
            w->ActionFor(UINT(s))->trigger();
        else
            Click(w->view(), ButtonX(-s - 1), kBarY);
    });
    timer.start();
    EXPECT_EQ(RunProgram(), 0);
    platform::SetBackend(nullptr);
    EXPECT_EQ(seen, c.seen);
    EXPECT_FALSE(boxBeforeAbout) << "the start with its About box is as it always was";
    for (const std::string& text : boxTexts) {
        EXPECT_NE(text.find("No sound can be played: no audio driver"), std::string::npos) << text;
        EXPECT_NE(text.find("switched off"), std::string::npos) << text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Drivers, SoundSwitch,
    ::testing::Values(
        // On; two cues; on again (the mark went off); a cue.
        SoundCase{"AFailingDriver",
                  "no-such-driver",
                  {75, -1, -3, 75, -2},
                  {{1, 1, false, 0}, {1, 1, false, 0}, {1, 1, false, 0}, {2, 2, false, 0}, {2, 2, false, 0}}},
        // On; two cues; off; on; a cue.
        SoundCase{"TheDummyDriver",
                  "dummy",
                  {75, -1, -3, 75, 75, -2},
                  {{0, 0, true, 1}, {0, 0, true, 1}, {0, 0, true, 1}, {0, 0, false, 0}, {0, 0, true, 1}, {0, 0, true, 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
