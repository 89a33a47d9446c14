/*
 * Sets each piece's colour to what the screen really shows for its brush, using the bar buttons as
 * test patches.
 */
#include "render/calibrate.h"

#include "render/board.h"
#include "state/game_state.h"

namespace render {

void CalibrateShapeColors(HDC hdc) {
    for (int i = 0; i < 7; ++i) {
        // Filled before reading, because a sunk button's image is face grey, not the piece's
        // colour.
        SelectObject(hdc, SHAPE[i].hBrush);
        FloodFill(hdc, ptToolShape[i].x, ptToolShape[i].y, RGB(0, 0, 0));
        COLORREF dColor1 = GetPixel(hdc, ptToolShape[i].x, ptToolShape[i].y);
        if (dColor1 == CLR_INVALID) continue;
        SHAPE[i].lShapeColor = int32_t(PALETTERGB(GetRValue(dColor1), GetGValue(dColor1), GetBValue(dColor1)));
    }
    ResetPenBrush(hdc);
}

}  // namespace render

void SetShapeColor(HWND hwnd) {
    HDC hdc = GetDC(hwnd);
    if (!hdc) return;
    render::CalibrateShapeColors(hdc);
    ReleaseDC(hwnd, hdc);
}
