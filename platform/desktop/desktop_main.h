#pragma once

namespace platform::desktop {
// Starts Qt and the SDL audio, and runs the game (resources, command line, WINMAIN) on
// the desktop back end.
int RunDesktop(int argc, char** argv);
}  // namespace platform::desktop
