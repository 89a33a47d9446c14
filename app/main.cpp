// The program: installs the desktop back end, tells it who the program is, and runs the
// game from WINMAIN on it.
#include "platform/desktop/desktop_main.h"
#include "shell/run_game.h"

int main(int argc, char** argv) {
    // Options, Sound (75) switches the cues.
    const platform::desktop::ProgramIdentity quiltoras{"QUILTORAs", "quiltoras", "icons/hicolor/32x32/apps/quiltoras.png",
                                                       75};
    return platform::desktop::RunDesktop(argc, argv, quiltoras, RunGame);
}
