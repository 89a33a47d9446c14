#include "platform/desktop/desktop_main.h"

#include <unistd.h>

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/backend.h"
#include "platform/data_path.h"
#include "platform/desktop/qt_backend.h"
#include "platform/desktop/sdl_audio.h"
#include "shell/run_game.h"

namespace platform::desktop {

namespace {

std::chrono::steady_clock::time_point g_start;

// QUILTORA_STARTUP_PROBE=1 (the start-up benchmark, the package check): report when the
// board first reached the screen and the data folder it was drawn from, and end there.
void ReportFirstPaintAndExit() {
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - g_start).count();
    std::printf("first-paint-ms %.3f\n", ms);
    std::printf("data-dir %s\n", FirstDataDir().c_str());
    std::fflush(stdout);
    _exit(0);
}

}  // namespace

int RunDesktop(int argc, char** argv) {
    g_start = std::chrono::steady_clock::now();
    QApplication app(argc, argv);  // takes its own options (-platform ...) out of argv
    QApplication::setApplicationName(QStringLiteral("QUILTORAs"));
    QApplication::setDesktopFileName(QStringLiteral("quiltoras"));

    SdlAudio audio;
    QtBackend backend(&audio);
    if (const char* probe = std::getenv("QUILTORA_STARTUP_PROBE"); probe && *probe == '1')
        backend.setFirstPaintHook(ReportFirstPaintAndExit);
    SetBackend(&backend);

    int result = RunGame(argc, argv);

    SetBackend(nullptr);
    return result;
}

}  // namespace platform::desktop
