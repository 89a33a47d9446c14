// The piece transforms. Each comes in two forms: the game's, on SHAPE and the piece in hand
// (nWhich), and one on a piece or a set the caller holds, which the game's form calls and
// the figure tools use with their own pieces.
#pragma once

#include "state/game_state.h"

// offset.cpp: moving a piece by a pixel offset.
void OffsetShapePoints(int nIndex, int dx, int dy);
void OffsetPiece(tangshape& piece, int dx, int dy);

// rotate.cpp: one step of 22.5 degrees about point 5; 0 clockwise on screen, else
// counter-clockwise.
void RotateShapePoints(int nIndex, int nDirection);
void RotatePiece(tangshape& piece, int nDirection);

// round_float.cpp: the rotation's rounding rule.
int RoundFloat(int ninput, float finput, char operation);

// flip.cpp: mirroring piece nWhich about the vertical line through its point 5.
void FlipShape(void);
void FlipPiece(tangshape& piece);

// snap.cpp: a dropped piece onto the first corner of another piece on the board within
// 2 pixels. 1 when it moved: the caller plays the snap's sound.
int SnapShape(void);  // piece nWhich of SHAPE
int SnapPiece(tangshape set[7], int nIndex);

// bounds.cpp: a piece's polygon back inside the bounds of the skill level (the left half
// at Expert, else the whole board), or of the given rectangle.
void OutOfBounds(int nshapenum);
void KeepPieceInside(tangshape& piece, const RECT& rc);

// redraw_box.cpp: rectClip, the box around piece nWhich that a redraw repairs.
void Invalid(void);
