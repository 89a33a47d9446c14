// PictureSolved as any other part of the program calls it: through QUILTORA.h alone, with
// the game state set by hand.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "QUILTORA.h"

namespace {

// Our own figure: the seven pieces in their home shapes, side by side in the right half.
const POINT kPlace[7] = {{320, 110}, {420, 110}, {520, 110}, {320, 210}, {420, 210}, {520, 210}, {400, 300}};

struct Case {
    const char* name;
    int nLevel, nPicOnBoard, nMakeMode;
    int nOffBoard;    // a piece left off the board, or -1
    int dx, dy;       // where the built figure lies against the picture's stored frame
    int nMoved;       // a piece moved further by (mx, my), or -1
    int mx, my;
    bool bSwap;       // the two large and the two small triangles change places
    int nExpected;
};

const Case kCases[] = {
    {"ExpertBuiltInTheLeftHalf", 3, 1, 0, -1, -313, 0, -1, 0, 0, false, 1},
    {"NoviceBuiltOverTheSilhouette", 2, 1, 0, -1, -156, 0, -1, 0, 0, false, 1},
    {"BeginnerBuiltBelowAndLeft", 1, 1, 0, -1, -250, 20, -1, 0, 0, false, 1},
    {"CongruentTrianglesSwapped", 3, 1, 0, -1, -313, 0, -1, 0, 0, true, 1},
    {"SquareOnePixelOff", 3, 1, 0, -1, -313, 0, 3, 1, 0, false, 1},
    {"SquareFourPixelsOff", 3, 1, 0, -1, -313, 0, 3, 4, 0, false, 0},
    {"ParallelogramFourPixelsUp", 2, 1, 0, -1, -156, 0, 6, 0, -4, false, 0},
    {"SixPiecesOnTheBoard", 3, 1, 0, 5, -313, 0, -1, 0, 0, false, 0},
    {"NoPictureInPlay", 3, 0, 0, -1, -313, 0, -1, 0, 0, false, 0},
    {"SaveMode", 3, 1, 1, -1, -313, 0, -1, 0, 0, false, 0},
};

class PictureSolvedApi : public ::testing::TestWithParam<Case> {};

TEST_P(PictureSolvedApi, Answers) {
    const Case& c = GetParam();
    DefineTangShapes();
    for (int i = 0; i < 7; i++) {
        for (int k = 0; k < 6; k++) {
            const POINT& home = SHAPE[i].ptorg[k];
            ptSelect[i][k] = POINT{int16_t(home.x + kPlace[i].x), int16_t(home.y + kPlace[i].y)};
            SHAPE[i].ptcurr[k] = POINT{int16_t(ptSelect[i][k].x + c.dx), int16_t(ptSelect[i][k].y + c.dy)};
        }
        SHAPE[i].nShapeOnBoard = (i == c.nOffBoard) ? 0 : 1;
    }
    if (c.bSwap) {
        for (int k = 0; k < 6; k++) {
            std::swap(SHAPE[0].ptcurr[k], SHAPE[1].ptcurr[k]);
            std::swap(SHAPE[4].ptcurr[k], SHAPE[5].ptcurr[k]);
        }
    }
    if (c.nMoved >= 0) OffsetShapePoints(c.nMoved, c.mx, c.my);
    nLevel = int16_t(c.nLevel);
    nPicOnBoard = int16_t(c.nPicOnBoard);
    nMakeMode = int16_t(c.nMakeMode);

    EXPECT_EQ(PictureSolved(), c.nExpected);

    // It changes nothing it reads.
    EXPECT_EQ(nLevel, c.nLevel);
    EXPECT_EQ(nPicOnBoard, c.nPicOnBoard);
    EXPECT_EQ(nMakeMode, c.nMakeMode);
    EXPECT_EQ(ptSelect[3][0].x, SHAPE[3].ptorg[0].x + kPlace[3].x);
}

INSTANTIATE_TEST_SUITE_P(Cases, PictureSolvedApi, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
