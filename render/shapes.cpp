// What lies on the board: the pieces in their colours (or black), the silhouette of the
// chosen picture for the skill level, the black Save Mode copies 313 pixels to the right,
// and the repair of the box around a piece that was taken off the screen.
#include "render/shapes.h"

#include "pieces/board_rects.h"
#include "pieces/transforms.h"
#include "render/board.h"
#include "state/game_state.h"

namespace {

bool IsPiece(int nIndex) { return nIndex >= 0 && nIndex <= 6; }
bool IsCopy(int nIndex) { return nIndex >= SAVE_COPY(0) && nIndex <= SAVE_COPY(6); }

}  // namespace

void ReleaseClipRgn(void) {
    if (hClipRgn != 0) {
        DeleteObject(hClipRgn);
        hClipRgn = 0;
    }
}

void DrawSingleShape(HDC hdc, int nIndex, int mode) {
    if (mode != 0 && mode != 1) return;
    if (!IsPiece(nIndex) && !IsCopy(nIndex)) return;  // no such piece or copy
    if (mode == 1) {
        if (nIndex < 0 || nBlackSwitch == 1) {
            SelectObject(hdc, hBrush[1]);
        } else {
            SelectObject(hdc, SHAPE[nIndex].hPen);
            SelectObject(hdc, SHAPE[nIndex].hBrush);
        }
    } else {
        SelectObject(hdc, hPen[0]);
    }
    if (nIndex >= 0) {
        int n = SHAPE[nIndex].polypts;
        if (n > 6) n = 6;
        Polygon(hdc, SHAPE[nIndex].ptcurr, n);
    } else {
        POINT ptMake[4];
        for (int k = 0; k < 4; ++k) {
            ptMake[k].x = int16_t(SHAPE[nIndex + SAVE_COPY_OFFSET].ptcurr[k].x + 313);
            ptMake[k].y = SHAPE[nIndex + SAVE_COPY_OFFSET].ptcurr[k].y;
        }
        Polygon(hdc, ptMake, 4);
    }
    ResetPenBrush(hdc);
}

void DrawColorShapes(HDC hdc) {
    for (int i = 0; i < 7; ++i)
        if (SHAPE[i].nShapeOnBoard == 1 && i != nWhich) DrawSingleShape(hdc, i, 1);
}

void DrawMakePic(HDC hdc) {
    for (int i = 0; i < 7; ++i)
        if (SHAPE[i].nShapeOnBoard == 1) DrawSingleShape(hdc, SAVE_COPY(i), 1);
}

void RedrawMakeRgn(HDC hdc) {
    for (int i = 0; i < 7; ++i)
        if (SHAPE[i].nShapeOnBoard == 1 && i != nWhich) DrawSingleShape(hdc, SAVE_COPY(i), 1);
}

void RedrawRgn(HDC hdc) {
    // Callers release the previous region first; one left over is released here rather
    // than lost, so only one region is ever held.
    ReleaseClipRgn();
    if (IsPiece(nWhich)) Invalid();
    hClipRgn = CreateRectRgnIndirect(&rectClip);
    SelectObject(hdc, hClipRgn);
    if (nPicOnBoard == 1 && nLevel != 3) ShowSelect(hdc);
    DrawColorShapes(hdc);
    if (hEntireRgn != 0)
        SelectObject(hdc, hEntireRgn);
    else
        SelectClipRgn(hdc, 0);
}

void ShowSelect(HDC hdc) {
    // FAITHFUL: at Expert the cleared box's left border at column 315 stands beside the
    // centre line at 314, so the board shows a double line there.
    if (nLevel == 3)
        Rectangle(hdc, rectRight.left + 1, rectRight.top, rectRight.right, rectRight.bottom);
    else
        Rectangle(hdc, rectLarge.left, rectLarge.top, rectLarge.right, rectLarge.bottom);

    const bool answer = nSelectColor == 1;
    bool ownColours = false;
    if (nLevel == 3) {
        if (answer)
            ownColours = true;
        else
            SelectObject(hdc, hBrush[1]);
    } else if (nLevel == 2 && !answer) {
        SelectObject(hdc, hBrush[1]);
    } else {
        SelectObject(hdc, hBrush[2]);
    }

    if (nSelectIndex >= 0 && nSelectIndex < MAXPICS) {
        const int shift = nLevel == 3 ? 0 : 156;
        for (int i = 0; i < 7; ++i) {
            for (int k = 0; k < 6; ++k) ptSelect[i][k].x = int16_t(ptPics[nSelectIndex][i][k].x - shift);
            if (ownColours) {
                SelectObject(hdc, SHAPE[i].hBrush);
                SelectObject(hdc, SHAPE[i].hPen);
            }
            Polygon(hdc, ptSelect[i], 4);
        }
    }
    ResetPenBrush(hdc);
}

void ShapeBrushPen(void) {
    for (int i = 0; i < 7; ++i) {
        if (SHAPE[i].hBrush) DeleteObject(SHAPE[i].hBrush);
        if (SHAPE[i].hPen) DeleteObject(SHAPE[i].hPen);
        SHAPE[i].hBrush = CreateSolidBrush(COLORREF(SHAPE[i].lShapeColor));
        SHAPE[i].hPen = CreatePen(PS_SOLID, 0, COLORREF(SHAPE[i].lShapeColor));
    }
}
