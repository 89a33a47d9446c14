// The mark of a solved figure: the board's frame in green (solved_mark.cpp).
#pragma once

#include "state/game_state.h"

// The green of a solved figure: no piece has it.
#define SOLVED_COLOR RGB(0, 176, 80)
// Draws the board's border and shadows in SOLVED_COLOR (bSolved 1) or as the frame has them.
void DrawSolvedFrame(HDC hdc, int bSolved);
