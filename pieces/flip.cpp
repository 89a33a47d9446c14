// Mirroring a piece about the vertical line through its point 5.

#include "pieces/transforms.h"
#include "state/game_state.h"

void FlipPiece(tangshape& piece) {
    POINT* pt = piece.ptcurr;
    int XC = pt[5].x;
    for (int k = 0; k < 5; k++) pt[k].x = (int16_t)(2 * XC - pt[k].x);
}

void FlipShape(void) {
    if (nWhich < 0 || nWhich > 6) return;  // 7 is no piece
    FlipPiece(SHAPE[nWhich]);
}
