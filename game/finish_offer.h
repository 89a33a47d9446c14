// After a solve, the game offers the next figure to play: a line of text under the board
// names the key (N) that goes to the next unsolved figure of the file, or says that every
// figure of it is solved. No box interrupts the player; the line goes with the solved
// mark (a move, a change of the board, another figure).
#pragma once

#include "state/game_state.h"

// IDM_TAKE_OFFER is in QUILTORA_IDS.h.

// The solved reaction shows (bSolved 1) or ends (0) the offer with its mark.
void ShowFinishOffer(HWND hwnd, int bSolved);
bool FinishOfferShown(void);
// The line as it is shown ("" when none is).
const char* FinishOfferText(void);
// Part of every paint of the main window: the line while it is shown.
void DrawFinishOffer(HDC hdc);
// The offer's key: the next unsolved figure while the line offers one, else nothing.
void CommandTakeFinishOffer(HWND hwnd);

// No line, as a process starts.
void ResetFinishOffer(void);

// Where the line lies: below the board's bottom shadow.
extern const RECT rectFinishOffer;
