// The Open and Save As dialogs that name the current picture file (file_dialogs.cpp).
// Each returns 1 when a file was chosen (szFile then names it), else 0.
#pragma once

#include "state/game_state.h"

int OpenFileName(HWND hwnd);
int SaveFileName(HWND hwnd);
// An Open dialog for an image file (Import Figure...): its path in szPath (nMax bytes).
int ImageFileName(HWND hwnd, char* szPath, int nMax);
