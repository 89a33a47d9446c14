// Keyboard play: the Keyboard menu's commands and the selection's mark.
#include "game/keyboard_play.h"

#include <algorithm>
#include <cstdlib>

#include "game/drag_drop.h"
#include "game/hit_areas.h"
#include "game/menu_rules.h"
#include "game/piece_actions.h"
#include "game/play_commands.h"
#include "game/select_shape.h"
#include "game/sound_cues.h"
#include "pieces/board_rects.h"
#include "render/board.h"

namespace {

int16_t nKeySel = NO_PIECE;  // the piece the keys act on
bool bMarkShown = false;
RECT rcMark = {};            // the box whose corners the shown mark ticks

constexpr int kMarkGap = 3;    // pixels between the piece and its mark
constexpr int kTickLength = 8;

bool ValidPiece(int i) { return i >= 0 && i < NO_PIECE; }
bool OnBoard(int i) { return ValidPiece(i) && SHAPE[i].nShapeOnBoard == 1; }
bool Staged(int i) { return ValidPiece(i) && nShape == i && SHAPE[i].nShapeOnBoard == 0 && SHAPE[i].nShapeSelected == 1; }

const RECT& PlayArea(void) { return (nLevel == 3) ? rectLeft : rectLarge; }

RECT PieceBox(int i) {
    const POINT* pt = SHAPE[i].ptcurr;
    RECT rc{pt[0].x, pt[0].y, pt[0].x, pt[0].y};
    for (int k = 1; k < 4; k++) {
        rc.left = std::min<LONG>(rc.left, pt[k].x);
        rc.top = std::min<LONG>(rc.top, pt[k].y);
        rc.right = std::max<LONG>(rc.right, pt[k].x);
        rc.bottom = std::max<LONG>(rc.bottom, pt[k].y);
    }
    return rc;
}

// The mark's box: the piece's corners widened by the gap, kept strictly inside the area the
// piece lies in (the board's play area, or the staging box), so that the frame and its
// borders, drawn without a look at the mark, never lie under it.
RECT MarkBoxOf(int i) {
    RECT rc = PieceBox(i);
    const RECT& area = OnBoard(i) ? PlayArea() : rectSmall;
    rc.left = std::max<LONG>(rc.left - kMarkGap, area.left + 1);
    rc.top = std::max<LONG>(rc.top - kMarkGap, area.top + 1);
    rc.right = std::min<LONG>(rc.right + kMarkGap, area.right - 1);
    rc.bottom = std::min<LONG>(rc.bottom + kMarkGap, area.bottom - 1);
    return rc;
}

// Inverts the pixels from (x0, y) towards x1 (x1 itself not), a run of one row.
void InvertRow(HDC hdc, int x0, int x1, int y) {
    MoveTo(hdc, x0, y);
    LineTo(hdc, x1, y);
}
void InvertColumn(HDC hdc, int x, int y0, int y1) {
    MoveTo(hdc, x, y0);
    LineTo(hdc, x, y1);
}

// Ticks two pixels thick at the four corners of rc; every pixel is inverted once, so a
// second call takes the mark off again.
void InvertMark(HDC hdc, const RECT& rc) {
    int w = rc.right - rc.left + 1, h = rc.bottom - rc.top + 1;
    int lx = std::min(kTickLength, w / 2), ly = std::min(kTickLength, h / 2);
    if (lx < 2 || ly < 2) return;
    int oldRop = SetROP2(hdc, R2_NOT);
    HGDIOBJ oldPen = SelectObject(hdc, hPen[1]);
    const POINT corners[4] = {{rc.left, rc.top}, {rc.right, rc.top}, {rc.left, rc.bottom}, {rc.right, rc.bottom}};
    for (const POINT& c : corners) {
        int sx = (c.x == rc.left) ? 1 : -1, sy = (c.y == rc.top) ? 1 : -1;
        InvertRow(hdc, c.x, c.x + sx * lx, c.y);
        InvertRow(hdc, c.x, c.x + sx * lx, c.y + sy);
        InvertColumn(hdc, c.x, c.y + 2 * sy, c.y + sy * ly);
        InvertColumn(hdc, c.x + sx, c.y + 2 * sy, c.y + sy * ly);
    }
    SelectObject(hdc, oldPen);
    SetROP2(hdc, oldRop);
}

void ShowMark(HWND hwnd) {
    if (bMarkShown || !(OnBoard(nKeySel) || Staged(nKeySel))) return;
    rcMark = MarkBoxOf(nKeySel);
    HDC hdc = GetDC(hwnd);
    InvertMark(hdc, rcMark);
    ReleaseDC(hwnd, hdc);
    bMarkShown = true;
}

// The pieces in the order the selection keys walk them: those on the bar, then those on
// the board, each in the order of the bar.
int Order(int16_t order[7]) {
    int n = 0;
    for (int i = 0; i < 7; i++)
        if (SHAPE[i].nShapeOnBoard != 1) order[n++] = int16_t(i);
    for (int i = 0; i < 7; i++)
        if (SHAPE[i].nShapeOnBoard == 1) order[n++] = int16_t(i);
    return n;
}

// Stages piece k as a press on its bar button does.
void StageFromBar(HWND hwnd, int k) {
    int nWidth, nHeight;
    ShapeBarSize(&nWidth, &nHeight);
    int x = xToolCoord[0] + 73 * k + 35, y = yStart + 26 + nHeight / 2;
    if (!InShapeBar(x, y)) return;
    nShape = int16_t(SelectShape(hwnd, x, y, nShape));
    SelectSnd();
}

void Select(HWND hwnd, int step) {
    int16_t order[7];
    int n = Order(order);
    int at = -1;
    for (int i = 0; i < n; i++)
        if (order[i] == nKeySel) at = i;
    int next = at < 0 ? (step > 0 ? 0 : n - 1) : (at + step + n) % n;
    nKeySel = order[next];
    if (!OnBoard(nKeySel) && !Staged(nKeySel)) StageFromBar(hwnd, nKeySel);
}

// Moves piece k by (dx, dy) as a drag and its drop would: erased, moved, snapped, kept
// in bounds, drawn again.
void DragBy(HWND hwnd, int k, int dx, int dy) {
    nWhich = int16_t(k);
    ptMouseStart = POINT{0, 0};
    DragShape(hwnd, POINT{int16_t(dx), int16_t(dy)});
    DropShape(hwnd);
    nDragOn = 0;
    nWhich = NO_PIECE;
    nDirFlag = 0;
    CheckFlags(hMenu);
}

bool Overlaps(const RECT& a, const RECT& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// Where a piece from the bar comes onto the board: its centre at the middle of the play
// area, or at the nearest point of a grid around it where it covers no piece's box.
POINT FreeMiddleFor(int k) {
    const RECT& area = PlayArea();
    const POINT centre{int16_t((area.left + area.right) / 2), int16_t((area.top + area.bottom) / 2)};
    const RECT box = PieceBox(k);
    const POINT c = SHAPE[k].ptcurr[5];
    constexpr int kStep = 16;
    for (int ring = 0; ring <= 12; ring++) {
        for (int gy = -ring; gy <= ring; gy++) {
            for (int gx = -ring; gx <= ring; gx++) {
                if (std::max(std::abs(gx), std::abs(gy)) != ring) continue;
                POINT at{int16_t(centre.x + gx * kStep), int16_t(centre.y + gy * kStep)};
                RECT moved{int16_t(box.left + at.x - c.x - 2), int16_t(box.top + at.y - c.y - 2),
                           int16_t(box.right + at.x - c.x + 2), int16_t(box.bottom + at.y - c.y + 2)};
                if (moved.left <= area.left + 2 || moved.right >= area.right - 2 || moved.top <= area.top + 2 ||
                    moved.bottom >= area.bottom - 3)
                    continue;
                bool free = true;
                for (int i = 0; i < 7 && free; i++)
                    if (i != k && OnBoard(i) && Overlaps(moved, PieceBox(i))) free = false;
                if (free) return at;
            }
        }
    }
    return centre;
}

// The piece the keys act on, brought onto the board if it is still on the bar.
int PieceForKeys(HWND hwnd) {
    if (!ValidPiece(nKeySel)) {
        if (!ValidPiece(nShape) || SHAPE[nShape].nShapeSelected != 1) return NO_PIECE;
        nKeySel = nShape;  // the piece staged by a click on the bar
    }
    int k = nKeySel;
    if (OnBoard(k)) return k;
    if (!Staged(k)) StageFromBar(hwnd, k);
    if (!Staged(k)) return NO_PIECE;
    POINT at = FreeMiddleFor(k);
    DragBy(hwnd, k, at.x - SHAPE[k].ptcurr[5].x, at.y - SHAPE[k].ptcurr[5].y);
    return OnBoard(k) ? k : NO_PIECE;
}

void Turn(HWND hwnd, int nDirection) {
    int k = PieceForKeys(hwnd);
    if (k == NO_PIECE) return;
    nWhich = int16_t(k);
    RotateShape(hwnd, nDirection);
    if (nDirection == 1)
        RotateSndCCW();  // as the left click
    else
        RotateSndCW();   // as the right click
    nWhich = NO_PIECE;
}

void Move(HWND hwnd, int dx, int dy) {
    int k = PieceForKeys(hwnd);
    if (k == NO_PIECE) return;
    int step = GetKeyState(VK_SHIFT) < 0 ? 8 : 1;
    DragBy(hwnd, k, dx * step, dy * step);
}

void ToBar(HWND hwnd) {
    if (!OnBoard(nKeySel)) return;
    nWhich = nKeySel;
    ReturnOneShape(hwnd);  // as Shift + right click; nWhich is let go
}

void Flip(HWND hwnd) {
    int keep = nKeySel;
    nKeySel = 6;
    if (PieceForKeys(hwnd) != 6) {
        nKeySel = int16_t(keep);
        return;
    }
    CommandFlip(hwnd);
}

}  // namespace

bool IsKeyboardCommand(WPARAM id) { return id >= IDM_KEY_NEXTPIECE && id <= IDM_KEY_RIGHT; }

bool DoKeyboardCommand(HWND hwnd, WPARAM wParam) {
    if (!IsKeyboardCommand(wParam)) return false;
    // While a piece is held the gesture finishes first; black pieces take no keys, as they
    // take no presses.
    if (nDragOn == 1 || nDirFlag == 1 || nBlackSwitch == 1) return true;
    HideKeyboardMark(hwnd);
    switch (wParam) {
    case IDM_KEY_NEXTPIECE: Select(hwnd, 1); break;
    case IDM_KEY_PREVPIECE: Select(hwnd, -1); break;
    case IDM_KEY_TURNLEFT: Turn(hwnd, 1); break;
    case IDM_KEY_TURNRIGHT: Turn(hwnd, 0); break;
    case IDM_KEY_FLIP: Flip(hwnd); break;
    case IDM_KEY_TOBAR: ToBar(hwnd); break;
    case IDM_KEY_UP: Move(hwnd, 0, -1); break;
    case IDM_KEY_DOWN: Move(hwnd, 0, 1); break;
    case IDM_KEY_LEFT: Move(hwnd, -1, 0); break;
    case IDM_KEY_RIGHT: Move(hwnd, 1, 0); break;
    }
    if (IsWindow(hwnd)) ShowMark(hwnd);
    return true;
}

void HideKeyboardMark(HWND hwnd) {
    if (!bMarkShown) return;
    bMarkShown = false;
    if (!IsWindow(hwnd)) return;
    HDC hdc = GetDC(hwnd);
    InvertMark(hdc, rcMark);
    ReleaseDC(hwnd, hdc);
}

void PaintKeyboardMark(HDC hdc) {
    if (bMarkShown) InvertMark(hdc, rcMark);
}

int KeyboardSelection(void) { return nKeySel; }
int KeyboardMarkShown(void) { return bMarkShown ? 1 : 0; }
RECT KeyboardMarkBox(void) { return rcMark; }

void ResetKeyboardPlay(void) {
    nKeySel = NO_PIECE;
    bMarkShown = false;
    rcMark = RECT{};
}
