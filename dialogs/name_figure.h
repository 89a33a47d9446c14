// Picture, Name Figure...: the dialog procedure of the one-line box that names the figure in
// play (name_figure.cpp), an addition to the original dialogs.
#pragma once

#include <string>

#include "state/game_state.h"

// The name the box starts with; after OK, NamedFigureText() is what the player typed.
void SetNameFigureStart(const std::string& name);
const std::string& NamedFigureText(void);

// Control 103 holds the name; OK ends the dialog with 1, Cancel (and Esc) with 0.
BOOL NAMEFIG(HWND hdlg, UINT messg, WPARAM wParam, LPARAM lParam);
