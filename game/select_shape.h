// A press on the shape bar, and which piece lies under a point (select_shape.cpp).
#pragma once

#include "state/game_state.h"

int SelectShape(HWND hwnd, int x, int y, int nOldShape);
int WhichShape(HWND hwnd, POINT ptWhich);
