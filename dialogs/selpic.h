// Picture, Select...: the dialog procedure of the picture chooser (selpic.cpp).
#pragma once

#include <string>

#include "state/game_state.h"

BOOL SELPIC(HWND hdlg, UINT messg, WPARAM wParam, LPARAM lParam);
// Draws picture nSelectIndex into the preview box.
void ShowSelectDlg(HWND hwnd);

// The line under the preview that tells how many solutions the figure has: the game's
// solution counter, handed in by the command that opens the dialog (the counter lives in a
// layer above). It starts the count when needed and sets *bCounting while it runs; the
// dialog then looks again on a timer.
using SolutionCountFn = std::string (*)(const POINT pts[7][6], bool* bCounting);
void SetSolutionCountSource(SolutionCountFn fn);
