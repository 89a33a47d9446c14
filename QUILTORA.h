// QUILTORAs: every layer of the game in one include, for the code that sees them all (the
// shell, the program, tests and tools). A game folder includes the headers of its own layer
// and of those below it instead (docs/ARCHITECTURE.md).
#pragma once

#include "game/game.h"
#include "shell/windowproc.h"
#include "shell/winmain.h"
