// The program: starts the desktop back end and runs the game from WINMAIN.
#include "platform/desktop/desktop_main.h"

int main(int argc, char** argv) { return platform::desktop::RunDesktop(argc, argv); }
