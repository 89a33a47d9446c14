// The message boxes of the menu commands that name the picture file, composed in one
// buffer with the file name in capitals (only the shown text; the path keeps its letters).
#pragma once

#include "state/game_state.h"

// Composes prefix + szFile in capitals + suffix and shows it, owned by hwnd.
int FileMessage(HWND hwnd, const char* prefix, const char* suffix, const char* caption, UINT style);

// Says why SavePic failed (nResult one of its PIC_SAVE_* failures), as File, Save does.
void SaveFailedMessage(HWND hwnd, int nResult);
