// Undo and Redo played headless through the real window: every kind of change of the
// pieces is undone and redone by its keys, and after each step the pieces are where they
// were and the screen is what a full repaint of that state draws.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "QUILTORA.h"
#include "game/edit_commands.h"
#include "game/picture_nav.h"
#include "game/play_commands.h"
#include "game/solved_reaction.h"
#include "game/undo_history.h"
#include "tests/play_scenarios.h"

using namespace play_test;

namespace {

constexpr RECT kClient = {0, 0, 640, 480};

// The pieces and the screen of a state, the screen as a full repaint draws it.
struct Look {
    PiecesState pieces{};
    platform::Surface screen;
};

void TakeLook(HeadlessGame& game, Look* look) {
    PixelsUnlikeRepaint(game, kClient);
    TakePiecesState(&look->pieces);
    look->screen = *game.Screen();
}

int PixelsUnlike(const platform::Surface& a, const platform::Surface& b) {
    int n = 0;
    for (int y = 0; y < a.height && y < b.height; y++)
        for (int x = 0; x < a.width && x < b.width; x++)
            if (a.At(x, y) != b.At(x, y)) n++;
    return n;
}

std::string Describe(const PiecesState& s) {
    std::string text;
    for (int i = 0; i < 7; i++)
        text += std::to_string(i) + (s.nOnBoard[i] ? ":" + PointsText(s.pt[i]) : ":home") + " ";
    return text;
}

void ExpectPieces(const PiecesState& want, const char* when) {
    PiecesState now;
    TakePiecesState(&now);
    EXPECT_TRUE(SamePiecesState(now, want)) << when << "\n now  " << Describe(now) << "\n want " << Describe(want);
}

// Runs a scenario from start-up to Exit.
void Play(const std::function<void(HeadlessGame&, HeadlessBackend&)>& scenario) {
    HeadlessGame game;
    game.DismissAbout();
    scenario(game, game.Script());
    game.Script().MenuCommand(IDM_EXIT);
    game.Run();
    EXPECT_EQ(game.Script().PendingSteps(), 0u) << "the whole script was played";
    EXPECT_TRUE(game.Record().ScriptErrors().empty());
}

void Undo(HeadlessBackend& s) { s.Key('Z', MK_CONTROL); }
void Redo(HeadlessBackend& s) { s.Key('Y', MK_CONTROL); }

// Where the pieces of PlaceSome lie: a point inside each, for presses on the board.
POINT Inside(int k) { return Offset(HomeInterior(k), LeftHalfOffset(k).x, LeftHalfOffset(k).y); }

// The square, a small triangle and the parallelogram, apart from each other in the left half.
void PlaceSome(HeadlessBackend& s) {
    for (int k : {3, 4, 6}) PlacePiece(s, k, LeftHalfOffset(k).x, LeftHalfOffset(k).y);
}

void PlaceSomeInSaveMode(HeadlessBackend& s) {
    s.MenuCommand(IDM_SAVE_MODE);
    PlaceSome(s);
}

// ---- Every kind of change, undone and redone ------------------------------------------------

struct ChangeCase {
    const char* name;
    std::function<void(HeadlessBackend&)> setup;
    std::function<void(HeadlessBackend&)> change;
    // The undone state is drawn as it was before the change: false where the change also
    // did something Undo keeps (the level, Save Mode, the silhouette gone).
    bool sameScreenAfterUndo;
};

void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

const ChangeCase kChanges[] = {
    {"DropFromTheBar", PlaceSome, [](HeadlessBackend& s) { PlacePiece(s, 0, 130, 100); }, true},
    {"DropOnTheBoard", PlaceSome,
     [](HeadlessBackend& s) { s.LeftDrag(Inside(3).x, Inside(3).y, Inside(3).x + 40, Inside(3).y + 30); }, true},
    {"TurnLeft", PlaceSome, [](HeadlessBackend& s) { s.LeftClick(Inside(3).x, Inside(3).y); }, true},
    {"TurnRight", PlaceSome,
     [](HeadlessBackend& s) {
         s.RightPress(Inside(4).x, Inside(4).y);
         s.RightRelease(Inside(4).x, Inside(4).y);
     },
     true},
    {"Flip", PlaceSome, [](HeadlessBackend& s) { s.MenuCommand(IDM_FLIP); }, true},
    {"ReturnOne", PlaceSome,
     [](HeadlessBackend& s) {
         s.RightPress(Inside(6).x, Inside(6).y, MK_SHIFT);
         s.RightRelease(Inside(6).x, Inside(6).y, MK_SHIFT);
     },
     true},
    {"ReturnAll", PlaceSome,
     [](HeadlessBackend& s) {
         s.RightPress(200, 300, MK_CONTROL);
         s.RightRelease(200, 300, MK_CONTROL);
     },
     true},
    {"ClearScreen", PlaceSome, [](HeadlessBackend& s) { s.MenuCommand(IDM_CLEAR_SCREEN); }, true},
    {"Close",
     [](HeadlessBackend& s) {
         s.MenuCommand(IDM_NEW);  // New... makes Close available
         PlaceSome(s);
     },
     [](HeadlessBackend& s) { s.MenuCommand(IDM_CLOSE); }, false},
    {"SkillLevel", PlaceSome, [](HeadlessBackend& s) { s.MenuCommand(IDM_BEGINNER); }, false},
    {"SaveModeOff",
     PlaceSomeInSaveMode,
     [](HeadlessBackend& s) { s.MenuCommand(IDM_SAVE_MODE); }, false},
    {"NewAtBeginner",
     [](HeadlessBackend& s) {
         s.MenuCommand(IDM_BEGINNER);
         PlaceSome(s);
     },
     [](HeadlessBackend& s) { s.MenuCommand(IDM_NEW); }, false},
    // In Save Mode the black copies in the right half follow every step.
    {"DropInSaveMode",
     PlaceSomeInSaveMode,
     [](HeadlessBackend& s) { s.LeftDrag(Inside(4).x, Inside(4).y, Inside(4).x - 60, Inside(4).y + 20); }, true},
    {"TurnInSaveMode",
     PlaceSomeInSaveMode,
     [](HeadlessBackend& s) { s.LeftClick(Inside(6).x, Inside(6).y); }, true},
    {"FlipInSaveMode",
     PlaceSomeInSaveMode,
     [](HeadlessBackend& s) { s.MenuCommand(IDM_FLIP); }, true},
    {"ReturnAllInSaveMode",
     PlaceSomeInSaveMode,
     [](HeadlessBackend& s) {
         s.RightPress(200, 300, MK_CONTROL);
         s.RightRelease(200, 300, MK_CONTROL);
     },
     true},
};

class UndoRedo : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(UndoRedo, GivesBackEachStateAsAFullRepaintDrawsIt) {
    const ChangeCase& c = GetParam();
    Look before, after;
    Play([&](HeadlessGame& game, HeadlessBackend& s) {
        c.setup(s);
        s.Do([&] { TakeLook(game, &before); });
        c.change(s);
        s.Do([&] {
            TakeLook(game, &after);
            ASSERT_FALSE(SamePiecesState(before.pieces, after.pieces)) << "the change changed nothing";
            EXPECT_FALSE(game.Grayed(IDM_UNDO));
            EXPECT_TRUE(game.Grayed(IDM_REDO));
        });
        Undo(s);
        s.Do([&] {
            EXPECT_EQ(PixelsUnlikeRepaint(game, kClient), 0) << "after Undo";
            ExpectPieces(before.pieces, "after Undo");
            if (c.sameScreenAfterUndo) {
                EXPECT_EQ(PixelsUnlike(*game.Screen(), before.screen), 0) << "after Undo";
            }
            EXPECT_FALSE(game.Grayed(IDM_REDO));
        });
        Redo(s);
        s.Do([&] {
            EXPECT_EQ(PixelsUnlikeRepaint(game, kClient), 0) << "after Redo";
            ExpectPieces(after.pieces, "after Redo");
            EXPECT_EQ(PixelsUnlike(*game.Screen(), after.screen), 0) << "after Redo";
            EXPECT_TRUE(game.Grayed(IDM_REDO));
            EXPECT_FALSE(game.Grayed(IDM_UNDO));
        });
    });
}

INSTANTIATE_TEST_SUITE_P(EveryChange, UndoRedo, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

// ---- The history as a whole -----------------------------------------------------------------

TEST(UndoHistory, GoesBackStepByStepToTheEmptyBoardAndForwardAgain) {
    Look looks[4];
    Play([&](HeadlessGame& game, HeadlessBackend& s) {
        s.Do([&] {
            EXPECT_TRUE(game.Grayed(IDM_UNDO));
            EXPECT_TRUE(game.Grayed(IDM_REDO));
            TakeLook(game, &looks[0]);
        });
        for (int k = 0; k < 3; k++) {
            PlacePiece(s, k, LeftHalfOffset(k).x, LeftHalfOffset(k).y);
            s.Do([&, k] { TakeLook(game, &looks[k + 1]); });
        }
        for (int k = 2; k >= 0; k--) {
            s.MenuCommand(IDM_UNDO);
            s.Do([&, k] {
                ExpectPieces(looks[k].pieces, "undone");
                EXPECT_EQ(PixelsUnlike(*game.Screen(), looks[k].screen), 0);
                EXPECT_EQ(game.Grayed(IDM_UNDO), k == 0);
            });
        }
        s.MenuCommand(IDM_UNDO);  // nothing left to undo: nothing happens
        s.Do([&] { ExpectPieces(looks[0].pieces, "one Undo too many"); });
        for (int k = 1; k <= 3; k++) {
            s.Key('Z', MK_CONTROL | MK_SHIFT);  // Redo's second key
            s.Do([&, k] {
                ExpectPieces(looks[k].pieces, "redone");
                EXPECT_EQ(PixelsUnlike(*game.Screen(), looks[k].screen), 0);
                EXPECT_EQ(game.Grayed(IDM_REDO), k == 3);
            });
        }
        s.MenuCommand(IDM_REDO);  // nothing left to redo
        s.Do([&] { ExpectPieces(looks[3].pieces, "one Redo too many"); });
    });
}

TEST(UndoHistory, ANewChangeAfterUndoEndsTheRedo) {
    Play([&](HeadlessGame& game, HeadlessBackend& s) {
        PlacePiece(s, 0, 0, 100);
        PlacePiece(s, 3, 0, 200);
        Undo(s);
        s.Do([&] { EXPECT_FALSE(game.Grayed(IDM_REDO)); });
        PlacePiece(s, 5, 200, 200);
        s.Do([&] {
            EXPECT_TRUE(game.Grayed(IDM_REDO));
            EXPECT_EQ(SHAPE[3].nShapeOnBoard, 0);
        });
        Redo(s);  // nothing to redo: the square stays in the bar
        s.Do([&] {
            EXPECT_EQ(SHAPE[3].nShapeOnBoard, 0);
            EXPECT_EQ(SHAPE[5].nShapeOnBoard, 1);
        });
    });
}

// Moves that change nothing, and what is not a move of a piece, leave no step behind.
TEST(UndoHistory, RecordsOnlyWhatChangesThePieces) {
    Play([&](HeadlessGame& game, HeadlessBackend& s) {
        PickFromBar(s, 2);                       // staged only
        s.LeftClick(HomeInterior(2).x, HomeInterior(2).y);  // a click in the staging box turns nothing
        s.MenuCommand(IDM_SNAP);                       // Snap To Shape
        s.MenuCommand(IDM_SAVE_MODE);                       // Save Mode on, nothing on the board
        s.Do([&] { EXPECT_TRUE(game.Grayed(IDM_UNDO)); });
        PlacePiece(s, 3, 0, 200);
        s.LeftPress(Inside(3).x, Inside(3).y, MK_SHIFT);  // black pieces are a look, not a move
        s.LeftRelease(Inside(3).x, Inside(3).y, MK_SHIFT);
        s.Do([&] { EXPECT_EQ(nBlackSwitch, 1); });
        Undo(s);
        s.Do([&] {
            EXPECT_EQ(SHAPE[3].nShapeOnBoard, 0) << "the one step was the drop";
            EXPECT_TRUE(game.Grayed(IDM_UNDO));
            EXPECT_EQ(nBlackSwitch, 0);
        });
    });
}

TEST(UndoHistory, AKeyDuringADragWaitsForTheDrop) {
    PiecesState dropped{};
    Play([&](HeadlessGame& game, HeadlessBackend& s) {
        PlacePiece(s, 0, 0, 100);
        PickFromBar(s, 3);
        s.LeftPress(HomeInterior(3).x, HomeInterior(3).y);
        s.Move(HomeInterior(3).x + 50, HomeInterior(3).y + 150, MK_LBUTTON);
        Undo(s);
        s.Move(HomeInterior(3).x + 100, HomeInterior(3).y + 200, MK_LBUTTON);
        s.LeftRelease(HomeInterior(3).x + 100, HomeInterior(3).y + 200);
        s.Do([&] {
            EXPECT_EQ(SHAPE[0].nShapeOnBoard, 1) << "the key undid nothing while the square was held";
            EXPECT_EQ(SHAPE[3].nShapeOnBoard, 1);
            EXPECT_EQ(PixelsUnlikeRepaint(game, kClient), 0);
            TakePiecesState(&dropped);
        });
        Undo(s);
        s.Do([&] {
            EXPECT_EQ(SHAPE[3].nShapeOnBoard, 0) << "the whole drag was one step";
            EXPECT_EQ(SHAPE[0].nShapeOnBoard, 1);
        });
    });
}

// A figure played at one level and given back at another is kept whole: all its pieces
// move by the same distance, into the play area of the level in play.
TEST(UndoHistory, ALevelChangeGivesBackTheFigureWholeInsideThePlayArea) {
    PiecesState before{};
    Play([&](HeadlessGame& game, HeadlessBackend& s) {
        s.MenuCommand(IDM_BEGINNER);  // Beginner: the whole board
        PlacePiece(s, 0, 420, 150);
        PlacePiece(s, 3, 500, 150);
        PlacePiece(s, 5, 460, 260);
        s.Do([&] {
            TakePiecesState(&before);
            EXPECT_GT(SHAPE[3].ptcurr[1].x, rectLeft.right) << "the figure lies in the right half";
        });
        s.MenuCommand(IDM_EXPERT);  // Expert sends every piece home
        Undo(s);
        s.Do([&] {
            EXPECT_EQ(nLevel, 3) << "Undo gives back the pieces, not the level";
            EXPECT_TRUE(game.Checked(IDM_EXPERT));
            const int dx = SHAPE[0].ptcurr[0].x - before.pt[0][0].x;
            const int dy = SHAPE[0].ptcurr[0].y - before.pt[0][0].y;
            for (int i : {0, 3, 5}) {
                ASSERT_EQ(SHAPE[i].nShapeOnBoard, 1) << i;
                for (int k = 0; k < 6; k++) {
                    EXPECT_EQ(SHAPE[i].ptcurr[k].x - before.pt[i][k].x, dx) << i << "," << k;
                    EXPECT_EQ(SHAPE[i].ptcurr[k].y - before.pt[i][k].y, dy) << i << "," << k;
                }
                for (int k = 0; k < 4; k++) {
                    EXPECT_GT(SHAPE[i].ptcurr[k].x, rectLeft.left) << i;
                    EXPECT_LT(SHAPE[i].ptcurr[k].x, rectLeft.right) << i;
                }
            }
            EXPECT_EQ(PixelsUnlikeRepaint(game, kClient), 0);
        });
        Redo(s);
        s.Do([&] {
            for (int i = 0; i < 7; i++) EXPECT_EQ(SHAPE[i].nShapeOnBoard, 0) << i;
        });
    });
}

// New... starts the history again, but its own return of the pieces can be undone.
TEST(UndoHistory, NewKeepsOnlyItsOwnReturnOfThePieces) {
    Play([&](HeadlessGame& game, HeadlessBackend& s) {
        s.MenuCommand(IDM_NOVICE);  // Novice
        PlaceSome(s);
        s.MenuCommand(IDM_NEW);
        s.Do([&] { EXPECT_EQ(nMakeMode, 1); });
        Undo(s);
        s.Do([&] {
            for (int k : {3, 4, 6}) EXPECT_EQ(SHAPE[k].nShapeOnBoard, 1) << k;
            EXPECT_EQ(nMakeMode, 1) << "still the new picture, in Save Mode";
            EXPECT_TRUE(game.Grayed(IDM_UNDO)) << "nothing before New... is kept";
            // Each piece has its black copy 313 pixels to the right.
            for (int k : {3, 4, 6}) EXPECT_EQ(game.Pixel(Inside(k).x + 313, Inside(k).y), kBlack) << k;
            EXPECT_EQ(PixelsUnlikeRepaint(game, kClient), 0);
        });
    });
}

TEST(UndoHistory, NewWithThePiecesLeftOnTheBoardStartsAfresh) {
    Play([&](HeadlessGame& game, HeadlessBackend& s) {
        PlaceSome(s);
        s.MenuCommand(IDM_NEW);  // no picture, Expert: the pieces stay
        s.Do([&] {
            EXPECT_EQ(SHAPE[3].nShapeOnBoard, 1);
            EXPECT_TRUE(game.Grayed(IDM_UNDO));
        });
    });
}

// Choosing a picture or opening a file starts the history again.
struct FreshCase {
    const char* name;
    int press;  // how the Select Picture dialog ends
    bool piecesStay;
};

void PrintTo(const FreshCase& c, std::ostream* os) { *os << c.name; }

class FreshHistory : public ::testing::TestWithParam<FreshCase> {};

TEST_P(FreshHistory, NothingBeforeItCanBeUndone) {
    const FreshCase& c = GetParam();
    Play([&](HeadlessGame& game, HeadlessBackend& s) {
        const std::string path = game.WriteFile("two.qui", PictureFileBytes(2));
        PlaceSome(s);
        s.Do([&] { EXPECT_FALSE(game.Grayed(IDM_UNDO)); });
        s.ChooseFile(path);
        s.MenuCommand(IDM_OPEN);
        s.PressInDialog("SELPIC", c.press);
        s.Do([&] {
            EXPECT_EQ(SHAPE[3].nShapeOnBoard == 1, c.piecesStay);
            EXPECT_TRUE(game.Grayed(IDM_UNDO));
            EXPECT_TRUE(game.Grayed(IDM_REDO));
        });
        PlacePiece(s, 0, 0, 100);
        Undo(s);
        s.Do([&] {
            EXPECT_EQ(SHAPE[0].nShapeOnBoard, 0);
            EXPECT_EQ(SHAPE[3].nShapeOnBoard == 1, c.piecesStay);
            EXPECT_TRUE(game.Grayed(IDM_UNDO));
        });
        Undo(s);  // nothing more
        s.Do([&] { EXPECT_EQ(SHAPE[3].nShapeOnBoard == 1, c.piecesStay); });
    });
}

const FreshCase kFresh[] = {
    {"SelectingAPicture", IDOK, false},
    {"OpeningAFileAlone", IDCANCEL, true},
};

INSTANTIATE_TEST_SUITE_P(Starts, FreshHistory, ::testing::ValuesIn(kFresh),
                         [](const ::testing::TestParamInfo<FreshCase>& info) { return std::string(info.param.name); });

// Clear Screen takes the silhouette away; Undo brings back the pieces only.
TEST(UndoHistory, ClearScreenWithAPictureGivesBackThePiecesNotTheSilhouette) {
    Play([&](HeadlessGame& game, HeadlessBackend& s) {
        const std::string path = game.WriteFile("one.qui", PictureFileBytes(1));
        s.ChooseFile(path);
        s.MenuCommand(IDM_OPEN);
        s.PressInDialog("SELPIC", IDOK);
        PlaceSome(s);
        s.MenuCommand(IDM_CLEAR_SCREEN);
        Undo(s);
        s.Do([&] {
            EXPECT_EQ(nPicOnBoard, 0);
            for (int k : {3, 4, 6}) EXPECT_EQ(SHAPE[k].nShapeOnBoard, 1) << k;
            EXPECT_EQ(PixelsUnlikeRepaint(game, kClient), 0);
        });
    });
}

// Undo and Redo are followed by the solved check: going back to a finished figure shows
// it solved again, and going forward to the moved piece ends that.
TEST(UndoHistory, BackToAFinishedFigureShowsItSolvedAgain) {
    Play([&](HeadlessGame& game, HeadlessBackend& s) {
        const std::string path = game.WriteFile("one.qui", PictureFileBytes(1));
        s.ChooseFile(path);
        s.MenuCommand(85);
        s.PressInDialog("SELPIC", IDOK);
        // Every piece in place (at Expert 313 pixels left of the silhouette).
        s.Do([&] {
            for (int i = 0; i < 7; i++) {
                for (int k = 0; k < 6; k++) SHAPE[i].ptcurr[k] = Offset(ptSelect[i][k], -313, 0);
                SHAPE[i].nShapeOnBoard = 1;
            }
            nAnyShapeOnBoard = 1;
            RepaintAll(game.Main());
        });
        s.MenuCommand(60);  // any command runs the check
        s.MenuCommand(60);
        s.Do([&] { ASSERT_EQ(SolvedShown(), 1); });
        // The square of the grid figure lies at (320, 210) from its home, less 313.
        const POINT square = Offset(HomeInterior(3), 320 - 313, 210);
        s.LeftDrag(square.x, square.y, square.x + 30, square.y + 40);
        s.Do([&] {
            EXPECT_EQ(SolvedShown(), 0) << "the square was moved away";
            EXPECT_EQ(PictureSolved(), 0);
        });
        Undo(s);
        s.Do([&] {
            EXPECT_EQ(PictureSolved(), 1);
            EXPECT_EQ(SolvedShown(), 1);
            EXPECT_NE(game.Record().Captions().back().find(" - Solved"), std::string::npos);
            EXPECT_EQ(PixelsUnlikeRepaint(game, kClient), 0);
        });
        Redo(s);
        s.Do([&] {
            EXPECT_EQ(SolvedShown(), 0);
            EXPECT_EQ(game.Record().Captions().back().find(" - Solved"), std::string::npos);
            EXPECT_EQ(PixelsUnlikeRepaint(game, kClient), 0);
        });
    });
}

// Next Picture chooses a new figure: leaving the old one is a step of its own, and Undo
// puts that figure in play again with its pieces; what came before it stays undoable.
TEST(UndoHistory, NextPictureIsAStepBackToTheFigureLeft) {
    PiecesState left{};
    Play([&](HeadlessGame& game, HeadlessBackend& s) {
        const std::string path = game.WriteFile("two.qui", PictureFileBytes(2));
        s.ChooseFile(path);
        s.MenuCommand(85);
        s.PressInDialog("SELPIC", IDOK);
        PlaceSome(s);
        s.Do([&] { TakePiecesState(&left); });
        s.MenuCommand(IDM_NEXTPICTURE);
        s.Do([&] {
            EXPECT_EQ(nSelectIndex, 1);
            EXPECT_EQ(SHAPE[3].nShapeOnBoard, 0) << "the new figure starts with the pieces in the bar";
            EXPECT_FALSE(game.Grayed(IDM_UNDO));
        });
        Undo(s);
        s.Do([&] {
            EXPECT_EQ(nSelectIndex, 0) << "the figure that was left";
            PiecesState now;
            TakePiecesState(&now);
            EXPECT_TRUE(SamePiecesState(now, left)) << "with its pieces";
            EXPECT_EQ(PixelsUnlikeRepaint(game, RECT{0, 0, 640, 480}), 0);
        });
        Undo(s);
        s.Do([&] {
            EXPECT_EQ(nSelectIndex, 0);
            EXPECT_EQ(SHAPE[6].nShapeOnBoard, 0) << "the last piece laid on it is taken back";
        });
    });
}

}  // namespace
