#pragma once

#include <string>

namespace platform::desktop {

// Who the program is, as the desktop shows it. The back end knows no program of its own:
// main() hands it this.
struct ProgramIdentity {
    std::string displayName;  // window titles where the program sets none
    std::string name;         // the desktop entry's name, and the icon's name in the theme
    std::string iconFile;     // the icon, relative to the data folder
    // The menu command whose check mark switches the sounds (0: none). Switching sound on
    // after the audio device failed tries the device again.
    unsigned soundSwitch = 0;
};

// Tells Qt who the program is: its names and the window icon every window carries (the
// icon in the data folder, else the installed freedesktop icon, else the theme's).
// Needs the QApplication to exist.
void ApplyProgramIdentity(const ProgramIdentity& program);

// Starts Qt and the SDL audio, installs the desktop back end and runs the program's entry
// (which registers its resources and calls its WINMAIN) on it. Returns the entry's result.
int RunDesktop(int argc, char** argv, const ProgramIdentity& program, int (*entry)(int argc, char** argv));

}  // namespace platform::desktop
