// The Edit menu, an addition to the original game: Undo, Redo and Hint, with command
// numbers the original never used. The window procedure calls the two hooks around
// every gesture and command.
#pragma once

#include "QUILTORA.h"

// IDM_UNDO, IDM_REDO and IDM_HINT are in QUILTORA_IDS.h.

// Runs Undo, Redo or Hint; false for any other number.
bool DoEditCommand(HWND hwnd, WPARAM wParam);

void CommandUndo(HWND hwnd);
void CommandRedo(HWND hwnd);

// Before a press or a command: what is shown only until the next input goes.
void BeforeGestureOrCommand(HWND hwnd);
// After a gesture or command: the history notes a change of the pieces, and the Edit
// items are greyed or enabled to match.
void AfterGestureOrCommand(HWND hwnd);

// Whether command `id` must wait while a piece is held (pressed on, or dragged): every
// command that replaces, moves or redraws the pieces or the picture, whose change would
// land under the drag's outline or take the held piece away. Such a command is ignored
// then, silently, as Undo and Hint are; the window procedure asks before running any.
bool CommandWaitsForGesture(WPARAM id);

// Greys Undo and Redo when there is nothing to undo or redo, and Hint while no picture
// is in play.
void UpdateEditItems(HMENU hmenu);
