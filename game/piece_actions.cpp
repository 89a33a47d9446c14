// What a click does to pieces on the board: rotate one, return one or all to the shape
// bar, switch them to black and back.
#include "game/piece_actions.h"

#include "game/hit_areas.h"
#include "game/menu_rules.h"
#include "game/sound_cues.h"
#include "pieces/transforms.h"
#include "render/board.h"
#include "render/shapes.h"
#include "state/game_state.h"

// Takes piece nWhich off the screen and repairs what lay under it (and, in Save Mode, its
// black copy in the right half).
static void EraseAndRepair(HDC hdc) {
    DrawSingleShape(hdc, nWhich, 0);
    RedrawRgn(hdc);
    if (nMakeMode == 1 && SHAPE[nWhich].nShapeOnBoard == 1) {
        DrawSingleShape(hdc, SAVE_COPY(nWhich), 0);
        RedrawMakeRgn(hdc);
    }
}

static void PutHome(int i) {
    for (int k = 0; k < 6; k++) SHAPE[i].ptcurr[k] = SHAPE[i].ptorg[k];
    SHAPE[i].nShapeOnBoard = 0;
    SHAPE[i].nShapeSelected = 0;
}

void RotateShape(HWND hwnd, int nDirection) {
    if (nWhich < 0 || nWhich >= NO_PIECE) return;
    ReleaseClipRgn();
    HDC hdc = GetDC(hwnd);
    EraseAndRepair(hdc);
    RotateShapePoints(nWhich, nDirection);
    OutOfBounds(nWhich);  // a rotated piece is not snapped
    DrawSingleShape(hdc, nWhich, 1);
    if (nMakeMode == 1 && SHAPE[nWhich].nShapeOnBoard == 1) DrawSingleShape(hdc, SAVE_COPY(nWhich), 1);
    ReleaseDC(hwnd, hdc);
}

void ReturnOneShape(HWND hwnd) {
    ReleaseClipRgn();
    HDC hdc = GetDC(hwnd);
    EraseAndRepair(hdc);
    PutHome(nWhich);
    int nWidth, nHeight;
    ShapeBarSize(&nWidth, &nHeight);
    InvertTool(hdc, nHeight, 0, nWhich);

    // The cue is the returned piece's own sound. A piece staged in the box stays staged,
    // so the next pick from the bar raises its button; if the returned piece was the one
    // last picked, nothing is staged any more.
    int16_t nStaged = nShape;
    nShape = nWhich;
    SelectSnd();
    nShape = (nStaged == nWhich) ? NO_PIECE : nStaged;

    ReleaseDC(hwnd, hdc);
    CheckFlags(hMenu);
    nWhich = NO_PIECE;
}

void ReplaceShapes(HWND hwnd) {
    HDC hdc = GetDC(hwnd);
    int nWidth, nHeight;
    ShapeBarSize(&nWidth, &nHeight);
    for (int i = 0; i < 7; i++) {
        if (SHAPE[i].nShapeOnBoard != 1 && SHAPE[i].nShapeSelected != 1) continue;
        DrawSingleShape(hdc, i, 0);
        if (nMakeMode == 1 && SHAPE[i].nShapeOnBoard == 1) DrawSingleShape(hdc, SAVE_COPY(i), 0);
        PutHome(i);
        InvertTool(hdc, nHeight, 0, i);
    }
    ReleaseDC(hwnd, hdc);
    nBlackSwitch = 0;
    nAnyShapeOnBoard = 0;
    nWhich = NO_PIECE;
    nShape = NO_PIECE;
}

void ColorShapesBlack(HWND hwnd) {
    nBlackSwitch = (nBlackSwitch == 1) ? 0 : 1;
    HDC hdc = GetDC(hwnd);
    DrawColorShapes(hdc);  // black while nBlackSwitch is 1; a staged piece keeps its colour
    ReleaseDC(hwnd, hdc);
}
