// The board frame: staging box, shape bar with its seven buttons, the two status labels
// and their values, the board with its drop shadows, and the centre line at Expert.
#include "render/board.h"

#include "pieces/board_rects.h"
#include "state/game_state.h"

// Paints the fixed frame around the pieces and keeps the shape bar in step with them. PaintBoard
// puts down the bitmaps, then the status text over the two label panels, then the boxes, shadows
// and centre line. A fresh bar bitmap does not show which pieces are out, so DrawBitmap sinks
// their buttons again through InvertTool, and it also ends any choice of a piece. Pens and brushes
// are shared globals; PaintBoard and InvertTool finish with ResetPenBrush so that no temporary one
// stays selected.
const int16_t xStart = 1;
const int16_t yStart = 2;
// Left edges of the buttons, 73 pixels apart; the first is one column inside the bar, which
// DrawBitmap puts at x 1 + 115 = 116.
const int16_t xToolCoord[7] = {117, 190, 263, 336, 409, 482, 555};
// Fill seeds: each must lie inside the black outline of its button's piece image, or the flood
// fill would colour something else.
const POINT ptToolShape[7] = {{140, 55}, {215, 55}, {290, 55}, {372, 60}, {440, 60}, {515, 60}, {590, 65}};
const RECT rectbm1 = {418, 6, 446, 20};
const RECT rectbm2 = {542, 6, 620, 20};

void ResetPenBrush(HDC hdc) {
    SelectObject(hdc, hBrush[0]);
    SelectObject(hdc, hPen[1]);
}

void PaintBoard(HDC hdc) {
    DrawBitmap(hdc, 1);
    DrawBitmap(hdc, 2);
    DrawBitmap(hdc, 3);
    BitmapText(hdc);

    Rectangle(hdc, rectSmall.left, rectSmall.top, rectSmall.right, rectSmall.bottom);
    Rectangle(hdc, rectLarge.left, rectLarge.top, rectLarge.right, rectLarge.bottom);

    HBRUSH hbrGrey = CreateSolidBrush(RGB(128, 128, 128));
    HPEN hpenGrey = CreatePen(PS_SOLID, 0, RGB(128, 128, 128));
    SelectObject(hdc, hbrGrey);
    SelectObject(hdc, hpenGrey);
    Rectangle(hdc, rectSmall.right, rectSmall.top + 8, rectSmall.right + 6, rectSmall.bottom);
    Rectangle(hdc, rectRight.right, rectRight.top + 8, rectRight.right + 7, rectRight.bottom + 8);
    Rectangle(hdc, rectLarge.left + 7, rectLarge.bottom, rectLarge.right, rectLarge.bottom + 8);
    // SelectObject hands back the grey object it replaces, so each is out of the context before it
    // is deleted.
    DeleteObject(SelectObject(hdc, hPen[1]));
    DeleteObject(SelectObject(hdc, hBrush[1]));

    int cx = rectLarge.left + (rectLarge.right - rectLarge.left) / 2;
    MoveTo(hdc, cx, rectLarge.top + 2);
    if (nLevel == 3) LineTo(hdc, cx, rectLarge.bottom - 2);

    ResetPenBrush(hdc);
}

void DrawBitmap(HDC hdc, int nflag) {
    HBITMAP hbm;
    switch (nflag) {
        case 1:
            hbm = hBitmap;
            break;
        case 2:
            hbm = hBitmapSave;
            break;
        case 3:
            hbm = hBitmapSkill;
            break;
        default:
            return;
    }
    BITMAP bm{};
    // A bitmap that failed to load draws nothing; the bar still ends any choice below.
    bool loaded = hbm != 0 && GetObject(hbm, sizeof(BITMAP), &bm) != 0;
    int h = bm.bmHeight;
    if (loaded) {
        int x, y;
        if (nflag == 1) {
            x = xStart + 115;
            // Placed by its bottom edge: a bar 73 high starts at y 2 + 99 - 73 = 28.
            y = yStart + 99 - h;
        } else if (nflag == 2) {
            x = xStart + 334;
            y = yStart + 2;
        } else {
            x = xStart + 457;
            y = yStart + 2;
        }
        HDC hdcMem = CreateCompatibleDC(hdc);
        SelectObject(hdcMem, hbm);
        // Both contexts need the same mapping mode, since the size and origin are converted to
        // logical units for BitBlt.
        SetMapMode(hdcMem, GetMapMode(hdc));
        POINT ptSize = {int16_t(bm.bmWidth), int16_t(bm.bmHeight)};
        DPtoLP(hdc, &ptSize, 1);
        POINT ptOrg = {0, 0};
        DPtoLP(hdcMem, &ptOrg, 1);
        BitBlt(hdc, x, y, ptSize.x, ptSize.y, hdcMem, ptOrg.x, ptOrg.y, SRCCOPY);
        DeleteDC(hdcMem);
    }
    if (nflag != 1) return;
    for (int i = 0; i < 7; ++i) {
        if (SHAPE[i].nShapeOnBoard == 1) {
            if (loaded) InvertTool(hdc, h, 1, i);
        } else {
            SHAPE[i].nShapeSelected = 0;
        }
    }
    nShape = NO_PIECE;
}

namespace {

// One bevel line: a move and two line segments.
void BevelLine(HDC hdc, int x0, int y0, int x1, int y1, int x2, int y2) {
    // LineTo leaves out its end point, so the last pixel of the second segment is not drawn.
    MoveTo(hdc, x0, y0);
    LineTo(hdc, x1, y1);
    LineTo(hdc, x2, y2);
}

// Three nested lines, each a pixel further in. For button 0 with h 73 the outer one goes from
// (188, 29) left to (117, 29), then down towards (117, 101).
void BevelTopLeft(HDC hdc, int x0, int y0, int h) {
    BevelLine(hdc, x0 + 71, y0 + 27, x0, y0 + 27, x0, y0 + h + 26);
    BevelLine(hdc, x0 + 70, y0 + 28, x0 + 1, y0 + 28, x0 + 1, y0 + h + 25);
    BevelLine(hdc, x0 + 69, y0 + 29, x0 + 2, y0 + 29, x0 + 2, y0 + h + 24);
}

void BevelBottomRight(HDC hdc, int x0, int y0, int h) {
    BevelLine(hdc, x0 + 71, y0 + 28, x0 + 71, y0 + h + 24, x0, y0 + h + 24);
    BevelLine(hdc, x0 + 70, y0 + 29, x0 + 70, y0 + h + 23, x0 + 1, y0 + h + 23);
    BevelLine(hdc, x0 + 69, y0 + 30, x0 + 69, y0 + h + 22, x0 + 2, y0 + h + 22);
}

}  // namespace

// State 0 raises a button and 1 sinks it by swapping the bevel pens; height must be the bar
// bitmap's, as it places the lower bevel.
void InvertTool(HDC hdc, int height, int nState, int nIndex) {
    if (nIndex < 0 || nIndex > 6) {  // no such button
        ResetPenBrush(hdc);
        return;
    }
    const int x0 = xToolCoord[nIndex], y0 = yStart, h = height;
    if (nState == 0) {
        SelectObject(hdc, hPen[0]);
        BevelTopLeft(hdc, x0, y0, h);
        HPEN hpenGrey = CreatePen(PS_SOLID, 0, RGB(128, 128, 128));
        SelectObject(hdc, hpenGrey);
        BevelBottomRight(hdc, x0, y0, h);
        DeleteObject(SelectObject(hdc, hPen[1]));
        SelectObject(hdc, SHAPE[nIndex].hBrush);
        FloodFill(hdc, ptToolShape[nIndex].x, ptToolShape[nIndex].y, RGB(0, 0, 0));
    } else if (nState == 1) {
        HPEN hpenGrey = CreatePen(PS_SOLID, 0, RGB(128, 128, 128));
        SelectObject(hdc, hpenGrey);
        BevelTopLeft(hdc, x0, y0, h);
        DeleteObject(SelectObject(hdc, hPen[0]));
        BevelBottomRight(hdc, x0, y0, h);
        HBRUSH hbrFace = CreateSolidBrush(RGB(192, 192, 192));
        SelectObject(hdc, hbrFace);
        // The fill stops at the black outline, so the image turns face grey but keeps its shape.
        FloodFill(hdc, ptToolShape[nIndex].x, ptToolShape[nIndex].y, RGB(0, 0, 0));
        DeleteObject(SelectObject(hdc, hBrush[0]));
    }
    ResetPenBrush(hdc);
}

void BitmapText(HDC hdc) {
    SetBkColor(hdc, RGB(192, 192, 192));
    // Padded to four characters so that the shorter word covers the end of the longer.
    TextOut(hdc, 419, 6, nMakeMode == 1 ? "ON  " : "OFF ", 4);
    const char* szLevel = nullptr;
    switch (nLevel) {
        case 1:
            szLevel = "BEGINNER";
            break;
        case 2:
            szLevel = "NOVICE  ";
            break;
        case 3:
            szLevel = nMakeMode == 1 ? "NONE    " : "EXPERT  ";
            break;
    }
    // A level outside 1 to 3 leaves the old text standing.
    if (szLevel) TextOut(hdc, 543, 6, szLevel, 8);
    SetBkColor(hdc, RGB(255, 255, 255));
}
