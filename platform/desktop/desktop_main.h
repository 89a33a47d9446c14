#pragma once

#include <string>

namespace platform::desktop {
// Starts Qt and the SDL audio, and runs the game's WINMAIN on the desktop back end.
int RunDesktop(int argc, char** argv);
// The command line as the game reads it: the arguments after the program name, joined
// by single spaces.
std::string JoinArguments(int argc, char** argv);
}
