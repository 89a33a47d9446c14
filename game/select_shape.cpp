// Taking a piece from the shape bar, and finding the piece under the mouse by its colour.
#include "game/select_shape.h"

#include "game/hit_areas.h"
#include "pieces/board_rects.h"
#include "render/board.h"
#include "render/shapes.h"
#include "state/game_state.h"

int SelectShape(HWND hwnd, int x, int y, int nOldShape) {
    int nWidth, nHeight;
    ShapeBarSize(&nWidth, &nHeight);
    if (!InShapeBar(x, y)) return nOldShape;

    int k = 0;
    for (; k < 7; k++) {
        int xLeft = xToolCoord[0] + 73 * k;
        if (xLeft < x && x < xLeft + 71) break;
    }
    if (k == 7) return nOldShape;  // between two buttons
    if (k == nOldShape) return k;

    HDC hdc = GetDC(hwnd);
    if (nOldShape >= 0 && nOldShape < 7 && SHAPE[nOldShape].nShapeOnBoard == 0 && nDidPaint == 0) {
        InvertTool(hdc, nHeight, 0, nOldShape);
        nDidPaint = 0;
    }
    if (SHAPE[k].nShapeOnBoard == 0) {
        InvertTool(hdc, nHeight, 1, k);
        nDidPaint = 0;
    }
    // Frame and clear the staging box with the context's white brush and black pen.
    Rectangle(hdc, rectSmall.left, rectSmall.top, rectSmall.right, rectSmall.bottom);
    if (SHAPE[k].nShapeOnBoard == 0) {
        for (int i = 0; i < 6; i++) SHAPE[k].ptcurr[i] = SHAPE[k].ptorg[i];
    }
    DrawSingleShape(hdc, k, 1);  // in the staging box, or where it lies on the board
    ReleaseDC(hwnd, hdc);

    SHAPE[k].nShapeSelected = 1;
    if (nOldShape >= 0 && nOldShape < 7) SHAPE[nOldShape].nShapeSelected = 0;
    return k;
}

int WhichShape(HWND hwnd, POINT ptWhich) {
    HDC hdc = GetDC(hwnd);
    COLORREF dColor = GetPixel(hdc, ptWhich.x, ptWhich.y);
    ReleaseDC(hwnd, hdc);
    int32_t lColor = (int32_t)PALETTERGB(GetRValue(dColor), GetGValue(dColor), GetBValue(dColor));
    for (int i = 0; i < 7; i++) {
        if (SHAPE[i].lShapeColor == lColor) return i;
    }
    return 7;
}
