// Showing a hint: a ring two pixels wide, in the piece's own pen, inside the place the
// piece goes to, clipped to the play area so it never touches the frame. Taking it away
// repaints the box it lay in as the board's own redraw does: white, the silhouette at
// Beginner and Novice, and the pieces.
#include "game/hint_outline.h"

#include "game/hint_finder.h"
#include "game/solved_check.h"
#include "game/solved_reaction.h"
#include "pieces/board_rects.h"
#include "render/board.h"
#include "render/shapes.h"
#include "state/game_state.h"

namespace {

bool bShown = false;
HintPlace shown;

// The inside of the play area of the level, within the board's border lines (the board
// is framed on rectLarge's outer ring of pixels): nothing of the frame lies there.
RECT PlayInside(void) {
    const RECT& rc = (nLevel == 3) ? rectLeft : rectLarge;
    return RECT{int16_t(rc.left + 1), int16_t(rc.top + 1), int16_t(rc.right - 1), int16_t(rc.bottom - 1)};
}

// The outline, and the same outline one pixel further in: each corner moves a pixel
// toward the middle of the piece.
void RingPolygons(const POINT* pt, POINT outer[4], POINT inner[4]) {
    int cx = 0, cy = 0;
    for (int k = 0; k < 4; k++) {
        cx += pt[k].x;
        cy += pt[k].y;
    }
    for (int k = 0; k < 4; k++) {
        outer[k] = pt[k];
        const int sx = (4 * pt[k].x < cx) ? 1 : (4 * pt[k].x > cx) ? -1 : 0;
        const int sy = (4 * pt[k].y < cy) ? 1 : (4 * pt[k].y > cy) ? -1 : 0;
        inner[k] = POINT{int16_t(pt[k].x + sx), int16_t(pt[k].y + sy)};
    }
}

RECT BoxAround(const POINT* pt) {
    RECT rc = {pt[0].x, pt[0].y, pt[0].x, pt[0].y};
    for (int k = 1; k < 4; k++) {
        if (pt[k].x < rc.left) rc.left = pt[k].x;
        if (pt[k].x > rc.right) rc.right = pt[k].x;
        if (pt[k].y < rc.top) rc.top = pt[k].y;
        if (pt[k].y > rc.bottom) rc.bottom = pt[k].y;
    }
    rc.left = int16_t(rc.left - 2);
    rc.top = int16_t(rc.top - 2);
    rc.right = int16_t(rc.right + 3);
    rc.bottom = int16_t(rc.bottom + 3);
    return rc;
}

// Clips hdc to rc within the play area; returns the region to delete afterwards.
HRGN ClipToPlay(HDC hdc, const RECT& rc) {
    const RECT play = PlayInside();
    RECT clip;
    clip.left = rc.left > play.left ? rc.left : play.left;
    clip.top = rc.top > play.top ? rc.top : play.top;
    clip.right = rc.right < play.right ? rc.right : play.right;
    clip.bottom = rc.bottom < play.bottom ? rc.bottom : play.bottom;
    if (clip.right < clip.left) clip.right = clip.left;
    if (clip.bottom < clip.top) clip.bottom = clip.top;
    HRGN hrgn = CreateRectRgnIndirect(&clip);
    SelectObject(hdc, hrgn);
    return hrgn;
}

void Unclip(HDC hdc, HRGN hrgn) {
    if (hEntireRgn != 0)
        SelectObject(hdc, hEntireRgn);
    else
        SelectClipRgn(hdc, 0);
    DeleteObject(hrgn);
}

void DrawRing(HDC hdc, const HintPlace& h) {
    POINT outer[4], inner[4];
    RingPolygons(h.pt, outer, inner);
    HRGN hrgn = ClipToPlay(hdc, BoxAround(h.pt));
    SelectObject(hdc, hBrush[2]);
    SelectObject(hdc, SHAPE[h.nPiece].hPen);
    Polygon(hdc, outer, 4);
    Polygon(hdc, inner, 4);
    ResetPenBrush(hdc);
    Unclip(hdc, hrgn);
}

}  // namespace

void EraseHintOutline(HWND hwnd) {
    if (!bShown) return;
    bShown = false;
    HDC hdc = GetDC(hwnd);
    const RECT box = BoxAround(shown.pt);
    HRGN hrgn = ClipToPlay(hdc, box);
    SelectObject(hdc, hPen[2]);
    SelectObject(hdc, hBrush[0]);
    Rectangle(hdc, box.left, box.top, box.right + 1, box.bottom + 1);
    ResetPenBrush(hdc);
    if (nPicOnBoard == 1 && nLevel != 3) ShowSelect(hdc);
    DrawColorShapes(hdc);
    Unclip(hdc, hrgn);
    ReleaseDC(hwnd, hdc);
}

bool ShownHint(HintPlace* hint) {
    if (bShown && hint) *hint = shown;
    return bShown;
}

void CommandHint(HWND hwnd) {
    if (nPicOnBoard != 1 || nMakeMode == 1 || nDragOn == 1 || nDirFlag == 1) return;
    const HintPlace h = FindHint();
    if (PictureSolved() == 1 || h.nPiece == 7) {
        MessageBox(hwnd, "Every piece is already in place.", "QUILTORAs", MB_OK | MB_ICONINFORMATION);
        return;
    }
    NoteHintGiven();  // counted with the figure's progress: its solve is then one with hints
    shown = h;
    bShown = true;
    HDC hdc = GetDC(hwnd);
    DrawRing(hdc, h);
    ReleaseDC(hwnd, hdc);
}

void ResetHintOutline(void) {
    bShown = false;
    shown = HintPlace{};
}
