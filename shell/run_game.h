// Starting the game as Windows 3.1 started a program: the resources registered, the
// program's arguments joined by spaces into one command line, and WINMAIN called.
#pragma once

#include <string>

// The command line WINMAIN gets: argv[1] ... argv[argc - 1] joined by single spaces.
std::string JoinCommandLine(int argc, char** argv);

// Registers the resources and runs WINMAIN with the joined command line on whatever back
// end is installed. Returns WINMAIN's result.
int RunGame(int argc, char** argv);
