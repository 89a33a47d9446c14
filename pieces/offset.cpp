// Moving a piece by a pixel offset.

#include "pieces/transforms.h"
#include "state/game_state.h"

void OffsetPiece(tangshape& piece, int dx, int dy) {
    // FAITHFUL: computed in int, stored back into 16 bits, wrapping as the original did.
    for (int k = 0; k < 6; k++) {
        piece.ptcurr[k].x = (int16_t)(piece.ptcurr[k].x + dx);
        piece.ptcurr[k].y = (int16_t)(piece.ptcurr[k].y + dy);
    }
}

void OffsetShapePoints(int nIndex, int dx, int dy) {
    if (nIndex < 0 || nIndex > 6) return;  // 7 is no piece
    OffsetPiece(SHAPE[nIndex], dx, dy);
}
