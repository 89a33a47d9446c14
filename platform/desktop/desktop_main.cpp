#include "platform/desktop/desktop_main.h"

#include <unistd.h>

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/backend.h"
#include "platform/data_path.h"
#include "platform/desktop/qt_backend.h"
#include "platform/desktop/sdl_audio.h"

namespace platform::desktop {

namespace {

// Set first thing in RunDesktop, so the reported time includes Qt's own start; the paint hook
// takes no arguments and reads it from here.
std::chrono::steady_clock::time_point g_start;

// QUILTORA_STARTUP_PROBE=1 (the start-up benchmark, the package check): report when the
// board first reached the screen and the data folder it was drawn from, and end there.
void ReportFirstPaintAndExit() {
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - g_start).count();
    std::printf("first-paint-ms %.3f\n", ms);
    std::printf("data-dir %s\n", FirstDataDir().c_str());
    // _exit flushes no stdio buffers, so without this the two lines could be lost when stdout is a
    // pipe.
    std::fflush(stdout);
    _exit(0);
}

QIcon FindProgramIcon(const ProgramIdentity& program) {
    std::vector<std::string> candidates;
    if (!program.iconFile.empty())
        if (auto p = FindDataFile(program.iconFile); !p.empty()) candidates.push_back(p);
    std::error_code ec;
    // A failed read only sets ec and drops this candidate. For a program foo in /usr/bin the two
    // parent steps give /usr, hence /usr/share/icons/hicolor/32x32/apps/foo.png.
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && !program.name.empty())
        candidates.push_back(
            (exe.parent_path().parent_path() / "share/icons/hicolor/32x32/apps" / (program.name + ".png")).string());
    for (const auto& c : candidates)
        if (QFileInfo::exists(QString::fromStdString(c))) return QIcon(QString::fromStdString(c));
    return program.name.empty() ? QIcon() : QIcon::fromTheme(QString::fromStdString(program.name));
}

}  // namespace

void ApplyProgramIdentity(const ProgramIdentity& program) {
    // The name only, and no display name: Qt would add a display name to every title it
    // hands the window system ("QUILTORAs - FILE — QUILTORAs"), while the game's caption
    // names the program itself. Without one, the name stands where a title is empty.
    QApplication::setApplicationName(QString::fromStdString(program.displayName));
    QApplication::setDesktopFileName(QString::fromStdString(program.name));
    // Every window of the program (dialogs, message boxes, help) carries its icon.
    QApplication::setWindowIcon(FindProgramIcon(program));
}

int RunDesktop(int argc, char** argv, const ProgramIdentity& program, int (*entry)(int argc, char** argv)) {
    g_start = std::chrono::steady_clock::now();
    QApplication app(argc, argv);  // takes its own options (-platform ...) out of argv
    ApplyProgramIdentity(program);

    // Locals die in reverse order: first the back end, which holds a pointer to the audio, then
    // the audio, then the QApplication that the widgets need.
    SdlAudio audio;
    QtBackend backend(&audio);
    backend.setSoundSwitch(program.soundSwitch);
    if (const char* probe = std::getenv("QUILTORA_STARTUP_PROBE"); probe && *probe == '1')
        backend.setFirstPaintHook(ReportFirstPaintAndExit);
    SetBackend(&backend);

    int result = entry(argc, argv);

    SetBackend(nullptr);
    return result;
}

}  // namespace platform::desktop
