// Showing a hint: a ring three pixels wide inside the place the piece goes to, in dashes
// of black and white (no piece has either, and one of the two stands out from whatever
// lies under it), clipped to the play area so it never touches the frame; a piece on the
// board that must move gets the same ring on itself. Taking it away repaints the boxes it
// lay in as the board's own redraw does: white, the silhouette at Beginner and Novice, and
// the pieces.
#include "game/hint_outline.h"

#include <cmath>
#include <cstdlib>

#include "game/hint_finder.h"
#include "game/solved_check.h"
#include "game/solved_reaction.h"
#include "pieces/board_rects.h"
#include "render/board.h"
#include "render/shapes.h"
#include "state/game_state.h"

namespace {

int RoundDiv(int a, int b) { return int(std::lround(double(a) / double(b))); }

bool bShown = false;
HintPlace shown;
tangshape hinted;     // the hinted piece as it lay when the hint came
bool bMarkPiece = false;  // it lay on the board out of place: ringed too
POINT piecePt[6];

constexpr int kDash = 4;  // pixels of each colour in turn along the ring

// The inside of the play area of the level, within the board's border lines (the board
// is framed on rectLarge's outer ring of pixels): nothing of the frame lies there.
RECT PlayInside(void) {
    const RECT& rc = (nLevel == 3) ? rectLeft : rectLarge;
    return RECT{int16_t(rc.left + 1), int16_t(rc.top + 1), int16_t(rc.right - 1), int16_t(rc.bottom - 1)};
}

constexpr int kRings = 3;

// The outline, and the same outline one and two pixels further in: each corner moves
// toward the middle of the piece.
void RingPolygons(const POINT* pt, POINT ring[kRings][4]) {
    int cx = 0, cy = 0;
    for (int k = 0; k < 4; k++) {
        cx += pt[k].x;
        cy += pt[k].y;
    }
    for (int k = 0; k < 4; k++) {
        const int sx = (4 * pt[k].x < cx) ? 1 : (4 * pt[k].x > cx) ? -1 : 0;
        const int sy = (4 * pt[k].y < cy) ? 1 : (4 * pt[k].y > cy) ? -1 : 0;
        for (int r = 0; r < kRings; r++) ring[r][k] = POINT{int16_t(pt[k].x + r * sx), int16_t(pt[k].y + r * sy)};
    }
}

// White dashes over a black polygon's sides, every other kDash pixels along each side.
void Dashes(HDC hdc, const POINT* poly) {
    SelectObject(hdc, hPen[0]);
    for (int k = 0; k < 4; k++) {
        const POINT a = poly[k], b = poly[(k + 1) & 3];
        const int dx = b.x - a.x, dy = b.y - a.y;
        const int n = std::abs(dx) > std::abs(dy) ? std::abs(dx) : std::abs(dy);
        for (int t = 0; t < n; t += 2 * kDash) {
            const int e = t + kDash < n ? t + kDash : n;
            MoveTo(hdc, a.x + RoundDiv(dx * t, n), a.y + RoundDiv(dy * t, n));
            LineTo(hdc, a.x + RoundDiv(dx * e, n), a.y + RoundDiv(dy * e, n));
        }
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

void DrawRingAt(HDC hdc, const POINT* pt) {
    POINT ring[kRings][4];
    RingPolygons(pt, ring);
    HRGN hrgn = ClipToPlay(hdc, BoxAround(pt));
    SelectObject(hdc, hBrush[2]);
    SelectObject(hdc, hPen[1]);
    for (int r = 0; r < kRings; r++) Polygon(hdc, ring[r], 4);
    for (int r = 0; r < kRings; r++) Dashes(hdc, ring[r]);
    ResetPenBrush(hdc);
    Unclip(hdc, hrgn);
}

void DrawRing(HDC hdc) {
    if (bMarkPiece) DrawRingAt(hdc, piecePt);
    DrawRingAt(hdc, shown.pt);
}

void RepaintBox(HDC hdc, const POINT* pt) {
    const RECT box = BoxAround(pt);
    HRGN hrgn = ClipToPlay(hdc, box);
    SelectObject(hdc, hPen[2]);
    SelectObject(hdc, hBrush[0]);
    Rectangle(hdc, box.left, box.top, box.right + 1, box.bottom + 1);
    ResetPenBrush(hdc);
    if (nPicOnBoard == 1 && nLevel != 3) ShowSelect(hdc);
    DrawColorShapes(hdc);
    Unclip(hdc, hrgn);
}

bool HintedPieceMoved(void) {
    const tangshape& now = SHAPE[shown.nPiece];
    if (now.nShapeOnBoard != hinted.nShapeOnBoard) return true;
    for (int k = 0; k < 6; k++)
        if (now.ptcurr[k].x != hinted.ptcurr[k].x || now.ptcurr[k].y != hinted.ptcurr[k].y) return true;
    return false;
}

}  // namespace

void EraseHintOutline(HWND hwnd) {
    if (!bShown) return;
    bShown = false;
    HDC hdc = GetDC(hwnd);
    RepaintBox(hdc, shown.pt);
    if (bMarkPiece) RepaintBox(hdc, piecePt);
    ReleaseDC(hwnd, hdc);
}

void HideHintOutline(HWND hwnd) {
    if (!bShown) return;
    HDC hdc = GetDC(hwnd);
    RepaintBox(hdc, shown.pt);
    if (bMarkPiece) RepaintBox(hdc, piecePt);
    ReleaseDC(hwnd, hdc);
}

void KeepOrEraseHintOutline(HWND hwnd) {
    if (!bShown) return;
    if (nPicOnBoard != 1 || nMakeMode == 1 || HintedPieceMoved()) {
        // After the input's own drawing the board's paint repairs what lay under it, at
        // once, so that the next press reads the pieces' true colours.
        bShown = false;
        for (const POINT* pt : {shown.pt, bMarkPiece ? piecePt : shown.pt}) {
            const RECT box = BoxAround(pt);
            InvalidateRect(hwnd, &box, TRUE);
        }
        UpdateWindow(hwnd);
        // That paint lays the pieces in their order; the piece just moved lay on top, as
        // its own drawing left it, and stays there (a press reads the colour on top).
        if (SHAPE[shown.nPiece].nShapeOnBoard == 1) {
            HDC hdc = GetDC(hwnd);
            DrawSingleShape(hdc, shown.nPiece, 1);
            ResetPenBrush(hdc);
            ReleaseDC(hwnd, hdc);
        }
        return;
    }
    // What the input drew may have covered part of it.
    HDC hdc = GetDC(hwnd);
    DrawRing(hdc);
    ReleaseDC(hwnd, hdc);
}

void RedrawHintOutline(HDC hdc) {
    if (bShown) DrawRing(hdc);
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
    hinted = SHAPE[h.nPiece];
    bMarkPiece = SHAPE[h.nPiece].nShapeOnBoard == 1;
    for (int k = 0; k < 6; k++) piecePt[k] = SHAPE[h.nPiece].ptcurr[k];
    HDC hdc = GetDC(hwnd);
    DrawRing(hdc);
    ReleaseDC(hwnd, hdc);
}

void ResetHintOutline(void) {
    bShown = false;
    shown = HintPlace{};
}
