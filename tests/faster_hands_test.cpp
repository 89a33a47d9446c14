// Faster hands, played headless through the real window: the wheel turns the piece under
// the pointer as the clicks do; the Keyboard keys select, bring on, move, turn, flip and
// return pieces, with a mark that leaves the screen as it was; and a press is told from a
// drag by screen pixels and by time, at any scale the board is shown at.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "QUILTORA.h"
#include "game/keyboard_play.h"
#include "game/undo_history.h"
#include "tests/play_scenarios.h"
#include "tests/support/case_name.h"

using namespace play_test;

namespace {

// Plays scripted input through a headless game and compares piece points, sounds, selection and
// screen pixels with what the same moves should give. Each scenario only queues its steps; they
// run in order inside game.Run(), after the scenario function has returned. Values passed from one
// step to a later one therefore live in shared pointers captured by copy, while the case itself
// may be captured by reference because the test body is still waiting here. Expected positions
// come from the game's own transforms or from plain shifts. The two final checks catch a script
// that stopped early or met an error.
void Play(const std::function<void(HeadlessGame&, HeadlessBackend&)>& scenario) {
    HeadlessGame game;
    game.DismissAbout();
    game.Script().MenuCommand(IDM_SOUND);
    scenario(game, game.Script());
    game.Run();
    EXPECT_EQ(game.Script().PendingSteps(), 0u) << "the whole script was played";
    EXPECT_TRUE(game.Record().ScriptErrors().empty());
}

struct Points {
    // All six points are compared, so a turn or shift must carry every one. Later checks read the
    // first four for the piece's extent and the last, index 5, as its centre.
    POINT p[6];
};
Points Of(int k) {
    Points r;
    std::copy(SHAPE[k].ptcurr, SHAPE[k].ptcurr + 6, r.p);
    return r;
}

// What turning piece k from `from` by the given steps gives (1 as a left click, 0 as a
// right one), by the transforms themselves; the piece is left as it was.
Points Turned(int k, const Points& from, const std::vector<int>& steps) {
    // The transforms work on SHAPE[k] in place, so the live points are set aside here and put back
    // before returning. Without that, working out the expected result would itself turn the piece
    // on the board.
    const Points now = Of(k);
    std::copy(from.p, from.p + 6, SHAPE[k].ptcurr);
    // Each turn is followed by its own bounds step, so two notches are worked out exactly as two
    // separate clicks. An empty list gives back the starting points.
    for (int d : steps) {
        RotateShapePoints(k, d);
        OutOfBounds(k);
    }
    Points r = Of(k);
    std::copy(now.p, now.p + 6, SHAPE[k].ptcurr);
    return r;
}

Points Moved(const Points& from, int dx, int dy) {
    Points r = from;
    for (POINT& q : r.p) q = Offset(q, dx, dy);
    return r;
}

// The big triangle (piece 0) laid on the board; a point well inside it there.
constexpr int kPiece = 0;
// PlacePiece and OnPiece both use this shift, so the pointer still aims inside the piece if the
// value is changed.
constexpr POINT kPieceOffset{150, 150};
POINT OnPiece() { return Offset(HomeInterior(kPiece), kPieceOffset.x, kPieceOffset.y); }

// ---- The wheel -----------------------------------------------------------------------------

struct WheelCase {
    const char* name;
    // One notch is 120: 240 is expected to turn twice, and 60 not at all.
    int delta;
    std::vector<int> steps;  // the turns it makes, 1 as the left click, 0 as the right
    int ccwSounds, cwSounds;
};
// Lets the test framework print a failing case by its name instead of its raw bytes.
std::ostream& operator<<(std::ostream& o, const WheelCase& c) { return o << c.name; }

class WheelOverAPiece : public ::testing::TestWithParam<WheelCase> {};

TEST_P(WheelOverAPiece, TurnsItAsTheClicksDoAndUndoTakesItBack) {
    const WheelCase c = GetParam();
    Play([&c](HeadlessGame& game, HeadlessBackend& s) {
        PlacePiece(s, kPiece, kPieceOffset.x, kPieceOffset.y);
        // Filled by a queued step and read by a later one, when this function's locals no longer
        // exist; the copied pointers keep the values alive.
        auto before = std::make_shared<Points>();
        auto sounds = std::make_shared<size_t>();
        s.Do([before, sounds] {
            *before = Of(kPiece);
            *sounds = SoundTotal();
        });
        s.Wheel(OnPiece().x, OnPiece().y, c.delta);
        s.Do([&game, &c, before, sounds] {
            Points want = Turned(kPiece, *before, c.steps);
            EXPECT_TRUE(SamePoints(SHAPE[kPiece].ptcurr, want.p))
                << PointsText(SHAPE[kPiece].ptcurr) << " want " << PointsText(want.p);
            EXPECT_EQ(SoundCount("sndccw.wav"), c.ccwSounds);
            EXPECT_EQ(SoundCount("sndcw.wav"), c.cwSounds);
            // The total is taken as a difference, so sounds made while the piece was being placed
            // do not count. The two counts above run from the start and so rely on placing to play
            // neither turn sound.
            EXPECT_EQ(SoundTotal() - *sounds, size_t(c.ccwSounds + c.cwSounds));
            EXPECT_EQ(nWhich, NO_PIECE);
            EXPECT_EQ(PixelsUnlikeRepaint(game, rectLarge), 0) << "drawn as a paint draws it";
        });
        s.Key('Z', MK_CONTROL);
        s.Do([&c, before] {
            // With less than a notch there is no turn for Ctrl+Z to take back, so the starting
            // position is not expected afterwards.
            if (!c.steps.empty())
                EXPECT_TRUE(SamePoints(SHAPE[kPiece].ptcurr, before->p)) << "the undo history noted the turn";
        });
    });
}

INSTANTIATE_TEST_SUITE_P(
    Notches, WheelOverAPiece,
    ::testing::Values(WheelCase{"OneNotchUpTurnsAsTheLeftClick", 120, {1}, 1, 0},
                      WheelCase{"OneNotchDownTurnsAsTheRightClick", -120, {0}, 0, 1},
                      WheelCase{"TwoNotchesTurnTwice", 240, {1, 1}, 2, 0},
                      WheelCase{"LessThanANotchTurnsNothing", 60, {}, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Wheel, OverTheStagingBoxTheEmptyBoardOrDuringADragTurnsNothing) {
    Play([](HeadlessGame&, HeadlessBackend& s) {
        PlacePiece(s, kPiece, kPieceOffset.x, kPieceOffset.y);
        PickFromBar(s, 3);  // the square staged in the box
        auto board = std::make_shared<Points>();
        auto staged = std::make_shared<Points>();
        auto sounds = std::make_shared<size_t>();
        s.Do([=] {
            *board = Of(kPiece);
            *staged = Of(3);
            *sounds = SoundTotal();
        });
        s.Wheel(HomeInterior(3).x, HomeInterior(3).y, 120);  // the staged piece is not turned
        s.Wheel(500, 400, 120);                              // no piece there
        s.LeftPress(OnPiece().x, OnPiece().y);               // a press on the piece: armed
        // This notch goes the opposite way to the click that follows. If it did turn the piece,
        // the result would differ from a single left turn and a second sound would be counted.
        s.Wheel(OnPiece().x, OnPiece().y, -120);
        s.LeftRelease(OnPiece().x, OnPiece().y);             // the click's own turn
        s.Do([=] {
            EXPECT_TRUE(SamePoints(SHAPE[3].ptcurr, staged->p));
            Points want = Turned(kPiece, *board, {1});
            EXPECT_TRUE(SamePoints(SHAPE[kPiece].ptcurr, want.p)) << "only the click turned it";
            EXPECT_EQ(SoundTotal() - *sounds, 1u);
        });
    });
}

// ---- The keys ------------------------------------------------------------------------------

// Tab stages the first piece of the bar; the first arrow brings it onto the board, its
// centre at the middle of the play area.
void TabAndBringOn(HeadlessBackend& s) {
    s.Key(VK_TAB);
    // The bringing arrow also makes its own step, so the piece ends one board pixel right of the
    // middle.
    s.Key(VK_RIGHT);
}

TEST(Keys, TabStagesTheFirstBarPieceAndAnArrowBringsItToTheMiddleOfTheBoard) {
    Play([](HeadlessGame& game, HeadlessBackend& s) {
        s.Key(VK_TAB);
        s.Do([&game] {
            EXPECT_EQ(KeyboardSelection(), 0);
            EXPECT_EQ(nShape, 0);
            EXPECT_EQ(SHAPE[0].nShapeSelected, 1);
            // Staged means selected but not yet on the board; only the arrow below sets the second
            // flag.
            EXPECT_EQ(SHAPE[0].nShapeOnBoard, 0);
            EXPECT_EQ(game.Pixel(ptToolShape[0].x, ptToolShape[0].y), kFace) << "its button sunken, as by a click";
            EXPECT_EQ(SoundCount("snd1.wav"), 1);
            EXPECT_TRUE(KeyboardMarkShown());
        });
        s.Key(VK_RIGHT);
        s.Do([&game] {
            EXPECT_EQ(SHAPE[0].nShapeOnBoard, 1);
            const POINT c = SHAPE[0].ptcurr[5];
            const RECT& area = nLevel == 3 ? rectLeft : rectLarge;  // Expert plays in the left half
            EXPECT_EQ(c.x, (area.left + area.right) / 2 + 1) << "the arrow's own step after it came on";
            EXPECT_EQ(c.y, (area.top + area.bottom) / 2);
            EXPECT_EQ(game.Pixel(c.x, c.y), ShownColour(0));
            EXPECT_TRUE(CanUndoPieces());
        });
        // The next piece from the bar comes to a free place near the middle.
        s.Key(VK_TAB);
        s.Key(VK_UP);
        s.Do([] {
            // A failed ASSERT leaves only this lambda, which is enough to skip the extent checks
            // for a piece that never came on.
            ASSERT_EQ(SHAPE[1].nShapeOnBoard, 1);
            // The extremes start far outside the 640 by 480 screen and on the wrong side, so the
            // first point read replaces each of them.
            int l0 = 1000, r0 = -1000, t0 = 1000, b0 = -1000, l1 = 1000, r1 = -1000, t1 = 1000, b1 = -1000;
            for (int k = 0; k < 4; k++) {
                l0 = std::min<int>(l0, SHAPE[0].ptcurr[k].x), r0 = std::max<int>(r0, SHAPE[0].ptcurr[k].x);
                t0 = std::min<int>(t0, SHAPE[0].ptcurr[k].y), b0 = std::max<int>(b0, SHAPE[0].ptcurr[k].y);
                l1 = std::min<int>(l1, SHAPE[1].ptcurr[k].x), r1 = std::max<int>(r1, SHAPE[1].ptcurr[k].x);
                t1 = std::min<int>(t1, SHAPE[1].ptcurr[k].y), b1 = std::max<int>(b1, SHAPE[1].ptcurr[k].y);
            }
            // Two boxes are clear of each other when a gap separates them on at least one axis.
            // The comparisons are strict, so boxes that merely touch fail.
            EXPECT_TRUE(r1 < l0 || r0 < l1 || b1 < t0 || b0 < t1) << "the second piece lies clear of the first";
        });
    });
}

struct MoveCase {
    const char* name;
    UINT vk;
    WPARAM mods;
    // The shift expected of every point, in board pixels with y growing downwards: ShiftUp is 0,
    // -8.
    int dx, dy;
};
std::ostream& operator<<(std::ostream& o, const MoveCase& c) { return o << c.name; }

class ArrowKey : public ::testing::TestWithParam<MoveCase> {};

TEST_P(ArrowKey, MovesTheSelectedPieceByABoardPixelOrEightWithShift) {
    const MoveCase c = GetParam();
    Play([&c](HeadlessGame& game, HeadlessBackend& s) {
        TabAndBringOn(s);
        auto before = std::make_shared<Points>();
        // Taken after the piece has come on, so the undo check below requires Ctrl+Z to take back
        // just the last arrow and leave the piece on the board.
        s.Do([before] { *before = Of(0); });
        s.Key(c.vk, c.mods);
        s.Do([&game, &c, before] {
            Points want = Moved(*before, c.dx, c.dy);
            EXPECT_TRUE(SamePoints(SHAPE[0].ptcurr, want.p)) << PointsText(SHAPE[0].ptcurr);
            EXPECT_EQ(nDragOn, 0);
            EXPECT_EQ(nWhich, NO_PIECE);
            EXPECT_TRUE(KeyboardMarkShown());
        });
        s.Key('Z', MK_CONTROL);
        s.Do([before] { EXPECT_TRUE(SamePoints(SHAPE[0].ptcurr, before->p)) << "undone"; });
    });
}

INSTANTIATE_TEST_SUITE_P(Arrows, ArrowKey,
                         ::testing::Values(MoveCase{"Right", VK_RIGHT, 0, 1, 0}, MoveCase{"Left", VK_LEFT, 0, -1, 0},
                                           MoveCase{"Up", VK_UP, 0, 0, -1}, MoveCase{"Down", VK_DOWN, 0, 0, 1},
                                           MoveCase{"ShiftRight", VK_RIGHT, MK_SHIFT, 8, 0},
                                           MoveCase{"ShiftUp", VK_UP, MK_SHIFT, 0, -8}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Keys, QAndETurnAsTheLeftAndTheRightClick) {
    Play([](HeadlessGame& game, HeadlessBackend& s) {
        TabAndBringOn(s);
        auto before = std::make_shared<Points>();
        s.Do([before] { *before = Of(0); });
        s.Key('Q');
        // After its checks this step stores the turned piece as the new starting point, so the E
        // check covers its two right turns alone.
        s.Do([before] {
            Points want = Turned(0, *before, {1});
            EXPECT_TRUE(SamePoints(SHAPE[0].ptcurr, want.p));
            EXPECT_EQ(SoundCount("sndccw.wav"), 1);
            *before = Of(0);
        });
        s.Key('E');
        s.Key('E');
        s.Do([&game, before] {
            Points want = Turned(0, *before, {0, 0});
            EXPECT_TRUE(SamePoints(SHAPE[0].ptcurr, want.p));
            EXPECT_EQ(SoundCount("sndcw.wav"), 2);
        });
    });
}

TEST(Keys, FBringsOnAndFlipsTheParallelogramAndBackspaceSendsItBack) {
    Play([](HeadlessGame& game, HeadlessBackend& s) {
        s.Key('F');
        auto flipped = std::make_shared<Points>();
        s.Do([flipped] {
            EXPECT_EQ(KeyboardSelection(), 6);
            ASSERT_EQ(SHAPE[6].nShapeOnBoard, 1);
            *flipped = Of(6);
            // FlipShape takes no argument and acts on the piece named by nWhich. It is set for
            // these two calls and then cleared, so the keys that follow do not find a piece still
            // held.
            nWhich = 6;
            FlipShape();  // flipping again gives it as it came onto the board
            Points unflipped = Of(6);
            FlipShape();
            nWhich = NO_PIECE;
            EXPECT_FALSE(SamePoints(flipped->p, unflipped.p));
        });
        s.Key('F');
        // With the piece already on the board, F only flips it; a second key that did nothing
        // would leave the saved points in place.
        s.Do([flipped] { EXPECT_FALSE(SamePoints(SHAPE[6].ptcurr, flipped->p)) << "a second flip"; });
        s.Key(VK_BACK);
        s.Do([&game] {
            EXPECT_EQ(SHAPE[6].nShapeOnBoard, 0);
            // Going back means regaining the original points as well as clearing the flag, so the
            // flip is lost too.
            EXPECT_TRUE(SamePoints(SHAPE[6].ptcurr, SHAPE[6].ptorg));
            EXPECT_FALSE(KeyboardMarkShown());
            EXPECT_EQ(game.Pixel(ptToolShape[6].x, ptToolShape[6].y), ShownColour(6)) << "its button raised";
            EXPECT_EQ(PixelsUnlikeRepaint(game, rectLarge), 0);
        });
    });
}

TEST(Keys, DeleteAlsoSendsThePieceBack) {
    Play([](HeadlessGame&, HeadlessBackend& s) {
        TabAndBringOn(s);
        s.Key(VK_DELETE);
        s.Do([] { EXPECT_EQ(SHAPE[0].nShapeOnBoard, 0); });
    });
}

TEST(Keys, TabWalksThePiecesOnTheBarThenThoseOnTheBoardAndShiftTabBack) {
    Play([](HeadlessGame&, HeadlessBackend& s) {
        PlacePiece(s, 2, 200, 150);
        PlacePiece(s, 5, 300, 250);
        auto seen = std::make_shared<std::vector<int>>();
        for (int i = 0; i < 8; i++) {
            // With 2 and 5 on the board, the first five presses give 0, 1, 3, 4, 6, the next two
            // give 2, 5, and the eighth wraps round to 0. The two Shift+Tabs then step back across
            // the wrap to 5 and 2.
            s.Key(VK_TAB);
            s.Do([seen] { seen->push_back(KeyboardSelection()); });
        }
        s.Key(VK_TAB, MK_SHIFT);
        s.Do([seen] { seen->push_back(KeyboardSelection()); });
        s.Key(VK_TAB, MK_SHIFT);
        s.Do([seen] {
            seen->push_back(KeyboardSelection());
            EXPECT_EQ(*seen, (std::vector<int>{0, 1, 3, 4, 6, 2, 5, 0, 5, 2}));
            EXPECT_EQ(SHAPE[2].nShapeOnBoard + SHAPE[5].nShapeOnBoard, 2);
            for (int k : {0, 1, 3, 4, 6}) EXPECT_EQ(SHAPE[k].nShapeOnBoard, 0) << "walking the bar brings none on";
        });
    });
}

TEST(Keys, AnArrowMovesThePieceAClickOnTheBarStaged) {
    Play([](HeadlessGame&, HeadlessBackend& s) {
        PickFromBar(s, 4);
        // No Tab comes first: the arrow must take over the piece the mouse staged, and the
        // keyboard selection must follow it.
        s.Key(VK_DOWN);
        s.Do([] {
            EXPECT_EQ(KeyboardSelection(), 4);
            EXPECT_EQ(SHAPE[4].nShapeOnBoard, 1);
        });
    });
}

// ---- The mark ------------------------------------------------------------------------------

TEST(KeyboardMark, IsInvertedOutsideThePieceSurvivesARepaintAndAPressTakesItOffCleanly) {
    Play([](HeadlessGame& game, HeadlessBackend& s) {
        TabAndBringOn(s);
        s.Do([&game] {
            ASSERT_TRUE(KeyboardMarkShown());
            RECT box = KeyboardMarkBox();
            // The corners lie on the white board outside the piece: inverted, they are black,
            // which no piece is.
            for (POINT c : {POINT{box.left, box.top}, POINT{box.right, box.bottom}, POINT{box.left + 5, box.top + 1}}) {
                EXPECT_EQ(game.Pixel(c.x, c.y), kBlack) << c.x << "," << c.y;
                for (int k = 0; k < 7; k++) EXPECT_NE(game.Pixel(c.x, c.y), ShownColour(k));
            }
            EXPECT_EQ(game.Pixel(box.left + 12, box.top), kWhite) << "ticks, not a whole box";
            // A copy, not a reference, because the paints below draw into the same surface and
            // would otherwise be compared with themselves.
            const platform::Surface shown = *game.Screen();
            InvalidateRect(game.Main(), nullptr, TRUE);
            // UpdateWindow paints at once, so the comparison that follows sees the result within
            // this step.
            UpdateWindow(game.Main());
            EXPECT_TRUE(shown.pixels == game.Screen()->pixels) << "a paint draws the mark again";
            // Inverting a pixel twice restores it, so a partial paint that inverted the whole mark
            // again would wipe the ticks outside this 8 by 8 patch. The full comparison below
            // would show that.
            RECT part{box.left - 4, box.top - 4, box.left + 4, box.top + 4};  // a paint of a corner only
            InvalidateRect(game.Main(), &part, TRUE);
            UpdateWindow(game.Main());
            EXPECT_TRUE(shown.pixels == game.Screen()->pixels) << "a paint of part of it too";
        });
        s.LeftClick(600, 400);  // a press on the empty board
        s.Do([&game] {
            EXPECT_FALSE(KeyboardMarkShown());
            EXPECT_EQ(PixelsUnlikeRepaint(game, RECT{0, 0, 640, 480}), 0) << "nothing of the mark is left";
        });
        // The press took off the mark but not the selection, so an arrow is enough to bring it
        // back.
        s.Key(VK_RIGHT);  // the keys mark it again
        s.Do([] { EXPECT_TRUE(KeyboardMarkShown()); });
        s.MenuCommand(IDM_SNAP);  // any other command takes it off
        s.Do([&game] {
            EXPECT_FALSE(KeyboardMarkShown());
            EXPECT_EQ(PixelsUnlikeRepaint(game, RECT{0, 0, 640, 480}), 0);
        });
    });
}

// ---- Telling a drag from a click ---------------------------------------------------------------

struct PressCase {
    const char* name;
    int factor;         // the board shown at this whole factor
    int waitMs;         // held still this long after the press
    // Counted on the screen, whereas boardDx is on the board: at factor 2, six of these make three
    // board pixels.
    int dx;             // then moved this many screen pixels, one at a time
    bool drags;         // else the release turns the piece
    int boardDx;        // how far a drag moved it, in board pixels
};
std::ostream& operator<<(std::ostream& o, const PressCase& c) { return o << c.name; }

class PressOnAPiece : public ::testing::TestWithParam<PressCase> {};

TEST_P(PressOnAPiece, DragsBeyondThreeScreenPixelsOrPastTheDragTimeElseTurns) {
    const PressCase c = GetParam();
    Play([&c](HeadlessGame&, HeadlessBackend& s) {
        PlacePiece(s, kPiece, kPieceOffset.x, kPieceOffset.y);
        auto before = std::make_shared<Points>();
        s.Do([before] { *before = Of(kPiece); });
        // The cases that hold the button wait 300 and 600, on either side of the 500 given here.
        s.ShowAtFactor(c.factor, 500);
        const int sx = OnPiece().x * c.factor, sy = OnPiece().y * c.factor;
        s.ScreenLeftPress(sx, sy);
        if (c.waitMs) s.Wait(c.waitMs);
        // Single-pixel moves with short waits: six take 60 ms, far below 500, so those drags are
        // decided by distance. The 300 ms hold with its one move reaches 310 and still counts as a
        // click.
        for (int i = 1; i <= c.dx; i++) {
            s.ScreenMove(sx + i, sy);
            s.Wait(10);
        }
        s.ScreenLeftRelease(sx + c.dx, sy);
        s.Do([&c, before] {
            // A press that never became a drag must end as one left turn with no shift at all, so
            // the wobble itself may not move the piece.
            Points want = c.drags ? Moved(*before, c.boardDx, 0) : Turned(kPiece, *before, {1});
            EXPECT_TRUE(SamePoints(SHAPE[kPiece].ptcurr, want.p))
                << PointsText(SHAPE[kPiece].ptcurr) << " want " << PointsText(want.p);
            EXPECT_EQ(nDragOn, 0);
        });
    });
}

// The limit is in screen pixels at either scale: three still turn and four drag. At factor 2 the
// long hold moves two pixels, because one would be only half a board pixel.
INSTANTIATE_TEST_SUITE_P(
    Gestures, PressOnAPiece,
    ::testing::Values(PressCase{"AtOneXASixPixelDragMoves", 1, 0, 6, true, 6},
                      PressCase{"AtOneXAThreePixelWobbleTurns", 1, 0, 3, false, 0},
                      PressCase{"AtOneXAFourPixelDragMoves", 1, 0, 4, true, 4},
                      PressCase{"AtTwoXASixPixelDragMovesThreeBoardPixels", 2, 0, 6, true, 3},
                      PressCase{"AtTwoXAThreePixelWobbleTurns", 2, 0, 3, false, 0},
                      PressCase{"HeldPastTheDragTimeOnePixelDrags", 1, 600, 1, true, 1},
                      PressCase{"HeldShorterThanTheDragTimeOnePixelTurns", 1, 300, 1, false, 0},
                      PressCase{"AtTwoXHeldPastTheDragTimeTwoPixelsDragOneBoardPixel", 2, 600, 2, true, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
