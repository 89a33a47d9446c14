// The main window's caption (caption.cpp): the program name, the picture file or
// "(Untitled)", the name of the figure in play when it has one (pictures/figure_names.h), and
// " - Solved" while nSolvedShown says the board shows a solved figure.
#pragma once

#include "state/game_state.h"

void SetWindowCaption(HWND hwnd);
// The same, only when the caption would change: after a command, which may have put
// another figure in play (its name follows the file name).
void UpdateWindowCaption(HWND hwnd);
