// Dragging a piece as an inverted outline, and putting it down again. The piece is
// erased once at the first step and drawn once at the drop; in between only the
// outline moves.
#include "game/drag_drop.h"

#include "game/sound_cues.h"
#include "pieces/transforms.h"
#include "render/board.h"
#include "render/shapes.h"
#include "state/game_state.h"

// Only a piece of the table can be dragged; anything else (a command that took the piece
// away) leaves the screen and the table alone.
static bool HeldPieceValid(void) { return nWhich >= 0 && nWhich < NO_PIECE; }

static void DrawOutline(HDC hdc) {
    SelectObject(hdc, hBrush[2]);
    SetROP2(hdc, R2_NOT);
    Polygon(hdc, SHAPE[nWhich].ptcurr, 4);
}

void DragShape(HWND hwnd, POINT ptDrag) {
    if (!HeldPieceValid()) return;
    ReleaseClipRgn();
    HDC hdc = GetDC(hwnd);
    if (nDragOn == 0) {
        DrawSingleShape(hdc, nWhich, 0);
        RedrawRgn(hdc);
        if (nMakeMode == 1 && SHAPE[nWhich].nShapeOnBoard == 1) {
            DrawSingleShape(hdc, SAVE_COPY(nWhich), 0);
            RedrawMakeRgn(hdc);
        }
        SelectObject(hdc, hBrush[2]);
        SetROP2(hdc, R2_NOT);
        nDragOn = 1;
        SHAPE[nWhich].nShapeOnBoard = 1;
        SHAPE[nWhich].nShapeSelected = 0;
        nAnyShapeOnBoard = 1;
    } else {
        DrawOutline(hdc);  // inverting it again removes the previous step's outline
    }
    OffsetShapePoints(nWhich, ptDrag.x - ptMouseStart.x, ptDrag.y - ptMouseStart.y);
    Polygon(hdc, SHAPE[nWhich].ptcurr, 4);
    SetROP2(hdc, R2_COPYPEN);
    ResetPenBrush(hdc);
    ReleaseDC(hwnd, hdc);
}

void DropShape(HWND hwnd) {
    if (!HeldPieceValid()) return;
    ReleaseClipRgn();
    HDC hdc = GetDC(hwnd);
    DrawOutline(hdc);
    SetROP2(hdc, R2_COPYPEN);
    ResetPenBrush(hdc);  // the repair below clears with the white brush
    RedrawRgn(hdc);      // the redraw box is taken where the drag ended
    if (nSnap == 1 && SnapShape()) Snapsnd();
    OutOfBounds(nWhich);
    DrawSingleShape(hdc, nWhich, 1);
    if (nMakeMode == 1) DrawSingleShape(hdc, SAVE_COPY(nWhich), 1);
    ReleaseDC(hwnd, hdc);
}
