// Snapping a dropped piece onto the first corner of another piece within 2 pixels.
#include <cstdlib>

#include "QUILTORA.h"

void SnapShape(void) {
    if (nWhich < 0 || nWhich > 6) return;  // 7 is no piece
    // FAITHFUL: the first match wins, not the nearest: lowest other piece, then lowest own
    // corner, then lowest target corner.
    for (int i = 0; i < 7; i++) {
        if (SHAPE[i].nShapeOnBoard != 1 || i == nWhich) continue;
        for (int j = 0; j < 4; j++) {
            const POINT& own = SHAPE[nWhich].ptcurr[j];
            for (int k = 0; k < 4; k++) {
                const POINT& target = SHAPE[i].ptcurr[k];
                int deltax = std::abs(target.x - own.x);
                int deltay = std::abs(target.y - own.y);
                if (deltax <= 2 && deltay <= 2) {
                    OffsetShapePoints(nWhich, target.x - own.x, target.y - own.y);
                    Snapsnd();
                    return;
                }
            }
        }
    }
}
