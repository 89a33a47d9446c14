// The four mouse branches of WINDOWPROC (mouse_gestures.cpp).
#pragma once

#include "state/game_state.h"

void MouseLButtonDown(HWND hwnd, WPARAM wParam, POINT ptMouse);
void MouseMove(HWND hwnd, WPARAM wParam, POINT ptMouse);
void MouseLButtonUp(HWND hwnd, WPARAM wParam, POINT ptMouse);
void MouseRButtonDown(HWND hwnd, WPARAM wParam, POINT ptMouse);
