// Moving a piece by a pixel offset.
#include "QUILTORA.h"

void OffsetShapePoints(int nIndex, int dx, int dy) {
    if (nIndex < 0 || nIndex > 6) return;  // 7 is no piece
    // FAITHFUL: computed in int, stored back into 16 bits, wrapping as the original did.
    for (int k = 0; k < 6; k++) {
        SHAPE[nIndex].ptcurr[k].x = (int16_t)(SHAPE[nIndex].ptcurr[k].x + dx);
        SHAPE[nIndex].ptcurr[k].y = (int16_t)(SHAPE[nIndex].ptcurr[k].y + dy);
    }
}
