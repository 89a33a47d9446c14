// Moving, turning, mirroring, snapping and bounding the pieces.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "QUILTORA.h"
#include "platform/sound.h"
#include "tests/support/case_name.h"

namespace {

using Points = std::array<POINT, 6>;

// Returns a copy, so a test can keep it as the "before" state while the piece itself is moved on.
Points Curr(int i) {
    Points p;
    for (int k = 0; k < 6; k++) p[k] = SHAPE[i].ptcurr[k];
    return p;
}

void SetCurr(int i, const Points& p) {
    for (int k = 0; k < 6; k++) SHAPE[i].ptcurr[k] = p[k];
}

// Points relative to point 5, as one comparable key.
std::vector<int> Key(const Points& p) {
    // Taking point 5 away makes the key blind to where the piece lies: a piece shifted as a whole
    // keeps its key. Tests that care about position therefore compare point 5 or a corner as well.
    // The order of the points counts.
    std::vector<int> key;
    for (int k = 0; k < 6; k++) {
        key.push_back(p[k].x - p[5].x);
        key.push_back(p[k].y - p[5].y);
    }
    return key;
}

void ExpectPoints(const Points& got, const std::vector<POINT>& want) {
    // Guards the indexing below; a failed ASSERT leaves only this helper, and the calling test
    // goes on.
    ASSERT_EQ(want.size(), 6u);
    for (int k = 0; k < 6; k++) {
        EXPECT_EQ(got[k].x, want[k].x) << "point " << k;
        EXPECT_EQ(got[k].y, want[k].y) << "point " << k;
    }
}

// Starts each case with the pieces at home, Expert level, sound off, no piece chosen (7) and no
// sound requests left over. The globals are shared by the whole process, so a test that changes
// them relies on this for the next one.
class Transforms : public ::testing::Test {
protected:
    void SetUp() override {
        DefineTangShapes();
        nLevel = 3;
        nSoundFlag = 0;
        nWhich = 7;
        platform::ClearSoundRequests();
    }
};

// ---- Rotation at home -----------------------------------------------------------------

struct RotateCase {
    const char* name;
    int piece;
    // Turns applied one after another: 0 is clockwise, anything else counter-clockwise.
    std::vector<int> directions;
    std::vector<POINT> want;
};

class RotateTable : public Transforms, public ::testing::WithParamInterface<RotateCase> {};

TEST_P(RotateTable, FromHome) {
    const RotateCase& c = GetParam();
    for (int d : c.directions) RotateShapePoints(c.piece, d);
    ExpectPoints(Curr(c.piece), c.want);
}

// One step is a sixteenth of a circle, 22.5 degrees, about point 5. The square's top side runs
// (44, 0) at home; a clockwise step makes it about (40.7, 16.8), and in whole pixels it goes from
// (20, 0) to (61, 17), which is (41, 17). Two steps take the large triangle's corner from (-44,
// -44) off its centre to (0, -62), so to (54, -11).
INSTANTIATE_TEST_SUITE_P(
    Edges, RotateTable,
    ::testing::Values(
        RotateCase{"SquareClockwise", 3, {0}, {{20, 0}, {61, 17}, {44, 57}, {3, 41}, {20, 0}, {32, 29}}},
        RotateCase{"SquareCounterClockwise", 3, {1}, {{3, 17}, {44, 0}, {60, 41}, {20, 58}, {3, 17}, {32, 29}}},
        RotateCase{"LargeTriangleClockwise", 0, {0}, {{30, -6}, {111, 28}, {-4, 75}, {30, -6}, {111, 28}, {54, 51}}},
        RotateCase{"LargeTriangleTwiceClockwise", 1, {0, 0},
                   {{54, -11}, {116, 51}, {-8, 51}, {54, -11}, {116, 51}, {54, 51}}},
        RotateCase{"AnyNonZeroIsCounterClockwise", 3, {-5}, {{3, 17}, {44, 0}, {60, 41}, {20, 58}, {3, 17}, {32, 29}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The turn leaves the triangle with its least x at -4 and least y at -6. The limits are 3 and 104,
// so every point moves by (7, 110): corner 0 goes from (30, -6) to (37, 104).
TEST_F(Transforms, ClockwiseLargeTriangleThenBoundsAtExpert) {
    nLevel = 3;
    RotateShapePoints(0, 0);
    OutOfBounds(0);
    ExpectPoints(Curr(0), {{37, 104}, {118, 138}, {3, 185}, {37, 104}, {118, 138}, {61, 161}});
}

// ---- The identities, over every orientation each piece can reach --------------------

// Every set of points a piece reaches from home by turns (and flips, when asked).
std::vector<Points> Reachable(int piece, bool withFlips) {
    // Walks outward from the home position: each new orientation is turned both ways, and flipped
    // if asked, and whatever has an unseen key is queued in its turn. The walk moves the real
    // piece and may change nWhich, so callers must set the points they want afterwards.
    DefineTangShapes();
    std::map<std::vector<int>, Points> seen;
    std::vector<Points> todo = {Curr(piece)};
    seen[Key(todo[0])] = todo[0];
    while (!todo.empty()) {
        Points p = todo.back();
        todo.pop_back();
        std::vector<Points> next;
        for (int d : {0, 1}) {
            SetCurr(piece, p);
            RotateShapePoints(piece, d);
            next.push_back(Curr(piece));
        }
        if (withFlips) {
            SetCurr(piece, p);
            // FlipShape takes its piece from nWhich, while RotateShapePoints is given an index.
            nWhich = (int16_t)piece;
            FlipShape();
            next.push_back(Curr(piece));
        }
        for (const Points& q : next) {
            // Only a key not seen before is queued, which is what ends the walk once the
            // orientations close on themselves.
            if (seen.emplace(Key(q), q).second) todo.push_back(q);
        }
        if (seen.size() > 200) break;  // a runaway would be a fault of its own
    }
    std::vector<Points> out;
    for (auto& [k, p] : seen) out.push_back(p);
    return out;
}

class EveryPiece : public Transforms, public ::testing::WithParamInterface<int> {};

// Sixteen steps of 22.5 degrees make a full circle. Even the square counts sixteen, because a
// quarter turn gives the same outline with its corners in another order, and the key notices that.
TEST_P(EveryPiece, SixteenOrientationsUnflipped) {
    EXPECT_EQ(Reachable(GetParam(), false).size(), 16u);
}

TEST_P(EveryPiece, StepAndBackRestoresEveryOrientation) {
    const int piece = GetParam();
    for (bool flips : {false, true}) {
        for (const Points& p : Reachable(piece, flips)) {
            for (int first : {0, 1}) {
                SetCurr(piece, p);
                RotateShapePoints(piece, first);
                // 1 - first is the opposite direction. Corners lie on whole pixels, so a turn that
                // rounded its own last result could drift; this demands an exact return.
                RotateShapePoints(piece, 1 - first);
                ASSERT_EQ(Key(Curr(piece)), Key(p)) << "flips " << flips << " first " << first;
                // Point 5 itself never moves.
                ASSERT_EQ(Curr(piece)[5].x, p[5].x);
                ASSERT_EQ(Curr(piece)[5].y, p[5].y);
            }
        }
    }
}

TEST_P(EveryPiece, SixteenStepsComeBack) {
    const int piece = GetParam();
    for (bool flips : {false, true}) {
        for (const Points& p : Reachable(piece, flips)) {
            for (int d : {0, 1}) {
                SetCurr(piece, p);
                std::set<std::vector<int>> passed;
                for (int s = 0; s < 16; s++) {
                    // Recorded before each turn, so the set holds the start and the fifteen steps
                    // after it. Sixteen different keys together with the return to the start rule
                    // out a shorter cycle.
                    passed.insert(Key(Curr(piece)));
                    RotateShapePoints(piece, d);
                }
                ASSERT_EQ(Key(Curr(piece)), Key(p)) << "flips " << flips << " direction " << d;
                ASSERT_EQ(passed.size(), 16u);
            }
        }
    }
}

TEST_P(EveryPiece, FlippingTwiceRestores) {
    const int piece = GetParam();
    // The list is complete before the loop starts, so moving the piece inside the loop does not
    // disturb it.
    for (const Points& p : Reachable(piece, true)) {
        SetCurr(piece, p);
        nWhich = (int16_t)piece;
        FlipShape();
        FlipShape();
        ASSERT_EQ(Key(Curr(piece)), Key(p));
        ASSERT_EQ(Curr(piece)[5].x, p[5].x);
    }
}

TEST_P(EveryPiece, NoOrientationSpansMoreThan124) {
    for (const Points& p : Reachable(GetParam(), true)) {
        int xmin = p[0].x, xmax = p[0].x, ymin = p[0].y, ymax = p[0].y;
        // Points 0 to 3 cover the outline. The widest case is the large triangle with its long
        // side level: x from -8 to 116 after two clockwise steps, exactly 124.
        for (int k = 1; k < 4; k++) {
            xmin = std::min<int>(xmin, p[k].x);
            xmax = std::max<int>(xmax, p[k].x);
            ymin = std::min<int>(ymin, p[k].y);
            ymax = std::max<int>(ymax, p[k].y);
        }
        EXPECT_LE(xmax - xmin, 124);
        EXPECT_LE(ymax - ymin, 124);
    }
}

// The end of the range is left out, so this runs pieces 0 to 6.
INSTANTIATE_TEST_SUITE_P(All, EveryPiece, ::testing::Range(0, 7),
                         quiltora_test::PieceName);

// No turn makes a parallelogram into its mirror image, so flipping adds sixteen orientations to
// the sixteen reached by turning.
TEST_F(Transforms, ParallelogramHas32OrientationsWithFlips) {
    EXPECT_EQ(Reachable(6, true).size(), 32u);
}

// ---- Offset, flip, bounds, redraw box -------------------------------------------------

TEST_F(Transforms, OffsetMovesAllSixPoints) {
    Points before = Curr(2);
    OffsetShapePoints(2, 17, -5);
    for (int k = 0; k < 6; k++) {
        EXPECT_EQ(SHAPE[2].ptcurr[k].x, before[k].x + 17);
        EXPECT_EQ(SHAPE[2].ptcurr[k].y, before[k].y - 5);
        // ptorg keeps the home position while ptcurr moves; the two are equal at the start, so
        // `before` serves for both.
        EXPECT_EQ(SHAPE[2].ptorg[k].x, before[k].x);
    }
}

// The mirror line is upright through point 5, at x = 54, so x becomes 108 - x and y stays: corner
// 1 goes from 98 to 10, corner 3 from 10 to 98.
TEST_F(Transforms, FlipParallelogramAtHome) {
    nWhich = 6;
    FlipShape();
    ExpectPoints(Curr(6), {{54, 7}, {10, 7}, {54, 51}, {98, 51}, {54, 7}, {54, 29}});
}

// The cases pin the limits: left 3, top 104, bottom 426, and right 626 at level 1 but 310 at level
// 3. Offset by 560, the square's right edge is at 54 + 560 = 614, which is inside at level 1 and
// needs -304 at level 3.
struct BoundsCase {
    const char* name;
    int level;
    int dx, dy;          // offset applied to the square at home first
    int wantDx, wantDy;  // shift OutOfBounds then applies
};

class BoundsTable : public Transforms, public ::testing::WithParamInterface<BoundsCase> {};

TEST_P(BoundsTable, ShiftsJustEnough) {
    const BoundsCase& c = GetParam();
    nLevel = (int16_t)c.level;
    OffsetShapePoints(3, c.dx, c.dy);
    // Taken after the offset, so that only the shift made by OutOfBounds is measured.
    Points before = Curr(3);
    OutOfBounds(3);
    for (int k = 0; k < 6; k++) {
        EXPECT_EQ(SHAPE[3].ptcurr[k].x, before[k].x + c.wantDx) << "point " << k;
        EXPECT_EQ(SHAPE[3].ptcurr[k].y, before[k].y + c.wantDy) << "point " << k;
    }
}

// The square spans 44 x 44 from (10, 7) at home.
INSTANTIATE_TEST_SUITE_P(
    Edges, BoundsTable,
    ::testing::Values(BoundsCase{"RightEdgeStaysAtBeginner", 1, 560, 200, 0, 0},
                      BoundsCase{"RightEdgeStaysAtNovice", 2, 560, 200, 0, 0},
                      BoundsCase{"RightEdgeMovesLeftAtExpert", 3, 560, 200, -304, 0},
                      BoundsCase{"AboveTheBoardRestsAtTop104", 1, 100, 0, 0, 97},
                      BoundsCase{"InsideDoesNotMove", 3, 100, 150, 0, 0},
                      BoundsCase{"TouchingEveryLimitDoesNotMove", 3, -7, 97, 0, 0},
                      BoundsCase{"PastTheLeftEdge", 1, -20, 200, 13, 0},
                      BoundsCase{"BottomLimitIs426", 2, 200, 375, 0, -375 - 51 + 426},
                      BoundsCase{"AtBottomLimitStays", 2, 200, 375, 0, 0},
                      BoundsCase{"RightLimitAtBeginnerIs626", 1, 580, 200, -8, 0},
                      BoundsCase{"OnePastTheBottomLimit", 2, 200, 376, 0, -1},
                      BoundsCase{"OneAboveTheTopLimit", 3, 100, 96, 0, 1},
                      BoundsCase{"OnePastTheRightLimitAtExpert", 3, 257, 200, -1, 0},
                      BoundsCase{"OnePastTheLeftLimit", 2, -8, 200, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The box is the square's extent, 10 to 54 across and 7 to 51 down, widened by 10 pixels on each
// side. It is not cut off at zero, hence the top of -3.
TEST_F(Transforms, InvalidAroundTheSquareAtHome) {
    nWhich = 3;
    Invalid();
    EXPECT_EQ(rectClip.left, 0);
    EXPECT_EQ(rectClip.top, -3);
    EXPECT_EQ(rectClip.right, 64);
    EXPECT_EQ(rectClip.bottom, 61);
}

TEST_F(Transforms, InvalidUsesOnlyPointsZeroToThree) {
    nWhich = 4;
    // Points 4 and 5 are thrown far off; if either were counted, the box would reach well past the
    // one expected from the corners.
    SHAPE[4].ptcurr[4] = {500, 500};
    SHAPE[4].ptcurr[5] = {-500, -500};
    Invalid();
    EXPECT_EQ(rectClip.left, 0);
    EXPECT_EQ(rectClip.top, -3);
    EXPECT_EQ(rectClip.right, 64);
    EXPECT_EQ(rectClip.bottom, 61);
}

// ---- Snapping -------------------------------------------------------------------------

// Puts the square on the board at (200, 200) and a small triangle with its point 0 at
// (200 + dx, 200 + dy), then snaps the triangle.
struct SnapCase {
    // Distance of the triangle from an exact fit. Each axis is judged on its own: (2, 2) snaps
    // although it is about 2.8 pixels away in a straight line, and 3 on one axis is enough to
    // prevent it.
    int dx, dy;
    bool snaps;
};

class SnapTable : public Transforms, public ::testing::WithParamInterface<SnapCase> {};

TEST_P(SnapTable, WithinTwoPixels) {
    const SnapCase& c = GetParam();
    OffsetShapePoints(3, 190, 193);  // square point 0 at (200, 200)
    SHAPE[3].nShapeOnBoard = 1;
    // Triangle 4 at the left of the square, its right angle near the square's corner 0.
    OffsetShapePoints(4, 190 - 200 + c.dx, 193 + c.dy);  // point 0 at (0 + dx, 200 + dy)
    OffsetShapePoints(4, 200, 0);
    SHAPE[4].nShapeOnBoard = 1;
    Points before = Curr(4);
    nWhich = 4;
    // Sound is on here, so the empty request list shows that SnapShape itself asks for none, not
    // merely that sound is off.
    nSoundFlag = 1;
    platform::ClearSoundRequests();
    // It says whether it snapped; the drop that called it plays the sound (gestures_test).
    EXPECT_EQ(SnapShape(), c.snaps ? 1 : 0);
    EXPECT_TRUE(platform::SoundRequests().empty());
    Points after = Curr(4);
    if (c.snaps) {
        EXPECT_EQ(after[0].x, 200);
        EXPECT_EQ(after[0].y, 200);
        // The piece must move as a whole, by exactly the distance it was out, or its shape would
        // be distorted.
        for (int k = 0; k < 6; k++) {
            EXPECT_EQ(after[k].x - before[k].x, -c.dx);
            EXPECT_EQ(after[k].y - before[k].y, -c.dy);
        }
    } else {
        EXPECT_EQ(Key(after), Key(before));
        EXPECT_EQ(after[5].x, before[5].x);
        EXPECT_EQ(after[5].y, before[5].y);
        EXPECT_TRUE(platform::SoundRequests().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Distances, SnapTable,
                         ::testing::Values(SnapCase{0, 0, true}, SnapCase{2, 2, true}, SnapCase{-2, -2, true},
                                           SnapCase{2, -2, true}, SnapCase{-1, 2, true}, SnapCase{3, 0, false},
                                           SnapCase{0, 3, false}, SnapCase{-3, 1, false}, SnapCase{3, 3, false},
                                           SnapCase{2, -3, false}),
                         [](const auto& info) {
                             return "Dx" + quiltora_test::NumberName(info.param.dx) + "Dy" +
                                    quiltora_test::NumberName(info.param.dy);
                         });

TEST_F(Transforms, SnapPrefersTheLowerIndexedPiece) {
    // Piece 2 has a corner 2 pixels away, piece 5 one exactly in place; piece 2 wins.
    OffsetShapePoints(2, 300, 200);  // corner 0 at (310, 207)
    SHAPE[2].nShapeOnBoard = 1;
    OffsetShapePoints(5, 302, 202);  // corner 0 at (312, 209)
    SHAPE[5].nShapeOnBoard = 1;
    OffsetShapePoints(3, 302, 202);  // the moved square: corner 0 at (312, 209)
    SHAPE[3].nShapeOnBoard = 1;
    nWhich = 3;
    SnapShape();
    // Snapping to piece 5 would have left the square at (312, 209), so this tells a choice by
    // index from a choice by distance.
    EXPECT_EQ(SHAPE[3].ptcurr[0].x, 310);
    EXPECT_EQ(SHAPE[3].ptcurr[0].y, 207);
}

TEST_F(Transforms, SnapTriesTheMovedPiecesCornersInTurn) {
    // Corner 0 of the moved triangle is 2 pixels from the target's corner 1, and its
    // corner 1 is 2 pixels from the target's corner 0: corner 0 is tried first.
    OffsetShapePoints(4, 190, 193);  // corners (200, 200) (244, 200) (200, 244)
    // The other target corners are far away, leaving just two pairs within reach.
    const POINT target[6] = {{244, 202}, {202, 200}, {400, 400}, {400, 300}, {244, 202}, {300, 300}};
    for (int k = 0; k < 6; k++) SHAPE[3].ptcurr[k] = target[k];
    SHAPE[3].nShapeOnBoard = 1;
    nWhich = 4;
    SnapShape();
    // Matching corner 0 first moves the triangle by (2, 0). Had corner 1 been tried first, the
    // move would be (0, 2) and corner 0 would end at (200, 202).
    EXPECT_EQ(SHAPE[4].ptcurr[0].x, 202);
    EXPECT_EQ(SHAPE[4].ptcurr[0].y, 200);
    EXPECT_EQ(SHAPE[4].ptcurr[5].x, 32 + 190 + 2);
    EXPECT_EQ(SHAPE[4].ptcurr[5].y, 29 + 193);
}

TEST_F(Transforms, SnapIgnoresPiecesOffTheBoardAndItself) {
    OffsetShapePoints(2, 300, 200);
    SHAPE[2].nShapeOnBoard = 0;  // near, but not on the board
    // The square's corner 0 is at (311, 208), one pixel each way from piece 2's (310, 207), so it
    // would snap if piece 2 counted.
    OffsetShapePoints(3, 301, 201);
    SHAPE[3].nShapeOnBoard = 1;
    nWhich = 3;
    Points before = Curr(3);
    SnapShape();
    EXPECT_EQ(Key(Curr(3)), Key(before));
    // The key cannot show a move of the whole piece, so the position is checked separately.
    EXPECT_EQ(Curr(3)[0].x, before[0].x);
}

TEST_F(Transforms, SnapWithSoundOffPlaysNothing) {
    OffsetShapePoints(2, 300, 200);
    SHAPE[2].nShapeOnBoard = 1;
    OffsetShapePoints(3, 301, 201);
    nWhich = 3;
    nSoundFlag = 0;
    SnapShape();
    // The snap still happens, from 311 to 310; the sound setting has no say in the move.
    EXPECT_EQ(SHAPE[3].ptcurr[0].x, 310);
    EXPECT_TRUE(platform::SoundRequests().empty());
}

}  // namespace

namespace {

// An index outside 0..6 (7 is "no piece") never addresses a record: nothing changes.
TEST(NoPiece, OperationsIgnoreIndicesOutsideTheSet) {
    // This test does not use the fixture, so it has to set up the pieces itself.
    DefineTangShapes();
    tangshape before[7];
    std::memcpy(before, SHAPE, sizeof before);
    // Four different values, so that a box written by Invalid would show.
    rectClip = {1, 2, 3, 4};
    // Both sides of the valid range, with 32767 as the largest index that nWhich can hold. The
    // first three calls take the index directly, the last three through nWhich.
    for (int index : {7, -1, 8, 32767}) {
        OffsetShapePoints(index, 5, 5);
        RotateShapePoints(index, 0);
        OutOfBounds(index);
        nWhich = (int16_t)index;
        FlipShape();
        SnapShape();
        Invalid();
    }
    EXPECT_EQ(std::memcmp(before, SHAPE, sizeof before), 0);
    EXPECT_EQ(rectClip.left, 1);
    EXPECT_EQ(rectClip.bottom, 4);
}

}  // namespace
