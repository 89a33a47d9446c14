#pragma once

#include <string>

namespace platform::desktop {
// Starts Qt and the SDL audio, and runs the game's WINMAIN on the desktop back end.
int RunDesktop(int argc, char** argv);

// The command line as the game reads it: Windows 3.1 handed the program its arguments
// as one line, the arguments after the program name joined by single spaces.
inline std::string JoinArguments(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) line += ' ';
        line += argv[i];
    }
    return line;
}
}  // namespace platform::desktop
