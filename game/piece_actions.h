// What a right press does to the pieces (piece_actions.cpp).
#pragma once

#include "state/game_state.h"

void ColorShapesBlack(HWND hwnd);
void ReplaceShapes(HWND hwnd);
void RotateShape(HWND hwnd, int nDirection);
void ReturnOneShape(HWND hwnd);  // Shift+right press on piece nWhich
