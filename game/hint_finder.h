// Which piece a hint points at, and where it goes: a piece of the solution laid into the
// player's own building area. Nothing here draws.
//
// The solution is any known way to lay the picture in play (ptSelect, and every other
// arrangement the solver found for it, game/figure_solutions.h): the one that keeps the
// most pieces in place, then the one nearest to the rest, the stored one on a tie. At
// Beginner and Novice the player
// builds on the silhouette itself, so a piece's place is where the silhouette has it. At
// Expert the player builds in the left half: the solution is laid over the pieces already
// in place (the shift that puts the most pieces onto a place of their own kind), or, when
// no piece is in place, 313 pixels left of the silhouette, as a Save Mode copy stands to
// its piece. The two large and the two small triangles may take each other's places.
//
// A piece is in place when each corner of its outline lies within kHintTolerance pixels
// of a corner of its place, and each corner of the place near one of the piece's, so a
// square turned a quarter fits its place too. The hint names the piece on the board that
// lies furthest from its place; when every piece on the board is in place, the first
// piece that is not on the board.
#pragma once

#include "state/game_state.h"

constexpr int kHintTolerance = 2;

struct HintPlace {
    int nPiece = 7;      // the piece to play, 0..6; 7 when every piece is in place
    int nSlot = 7;       // the piece of the solution whose place it takes
    POINT pt[6] = {};    // that place: six points in the building area
    int nInPlace = 0;    // pieces already in place
    int dx = 0, dy = 0;  // the shift from the silhouette to the building area
    int nLayout = 0;     // the solution: 0 the stored one, else the solver's
};

// The hint for the pieces as they lie; call only while a picture is in play.
HintPlace FindHint(void);

// Whether a piece's outline (points 0..3) covers a place's outline, corner by corner.
bool PieceFitsPlace(const POINT* piece, const POINT* place);
