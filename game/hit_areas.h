// The hit areas of the mouse gestures. Inside always means strictly inside, so a press
// exactly on the edge of an area counts as outside.
#pragma once

#include "pieces/board_rects.h"
#include "render/board.h"
#include "state/game_state.h"

inline bool PointInside(const RECT& rc, POINT pt) {
    return rc.left < pt.x && pt.x < rc.right && rc.top < pt.y && pt.y < rc.bottom;
}

// Width and height of the loaded shape-bar bitmap (0, 0 when it failed to load).
inline void ShapeBarSize(int* width, int* height) {
    BITMAP bm = {};
    if (hBitmap == 0 || GetObject(hBitmap, sizeof(BITMAP), &bm) == 0) {
        bm.bmWidth = 0;
        bm.bmHeight = 0;
    }
    *width = bm.bmWidth;
    *height = bm.bmHeight;
}

inline bool InShapeBar(int x, int y) {
    int nWidth, nHeight;
    ShapeBarSize(&nWidth, &nHeight);
    return xStart + 115 < x && x < xStart + 115 + nWidth && yStart + 26 < y && y < yStart + 26 + nHeight;
}

// Left presses reach the staging box and the play area of the level.
inline bool InLeftPressArea(POINT pt) {
    const RECT& rcPlay = (nLevel == 3) ? rectLeft : rectLarge;
    return PointInside(rcPlay, pt) || PointInside(rectSmall, pt);
}

// Right presses reach the play area only: the staged piece cannot be rotated.
inline bool InRightPressArea(POINT pt) {
    return PointInside((nLevel == 3) ? rectLeft : rectLarge, pt);
}
