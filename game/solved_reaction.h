// What the game does when the pieces on the board form the picture in play: the mark on the
// board, " - Solved" in the caption, its own cue with Sound on, and the record in the
// progress; and what ends it again. No box interrupts the player.
#pragma once

#include <cstdint>

#include "state/game_state.h"

// Runs after every input that can change the pieces (game/after_input.h), at every drag
// step too: moving a piece ends the shown state at once.
void CheckSolvedAfterChange(HWND hwnd);

// Before a mouse move: when it will be a drag step (MouseMove's own test), a shown mark ends
// now, before the step draws its outline, so that the mark's redraw of the border never
// lands on an outline the next step inverts back.
void EndSolvedBeforeDragStep(HWND hwnd, WPARAM wParam);

// A hint was given on the picture in play: counted with its progress, and its solve in
// this attempt is no longer a clean one.
void NoteHintGiven(void);

// The key of the picture in play (ptSelect), for the progress store.
uint64_t KeyOfPictureInPlay(void);

// No attempt under way, as a process starts (nSolvedShown is the state module's).
void ResetSolvedReaction(void);
