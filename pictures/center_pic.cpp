// Centring the figure on the board into the stored frame of the right half.
#include "pictures/center_pic.h"

#include "pieces/board_rects.h"
#include "state/game_state.h"

void CenterPic(void) {
    int xmin = SHAPE[0].ptcurr[0].x, xmax = xmin;
    int ymin = SHAPE[0].ptcurr[0].y, ymax = ymin;
    for (int i = 0; i < 7; i++) {
        for (int k = 0; k < 4; k++) {
            const POINT& pt = SHAPE[i].ptcurr[k];
            if (pt.x < xmin) xmin = pt.x;
            if (pt.x > xmax) xmax = pt.x;
            if (pt.y < ymin) ymin = pt.y;
            if (pt.y > ymax) ymax = pt.y;
        }
    }
    int16_t nPicWidth = (int16_t)(xmax - xmin);
    int16_t nPicHeight = (int16_t)(ymax - ymin);
    // Offsets start from the edges of rectRight, not from the edges shrunk by 2: every
    // picture file depends on this frame.
    int16_t nXadd = (int16_t)(((rectRight.right - 2) - (rectRight.left + 2) - nPicWidth) / 2);
    int16_t nYadd = (int16_t)(((rectRight.bottom - 2) - (rectRight.top + 2) - nPicHeight) / 2);
    for (int i = 0; i < 7; i++) {
        for (int k = 0; k < 6; k++) {
            ptSave[i][k].x = (int16_t)(SHAPE[i].ptcurr[k].x - xmin + rectRight.left + nXadd);
            ptSave[i][k].y = (int16_t)(SHAPE[i].ptcurr[k].y - ymin + rectRight.top + nYadd);
        }
    }
}
