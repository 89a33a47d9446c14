// The program's entry and its message loop (winmain.cpp).
#pragma once

#include "state/game_state.h"

int WINMAIN(HINSTANCE hInst, HINSTANCE hPreInst, LPSTR lpszCmdLine, int nCmdShow);
