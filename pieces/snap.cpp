// Snapping a dropped piece onto the first corner of another piece within 2 pixels.
#include <cstdlib>

#include "pieces/transforms.h"
#include "state/game_state.h"

int SnapPiece(tangshape set[7], int nIndex) {
    if (nIndex < 0 || nIndex > 6) return 0;  // 7 is no piece
    // FAITHFUL: the first match wins, not the nearest: lowest other piece, then lowest own
    // corner, then lowest target corner.
    for (int i = 0; i < 7; i++) {
        if (set[i].nShapeOnBoard != 1 || i == nIndex) continue;
        for (int j = 0; j < 4; j++) {
            const POINT& own = set[nIndex].ptcurr[j];
            for (int k = 0; k < 4; k++) {
                const POINT& target = set[i].ptcurr[k];
                int deltax = std::abs(target.x - own.x);
                int deltay = std::abs(target.y - own.y);
                if (deltax <= 2 && deltay <= 2) {
                    OffsetPiece(set[nIndex], target.x - own.x, target.y - own.y);
                    return 1;
                }
            }
        }
    }
    return 0;
}

int SnapShape(void) { return SnapPiece(SHAPE, nWhich); }
