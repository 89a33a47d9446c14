// Picture, Browse Figures... (command 170, Ctrl+B): every figure of the open file in one
// window, with what the solver and the player's progress know of it; the one chosen is
// played as Select Picture plays it.
#pragma once

#include "state/game_state.h"

void CommandBrowseFigures(HWND hwnd);
