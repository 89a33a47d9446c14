// The standard set of seven pieces and the rotation step they turn by (standard_set.cpp).
#pragma once

#include "state/game_state.h"

extern const float fcosang;  // 0.924
extern const float fsinang;  // 0.383

// Every piece of SHAPE back home in the staging box, off the board, unselected; pens and
// brushes stay as they are.
void DefineTangShapes(void);
// The same on a set of the caller's own.
void DefinePieceSet(tangshape set[7]);
