// Whether the pieces on the board form the silhouette of the picture in play. The
// comparison is of what is covered, not of where each piece lies, so congruent pieces may
// change places and a figure with several solutions is solved by any of them.
#pragma once

#include "state/game_state.h"

// 1 when a picture is in play (not in Save Mode), all seven pieces lie on the board and
// their outlines form the silhouette of the picture in ptSelect, up to a translation and
// the rounding of turned pieces (the rule below); else 0. Reads the game's state only:
// draws nothing, changes nothing.
int PictureSolved(void);

namespace solved {

// The outline polygons (points 0..3) of seven pieces.
struct Outline {
    const POINT* piece[7];
};

// How two silhouettes compare at the shift that decides.
struct Comparison {
    bool bMatch = false;  // within the tolerance (below)
    int dx = 0, dy = 0;   // that shift, on top of the alignment of the boxes
    int nMismatch = 0;    // pixels covered by exactly one of the two there (-1: not compared,
                          // no figure or bounding boxes more than 40 pixels apart in size)
    int nBlocks = 0;      // 2 x 2 blocks wholly in that mismatch (overlapping ones all count)
};

// The tolerance rule. Both silhouettes are rasterised (a pixel belongs to a piece when its
// centre lies inside the piece's outline; the union of the seven pieces counts) and laid
// over each other with the centres of their bounding boxes together. Of the further shifts
// of up to kMaxShift pixels in x and y, the one leaving the fewest pixels covered by
// exactly one of the two (the mismatch) decides: the figure is solved when at most
// kMaxBlocks blocks of 2 x 2 pixels there lie wholly in the mismatch.
// So seams and edges a pixel off, as the rounding of turned pieces leaves them, pass:
// their mismatch is a line one pixel wide, or a staircase along a slanted edge, which holds
// no such block. A piece 4 pixels from its place leaves a band at least 2 pixels wide along
// a side even when the best shift splits the error between it and the rest of the figure
// (2 pixels each), and a band that wide along an upright or steep side is a row of blocks;
// a piece turned a step wrong, a missing piece and the mirror image of an asymmetric
// figure leave far more.
constexpr int kMaxShift = 3;
constexpr int kMaxBlocks = 12;

Comparison CompareSilhouettes(const Outline& built, const Outline& target);

}  // namespace solved
