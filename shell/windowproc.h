// The main window's procedure (windowproc.cpp).
#pragma once

#include "state/game_state.h"

LRESULT WINDOWPROC(HWND hwnd, UINT messg, WPARAM wParam, LPARAM lParam);
