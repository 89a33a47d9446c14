// The hint on the screen: a ring of black and white dashes where one piece goes in the
// player's building area, and round the piece itself when it lies on the board out of
// place. It stays until that piece moves or the player chooses a command.
#pragma once

#include "game/hint_finder.h"

// Hint: shows where one more piece goes, or says that every piece is in place.
void CommandHint(HWND hwnd);

// Takes the outline off the screen again, repairing what lay under it (no outline: nothing).
void EraseHintOutline(HWND hwnd);
// Before a press: the outline's pixels go for the press's own work (which piece lies under
// the pointer is read from the screen); the hint stays.
void HideHintOutline(HWND hwnd);
// After an input: the outline goes when its piece moved (or the picture went), else it is
// drawn again over whatever the input drew.
void KeepOrEraseHintOutline(HWND hwnd);
// The board's paint: the outline shown, drawn again over it.
void RedrawHintOutline(HDC hdc);

// The hint shown now; false when none is.
bool ShownHint(HintPlace* hint);

// No outline shown, as a process starts.
void ResetHintOutline(void);
