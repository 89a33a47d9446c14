// The four mouse branches of the window procedure: the gesture table. The tests of each
// message are made in order and the first that applies decides.
#include "game/mouse_gestures.h"

#include "game/drag_drop.h"
#include "game/hit_areas.h"
#include "game/menu_rules.h"
#include "game/piece_actions.h"
#include "game/select_shape.h"
#include "game/sound_cues.h"
#include "pieces/board_rects.h"
#include "render/shapes.h"
#include "state/game_state.h"

void MouseLButtonDown(HWND hwnd, WPARAM wParam, POINT ptMouse) {
    // Every press starts a new gesture: a piece armed by a press whose release went to
    // another window is let go, so this press's release cannot turn or drag it.
    if (nDragOn == 0) {
        nWhich = NO_PIECE;
        nDirFlag = 0;
    }
    if (wParam & MK_RBUTTON) return;
    if (wParam & MK_SHIFT) {  // Ctrl is not looked at
        if (nAnyShapeOnBoard == 1) ColorShapesBlack(hwnd);
        return;
    }
    if (nBlackSwitch == 1) return;
    if (InShapeBar(ptMouse.x, ptMouse.y)) {
        nShape = (int16_t)SelectShape(hwnd, ptMouse.x, ptMouse.y, nShape);
        SelectSnd();
        return;
    }
    if (!InLeftPressArea(ptMouse)) return;
    nWhich = (int16_t)WhichShape(hwnd, ptMouse);
    if (nWhich == NO_PIECE) return;
    ptMouseStart = ptMouse;
    nDirFlag = 1;  // armed: the release rotates unless a drag happens first
}

void MouseMove(HWND hwnd, WPARAM wParam, POINT ptMouse) {
    if (!(wParam & MK_LBUTTON) || nWhich >= NO_PIECE || nWhich < 0) return;
    if (nDragOn == 0) SetCapture(hwnd);
    DragShape(hwnd, ptMouse);
    ptMouseStart = ptMouse;
}

// Also the end of a drag whose capture was lost: the platform layer then delivers the
// release at the last position it saw, so no inverted outline stays behind.
void MouseLButtonUp(HWND hwnd, WPARAM wParam, POINT ptMouse) {
    (void)wParam;
    if (nDragOn == 1) {
        ReleaseCapture();
        DropShape(hwnd);
        nDragOn = 0;
        nWhich = NO_PIECE;
        nDirFlag = 0;
        CheckFlags(hMenu);
        return;
    }
    if (nDirFlag == 0) {
        nWhich = NO_PIECE;
        return;
    }
    if (PointInside(rectSmall, ptMouse)) {  // the staged piece is not rotated
        nWhich = NO_PIECE;
        nDirFlag = 0;
        return;
    }
    RotateShape(hwnd, 1);
    RotateSndCCW();
    nDirFlag = 0;
    nWhich = NO_PIECE;
}

void MouseRButtonDown(HWND hwnd, WPARAM wParam, POINT ptMouse) {
    if (nBlackSwitch == 1) return;
    if (wParam & MK_LBUTTON) return;
    if (wParam & MK_CONTROL) {  // with or without Shift, anywhere in the window
        ReplaceShapes(hwnd);
        ReplaceSnd();
        if (nPicOnBoard == 1) {
            HDC hdc = GetDC(hwnd);
            ShowSelect(hdc);
            ReleaseDC(hwnd, hdc);
        }
        CheckFlags(hMenu);
        return;
    }
    if (!InRightPressArea(ptMouse)) return;
    nWhich = (int16_t)WhichShape(hwnd, ptMouse);
    if (nWhich == NO_PIECE) return;
    if (wParam & MK_SHIFT) {
        ReturnOneShape(hwnd);
        return;
    }
    RotateShape(hwnd, 0);
    RotateSndCW();
    nDirFlag = 0;
    nWhich = NO_PIECE;
}
