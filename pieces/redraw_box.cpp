// The box around piece nWhich that a redraw repairs.

#include "pieces/transforms.h"
#include "state/game_state.h"

void Invalid(void) {
    if (nWhich < 0 || nWhich > 6) return;  // 7 is no piece: the box stays as it was
    const POINT* pt = SHAPE[nWhich].ptcurr;
    int xmin = pt[0].x, xmax = pt[0].x, ymin = pt[0].y, ymax = pt[0].y;
    for (int k = 1; k < 4; k++) {
        if (pt[k].x < xmin) xmin = pt[k].x;
        if (pt[k].x > xmax) xmax = pt[k].x;
        if (pt[k].y < ymin) ymin = pt[k].y;
        if (pt[k].y > ymax) ymax = pt[k].y;
    }
    rectClip.left = (int16_t)(xmin - 10);
    rectClip.top = (int16_t)(ymin - 10);
    rectClip.right = (int16_t)(xmax + 10);
    rectClip.bottom = (int16_t)(ymax + 10);
}
