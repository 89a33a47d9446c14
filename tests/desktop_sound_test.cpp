// The real program on Qt's offscreen platform with no audio driver: the first cue after
// Sound is switched on says once that sound is unavailable; later cues try nothing and say
// nothing until the player switches Sound off and on through the menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "QUILTORA.h"
#include "platform/backend.h"
#include "platform/desktop/qt_backend.h"
#include "platform/desktop/sdl_audio.h"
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

TEST(SoundSwitch, OffAndOnThroughTheMenuTriesTheAudioAgain) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    App();
    std::vector<std::string> lines;
    pd::SdlAudio audio([&](const std::string& line) { lines.push_back(line); });
    pd::QtBackend backend(&audio);
    backend.setSoundSwitch(75);  // Options, Sound
    platform::SetBackend(&backend);
    // Each step: a menu command (positive) or a pick from the bar (negative: button -k-1).
    const std::vector<int> steps = {75, -1, -3, -5, 75, 75, -2, -4};
    std::vector<size_t> linesAfter;
    size_t next = 0;
    int ticks = 0;
    bool aboutClosed = false;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (++ticks > 3000) {
            std::fprintf(stderr, "stuck at step %zu\n", next);
            std::_Exit(1);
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
        if (next > 0) linesAfter.push_back(lines.size());
        if (next == steps.size()) {
            timer.stop();
            w->ActionFor(10)->trigger();
            return;
        }
        int s = steps[next++];
        if (s > 0)
            w->ActionFor(UINT(s))->trigger();
        else
            Click(w->view(), ButtonX(-s - 1), kBarY);
    });
    timer.start();
    EXPECT_EQ(RunProgram(), 0);
    platform::SetBackend(nullptr);
    // On; three cues: one line. Off and on; two cues: one more line.
    EXPECT_EQ(linesAfter, (std::vector<size_t>{0, 1, 1, 1, 1, 1, 2, 2}));
}

}  // namespace
