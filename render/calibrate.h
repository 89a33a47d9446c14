// The colour calibration on a given context (SetShapeColor takes the window's).
#pragma once

#include "state/game_state.h"

// Reads each piece's colour back from the bar as the window shows it.
void SetShapeColor(HWND hwnd);

namespace render {

// Repaints each bar button's piece image with the piece's brush and records the colour
// read back from it as the piece's colour. A pixel that cannot be read (the bar off the
// surface) keeps the colour the piece had.
void CalibrateShapeColors(HDC hdc);

}  // namespace render
