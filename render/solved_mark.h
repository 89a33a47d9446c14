// The mark of a solved figure: the board's frame in green, and its ground (solved_mark.cpp).
#pragma once

#include "state/game_state.h"

// The green of a solved figure: no piece has it.
#define SOLVED_COLOR RGB(0, 176, 80)
// The light green the board's empty ground takes while a solved figure is shown: no piece
// has it either, so the hit test by colour never takes it for one.
#define SOLVED_FILL RGB(176, 228, 190)
// Draws the board's border and shadows in SOLVED_COLOR (bSolved 1) or as the frame has them.
void DrawSolvedFrame(HDC hdc, int bSolved);
// Clears the inside of the board in SOLVED_FILL (bSolved 1) or white, with the centre line
// at Expert: the ground the silhouette and the pieces are drawn on.
void DrawSolvedFill(HDC hdc, int bSolved);
// The whole board again for the shown state: its ground, the silhouette (at Expert in
// SOLVED_COLOR while solved), the pieces and the border, in a full paint's order.
void DrawSolvedBoard(HDC hdc, int bSolved);
