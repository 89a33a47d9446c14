// The mark of a solved figure: the board's border and the drop shadows in a green of success,
// seen at a glance at every level. None of it lies where a piece, a silhouette or the Save
// Mode copy can be drawn, so the hit test by colour never meets it. Drawn in the frame's own
// order (border, then shadows), so switching it off gives back exactly the painted frame.
// Larger, to be seen from a step back: the board's ground in a light green and, at Expert,
// the silhouette in the green (ShowSelect reads the shown state for both).
#include "render/solved_mark.h"

#include "pieces/board_rects.h"
#include "render/board.h"
#include "render/shapes.h"
#include "state/game_state.h"

void DrawSolvedFill(HDC hdc, int bSolved) {
    const COLORREF rgb = bSolved ? SOLVED_FILL : RGB(255, 255, 255);
    HBRUSH hbr = CreateSolidBrush(rgb);
    HPEN hpen = CreatePen(PS_SOLID, 0, rgb);
    SelectObject(hdc, hbr);
    SelectObject(hdc, hpen);
    Rectangle(hdc, rectLarge.left + 1, rectLarge.top + 1, rectLarge.right - 1, rectLarge.bottom - 1);
    DeleteObject(SelectObject(hdc, hPen[1]));
    DeleteObject(SelectObject(hdc, hBrush[0]));
    // The centre line as PaintBoard draws it.
    const int cx = rectLarge.left + (rectLarge.right - rectLarge.left) / 2;
    MoveTo(hdc, cx, rectLarge.top + 2);
    if (nLevel == 3) LineTo(hdc, cx, rectLarge.bottom - 2);
    ResetPenBrush(hdc);
}

// In the order of a full paint: the plain frame, the ground, the silhouette (whose box at
// Beginner and Novice draws over a corner of the staging box's shadow), the pieces, and
// the green frame last.
void DrawSolvedBoard(HDC hdc, int bSolved) {
    DrawSolvedFrame(hdc, 0);
    DrawSolvedFill(hdc, bSolved);
    if (nPicOnBoard == 1) ShowSelect(hdc);
    if (nMakeMode == 1) DrawMakePic(hdc);
    DrawColorShapes(hdc);
    if (bSolved) DrawSolvedFrame(hdc, 1);
}

void DrawSolvedFrame(HDC hdc, int bSolved) {
    const COLORREF rgbShadow = bSolved ? SOLVED_COLOR : RGB(128, 128, 128);
    const COLORREF rgbBorder = bSolved ? SOLVED_COLOR : RGB(0, 0, 0);

    // The border ring alone: the board inside keeps what it shows.
    HPEN hpenBorder = CreatePen(PS_SOLID, 0, rgbBorder);
    SelectObject(hdc, hpenBorder);
    SelectObject(hdc, hBrush[2]);
    Rectangle(hdc, rectLarge.left, rectLarge.top, rectLarge.right, rectLarge.bottom);
    DeleteObject(SelectObject(hdc, hPen[1]));

    DrawBoardShadows(hdc, rgbShadow);
    ResetPenBrush(hdc);
}
