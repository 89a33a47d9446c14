// The mouse gestures, played headless through the real window: taking pieces from the
// bar, dragging, dropping with snap and bounds, rotating, returning one or all pieces,
// black pieces, and a drag whose capture is lost.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "QUILTORA.h"
#include "tests/play_scenarios.h"
#include "tests/support/case_name.h"

using namespace play_test;

namespace {

// Runs a scripted game: About dismissed, sound on when asked, the scenario's steps, then
// the end of the script. Checks are Do steps inside the scenario.
void Play(const std::function<void(HeadlessGame&, HeadlessBackend&)>& scenario, bool sound = true) {
    // The queued steps capture this object by reference, so it has to live until Run returns.
    HeadlessGame game;
    game.DismissAbout();
    // Sound is off when the game starts, so one menu command turns it on. Without it the sound
    // counts in the scenarios would stay at 0.
    if (sound) game.Script().MenuCommand(IDM_SOUND);
    // This call only queues steps; nothing is played until Run. Code in a scenario that stands
    // outside a Do step therefore runs before the game does, and must not read game state that the
    // gestures are meant to change.
    scenario(game, game.Script());
    game.Run();
    // The checks sit inside Do steps, so a script that stopped early would skip them and still
    // pass. A count of 0 left over proves that they were reached.
    EXPECT_EQ(game.Script().PendingSteps(), 0u) << "the whole script was played";
    EXPECT_TRUE(game.Record().ScriptErrors().empty());
}

// ---- Taking each piece from the bar --------------------------------------------------------

class PickEachPiece : public ::testing::TestWithParam<int> {};

TEST_P(PickEachPiece, StagesItSinksItsButtonAndPlaysItsSound) {
    const int k = GetParam();
    Play([k](HeadlessGame& game, HeadlessBackend& s) {
        PickFromBar(s, k);
        s.Do([&game, k] {
            EXPECT_EQ(nShape, k);
            // Staged and on the board are separate states: a piece just picked has the first flag
            // set and the second clear, and the second changes only once it is dragged.
            EXPECT_EQ(SHAPE[k].nShapeSelected, 1);
            EXPECT_EQ(SHAPE[k].nShapeOnBoard, 0);
            // The staging box is where the home coordinates lie, so a staged piece has not moved
            // at all: its current points still equal its home points.
            EXPECT_TRUE(SamePoints(SHAPE[k].ptcurr, SHAPE[k].ptorg));
            POINT in = HomeInterior(k);
            EXPECT_EQ(game.Pixel(in.x, in.y), ShownColour(k)) << "drawn in the staging box";
            // A sunken button shows the plain face colour at this point, while a raised one shows
            // the colour of its piece there.
            EXPECT_EQ(game.Pixel(ptToolShape[k].x, ptToolShape[k].y), kFace) << "button sunken";
            // The sound files count from 1 and the pieces from 0, so piece 3 plays snd4.wav.
            EXPECT_EQ(SoundCount("snd" + std::to_string(k + 1) + ".wav"), 1);
            // Pieces run from 0 to 6, and 7 means none. Here it says that picking from the bar
            // does not leave a piece armed for a drag or a turn.
            EXPECT_EQ(nWhich, 7);
        });
    });
}

// The end of Range is left out, so this gives the pieces 0 to 6.
INSTANTIATE_TEST_SUITE_P(Pieces, PickEachPiece, ::testing::Range(0, 7),
                         quiltora_test::PieceName);

// ---- Presses on the bar that hit no button ---------------------------------------------------

struct BarPress {
    int x;
    int staged;      // piece staged before the press, 7 for none
    int wantShape;   // nShape after
    // The pick that stages the piece already plays its sound once. So 2 means that the press
    // replayed it, and 1 means that the press was ignored.
    int wantSounds;  // sounds of the staged piece heard in all
};
void PrintTo(const BarPress& c, std::ostream* os) { *os << "x " << c.x << ", staged " << c.staged; }


class PressOnBar : public ::testing::TestWithParam<BarPress> {};

TEST_P(PressOnBar, KeepsTheSelectionAndReplaysItsSound) {
    const BarPress c = GetParam();
    Play([c](HeadlessGame& game, HeadlessBackend& s) {
        // With 7 there is nothing to stage, and the press under test is the first one the bar
        // gets.
        if (c.staged < 7) PickFromBar(s, c.staged);
        s.LeftClick(c.x, kBarY);
        s.Do([&game, c] {
            EXPECT_EQ(nShape, c.wantShape);
            if (c.staged < 7) {
                EXPECT_EQ(SoundCount("snd" + std::to_string(c.staged + 1) + ".wav"), c.wantSounds);
                POINT in = HomeInterior(c.staged);
                EXPECT_EQ(game.Pixel(in.x, in.y), ShownColour(c.staged));
            } else {
                // With nothing staged there is no sound to replay, so the total over all sounds is
                // checked, not that of one piece.
                EXPECT_EQ(SoundTotal(), 0u);
            }
        });
    });
}

// The pair 117 and 116 marks an edge: with piece 3 staged, a press at 117 replays its sound (2
// heard) and one at 116 does not (1 heard). The pair at 190 shows that the same gap is silent when
// nothing is staged.
INSTANTIATE_TEST_SUITE_P(Gaps, PressOnBar,
                         ::testing::Values(BarPress{188, 2, 2, 2}, BarPress{189, 2, 2, 2}, BarPress{190, 2, 2, 2},
                                           BarPress{190, 7, 7, 0}, BarPress{117, 3, 3, 2}, BarPress{116, 3, 3, 1},
                                           BarPress{ButtonX(2), 2, 2, 2}),  // its own button again
                         [](const auto& info) {
                             return "X" + std::to_string(info.param.x) + "Staged" + std::to_string(info.param.staged);
                         });

// ---- Clicks that rotate, and those that must not -------------------------------------------

struct ClickCase {
    const char* name;
    bool right;
    int clicks;
    // A piece has six points. For the square, 0 to 3 are the corners, 4 repeats 0 to close the
    // outline, and 5 is the centre, which a turn leaves in place.
    POINT want[6];  // the square's points after, dragged by (150, 200) from home
};
void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }


class ClickOnPlacedSquare : public ::testing::TestWithParam<ClickCase> {};

TEST_P(ClickOnPlacedSquare, RotatesOneStepPerClick) {
    const ClickCase c = GetParam();
    Play([c](HeadlessGame& game, HeadlessBackend& s) {
        // The square's centre is at (32, 29) at home, so the drag puts it at (182, 229), the point
        // clicked below.
        PlacePiece(s, 3, 150, 200);  // the square, now at (160, 207) to (204, 251)
        for (int i = 0; i < c.clicks; i++) {
            if (c.right) {
                s.RightPress(182, 229);
                s.RightRelease(182, 229);
            } else {
                s.LeftClick(182, 229);
            }
        }
        s.Do([&game, c] {
            EXPECT_TRUE(SamePoints(SHAPE[3].ptcurr, c.want)) << PointsText(SHAPE[3].ptcurr);
            EXPECT_EQ(SoundCount(c.right ? "sndcw.wav" : "sndccw.wav"), c.clicks);
            EXPECT_EQ(nWhich, 7);
            // Besides nWhich, the direction flag must be back at 0, or the next gesture would
            // start from a half-finished one.
            EXPECT_EQ(nDirFlag, 0);
            // The gestures draw only parts of the window. Comparing the result with a full repaint
            // finds pixels they forgot to erase or to draw; 0 means the two agree.
            EXPECT_EQ(PixelsUnlikeRepaint(game, rectLarge), 0);
        });
    });
}

// One click turns the square by 22.5 degrees about its centre. Corner 0 starts at (160, 207),
// which is (-22, -22) from the centre. Turned left it is about (-29, -12) away, giving (153, 217);
// turned right it is about (-12, -29) away, giving (170, 200).
INSTANTIATE_TEST_SUITE_P(
    Clicks, ClickOnPlacedSquare,
    ::testing::Values(
        ClickCase{"LeftCounterClockwise", false, 1, {{153, 217}, {194, 200}, {210, 241}, {170, 258}, {153, 217}, {182, 229}}},
        ClickCase{"RightClockwise", true, 1, {{170, 200}, {211, 217}, {194, 257}, {153, 241}, {170, 200}, {182, 229}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A double click arrives as two clicks: it turns the piece twice, and two right clicks
// turn it back.
TEST(ClickOnPlacedSquare, TwoLeftThenTwoRightRestoreIt) {
    Play([](HeadlessGame& game, HeadlessBackend& s) {
        PlacePiece(s, 3, 150, 200);
        s.LeftClick(182, 229);
        s.LeftClick(182, 229);
        s.Do([] { EXPECT_EQ(SoundCount("sndccw.wav"), 2); });
        // The right button turns the piece on the press itself, so no release is queued. The left
        // button turns it on the release, which is why the left side uses whole clicks.
        s.RightPress(182, 229);
        s.RightPress(182, 229);
        s.Do([&game] {
            POINT want[6];
            // The expected points are the home points plus the drag, with no allowance for
            // rounding: four turns that cancel out must give back the exact starting points.
            for (int k = 0; k < 6; k++) want[k] = Offset(SHAPE[3].ptorg[k], 150, 200);
            EXPECT_TRUE(SamePoints(SHAPE[3].ptcurr, want)) << PointsText(SHAPE[3].ptcurr);
            EXPECT_EQ(PixelsUnlikeRepaint(game, rectLarge), 0);
        });
    });
}

// A press whose release never came (it went to another window) leaves the piece armed; the
// next press starts afresh wherever it lands, so its release or drag moves nothing.
struct LostRelease {
    const char* name;
    // Where the second press lands; the first one is always at the square's centre.
    int x, y;
};
void PrintTo(const LostRelease& c, std::ostream* os) { *os << c.name; }

class AfterALostRelease : public ::testing::TestWithParam<LostRelease> {};

TEST_P(AfterALostRelease, TheNextPressLeavesThePieceAlone) {
    const LostRelease c = GetParam();
    Play([c](HeadlessGame& game, HeadlessBackend& s) {
        PlacePiece(s, 3, 150, 200);
        s.LeftPress(182, 229);  // arms the square; its release is lost
        s.LeftPress(c.x, c.y);
        // Were the square still armed, this small move with the button held would start dragging
        // it, and nDragOn and its points would show that.
        s.Move(c.x + 3, c.y + 2, MK_LBUTTON);
        // Were it still armed but not dragged, this release would count as a click and turn it,
        // which the sound count would show.
        s.LeftRelease(c.x + 3, c.y + 2);
        s.Do([&game] {
            POINT want[6];
            for (int k = 0; k < 6; k++) want[k] = Offset(SHAPE[3].ptorg[k], 150, 200);
            EXPECT_TRUE(SamePoints(SHAPE[3].ptcurr, want)) << PointsText(SHAPE[3].ptcurr);
            EXPECT_EQ(SoundCount("sndccw.wav"), 0);
            EXPECT_EQ(nWhich, 7);
            EXPECT_EQ(nDirFlag, 0);
            EXPECT_EQ(nDragOn, 0);
            EXPECT_EQ(PixelsUnlikeRepaint(game, rectLarge), 0);
        });
    });
}

// Each place misses the square, which covers (160, 207) to (204, 251), but for another reason:
// empty board, the bar, and the right half, which is outside the left press area at Expert.
INSTANTIATE_TEST_SUITE_P(Presses, AfterALostRelease,
                         ::testing::Values(LostRelease{"OnTheWhiteBoard", 250, 380},
                                           LostRelease{"OnABarButton", ButtonX(5), kBarY},
                                           LostRelease{"InTheRightHalfAtExpert", 450, 300}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ClickOnStagedPiece, NeitherButtonRotatesItAndTheNextBarPressDragsNothing) {
    Play([](HeadlessGame& game, HeadlessBackend& s) {
        PickFromBar(s, 0);
        s.LeftClick(30, 30);                  // on the staged piece: no rotation
        s.RightPress(30, 30);                 // the right press area leaves out the staging box
        s.LeftPress(ButtonX(1), kBarY);       // a press on the bar with a small move
        s.Move(ButtonX(1) + 3, kBarY + 2, MK_LBUTTON);
        s.LeftRelease(ButtonX(1) + 3, kBarY + 2);
        s.Do([&game] {
            EXPECT_TRUE(SamePoints(SHAPE[0].ptcurr, SHAPE[0].ptorg));
            EXPECT_EQ(SoundCount("sndccw.wav") + SoundCount("sndcw.wav"), 0);
            EXPECT_EQ(nDragOn, 0);
            EXPECT_EQ(SHAPE[1].nShapeOnBoard, 0);
            // The bar press still does its own work: piece 1 takes the place of piece 0 in the
            // staging box, though the move after it drags neither.
            EXPECT_EQ(nShape, 1);
            EXPECT_EQ(game.Pixel(30, 30), ShownColour(1)) << "piece 1 now staged";
        });
    });
}

TEST(LeftPressArea, AnExpertAnswerInTheRightHalfCannotBeTaken) {
    // The answer shows the pieces in colour on the right; at Expert the left press area is
    // the left half and the staging box only.
    Play([](HeadlessGame& game, HeadlessBackend& s) {
        // The globals are filled in a Do step so that this happens while the script plays, after
        // the About box is gone. They describe one picture, number 0, selected and on the board,
        // to be shown in colour.
        s.Do([] {
            POINT fig[7][6];
            GridFigure(0, fig);
            for (int i = 0; i < 7; i++)
                for (int k = 0; k < 6; k++) ptPics[0][i][k] = ptSelect[i][k] = fig[i][k];
            nPicCnt = 1;
            nSelectIndex = 0;
            nPicOnBoard = 1;
            nSelectColor = 1;
        });
        s.Do([&game] {
            HDC hdc = GetDC(game.Main());
            ShowSelect(hdc);
            ReleaseDC(game.Main(), hdc);
            // The figure is expected to hold the square at its home position moved by (320, 210).
            // The pixel check makes sure that a coloured square really is there before the test
            // tries to take it.
            POINT in = Offset(HomeInterior(3), 320, 210);  // the square of the answer
            EXPECT_EQ(game.Pixel(in.x, in.y), ShownColour(3));
        });
        // The press is at (352, 239), the centre of the answer's square: (32, 29) moved by (320,
        // 210). The drag ends in the left half, where a piece that had been taken could be
        // dropped.
        s.LeftDrag(320 + 32, 210 + 29, 100, 300);
        s.Do([] {
            EXPECT_EQ(SHAPE[3].nShapeOnBoard, 0);
            EXPECT_EQ(nDragOn, 0);
            EXPECT_EQ(nWhich, 7);
        });
    });
}

// ---- Dragging and dropping ---------------------------------------------------------------

TEST(Drag, MovesAnOutlineAndDropsThePieceWhereTheMouseWent) {
    Play([](HeadlessGame& game, HeadlessBackend& s) {
        PickFromBar(s, 0);
        s.LeftPress(30, 30);
        s.Move(60, 80, MK_LBUTTON);
        s.Do([&game] {
            EXPECT_EQ(nDragOn, 1);
            // The piece counts as on the board from the first move on, not only after the drop.
            EXPECT_EQ(SHAPE[0].nShapeOnBoard, 1);
            EXPECT_EQ(nAnyShapeOnBoard, 1);
            EXPECT_EQ(game.Pixel(30, 30), kWhite) << "erased from the staging box at the first step";
            // The window holds the mouse capture during the drag, so moves and the release reach
            // it even when the mouse is outside.
            EXPECT_EQ(GetCapture(), game.Main());
        });
        s.Move(130, 230, MK_LBUTTON);
        s.Do([&game] {
            // Only the outline moves: the inside of the piece's new place is still white.
            EXPECT_EQ(game.Pixel(130, 230), kWhite);
            // The current points follow the mouse during the drag. This pixel lies on the edge
            // that runs to the right from corner 0, so it must show the outline.
            EXPECT_EQ(game.Pixel(SHAPE[0].ptcurr[0].x + 20, SHAPE[0].ptcurr[0].y), kBlack);
        });
        s.LeftRelease(130, 230);
        s.Do([&game] {
            POINT want[6];
            // Only the way from press to release counts: from (30, 30) to (130, 230) is (100,
            // 200), whatever the stop at (60, 80) in between.
            for (int k = 0; k < 6; k++) want[k] = Offset(SHAPE[0].ptorg[k], 100, 200);
            EXPECT_TRUE(SamePoints(SHAPE[0].ptcurr, want)) << PointsText(SHAPE[0].ptcurr);
            EXPECT_EQ(game.Pixel(130, 230), ShownColour(0));
            EXPECT_EQ(nDragOn, 0);
            EXPECT_EQ(nWhich, 7);
            EXPECT_EQ(nDirFlag, 0);
            EXPECT_EQ(GetCapture(), 0);
            EXPECT_EQ(SoundCount("sndccw.wav"), 0) << "a drag does not rotate";
            EXPECT_EQ(PixelsUnlikeRepaint(game, rectLarge), 0) << "no outline left behind";
        });
    });
}

TEST(Drag, APieceOnTheBoardMovesAgainAndUncoversWhatLayUnderIt) {
    Play([](HeadlessGame& game, HeadlessBackend& s) {
        PlacePiece(s, 3, 150, 200);              // square at (160, 207) to (204, 251)
        PlacePiece(s, 0, 140, 190);              // large triangle over its corner
        // The press at (175, 222) is inside the square as well as the triangle, so this also
        // checks that the piece on top is the one taken.
        s.LeftDrag(170 + 5, 217 + 5, 270, 350);  // take the triangle away again
        s.Do([&game] {
            EXPECT_EQ(game.Pixel(170, 217), ShownColour(3)) << "the square shows again";
            EXPECT_EQ(PixelsUnlikeRepaint(game, rectLarge), 0);
        });
    });
}

struct SnapCase {
    const char* name;
    int dx, dy;      // drag of the small triangle; its corner 0 lands at (10 + dx, 7 + dy)
    bool snapOn;
    bool snaps;
};
void PrintTo(const SnapCase& c, std::ostream* os) { *os << c.name; }


class DropNearACorner : public ::testing::TestWithParam<SnapCase> {};

TEST_P(DropNearACorner, SnapsWithinTwoPixels) {
    const SnapCase c = GetParam();
    Play([c](HeadlessGame& game, HeadlessBackend& s) {
        // Snap is on at the start, so the menu command is sent only to turn it off.
        if (!c.snapOn) s.MenuCommand(IDM_SNAP);
        // Corner 1 is at (54, 7) at home, so the drag by (150, 200) brings it to (204, 207), the
        // corner the triangle may snap to.
        PlacePiece(s, 3, 150, 200);  // square corner 1 at (204, 207)
        PlacePiece(s, 4, c.dx, c.dy);
        s.Do([&game, c] {
            // With a snap, corner 0 lands exactly on the square's corner; without one it stays
            // where the drag put it. The casts are there because braces do not accept a narrowing
            // conversion from int.
            POINT want = c.snaps ? POINT{204, 207} : POINT{int16_t(10 + c.dx), int16_t(7 + c.dy)};
            EXPECT_EQ(SHAPE[4].ptcurr[0].x, want.x);
            EXPECT_EQ(SHAPE[4].ptcurr[0].y, want.y);
            EXPECT_EQ(SoundCount("sndsnap.wav"), c.snaps ? 1 : 0);
            EXPECT_EQ(game.Checked(IDM_SNAP), c.snapOn);
            EXPECT_EQ(PixelsUnlikeRepaint(game, rectLarge), 0);
        });
    });
}

// The distance is taken across and down separately, and both must be at most 2. A drag by (196,
// 202) puts corner 0 at (206, 209), 2 and 2 from (204, 207), and snaps. With 197 it is at 207, 3
// across, and with 203 at 210, 3 down; neither snaps, though the other distance is still 2.
INSTANTIATE_TEST_SUITE_P(Snap, DropNearACorner,
                         ::testing::Values(SnapCase{"TwoPixels", 196, 202, true, true},
                                           SnapCase{"TwoPixelsAbove", 192, 198, true, true},
                                           SnapCase{"ThreePixelsAcross", 197, 202, true, false},
                                           SnapCase{"ThreePixelsDown", 196, 203, true, false},
                                           SnapCase{"SnapOff", 196, 202, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BoundsCase {
    const char* name;
    int level;       // menu item chosen first: 91, 93 or 0 for Expert
    int dx, dy;      // drag of the square from home
    POINT wantCorner0;
};
void PrintTo(const BoundsCase& c, std::ostream* os) { *os << c.name; }


class DropOutside : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(DropOutside, ComesToRestInsideThePlayArea) {
    const BoundsCase c = GetParam();
    Play([c](HeadlessGame& game, HeadlessBackend& s) {
        // The game starts at Expert, so 0 needs no menu command.
        if (c.level) s.MenuCommand(c.level);
        PlacePiece(s, 3, c.dx, c.dy);
        s.Do([&game, c] {
            EXPECT_EQ(SHAPE[3].ptcurr[0].x, c.wantCorner0.x);
            EXPECT_EQ(SHAPE[3].ptcurr[0].y, c.wantCorner0.y);
            EXPECT_EQ(PixelsUnlikeRepaint(game, rectLarge), 0);
        });
    });
}

// The square is 44 wide and starts at (10, 7). Dragged by (400, 200) it would be at (410, 207):
// Novice allows that, but Expert moves it back to 266, so that its right edge is at 310. At
// Beginner the limits are 382 + 44 = 426 at the bottom and 582 + 44 = 626 at the right. Only the
// coordinate that is out of bounds changes.
INSTANTIATE_TEST_SUITE_P(
    Bounds, DropOutside,
    ::testing::Values(BoundsCase{"OverTheBarRestsAtTop104", 0, 200, 20, {210, 104}},
                      BoundsCase{"IntoTheRightHalfAtExpert", 0, 400, 200, {266, 207}},
                      BoundsCase{"IntoTheRightHalfAtNovice", 93, 400, 200, {410, 207}},
                      BoundsCase{"BelowTheBoardAtBeginner", 91, 300, 500, {310, 382}},
                      BoundsCase{"PastTheRightEdgeAtBeginner", 91, 700, 200, {582, 207}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Drag, LostCaptureEndsAsADropWhereTheMouseWasLastSeen) {
    Play([](HeadlessGame& game, HeadlessBackend& s) {
        PickFromBar(s, 3);
        s.LeftPress(32, 29);
        s.Move(100, 150, MK_LBUTTON);
        s.Move(132, 229, MK_LBUTTON);
        // No release is queued: losing the capture has to end the drag by itself. The last move
        // was to (132, 229), which is (100, 200) from the press, so corner 0 goes from (10, 7) to
        // (110, 207).
        s.LoseCapture();
        s.Do([&game] {
            EXPECT_EQ(nDragOn, 0);
            EXPECT_EQ(nWhich, 7);
            EXPECT_EQ(GetCapture(), 0);
            EXPECT_EQ(SHAPE[3].ptcurr[0].x, 110);
            EXPECT_EQ(SHAPE[3].ptcurr[0].y, 207);
            EXPECT_EQ(game.Pixel(132, 229), ShownColour(3));
            EXPECT_EQ(PixelsUnlikeRepaint(game, rectLarge), 0) << "no outline left behind";
        });
        // The game goes on normally afterwards.
        s.LeftClick(132, 229);
        s.Do([] { EXPECT_EQ(SoundCount("sndccw.wav"), 1); });
    });
}

TEST(Drag, PressWithBothButtonsDoesNothing) {
    Play([](HeadlessGame&, HeadlessBackend& s) {
        PlacePiece(s, 3, 150, 200);
        s.LeftPress(182, 229);
        s.RightPress(182, 229, MK_LBUTTON);  // left still held: no rotation
        s.LeftRelease(182, 229);             // the left click itself rotates once
        // The key flags say that the right button is down too, so this press must not arm the
        // square; nWhich stays 7.
        s.Mouse(WM_LBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, 182, 229);
        s.Do([] {
            EXPECT_EQ(SoundCount("sndcw.wav"), 0);
            EXPECT_EQ(SoundCount("sndccw.wav"), 1);
            EXPECT_EQ(nWhich, 7);
        });
    });
}

// ---- Returning pieces -----------------------------------------------------------------------

struct RightPressCase {
    const char* name;
    WPARAM keys;
    int x, y;          // where the right button is pressed
    bool allReturned;  // every piece back in the bar
    // True also when all pieces go back, since the square is one of them.
    bool squareReturned;
};
void PrintTo(const RightPressCase& c, std::ostream* os) { *os << c.name; }


class RightPressWithKeys : public ::testing::TestWithParam<RightPressCase> {};

TEST_P(RightPressWithKeys, ReturnsOneOrAllPieces) {
    const RightPressCase c = GetParam();
    Play([c](HeadlessGame& game, HeadlessBackend& s) {
        PlacePiece(s, 3, 150, 200);
        // This piece lies clear of the square, so it shows whether a press returned one piece or
        // both.
        PlacePiece(s, 6, 100, 310);
        s.RightPress(c.x, c.y, c.keys);
        s.Do([&game, c] {
            EXPECT_EQ(SHAPE[3].nShapeOnBoard, c.squareReturned ? 0 : 1);
            EXPECT_EQ(SHAPE[6].nShapeOnBoard, c.allReturned ? 0 : 1);
            if (c.squareReturned) {
                EXPECT_TRUE(SamePoints(SHAPE[3].ptcurr, SHAPE[3].ptorg));
                EXPECT_EQ(game.Pixel(182, 229), kWhite);
                EXPECT_EQ(game.Pixel(ptToolShape[3].x, ptToolShape[3].y), ShownColour(3)) << "button raised";
            }
            EXPECT_EQ(SoundCount("sndrpl.wav"), c.allReturned ? 1 : 0);
            // Placing the square plays its sound once. Returning it alone plays it a second time,
            // while returning all pieces plays only sndrpl.wav, so the count stays at 1.
            EXPECT_EQ(SoundCount("snd4.wav"), c.squareReturned && !c.allReturned ? 2 : 1);
            EXPECT_EQ(SoundCount("sndcw.wav"), 0);
            EXPECT_EQ(nWhich, 7);
            if (c.allReturned) {
                // Returning all pieces also leaves nothing staged, so the next pick starts from an
                // empty box.
                EXPECT_EQ(nShape, 7);
                EXPECT_EQ(nAnyShapeOnBoard, 0);
            }
            EXPECT_EQ(PixelsUnlikeRepaint(game, rectLarge), 0);
        });
    });
}

// Shift needs a piece under the mouse, and on white board nothing goes back. Ctrl works wherever
// the press lands, even on the bar, and wins when both keys are held.
INSTANTIATE_TEST_SUITE_P(
    Returns, RightPressWithKeys,
    ::testing::Values(RightPressCase{"ShiftOnAPiece", MK_SHIFT, 182, 229, false, true},
                      RightPressCase{"ShiftOnTheWhiteBoard", MK_SHIFT, 250, 400, false, false},
                      RightPressCase{"CtrlAnywhere", MK_CONTROL, 600, 460, true, true},
                      RightPressCase{"CtrlShift", MK_CONTROL | MK_SHIFT, 250, 400, true, true},
                      RightPressCase{"CtrlOnTheBar", MK_CONTROL, ButtonX(4), kBarY, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct SilhouetteCase {
    const char* name;
    UINT level;  // 91 Beginner, 93 Novice
};

void PrintTo(const SilhouetteCase& c, std::ostream* os) { *os << c.name; }

class CtrlRightOverASilhouette : public ::testing::TestWithParam<SilhouetteCase> {};

TEST_P(CtrlRightOverASilhouette, LeavesTheSilhouetteWhole) {
    const SilhouetteCase c = GetParam();
    Play([c](HeadlessGame& game, HeadlessBackend& s) {
        const std::string path = game.WriteFile("pics.qui", PictureFileBytes(1));
        s.MenuCommand(c.level);
        // Steps play in the order they are queued: the file is named before Open asks for it, and
        // OK is pressed in SELPIC once Open has brought it up. The file itself is written at once,
        // before the game runs.
        s.ChooseFile(path);
        s.MenuCommand(IDM_OPEN);
        s.PressInDialog("SELPIC", IDOK);
        // Pieces over the silhouette, which stands 156 left of the right half here.
        PlacePiece(s, 3, 150, 200);
        PlacePiece(s, 0, 170, 110);
        s.Do([&game] {
            EXPECT_EQ(nPicOnBoard, 1);
            EXPECT_EQ(PixelsUnlikeRepaint(game, rectLarge), 0) << "the drags repaired what they uncovered";
        });
        // Taking the pieces away uncovers parts of the silhouette, and simply clearing those
        // places to white would leave holes in it.
        s.RightPress(600, 460, MK_CONTROL);
        s.Do([&game] {
            EXPECT_EQ(SHAPE[0].nShapeOnBoard + SHAPE[3].nShapeOnBoard, 0);
            EXPECT_EQ(PixelsUnlikeRepaint(game, rectLarge), 0) << "the silhouette is whole";
        });
    });
}

INSTANTIATE_TEST_SUITE_P(Levels, CtrlRightOverASilhouette,
                         ::testing::Values(SilhouetteCase{"Beginner", 91}, SilhouetteCase{"Novice", 93}),
                         [](const auto& info) { return std::string(info.param.name); });

// A repaint while a piece is dragged wipes its outline, so the next step's inverting of it
// draws a stale one, a few pixels from where the piece is dropped. At Beginner and Novice the drop's repair clears its box with the
// white brush before the silhouette and the pieces are drawn again, so nothing is left of
// it: the drop reselects the white brush after removing the outline (the original left the
// outline's null brush selected, and its clearing cleared nothing).
class RepaintDuringADragOverASilhouette : public ::testing::TestWithParam<SilhouetteCase> {};

TEST_P(RepaintDuringADragOverASilhouette, TheDropClearsTheBoxItRepairs) {
    const SilhouetteCase c = GetParam();
    Play([c](HeadlessGame& game, HeadlessBackend& s) {
        const std::string path = game.WriteFile("pics.qui", PictureFileBytes(1));
        s.MenuCommand(c.level);
        s.ChooseFile(path);
        s.MenuCommand(IDM_OPEN);
        s.PressInDialog("SELPIC", IDOK);
        PlacePiece(s, 3, 150, 200);  // the square, its centre at (182, 229), over the silhouette
        s.LeftPress(182, 229);
        s.Move(185, 231, MK_LBUTTON);
        // The moves are only a few pixels each, so that the stale outline drawn later lies close
        // to the drop, within the box that the drop repairs.
        s.Move(188, 233, MK_LBUTTON);
        s.Do([&game] {
            // The assertion leaves only this step when it fails. The repaint is pointless without
            // a drag in progress.
            ASSERT_EQ(nDragOn, 1);
            InvalidateRect(game.Main(), nullptr, TRUE);
            // InvalidateRect only marks the window as needing a repaint. UpdateWindow makes it
            // happen now, so that it falls between two moves of the drag.
            UpdateWindow(game.Main());
        });
        s.Move(191, 235, MK_LBUTTON);  // inverts the wiped outline: a stale one is drawn
        s.LeftRelease(191, 235);
        s.Do([&game] {
            EXPECT_EQ(nDragOn, 0);
            EXPECT_EQ(PixelsUnlikeRepaint(game, rectLarge), 0) << "an outline was left on the board";
        });
    });
}

INSTANTIATE_TEST_SUITE_P(Levels, RepaintDuringADragOverASilhouette,
                         ::testing::Values(SilhouetteCase{"Beginner", 91}, SilhouetteCase{"Novice", 93}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReturnOne, AStagedPieceStaysStagedAndTheNextPickRaisesItsButton) {
    Play([](HeadlessGame& game, HeadlessBackend& s) {
        PlacePiece(s, 3, 150, 200);
        PickFromBar(s, 5);                        // staged, not on the board
        s.RightPress(182, 229, MK_SHIFT);         // returns the square
        s.Do([&game] {
            EXPECT_EQ(SoundCount("snd4.wav"), 2) << "the returned piece's own sound";
            // The returned square was not the staged piece, so piece 5 keeps its selection, its
            // place in the box and its sunken button.
            EXPECT_EQ(nShape, 5);
            EXPECT_EQ(SHAPE[5].nShapeSelected, 1);
            POINT in = HomeInterior(5);
            EXPECT_EQ(game.Pixel(in.x, in.y), ShownColour(5));
            EXPECT_EQ(game.Pixel(ptToolShape[5].x, ptToolShape[5].y), kFace);
        });
        PickFromBar(s, 2);
        s.Do([&game] {
            EXPECT_EQ(nShape, 2);
            EXPECT_EQ(SHAPE[5].nShapeSelected, 0);
            EXPECT_EQ(game.Pixel(ptToolShape[5].x, ptToolShape[5].y), ShownColour(5)) << "raised again";
            EXPECT_EQ(game.Pixel(ptToolShape[2].x, ptToolShape[2].y), kFace);
        });
    });
}

TEST(ReturnOne, ThePieceLastPickedLeavesNothingStaged) {
    Play([](HeadlessGame& game, HeadlessBackend& s) {
        PlacePiece(s, 3, 150, 200);
        PickFromBar(s, 3);  // the placed square picked again: it stays where it is
        s.Do([] { EXPECT_EQ(nShape, 3); });
        // Here the returned piece is also the one nShape names, so nShape must go to 7. In the
        // test above it named another piece and was kept.
        s.RightPress(182, 229, MK_SHIFT);
        s.Do([] { EXPECT_EQ(nShape, 7); });
        PickFromBar(s, 3);  // and it can be staged again at once
        s.Do([&game] {
            EXPECT_EQ(nShape, 3);
            EXPECT_EQ(game.Pixel(32, 29), ShownColour(3));
            EXPECT_EQ(game.Pixel(ptToolShape[3].x, ptToolShape[3].y), kFace);
        });
    });
}

// ---- Black pieces -----------------------------------------------------------------------------

TEST(BlackPieces, ShiftLeftBeforeAnyPieceIsPlacedDoesNothing) {
    Play([](HeadlessGame& game, HeadlessBackend& s) {
        PickFromBar(s, 3);
        // Piece 3 is only staged. The black display needs a piece on the board, so the switch
        // stays at 0 and the staged colour does not change.
        s.LeftClick(200, 300, MK_SHIFT);
        s.Do([&game] {
            EXPECT_EQ(nBlackSwitch, 0);
            EXPECT_EQ(game.Pixel(32, 29), ShownColour(3));
        });
    });
}

TEST(BlackPieces, WhileBlackOnlyShiftLeftActsAndFlipIsRefused) {
    Play([](HeadlessGame& game, HeadlessBackend& s) {
        PlacePiece(s, 3, 150, 200);
        PlacePiece(s, 6, 100, 310);
        PickFromBar(s, 2);
        // Shift and the left button switch the black display wherever they are pressed; this point
        // is on neither of the placed pieces.
        s.LeftClick(250, 400, MK_SHIFT);
        s.Do([&game] {
            EXPECT_EQ(nBlackSwitch, 1);
            EXPECT_EQ(game.Pixel(182, 229), kBlack);
            EXPECT_EQ(game.Pixel(154, 339), kBlack);
            EXPECT_EQ(game.Pixel(25, 25), ShownColour(2)) << "the staged piece keeps its colour";
        });
        s.LeftClick(182, 229);             // no rotation
        s.RightPress(182, 229);            // no rotation
        s.RightPress(182, 229, MK_SHIFT);  // no return
        s.RightPress(182, 229, MK_CONTROL);
        s.LeftClick(ButtonX(0), kBarY);    // no pick
        s.MenuCommand(IDM_FLIP);                 // no flip
        s.Do([] {
            POINT want[6];
            for (int k = 0; k < 6; k++) want[k] = Offset(SHAPE[3].ptorg[k], 150, 200);
            EXPECT_TRUE(SamePoints(SHAPE[3].ptcurr, want));
            EXPECT_EQ(SHAPE[3].nShapeOnBoard, 1);
            // Corner 0 of piece 6 is still where its drag by 100 put it, so neither Ctrl with the
            // right button nor Flip had an effect.
            EXPECT_EQ(SHAPE[6].ptcurr[0].x, 154);
            EXPECT_EQ(nShape, 2);
            // Piece 0 would have played snd1.wav if the bar had accepted the press.
            EXPECT_EQ(SoundCount("snd1.wav"), 0);
        });
        // Ctrl held as well does not matter: with Shift down the press still switches the display,
        // this time back to colour.
        s.LeftClick(250, 400, MK_SHIFT | MK_CONTROL);
        s.Do([&game] {
            EXPECT_EQ(nBlackSwitch, 0);
            EXPECT_EQ(game.Pixel(182, 229), ShownColour(3));
            EXPECT_EQ(PixelsUnlikeRepaint(game, rectLarge), 0);
        });
    });
}

TEST(BlackPieces, ReturningAllPiecesEndsTheBlackDisplay) {
    Play([](HeadlessGame& game, HeadlessBackend& s) {
        PlacePiece(s, 3, 150, 200);
        s.LeftClick(250, 400, MK_SHIFT);
        s.MenuCommand(IDM_CLEAR_SCREEN);  // Clear Screen
        // While the display is black the bar refuses picks, so placing the square again works only
        // if Clear Screen has reset the switch.
        PlacePiece(s, 3, 150, 200);
        s.Do([&game] {
            EXPECT_EQ(nBlackSwitch, 0);
            EXPECT_EQ(game.Pixel(182, 229), ShownColour(3));
        });
    });
}

TEST(CtrlLeft, ActsAsAPlainLeftPress) {
    Play([](HeadlessGame&, HeadlessBackend& s) {
        PickFromBar(s, 4, MK_CONTROL);
        s.Do([] { EXPECT_EQ(nShape, 4); });
    });
}

// ---- Save Mode copies ------------------------------------------------------------------------

TEST(SaveModeGestures, EveryMoveRotationAndReturnFollowsTheBlackCopy) {
    Play([](HeadlessGame& game, HeadlessBackend& s) {
        s.MenuCommand(IDM_SAVE_MODE);
        PlacePiece(s, 3, 150, 200);
        s.Do([&game] {
            // In Save Mode each placed piece has a black copy 313 pixels to its right, at the same
            // height.
            EXPECT_EQ(game.Pixel(182 + 313, 229), kBlack);
            EXPECT_EQ(game.Pixel(32 + 313, 29 + 100), kWhite);
        });
        s.LeftDrag(182, 229, 132, 279);  // move it
        s.Do([&game] {
            // The old copy covered (473, 207) to (517, 251), and the new one covers (423, 257) to
            // (467, 301). This pixel, (510, 214), is only in the old one, so it must be white
            // again.
            EXPECT_EQ(game.Pixel(182 + 313 + 15, 229 - 15), kWhite) << "the old copy is gone";
            EXPECT_EQ(game.Pixel(132 + 313, 279), kBlack);
        });
        s.LeftClick(132, 279);  // rotate it
        s.Do([&game] {
            // The turn brings corner 1 to (144, 250), so the pixel checked is (455, 251). The copy
            // before the turn began at height 257, so this pixel is black only if the copy was
            // turned too.
            EXPECT_EQ(game.Pixel(SHAPE[3].ptcurr[1].x + 313 - 2, SHAPE[3].ptcurr[1].y + 1), kBlack);
            EXPECT_EQ(PixelsUnlikeRepaint(game, rectLarge), 0);
        });
        // A second piece stays on the board, so the next press is a return of one piece and the
        // last one still has something to clear.
        PlacePiece(s, 5, 200, 300);
        s.RightPress(132, 279, MK_SHIFT);  // return it
        s.Do([&game] {
            EXPECT_EQ(game.Pixel(132 + 313, 279), kWhite);
            EXPECT_EQ(PixelsUnlikeRepaint(game, rectLarge), 0);
        });
        s.RightPress(100, 300, MK_CONTROL);
        s.Do([&game] {
            // Every third pixel is enough to find a copy left behind. The frame is left out, and
            // the assertion stops at the first wrong pixel, so one leftover does not report
            // hundreds of failures.
            for (int y = rectRight.top + 1; y < rectRight.bottom - 1; y += 3)
                for (int x = rectRight.left + 1; x < rectRight.right - 1; x += 3)
                    ASSERT_EQ(game.Pixel(x, y), kWhite) << "right half empty at " << x << "," << y;
        });
    });
}

TEST(SaveModeGestures, TheSeventhPieceEnablesSaveAtTheDrop) {
    Play([](HeadlessGame& game, HeadlessBackend& s) {
        s.MenuCommand(IDM_SAVE_MODE);
        // Six pieces are placed first, since Save needs all seven.
        for (int k = 0; k < 6; k++) PlacePiece(s, k, LeftHalfOffset(k).x, LeftHalfOffset(k).y);
        s.Do([&game] { EXPECT_TRUE(game.Grayed(IDM_SAVE)); });
        PickFromBar(s, 6);
        // The last piece is dragged step by step, not with PlacePiece, so that the menu can be
        // checked between the last move and the release.
        s.LeftPress(54, 29);
        s.Move(100, 200, MK_LBUTTON);
        s.Move(154, 339, MK_LBUTTON);
        // The piece counts as on the board since the first move, so the number of pieces alone
        // would allow Save already. It has to stay gray until the drop is complete.
        s.Do([&game] { EXPECT_TRUE(game.Grayed(IDM_SAVE)) << "not before the release"; });
        s.LeftRelease(154, 339);
        s.Do([&game] {
            EXPECT_FALSE(game.Grayed(IDM_SAVE));
            EXPECT_EQ(PixelsUnlikeRepaint(game, rectLarge), 0);
        });
        s.RightPress(154, 339, MK_SHIFT);
        s.Do([&game] { EXPECT_TRUE(game.Grayed(IDM_SAVE)) << "six again after a return"; });
    });
}

TEST(Sound, OffByDefaultNoCueIsAskedFor) {
    Play(
        [](HeadlessGame&, HeadlessBackend& s) {
            // Placing, turning both ways and returning all pieces are the gestures that play
            // sounds in the tests above, so a total of 0 covers each of these cues.
            PlacePiece(s, 3, 150, 200);
            s.LeftClick(182, 229);
            s.RightPress(182, 229);
            s.RightPress(182, 229, MK_CONTROL);
            s.Do([] { EXPECT_EQ(SoundTotal(), 0u); });
        },
        false);
}

}  // namespace
