// The board frame (board.cpp): staging box, shape bar with its seven buttons, the two
// status labels and their values, the board with its drop shadows, the centre line.
#pragma once

#include "state/game_state.h"

extern const int16_t xStart;  // 1
extern const int16_t yStart;  // 2
extern const int16_t xToolCoord[7];
extern const POINT ptToolShape[7];
extern const RECT rectbm1;  // (418, 6, 446, 20) Save Mode value text
extern const RECT rectbm2;  // (542, 6, 620, 20) skill value text

void PaintBoard(HDC hdc);
void DrawBitmap(HDC hdc, int nflag);
void InvertTool(HDC hdc, int height, int nState, int nIndex);
void BitmapText(HDC hdc);
void ResetPenBrush(HDC hdc);
