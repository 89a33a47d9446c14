// What the desktop tests share: one QApplication on the platform the environment names
// (offscreen in the test runs), and a bounded polling timer.
#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QObject>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "shell/run_game.h"
#include "tests/support/headless_game.h"
#include "tests/support/private_config.h"

namespace quiltora_test {

inline QApplication& App() {
    static int argc = 1;
    static char name[] = "quiltoras_test";
    static char* argv[] = {name, nullptr};
    UsePrivateConfigHome();
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Runs the real program as its main() would, from the state of a fresh process, with a
// state folder and a configuration folder of its own (never the real home's).
inline int RunProgram() {
    static char name[] = "quiltoras";
    static char* argv[] = {name, nullptr};
    StartAsAFreshProcess();
    UseFreshStateFolder();
    UsePrivateConfigHome();
    return RunGame(1, argv);
}

// Delivers a mouse event to a widget, at a point in its own coordinates.
inline void SendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
                      Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, buttons, mods);
    QApplication::sendEvent(w, &e);
}

// Runs step every 10 ms from the event loop once the caller's loop runs, until step stops
// the timer. A program that never gets there ends the test process with the message of
// stuck() instead of hanging the suite.
inline void Poll(QTimer& timer, int maxTicks, std::function<std::string()> stuck, std::function<void()> step) {
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [ticks = 0, maxTicks, stuck, step]() mutable {
        if (++ticks > maxTicks) {
            std::fprintf(stderr, "%s\n", stuck().c_str());
            std::_Exit(1);
        }
        step();
    });
    timer.start();
}

}  // namespace quiltora_test
