// While a piece is held, played headless through the real window: a key or menu command that
// would replace, move or redraw the pieces waits for the drop (it is ignored, as Undo is),
// and the solved mark steps aside before the first outline is drawn; after the drop the
// screen is what a full repaint draws.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "QUILTORA.h"
#include "game/solved_reaction.h"
#include "game/undo_history.h"
#include "tests/play_scenarios.h"
#include "tests/support/case_name.h"

using namespace play_test;

namespace {

constexpr RECT kClient = {0, 0, 640, 480};

// Runs a scripted game from start-up to Exit.
void Play(const std::function<void(HeadlessGame&, HeadlessBackend&)>& scenario) {
    HeadlessGame game;
    game.DismissAbout();
    scenario(game, game.Script());
    game.Script().MenuCommand(IDM_EXIT);
    game.Run();
    EXPECT_EQ(game.Script().PendingSteps(), 0u) << "the whole script was played";
    EXPECT_TRUE(game.Record().ScriptErrors().empty());
}

void OpenAndChoose(HeadlessGame& game, HeadlessBackend& s, int nPictures) {
    s.ChooseFile(game.WriteFile("grid.qui", PictureFileBytes(nPictures)));
    s.MenuCommand(IDM_OPEN);
    s.PressInDialog("SELPIC", IDOK);
}

// What a command may change, taken before and compared after.
struct Board {
    PiecesState pieces{};
    int16_t nSelectIndex, nPicOnBoard, nLevel, nMakeMode, nSelectColor;
    std::string file;
    size_t nDialogs, nFileDialogs, nMessageBoxes, nSounds;
};

Board TakeBoard(const HeadlessGame& game) {
    Board b{};
    TakePiecesState(&b.pieces);
    b.nSelectIndex = nSelectIndex;
    b.nPicOnBoard = nPicOnBoard;
    b.nLevel = nLevel;
    b.nMakeMode = nMakeMode;
    b.nSelectColor = nSelectColor;
    b.file = szFile;
    b.nDialogs = game.Record().DialogsOpened().size();
    b.nFileDialogs = game.Record().FileDialogs().size();
    b.nMessageBoxes = game.Record().MessageBoxes().size();
    b.nSounds = SoundTotal();
    return b;
}

void ExpectSameBoard(const Board& was, const Board& now) {
    EXPECT_TRUE(SamePiecesState(was.pieces, now.pieces)) << "the pieces stayed where they were";
    EXPECT_EQ(now.nSelectIndex, was.nSelectIndex);
    EXPECT_EQ(now.nPicOnBoard, was.nPicOnBoard);
    EXPECT_EQ(now.nLevel, was.nLevel);
    EXPECT_EQ(now.nMakeMode, was.nMakeMode);
    EXPECT_EQ(now.nSelectColor, was.nSelectColor);
    EXPECT_EQ(now.file, was.file);
    EXPECT_EQ(now.nDialogs, was.nDialogs) << "no dialog opened";
    EXPECT_EQ(now.nFileDialogs, was.nFileDialogs) << "no file dialog opened";
    EXPECT_EQ(now.nMessageBoxes, was.nMessageBoxes) << "no message box";
    EXPECT_EQ(now.nSounds, was.nSounds) << "ignored silently";
}

// ---- A command while a piece is held ---------------------------------------------------------

struct HeldCommand {
    const char* name;
    UINT vk;   // a key (with ctrl) ...
    UINT ctrl;
    UINT id;   // ... or else a menu command
};
void PrintTo(const HeldCommand& c, std::ostream* os) { *os << c.name; }

const HeldCommand kHeldCommands[] = {
    {"PageDown", VK_NEXT, 0, 0},
    {"PageUp", VK_PRIOR, 0, 0},
    {"Hint", 'H', 0, 0},
    {"Undo", 'Z', MK_CONTROL, 0},
    {"NextPicture", 0, 0, IDM_NEXTPICTURE},
    {"NextUnsolved", 0, 0, IDM_NEXTUNSOLVED},
    {"Select", 0, 0, IDM_SELECT},
    {"BrowseFigures", 'B', MK_CONTROL, 0},
    {"Open", 0, 0, IDM_OPEN},
    {"New", 0, 0, IDM_NEW},
    {"Close", 0, 0, IDM_CLOSE},
    {"ClearScreen", 0, 0, IDM_CLEAR_SCREEN},
    {"Beginner", 0, 0, IDM_BEGINNER},
    {"Novice", 0, 0, IDM_NOVICE},
    {"SaveMode", 0, 0, IDM_SAVE_MODE},
    {"Flip", 0, 0, IDM_FLIP},
    {"ShowAnswer", 0, 0, IDM_SHOW_ANSWER},
};

void Give(HeadlessBackend& s, const HeldCommand& c) {
    if (c.vk) s.Key(c.vk, c.ctrl);
    else s.MenuCommand(c.id);
}

// Picture 0 of two in play, the parallelogram on the board, the square taken from the bar.
void SetUpHeldSquare(HeadlessGame& game, HeadlessBackend& s) {
    s.MenuCommand(IDM_SOUND);
    OpenAndChoose(game, s, 2);
    PlacePiece(s, 6, LeftHalfOffset(6).x, LeftHalfOffset(6).y);
    PickFromBar(s, 3);
}

class CommandWhileDragging : public ::testing::TestWithParam<HeldCommand> {};

TEST_P(CommandWhileDragging, IsIgnoredAndTheDropLandsWhereTheMouseWent) {
    const HeldCommand c = GetParam();
    Board before{};
    Play([&](HeadlessGame& game, HeadlessBackend& s) {
        SetUpHeldSquare(game, s);
        const POINT from = HomeInterior(3);
        s.LeftPress(from.x, from.y);
        s.Move(from.x + 50, from.y + 150, MK_LBUTTON);
        s.Do([&] { before = TakeBoard(game); });
        Give(s, c);
        s.Do([&] {
            EXPECT_EQ(nDragOn, 1) << "still dragging";
            EXPECT_EQ(nWhich, 3) << "still the square";
            ExpectSameBoard(before, TakeBoard(game));
        });
        s.Move(from.x + 100, from.y + 200, MK_LBUTTON);
        s.LeftRelease(from.x + 100, from.y + 200);
        s.Do([&] {
            POINT want[6];
            for (int k = 0; k < 6; k++) want[k] = Offset(SHAPE[3].ptorg[k], 100, 200);
            EXPECT_EQ(SHAPE[3].nShapeOnBoard, 1);
            EXPECT_TRUE(SamePoints(SHAPE[3].ptcurr, want)) << PointsText(SHAPE[3].ptcurr);
            EXPECT_EQ(SHAPE[6].nShapeOnBoard, 1);
            EXPECT_EQ(nSelectIndex, 0);
            EXPECT_EQ(nPicOnBoard, 1);
            EXPECT_EQ(nLevel, 3);
            EXPECT_EQ(nWhich, 7);
            EXPECT_EQ(PixelsUnlikeRepaint(game, kClient), 0) << "the drop left what a repaint draws";
        });
    });
}

INSTANTIATE_TEST_SUITE_P(Commands, CommandWhileDragging, ::testing::ValuesIn(kHeldCommands),
                         [](const ::testing::TestParamInfo<HeldCommand>& info) { return std::string(info.param.name); });

// Pressed on a piece and not yet moved, the release turns it: a key in between waits too.
TEST(CommandWhileArmed, PageDownWaitsAndTheReleaseTurnsThePiece) {
    Board before{};
    Play([&](HeadlessGame& game, HeadlessBackend& s) {
        SetUpHeldSquare(game, s);
        const POINT at = Offset(HomeInterior(6), LeftHalfOffset(6).x, LeftHalfOffset(6).y);
        s.LeftPress(at.x, at.y);
        s.Do([&] { before = TakeBoard(game); });
        s.Key(VK_NEXT);
        s.Do([&] { ExpectSameBoard(before, TakeBoard(game)); });
        s.LeftRelease(at.x, at.y);
        s.Do([&] {
            EXPECT_EQ(nSelectIndex, 0);
            EXPECT_FALSE(SamePoints(SHAPE[6].ptcurr, before.pieces.pt[6])) << "the release turned it";
            EXPECT_EQ(PixelsUnlikeRepaint(game, rectLarge), 0);  // the square still waits in its box
        });
    });
}

// Refused only while the gesture lasts: after the drop the same key leafs on.
TEST(CommandWhileDragging, PageDownAfterTheDropLeafsOn) {
    Play([&](HeadlessGame& game, HeadlessBackend& s) {
        SetUpHeldSquare(game, s);
        const POINT from = HomeInterior(3);
        s.LeftPress(from.x, from.y);
        s.Move(from.x + 50, from.y + 150, MK_LBUTTON);
        s.Key(VK_NEXT);
        s.LeftRelease(from.x + 50, from.y + 150);
        s.Key(VK_NEXT);
        s.Do([&] {
            EXPECT_EQ(nSelectIndex, 1);
            EXPECT_EQ(SHAPE[3].nShapeOnBoard, 0) << "the new picture sent the pieces home";
            EXPECT_EQ(PixelsUnlikeRepaint(game, kClient), 0);
        });
    });
}

// Should anything take the held piece away mid-drag, the release reads no piece past the
// table's end (the sanitizer build sees any such read) and changes no piece.
TEST(CommandWhileDragging, ADropWithNoPieceHeldLeavesThePiecesAlone) {
    PiecesState before{};
    Play([&](HeadlessGame& game, HeadlessBackend& s) {
        SetUpHeldSquare(game, s);
        const POINT from = HomeInterior(3);
        s.LeftPress(from.x, from.y);
        s.Move(from.x + 50, from.y + 150, MK_LBUTTON);
        s.Do([&] {
            nWhich = NO_PIECE;
            TakePiecesState(&before);
        });
        s.Move(from.x + 60, from.y + 160, MK_LBUTTON);
        s.LeftRelease(from.x + 60, from.y + 160);
        s.Do([&] {
            PiecesState now;
            TakePiecesState(&now);
            EXPECT_TRUE(SamePiecesState(now, before));
            EXPECT_EQ(nDragOn, 0) << "the gesture ended";
            EXPECT_EQ(GetCapture(), 0);
        });
    });
}

// ---- The solved mark and the first outline -----------------------------------------------------

// Where piece k goes from its home so that the seven form grid figure 0 (the figure of
// PictureFileBytes), up to a translation.
POINT BuildOffset(int k) { return POINT{int16_t(100 * (k % 3) + 5), int16_t(100 + 100 * (k / 3))}; }

void BuildGridFigure(HeadlessBackend& s) {
    for (int k = 0; k < 7; k++) PlacePiece(s, k, BuildOffset(k).x, BuildOffset(k).y);
}

struct BorderDrag {
    const char* name;
    int piece;
    POINT first;  // the first step, from the press
    POINT last;   // where it is let go, from the press
};
void PrintTo(const BorderDrag& c, std::ostream* os) { *os << c.name; }

// Each first step lays the outline over the board's border (and the staging box's
// shadow or the bottom shadow); the drop lands in the empty lower right, clear of the others.
const BorderDrag kBorderDrags[] = {
    {"UpOverTheTopBorder", 0, {0, -12}, {100, 213}},
    {"UpOverTheStagingBoxShadow", 1, {-10, -15}, {100, 213}},
    {"LeftOverTheLeftBorder", 3, {-20, 0}, {115, 163}},
    {"DownOverTheBottomShadow", 6, {0, 80}, {0, 63}},
};

class DragOfASolvedFigure : public ::testing::TestWithParam<BorderDrag> {};

TEST_P(DragOfASolvedFigure, LeavesWhatAFullRepaintDraws) {
    const BorderDrag c = GetParam();
    Play([&](HeadlessGame& game, HeadlessBackend& s) {
        OpenAndChoose(game, s, 1);
        BuildGridFigure(s);
        s.Do([&] { ASSERT_EQ(SolvedShown(), 1); });
        const POINT at = Offset(HomeInterior(c.piece), BuildOffset(c.piece).x, BuildOffset(c.piece).y);
        s.LeftPress(at.x, at.y);
        s.Move(at.x + c.first.x, at.y + c.first.y, MK_LBUTTON);
        s.Do([&] {
            EXPECT_EQ(SolvedShown(), 0) << "the move ended the mark";
            EXPECT_EQ(game.Pixel(rectLarge.right - 1, 300), kBlack) << "the border as painted";
        });
        s.Move(at.x + (c.first.x + c.last.x) / 2, at.y + (c.first.y + c.last.y) / 2, MK_LBUTTON);
        s.Move(at.x + c.last.x, at.y + c.last.y, MK_LBUTTON);
        s.LeftRelease(at.x + c.last.x, at.y + c.last.y);
        s.Do([&] {
            EXPECT_EQ(SolvedShown(), 0);
            EXPECT_EQ(PixelsUnlikeRepaint(game, kClient), 0) << "the drag left what a repaint draws";
        });
    });
}

INSTANTIATE_TEST_SUITE_P(Drags, DragOfASolvedFigure, ::testing::ValuesIn(kBorderDrags),
                         [](const ::testing::TestParamInfo<BorderDrag>& info) { return std::string(info.param.name); });

}  // namespace
