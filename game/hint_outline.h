// The hint on the screen: the outline of one piece, in its colour, where it goes in the
// player's building area. It stays until the next press or command.
#pragma once

#include "game/hint_finder.h"

// Hint: shows where one more piece goes, or says that every piece is in place.
void CommandHint(HWND hwnd);

// Takes the outline off the screen again, repairing what lay under it (no outline: nothing).
void EraseHintOutline(HWND hwnd);

// The hint shown now; false when none is.
bool ShownHint(HintPlace* hint);

// No outline shown, as a process starts.
void ResetHintOutline(void);
