// Choosing a picture of the open file to play, as Select Picture does it; shared by the
// commands that choose one (cmd_picture.cpp holds them all).
#pragma once

#include "game/undo_history.h"
#include "state/game_state.h"

// Loads the pictures of szFile. False, after telling the player why, when there are none to
// choose from: no file, not a picture file (then Open is offered when bOfferOpen), or empty.
// nShownBefore is the index of the silhouette in play, kept when the load found nothing.
bool LoadPicturesToChoose(HWND hwnd, int16_t nShownBefore, bool bOfferOpen);

// Puts picture nSelectIndex (already in ptSelect, nPicOnBoard set) in play: the pieces go
// back to the bar, or come back as the player left them on it; figureLeft is the one that
// was in play, for Undo and the kept pieces.
void PlayChosenPicture(HWND hwnd, const FigureInPlay& figureLeft);

// Draws the silhouette in play anew, with the pieces that share its area.
void RedrawSilhouette(HWND hwnd);
