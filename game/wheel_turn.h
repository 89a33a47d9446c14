// The mouse wheel, an addition: a notch over a piece on the board turns it one step, away
// from the player as the left click turns it, towards the player as the right click does,
// through the click's own road (sound, bounds, the undo history, the solved check).
#pragma once

#include "state/game_state.h"

// WM_MOUSEWHEEL: wParam carries the travel (WHEEL_DELTA a notch), the point is in client
// pixels.
void MouseWheelTurn(HWND hwnd, WPARAM wParam, POINT ptMouse);
