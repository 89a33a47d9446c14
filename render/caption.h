// The main window's caption (caption.cpp): the program name, the picture file or
// "(Untitled)", and " - Solved" while nSolvedShown says the board shows a solved figure.
#pragma once

#include "state/game_state.h"

void SetWindowCaption(HWND hwnd);
