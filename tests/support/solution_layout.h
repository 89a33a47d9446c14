// A figure's solution laid on the board, for the tests and benchmarks of the solved check.
#pragma once

#include "QUILTORA.h"

namespace quiltora_test {

// Lays the solution `pts` (the picture's points, as ptSelect holds them) on the board at
// Expert as a player would have built it: every piece on the board, in the left half (313
// pixels left of the silhouette), with the figure as the picture in play.
inline void LayOutSolution(const POINT pts[7][6]) {
    DefineTangShapes();
    nLevel = 3;
    nMakeMode = 0;
    nPicOnBoard = 1;
    for (int i = 0; i < 7; i++) {
        SHAPE[i].nShapeOnBoard = 1;
        for (int k = 0; k < 6; k++) {
            ptSelect[i][k] = pts[i][k];
            SHAPE[i].ptcurr[k] = POINT{int16_t(pts[i][k].x - 313), pts[i][k].y};
        }
    }
}

}  // namespace quiltora_test
