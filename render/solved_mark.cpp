// The mark of a solved figure: the board's border and the drop shadows in a green of success,
// seen at a glance at every level. None of it lies where a piece, a silhouette or the Save
// Mode copy can be drawn, so the hit test by colour never meets it. Drawn in the frame's own
// order (border, then shadows), so switching it off gives back exactly the painted frame.
#include "render/solved_mark.h"

#include "pieces/board_rects.h"
#include "render/board.h"
#include "state/game_state.h"

void DrawSolvedFrame(HDC hdc, int bSolved) {
    const COLORREF rgbShadow = bSolved ? SOLVED_COLOR : RGB(128, 128, 128);
    const COLORREF rgbBorder = bSolved ? SOLVED_COLOR : RGB(0, 0, 0);

    // The border ring alone: the board inside keeps what it shows.
    HPEN hpenBorder = CreatePen(PS_SOLID, 0, rgbBorder);
    SelectObject(hdc, hpenBorder);
    SelectObject(hdc, hBrush[2]);
    Rectangle(hdc, rectLarge.left, rectLarge.top, rectLarge.right, rectLarge.bottom);
    DeleteObject(SelectObject(hdc, hPen[1]));

    HBRUSH hbr = CreateSolidBrush(rgbShadow);
    HPEN hpen = CreatePen(PS_SOLID, 0, rgbShadow);
    SelectObject(hdc, hbr);
    SelectObject(hdc, hpen);
    Rectangle(hdc, rectSmall.right, rectSmall.top + 8, rectSmall.right + 6, rectSmall.bottom);
    Rectangle(hdc, rectRight.right, rectRight.top + 8, rectRight.right + 7, rectRight.bottom + 8);
    Rectangle(hdc, rectLarge.left + 7, rectLarge.bottom, rectLarge.right, rectLarge.bottom + 8);
    DeleteObject(SelectObject(hdc, hPen[1]));
    DeleteObject(SelectObject(hdc, hBrush[0]));
    ResetPenBrush(hdc);
}
