// Dragging a piece and dropping it (drag_drop.cpp).
#pragma once

#include "state/game_state.h"

void DragShape(HWND hwnd, POINT ptDrag);
void DropShape(HWND hwnd);
