// The WM_COMMAND branch of WINDOWPROC (commands.cpp); a number it does not know goes to
// DefWindowProc.
#pragma once

#include "state/game_state.h"

LRESULT DoCommand(HWND hwnd, UINT messg, WPARAM wParam, LPARAM lParam);
