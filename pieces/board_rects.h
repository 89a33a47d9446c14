// The board's fixed rectangles (board_rects.cpp).
#pragma once

#include "state/game_state.h"

extern const RECT rectSmall;  // (1, 2, 108, 103) staging box
extern const RECT rectLarge;  // (1, 102, 628, 429) whole board
extern const RECT rectLeft;   // (1, 102, 312, 429) left half
extern const RECT rectRight;  // (314, 102, 628, 429) right half
