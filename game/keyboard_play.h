// Keyboard play, an addition: the Keyboard menu's commands (130 to 139, each also a key)
// select a piece, move it by a board pixel (eight with Shift), turn it both ways, flip the
// parallelogram and send a piece back to the bar. They take the same roads the mouse
// does (the drag and drop, the click's turn, Shift + right click's return), so sounds,
// bounds, snapping, the undo history and the solved check behave alike.
//
// The selected piece is marked by corner ticks inverted (R2_NOT) just outside it: the mark
// never has a piece's colour of its own, and it comes off the screen before any other
// input, since a press finds the piece under the mouse by its colour on the screen.
#pragma once

#include "state/game_state.h"

// Runs a Keyboard command; false for any other number.
bool DoKeyboardCommand(HWND hwnd, WPARAM wParam);
// Whether `id` is one of the Keyboard commands.
bool IsKeyboardCommand(WPARAM id);

// Before a press, the wheel or any other command: the mark comes off the screen.
void HideKeyboardMark(HWND hwnd);
// At the end of WM_PAINT: the mark again where the paint drew over it.
void PaintKeyboardMark(HDC hdc);

// The piece the keys act on (NO_PIECE when none), and whether its mark is on the screen.
int KeyboardSelection(void);
int KeyboardMarkShown(void);
// Where the mark stands: corner ticks at the corners of this box (inclusive pixels).
RECT KeyboardMarkBox(void);

// Nothing selected, no mark shown, as a process starts.
void ResetKeyboardPlay(void);
