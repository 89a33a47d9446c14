// Picture, Select...: the dialog procedure of the picture chooser (selpic.cpp).
#pragma once

#include "state/game_state.h"

BOOL SELPIC(HWND hdlg, UINT messg, WPARAM wParam, LPARAM lParam);
// Draws picture nSelectIndex into the preview box.
void ShowSelectDlg(HWND hwnd);
