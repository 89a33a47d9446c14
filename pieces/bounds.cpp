// Keeping a piece's polygon inside the bounds of the current skill level.

#include "pieces/board_rects.h"
#include "pieces/transforms.h"
#include "state/game_state.h"

void KeepPieceInside(tangshape& piece, const RECT& rc) {
    const int left = rc.left + 2, right = rc.right - 2;
    const int top = rc.top + 2, bottom = rc.bottom - 3;  // 3 at the bottom, not 2
    int xmin = left, xmax = right, ymin = top, ymax = bottom;
    POINT* pt = piece.ptcurr;
    for (int k = 0; k < 4; k++) {
        if (pt[k].x < xmin) xmin = pt[k].x;
        if (pt[k].x > xmax) xmax = pt[k].x;
        if (pt[k].y < ymin) ymin = pt[k].y;
        if (pt[k].y > ymax) ymax = pt[k].y;
    }
    int xmin2 = xmin - left;   // zero or negative
    int xmax2 = xmax - right;  // zero or positive
    int ymin2 = ymin - top;
    int ymax2 = ymax - bottom;
    OffsetPiece(piece, -xmin2 - xmax2, -ymin2 - ymax2);
}

void OutOfBounds(int nshapenum) {
    if (nshapenum < 0 || nshapenum > 6) return;  // 7 is no piece
    KeepPieceInside(SHAPE[nshapenum], (nLevel == 3) ? rectLeft : rectLarge);
}
