// Pieces and silhouettes on screen (shapes.cpp).
#pragma once

#include "state/game_state.h"

// DrawSingleShape draws piece i itself when handed i, and its copy in the right half of
// Save Mode when handed SAVE_COPY(i) (i - 10).
#define SAVE_COPY_OFFSET 10  // FAITHFUL: a Save Mode copy is addressed as i - 10
#define SAVE_COPY(i) ((i) - SAVE_COPY_OFFSET)

void DrawSingleShape(HDC hdc, int nIndex, int mode);
void DrawColorShapes(HDC hdc);
void DrawMakePic(HDC hdc);
void RedrawMakeRgn(HDC hdc);
void RedrawRgn(HDC hdc);
void ShowSelect(HDC hdc);
void ShapeBrushPen(void);
// Releases the clip region a redraw left behind, if any (every redraw starts with it).
void ReleaseClipRgn(void);
