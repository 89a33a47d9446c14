// The Edit menu, an addition to the original game: Undo, Redo and Hint, with command
// numbers the original never used. The steps after every input (game/after_input.h)
// keep the items up to date.
#pragma once

#include "state/game_state.h"

// IDM_UNDO, IDM_REDO and IDM_HINT are in QUILTORA_IDS.h.

// Runs Undo, Redo or Hint; false for any other number.
bool DoEditCommand(HWND hwnd, WPARAM wParam);

void CommandUndo(HWND hwnd);
void CommandRedo(HWND hwnd);

// Whether command `id` must wait while a piece is held (pressed on, or dragged): every
// command that replaces, moves or redraws the pieces or the picture, whose change would
// land under the drag's outline or take the held piece away. Such a command is ignored
// then, silently, as Undo and Hint are; the window procedure asks before running any.
bool CommandWaitsForGesture(WPARAM id);

// Greys Undo and Redo when there is nothing to undo or redo, and Hint while no picture
// is in play.
void UpdateEditItems(HMENU hmenu);
