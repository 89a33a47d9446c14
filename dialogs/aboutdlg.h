// Help, About: the About box's dialog procedure (aboutdlg.cpp).
#pragma once

#include "state/game_state.h"

BOOL ABOUTDLG(HWND hdlg, UINT messg, WPARAM wParam, LPARAM lParam);
