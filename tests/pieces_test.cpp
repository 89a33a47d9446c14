// The piece records and the standard set.
#include <gtest/gtest.h>

#include <set>

#include "QUILTORA.h"
#include "tests/support/case_name.h"

namespace {

// The colour parts are kept apart so that the test packs them itself; the points are those of the
// home shape.
struct Expected {
    int r, g, b;
    POINT pt[6];
};

// The legs are 88 for the large triangles, 62 for the medium one and 44 for the small ones. 62 is
// 44 times the square root of two, rounded to a whole pixel.
const Expected kSet[7] = {
    {0, 0, 255, {{10, 7}, {98, 7}, {10, 95}, {10, 7}, {98, 7}, {54, 51}}},
    {255, 0, 0, {{10, 7}, {98, 7}, {10, 95}, {10, 7}, {98, 7}, {54, 51}}},
    {128, 0, 128, {{10, 7}, {72, 7}, {10, 69}, {10, 7}, {72, 7}, {41, 38}}},
    {128, 128, 0, {{10, 7}, {54, 7}, {54, 51}, {10, 51}, {10, 7}, {32, 29}}},
    {128, 0, 0, {{10, 7}, {54, 7}, {10, 51}, {10, 7}, {54, 7}, {32, 29}}},
    {0, 128, 0, {{10, 7}, {54, 7}, {10, 51}, {10, 7}, {54, 7}, {32, 29}}},
    {255, 0, 255, {{54, 7}, {98, 7}, {54, 51}, {10, 51}, {54, 7}, {54, 29}}},
};

class PiecesTest : public ::testing::TestWithParam<int> {};

TEST_P(PiecesTest, StandardSetMatchesTheTable) {
    const int i = GetParam();
    DefineTangShapes();
    const tangshape& s = SHAPE[i];
    const Expected& e = kSet[i];
    // Blue goes in the third byte, green in the second and red in the lowest, under the
    // palette-relative mark 0x02. The first piece, 0, 0, 255, gives 0x02FF0000.
    EXPECT_EQ(s.lShapeColor, (int32_t)(0x02000000 | (e.b << 16) | (e.g << 8) | e.r));
    for (int k = 0; k < 6; k++) {
        EXPECT_EQ(s.ptorg[k].x, e.pt[k].x) << "point " << k;
        EXPECT_EQ(s.ptorg[k].y, e.pt[k].y) << "point " << k;
        EXPECT_EQ(s.ptcurr[k].x, s.ptorg[k].x);
        EXPECT_EQ(s.ptcurr[k].y, s.ptorg[k].y);
    }
    // Triangles have four outline points as well, the fourth closing the shape on the first.
    EXPECT_EQ(s.polypts, 4);
    EXPECT_EQ(s.nShapeOnBoard, 0);
    EXPECT_EQ(s.nShapeSelected, 0);
    EXPECT_EQ(s.hPen, 0);
    EXPECT_EQ(s.hBrush, 0);
}

TEST_P(PiecesTest, PointFiveIsTheCentreOfTheBox) {
    const int i = GetParam();
    DefineTangShapes();
    const POINT* pt = SHAPE[i].ptorg;
    int xmin = pt[0].x, xmax = pt[0].x, ymin = pt[0].y, ymax = pt[0].y;
    for (int k = 1; k < 4; k++) {
        xmin = std::min<int>(xmin, pt[k].x);
        xmax = std::max<int>(xmax, pt[k].x);
        ymin = std::min<int>(ymin, pt[k].y);
        ymax = std::max<int>(ymax, pt[k].y);
    }
    // For the medium triangle the box runs from 10 to 72 and from 7 to 69, which gives 41 and 38.
    EXPECT_EQ(pt[5].x, (xmin + xmax) / 2);
    EXPECT_EQ(pt[5].y, (ymin + ymax) / 2);
}

TEST_P(PiecesTest, RepeatedCorners) {
    const int i = GetParam();
    DefineTangShapes();
    const POINT* pt = SHAPE[i].ptorg;
    const bool triangle = i != 3 && i != 6;
    // The numbering runs on round the outline: point 4 is corner 4 mod 3 = 1 of a triangle and
    // corner 4 mod 4 = 0 of a four-sided piece.
    const POINT& four = triangle ? pt[1] : pt[0];
    EXPECT_EQ(pt[4].x, four.x);
    EXPECT_EQ(pt[4].y, four.y);
    if (triangle) {
        EXPECT_EQ(pt[3].x, pt[0].x);
        EXPECT_EQ(pt[3].y, pt[0].y);
    }
}

TEST_P(PiecesTest, HomePolygonLiesInsideTheStagingBox) {
    const int i = GetParam();
    DefineTangShapes();
    for (int k = 0; k < 4; k++) {
        const POINT& p = SHAPE[i].ptorg[k];
        // The comparisons are strict, so a corner lying on the box's border fails.
        EXPECT_TRUE(rectSmall.left < p.x && p.x < rectSmall.right && rectSmall.top < p.y && p.y < rectSmall.bottom)
            << "point " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryPiece, PiecesTest, ::testing::Range(0, 7),
                         quiltora_test::PieceName);

TEST(Pieces, DefineLeavesPensAndBrushesAlone) {
    // Each handle gets its own marker value, so one that was cleared or moved to another piece
    // would show.
    for (int i = 0; i < 7; i++) {
        SHAPE[i].hPen = (HPEN)(100 + i);
        SHAPE[i].hBrush = (HBRUSH)(200 + i);
        SHAPE[i].nShapeOnBoard = 1;
        SHAPE[i].ptcurr[2] = {500, 500};
    }
    DefineTangShapes();
    for (int i = 0; i < 7; i++) {
        EXPECT_EQ(SHAPE[i].hPen, 100 + i);
        EXPECT_EQ(SHAPE[i].hBrush, 200 + i);
        EXPECT_EQ(SHAPE[i].nShapeOnBoard, 0);
        EXPECT_EQ(SHAPE[i].ptcurr[2].x, SHAPE[i].ptorg[2].x);
        // SHAPE is shared by the tests of one process, and the table test expects both handles to
        // be zero.
        SHAPE[i].hPen = SHAPE[i].hBrush = 0;
    }
}

TEST(Pieces, ColoursAreDistinctAndPaletteRelative) {
    DefineTangShapes();
    std::set<int32_t> colours;
    for (int i = 0; i < 7; i++) {
        EXPECT_EQ((uint32_t)SHAPE[i].lShapeColor >> 24, 0x02u);
        colours.insert(SHAPE[i].lShapeColor);
    }
    EXPECT_EQ(colours.size(), 7u);
}

TEST(Pieces, RotationConstants) {
    // These are the cosine and sine of 22.5 degrees rounded to three decimals, and they are
    // compared exactly. A more precise value such as 0.92388 would fail.
    EXPECT_EQ(fcosang, 0.924f);
    EXPECT_EQ(fsinang, 0.383f);
}

TEST(Pieces, BoardRectangles) {
    struct Case {
        const RECT* rc;
        RECT want;
    } cases[] = {
        {&rectSmall, {1, 2, 108, 103}},
        {&rectLarge, {1, 102, 628, 429}},
        {&rectLeft, {1, 102, 312, 429}},
        {&rectRight, {314, 102, 628, 429}},
    };
    for (const Case& c : cases) {
        // The left half ends at 312 and the right one begins at 314, so the two never overlap.
        EXPECT_EQ(c.rc->left, c.want.left);
        EXPECT_EQ(c.rc->top, c.want.top);
        EXPECT_EQ(c.rc->right, c.want.right);
        EXPECT_EQ(c.rc->bottom, c.want.bottom);
    }
}

}  // namespace
