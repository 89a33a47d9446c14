// The seven piece records and the standard set they start from.
#include "pieces/standard_set.h"

#include "state/game_state.h"

// Cosine and sine, to three places, of the 22.5-degree rotation step.
// FAITHFUL: the step's cosine and sine rounded to three places, in single precision.
const float fcosang = 0.924f;
const float fsinang = 0.383f;

namespace {

struct StandardPiece {
    int32_t lColor;
    POINT pt[6];
};

// Order of the shape bar: two large triangles, medium triangle, square, two small
// triangles, parallelogram. Point 5 is the centre of the box of points 0 to 3.
const StandardPiece kStandardSet[7] = {
    {(int32_t)PALETTERGB(0, 0, 255), {{10, 7}, {98, 7}, {10, 95}, {10, 7}, {98, 7}, {54, 51}}},
    {(int32_t)PALETTERGB(255, 0, 0), {{10, 7}, {98, 7}, {10, 95}, {10, 7}, {98, 7}, {54, 51}}},
    {(int32_t)PALETTERGB(128, 0, 128), {{10, 7}, {72, 7}, {10, 69}, {10, 7}, {72, 7}, {41, 38}}},
    {(int32_t)PALETTERGB(128, 128, 0), {{10, 7}, {54, 7}, {54, 51}, {10, 51}, {10, 7}, {32, 29}}},
    {(int32_t)PALETTERGB(128, 0, 0), {{10, 7}, {54, 7}, {10, 51}, {10, 7}, {54, 7}, {32, 29}}},
    {(int32_t)PALETTERGB(0, 128, 0), {{10, 7}, {54, 7}, {10, 51}, {10, 7}, {54, 7}, {32, 29}}},
    {(int32_t)PALETTERGB(255, 0, 255), {{54, 7}, {98, 7}, {54, 51}, {10, 51}, {54, 7}, {54, 29}}},
};

}  // namespace

void DefinePieceSet(tangshape set[7]) {
    for (int i = 0; i < 7; i++) {
        set[i].lShapeColor = kStandardSet[i].lColor;
        for (int k = 0; k < 6; k++) set[i].ptorg[k] = kStandardSet[i].pt[k];
    }
    // Pens and brushes are built later, with the window; their handles stay as they are.
    for (int i = 0; i < 7; i++) {
        set[i].polypts = 4;
        set[i].nShapeOnBoard = 0;
        set[i].nShapeSelected = 0;
        for (int k = 0; k < 6; k++) set[i].ptcurr[k] = set[i].ptorg[k];
    }
}

void DefineTangShapes(void) { DefinePieceSet(SHAPE); }
