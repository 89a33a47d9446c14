// The board rectangles: staging box, whole board and its two halves.
#include "pieces/board_rects.h"

const RECT rectSmall = {1, 2, 108, 103};
const RECT rectLarge = {1, 102, 628, 429};
const RECT rectLeft = {1, 102, 312, 429};
const RECT rectRight = {314, 102, 628, 429};
