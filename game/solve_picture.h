// The solver's entry points for the game (solve_picture.cpp; the search: solver/).
#pragma once

#include "state/game_state.h"

// Results of the entry points.
#define SOLVE_OK 0
#define SOLVE_IMPOSSIBLE (-1)  // no arrangement of the seven pieces forms the silhouette
#define SOLVE_GAVE_UP (-2)     // the search hit its limit: nothing is known

// Lays the seven pieces on the silhouette of the picture ptTarget (a record's points):
// ptOut gets every piece's six points, an arrangement PictureSolved accepts for that
// picture. szWhy (nWhyLen bytes, may be null) gets the reason when it is not SOLVE_OK.
int SolvePicture(const POINT ptTarget[7][6], POINT ptOut[7][6], char* szWhy, int nWhyLen);
// The same for a silhouette given as board pixels: nWidth x nHeight bytes from the board's
// pixel (xOrigin, yOrigin), nonzero inside.
int SolveMask(const BYTE* pMask, int nWidth, int nHeight, int xOrigin, int yOrigin, POINT ptOut[7][6],
              char* szWhy, int nWhyLen);
// The number of distinct arrangements of the picture's silhouette, counted up to nCap
// (congruent pieces changing places count as one); SOLVE_GAVE_UP when cut off.
int CountPictureSolutions(const POINT ptTarget[7][6], int nCap);
